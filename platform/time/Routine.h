#pragma once
// Timed routines: C++20 coroutines hosted by a behaviour (Behaviour::StartCoroutine).
//
//   Engine::Routine Blink(Engine::Ref<Lamp> lamp, int times) {   // parameters by value
//       for (int i = 0; i < times; ++i) {
//           co_await Engine::WaitForSeconds(0.5f);
//           if (lamp) lamp->Toggle();
//       }
//   }
//
// Rules of the scheduler:
// - Starting runs the routine inside StartCoroutine up to its first wait (or its end).
// - Waits, each available as `co_await w` and as `co_yield w`:
//     nullptr / NextFrame{}          the routine phase of the next frame
//     WaitForSeconds(s)              the first frame at which s seconds of game time (time scale
//                                    applied) have passed since the wait began
//     WaitForSecondsRealtime(s)      the same in real time (unscaled, unaffected by time scale)
//     WaitUntil(f) / WaitWhile(f)    the first frame at which f() is true / false
//     a CustomYieldInstruction       the first frame at which keepWaiting() answers false
//     an AsyncOperation              the first frame at which it is done
//     another Routine                started at once on the same host as a child; the waiting
//                                    routine resumes right after the child ends (in whatever
//                                    phase that is). An exception escaping the child is rethrown
//                                    at the co_await; stopping the parent stops the child.
//     a RoutineHandle                the end of that routine, for any reason (it is not owned)
//     WaitForFixedUpdate{}           after the first fixed step of a later frame
//     WaitForEndOfFrame{}            the end-of-frame phase of the current frame (after rendering)
//   Every wait except WaitForEndOfFrame ends at the earliest in the frame after the one in which
//   it began: predicates, custom waits and operations are first asked in that frame and then once
//   per frame. A wait of 0 seconds still waits for the next frame. A child routine or handle that
//   ends in the frame the wait began resumes the waiter in the next frame's routine phase.
// - Resumption order: routines of one phase resume in the order they were started.
// - A routine ends when its body returns, when stopped (Behaviour::StopCoroutine(handle),
//   StopAllCoroutines), when its host's object is deactivated or destroyed, or when an exception
//   escapes it (logged on the error channel with the host as context). Disabling only the host
//   behaviour does not end it. A stopped routine never runs again; its frame (and locals) are
//   destroyed, and routines waiting for it resume.
// - Predicates and keepWaiting() that throw end the routine the same way.
// - A custom wait passed as an lvalue is borrowed (it must outlive the wait: a local of the
//   routine is fine); a temporary is moved into the routine.
// - g++ 12: take coroutine parameters by value and make lambdas that are themselves routines
//   capture-less; run routine tests under the address sanitizer.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/core/AsyncOperation.h"
#include "platform/runtime/BlockPool.h"
#include "platform/runtime/InlineFunction.h"

namespace Engine {

class Routine;

struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
// The question a WaitUntil or WaitWhile asks every frame; kept in place, without a heap block.
using WaitPredicate = InlineFunction<bool()>;
struct WaitUntil {
    explicit WaitUntil(WaitPredicate p) : predicate(std::move(p)) {}
    WaitPredicate predicate;
};
struct WaitWhile {
    explicit WaitWhile(WaitPredicate p) : predicate(std::move(p)) {}
    WaitPredicate predicate;
};

// Base of wait objects asked once per frame whether the routine keeps waiting.
class CustomYieldInstruction {
public:
    virtual ~CustomYieldInstruction() = default;
    virtual bool keepWaiting() = 0;
};

// The handle of a started routine; empty when the start was refused.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    // True while the routine has not ended.
    bool IsRunning() const;
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    std::uint64_t id_ = 0;
};

namespace Detail {

enum class WaitKind {
    None,
    NextFrame,
    EndOfFrame,
    FixedUpdate,
    Seconds,
    SecondsRealtime,
    Until,
    While,
    Custom,
    Operation,
    StartChild,  // a child Routine to start (set by co_await, consumed by the scheduler)
    Child,       // waiting for the owned child
    Handle,      // waiting for another routine
};

struct WaitSlot {
    // A custom wait handed over as a temporary lives here when it fits (every one the game uses
    // does), so that a yield costs no allocation; a bigger one goes to ownedCustom.
    static constexpr std::size_t kInlineCustom = 256;

    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    WaitPredicate predicate;
    CustomYieldInstruction* custom = nullptr;
    std::unique_ptr<CustomYieldInstruction> ownedCustom;
    AsyncOperation operation;
    std::coroutine_handle<> child;  // StartChild: the frame of the child routine
    std::uint64_t target = 0;       // Handle: the awaited routine
    bool customInline = false;      // `custom` was built in customBuffer
    alignas(std::max_align_t) unsigned char customBuffer[kInlineCustom];
    WaitSlot() = default;
    WaitSlot(const WaitSlot&) = delete;
    WaitSlot& operator=(const WaitSlot&) = delete;
    ~WaitSlot() {
        DropChild();
        DropCustom();
    }
    // Takes over a temporary custom wait.
    template <class V>
    CustomYieldInstruction* Own(V&& w) {
        using T = std::remove_cvref_t<V>;
        DropCustom();
        if constexpr (sizeof(T) <= kInlineCustom && alignof(T) <= alignof(std::max_align_t)) {
            custom = ::new (static_cast<void*>(customBuffer)) T(std::forward<V>(w));
            customInline = true;
        } else {
            ownedCustom = std::make_unique<T>(std::forward<V>(w));
            custom = ownedCustom.get();
        }
        return custom;
    }
    void DropCustom() {
        if (customInline) {
            customInline = false;
            std::exchange(custom, nullptr)->~CustomYieldInstruction();
        }
        ownedCustom.reset();
    }
    // A child frame that was never handed to the scheduler belongs to this slot.
    void DropChild() {
        if (child) {
            child.destroy();
            child = nullptr;
        }
    }
    void Clear() {
        DropChild();
        kind = WaitKind::None;
        predicate = nullptr;
        DropCustom();
        custom = nullptr;
        operation = AsyncOperation();
        target = 0;
    }
};

class RoutineScheduler;

}  // namespace Detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Awaiter {
        promise_type* promise;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const {
            if (promise->childError) std::rethrow_exception(std::exchange(promise->childError, nullptr));
        }
    };

    struct promise_type {
        // Routine frames come and go all the time (every call of a routine function makes one):
        // they are kept in the engine's per-size free lists rather than returned to the heap.
        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Free(frame, size); }

        Detail::WaitSlot wait;
        std::exception_ptr error;
        std::exception_ptr childError;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        Awaiter Set(Detail::WaitKind kind) {
            wait.kind = kind;
            return Awaiter{this};
        }
        Awaiter await_transform(std::nullptr_t) { return Set(Detail::WaitKind::NextFrame); }
        Awaiter await_transform(NextFrame) { return Set(Detail::WaitKind::NextFrame); }
        Awaiter await_transform(WaitForEndOfFrame) { return Set(Detail::WaitKind::EndOfFrame); }
        Awaiter await_transform(WaitForFixedUpdate) { return Set(Detail::WaitKind::FixedUpdate); }
        Awaiter await_transform(WaitForSeconds w) {
            wait.seconds = w.seconds;
            return Set(Detail::WaitKind::Seconds);
        }
        Awaiter await_transform(WaitForSecondsRealtime w) {
            wait.seconds = w.seconds;
            return Set(Detail::WaitKind::SecondsRealtime);
        }
        Awaiter await_transform(WaitUntil w) {
            wait.predicate = std::move(w.predicate);
            return Set(Detail::WaitKind::Until);
        }
        Awaiter await_transform(WaitWhile w) {
            wait.predicate = std::move(w.predicate);
            return Set(Detail::WaitKind::While);
        }
        Awaiter await_transform(const AsyncOperation& op) {
            wait.operation = op;
            return Set(Detail::WaitKind::Operation);
        }
        Awaiter await_transform(RoutineHandle handle) {
            wait.target = handle.id();
            return Set(Detail::WaitKind::Handle);
        }
        Awaiter await_transform(Routine child);
        template <class W>
            requires std::is_base_of_v<CustomYieldInstruction, std::remove_cvref_t<W>>
        Awaiter await_transform(W&& w) {
            if constexpr (std::is_lvalue_reference_v<W>) {
                wait.custom = &w;
            } else {
                wait.Own(std::move(w));
            }
            return Set(Detail::WaitKind::Custom);
        }
        template <class W>
        Awaiter yield_value(W&& w) {
            return await_transform(std::forward<W>(w));
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // False for a default-constructed or already started routine.
    bool valid() const { return static_cast<bool>(handle_); }
    // Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(handle_, nullptr); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

inline Routine::Awaiter Routine::promise_type::await_transform(Routine child) {
    wait.child = child.Release();
    return Set(Detail::WaitKind::StartChild);
}

}  // namespace Engine
