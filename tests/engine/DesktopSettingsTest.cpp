/*
 * Runs the desktop settings inside a real scene and checks what reaches the window, the audio mix,
 * the renderer, the tweens, the language and the settings file. A change enters as a key press or
 * through Change, frames carry it on where it isn't immediate, and Stored reads the result back
 * from disk. Restart rebuilds the scene on the same file, which stands for closing and starting
 * the game. The pacer test needs no scene and counts time in plain numbers.
 */
#include "platform/system/DesktopSettings.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/files/Catalogue.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteCatalog.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/system/FramePacer.h"
#include "platform/system/WindowControl.h"
#include "platform/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fmt/format.h>

namespace lb {
namespace {

namespace fs = std::filesystem;

// A window the test moves by hand; it can be told to refuse fullscreen, as some displays do.
class FakeWindow : public WindowControl {
public:
    bool SetFullscreen(bool fullscreen) override {
        // A refusal leaves the state as it was, so Fullscreen still tells the truth afterwards.
        if (refuse) return false;
        _fullscreen = fullscreen;
        return true;
    }
    bool Fullscreen() const override { return _fullscreen; }
    std::optional<WindowPlacement> Placement() const override {
        // A fullscreen window reports no place.
        return _fullscreen ? std::nullopt : std::optional(placement);
    }
    void SetFrameCap(int framesPerSecond) override { cap = framesPerSecond; }
    WindowPlacement placement{10, 20, 540, 960};
    bool refuse = false;
    // Must differ from 0, which is a real value the settings are expected to send at the start.
    int cap = -1; // never told

private:
    bool _fullscreen = false;
};

class Desktop : public testing::Test {
protected:
    void SetUp() override {
        // The test's name in the file name keeps the fixture's tests from sharing settings.
        _path = (fs::temp_directory_path() /
                 ("lb-desktop-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  ".json"))
                    .string();
        // A file left by an interrupted run would otherwise replace the defaults the tests begin
        // with.
        fs::remove(_path);
        Start();
    }
    void TearDown() override { fs::remove(_path); }

    void Start() {
        _scene = std::make_unique<Scene>();
        input = &_scene->AddSystem<Input>();
        settings = &_scene->AddSystem<DesktopSettings>(SettingsFile::Open(_path), &window);
        audio = &_scene->AddSystem<AudioPlayer>(SoundBank{});
        render = &_scene->AddSystem<RenderSystem>(renderer, catalog);
        tweens = &TweenSystem::Of(*_scene);
    }
    void Restart() {
        // The old scene has to go first: its end writes a place that has not settled yet, and
        // Start then reads that file. The system pointers are set anew, so a copy taken before
        // Restart dangles.
        _scene.reset();
        Start();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            _scene->RunFrame(1.0f / 60.0f);
    }
    // Opens the file again, so it shows what is on disk and not what the running settings hold in
    // memory.
    Settings Stored() const { return SettingsFile::Open(_path).Get(); }

    FakeWindow window;
    Input* input = nullptr;
    DesktopSettings* settings = nullptr;
    AudioPlayer* audio = nullptr;
    NullRenderer renderer;
    SpriteCatalog catalog;
    RenderSystem* render = nullptr;
    TweenSystem* tweens = nullptr;

private:
    std::string _path;
    // Declared last and so destroyed first, while the window, renderer and catalog its systems
    // were given still exist.
    std::unique_ptr<Scene> _scene;
};

TEST_F(Desktop, AltEnterAndF11ToggleFullscreenEvenWhenAltIsLetGoInTheSameFrame) {
    input->PushKeyDown(Key::F11);
    input->PushKeyUp(Key::F11);
    Frames(1);
    EXPECT_TRUE(window.Fullscreen());
    EXPECT_TRUE(Stored().fullscreen);
    // What a quick press delivers: Alt down in one frame, the rest in the next.
    input->PushKeyDown(Key::Alt);
    Frames(1);
    // All three events fall in one frame, and Alt is already up when the frame runs. The toggle
    // has to go by Alt as it was when Return went down.
    input->PushKeyDown(Key::Return);
    input->PushKeyUp(Key::Alt);
    input->PushKeyUp(Key::Return);
    Frames(1);
    EXPECT_FALSE(window.Fullscreen());
    input->PushKeyDown(Key::Return);
    input->PushKeyUp(Key::Return);
    Frames(1);
    EXPECT_FALSE(window.Fullscreen()) << "Return alone is no toggle";
}

TEST_F(Desktop, AFullscreenTheDisplayRefusesIsNotStored) {
    window.refuse = true;
    settings->ToggleFullscreen();
    EXPECT_FALSE(settings->Get().fullscreen);
}

TEST_F(Desktop, TheMixFollowsTheSettingsAndTheFocus) {
    struct Case {
        bool mute, muteWhenUnfocused, focused, heard;
    };
    // Losing the focus silences the game only with muteWhenUnfocused set, while mute silences it
    // even with the focus.
    for (const Case& c : {Case{false, false, false, true}, Case{false, true, false, false},
                          Case{false, true, true, true}, Case{true, false, true, false}}) {
        Settings s = settings->Get();
        s.masterVolume = 0.5f;
        s.mute = c.mute;
        s.muteWhenUnfocused = c.muteWhenUnfocused;
        settings->Change(s);
        input->PushFocus(c.focused);
        Frames(1);
        EXPECT_EQ(audio->Mix().muted, !c.heard) << c.mute << c.muteWhenUnfocused << c.focused;
        EXPECT_EQ(audio->Mix().master, 0.5f);
    }
}

TEST_F(Desktop, TheWindowsPlaceIsStoredOnceItSettlesAndAtTheEnd) {
    Frames(40);
    // An assert, because the checks below dereference the stored place.
    ASSERT_EQ(Stored().window, window.placement);
    for (int i = 0; i < 20; ++i) { // a drag: a new place every frame
        // Twenty moves of 5 take x from 10 to 110, yet the file still says 10.
        window.placement.x += 5;
        Frames(1);
    }
    EXPECT_EQ(Stored().window->x, 10) << "nothing is written while the window moves";
    Frames(40);
    EXPECT_EQ(Stored().window, window.placement);

    window.placement.width = 700;
    // Two frames are too few for the place to settle, so the 700 found below comes from the write
    // at the end of the scene.
    Frames(2);
    Restart(); // the game closed right after a resize
    EXPECT_EQ(Stored().window->width, 700);
}

TEST_F(Desktop, TheTextScaleReducedMotionAndFrameCapApplyAtOnceAndAtTheNextStart) {
    Frames(1);
    EXPECT_EQ(window.cap, 0) << "the display's pace from the start";
    EXPECT_EQ(render->TextScale(), 1.0f);
    EXPECT_FALSE(tweens->ReducedMotion());
    Settings s = settings->Get();
    s.interfaceScale = 130;
    s.reducedMotion = true;
    s.frameCap = 30;
    settings->Change(s);
    // Read before a frame has run: the cap reaches the window within Change, while the other two
    // are checked a frame later.
    EXPECT_EQ(window.cap, 30);
    Frames(1);
    EXPECT_EQ(render->TextScale(), 1.3f);
    EXPECT_TRUE(tweens->ReducedMotion());

    // Clears the 30 left by Change, so that the next check passes only if the new start sends the
    // cap itself.
    window.cap = -1;
    Restart();
    EXPECT_EQ(window.cap, 30);
    Frames(1);
    EXPECT_EQ(render->TextScale(), 1.3f);
    EXPECT_TRUE(tweens->ReducedMotion());
}

// The window's loop as it runs: each frame does its work, then waits as the pacer says. The frame time
// that comes out follows the cap, whatever the work took (up to the cap's frame).
TEST(FramePacer, TheWindowsFrameTimeFollowsTheCap) {
    struct Case {
        int cap;
        bool displayWaits;
        double work, frame;
    };
    // At cap 30 a frame with 5 ms of work waits about 28.3 ms. At cap 120 the frame is 8.3 ms, so
    // 20 ms of work gets no wait. Cap 0 falls back to 1/60 unless the display does the waiting;
    // then the pacer adds nothing and the 5 ms of work remain.
    for (const Case& c : {Case{30, false, 0.005, 1.0 / 30}, Case{60, false, 0.005, 1.0 / 60},
                          Case{120, false, 0.005, 1.0 / 120}, Case{120, false, 0.02, 0.02},
                          Case{0, false, 0.005, 1.0 / 60}, Case{0, true, 0.005, 0.005}}) {
        SCOPED_TRACE(fmt::format("cap {}, display waits {}, work {}", c.cap, c.displayWaits, c.work));
        FramePacer pacer;
        pacer.SetCap(c.cap);
        EXPECT_EQ(pacer.WantsVsync(), c.cap == 0);
        double now = 0.0, last = 0.0;
        for (int frame = 0; frame < 10; ++frame) {
            now += c.work;
            // The pacer gets the time since the last frame ended and returns the rest to wait;
            // nothing really sleeps.
            now += pacer.WaitSeconds(now - last, c.displayWaits);
            EXPECT_NEAR(now - last, c.frame, 1e-9);
            last = now;
        }
    }
}

// The first start speaks the system's language; once the player picks one, that one, whatever the
// system says; a change is in force at once.
TEST_F(Desktop, TheLanguageIsTheSystemsUntilThePlayerPicksOne) {
    const char* saved = std::getenv("LC_ALL");
    // Copied because the setenv below may invalidate the pointer; later saved only tells whether
    // the variable was set.
    const std::string before = saved ? saved : "";
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    // The system's language is read at the start, so the new variable needs a restart to count.
    Restart();
    EXPECT_EQ(CurrentLanguage().code, "ru");
    EXPECT_EQ(Stored().language, "") << "nothing picked, nothing stored";
    Settings s = settings->Get();
    s.language = "ja";
    settings->Change(s);
    EXPECT_EQ(CurrentLanguage().code, "ja");
    EXPECT_EQ(Stored().language, "ja");
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    Restart();
    EXPECT_EQ(CurrentLanguage().code, "ja") << "the pick outlasts the system's language";
    if (saved)
        setenv("LC_ALL", before.c_str(), 1);
    else
        unsetenv("LC_ALL");
    // The language belongs to the whole process, and later tests compare English text.
    SetLanguage("en");
}

} // namespace
} // namespace lb
