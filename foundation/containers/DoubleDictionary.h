#pragma once
// DoubleDictionary<T1, T2, T3>: a two-level map, itself a map from T1 to inner maps from T2 to T3.
//
// - operator[](key1) answers the inner map, creating and storing an empty one when absent.
// - Get(key1, key2) reads through operator[]: an absent key2 is std::out_of_range, and an absent
//   key1 leaves an empty inner map behind. Set(key1, key2, value) stores, replacing an older value.
// - ContainsKey and TryGetValue create nothing.
#include <unordered_map>

namespace Tolvane {

template <class T1, class T2, class T3>
class DoubleDictionary : public std::unordered_map<T1, std::unordered_map<T2, T3>> {
public:
    using Inner = std::unordered_map<T2, T3>;

    T3& Get(const T1& key1, const T2& key2) { return (*this)[key1].at(key2); }
    void Set(const T1& key1, const T2& key2, T3 value) { (*this)[key1][key2] = std::move(value); }

    bool ContainsKey(const T1& key1, const T2& key2) const {
        const auto outer = this->find(key1);
        return outer != this->end() && outer->second.count(key2) != 0;
    }
    bool TryGetValue(const T1& key1, const T2& key2, T3& val) const {
        const auto outer = this->find(key1);
        if (outer != this->end()) {
            const auto inner = outer->second.find(key2);
            if (inner != outer->second.end()) {
                val = inner->second;
                return true;
            }
        }
        val = T3{};
        return false;
    }
};

}  // namespace Tolvane
