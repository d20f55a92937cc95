/*
 * Checks that the logging URL opener reports success and logs the scheme and page of an address
 * without the application's id.
 */
#include "platform/system/UrlOpener.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace lb {
namespace {

TEST(UrlOpener, TheLogNamesThePageButNotTheApplication) {
    LogCapture log;
    LoggingUrlOpener opener;
    EXPECT_TRUE(opener.OpenUrl("market://details?id=com.example.secret"));
    EXPECT_TRUE(log.Contains("Open URL market://details"));
    EXPECT_FALSE(log.Contains("com.example.secret"));
}

} // namespace
} // namespace lb
