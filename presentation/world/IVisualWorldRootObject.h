#pragma once
// IVisualWorldRootObject: a component below the visual world that it prepares and initialises at
// start-up: VisualWorld.PreInit hands itself to each one and calls its PreInit, VisualWorld.Init
// calls its Init. VisualWorldRootObject is the plain base with empty hooks.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class VisualWorld;

class IVisualWorldRootObject {
public:
    virtual ~IVisualWorldRootObject() = default;
    virtual VisualWorld* GetVisualWorld() const = 0;
    virtual void SetVisualWorld(VisualWorld* world) = 0;
    virtual void PreInit() = 0;
    virtual void Init() = 0;
};

class VisualWorldRootObject : public Engine::Behaviour, public IVisualWorldRootObject {
public:
    VisualWorld* GetVisualWorld() const override;
    void SetVisualWorld(VisualWorld* world) override;
    void Init() override {}
    void PreInit() override {}

protected:
    VisualWorldRootObject() = default;
    VisualWorldRootObject(const VisualWorldRootObject& other) : Behaviour(other) {}

private:
    Engine::Ref<VisualWorld> visualWorld;
};
