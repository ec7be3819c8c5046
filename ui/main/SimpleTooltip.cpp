/*
 * Shows a text bubble with a pointer at a world position, keeps it inside the component's padded
 * rectangle and closes it after a while. Show places and measures the bubble at full scale, shifts
 * it and the pointer, then starts the opening tween and the Life coroutine. Life counts the time
 * and plays the closing tween, while Hide ends everything at once. The tweens share this component
 * as their target, so one kill call stops whichever is running.
 */
#include "ui/main/SimpleTooltip.h"

#include <algorithm>

#include "platform/input/Touch.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

ENGINE_REFLECT(SimpleTooltip) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(screenPadding);
    ENGINE_FIELD(life);
    ENGINE_METHOD(Hide);
}

namespace {

constexpr const char* kPressKey = "SimpleTooltip.Press";

void ShiftX(Engine::UI::RectTransform& rect, float dx) {
    Engine::Vector2 at = rect.anchoredPosition();
    at.x += dx;
    rect.SetAnchoredPosition(at);
}

}  // namespace

SimpleTooltip::~SimpleTooltip() { Listen(false); }

void SimpleTooltip::Listen(bool on) {
    // Removing first means repeated calls leave at most one handler under the key.
    Engine::Input::Touch::OnFingerDown().Remove(this, kPressKey);
    if (!on) return;
    const Engine::Ref<SimpleTooltip> self(this);
    Engine::Input::Touch::OnFingerDown().Add(this, kPressKey, [self](const Engine::Input::Finger&) {
        if (SimpleTooltip* tooltip = self.Get()) tooltip->pressed = true;
    });
}

void SimpleTooltip::OnNewSingletonInstance() { Hide(); }

float SimpleTooltip::maxWidth() {
    auto* own = dynamic_cast<Engine::UI::RectTransform*>(transform());
    return own ? own->rect().width - 2.0f * screenPadding : 0.0f;
}

// Gives the horizontal range in this component's own space, so bubble and pointer can be compared
// directly with its rectangle whatever their parents are.
std::array<float, 2> SimpleTooltip::Extent(Engine::UI::RectTransform& rect) {
    float low = 1e30f;
    float high = -1e30f;
    for (const Engine::Vector3& corner : rect.GetWorldCorners()) {
        const float x = transform()->InverseTransformPoint(corner).x;
        low = std::min(low, x);
        high = std::max(high, x);
    }
    return {low, high};
}

void SimpleTooltip::Show(const std::string& text, Engine::Vector3 worldStartPosition) {
    Engine::Transform* root = positionRoot.Get();
    Engine::UI::RectTransform* bubble = textContainer.Get();
    if (!root || !bubble) return;
    if (TextSetter* setter = textSet.Get()) setter->Set(text);
    root->SetPosition(worldStartPosition);
    Engine::Vector3 local = root->localPosition();
    local.z = 0.0f;
    root->SetLocalPosition(local);
    // Extent reads world corners, so the scale must be one here; a zero left by the last closing
    // tween would make the bubble measure as having no width.
    root->SetLocalScale(Engine::Vector3::one());
    root->sceneObject()->SetActive(true);

    Engine::UI::RectTransform* arrow = pointer.Get();
    // Undoes the shift of an earlier Show by bringing the anchored x back to 0.
    ShiftX(*bubble, -bubble->anchoredPosition().x);
    if (arrow) ShiftX(*arrow, -arrow->anchoredPosition().x);

    float preferred = 0.0f;
    if (TextSetter* setter = textSet.Get()) {
        if (Engine::UI::Text* label = setter->Target()) preferred = label->preferredWidth();
    }
    Engine::Vector2 size = bubble->sizeDelta();
    // A preferred width of 200 with a textPadding of 20 gives 240, unless maxWidth is smaller.
    size.x = std::min(preferred + 2.0f * textPadding, maxWidth());
    bubble->SetSizeDelta(size);

    auto* own = dynamic_cast<Engine::UI::RectTransform*>(transform());
    const Engine::Rect area = own ? own->rect() : Engine::Rect();
    const float left = area.xMin() + screenPadding;
    const float right = area.xMax() - screenPadding;
    const auto [bubbleLeft, bubbleRight] = Extent(*bubble);
    if (bubbleRight > right) {
        // A right edge at 560 with the limit at 500 moves the bubble by -60.
        ShiftX(*bubble, right - bubbleRight);
    } else if (bubbleLeft < left) {
        ShiftX(*bubble, left - bubbleLeft);
    }
    if (arrow) {
        // Measured after the bubble has moved; the pointer is held pointerPadding further inside
        // than the bubble.
        const auto [arrowLeft, arrowRight] = Extent(*arrow);
        if (arrowRight > right - pointerPadding) {
            ShiftX(*arrow, right - pointerPadding - arrowRight);
        } else if (arrowLeft < left + pointerPadding) {
            ShiftX(*arrow, left + pointerPadding - arrowLeft);
        }
    }

    // An earlier Life still running would otherwise close the new tooltip too soon.
    StopAllCoroutines();
    Engine::Tween::Tweens::KillTarget(this);
    root->SetLocalScale(Engine::Vector3::zero());
    Engine::Tween::LocalScale(*root, 1.0f, 0.25f).SetEase(Engine::Tween::Ease::OutBack).SetTarget(this);
    pressed = false;
    Listen(true);
    if (sceneObject()->activeInHierarchy()) StartCoroutine(Life(Engine::Ref<SimpleTooltip>(this)));
}

Engine::Routine SimpleTooltip::Life(Engine::Ref<SimpleTooltip> self) {
    float waited = 0.0f;
    while (self && waited < self->life) {
        co_await Engine::NextFrame{};
        if (!self) co_return;
        // Time is weighted by WaitSpeed: at a speed of 2, a life of 3 is used up in 1.5 seconds.
        waited += Engine::Time::deltaTime() * self->WaitSpeed();
    }
    SimpleTooltip* tooltip = self.Get();
    if (!tooltip) co_return;
    tooltip->Listen(false);
    Engine::Tween::Tweens::KillTarget(tooltip);
    if (Engine::Transform* root = tooltip->positionRoot.Get()) {
        // Shrinks the root to nothing but leaves it active; Hide is what deactivates it.
        Engine::Tween::LocalScale(*root, 0.0f, 0.25f).SetEase(Engine::Tween::Ease::InBack).SetTarget(tooltip);
    }
}

void SimpleTooltip::Hide() {
    StopAllCoroutines();
    Engine::Tween::Tweens::KillTarget(this);
    Listen(false);
    if (Engine::Transform* root = positionRoot.Get()) root->sceneObject()->SetActive(false);
}
