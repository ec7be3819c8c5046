#include "platform/core/Texture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>


namespace Engine {

namespace {

std::shared_ptr<RenderTexture>& ActiveTarget() {
    static std::shared_ptr<RenderTexture> active;
    return active;
}

int& TemporaryTargets() {
    static int count = 0;
    return count;
}

void CheckSize(int width, int height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("texture sizes must be positive");
}

}  // namespace

int PixelEdge(float value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// ---- RenderTexture ----

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(width), height_(height), depth_(depthBits) {
    CheckSize(width, height);
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32(0, 0, 0, 0));
}

void RenderTexture::Clear(const Color32& color) { std::fill(pixels_.begin(), pixels_.end(), color); }

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
    auto texture = std::make_shared<RenderTexture>(width, height, depthBits);
    ++TemporaryTargets();
    return texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (texture && TemporaryTargets() > 0) --TemporaryTargets();
}

const std::shared_ptr<RenderTexture>& RenderTexture::active() { return ActiveTarget(); }
void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) { ActiveTarget() = std::move(texture); }
int RenderTexture::TemporaryCount() { return TemporaryTargets(); }

void RenderTexture::ResetForTests() {
    ActiveTarget().reset();
    TemporaryTargets() = 0;
}

// ---- Texture2D ----

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : width_(width), height_(height), format_(format), mipChain_(mipChain) {
    CheckSize(width, height);
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Stored(Color32(0, 0, 0, 0)));
}

Color32 Texture2D::Stored(Color32 color) const {
    if (format_ == TextureFormat::RGB24) color.a = 255;
    return color;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
        Stored(color);
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    const auto& target = RenderTexture::active();
    if (!target) return;
    const std::int64_t x0 = PixelEdge(source.x);
    const std::int64_t y0 = PixelEdge(source.y);
    const std::int64_t w = PixelEdge(source.width);
    const std::int64_t h = PixelEdge(source.height);
    // Offsets into the rectangle that land inside both the target and this picture.
    const std::int64_t dxFrom = std::max({std::int64_t{0}, -x0, -std::int64_t{destX}});
    const std::int64_t dyFrom = std::max({std::int64_t{0}, -y0, -std::int64_t{destY}});
    const std::int64_t dxTo = std::min({w, target->width() - x0, width_ - std::int64_t{destX}});
    const std::int64_t dyTo = std::min({h, target->height() - y0, height_ - std::int64_t{destY}});
    for (std::int64_t dy = dyFrom; dy < dyTo; ++dy) {
        for (std::int64_t dx = dxFrom; dx < dxTo; ++dx) {
            const auto index = static_cast<std::size_t>((y0 + dy) * target->width() + (x0 + dx));
            SetPixel(static_cast<int>(destX + dx), static_cast<int>(destY + dy), target->pixels()[index]);
        }
    }
}

}  // namespace Engine
