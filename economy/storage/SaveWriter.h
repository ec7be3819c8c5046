#pragma once
// SaveWriter: the one background thread that writes save files, so that a save costs the main
// thread only the serialisation of a consistent snapshot.
//
// - Enqueue(path, bytes): the snapshot is written with SaveFileSequence::Write after every
//   snapshot queued before it, in order. A newer snapshot of a file whose older snapshot is still
//   waiting replaces it in its place (the older one would be overwritten at once anyway); one
//   that is being written is finished first.
// - Wait(): blocks until everything queued so far is on disk (or failed): pause and quit call it
//   so that nothing is lost when the process ends. The destructor drains the queue too.
// - TakeResults(): on the main thread, the outcome of each finished write since the last call, in
//   order; the writer itself logs nothing, so failures are reported where the game runs.
// The thread starts with the first snapshot. Thread-safe.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class SaveWriter {
public:
    struct Result {
        std::string path;
        std::optional<std::string> error;  // none: written
    };

    SaveWriter() = default;
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    static SaveWriter& Instance();

    void Enqueue(std::string path, std::string bytes);
    void Wait();
    std::vector<Result> TakeResults();
    // Cheap: whether TakeResults has anything.
    bool HasResults() const { return hasResults_.load(std::memory_order_acquire); }
    // Snapshots waiting, not counting the one being written.
    std::size_t Queued() const;
    // Tests: while held, the thread takes no new snapshot (Wait must not be called meanwhile).
    void HoldForTests(bool held);

private:
    struct Job {
        std::string path;
        std::string bytes;
    };

    void Run();

    mutable std::mutex lock_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::deque<Job> queue_;
    bool writing_ = false;
    bool stopping_ = false;
    bool held_ = false;
    std::vector<Result> results_;
    std::atomic<bool> hasResults_{false};
    std::thread thread_;
};
