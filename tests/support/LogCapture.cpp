/*
 * Records log entries through a sink that is registered for the object's lifetime. The sink and
 * every query take the same mutex, so other threads may log while a test reads.
 */
#include "tests/support/LogCapture.h"

#include <cstdlib>

namespace TestSupport {

LogCapture::LogCapture() {
    consoleWas_ = Engine::Log::ConsoleEnabled();
    // Only the variable's presence counts: setting it to 0 also keeps the console on.
    if (!std::getenv("IDLE_TEST_LOG_CONSOLE")) Engine::Log::SetConsoleEnabled(false);
    sinkId_ = Engine::Log::AddSink([this](const Engine::LogEntry& e) {
        std::lock_guard lock(mutex_);
        entries_.push_back(e);
    });
}

LogCapture::~LogCapture() {
    // Removed while the mutex and the entries still exist, because the sink uses both through
    // this.
    Engine::Log::RemoveSink(sinkId_);
    Engine::Log::SetConsoleEnabled(consoleWas_);
}

// Returns a copy, so the caller can walk it without the lock while logging goes on.
std::vector<Engine::LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::Messages(Engine::LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.level == level) out.push_back(e.message);
    return out;
}

// A case-sensitive substring search: "disk" matches "disk full" but not "Disk full".
bool LogCapture::Contains(Engine::LogLevel level, const std::string& text) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_)
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    return false;
}

std::size_t LogCapture::Count(Engine::LogLevel level, const std::string& text) const {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& e : entries_)
        if (e.level == level && e.message.find(text) != std::string::npos) ++count;
    return count;
}

std::size_t LogCapture::Count(Engine::LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& e : entries_)
        if (e.level == level) ++n;
    return n;
}

// The sink stays registered, so later lines are still collected.
void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace TestSupport
