#pragma once
// Screenshots as PNG files, compressed by zlib at its fastest level: a screenshot is written once and
// looked at, so encoding time counts for more than the last few kilobytes (SDL_image's encoder, at
// libpng's default effort, was a fifth of a screenshot run; this one writes files about a quarter
// larger in a sixth of the time).

#include <cstddef>
#include <cstdint>
#include <string>

namespace lb {

/// The bytes of a PNG file (8-bit RGBA, not interlaced) of `height` rows of `width` pixels, each
/// pixel a 0xRRGGBBAA word and each row `pitch` bytes after the one before; empty if zlib fails.
/// `pixels` is only read, during the call.
std::string EncodePng(const uint32_t* pixels, int width, int height, size_t pitch);

} // namespace lb
