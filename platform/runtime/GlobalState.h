#pragma once
// Engine::GlobalState: the one owner of the process-wide state of the engine and the game, so that
// the engine's reset (EngineReset.h) can give a test the state a new process has, without any class
// carrying a reset of its own.
//
// Contract:
// - A piece of process-wide state joins when it is created: an instance held by Global<T> when it
//   is first made, the static members of a class (StaticState) when the program loads.
// - ClearAll() clears the entries in reverse order of creation: first every instance (the last made
//   first; each is destroyed and leaves, and the next use makes a new one that joins again); then the
//   game's static state, then the engine's own (each in reverse order of loading; each gets its start
//   values back and stays joined). An instance made while the clear runs (a destructor that reaches
//   for another global) is cleared too, before ClearAll returns.
// - ClearGame() is ClearAll() without the engine's static state.
// - A class meant to live in a Global<T> derives from GlobalInstance<T>: making one in any other way
//   (a forgotten registration, such as a plain function-local static) writes the error line
//   "Global state made outside the registry: <type>".
// - Live() names the instances that exist now, in order of creation; empty after ClearAll.
// Thread-safe. ClearAll runs on the main thread while no other thread uses the state it clears.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/runtime/TypeName.h"

namespace Engine {

class GlobalState {
public:
    enum class Kind { Instance, GameStatic, EngineStatic };

    // Joins with the function that clears the entry; the result identifies it for Leave.
    static std::uint64_t Join(std::string name, Kind kind, std::function<void()> clear);
    // An entry that clears itself (an instance destroyed at the process's end) leaves.
    static void Leave(std::uint64_t id);
    static void ClearAll();
    // ClearAll but for the engine's static state: the game's state as a new launch has it, over
    // the same engine and device stand-ins (a test's restart of the game in the middle of it).
    static void ClearGame();

    // Every entry, in order of joining.
    static std::vector<std::string> Names();
    // The instances (Kind::Instance) that exist now, in order of creation.
    static std::vector<std::string> Live();

private:
    static void Clear(bool engineToo);
};

namespace Detail {
// The type a Global<T> is making on this thread (void when none), read by GlobalInstance<T>.
std::type_index& GlobalBeingMade();
void ReportGlobalMadeOutside(const std::string& type);
}  // namespace Detail

// Base of a class whose one instance a Global<T> owns.
template <class T>
class GlobalInstance {
protected:
    GlobalInstance() {
        if (Detail::GlobalBeingMade() != std::type_index(typeid(T))) Detail::ReportGlobalMadeOutside(TypeName<T>());
    }
    GlobalInstance(const GlobalInstance&) = default;
    GlobalInstance& operator=(const GlobalInstance&) = default;
    ~GlobalInstance() = default;
};

// The process-wide instance of T, made on first use. Keep one as a function-local static of the
// class's accessor, so that it is made and, at the process's end, destroyed when a plain static
// instance would be. T may keep its constructor private and befriend Global<T>.
template <class T>
class Global {
public:
    Global() : name_(TypeName<T>()) {}
    // For a type whose own name says little (the state struct of a source file).
    explicit Global(std::string name) : name_(std::move(name)) {}
    Global(const Global&) = delete;
    Global& operator=(const Global&) = delete;
    ~Global() {
        std::uint64_t id = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            id = id_;
            id_ = 0;
        }
        if (id != 0) GlobalState::Leave(id);
        Destroy();
    }

    T& Get() {
        if (T* made = instance_.load(std::memory_order_acquire)) return *made;
        return Make();
    }
    // The instance when one exists, without making it.
    T* Find() const { return instance_.load(std::memory_order_acquire); }

private:
    T& Make() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (T* made = instance_.load(std::memory_order_relaxed)) return *made;
        std::type_index& making = Detail::GlobalBeingMade();
        const std::type_index before = making;
        making = std::type_index(typeid(T));
        T* made = nullptr;
        try {
            made = new T();
        } catch (...) {
            making = before;
            throw;
        }
        making = before;
        instance_.store(made, std::memory_order_release);
        id_ = GlobalState::Join(name_, GlobalState::Kind::Instance, [this] { Cleared(); });
        return *made;
    }

    // The registry has let the entry go: only the instance remains to destroy.
    void Cleared() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            id_ = 0;
        }
        Destroy();
    }

    void Destroy() {
        // Taken out first: a destructor that reaches for this global again gets a new instance
        // rather than the one being destroyed.
        T* made = instance_.exchange(nullptr, std::memory_order_acq_rel);
        delete made;
    }

    std::string name_;
    std::atomic<T*> instance_{nullptr};
    std::mutex mutex_;
    std::uint64_t id_ = 0;
};

// The static members of one class: joins when the program loads, and ClearAll calls `clear` to
// give them their start values back. Define one as a static member of the class in its source, so
// that `clear` (a lambda there) may reach its private members.
class StaticState {
public:
    enum class Owner { Game, Engine };

    StaticState(std::string name, void (*clear)(), Owner owner = Owner::Game);
    StaticState(const StaticState&) = delete;
    StaticState& operator=(const StaticState&) = delete;
};

}  // namespace Engine
