#pragma once
// Vesk::PriorityEventDispatcher<K, T, C>: handlers registered per key with a priority, called in
// ascending priority with (key, data). K is the key, T the payload, C a default-constructible
// comparer giving both the hash (operator()(K)) and the equality (operator()(K, K)) of keys.
//
// Contract:
// - The key-to-listeners map is static, one per <K, T, C>; constructing an instance replaces it
//   with a new empty map. A key's list stays in the map once made, even when it becomes empty.
// - AddListener refuses a handler that is already registered for that key (same delegate
//   identity: same object and member, or same owner and method keys) with the warning
//   "PriorityEventDispatcher::AddListener : (<key name>, <handler text>) already added"; the first
//   registration keeps its priority. The same handler may be registered under other keys.
// - Order among equal priorities follows PriorityList's insertion rule (PriorityList.h).
// - Dispatch does nothing while Paused or when the key has no list; otherwise it calls the
//   handlers over a copy of the key's list: a listener removed during the dispatch is still called
//   if not yet reached, one added is first called by the next dispatch. A listener whose engine
//   object has died (before the dispatch or during it) is skipped.
// - Exceptions from handlers are not caught: the dispatch ends at once and the exception reaches
//   the caller; the registrations are unchanged.
// - RemoveListener removes every listener of that key with the same handler; unknown keys and
//   handlers change nothing and log nothing.
// Main thread only: events from other threads are posted to the main-thread queue first.
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "foundation/containers/PriorityList.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"

namespace Vesk {

template <class K, class T, class C>
class PriorityEventDispatcher {
public:
    using Handler = Engine::Delegate<void(K, const T&)>;

    class Listener {
    public:
        explicit Listener(Handler handler, int priority = 0) : handler_(std::move(handler)), priority_(priority) {}

        int Priority() const { return priority_; }
        void SetPriority(int priority) { priority_ = priority; }
        const Handler& GetHandler() const { return handler_; }

        int CompareTo(const Listener& other) const {
            return priority_ < other.priority_ ? -1 : (priority_ > other.priority_ ? 1 : 0);
        }
        bool Equals(const Listener& other) const { return handler_ == other.handler_; }
        bool operator==(const Listener& other) const { return Equals(other); }
        std::string ToString() const { return Engine::Format("[Listener: Priority={0}]", priority_); }

    private:
        Handler handler_;
        int priority_;
    };

    using Map = std::unordered_map<K, PriorityList<Listener>, C, C>;

    PriorityEventDispatcher() { NameToEvent() = Map(0, C(), C()); }
    virtual ~PriorityEventDispatcher() = default;
    PriorityEventDispatcher(const PriorityEventDispatcher&) = delete;
    PriorityEventDispatcher& operator=(const PriorityEventDispatcher&) = delete;

    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

    void AddListener(K key, const Handler& handler, int priority = 0) {
        auto found = NameToEvent().find(key);
        if (found != NameToEvent().end()) {
            if (found->second.Exists([&](const Listener& l) { return l.GetHandler() == handler; })) {
                Engine::Log::Warning(Engine::Format("PriorityEventDispatcher::AddListener : ({0}, {1}) already added",
                                                    KeyText(key), handler.ToString()));
                return;
            }
            found->second.Add(Listener(handler, priority));
            return;
        }
        PriorityList<Listener> list;
        list.Add(Listener(handler, priority));
        NameToEvent().emplace(key, std::move(list));
    }

    void RemoveListener(K key, const Handler& handler) {
        auto found = NameToEvent().find(key);
        if (found == NameToEvent().end()) return;
        found->second.RemoveAll([&](const Listener& l) { return l.GetHandler() == handler; });
    }

    void RemoveAllListeners() { NameToEvent().clear(); }

    void Dispatch(K key, const T& data) {
        if (paused_) return;
        auto found = NameToEvent().find(key);
        if (found == NameToEvent().end()) return;
        // The handlers may change the registrations (even clear the map) while we walk.
        const PriorityList<Listener> snapshot = found->second.Copy();
        for (const Listener& listener : snapshot) {
            if (listener.GetHandler().TargetAlive()) listener.GetHandler()(key, data);
        }
    }

    // The registrations of a key in call order, for inspection; null when the key has no list.
    const PriorityList<Listener>* ListenersOf(K key) const {
        auto found = NameToEvent().find(key);
        return found == NameToEvent().end() ? nullptr : &found->second;
    }

protected:
    static std::string KeyText(K key) {
        if constexpr (std::is_enum_v<K>) {
            return Engine::Enums::Text(key);
        } else {
            return Engine::Format("{0}", key);
        }
    }

private:
    // Function-local so that the map exists whenever the first dispatcher is made.
    static Map& NameToEvent() {
        static Map nameToEvent;
        return nameToEvent;
    }

    bool paused_ = false;
};

}  // namespace Vesk
