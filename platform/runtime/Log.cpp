/*
 * Builds one LogEntry per line, writes it to the console and passes it to the registered sinks in
 * the order they were added. The console switch, the sinks and the error record live in one
 * LogState, read and changed under its mutex. Thread numbers and names are kept apart in
 * thread-local variables and need no lock.
 */
#include "platform/runtime/Log.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/ConsoleText.h"
#include "platform/runtime/Utf.h"

namespace Engine {

namespace {

// The id is what RemoveSink searches for, since std::function objects cannot be compared with each
// other.
struct SinkSlot {
    int id;
    LogSink sink;
};

struct LogState {
    std::mutex mutex;
    std::vector<SinkSlot> sinks;
    int nextId = 1;
    bool console = true;
    // Keeps counting after errorLines is full, so it can be larger than the number of kept lines.
    std::size_t errorCount = 0;
    std::vector<std::string> errorLines;
};

// A line as the console shows it: the message and, when there is one, its context.
std::string LineText(const LogEntry& entry) {
    if (entry.context.empty()) return entry.message;
    return entry.message + " [" + entry.context + "]";
}

LogState& State() {
    // Built on first use, which the language makes thread-safe, so code running during static
    // initialisation can log too.
    static LogState state;
    return state;
}

std::atomic<std::uint64_t> nextThreadId{1};
// 0 means that no number has been given yet; the counter starts at 1 for that reason.
thread_local std::uint64_t threadId = 0;
thread_local std::string threadName;

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    // Reached only by a value outside the enumerators, for example one cast from an integer.
    return "Info";
}

namespace Log {

void Write(LogLevel level, std::string_view message, const ILogContext* context) {
    // Lines carry outside text (file contents, names, parser messages quoting damaged bytes):
    // bytes that are not UTF-8 are shown escaped, so no sink receives text it cannot show.
    LogEntry entry{level, Utf::EscapeInvalidUtf8(message),
                   context ? Utf::EscapeInvalidUtf8(context->LogContextText()) : std::string(), CurrentThreadId()};
    // The entry is complete before the lock is taken, so LogContextText may itself log without
    // blocking on this mutex.
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (level == LogLevel::Error) {
        ++state.errorCount;
        if (state.errorLines.size() < kKeptErrorLines) state.errorLines.push_back(ConsoleText::Plain(LineText(entry)));
    }
    if (state.console) {
        FILE* out = level == LogLevel::Info ? stdout : stderr;
        // Rich-text tags read as colours on a terminal and vanish everywhere else; the sinks get
        // the line as written.
        const std::string text =
            ::isatty(::fileno(out)) ? ConsoleText::Ansi(entry.message) : ConsoleText::Plain(entry.message);
        if (entry.context.empty()) {
            std::fprintf(out, "%.*s\n", static_cast<int>(text.size()), text.data());
        } else {
            std::fprintf(out, "%.*s [%s]\n", static_cast<int>(text.size()), text.data(), entry.context.c_str());
        }
        // Flushed line by line, so the text is not left in the stdio buffer if the process ends
        // abruptly.
        std::fflush(out);
    }
    // Runs with the mutex held: a sink must not call back into Write, AddSink or the other
    // functions that lock it. The entry is a local, so a sink that needs it later has to copy it.
    for (auto& slot : state.sinks) slot.sink(entry);
}

void Info(std::string_view message, const ILogContext* context) { Write(LogLevel::Info, message, context); }
void Warning(std::string_view message, const ILogContext* context) { Write(LogLevel::Warning, message, context); }
void Error(std::string_view message, const ILogContext* context) { Write(LogLevel::Error, message, context); }

int AddSink(LogSink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.sinks.push_back({id, std::move(sink)});
    return id;
}

void RemoveSink(int id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // An unknown id removes nothing. Because sinks run under the same lock, the removed one is not
    // running in another thread once this returns.
    std::erase_if(state.sinks, [id](const SinkSlot& s) { return s.id == id; });
}

void SetConsoleEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.console = enabled;
}

bool ConsoleEnabled() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.console;
}

std::size_t ErrorLineCount() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.errorCount;
}

std::vector<std::string> ErrorLines() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.errorLines;
}

void ResetErrorLines() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.errorCount = 0;
    state.errorLines.clear();
}

}  // namespace Log

std::uint64_t CurrentThreadId() {
    if (threadId == 0) threadId = nextThreadId.fetch_add(1);
    return threadId;
}

std::string CurrentThreadName() { return threadName; }

void SetCurrentThreadName(std::string name) { threadName = std::move(name); }

}  // namespace Engine
