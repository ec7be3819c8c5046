/*
 * Calls the Java-style plugin classes by name through NativeClass::CallStatic and then reads what
 * NativePlugin keeps behind them: recorded calls, the open alert, scheduled notifications and open
 * handles. Setters on NativePlugin change later answers, and messages travel back to a handler set
 * there. Notifications also go to a JSON file in the document folder, written per call or once per
 * outermost batch. The tests run on a fixture derived from EngineFixture, which gives them the log
 * and that folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/native/BuildInfo.h"
#include "platform/native/NativeClass.h"
#include "platform/native/NativePlugin.h"
#include "platform/storage/AtomicFile.h"
#include "platform/time/Application.h"
#include "tests/support/EngineFixture.h"

namespace {

// Classes are found by their full names; an unknown name fails as soon as the NativeClass is
// constructed, before any call.
constexpr const char* kUtils = "com.tarnwick.vesk.utils.Utils";
constexpr const char* kStore = "com.tarnwick.vesk.utils.StoreUtils";
constexpr const char* kVibrator = "com.tarnwick.vesk.utils.Vibrator";
constexpr const char* kSharing = "com.tarnwick.vesk.twitter.Twitter";
constexpr const char* kNotification = "com.tarnwick.vesk.notification.Notification";

class NativePluginTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        // gtest calls only the most derived SetUp, so the base set-up runs just because it is
        // called here; the same goes for TearDown.
        EngineFixture::SetUp();
    }
    void TearDown() override {
        EngineFixture::TearDown();
    }
};

TEST_F(NativePluginTest, UtilsAnswersComeFromTheBuildAndTheSettings) {
    Engine::NativeClass utils(kUtils);
    EXPECT_EQ(utils.CallStatic<std::int32_t>("getAppVersionCode"), Engine::BuildInfo::VersionCode);
    EXPECT_EQ(utils.CallStatic<std::string>("getAppVersionName"), Engine::BuildInfo::VersionName);
    EXPECT_EQ(utils.CallStatic<std::string>("getParameterDeeplink"), "");
    EXPECT_EQ(utils.CallStatic<std::string>("getAdvertisingId"), "");
    EXPECT_FALSE(utils.CallStatic<bool>("isAppInstalled", "com.other.app"));

    // Set after utils was created: the answer is looked up on each call, not stored in the
    // NativeClass. The same holds for the tablet setting below, which decides both isTablet and
    // screenType.
    Engine::NativePlugin::SetPackageName("org.example.game");
    EXPECT_EQ(utils.CallStatic<std::string>("getPackageName"), "org.example.game");

    EXPECT_FALSE(utils.CallStatic<bool>("isTablet"));
    EXPECT_EQ(utils.CallStatic<std::string>("screenType"), "normal");
    Engine::NativePlugin::SetTablet(true);
    EXPECT_TRUE(utils.CallStatic<bool>("isTablet"));
    EXPECT_EQ(utils.CallStatic<std::string>("screenType"), "large");
}

TEST_F(NativePluginTest, CallErrorsReachTheCallerAndHandlesAreAlwaysReleased) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* errorPart;
    };
    // Each case builds its NativeClass as it runs, so the object is gone once the error leaves the
    // lambda and the handle count can be checked at zero.
    const std::vector<Case> cases = {
        {"unknown class", [] { Engine::NativeClass missing("com.tarnwick.vesk.Missing"); }, "ClassNotFoundException"},
        {"unknown method", [] { Engine::NativeClass(kUtils).CallStatic("noSuchMethod"); }, "NoSuchMethodError"},
        // The plugin picks overloads by exact widths: a 32-bit length is not the 64-bit one.
        {"wrong width", [] { Engine::NativeClass(kVibrator).CallStatic("vibrate", std::int32_t{20}); },
         "vibrate(int)"},
        {"wrong result kind", [] { Engine::NativeClass(kUtils).CallStatic<bool>("getPackageName"); }, "answered String"},
        {"injected failure",
         [] {
             Engine::NativePlugin::InjectFailure(kUtils, "isTablet", "plugin exploded");
             Engine::NativeClass(kUtils).CallStatic<bool>("isTablet");
         },
         "plugin exploded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            // Reached only when nothing was thrown; without it a call that wrongly succeeds would
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const Engine::NativeError& error) {
            EXPECT_NE(std::string(error.what()).find(c.errorPart), std::string::npos) << error.what();
        }
        // Checked after each case, so a handle left open by a failed lookup or call is pinned to
        // the case that caused it.
        EXPECT_EQ(Engine::NativePlugin::OpenHandles(), 0);
    }
}

TEST_F(NativePluginTest, NullTextArgumentsAreAcceptedAndEveryCallIsRecorded) {
    Engine::NativeClass vibrator(kVibrator);
    // The explicit 64-bit type is needed, as a plain 40 would be an int and name another overload.
    vibrator.CallStatic("vibrate", std::int64_t{40});
    vibrator.CallStatic("vibrate", std::int64_t{15}, std::int32_t{128});
    Engine::NativeClass(kUtils).CallStatic("showAlertDialog", "Title", nullptr, "OK", nullptr, nullptr);

    auto vibrations = Engine::NativePlugin::CallsTo(kVibrator, "vibrate");
    ASSERT_EQ(vibrations.size(), 2u);
    EXPECT_EQ(vibrations[0].args, std::vector<Engine::NativeValue>{std::int64_t{40}});
    // The parentheses around the vector keep the comma in its braces from splitting the macro's
    // arguments.
    EXPECT_EQ(vibrations[1].args, (std::vector<Engine::NativeValue>{std::int64_t{15}, std::int32_t{128}}));

    auto alert = Engine::NativePlugin::OpenAlert();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->title, "Title");
    // A null argument comes back as an empty optional, so a dialog without a message differs from
    // one with an empty message.
    EXPECT_FALSE(alert->message.has_value());
    EXPECT_EQ(alert->okButton, "OK");
    EXPECT_FALSE(alert->cancelButton.has_value());
}

TEST_F(NativePluginTest, AlertAnswerIsSentToTheTargetInTheDialogForm) {
    std::vector<Engine::NativeMessage> received;
    Engine::NativePlugin::SetMessageHandler([&](const Engine::NativeMessage& m) { received.push_back(m); });

    EXPECT_FALSE(Engine::NativePlugin::AnswerAlert(0)) << "no alert is open";
    Engine::NativeClass(kUtils).CallStatic("showAlertDialog", "T", "M", "OK", "Cancel", nullptr);
    EXPECT_TRUE(Engine::NativePlugin::AnswerAlert(1));
    EXPECT_FALSE(Engine::NativePlugin::OpenAlert().has_value());
    EXPECT_FALSE(Engine::NativePlugin::AnswerAlert(1)) << "answered once";

    // Applies from here on: the second answer goes to Boot.OnMessage, while the first has already
    // gone to the default Bootstrap.OnNativeMessage.
    Engine::NativePlugin::SetMessageTarget("Boot", "OnMessage");
    Engine::NativeClass(kUtils).CallStatic("showAlertDialog", "T", "M", "OK", nullptr, nullptr);
    Engine::NativePlugin::AnswerAlert(0);

    // Only the two accepted answers sent a message; the two refused ones, before any alert and
    // after the first was closed, sent none.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].object, "Bootstrap");
    EXPECT_EQ(received[0].method, "OnNativeMessage");
    EXPECT_EQ(received[0].text, "dialog:1");
    EXPECT_EQ(received[1].object, "Boot");
    EXPECT_EQ(received[1].method, "OnMessage");
    EXPECT_EQ(received[1].text, "dialog:0");
}

TEST_F(NativePluginTest, MessageWithoutReceiverIsLoggedAndDropped) {
    // No handler is set in this test, so the message has nowhere to go and leaves just a warning.
    Engine::NativePlugin::SendMessage("Bootstrap", "OnNativeMessage", "dialog:0");
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Warning, "no receiver for Bootstrap.OnNativeMessage"));
}

TEST_F(NativePluginTest, NotificationsAreKeptByIdUntilCancelled) {
    Engine::NativeClass notification(kNotification);
    auto schedule = [&](std::int32_t id, std::int32_t delay, const char* message) {
        notification.CallStatic("schedule", id, delay, "", message, "notification_small_icon", "notification_large");
    };
    schedule(3, 7200, "third");
    schedule(1, 3600, "first");
    schedule(3, 9000, "third again");
    notification.CallStatic("cancel", std::int32_t{2});  // unknown id: nothing to remove

    auto scheduled = Engine::NativePlugin::ScheduledNotifications();
    // Three schedules leave two entries, as the second use of id 3 replaces the first. The list is
    // ordered by id, so 1 comes before 3 although it was added later.
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].id, 1);
    EXPECT_EQ(scheduled[0].delaySeconds, 3600);
    EXPECT_EQ(scheduled[0].smallIcon, "notification_small_icon");
    EXPECT_EQ(scheduled[0].largeIcon, "notification_large");
    EXPECT_EQ(scheduled[1].id, 3);
    EXPECT_EQ(scheduled[1].delaySeconds, 9000);
    EXPECT_EQ(scheduled[1].message, "third again");

    notification.CallStatic("cancel", std::int32_t{1});
    scheduled = Engine::NativePlugin::ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].id, 3);
}

TEST_F(NativePluginTest, NotificationsAreKeptInTheDocumentFolderWithTheirDueTimes) {
    Engine::NativeClass notification(kNotification);
    const auto file = Documents() / "notifications.json";
    // 90061 seconds are one day, one hour, one minute and one second; from a clock at noon that
    // falls at 13:01:01 the next day.
    notification.CallStatic("schedule", std::int32_t{2}, std::int32_t{90061}, "", "hello", "small", "large");
    notification.CallStatic("schedule", std::int32_t{1}, std::int32_t{60}, "", nullptr, "small", "large");

    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "[NativePlugin] notification 2 due 2024-01-02 13:01:01: hello"));
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "[NativePlugin] notification 1 due 2024-01-01 12:01:00: null"));
    auto kept = nlohmann::json::parse(Engine::AtomicFile::ReadAll(file).value());
    ASSERT_EQ(kept["notifications"].size(), 2u);
    EXPECT_EQ(kept["notifications"][0]["id"], 1);
    EXPECT_TRUE(kept["notifications"][0]["message"].is_null());
    EXPECT_EQ(kept["notifications"][1]["due"], "2024-01-02T13:01:01");
    EXPECT_EQ(kept["notifications"][1]["delaySeconds"], 90061);
    EXPECT_EQ(kept["notifications"][1]["message"], "hello");
    // One missing message takes three forms: null in the log line, JSON null in the file and an
    // empty optional in the list.
    EXPECT_FALSE(Engine::NativePlugin::ScheduledNotifications()[0].message.has_value());

    notification.CallStatic("cancel", std::int32_t{1});
    notification.CallStatic("cancel", std::int32_t{2});
    kept = nlohmann::json::parse(Engine::AtomicFile::ReadAll(file).value());
    EXPECT_TRUE(kept["notifications"].empty());
    // A write goes to the temporary sibling first and is then renamed over the file, so none may
    // be left over.
    EXPECT_FALSE(std::filesystem::exists(Engine::AtomicFile::TemporarySibling(file)));
}

TEST_F(NativePluginTest, ABatchOfSchedulesAndCancelsKeepsTheFileOnceAsTheOutermostBatchCloses) {
    Engine::NativeClass notification(kNotification);
    const auto file = Documents() / "notifications.json";
    auto keptIds = [&] {
        std::vector<int> ids;
        const nlohmann::json kept = nlohmann::json::parse(Engine::AtomicFile::ReadAll(file).value());
        for (const auto& entry : kept["notifications"]) ids.push_back(entry["id"].get<int>());
        return ids;
    };
    {
        // The write happens as the batch object is destroyed, so the braces decide when the file
        // changes.
        Engine::NativePlugin::NotificationBatch batch;
        notification.CallStatic("schedule", std::int32_t{1}, std::int32_t{60}, "", "one", "small", "large");
        notification.CallStatic("schedule", std::int32_t{2}, std::int32_t{90}, "", "two", "small", "large");
        {
            Engine::NativePlugin::NotificationBatch inner;
            notification.CallStatic("cancel", std::int32_t{1});
        }
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written before the outermost batch closes";
        EXPECT_EQ(Engine::NativePlugin::ScheduledNotifications().size(), 1u) << "the list itself changes at once";
    }
    EXPECT_EQ(keptIds(), (std::vector<int>{2}));

    // One write for the whole batch: when that write fails, the file keeps what it held before.
    Engine::AtomicFile::InjectFaultForTests(Engine::AtomicWriteStep::Rename, Engine::AtomicWriteFault::Fail);
    {
        Engine::NativePlugin::NotificationBatch batch;
        notification.CallStatic("schedule", std::int32_t{3}, std::int32_t{60}, "", "three", "small", "large");
        notification.CallStatic("cancel", std::int32_t{2});
    }
    // If each change were written by itself, the fault would hit the schedule and the cancel's
    // write would then leave {3} on disk. Holding on to {2} shows there was one write and it
    // failed.
    EXPECT_EQ(keptIds(), (std::vector<int>{2}));
    // Id 9 removes nothing, yet the call still writes the whole list, which brings the file level
    // with memory after the failed write.
    notification.CallStatic("cancel", std::int32_t{9});  // outside a batch: kept at once
    EXPECT_EQ(keptIds(), (std::vector<int>{3}));
}

TEST_F(NativePluginTest, StorePagesSharingAndToastsAreLogged) {
    struct Case {
        const char* className;
        const char* method;
        const char* expected;
    };
    // Each call leaves a log line with the method name and its text arguments in quotes, separated
    // by commas.
    const std::vector<Case> cases = {
        {kStore, "openStore", "[NativePlugin] openStore(\"com.x\")"},
        {kStore, "openDeveloperStore", "[NativePlugin] openDeveloperStore(\"com.x\")"},
        {kStore, "openAppOrInGameStore", "[NativePlugin] openAppOrInGameStore(\"com.x\")"},
        {kUtils, "showToast", "[NativePlugin] showToast(\"com.x\")"},
    };
    for (const Case& c : cases) {
        Engine::NativeClass(c.className).CallStatic(c.method, "com.x");
        EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, c.expected)) << c.method;
    }
    Engine::NativeClass(kSharing).CallStatic("chooser", "Look at this", "/tmp/shot.png");
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "[NativePlugin] chooser(\"Look at this\", \"/tmp/shot.png\")"));
}

TEST_F(NativePluginTest, FinishActivityAsksTheAppToQuit) {
    // Makes sure the flag was not already set, so the later check can only pass through
    // finishActivity.
    EXPECT_FALSE(Engine::Application::isQuitRequested());
    Engine::NativeClass(kUtils).CallStatic("finishActivity");
    EXPECT_TRUE(Engine::Application::isQuitRequested());
}

}  // namespace
