#pragma once
// TwoWayConnection<T1, T2>: a list of pairs searchable from either side (t1s[i] is paired with
// t2s[i]); Connection<T1, T2> is one pair. T1 and T2 must differ, so that a lookup tells its side
// by type.
//
// Contracts:
// - Get by one side answers the partner of its first occurrence, or the default given; Set
//   replaces the partner of the first occurrence and does nothing when the value is absent.
// - SetCount: negative counts as 0; growing appends default pairs, shrinking drops the last ones.
// - RotateIndex wraps into [0, Count) and is 0 for an empty container; ClampIndex limits to
//   [0, Count - 1].
// - AddConnection inserts at RotateIndex(index) of both lists, so the default -1 inserts before
//   the last pair; on an empty container it inserts at 0.
// - RemoveConnection, GetConnection and SetConnection ignore positions outside the lists
//   (GetConnection then answers a default pair).
// - operator[] by either side reads and writes through Get and Set; At(index) through
//   GetConnection and SetConnection (a position has its own name, since a side may be an int).
// - Enumeration gives the pairs in position order and reads the count afresh at each step.
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tolvane {

template <class T1, class T2>
struct Connection {
    T1 t1{};
    T2 t2{};

    Connection() = default;
    Connection(T1 t11, T2 t22) : t1(std::move(t11)), t2(std::move(t22)) {}

    Connection<T2, T1> GetReverse() const { return {t2, t1}; }
    friend bool operator==(const Connection&, const Connection&) = default;
};

template <class T1, class T2>
class TwoWayConnection {
    static_assert(!std::is_same_v<T1, T2>, "the two sides of a TwoWayConnection must have different types");

public:
    std::vector<T1> t1s;
    std::vector<T2> t2s;

    int Count() const { return static_cast<int>(t1s.size()); }
    void SetCount(int count) {
        const auto n = static_cast<std::size_t>(count < 0 ? 0 : count);
        t1s.resize(n);
        t2s.resize(n);
    }

    T1 Get(const T2& t2, T1 defVal = T1{}) const {
        const int i = IndexOf(t2);
        return i < 0 ? defVal : t1s[static_cast<std::size_t>(i)];
    }
    T2 Get(const T1& t1, T2 defVal = T2{}) const {
        const int i = IndexOf(t1);
        return i < 0 ? defVal : t2s[static_cast<std::size_t>(i)];
    }
    void Set(const T1& t1, const T2& t2) {
        const int i = IndexOf(t1);
        if (i >= 0) t2s[static_cast<std::size_t>(i)] = t2;
    }
    void Set(const T2& t2, const T1& t1) {
        const int i = IndexOf(t2);
        if (i >= 0) t1s[static_cast<std::size_t>(i)] = t1;
    }

    // Indexing by one side reads like Get with the default value and writes like Set; indexing by
    // position (At) reads like GetConnection and writes like SetConnection.
    template <class Key, class Partner>
    class SideProxy {
    public:
        SideProxy(TwoWayConnection& owner, Key key) : owner_(owner), key_(std::move(key)) {}
        operator Partner() const { return owner_.Get(key_); }
        SideProxy& operator=(const Partner& partner) {
            owner_.Set(key_, partner);
            return *this;
        }

    private:
        TwoWayConnection& owner_;
        Key key_;
    };
    class PositionProxy {
    public:
        PositionProxy(TwoWayConnection& owner, int index) : owner_(owner), index_(index) {}
        operator Connection<T1, T2>() const { return owner_.GetConnection(index_); }
        PositionProxy& operator=(const Connection<T1, T2>& conn) {
            owner_.SetConnection(index_, conn);
            return *this;
        }

    private:
        TwoWayConnection& owner_;
        int index_;
    };

    SideProxy<T1, T2> operator[](const T1& t1) { return {*this, t1}; }
    SideProxy<T2, T1> operator[](const T2& t2) { return {*this, t2}; }
    T2 operator[](const T1& t1) const { return Get(t1); }
    T1 operator[](const T2& t2) const { return Get(t2); }
    PositionProxy At(int index) { return {*this, index}; }
    Connection<T1, T2> At(int index) const { return GetConnection(index); }

    int RotateIndex(int i) const {
        const int count = Count();
        if (count == 0) return 0;
        const int r = i % count;
        return r < 0 ? r + count : r;
    }
    int ClampIndex(int i) const {
        const int last = Count() - 1;
        if (i < 0) return 0;
        if (i > last) return last;
        return i;
    }

    template <class O>
    int IndexOf(const O& o) const {
        if constexpr (std::is_same_v<O, T1>) {
            return Find(t1s, o);
        } else if constexpr (std::is_same_v<O, T2>) {
            return Find(t2s, o);
        } else if constexpr (std::is_same_v<O, Connection<T1, T2>>) {
            return Find(t1s, o.t1);
        } else {
            return -1;
        }
    }

    void AddConnection(const T1& t1, const T2& t2, int index = -1) {
        const auto at = static_cast<std::ptrdiff_t>(RotateIndex(index));
        t1s.insert(t1s.begin() + at, t1);
        t2s.insert(t2s.begin() + at, t2);
    }
    void RemoveConnection(int index, bool rotateIndex = false) {
        if (rotateIndex) index = RotateIndex(index);
        if (!Valid(index)) return;
        t1s.erase(t1s.begin() + index);
        t2s.erase(t2s.begin() + index);
    }
    Connection<T1, T2> GetConnection(int index) const {
        if (!Valid(index)) return {};
        return {t1s[static_cast<std::size_t>(index)], t2s[static_cast<std::size_t>(index)]};
    }
    void SetConnection(int index, const T1& t1, const T2& t2) {
        if (!Valid(index)) return;
        t1s[static_cast<std::size_t>(index)] = t1;
        t2s[static_cast<std::size_t>(index)] = t2;
    }
    void SetConnection(int index, const Connection<T1, T2>& conn) { SetConnection(index, conn.t1, conn.t2); }

    class iterator {
    public:
        using value_type = Connection<T1, T2>;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        explicit iterator(const TwoWayConnection* owner) : owner_(owner) {}
        value_type operator*() const { return owner_->GetConnection(index_); }
        iterator& operator++() {
            ++index_;
            return *this;
        }
        void operator++(int) { ++index_; }
        friend bool operator==(const iterator& it, std::default_sentinel_t) { return it.index_ >= it.owner_->Count(); }

    private:
        const TwoWayConnection* owner_ = nullptr;
        int index_ = 0;
    };

    iterator begin() const { return iterator(this); }
    std::default_sentinel_t end() const { return {}; }

private:
    bool Valid(int index) const { return index >= 0 && index < Count(); }

    template <class V, class O>
    static int Find(const std::vector<V>& values, const O& o) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i] == o) return static_cast<int>(i);
        }
        return -1;
    }
};

}  // namespace Tolvane
