#pragma once
// Vesk::EventQueue<T>: one consumer's queue. Items wait until a handler is attached, are then
// delivered in the order queued, and afterwards pass straight through.
//
// Contract:
// - Queue(item): with a handler, the handler gets the item at once; without one the info line
//   "No Handler. Queue event" is written (tagged with this queue's type) and the item waits.
// - SetHandler(h): stores h. When h is set and items wait, the info line "Delivering queued events"
//   is written once and the items go to the handler in order. Each item is taken off the queue
//   before it is handed over, so an item is never delivered twice: when the handler throws on an
//   item, the items before it stay delivered, that item is dropped (not retried), the rest stay
//   queued, and the exception reaches the caller. (Purchases are delivered this way: a product
//   must not be granted twice.)
// - SetHandler with an empty handler detaches the consumer: later items wait again. A handler that
//   replaces or clears the handler during delivery is honoured for the items still waiting.
// Main thread only.
#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

#include "foundation/logging/Logger.h"

namespace Vesk {

template <class T>
class EventQueue {
public:
    using HandlerType = std::function<void(const T&)>;

    const HandlerType& Handler() const { return handler; }

    void SetHandler(HandlerType value) {
        handler = std::move(value);
        if (!handler || queue.empty()) return;
        Logger::Log<EventQueue>("Delivering queued events");
        while (handler && !queue.empty()) {
            T item = std::move(queue.front());
            queue.pop_front();
            // A copy: the handler may replace itself while it runs.
            HandlerType current = handler;
            current(item);
        }
    }

    void Queue(T item) {
        if (handler) {
            HandlerType current = handler;
            current(item);
            return;
        }
        Logger::Log<EventQueue>("No Handler. Queue event");
        queue.push_back(std::move(item));
    }

    std::size_t Count() const { return queue.size(); }

private:
    std::deque<T> queue;
    HandlerType handler;
};

}  // namespace Vesk
