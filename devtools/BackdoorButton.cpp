/*
 * Turns a burst of quick taps into one action. A pointer click reaches OnClicked, which keeps the
 * count and the last tap time; a full burst is cleared and handed to OnClicksReached.
 */
#include "devtools/BackdoorButton.h"

#include "devtools/DebugUtils.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"

ENGINE_REFLECT(BackdoorButton) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_SERIALIZE_FIELD(backdoorEnabled);
    ENGINE_SERIALIZE_FIELD(clicksNeeded);
    ENGINE_SERIALIZE_FIELD(maxClickInterval);
    ENGINE_METHOD(OnClicked);
    ENGINE_METHOD(ResetClick);
    ENGINE_METHOD(ClearPrefs);
}

void BackdoorButton::OnPointerClick(Engine::UI::PointerEventData&) {
    if (isActiveAndEnabled()) OnClicked();
}

void BackdoorButton::OnClicked() {
    if (!backdoorEnabled) return;
    const float now = Engine::Time::time();
    // The gap is measured from the previous tap, not the first: with 0.3, taps at 10.0, 10.25 and
    // 10.5 count three, and one at 11.0 starts again at one.
    if (lastClick >= 0.0f && now - lastClick > maxClickInterval) clickCounter = 0;
    ++clickCounter;
    lastClick = now;
    if (clickCounter < clicksNeeded) return;
    // Cleared before acting, so listeners already see an empty burst.
    ResetClick();
    OnClicksReached();
}

void BackdoorButton::OnClicksReached() {
    switch (type) {
        case Type::ClearPrefs: ClearPrefs(); break;
        case Type::ToggleDebug: DebugUtils::ToggleDebugUI(); break;
        case Type::Default: break;
    }
    onClicksReached.Invoke();
}

void BackdoorButton::ResetClick() {
    clickCounter = 0;
    lastClick = -1.0f;
}

void BackdoorButton::ClearPrefs() {
    Engine::PlayerPrefs::DeleteAll();
    Engine::Log::Info("Backdoor clear prefs");
}
