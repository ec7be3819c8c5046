/*
 * Drives the bridge functions of Utils, StoreUtils, UtilsAndroid, VibratorAndroid and Twitter,
 * then reads back what NativePlugin recorded: class, method, arguments and handles still open.
 * Answers travel the other way: AnswerAlert sends a message to the installed handler, which passes
 * the button number to Utils::OnNativeDialogClicked, and that runs the callback held in
 * Utils::alertCallback. The slot is static and shared by the alerts, so the fixture empties it
 * before and after a test. Where a test calls GlobalState::ClearAll between cases, the call record
 * starts empty again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/native/BuildInfo.h"
#include "platform/native/NativePlugin.h"
#include "platform/runtime/GlobalState.h"
#include "platform/time/Application.h"
#include "services/bridge/StoreUtils.h"
#include "services/bridge/Twitter.h"
#include "services/bridge/Utils.h"
#include "services/bridge/UtilsAndroid.h"
#include "services/bridge/VibratorAndroid.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::NativePlugin;
using Engine::NativeValue;
using Vesk::Utils;
using Args = std::vector<NativeValue>;

// Compared as text with the class name of each recorded call, so these must match the bridge's own
// strings exactly.
constexpr const char* kUtils = "com.tarnwick.vesk.utils.Utils";
constexpr const char* kStore = "com.tarnwick.vesk.utils.StoreUtils";

class BridgeTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The slot outlives a test, while callbacks stored by these tests capture locals by
        // reference. A leftover one would refer to variables that are gone.
        Utils::alertCallback = nullptr;
        // The start-up object's part: plugin answers "dialog:<n>" reach the alert slot.
        NativePlugin::SetMessageHandler([](const Engine::NativeMessage& m) {
            // For "dialog:2" the colon is at 6, substr(7) gives "2" and the button number is 2.
            // Without a colon, npos + 1 wraps to 0 and the whole text is parsed.
            Utils::OnNativeDialogClicked(std::stoi(m.text.substr(m.text.find(':') + 1)));
        });
    }
    void TearDown() override {
        Utils::alertCallback = nullptr;
        EngineFixture::TearDown();
    }
    // Gives an alert only a title, the "OK" text and a callback; the other texts stay absent. The
    // callback is moved into the call, which stores it in the one shared slot.
    static void Alert(const char* title, Utils::AlertCallback callback) {
        Utils::ShowSystemAlert(title, std::nullopt, "OK", std::nullopt, std::nullopt, std::move(callback));
    }
};

TEST_F(BridgeTest, PackageInformationComesFromThePlugin) {
    NativePlugin::SetPackageName("com.example.life");
    NativePlugin::SetTablet(true);
    EXPECT_EQ(Utils::GetAppVersionCode(), Engine::BuildInfo::VersionCode);
    EXPECT_EQ(Utils::GetAppVersionName(), Engine::BuildInfo::VersionName);
    EXPECT_EQ(Utils::GetPackageName(), "com.example.life");
    EXPECT_TRUE(Vesk::UtilsAndroid::IsTablet());
    EXPECT_EQ(Vesk::UtilsAndroid::ScreenType(), "large");
    EXPECT_EQ(Utils::Idfa(), Utils::VendorIdentifier());
    // Idfa and VendorIdentifier both ask getAdvertisingId. The count of two shows that the second
    // call does not reuse the first answer.
    EXPECT_EQ(NativePlugin::CallsTo(kUtils, "getAdvertisingId").size(), 2u);
    EXPECT_EQ(NativePlugin::OpenHandles(), 0);
}

TEST_F(BridgeTest, EachOperationMakesItsOwnPluginCall) {
    // The operations are plain function pointers, which the lambdas convert to only because they
    // capture nothing. A row that needs a local variable would not compile.
    struct Case {
        const char* what;
        void (*operation)();
        const char* className;
        const char* method;
        Args args;
    };
    // OpenStore and OpenInGameStore end in the same plugin method, and Tweet passes on neither the
    // service type nor its two numbers. The text left out of the rate popup keeps its place as an
    // empty NativeValue, so the arguments after it do not shift. Duration is expected as a 64-bit
    // integer, amplitude as a 32-bit one.
    const std::vector<Case> cases = {
        {"toast", [] { Utils::ShowToast("hi"); }, kUtils, "showToast", {std::string("hi")}},
        {"open app", [] { Utils::OpenApp("com.a"); }, kUtils, "openApp", {std::string("com.a")}},
        {"developer page", [] { Utils::OpenDeveloperStore("dev1"); }, kStore, "openDeveloperStore",
         {std::string("dev1")}},
        {"store page", [] { Vesk::StoreUtils::OpenStore("app1"); }, kStore, "openStore", {std::string("app1")}},
        {"in-game store", [] { Vesk::StoreUtils::OpenInGameStore("app2"); }, kStore, "openStore",
         {std::string("app2")}},
        {"app or store: the identifier is not passed on",
         [] { Vesk::StoreUtils::OpenAppOrInGameStore("ident", "app3"); }, kStore, "openAppOrInGameStore",
         {std::string("app3")}},
        {"vibrate", [] { Vesk::VibratorAndroid::Vibrate(35); }, "com.tarnwick.vesk.utils.Vibrator", "vibrate",
         {std::int64_t{35}}},
        {"vibrate with amplitude", [] { Vesk::VibratorAndroid::Vibrate(35, 200); }, "com.tarnwick.vesk.utils.Vibrator",
         "vibrate", {std::int64_t{35}, std::int32_t{200}}},
        {"share: only message and image", [] { Vesk::Twitter::Tweet(Vesk::Twitter::ServiceType::Weibo, "m", "/i.png", 3, 4); },
         "com.tarnwick.vesk.twitter.Twitter", "chooser", {std::string("m"), std::string("/i.png")}},
        {"rate popup of the plugin", [] { Vesk::UtilsAndroid::ShowRatePopup("t", std::nullopt, "r", "c"); }, kUtils,
         "showRatePopup", {std::string("t"), NativeValue(), std::string("r"), std::string("c")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the calls recorded for the previous row; otherwise the second row would already
        // find two.
        Engine::GlobalState::ClearAll();
        c.operation();
        auto calls = NativePlugin::Calls();
        // Must stop the test on a wrong count, because the checks below read calls[0].
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].className, c.className);
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].args, c.args);
        EXPECT_EQ(NativePlugin::OpenHandles(), 0);
    }
}

TEST_F(BridgeTest, PluginErrorsReachTheCallerWithTheHandleReleased) {
    NativePlugin::InjectFailure(kUtils, "getPackageName", "no such package");
    EXPECT_THROW(Utils::GetPackageName(), Engine::NativeError);
    NativePlugin::InjectFailure("com.tarnwick.vesk.utils.Vibrator", "vibrate", "no vibrator");
    EXPECT_THROW(Vesk::VibratorAndroid::Vibrate(10), Engine::NativeError);
    // Read after both exceptions, so it covers the way out by throwing, once for a query and once
    // for a command.
    EXPECT_EQ(NativePlugin::OpenHandles(), 0);
}

TEST_F(BridgeTest, FinishActivityQuitsTheApp) {
    Utils::FinishActivity();
    EXPECT_TRUE(Engine::Application::isQuitRequested());
}

TEST_F(BridgeTest, TwoAlertsBackToBackShareOneCallbackSlot) {
    std::vector<std::string> answers;
    Alert("first", [&](int b) { answers.push_back("first " + std::to_string(b)); });
    Alert("second", [&](int b) { answers.push_back("second " + std::to_string(b)); });
    // Comes from the second call: it finds the first callback still stored, logs the error and
    // overwrites it. The first callback can no longer run, whichever alert is answered.
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "Alert callback is not null"));
    ASSERT_TRUE(NativePlugin::OpenAlert().has_value());
    EXPECT_EQ(NativePlugin::OpenAlert()->title, "second");

    NativePlugin::AnswerAlert(1);
    Utils::OnNativeDialogClicked(0);  // a late answer to the first alert: no callback is left
    EXPECT_EQ(answers, std::vector<std::string>{"second 1"});
    EXPECT_FALSE(Utils::alertCallback);
}

// The click handler empties the slot only after the callback has returned. The inner alert stores
// its callback while the outer one is still running, so that clearing removes the inner callback,
// and the inner answer then finds nothing to call.
TEST_F(BridgeTest, AnAlertOpenedFromACallbackLosesItsCallback) {
    std::vector<std::string> answers;
    Alert("outer", [&](int) {
        answers.push_back("outer");
        Alert("inner", [&](int) { answers.push_back("inner"); });
    });
    NativePlugin::AnswerAlert(0);
    EXPECT_FALSE(Utils::alertCallback) << "cleared after the outer callback returned";
    NativePlugin::AnswerAlert(0);
    EXPECT_EQ(answers, std::vector<std::string>{"outer"});
}

TEST_F(BridgeTest, AThrowingCallbackStaysStoredUntilTheNextAlert) {
    Alert("boom", [](int) { throw std::runtime_error("callback failed"); });
    // Called directly, so the exception reaches EXPECT_THROW without passing through the plugin's
    // message path. It also skips the clearing that follows a normal return, which is why the slot
    // is still filled.
    EXPECT_THROW(Utils::OnNativeDialogClicked(0), std::runtime_error);
    EXPECT_TRUE(Utils::alertCallback);
    int ran = 0;
    // Replaces the callback that threw, after logging the same error as for an unanswered alert.
    // The next click therefore runs only this one.
    Alert("next", [&](int) { ++ran; });
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "Alert callback is not null"));
    Utils::OnNativeDialogClicked(0);
    EXPECT_EQ(ran, 1);
}

TEST_F(BridgeTest, RatePopupOpensTheOwnStorePageOnlyForTheOkButton) {
    NativePlugin::SetPackageName("com.example.life");
    struct Case {
        int button;
        std::size_t storeOpenings;
    };
    // Button 0 is the OK button and leads to one openStore call; 1 and 2 lead to none. The number
    // 2 is tried although the popup has only two buttons.
    for (const Case& c : {Case{1, 0}, Case{2, 0}, Case{0, 1}}) {
        SCOPED_TRACE(c.button);
        Engine::GlobalState::ClearAll();
        NativePlugin::SetPackageName("com.example.life");
        // Installed again after ClearAll, like the package name. The seven characters of "dialog:"
        // are skipped, so "dialog:0" gives 0.
        NativePlugin::SetMessageHandler(
            [](const Engine::NativeMessage& m) { Utils::OnNativeDialogClicked(std::stoi(m.text.substr(7))); });
        Utils::ShowRatePopup("Rate us", "Do you like it?", "Rate", "Later");
        auto alert = NativePlugin::OpenAlert();
        ASSERT_TRUE(alert.has_value());
        EXPECT_EQ(alert->okButton, "Rate");
        EXPECT_EQ(alert->cancelButton, "Later");
        EXPECT_FALSE(alert->moreButton.has_value());
        NativePlugin::AnswerAlert(c.button);
        auto openings = NativePlugin::CallsTo(kStore, "openStore");
        ASSERT_EQ(openings.size(), c.storeOpenings);
        if (!openings.empty()) {
            // The page opened is that of the package name set above, not one handed to
            // ShowRatePopup.
            EXPECT_EQ(openings[0].args, Args{std::string("com.example.life")});
        }
    }
    Engine::GlobalState::ClearAll();
    NativePlugin::SetPackageName("com.example.life");
    // This variant goes to the store page straight away: no alert is open, and the call is
    // recorded without an answer.
    Utils::ShowRatePopupAndStore("t", "m", "r", "c");
    EXPECT_FALSE(NativePlugin::OpenAlert().has_value());
    EXPECT_EQ(NativePlugin::CallsTo(kStore, "openStore").size(), 1u);
}

TEST_F(BridgeTest, SocialLinksAndJsonText) {
    EXPECT_EQ(Utils::FacebookUri("42"), "fb://profile/42");
    EXPECT_EQ(Utils::TwitterFallbackUri("life"), "https://twitter.com/life");
    Utils::OpenInstagram("life");  // hands both links to Open, which opens nothing here
    EXPECT_TRUE(NativePlugin::Calls().empty());

    EXPECT_EQ(Utils::ToJsonString({}), "{}");
    Engine::OrderedMap<std::string, std::string> data;
    // Put in before "alpha" and expected first in the text, so the output follows insertion order
    // and not the alphabet.
    data.Set("zeta", "1");
    data.Set("alpha", "say \"hi\"");
    EXPECT_EQ(Utils::ToJsonString(data), "{\"zeta\" : \"1\", \"alpha\" : \"say \"hi\"\"}");
}

}  // namespace
