/*
 * Keeps a process-wide table from event name to receivers, each pairing a type test with an
 * invoker. Add fills it on behalf of the Register templates. Dispatch and HasReceiver look a name
 * up under the mutex, release it, then try its receivers on the object's components; Dispatch
 * invokes them, while HasReceiver only runs the type tests.
 */
#include "platform/animation/ClipEvents.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/core/Lifecycle.h"
#include "platform/core/SceneObject.h"

namespace Engine::Animation {

namespace {

struct Receiver {
    bool (*accepts)(Component&);
    ClipEvents::Invoker invoke;
};

struct Table {
    std::mutex mutex;
    std::unordered_map<std::string, std::vector<Receiver>> byName;
};

// Built on first call, so a Register run from another file's static initialiser finds a
// constructed table.
Table& Receivers() {
    static Table table;
    return table;
}

}  // namespace

void ClipEvents::Add(std::string name, bool (*accepts)(Component&), Invoker invoker) {
    std::lock_guard lock(Receivers().mutex);
    Receivers().byName[std::move(name)].push_back({accepts, std::move(invoker)});
}

bool ClipEvents::HasReceiver(SceneObject& object, std::string_view name) {
    const std::vector<Receiver>* receivers = nullptr;
    {
        std::lock_guard lock(Receivers().mutex);
        auto it = Receivers().byName.find(std::string(name));
        if (it == Receivers().byName.end()) return false;
        receivers = &it->second;  // registrations only grow, at start-up
    }
    for (Component* component : object.GetComponents<Component>()) {
        // The name alone is not enough: with "OnStep" registered for one type, an object lacking
        // such a component yields false.
        for (const Receiver& receiver : *receivers) {
            if (receiver.accepts(*component)) return true;
        }
    }
    return false;
}

bool ClipEvents::Dispatch(SceneObject& object, const AnimationEvent& event) {
    const std::vector<Receiver>* invokers = nullptr;
    {
        std::lock_guard lock(Receivers().mutex);
        auto it = Receivers().byName.find(event.functionName);
        if (it == Receivers().byName.end()) return false;
        invokers = &it->second;  // registrations only grow, at start-up
    }
    bool taken = false;
    for (Component* component : object.GetComponents<Component>()) {
        for (const Receiver& receiver : *invokers) {
            Ref<Component> alive(component);
            // Leaves only this component's remaining receivers; the outer loop goes on to the next
            // component.
            if (!alive) break;
            bool matched = false;
            Engine::Detail::Guarded(component, event.functionName, [&] { receiver.invoke(*component, event, matched); });
            // A receiver that threw still matched its type: the log says what went wrong.
            if (matched) taken = true;
        }
    }
    return taken;
}

}  // namespace Engine::Animation
