/*
 * Turns a tab or a node handle into its screen component; the tab form goes through the handle
 * form, so a missing node gives nullptr in both.
 */
#include "screens/StateUIReferences.h"

#include "platform/scene/Scene.h"
#include "screens/UIStateBase.h"

namespace lb {

UIStateBase* StateUIReferences::Get(CurrentUI screen) const {
    return Get(For(screen));
}

UIStateBase* StateUIReferences::Get(NodeHandle handle) const {
    Node* node = GetScene().Get(handle);
    return node ? node->GetComponent<UIStateBase>() : nullptr;
}

} // namespace lb
