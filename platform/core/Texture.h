#pragma once
// Engine textures as plain pixel data: RenderTexture (a render target) and Texture2D (a picture
// code reads and writes). The headless back end renders nothing but the camera's clear colour, so
// images made from render targets are deterministic.
//
// RenderTexture:
// - GetTemporary(width, height, depthBits) gives a target of that size (sizes must be positive,
//   else std::invalid_argument); ReleaseTemporary hands it back (the caller drops its pointer).
// - active(): the target pixel reads and renders go to, none for the screen; SetActive changes it.
// - Pixels are RGBA, row by row from the bottom, all transparent black at creation.
//
// Texture2D(width, height, format, mipChain):
// - format RGB24 keeps no alpha: every pixel written reads back with alpha 255.
// - ReadPixels(source, destX, destY) copies the source rectangle of the active target (whole
//   pixels: each edge truncated toward zero, the rectangle clipped to both images) to destX, destY;
//   with no active target it copies nothing. Apply() marks the pixels as uploaded.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace Engine {

// A whole-pixel edge from a float coordinate (a ReadPixels source edge, a viewport edge in
// pixels): truncated toward zero, NaN as 0, saturated at the int range.
int PixelEdge(float value);

enum class TextureFormat { RGB24, RGBA32 };

class RenderTexture {
public:
    RenderTexture(int width, int height, int depthBits);

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    std::vector<Color32>& pixels() { return pixels_; }
    const std::vector<Color32>& pixels() const { return pixels_; }
    void Clear(const Color32& color);

    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    static const std::shared_ptr<RenderTexture>& active();
    static void SetActive(std::shared_ptr<RenderTexture> texture);
    // Temporary targets handed out and not released yet.
    static int TemporaryCount();
    static void ResetForTests();

private:
    int width_;
    int height_;
    int depth_;
    std::vector<Color32> pixels_;
};

class Texture2D {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool mipChain() const { return mipChain_; }
    bool applied() const { return applied_; }

    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    void ReadPixels(const Rect& source, int destX, int destY);
    void Apply() { applied_ = true; }

private:
    Color32 Stored(Color32 color) const;

    int width_;
    int height_;
    TextureFormat format_;
    bool mipChain_;
    bool applied_ = false;
    std::vector<Color32> pixels_;
};

}  // namespace Engine
