#pragma once
// Logger: the tagged log lines of the whole game, one line per event, "[" + tag + "] " + message.
//
// Contract:
// - The prefix is joined to the format before formatting, so the tag is part of the format text.
//   With arguments the line is composite-formatted ("{0}", "{1:0.#}", see platform/runtime/Format.h).
// - Logger never throws and keeps no state: a format given without arguments is written exactly as
//   it stands (braces included); a format that does not fit its arguments, or an argument whose text
//   fails, gives the line unformatted (prefix and format as they stand).
// - The generic forms take the tag from the full dotted type name of T ("Vesk.World", "Localizer").
// - The context forms link the line to an engine object (anything that is a log context).
// - ColorLog wraps the line in "<color=...>" rich-text tags; without a colour the colour is "green".
//   The explicit colour is passed as Logger::Color{"red"} so that it cannot be mistaken for a tag.
// - _Log and _Error are the verbose channel, switched off in this build: they write nothing.
// - _LongLog cuts a long message into pieces of 1,000 characters (code points), one line per piece,
//   for i = 0 .. length / 1000 inclusive; a length that is a multiple of 1,000 (empty included) ends
//   with a line that holds the prefix alone.
// - ThreadLog names the calling thread: "[Thread {0} ({1})] {2}" with the engine's thread number,
//   the thread's name (empty when unnamed) and the formatted message.
// Thread-safe: the clock synchronisation's worker logs through it too; the engine log serialises.
//
// TimerLogger.Log is a stub kept for its caller: it returns 1.0 and logs nothing.
#include <exception>
#include <string>
#include <string_view>

#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeName.h"

class Logger {
public:
    Logger() = delete;

    // The colour of a ColorLog line ("red", "#FF8800").
    struct Color {
        std::string_view value;
    };

    template <class... Args>
    static void Log(std::string_view tag, std::string_view format, const Args&... args) {
        Write(Engine::LogLevel::Info, nullptr, Line(tag, format, args...));
    }
    template <class... Args>
    static void Log(const Engine::ILogContext* context, std::string_view tag, std::string_view format,
                    const Args&... args) {
        Write(Engine::LogLevel::Info, context, Line(tag, format, args...));
    }
    template <class T, class... Args>
    static void Log(std::string_view format, const Args&... args) {
        Write(Engine::LogLevel::Info, nullptr, Line(Engine::TypeName<T>(), format, args...));
    }
    template <class T, class... Args>
    static void Log(const Engine::ILogContext* context, std::string_view format, const Args&... args) {
        Write(Engine::LogLevel::Info, context, Line(Engine::TypeName<T>(), format, args...));
    }

    template <class... Args>
    static void Error(std::string_view tag, std::string_view format, const Args&... args) {
        Write(Engine::LogLevel::Error, nullptr, Line(tag, format, args...));
    }
    template <class... Args>
    static void Error(const Engine::ILogContext* context, std::string_view tag, std::string_view format,
                      const Args&... args) {
        Write(Engine::LogLevel::Error, context, Line(tag, format, args...));
    }
    template <class T, class... Args>
    static void Error(std::string_view format, const Args&... args) {
        Write(Engine::LogLevel::Error, nullptr, Line(Engine::TypeName<T>(), format, args...));
    }
    template <class T, class... Args>
    static void Error(const Engine::ILogContext* context, std::string_view format, const Args&... args) {
        Write(Engine::LogLevel::Error, context, Line(Engine::TypeName<T>(), format, args...));
    }

    template <class... Args>
    static void ColorLog(Color color, std::string_view tag, std::string_view format, const Args&... args) {
        std::string text = "<color=";
        text.append(color.value).append(">[").append(tag).append("] ").append(format).append("</color>");
        Write(Engine::LogLevel::Info, nullptr, Formatted(text, args...));
    }
    template <class... Args>
    static void ColorLog(std::string_view tag, std::string_view format, const Args&... args) {
        ColorLog(Color{"green"}, tag, format, args...);
    }
    template <class T, class... Args>
    static void ColorLog(std::string_view format, const Args&... args) {
        ColorLog(Color{"green"}, Engine::TypeName<T>(), format, args...);
    }

    template <class... Args>
    static void _Log(std::string_view, std::string_view, const Args&...) {}
    template <class T, class... Args>
    static void _Log(std::string_view, const Args&...) {}
    template <class... Args>
    static void _Error(std::string_view, std::string_view, const Args&...) {}
    template <class T, class... Args>
    static void _Error(std::string_view, const Args&...) {}

    static void _LongLog(std::string_view tag, std::string_view message);

    template <class... Args>
    static void ThreadLog(std::string_view format, const Args&... args) {
        WriteThreadLine(Formatted(format, args...));
    }

    // The text of a line before it reaches the log: the prefix joined to the format, then
    // formatted. Exposed so that callers that build a line for another channel share the rules.
    template <class... Args>
    static std::string Line(std::string_view tag, std::string_view format, const Args&... args) {
        std::string text = "[";
        text.append(tag).append("] ").append(format);
        return Formatted(text, args...);
    }

private:
    template <class... Args>
    static std::string Formatted(std::string_view text, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return std::string(text);
        } else {
            try {
                return Engine::Format(text, args...);
            } catch (const std::exception&) {
                // A diagnostic line must never take the caller down with it.
                return std::string(text);
            }
        }
    }

    static void Write(Engine::LogLevel level, const Engine::ILogContext* context, const std::string& line);
    static void WriteThreadLine(const std::string& message);
};

class TimerLogger {
public:
    TimerLogger() = delete;

    template <class... Args>
    static double Log(std::string_view, const Args&...) {
        return 1.0;
    }
};
