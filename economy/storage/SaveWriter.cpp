#include "economy/storage/SaveWriter.h"

#include <exception>
#include <utility>

#include "economy/storage/DataStorage.h"
#include "platform/runtime/GlobalState.h"
#include "platform/runtime/Log.h"

SaveWriter& SaveWriter::Instance() {
    static Engine::Global<SaveWriter> writer;
    return writer.Get();
}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    work_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SaveWriter::Enqueue(std::string path, std::string bytes) {
    {
        std::lock_guard guard(lock_);
        bool replaced = false;
        for (Job& job : queue_) {
            if (job.path == path) {
                job.bytes = std::move(bytes);
                replaced = true;
                break;
            }
        }
        if (!replaced) queue_.push_back(Job{std::move(path), std::move(bytes)});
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
    return std::exchange(results_, {});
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

void SaveWriter::Run() {
    std::unique_lock guard(lock_);
    for (;;) {
        work_.wait(guard, [this] { return stopping_ || (!held_ && !queue_.empty()); });
        if (queue_.empty()) return;  // stopping, and everything is written
        Job job = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        guard.unlock();

        Result result{job.path, std::nullopt};
        try {
            SaveFileSequence::Write(job.path, job.bytes);
        } catch (const std::exception& e) {
            result.error = e.what();
        }

        guard.lock();
        writing_ = false;
        results_.push_back(std::move(result));
        hasResults_.store(true, std::memory_order_release);
        if (queue_.empty()) done_.notify_all();
    }
}
