// What the log says of an address handed to the desktop: "Opened URL" only when the desktop's opener
// answered that it opened it.

#include "platform/sdl/SdlUrlOpener.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace lb {
namespace {

namespace fs = std::filesystem;

TEST(SdlUrlOpener, OnlyAnAddressTheDesktopOpenedIsLoggedAsOpened) {
    struct Case {
        const char* xdgOpen; // the script standing for xdg-open, or null for none on the path
        bool opened;
    };
    const Case cases[] = {
        {"#!/bin/sh\nexit 0\n", true},
        {"#!/bin/sh\nexit 4\n", false}, // no program handles the address
        {"#!/bin/sh\nexit 3\n", false}, // a tool xdg-open needs is missing
        {nullptr, false},
    };
    const fs::path bin = fs::temp_directory_path() / ("lb-xdg-" + std::to_string(getpid()));
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (const Case& c : cases) {
        fs::remove_all(bin);
        fs::create_directories(bin);
        if (c.xdgOpen) {
            std::ofstream(bin / "xdg-open") << c.xdgOpen;
            fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        }
        setenv("PATH", bin.c_str(), 1);
        LogCapture log;
        const bool answer = CreateSdlUrlOpener()->OpenUrl("https://lanekeep.org/");
        setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(answer, c.opened) << (c.xdgOpen ? c.xdgOpen : "none");
        EXPECT_EQ(log.Contains("Opened URL https://lanekeep.org/"), c.opened);
        EXPECT_EQ(log.Contains("could not open URL https://lanekeep.org/"), !c.opened);
    }
    fs::remove_all(bin);
}

} // namespace
} // namespace lb
