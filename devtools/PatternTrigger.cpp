/*
 * Turns the pattern text into numbers on enabling, then compares the tail of the fed values with
 * them on each Feed. The parsed pattern and the collected inputs are the only state, and both
 * start afresh with every OnEnable.
 */
#include "devtools/PatternTrigger.h"

#include <algorithm>
#include <cstdint>

#include "foundation/logging/Logger.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Parse.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(PatternTrigger) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_SERIALIZE_FIELD(pattern);
    ENGINE_METHOD(Feed);
}

namespace {

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

void PatternTrigger::OnEnable() {
    inputs.clear();
    // Emptied first and filled only after the last piece has parsed, so the early return on a bad
    // piece leaves no half pattern behind.
    parsed.clear();
    std::vector<int> values;
    std::string_view rest = pattern;
    while (true) {
        const auto comma = rest.find(',');
        // Without a further comma the count is npos, and substr then takes the whole rest.
        const std::string piece = Trim(rest.substr(0, comma));
        if (!piece.empty()) {
            std::int32_t value = 0;
            if (!Engine::TryParseInt32(piece, value)) {
                Logger::Error<PatternTrigger>("PatternTrigger: invalid pattern '{0}'", pattern);
                return;
            }
            values.push_back(value);
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    parsed = std::move(values);
}

void PatternTrigger::Feed(int value) {
    inputs.push_back(value);
    // The size test also keeps the iterator arithmetic below inside the vector.
    if (parsed.empty() || inputs.size() < parsed.size()) return;
    // With pattern "1,2" and inputs 3, 1, 2 the comparison starts at the second input and matches.
    if (!std::equal(parsed.begin(), parsed.end(), inputs.end() - static_cast<std::ptrdiff_t>(parsed.size()))) return;
    // Emptied before the event, so values fed by a handler count towards the next match.
    inputs.clear();
    onTriggered.Invoke();
}
