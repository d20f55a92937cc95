// Whether the window asks for the graphics card is told from the device nodes alone, before any
// OpenGL starts: a machine that would only get a software OpenGL draws with SDL's software renderer.

#include "platform/sdl/SdlBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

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
        if (c.softwareOnly) setenv("LIBGL_ALWAYS_SOFTWARE", c.softwareOnly, 1);
        else unsetenv("LIBGL_ALWAYS_SOFTWARE");
        EXPECT_EQ(HasGraphicsCard(root.string()), c.card)
            << (c.nodes.empty() ? "no nodes" : c.nodes.back()) << ", LIBGL_ALWAYS_SOFTWARE=" << (c.softwareOnly ? c.softwareOnly : "unset");
    }
    unsetenv("LIBGL_ALWAYS_SOFTWARE");
    fs::remove_all(root);
}

} // namespace
} // namespace lb
