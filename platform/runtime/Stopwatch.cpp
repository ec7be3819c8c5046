/*
 * Adds up finished runs in elapsed_ and works out the current run only when read, so reading never
 * changes the watch.
 */
#include "platform/runtime/Stopwatch.h"

#include "platform/runtime/DeviceClock.h"

namespace Engine {

namespace {

// If the clock goes back from 500 to 300 the run is 0, not -200, so Stop never lowers elapsed_.
std::int64_t RunLength(std::int64_t from, std::int64_t to) { return to > from ? to - from : 0; }

}  // namespace

Stopwatch Stopwatch::StartNew() {
    Stopwatch watch;
    watch.Start();
    return watch;
}

std::int64_t Stopwatch::GetTimestamp() { return DeviceClock::MonotonicTicks(); }

void Stopwatch::Start() {
    if (running_) return;
    startedAt_ = GetTimestamp();
    running_ = true;
}

void Stopwatch::Stop() {
    if (!running_) return;
    elapsed_ += RunLength(startedAt_, GetTimestamp());
    running_ = false;
}

void Stopwatch::Reset() {
    elapsed_ = 0;
    startedAt_ = 0;
    running_ = false;
}

void Stopwatch::Restart() {
    elapsed_ = 0;
    // Unlike Start, this also moves the start of a watch that is already running.
    startedAt_ = GetTimestamp();
    running_ = true;
}

std::int64_t Stopwatch::ElapsedTicks() const {
    return running_ ? elapsed_ + RunLength(startedAt_, GetTimestamp()) : elapsed_;
}

}  // namespace Engine
