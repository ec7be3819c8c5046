/*
 * Keeps an array of mask amounts beside an owned texture, plus running sums that let the ratios be
 * read without scanning the pixels. Painting is meant to go through Modify, whose action receives
 * the raw pixels and can pass them to Mask; the upload then follows at once or waits for TryApply.
 * Reset returns pixels, amounts and sums to their start together, because later updates only add
 * differences to the sums.
 */
#include "foundation/utils/TextureMask.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/math/Mathf.h"

namespace Tolvane {

using Engine::Color32;

namespace {

// c * 255 truncated to a byte; C++ leaves the conversion of values outside the byte range (and
// of NaN) undefined, so they are brought inside first.
std::uint8_t ToByte(float c) {
    const float scaled = c * 255.0f;
    // The negated test also catches NaN, for which each comparison is false. An ordinary 0.5
    // scales to 127.5 and becomes 127.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return static_cast<std::uint8_t>(scaled);
}

float Clamp01(float v) {
    if (v < 0.0f) return 0.0f;
    if (v > 1.0f) return 1.0f;
    return v;
}

}  // namespace

TextureMask::TextureMask(int w, int h, int l, float maxRatio, const Engine::Color& clearCol)
    : width(w), height(h), length(l), clearColor(clearCol), fullMaskThreshold(maxRatio) {
    // The product is formed in long long, since 65536 x 65536 would overflow a 32-bit int before
    // the comparison.
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h != l) {
        throw std::invalid_argument("TextureMask: " + std::to_string(w) + " x " + std::to_string(h) +
                                    " does not make " + std::to_string(l) + " pixels");
    }
    tex = std::make_unique<Engine::Texture2D>(w, h, Engine::TextureFormat::RGBA32, false);
    masked.assign(static_cast<std::size_t>(l), 0.0f);
    Reset();
}

TextureMask::TextureMask(int size, float maxRatio, const Engine::Color& clearColor)
    : TextureMask(size, size, size * size, maxRatio, clearColor) {}

float TextureMask::maskedRatio() const {
    if (length < 1) return 0.0f;
    const auto total = static_cast<float>(length);
    // When everything is free the division below would be by zero. Otherwise, 100 pixels with a
    // free count of 20 and a masked count of 60 give (60 - 20) / (100 - 20) = 0.5.
    if (freeMaskCount_ == total) return 1.0f;
    return Engine::Mathf::Clamp01((cachedMaskedCount_ - freeMaskCount_) / (total - freeMaskCount_));
}

float TextureMask::fullMaskedRatio() const {
    // Guards the division; with a threshold of 0.8, a ratio of 0.4 gives 0.5.
    if (fullMaskThreshold == 0.0f) return 1.0f;
    return Engine::Mathf::Clamp01(maskedRatio() / fullMaskThreshold);
}

Engine::Texture2D& TextureMask::Texture() {
    if (!tex) throw std::logic_error("TextureMask: the texture was destroyed");
    return *tex;
}

std::size_t TextureMask::CheckedIndex(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= masked.size()) {
        throw std::out_of_range("TextureMask: index " + std::to_string(i) + " outside a mask of " +
                                std::to_string(masked.size()) + " pixels");
    }
    return static_cast<std::size_t>(i);
}

void TextureMask::Reset() {
    Engine::Texture2D& texture = Texture();
    const Color32 clear(ToByte(clearColor.r), ToByte(clearColor.g), ToByte(clearColor.b), ToByte(clearColor.a));
    auto pixels = texture.GetRawTextureData();
    std::fill(pixels.begin(), pixels.end(), clear);
    std::fill(masked.begin(), masked.end(), 0.0f);
    cachedMaskedCount_ = 0.0f;
    freeMaskCount_ = 0.0f;
    texture.Apply();
    dirty = false;
}

void TextureMask::SetFreeMasked(int i) {
    const std::size_t index = CheckedIndex(i);
    // Counting just the rise avoids counting a pixel twice: one at 0.25 adds 0.75 to both sums,
    // and a second call adds 0. The texture's pixel is left as it is.
    const float rise = 1.0f - masked[index];
    masked[index] = 1.0f;
    cachedMaskedCount_ += rise;
    freeMaskCount_ += rise;
}

void TextureMask::Mask(std::span<Color32> pixels, int i, float m, MaskOperation op) {
    const std::size_t index = CheckedIndex(i);
    // The caller supplies the buffer, which may be shorter than the mask, so it is checked before
    // any state changes.
    if (index >= pixels.size()) {
        throw std::out_of_range("TextureMask: index " + std::to_string(i) + " outside a buffer of " +
                                std::to_string(pixels.size()) + " pixels");
    }
    const float old = masked[index];
    float amount = old;
    switch (op) {
        case MaskOperation::Set: amount = m; break;
        case MaskOperation::Shift: amount = old + m; break;
        case MaskOperation::Max: amount = std::max(old, m); break;
        case MaskOperation::Min: amount = std::min(old, m); break;
    }
    // Clamping before the difference is taken keeps the sum in step with the stored amounts:
    // shifting 0.75 by 0.5 stores 1 and adds 0.25, not 0.5.
    amount = Clamp01(amount);
    pixels[index] = Color32(ToByte(amount), MaskedColor.g, MaskedColor.b, ToByte(amount));
    masked[index] = amount;
    cachedMaskedCount_ += amount - old;
}

float TextureMask::GetMask(int i) const { return masked[CheckedIndex(i)]; }

bool TextureMask::GetIndex(int x, int y, int& i) const {
    // The index is written even when the answer is false, so use it only after true. In a mask 10
    // wide, (12, 0) gives 12, which is really the pixel (2, 1).
    i = static_cast<int>(static_cast<long long>(x) + static_cast<long long>(y) * width);
    return x >= 0 && y >= 0 && x < width && y < height;
}

void TextureMask::Modify(const std::function<void(std::span<Color32>)>& action, bool apply) {
    Engine::Texture2D& texture = Texture();
    // An empty action is skipped, but the upload or the dirty mark still follows.
    if (action) action(texture.GetRawTextureData());
    if (apply) {
        texture.Apply();
    } else {
        dirty = true;
    }
}

void TextureMask::Apply() { Texture().Apply(); }

bool TextureMask::TryApply() {
    // A mask that is not dirty returns before the texture is needed, so this does not throw even
    // after Destroy.
    if (!dirty) return false;
    Texture().Apply();
    // Cleared after the upload, so an exception from Texture() leaves the mask dirty.
    dirty = false;
    return true;
}

void TextureMask::Destroy() { tex.reset(); }

}  // namespace Tolvane
