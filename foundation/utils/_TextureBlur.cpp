/*
 * Blurs a texture's own pixels with box averages, running a horizontal and then a vertical pass in
 * each round. Both passes share one routine that treats the image as a set of lines, and the
 * upload happens once, after the last round.
 */
#include "foundation/utils/_TextureBlur.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace Tolvane {

using Engine::Color32;

void _TextureBlur::FastBlur(Engine::Texture2D& texture, int radius, int iterations) {
    const auto pixels = texture.GetRawTextureData();
    for (int round = 0; round < iterations; ++round) {
        Blur(pixels, texture.width(), texture.height(), radius, true);
        Blur(pixels, texture.width(), texture.height(), radius, false);
    }
    texture.Apply();
}

void _TextureBlur::Blur(std::span<Color32> pixels, int width, int height, int blurSize, bool horizontal) {
    // Negative sizes are rejected before the casts, which would turn them into huge unsigned
    // values whose product can wrap to a small one: -1 x -1 would give 1.
    if (width < 0 || height < 0 ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("Blur: the buffer does not hold the given size");
    }
    if (blurSize <= 0) return;
    const auto w = static_cast<std::ptrdiff_t>(width);
    const auto h = static_cast<std::ptrdiff_t>(height);
    // A line is a row (horizontal) or a column; `along` is the position within it.
    const std::ptrdiff_t lines = horizontal ? h : w;
    const std::ptrdiff_t span = horizontal ? w : h;
    const auto at = [&](std::ptrdiff_t line, std::ptrdiff_t along) -> Color32& {
        const std::ptrdiff_t index = horizontal ? along + line * w : line + along * w;
        return pixels[static_cast<std::size_t>(index)];
    };
    for (std::ptrdiff_t line = 0; line < lines; ++line) {
        for (std::ptrdiff_t along = 0; along < span; ++along) {
            // The window is cut at the ends of the line: with blurSize 2 and a span of 5, position
            // 0 covers 0 to 2.
            const std::ptrdiff_t from = std::max<std::ptrdiff_t>(0, along - blurSize);
            const std::ptrdiff_t to = std::min<std::ptrdiff_t>(span - 1, along + blurSize);
            std::int64_t r = 0, g = 0, b = 0, a = 0;
            for (std::ptrdiff_t k = from; k <= to; ++k) {
                const Color32& c = at(line, k);
                r += c.r;
                g += c.g;
                b += c.b;
                a += c.a;
            }
            // Dividing by the pixels really covered keeps borders from darkening; the window
            // includes its own position, so the count is at least 1.
            const std::int64_t count = to - from + 1;
            at(line, along) = Color32(static_cast<std::uint8_t>(r / count), static_cast<std::uint8_t>(g / count),
                                      static_cast<std::uint8_t>(b / count), static_cast<std::uint8_t>(a / count));
        }
    }
}

}  // namespace Tolvane
