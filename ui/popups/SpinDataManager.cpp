/*
 * Keeps the prize wheel's spin count and refills it on a timer. The counters live in Settings,
 * while this asset supplies the interval, the refill size and the slots. Instance loads the asset,
 * does a refill that is already due and starts the routine that watches for the next. Listeners of
 * OnChanged read the new state back through the getters.
 */
#include "ui/popups/SpinDataManager.h"

#include "economy/settings/Settings.h"
#include "economy/time/TimeUtils.h"
#include "foundation/localization/T.h"
#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "services/executors/Executor.h"

ENGINE_REFLECT(SpinDataManager) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(resetSpinInterval);
    ENGINE_SERIALIZE_FIELD(defaultSpinCount);
    ENGINE_SERIALIZE_FIELD(datas);
    ENGINE_PROPERTY(SpintCountString);
    reflect.Factory();
}

namespace {

Engine::Routine Refill(Engine::Ref<SpinDataManager> manager) {
    while (true) {
        co_await Engine::WaitForSeconds(0.5f);
        // The routine holds a Ref and resolves it again after each wait, so it ends once the asset
        // is gone.
        SpinDataManager* m = manager.Get();
        if (!m) co_return;
        if (m->RemainingTime() < 0.0) m->TryResetSpin();
        // Raised on every pass, even with no refill, so that text showing the time left can count
        // down.
        m->OnChanged.Invoke();
    }
}

}  // namespace

SpinDataManager* SpinDataManager::Instance() {
    if (!instance) {
        SpinDataManager* loaded = Engine::Resources::Load<SpinDataManager>(ResourceName);
        // A failed load leaves the instance unset, so the next call tries again.
        if (!loaded) return nullptr;
        // Stored before the refill below, because TryResetSpin raises OnChanged and a listener may
        // call Instance.
        instance = Engine::Ref<SpinDataManager>(loaded);
        loaded->TryResetSpin();
        loaded->CountDown();
    }
    return instance.Get();
}

double SpinDataManager::RemainingTime() const {
    // In seconds: with a refill at 1000 and an interval of 86400, the time 87000 leaves 400, and
    // 87401 gives -1, which is due. Exactly 0 is not due yet.
    return Vesk::Settings::LastTimeResetSpin() + resetSpinInterval.Value() - TimeUtils::CurrentSeconds();
}

void SpinDataManager::TryResetSpin() {
    if (RemainingTime() < 0.0) {
        Vesk::Settings::SetSpinCount(defaultSpinCount);
        Vesk::Settings::SetLastTimeResetSpinTicks(TimeUtils::CurrentTicks());
    }
    OnChanged.Invoke();
}

void SpinDataManager::CountDown() {
    // Keeps to one routine, however often this is called.
    if (countdown.IsRunning()) return;
    Executor* host = Executor::Instance();
    if (!host) return;
    countdown = host->StartCoroutine(Refill(Engine::Ref<SpinDataManager>(this)));
}

Vesk::SecuredInt SpinDataManager::SpinCount() const { return Vesk::Settings::SpinCount(); }

void SpinDataManager::SetSpinCount(Vesk::SecuredInt value) {
    if (Vesk::Settings::SpinCount().Value() == value.Value()) return;
    Vesk::Settings::SetSpinCount(value);
    OnChanged.Invoke();
}

bool SpinDataManager::IsFreeSpin() const { return Vesk::Settings::IsFreeSpin(); }

void SpinDataManager::SetIsFreeSpin(bool value) {
    if (Vesk::Settings::IsFreeSpin() == value) return;
    Vesk::Settings::SetIsFreeSpin(value);
    OnChanged.Invoke();
}

// An index past the end gives null instead of reading outside the list.
SpinItemData* SpinDataManager::Item(std::size_t i) const { return i < datas.size() ? datas[i].Get() : nullptr; }

std::string SpinDataManager::SpintCountString() const {
    const std::int32_t left = SpinCount().Value();
    if (left <= 0) {
        // Without a translation the key itself serves as the format.
        const std::string format = T::_("Spin/Next Spin: {0}").value_or("Spin/Next Spin: {0}");
        return Engine::Format(format, TimeUtils::FormatTimeSpan(RemainingTime()));
    }
    const std::string format = T::_("Spin/Remaining: {0}{1}").value_or("Spin/Remaining: {0}{1}");
    return Engine::Format(format, left, defaultSpinCount.Value());
}
