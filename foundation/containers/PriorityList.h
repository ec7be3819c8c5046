#pragma once
// Vesk::PriorityList<T>: a list kept in ascending order by Add, where T compares itself with
// `int CompareTo(const T&) const` (negative, zero, positive) and equality is T's ==.
//
// The insertion rule is observable (it fixes the order in which the bus calls listeners):
// 1. an empty list, or an item lower than or equal to the first element: insert at the front;
// 2. else an item higher than or equal to the last element: append;
// 3. else binary search with lo = 0, hi = count - 1: while lo < hi - 1, mid = (lo + hi) / 2, and
//    hi = mid when the item is lower than or equal to data[mid], else lo = mid; insert at lo + 1.
// So equal items usually go in front of their equals (the newest first), except for a priority
// above the lowest present and not below the highest, which goes after its equals.
//
// Copy() is an independent list with the same items in the same order. Indexing out of range
// throws std::out_of_range.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vesk {

template <class T>
class PriorityList {
public:
    using const_iterator = typename std::vector<T>::const_iterator;

    void Add(T item) {
        if (data.empty() || item.CompareTo(data.front()) <= 0) {
            data.insert(data.begin(), std::move(item));
            return;
        }
        if (item.CompareTo(data.back()) >= 0) {
            data.push_back(std::move(item));
            return;
        }
        std::size_t lo = 0;
        std::size_t hi = data.size() - 1;
        while (lo + 1 < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (item.CompareTo(data[mid]) <= 0) {
                hi = mid;
            } else {
                lo = mid;
            }
        }
        data.insert(data.begin() + static_cast<std::ptrdiff_t>(lo + 1), std::move(item));
    }

    const T& operator[](std::size_t index) const { return data.at(index); }
    T& operator[](std::size_t index) { return data.at(index); }
    const T& Item(std::size_t index) const { return data.at(index); }

    void RemoveAt(std::size_t index) {
        if (index >= data.size()) throw std::out_of_range("PriorityList::RemoveAt: index out of range");
        data.erase(data.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Removes the first equal item; false when there is none.
    bool Remove(const T& item) {
        auto found = std::find(data.begin(), data.end(), item);
        if (found == data.end()) return false;
        data.erase(found);
        return true;
    }
    // Removes every matching item and tells how many went.
    template <class P>
    std::size_t RemoveAll(P predicate) {
        return static_cast<std::size_t>(std::erase_if(data, predicate));
    }

    bool Contains(const T& item) const { return std::find(data.begin(), data.end(), item) != data.end(); }
    template <class P>
    bool Exists(P predicate) const {
        return std::any_of(data.begin(), data.end(), predicate);
    }
    template <class P>
    std::optional<T> Find(P predicate) const {
        auto found = std::find_if(data.begin(), data.end(), predicate);
        return found == data.end() ? std::nullopt : std::optional<T>(*found);
    }
    template <class P>
    std::optional<T> FindLast(P predicate) const {
        auto found = std::find_if(data.rbegin(), data.rend(), predicate);
        return found == data.rend() ? std::nullopt : std::optional<T>(*found);
    }

    std::size_t Count() const { return data.size(); }
    PriorityList Copy() const { return *this; }
    void Clear() { data.clear(); }

    const_iterator begin() const { return data.begin(); }
    const_iterator end() const { return data.end(); }

    // Each item's text followed by a blank.
    std::string ToString() const {
        std::string text;
        for (const T& item : data) text.append(item.ToString()).append(" ");
        return text;
    }

    // True when every element is lower than or equal to the next.
    bool CheckConsistent() const {
        for (std::size_t i = 1; i < data.size(); ++i) {
            if (data[i - 1].CompareTo(data[i]) > 0) return false;
        }
        return true;
    }

private:
    std::vector<T> data;
};

}  // namespace Vesk
