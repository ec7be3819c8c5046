#pragma once
// Tolvane::SuperLog: a log line with an optional prefix, optionally coloured, through a chosen
// log action.
//
// Log(s, context, prefix, prefixColor, logAction):
// - a prefix that is present and not empty goes directly before s, with no separator; with a
//   colour it becomes "<color=#RRGGBB>" + prefix + ": </color>" first (the colour's red, green and
//   blue as upper-case hexadecimal, alpha dropped);
// - the action is called once with (text, context); without one the engine's info log is used.
// Stateless and thread-safe as far as the action is.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/runtime/Log.h"

namespace Tolvane {

class SuperLog {
public:
    using LogAction = std::function<void(std::string_view text, const Engine::ILogContext* context)>;

    SuperLog() = delete;

    static void Log(std::string_view s, const Engine::ILogContext* context = nullptr,
                    std::optional<std::string_view> prefix = std::nullopt,
                    std::optional<Engine::Color> prefixColor = std::nullopt, const LogAction& logAction = nullptr);
};

}  // namespace Tolvane
