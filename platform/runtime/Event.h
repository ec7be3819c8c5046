#pragma once
// Multicast event with the semantics the game's handlers rely on:
// - handlers run in the order they were added; the same handler added twice runs twice;
// - removal takes away the last occurrence of an equal handler (equal by delegate identity) and
//   reports whether one was found; removing an unknown handler does nothing;
// - an invocation runs over the handler list as it was when the invocation began: a handler added
//   or removed meanwhile (even by a handler of this event) counts from the next invocation on, and
//   the event object itself may be destroyed by one of its handlers;
// - a handler whose engine object has died (Delegate::TargetAlive) is skipped, whether it died
//   before the invocation or during it (destroyed by an earlier handler); dead handlers still
//   count in Count() until they are removed;
// - an exception thrown by a handler leaves the invocation at once: the handlers before it have
//   run, the ones after it do not, and the exception reaches the caller;
// - adding an empty delegate does nothing.
//
// Copying an event copies its handler list (the copies then evolve separately). The list is
// shared copy-on-write, so taking the invocation snapshot costs one reference count, not a copy.
// Not thread-safe: events are used on the main thread; other threads hand their results over
// through the main-thread queue.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/runtime/Delegate.h"

namespace Engine {

template <class... Args>
class Event {
    static_assert((!std::is_rvalue_reference_v<Args> && ...),
                  "every handler receives the same arguments, so they cannot be moved from");

public:
    using Handler = Delegate<void(Args...)>;

    Event() = default;

    void Add(Handler handler) {
        if (handler.Empty()) return;
        Mutable().push_back(std::move(handler));
    }

    bool Remove(const Handler& handler) {
        if (!list_ || handler.Empty()) return false;
        const auto& current = *list_;
        auto found = std::find(current.rbegin(), current.rend(), handler);
        if (found == current.rend()) return false;
        auto index = static_cast<std::size_t>(std::distance(current.begin(), found.base()) - 1);
        auto& list = Mutable();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }

    // `event.Add<&Hero::OnTap>(this)` and its removal.
    template <auto Method, class C>
    void Add(C* object) {
        Add(Handler::template Bind<Method>(object));
    }
    template <auto Method, class C>
    bool Remove(C* object) {
        return Remove(Handler::template Bind<Method>(object));
    }

    // A functor handler named by an owner key and a method key; removal needs only the keys.
    template <class F>
    void Add(DelegateOwner owner, DelegateMethodKey method, F&& functor) {
        Add(Handler(owner, std::move(method), std::forward<F>(functor)));
    }
    bool Remove(DelegateOwner owner, DelegateMethodKey method) {
        return Remove(Handler(owner, std::move(method), [](Args...) {}));
    }

    Event& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

    void Invoke(Args... args) const {
        // The local reference keeps the snapshot alive even when a handler changes or destroys
        // this event.
        std::shared_ptr<const std::vector<Handler>> snapshot = list_;
        if (!snapshot) return;
        for (const Handler& handler : *snapshot) {
            if (handler.TargetAlive()) handler(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool Contains(const Handler& handler) const {
        return list_ && std::find(list_->begin(), list_->end(), handler) != list_->end();
    }

    std::size_t Count() const { return list_ ? list_->size() : 0; }
    bool Empty() const { return Count() == 0; }
    // True when the event has listeners.
    explicit operator bool() const { return !Empty(); }

    void Clear() { list_.reset(); }

private:
    // The list to change in place: a fresh copy whenever someone else (a running invocation or a
    // copied event) still reads the current one.
    std::vector<Handler>& Mutable() {
        if (!list_) {
            list_ = std::make_shared<std::vector<Handler>>();
        } else if (list_.use_count() > 1) {
            list_ = std::make_shared<std::vector<Handler>>(*list_);
        }
        return *list_;
    }

    std::shared_ptr<std::vector<Handler>> list_;
};

}  // namespace Engine
