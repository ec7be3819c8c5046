#pragma once
// InlineFunction<R(Args...)>: a copyable callable like std::function that keeps its callable in
// the object itself when it fits (Capacity bytes, ordinary alignment), whatever the callable
// holds: Refs, shared pointers, texts and other callables included. The standard one keeps only
// small trivially copyable callables in place, so a lambda that captures a single Ref costs an
// allocation per copy; the callbacks and waits that come and go every frame use this one instead.
// A callable too big for the buffer is kept on the heap, as std::function would.
// A lambda that captures a const value (a `const std::string&` parameter, a const Ref) can only
// be copied, not moved: it is kept in place all the same, and moving the function copies it; a
// copy that fails there (out of memory) ends the program, as moves here never throw.
//
// Semantics follow std::function: empty when default-made, from nullptr, from a null function
// pointer or from an empty std::function; calling an empty one throws std::bad_function_call;
// copying copies the callable; a const call may run a mutable callable.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Signature, std::size_t Capacity = 56>
class InlineFunction;

namespace InlineFunctionDetail {
template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};
template <class T>
struct IsInlineFunction : std::false_type {};
template <class S, std::size_t N>
struct IsInlineFunction<InlineFunction<S, N>> : std::true_type {};
}  // namespace InlineFunctionDetail

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    static constexpr std::size_t kCapacity = Capacity;

    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}  // NOLINT: like std::function

    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, InlineFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    InlineFunction(F&& f) {  // NOLINT: implicit like std::function
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || InlineFunctionDetail::IsStdFunction<D>::value ||
                      InlineFunctionDetail::IsInlineFunction<D>::value) {
            if (!f) return;
        }
        Emplace<D>(std::forward<F>(f));
    }

    InlineFunction(const InlineFunction& other) {
        if (other.ops_) {
            other.ops_->copy(other.storage_, storage_);
            ops_ = other.ops_;
        }
    }
    InlineFunction(InlineFunction&& other) noexcept {
        if (other.ops_) {
            other.ops_->move(other.storage_, storage_);
            ops_ = std::exchange(other.ops_, nullptr);
        }
    }
    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other) {
            InlineFunction copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other.ops_) {
                other.ops_->move(other.storage_, storage_);
                ops_ = std::exchange(other.ops_, nullptr);
            }
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, InlineFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    InlineFunction& operator=(F&& f) {
        *this = InlineFunction(std::forward<F>(f));
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    friend bool operator==(const InlineFunction& f, std::nullptr_t) noexcept { return !f; }

    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->invoke(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
    }

    // Whether the callable sits in the object itself (no heap block behind it).
    bool IsInline() const noexcept { return !ops_ || ops_->inlined; }

private:
    struct Ops {
        R (*invoke)(void* self, Args&&... args);
        void (*copy)(const void* from, void* to);
        void (*move)(void* from, void* to) noexcept;  // moves into `to` and ends `from`
        void (*destroy)(void* self) noexcept;
        bool inlined;
    };

    template <class F>
    static constexpr bool kFits = sizeof(F) <= Capacity && alignof(F) <= alignof(std::max_align_t);

    template <class F>
    struct InPlace {
        static F& Get(void* self) { return *std::launder(static_cast<F*>(self)); }
        static R Invoke(void* self, Args&&... args) {
            return std::invoke(Get(self), std::forward<Args>(args)...);
        }
        static void Copy(const void* from, void* to) {
            ::new (to) F(*std::launder(static_cast<const F*>(from)));
        }
        static void Move(void* from, void* to) noexcept {
            ::new (to) F(std::move(Get(from)));
            Get(from).~F();
        }
        static void Destroy(void* self) noexcept { Get(self).~F(); }
        static constexpr Ops kOps{&Invoke, &Copy, &Move, &Destroy, true};
    };

    template <class F>
    struct OnHeap {
        static F*& Get(void* self) { return *std::launder(static_cast<F**>(self)); }
        static R Invoke(void* self, Args&&... args) {
            return std::invoke(*Get(self), std::forward<Args>(args)...);
        }
        static void Copy(const void* from, void* to) {
            ::new (to) F*(new F(**std::launder(static_cast<F* const*>(from))));
        }
        static void Move(void* from, void* to) noexcept { ::new (to) F*(Get(from)); }
        static void Destroy(void* self) noexcept { delete Get(self); }
        static constexpr Ops kOps{&Invoke, &Copy, &Move, &Destroy, false};
    };

    template <class D, class F>
    void Emplace(F&& f) {
        if constexpr (kFits<D>) {
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
            ops_ = &InPlace<D>::kOps;
        } else {
            ::new (static_cast<void*>(storage_)) D*(new D(std::forward<F>(f)));
            ops_ = &OnHeap<D>::kOps;
        }
    }

    void Reset() noexcept {
        if (ops_) std::exchange(ops_, nullptr)->destroy(storage_);
    }

    static_assert(Capacity >= sizeof(void*), "the buffer must hold at least a pointer");
    alignas(std::max_align_t) unsigned char storage_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace Engine
