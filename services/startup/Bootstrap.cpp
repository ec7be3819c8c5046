/*
 * Brings the game's services up once and passes pause, resume and plugin messages on to them.
 * Awake claims the shared instance, installs the plugin handler and starts a clock
 * synchronisation; the store waits for that synchronisation to end, and the Bootstraped event
 * waits for analytics. Plugin messages take a path of their own: RouteNativeMessage moves them to
 * the main thread, then DeliverNativeMessage finds the object by name and its method through
 * reflection.
 */
#include "services/startup/Bootstrap.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <thread>
#include <vector>

#include "economy/settings/Settings.h"
#include "economy/time/TimeController.h"
#include "economy/world/GlobalConfig.h"
#include "economy/world/UniverseController.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/logging/Logger.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Parse.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Application.h"
#include "services/ads/AdsConsole.h"
#include "services/ads/Mediation.h"
#include "services/analytics/Analytics.h"
#include "services/bridge/Utils.h"
#include "services/executors/MainThreadExecutor.h"
#include "services/notifications/NotificationHelper.h"
#include "services/store/Store.h"
#include "services/utils/GeoLocator.h"
#include "ui/widgets/FPS.h"

// DeliverNativeMessage looks methods up by these names, so a plugin handler left out here cannot
// be reached. SyncTime takes no text, so a plugin message cannot call it although it is listed.
ENGINE_REFLECT(Bootstrap) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(OnNativeMessage);
    ENGINE_METHOD(SetTapticRate);
    ENGINE_METHOD(ShowFps);
    ENGINE_METHOD(ShowAdsConsole);
    ENGINE_METHOD(GodIt);
    ENGINE_METHOD(SyncTime);
}

namespace {

constexpr std::string_view Tag = "Bootstrap";

// Runs during static initialisation, so the priority is registered without any call from outside;
// the bool exists only to trigger it.
const bool orderRegistered = [] {
    Engine::ExecutionOrder::Set<Bootstrap>(Bootstrap::ExecutionOrderPriority);
    return true;
}();

// The thread that runs the frames: the one that created the first bootstrap.
std::atomic<std::thread::id>& MainThread() {
    // Atomic because RouteNativeMessage can read it from another thread.
    static std::atomic<std::thread::id> id{std::this_thread::get_id()};
    return id;
}

// The kept scene is searched first, so an object carried across loads wins over a root of the same
// name in a loaded scene. Objects being destroyed are skipped, so a duplicate on its way out is
// not returned. Children are not searched; null means no root matches.
Engine::SceneObject* FindRoot(const std::string& name) {
    std::vector<Engine::Scene*> scenes;
    if (Engine::Scene* kept = Engine::SceneManager::KeptScene()) scenes.push_back(kept);
    for (int i = 0; i < Engine::SceneManager::sceneCount(); ++i) scenes.push_back(Engine::SceneManager::GetSceneAt(i));
    for (Engine::Scene* scene : scenes) {
        for (Engine::SceneObject* root : scene->GetRootObjects()) {
            if (root && !root->IsBeingDestroyed() && root->name() == name) return root;
        }
    }
    return nullptr;
}

template <class T>
void ActivateUnderCanvas(const char* handler, const char* what) {
    Engine::SceneObject* canvas = FindRoot("Canvas");
    if (!canvas) {
        Logger::Error(Tag, "{0}: no Canvas", handler);
        return;
    }
    // The search includes inactive children, since the point is to switch one on. Only the
    // component's own object is activated; its parents stay as they are.
    T* component = canvas->GetComponentInChildren<T>(true);
    if (!component) {
        Logger::Error(Tag, "{0}: no {1}", handler, what);
        return;
    }
    component->sceneObject()->SetActive(true);
}

}  // namespace

void Bootstrap::Awake() {
    (void)orderRegistered;
    // OnDestroy later runs for the duplicate too, but it never subscribed and is not the instance,
    // so the first bootstrap keeps its subscription and message handler.
    if (instance) {
        Logger::Error(Tag, "Already Exists");
        Engine::Object::Destroy(sceneObject());
        return;
    }
    Logger::ThreadLog("Bootstrapping {0}{1}...", Vesk::Settings::VersionString(), std::string());
    instance = Engine::Ref<Bootstrap>(this);
    MainThread() = std::this_thread::get_id();
    Engine::Object::DontDestroyOnLoad(sceneObject());
    Engine::NativePlugin::SetMessageHandler(&Bootstrap::RouteNativeMessage);

    Engine::Screen::SetSleepTimeout(Engine::Screen::NeverSleep);
    Engine::Application::SetTargetFrameRate(60);
    Engine::Application::SetRunInBackground(false);
    Engine::Input::SetMultiTouchEnabled(false);

    Vesk::Settings::Initialize();

    Vesk::TimeController& clock = Vesk::TimeController::Instance();
    // Subscribing and setting the flag come before Synchronize, so a synchronisation that ends
    // inside the call still reaches OnTimeSynced, and the false written there is not overwritten.
    clock.Changed().Add<&Bootstrap::OnTimeSynced>(this);
    subscribedToSync = true;
    clock.Synchronize();

    GeoLocator::Request();
    GlobalConfig::Instance();
    Mediation::Initialize();
    NotificationHelper::Register();
    Analytics::Initialize(false, [] {
        Logger::Log(Tag, "Analytics Initialized!");
        // Queued so that listeners run from the main-thread queue and not inside the analytics
        // callback.
        MainThreadExecutor::Queue(
            [] { Vesk::EventDispatcher::Instance().Dispatch(Vesk::EventType::Bootstraped, Engine::Any()); });
    });
}

void Bootstrap::OnDestroy() {
    // Still true when the object goes before the first synchronisation ends; the clock would
    // otherwise keep a handler on a destroyed object.
    if (subscribedToSync) {
        Vesk::TimeController::Instance().Changed().Remove<&Bootstrap::OnTimeSynced>(this);
        subscribedToSync = false;
    }
    if (instance.Get() == this) {
        instance = nullptr;
        Engine::NativePlugin::SetMessageHandler(nullptr);
    }
}

void Bootstrap::OnTimeSynced(Vesk::TimeController& controller) {
    Logger::Log(Tag, "Time Synced {0}", controller.Synced());
    // Leaving the event makes this a one-time step, so a later synchronisation cannot initialise
    // the store again.
    controller.Changed().Remove<&Bootstrap::OnTimeSynced>(this);
    subscribedToSync = false;
    Store::Initialize();
}

void Bootstrap::OnApplicationPause(bool pause) {
    if (pause) {
        Logger::Log(Tag, "Application Paused");
        // Saving comes first because an exception in a later step ends the handler, and the save
        // has then already been made.
        if (UniverseController* controller = UniverseController::Current()) controller->Save();
        Analytics::OnApplicationPause();
        NotificationHelper::ScheduleNotifications();
    } else {
        Logger::Log(Tag, "Application Resumed");
        Vesk::TimeController::Instance().OptionalSynchronize();
        Analytics::OnApplicationResume();
        NotificationHelper::ClearNotifications();
    }
    Mediation::OnApplicationPause(pause);
}

void Bootstrap::SyncTime() { Vesk::TimeController::Instance().Synchronize(); }

void Bootstrap::OnNativeMessage(const std::string& msg) {
    Engine::Log::Info(Engine::Format("OnNativeMessage({0})", msg));
    if (msg.empty()) return;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        // Splits at every colon: "dialog:2" gives "dialog" and "2", and in "dialog:2:x" the third
        // part is ignored. "dialog:" has an empty second part, so it passes the size check and is
        // refused by the parse.
        const std::size_t colon = msg.find(':', start);
        parts.push_back(msg.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    if (parts[0] != "dialog") return;
    if (parts.size() < 2) {
        Engine::Log::Error(Engine::Format("OnNativeMessage: invalid msg: {0}", msg));
        return;
    }
    try {
        Vesk::Utils::OnNativeDialogClicked(Engine::ParseInt32(parts[1]));
    } catch (const std::exception& e) {
        Engine::Log::Error(Engine::Format("OnNativeMessage: {0}", std::string(e.what())));
    }
}

void Bootstrap::SetTapticRate(const std::string& str) {
    Engine::Log::Info(Engine::Format("SetTapticRate({0})", str));
    // The rate comes from outside: only a plain number in the range a vibration pattern can use
    // replaces it (the device's number format would read "0.75" differently on some phones).
    float rate = 0.0f;
    // The finite test is needed for NaN, which is neither below 0 nor above 10 and would pass the
    // range checks. "0.75" is stored; "10.5" is logged and the old rate stays.
    if (!Engine::TryParseFloat(str, rate) || !std::isfinite(rate) || rate < 0.0f || rate > 10.0f) {
        Engine::Log::Error(Engine::Format("SetTapticRate: invalid rate: {0}", str));
        return;
    }
    GlobalConfig::Instance()->TapticRate = static_cast<double>(rate);
}

void Bootstrap::ShowFps(const std::string&) { ActivateUnderCanvas<FPS>("ShowFps", "FPS"); }

void Bootstrap::ShowAdsConsole(const std::string&) { ActivateUnderCanvas<AdsConsole>("ShowAdsConsole", "AdsConsole"); }

void Bootstrap::GodIt(const std::string&) {}

void Bootstrap::RouteNativeMessage(const Engine::NativeMessage& message) {
    if (std::this_thread::get_id() != MainThread().load()) {
        // Captured by value, because the caller's message may be gone by the time the queue runs.
        MainThreadExecutor::Queue([message] { DeliverNativeMessage(message); });
        return;
    }
    DeliverNativeMessage(message);
}

void Bootstrap::DeliverNativeMessage(const Engine::NativeMessage& message) {
    Engine::SceneObject* target = FindRoot(message.object);
    if (!target) {
        Engine::Log::Warning(Engine::Format("Native message {0}.{1}: no such object", message.object, message.method));
        return;
    }
    bool delivered = false;
    for (Engine::Component* component : target->GetComponents<Engine::Component>()) {
        const Engine::InstancePtr self(component);
        const Engine::ClassInfo* info = Engine::Reflection::TypeOf(self);
        const Engine::MemberInfo* method = info ? info->FindMethod(message.method) : nullptr;
        if (!method || method->ParameterCount() != 1 || *method->ParameterType() != typeid(std::string)) continue;
        // Set before the call, so a method that throws is reported once, by its exception, without
        // the "no such method" warning as well.
        delivered = true;
        try {
            method->Invoke(self, Engine::Any(message.text));
        } catch (const std::exception& e) {
            Engine::Log::Error(
                Engine::Format("Native message {0}.{1}: {2}", message.object, message.method, std::string(e.what())));
        }
    }
    if (!delivered) {
        Engine::Log::Warning(Engine::Format("Native message {0}.{1}: no such method", message.object, message.method));
    }
}
