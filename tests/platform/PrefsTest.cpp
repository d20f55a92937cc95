#include "platform/Log.h"
#include "platform/Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lb {
namespace {

namespace fs = std::filesystem;

class PrefsFile : public testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() /
               ("lb-prefs-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _path = (_dir / "prefs.json").string();
    }
    void TearDown() override { fs::remove_all(_dir); }
    fs::path _dir;
    std::string _path;
};

TEST_F(PrefsFile, ValuesSurviveAReloadWithTheirTypes) {
    {
        Prefs p = Prefs::Open(_path);
        p.SetInt("Session", 3);
        p.SetFloat("Total_Revenue", 0.18f);
        p.SetString("datagame", "{\"Coin\":1}");
        p.SetInt("gone", 1);
        p.DeleteKey("gone");
    }
    Prefs p = Prefs::Open(_path);
    EXPECT_EQ(p.GetInt("Session"), 3);
    EXPECT_EQ(p.GetFloat("Total_Revenue"), 0.18f);
    EXPECT_EQ(p.GetString("datagame"), "{\"Coin\":1}");
    EXPECT_FALSE(p.HasKey("gone"));
    // A key read as another type gives the fallback, as does a missing key.
    EXPECT_EQ(p.GetInt("Total_Revenue", -1), -1);
    EXPECT_EQ(p.GetFloat("Session", -1.0f), -1.0f);
    EXPECT_EQ(p.GetString("missing", "x"), "x");
    EXPECT_TRUE(std::holds_alternative<int>(p.All().at("Session")));
}

TEST_F(PrefsFile, AnInterruptedWriteLeavesThePreviousFileIntact) {
    Prefs p = Prefs::Open(_path);
    p.SetInt("Session", 1);
    p.SetBeforeRenameHook([](const std::string&) { return false; }); // the crash: no rename happens
    {
        LogCapture capture;
        p.SetInt("Session", 2);
        EXPECT_FALSE(p.LastSaveSucceeded());
        EXPECT_TRUE(capture.Contains("Could not save preferences"));
    }
    EXPECT_EQ(p.GetInt("Session"), 2) << "the value stays in memory";
    const Prefs reloaded = Prefs::Open(_path);
    EXPECT_EQ(reloaded.GetInt("Session"), 1);
    EXPECT_TRUE(reloaded.MovedAsidePath().empty()) << "the previous file is still readable";
}

TEST_F(PrefsFile, AnUnreadableFileIsMovedAsideNeverOverwritten) {
    {
        std::ofstream(_path) << "{ this is not json";
    }
    LogCapture capture;
    Prefs p = Prefs::Open(_path);
    ASSERT_FALSE(p.MovedAsidePath().empty());
    EXPECT_TRUE(capture.Contains("unreadable"));
    EXPECT_TRUE(capture.Contains(p.MovedAsidePath()));
    EXPECT_TRUE(p.All().empty());

    p.SetInt("Session", 1);
    std::ifstream aside(p.MovedAsidePath());
    std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "{ this is not json");
    EXPECT_EQ(Prefs::Open(_path).GetInt("Session"), 1);
}

TEST_F(PrefsFile, AWellFormedFileWithABadEntryIsUnreadableToo) {
    {
        std::ofstream(_path) << R"({"version": 1, "entries": {"a": {"int": "three"}}})";
    }
    LogCapture capture;
    const Prefs p = Prefs::Open(_path);
    EXPECT_FALSE(p.MovedAsidePath().empty());
}

} // namespace
} // namespace lb
