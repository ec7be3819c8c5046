#pragma once
// StateDispatch<E>: the resume-by-state loop of the stage actors. It reads the current state,
// runs that state's routine as a child and, when the routine ends, reads the state again and runs
// the next one, until it is stopped or its host is hidden. An actor calls Start from its enable
// handler, so every show re-runs the current state's routine from that step's start.
//
// A step that ends in the frame it began still costs one frame (the engine resumes a waiting
// routine in the next frame at the earliest), so a state whose routine returns at once does not
// spin. Start while a loop runs stops that loop first.
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

template <class E>
class StateDispatch {
public:
    using StateGetter = std::function<E()>;
    using RoutineFor = std::function<Engine::Routine(E)>;

    StateDispatch() = default;
    StateDispatch(StateGetter state, RoutineFor routineFor)
        : core(std::make_shared<Core>(Core{std::move(state), std::move(routineFor)})) {}
    // A copied component gets no dispatch of the original's (its getters point at the original):
    // it builds its own.
    StateDispatch(const StateDispatch&) {}
    StateDispatch& operator=(const StateDispatch& other) {
        if (this != &other) *this = StateDispatch();
        return *this;
    }
    StateDispatch(StateDispatch&&) noexcept = default;
    StateDispatch& operator=(StateDispatch&&) noexcept = default;

    Engine::RoutineHandle Start(Engine::Behaviour* host) {
        Stop();
        if (!host || !core) return {};
        this->host = Engine::Ref<Engine::Behaviour>(host);
        handle = host->StartCoroutine(Loop(core));
        return handle;
    }

    void Stop() {
        if (Engine::Behaviour* live = host.Get(); live && handle) live->StopCoroutine(handle);
        handle = {};
    }

    bool IsRunning() const { return handle && handle.IsRunning(); }

private:
    struct Core {
        StateGetter state;
        RoutineFor routineFor;
    };

    static Engine::Routine Loop(std::shared_ptr<Core> core) {
        for (;;) {
            Engine::Routine step = core->routineFor(core->state());
            co_await std::move(step);
        }
    }

    std::shared_ptr<Core> core;
    Engine::Ref<Engine::Behaviour> host;
    Engine::RoutineHandle handle;
};
