#pragma once
// The engine's log: three channels, an optional context object, and pluggable sinks.
//
// Thread-safe: lines may come from worker threads (the clock synchronisation), so every sink is
// called under one lock, one whole line at a time. The console sink is installed by default;
// tests add a capture sink (tests/support/LogCapture.h) to read what was logged. Bytes of a message
// or context that are not well-formed UTF-8 reach every sink escaped as "\xNN".
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

// The text of a level as the console shows it: "Info", "Warning", "Error".
std::string_view LogLevelName(LogLevel level);

// Anything that can be named as the context of a log line. Engine objects implement it with
// "name (Full.Type)"; the log never keeps the pointer beyond the call.
class ILogContext {
public:
    virtual ~ILogContext() = default;
    virtual std::string LogContextText() const = 0;
};

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    std::string context;  // empty when the line has no context object
    std::uint64_t threadId = 0;
};

using LogSink = std::function<void(const LogEntry&)>;

namespace Log {

void Info(std::string_view message, const ILogContext* context = nullptr);
void Warning(std::string_view message, const ILogContext* context = nullptr);
void Error(std::string_view message, const ILogContext* context = nullptr);
void Write(LogLevel level, std::string_view message, const ILogContext* context = nullptr);

// Sinks are identified by the id returned from AddSink.
int AddSink(LogSink sink);
void RemoveSink(int id);

// The console sink writes info lines to stdout and warnings and errors to stderr.
void SetConsoleEnabled(bool enabled);
bool ConsoleEnabled();

// Lines at error level since the start or the last ResetErrorLines: their number, and the first
// kKeptErrorLines of them as the console shows them ("message [context]"), so that a run that
// must log none can name what it logged.
inline constexpr std::size_t kKeptErrorLines = 50;
std::size_t ErrorLineCount();
std::vector<std::string> ErrorLines();
void ResetErrorLines();

}  // namespace Log

// A small, stable number for the calling thread (1 for the first thread that asks, then 2, ...),
// and a name that threads may set for themselves ("main" is set by the engine for its thread).
std::uint64_t CurrentThreadId();
std::string CurrentThreadName();
void SetCurrentThreadName(std::string name);

}  // namespace Engine
