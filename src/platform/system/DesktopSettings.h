#pragma once
// The player's desktop settings at work: the volumes and mutes reach the audio player, fullscreen and
// the frame cap the window (Alt+Enter and F11 toggle fullscreen), the text scale the renderer and
// reduced motion the tweens, and the window's place and size go back to the settings file once the
// player stops moving it; the language (the system's until the player picks one) is in force from its
// making on, and a change shows at once. A scene system, added after Input; it finds the AudioPlayer
// itself, so it may come before it.

#include "platform/files/SettingsFile.h"
#include "platform/scene/SceneSystem.h"

#include <optional>

namespace lb {

class WindowControl;

class DesktopSettings : public SceneSystem {
public:
    /// `window` may be null (headless runs: fullscreen is then only remembered); it must outlive this.
    DesktopSettings(SettingsFile file, WindowControl* window);
    /// Keeps the last placement of the window that was not saved yet.
    ~DesktopSettings() override;

    const Settings& Get() const { return _file.Get(); }
    /// Applies `settings` (fullscreen and the frame cap on the window; the sound, the text scale and
    /// reduced motion at the next input, or at ApplySound and ApplyLook) and saves them.
    void Change(Settings settings);
    /// Hands the volumes and mutes to the scene's AudioPlayer now, so that a sound played next is heard
    /// at them (a volume's sample).
    void ApplySound(Scene& scene);
    /// Hands the text scale to the scene's RenderSystem and reduced motion to its TweenSystem now, so
    /// that the next frame is drawn and moved by them.
    void ApplyLook(Scene& scene);
    void ToggleFullscreen();
    const SettingsFile& File() const { return _file; }

    void OnInput(Scene& scene) override;

private:
    void TrackPlacement();

    SettingsFile _file;
    WindowControl* _window;
    bool _focused = true;
    bool _altHeld = false;
    std::optional<WindowPlacement> _pending;
    int _pendingFrames = 0;
};

} // namespace lb
