#include "platform/runtime/Format.h"

#include <memory>
#include <mutex>
#include <utility>

namespace Engine {

namespace {

std::mutex& LookupMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const EnumNameLookup>& LookupStorage() {
    static std::shared_ptr<const EnumNameLookup> lookup;
    return lookup;
}

// Both limits keep a malformed or hostile format from asking for a huge allocation.
constexpr int kMaxIndex = 1'000'000;
constexpr int kMaxAlignment = 1'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads decimal digits at `i` (at least one) into `value`; false when there are none or the
// number reaches `limit`.
bool ReadNumber(std::string_view text, std::size_t& i, int limit, int& value) {
    if (i >= text.size() || !IsDigit(text[i])) {
        return false;
    }
    value = 0;
    while (i < text.size() && IsDigit(text[i])) {
        value = value * 10 + (text[i] - '0');
        if (value >= limit) {
            return false;
        }
        ++i;
    }
    return true;
}

void SkipSpaces(std::string_view text, std::size_t& i) {
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

}  // namespace

void SetEnumNameLookup(EnumNameLookup lookup) {
    auto stored = lookup ? std::make_shared<const EnumNameLookup>(std::move(lookup)) : nullptr;
    std::lock_guard lock(LookupMutex());
    LookupStorage() = std::move(stored);
}

std::optional<std::string> LookUpEnumName(std::type_index enumType, std::int64_t value) {
    std::shared_ptr<const EnumNameLookup> lookup;
    {
        std::lock_guard lock(LookupMutex());
        lookup = LookupStorage();
    }
    if (!lookup) {
        return std::nullopt;
    }
    return (*lookup)(enumType, value);
}

namespace Detail {

std::string FormatComposite(std::string_view format, const FormatContext& context,
                            std::span<const FormatArgument> arguments) {
    std::string out;
    // A format whose own text is past the string's inline storage makes a heap text anyway: room
    // for it and the arguments at once saves regrowing. Short formats reserve nothing, so that a
    // short text never leaves the string's own storage.
    if (format.size() > out.capacity()) {
        out.reserve(format.size() + 16 * arguments.size());
    }
    FormatCompositeTo(out, format, context, arguments);
    return out;
}

// Builds straight into `out`, so that a kept string is refilled within its capacity.
void FormatCompositeTo(std::string& out, std::string_view format, const FormatContext& context,
                       std::span<const FormatArgument> arguments) {
    out.clear();
    const auto malformed = [&]() { out.assign(format); };
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            return malformed();
        }
        if (c != '{') {
            // The literal run up to the next brace in one piece.
            std::size_t end = format.find_first_of("{}", i);
            if (end == std::string_view::npos) end = format.size();
            out.append(format, i, end - i);
            i = end;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        ++i;
        int index = 0;
        if (!ReadNumber(format, i, kMaxIndex, index)) {
            return malformed();
        }
        SkipSpaces(format, i);
        int alignment = 0;
        if (i < format.size() && format[i] == ',') {
            ++i;
            SkipSpaces(format, i);
            bool left = false;
            if (i < format.size() && format[i] == '-') {
                left = true;
                ++i;
            }
            if (!ReadNumber(format, i, kMaxAlignment, alignment)) {
                return malformed();
            }
            if (left) {
                alignment = -alignment;
            }
            SkipSpaces(format, i);
        }
        std::string_view itemFormat;
        if (i < format.size() && format[i] == ':') {
            const std::size_t start = ++i;
            while (i < format.size() && format[i] != '}') {
                if (format[i] == '{') {
                    return malformed();
                }
                ++i;
            }
            itemFormat = format.substr(start, i - start);
        }
        if (i >= format.size() || format[i] != '}') {
            return malformed();
        }
        ++i;
        if (static_cast<std::size_t>(index) >= arguments.size()) {
            return malformed();
        }
        // The item's text goes straight to the end of `out`; padding is put around it afterwards.
        const std::size_t itemStart = out.size();
        const FormatArgument& argument = arguments[static_cast<std::size_t>(index)];
        if (!argument.append(out, argument.value, itemFormat, context)) {
            return malformed();
        }
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        const std::size_t length = CodePointCount(std::string_view(out).substr(itemStart));
        const std::size_t padding = width > length ? width - length : 0;
        if (alignment > 0) {
            out.insert(itemStart, padding, ' ');
        } else if (alignment < 0) {
            out.append(padding, ' ');
        }
    }
}

}  // namespace Detail

}  // namespace Engine
