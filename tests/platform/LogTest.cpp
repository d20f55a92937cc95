#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <thread>

namespace lb {
namespace {

// Tools run players and kills on worker threads, each reading quietly under a capture of its own.
TEST(LogCapture, CollectsOnlyTheLinesOfItsOwnThread) {
    LogCapture mine;
    std::thread other([] {
        LogCapture theirs;
        Log::Info("from the worker");
        EXPECT_TRUE(theirs.Contains("from the worker"));
        EXPECT_FALSE(theirs.Contains("from the main thread"));
    });
    other.join();
    Log::Info("from the main thread");
    EXPECT_TRUE(mine.Contains("from the main thread"));
    EXPECT_FALSE(mine.Contains("from the worker"));
}

} // namespace
} // namespace lb
