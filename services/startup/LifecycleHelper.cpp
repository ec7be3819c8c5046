/*
 * Saves through the current UniverseController on pause and asks the clock for an optional
 * synchronisation on resume, keeping no state of its own.
 */
#include "services/startup/LifecycleHelper.h"

#include "economy/time/TimeController.h"
#include "economy/world/UniverseController.h"

void LifecycleHelper::OnBoostraped() {}

void LifecycleHelper::OnPaused() { SaveAllData(); }

void LifecycleHelper::OnResumed() { Vesk::TimeController::Instance().OptionalSynchronize(); }

void LifecycleHelper::SaveAllData() {
    if (UniverseController* controller = UniverseController::Current()) controller->Save();
}

void LifecycleHelper::ForceSave() {}
