#pragma once
// SerializableDictionary<TKey, TValue>: a hash map whose whole table lives in plain fields (bucket
// heads, per-slot hash codes, chain links, keys and values, counters), so that a serialiser can
// store and restore it as it stands; nothing rebuilds the table after loading.
//
// Contracts:
// - Table sizes are primes from PrimeHelper; every constructor initialises the table (capacity 0
//   gives 3 slots). A negative capacity is std::out_of_range ("capacity").
// - Slots freed by Remove are reused first, most recently freed first; the table grows (to
//   ExpandPrime of the slot count) only when no slot is free. Enumeration, Keys, Values and CopyTo
//   visit live slots in slot order, so after adding A, B, C, removing B and adding D the order
//   is A, D, C.
// - Every change increments the version; an enumerator made before a change fails on its next
//   advance or reset with std::logic_error "Enumerator version {0} != Dictionary version {1}".
// - Add of a present key: std::invalid_argument "Key already exists: <key>"; reading an absent
//   key with operator[]: std::out_of_range with the key's text; a null key (pointer types):
//   std::invalid_argument "key".
// - CopyTo: an index below 0 or above the array's length is std::out_of_range
//   ("index = {0} array.Length = {1}"); too little room is std::invalid_argument with the
//   element count and array length.
// - Hash codes are the comparer's hash truncated to 32 bits with the sign bit cleared.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/utils/PrimeHelper.h"
#include "platform/runtime/Format.h"

namespace Tolvane {

// Key equality and hashing, the platform's default when none is given.
template <class K>
struct EqualityComparer {
    std::function<std::size_t(const K&)> hash = [](const K& k) { return std::hash<K>{}(k); };
    std::function<bool(const K&, const K&)> equals = [](const K& a, const K& b) { return a == b; };
};

template <class TKey, class TValue>
class SerializableDictionary {
public:
    using Pair = std::pair<TKey, TValue>;

    SerializableDictionary() : SerializableDictionary(0, EqualityComparer<TKey>{}) {}
    explicit SerializableDictionary(int capacity) : SerializableDictionary(capacity, EqualityComparer<TKey>{}) {}
    explicit SerializableDictionary(EqualityComparer<TKey> comparer) : SerializableDictionary(0, std::move(comparer)) {}
    SerializableDictionary(int capacity, EqualityComparer<TKey> comparer) : _Comparer(std::move(comparer)) {
        if (capacity < 0) throw std::out_of_range("capacity");
        Initialize(capacity);
    }
    template <class Map>
        requires requires(const Map& m) { m.begin()->first; m.size(); }
    explicit SerializableDictionary(const Map& dictionary, EqualityComparer<TKey> comparer = {})
        : SerializableDictionary(static_cast<int>(dictionary.size()), std::move(comparer)) {
        for (const auto& [key, value] : dictionary) Add(key, value);
    }

    int Count() const { return _Count - _FreeCount; }
    bool IsReadOnly() const { return false; }
    // The serialised table's size and change counter.
    int TableSize() const { return static_cast<int>(_Buckets.size()); }
    int Version() const { return _Version; }

    // operator[] reads (absent: std::out_of_range); Get(key, defaultValue) reads with a default; Set
    // writes, replacing a present value.
    const TValue& operator[](const TKey& key) const {
        const int slot = FindIndex(key);
        if (slot < 0) throw std::out_of_range(KeyText(key));
        return _Values[static_cast<std::size_t>(slot)];
    }
    TValue Get(const TKey& key, const TValue& defaultValue) const {
        const int slot = FindIndex(key);
        return slot < 0 ? defaultValue : _Values[static_cast<std::size_t>(slot)];
    }
    void Set(const TKey& key, const TValue& value) { Insert(key, value, false); }
    void Add(const TKey& key, const TValue& value) { Insert(key, value, true); }
    void Add(const Pair& pair) { Add(pair.first, pair.second); }

    bool ContainsKey(const TKey& key) const { return FindIndex(key) >= 0; }
    bool ContainsValue(const TValue& value) const {
        for (int i = 0; i < _Count; ++i) {
            if (_HashCodes[static_cast<std::size_t>(i)] >= 0 && _Values[static_cast<std::size_t>(i)] == value) return true;
        }
        return false;
    }
    bool Contains(const Pair& pair) const {
        const int slot = FindIndex(pair.first);
        return slot >= 0 && _Values[static_cast<std::size_t>(slot)] == pair.second;
    }
    bool TryGetValue(const TKey& key, TValue& value) const {
        const int slot = FindIndex(key);
        value = slot < 0 ? TValue{} : _Values[static_cast<std::size_t>(slot)];
        return slot >= 0;
    }

    bool Remove(const TKey& key) {
        CheckKey(key);
        if (_Buckets.empty()) return false;
        const int hash = HashOf(key);
        const std::size_t bucket = static_cast<std::size_t>(hash) % _Buckets.size();
        int previous = -1;
        for (int i = _Buckets[bucket]; i >= 0; previous = i, i = _Next[static_cast<std::size_t>(i)]) {
            const auto slot = static_cast<std::size_t>(i);
            if (_HashCodes[slot] == hash && _Comparer.equals(_Keys[slot], key)) {
                if (previous < 0) _Buckets[bucket] = _Next[slot];
                else _Next[static_cast<std::size_t>(previous)] = _Next[slot];
                _HashCodes[slot] = -1;
                _Next[slot] = _FreeList;
                _Keys[slot] = TKey{};
                _Values[slot] = TValue{};
                _FreeList = i;
                ++_FreeCount;
                ++_Version;
                return true;
            }
        }
        return false;
    }
    // Removes the key's entry whatever its value.
    bool Remove(const Pair& pair) { return Remove(pair.first); }

    void Clear() {
        if (_Count <= 0) return;
        std::fill(_Buckets.begin(), _Buckets.end(), -1);
        for (int i = 0; i < _Count; ++i) {
            const auto slot = static_cast<std::size_t>(i);
            _HashCodes[slot] = -1;
            _Next[slot] = -1;
            _Keys[slot] = TKey{};
            _Values[slot] = TValue{};
        }
        _Count = 0;
        _FreeCount = 0;
        _FreeList = -1;
        ++_Version;
    }

    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        for (int i = 0; i < _Count; ++i) {
            if (_HashCodes[static_cast<std::size_t>(i)] >= 0) keys.push_back(_Keys[static_cast<std::size_t>(i)]);
        }
        return keys;
    }
    std::vector<TValue> Values() const {
        std::vector<TValue> values;
        for (int i = 0; i < _Count; ++i) {
            if (_HashCodes[static_cast<std::size_t>(i)] >= 0) values.push_back(_Values[static_cast<std::size_t>(i)]);
        }
        return values;
    }
    std::unordered_map<TKey, TValue> AsDictionary() const {
        std::unordered_map<TKey, TValue> copy;
        for (int i = 0; i < _Count; ++i) {
            const auto slot = static_cast<std::size_t>(i);
            if (_HashCodes[slot] >= 0) copy.emplace(_Keys[slot], _Values[slot]);
        }
        return copy;
    }

    void CopyTo(std::span<Pair> array, int index) const {
        const auto length = static_cast<long long>(array.size());
        if (index < 0 || index > length) {
            throw std::out_of_range(Engine::Format("index = {0} array.Length = {1}", index, length));
        }
        if (length - index < Count()) {
            throw std::invalid_argument(Engine::Format(
                "The number of elements in the dictionary ({0}) is greater than the available space from index to "
                "the end of the destination array {1}.",
                Count(), length));
        }
        std::size_t out = static_cast<std::size_t>(index);
        for (int i = 0; i < _Count; ++i) {
            const auto slot = static_cast<std::size_t>(i);
            if (_HashCodes[slot] >= 0) array[out++] = Pair(_Keys[slot], _Values[slot]);
        }
    }

    // A cursor over the live slots that refuses to go on once the table has changed.
    class Enumerator {
    public:
        explicit Enumerator(const SerializableDictionary& dictionary)
            : dictionary_(&dictionary), version_(dictionary._Version) {}

        bool MoveNext() {
            CheckVersion();
            while (index_ < dictionary_->_Count) {
                const auto slot = static_cast<std::size_t>(index_++);
                if (dictionary_->_HashCodes[slot] >= 0) {
                    current_ = Pair(dictionary_->_Keys[slot], dictionary_->_Values[slot]);
                    return true;
                }
            }
            index_ = dictionary_->_Count + 1;
            current_ = Pair();
            return false;
        }
        const Pair& Current() const { return current_; }
        void Reset() {
            CheckVersion();
            index_ = 0;
            current_ = Pair();
        }

    private:
        void CheckVersion() const {
            if (version_ != dictionary_->_Version) {
                throw std::logic_error(
                    Engine::Format("Enumerator version {0} != Dictionary version {1}", version_, dictionary_->_Version));
            }
        }

        const SerializableDictionary* dictionary_;
        int version_;
        int index_ = 0;
        Pair current_{};
    };

    Enumerator GetEnumerator() const { return Enumerator(*this); }

    class iterator {
    public:
        iterator() = default;
        explicit iterator(const SerializableDictionary& d) : enumerator_(std::make_shared<Enumerator>(d)) { Advance(); }
        const Pair& operator*() const { return enumerator_->Current(); }
        const Pair* operator->() const { return &enumerator_->Current(); }
        iterator& operator++() {
            Advance();
            return *this;
        }
        friend bool operator==(const iterator& it, std::default_sentinel_t) { return !it.live_; }

    private:
        void Advance() { live_ = enumerator_->MoveNext(); }
        std::shared_ptr<Enumerator> enumerator_;
        bool live_ = false;
    };

    iterator begin() const { return iterator(*this); }
    std::default_sentinel_t end() const { return {}; }

private:
    static void CheckKey(const TKey& key) {
        if constexpr (std::is_pointer_v<TKey> || std::is_null_pointer_v<TKey>) {
            if (key == nullptr) throw std::invalid_argument("key");
        } else if constexpr (requires { key == nullptr; }) {
            if (key == nullptr) throw std::invalid_argument("key");
        }
    }

    static std::string KeyText(const TKey& key) {
        if constexpr (requires { Engine::Format("{0}", key); }) return Engine::Format("{0}", key);
        else return "key";
    }

    int HashOf(const TKey& key) const {
        return static_cast<int>(static_cast<std::uint32_t>(_Comparer.hash(key)) & 0x7FFFFFFFu);
    }

    void Initialize(int capacity) {
        const auto size = static_cast<std::size_t>(PrimeHelper::GetPrime(capacity));
        _Buckets.assign(size, -1);
        _HashCodes.assign(size, -1);
        _Next.assign(size, -1);
        _Keys.assign(size, TKey{});
        _Values.assign(size, TValue{});
        _FreeList = -1;
    }

    int FindIndex(const TKey& key) const {
        CheckKey(key);
        if (_Buckets.empty()) return -1;
        const int hash = HashOf(key);
        for (int i = _Buckets[static_cast<std::size_t>(hash) % _Buckets.size()]; i >= 0;
             i = _Next[static_cast<std::size_t>(i)]) {
            const auto slot = static_cast<std::size_t>(i);
            if (_HashCodes[slot] == hash && _Comparer.equals(_Keys[slot], key)) return i;
        }
        return -1;
    }

    void Resize(int newSize) {
        const auto size = static_cast<std::size_t>(newSize);
        _HashCodes.resize(size, -1);
        _Next.resize(size, -1);
        _Keys.resize(size, TKey{});
        _Values.resize(size, TValue{});
        _Buckets.assign(size, -1);
        for (int i = 0; i < _Count; ++i) {
            const auto slot = static_cast<std::size_t>(i);
            if (_HashCodes[slot] >= 0) {
                const std::size_t bucket = static_cast<std::size_t>(_HashCodes[slot]) % size;
                _Next[slot] = _Buckets[bucket];
                _Buckets[bucket] = i;
            }
        }
    }

    void Insert(const TKey& key, const TValue& value, bool add) {
        CheckKey(key);
        if (_Buckets.empty()) Initialize(0);
        const int found = FindIndex(key);
        if (found >= 0) {
            if (add) throw std::invalid_argument("Key already exists: " + KeyText(key));
            _Values[static_cast<std::size_t>(found)] = value;
            ++_Version;
            return;
        }
        const int hash = HashOf(key);
        int slot;
        if (_FreeCount > 0) {
            slot = _FreeList;
            _FreeList = _Next[static_cast<std::size_t>(slot)];
            --_FreeCount;
        } else {
            if (_Count == static_cast<int>(_HashCodes.size())) Resize(PrimeHelper::ExpandPrime(_Count));
            slot = _Count++;
        }
        const auto s = static_cast<std::size_t>(slot);
        const std::size_t bucket = static_cast<std::size_t>(hash) % _Buckets.size();
        _HashCodes[s] = hash;
        _Next[s] = _Buckets[bucket];
        _Keys[s] = key;
        _Values[s] = value;
        _Buckets[bucket] = slot;
        ++_Version;
    }

    std::vector<int> _Buckets;
    std::vector<int> _HashCodes;
    std::vector<int> _Next;
    int _Count = 0;
    int _Version = 0;
    int _FreeList = -1;
    int _FreeCount = 0;
    std::vector<TKey> _Keys;
    std::vector<TValue> _Values;
    EqualityComparer<TKey> _Comparer;
};

}  // namespace Tolvane
