#include "economy/storage/SaveWriter.h"

#include <exception>
#include <utility>

#include "economy/storage/DataStorage.h"
#include "platform/runtime/GlobalState.h"
#include "platform/runtime/Log.h"

namespace {
// A game writes a handful of files; a long run of tests writes many in turn. Beyond this many, the
// least recently used idle file gives its place (and buffers) to a new one.
constexpr std::size_t kKeptFiles = 8;
}  // namespace

struct SaveWriter::File {
    explicit File(std::string path) : paths(std::move(path)) {}

    SaveFileSequence::Paths paths;
    // The snapshot waiting in the queue, and the one the thread writes (or wrote last).
    std::string waiting;
    std::string writing;
    bool queued = false;
    bool busy = false;
    std::uint64_t lastUse = 0;
};

SaveWriter& SaveWriter::Instance() {
    static Engine::Global<SaveWriter> writer;
    return writer.Get();
}

SaveWriter::SaveWriter() = default;

SaveWriter::~SaveWriter() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    work_.notify_all();
    if (thread_.joinable()) thread_.join();
}

SaveWriter::File& SaveWriter::FileFor(std::string_view path) {
    ++uses_;
    File* idle = nullptr;
    for (const auto& file : files_) {
        if (file->paths.path == path) {
            file->lastUse = uses_;
            return *file;
        }
        if (!file->queued && !file->busy && (!idle || file->lastUse < idle->lastUse)) idle = file.get();
    }
    if (files_.size() >= kKeptFiles && idle) {
        *idle = File(std::string(path));
    } else {
        idle = files_.emplace_back(std::make_unique<File>(std::string(path))).get();
    }
    idle->lastUse = uses_;
    return *idle;
}

void SaveWriter::Enqueue(std::string path, std::string bytes) { Queue(path, bytes, false); }

void SaveWriter::EnqueueKept(std::string_view path, std::string& bytes) { Queue(path, bytes, true); }

void SaveWriter::Queue(std::string_view path, std::string& bytes, bool keepRoom) {
    {
        std::lock_guard guard(lock_);
        File& file = FileFor(path);
        // A snapshot still waiting is replaced in its place.
        file.waiting.swap(bytes);
        // The buffer handed back takes the next snapshot: it gets room for one at once, so that
        // only a file's first save allocates.
        if (keepRoom) bytes.reserve(file.waiting.capacity());
        if (!file.queued) {
            file.queued = true;
            queue_.push_back(&file);
        }
        if (!thread_.joinable()) {
            thread_ = std::thread([this] {
                Engine::SetCurrentThreadName("save writer");
                Run();
            });
        }
    }
    work_.notify_one();
}

void SaveWriter::Wait() {
    std::unique_lock guard(lock_);
    done_.wait(guard, [this] { return queue_.empty() && !writing_; });
}

std::vector<SaveWriter::Result> SaveWriter::TakeResults() {
    std::lock_guard guard(lock_);
    hasResults_.store(false, std::memory_order_release);
    std::vector<Result> taken(results_.begin(), results_.begin() + static_cast<std::ptrdiff_t>(resultCount_));
    resultCount_ = 0;
    return taken;
}

std::span<const SaveWriter::Result> SaveWriter::TakeKeptResults() {
    std::lock_guard guard(lock_);
    hasResults_.store(false, std::memory_order_release);
    // Copied into entries kept on this side: both lists keep their texts' room for later results.
    const std::size_t count = std::exchange(resultCount_, 0);
    if (taken_.size() < count) taken_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        taken_[i].path.assign(results_[i].path);
        taken_[i].error = results_[i].error;
    }
    return {taken_.data(), count};
}

std::size_t SaveWriter::Queued() const {
    std::lock_guard guard(lock_);
    return queue_.size();
}

void SaveWriter::HoldForTests(bool held) {
    {
        std::lock_guard guard(lock_);
        held_ = held;
    }
    work_.notify_all();
}

void SaveWriter::AddResult(const std::string& path, std::optional<std::string> error) {
    if (resultCount_ == results_.size()) {
        results_.push_back(Result{path, std::move(error)});
    } else {
        Result& result = results_[resultCount_];
        result.path.assign(path);
        result.error = std::move(error);
    }
    ++resultCount_;
    hasResults_.store(true, std::memory_order_release);
}

void SaveWriter::Run() {
    std::unique_lock guard(lock_);
    for (;;) {
        work_.wait(guard, [this] { return stopping_ || (!held_ && !queue_.empty()); });
        if (queue_.empty()) return;  // stopping, and everything is written
        File& file = *queue_.front();
        queue_.erase(queue_.begin());
        file.queued = false;
        file.busy = true;
        // The waiting snapshot becomes the one written; a newer one may wait meanwhile.
        file.writing.swap(file.waiting);
        file.waiting.reserve(file.writing.capacity());
        writing_ = true;
        guard.unlock();

        std::optional<std::string> error;
        try {
            SaveFileSequence::Write(file.paths, file.writing);
        } catch (const std::exception& e) {
            error = e.what();
        }

        guard.lock();
        file.busy = false;
        writing_ = false;
        AddResult(file.paths.path, std::move(error));
        if (queue_.empty()) done_.notify_all();
    }
}
