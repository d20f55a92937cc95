#include "platform/system/DesktopSettings.h"

#include "platform/audio/AudioPlayer.h"
#include "platform/files/Catalogue.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/system/WindowControl.h"
#include "platform/tween/TweenSystem.h"

namespace lb {
namespace {

// A drag or resize reports a new placement every frame; it is saved once it has held this long.
constexpr int SettledFrames = 30;

} // namespace

DesktopSettings::DesktopSettings(SettingsFile file, WindowControl* window)
    : _file(std::move(file)), _window(window) {
    SetLanguage(Get().language.empty() ? SystemLanguage().code : std::string_view(Get().language));
    // The window opened as the file says; one the display refused fullscreen to stays windowed.
    if (_window && _window->Fullscreen() != Get().fullscreen) {
        Settings s = Get();
        s.fullscreen = _window->Fullscreen();
        _file.Set(s);
    }
    if (_window) _window->SetFrameCap(Get().frameCap);
}

DesktopSettings::~DesktopSettings() {
    if (!_pending) return;
    Settings s = Get();
    s.window = _pending;
    _file.Set(s);
}

void DesktopSettings::Change(Settings settings) {
    if (settings.fullscreen != Get().fullscreen && _window && !_window->SetFullscreen(settings.fullscreen))
        settings.fullscreen = Get().fullscreen;
    if (settings.language != Get().language)
        SetLanguage(settings.language.empty() ? SystemLanguage().code : std::string_view(settings.language));
    if (settings.frameCap != Get().frameCap && _window) _window->SetFrameCap(settings.frameCap);
    _file.Set(settings);
}

void DesktopSettings::ToggleFullscreen() {
    Settings s = Get();
    s.fullscreen = !s.fullscreen;
    Change(s);
}

void DesktopSettings::OnInput(Scene& scene) {
    if (const Input* input = scene.GetSystem<Input>()) {
        // In the order pressed: Alt may be let go within the same frame as Return.
        bool toggle = input->GetKeyDown(Key::F11);
        for (const Input::KeyEvent& e : input->KeyEvents()) {
            if (e.key == Key::Alt) _altHeld = e.down;
            if (e.key == Key::Return && e.down && _altHeld) toggle = true;
        }
        if (toggle) ToggleFullscreen();
        _focused = input->Focused();
    }
    ApplySound(scene);
    ApplyLook(scene);
    TrackPlacement();
}

void DesktopSettings::ApplySound(Scene& scene) {
    if (AudioPlayer* audio = scene.GetSystem<AudioPlayer>()) {
        const Settings& s = Get();
        const AudioMix mix{s.masterVolume, s.musicVolume, s.soundVolume,
                           s.mute || (s.muteWhenUnfocused && !_focused)};
        if (!(mix == audio->Mix())) audio->SetMix(mix);
    }
}

void DesktopSettings::ApplyLook(Scene& scene) {
    const Settings& s = Get();
    if (RenderSystem* render = scene.GetSystem<RenderSystem>())
        render->SetTextScale(static_cast<float>(s.interfaceScale) / 100.0f);
    // A tween system made later in a frame writes its first step at rest: the next input is in time.
    if (TweenSystem* tweens = scene.GetSystem<TweenSystem>()) tweens->SetReducedMotion(s.reducedMotion);
}

void DesktopSettings::TrackPlacement() {
    if (!_window) return;
    const std::optional<WindowPlacement> now = _window->Placement();
    if (!now || now == Get().window) {
        _pending.reset();
        return;
    }
    if (now != _pending) {
        _pending = now;
        _pendingFrames = 0;
    }
    if (++_pendingFrames < SettledFrames) return;
    Settings s = Get();
    s.window = _pending;
    _pending.reset();
    _file.Set(s);
}

} // namespace lb
