#pragma once
// NotificationAndroid: the bridge to the native plugin's notification class. Each call opens the
// class, makes one static call and releases the handle; plugin errors (Engine::NativeError) reach
// the caller.
// - Schedule(code, seconds, title, message, iconName, largeIconName): "schedule" with a 32-bit id,
//   a 32-bit delay in seconds from now and four texts (an absent one goes as null).
// - Cancel(code): "cancel" with the 32-bit id.
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class NotificationAndroid {
public:
    NotificationAndroid() = delete;

    static constexpr std::string_view JavaClassName = "com.tarnwick.vesk.notification.Notification";

    static void Schedule(std::int32_t code, std::int32_t seconds, const std::optional<std::string>& title,
                         const std::optional<std::string>& message, const std::optional<std::string>& iconName,
                         const std::optional<std::string>& largeIconName);
    static void Cancel(std::int32_t code);
};
