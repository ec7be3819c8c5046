/*
 * Each component here does one small job on its own object or on one it refers to. References and
 * components are looked up at the time of the call, and a missing one turns the call into nothing.
 * Only DelayActivator spans time: its second half runs later from the executor and has to check
 * again that both objects still exist.
 */
#include "ui/widgets/SmallWidgets.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"
#include "platform/ui/LayoutRebuilder.h"
#include "services/executors/Executor.h"

ENGINE_REFLECT(ToggleSprite) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(UpdateSprite);
}
ENGINE_REFLECT(Rotator) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(speed);
}
ENGINE_REFLECT(DelayActivator) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(delay);
    ENGINE_METHOD(Do);
}
ENGINE_REFLECT(LayoutForceRebuild) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Rebuild);
}
ENGINE_REFLECT(FontReplace) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Replace);
}
ENGINE_REFLECT(UrlRunner) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(url);
    ENGINE_METHOD(RunUrl);
}
ENGINE_REFLECT(Blur) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Apply);
}

void ToggleSprite::UpdateSprite(bool on) {
    if (Engine::UI::Image* target = image.Get()) target->SetSprite(on ? spriteOn : spriteOff);
}

void Rotator::Update() {
    // With rotary (0, 0, 1), speed 0.5 and a frame of 0.02 s the turn is 0.5 x 0.02 x 100 = 1
    // degree about z, so about 50 degrees a second at any frame rate.
    const Engine::Vector3 angles = rotary * (speed * Engine::Time::deltaTime() * 100.0f);
    transform()->SetLocalRotation(transform()->localRotation() * Engine::Quaternion::Euler(angles));
}

void DelayActivator::Do() {
    Switcher* target = switcher.Get();
    if (!target) return;
    // Switching off comes before the executor is looked up, so without an executor the switcher
    // stays off.
    target->Switch(false);
    Executor* executor = Executor::Instance();
    if (!executor) return;
    const Engine::Ref<DelayActivator> self(this);
    const Engine::Ref<Switcher> held(target);
    // The callback holds references, not raw pointers, because either object may be gone when the
    // delay ends. An earlier delay is not cancelled by a new call: with a delay of 2 s, calls at 0
    // s and 1 s switch on at 2 s and again at 3 s.
    executor->Delay(delay, [self, held] {
        if (!self) return;
        if (Switcher* later = held.Get()) later->Switch(true);
    });
}

void DelayActivator::OnEnable() {
    if (activateOnEnable) Do();
}

void LayoutForceRebuild::Rebuild() {
    if (Engine::UI::RectTransform* rect = target.Get()) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void FontReplace::Replace() {
    for (Engine::UI::Text* text : sceneObject()->GetComponentsInChildren<Engine::UI::Text>(true)) {
        text->SetFont(font);
        text->SetFontStyle(style);
    }
}

// The fields are read only here, so a change to color, width or strength shows after the next
// Apply or the next enable.
void Blur::Apply() {
    auto* renderer = sceneObject()->GetComponent<Engine::Render::SpriteRenderer>();
    if (!renderer) return;
    Engine::Render::MaterialPropertyBlock block;
    block.SetColor("_Color", color);
    block.SetFloat("_Width", width);
    block.SetFloat("_Strength", strength);
    renderer->SetPropertyBlock(block);
}

void UrlRunner::RunUrl() { Engine::Application::OpenURL(url); }
