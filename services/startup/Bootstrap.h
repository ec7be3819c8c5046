#pragma once
// Bootstrap: starts every service once per process and then answers the application's pause and
// resume and the native plugin's messages. It sits on the kept object "Bootstrap" of the first
// scene, after the executors in execution order (ExecutionOrderPriority).
//
// Awake (the start-up sequence):
//  1. A second instance logs the error "Already Exists", destroys its own scene object and stops.
//  2. "Bootstrapping {0}{1}..." through Logger::ThreadLog (Settings::VersionString(), "").
//  3. Instance() becomes this one; its scene object is kept across scene loads.
//  4. The screen never sleeps, 60 frames per second, no running in the background, no
//     multi-touch.
//  5. Settings::Initialize().
//  6. OnTimeSynced joins TimeController::Changed and a clock synchronisation starts.
//  7. GeoLocator::Request().  8. GlobalConfig is loaded.  9. Mediation::Initialize().
// 10. NotificationHelper::Register().
// 11. Analytics::Initialize(false, onReady): onReady logs "Analytics Initialized!" and queues on
//     the main-thread queue the dispatch of EventType::Bootstraped (no payload).
// It also installs the native plugin's message handler (see RouteNativeMessage).
//
// OnTimeSynced: the first end of a synchronisation, successful or not: "Time Synced {0}", leaves
// the event, Store::Initialize(). Later synchronisations do not reach it.
//
// Pause: "Application Paused"; the game scene's UniverseController saves (when there is one);
// Analytics::OnApplicationPause(); NotificationHelper::ScheduleNotifications(). Resume:
// "Application Resumed"; TimeController::OptionalSynchronize(); Analytics::OnApplicationResume();
// NotificationHelper::ClearNotifications(). Both end with Mediation::OnApplicationPause(pause).
// An exception ends the handler there (logged by the engine).
//
// Plugin messages (one text each), by method name on the object "Bootstrap":
// - OnNativeMessage("dialog:<n>"): Utils::OnNativeDialogClicked(n). Logs "OnNativeMessage({0})";
//   empty: nothing; a first part other than "dialog": nothing; no second part: the error
//   "OnNativeMessage: invalid msg: {0}"; a second part that is not a whole number, or a callback
//   that throws: the error "OnNativeMessage: {0}" with the reason.
// - SetTapticRate(text): "SetTapticRate({0})"; a finite number from 0 to 10 in the invariant
//   culture becomes GlobalConfig::TapticRate; anything else logs the error
//   "SetTapticRate: invalid rate: {0}" and keeps the rate.
// - ShowFps / ShowAdsConsole (text ignored): activates the first FPS / AdsConsole below the
//   object "Canvas" (inactive ones included); without either the error "ShowFps: no Canvas" (or
//   "... no FPS", and the same for ShowAdsConsole).
// - GodIt: nothing.
// - SyncTime(): a clock synchronisation; bound in the scenes only.
//
// RouteNativeMessage(message): delivers a plugin message on the main thread to every component
// of the root object named message.object that has a reflected method of that name taking one
// text; an exception is logged ("Native message {object}.{method}: {reason}") and ends that
// message only; an unknown object or method is logged as a warning. From another thread it is
// queued on MainThreadExecutor and delivered in a later frame.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/native/NativePlugin.h"

namespace Vesk {
class TimeController;
}

class Bootstrap : public Engine::Behaviour {
public:
    static constexpr int ExecutionOrderPriority = 100;
    static constexpr const char* ObjectName = "Bootstrap";

    static Bootstrap* Instance() { return instance.Get(); }

    void OnNativeMessage(const std::string& msg);
    void SetTapticRate(const std::string& str);
    void ShowFps(const std::string& ignored);
    void ShowAdsConsole(const std::string& ignored);
    void GodIt(const std::string& ignored);
    void SyncTime();

    static void RouteNativeMessage(const Engine::NativeMessage& message);
    static void DeliverNativeMessage(const Engine::NativeMessage& message);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pause) override;

private:
    void OnTimeSynced(Vesk::TimeController& controller);

    static inline Engine::Ref<Bootstrap> instance;
    bool subscribedToSync = false;
};
