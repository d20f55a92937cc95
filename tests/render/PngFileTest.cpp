// Screenshots must read back, through another decoder, to the very pixels that were encoded.

#include "PngReader.h"

#include "platform/render/PngFile.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace lb {
namespace {

using test::Picture;

TEST(PngFile, ReadsBackToTheSamePixels) {
    // A fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 random(7);
    struct Case {
        const char* what;
        int width, height, padWords; // padWords: unused words at the end of each source row
        bool noise;
    } cases[] = {
        {"one pixel", 1, 1, 0, true},
        {"odd size, rows with padding", 7, 3, 5, true},
        {"noise larger than the encoder's output buffer", 640, 480, 0, true},
        {"a plain screen of repeating rows", 540, 960, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stride is counted in words here, while EncodePng takes bytes, hence the factor 4
        // below. The 7-pixel row with 5 spare words is 12 words or 48 bytes long.
        const int stride = c.width + c.padWords;
        // The spare words keep this filler. An encoder that took the rows as packed would read it
        // as pixels, and the pictures would differ.
        std::vector<uint32_t> source(static_cast<size_t>(stride) * static_cast<size_t>(c.height),
                                     0xDEADBEEFu);
        Picture expected{c.width, c.height, {}};
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // Every channel on its own, transparency included.
                const uint32_t p =
                    c.noise ? static_cast<uint32_t>(random()) : (x == 0 ? 0x1B2150FFu : 0x3A488D80u);
                source[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)] = p;
                expected.pixels.push_back(p);
            }
        const std::string file = EncodePng(source.data(), c.width, c.height, static_cast<size_t>(stride) * 4);
        ASSERT_GT(file.size(), 8u);
        // The eight bytes that open a PNG file.
        EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        const Picture read = test::ReadPng(file);
        EXPECT_EQ(read.width, expected.width);
        EXPECT_EQ(read.height, expected.height);
        EXPECT_TRUE(read.pixels == expected.pixels);
        if (!c.noise) {
            // Unpacked, this picture takes 540 * 960 * 4 = 2,073,600 bytes, so the limit is under
            // one percent of that.
            EXPECT_LT(file.size(), 20000u) << "repeating rows should cost next to nothing";
        }
    }
}

// A width or height of zero gives an empty string, not a file without pixels.
TEST(PngFile, NoPictureNoFile) {
    const uint32_t pixel = 0;
    EXPECT_EQ(EncodePng(&pixel, 0, 1, 4), "");
    EXPECT_EQ(EncodePng(&pixel, 1, 0, 4), "");
}

} // namespace
} // namespace lb
