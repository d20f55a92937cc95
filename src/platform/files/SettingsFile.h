#pragma once
// The player's desktop settings (volumes, mute, fullscreen, where the window was, the text scale,
// reduced motion, the frame cap), kept apart from the
// player record in one JSON file of the data folder. Saved atomically like the preferences; a file that
// cannot be read is moved aside (never overwritten) and the defaults are used, saying so in the log.

#include "platform/files/AtomicFile.h"

#include <optional>
#include <string>

namespace lb {

/// Where the window was and how big, in desktop coordinates (the windowed size, not fullscreen's).
struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowPlacement&) const = default;
};

struct Settings {
    /// 0 silent .. 1 full; music is the looping background, sound every other clip.
    float masterVolume = 1.0f;
    float musicVolume = 1.0f;
    float soundVolume = 1.0f;
    bool mute = false;
    bool muteWhenUnfocused = false;
    bool fullscreen = false;
    /// Text drawn at this share of its size, in percent, where its box has room (see Label).
    int interfaceScale = 100;
    /// No punches, shakes or overshooting eases (see TweenSystem::SetReducedMotion).
    bool reducedMotion = false;
    /// Frames a second the window keeps to; 0: the display's pace (vsync).
    int frameCap = 0;
    /// Empty until a window was placed: the first start uses the default size, centred.
    std::optional<WindowPlacement> window;
    /// A code of Languages(); empty until the player picks one, the system's language meanwhile.
    std::string language;
    bool operator==(const Settings&) const = default;
};

class SettingsFile {
public:
    /// Defaults, never written (tools and tests that need no file).
    SettingsFile() = default;
    /// Loads `path` if it exists. Never fails: a file that cannot be read, or one with a field of the
    /// wrong kind or out of range, is moved aside to MovedAsidePath() and the defaults are used.
    static SettingsFile Open(const std::string& path);

    const Settings& Get() const { return _settings; }
    /// Keeps `settings` and, when they differ from the current ones, saves them before returning. A
    /// failed save keeps them in memory, logs one line and leaves the previous file intact.
    void Set(const Settings& settings);

    const std::string& Path() const { return _path; }
    const std::string& MovedAsidePath() const { return _movedAside; }
    bool LastSaveSucceeded() const { return _lastSaveOk; }
    /// Test seam: runs between the durable temporary file and the rename of every save.
    void SetBeforeRenameHook(BeforeRenameHook hook) { _beforeRename = std::move(hook); }

private:
    void Save();

    std::string _path;
    std::string _movedAside;
    Settings _settings;
    BeforeRenameHook _beforeRename;
    bool _lastSaveOk = true;
    bool _writable = true;
};

} // namespace lb
