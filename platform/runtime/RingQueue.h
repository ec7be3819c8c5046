#pragma once
// RingQueue: a first-in first-out queue over one ring of slots that grows by doubling and never
// shrinks, for the queues a stage keeps while it plays (visitors in line, plates, recent picks).
// A std::deque used that way asks the heap for a new block every few dozen elements for as long as
// the game runs; a ring stops asking once it holds the most elements queued at once.
//
// Contract: push_back/emplace_back at the back, pop_front/front at the front, back, size, empty,
// operator[] from the front (0 is the front), iteration from front to back, EraseIf (keeps the
// order of the rest, returns how many went), clear. A popped or erased element is destroyed at
// once (its slot holds a default-made T), so T must be default-constructible and movable. front,
// back, pop_front and operator[] on an empty queue or out of range are programming errors
// (std::out_of_range for operator[], unchecked otherwise as for std::deque).
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Engine {

template <class T>
class RingQueue {
public:
    template <class Queue, class Value>
    class Iterator {
    public:
        Iterator(Queue* queue, std::size_t index) : queue_(queue), index_(index) {}
        Value& operator*() const { return queue_->slots_[queue_->Slot(index_)]; }
        Value* operator->() const { return &**this; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        Queue* queue_;
        std::size_t index_;
    };
    using iterator = Iterator<RingQueue, T>;
    using const_iterator = Iterator<const RingQueue, const T>;

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return slots_.size(); }

    T& front() { return slots_[head_]; }
    const T& front() const { return slots_[head_]; }
    T& back() { return slots_[Slot(size_ - 1)]; }
    const T& back() const { return slots_[Slot(size_ - 1)]; }
    T& operator[](std::size_t i) { return slots_[Slot(Checked(i))]; }
    const T& operator[](std::size_t i) const { return slots_[Slot(Checked(i))]; }

    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }
    template <class... Args>
    T& emplace_back(Args&&... args) {
        // Made first: an argument may refer to an element that growing moves.
        T value(std::forward<Args>(args)...);
        if (size_ == slots_.size()) Grow();
        T& slot = slots_[Slot(size_)];
        slot = std::move(value);
        ++size_;
        return slot;
    }
    void pop_front() {
        slots_[head_] = T();
        head_ = Slot(1);
        --size_;
        if (size_ == 0) head_ = 0;
    }
    void clear() {
        for (std::size_t i = 0; i < size_; ++i) slots_[Slot(i)] = T();
        head_ = 0;
        size_ = 0;
    }
    template <class Predicate>
    std::size_t EraseIf(Predicate pred) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            T& element = slots_[Slot(i)];
            if (pred(std::as_const(element))) continue;
            if (kept != i) slots_[Slot(kept)] = std::move(element);
            ++kept;
        }
        const std::size_t erased = size_ - kept;
        for (std::size_t i = kept; i < size_; ++i) slots_[Slot(i)] = T();
        size_ = kept;
        if (size_ == 0) head_ = 0;
        return erased;
    }

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, size_); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size_); }

private:
    std::size_t Slot(std::size_t fromFront) const { return (head_ + fromFront) % slots_.size(); }
    std::size_t Checked(std::size_t i) const {
        if (i >= size_) throw std::out_of_range("RingQueue: index past the back");
        return i;
    }
    void Grow() {
        std::vector<T> grown(slots_.empty() ? 8 : slots_.size() * 2);
        for (std::size_t i = 0; i < size_; ++i) grown[i] = std::move(slots_[Slot(i)]);
        slots_.swap(grown);
        head_ = 0;
    }

    std::vector<T> slots_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

}  // namespace Engine
