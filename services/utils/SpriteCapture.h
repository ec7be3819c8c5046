#pragma once
// SpriteCapture: a sprite drawn alone into a 500 x 310 picture and written as PNG.
// Capture(sprite, path): makes the images on first use, clears the target to transparent white,
// draws the sprite's rectangle of its texture stretched over the whole target (nearest pixel,
// upright), copies the target into the picture and replaces the file at path with its PNG. The
// active render target is cleared at the end in every case. Any failure (no sprite, no texture,
// a file that cannot be written) is logged as "Failed to capture image {0}" and thrown again as
// std::runtime_error("Failed to capture image") with the cause nested.
// Main thread only.
#include <filesystem>
#include <memory>

#include "platform/core/Texture.h"
#include "platform/runtime/GlobalState.h"
#include "platform/ui/Sprite.h"

class SpriteCapture {
public:
    SpriteCapture() = delete;

    static constexpr int Width = 500;
    static constexpr int Height = 310;

    static void Capture(const std::shared_ptr<Engine::UI::Sprite>& sprite, const std::filesystem::path& path);
    // The picture of the last capture (none before the first).
    static const Engine::Texture2D* Picture() { return texture.get(); }

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

private:
    static inline std::shared_ptr<Engine::RenderTexture> renderTexture;
    static inline std::unique_ptr<Engine::Texture2D> texture;
};
