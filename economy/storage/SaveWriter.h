#pragma once
// SaveWriter: the one background thread that writes save files, so that a save costs the main
// thread only the serialisation of a consistent snapshot.
//
// - Enqueue(path, bytes): the snapshot is written with SaveFileSequence::Write after every
//   snapshot queued before it, in order. A newer snapshot of a file whose older snapshot is still
//   waiting replaces it in its place (the older one would be overwritten at once anyway); one
//   that is being written is finished first.
// - EnqueueKept(path, bytes): the same, taking the snapshot by swapping buffers: `bytes` comes
//   back holding a buffer of an earlier snapshot (its content means nothing), whose capacity the
//   caller's next snapshot reuses. Each file has a waiting and a writing buffer of its own, and
//   the writer keeps its file names (-tmp, -bak, the folder) from save to save, so that a steady
//   save allocates nothing on either thread.
// - Wait(): blocks until everything queued so far is on disk (or failed): pause and quit call it
//   so that nothing is lost when the process ends. The destructor drains the queue too.
// - TakeResults(): on the main thread, the outcome of each finished write since the last call, in
//   order; the writer itself logs nothing, so failures are reported where the game runs.
//   TakeKeptResults() gives the same list in storage the writer keeps, valid until the next call
//   (one consumer only).
// The thread starts with the first snapshot. Thread-safe.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class SaveWriter {
public:
    struct Result {
        std::string path;
        std::optional<std::string> error;  // none: written
    };

    SaveWriter();
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    static SaveWriter& Instance();

    void Enqueue(std::string path, std::string bytes);
    void EnqueueKept(std::string_view path, std::string& bytes);
    void Wait();
    std::vector<Result> TakeResults();
    std::span<const Result> TakeKeptResults();
    // Cheap: whether TakeResults has anything.
    bool HasResults() const { return hasResults_.load(std::memory_order_acquire); }
    // Snapshots waiting, not counting the one being written.
    std::size_t Queued() const;
    // Tests: while held, the thread takes no new snapshot (Wait must not be called meanwhile).
    void HoldForTests(bool held);

private:
    struct File;

    File& FileFor(std::string_view path);
    void Queue(std::string_view path, std::string& bytes, bool keepRoom);
    void AddResult(const std::string& path, std::optional<std::string> error);
    void Run();

    mutable std::mutex lock_;
    std::condition_variable work_;
    std::condition_variable done_;
    // Every file written so far (a few are kept; see FileFor), and the waiting ones, oldest first.
    std::vector<std::unique_ptr<File>> files_;
    std::vector<File*> queue_;
    std::uint64_t uses_ = 0;
    bool writing_ = false;
    bool stopping_ = false;
    bool held_ = false;
    // Results in place: the first resultCount_ entries are new; the entries past them keep their
    // room for later results. taken_ is the list TakeKeptResults handed out last, kept alike.
    std::vector<Result> results_;
    std::size_t resultCount_ = 0;
    std::vector<Result> taken_;
    std::atomic<bool> hasResults_{false};
    std::thread thread_;
};
