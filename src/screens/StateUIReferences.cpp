#include "screens/StateUIReferences.h"

#include "platform/scene/Scene.h"
#include "screens/UIStateBase.h"

namespace lb {

NodeHandle StateUIReferences::For(CurrentUI screen) const {
    switch (screen) {
    case CurrentUI::Battle:
        return Battle;
    case CurrentUI::Upgrade:
        return Upgrade;
    case CurrentUI::Gacha:
        return Gacha;
    case CurrentUI::Shop:
        return Shop;
    case CurrentUI::Dungeon:
        return Dungeon;
    case CurrentUI::Transition:
        break;
    }
    return {};
}

UIStateBase* StateUIReferences::Get(CurrentUI screen) const {
    return Get(For(screen));
}

UIStateBase* StateUIReferences::Get(NodeHandle handle) const {
    Node* node = GetScene().Get(handle);
    return node ? node->GetComponent<UIStateBase>() : nullptr;
}

} // namespace lb
