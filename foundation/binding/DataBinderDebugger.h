#pragma once
// DataBinderDebugger: an editor aid that names a provider to inspect; it does nothing in the game.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class DataBinderDebugger : public Engine::Behaviour {
public:
    DataBinderDebugger();
    DataBinderDebugger(const DataBinderDebugger& other);
    ~DataBinderDebugger() override;

    Engine::Ref<Engine::Object> provider;
};
