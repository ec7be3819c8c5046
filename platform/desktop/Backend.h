#pragma once
// Backend: what the desktop build puts in place of the headless stand-ins, and the drawing of one
// frame into an SDL_Renderer.
//
// Install() (idempotent) replaces the UI toolkit's font metrics with the real fonts' (so layout,
// and the scene texts that measure with the toolkit's metrics, match what is drawn), and installs the camera
// scene drawer (cameras with a target texture are drawn through a software renderer into the
// texture's pixels) and the blitter (a material whose shader name holds "Blur" box-blurs by its
// "_Width" in pixels, any other material copies). Uninstall() puts the headless ones back.
//
// Install() also gives Application::OpenURL its opener (xdg-open, started without a shell), and
// gives the cameras screen access: a screen camera's image hook (the blur behind
// the popups) gets the camera's viewport as drawn so far and its result replaces it.
//
// DrawFrame(painter): the cameras with a target texture first, each through Camera::Render (so
// their image hooks run), then the cameras on the screen in depth order (their hooks run on what
// is on the screen once each is drawn), then the screen-space canvases of the draw list, which no
// camera's hook touches. The frame loop's render hook calls it for the window.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Texture.h"
#include "platform/desktop/Painter.h"

namespace Engine::Desktop {

class Backend {
public:
    Backend() = delete;

    static void Install();
    static void Uninstall();

    static void DrawFrame(Painter& painter);

    // The software box blur of the blitter: every pixel the mean of the (2 radius + 1)^2 square
    // around it, edges clamped.
    static void BoxBlur(std::vector<Color32>& pixels, int width, int height, int radius);
};

// A software renderer drawing into a surface of its own: the screenshot gallery, headless
// screenshots and render targets.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    Painter& painter() { return *painter_; }
    SDL_Surface* surface() const { return surface_; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // A pixel in SDL coordinates (top-left origin).
    SDL_Color PixelAt(int x, int y) const;
    void SavePng(const std::filesystem::path& file) const;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
};

// Reads what an SDL_Renderer has drawn into a new RGBA surface (the caller frees it), and writes a
// surface as a PNG (DesktopError when the file cannot be written).
SDL_Surface* ReadRenderer(SDL_Renderer* renderer, int width, int height);
void WritePng(SDL_Surface* surface, const std::filesystem::path& file);

}  // namespace Engine::Desktop
