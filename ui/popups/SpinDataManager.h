#pragma once
// SpinDataManager: the prize wheel's data asset ("Spin/SpinDataManager") and its counters in the
// preference store ("SPIN_COUNT", "SPIN_LAST_TIME_RESET", "FREE_SPIN_COUNT").
// - Instance(): loaded on first use, refilled at once when due (TryResetSpin) and kept refilling:
//   a routine on the executor's host waits 0.5 s of game time, refills when RemainingTime is
//   below 0 and raises OnChanged, forever. A refill sets the count to defaultSpinCount (left-over
//   spins are not added) and stamps the device clock; a stamp of 0 (first run, unreadable text)
//   means due at once.
// - SpinCount / IsFreeSpin: writing a different value stores it and raises OnChanged; writing
//   the same value does nothing.
// - SpintCountString: "Spin/Next Spin: {0}" with the time to the refill when no spin is left,
//   else "Spin/Remaining: {0}{1}" with the spins left and defaultSpinCount.
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "economy/secured/SecuredInt.h"
#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Event.h"
#include "platform/time/Routine.h"
#include "ui/popups/SpinItemData.h"

class SpinDataManager : public Engine::Asset {
public:
    static constexpr const char* ResourceName = "Spin/SpinDataManager";

    Vesk::SecuredDouble resetSpinInterval = Vesk::SecuredDouble(86400.0);
    Vesk::SecuredInt defaultSpinCount = Vesk::SecuredInt(3);
    std::vector<Engine::Ref<SpinItemData>> datas;
    Engine::Event<> OnChanged;
    Engine::RoutineHandle countdown;

    static SpinDataManager* Instance();

    double RemainingTime() const;
    void TryResetSpin();
    void CountDown();

    Vesk::SecuredInt SpinCount() const;
    void SetSpinCount(Vesk::SecuredInt value);
    bool IsFreeSpin() const;
    void SetIsFreeSpin(bool value);

    SpinItemData* Item(std::size_t i) const;
    std::size_t Length() const { return datas.size(); }
    std::string SpintCountString() const;

private:
    static inline Engine::Ref<SpinDataManager> instance;
};
