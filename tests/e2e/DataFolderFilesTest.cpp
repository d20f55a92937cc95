// Whatever stands in the data folder where the game keeps a file, met by the real executable: it must
// start (a hang fails through the watchdog, not by stalling the suite), say which file it refused,
// never write through a link and keep what it could not read.

#include "platform/files/InstanceLock.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lb {
namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened yields an empty string, so the comparisons built on
// it fail as ordinary expectations and do not throw.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test works in its own folder `_dir`. The data folder is one entry there; outside.txt,
// session.txt and out.txt lie beside it, so a test can wipe `Data()` between cases without losing
// the script, the output or the file that must stay untouched.
class DataFolderFiles : public testing::Test {
protected:
    void SetUp() override {
        // Test name and process id together keep tests that run at the same time apart; a leftover
        // under a reused id is cleared before anything is created.
        _dir = fs::temp_directory_path() /
               ("lb-files-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-" + std::to_string(getpid()));
        fs::remove_all(_dir);
        fs::create_directories(Data());
        std::ofstream(Outside()) << "outside\n";
    }
    void TearDown() override { fs::remove_all(_dir); }

    fs::path Data() const { return _dir / "data"; }
    // A file of the player's beyond the data folder, which no link may get the game to touch.
    fs::path Outside() const { return _dir / "outside.txt"; }

    static std::string Exe() {
        // Without the variable the bare name is left for PATH to resolve.
        const char* exe = std::getenv("LB_GAME_EXE");
        return exe ? exe : "lanekeep";
    }
    /// Runs a session under a watchdog; `prefix` goes before the command (an environment, a wrapper),
    /// `dataDir` empty leaves the folder to the game. 124 is the watchdog's.
    int Run(const std::vector<std::string>& lines, const std::string& prefix = "",
            const std::string& dataDir = "<data>") {
        std::ofstream script(_dir / "session.txt");
        for (const std::string& line : lines)
            script << line << "\n";
        // Closing flushes the script to disk before the game opens it.
        script.close();
        // A default argument cannot call the member `Data()`, so the marker "<data>" stands for
        // it, and an empty string stays free to mean that no --data-dir is passed.
        const std::string folder = dataDir == "<data>" ? Data().string() : dataDir;
        // The `cd` makes any relative path the game writes land inside `_dir`, where a test can
        // look for it. `prefix` stands before `timeout`, so a wrapper receives the whole watched
        // command as its arguments. The watchdog sends TERM after 60 seconds and KILL 5 seconds
        // later.
        const std::string command =
            "cd '" + _dir.string() + "' && " + prefix + " timeout -k 5 60 " + Exe() + " --headless --seed 1" +
            (folder.empty() ? std::string() : " --data-dir '" + folder + "'") + " --script '" +
            (_dir / "session.txt").string() + "' > '" + (_dir / "out.txt").string() + "' 2>&1";
        // `system` returns a wait status, not an exit code; -1 here means that the shell did not
        // exit normally.
        const int status = std::system(command.c_str());
        _output = ReadAll(_dir / "out.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Matches on the prefix because the game chooses what follows "unreadable-". The order of the
    // result is the directory's and unspecified, so a caller that compares contents has to sort
    // them.
    std::vector<fs::path> MovedAside(const std::string& name) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(Data()))
            if (entry.path().filename().string().starts_with(name + ".unreadable-"))
                found.push_back(entry.path());
        return found;
    }

    fs::path _dir;
    std::string _output;
};

enum class Kind { Folder, Fifo, LinkOutside, DevZero, Oversize };
// Indexed by the value of `Kind`, so both lists must keep the same order: `Kind::Fifo` is 1 and
// picks "a FIFO".
const char* const KindNames[] = {"a folder", "a FIFO", "a link outside", "/dev/zero", "an oversized file"};

TEST_F(DataFolderFiles, EveryFileTheGameReadsRefusesWhatIsNotASmallRegularFileAndNamesIt) {
    const char* const files[] = {"remote_config.json", "services.json", "store.json", "prefs.json",
                                 "events/analytics.jsonl"};
    for (const char* file : files)
        for (const Kind kind : {Kind::Folder, Kind::Fifo, Kind::LinkOutside, Kind::DevZero, Kind::Oversize}) {
            const std::string what = std::string(file) + " as " + KindNames[static_cast<int>(kind)];
            // `remove_all` deletes a link and not its target, so outside.txt survives from case to
            // case and one write in `SetUp` is enough.
            fs::remove_all(Data());
            fs::create_directories(Data() / "events");
            const fs::path path = Data() / file;
            switch (kind) {
            case Kind::Folder:
                fs::create_directories(path);
                break;
            case Kind::Fifo:
                // Opening a FIFO for reading normally blocks until a writer appears, and none ever
                // does here.
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                break;
            case Kind::LinkOutside:
                fs::create_symlink(Outside(), path);
                break;
            case Kind::DevZero:
                // This device never reports an end of file, so a reader that loops until the end
                // would not return.
                fs::create_symlink("/dev/zero", path);
                break;
            case Kind::Oversize:
                // Sparse: beyond every reader's limit without filling the disk.
                std::ofstream(path).close();
                // `resize_file` needs an existing file, hence the empty one first. The size is 65
                // * 1048576 = 68157440 bytes.
                fs::resize_file(path, size_t{65} << 20);
                break;
            }
            const int code = Run({"seconds 2"});
            // Fatal, unlike the checks after it: one hang ends the test, so the remaining
            // combinations do not each wait for the watchdog.
            ASSERT_NE(code, 124) << what << ": the start hung\n" << _output;
            EXPECT_EQ(code, 0) << what << "\n" << _output;
            EXPECT_EQ(ReadAll(Outside()), "outside\n") << what << ": written through the link";
            // An oversized event file is rotated and not refused, so `continue` skips the checks
            // for a named file and a copy kept aside. The old 65 MiB must reappear whole under
            // ".1", and the file started in its place must be below 1 MiB.
            if (kind == Kind::Oversize && std::string(file).ends_with(".jsonl")) {
                // The event file is only ever appended to: a full one becomes the older generation.
                EXPECT_EQ(fs::file_size(path.string() + ".1"), size_t{65} << 20) << what;
                EXPECT_LT(fs::file_size(path), size_t{1} << 20) << what;
                continue;
            }
            EXPECT_NE(_output.find(fs::path(file).filename().string()), std::string::npos)
                << what << ": no line names the file\n"
                << _output;
            // The data folder is rebuilt for each combination, so exactly one copy can come from
            // this run.
            if (std::string(file) == "store.json" || std::string(file) == "prefs.json") {
                EXPECT_EQ(MovedAside(file).size(), 1u) << what << ": the only copy is kept aside";
            }
        }
}

TEST_F(DataFolderFiles, WhatStandsAtTheTemporaryNameIsNeverWrittenThroughAndTheSaveStillLands) {
    const struct {
        const char* what;
        // Lambdas without captures convert to this plain function pointer. An ASSERT inside one
        // leaves only the lambda, not the test.
        void (*plant)(const fs::path& temp, const fs::path& outside);
    } cases[] = {
        {"a link outside", [](const fs::path& t, const fs::path& o) { fs::create_symlink(o, t); }},
        {"a FIFO", [](const fs::path& t, const fs::path&) { ASSERT_EQ(::mkfifo(t.c_str(), 0600), 0); }},
        {"a crash's leftover", [](const fs::path& t, const fs::path&) { std::ofstream(t) << "half a save"; }},
    };
    for (const auto& c : cases) {
        fs::remove_all(Data());
        fs::create_directories(Data());
        c.plant(Data() / "prefs.json.tmp", Outside());
        const int code = Run({"frames 2"});
        ASSERT_NE(code, 124) << c.what << ": the first save hung\n" << _output;
        EXPECT_EQ(code, 0) << c.what << "\n" << _output;
        EXPECT_EQ(ReadAll(Outside()), "outside\n") << c.what;
        // With exceptions off, a missing or broken file parses to a discarded value, which is no
        // object, so the next check fails with its message.
        const auto prefs = nlohmann::json::parse(ReadAll(Data() / "prefs.json"), nullptr, false);
        EXPECT_TRUE(prefs.is_object() && prefs.contains("entries")) << c.what << ": the save landed";
        // `symlink_status` looks at the entry itself; a plain `exists` would follow a link left
        // there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(Data() / "prefs.json.tmp"))) << c.what;
    }
}

TEST_F(DataFolderFiles, ASecondUnreadableStoreKeepsTheFirstCopyBeside) {
    const std::string first = R"({"nextTransaction": 4, "pending": [{"transactionId": "local-3")";
    const std::string second = "not the books either";
    std::ofstream(Data() / "store.json") << first;
    ASSERT_EQ(Run({"frames 2"}), 0) << _output;
    // Puts a second unreadable store in place whatever the first run left under that name.
    std::ofstream(Data() / "store.json") << second;
    ASSERT_EQ(Run({"frames 2"}), 0) << _output;
    std::vector<std::string> kept;
    for (const fs::path& aside : MovedAside("store.json"))
        kept.push_back(ReadAll(aside));
    std::sort(kept.begin(), kept.end());
    // The sort puts `second` first, because 'n' (110) comes before '{' (123).
    EXPECT_EQ(kept, (std::vector<std::string>{second, first}));
}

TEST_F(DataFolderFiles, DeletingAnyFileInTheFolderDoesNotLetASecondInstanceIn) {
    std::string error;
    // The test process is the first instance: it holds the lock for as long as `held` lives, and
    // the game started below is the second.
    const std::optional<InstanceLock> held = InstanceLock::Acquire(Data().string(), error);
    ASSERT_TRUE(held) << error;
    // Any lock file goes too. A lock resting only on a file in this folder would let the game
    // create a new one and lock that.
    for (const auto& entry : fs::directory_iterator(Data()))
        fs::remove_all(entry.path());
    EXPECT_EQ(Run({"frames 2"}), 1) << _output;
    EXPECT_NE(
        _output.find("another instance of the game is already using the data folder " + Data().string()),
        std::string::npos)
        << _output;
}

TEST_F(DataFolderFiles, WithoutAUsableEnvironmentTheSavesGoUnderTheHomeOfThePasswordDatabase) {
    // The home is stood in for by a private mount over it, so that the player's own saves stay untouched.
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    // Copied at once, since a later `getpwuid` may overwrite the record it points to.
    const std::string home = user->pw_dir;
    const fs::path standIn = _dir / "home";
    fs::create_directories(standIn);
    // `unshare -m` gives the command its own mount namespace, so the bind mount ends with it and
    // is not seen elsewhere. The probe tries the same mount as the cases and checks that the
    // result is writable.
    const std::string probe = "unshare -m sh -c 'mount --bind \"" + standIn.string() + "\" \"" + home +
                              "\" && test -w \"" + home + "\"' > /dev/null 2>&1";
    if (std::system(probe.c_str()) != 0) GTEST_SKIP() << "no private mounts here";
    const fs::path saves = standIn / ".local/share/lanekeep";
    const struct {
        const char* what;
        std::string environment;
    } cases[] = {
        {"HOME unset", "env -u HOME -u XDG_DATA_HOME"},
        {"HOME empty", "env -u XDG_DATA_HOME HOME="},
        {"XDG_DATA_HOME relative", "env -u HOME XDG_DATA_HOME=relative"},
    };
    for (const auto& c : cases) {
        // Each case must create prefs.json anew; one left by the case before would satisfy the
        // check.
        fs::remove_all(saves);
        const std::string prefix =
            c.environment + " unshare -m sh -c 'mount --bind \"$0\" \"$1\" && shift && exec \"$@\"' '" +
            standIn.string() + "' '" + home + "'";
        ASSERT_EQ(Run({"frames 2"}, prefix, ""), 0) << c.what << "\n" << _output;
        // The game sees the mounted folder under the real home's path, so that is the path it
        // prints.
        EXPECT_NE(_output.find("data folder: " + home + "/.local/share/lanekeep;"), std::string::npos)
            << c.what << "\n"
            << _output;
        EXPECT_TRUE(fs::is_regular_file(saves / "prefs.json")) << c.what;
        // Both paths are relative to the folder `Run` changes into, which is where a fallback to
        // the working folder would show.
        EXPECT_FALSE(fs::exists(_dir / "lanekeep-data")) << c.what << ": saves in the working folder";
        EXPECT_FALSE(fs::exists(_dir / "relative")) << c.what << ": saves under a relative folder";
    }
}

} // namespace
} // namespace lb
