/*
 * Checks how settings are saved and loaded, using real files in a temporary directory. Opening
 * reads the file or falls back to the defaults, Set updates the values in memory and saves them,
 * and a file that cannot be accepted is moved aside. The tests open the same path again to see
 * what reached the disk, since a new object shares nothing with the earlier one but the file.
 */
#include "platform/files/SettingsFile.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lb {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string.
std::string FileText(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SettingsOnDisk : public testing::Test {
protected:
    // The directory carries the running test's name, so tests do not touch each other's files.
    // Removing it first clears what an interrupted run left behind.
    void SetUp() override {
        _dir = fs::temp_directory_path() /
               ("lb-settings-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _path = (_dir / "settings.json").string();
    }
    void TearDown() override { fs::remove_all(_dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test opens the file. Earlier content is replaced.
    void Write(const std::string& text) { std::ofstream(_path) << text; }

    fs::path _dir;
    std::string _path;
};

TEST_F(SettingsOnDisk, EverySettingSurvivesARestart) {
    EXPECT_EQ(SettingsFile::Open(_path).Get(), Settings{}) << "no file: the defaults";
    EXPECT_FALSE(fs::exists(_path)) << "opening alone writes nothing";
    Settings changed;
    changed.masterVolume = 0.25f;
    changed.musicVolume = 0.0f;
    changed.soundVolume = 0.7f;
    changed.mute = true;
    changed.muteWhenUnfocused = true;
    changed.fullscreen = true;
    changed.interfaceScale = 130;
    changed.reducedMotion = true;
    changed.frameCap = 30;
    changed.window = WindowPlacement{-40, 30, 600, 1000};
    changed.language = "pt_BR";
    // The object that saves is gone after this statement, so the comparison below can only be met
    // from the file.
    SettingsFile::Open(_path).Set(changed);
    EXPECT_EQ(SettingsFile::Open(_path).Get(), changed);
}

TEST_F(SettingsOnDisk, AFileOfAnOlderVersionKeepsTheDefaultsForWhatItLacks) {
    // As the game wrote it before the text scale, reduced motion and the frame cap.
    Write(R"({"version": 1, "masterVolume": 0.7, "musicVolume": 1.0, "soundVolume": 1.0, "mute": true,
              "muteWhenUnfocused": false, "fullscreen": false, "futureSetting": 3})");
    // Built from the defaults with just two changes, so the keys missing from the file must fall
    // back to them. The unknown key "futureSetting" must neither alter a value nor cause the file
    // to be moved aside.
    Settings expected;
    expected.masterVolume = 0.7f;
    expected.mute = true;
    const SettingsFile file = SettingsFile::Open(_path);
    EXPECT_EQ(file.Get(), expected);
    EXPECT_EQ(file.Get().interfaceScale, 100);
    EXPECT_FALSE(file.Get().reducedMotion);
    EXPECT_EQ(file.Get().frameCap, 0) << "the display's pace, as before";
    EXPECT_EQ(file.MovedAsidePath(), "");
}

// Whatever is wrong, the player's file is kept byte for byte, the log names the fault, and the game
// goes on with the defaults and saves them to a fresh file.
TEST_F(SettingsOnDisk, AnUnreadableFileIsKeptAsideAndTheDefaultsAreUsed) {
    struct Case {
        const char* text;
        const char* named; // in the log line
    };
    for (const Case& c :
         {Case{"{\"version\": 1, \"mute\": tr", "not JSON"}, Case{"[1, 2]", "not a JSON object"},
          Case{R"({"version": 7})", "\"version\": 1"},
          Case{R"({"version": 1, "musicVolume": 1.5})", "\"musicVolume\" is not a number from 0 to 1"},
          Case{R"({"version": 1, "fullscreen": "yes"})", "\"fullscreen\" is not true or false"},
          Case{R"({"version": 1, "language": "tlh"})", "\"language\" is not one of the game's languages"},
          Case{R"({"version": 1, "interfaceScale": 1.3})",
               "\"interfaceScale\" is not a whole number from 50"},
          Case{R"({"version": 1, "frameCap": 5})", "\"frameCap\" is not 0 or a whole number from 20"},
          Case{R"({"version": 1, "reducedMotion": 1})", "\"reducedMotion\" is not true or false"},
          Case{R"({"version": 1, "window": {"x": 0, "y": 0, "width": 0, "height": 900}})",
               "\"window.width\""}}) {
        SCOPED_TRACE(c.text);
        Write(c.text);
        // Made before Open, whose message it has to catch, and anew for each case, so that a line
        // from an earlier one cannot satisfy the check.
        LogCapture log;
        SettingsFile file = SettingsFile::Open(_path);
        EXPECT_EQ(file.Get(), Settings{});
        ASSERT_NE(file.MovedAsidePath(), "");
        EXPECT_EQ(FileText(file.MovedAsidePath()), c.text);
        // Moved and not copied: the original path is free for the save further down.
        EXPECT_FALSE(fs::exists(_path));
        EXPECT_TRUE(log.Contains(c.named)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_TRUE(log.Contains(file.MovedAsidePath()));

        Settings quiet;
        quiet.mute = true;
        file.Set(quiet);
        EXPECT_EQ(SettingsFile::Open(_path).Get(), quiet);
        EXPECT_EQ(FileText(file.MovedAsidePath()), c.text) << "the saved settings went to a new file";
        // Clears the kept file before the next case; the new settings file needs no removal, as
        // Write overwrites it.
        fs::remove(file.MovedAsidePath());
    }
}

TEST_F(SettingsOnDisk, AFailedSaveLeavesThePreviousFileIntact) {
    SettingsFile file = SettingsFile::Open(_path);
    Settings first;
    first.soundVolume = 0.5f;
    file.Set(first);
    // Returning false makes the save fail just before the rename, the step that would put the new
    // content in place of the old.
    file.SetBeforeRenameHook([](const std::string&) { return false; });
    Settings second = first;
    second.fullscreen = true;
    // Created after the first save, so it covers only the failing one.
    LogCapture log;
    file.Set(second);
    EXPECT_FALSE(file.LastSaveSucceeded());
    EXPECT_TRUE(log.Contains("Could not save the settings"));
    EXPECT_EQ(file.Get(), second) << "kept in memory";
    // Memory and disk now differ: the object holds fullscreen on, while a fresh Open still finds
    // the first save.
    EXPECT_EQ(SettingsFile::Open(_path).Get(), first);
}

} // namespace
} // namespace lb
