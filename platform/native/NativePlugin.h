#pragma once
// The native plugin of this platform: a stand-in for the device plugin's classes, so that the
// game's bridge runs unchanged where there is no phone.
//
// It defines the plugin classes the game calls, with the static methods and argument kinds the
// device plugin has, and answers them as the device would, as far as that makes sense here:
// - "com.tarnwick.vesk.utils.Utils": the app's version code and name come from the build
//   (BuildInfo.h), the package name from PackageName(); no other app is installed, there is no
//   deep link and no advertising id (empty texts); isTablet answers Tablet(), screenType "large"
//   for a tablet and "normal" otherwise; finishActivity asks the application to quit; toasts,
//   app and social-page openings are logged; "showAlertDialog" opens the alert of OpenAlert(),
//   which stays open until AnswerAlert(button) sends "dialog:<button>" back, like the device's
//   dialog does when a button is pressed; the plugin's own rate popup is logged.
// - "com.tarnwick.vesk.utils.StoreUtils": store pages are logged.
// - "com.tarnwick.vesk.utils.Vibrator": vibrations are recorded (see Calls()).
// - "com.tarnwick.vesk.twitter.Twitter": the share chooser is logged.
// - "com.tarnwick.vesk.notification.Notification": "schedule" records a notification by id
//   (a second one with the same id replaces it), "cancel" removes it; ScheduledNotifications()
//   lists what would be shown. Each scheduled one is logged with its due time ("[NativePlugin]
//   notification <id> due <yyyy-MM-dd HH:mm:ss>: <message>"), and after every schedule and cancel
//   the list is kept in NotificationsFile ("notifications.json") in the document folder, replaced
//   atomically: {"notifications": [{"id", "delaySeconds", "due", "title", "message" (null when
//   none), "smallIcon", "largeIcon"}, ...]} by id. Nothing shows them on this platform. Inside a
//   NotificationBatch the file is written once, as the outermost batch closes, when a schedule or
//   cancel changed the list meanwhile (a plan of several notifications costs one atomic write).
// Every call, also one that fails, is appended to Calls() with its arguments. Log lines read
// "[NativePlugin] <method>(<arguments>)".
//
// Messages back to the game: the device plugin addresses a scene object by name and a method by
// name with one text. Here they go to the handler given to SetMessageHandler (the start-up code
// installs one); without a handler the message is logged as a warning and dropped. The alert
// answer is addressed to MessageTarget() (default object "Bootstrap", method "OnNativeMessage").
//
// Tests can inject a failure into any method (InjectFailure): the call then throws NativeError
// with the given text, as a plugin error on the device would. The engine's reset restores the stand-in
// (settings, records, handler, failures). Thread-safe; the message handler is called without any
// lock held, so it may call the plugin again.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/NativeValue.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/GlobalState.h"

namespace Engine {

struct NativeCall {
    std::string className;
    std::string method;
    std::vector<NativeValue> args;
};

struct NativeNotification {
    std::int32_t id = 0;
    std::int32_t delaySeconds = 0;
    // The device clock's local time at scheduling plus the delay.
    DateTime due;
    std::string title;
    std::optional<std::string> message;  // none when the game passed null
    std::string smallIcon;
    std::string largeIcon;
};

struct NativeAlert {
    std::optional<std::string> title;
    std::optional<std::string> message;
    std::optional<std::string> okButton;
    std::optional<std::string> cancelButton;
    std::optional<std::string> moreButton;
};

struct NativeMessage {
    std::string object;
    std::string method;
    std::string text;
};

class NativePlugin {
public:
    NativePlugin() = delete;

    static constexpr std::string_view NotificationsFile = "notifications.json";

    using Method = std::function<NativeValue(const std::vector<NativeValue>&)>;
    using MessageHandler = std::function<void(const NativeMessage&)>;

    // Adds (or replaces) one overload of a static method; a text parameter also accepts null.
    static void DefineMethod(std::string_view className, std::string_view method, std::vector<NativeKind> parameters,
                             Method handler);
    static bool HasClass(std::string_view className);
    // One static call, as NativeClass makes it.
    static NativeValue Invoke(std::string_view className, std::string_view method, const std::vector<NativeValue>& args);

    static void SetPackageName(std::string packageName);
    static std::string PackageName();
    static void SetTablet(bool tablet);
    static bool Tablet();

    static void SetMessageHandler(MessageHandler handler);
    static void SetMessageTarget(std::string object, std::string method);
    static NativeMessage MessageTarget();
    // The plugin side sending a text to a scene object's method.
    static void SendMessage(std::string object, std::string method, std::string text);

    static std::optional<NativeAlert> OpenAlert();
    // Closes the open alert as if the button had been pressed; false when no alert is open.
    static bool AnswerAlert(int button);

    static std::vector<NativeCall> Calls();
    static std::vector<NativeCall> CallsTo(std::string_view className, std::string_view method);
    // Ordered by id.
    static std::vector<NativeNotification> ScheduledNotifications();
    // Class handles opened and not yet released.
    static int OpenHandles();

    // While one lives, schedules and cancels keep the notifications file only once, at its end.
    class NotificationBatch {
    public:
        NotificationBatch();
        ~NotificationBatch();
        NotificationBatch(const NotificationBatch&) = delete;
        NotificationBatch& operator=(const NotificationBatch&) = delete;
    };

    static void InjectFailure(std::string_view className, std::string_view method, std::string message);
    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

    // NativeClass bookkeeping.
    static void OnHandleOpened();
    static void OnHandleReleased();
};

}  // namespace Engine
