#pragma once
// CommonUI: the screen-space effects many screens share, one per game scene (a scene singleton).
// SpawnCongratzFireworks() restarts the congratulation fireworks by switching their object off
// and on. The fireworks start switched off on the first frame and are switched off whenever the
// component is disabled, so they never replay on their own when the scene comes back.
#include "foundation/scene/SingletonMono.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class CommonUI : public Tolvane::SingletonMono<CommonUI> {
public:
    Engine::Ref<Engine::SceneObject> congratzFirework;

    void SpawnCongratzFireworks();

protected:
    void Start() override;
    void OnDisable() override;
};
