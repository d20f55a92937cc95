// The game's fonts are found on any system that has fonts-dejavu-core, wherever it put them.

#include "platform/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace lb {
namespace {

namespace fs = std::filesystem;

TEST(FontLookup, FontconfigFindsBothFacesAndTheDefaultsAreFiles) {
    for (const auto& [pattern, file] : {std::pair{"DejaVu Sans:style=Book", "DejaVuSans.ttf"},
                                        {"DejaVu Sans Mono:style=Book", "DejaVuSansMono.ttf"}}) {
        // The pattern goes in as fontconfig syntax and a path comes back; only the file name is
        // compared, since the folder differs between systems.
        const std::string found = SdlRenderer::FontconfigFile(pattern);
        EXPECT_EQ(fs::path(found).filename(), file) << pattern << ": " << found;
        EXPECT_TRUE(fs::is_regular_file(found)) << found;
    }
    // An unset variable stays empty here, so the last loop can tell it from one that was set to an
    // empty string.
    std::optional<std::string> saved[2];
    const char* names[] = {"LB_FONT", "LB_MONO_FONT"};
    for (int i = 0; i < 2; ++i) {
        // The text is copied before unsetenv, after which getenv's pointer may no longer be valid.
        if (const char* v = std::getenv(names[i])) saved[i] = v;
        unsetenv(names[i]);
    }
    for (const std::string& font : {SdlRenderer::DefaultFontPath(), SdlRenderer::DefaultMonoFontPath()})
        EXPECT_TRUE(fs::is_regular_file(font)) << font;
    // The checks above are EXPECTs, so a failure still reaches this restore.
    for (int i = 0; i < 2; ++i)
        if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
}

} // namespace
} // namespace lb
