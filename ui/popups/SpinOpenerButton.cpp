/*
 * Opens the prize wheel and keeps the button's labels in step with the spin counters. While
 * enabled it listens to SpinDataManager's OnChanged, and each change leads to Refresh, which has
 * the binders read ShowFreeLabel and ShowNoti again.
 */
#include "ui/popups/SpinOpenerButton.h"

#include "foundation/binding/BindableObjects.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/FrameLoop.h"
#include "services/ads/Mediation.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/SpinDataManager.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(SpinOpenerButton) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(ShowFreeLabel);
    ENGINE_PROPERTY(ShowNoti);
    ENGINE_METHOD(OnPressed);
}

bool SpinOpenerButton::ShowFreeLabel() const {
    SpinDataManager* m = SpinDataManager::Instance();
    return m && m->IsFreeSpin();
}

bool SpinOpenerButton::ShowNoti() const {
    SpinDataManager* m = SpinDataManager::Instance();
    // A spin left is not enough: a rewarded ad must be available too.
    return m && m->SpinCount().Value() > 0 && Mediation::IsRewardedAvailable();
}

void SpinOpenerButton::OnPressed() {
    if (PopupController* popups = PopupController::Instance()) popups->ShowSpinPopup();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

Engine::Any SpinOpenerButton::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& SpinOpenerButton::BindingFilters() const {
    static const std::vector<std::string> filters{"state", "progress"};
    return filters;
}

void SpinOpenerButton::Refresh() {
    if (!Engine::FrameLoop::drawn()) {
        // Until FrameLoop reports a drawn frame the request is just remembered, and Update carries
        // it out later. Several early requests end in one refresh.
        refreshPending_ = true;
        return;
    }
    refreshPending_ = false;
    OnDataChangedEvent.Invoke(this, -1, GetData());
}

void SpinOpenerButton::Update() {
    if (refreshPending_ && Engine::FrameLoop::drawn()) Refresh();
}

void SpinOpenerButton::OnEnable() {
    if (SpinDataManager* m = SpinDataManager::Instance()) {
        // Removing first keeps a single listener even if one is still registered.
        m->OnChanged.Remove(this, "Refresh");
        m->OnChanged.Add(this, "Refresh", [this] { Refresh(); });
    }
    // Catches up with changes missed while the button was disabled.
    Refresh();
}

void SpinOpenerButton::OnDisable() {
    // The listener captures this button, so it must not stay registered after the button is gone.
    if (SpinDataManager* m = SpinDataManager::Instance()) m->OnChanged.Remove(this, "Refresh");
}
