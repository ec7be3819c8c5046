/*
 * Checks the plan of five reminders: how it is worked out from a given time, handed to the native
 * plugin and recorded in notifications.json. The planning tests pass an explicit time to
 * GetNotifications, while the scheduling tests set the device clock first and then read back the
 * plugin's calls, the file or the log. The message rotation starts at a number drawn from a source
 * installed through SetStartSource; the fixture fixes it so that expected messages can be named,
 * and two tests take it out to use the random start.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/localization/T.h"
#include "platform/assets/Resources.h"
#include "platform/native/NativePlugin.h"
#include "platform/runtime/SystemLanguage.h"
#include "platform/storage/AtomicFile.h"
#include "services/executors/Executor.h"
#include "services/notifications/NotificationAndroid.h"
#include "services/notifications/NotificationHelper.h"
#include "services/notifications/Notifications.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::LogLevel;

class NotificationHelperTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Resources::SetRoot(IDLE_SOURCE_DIR "/content/resources");
        // The lambda reads start when a plan is made, so a test can change the field after SetUp
        // and before it asks for a plan.
        NotificationHelper::SetStartSource([this] { return start; });
    }
    void TearDown() override {
        // The installed source holds this fixture's address and is held statically, so it must be
        // taken out before the fixture is destroyed.
        NotificationHelper::SetStartSource({});
        EngineFixture::TearDown();
    }

    // Gives the text a key resolves to in the current language. The lookup result is dereferenced
    // unchecked, so the index must be 0 to 4 and the key must have a text.
    static std::string Key(int index) { return *T::_(NotificationHelper::MessageKeys[static_cast<std::size_t>(index)]); }

    int start = 0;
};

// A due time to the minute; the comparison fills in zero seconds, so a planned time with stray
// seconds fails.
struct Expected {
    int year, month, day, hour, minute;
};

TEST_F(NotificationHelperTest, PlanStartsAtTheNextSlotAnHourAwayAndFollowsTheDayPattern) {
    struct Case {
        const char* what;
        DateTime now;
        std::vector<Expected> times;
    };
    // The slots are 15:30 and 19:00, and the first one at least 3600 seconds away opens the plan.
    // Later entries fall 1, 3, 6 and 13 days after the first and alternate between the slots. From
    // 18:00:01, 19:00 is 3599 seconds away, so the plan opens at 15:30 on the 11th and goes on to
    // the 12th, 14th, 17th and 24th.
    const Case cases[] = {
        {"10:00", DateTime(2024, 1, 10, 10, 0, 0, DateTimeKind::Local),
         {{2024, 1, 10, 15, 30}, {2024, 1, 11, 19, 0}, {2024, 1, 13, 15, 30}, {2024, 1, 16, 19, 0}, {2024, 1, 23, 15, 30}}},
        {"14:30:00 is exactly an hour before", DateTime(2024, 1, 10, 14, 30, 0, DateTimeKind::Local),
         {{2024, 1, 10, 15, 30}, {2024, 1, 11, 19, 0}, {2024, 1, 13, 15, 30}, {2024, 1, 16, 19, 0}, {2024, 1, 23, 15, 30}}},
        {"15:00", DateTime(2024, 1, 10, 15, 0, 0, DateTimeKind::Local),
         {{2024, 1, 10, 19, 0}, {2024, 1, 11, 15, 30}, {2024, 1, 13, 19, 0}, {2024, 1, 16, 15, 30}, {2024, 1, 23, 19, 0}}},
        {"18:00:01 is too late for 19:00", DateTime(2024, 1, 10, 18, 0, 1, DateTimeKind::Local),
         {{2024, 1, 11, 15, 30}, {2024, 1, 12, 19, 0}, {2024, 1, 14, 15, 30}, {2024, 1, 17, 19, 0}, {2024, 1, 24, 15, 30}}},
        {"18:30", DateTime(2024, 1, 10, 18, 30, 0, DateTimeKind::Local),
         {{2024, 1, 11, 15, 30}, {2024, 1, 12, 19, 0}, {2024, 1, 14, 15, 30}, {2024, 1, 17, 19, 0}, {2024, 1, 24, 15, 30}}},
        {"23:59 on a month's last day", DateTime(2024, 1, 31, 23, 59, 0, DateTimeKind::Local),
         {{2024, 2, 1, 15, 30}, {2024, 2, 2, 19, 0}, {2024, 2, 4, 15, 30}, {2024, 2, 7, 19, 0}, {2024, 2, 14, 15, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto plan = NotificationHelper::GetNotifications(c.now);
        // Fatal, because the loop below uses the plan's size to index the five expected times.
        ASSERT_EQ(plan.size(), 5u);
        for (std::size_t i = 0; i < plan.size(); ++i) {
            const Expected& e = c.times[i];
            EXPECT_EQ(plan[i].time, DateTime(e.year, e.month, e.day, e.hour, e.minute, 0, DateTimeKind::Local))
                << "entry " << i << ": " << plan[i].time.ToString();
        }
    }
}

TEST_F(NotificationHelperTest, MessagesRotateThroughTheFiveKeysFromTheRandomStart) {
    start = 3;
    const auto plan = NotificationHelper::GetNotifications(DateTime(2024, 1, 10, 10, 0, 0, DateTimeKind::Local));
    // Entry i takes key (start + i) modulo 5, so a start of 3 wraps to 0 at the third entry.
    const std::vector<int> keys{3, 4, 0, 1, 2};
    for (std::size_t i = 0; i < plan.size(); ++i) EXPECT_EQ(plan[i].message, Key(keys[i])) << i;
    // The other checks compare keys with themselves; this literal ties key 3 to its actual English
    // text.
    EXPECT_EQ(Key(3), "It will never be easy to lose weight, keep it up! You are half done!");

    // Without an installed source the start is the engine's random range: always one of the five.
    NotificationHelper::SetStartSource({});
    // The start is random, so one call could miss a bad index; twenty make that less likely.
    for (int i = 0; i < 20; ++i) {
        const auto first = NotificationHelper::GetNotifications(DateTime(2024, 1, 10, 10, 0, 0, DateTimeKind::Local))[0];
        bool known = false;
        for (int k = 0; k < 5; ++k) known = known || first.message == Key(k);
        EXPECT_TRUE(known);
    }
}

TEST_F(NotificationHelperTest, KeysFallBackToEnglishInFrench) {
    Engine::DeviceLanguage::SetForTests(Engine::SystemLanguage::French);
    for (std::string_view key : NotificationHelper::MessageKeys) {
        // Two absent texts would compare equal below, so presence is required first.
        ASSERT_TRUE(T::_(key).has_value()) << key;
        EXPECT_EQ(T::_(key), T::_D(key));
    }
}

TEST_F(NotificationHelperTest, PausesReplaceThePlanAndAResumeCancelsIt) {
    SetDeviceUtcNow(DateTime(2024, 1, 10, 10, 0, 0, DateTimeKind::Utc));
    // The second call stands for another pause with no resume between: it must leave five
    // notifications, not ten.
    NotificationHelper::ScheduleNotifications();
    NotificationHelper::ScheduleNotifications();

    const auto scheduled = Engine::NativePlugin::ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 5u);
    // Seconds from 10:00 on the 10th to each due time: 19800 is 5 h 30 min to 15:30 that day, 33
    // hours reach 19:00 on the 11th, and the last is 13 days and 5 h 30 min, to 15:30 on the 23rd.
    // These hold because local time equals UTC in this fixture.
    const std::vector<std::int32_t> delays{19800, 33 * 3600, 3 * 86400 + 5 * 3600 + 1800, 6 * 86400 + 9 * 3600,
                                           13 * 86400 + 5 * 3600 + 1800};
    for (std::size_t i = 0; i < scheduled.size(); ++i) {
        // Ids are the entry's position plus one, which lets a later cancel name them without
        // reading the old plan.
        EXPECT_EQ(scheduled[i].id, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(scheduled[i].delaySeconds, delays[i]) << i;
        EXPECT_EQ(scheduled[i].title, "");
        EXPECT_EQ(scheduled[i].smallIcon, "notification_small_icon");
        EXPECT_EQ(scheduled[i].largeIcon, "notification_large");
    }
    // Each scheduling call first cancels all five ids, even when nothing is pending, so two calls
    // make ten cancels.
    EXPECT_EQ(Engine::NativePlugin::CallsTo(std::string(NotificationAndroid::JavaClassName), "cancel").size(), 10u);
    EXPECT_EQ(Engine::NativePlugin::OpenHandles(), 0);

    const auto file = Documents() / "notifications.json";
    auto kept = nlohmann::json::parse(Engine::AtomicFile::ReadAll(file).value());
    ASSERT_EQ(kept["notifications"].size(), 5u);
    // The due time is kept as local wall-clock text with no offset.
    EXPECT_EQ(kept["notifications"][0]["due"], "2024-01-10T15:30:00");
    EXPECT_EQ(kept["notifications"][4]["due"], "2024-01-23T15:30:00");

    NotificationHelper::ClearNotifications();
    EXPECT_TRUE(Engine::NativePlugin::ScheduledNotifications().empty());
    const auto cancels = Engine::NativePlugin::CallsTo(std::string(NotificationAndroid::JavaClassName), "cancel");
    for (std::size_t i = 0; i < 5; ++i) {
        // Cancels 0 to 9 came from the two scheduling calls, so those of the clear start at index
        // 10.
        EXPECT_EQ(std::get<std::int32_t>(cancels[10 + i].args[0]), static_cast<std::int32_t>(i + 1));
    }
    // Clearing empties the list but leaves the file in place.
    kept = nlohmann::json::parse(Engine::AtomicFile::ReadAll(file).value());
    EXPECT_TRUE(kept["notifications"].empty());
}

TEST_F(NotificationHelperTest, APlanIsKeptInOneWriteOfTheNotificationsFile) {
    SetDeviceUtcNow(DateTime(2024, 1, 10, 10, 0, 0, DateTimeKind::Utc));
    const auto file = Documents() / "notifications.json";
    // The plan's single write fails: no earlier or later write of it puts a file in place.
    Engine::AtomicFile::InjectFaultForTests(Engine::AtomicWriteStep::Rename, Engine::AtomicWriteFault::Fail);
    NotificationHelper::ScheduleNotifications();
    // The plugin still receives all five when the record can't be written.
    EXPECT_EQ(Engine::NativePlugin::ScheduledNotifications().size(), 5u);
    // The fault is used up by one write. Had the plan been saved entry by entry, a later write
    // would have succeeded and left a file here.
    EXPECT_FALSE(Engine::AtomicFile::ReadAll(file).has_value());

    NotificationHelper::ScheduleNotifications();
    EXPECT_EQ(nlohmann::json::parse(Engine::AtomicFile::ReadAll(file).value())["notifications"].size(), 5u);
    Engine::AtomicFile::InjectFaultForTests(Engine::AtomicWriteStep::Rename, Engine::AtomicWriteFault::Fail);
    NotificationHelper::ClearNotifications();
    EXPECT_TRUE(Engine::NativePlugin::ScheduledNotifications().empty());
    // The failed write leaves the former record whole, so the file still lists five although the
    // plugin holds none.
    EXPECT_EQ(nlohmann::json::parse(Engine::AtomicFile::ReadAll(file).value())["notifications"].size(), 5u)
        << "the five cancels are one write too";
}

TEST_F(NotificationHelperTest, PluginErrorsReachTheCaller) {
    Engine::NativePlugin::InjectFailure(NotificationAndroid::JavaClassName, "schedule", "no channel");
    EXPECT_THROW(NotificationHelper::ScheduleNotifications(), Engine::NativeError);
    // The exception leaves in the middle of a native call, and the handles taken for it must still
    // be released.
    EXPECT_EQ(Engine::NativePlugin::OpenHandles(), 0);
}

TEST_F(NotificationHelperTest, FacadeCutsTheDelayTo32BitsAndPassesAnAbsentMessageAsNull) {
    // The low 32 bits of 2^32 + 5 are 5, the delay the plugin is expected to get.
    Notifications::Schedule(7, (std::int64_t{1} << 32) + 5, std::nullopt, Notifications::Repeat::Day);
    const auto scheduled = Engine::NativePlugin::ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].id, 7);
    EXPECT_EQ(scheduled[0].delaySeconds, 5);
    EXPECT_FALSE(scheduled[0].message.has_value());
    const auto call = Engine::NativePlugin::CallsTo(std::string(NotificationAndroid::JavaClassName), "schedule").at(0);
    // Looks at the raw argument too, since the message must travel as a real null and not as an
    // empty string.
    EXPECT_EQ(Engine::KindOf(call.args[3]), Engine::NativeKind::Null);
    Notifications::Clear(7);
    EXPECT_TRUE(Engine::NativePlugin::ScheduledNotifications().empty());
}

TEST_F(NotificationHelperTest, SelfCheckOverADayAndAHalfFindsNoFault) {
    MakeScene();
    MakeObjectWith<Executor>("Executors");
    SetDeviceUtcNow(DateTime(2024, 1, 31, 9, 0, 0, DateTimeKind::Utc));
    NotificationHelper::SetStartSource({});
    const int steps = 36 * 60;  // passes every slot boundary and a month's end
    NotificationHelper::RunTest(steps);
    // The self-check advances with the frames; the two extra leave room for it to start and to log
    // its summary.
    RunFrames(steps + 2);
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[NotificationHelper] " + std::to_string(steps) + "/" + std::to_string(steps)));
    EXPECT_EQ(Logs().Count(LogLevel::Info, "Now: "), static_cast<std::size_t>(steps));
    // front() would be undefined on an empty list, but the streamed part is evaluated just when
    // the check fails, and then an error exists.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u) << Logs().Messages(LogLevel::Error).front();
}

TEST_F(NotificationHelperTest, SelfCheckReportsFaultyPlans) {
    const DateTime t(2024, 1, 10, 15, 0, 0, DateTimeKind::Local);
    NotificationHelper::Validate(t, {});
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "[NotificationHelper] Must have 5 notification"));

    // From 15:00 the valid plan is the 10th 19:00, 11th 15:30, 13th 19:00, 16th 15:30 and 23rd
    // 19:00. The edits below give entry 1 a time of 19:00, entry 3 a time of 15:31, and entry 4 a
    // time 1800 seconds away on the 10th.
    auto plan = NotificationHelper::GetNotifications(t);
    plan[1].time = plan[0].time.AddDays(1);          // same time of day as the one before
    plan[2].message = plan[1].message;               // same message as the one before
    plan[3].time = plan[3].time.AddMinutes(1);       // not a slot
    plan[4].time = t.AddMinutes(30);                 // too soon and on the wrong day
    // Drops the error from the empty plan, so what follows comes from the second call.
    Logs().Clear();
    // One call must report all five faults, so validation can't stop at the first.
    NotificationHelper::Validate(t, plan);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Same Hms: day 0: ld; day 1: "));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Same Message: day 1: "));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Invalid Hms (day 3): "));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Less than 3600 4: "));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Wrong Day 4: "));
}

}  // namespace
