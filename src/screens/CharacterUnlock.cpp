#include "screens/CharacterUnlock.h"

#include "platform/scene/Scene.h"

namespace lb {

void CharacterUnlock::Show(bool unlocked) {
    // Only a change touches the node: activation runs the hooks of everything below it.
    auto set = [this](NodeHandle handle, bool active) {
        Node* node = GetScene().Get(handle);
        if (node && node->ActiveSelf() != active) node->SetActive(active);
    };
    set(_def._unlockBtn, !unlocked);
    set(_def._unlockCharacterPlaceHolder, unlocked);
}

bool CharacterUnlock::IsUnlocked() const {
    const Node* node = GetScene().Get(_def._unlockCharacterPlaceHolder);
    return node && node->ActiveSelf();
}

} // namespace lb
