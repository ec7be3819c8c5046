/*
 * Carries a tap from the touch facade to its effects. InputController::OnTap casts it into the
 * world and raises one or both of its static events: InteractiveTapTarget listens to the
 * interactive one, TapProcessor to the void one. TapProcessor only notes the time of a tap by
 * restarting a countdown; its Update turns that into a speed multiplier frame by frame and passes
 * it to the universe. The handlers join in OnEnable and leave in OnDisable, and again in the
 * destructors, so the static events keep no pointer to a dead object.
 */
#include "economy/settings/Settings.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "foundation/logging/Logger.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/input/InputController.h"
#include "presentation/input/InteractiveTapTarget.h"
#include "presentation/input/TapProcessor.h"
#include "presentation/rooms/AbstractRoom.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "ui/widgets/Vibrator.h"

ENGINE_REFLECT(InputController) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(InteractiveTapTarget) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(OnTapped);
}
ENGINE_REFLECT(TapProcessor) { reflect.Base<Engine::Behaviour>(); }

// InputController

InputController::~InputController() { Engine::Input::Touch::OnFingerTap().Remove<&InputController::OnTap>(this); }

// Inside the class this name means the method, which is why the type is written ::VisualWorld.
// Null while there is no universe controller.
VisualWorld* InputController::VisualWorld() {
    UniverseController* controller = UniverseController::Current();
    return controller ? controller->visualWorld() : nullptr;
}

// Any link from world to rig may be missing; the first null falls through to the main camera.
Engine::Camera* InputController::CurrentCam() {
    ::VisualWorld* world = VisualWorld();
    RoomController* rooms = world ? world->rooms() : nullptr;
    AbstractRoom* room = rooms ? rooms->CurrentRoom() : nullptr;
    RoomCamera* rig = room ? room->roomCamera() : nullptr;
    if (Engine::Camera* camera = rig ? rig->cam() : nullptr) return camera;
    return Engine::Camera::main();
}

void InputController::OnEnable() {
    auto& taps = Engine::Input::Touch::OnFingerTap();
    taps.Remove<&InputController::OnTap>(this);
    taps.Add<&InputController::OnTap>(this);
}

void InputController::OnDisable() { Engine::Input::Touch::OnFingerTap().Remove<&InputController::OnTap>(this); }

void InputController::OnTap(const Engine::Input::Finger& finger) {
    if (finger.startedOverGui) return;
    if (Engine::Camera* camera = CurrentCam()) {
        Engine::Physics::RaycastHit hit;
        if (Engine::Physics::Raycast(finger.GetRay(camera), hit)) {
            Engine::Physics::Collider* collider = hit.collider.Get();
            // Looks on the collider's own object, so a target placed on a parent is not found.
            auto* target = collider ? collider->sceneObject()->GetComponent<InteractiveTapTarget>() : nullptr;
            if (target) {
                // Read before the event, because a handler may change or destroy the target.
                const bool blocks = target->blockFurtherTap;
                OnTapInteractive.Invoke(finger, target);
                if (blocks) return;
            }
        }
    }
    // Reached without a camera, on a miss, on a hit without a target, and after a target that does
    // not block; in that last case one tap raises both events.
    OnTapVoid.Invoke(finger);
}

// InteractiveTapTarget

InteractiveTapTarget::~InteractiveTapTarget() {
    InputController::OnTapInteractive.Remove<&InteractiveTapTarget::OnTapInteractive>(this);
}

void InteractiveTapTarget::OnEnable() {
    // Removing first keeps a repeated enable from registering the handler twice, which could raise
    // onTapped twice for one tap.
    InputController::OnTapInteractive.Remove<&InteractiveTapTarget::OnTapInteractive>(this);
    InputController::OnTapInteractive.Add<&InteractiveTapTarget::OnTapInteractive>(this);
}

void InteractiveTapTarget::OnDisable() {
    InputController::OnTapInteractive.Remove<&InteractiveTapTarget::OnTapInteractive>(this);
}

// Every enabled target hears of every interactive tap, so each one must pick out its own.
void InteractiveTapTarget::OnTapInteractive(const Engine::Input::Finger& finger, InteractiveTapTarget* target) {
    if (target == this && !finger.startedOverGui) onTapped.Invoke(this);
}

// TapProcessor

TapProcessor::~TapProcessor() { InputController::OnTapVoid.Remove<&TapProcessor::OnTap>(this); }

void TapProcessor::Awake() {
    noTapCountdown = 0.0f;
    tapInterpolant = 0.0f;
    curveUsable = tapInterpolantCurve.length() >= 2;
    if (!curveUsable) {
        Logger::Error<TapProcessor>(this, "The tap curve needs two keys, it has {0}: no tap speed-up",
                                    tapInterpolantCurve.length());
        return;
    }
    // Only the first two keys set the range. With keys at 0, 2 and 5 seconds the interpolant stays
    // within 0 to 2.
    minTapInterpolant = tapInterpolantCurve[0].time;
    maxTapInterpolant = tapInterpolantCurve[1].time;
}

void TapProcessor::OnEnable() {
    InputController::OnTapVoid.Remove<&TapProcessor::OnTap>(this);
    InputController::OnTapVoid.Add<&TapProcessor::OnTap>(this);
}

void TapProcessor::OnDisable() { InputController::OnTapVoid.Remove<&TapProcessor::OnTap>(this); }

void TapProcessor::OnTap(const Engine::Input::Finger& finger) {
    if (finger.startedOverGui) return;
    // Set, not added to: with a duration of 0.5, a tap 0.3 seconds after the last finds 0.2 left
    // and puts it back to 0.5, so steady tapping keeps the countdown running.
    noTapCountdown = noTapCountdownDuration;
    if (Vesk::Settings::VibrateEnabled()) Vibrator::Tap();
    OnTapped.Invoke(finger.screenPosition);
}

void TapProcessor::Update() {
    if (!curveUsable) return;
    const float dt = Engine::Time::deltaTime();
    float x = 0.0f;
    if (noTapCountdown > 0.0f) {
        // The frame that uses up the countdown still counts as rising: with 0.01 left and a frame
        // of 0.02 the interpolant gains 0.02, and falls from the next frame on.
        noTapCountdown -= dt;
        x = tapInterpolant + dt;
    } else {
        x = tapInterpolant - dt;
    }
    x = std::min(x, maxTapInterpolant);
    x = std::max(x, minTapInterpolant);
    // The held value is what gets stored, so a long burst builds up no surplus that would delay
    // the fall afterwards.
    tapInterpolant = x;
    const float c = tapInterpolantCurve.Evaluate(tapInterpolant);
    const float clamped = c < 0.0f ? 0.0f : std::min(c, 1.0f);
    // With a maximum of 2 and a curve value of 0.25 this gives 1 + 1 * 0.25 = 1.25.
    const float m = 1.0f + (MaxTapSpeedMultiplier.AsFloat() - 1.0f) * clamped;
    SetTapSpeedMultiplier(Vesk::SecuredDouble(m));
}

Vesk::SecuredDouble TapProcessor::TapSpeedMultiplier() const {
    const Universe* universe = Universe::Instance();
    if (universe && universe->TapSpeedMultiplier()) return universe->TapSpeedMultiplier()->Value();
    return _tapSpeedMultiplier;
}

void TapProcessor::SetTapSpeedMultiplier(Vesk::SecuredDouble value) {
    if (value.Value() == _tapSpeedMultiplier.Value()) return;
    // The own copy is written with or without a universe, so TapSpeedMultiplier has a value to
    // fall back on.
    _tapSpeedMultiplier = value;
    const Universe* universe = Universe::Instance();
    if (universe && universe->TapSpeedMultiplier()) universe->TapSpeedMultiplier()->SetValue(value);
}

const Engine::StaticState InputController::staticState{"InputController", [] {
    OnTapInteractive.Clear();
    OnTapVoid.Clear();
}};

const Engine::StaticState TapProcessor::staticState{"TapProcessor", [] { OnTapped.Clear(); }};
