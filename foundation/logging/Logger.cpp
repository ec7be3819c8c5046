/*
 * Hands finished lines to the engine log; formatting of tagged lines has already happened in the
 * header's templates. The long form splits by UTF-8 code points rather than bytes, so a cut never
 * lands inside a character's encoding.
 */
#include "foundation/logging/Logger.h"

#include <cstddef>

void Logger::Write(Engine::LogLevel level, const Engine::ILogContext* context, const std::string& line) {
    Engine::Log::Write(level, line, context);
}

void Logger::WriteThreadLine(const std::string& message) {
    // The message is passed as an argument, not joined to the format, so braces in it are not read
    // as placeholders.
    Engine::Log::Info(Engine::Format("[Thread {0} ({1})] {2}", Engine::CurrentThreadId(),
                                     Engine::CurrentThreadName(), message));
}

namespace {

// Byte offset of the code point with index `index`, or the text's size when it has fewer.
std::size_t OffsetOfCodePoint(std::string_view text, std::size_t index) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a code point and are not counted: "é" is two bytes
        // but one step.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (seen == index) return i;
        ++seen;
    }
    return text.size();
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

}  // namespace

void Logger::_LongLog(std::string_view tag, std::string_view message) {
    constexpr std::size_t piece = 1000;
    const std::size_t length = CodePointCount(message);
    const std::string prefix = "[" + std::string(tag) + "] ";
    // A message of 2,500 code points gives i = 0, 1, 2 and pieces of 1,000, 1,000 and 500; the
    // last end offset falls back to the text's size.
    for (std::size_t i = 0; i <= length / piece; ++i) {
        const std::size_t begin = OffsetOfCodePoint(message, i * piece);
        const std::size_t end = OffsetOfCodePoint(message, (i + 1) * piece);
        Engine::Log::Info(prefix + std::string(message.substr(begin, end - begin)));
    }
}
