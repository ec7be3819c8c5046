/*
 * Passes notification requests to the plugin's Java class, each as one static call headed by an
 * integer code from the caller.
 */
#include "services/notifications/NotificationAndroid.h"

#include "platform/native/NativeClass.h"

void NotificationAndroid::Schedule(std::int32_t code, std::int32_t seconds, const std::optional<std::string>& title,
                                   const std::optional<std::string>& message,
                                   const std::optional<std::string>& iconName,
                                   const std::optional<std::string>& largeIconName) {
    Engine::NativeClass plugin(JavaClassName);
    // Arguments go by position: two integers, then four texts, each of which may be absent.
    plugin.CallStatic("schedule", code, seconds, title, message, iconName, largeIconName);
}

void NotificationAndroid::Cancel(std::int32_t code) {
    Engine::NativeClass plugin(JavaClassName);
    plugin.CallStatic("cancel", code);
}
