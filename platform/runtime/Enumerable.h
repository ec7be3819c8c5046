#pragma once
// Lazily produced sequences: Enumerable<T> (something that can be enumerated, possibly many times)
// and Enumerator<T> (one pass over it, a cursor).
//
// The game's sequence helpers produce their elements on demand and some of them share one cursor
// between several sequences (chunks of a source), so a plain container does not express them.
//
// Contract:
// - An Enumerator pulls elements from a "next" function that answers the following element or
//   nothing at the end. MoveNext advances and tells whether there is a current element; once it
//   has answered false it keeps answering false without calling the function again. Current is
//   valid only after a MoveNext that answered true (otherwise std::logic_error). A cursor cannot
//   rewind: Reset always throws std::logic_error (a producer may already have consumed its input).
// - An Enumerable holds a factory of enumerators: every GetEnumerator (and every begin()) starts
//   a new pass by calling the factory. Whether two passes see the same elements is the
//   producer's business (a sequence over a stored list does; a single-use one does not).
// - A default Enumerable is the empty sequence. FromRange copies the given values into shared
//   storage, so the sequence never refers to the caller's container.
// - begin()/end() give an input iterator for range-for and the standard range algorithms; copies
//   of an iterator share its cursor, as single-pass iterators do.
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Engine {

template <class T>
class Enumerator {
public:
    using NextFunction = std::function<std::optional<T>()>;

    Enumerator() = default;
    explicit Enumerator(NextFunction next) : next_(std::move(next)) {}

    bool MoveNext() {
        if (done_ || !next_) {
            done_ = true;
            current_.reset();
            return false;
        }
        current_ = next_();
        if (!current_) {
            done_ = true;
            next_ = nullptr;  // releases whatever the producer held
        }
        return current_.has_value();
    }

    const T& Current() const {
        if (!current_) throw std::logic_error("Enumerator: no current element");
        return *current_;
    }

    [[noreturn]] void Reset() { throw std::logic_error("Enumerator: reset is not supported"); }

private:
    NextFunction next_;
    std::optional<T> current_;
    bool done_ = false;
};

template <class T>
class Enumerable {
public:
    using Factory = std::function<Enumerator<T>()>;

    Enumerable() = default;
    explicit Enumerable(Factory factory) : factory_(std::move(factory)) {}

    template <class Range>
    static Enumerable FromRange(const Range& values) {
        auto stored = std::make_shared<const std::vector<T>>(std::begin(values), std::end(values));
        return Enumerable([stored] {
            std::size_t position = 0;
            return Enumerator<T>([stored, position]() mutable -> std::optional<T> {
                if (position >= stored->size()) return std::nullopt;
                return (*stored)[position++];
            });
        });
    }

    Enumerator<T> GetEnumerator() const { return factory_ ? factory_() : Enumerator<T>(); }

    class iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = const T&;
        using iterator_concept = std::input_iterator_tag;

        iterator() = default;
        explicit iterator(Enumerator<T> enumerator)
            : cursor_(std::make_shared<Enumerator<T>>(std::move(enumerator))) {
            Advance();
        }

        const T& operator*() const { return cursor_->Current(); }
        const T* operator->() const { return &cursor_->Current(); }
        iterator& operator++() {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        friend bool operator==(const iterator& it, std::default_sentinel_t) { return it.AtEnd(); }

    private:
        void Advance() {
            if (cursor_ && !cursor_->MoveNext()) cursor_.reset();
        }
        bool AtEnd() const { return !cursor_; }

        std::shared_ptr<Enumerator<T>> cursor_;
    };

    iterator begin() const { return iterator(GetEnumerator()); }
    std::default_sentinel_t end() const { return {}; }

    // All remaining elements of one new pass.
    std::vector<T> ToVector() const {
        std::vector<T> out;
        for (const T& value : *this) out.push_back(value);
        return out;
    }

private:
    Factory factory_;
};

}  // namespace Engine
