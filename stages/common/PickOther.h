#pragma once
// PickOther(list, current): a uniform pick among the elements that differ from `current`; none
// when no element differs (an empty list, one element, or all equal to it). Never throws and
// never retries draws.
#include <iterator>
#include <optional>
#include <vector>

#include "platform/math/Random.h"

template <class C, class E>
auto PickOther(const C& list, const E& current) -> std::optional<std::remove_cvref_t<decltype(*std::begin(list))>> {
    std::vector<const std::remove_cvref_t<decltype(*std::begin(list))>*> others;
    for (const auto& element : list) {
        if (!(element == current)) others.push_back(&element);
    }
    if (others.empty()) return std::nullopt;
    return *others[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(others.size())))];
}
