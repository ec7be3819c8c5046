#pragma once
// CommonUI: the screen-space effects many screens share, one per game scene (a scene singleton).
//
// SpawnFlyingCash(amount, count, position, dist, wait, overPopup) / SpawnFlyingGem(...): throws
// `count` coins (gems) from the world point `position` to the gold (diamond) counter, under the
// parent below the popups or, with overPopup, above them. The amount is added to the current
// world's flying counter at once (the header shows the money minus it) and taken off again when
// the first coin arrives. Each coin appears at a random scale in [0.8, 1] and turn (a full turn;
// gems tilt by at most 30 degrees), grows in 0.2 s while it scatters inside `dist` over 0.4 to
// 0.6 s (OutQuart), then flies to the counter over 0.4 to 0.6 s (InQuad) and is destroyed. The
// start effect (removed after a second) and the coin (gem) sound come with the sequence's start. With `wait` the sequence
// comes back paused for the caller to play. Scaled game time.
// - A flight of no coins (count <= 0) changes nothing and returns an empty sequence.
// - A flight killed, or whose effects are destroyed, before its first coin arrived takes its
//   amount back off the counter and destroys its coins, so the header never stays short.
//
// LowerFlights(): bound to the popup layers' begin-show and resume events: the coins and gems
// spawned above the popups on an earlier frame (a closed reward's) go on under the popup that
// shows now, from where they are, and such a flight not yet started bursts under it too; the
// header they fly to is under it. A flight spawned on this frame is the new popup's own and stays
// above it.
//
// SpawnCongratzFireworks(): restarts the fireworks (off and on) and plays the congratulation.
// The fireworks start switched off on the first frame, when the children of both cash parents are
// also cleared, and are switched off whenever the component is disabled.
// CashTextPosition() / GemTextPosition(): the counters' world positions (the markers labelled
// "cashText" and "gemText"), this object's position when a marker is missing.
#include <memory>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "foundation/scene/SingletonMono.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

class CommonUI : public Tolvane::SingletonMono<CommonUI> {
public:
    Engine::Ref<Engine::Transform> flyingCashParent;
    Engine::Ref<Engine::Transform> flyingCashParentPopup;
    Engine::Ref<Engine::SceneObject> flyingCashPrefab;
    Engine::Ref<Engine::SceneObject> flyingCashFX;
    Engine::Ref<Engine::Transform> flyingGemParent;
    Engine::Ref<Engine::Transform> flyingGemParentPopup;
    Engine::Ref<Engine::SceneObject> flyingGemPrefab;
    Engine::Ref<Engine::SceneObject> flyingGemFX;
    Engine::Ref<Engine::SceneObject> congratzFirework;

    Engine::Tween::Sequence SpawnFlyingCash(Vesk::SecuredDouble amount, int count, Engine::Vector3 position, float dist,
                                            bool wait, bool overPopup);
    Engine::Tween::Sequence SpawnFlyingGem(Vesk::SecuredDouble amount, int count, Engine::Vector3 position, float dist,
                                           bool wait, bool overPopup);
    void SpawnCongratzFireworks();
    void LowerFlights();

    Engine::Vector3 CashTextPosition();
    Engine::Vector3 GemTextPosition();

protected:
    void Start() override;
    void OnDisable() override;

private:
    struct Kind;
    struct Flight;
    Engine::Tween::Sequence Spawn(const Kind& kind, Vesk::SecuredDouble amount, int count, Engine::Vector3 position,
                                  float dist, bool wait, bool overPopup);
    Engine::Vector3 MarkerPosition(Engine::Ref<Engine::Transform>& cache, const char* label);

    // The flights above the popups that may still have coins in the air.
    std::vector<std::weak_ptr<Flight>> abovePopups_;
    Engine::Ref<Engine::Transform> _cashText;
    Engine::Ref<Engine::Transform> _gemText;
};
