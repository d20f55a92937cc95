// `cmake --install` of this build into a temporary prefix: the files desktops need pass the Debian
// validators, and the installed game runs a scripted session from another folder on its own assets.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <unistd.h>

namespace lb {
namespace {

namespace fs = std::filesystem;

// Asks the shell, so the answer matches what `Shell` would find. The name goes in unquoted and
// must be a plain word.
bool OnPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Exit code and everything printed.
std::pair<int, std::string> Shell(const std::string& command) {
    std::string out;
    // The redirection is appended to the text, so in a list joined by `&&` it covers the last
    // command only.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, out};
    // `fgets` returns at most 511 characters at a time; a longer line arrives in pieces that the
    // appending joins again.
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    // `pclose` waits for the command and yields its wait status. It comes after the output is read
    // to its end, so the command is not cut off while still writing. A code of -1 means no pipe or
    // no normal exit.
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Keeps spaces and `$` in a path from the shell. The path itself must hold no single quote.
std::string Quoted(const fs::path& p) {
    return std::string("'").append(p.string()).append("'");
}

// Each test installs afresh into its own prefix. A failed ASSERT in `SetUp` keeps the test body
// from running, while `TearDown` still clears the folder.
class Install : public testing::Test {
protected:
    void SetUp() override {
        // The game is built at the top of its build tree.
        const char* exe = std::getenv("LB_GAME_EXE");
        ASSERT_NE(exe, nullptr) << "LB_GAME_EXE is set by CTest";
        const fs::path build = fs::path(exe).parent_path();
        // `cmake --install` runs this script, so its absence would otherwise surface as a less
        // clear error.
        ASSERT_TRUE(fs::exists(build / "cmake_install.cmake")) << build << " is not a build tree";
        // The process id alone is enough: tests in one process run one after another, and each
        // removes the folder at its end.
        _root = fs::temp_directory_path() / ("lb-install-" + std::to_string(getpid()));
        fs::remove_all(_root);
        _prefix = _root / "prefix";
        const auto [code, out] = Shell("cmake --install " + Quoted(build) + " --prefix " + Quoted(_prefix));
        ASSERT_EQ(code, 0) << out;
    }
    void TearDown() override { fs::remove_all(_root); }

    fs::path _root, _prefix;
};

TEST_F(Install, PutsTheProgramItsAssetsAndTheDesktopFilesIntoThePrefix) {
    const fs::path share = _prefix / "share";
    for (const fs::path& file :
         {_prefix / "bin/lanekeep", share / "lanekeep/data/timelines.json",
          share / "lanekeep/art/icons/Coin.svg", share / "applications/org.lanekeep.lanekeep.desktop",
          share / "metainfo/org.lanekeep.lanekeep.metainfo.xml",
          share / "icons/hicolor/scalable/apps/lanekeep.svg", share / "icons/hicolor/48x48/apps/lanekeep.png",
          share / "icons/hicolor/256x256/apps/lanekeep.png", share / "doc/lanekeep/copyright",
          share / "doc/lanekeep/changelog.gz", share / "man/man6/lanekeep.6.gz"})
        EXPECT_TRUE(fs::is_regular_file(file)) << file << " was not installed";

    // The menu starts the program the entry names, by its installed path.
    std::ifstream entry(share / "applications/org.lanekeep.lanekeep.desktop");
    std::string exec;
    // Cuts the five characters of "Exec=" and keeps the rest whole, so an entry with arguments
    // after the program would fail the comparison below.
    for (std::string line; std::getline(entry, line);)
        if (line.starts_with("Exec=")) exec = line.substr(5);
    EXPECT_EQ(exec, (_prefix / "bin/lanekeep").string());
    const auto [versionCode, version] = Shell(Quoted(exec) + " --version");
    EXPECT_EQ(versionCode, 0) << version;
    EXPECT_TRUE(version.starts_with("Lanekeep ")) << version;

    // The validators come last because a skip leaves the test at the first missing tool; the
    // checks above have run by then, and their failures still count.
    for (const char* tool : {"desktop-file-validate", "appstreamcli"})
        if (!OnPath(tool))
            GTEST_SKIP() << tool
                         << " is not installed; the validators come with desktop-file-utils and appstream "
                         << "(scripts/test installs them)";
    const auto [desktopCode, desktopOut] =
        Shell("desktop-file-validate " + Quoted(share / "applications/org.lanekeep.lanekeep.desktop"));
    EXPECT_EQ(desktopCode, 0) << desktopOut;
    EXPECT_EQ(desktopOut, "");
    // `--no-net` keeps the validator from fetching the links in the file, so the result does not
    // depend on a connection.
    const auto [metaCode, metaOut] = Shell("appstreamcli validate --pedantic --no-net " +
                                           Quoted(share / "metainfo/org.lanekeep.lanekeep.metainfo.xml"));
    EXPECT_EQ(metaCode, 0) << metaOut;
    // Not even a pedantic note: a store lists the file as it stands.
    EXPECT_FALSE(std::regex_search(metaOut, std::regex("(^|\n)[EWIP]: "))) << metaOut;
}

TEST_F(Install, TheInstalledGameRunsAScriptedSessionOnItsOwnAssetsFromAnotherFolder) {
    const fs::path elsewhere = _root / "elsewhere", data = _root / "data";
    fs::create_directories(elsewhere);
    {
        // The dump has a relative name, so it lands in the folder the game is started from.
        std::ofstream(elsewhere / "session.txt")
            << "seconds 7.5\nclick BattleUI/_battleBtn\nframes 60\ndump state.json\n";
    }
    // An inherited LB_ASSETS_DIR could point the game at other assets and hide an install that
    // lacks its own, so it is removed. The data folder is passed without being created first.
    const auto [code, out] =
        Shell("cd " + Quoted(elsewhere) + " && env -u LB_ASSETS_DIR " + Quoted(_prefix / "bin/lanekeep") +
              " --headless --seed 1 --data-dir " + Quoted(data) + " --script session.txt");
    ASSERT_EQ(code, 0) << out;
    const nlohmann::json state =
        nlohmann::json::parse(std::ifstream(elsewhere / "state.json"), nullptr, false);
    ASSERT_TRUE(state.is_object()) << "the session wrote no dump where it ran";
    EXPECT_TRUE(state["battle"]["begin"].get<bool>()) << "the installed game's battle did not start";
    std::ifstream log(data / "game.log");
    std::string header;
    // Only the first line of the log is examined; it has to name the asset folder inside the
    // prefix.
    std::getline(log, header);
    EXPECT_NE(header.find("; assets: " + (_prefix / "share/lanekeep").string()), std::string::npos) << header;
}

} // namespace
} // namespace lb
