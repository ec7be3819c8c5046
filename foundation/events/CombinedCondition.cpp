/*
 * Recomputes the AND or OR of the stored votes on each read; both setters compare the result
 * before and after writing to decide whether to notify.
 */
#include "foundation/events/CombinedCondition.h"

#include <algorithm>

namespace Tolvane {

bool CombinedCondition::Item(Voter voter) const {
    auto found = dict.find(voter);
    return found != dict.end() && found->second;
}

void CombinedCondition::SetItem(Voter voter, bool vote) {
    const bool before = GetValue();
    // Even a first vote can flip the result: under AND with a false default, a lone true vote
    // moves it from false to true.
    dict[voter] = vote;
    if (GetValue() != before) OnValueChanged.Invoke();
}

void CombinedCondition::SetAll(bool vote) {
    const bool before = GetValue();
    for (auto& entry : dict) entry.second = vote;
    if (GetValue() != before) OnValueChanged.Invoke();
}

bool CombinedCondition::GetValue() const {
    if (dict.empty()) return _defaultValue;
    auto isTrue = [](const auto& entry) { return entry.second; };
    if (type == Type::AND) return std::all_of(dict.begin(), dict.end(), isTrue);
    return std::any_of(dict.begin(), dict.end(), isTrue);
}

}  // namespace Tolvane
