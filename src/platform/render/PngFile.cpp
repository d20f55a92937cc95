#include "platform/render/PngFile.h"

#include <zlib.h>

#include <array>
#include <cstring>
#include <vector>

namespace lb {
namespace {

std::array<char, 4> BigEndian(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

void PutBigEndian(std::string& out, uint32_t v) {
    out.append(BigEndian(v).data(), 4);
}

// A chunk whose data are already at the end of `out`, `start` being where its type begins.
void CloseChunk(std::string& out, size_t start) {
    const size_t length = out.size() - start - 4;
    const auto* typeAndData = reinterpret_cast<const Bytef*>(out.data() + start);
    const uLong crc = crc32_z(crc32(0, Z_NULL, 0), typeAndData, length + 4);
    out.replace(start - 4, 4, BigEndian(static_cast<uint32_t>(length)).data(), 4);
    PutBigEndian(out, static_cast<uint32_t>(crc));
}

size_t OpenChunk(std::string& out, const char* type) {
    out.append(4, '\0'); // its length, written when it closes
    const size_t start = out.size();
    out.append(type, 4);
    return start;
}

} // namespace

std::string EncodePng(const uint32_t* pixels, int width, int height, size_t pitch) {
    if (width <= 0 || height <= 0) return {};
    std::string out("\x89PNG\r\n\x1a\n", 8);
    size_t chunk = OpenChunk(out, "IHDR");
    PutBigEndian(out, static_cast<uint32_t>(width));
    PutBigEndian(out, static_cast<uint32_t>(height));
    out.append("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, rows filtered one by one, no interlace
    CloseChunk(out, chunk);

    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return {};
    chunk = OpenChunk(out, "IDAT");
    const size_t rowBytes = static_cast<size_t>(width) * 4 + 1;
    std::vector<unsigned char> row(rowBytes); // filter "none" (0): the bytes as they are
    std::vector<unsigned char> packed(64 * 1024);
    // Rows that repeat (a page's plain backdrop) cost deflate nearly nothing unfiltered; trying the
    // other filters would cost more time than the smaller file is worth.
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        const auto* source =
            reinterpret_cast<const uint32_t*>(reinterpret_cast<const char*>(pixels) + pitch * y);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = source[x];
            const unsigned char rgba[4] = {static_cast<unsigned char>(p >> 24),
                                           static_cast<unsigned char>(p >> 16),
                                           static_cast<unsigned char>(p >> 8), static_cast<unsigned char>(p)};
            std::memcpy(&row[1 + static_cast<size_t>(x) * 4], rgba, 4);
        }
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(rowBytes);
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        do {
            z.next_out = packed.data();
            z.avail_out = static_cast<uInt>(packed.size());
            result = deflate(&z, flush);
            out.append(reinterpret_cast<const char*>(packed.data()), packed.size() - z.avail_out);
        } while (result == Z_OK && (z.avail_in > 0 || z.avail_out == 0));
        ok = flush == Z_FINISH ? result == Z_STREAM_END : result == Z_OK || result == Z_BUF_ERROR;
    }
    deflateEnd(&z);
    if (!ok) return {};
    CloseChunk(out, chunk);
    CloseChunk(out, OpenChunk(out, "IEND"));
    return out;
}

} // namespace lb
