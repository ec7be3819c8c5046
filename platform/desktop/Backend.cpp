#include "platform/desktop/Backend.h"

#include <SDL_image.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/Camera.h"
#include "platform/desktop/Fonts.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/runtime/Log.h"
#include "platform/time/Application.h"
#include "platform/ui/FontMetrics.h"

namespace Engine::Desktop {

namespace {

struct DrawState {
    Painter* screen = nullptr;
    bool firstOnScreen = true;
    std::map<std::pair<int, int>, std::unique_ptr<OffscreenTarget>> offscreen;
    SDL_Surface* readSurface = nullptr;
    std::vector<Camera*> cameras;
};

DrawState& State() {
    static DrawState state;
    return state;
}

void CopyRows(const std::vector<Color32>& bottomUp, SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    bottomUp.data() + static_cast<std::ptrdiff_t>(surface->h - 1 - y) * surface->w,
                    static_cast<std::size_t>(surface->w) * sizeof(Color32));
    }
}

void CopyRowsBack(SDL_Surface* surface, std::vector<Color32>& bottomUp) {
    for (int y = 0; y < surface->h; ++y) {
        std::memcpy(bottomUp.data() + static_cast<std::ptrdiff_t>(surface->h - 1 - y) * surface->w,
                    static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    static_cast<std::size_t>(surface->w) * sizeof(Color32));
    }
}

// A camera with a target texture draws into the texture's own pixels.
void DrawIntoTexture(Camera& camera, RenderTexture& target) {
    auto& slot = State().offscreen[{target.width(), target.height()}];
    if (!slot) slot = std::make_unique<OffscreenTarget>(target.width(), target.height());
    SDL_Surface* surface = slot->surface();
    CopyRows(target.pixels(), surface);
    slot->painter().Clear(Color(0, 0, 0, 0));
    // Clear() wiped the surface: put the target's pixels back below what the camera draws.
    CopyRows(target.pixels(), surface);
    slot->painter().DrawCamera(camera, true);
    slot->painter().EndFrame();
    SDL_RenderFlush(slot->painter().renderer());
    CopyRowsBack(surface, target.pixels());
}

void DrawScene(Camera& camera, RenderTexture* target) {
    if (target) {
        DrawIntoTexture(camera, *target);
        return;
    }
    if (Painter* painter = State().screen) {
        painter->DrawCamera(camera, State().firstOnScreen);
        State().firstOnScreen = false;
    }
}

// A camera's viewport on the screen in SDL pixels (top-left origin), clamped to the painter.
SDL_Rect ViewportOnScreen(const Camera& camera, const Painter& painter) {
    const Rect& r = camera.rect;
    const auto edge = [](float v) { return static_cast<int>(std::lround(v)); };
    const int w = painter.width();
    const int h = painter.height();
    const int x0 = std::clamp(edge(r.x * static_cast<float>(w)), 0, w);
    const int x1 = std::clamp(edge((r.x + r.width) * static_cast<float>(w)), 0, w);
    const int y0 = std::clamp(edge(r.y * static_cast<float>(h)), 0, h);
    const int y1 = std::clamp(edge((r.y + r.height) * static_cast<float>(h)), 0, h);
    return SDL_Rect{x0, h - y1, x1 - x0, y1 - y0};
}

bool ReadScreen(const Camera& camera, std::optional<RenderTexture>& viewport) {
    Painter* painter = State().screen;
    if (!painter) return false;
    const SDL_Rect area = ViewportOnScreen(camera, *painter);
    if (area.w <= 0 || area.h <= 0) return false;
    // One surface kept for the reads of every frame.
    SDL_Surface*& surface = State().readSurface;
    if (surface && (surface->w != area.w || surface->h != area.h)) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    if (!surface) surface = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    // The pixels are read as drawn so far: what the frame recorded goes on the target first.
    painter->Flush();
    const bool read = SDL_RenderReadPixels(painter->renderer(), &area, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
    if (read) {
        if (!viewport || viewport->width() != area.w || viewport->height() != area.h) viewport.emplace(area.w, area.h, 0);
        CopyRowsBack(surface, viewport->pixels());
    }
    return read;
}

// The painter keeps the texture: painters come and go with their renderers (the gallery makes one
// per picture), and a texture must not outlive the renderer it was made with.
void WriteScreen(const Camera& camera, const RenderTexture& viewport) {
    Painter* painter = State().screen;
    if (!painter) return;
    const SDL_Rect area = ViewportOnScreen(camera, *painter);
    if (area.w != viewport.width() || area.h != viewport.height()) return;
    SDL_Texture* image = painter->ScratchTexture(area.w, area.h);
    if (!image) return;
    painter->SetScratchOwner(0);
    // The scratch is written now: no recorded call that showed it may wait for later.
    painter->Flush();
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(image, nullptr, &target, &pitch) != 0) return;
    for (int y = 0; y < area.h; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(target) + static_cast<std::ptrdiff_t>(y) * pitch,
                    viewport.pixels().data() + static_cast<std::ptrdiff_t>(area.h - 1 - y) * area.w,
                    static_cast<std::size_t>(area.w) * sizeof(Color32));
    }
    SDL_UnlockTexture(image);
    painter->Touch(image);
    painter->SetScratchOwner(camera.GetInstanceID());
    // The hooked image replaces what the camera drew; it is not blended over it.
    painter->CopyOver(image, area);
}

// The picture written last for this camera, shown again as it was: no read, no hook, no upload.
bool RepeatScreen(const Camera& camera) {
    DrawState& state = State();
    Painter* painter = state.screen;
    if (!painter) return false;
    const SDL_Rect area = ViewportOnScreen(camera, *painter);
    SDL_Texture* image = painter->ScratchOf(camera.GetInstanceID(), area.w, area.h);
    if (!image || area.w <= 0 || area.h <= 0) return false;
    painter->CopyOver(image, area);
    // The viewport is covered: a later camera is not the first on the screen.
    state.firstOnScreen = false;
    return true;
}

extern "C" char** environ;

// The address reaches the launcher as one argument of its own: no shell reads it. The child is
// reaped on a thread of its own so that the frame never waits for the browser.
void OpenInBrowser(const std::string& url) {
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("Application.OpenURL: no xdg-open to open the address");
        return;
    }
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
}

void Blit(const std::vector<Color32>& pixels, int width, int height, RenderTexture& destination,
          const Render::Material* material) {
    const int dw = destination.width();
    const int dh = destination.height();
    auto& out = destination.pixels();
    if (width <= 0 || height <= 0 || static_cast<int>(pixels.size()) < width * height) return;
    for (int y = 0; y < dh; ++y) {
        const int sy = std::min(height - 1, y * height / dh);
        for (int x = 0; x < dw; ++x) {
            const int sx = std::min(width - 1, x * width / dw);
            out[static_cast<std::size_t>(y) * dw + x] = pixels[static_cast<std::size_t>(sy) * width + sx];
        }
    }
    if (material && material->shader() && material->shader()->name().find("Blur") != std::string::npos) {
        Backend::BoxBlur(out, dw, dh, static_cast<int>(std::lround(material->GetFloat("_Width"))));
    }
}

}  // namespace

void Backend::Install() {
    Fonts::Instance();
    UI::FontMetrics::SetProvider(std::make_shared<FontMetricsProvider>());
    Camera::SetSceneDrawer(&DrawScene);
    Camera::SetScreenAccess({&ReadScreen, &WriteScreen, &RepeatScreen});
    Render::Graphics::SetBlitter(&Blit);
    Application::SetURLOpener(&OpenInBrowser);
}

void Backend::Uninstall() {
    UI::FontMetrics::SetProvider(nullptr);
    Camera::SetSceneDrawer(nullptr);
    Camera::SetScreenAccess({});
    Render::Graphics::SetBlitter(nullptr);
    Application::SetURLOpener(nullptr);
    State().offscreen.clear();
    if (State().readSurface) {
        SDL_FreeSurface(State().readSurface);
        State().readSurface = nullptr;
    }
}

void Backend::DrawFrame(Painter& painter) {
    DrawState& state = State();
    state.screen = &painter;
    state.firstOnScreen = true;
    std::vector<Camera*>& cameras = state.cameras;
    Camera::allCameras(cameras);
    // The first camera on the screen paints its whole viewport opaque: when that is the whole
    // screen, clearing it first would only be painted over.
    const auto onScreen = std::find_if(cameras.begin(), cameras.end(), [](const Camera* c) { return !c->targetTexture; });
    bool covered = false;
    if (onScreen != cameras.end()) {
        const auto whole = [&painter](const SDL_Rect& r) { return r.x == 0 && r.y == 0 && r.w == painter.width() && r.h == painter.height(); };
        // Both the drawn viewport and the one a kept picture is shown in.
        covered = whole(painter.ViewportOf(**onScreen)) && whole(ViewportOnScreen(**onScreen, painter));
    }
    painter.Clear(Color(0.0f, 0.0f, 0.0f, 1.0f), !covered);
    for (Camera* camera : cameras) {
        if (camera->targetTexture) camera->Render();
    }
    for (Camera* camera : cameras) {
        if (!camera->targetTexture) camera->Render();
    }
    painter.DrawCanvases();
    painter.EndFrame();
    state.screen = nullptr;
}

void Backend::BoxBlur(std::vector<Color32>& pixels, int width, int height, int radius) {
    if (radius <= 0 || width <= 0 || height <= 0) return;
    std::vector<Color32> temp(pixels.size());
    // Two passes of a running sum, horizontal then vertical: the square mean in O(pixels).
    const auto pass = [&](const std::vector<Color32>& in, std::vector<Color32>& out, bool horizontal) {
        const int lines = horizontal ? height : width;
        const int length = horizontal ? width : height;
        const auto at = [&](int line, int i) -> std::size_t {
            return horizontal ? static_cast<std::size_t>(line) * width + i : static_cast<std::size_t>(i) * width + line;
        };
        const int window = radius * 2 + 1;
        for (int line = 0; line < lines; ++line) {
            int sum[4] = {0, 0, 0, 0};
            for (int k = -radius; k <= radius; ++k) {
                const Color32& c = in[at(line, std::clamp(k, 0, length - 1))];
                sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
            }
            for (int i = 0; i < length; ++i) {
                out[at(line, i)] = Color32(static_cast<std::uint8_t>(sum[0] / window), static_cast<std::uint8_t>(sum[1] / window),
                                           static_cast<std::uint8_t>(sum[2] / window), static_cast<std::uint8_t>(sum[3] / window));
                const Color32& leaving = in[at(line, std::clamp(i - radius, 0, length - 1))];
                const Color32& entering = in[at(line, std::clamp(i + radius + 1, 0, length - 1))];
                sum[0] += entering.r - leaving.r, sum[1] += entering.g - leaving.g;
                sum[2] += entering.b - leaving.b, sum[3] += entering.a - leaving.a;
            }
        }
    };
    pass(pixels, temp, true);
    pass(temp, pixels, false);
}

OffscreenTarget::OffscreenTarget(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) throw DesktopError(std::string("cannot make a drawing surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        SDL_FreeSurface(surface_);
        throw DesktopError(std::string("cannot make the software renderer: ") + SDL_GetError());
    }
    painter_ = std::make_unique<Painter>(renderer_, width, height);
}

OffscreenTarget::~OffscreenTarget() {
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

SDL_Color OffscreenTarget::PixelAt(int x, int y) const {
    SDL_RenderFlush(renderer_);
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

void OffscreenTarget::SavePng(const std::filesystem::path& file) const {
    SDL_RenderFlush(renderer_);
    WritePng(surface_, file);
}

SDL_Surface* ReadRenderer(SDL_Renderer* renderer, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

void WritePng(SDL_Surface* surface, const std::filesystem::path& file) {
    if (!surface) throw DesktopError("no picture to write to " + file.string());
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The window's pixels are opaque: a screenshot should not show through where nothing drew alpha.
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    const int result = IMG_SavePNG(opaque ? opaque : surface, file.c_str());
    if (opaque) SDL_FreeSurface(opaque);
    if (result != 0) throw DesktopError("cannot write the picture " + file.string() + ": " + IMG_GetError());
}

}  // namespace Engine::Desktop
