#pragma once
// A map that remembers insertion order: iteration visits entries in the order their keys were first
// added. Setting the value of a key that is already present keeps its place; removing a key and
// adding it again puts it at the end. Lookup, insertion and removal are O(1) on average (a hash
// index over a linked list of entries); references and iterators to entries stay valid until that
// entry is removed. Keys need std::hash and ==.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <list>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace Engine {

template <class K, class V, class Hash = std::hash<K>, class KeyEqual = std::equal_to<K>>
class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& e : entries) Set(e.first, e.second);
    }
    OrderedMap(const OrderedMap& other) {
        for (const auto& e : other.entries_) Set(e.first, e.second);
    }
    OrderedMap& operator=(const OrderedMap& other) {
        if (this != &other) {
            OrderedMap copy(other);
            swap(copy);
        }
        return *this;
    }
    // Moving a std::list keeps its nodes, so the index stays valid.
    OrderedMap(OrderedMap&&) noexcept = default;
    OrderedMap& operator=(OrderedMap&&) noexcept = default;

    void swap(OrderedMap& other) noexcept {
        entries_.swap(other.entries_);
        index_.swap(other.index_);
    }

    // Adds the key at the end, or replaces its value in place. True when the key was new.
    template <class U>
    bool Set(const K& key, U&& value) {
        auto found = index_.find(key);
        if (found != index_.end()) {
            found->second->second = std::forward<U>(value);
            return false;
        }
        Append(key, std::forward<U>(value));
        return true;
    }

    // Adds the key only when it is absent. True when it was added.
    template <class U>
    bool TryAdd(const K& key, U&& value) {
        if (index_.count(key) != 0) return false;
        Append(key, std::forward<U>(value));
        return true;
    }

    // The value of the key, added at the end with a default value when absent.
    V& operator[](const K& key) {
        auto found = index_.find(key);
        if (found != index_.end()) return found->second->second;
        return Append(key, V())->second;
    }

    // Throws std::out_of_range when the key is absent.
    V& at(const K& key) {
        auto* value = Find(key);
        if (!value) throw std::out_of_range("OrderedMap: key not found");
        return *value;
    }
    const V& at(const K& key) const { return const_cast<OrderedMap*>(this)->at(key); }

    // The value of the key, or null when absent.
    V* Find(const K& key) {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &found->second->second;
    }
    const V* Find(const K& key) const { return const_cast<OrderedMap*>(this)->Find(key); }

    bool Contains(const K& key) const { return index_.count(key) != 0; }

    // True when the key was present.
    bool Remove(const K& key) {
        auto found = index_.find(key);
        if (found == index_.end()) return false;
        entries_.erase(found->second);
        index_.erase(found);
        return true;
    }

    void Clear() {
        index_.clear();
        entries_.clear();
    }

    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries_ == b.entries_; }

private:
    template <class U>
    iterator Append(const K& key, U&& value) {
        entries_.emplace_back(key, std::forward<U>(value));
        auto last = std::prev(entries_.end());
        try {
            index_.emplace(key, last);
        } catch (...) {
            entries_.pop_back();
            throw;
        }
        return last;
    }

    std::list<value_type> entries_;
    std::unordered_map<K, iterator, Hash, KeyEqual> index_;
};

}  // namespace Engine
