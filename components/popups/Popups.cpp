/*
 * Runs the scale animation and callbacks of single popups, the stack that decides which of them is
 * visible, and a three-phase screen transition that is independent of both. ShowPopup hides the
 * current top and opens the new popup; when a popup's closing tween completes, it reports to
 * OnPopupClosed, which brings back the one below. The background follows from whether shownPopups
 * is empty, so each change to that list is followed by UpdateBackground.
 */
#include "components/popups/PopupBase.h"
#include "components/popups/PopupManager.h"
#include "components/popups/TransitionOverlay.h"

#include <algorithm>

#include "foundation/logging/SuperLog.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"

namespace Tolvane {

namespace {
constexpr float kClosedScale = 0.85f;
constexpr float kScaleDuration = 0.1f;
constexpr float kFadeDuration = 0.2f;
}  // namespace

// PopupBase

bool PopupBase::IsActive() const { return IsAlive() && sceneObject()->activeSelf(); }

// The wait also ends when another popup covers this one, since HideOnOverlay deactivates the
// object.
bool PopupBase::WaitUntilClosedInstruction::keepWaiting() {
    const PopupBase* popup = popup_.Get();
    return popup && popup->IsActive();
}

void PopupBase::InitClose() { sceneObject()->SetActive(false); }

void PopupBase::Open() {
    sceneObject()->SetActive(true);
    OnShowing();
    Engine::Transform& t = *transform();
    // Clears earlier tweens so that two do not drive the same scale. This comes after OnShowing,
    // so a tween which that callback starts on this transform is cleared too.
    Engine::Tween::Tweens::KillTarget(&t);
    t.SetLocalScale(Engine::Vector3::one() * kClosedScale);
    // The callback holds a Ref rather than this, and checks it, because the popup may be gone when
    // the tween completes.
    Engine::Ref<PopupBase> self(this);
    Engine::Tween::LocalScale(t, 1.0f, kScaleDuration).SetEase(Engine::Tween::Ease::OutBack).OnComplete([self] {
        if (PopupBase* popup = self.Get()) popup->OnShown();
    });
}

// The popup stays in the manager's stack until the tween completes, so ShowPopup refuses it while
// it is still closing.
void PopupBase::Close() {
    OnHiding();
    Engine::Transform& t = *transform();
    Engine::Tween::Tweens::KillTarget(&t);
    // Closing during the opening animation jumps to full size first, then shrinks.
    t.SetLocalScale(Engine::Vector3::one());
    Engine::Ref<PopupBase> self(this);
    Engine::Tween::LocalScale(t, kClosedScale, kScaleDuration).SetEase(Engine::Tween::Ease::InBack).OnComplete([self] {
        PopupBase* popup = self.Get();
        if (!popup) return;
        popup->sceneObject()->SetActive(false);
        popup->OnHidden();
        if (PopupManager* manager = popup->manager.Get()) manager->OnPopupClosed(popup);
    });
}

void PopupBase::HideOnOverlay() {
    sceneObject()->SetActive(false);
    OnHidden();
}

void PopupBase::ReturnFromOverlay() {
    sceneObject()->SetActive(true);
    OnShown();
}

// PopupManager

PopupBase* PopupManager::CurrentPopup() const { return shownPopups.empty() ? nullptr : shownPopups.back().Get(); }

void PopupManager::OnNewSingletonInstance() {
    SingletonMono<PopupManager>::OnNewSingletonInstance();
    // The alpha must be read before any popup is shown, because UpdateBackground overwrites it
    // with 0 to start the fade.
    if (const Engine::UI::Image* image = background.Get()) bgAlpha = image->color().a;
    Recache();
    CloseAllImmediate();
}

void PopupManager::Recache() {
    cachedPopups.clear();
    // The true argument includes inactive objects; closed popups are inactive and would otherwise
    // be missed.
    for (PopupBase* popup : GetComponentsInChildren<PopupBase>(true)) cachedPopups.emplace_back(popup);
}

void PopupManager::CloseAllImmediate() {
    for (const Engine::Ref<PopupBase>& popup : cachedPopups) {
        if (PopupBase* p = popup.Get()) p->sceneObject()->SetActive(false);
    }
    if (Engine::UI::Image* image = background.Get()) image->sceneObject()->SetActive(false);
}

PopupBase* PopupManager::FindCached(const std::function<bool(PopupBase*)>& test) const {
    for (const Engine::Ref<PopupBase>& popup : cachedPopups) {
        PopupBase* p = popup.Get();
        if (p && test(p)) return p;
    }
    return nullptr;
}

// Covered popups count as shown too. Callers rule out null first, because a reference to a
// destroyed popup also reads as null and would match.
bool PopupManager::IsShown(const PopupBase* popup) const {
    return std::any_of(shownPopups.begin(), shownPopups.end(),
                       [popup](const Engine::Ref<PopupBase>& shown) { return shown.Get() == popup; });
}

void PopupManager::ShowPopup(PopupBase* popup, bool& opening) {
    opening = false;
    if (!popup || !popup->IsAlive() || IsShown(popup)) return;
    if (PopupBase* top = CurrentPopup()) top->HideOnOverlay();
    // The manager is set before Open so that OnShowing can already use it. The popup joins the
    // stack only afterwards, so during OnShowing CurrentPopup still returns the previous top.
    popup->manager = this;
    popup->Open();
    shownPopups.emplace_back(popup);
    UpdateBackground();
    opening = true;
}

void PopupManager::OnPopupClosed(PopupBase* popup) {
    if (!popup || !popup->IsAlive() || !IsShown(popup)) return;
    // The size check also keeps size() - 2 from wrapping around. With A below B, closing B
    // reactivates A at index 0 and then removes B, so A's OnShown runs while B is still listed as
    // the top.
    if (CurrentPopup() == popup && shownPopups.size() > 1) {
        if (PopupBase* below = shownPopups[shownPopups.size() - 2].Get()) below->ReturnFromOverlay();
    }
    std::erase_if(shownPopups, [popup](const Engine::Ref<PopupBase>& shown) { return shown.Get() == popup; });
    UpdateBackground();
}

void PopupManager::UpdateBackground() {
    Engine::UI::Image* image = background.Get();
    if (!image) return;
    const bool wanted = !shownPopups.empty();
    Engine::SceneObject* object = image->sceneObject();
    // A second popup over the first leaves the background as it is, so the fade does not restart.
    if (object->activeSelf() == wanted) return;
    object->SetActive(wanted);
    if (!wanted) return;
    Engine::Tween::Tweens::KillTarget(image);
    Engine::Color color = image->color();
    color.a = 0.0f;
    image->SetColor(color);
    Engine::Tween::Fade(*image, bgAlpha, kFadeDuration);
}

// TransitionOverlay

void TransitionOverlay::Transition(CoveredPhase yield, float inTime, float outTime, float preWait, float postWait,
                                   bool realtime) {
    if (transitioning_) {
        SuperLog::Log("Already transitioning", this, "GAME", Engine::Color::red());
        return;
    }
    StartCoroutine(Run(this, std::move(yield), inTime, outTime, preWait, postWait, realtime));
}

void TransitionOverlay::OnDisable() {
    // Disabling only the component leaves the flag set; it is cleared when the object or one of
    // its parents is inactive.
    if (!sceneObject()->activeInHierarchy()) transitioning_ = false;
}

// A static coroutine taking its arguments by value: they live in its frame, so yield, with
// whatever it captured, outlasts the routine it returns.
Engine::Routine TransitionOverlay::Run(TransitionOverlay* self, CoveredPhase yield, float inTime, float outTime,
                                       float preWait, float postWait, bool realtime) {
    self->transitioning_ = true;
    self->OnStartTransition();
    co_await self->TransitionIn(inTime, realtime);
    if (preWait > 0.0f) {
        if (realtime) {
            co_await Engine::WaitForSecondsRealtime(preWait);
        } else {
            co_await Engine::WaitForSeconds(preWait);
        }
    }
    // Calling an empty std::function would throw, so a transition without a covered phase skips
    // this step.
    if (yield) co_await yield();
    if (postWait > 0.0f) {
        if (realtime) {
            co_await Engine::WaitForSecondsRealtime(postWait);
        } else {
            co_await Engine::WaitForSeconds(postWait);
        }
    }
    co_await self->TransitionOut(outTime, realtime);
    self->OnEndTransition();
    // Cleared last, so a Transition started from OnEndTransition is still refused.
    self->transitioning_ = false;
}

}  // namespace Tolvane
