/*
 * Keeps one layer's popups as weak handles, newest at the back, and reacts as their listener. Show
 * pushes a popup and registers the container; the popup's notifications then come back through the
 * On methods, which update scroll views, fade, stack and dim and pass the news to the owner. A
 * popup normally stays on the stack until OnDismissed, so one that is still closing counts as
 * present. Where the container clears the listener first, it must do the stack work itself.
 */
#include "ui/popups/PopupContainer.h"

#include <algorithm>

#include "foundation/logging/Logger.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/ScrollRect.h"
#include "ui/popups/PopupController.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(PopupContainer) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Pop);
    ENGINE_METHOD(DismissAllPopups);
    ENGINE_METHOD(EnableOpacity);
}

namespace {

// 160 / 255 is about 0.63, the alpha EnableOpacity gives the dim; the other colour channels are
// kept.
constexpr float kDimAlpha = 160.0f / 255.0f;

}  // namespace

SuperImage* PopupContainer::image() {
    if (!_image) _image = sceneObject()->GetComponent<SuperImage>();
    return _image.Get();
}

// The group is optional, so lookedUp remembers a failed search as well; image() instead searches
// again whenever its handle is empty.
Engine::UI::CanvasGroup* PopupContainer::canvasGroup() {
    if (!lookedUp) {
        _canvasGroup = sceneObject()->GetComponent<Engine::UI::CanvasGroup>();
        lookedUp = true;
    }
    return _canvasGroup.Get();
}

Engine::Color PopupContainer::normalColor() {
    SuperImage* dim = image();
    return dim ? dim->color() : Engine::Color::clear();
}

// Destroyed popups leave empty handles behind. The stack queries call this first, so Current() can
// take the back entry as a live popup and PopupCount() counts no dead ones.
void PopupContainer::Prune() {
    std::erase_if(popups, [](const Engine::Ref<Popup>& popup) { return !popup; });
}

std::vector<Popup*> PopupContainer::Popups() {
    Prune();
    std::vector<Popup*> live;
    for (const Engine::Ref<Popup>& popup : popups) live.push_back(popup.Get());
    return live;
}

int PopupContainer::PopupCount() {
    Prune();
    return static_cast<int>(popups.size());
}

Popup* PopupContainer::Current() {
    Prune();
    return popups.empty() ? nullptr : popups.back().Get();
}

bool PopupContainer::Contains(const Popup& popup) {
    Prune();
    return std::any_of(popups.begin(), popups.end(), [&](const Engine::Ref<Popup>& entry) { return entry.Get() == &popup; });
}

void PopupContainer::SetDim(bool on) {
    if (SuperImage* dim = image()) dim->SetEnabled(on);
}

void PopupContainer::Show(Popup& popup, bool animated, const Engine::Any& data, bool dismissCurrent, bool pauseCurrent) {
    if (Engine::UI::CanvasGroup* group = canvasGroup()) {
        group->SetAlpha(1.0f);
        Engine::Tween::Tweens::KillTarget(this);
    }
    SwitchAllScroll(popup, false);
    ResetAllScroll(popup);
    if (Contains(popup)) {
        Logger::Error<PopupController>("Frame already shown");
        return;
    }
    Popup* top = Current();
    if (top && top->IsTopFrame()) {
        Logger::Error<PopupController>("Cannot push on top popup");
        return;
    }
    SetDim(true);
    if (SuperImage* dim = image()) dim->UpdateVertices(nullptr, {0.0f, 0.0f, 0.0f, 0.0f});

    // A top already on its way out is left to finish; its leaving will not resume anything.
    if (top && !top->IsDismissing()) {
        // A top that is not dismissable falls through to the pause branch, even when
        // dismissCurrent was asked for.
        if (dismissCurrent && top->Dismissable()) {
            popups.pop_back();
            // With the listener cleared, the closing does not reach OnDismissed below, which would
            // otherwise change the dim and report to the owner while the new popup opens.
            top->SetListener(nullptr);
            top->Dismiss(true, 0.2f);
        } else if (pauseCurrent) {
            top->Pause(true);
        }
    }
    popups.emplace_back(&popup);
    // The popup is on the stack and listened to before Show, because OnBeginShow is sent inside
    // that call.
    popup.SetListener(this);
    popup.Show(animated, data);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayPopupSound();
}

// The top leaves the stack only when its 0.2 s are over, so a second Pop in that time meets the
// same popup and is ignored by Dismiss.
void PopupContainer::Pop() {
    Popup* top = Current();
    if (top && top->Dismissable()) top->Dismiss(true, 0.2f);
}

void PopupContainer::DismissAllPopups() {
    for (Popup* top = Current(); top; top = Current()) {
        // Clearing the listener keeps OnDismissed from resuming each popup underneath just before
        // it is closed too. The owner is therefore told directly, and dismissable is not
        // consulted.
        top->SetListener(nullptr);
        // A weak handle, since the owner's hook or the popup's own closing may destroy it.
        const Engine::Ref<Popup> held(top);
        if (IListener* owner = Owner()) owner->OnBeginDismiss(*this, *top);
        if (held) held->Dismiss(false, 0.2f);
        // Popped by identity: the hooks above may have changed the stack.
        std::erase_if(popups, [&](const Engine::Ref<Popup>& entry) { return entry == held; });
        if (Popup* closed = held.Get()) {
            if (IListener* owner = Owner()) owner->OnDismissed(*this, *closed);
        }
    }
    SetDim(false);
}

void PopupContainer::EnableOpacity(bool enable) {
    SuperImage* dim = image();
    if (!dim) return;
    Engine::Color colour = dim->color();
    colour.a = enable ? kDimAlpha : 0.0f;
    dim->SetColor(colour);
}

void PopupContainer::ResetAllScroll(Popup& popup) {
    for (Engine::UI::ScrollRect* scroll : popup.sceneObject()->GetComponentsInChildren<Engine::UI::ScrollRect>(true)) {
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
}

void PopupContainer::SwitchAllScroll(Popup& popup, bool enable) {
    for (Engine::UI::ScrollRect* scroll : popup.sceneObject()->GetComponentsInChildren<Engine::UI::ScrollRect>(true)) {
        scroll->SetEnabled(enable);
    }
}

void PopupContainer::OnBeginShow(Popup& popup, const Engine::Any&, bool) {
    if (IListener* owner = Owner()) owner->OnBeginShow(*this, popup);
}

void PopupContainer::OnShown(Popup& popup) {
    if (IListener* owner = Owner()) owner->OnShown(*this, popup);
    SwitchAllScroll(popup, true);
}

void PopupContainer::OnBeginDismiss(Popup& popup, bool animated, float duration) {
    if (IListener* owner = Owner()) owner->OnBeginDismiss(*this, popup);
    Engine::UI::CanvasGroup* group = canvasGroup();
    // The closing popup is still on the stack here, so a count of 1 means nothing remains beneath
    // it. With 2 the layer must stay visible for the other popup. The fade is targeted at this
    // container so that Show can kill it.
    if (animated && group && PopupCount() == 1) {
        Engine::Tween::Fade(*group, 0.0f, duration).SetUpdate(true).SetTarget(this);
    }
}

void PopupContainer::OnDismissed(Popup& popup) {
    popup.SetListener(nullptr);
    // This must be read before the erase. With A, B, C on the stack, C leaving resumes B, while B
    // leaving keeps C on top and resumes nothing.
    const bool wasTop = Current() == &popup;
    std::erase_if(popups, [&](const Engine::Ref<Popup>& entry) { return entry.Get() == &popup; });
    if (wasTop) {
        if (Popup* next = Current()) {
            if (SuperImage* dim = image()) dim->UpdateVertices(nullptr, {0.0f, 0.0f, 0.0f, 0.0f});
            next->Resume(true);
        }
    }
    // The count is taken after Resume, whose hooks may have changed the stack. The owner is told
    // last and so sees the stack without the closed popup.
    SetDim(PopupCount() > 0);
    if (IListener* owner = Owner()) owner->OnDismissed(*this, popup);
}

void PopupContainer::OnPaused(Popup& popup) {
    if (IListener* owner = Owner()) owner->OnPaused(*this, popup);
}

void PopupContainer::OnResumed(Popup& popup) {
    if (IListener* owner = Owner()) owner->OnResumed(*this, popup);
}

void PopupContainer::OnResumedActive(Popup& popup) {
    if (IListener* owner = Owner()) owner->OnResumedActive(*this, popup);
}
