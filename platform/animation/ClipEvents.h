#pragma once
// ClipEvents: the name table through which clip events reach component methods.
//
// A clip event names a method ("OnStep"); the animator calls every registered method of that name
// on every component of its own scene object whose type matches (in component order). Components
// register their receivers once, next to their definition:
//
//     static const bool registered = [] {
//         Engine::Animation::ClipEvents::Register<Footsteps>("OnStep", &Footsteps::OnStep);
//         return true;
//     }();
//
// A receiver takes nothing, a float, an int, a text or an engine object; it gets the matching
// parameter of the event. Registering a name twice for the same type adds a second receiver.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"

namespace Engine::Animation {

class ClipEvents {
public:
    ClipEvents() = delete;

    // Calls the receiver when the component is of its type, setting `matched` first.
    using Invoker = std::function<void(Component&, const AnimationEvent&, bool& matched)>;

    template <class T>
    static void Register(std::string name, void (T::*method)()) {
        Add(std::move(name), &Accepts<T>, [method](Component& c, const AnimationEvent&, bool& m) { Call<T>(c, m, [&](T& t) { (t.*method)(); }); });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(float)) {
        Add(std::move(name), &Accepts<T>, [method](Component& c, const AnimationEvent& e, bool& m) {
            Call<T>(c, m, [&](T& t) { (t.*method)(e.floatParameter); });
        });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(int)) {
        Add(std::move(name), &Accepts<T>, [method](Component& c, const AnimationEvent& e, bool& m) {
            Call<T>(c, m, [&](T& t) { (t.*method)(e.intParameter); });
        });
    }
    template <class T, class S>
        requires std::is_convertible_v<const std::string&, S>
    static void Register(std::string name, void (T::*method)(S)) {
        Add(std::move(name), &Accepts<T>, [method](Component& c, const AnimationEvent& e, bool& m) {
            Call<T>(c, m, [&](T& t) { (t.*method)(e.stringParameter); });
        });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(Object*)) {
        Add(std::move(name), &Accepts<T>, [method](Component& c, const AnimationEvent& e, bool& m) {
            Call<T>(c, m, [&](T& t) { (t.*method)(e.objectReferenceParameter.Get()); });
        });
    }

    // Delivers the event to the components of `object`; false when no receiver took it.
    // Receivers that throw are logged (with the component as context) and count as taken.
    static bool Dispatch(SceneObject& object, const AnimationEvent& event);
    // True when a receiver registered as `name` takes a component of `object`; calls nothing (for
    // tools that check the clips' wiring).
    static bool HasReceiver(SceneObject& object, std::string_view name);

private:
    template <class T, class F>
    static void Call(Component& c, bool& matched, F&& f) {
        T* typed = dynamic_cast<T*>(&c);
        if (!typed) return;
        matched = true;
        f(*typed);
    }
    template <class T>
    static bool Accepts(Component& c) {
        return dynamic_cast<T*>(&c) != nullptr;
    }
    static void Add(std::string name, bool (*accepts)(Component&), Invoker invoker);
};

}  // namespace Engine::Animation
