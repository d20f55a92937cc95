#pragma once
// Reads a PNG file's bytes back through libpng, which checks every chunk's CRC and the stream's
// checksum: a decoder that is not the game's encoder.

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lb::test {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBBAA, row after row
};

/// The pixels of `file`; empty when libpng refuses it.
inline Picture ReadPng(const std::string& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
    Picture p{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
        p.pixels.push_back(uint32_t{bytes[i]} << 24 | uint32_t{bytes[i + 1]} << 16 |
                           uint32_t{bytes[i + 2]} << 8 | bytes[i + 3]);
    return p;
}

} // namespace lb::test
