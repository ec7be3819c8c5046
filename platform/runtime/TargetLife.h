#pragma once
// TargetLife: a counted hold on the liveness of a delegate's target, for targets that the engine
// destroys while handlers may still name them (engine objects). It never keeps the target itself
// alive: it tells whether the target still lives, and the target's id, which stays readable after
// the target is gone (so a dead registration never matches a newcomer at the same address).
//
// The layer that owns such objects supplies the hold through a function found by argument-
// dependent lookup on the target's static type, declared next to its base class:
//     Engine::TargetLife DelegateTargetLife(const Base* target);
// (the engine's Object does so in platform/core/Object.h). Any complete class derived from that
// base sees the declaration, so every translation unit binds it the same way. Targets of other
// classes, and interfaces, get an empty hold: they read as alive and are named by address only,
// and their owners remove them before they die.
//
// Copies share the cell (retain/release); the cell's own counting must be thread-safe, since a
// copied delegate may be dropped on another thread.
#include <concepts>
#include <cstdint>
#include <utility>

namespace Engine {

class TargetLife {
public:
    // How to read and count one kind of cell.
    struct Kind {
        bool (*alive)(const void* cell);
        std::uint64_t (*id)(const void* cell);
        void (*retain)(const void* cell);
        void (*release)(const void* cell);
    };

    TargetLife() = default;
    // Takes one more count on `cell`.
    TargetLife(const void* cell, const Kind* kind) : cell_(kind ? cell : nullptr), kind_(cell ? kind : nullptr) {
        if (cell_) kind_->retain(cell_);
    }
    TargetLife(const TargetLife& other) : cell_(other.cell_), kind_(other.kind_) {
        if (cell_) kind_->retain(cell_);
    }
    TargetLife(TargetLife&& other) noexcept
        : cell_(std::exchange(other.cell_, nullptr)), kind_(std::exchange(other.kind_, nullptr)) {}
    TargetLife& operator=(TargetLife other) noexcept {
        std::swap(cell_, other.cell_);
        std::swap(kind_, other.kind_);
        return *this;
    }
    ~TargetLife() {
        if (cell_) kind_->release(cell_);
    }

    // True when the target is tracked (an engine object).
    bool Tracked() const { return cell_ != nullptr; }
    // False once a tracked target has died; untracked targets always read alive.
    bool Alive() const { return !cell_ || kind_->alive(cell_); }
    // The tracked target's id, 0 when untracked.
    std::uint64_t Id() const { return cell_ ? kind_->id(cell_) : 0; }

private:
    const void* cell_ = nullptr;
    const Kind* kind_ = nullptr;
};

namespace TargetLifeDetail {

// The hold on `target`'s liveness when its class has one, else an empty hold.
template <class T>
TargetLife Of(const T* target) {
    if constexpr (requires { { DelegateTargetLife(target) } -> std::same_as<TargetLife>; }) {
        return target ? DelegateTargetLife(target) : TargetLife();
    } else {
        return TargetLife();
    }
}

}  // namespace TargetLifeDetail

}  // namespace Engine
