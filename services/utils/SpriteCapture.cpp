/*
 * Renders one sprite on the CPU into a fixed-size image and saves it as PNG. Draw resamples the
 * sprite's rectangle into the render target, the target is read back into the picture texture, and
 * the encoded bytes go to an atomic file write. The render target and the picture are static and
 * reused between captures, so each capture overwrites the picture that Picture() returns.
 */
#include "services/utils/SpriteCapture.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/runtime/Log.h"
#include "platform/storage/AtomicFile.h"

namespace {

// Clears the active target when the capture ends, however it ends.
struct ActiveTargetReset {
    // Held as a local inside the try block, so it runs before the catch handler logs and rethrows.
    ~ActiveTargetReset() { Engine::RenderTexture::SetActive(nullptr); }
};

// Copies colours with no blending and writes every target pixel, so transparent parts of the
// sprite replace what was there.
void Draw(const Engine::UI::Sprite& sprite, Engine::RenderTexture& target) {
    const Engine::Texture2D* source = sprite.texture().get();
    if (!source) throw std::runtime_error("the sprite has no texture");
    const Engine::Rect& rect = sprite.rect();
    // The sprite's rectangle as fractions of its texture, sampled over the whole target.
    const float u0 = rect.x / static_cast<float>(source->width());
    const float v0 = rect.y / static_cast<float>(source->height());
    const float du = rect.width / static_cast<float>(source->width());
    const float dv = rect.height / static_cast<float>(source->height());
    std::vector<Engine::Color32>& pixels = target.pixels();
    for (int y = 0; y < target.height(); ++y) {
        // The added 0.5 samples at pixel centres. With a 1000 wide texture, a rectangle at x 100
        // of width 250 and a 500 wide target, column 0 reads texel 100 and column 499 reads texel
        // 349. The clamp keeps rounding, or a rectangle reaching past the texture, inside the
        // valid texels.
        const float v = v0 + dv * (static_cast<float>(y) + 0.5f) / static_cast<float>(target.height());
        const int sy = std::clamp(static_cast<int>(v * static_cast<float>(source->height())), 0, source->height() - 1);
        for (int x = 0; x < target.width(); ++x) {
            const float u = u0 + du * (static_cast<float>(x) + 0.5f) / static_cast<float>(target.width());
            const int sx = std::clamp(static_cast<int>(u * static_cast<float>(source->width())), 0, source->width() - 1);
            pixels[static_cast<std::size_t>(x + y * target.width())] = source->GetPixel(sx, sy);
        }
    }
}

}  // namespace

void SpriteCapture::Capture(const std::shared_ptr<Engine::UI::Sprite>& sprite, const std::filesystem::path& path) {
    try {
        ActiveTargetReset reset;
        // Only renderTexture is tested though both images are made here, so the two must be
        // created and dropped together.
        if (!renderTexture) {
            renderTexture = std::make_shared<Engine::RenderTexture>(Width, Height, 16);
            texture = std::make_unique<Engine::Texture2D>(Width, Height, Engine::TextureFormat::RGB24, false);
        }
        if (!sprite) throw std::invalid_argument("no sprite");
        Engine::RenderTexture::SetActive(renderTexture);
        renderTexture->Clear(Engine::Color32{255, 255, 255, 0});
        Draw(*sprite, *renderTexture);
        texture->ReadPixels(Engine::Rect(0.0f, 0.0f, static_cast<float>(Width), static_cast<float>(Height)), 0, 0);
        texture->Apply();
        // The string view below points into this vector, which must live until the write returns.
        const std::vector<std::uint8_t> png = texture->EncodeToPNG();
        if (!Engine::AtomicFile::WriteAll(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
            throw std::runtime_error("cannot write " + path.string());
        }
    } catch (const std::exception& e) {
        Engine::Log::Error("Failed to capture image " + std::string(e.what()));
        std::throw_with_nested(std::runtime_error("Failed to capture image"));
    }
}

// Resets both images, so the next Capture builds them again.
const Engine::StaticState SpriteCapture::staticState{"SpriteCapture", [] {
    renderTexture.reset();
    texture.reset();
}};
