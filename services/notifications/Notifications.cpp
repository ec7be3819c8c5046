#include "services/notifications/Notifications.h"

#include "services/notifications/NotificationAndroid.h"

void Notifications::Schedule(std::int32_t code, std::int64_t seconds, const std::optional<std::string>& message,
                             Repeat) {
    // Cut to the plugin's 32 bits as a narrowing cast does (two's complement wrap).
    NotificationAndroid::Schedule(code, static_cast<std::int32_t>(seconds), std::string(), message,
                                  std::string("notification_small_icon"), std::string("notification_large"));
}

void Notifications::Clear(std::int32_t code) { NotificationAndroid::Cancel(code); }

void Notifications::Register(bool) {}
