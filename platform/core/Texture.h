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
//   with no active target it copies nothing. Apply() marks the pixels as uploaded; applyCount()
//   tells how many uploads there were.
// - GetRawTextureData() is the pixel buffer itself (width * height Color32, row by row from the
//   bottom, index x + y * width), for code that reads or writes every pixel; GetPixels32 copies it
//   and SetPixels32 replaces it (std::invalid_argument unless it holds exactly width * height
//   colours). An RGB24 picture reads every alpha as 255, whatever the buffer holds.
// - EncodeToPNG() gives the bytes of a standard PNG file of the picture (top row first, as the
//   file format has it): four channels for RGBA32, three for RGB24.
// - LoadImage(bytes) decodes an image file (PNG, and the other common formats the decoder knows):
//   the picture takes the image's size and pixels, RGB24 for an image without an alpha channel,
//   RGBA32 otherwise, and counts as uploaded. Bytes that are not an image, or an image wider or
//   taller than kMaxImageSide, give false and leave the picture unchanged.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/runtime/GlobalState.h"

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
    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

private:
    int width_;
    int height_;
    int depth_;
    std::vector<Color32> pixels_;
};

class Texture2D {
public:
    // The largest side a device texture may have; larger image files are refused.
    static constexpr int kMaxImageSide = 16384;

    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool mipChain() const { return mipChain_; }
    bool applied() const { return applied_; }

    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    void ReadPixels(const Rect& source, int destX, int destY);
    int applyCount() const { return applyCount_; }
    void Apply() {
        applied_ = true;
        ++applyCount_;
    }

    std::span<Color32> GetRawTextureData() { return pixels_; }
    std::span<const Color32> GetRawTextureData() const { return pixels_; }
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(std::span<const Color32> colors);

    std::vector<std::uint8_t> EncodeToPNG() const;
    bool LoadImage(std::span<const std::uint8_t> data);

private:
    Color32 Stored(Color32 color) const;

    int width_;
    int height_;
    TextureFormat format_;
    bool mipChain_;
    bool applied_ = false;
    int applyCount_ = 0;
    std::vector<Color32> pixels_;
};

}  // namespace Engine
