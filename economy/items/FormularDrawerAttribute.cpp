/*
 * Cuts formula text into tokens for an editor label. The constructor tokenizes at once, so a
 * malformed marker throws while the attribute is being built. Tokenize is a state machine that
 * reads each character once and drops none, so joining the tokens gives back the input.
 */
#include "economy/items/FormularDrawerAttribute.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

bool IsVariable(char c) {
    return std::find(FormularDrawerAttribute::variable_chars.begin(), FormularDrawerAttribute::variable_chars.end(), c) !=
           FormularDrawerAttribute::variable_chars.end();
}

// Looks at the first character only; IsStop later confirms the whole marker.
bool StartsStop(char c) {
    return std::any_of(FormularDrawerAttribute::stops.begin(), FormularDrawerAttribute::stops.end(),
                       [c](const std::string& stop) { return !stop.empty() && stop.front() == c; });
}

bool IsStop(const std::string& text) {
    return std::find(FormularDrawerAttribute::stops.begin(), FormularDrawerAttribute::stops.end(), text) !=
           FormularDrawerAttribute::stops.end();
}

}  // namespace

FormularDrawerAttribute::FormularDrawerAttribute(std::type_index parentType, std::string label, const std::string& formular,
                                                 bool lineBreak, int indent, float fixedWidth)
    : parentType(parentType),
      lineBreak(lineBreak),
      label(std::move(label)),
      fixedWidth(fixedWidth),
      indent(indent),
      tokens(Tokenize(formular)) {}

// For "2 * [F]c0", '2' enters Text, '[' emits "2 * " and enters Marker, ']' completes "[F]" and
// enters Field, and the final emit adds "[F]c0".
std::vector<std::string> FormularDrawerAttribute::Tokenize(const std::string& text) {
    enum class State { Start, Marker, Field, Text };
    std::vector<std::string> result;
    std::string buffer;
    State state = State::Start;
    const auto emit = [&] {
        result.push_back(buffer);
        buffer.clear();
    };
    for (char c : text) {
        switch (state) {
            case State::Start:
                buffer += c;
                state = StartsStop(c) ? State::Marker : State::Text;
                break;
            case State::Marker:
                if (!IsVariable(c)) throw std::invalid_argument(std::string("Invalid char ") + c);
                buffer += c;
                if (IsStop(buffer)) state = State::Field;
                break;
            case State::Field:
                if (IsVariable(c)) {
                    buffer += c;
                } else {
                    // The character that ends a field already belongs to the following text, so it
                    // starts the new buffer.
                    emit();
                    buffer += c;
                    state = State::Text;
                }
                break;
            case State::Text:
                if (StartsStop(c)) {
                    emit();
                    state = State::Marker;
                }
                buffer += c;
                break;
        }
    }
    // Flushes the token still being built. The buffer is empty here only for an empty formula,
    // which therefore yields one empty token.
    emit();
    return result;
}
