#pragma once
// Registration: the start-up step that fills the registries the game reaches by name.
//
// Content names classes at run time (components and behaviours of the scenes, state behaviours of
// animator controllers, methods and members of scene events, converters, asset classes), so each
// of them must be in the reflection registry before the first scene is built. A registration run
// by a static initialiser is not enough: a static library's translation unit is linked only when
// some symbol of it is referenced, and a class reached only by name has none, so its registration
// would silently vanish from an optimised build. Instead each top folder of the game and each
// engine module that registers types has one registration function, and the program's entry
// point calls them in layer order:
//
//     void RegisterUiTypes() {
//         Engine::Registration registration("ui");
//         ENGINE_REGISTER(registration, QuitGamePopup);
//         ENGINE_REGISTER(registration, Vesk::BoostRow<Vesk::Booster>);
//         DescribeTutorialSteps();   // other registries: plain calls
//     }
//
// ENGINE_REGISTER adds the class described by its ENGINE_REFLECT block (the block's source file
// is linked because the call names it; the class must be complete, so include its header) and
// records the type as the block spells it, so that a check can compare the blocks in the sources
// with what the registration functions register.
//
// Contract:
// - Opening a registration whose name has run before throws std::logic_error: a function called
//   twice would register its types twice, which the reflection registry refuses as well.
// - HasRun(name) lets a composition root check that none of its registrations was left out.
// - Records live for the whole process, as the reflection registry does; thread-safe.
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/runtime/Reflection.h"

namespace Engine {

class Registration {
public:
    struct Reflected {
        std::string registration;  // the registration function's name
        std::string spelling;      // the type as written in ENGINE_REGISTER
        std::type_index type;
    };

    explicit Registration(std::string name);
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

    const std::string& Name() const { return name_; }

    template <class C>
    Registration& Reflect(std::string_view spelling) {
        Reflection::Register<C>();
        Record(spelling, typeid(C));
        return *this;
    }

    static bool HasRun(std::string_view name);
    // In the order they ran.
    static std::vector<std::string> Run();
    // Every type registered through ENGINE_REGISTER, in registration order.
    static std::vector<Reflected> ReflectedTypes();

private:
    void Record(std::string_view spelling, std::type_index type);

    std::string name_;
};

}  // namespace Engine

#define ENGINE_REGISTER(registration, ...) (registration).Reflect<__VA_ARGS__>(#__VA_ARGS__)
