// What the window tells about the machine before SDL's video starts: whether it asks for the graphics
// card (from the device nodes alone: a machine that would only get a software OpenGL draws with SDL's
// software renderer), and whether the session bus could be started at all.

#include "platform/sdl/SdlBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lb {
namespace {

namespace fs = std::filesystem;

TEST(GraphicsCard, ARenderNodeOrAVendorNodeShowsACardAndLibglAlwaysSoftwareHidesIt) {
    struct Case {
        std::vector<std::string> nodes; // under the device folder
        const char* softwareOnly;       // LIBGL_ALWAYS_SOFTWARE, or null
        bool card;
    };
    const Case cases[] = {
        {{}, nullptr, false},
        {{"dri/card0", "dri/by-path/platform-simple-framebuffer"}, nullptr, false}, // display only
        {{"dri/card0", "dri/renderD128"}, nullptr, true},
        {{"nvidiactl"}, nullptr, true},
        {{"dxg"}, nullptr, true},
        {{"dri/renderD128"}, "1", false},
        {{"dri/renderD128"}, "0", true},
        {{"dri/renderD128"}, "false", true},
    };
    const fs::path root = fs::temp_directory_path() / ("lb-devices-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        fs::remove_all(root);
        fs::create_directories(root);
        for (const std::string& node : c.nodes) {
            fs::create_directories((root / node).parent_path());
            std::ofstream(root / node).put('\0');
        }
        if (c.softwareOnly)
            setenv("LIBGL_ALWAYS_SOFTWARE", c.softwareOnly, 1);
        else
            unsetenv("LIBGL_ALWAYS_SOFTWARE");
        EXPECT_EQ(HasGraphicsCard(root.string()), c.card)
            << (c.nodes.empty() ? "no nodes" : c.nodes.back())
            << ", LIBGL_ALWAYS_SOFTWARE=" << (c.softwareOnly ? c.softwareOnly : "unset");
    }
    unsetenv("LIBGL_ALWAYS_SOFTWARE");
    fs::remove_all(root);
}

TEST(SessionBus, OnlyALaunchThatCannotWorkIsSkipped) {
    if (fs::exists("/usr/bin/dbus-launch"))
        GTEST_SKIP() << "this machine has dbus-launch where the bus library looks first";
    const fs::path root = fs::temp_directory_path() / ("lb-bus-" + std::to_string(getpid()));
    const fs::path runtime = root / "run", bin = root / "bin", empty = root / "empty";
    struct Case {
        const char* address;  // DBUS_SESSION_BUS_ADDRESS before, or null
        bool runtimeBus;      // a bus in XDG_RUNTIME_DIR
        bool launcherOnPath;  // an executable dbus-launch in a folder of PATH
        const char* expected; // the address after, or null
    };
    const Case cases[] = {
        {nullptr, false, false, "disabled:"},
        {nullptr, true, false, nullptr},
        {nullptr, false, true, nullptr},
        {"unix:path=/somewhere", false, false, "unix:path=/somewhere"},
    };
    // The test's own environment, given back at the end.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    for (const char* name : {"PATH", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS"})
        saved.emplace_back(name,
                           std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
    for (const Case& c : cases) {
        fs::remove_all(root);
        fs::create_directories(runtime);
        fs::create_directories(bin);
        fs::create_directories(empty);
        if (c.runtimeBus) std::ofstream(runtime / "bus").put('\0');
        if (c.launcherOnPath) {
            std::ofstream(bin / "dbus-launch") << "#!/bin/sh\n";
            fs::permissions(bin / "dbus-launch", fs::perms::owner_all);
        }
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("PATH", (empty.string() + "::" + bin.string()).c_str(), 1);
        if (c.address)
            setenv("DBUS_SESSION_BUS_ADDRESS", c.address, 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
        SkipSessionBusLaunchThatCannotWork();
        const char* after = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        EXPECT_EQ(after ? std::string(after) : "unset", c.expected ? c.expected : "unset")
            << "bus in the runtime folder: " << c.runtimeBus << ", launcher on PATH: " << c.launcherOnPath;
    }
    for (const auto& [name, value] : saved)
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    fs::remove_all(root);
}

} // namespace
} // namespace lb
