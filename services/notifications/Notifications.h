#pragma once
// Notifications: a small general-purpose facade over the notification bridge (nothing in the game
// calls it).
// - Schedule(code, seconds, message, repeat): NotificationAndroid::Schedule with the code, the
//   64-bit seconds cut to 32 bits, an empty title, the message, "notification_small_icon" and
//   "notification_large"; repeat is not used.
// - Clear(code): NotificationAndroid::Cancel(code). Register(forRemote): nothing.
#include <cstdint>
#include <optional>
#include <string>

class Notifications {
public:
    Notifications() = delete;

    enum class Repeat { None = 0, Minute = 1, Hour = 2, Day = 3, Week = 4, Year = 5 };

    static void Schedule(std::int32_t code, std::int64_t seconds, const std::optional<std::string>& message,
                         Repeat repeat = Repeat::None);
    static void Clear(std::int32_t code);
    static void Register(bool forRemote);
};
