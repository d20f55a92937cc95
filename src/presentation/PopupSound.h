#pragma once
// On a popup's root: the popup sounds as it comes up and as it goes. Silent while the scene is being
// built (popups are made and hidden before the first frame) and for a close without an open.

#include "platform/scene/Component.h"

namespace lb {

class PopupSound : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _opened = false;
};

} // namespace lb
