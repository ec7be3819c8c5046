#pragma once
// BitmapEncoder: raw RGB pixels as an uncompressed 32-bit BMP stream (the developer screen
// recorder's frames). WriteBitmap(stream, width, height, imageData) writes the 54-byte header
// (file size width * height * 4 + 54, pixel offset 54, information header 40, positive height for
// bottom-up rows, 1 plane, 32 bits, no compression, image size width * height * 4) and then, for
// every r, g, b triple of imageData (rows as the caller gives them), the bytes b, g, r, 255.
// The sizes are checked before anything is written: width and height must be positive, their
// 32-bit file size must fit, and imageData must hold exactly 3 * width * height bytes; otherwise
// std::invalid_argument, so that no header ever promises pixels that do not follow. The stream is
// flushed at the end.
#include <cstdint>
#include <ostream>
#include <span>

class BitmapEncoder {
public:
    BitmapEncoder() = delete;
    static void WriteBitmap(std::ostream& stream, std::int32_t width, std::int32_t height,
                            std::span<const std::uint8_t> imageData);
};
