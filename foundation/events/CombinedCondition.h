#pragma once
// Tolvane::CombinedCondition: folds the boolean votes of several parties into one AND or OR result
// and tells its listeners only when that result flips (whether any party still holds the room
// camera in a transition, for instance).
//
// Contract:
// - GetValue() (also the conversion to bool): defaultValue() while nobody has voted; with voters,
//   AND is true when every vote is true, OR when any vote is.
// - SetItem(voter, vote) records the voter's vote (adding the voter when new) and calls
//   OnValueChanged once when the result differs from the result before the vote; a vote that
//   leaves the result as it was notifies nobody. Item(voter) is the voter's vote, false for a
//   voter that never voted.
// - SetAll(b) gives every voter the vote b and notifies once when the result flips; with no voter
//   it changes nothing.
// - Voters are keyed by address and never removed: a party that goes away should vote false (AND:
//   true) first. The key is only compared, never followed.
// - The type may be changed at any time; it applies from the next read and notifies nobody.
// Main thread only.
#include <unordered_map>

#include "platform/runtime/Event.h"

namespace Tolvane {

class CombinedCondition {
public:
    enum class Type { AND = 0, OR = 1 };
    using Voter = const void*;

    CombinedCondition() = default;
    explicit CombinedCondition(bool def) : _defaultValue(def) {}

    bool defaultValue() const { return _defaultValue; }

    bool Item(Voter voter) const;
    void SetItem(Voter voter, bool vote);
    bool operator[](Voter voter) const { return Item(voter); }

    void SetAll(bool vote);

    bool GetValue() const;
    explicit operator bool() const { return GetValue(); }

    Type type = Type::AND;
    Engine::Event<> OnValueChanged;

private:
    bool _defaultValue = false;
    std::unordered_map<Voter, bool> dict;
};

}  // namespace Tolvane
