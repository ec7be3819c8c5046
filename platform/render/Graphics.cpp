/*
 * Copies pixels from a render texture or a texture into a render texture. Both Blit overloads
 * first gather the source into a row-by-row pixel vector and hand it to Run, which calls the
 * installed blitter or, when none is set, the built-in nearest-pixel copy with tint.
 */
#include "platform/render/Graphics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine::Render {

namespace {

Graphics::Blitter& Installed() {
    static Graphics::Blitter blitter;
    return blitter;
}

std::uint8_t Scale(std::uint8_t value, float factor) {
    const float scaled = static_cast<float>(value) * std::clamp(factor, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(scaled));
}

void CopyScaled(const std::vector<Color32>& pixels, int width, int height, RenderTexture& destination,
                const Material* material) {
    const Color tint = material ? material->color() : Color::white();
    const int dw = destination.width();
    const int dh = destination.height();
    for (int y = 0; y < dh; ++y) {
        // Integer division maps each target row to a source row below `height`: 2 rows onto 4 read
        // 0, 0, 1, 1, and 4 onto 2 read 0 and 2. The wide type keeps the product from overflowing
        // int.
        const int sy = static_cast<int>(static_cast<long long>(y) * height / dh);
        for (int x = 0; x < dw; ++x) {
            const int sx = static_cast<int>(static_cast<long long>(x) * width / dw);
            Color32 c = pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(sx)];
            if (material) c = Color32(Scale(c.r, tint.r), Scale(c.g, tint.g), Scale(c.b, tint.b), Scale(c.a, tint.a));
            destination.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(dw) + static_cast<std::size_t>(x)] = c;
        }
    }
}

void Run(const std::vector<Color32>& pixels, int width, int height, RenderTexture& destination, const Material* material) {
    if (Installed()) {
        Installed()(pixels, width, height, destination, material);
    } else {
        CopyScaled(pixels, width, height, destination, material);
    }
}

}  // namespace

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination, const Material* material) {
    // A copy first: source and destination may be the same target.
    const std::vector<Color32> pixels = source.pixels();
    Run(pixels, source.width(), source.height(), destination, material);
}

void Graphics::Blit(const Texture2D& source, RenderTexture& destination, const Material* material) {
    std::vector<Color32> pixels;
    pixels.reserve(static_cast<std::size_t>(source.width()) * static_cast<std::size_t>(source.height()));
    // Rows form the outer loop because CopyScaled finds a pixel at sy * width + sx.
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) pixels.push_back(source.GetPixel(x, y));
    }
    Run(pixels, source.width(), source.height(), destination, material);
}

// Passing an empty blitter brings the built-in copy back.
void Graphics::SetBlitter(Blitter blitter) { Installed() = std::move(blitter); }

}  // namespace Engine::Render
