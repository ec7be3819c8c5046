/*
 * Floats a tappable character down the screen at random intervals. A coroutine started in OnEnable
 * decides when a flight begins, Update moves it through FlightStep, and landing or a tap ends it
 * through HideFairy. The flying flag links the two: the coroutine waits while it is set, and
 * Update steps only then.
 */
#include "ui/popups/EzMoneyFairy.h"

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "services/ads/Mediation.h"
#include "ui/popups/EzMoneyPopup.h"
#include "ui/popups/PopupController.h"

ENGINE_REFLECT(EzMoneyFairy) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IToolable>();
    ENGINE_METHOD(OnPressed);
    ENGINE_METHOD(ForceShow).Mark(ToolMethodAttribute{});
}

namespace {

Engine::Routine SpawnLoop(Engine::Ref<EzMoneyFairy> owner) {
    while (true) {
        EzMoneyFairy* f = owner.Get();
        if (!f) co_return;
        co_await Engine::WaitForSeconds(f->spawnInterval.Rnd());
        // If the owner is destroyed during a flight the condition turns false, so the wait ends
        // and the check further down leaves the loop.
        Engine::WaitWhile whileFlying([owner] { return owner && owner->IsFlying(); });
        co_await whileFlying;
        Engine::WaitUntil untilVideo([] { return Mediation::IsRewardedAvailable(); });
        co_await untilVideo;
        // The pointer is fetched again because the component may have been destroyed during the
        // waits.
        f = owner.Get();
        if (!f) co_return;
        // With a value of 0 or less this round is skipped and the loop starts over with a new
        // interval.
        if (f->ParameterValue() > 0.0) f->ShowFairy();
    }
}

}  // namespace

Engine::Rect EzMoneyFairy::Rect() const {
    const Engine::UI::RectTransform* area = floatArea.Get();
    return area ? area->rect() : Engine::Rect();
}

double EzMoneyFairy::ParameterValue() const {
    Vesk::ParameterPtr node = parameter.Parameter();
    return node ? node->Value().Value() : 0.0;
}

void EzMoneyFairy::Start() { HideFairy(); }

void EzMoneyFairy::OnEnable() {
    // Stopping the earlier routine keeps one spawn loop per component, however often it is
    // enabled.
    if (spawn.IsRunning()) StopCoroutine(spawn);
    spawn = StartCoroutine(SpawnLoop(Engine::Ref<EzMoneyFairy>(this)));
}

void EzMoneyFairy::Update() {
    if (Engine::Transform* h = halo.Get()) {
        h->SetLocalRotation(h->localRotation() *
                            Engine::Quaternion::Euler(Engine::Vector3(0.0f, 0.0f, haloRotateSpeed * Engine::Time::deltaTime())));
    }
    if (flying) FlightStep();
}

void EzMoneyFairy::ShowFairy() {
    const float h = Rect().height;
    y = h * 0.5f;
    // The flight ends an eighth of the height below the bottom edge. For a height of 8, y starts
    // at 4 and yMin is -5, so at speed 0.6 the fall takes 15 seconds.
    yMin = -0.5f * h - 0.125f * h;
    startTime = Engine::Time::time();
    if (Engine::Transform* t = fairy.Get()) t->sceneObject()->SetActive(true);
    flying = true;
    // One step at once places the character at the top, so it isn't drawn where the last flight
    // ended.
    FlightStep();
}

void EzMoneyFairy::HideFairy() {
    if (Engine::Transform* t = fairy.Get()) t->sceneObject()->SetActive(false);
    flying = false;
}

void EzMoneyFairy::FlightStep() {
    if (!isActiveAndEnabled()) return;
    y -= speed * Engine::Time::deltaTime();
    // The sine starts at 0, so the flight begins in the middle. A width of 10 with percentWidth
    // 0.25 sways 2.5 to each side.
    x = std::sin(Engine::Time::time() - startTime) * Rect().width * percentWidth;
    if (Engine::Transform* t = fairy.Get()) t->SetLocalPosition(Engine::Vector3(x, y, 0.0f));
    if (y <= yMin) HideFairy();
}

void EzMoneyFairy::OnPressed() {
    const double value = ParameterValue();
    // The value must be boxed as a double, the type EzMoneyPopup::OnBeginShow looks for.
    if (PopupController* popups = PopupController::Instance()) popups->Show<EzMoneyPopup>(true, Engine::Any(value), true, true);
    HideFairy();
}
