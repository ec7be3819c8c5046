#pragma once
// ArrayExtensions: random, seeded, clamped, wrapped and mirrored element access, safe lookups
// and lazy chunking over sequences, lists and dictionaries.
//
// A list is a sized random-access range (std::vector, std::array, a span, a C array); a sequence
// is any other range that can be enumerated more than once (an Engine::Enumerable, std::list,
// std::set ...). List forms index directly; sequence forms count, then skip. All randomness is
// the engine's global random source; the seeded forms use no random source at all.
//
// Contracts:
// - GetRandom picks index k from the integer draw in [0, count); an empty input gives the default
//   value without a draw.
// - GetClamped / GetRepeat / GetPingPong: on an empty list the computed index lies outside the
//   list and std::out_of_range propagates; the sequence forms give the default value instead.
//   GetRepeat wraps with MathUtils::Repeat (-1 is the last element); GetPingPong mirrors with
//   MathUtils::PingPong (positions 0 .. n-1, n-2 .. 0, 1 ...).
// - TryGet gives list[i] for 0 <= i < size, else the default given.
// - GetOrDefault / GetOrDefaultFunc look a key up in any map (find() or Find()); the function is
//   called only when the key is absent.
// - Seeded order: each element's seed text is seedFunc(item) when that gives a text, else the
//   decimal text of the element's hash code (with positions: seedFunc(item, index), else the
//   hash code text immediately followed by the index). Elements are sorted ascending (stable) by
//   StringUtils::FastHash of the seed text; the seeded GetRandom takes the first. Empty inputs
//   give the default value, or no sequence for the forms that return one.
// - RandomShuffle sorts (stably) by one uniform draw per element, drawn in element order when
//   called; the result is produced eagerly.
// - RatioOf = matches / count as a float (NaN for an empty sequence; no predicate matches none);
//   rounds >= 0 rounds it in double precision, halves to even; rounds above 15 is an argument
//   error (std::invalid_argument).
// - SplitEvery gives lazy chunks of `every` elements (1 when every < 2) that share one pass over
//   the source: each chunk yields the element under the shared cursor and advances it after each
//   element, so chunks must be read in order, each completely; an unread chunk leaves the next
//   one starting at the same element. Every enumeration of the outer sequence starts a new pass.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/math/MathUtils.h"
#include "foundation/text/StringUtils.h"
#include "platform/math/Random.h"
#include "platform/runtime/Enumerable.h"

namespace Tolvane {

namespace Detail {

template <class R>
concept ListLike = std::ranges::random_access_range<R> && std::ranges::sized_range<R>;

template <class R>
using ElementOf = std::remove_cvref_t<std::ranges::range_value_t<R>>;

// The decimal text of an element's hash code: std::hash where the type has one, else a hash of
// the object's bytes for plain value types such as the engine's vectors.
template <class T>
std::string HashCodeText(const T& value) {
    if constexpr (requires { std::hash<T>{}(value); }) {
        return std::to_string(std::hash<T>{}(value));
    } else {
        static_assert(std::is_trivially_copyable_v<T>, "seeded picks need std::hash or a plain value type");
        const std::string_view bytes(reinterpret_cast<const char*>(&value), sizeof(T));
        return std::to_string(std::hash<std::string_view>{}(bytes));
    }
}

template <class R>
std::size_t CountOf(const R& sequence) {
    if constexpr (std::ranges::sized_range<R>) {
        return static_cast<std::size_t>(std::ranges::size(sequence));
    } else {
        std::size_t n = 0;
        for (auto it = std::ranges::begin(sequence); it != std::ranges::end(sequence); ++it) ++n;
        return n;
    }
}

template <class R>
ElementOf<R> ElementAtOrDefault(const R& sequence, std::size_t k) {
    auto it = std::ranges::begin(sequence);
    const auto end = std::ranges::end(sequence);
    for (std::size_t skipped = 0; skipped < k && it != end; ++skipped) ++it;
    if (it == end) return ElementOf<R>{};
    return *it;
}

template <class L>
ElementOf<L> ListAt(const L& list, long long index) {
    const auto size = static_cast<long long>(std::ranges::size(list));
    if (index < 0 || index >= size) {
        throw std::out_of_range("index " + std::to_string(index) + " outside a list of " + std::to_string(size));
    }
    return *(std::ranges::begin(list) + static_cast<std::ptrdiff_t>(index));
}

template <class T>
std::vector<T> SortedBySeed(std::vector<std::pair<std::string, T>> keyed) {
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> out;
    out.reserve(keyed.size());
    for (auto& entry : keyed) out.push_back(std::move(entry.second));
    return out;
}

}  // namespace Detail

struct ArrayExtensions {
    template <class T>
    using SeedFunc = std::function<std::optional<std::string>(const T&)>;
    template <class T>
    using IndexedSeedFunc = std::function<std::optional<std::string>(const T&, int)>;

    template <std::ranges::input_range R>
    static Detail::ElementOf<R> GetRandom(const R& items) {
        const std::size_t count = Detail::CountOf(items);
        if (count == 0) return Detail::ElementOf<R>{};
        const int k = Engine::Random::Range(0, static_cast<int>(count));
        if constexpr (Detail::ListLike<R>) return Detail::ListAt(items, k);
        else return Detail::ElementAtOrDefault(items, static_cast<std::size_t>(k));
    }

    template <std::ranges::input_range R, class T = Detail::ElementOf<R>>
    static T GetRandom(const R& items, const SeedFunc<T>& seedFunc) {
        auto order = SeededShuffle(items, seedFunc);
        return order ? order->front() : T{};
    }

    template <std::ranges::input_range R, class T = Detail::ElementOf<R>>
    static T GetRandom(const R& items, const IndexedSeedFunc<T>& seedFunc) {
        std::vector<std::pair<std::string, T>> keyed;
        int index = 0;
        for (const auto& item : items) {
            std::optional<std::string> seed = seedFunc ? seedFunc(item, index) : std::nullopt;
            if (!seed) seed = Detail::HashCodeText<T>(item) + std::to_string(index);
            keyed.emplace_back(StringUtils::FastHash(*seed), item);
            ++index;
        }
        if (keyed.empty()) return T{};
        return Detail::SortedBySeed(std::move(keyed)).front();
    }

    template <std::ranges::input_range R, class T = Detail::ElementOf<R>>
    static std::optional<std::vector<T>> GetRandom(const R& items, int count, const SeedFunc<T>& seedFunc) {
        auto order = SeededShuffle(items, seedFunc);
        if (!order) return std::nullopt;
        order->resize(std::min(order->size(), static_cast<std::size_t>(std::max(count, 0))));
        return order;
    }

    template <std::ranges::input_range R, class T = Detail::ElementOf<R>>
    static std::optional<std::vector<T>> SeededShuffle(const R& items, const SeedFunc<T>& seedFunc = {}) {
        std::vector<std::pair<std::string, T>> keyed;
        for (const auto& item : items) {
            std::optional<std::string> seed = seedFunc ? seedFunc(item) : std::nullopt;
            if (!seed) seed = Detail::HashCodeText<T>(item);
            keyed.emplace_back(StringUtils::FastHash(*seed), item);
        }
        if (keyed.empty()) return std::nullopt;
        return Detail::SortedBySeed(std::move(keyed));
    }

    template <std::ranges::input_range R, class T = Detail::ElementOf<R>>
    static std::optional<std::vector<T>> RandomShuffle(const R& items) {
        std::vector<std::pair<float, T>> keyed;
        for (const auto& item : items) keyed.emplace_back(Engine::Random::value(), item);
        if (keyed.empty()) return std::nullopt;
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        out.reserve(keyed.size());
        for (auto& entry : keyed) out.push_back(std::move(entry.second));
        return out;
    }

    template <std::ranges::input_range R>
    static Detail::ElementOf<R> GetClamped(const R& items, int i) {
        if constexpr (Detail::ListLike<R>) {
            // An empty list clamps to an index outside it, and the list's range error propagates.
            const auto last = static_cast<long long>(std::ranges::size(items)) - 1;
            return Detail::ListAt(items, ClampIndex(i, last));
        } else {
            const std::size_t count = Detail::CountOf(items);
            if (count == 0) return Detail::ElementOf<R>{};
            return Detail::ElementAtOrDefault(items, static_cast<std::size_t>(ClampIndex(i, static_cast<long long>(count) - 1)));
        }
    }

    template <std::ranges::input_range R>
    static Detail::ElementOf<R> GetRepeat(const R& items, int i) {
        const std::size_t count = Detail::CountOf(items);
        const int index = MathUtils::Repeat(i, static_cast<int>(count));
        if constexpr (Detail::ListLike<R>) {
            return Detail::ListAt(items, index);
        } else {
            if (count == 0) return Detail::ElementOf<R>{};
            return Detail::ElementAtOrDefault(items, static_cast<std::size_t>(index));
        }
    }

    template <std::ranges::input_range R>
    static Detail::ElementOf<R> GetPingPong(const R& items, int i) {
        const std::size_t count = Detail::CountOf(items);
        const int index = static_cast<int>(MathUtils::PingPong(static_cast<float>(i), static_cast<int>(count) - 1));
        if constexpr (Detail::ListLike<R>) {
            return Detail::ListAt(items, index);
        } else {
            if (count == 0) return Detail::ElementOf<R>{};
            return Detail::ElementAtOrDefault(items, static_cast<std::size_t>(index));
        }
    }

    template <Detail::ListLike L>
    static Detail::ElementOf<L> TryGet(const L& list, int i, Detail::ElementOf<L> defaultVal = {}) {
        if (i < 0 || static_cast<std::size_t>(i) >= std::ranges::size(list)) return defaultVal;
        return Detail::ListAt(list, i);
    }

    template <class Map, class Key, class Value = typename Map::mapped_type>
    static Value GetOrDefault(const Map& dict, const Key& key, Value defaultOverride = Value{}) {
        if (const Value* found = Find(dict, key)) return *found;
        return defaultOverride;
    }

    template <class Map, class Key, class Value = typename Map::mapped_type>
    static Value GetOrDefaultFunc(const Map& dict, const Key& key, const std::function<Value()>& defaultFunc = {}) {
        if (const Value* found = Find(dict, key)) return *found;
        return defaultFunc ? defaultFunc() : Value{};
    }

    template <std::ranges::input_range R, class T = Detail::ElementOf<R>>
    static float RatioOf(const R& items, const std::function<bool(const T&)>& pred, int rounds = -1) {
        if (rounds > 15) throw std::invalid_argument("RatioOf: rounds must be at most 15");
        std::size_t total = 0;
        std::size_t matches = 0;
        for (const auto& item : items) {
            ++total;
            if (pred && pred(item)) ++matches;
        }
        const float ratio = static_cast<float>(matches) / static_cast<float>(total);
        if (rounds < 0) return ratio;
        const double scale = std::pow(10.0, rounds);
        return static_cast<float>(std::nearbyint(static_cast<double>(ratio) * scale) / scale);
    }

    template <class T>
    static Engine::Enumerable<Engine::Enumerable<T>> SplitEvery(Engine::Enumerable<T> source, int every) {
        const int size = every < 2 ? 1 : every;
        return Engine::Enumerable<Engine::Enumerable<T>>([source, size] {
            struct Pass {
                Engine::Enumerator<T> cursor;
                bool started = false;
                bool hasCurrent = false;
            };
            auto pass = std::make_shared<Pass>(Pass{source.GetEnumerator()});
            return Engine::Enumerator<Engine::Enumerable<T>>([pass, size]() -> std::optional<Engine::Enumerable<T>> {
                if (!pass->started) {
                    pass->started = true;
                    pass->hasCurrent = pass->cursor.MoveNext();
                }
                if (!pass->hasCurrent) return std::nullopt;
                return Engine::Enumerable<T>([pass, size] {
                    int yielded = 0;
                    return Engine::Enumerator<T>([pass, size, yielded]() mutable -> std::optional<T> {
                        if (yielded >= size || !pass->hasCurrent) return std::nullopt;
                        T value = pass->cursor.Current();
                        ++yielded;
                        pass->hasCurrent = pass->cursor.MoveNext();
                        return value;
                    });
                });
            });
        });
    }

    template <std::ranges::input_range R, class T = Detail::ElementOf<R>>
        requires(!std::is_same_v<std::remove_cvref_t<R>, Engine::Enumerable<T>>)
    static Engine::Enumerable<Engine::Enumerable<T>> SplitEvery(const R& items, int every) {
        return SplitEvery(Engine::Enumerable<T>::FromRange(items), every);
    }

private:
    static long long ClampIndex(long long i, long long last) {
        if (i < 0) return 0;
        if (i > last) return last;
        return i;
    }

    template <class Map, class Key>
    static const typename Map::mapped_type* Find(const Map& dict, const Key& key) {
        if constexpr (requires { dict.Find(key); }) {
            return dict.Find(key);
        } else {
            const auto it = dict.find(key);
            return it == dict.end() ? nullptr : &it->second;
        }
    }
};

}  // namespace Tolvane
