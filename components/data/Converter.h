#pragma once
// Converter: the conversion an injector or a setter applies between a read value and a written one.
//
// By type: Bool and NotBool, Int, Long, Float, Double and Array follow the foundation's
// DataConverter rules (texts are parsed, a failure gives 0; nothing throws); String gives the
// value's text, and none stays none; Object gives the engine object that a Ref<Object>, an Object
// pointer or a scene object (Ref or pointer) names, as Ref<Object>, else none; None and any other type give the value unchanged.
#include <cstdint>

#include "platform/runtime/Any.h"

namespace Tolvane::DataArchitecture {

struct Converter {
    enum class Type : std::int32_t {
        None = 0,
        Bool = 100,
        NotBool = 101,
        Int = 200,
        Long = 210,
        Float = 300,
        Double = 310,
        String = 700,
        Object = 800,
        Array = 1000,
    };

    Type type = Type::None;

    Engine::Any Convert(const Engine::Any& from) const;
};

}  // namespace Tolvane::DataArchitecture
