#pragma once
// Collects every log line written while it is alive; the console stays quiet meanwhile unless
// IDLE_TEST_LOG_CONSOLE is set, so that expected errors do not clutter test output.
#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/Log.h"

namespace TestSupport {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Engine::LogEntry> Entries() const;
    std::vector<std::string> Messages(Engine::LogLevel level) const;
    // True when some line of that level contains the text.
    bool Contains(Engine::LogLevel level, const std::string& text) const;
    std::size_t Count(Engine::LogLevel level) const;
    // The lines of that level that contain the text.
    std::size_t Count(Engine::LogLevel level, const std::string& text) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Engine::LogEntry> entries_;
    int sinkId_ = 0;
    bool consoleWas_ = true;
};

}  // namespace TestSupport
