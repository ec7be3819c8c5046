/*
 * Builds the whole picture in one memory buffer and hands it to the stream in a single write, so a
 * rejected size leaves the stream untouched. Two small helpers append integers low byte first, as
 * BMP requires, whatever the host's own byte order. The order of the Put calls is the file layout,
 * so none can be moved or dropped.
 */
#include "services/utils/BitmapEncoder.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// 19778 is 0x4D42: 0x42 'B' goes out first, then 0x4D 'M'.
void Put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::vector<char>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

}  // namespace

void BitmapEncoder::WriteBitmap(std::ostream& stream, std::int32_t width, std::int32_t height,
                                std::span<const std::uint8_t> imageData) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("bitmap size must be positive: " + std::to_string(width) + " x " +
                                    std::to_string(height));
    }
    // Widened before multiplying: in 32 bits, 65536 x 65536 would wrap to 0 and pass the limit
    // check.
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (pixels * 4 + 54 > std::numeric_limits<std::uint32_t>::max()) throw std::invalid_argument("bitmap too large");
    if (imageData.size() != pixels * 3) {
        throw std::invalid_argument("bitmap data holds " + std::to_string(imageData.size()) + " bytes, not " +
                                    std::to_string(pixels * 3));
    }
    // The cast cannot truncate after the limit check. A 2 x 2 picture gives 16 here and a file
    // size of 70. Four-byte pixels also make every row a multiple of four bytes, so no row padding
    // is needed.
    const auto imageSize = static_cast<std::uint32_t>(pixels * 4);
    std::vector<char> out;
    out.reserve(54 + imageSize);
    Put16(out, 19778);  // "BM"
    Put32(out, imageSize + 54);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);
    Put32(out, imageSize);
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    // The exact size check makes i + 2 valid in every round.
    for (std::size_t i = 0; i < imageData.size(); i += 3) {
        out.push_back(static_cast<char>(imageData[i + 2]));
        out.push_back(static_cast<char>(imageData[i + 1]));
        out.push_back(static_cast<char>(imageData[i]));
        out.push_back(static_cast<char>(255));
    }
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    stream.flush();
}
