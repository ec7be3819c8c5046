#pragma once
// UIBlocker: a full-screen object that swallows input while any part of the game has asked the
// interface to wait (the aspect room while it prepares its congratulation popup, for one).
// Requests are process-wide and outlive the blocker components; an owner counts once however
// often it asks, and an owner that has been destroyed no longer counts, so a forgotten removal
// can never leave the interface blocked for good.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Event.h"

class UIBlocker : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SceneObject> blocker;

    static void AddRequest(const Engine::Object* owner);
    static void RemoveRequest(const Engine::Object* owner);
    static void ClearRequests();
    // True while a live owner's request is open.
    static bool IsBlocking();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
};
