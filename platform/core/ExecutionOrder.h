#pragma once
// ExecutionOrder: the per-type priority that orders behaviours within every lifecycle phase.
//
// Lower runs first; a type that was never registered has 0; the priority belongs to the dynamic
// type exactly (a subclass does not inherit its base's priority). Within one priority the
// hierarchy order decides (see Behaviour.h). Registration survives ResetForTests: it describes
// code, not state. Changing a priority applies from the next phase on.
#include <typeindex>

namespace Engine {

class Behaviour;

class ExecutionOrder {
public:
    ExecutionOrder() = delete;

    static void Set(std::type_index type, int order);
    template <class T>
    static void Set(int order) {
        Set(std::type_index(typeid(T)), order);
    }
    static int Get(std::type_index type);
    static int Of(const Behaviour& behaviour);
};

}  // namespace Engine
