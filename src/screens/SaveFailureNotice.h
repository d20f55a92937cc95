#pragma once
// The one notice the game shows when progress can no longer be stored: the player must know that
// playing on keeps nothing. Shown at most once per run; the OK button hides it.

#include "platform/scene/Component.h"
#include "platform/scene/DefFields.h"
#include "platform/scene/Node.h"

#include <string>

namespace lb {

struct SaveFailureNoticeDef {
    NodeHandle _panel;      // the notice, hidden until shown
    NodeHandle _textNotice; // its message
    NodeHandle _okBtn;      // hides it

    using Fields = FieldList<&SaveFailureNoticeDef::_panel, &SaveFailureNoticeDef::_textNotice,
                             &SaveFailureNoticeDef::_okBtn>;
};

class SaveFailureNotice : public Component {
public:
    explicit SaveFailureNotice(const SaveFailureNoticeDef& def) : _def(def) {}
    /// The definition it was built with.
    const SaveFailureNoticeDef& Def() const { return _def; }

    /// "Progress cannot be saved: " + reason + the data folder; ignored after the first call.
    void Show(const std::string& reason, const std::string& folder);
    bool WasShown() const { return _shown; }

protected:
    void Awake() override;

private:
    SaveFailureNoticeDef _def;
    bool _shown = false;
};

} // namespace lb
