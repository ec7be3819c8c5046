#pragma once
// NotificationHelper: the five re-engagement notifications planned at every pause and cancelled at
// every resume.
//
// Plan for the local time `now` (GetNotifications):
// - the first slot is the first of 15:30:00 and 19:00:00 today that lies at least 3,600 s after
//   now, else 15:30:00 tomorrow;
// - entry k (0..4) falls Days[k] - Days[0] days after the first one (0, 1, 3, 6, 13), at the slot
//   (first slot + k) mod 2, with the message (r + k) mod 5, r being a random start in 0..4 drawn
//   from StartSource (the engine's random range unless a test installs its own);
// - messages are the current-language texts of the five "Notification/..." keys at planning time;
//   a key without text gives an absent message, passed to the plugin as null.
// ScheduleNotifications: cancels ids 1..5, then schedules entry j with id j + 1 and the whole
// seconds (truncated) from now to its time, an empty title, "notification_small_icon" and
// "notification_large". The delay is the plain difference of the two local times (no
// daylight-saving adjustment). ClearNotifications cancels ids 1..5 in order. Plugin errors reach
// the caller.
//
// Test(): a developer self-check on Executor::Instance(): 31 days in one-minute steps, one step per
// frame, logging "{0}/{1}" and validating each plan (errors as listed in Validate).
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/runtime/DateTime.h"
#include "platform/time/Routine.h"

class NotificationHelper {
public:
    NotificationHelper() = delete;

    struct NotificationInfo {
        Engine::DateTime time;
        std::optional<std::string> message;
    };

    static inline const std::array<std::int32_t, 5> Days{1, 2, 4, 7, 14};
    static inline const std::array<Engine::DateTime, 2> PreferredTimeOfDays{Engine::DateTime(1970, 1, 1, 15, 30, 0),
                                                                            Engine::DateTime(1970, 1, 1, 19, 0, 0)};
    static constexpr std::array<std::string_view, 5> MessageKeys{
        "Notification/Become the best version of yourself",
        "Notification/Treadmill is missing you",
        "Notification/Go find your wingman and have fun together!",
        "Notification/It will never be easy to lose weight, keep it up! You are half done!",
        "Notification/Persevere a little bit every day, success is not far from you!",
    };

    // Five functions giving the current-language text of each key; built on each read.
    static std::vector<std::function<std::optional<std::string>()>> Messages();

    // The random start of the message rotation: an integer in [0, 5). Tests install a fixed one;
    // an empty function restores the engine's random range.
    static void SetStartSource(std::function<int()> source);

    static void Register();
    static std::vector<NotificationInfo> GetNotifications(const Engine::DateTime& now);
    static void ScheduleNotifications();
    static void ClearNotifications();
    static void ClearNotification(std::int32_t id);

    static void Test();
    // The self-check over `steps` minutes (Test runs 44,640); the handle of its routine.
    static Engine::RoutineHandle RunTest(std::int32_t steps);
    // The validation of one plan for time t, with its log and error lines.
    static void Validate(const Engine::DateTime& t, const std::vector<NotificationInfo>& plan);

private:
    static int RandomStart();
    static inline std::function<int()> startSource;
};
