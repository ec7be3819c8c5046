/*
 * Answers static plugin calls from a table of classes, methods and overloads, and keeps what those
 * calls leave behind: the call record, the open alert and the scheduled notifications. Invoke
 * records the call, picks a handler under the lock and runs it unlocked; built-in handlers lock
 * again when they touch the state. Ready defines the built-ins on first use, so no start-up call
 * is needed. Changes to the notifications reach their file at once, or when the outermost
 * NotificationBatch closes. Messages travel the other way, from AnswerAlert through SendMessage to
 * the installed handler.
 */
#include "platform/native/NativePlugin.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

#include "platform/native/BuildInfo.h"
#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DocumentFolder.h"
#include "platform/storage/KeptFiles.h"
#include "platform/time/Application.h"

namespace Engine {

namespace {

constexpr const char* kUtils = "com.tarnwick.vesk.utils.Utils";
constexpr const char* kStoreUtils = "com.tarnwick.vesk.utils.StoreUtils";
constexpr const char* kVibrator = "com.tarnwick.vesk.utils.Vibrator";
constexpr const char* kSharing = "com.tarnwick.vesk.twitter.Twitter";
constexpr const char* kNotification = "com.tarnwick.vesk.notification.Notification";
constexpr const char* kDefaultPackageName = "com.tarnwick.idlelife";

struct Overload {
    std::vector<NativeKind> parameters;
    NativePlugin::Method handler;
};

// All fields are guarded by mutex. It is recursive, so a thread that already holds it can enter
// another method of the plugin without blocking on itself.
struct State {
    std::recursive_mutex mutex;
    bool builtInsDefined = false;
    // class -> method -> overloads
    std::map<std::string, std::map<std::string, std::vector<Overload>, std::less<>>, std::less<>> classes;
    std::map<std::pair<std::string, std::string>, std::string> failures;
    std::string packageName = kDefaultPackageName;
    bool tablet = false;
    NativePlugin::MessageHandler messageHandler;
    NativeMessage target{"Bootstrap", "OnNativeMessage", ""};
    std::optional<NativeAlert> alert;
    std::vector<NativeCall> calls;
    // The map's order by id is also the order of the file and of ScheduledNotifications().
    std::map<std::int32_t, NativeNotification> notifications;
    int notificationBatches = 0;       // open NotificationBatch scopes
    bool notificationsChanged = false;  // inside a batch: the file is behind the list
    int openHandles = 0;
};

// Never destroyed: a worker may still log or call during process exit.
State& GetState() {
    // A function-local static is built on first use, so other static objects can reach the state
    // during start-up whatever the initialisation order.
    static State* state = new State();
    return *state;
}

std::string ArgsText(const std::vector<NativeValue>& args) {
    std::string text;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) text += ", ";
        text += NativeValueText(args[i]);
    }
    return text;
}

void LogCall(std::string_view method, const std::vector<NativeValue>& args) {
    Log::Info("[NativePlugin] " + std::string(method) + "(" + ArgsText(args) + ")");
}

// A null argument, or one of another kind, gives none, which keeps null apart from the empty text.
std::optional<std::string> OptText(const NativeValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::nullopt;
}

std::string Text(const NativeValue& value) { return OptText(value).value_or(std::string()); }

// Called with the state locked, so that files follow the order of the calls.
void KeepNotifications(const State& st) {
    const std::optional<std::filesystem::path> file = DocumentFolder::FilePath(NativePlugin::NotificationsFile);
    if (!file) return;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [id, n] : st.notifications) {
        nlohmann::ordered_json entry;
        entry["id"] = n.id;
        entry["delaySeconds"] = n.delaySeconds;
        entry["due"] = n.due.ToString("yyyy-MM-ddTHH:mm:ss");
        entry["title"] = n.title;
        entry["message"] = n.message ? nlohmann::ordered_json(*n.message) : nlohmann::ordered_json(nullptr);
        entry["smallIcon"] = n.smallIcon;
        entry["largeIcon"] = n.largeIcon;
        list.push_back(std::move(entry));
    }
    nlohmann::ordered_json root;
    root["notifications"] = std::move(list);
    // The replace handler turns invalid UTF-8 into replacement characters; dump's default would
    // throw, and this also runs from the destructor of NotificationBatch, where an escaping
    // exception ends the process.
    if (AtomicFile::WriteAll(*file, root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n")) {
        KeptFiles::Written(*file);
    } else {
        KeptFiles::NotWritten(*file);
    }
}

// After a change of the list: kept at once, or when the outermost batch closes.
void NotificationsChanged(State& st) {
    // Two schedules inside one batch only set the flag twice; the closing batch then writes the
    // list once.
    if (st.notificationBatches > 0) {
        st.notificationsChanged = true;
        return;
    }
    KeepNotifications(st);
}

// Kinds must match exactly, with no widening: vibrate takes a long first, so a std::int32_t there
// matches neither overload and Invoke throws NoSuchMethodError. The one exception is null for a
// String parameter.
bool Accepts(const std::vector<NativeKind>& parameters, const std::vector<NativeValue>& args) {
    if (parameters.size() != args.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        NativeKind kind = KindOf(args[i]);
        if (kind == parameters[i]) continue;
        if (kind == NativeKind::Null && parameters[i] == NativeKind::String) continue;
        return false;
    }
    return true;
}

void Define(State& s, std::string_view className, std::string_view method, std::vector<NativeKind> parameters,
            NativePlugin::Method handler) {
    auto& overloads = s.classes[std::string(className)][std::string(method)];
    for (Overload& overload : overloads) {
        // An equal parameter list is replaced in place; a new one goes to the end, where Invoke
        // tries it after the earlier ones.
        if (overload.parameters == parameters) {
            overload.handler = std::move(handler);
            return;
        }
    }
    overloads.push_back(Overload{std::move(parameters), std::move(handler)});
}

void DefineBuiltIns(State& s) {
    using K = NativeKind;
    // Makes a handler that logs its call and answers null, the void result. Only the pointer is
    // captured, so the name must outlive the handler, as the literals below do.
    auto logged = [](const char* method) {
        return [method](const std::vector<NativeValue>& args) {
            LogCall(method, args);
            return NativeValue();
        };
    };

    Define(s, kUtils, "isAppInstalled", {K::String}, [](const auto&) { return NativeValue(false); });
    Define(s, kUtils, "openApp", {K::String}, logged("openApp"));
    Define(s, kUtils, "openFacebook", {K::String}, logged("openFacebook"));
    Define(s, kUtils, "openTwitter", {K::String}, logged("openTwitter"));
    Define(s, kUtils, "finishActivity", {}, [](const auto& args) {
        LogCall("finishActivity", args);
        Application::Quit();
        return NativeValue();
    });
    Define(s, kUtils, "showToast", {K::String}, logged("showToast"));
    // VersionCode is a std::int32_t, so callers must read it as that type;
    // CallStatic<std::int64_t> would throw a result mismatch.
    Define(s, kUtils, "getAppVersionCode", {}, [](const auto&) { return NativeValue(BuildInfo::VersionCode); });
    Define(s, kUtils, "getAppVersionName", {},
           [](const auto&) { return NativeValue(std::string(BuildInfo::VersionName)); });
    Define(s, kUtils, "getPackageName", {}, [](const auto&) { return NativeValue(NativePlugin::PackageName()); });
    Define(s, kUtils, "getParameterDeeplink", {}, [](const auto&) { return NativeValue(std::string()); });
    Define(s, kUtils, "getAdvertisingId", {}, [](const auto&) { return NativeValue(std::string()); });
    Define(s, kUtils, "isTablet", {}, [](const auto&) { return NativeValue(NativePlugin::Tablet()); });
    Define(s, kUtils, "screenType", {},
           [](const auto&) { return NativeValue(std::string(NativePlugin::Tablet() ? "large" : "normal")); });
    Define(s, kUtils, "showAlertDialog", {K::String, K::String, K::String, K::String, K::String},
           [](const std::vector<NativeValue>& args) {
               LogCall("showAlertDialog", args);
               State& st = GetState();
               // Invoke runs handlers unlocked, so a handler that touches the state has to lock
               // for itself.
               std::lock_guard lock(st.mutex);
               // Replaces an alert that is still open; only the latest one can be answered.
               st.alert = NativeAlert{OptText(args[0]), OptText(args[1]), OptText(args[2]), OptText(args[3]),
                                      OptText(args[4])};
               return NativeValue();
           });
    Define(s, kUtils, "showRatePopup", {K::String, K::String, K::String, K::String}, logged("showRatePopup"));

    Define(s, kStoreUtils, "openStore", {K::String}, logged("openStore"));
    Define(s, kStoreUtils, "openAppOrInGameStore", {K::String}, logged("openAppOrInGameStore"));
    Define(s, kStoreUtils, "openDeveloperStore", {K::String}, logged("openDeveloperStore"));

    Define(s, kVibrator, "vibrate", {K::Long}, [](const auto&) { return NativeValue(); });
    Define(s, kVibrator, "vibrate", {K::Long, K::Int}, [](const auto&) { return NativeValue(); });

    Define(s, kSharing, "chooser", {K::String, K::String}, logged("chooser"));

    Define(s, kNotification, "schedule", {K::Int, K::Int, K::String, K::String, K::String, K::String},
           [](const std::vector<NativeValue>& args) {
               NativeNotification n;
               n.id = std::get<std::int32_t>(args[0]);
               n.delaySeconds = std::get<std::int32_t>(args[1]);
               n.title = Text(args[2]);
               n.message = OptText(args[3]);
               n.smallIcon = Text(args[4]);
               n.largeIcon = Text(args[5]);
               // A delay of 3600 taken at 10:00:00 gives a due time of 11:00:00; the file keeps
               // both.
               n.due = DeviceClock::Now().AddSeconds(n.delaySeconds);
               Log::Info("[NativePlugin] notification " + std::to_string(n.id) + " due " +
                         n.due.ToString("yyyy-MM-dd HH:mm:ss") + ": " + n.message.value_or("null"));
               State& st = GetState();
               std::lock_guard lock(st.mutex);
               st.notifications[n.id] = std::move(n);
               NotificationsChanged(st);
               return NativeValue();
           });
    Define(s, kNotification, "cancel", {K::Int}, [](const std::vector<NativeValue>& args) {
        State& st = GetState();
        std::lock_guard lock(st.mutex);
        // Erasing an unknown id does nothing, yet the file is still written, or marked for writing
        // inside a batch.
        st.notifications.erase(std::get<std::int32_t>(args[0]));
        NotificationsChanged(st);
        return NativeValue();
    });
    // Set last: if a definition throws, the next Ready() starts over, and Define replaces what is
    // already there instead of doubling it.
    s.builtInsDefined = true;
}

// Check and definition share one lock, so two threads making the first call cannot both define.
// The lock ends on return, so callers lock again before reading the state.
State& Ready() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    if (!s.builtInsDefined) DefineBuiltIns(s);
    return s;
}

}  // namespace

void NativePlugin::DefineMethod(std::string_view className, std::string_view method, std::vector<NativeKind> parameters,
                                Method handler) {
    State& s = Ready();
    std::lock_guard lock(s.mutex);
    Define(s, className, method, std::move(parameters), std::move(handler));
}

bool NativePlugin::HasClass(std::string_view className) {
    State& s = Ready();
    std::lock_guard lock(s.mutex);
    return s.classes.find(className) != s.classes.end();
}

// Errors are checked in a fixed order: unknown class, injected failure, then no matching overload.
// An injected failure therefore works for a method with no definition, but not for a class the
// table lacks.
NativeValue NativePlugin::Invoke(std::string_view className, std::string_view method,
                                 const std::vector<NativeValue>& args) {
    State& s = Ready();
    Method handler;
    {
        std::lock_guard lock(s.mutex);
        s.calls.push_back(NativeCall{std::string(className), std::string(method), args});
        auto cls = s.classes.find(className);
        if (cls == s.classes.end()) throw NativeError("ClassNotFoundException: " + std::string(className));
        auto failure = s.failures.find({std::string(className), std::string(method)});
        if (failure != s.failures.end()) throw NativeError(failure->second);
        auto found = cls->second.find(method);
        if (found != cls->second.end()) {
            for (const Overload& overload : found->second) {
                if (Accepts(overload.parameters, args)) {
                    // A copy, so the handler can be redefined, or the table cleared, while this
                    // call still runs it.
                    handler = overload.handler;
                    break;
                }
            }
        }
        // Empty when no overload matched, or when the matching one was defined with an empty
        // function.
        if (!handler) {
            std::string signature;
            for (std::size_t i = 0; i < args.size(); ++i) {
                if (i) signature += ", ";
                signature += NativeKindName(KindOf(args[i]));
            }
            throw NativeError("NoSuchMethodError: " + std::string(className) + "." + std::string(method) + "(" +
                              signature + ")");
        }
    }
    // Outside the lock: a handler may quit the app or log, which must not wait on the plugin.
    return handler(args);
}

void NativePlugin::SetPackageName(std::string packageName) {
    State& s = Ready();
    std::lock_guard lock(s.mutex);
    s.packageName = std::move(packageName);
}

// Returned by value: a reference would be read after the lock is gone.
std::string NativePlugin::PackageName() {
    State& s = Ready();
    std::lock_guard lock(s.mutex);
    return s.packageName;
}

void NativePlugin::SetTablet(bool tablet) {
    State& s = Ready();
    std::lock_guard lock(s.mutex);
    s.tablet = tablet;
}

bool NativePlugin::Tablet() {
    State& s = Ready();
    std::lock_guard lock(s.mutex);
    return s.tablet;
}

void NativePlugin::SetMessageHandler(MessageHandler handler) {
    State& s = Ready();
    std::lock_guard lock(s.mutex);
    s.messageHandler = std::move(handler);
}

void NativePlugin::SetMessageTarget(std::string object, std::string method) {
    State& s = Ready();
    std::lock_guard lock(s.mutex);
    s.target.object = std::move(object);
    s.target.method = std::move(method);
}

NativeMessage NativePlugin::MessageTarget() {
    State& s = Ready();
    std::lock_guard lock(s.mutex);
    return s.target;
}

void NativePlugin::SendMessage(std::string object, std::string method, std::string text) {
    State& s = Ready();
    MessageHandler handler;
    {
        std::lock_guard lock(s.mutex);
        // Copied so that the call below runs unlocked; a handler replaced meanwhile still receives
        // this message.
        handler = s.messageHandler;
    }
    NativeMessage message{std::move(object), std::move(method), std::move(text)};
    if (!handler) {
        Log::Warning("[NativePlugin] no receiver for " + message.object + "." + message.method + "(\"" + message.text +
                     "\"): dropped");
        return;
    }
    handler(message);
}

std::optional<NativeAlert> NativePlugin::OpenAlert() {
    State& s = Ready();
    std::lock_guard lock(s.mutex);
    return s.alert;
}

// True means an alert was closed, not that the message arrived: without a handler SendMessage
// drops it. Button 1 sends "dialog:1"; the number is not checked against the buttons the alert
// has.
bool NativePlugin::AnswerAlert(int button) {
    State& s = Ready();
    NativeMessage target;
    {
        std::lock_guard lock(s.mutex);
        if (!s.alert) return false;
        // Closed before the message goes out, so the handler can open a new alert without it being
        // cleared here.
        s.alert.reset();
        target = s.target;
    }
    SendMessage(target.object, target.method, "dialog:" + std::to_string(button));
    return true;
}

std::vector<NativeCall> NativePlugin::Calls() {
    State& s = Ready();
    std::lock_guard lock(s.mutex);
    return s.calls;
}

std::vector<NativeCall> NativePlugin::CallsTo(std::string_view className, std::string_view method) {
    std::vector<NativeCall> found;
    // Calls() returns a copy, so moving entries out of it leaves the record intact.
    for (NativeCall& call : Calls()) {
        if (call.className == className && call.method == method) found.push_back(std::move(call));
    }
    return found;
}

std::vector<NativeNotification> NativePlugin::ScheduledNotifications() {
    State& s = Ready();
    std::lock_guard lock(s.mutex);
    std::vector<NativeNotification> list;
    for (const auto& [id, notification] : s.notifications) list.push_back(notification);
    return list;
}

int NativePlugin::OpenHandles() {
    State& s = Ready();
    std::lock_guard lock(s.mutex);
    return s.openHandles;
}

// Stays in force until the engine's reset, for every overload of the method; a second injection
// replaces the text. The names are not checked against the table.
void NativePlugin::InjectFailure(std::string_view className, std::string_view method, std::string message) {
    State& s = Ready();
    std::lock_guard lock(s.mutex);
    s.failures[{std::string(className), std::string(method)}] = std::move(message);
}

// Resets the fields in place, since GetState() hands out one object for the whole process. The
// built-ins are defined again after the clear, which drops overloads added or replaced through
// DefineMethod. The notifications file is not touched.
const Engine::StaticState NativePlugin::staticState{"NativePlugin", [] {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.classes.clear();
    s.failures.clear();
    s.packageName = kDefaultPackageName;
    s.tablet = false;
    s.messageHandler = nullptr;
    s.target = NativeMessage{"Bootstrap", "OnNativeMessage", ""};
    s.alert.reset();
    s.calls.clear();
    s.notifications.clear();
    s.notificationBatches = 0;
    s.notificationsChanged = false;
    s.openHandles = 0;
    DefineBuiltIns(s);
}, Engine::StaticState::Owner::Engine};

// The count is shared by all threads, so a batch on one thread also delays the writes of schedules
// made on another.
NativePlugin::NotificationBatch::NotificationBatch() {
    State& s = Ready();
    std::lock_guard lock(s.mutex);
    ++s.notificationBatches;
}

NativePlugin::NotificationBatch::~NotificationBatch() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    // The first test covers a reset during the batch, which zeroed the count: closing then neither
    // goes below zero nor writes. With two nested batches the count goes from 2 to 1 without a
    // write, then from 1 to 0 with one if the list changed.
    if (s.notificationBatches > 0 && --s.notificationBatches == 0 && s.notificationsChanged) {
        s.notificationsChanged = false;
        KeepNotifications(s);
    }
}

void NativePlugin::OnHandleOpened() {
    State& s = Ready();
    std::lock_guard lock(s.mutex);
    ++s.openHandles;
}

void NativePlugin::OnHandleReleased() {
    State& s = Ready();
    std::lock_guard lock(s.mutex);
    --s.openHandles;
}

}  // namespace Engine
