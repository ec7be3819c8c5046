#pragma once
// InputController: turns the touch facade's taps into taps on the world.
// - OnTap(finger): a finger that started over the interface is ignored. Through CurrentCam (the
//   shown room's camera, else the main camera) a ray is cast into the physics scene; a hit on a
//   collider whose object carries an InteractiveTapTarget raises OnTapInteractive(finger,
//   target), and a blocking target ends the tap there. Otherwise OnTapVoid(finger).
// - Enabled: OnTap joins the touch facade's tap event (never twice); disabled or destroyed: it
//   leaves.
// The static events are main-thread only, like every engine event.
#include "platform/core/Behaviour.h"
#include "platform/core/Camera.h"
#include "platform/input/Touch.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/GlobalState.h"

class VisualWorld;
class InteractiveTapTarget;

class InputController : public Engine::Behaviour {
public:
    ~InputController() override;

    static inline Engine::Event<const Engine::Input::Finger&, InteractiveTapTarget*> OnTapInteractive;
    static inline Engine::Event<const Engine::Input::Finger&> OnTapVoid;
    // Joins the process-wide registry, whose clear forgets the handlers of both events.
    static const Engine::StaticState staticState;

    static ::VisualWorld* VisualWorld();
    static Engine::Camera* CurrentCam();

    void OnTap(const Engine::Input::Finger& finger);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
