/*
 * Copies rendered pictures into a queue on the main thread and writes them to disk on a worker
 * thread, so that slow file output does not hold up rendering. Start prepares the buffer and
 * flags, launches the worker and only then hooks the camera; from there each picture goes through
 * OnRenderImage to Capture, and EncodeAndSave takes it from the queue. Clearing threadIsProcessing
 * abandons what is queued, whereas setting terminateThreadWhenDone lets the queue drain first. The
 * buffer rgb belongs to the main thread, and the worker sees only queued copies of it.
 */
#include "devtools/testing/ScreenRecorder.h"

#include <chrono>
#include <cmath>
#include <fstream>

#include "devtools/DevPaths.h"
#include "platform/core/Camera.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"
#include "services/utils/BitmapEncoder.h"

ENGINE_REFLECT(ScreenRecorder) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(maxFrames);
    ENGINE_FIELD(frameRate);
}

ScreenRecorder::ScreenRecorder() = default;
// A copy records on its own: settings only.
ScreenRecorder::ScreenRecorder(const ScreenRecorder& other)
    : Behaviour(other), maxFrames(other.maxFrames), frameRate(other.frameRate) {}
// Destroying a std::thread that is still joinable ends the program, so the worker is joined even
// if OnDestroy never ran.
ScreenRecorder::~ScreenRecorder() { StopWorker(); }

std::size_t ScreenRecorder::QueueLength() const {
    std::lock_guard lock(queueMutex);
    return frameQueue.size();
}

void ScreenRecorder::Start() {
    // Must be read before the next line overwrites it, as OnDisable restores this value.
    previousFrameRate = Engine::Application::targetFrameRate();
    Engine::Application::SetTargetFrameRate(frameRate);
    persistentDataPath = DevPaths::TemporaryFolder() / "ScreenRecorder";
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be created does not
    // interrupt Start.
    std::filesystem::create_directories(persistentDataPath, ignored);
    Engine::Log::Info("Capturing to: " + persistentDataPath.string() + "/");
    Engine::Camera* camera = GetComponent<Engine::Camera>();
    screenWidth = camera ? camera->pixelWidth() : 0;
    screenHeight = camera ? camera->pixelHeight() : 0;
    // Three bytes per pixel: 640 by 480 gives 921600. The casts come before the multiplication so
    // that it is done in std::size_t rather than int. Without a camera the buffer is empty.
    rgb.assign(static_cast<std::size_t>(std::max(0, screenWidth)) * static_cast<std::size_t>(std::max(0, screenHeight)) * 3, 0);
    {
        std::lock_guard lock(queueMutex);
        frameQueue.clear();
    }
    frameNumber = 0;
    savingFrameNumber = 0;
    captureFrameTime = 1.0f / static_cast<float>(frameRate);
    lastFrameTime = Engine::Time::time();
    // A worker from an earlier start must be joined before encoderThread is assigned again, since
    // assigning to a joinable std::thread ends the program.
    threadIsProcessing = false;
    if (encoderThread.joinable()) encoderThread.join();
    // Both flags are set before the thread exists; otherwise the new worker could read the old
    // values and leave its loop at once.
    threadIsProcessing = true;
    terminateThreadWhenDone = false;
    encoderThread = std::thread([this] { EncodeAndSave(); });
    if (camera) {
        // The hook holds a reference object instead of a bare this, so it can notice that the
        // recorder is gone and merely pass the picture on.
        Engine::Ref<ScreenRecorder> self(this);
        camera->onRenderImage = [self](const Engine::RenderTexture& source, Engine::RenderTexture& destination) {
            if (ScreenRecorder* recorder = self.Get()) {
                recorder->OnRenderImage(source, destination);
            } else {
                destination.pixels() = source.pixels();
            }
        };
    }
    started = true;
}

void ScreenRecorder::OnRenderImage(const Engine::RenderTexture& source, Engine::RenderTexture& destination) {
    if (source.width() == destination.width() && source.height() == destination.height()) {
        destination.pixels() = source.pixels();
    }
    if (isActiveAndEnabled()) Capture(source);
}

void ScreenRecorder::Capture(const Engine::RenderTexture& picture) {
    if (frameNumber > maxFrames) {
        terminateThreadWhenDone = true;
        SetEnabled(false);
        return;
    }
    if (picture.width() != screenWidth || picture.height() != screenHeight) {
        threadIsProcessing = false;
        SetEnabled(false);
        Engine::Log::Error("ScreenRecorder render target size has changed!");
        return;
    }
    const float now = Engine::Time::time();
    // Counts the interval boundaries crossed since the last capture. At 30 frames per second,
    // going from 0.51 s to 0.61 s gives trunc(18.3) - trunc(15.3) = 3 frames; a picture within the
    // same interval gives 0 and is skipped.
    const long due = static_cast<long>(std::trunc(now / captureFrameTime)) -
                     static_cast<long>(std::trunc(lastFrameTime / captureFrameTime));
    if (due >= 1) {
        const std::vector<Engine::Color32>& pixels = picture.pixels();
        // Alpha is dropped, and the second condition keeps the writes inside rgb: pixel 1 fills
        // bytes 3 to 5.
        for (std::size_t i = 0; i < pixels.size() && i * 3 + 2 < rgb.size(); ++i) {
            rgb[i * 3] = pixels[i].r;
            rgb[i * 3 + 1] = pixels[i].g;
            rgb[i * 3 + 2] = pixels[i].b;
        }
        for (long i = 0; i < due && frameNumber <= maxFrames; ++i) {
            {
                std::lock_guard lock(queueMutex);
                // Pushes a copy, so rgb can be refilled for the next picture while the worker
                // still holds this one.
                frameQueue.push_back(rgb);
            }
            ++frameNumber;
            // The test for a positive rate also prevents a remainder by zero.
            if (frameRate > 0 && frameNumber % frameRate == 0) Engine::Log::Info("Frame " + std::to_string(frameNumber));
        }
        lastFrameTime = now;
    }
}

void ScreenRecorder::EncodeAndSave() {
    Engine::Log::Info("SCREENRECORDER IO THREAD STARTED");
    while (threadIsProcessing) {
        std::vector<std::uint8_t> frame;
        std::size_t remaining = 0;
        bool have = false;
        {
            // The lock covers only taking the frame out; encoding and writing happen after it is
            // released, so Capture is not blocked by the disk.
            std::lock_guard lock(queueMutex);
            if (!frameQueue.empty()) {
                frame = std::move(frameQueue.front());
                frameQueue.pop_front();
                remaining = frameQueue.size();
                have = true;
            }
        }
        if (!have) {
            // Looked at only when the queue is empty, which is what lets the remaining frames be
            // written before the worker ends.
            if (terminateThreadWhenDone) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const int number = savingFrameNumber.load();
        const std::filesystem::path file = persistentDataPath / ("frame" + std::to_string(number) + ".bmp");
        // An exception leaving the thread function would end the program, so it is logged here and
        // the loop goes on.
        try {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            BitmapEncoder::WriteBitmap(out, screenWidth, screenHeight, frame);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("ScreenRecorder: ") + e.what());
        }
        // Advances after a caught exception as well, so file numbers stay in step with the order
        // of the queue.
        savingFrameNumber = number + 1;
        Engine::Log::Info("Saved " + std::to_string(number + 1) + " frames. " + std::to_string(remaining) +
                          " frames remaining.");
    }
    Engine::Log::Info("SCREENRECORDER IO THREAD FINISHED");
}

void ScreenRecorder::OnDisable() {
    // Before Start has run there is no saved frame rate to restore, only the initial -1.
    if (!started) return;
    Engine::Application::SetTargetFrameRate(previousFrameRate);
    terminateThreadWhenDone = true;
}

// Blocks the caller until the worker has left its loop, which can take as long as writing the
// whole queue. A second call finds nothing to join and returns.
void ScreenRecorder::StopWorker() {
    terminateThreadWhenDone = true;
    if (encoderThread.joinable()) encoderThread.join();
}

void ScreenRecorder::OnDestroy() {
    // The hook is removed first, so no further picture arrives while the worker is being waited
    // for.
    if (Engine::Camera* camera = GetComponent<Engine::Camera>()) camera->onRenderImage = nullptr;
    StopWorker();
}
