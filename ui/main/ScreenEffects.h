#pragma once
// TapEffectGroup: a pooled tap effect where the player taps the rooms. From its first frame it
// hears the room taps (TapProcessor::OnTapped) until destroyed; each tap's screen point goes
// through the camera of the canvas above the group to a world point, then into the group's space
// at depth 0, where one copy of `pool` is spawned (no rotation). OnTapeeDone(effect) returns one;
// disabling the group returns them all; an effect with a ParticlesWrapper returns itself once its
// particles are over. Without a canvas camera nothing is spawned.
// CrossPromoUI: when enabled, hides `xpromo` when adverts are not to be shown; otherwise shows it
// for the game configuration's crossDisplayTime seconds of game time.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector2.h"
#include "platform/time/Routine.h"

class TapEffectGroup : public Engine::Behaviour {
public:
    ~TapEffectGroup() override;

    Engine::Ref<Engine::SceneObject> pool;

    void OnTap(const Engine::Vector2& screenPosition);
    void OnTapeeDone(Engine::SceneObject* effect);
    int Spawned() const { return static_cast<int>(spawned.size()); }

protected:
    void Start() override;
    void OnDisable() override;

private:
    std::vector<Engine::Ref<Engine::SceneObject>> spawned;
};

class CrossPromoUI : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SceneObject> xpromo;

    void Show();
    void Hide();

protected:
    void OnEnable() override;
};
