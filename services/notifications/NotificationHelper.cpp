/*
 * Plans a short series of local reminders and hands them to the platform bridge.
 * ScheduleNotifications clears the previous plan, reads the clock once, gets the new plan from
 * GetNotifications and turns its times into delays. GetNotifications takes the time as an argument
 * and schedules nothing itself, so the test routine can run it for simulated times and pass the
 * result to Validate. The day, slot and message tables of the class drive the planning, and the
 * length of Days also sets which ids are cancelled.
 */
#include "services/notifications/NotificationHelper.h"

#include <stdexcept>
#include <utility>

#include "foundation/logging/Logger.h"
#include "foundation/localization/T.h"
#include "platform/math/Random.h"
#include "platform/native/NativePlugin.h"
#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/TimeSpan.h"
#include "services/executors/Executor.h"
#include "services/notifications/NotificationAndroid.h"

namespace {

constexpr std::string_view kTag = "NotificationHelper";
constexpr double kMinimumLead = 3600.0;
constexpr std::int32_t kTestSteps = 31 * 24 * 60;

std::string Text(const Engine::DateTime& time) { return time.ToString(); }

std::string MessageText(const std::optional<std::string>& message) { return message.value_or(std::string()); }

// Takes the date of the first argument and the clock time of the second, so the 1970 date inside
// the slot constants has no effect.
Engine::DateTime At(const Engine::DateTime& day, const Engine::DateTime& timeOfDay) {
    return day.Date() + timeOfDay.TimeOfDay();
}

// Moves a simulated clock on by one minute per frame, starting from the real time; plans are
// checked and logged, not scheduled.
Engine::Routine TestRoutine(std::int32_t steps) {
    Engine::DateTime t = Engine::DeviceClock::Now();
    for (std::int32_t step = 1; step <= steps; ++step) {
        Logger::Log(kTag, "{0}/{1}", step, steps);
        NotificationHelper::Validate(t, NotificationHelper::GetNotifications(t));
        t = t.AddMinutes(1);
        co_await Engine::NextFrame{};
    }
}

}  // namespace

std::vector<std::function<std::optional<std::string>()>> NotificationHelper::Messages() {
    std::vector<std::function<std::optional<std::string>()>> messages;
    for (std::string_view key : MessageKeys) {
        // The text is looked up when the function is called, not when the list is built. The
        // captured view stays valid because MessageKeys refers to string literals.
        messages.emplace_back([key] { return T::_(key); });
    }
    return messages;
}

void NotificationHelper::SetStartSource(std::function<int()> source) { startSource = std::move(source); }

int NotificationHelper::RandomStart() {
    const int count = static_cast<int>(MessageKeys.size());
    const int start = startSource ? startSource() : Engine::Random::Range(0, count);
    // Covers an installed source as well as the engine's range, since GetNotifications uses the
    // result as an index without a check of its own.
    if (start < 0 || start >= count) throw std::out_of_range("notification start outside 0..4");
    return start;
}

void NotificationHelper::Register() {}

std::vector<NotificationHelper::NotificationInfo> NotificationHelper::GetNotifications(const Engine::DateTime& now) {
    std::size_t firstSlot = 0;
    for (std::size_t i = 0; i < PreferredTimeOfDays.size(); ++i) {
        // Exactly 3,600 s is enough: at 14:30:00 the 15:30 slot still qualifies, while at 14:45:00
        // it is 2,700 s away and 19:00 is taken. The slots must stay in ascending order for the
        // first match to be the earliest.
        if ((At(now, PreferredTimeOfDays[i]) - now).TotalSeconds() >= kMinimumLead) {
            firstSlot = i;
            break;
        }
    }
    Engine::DateTime first = At(now, PreferredTimeOfDays[firstSlot]);
    // True only when the loop found no slot and firstSlot stayed 0: at 18:30 today's 15:30 is
    // past, so the plan opens tomorrow at 15:30.
    if ((first - now).TotalSeconds() < kMinimumLead) first = first.AddDays(1);

    const auto messages = Messages();
    const int start = RandomStart();
    std::vector<NotificationInfo> plan;
    plan.push_back({first, messages[static_cast<std::size_t>(start)]()});
    for (std::size_t k = 1; k < Days.size(); ++k) {
        // Counted from the first entry's date, not from now, so a plan that opens tomorrow moves
        // as a whole. A first entry on the 10th at 19:00 with start 3 gives the 10th, 11th, 13th,
        // 16th and 23rd, alternating 19:00 and 15:30, with messages 3, 4, 0, 1, 2.
        const Engine::DateTime day = first.Date().AddDays(Days[k] - Days[0]);
        const Engine::DateTime& slot = PreferredTimeOfDays[(firstSlot + k) % PreferredTimeOfDays.size()];
        const std::size_t message = (static_cast<std::size_t>(start) + k) % messages.size();
        plan.push_back({At(day, slot), messages[message]()});
    }
    return plan;
}

void NotificationHelper::ScheduleNotifications() {
    // The cancels and schedules of one plan reach the device's store in one go.
    Engine::NativePlugin::NotificationBatch batch;
    ClearNotifications();
    const Engine::DateTime now = Engine::DeviceClock::Now();
    const std::vector<NotificationInfo> plan = GetNotifications(now);
    for (std::size_t j = 0; j < plan.size(); ++j) {
        // Whole seconds, truncated toward zero, of the plain local-time difference.
        const std::int64_t seconds = (plan[j].time - now).Ticks() / Engine::TimeSpan::TicksPerSecond;
        // The ids j + 1 must match the range ClearNotifications cancels. The last entry lies less
        // than 14 days ahead, under 1,209,600 s, so the delay fits 32 bits.
        NotificationAndroid::Schedule(static_cast<std::int32_t>(j + 1), static_cast<std::int32_t>(seconds),
                                      std::string(), plan[j].message, std::string("notification_small_icon"),
                                      std::string("notification_large"));
    }
}

void NotificationHelper::ClearNotifications() {
    Engine::NativePlugin::NotificationBatch batch;
    for (std::int32_t id = 1; id <= static_cast<std::int32_t>(Days.size()); ++id) NotificationAndroid::Cancel(id);
}

void NotificationHelper::ClearNotification(std::int32_t) {}

void NotificationHelper::Test() { RunTest(kTestSteps); }

Engine::RoutineHandle NotificationHelper::RunTest(std::int32_t steps) {
    Executor* executor = Executor::Instance();
    if (!executor) throw std::logic_error("NotificationHelper::Test needs an executor");
    return executor->StartCoroutine(TestRoutine(steps));
}

void NotificationHelper::Validate(const Engine::DateTime& t, const std::vector<NotificationInfo>& plan) {
    std::string entries;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (i) entries += "\n";
        entries += Text(plan[i].time) + ": " + MessageText(plan[i].message);
    }
    Logger::Log(kTag, "Now: {0}\nNotifications:\n{1}", Text(t), entries);

    // The checks below index Days by plan position, so a plan of another length must stop here.
    if (plan.size() != Days.size()) {
        Logger::Error(kTag, "Must have {0} notification", static_cast<std::int32_t>(Days.size()));
        return;
    }
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const int day = static_cast<int>(i);
        const Engine::DateTime& time = plan[i].time;
        if ((time - t).TotalSeconds() < kMinimumLead) Logger::Error(kTag, "Less than 3600 {0}: {1}", day, Text(time));
        if (time.Date() != plan[0].time.Date().AddDays(Days[i] - Days[0])) {
            Logger::Error(kTag, "Wrong Day {0}: {1}", day, Text(time));
        }
        const Engine::TimeSpan hms = time.TimeOfDay();
        if (hms != PreferredTimeOfDays[0].TimeOfDay() && hms != PreferredTimeOfDays[1].TimeOfDay()) {
            Logger::Error(kTag, "Invalid Hms (day {0}): {1}", day, Text(time));
        }
        if (i > 0) {
            const NotificationInfo& previous = plan[i - 1];
            if (hms == previous.time.TimeOfDay()) {
                Logger::Error(kTag, "Same Hms: day {0}: ld; day {1}: {2}", day - 1, day, Text(time));
            }
            // Two absent messages compare equal, so neighbouring entries without text are reported
            // too.
            if (plan[i].message == previous.message) {
                Logger::Error(kTag, "Same Message: day {0}: {1}; day {2}: {3}", day - 1, Text(previous.time), day,
                              Text(time));
            }
        }
    }
}
