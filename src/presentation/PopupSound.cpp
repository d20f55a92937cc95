/*
 * Enabling records in _opened whether a frame has run yet and, if so, plays the open sound;
 * disabling sounds only on that flag and clears it, so an open gets at most one close.
 */
#include "presentation/PopupSound.h"

#include "config/SceneReferences.h"
#include "platform/scene/Scene.h"

namespace lb {

void PopupSound::OnEnable() {
    _opened = GetTime().FrameCount() > 0;
    if (_opened)
        if (SceneReferences* refs = SceneReferences::Registered(GetScene()))
            refs->PlayInterfaceSound(InterfaceSound::PopupOpen);
}

void PopupSound::OnDisable() {
    if (!_opened) return;
    _opened = false;
    if (SceneReferences* refs = SceneReferences::Registered(GetScene()))
        refs->PlayInterfaceSound(InterfaceSound::PopupClose);
}

} // namespace lb
