#pragma once
// ScreenRecorder: records what its camera renders as numbered bitmap files, written by a worker.
//
// Start: the target frame rate becomes frameRate (the one found is kept); the folder is the
// temporary folder + "/ScreenRecorder" (created; logged "Capturing to: <folder>/"); the camera's
// pixel size is kept; both counters are 0; captureFrameTime = 1 / frameRate; lastFrameTime = the
// game clock; a worker left from an earlier start is stopped and joined, and a new one starts.
// Each rendered picture passes through unchanged; then: past maxFrames the recording ends
// (terminateThreadWhenDone, the component disables itself); a picture of another size stops the
// worker at once (queued frames are dropped), disables the component and logs the error
// "ScreenRecorder render target size has changed!"; otherwise due = trunc(clock / interval) -
// trunc(lastFrameTime / interval) frames are queued (the same picture repeated for skipped
// frames, while frameNumber <= maxFrames; "Frame <n>" logged at multiples of frameRate) and
// lastFrameTime = the clock.
// The worker logs "SCREENRECORDER IO THREAD STARTED", writes the oldest queued frame to
// "<folder>/frame<n>.bmp" (BitmapEncoder) and logs "Saved <n> frames. <m> frames remaining.", or,
// with none queued, ends when terminateThreadWhenDone is set and else sleeps 1 ms; at the end it
// logs "SCREENRECORDER IO THREAD FINISHED".
// Disabled: the target frame rate found at start comes back (not the engine default, which would
// leave the game paced differently than before), and the worker finishes the queue and stops.
// The queue is guarded by a lock; the two flags are atomics (written by the main thread, read by
// the worker). The component waits for its worker when destroyed.
#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Texture.h"

class ScreenRecorder : public Engine::Behaviour {
public:
    ScreenRecorder();
    ScreenRecorder(const ScreenRecorder& other);
    ~ScreenRecorder() override;

    int maxFrames = 0;
    int frameRate = 30;

    int FrameNumber() const { return frameNumber; }
    int SavingFrameNumber() const { return savingFrameNumber.load(); }
    std::size_t QueueLength() const;
    const std::filesystem::path& Folder() const { return persistentDataPath; }
    bool WorkerRunning() const { return encoderThread.joinable(); }

    // The camera's hook: the picture passes to the destination, then it is captured.
    void OnRenderImage(const Engine::RenderTexture& source, Engine::RenderTexture& destination);

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Capture(const Engine::RenderTexture& picture);
    void EncodeAndSave();
    void StopWorker();

    std::thread encoderThread;
    std::vector<std::uint8_t> rgb;
    float captureFrameTime = 0.0f;
    float lastFrameTime = 0.0f;
    int frameNumber = 0;
    std::atomic<int> savingFrameNumber{0};
    mutable std::mutex queueMutex;
    std::deque<std::vector<std::uint8_t>> frameQueue;
    std::filesystem::path persistentDataPath;
    int screenWidth = 0;
    int screenHeight = 0;
    std::atomic<bool> threadIsProcessing{false};
    std::atomic<bool> terminateThreadWhenDone{false};
    int previousFrameRate = -1;
    bool started = false;
};
