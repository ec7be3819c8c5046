#pragma once
// DataTextFills: how the data conversion writes a value of a type from a higher folder with the
// format item's own format string ("{0:N0}" on a secured amount). The type's own header registers
// its fill once per process; DataConverter::Fill asks here for any class type it does not know, and
// a type without a fill is written as its default text. Registration happens during static
// initialisation, lookups on the main thread afterwards.
#include <string>
#include <string_view>
#include <typeindex>

namespace Engine {
class Any;
}

class DataTextFills {
public:
    // Writes format filled with data (which holds the registered type) into out, in place of what
    // out held (Engine::FormatTo does exactly that, keeping out's capacity).
    using Fill = void (*)(std::string& out, std::string_view format, const Engine::Any& data);

    DataTextFills() = delete;

    // Always true, so that a header can register through an inline variable. A second fill for
    // the same type replaces the first.
    static bool Register(std::type_index type, Fill fill);
    // The registered fill of the type, or null.
    static Fill Find(std::type_index type);
};
