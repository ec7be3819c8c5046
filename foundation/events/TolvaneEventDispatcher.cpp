/*
 * Keeps a map from text key to a list of delegates and runs a key's list when that key is
 * dispatched. Adding creates the entry and both removal paths erase it once its list is empty, so
 * an entry that exists has listeners. Dispatch works on a copy, so handlers may add or remove
 * while it runs.
 */
#include "foundation/events/TolvaneEventDispatcher.h"

#include <algorithm>
#include <cstdint>

namespace Tolvane {

namespace {

// Delegates of other kinds never match, so removal by caller leaves them in place.
bool TargetIs(const EventDispatcher::Action& action, const void* caller) {
    const auto& identity = action.Identity();
    const bool hasTarget = identity.kind == Engine::DelegateIdentity::Kind::Member ||
                           identity.kind == Engine::DelegateIdentity::Kind::OwnerPointer;
    return hasTarget && identity.target == reinterpret_cast<std::uintptr_t>(caller);
}

}  // namespace

EventDispatcher& EventDispatcher::Instance() {
    static Engine::Global<EventDispatcher> instance;
    return instance.Get();
}

void EventDispatcher::AddListener(const std::string& evt, const Action& action) {
    if (action.Empty()) return;
    dict[evt].push_back(action);
}

void EventDispatcher::RemoveListener(const std::string& evt, const Action& action) {
    auto found = dict.find(evt);
    if (found == dict.end()) return;
    auto& actions = found->second;
    auto last = std::find(actions.rbegin(), actions.rend(), action);
    // base() of a reverse iterator points one past its element, hence the extra step: for a match
    // at index 2, last.base() is index 3 and next(last).base() is index 2.
    if (last != actions.rend()) actions.erase(std::next(last).base());
    if (actions.empty()) dict.erase(found);
}

void EventDispatcher::RemoveAllListeners(const void* caller, std::optional<std::string> evt) {
    for (auto it = dict.begin(); it != dict.end();) {
        if (evt && it->first != *evt) {
            ++it;
            continue;
        }
        std::erase_if(it->second, [caller](const Action& a) { return TargetIs(a, caller); });
        // Erasing a map node invalidates its iterator, so the loop continues from the one erase
        // returns.
        it = it->second.empty() ? dict.erase(it) : std::next(it);
    }
}

void EventDispatcher::Dispatch(const std::string& evt, const Engine::Any& data) {
    auto found = dict.find(evt);
    if (found == dict.end()) return;
    const std::vector<Action> snapshot = found->second;
    for (const Action& action : snapshot) {
        if (action.TargetAlive()) action(evt, data);
    }
}

std::size_t EventDispatcher::ListenerCount(const std::string& evt) const {
    auto found = dict.find(evt);
    return found == dict.end() ? 0 : found->second.size();
}

}  // namespace Tolvane
