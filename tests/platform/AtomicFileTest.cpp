/*
 * Runs the writable-folder check from eight threads at once on one folder that does not exist at
 * the start, and expects no reported problem and an empty folder at the end.
 */
#include "platform/files/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace lb {
namespace {

namespace fs = std::filesystem;

// Shards of one simulation share their output folder and each checks it on start.
TEST(WritableFolder, CheckersSharingOneFolderNeverTripOverEachOther) {
    const fs::path dir = fs::temp_directory_path() / "lb-writable-shared";
    fs::remove_all(dir);
    // Sized up front because each thread holds a reference to its own element; with no element
    // shared, the strings need no lock.
    std::vector<std::string> problems(8);
    std::vector<std::thread> checkers;
    for (std::string& problem : problems)
        checkers.emplace_back([&dir, &problem] {
            for (int i = 0; i < 200 && problem.empty(); ++i)
                problem = PrepareWritableFolder(dir.string());
        });
    for (std::thread& checker : checkers)
        checker.join();
    for (const std::string& problem : problems)
        EXPECT_EQ(problem, "");
    EXPECT_TRUE(fs::is_empty(dir)) << "a check left its probe behind";
    fs::remove_all(dir);
}

} // namespace
} // namespace lb
