/*
 * Assembles the whole line in a local string, then hands it to exactly one sink.
 */
#include "foundation/logging/SuperLog.h"

namespace Tolvane {

void SuperLog::Log(std::string_view s, const Engine::ILogContext* context, std::optional<std::string_view> prefix,
                   std::optional<Engine::Color> prefixColor, const LogAction& logAction) {
    std::string text;
    if (prefix && !prefix->empty()) {
        if (prefixColor) {
            text = "<color=#" + Engine::ColorUtility::ToHtmlStringRGB(*prefixColor) + ">" + std::string(*prefix) +
                   ": </color>";
        } else {
            text = std::string(*prefix);
        }
    }
    text.append(s);
    if (logAction) {
        // The action gets only a view of this local string, so one that keeps the line must copy
        // it.
        logAction(text, context);
    } else {
        Engine::Log::Info(text, context);
    }
}

}  // namespace Tolvane
