#include "platform/desktop/DesktopApp.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <memory>

#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/desktop/AudioOutput.h"
#include "platform/desktop/Backend.h"
#include "platform/desktop/Fonts.h"
#include "platform/desktop/InputBridge.h"
#include "platform/desktop/ScriptPlayer.h"
#include "platform/desktop/WindowOverlay.h"
#include "platform/native/NativePlugin.h"
#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TimeSpan.h"
#include "platform/sdk/AlertAnswerPolicy.h"
#include "platform/sdk/PurchaseSheet.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/storage/DocumentFolder.h"
#include "platform/time/Application.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/HeadlessRunner.h"
#include "platform/ui/UIDrawList.h"

namespace Engine::Desktop {

namespace {

constexpr std::array kDevices{
    DeviceProfile{"phone", 540, 960, 320.0f, 0, 0, false},
    // A tall phone with a notch at the top and a home bar at the bottom.
    DeviceProfile{"notch", 540, 1170, 460.0f, 44, 17, false},
    // Narrower than 1:2, the "long device" of the layout.
    DeviceProfile{"long", 500, 1040, 400.0f, 0, 0, false},
    DeviceProfile{"tablet", 768, 1024, 264.0f, 0, 0, true},
};

bool ParseSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    const auto number = [](std::string_view part, int& out) {
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        return ec == std::errc() && end == part.data() + part.size() && out >= 64 && out <= 8192;
    };
    return number(text.substr(0, x), width) && number(text.substr(x + 1), height);
}

const DeviceProfile& DeviceOf(const DesktopOptions& options) {
    const DeviceProfile* device = FindDevice(options.device);
    return device ? *device : kDevices.front();
}

void SetScreen(const DeviceProfile& device, int width, int height) {
    Screen::SetResolution(width, height);
    Screen::SetSafeArea(SafeAreaFor(device, width, height));
}

std::filesystem::path NextScreenshotFile() {
    const std::filesystem::path folder = DocumentFolder::Path().value_or(std::filesystem::current_path());
    for (int n = 1;; ++n) {
        std::filesystem::path file = folder / ("screenshot-" + std::to_string(n) + ".png");
        if (!std::filesystem::exists(file)) return file;
    }
}

// The window, its renderer and what draws into it; closed in reverse order.
std::unique_ptr<WindowOverlay>& OverlaySlot() {
    static std::unique_ptr<WindowOverlay> overlay;
    return overlay;
}

struct WindowSession {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Painter> painter;
    std::shared_ptr<SdlAudioOutput> audio;
    SDL_Surface* lastFrame = nullptr;

    bool overlayOpen = false;

    ~WindowSession() {
        if (overlayOpen) CurrentWindowOverlay()->Close();
        if (audio) audio->Close();
        Audio::AudioSource::SetOutput(nullptr);
        FrameLoop::SetRenderHook(nullptr);
        Backend::Uninstall();
        painter.reset();
        if (lastFrame) SDL_FreeSurface(lastFrame);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void Capture() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        if (lastFrame && (lastFrame->w != w || lastFrame->h != h)) {
            SDL_FreeSurface(lastFrame);
            lastFrame = nullptr;
        }
        if (!lastFrame) lastFrame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (lastFrame) SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, lastFrame->pixels, lastFrame->pitch);
    }
};

void DrawNothingToShow(Painter& painter) {
    const int size = std::max(12, painter.height() / 46);
    const std::string_view lines[] = {"Idle Life", "The game scene has nothing to draw yet.", "Its state is logged in the console."};
    Fonts& fonts = Fonts::Instance();
    float y = static_cast<float>(painter.height()) * 0.45f;
    for (std::string_view line : lines) {
        const int lineSize = line == lines[0] ? size * 2 : size;
        const FontFace face = line == lines[0] ? FontFace::Bold : FontFace::Regular;
        const float width = fonts.LineWidth(line, face, lineSize);
        painter.DrawTextLine(line, face, lineSize, (static_cast<float>(painter.width()) - width) * 0.5f, y,
                             SDL_Color{200, 200, 210, 255});
        y += fonts.LineHeight(face, lineSize) * 1.2f;
    }
}

}  // namespace

std::span<const DeviceProfile> Devices() { return kDevices; }

const DeviceProfile* FindDevice(std::string_view name) {
    for (const DeviceProfile& device : kDevices) {
        if (device.name == name) return &device;
    }
    return nullptr;
}

Rect SafeAreaFor(const DeviceProfile& device, int width, int height) {
    const float scale = static_cast<float>(height) / static_cast<float>(device.height);
    const float top = static_cast<float>(device.safeTop) * scale;
    const float bottom = static_cast<float>(device.safeBottom) * scale;
    return Rect(0.0f, bottom, static_cast<float>(width), static_cast<float>(height) - top - bottom);
}

bool ParseOption(int argc, char** argv, int& i, DesktopOptions& options, std::string& error) {
    const std::string_view arg = argv[i];
    // A forgotten value must not swallow the next option.
    const bool hasValue = i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--");
    if (arg == "--headless") {
        options.headless = true;
    } else if (arg == "--window") {
        options.deviceChosen = true;
        if (!hasValue || !ParseSize(argv[i + 1], options.width, options.height)) {
            error = "--window takes a size such as 540x960 (64 to 8192 pixels a side)";
        }
        if (hasValue) ++i;
    } else if (arg == "--device") {
        if (!hasValue || !FindDevice(argv[i + 1])) {
            error = "--device takes one of: phone, notch, long, tablet";
        } else {
            options.device = argv[i + 1];
            options.deviceChosen = true;
        }
        if (hasValue) ++i;
    } else if (arg == "--screenshot") {
        if (!hasValue || std::string_view(argv[i + 1]).empty()) {
            error = "--screenshot takes the file to write";
        } else {
            options.screenshot = std::filesystem::path(argv[i + 1]);
        }
        if (hasValue) ++i;
    } else if (arg == "--play") {
        if (!hasValue) {
            error = "--play takes the script to play";
        } else {
            options.playScript = std::filesystem::path(argv[i + 1]);
        }
        if (hasValue) ++i;
    } else if (arg == "--play-run") {
        int run = 0;
        const std::string_view text = hasValue ? std::string_view(argv[i + 1]) : std::string_view();
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), run);
        if (!hasValue || ec != std::errc() || end != text.data() + text.size() || run < 1) {
            error = "--play-run takes a run number from 1";
        } else {
            options.playRun = run;
        }
        if (hasValue) ++i;
    } else if (arg == "--play-gallery") {
        if (!hasValue) {
            error = "--play-gallery takes the folder of the pictures";
        } else {
            options.playGallery = std::filesystem::path(argv[i + 1]);
        }
        if (hasValue) ++i;
    } else {
        return false;
    }
    return true;
}

void ApplyDevice(const DesktopOptions& options) {
    const DeviceProfile& device = DeviceOf(options);
    NativePlugin::SetTablet(device.tablet);
    Screen::SetDpi(device.dpi);
    SetScreen(device, options.width > 0 ? options.width : device.width, options.height > 0 ? options.height : device.height);
}

bool DisplayAvailable() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

std::optional<int> RunWindow(const DesktopOptions& options, double seconds) {
    std::unique_ptr<ScriptPlayer> player;
    if (options.playScript) {
        std::string error;
        const std::filesystem::path gallery =
            options.playGallery.value_or(DocumentFolder::Path().value_or(std::filesystem::current_path()) / "play");
        player = ScriptPlayer::Load(*options.playScript, options.playRun, gallery, error);
        if (!player) {
            Log::Error(error, nullptr);
            return 1;
        }
    }
    const auto headless = [&options, &player](const std::string& why) -> std::optional<int> {
        // A script plays what a player would press: without a window there is nothing to press.
        if (player) {
            Log::Error("play: a script needs a window (" + (why.empty() ? std::string("--headless") : why) +
                           "; SDL_VIDEODRIVER=offscreen needs no display)",
                       nullptr);
            return 1;
        }
        if (!why.empty()) Log::Info(why + ": running headless", nullptr);
        if (options.deviceChosen) ApplyDevice(options);
        return std::nullopt;
    };
    if (options.headless) return headless("");
    if (!DisplayAvailable()) return headless("No display (DISPLAY and WAYLAND_DISPLAY are unset)");
    // Our own SIGINT and SIGTERM handling stays: SDL would turn them into a quit event instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return headless(std::string("No display could be opened (") + SDL_GetError() + ")");
    }
    ApplyDevice(options);
    const DeviceProfile& device = DeviceOf(options);
    const int width = Screen::width();
    const int height = Screen::height();
    WindowSession session;
    session.window = SDL_CreateWindow("Idle Life", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_RESIZABLE);
    if (!session.window) return headless(std::string("No window could be opened (") + SDL_GetError() + ")");
    session.renderer = SDL_CreateRenderer(session.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!session.renderer) session.renderer = SDL_CreateRenderer(session.window, -1, SDL_RENDERER_SOFTWARE);
    if (!session.renderer) {
        Log::Error(std::string("Cannot draw in the window: ") + SDL_GetError() + " (install libsdl2-2.0-0)", nullptr);
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(session.renderer, &info);
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_DisplayMode mode{};
    const double refresh = SDL_GetWindowDisplayMode(session.window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60.0;
    try {
        Backend::Install();
    } catch (const DesktopError& error) {
        Log::Error(error.what(), nullptr);
        return 1;
    }
    // In a window the player answers the alerts, closes the adverts and confirms purchases, on the
    // services' overlay.
    Sdk::AlertAnswerPolicy::Remove();
    Sdk::SdkOverlay::Install();
    Sdk::PurchaseSheet::Install();
    int outW = width, outH = height;
    SDL_GetRendererOutputSize(session.renderer, &outW, &outH);
    if (outW != width || outH != height) SetScreen(device, outW, outH);
    session.painter = std::make_unique<Painter>(session.renderer, Screen::width(), Screen::height());
    // The software renderer draws into the window's own surface, which keeps its pixels from one
    // frame to the next: a frame draws only what changed. A GPU's back buffer holds nothing
    // certain after it is shown.
    session.painter->SetKeepsPixels((info.flags & SDL_RENDERER_SOFTWARE) != 0);
    Log::Info(std::string("Window ") + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) + " (" +
                  info.name + (vsync ? ", vsync" : "") + ")",
              nullptr);
    session.audio = SdlAudioOutput::Open();

    if (WindowOverlay* overlay = CurrentWindowOverlay()) {
        overlay->Open(session.window, session.renderer);
        session.overlayOpen = true;
    }

    bool captureThisFrame = false;
    const bool playing = player != nullptr;
    FrameLoop::SetRenderHook([&session, &options, &captureThisFrame, playing] {
        // A script reads the interface's state, not its pixels: it draws only the frames it keeps,
        // so that a run takes seconds, not minutes.
        if (playing && !captureThisFrame && !options.screenshot) return;
        Backend::DrawFrame(*session.painter);
        // A black window looks broken: say that there is nothing to show yet.
        if (Camera::allCameras().empty() && UI::UIDrawList::items().empty()) DrawNothingToShow(*session.painter);
        if (session.overlayOpen) {
            CurrentWindowOverlay()->Draw();
            session.painter->Invalidate();
        }
        // Read back before presenting: afterwards the back buffer's content is undefined.
        if (options.screenshot || captureThisFrame) session.Capture();
    });

    // A script's frames are a sixtieth of a second each, however long they take to draw, and the
    // device's monotonic clock keeps to them: what waits for real time (an advert's loading, a
    // real-time wait) then comes after the same frames on a fast machine as on a slow one.
    if (player) DeviceClock::SetMonotonicSeconds(DeviceClock::MonotonicSeconds());
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    const Uint64 start = last;
    bool screenSaverOff = !SDL_IsScreenSaverEnabled();
    int code = 0;
    while (!Application::isQuitRequested()) {
        if (player && player->BeforeFrame(session.window, Screen::width(), Screen::height()) == ScriptPlayer::Status::Failed) {
            code = 1;
            break;
        }
        SDL_Event event;
        bool screenshotKey = false;
        while (SDL_PollEvent(&event)) {
            if (session.overlayOpen && event.type != SDL_QUIT && CurrentWindowOverlay()->HandleEvent(event)) continue;
            switch (InputBridge::Handle(event, session.painter->height())) {
                case InputBridge::Action::Resized: {
                    int w = 0, h = 0;
                    SDL_GetRendererOutputSize(session.renderer, &w, &h);
                    SetScreen(device, w, h);
                    session.painter->SetSize(w, h);
                    break;
                }
                case InputBridge::Action::Screenshot: screenshotKey = true; break;
                default: break;
            }
        }
        if (Application::HandlePendingSignal() || Application::isQuitRequested()) break;
        // The game's sleep setting: a screen that must stay awake keeps the screen saver off.
        const bool keepAwake = Screen::sleepTimeout() == Screen::NeverSleep;
        if (keepAwake != screenSaverOff) {
            screenSaverOff = keepAwake;
            if (keepAwake) {
                SDL_DisableScreenSaver();
            } else {
                SDL_EnableScreenSaver();
            }
        }
        if (Application::isPaused() && !Application::runInBackground()) {
            // Minimised: the game does not run in the background; wait for the window to come back
            // (a script brings it back itself).
            if (!player) SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // A long stall (a debugger, a suspended machine) is one long frame, not a burst of them.
        const double delta = player ? 1.0 / 60.0 : std::min(0.25, static_cast<double>(now - last) / frequency);
        last = now;
        captureThisFrame = screenshotKey || (player && player->WantsCapture());
        if (player) DeviceClock::AdvanceMonotonic(TimeSpan::FromSeconds(delta));
        FrameLoop::Step(delta);
        if (session.audio) session.audio->Update();
        if (!player || captureThisFrame) SDL_RenderPresent(session.renderer);
        if (screenshotKey && session.lastFrame) {
            const std::filesystem::path file = NextScreenshotFile();
            try {
                WritePng(session.lastFrame, file);
                Log::Info("Screenshot: " + file.string(), nullptr);
            } catch (const DesktopError& error) {
                Log::Warning(error.what(), nullptr);
            }
        }
        if (player) {
            if (!player->AfterFrame(session.lastFrame)) {
                code = 1;
                break;
            }
            continue;
        }
        if (seconds > 0.0 && static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency >= seconds) {
            // Leaving the way the device leaves: the pause saves, then the shutdown.
            Application::Pause(true);
            Application::Quit();
            break;
        }
        // With vsync the present waits for the display; not every driver that claims it does
        // (a virtual display, a software window), so a frame that came back early sleeps the rest.
        const double frameSeconds = vsync ? 1.0 / refresh : 1.0 / (Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60);
        const double rest = frameSeconds - static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
    }
    if (player && code == 0 && !player->GameQuit()) code = 1;
    if (options.screenshot) {
        try {
            WritePng(session.lastFrame, *options.screenshot);
            Log::Info("Screenshot: " + options.screenshot->string(), nullptr);
        } catch (const DesktopError& error) {
            Log::Error(error.what(), nullptr);
            code = 1;
        }
    }
    Application::Shutdown();
    return code;
}

bool WriteHeadlessScreenshot(const DesktopOptions& options) {
    if (!options.screenshot) return true;
    try {
        Backend::Install();
        // One frame without time, so that layout measures with the real fonts before drawing.
        HeadlessRunner::Step(0.0);
        OffscreenTarget target(Screen::width(), Screen::height());
        Backend::DrawFrame(target.painter());
        target.SavePng(*options.screenshot);
        Backend::Uninstall();
        Log::Info("Screenshot: " + options.screenshot->string(), nullptr);
        return true;
    } catch (const DesktopError& error) {
        Log::Error(error.what(), nullptr);
        return false;
    }
}

void SetWindowOverlay(std::unique_ptr<WindowOverlay> overlay) { OverlaySlot() = std::move(overlay); }
WindowOverlay* CurrentWindowOverlay() { return OverlaySlot().get(); }

}  // namespace Engine::Desktop
