/*
 * Runs short scripts through ScriptRunner on a small scene with real input, UI, focus and render
 * systems over a renderer that shows nothing. The tests look at the result's message, the number
 * of frames run, and what the scene felt: button clicks, key presses, game time and the dumped
 * state. Messages are compared as script name, line and reason, so their wording is fixed here.
 * Runners made within one test share the fixture's scene, so clicks and game time add up across
 * them, while each runner counts its own frames.
 */
#include "app/session/ScriptRunner.h"

#include "config/SceneReferences.h"
#include "platform/core/Log.h"
#include "platform/files/AtomicFile.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteCatalog.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiSystem.h"
#include "save/DataManager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include <sys/stat.h>
#include <unistd.h>

namespace lb {
namespace {

// Counts the frames in which the A key went down, adding 1 or 0 each update. It needs an Input
// system in its scene, as the pointer is used unchecked.
struct KeyProbe : Component {
    int presses = 0;
    void Update() override { presses += GetScene().GetSystem<Input>()->GetKeyDown(KeyOf('a')); }
};

/// A 540 x 960 window over a canvas with a screen holding two buttons, the second one under a cover,
/// and a hidden third one; a registry with a save game.
class Script : public testing::Test {
protected:
    // The canvas measures 1080 x 1920 units in a 540 x 960 window, so one window pixel is two
    // units. Tests rely on the places and sizes given here.
    Script() {
        input = &scene.AddSystem<Input>();
        scene.AddSystem<UiSystem>();
        scene.AddSystem<UiFocus>();
        scene.AddSystem<RenderSystem>(renderer, catalog);
        Node& canvas = CreateCanvas(scene, "Canvas").GetNode();
        Node& screen = CreateRect(canvas, RectDef::Fill("BattleUI"));
        // Centred at canvas point (540, 960), so it spans 440 to 640 across and 910 to 1010 down.
        Button& play = CreateButton(
            screen,
            {.image = {.rect = {"_playBtn", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}}},
             .label = {.text = "Play"}});
        play.OnClick().Add([this] { ++playClicks; });
        // An offset of 300 puts its centre at (540, 1260), the point the refused click reports.
        Button& shop = CreateButton(
            screen,
            {.image = {
                 .rect = {"_shopBtn", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 300}}}});
        shop.OnClick().Add([this] { ++shopClicks; });
        // Same centre as the shop button but 400 x 200, and created after it, so it lies over the
        // whole button and takes its taps.
        CreateImage(screen,
                    {.rect = {"_cover", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {0, 300}}});
        // Created and then switched off: the node can be found, so a click reports it as inactive
        // and not as missing.
        CreateButton(screen, {.image = {.rect = {"_hiddenBtn"}}}).GetNode().SetActive(false);
        // Has neither text nor a leading underscore in its name, unlike _textTitle below; the dump
        // test expects it to be left out.
        CreateLabel(screen,
                    {.rect = {"Caption", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40}, {0, -300}}});
        CreateLabel(screen,
                    {.rect = {"_textTitle", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {300, 60}, {0, -40}},
                     .text = "Battle 3"});
        scene.CreateNode("World").AddComponent<KeyProbe>();
        refs = &scene.CreateNode("Registry").AddComponent<SceneReferences>();
        Node& dataNode = scene.CreateNode("Data");
        data = &dataNode.AddComponent<DataManager>();
        refs->DataManager = dataNode.Handle();
    }
    // Sets the screen names over whatever the test passed in. "UpgradeUI" has no node in this
    // scene, which gives the click test a known screen that is not there.
    ScriptRunner Runner(ScriptRunnerDef def = {}) {
        def.screenClassNames = {"BattleUI", "UpgradeUI"};
        return ScriptRunner(scene, *input, std::move(def));
    }
    // The process id and the test's name keep parallel runs apart, as in
    // "lb-script-4711-DumpHoldsTheSessionState-state.json". The same name gives the same path
    // again within a test. It needs a running test, since current_test_info() is null outside one.
    std::string TempFile(const std::string& name) const {
        return (std::filesystem::temp_directory_path() /
                ("lb-script-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name))
            .string();
    }

    LogCapture log; // the save game reports the missing tables
    // Renderer and catalog stand before the scene, so they are destroyed after the render system
    // that was given them.
    NullRenderer renderer{540, 960};
    SpriteCatalog catalog;
    Scene scene;
    // These point into the scene, which owns what they point at; the constructor fills them.
    Input* input = nullptr;
    SceneReferences* refs = nullptr;
    DataManager* data = nullptr;
    int playClicks = 0;
    int shopClicks = 0;
};

TEST_F(Script, ClicksGoThroughTheRealInputPathAndRefuseWhatATapCannotReach) {
    const struct {
        const char* path;
        const char* failure; // nullptr: the click lands
        // The total after this case, not the clicks of this case: three landed clicks bring it to
        // 3 and the refused ones leave it there.
        int playClicks;
    } cases[] = {
        {"_playBtn", nullptr, 1},
        {"BattleUI/_playBtn", nullptr, 2},
        {"_playBtn/Text", nullptr, 3}, // the caption sends the tap to its button
        {"_shopBtn", "s.txt:1: click _shopBtn: covered by Canvas/BattleUI/_cover at (540, 1260)", 3},
        {"_hiddenBtn", "s.txt:1: click _hiddenBtn: the node is inactive", 3},
        {"UpgradeUI/_playBtn", "s.txt:1: click UpgradeUI/_playBtn: no such node", 3},
        {"Caption", "s.txt:1: click Caption: the node takes no taps", 3},
    };
    // One runner serves all cases, so this also shows that a failed run does not stop the next
    // one.
    ScriptRunner runner = Runner();
    for (const auto& c : cases) {
        const ScriptResult result = runner.Run(std::string("click ") + c.path, "s.txt");
        EXPECT_EQ(result.ok, c.failure == nullptr) << c.path;
        // A click that lands must leave the message empty.
        EXPECT_EQ(result.message, c.failure ? c.failure : "") << c.path;
        EXPECT_EQ(playClicks, c.playClicks) << c.path;
    }
    // The covered button's own handler must not have run, whatever the message said.
    EXPECT_EQ(shopClicks, 0);
}

TEST_F(Script, AFailureEndsTheRunAtItsLine) {
    ScriptRunner runner = Runner();
    const ScriptResult result =
        runner.Run("frames 2\n# the shop is covered\n\nclick _shopBtn\nframes 10\n", "s.txt");
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.starts_with("s.txt:4: click _shopBtn: covered")) << result.message;
    // The two frames before the click ran; the refused click added none and the ten after it were
    // not reached.
    EXPECT_EQ(runner.FramesRun(), 2);
}

// The whole script is checked before its first frame. 9223372036854775807 is the largest signed
// 64-bit number, so it is read and then refused as too long; one more cannot be read as a number
// and gets the other message.
TEST_F(Script, BadLinesFailBeforeAnythingRuns) {
    const struct {
        const char* line;
        // Only the beginning of the real message is compared, so an entry may stop early.
        const char* message;
    } cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"frames -1", "frames needs a whole number of frames, not \"-1\""},
        {"frames 2 3", "frames needs a whole number of frames, not \"2 3\""},
        {"seconds soon", "seconds needs a number of seconds, not \"soon\""},
        {"click", "click needs a node path"},
        {"dump", "dump needs a file name"},
        {"key Hyper", "key does not know the key \"Hyper\""},
        {"tap 540", "tap needs a canvas point X Y (0 to 1080, 0 to 1920), not \"540\""},
        {"tap 2000 10", "tap needs a canvas point X Y"},
        {"tap nan 10", "tap needs a canvas point X Y"},
        {"frame", "frame needs a frame length in seconds (0 to 1), not \"\""},
        {"frame -0.1", "frame needs a frame length in seconds (0 to 1)"},
        {"frame 0.02 jump 3", "unknown input \"jump\" (click, tap, key, pad, stick, focus)"},
        {"pad z", "pad does not know the button \"z\""},
        {"stick 2 0", "stick needs X Y, each -1 to 1, not \"2 0\""},
        {"key Shift+Hyper", "key does not know the key \"Shift+Hyper\""},
        {"focus away", "focus needs on or off, not \"away\""},
        {"frame 0.02 key a;; key b", "frame has an empty input between semicolons"},
        // Beyond a day of game time, or no number at all: never a run that does not end or runs nothing.
        {"frames 9223372036854775807", "frames 9223372036854775807 is more than a day of game time"},
        {"frames 9223372036854775808", "frames needs a whole number of frames"},
        {"seconds 1e17", "seconds 1e17 is more than a day of game time"},
        {"seconds 1e300", "seconds 1e300 is more than a day of game time"},
        {"seconds inf", "seconds needs a number of seconds"},
        {"seconds nan", "seconds needs a number of seconds"},
        {"console", "console needs a command line"},
        {"memory now", "memory takes nothing after it, not \"now\""},
    };
    for (const auto& c : cases) {
        // A new runner for each case, so the frame count below starts at zero.
        ScriptRunner runner = Runner();
        const ScriptResult result =
            runner.Run(std::string("frames 5\n# note\n\n") + c.line + "\nframes 5", "bad.txt");
        EXPECT_FALSE(result.ok) << c.line;
        EXPECT_TRUE(result.message.starts_with(std::string("bad.txt:4: ") + c.message)) << result.message;
        EXPECT_EQ(runner.FramesRun(), 0) << c.line;
    }
    // A script that cannot be read has no line to name, so the message has just the path and the
    // reason.
    const ScriptResult missing = Runner().RunFile(TempFile("absent.txt"));
    EXPECT_TRUE(
        missing.message.starts_with(TempFile("absent.txt") + ": the script cannot be read: cannot open"))
        << missing.message;
}

TEST_F(Script, PathsThatAreNotRegularFilesAreRefusedWithoutWaiting) {
    const std::string folder = TempFile("folder"), fifo = TempFile("fifo");
    std::filesystem::create_directories(folder);
    // Ends the test here if the pipe cannot be made, as the checks below need it to exist.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO with no writer would block a plain open; a folder would read as an empty script.
    for (const std::string& path : {folder, fifo}) {
        const ScriptResult result = Runner().RunFile(path);
        EXPECT_EQ(result.message, path + ": the script cannot be read: " + path + " is not a regular file");
    }
    // Written output that cannot land fails its line instead of passing unnoticed.
    const ScriptResult dump = Runner().Run("frames 1\ndump /dev/full\n", "s.txt");
    EXPECT_EQ(dump.message, "s.txt:2: dump /dev/full: /dev/full is not a regular file");
    const ScriptResult into = Runner().Run("dump " + folder + "\n", "s.txt");
    // Only the failure counts here; the wording for a folder is left open.
    EXPECT_FALSE(into.ok);
    std::filesystem::remove_all(folder);
    std::filesystem::remove(fifo);
}

// The script mixes a Windows line end and spaces around a command; both must be ignored.
TEST_F(Script, FramesSecondsAndKeys) {
    ScriptRunner runner = Runner();
    const ScriptResult result =
        runner.Run("frames 3\r\n  seconds 0.5  \nseconds 0.01\nkey a\nkey Return\n", "s.txt");
    EXPECT_TRUE(result.ok) << result.message;
    // 0.5 seconds is 30 frames at 60 a second; 0.01 seconds is less than one frame and still runs
    // one; each key line takes one.
    EXPECT_EQ(runner.FramesRun(), 3 + 30 + 1 + 1 + 1);
    EXPECT_NEAR(scene.GetTime().UnscaledNow(), 36.0 / 60.0, 1e-4);
    // Return was pressed too, but the probe listens for A alone.
    EXPECT_EQ(scene.Find("World")->GetComponent<KeyProbe>()->presses, 1);
    const struct {
        const char* name;
        Key key;
    } keys[] = {{"a", KeyOf('a')},       {"A", KeyOf('a')},     {"1", KeyOf('1')},   {"`", KeyOf('`')},
                {"Escape", Key::Escape}, {"Space", Key::Space}, {"Left", Key::Left}, {"Esc", Key::None}};
    // Letters match in either case. "Esc" is not a known name and gives Key::None; only "Escape"
    // works.
    for (const auto& k : keys)
        EXPECT_EQ(ScriptRunner::KeyFromName(k.name), k.key) << k.name;
}

TEST_F(Script, TapsAndFramesOfAGivenLengthRepeatARecordedSession) {
    ScriptRunner runner = Runner();
    // The play button is 200 x 100 at the canvas centre; (700, 960) is beside it.
    const ScriptResult result = runner.Run(
        "tap 540 960\ntap 700 960\nframe 0.25\nframe 0.0172 click _playBtn; key a; tap 560 970\n", "s.txt");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(playClicks, 3) << "two taps on the button, one click; the tap beside it hits nothing";
    // Each tap line takes a frame of its own, while the three inputs of the last line share one: 1
    // + 1 + 1 + 1.
    EXPECT_EQ(runner.FramesRun(), 4);
    EXPECT_EQ(scene.GetTime().UnscaledDeltaTime(), 0.0172f) << "the last frame ran at its recorded length";
    // The two tap lines run at the usual 1/60 second, the frame lines at their own lengths: about
    // 0.3005 seconds in all.
    EXPECT_NEAR(scene.GetTime().UnscaledNow(), 2.0 / 60.0 + 0.25 + 0.0172, 1e-6);
    EXPECT_EQ(scene.Find("World")->GetComponent<KeyProbe>()->presses, 1);
    // An input of a frame line fails like its own line would, and its frame does not run.
    const ScriptResult covered = runner.Run("frame 0.02 key a; click _shopBtn", "s.txt");
    EXPECT_TRUE(covered.message.starts_with("s.txt:1: click _shopBtn: covered")) << covered.message;
    // The count stays at 4, so the line with the refused click ran no frame.
    EXPECT_EQ(runner.FramesRun(), 4);

    // What a recorder writes for a tap: the button's path where a click finds it again, else nothing.
    EXPECT_EQ(ScriptRunner::ClickPathAt(scene, {560, 970}), "Canvas/BattleUI/_playBtn");
    EXPECT_EQ(ScriptRunner::ClickPathAt(scene, {540, 1260}), "") << "the covered shop button takes no tap";
    // A point in the corner, where the screen has no button.
    EXPECT_EQ(ScriptRunner::ClickPathAt(scene, {20, 20}), "");
    // Name to key and back must give the same name, or a recorded key line would not play back as
    // the same key.
    for (const char* name : {"a", "1", "Return", "Escape", "Space", "Backquote", "Left"})
        EXPECT_EQ(ScriptRunner::KeyName(ScriptRunner::KeyFromName(name)), name);
}

// What a soak run reads back: the game time the frames covered and the process's figures, nonzero.
TEST_F(Script, AMemoryLineLogsTheProcessMemoryAtItsGameTime) {
    ScriptRunner runner = Runner();
    // A second capture, started after the fixture's, so it holds the lines logged from here on.
    LogCapture lines;
    ASSERT_TRUE(runner.Run("seconds 2\nmemory\n", "s.txt").ok);
    // Ends the test on an empty log, because back() below needs at least one line.
    ASSERT_FALSE(lines.Lines().empty());
    // Two seconds are 120 frames. [1-9]\d* accepts a whole number that does not start with 0, so a
    // figure of 0 kB fails.
    const std::regex line(R"(Memory after 120 frames \(2 s of game time\): )"
                          R"(resident [1-9]\d* kB, peak [1-9]\d* kB, heap [1-9]\d* kB)");
    // The whole last line must match, not just a part of it.
    EXPECT_TRUE(std::regex_match(lines.Lines().back().text, line)) << lines.Lines().back().text;
}

// The console is looked for when its line is reached, not when the script is read: the frame
// before it has run, the five after it have not.
TEST_F(Script, AConsoleLineNeedsAConsoleInTheScene) {
    ScriptRunner runner = Runner();
    const ScriptResult result = runner.Run("frames 1\nconsole addingcoin 100\nframes 5", "s.txt");
    EXPECT_EQ(result.message, "s.txt:2: console addingcoin 100: this scene has no console");
    // The refused command must not have touched the save game.
    EXPECT_EQ(data->Data.Coin, 0.0f);
    EXPECT_EQ(runner.FramesRun(), 1);
}

TEST_F(Script, ScreenshotsGoToTheHookAndFailWithoutOne) {
    std::vector<std::string> shots;
    // The hook gets the path and returns an error text, where an empty string means success. It
    // keeps a reference to `shots`, which must therefore outlive the runner.
    ScriptRunner runner = Runner({.screenshot = [&](const std::string& path) {
        shots.push_back(path);
        return path == "bad.png" ? std::string("cannot write bad.png") : std::string();
    }});
    // Everything after the command is the file name, spaces included.
    EXPECT_TRUE(runner.Run("screenshot idle view.png", "s.txt").ok);
    // The hook's text follows the line number directly, without the command being repeated as in
    // the runner's own messages.
    EXPECT_EQ(runner.Run("frames 1\nscreenshot bad.png", "s.txt").message, "s.txt:2: cannot write bad.png");
    // The hook was called for the failed picture too, and in script order.
    EXPECT_EQ(shots, (std::vector<std::string>{"idle view.png", "bad.png"}));
    EXPECT_EQ(Runner().Run("screenshot a.png", "s.txt").message,
              "s.txt:1: screenshot a.png: this run draws nothing");
}

// Records what a script pressed on the backend's stand-in gamepad, and passes it on as the backend would.
struct PadRecorder : VirtualController {
    explicit PadRecorder(Input& in) : input(in) {}
    // Writes down the button and direction, then feeds the input, so both the order of calls and
    // their effect can be checked. The empty return value means no error.
    std::string Press(Key button, bool down) override {
        pressed.push_back(ScriptRunner::PadName(button) + (down ? " down" : " up"));
        down ? input.PushKeyDown(button) : input.PushKeyUp(button);
        return {};
    }
    // As for buttons: noted first, then passed on. The numbers are formatted as given, so 0 and
    // 0.2 read "stick 0 0.2".
    std::string Tilt(Vec2 stick) override {
        pressed.push_back(fmt::format("stick {} {}", stick.x, stick.y));
        input.PushStick(stick);
        return {};
    }
    Input& input;
    std::vector<std::string> pressed;
};

TEST_F(Script, GamepadLinesPressTheControllerAndTheDumpTellsTheFocus) {
    PadRecorder pad(*input);
    // The runner is given only a pointer, so `pad` is declared before it and lives longer.
    ScriptRunner runner = Runner({.controller = &pad});
    const std::string path = TempFile("focus.json");
    // The first press shows the ring on the one button that answers (the other is covered), A presses it.
    const ScriptResult result = runner.Run("pad dpad-down\nstick 0 0.2\npad a\ndump " + path, "s.txt");
    ASSERT_TRUE(result.ok) << result.message;
    // A pad line is a press and a release, so it leaves two entries; a stick line leaves one.
    EXPECT_EQ(pad.pressed,
              (std::vector<std::string>{"dpad-down down", "dpad-down up", "stick 0 0.2", "a down", "a up"}));
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(shopClicks, 0);
    // A file that cannot be read becomes an empty object, so the comparison below fails instead of
    // the parser throwing.
    const auto dump = nlohmann::ordered_json::parse(ReadWholeFile(path).value_or("{}"));
    std::filesystem::remove(path);
    EXPECT_EQ(dump["focus"], (nlohmann::ordered_json{{"shown", true}, {"node", "Canvas/BattleUI/_playBtn"}}));
    // Without a controller the same lines go straight into the input; a tap hides the ring.
    ScriptRunner headless = Runner();
    // The ring belongs to the scene, not the runner, so it is still on the play button: "pad a"
    // makes the second click and the click line the third.
    ASSERT_TRUE(headless.Run("pad a\nclick Canvas/BattleUI/_playBtn", "s.txt").ok);
    EXPECT_EQ(playClicks, 3);
    EXPECT_FALSE(headless.Dump()["focus"]["shown"]);
}

TEST_F(Script, DumpHoldsTheSessionState) {
    // Both hooks return fixed values, so the dump can be checked for passing them on unchanged.
    ScriptRunner runner = Runner({.currentScreen = [] { return std::string("BattleUI"); },
                                  .battle =
                                      [] {
                                          return nlohmann::ordered_json{{"begin", true}, {"food", 3}};
                                      }});
    // Runs one frame directly on the scene, outside the runner's script.
    scene.RunFrame(1.0f / 60.0f);
    data->Data.Coin = 12.5f;
    scene.GetPrefs().SetInt("ClickBattle", 1);
    scene.GetPrefs().SetFloat("Total_Revenue", 0.1f);
    scene.GetTime().SetTimeScale(1.5f);
    const std::string path = TempFile("state.json");
    const ScriptResult result = runner.Run("dump " + path, "s.txt");
    ASSERT_TRUE(result.ok) << result.message;
    const auto dump = nlohmann::ordered_json::parse(ReadWholeFile(path).value_or("{}"));
    std::filesystem::remove(path);

    // The dump is parsed into a type that keeps its order, so this list fixes the order of the
    // members as well as their names.
    std::vector<std::string> members;
    for (const auto& [key, _] : dump.items())
        members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"screen", "data", "prefs", "timeScale", "battle", "console",
                                                 "focus", "nodes"}));
    // No pad was used in this test, so the ring is hidden and there is no node to name.
    EXPECT_EQ(dump["focus"], (nlohmann::ordered_json{{"shown", false}, {"node", nullptr}}));
    EXPECT_EQ(dump["screen"], "BattleUI");
    EXPECT_EQ(dump["data"]["Coin"], 12.5);
    // The number of fields in the save record: adding or removing one means changing this count.
    EXPECT_EQ(dump["data"].size(), 23u);
    EXPECT_EQ(dump["prefs"]["ClickBattle"], 1);
    // The pref is a float, and 0.1f widened to double is about 0.1000000015. Equality with 0.1
    // holds because the dump gives the short decimal.
    EXPECT_EQ(dump["prefs"]["Total_Revenue"], 0.1);
    EXPECT_EQ(dump["timeScale"], 1.5);
    EXPECT_EQ(dump["battle"]["food"], 3);

    // Rects are in window pixels from the top left. The play button's left edge is (540 - 100) / 2
    // = 220 and its top (960 - 50) / 2 = 455.
    const auto& nodes = dump["nodes"];
    EXPECT_FALSE(nodes.contains("Canvas/BattleUI/Caption")) << "only named nodes and screens";
    EXPECT_EQ(nodes["Canvas/BattleUI"]["active"], true);
    // Inactive nodes are listed too, with their state, and not left out.
    EXPECT_EQ(nodes["Canvas/BattleUI/_hiddenBtn"]["active"], false);
    // A 200 x 100 button at the canvas centre, in a 540 x 960 window (scale 0.5, y down).
    EXPECT_EQ(nodes["Canvas/BattleUI/_playBtn"]["rect"],
              (nlohmann::ordered_json{{"x", 220.0}, {"y", 455.0}, {"w", 100.0}, {"h", 50.0}}));
    // The screen fills the canvas, so 1080 x 1920 units come out as the whole window.
    EXPECT_EQ(nodes["Canvas/BattleUI"]["rect"],
              (nlohmann::ordered_json{{"x", 0.0}, {"y", 0.0}, {"w", 540.0}, {"h", 960.0}}));
    // What a player reads is beside where it is; a node without text has none.
    EXPECT_EQ(nodes["Canvas/BattleUI/_textTitle"]["text"], "Battle 3");
    // The shop button was made without a label; the key must be absent, not empty.
    EXPECT_FALSE(nodes["Canvas/BattleUI/_shopBtn"].contains("text"));

    // Without hooks: an empty screen name and no battle.
    const auto bare = Runner().Dump();
    EXPECT_EQ(bare["screen"], "");
    EXPECT_TRUE(bare["battle"].is_null());
    // The folder does not exist and the dump does not create it, so the write fails at its line.
    const ScriptResult unwritable =
        Runner().Run("dump " + TempFile("no-such-folder") + "/state.json", "s.txt");
    // Checks only the line and command, leaving the reason that follows open.
    EXPECT_TRUE(unwritable.message.starts_with("s.txt:1: dump ")) << unwritable.message;
}

} // namespace
} // namespace lb
