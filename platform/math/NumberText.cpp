/*
 * Passes single numbers to the engine's FormatNumber and builds tuples from those same Number
 * overloads, so a component reads the same alone or in a tuple.
 */
#include "platform/math/NumberText.h"

#include "platform/runtime/NumberFormat.h"

namespace Engine::MathText {

namespace {

// The overload of Number follows T, so integers are never converted to float. An empty list gives
// "()".
template <class T>
std::string JoinedTuple(std::initializer_list<T> components, std::string_view format) {
    std::string text = "(";
    bool first = true;
    for (const T component : components) {
        if (!first) text += ", ";
        first = false;
        text += Number(component, format);
    }
    text += ")";
    return text;
}

}  // namespace

std::string Number(float value, std::string_view format) { return FormatNumber(value, format); }

std::string Number(int value, std::string_view format) { return FormatNumber(value, format); }

std::string Tuple(std::initializer_list<float> components, std::string_view format) {
    return JoinedTuple(components, format);
}

std::string Tuple(std::initializer_list<int> components, std::string_view format) {
    return JoinedTuple(components, format);
}

}  // namespace Engine::MathText
