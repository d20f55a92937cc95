#pragma once
// One unit slot of the upgrade screen shown as locked (its unlock button) or unlocked (its content).

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace lb {

struct CharacterUnlockDef {
    NodeHandle _unlockBtn;                  // what a locked slot shows: the unlock button and its lock
    NodeHandle _unlockCharacterPlaceHolder; // what an unlocked slot shows
};

/// On the slot's node; the upgrade screen calls it whenever it refreshes the slots.
class CharacterUnlock : public Component {
public:
    explicit CharacterUnlock(CharacterUnlockDef def = {}) : _def(def) {}

    /// Hides the unlock button and shows the unlocked content.
    void Unlock() { Show(true); }
    /// Shows the unlock button and hides the unlocked content.
    void Lock() { Show(false); }
    /// True while the unlocked content is shown.
    bool IsUnlocked() const;

private:
    void Show(bool unlocked);

    CharacterUnlockDef _def;
};

} // namespace lb
