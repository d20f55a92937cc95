/*
 * Exercises Prefs, a store of typed values kept in a JSON file. The tests change values through
 * one Prefs object and open the same path again to see what really reached the disk, since memory
 * and file can differ after a failed save. Bad files are written by hand to check what is moved
 * aside and what is kept. A hook that runs before the rename stands in for a failing disk and also
 * counts writes, and LogCapture has to exist before the call whose message is checked.
 */
#include "platform/files/Prefs.h"
#include "platform/core/Log.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sys/stat.h>

namespace lb {
namespace {

namespace fs = std::filesystem;

class PrefsFile : public testing::Test {
protected:
    void SetUp() override {
        // The test name and process id keep the folders apart when several test processes run at
        // the same time.
        _dir = fs::temp_directory_path() /
               ("lb-prefs-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-" + std::to_string(getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _path = (_dir / "prefs.json").string();
    }
    // Removing the folder also removes the ".rejected" file, which lies beside the store.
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
    // The first store is gone by now, so these values can only come from the file.
    Prefs p = Prefs::Open(_path);
    EXPECT_EQ(p.GetInt("Session"), 3);
    // An exact comparison on purpose: the float must come back from its JSON text without any
    // rounding difference.
    EXPECT_EQ(p.GetFloat("Total_Revenue"), 0.18f);
    EXPECT_EQ(p.GetString("datagame"), "{\"Coin\":1}");
    EXPECT_FALSE(p.HasKey("gone"));
    // A key read as another type gives the fallback, as does a missing key.
    EXPECT_EQ(p.GetInt("Total_Revenue", -1), -1);
    // This read has a side effect: it moves the int entry aside, so the check of its value has to
    // come earlier.
    EXPECT_EQ(p.GetFloat("Session", -1.0f), -1.0f);
    EXPECT_EQ(p.GetString("missing", "x"), "x");
    EXPECT_FALSE(p.HasKey("Session")) << "and is moved aside rather than overwritten unseen";
}

TEST_F(PrefsFile, AnInterruptedWriteLeavesThePreviousFileIntact) {
    Prefs p = Prefs::Open(_path);
    // Saved before the hook is set, so the file holds 1 when the next write is cut short.
    p.SetInt("Session", 1);
    p.SetBeforeRenameHook([](const std::string&) { return false; }); // the crash: no rename happens
    {
        LogCapture capture;
        p.SetInt("Session", 2);
        EXPECT_FALSE(p.LastSaveSucceeded());
        EXPECT_TRUE(capture.Contains("Could not save preferences"));
    }
    EXPECT_EQ(p.GetInt("Session"), 2) << "the value stays in memory";
    Prefs reloaded = Prefs::Open(_path);
    EXPECT_EQ(reloaded.GetInt("Session"), 1);
    EXPECT_TRUE(reloaded.MovedAsidePath().empty()) << "the previous file is still readable";
}

TEST_F(PrefsFile, AnUnreadableFileIsMovedAsideNeverOverwritten) {
    { std::ofstream(_path) << "{ this is not json"; }
    LogCapture capture;
    Prefs p = Prefs::Open(_path);
    ASSERT_FALSE(p.MovedAsidePath().empty());
    EXPECT_TRUE(capture.Contains("unreadable"));
    EXPECT_TRUE(capture.Contains(p.MovedAsidePath()));
    EXPECT_TRUE(p.All().empty());

    // Writes a new file at the original path; the text moved aside must still be there afterwards.
    p.SetInt("Session", 1);
    std::ifstream aside(p.MovedAsidePath());
    std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "{ this is not json");
    EXPECT_EQ(Prefs::Open(_path).GetInt("Session"), 1);
}

// A path that cannot be opened gives an empty text, not an error, so callers that care must check
// for the file separately.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The numbers sit just past the limits: 2147483648 is one more than the largest 32-bit int,
// -2147483649 one less than the smallest, and 1e39 fits a double but not a float, whose largest
// value is about 3.4e38.
TEST_F(PrefsFile, AMalformedEntryIsMovedAsideAloneWithItsKeyAndText) {
    const struct {
        const char* entry;
        const char* reason;
    } cases[] = {
        {R"({"float": 1e39})", "not a finite float"},
        {R"({"int": 2147483648})", "out of the integer range"},
        {R"({"int": -2147483649})", "out of the integer range"},
        {R"({"int": 18446744073709551615})", "out of the integer range"},
        {R"({"int": 1.5})", "not a whole number"},
        {R"({"int": "three"})", "not a whole number"},
        {R"({"text": 3})", "not a text"},
        {R"({"bool": true})", "unknown type \"bool\""},
        {R"({"int": 1, "text": "x"})", "not a tagged value"},
        {R"([1])", "not a tagged value"},
    };
    for (const auto& c : cases) {
        // The aside file is parsed below as a single JSON value, so it may hold only the entry of
        // the current case.
        fs::remove(_path + ".rejected");
        {
            // The bad entry is written between two good ones, so the test sees that neither the
            // one before nor the one after is lost.
            std::ofstream(_path) << R"({"version": 1, "entries": {"Session": {"int": 4}, "bad": )" << c.entry
                                 << R"(, "datagame": {"text": "{}"}}})";
        }
        LogCapture capture;
        {
            Prefs p = Prefs::Open(_path);
            EXPECT_TRUE(p.MovedAsidePath().empty()) << c.entry << ": the store itself is kept";
            EXPECT_EQ(p.GetInt("Session"), 4) << c.entry;
            EXPECT_EQ(p.GetString("datagame"), "{}") << c.entry;
            EXPECT_FALSE(p.HasKey("bad")) << c.entry;
            EXPECT_TRUE(capture.Contains(std::string("Preference \"bad\"")) && capture.Contains(c.reason))
                << c.entry;
        }
        const nlohmann::json kept = nlohmann::json::parse(ReadAll(_path + ".rejected"));
        EXPECT_EQ(kept["key"], "bad");
        // The entry is kept as a string of JSON. Both sides are parsed so that spacing does not
        // matter.
        EXPECT_EQ(nlohmann::json::parse(kept["entry"].get<std::string>()), nlohmann::json::parse(c.entry));
        // Moved, not copied: the next start finds nothing to move and adds nothing to the aside file.
        const std::string aside = ReadAll(_path + ".rejected");
        LogCapture again;
        Prefs reopened = Prefs::Open(_path);
        EXPECT_EQ(reopened.GetInt("Session"), 4);
        EXPECT_FALSE(again.Contains("malformed")) << c.entry;
        EXPECT_EQ(ReadAll(_path + ".rejected"), aside);
    }
}

// The cases cover a version of the wrong type, an unsupported version, entries that are not an
// object, brackets nested 100,000 deep and an empty file. The deep nesting must end in a refusal,
// not in an exhausted stack.
TEST_F(PrefsFile, WhatIsNotAStoreIsMovedAsideWholeAndNeverBlocks) {
    const std::string cases[] = {
        R"({"version": "1", "entries": {}})",
        R"({"version": 2, "entries": {}})",
        R"({"version": 1, "entries": []})",
        std::string(100'000, '[') + std::string(100'000, ']'),
        "",
    };
    for (const std::string& text : cases) {
        { std::ofstream(_path) << text; }
        LogCapture capture;
        Prefs p = Prefs::Open(_path);
        // The message is cut to 40 characters, as one of the texts is 200,000 long.
        ASSERT_FALSE(p.MovedAsidePath().empty()) << text.substr(0, 40);
        EXPECT_EQ(ReadAll(p.MovedAsidePath()), text);
        // Nothing is set on p, so the store's path stays free after the move. The mkfifo call
        // below needs that, as it fails on a name that exists.
        fs::remove(p.MovedAsidePath());
    }
    // A FIFO with no writer would hang a plain open; it is refused and moved like any unreadable file.
    ASSERT_EQ(::mkfifo(_path.c_str(), 0600), 0);
    LogCapture capture;
    Prefs p = Prefs::Open(_path);
    EXPECT_TRUE(capture.Contains("is not a regular file"));
    ASSERT_FALSE(p.MovedAsidePath().empty());
    // Only the kind of file is checked; reading a FIFO without a writer would block the test.
    EXPECT_TRUE(fs::is_fifo(p.MovedAsidePath()));
    p.SetInt("Session", 1);
    EXPECT_TRUE(fs::is_regular_file(_path));
}

TEST_F(PrefsFile, AClaimedKeyOfAnotherTypeIsMovedAsideBeforeItsOwnerWritesIt) {
    {
        // Stores both keys with the wrong type first: an int where text will be claimed, and a
        // text where an int will be.
        Prefs p = Prefs::Open(_path);
        p.SetInt("datagame", 7);
        p.SetString("ClickBattle", "yes");
    }
    LogCapture capture;
    Prefs p = Prefs::Open(_path);
    // A missing key has nothing to move, so the claim succeeds.
    EXPECT_TRUE(p.Claim("Session", Prefs::Type::Int)) << "a missing key is nobody's fault";
    EXPECT_FALSE(p.Claim("datagame", Prefs::Type::Text));
    EXPECT_FALSE(p.Claim("ClickBattle", Prefs::Type::Int));
    EXPECT_TRUE(capture.Contains("Preference \"datagame\" holds int where text belongs"));
    EXPECT_FALSE(p.HasKey("datagame"));
    const std::string kept = ReadAll(_path + ".rejected");
    EXPECT_NE(kept.find(R"("key":"datagame")"), std::string::npos) << kept;
    EXPECT_NE(kept.find(R"("key":"ClickBattle")"), std::string::npos) << kept;
    // No value was set after the claims, so the claim itself must have saved the removal.
    EXPECT_FALSE(Prefs::Open(_path).HasKey("ClickBattle"));
}

// Any key, whoever owns it: a read or write of another type moves the stored entry aside first.
TEST_F(PrefsFile, ATypedReadOrWriteOfAnotherTypeMovesTheEntryAsideAndUsesTheDefault) {
    using Op = std::function<std::string(Prefs&)>;
    // An empty "after" means the key is gone from the file: a read of the wrong type returns its
    // default but does not store it. A write of the wrong type moves the old entry aside and then
    // stores the new value. The last two rows use the matching type, where nothing may be moved or
    // logged.
    const struct {
        const char* stored;
        Op op;
        const char* result; // what the operation gives
        bool moved;
        std::optional<Prefs::Value> after; // the key once reopened
    } cases[] = {
        {R"({"text": "seven"})", [](Prefs& p) { return std::to_string(p.GetInt("k", -1)); }, "-1", true, {}},
        {R"({"float": 2.5})", [](Prefs& p) { return std::to_string(p.GetInt("k", -1)); }, "-1", true, {}},
        {R"({"int": 3})", [](Prefs& p) { return p.GetString("k", "none"); }, "none", true, {}},
        {R"({"int": 3})", [](Prefs& p) { return fmt::format("{}", p.GetFloat("k", 0.5f)); }, "0.5", true, {}},
        {R"({"text": "1"})", [](Prefs& p) { return (p.SetInt("k", 4), std::string("set")); }, "set", true,
         Prefs::Value(4)},
        {R"({"float": 1})", [](Prefs& p) { return (p.SetString("k", "x"), std::string("set")); }, "set", true,
         Prefs::Value(std::string("x"))},
        {R"({"int": 3})", [](Prefs& p) { return std::to_string(p.GetInt("k", -1)); }, "3", false,
         Prefs::Value(3)},
        {R"({"int": 3})", [](Prefs& p) { return (p.SetInt("k", 5), std::string("set")); }, "set", false,
         Prefs::Value(5)},
    };
    for (const auto& c : cases) {
        // A file left by an earlier case would make the check for its absence fail in the rows
        // that move nothing.
        fs::remove(_path + ".rejected");
        {
            std::ofstream(_path) << R"({"version": 1, "entries": {"other": {"int": 1}, "k": )" << c.stored
                                 << "}}";
        }
        LogCapture capture;
        {
            Prefs p = Prefs::Open(_path);
            EXPECT_EQ(c.op(p), c.result) << c.stored;
            EXPECT_EQ(p.GetInt("other"), 1) << c.stored;
        }
        // A move logs exactly one line, and an operation of the matching type logs none.
        EXPECT_EQ(capture.Lines().size(), c.moved ? 1u : 0u) << c.stored;
        EXPECT_EQ(capture.Contains("Preference \"k\" holds"), c.moved) << c.stored;
        EXPECT_EQ(fs::exists(_path + ".rejected"), c.moved) << c.stored;
        if (c.moved) {
            const nlohmann::json kept = nlohmann::json::parse(ReadAll(_path + ".rejected"));
            EXPECT_EQ(kept["key"], "k");
            EXPECT_EQ(nlohmann::json::parse(kept["entry"].get<std::string>()),
                      nlohmann::json::parse(c.stored));
        }
        Prefs reopened = Prefs::Open(_path);
        EXPECT_EQ(reopened.MovedAsidePath(), "");
        const auto it = reopened.All().find("k");
        // The stored value is compared as an optional, so a missing key equals an empty "after"
        // and one check serves both outcomes.
        EXPECT_EQ(it != reopened.All().end() ? std::optional(it->second) : std::nullopt, c.after) << c.stored;
    }
}

TEST_F(PrefsFile, ABatchReachesTheDiskInOneWrite) {
    Prefs p = Prefs::Open(_path);
    int writes = 0;
    // Counts the write and returns true, which lets the rename go ahead.
    p.SetBeforeRenameHook([&](const std::string&) { return ++writes, true; });
    {
        Prefs::Batch outer(p);
        p.SetString("datagame", "{}");
        {
            Prefs::Batch inner(p);
            p.SetFloat("CoinOwed", 5.0f);
        }
        p.DeleteKey("missing");
        // The inner batch has already closed here, so its end must not write while the outer one
        // is open.
        EXPECT_EQ(writes, 0);
        EXPECT_FALSE(Prefs::Open(_path + ".none").HasKey("datagame"));
    }
    // Two sets and a delete of a missing key, made across two nested batches, end in a single
    // write when the outer one closes.
    EXPECT_EQ(writes, 1);
    Prefs reloaded = Prefs::Open(_path);
    EXPECT_EQ(reloaded.GetFloat("CoinOwed"), 5.0f);
    EXPECT_EQ(reloaded.GetString("datagame"), "{}");
}

// Commit's answer depends only on the write, while the failure mode decides what stays in memory.
// When the write fails, Keep leaves "Gem" at 2 and Undo returns it to 1; the file holds 1 either
// way.
TEST_F(PrefsFile, ABatchCommitSaysWhetherItsWriteReachedTheDisk) {
    using OnFailure = Prefs::Batch::OnFailure;
    struct Case {
        bool writes;
        OnFailure onFailure;
        bool committed;
        int inMemory; // "Gem" after the commit
    };
    for (const Case& c : {Case{true, OnFailure::Keep, true, 2}, Case{true, OnFailure::Undo, true, 2},
                          Case{false, OnFailure::Keep, false, 2}, Case{false, OnFailure::Undo, false, 1}}) {
        SCOPED_TRACE(fmt::format("writes {}, undo {}", c.writes, c.onFailure == OnFailure::Undo));
        fs::remove(_path);
        Prefs p = Prefs::Open(_path);
        // This save happens before the hook is set, so the file holds 1 in every case, also where
        // later writes fail.
        p.SetInt("Gem", 1);
        p.SetBeforeRenameHook([&c](const std::string&) { return c.writes; });
        // Starts as the opposite of the expected answer, so the check after the batch cannot pass
        // on the initial value.
        bool committed = !c.committed;
        {
            Prefs::Batch together(p, c.onFailure);
            p.SetInt("Gem", 2);
            p.SetString("Granted", "t-1");
            committed = together.Commit();
            EXPECT_EQ(together.Commit(), committed) << "asked again, the same answer and no second write";
        }
        EXPECT_EQ(committed, c.committed);
        EXPECT_EQ(p.GetInt("Gem"), c.inMemory);
        // "Granted" did not exist before the batch, so undoing has to remove the key and not just
        // reset its value.
        EXPECT_EQ(p.HasKey("Granted"), c.inMemory == 2) << "what belongs together stays together";
        Prefs reloaded = Prefs::Open(_path);
        EXPECT_EQ(reloaded.GetInt("Gem"), c.committed ? 2 : 1);
        EXPECT_EQ(reloaded.HasKey("Granted"), c.committed);
    }
}

// An inner batch leaves writing to the outer one, so its Commit returns false even though no write
// was tried. With Undo, that answer also takes back its own changes: "Gem" goes from 2 back to 1.
TEST_F(PrefsFile, AnInnerBatchCannotSayItsValuesAreOnDisk) {
    Prefs p = Prefs::Open(_path);
    p.SetInt("Gem", 1);
    Prefs::Batch outer(p);
    p.SetInt("Session", 4);
    {
        Prefs::Batch inner(p, Prefs::Batch::OnFailure::Undo);
        p.SetInt("Gem", 2);
        EXPECT_FALSE(inner.Commit());
    }
    EXPECT_EQ(p.GetInt("Gem"), 1) << "undone, as nothing was written";
    EXPECT_EQ(p.GetInt("Session"), 4) << "the outer batch's own values stay";
    // Only the outermost commit reaches the disk, and it carries what survived the inner undo.
    EXPECT_TRUE(outer.Commit());
    EXPECT_EQ(Prefs::Open(_path).GetInt("Session"), 4);
}

TEST_F(PrefsFile, ASaveThatFailsOnItsRetryIsReportedOnce) {
    Prefs p = Prefs::Open(_path);
    std::vector<std::string> reports;
    p.SetSaveFailureHandler([&](const std::string& reason) { reports.push_back(reason); });
    int failuresLeft = 1; // a passing hiccup: the retry succeeds
    // The first attempt compares 1 with 0 and fails; the retry compares 0 with 0 and passes. One
    // SetInt therefore uses up both attempts.
    p.SetBeforeRenameHook([&](const std::string&) { return failuresLeft-- <= 0; });
    p.SetInt("Session", 1);
    EXPECT_TRUE(p.LastSaveSucceeded());
    EXPECT_TRUE(reports.empty());

    p.SetBeforeRenameHook([](const std::string&) { return false; }); // a medium that refuses every write
    LogCapture capture;
    p.SetInt("Session", 2);
    // A second save that fails in the same way must not call the handler again, so the list still
    // holds one report.
    p.SetInt("Session", 3);
    EXPECT_FALSE(p.LastSaveSucceeded());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(_path), std::string::npos) << reports[0];
    EXPECT_TRUE(capture.Contains("Could not save preferences")) << "the log says why, every time";
    // The file still has the 1 that was saved on the retry; neither 2 nor 3 got past the hook.
    EXPECT_EQ(Prefs::Open(_path).GetInt("Session"), 1);
}

} // namespace
} // namespace lb
