/*
 * Keeps one process-wide list of owners and mirrors whether a live one is in it onto the object
 * each enabled component points to. The static calls edit the list, then raise the shared event;
 * enabled components hear it and set their object again in Refresh. The death of an owner raises
 * nothing by itself, so the object on screen follows at the next request call or enable.
 */
#include "ui/main/UIBlocker.h"

#include <algorithm>
#include <vector>

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(UIBlocker) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(blocker);
}

namespace {

struct Requests {
    std::vector<Engine::Ref<Engine::Object>> owners;
    Engine::Event<> changed;
};

Requests& State() {
    static Requests requests;
    return requests;
}

void DropDeadOwners(std::vector<Engine::Ref<Engine::Object>>& owners) {
    std::erase_if(owners, [](const Engine::Ref<Engine::Object>& owner) { return !owner; });
}

}  // namespace

void UIBlocker::AddRequest(const Engine::Object* owner) {
    if (!owner) return;
    Requests& state = State();
    DropDeadOwners(state.owners);
    Engine::Ref<Engine::Object> ref(const_cast<Engine::Object*>(owner));
    if (std::find(state.owners.begin(), state.owners.end(), ref) == state.owners.end())
        state.owners.push_back(ref);
    state.changed.Invoke();
}

void UIBlocker::RemoveRequest(const Engine::Object* owner) {
    Requests& state = State();
    // A null owner takes nothing out, yet the call still purges dead owners and refreshes the
    // listeners.
    if (owner) {
        Engine::Ref<Engine::Object> ref(const_cast<Engine::Object*>(owner));
        std::erase(state.owners, ref);
    }
    DropDeadOwners(state.owners);
    state.changed.Invoke();
}

void UIBlocker::ClearRequests() {
    State().owners.clear();
    State().changed.Invoke();
}

bool UIBlocker::IsBlocking() {
    const auto& owners = State().owners;
    return std::any_of(owners.begin(), owners.end(),
                       [](const Engine::Ref<Engine::Object>& owner) { return bool(owner); });
}

void UIBlocker::OnEnable() {
    // Removing first keeps a single subscription even if this runs twice without OnDisable
    // between.
    State().changed.Remove<&UIBlocker::Refresh>(this);
    State().changed.Add<&UIBlocker::Refresh>(this);
    Refresh();
}

void UIBlocker::OnDisable() {
    State().changed.Remove<&UIBlocker::Refresh>(this);
}

void UIBlocker::Refresh() {
    if (Engine::SceneObject* object = blocker.Get()) object->SetActive(IsBlocking());
}
