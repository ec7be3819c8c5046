#pragma once
// Tolvane::EventDispatcher: the utility library's own bus with text keys, beside the game's
// EventType bus (EventDispatcher.h). One lazily made process-wide instance, which the engine's
// reset forgets.
//
// Contract:
// - AddListener(evt, action) appends the action to the key's handlers, making the entry; the same
//   action may be added twice and then runs twice.
// - RemoveListener(evt, action) removes one occurrence (the last one added); an entry left empty is
//   deleted.
// - RemoveAllListeners(caller, evt) removes every action whose target object is `caller` (a member
//   delegate's object, or a functor's owner pointer), from that key only or, without a key, from
//   every key; entries left empty are deleted.
// - Dispatch(evt, data) calls the key's actions in the order added, over a snapshot, when the key
//   has any; an action whose engine object has died (before or during the dispatch) is skipped.
//   Exceptions from actions reach the caller.
// Main thread only.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Any.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/GlobalState.h"

namespace Tolvane {

class EventDispatcher : public Engine::GlobalInstance<EventDispatcher> {
public:
    using Action = Engine::Delegate<void(const std::string&, const Engine::Any&)>;

    static EventDispatcher& Instance();

    void AddListener(const std::string& evt, const Action& action);
    void RemoveListener(const std::string& evt, const Action& action);
    void RemoveAllListeners(const void* caller, std::optional<std::string> evt = std::nullopt);
    void Dispatch(const std::string& evt, const Engine::Any& data = {});

    // How many actions the key has (0 when it has no entry).
    std::size_t ListenerCount(const std::string& evt) const;
    bool HasEntry(const std::string& evt) const { return dict.count(evt) != 0; }

private:
    friend class Engine::Global<EventDispatcher>;
    EventDispatcher() = default;

    std::map<std::string, std::vector<Action>, std::less<>> dict;
};

}  // namespace Tolvane
