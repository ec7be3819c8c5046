#pragma once
// LifecycleHelper: save and re-sync calls for the app's lifecycle moments. Nothing calls them: the
// bootstrap handles pause and resume itself.
// - OnBoostraped(), ForceSave(): nothing.
// - OnPaused(), SaveAllData(): the game scene's UniverseController saves, when there is one.
// - OnResumed(): TimeController::OptionalSynchronize() (a new attempt only after a failed one).
class LifecycleHelper {
public:
    LifecycleHelper() = delete;

    static void OnBoostraped();
    static void OnPaused();
    static void OnResumed();
    static void SaveAllData();
    static void ForceSave();
};
