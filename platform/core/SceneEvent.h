#pragma once
// SceneEvent<Args...>: an event that scene builders wire to handlers by target object and
// method name, and that code can subscribe to as well. Zero to three arguments.
//
// Bound handlers (Bind(target, "Method") and Bind(target, "Method", argument)):
// - The method is looked up by name in the reflection registry on the target's class (its most
//   derived registered class, then its bases) at the first invoke, and the lookup is kept. What
//   a binding can call, first match wins in this order:
//   1. with a bound argument: a one-parameter method, or a writable property, of exactly the
//      argument's type; the event's own arguments are not passed;
//   2. a method registered with SceneMethod (below) whose parameters are the event's arguments;
//   3. for a one-argument event: a one-parameter method, or a writable property, of exactly the
//      argument's (decayed) type;
//   4. a method without parameters (the event's arguments are not passed).
// - A target whose class is not registered, a name no class of the target declares, or members
//   of that name that none of the rules fits are reported once per binding on the error channel
//   (naming the target and the method, with the target as context); the binding is then skipped.
//   A binding made without a target is reported the same way. A target that has been destroyed
//   is skipped silently.
// - Methods of several parameters are registered next to the class's other members with
//   SceneMethod, since reflected methods take at most one argument:
//       ENGINE_REFLECT(Stage) { Engine::SceneMethod<&Stage::OnStateEnter>(reflect, "OnStateEnter"); }
//
// Code listeners (AddListener / RemoveListener / RemoveAllListeners) are delegates with identity
// (platform/runtime/Delegate.h): the same handler may be added twice and then runs twice;
// RemoveListener takes away every occurrence of an equal handler; RemoveAllListeners removes the
// code listeners only, never the bound handlers.
//
// Invoke runs the bound handlers first, then the code listeners, each in the order added, over
// the lists as they were when the invocation began; a code listener whose engine object has died
// (before the invocation or during it) is skipped, as in Event. Raising an event without handlers does
// nothing. An exception thrown by a handler leaves the invocation and reaches the caller.
//
// Copying (which Instantiate does with the components that hold events) copies the bound
// handlers only: their targets are Refs, so targets inside a cloned hierarchy point at the clones
// afterwards, as every other Ref does. Code listeners stay with the event they were added to,
// because they name the objects of the code that added them.
//
// Handlers() lists the bound handlers as wired (target, method, bound argument) with what a call
// would report about each, without calling or resolving anything: for tools that check the wiring.
//
// Main thread only.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Any.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/TypeName.h"

namespace Engine {

// What a SceneMethod adapter receives: the target and the event's arguments, packed as
// std::tuple<decayed argument types...>.
struct SceneCall {
    Object* target = nullptr;
    const void* arguments = nullptr;
};

// The marker that SceneMethod puts on its adapter: the packed argument type it expects.
struct SceneMethodArguments {
    std::type_index packed;
};

// One bound handler of a scene event as wired. `failure` is the message an invoke would report
// (empty when the handler resolves, and for a target that has been destroyed since, which an
// invoke skips silently).
struct SceneHandler {
    Ref<Object> target;
    std::string method;
    bool hasArgument = false;
    std::string argumentType;  // the bound argument's type name, empty without one
    std::string failure;
};

namespace Detail {

enum class SceneBindingMode { Unresolved, Failed, FixedArgument, Packed, EventArgument, NoArgument };

struct SceneBinding {
    SceneBinding(Ref<Object> target, std::string method, Any argument, bool hasArgument)
        : target(std::move(target)), method(std::move(method)), argument(std::move(argument)),
          hasArgument(hasArgument) {}
    // A copy is resolved afresh: it may point at another object after clone remapping.
    SceneBinding(const SceneBinding& other)
        : target(other.target), method(other.method), argument(other.argument), hasArgument(other.hasArgument) {}
    SceneBinding& operator=(const SceneBinding&) = delete;

    Ref<Object> target;
    std::string method;
    Any argument;
    bool hasArgument = false;

    SceneBindingMode mode = SceneBindingMode::Unresolved;
    std::type_index resolvedFor = typeid(void);
    const MemberInfo* member = nullptr;
    bool reported = false;
};

// The shape of the event, for the lookup and its messages.
struct SceneEventShape {
    std::type_index packed;
    std::type_index single;  // the one argument's type; typeid(void) unless one argument
    std::string (*describe)();
};

// The live target with binding.member and binding.mode set, or null when the binding is to be
// skipped (destroyed target, or a failure reported once).
Object* PrepareSceneBinding(SceneBinding& binding, const SceneEventShape& shape);
// The binding as wired, with the failure a call would report; changes nothing.
SceneHandler DescribeSceneBinding(const SceneBinding& binding, const SceneEventShape& shape);

template <class... A>
std::string DescribeArguments() {
    std::string text = "(";
    bool first = true;
    ((text += (first ? "" : ", ") + TypeName<std::decay_t<A>>(), first = false), ...);
    return text + ")";
}

template <class M>
struct SceneMethodTraits;
#define ENGINE_SCENE_METHOD_TRAITS(QUALIFIERS)              \
    template <class R, class C, class... A>                 \
    struct SceneMethodTraits<R (C::*)(A...) QUALIFIERS> {   \
        using Class = C;                                    \
        using Packed = std::tuple<std::decay_t<A>...>;      \
        static constexpr bool byValueOrConst =              \
            ((!std::is_lvalue_reference_v<A> || std::is_const_v<std::remove_reference_t<A>>) && ...); \
    };
ENGINE_SCENE_METHOD_TRAITS()
ENGINE_SCENE_METHOD_TRAITS(const)
ENGINE_SCENE_METHOD_TRAITS(noexcept)
ENGINE_SCENE_METHOD_TRAITS(const noexcept)
#undef ENGINE_SCENE_METHOD_TRAITS

template <auto Method>
void SceneMethodAdapter(const SceneCall& call) {
    using Traits = SceneMethodTraits<decltype(Method)>;
    auto* object = dynamic_cast<typename Traits::Class*>(call.target);
    if (!object || !call.arguments) throw std::logic_error("SceneMethod called without a matching target");
    const auto& arguments = *static_cast<const typename Traits::Packed*>(call.arguments);
    std::apply([object](const auto&... values) { (object->*Method)(values...); }, arguments);
}

}  // namespace Detail

// Registers `Method` (any number of parameters, taken by value or const reference) under `name`
// so that scene events with exactly those argument types can call it.
template <auto Method, class C>
MemberBuilder<C> SceneMethod(ClassBuilder<C>& reflect, std::string name) {
    using Traits = Detail::SceneMethodTraits<decltype(Method)>;
    static_assert(std::is_base_of_v<typename Traits::Class, C>, "the method must belong to C or a base");
    static_assert(Traits::byValueOrConst, "scene methods take their parameters by value or const reference");
    return reflect.Method(std::move(name), &Detail::SceneMethodAdapter<Method>)
        .Mark(SceneMethodArguments{typeid(typename Traits::Packed)});
}

template <class... Args>
class SceneEvent {
    static_assert(sizeof...(Args) <= 3, "scene events carry at most three arguments");

public:
    using Handler = Delegate<void(Args...)>;

    SceneEvent() = default;
    SceneEvent(const SceneEvent& other) : bound_(CopyBindings(other.bound_)) {}
    SceneEvent(SceneEvent&&) noexcept = default;
    SceneEvent& operator=(const SceneEvent& other) {
        if (this != &other) bound_ = CopyBindings(other.bound_);
        listeners_.Clear();
        return *this;
    }
    SceneEvent& operator=(SceneEvent&&) noexcept = default;
    ~SceneEvent() = default;

    // Scene wiring: calls `method` on `target` (see the header comment for the matching rules).
    void Bind(const Ref<Object>& target, std::string method) {
        AddBinding(std::make_shared<Detail::SceneBinding>(target, std::move(method), Any(), false));
    }
    // The same with a fixed argument passed instead of the event's arguments.
    void Bind(const Ref<Object>& target, std::string method, Any argument) {
        AddBinding(std::make_shared<Detail::SceneBinding>(target, std::move(method), std::move(argument), true));
    }
    std::size_t BoundCount() const { return bound_ ? bound_->size() : 0; }
    // The bound handlers in the order bound (see SceneHandler).
    std::vector<SceneHandler> Handlers() const {
        std::vector<SceneHandler> handlers;
        if (!bound_) return handlers;
        for (const auto& binding : *bound_) handlers.push_back(Detail::DescribeSceneBinding(*binding, Shape()));
        return handlers;
    }

    void AddListener(Handler handler) { listeners_.Add(std::move(handler)); }
    template <auto Method, class C>
    void AddListener(C* object) {
        AddListener(Handler::template Bind<Method>(object));
    }
    template <class F>
    void AddListener(DelegateOwner owner, DelegateMethodKey method, F&& functor) {
        AddListener(Handler(owner, std::move(method), std::forward<F>(functor)));
    }

    // True when at least one listener was removed.
    bool RemoveListener(const Handler& handler) {
        bool removed = false;
        while (listeners_.Remove(handler)) removed = true;
        return removed;
    }
    template <auto Method, class C>
    bool RemoveListener(C* object) {
        return RemoveListener(Handler::template Bind<Method>(object));
    }
    bool RemoveListener(DelegateOwner owner, DelegateMethodKey method) {
        return RemoveListener(Handler(owner, std::move(method), [](Args...) {}));
    }
    void RemoveAllListeners() { listeners_.Clear(); }
    std::size_t ListenerCount() const { return listeners_.Count(); }

    void Invoke(Args... args) const {
        // Local copies keep this invocation's lists alive even if a handler changes or destroys
        // the event.
        std::shared_ptr<const Bindings> bound = bound_;
        const Event<Args...> listeners = listeners_;
        if (bound) {
            for (const auto& binding : *bound) CallBinding(*binding, args...);
        }
        listeners.Invoke(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    using Bindings = std::vector<std::shared_ptr<Detail::SceneBinding>>;
    using Packed = std::tuple<std::decay_t<Args>...>;

    static std::type_index SingleType() {
        if constexpr (sizeof...(Args) == 1) {
            return typeid(std::decay_t<std::tuple_element_t<0, std::tuple<Args...>>>);
        } else {
            return typeid(void);
        }
    }

    static std::shared_ptr<Bindings> CopyBindings(const std::shared_ptr<Bindings>& source) {
        if (!source) return nullptr;
        auto copy = std::make_shared<Bindings>();
        copy->reserve(source->size());
        for (const auto& binding : *source) copy->push_back(std::make_shared<Detail::SceneBinding>(*binding));
        return copy;
    }

    void AddBinding(std::shared_ptr<Detail::SceneBinding> binding) {
        // Copy on write: a running invocation keeps reading the list it started with.
        auto list = bound_ ? std::make_shared<Bindings>(*bound_) : std::make_shared<Bindings>();
        list->push_back(std::move(binding));
        bound_ = std::move(list);
    }

    static const Detail::SceneEventShape& Shape() {
        static const Detail::SceneEventShape shape{typeid(Packed), SingleType(), &Detail::DescribeArguments<Args...>};
        return shape;
    }

    static void CallBinding(Detail::SceneBinding& binding, Args... args) {
        Object* target = Detail::PrepareSceneBinding(binding, Shape());
        if (!target) return;
        const InstancePtr instance(target);
        const MemberInfo& member = *binding.member;
        switch (binding.mode) {
            case Detail::SceneBindingMode::FixedArgument:
                if (member.IsMethod()) {
                    member.Invoke(instance, binding.argument);
                } else {
                    member.SetValue(instance, binding.argument);
                }
                break;
            case Detail::SceneBindingMode::Packed: {
                const Packed packed{args...};
                member.Invoke(instance, Any(SceneCall{target, &packed}));
                break;
            }
            case Detail::SceneBindingMode::EventArgument:
                if constexpr (sizeof...(Args) == 1) {
                    const Any value{std::decay_t<Args>(args)...};
                    if (member.IsMethod()) {
                        member.Invoke(instance, value);
                    } else {
                        member.SetValue(instance, value);
                    }
                }
                break;
            case Detail::SceneBindingMode::NoArgument:
                member.Invoke(instance);
                break;
            default:
                break;
        }
    }

    std::shared_ptr<Bindings> bound_;
    Event<Args...> listeners_;
};

}  // namespace Engine
