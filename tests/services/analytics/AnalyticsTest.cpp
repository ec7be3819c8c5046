#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/items/Aspect.h"
#include "economy/items/Booster.h"
#include "economy/items/BoosterManager.h"
#include "economy/items/Generator.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "economy/time/TimeUtils.h"
#include "economy/world/World.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/GlobalState.h"
#include "platform/runtime/TimeSpan.h"
#include "platform/sdk/AnalyticsPlatformSdk.h"
#include "platform/sdk/AnalyticsSink.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/analytics/AbstractAnalytics.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/AnalyticsClients.h"
#include "services/analytics/User.h"
#include "services/executors/Executor.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::LogLevel;
using Engine::Sdk::AnalyticsRecord;
using Engine::Sdk::AnalyticsRecorder;
using Flags = Analytics::ClientFlags;

// Gives each test a scene with an executor and a recorder of its own. The recorder is released
// before the base fixture tears down, so no record crosses from one test to the next.
class AnalyticsTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MakeScene();
        MakeObjectWith<Executor>("Executors");
        recorder = std::make_unique<AnalyticsRecorder>();
    }
    void TearDown() override {
        recorder.reset();
        EngineFixture::TearDown();
    }

    // Only these two need a push: the Facebook client waits for the social SDK and the Firebase
    // client for the platform SDK. The GameAnalytics and Appsflyer clients report ready during
    // Initialize itself.
    static void AllReady() {
        Engine::Sdk::SocialSdk::SetInitialized(true);
        Engine::Sdk::AnalyticsPlatformSdk::SetInitializedByPublisher(true);
    }
    // Initialises with every SDK ready, then forgets what that recorded.
    void InitializeReady() {
        // Has to come before Initialize, so that all four clients report within the call and no
        // frames are needed.
        AllReady();
        Analytics::Initialize(false, {});
        ASSERT_TRUE(Analytics::IsInitialized());
        recorder->Clear();
        Logs().Clear();
    }
    // Gives one entry per record, in the order of arrival, so a comparison checks the order of the
    // clients as well as which ones were reached.
    std::vector<std::string> Sdks() const {
        std::vector<std::string> sdks;
        for (const AnalyticsRecord& r : recorder->Records()) sdks.push_back(r.sdk);
        return sdks;
    }
    // Facebook is the default because its client passes event names on unchanged, whereas Firebase
    // gets them in lower case with underscores.
    std::vector<std::string> Names(const std::string& sdk = "facebook") const {
        std::vector<std::string> names;
        for (const AnalyticsRecord& r : recorder->Of(sdk)) names.push_back(r.name);
        return names;
    }

    std::unique_ptr<AnalyticsRecorder> recorder;
};

// The order in which the facade registers its clients, and so the order in which an event reaches
// them.
const std::vector<std::string> kAllFour{"facebook", "gameanalytics", "appsflyer", "firebase"};

// The bits with a client are 1 Facebook, 2 Firebase, 4 GameAnalytics and 16 Appsflyer, together
// 23. Masks 191 and 247 lack 64 and 8, which have no client, so they reach the same four as 255.
// The order of delivery follows registration and not the bits: Firebase holds bit 2 but comes
// last.
TEST_F(AnalyticsTest, MasksReachTheRegisteredClientsWhoseBitTheyHold) {
    InitializeReady();
    struct Case {
        std::int32_t mask;
        std::vector<std::string> sdks;
    };
    const Case cases[] = {
        {1, {"facebook"}},
        {2, {"firebase"}},
        {4 | 16, {"gameanalytics", "appsflyer"}},
        {23, kAllFour},
        {191, kAllFour},
        {247, kAllFour},
        {255, kAllFour},
        {8 | 32 | 64 | 128 | 256, {}},  // flags without a client
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        recorder->Clear();
        Analytics::LogEvent(static_cast<Flags>(c.mask), "probe");
        EXPECT_EQ(Sdks(), c.sdks);
    }
    // Flags without a client are passed over silently; they don't count as errors.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
    EXPECT_EQ(Analytics::Or(Flags::Facebook, Flags::Appsflyer), static_cast<Flags>(17));
    EXPECT_EQ(Analytics::Not(Flags::All, Flags::Adjust), Flags::AllButAdjust);
    EXPECT_NE(Analytics::GetClient<Vesk::AppsflyerAnalytics>(), nullptr);
    EXPECT_EQ(Analytics::GetClient(Flags::Firebase)->Name(), "FirebaseAnalytics");
    EXPECT_EQ(Analytics::GetClient(Flags::Tenjin), nullptr);
}

TEST_F(AnalyticsTest, AnEventBeforeThePlatformClientIsReadyIsLostForItAlone) {
    // The platform SDK is deliberately left unready, so three clients can send while Firebase
    // can't.
    Engine::Sdk::SocialSdk::SetInitialized(true);
    Analytics::Initialize(false, {});
    recorder->Clear();
    Analytics::LogEvent(Flags::All, "early_event");
    EXPECT_EQ(Sdks(), (std::vector<std::string>{"facebook", "gameanalytics", "appsflyer"}));
    const auto errors = Logs().Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Analytics.LogEvent(early_event). FirebaseAnalytics is not ready");
    // The line gives name, value and map in that order; a missing value prints as nothing and a
    // missing map as null.
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Analytics.LogEvent: (early_event, , null)"));
}

// The callback runs while IsInitialized() is still false, so code called from it can't rely on
// that flag. The flag is set by the time Initialize returns.
TEST_F(AnalyticsTest, InitialisationWithEveryClientReadyAtOnce) {
    AllReady();
    std::vector<std::string> seen;
    Analytics::Initialize(false, [&] {
        seen.push_back(Analytics::IsInitialized() ? "initialized" : "not yet");
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"not yet"}));  // the callback runs first
    EXPECT_TRUE(Analytics::IsInitialized());
    EXPECT_TRUE(Logs().Contains(LogLevel::Info,
                                "Analytics.Initialize: Initializing with 4 clients: FacebookAnalytics, GAAnalytics, "
                                "AppsflyerAnalytics, FirebaseAnalytics"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Analytics.OnInitialized: FirebaseAnalytics initialized (4/4)"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Analytics.Analytics: Complete Initialize!"));

    // A second call logs an error and drops its callback, so a caller that comes late is never
    // told that analytics is ready.
    Analytics::Initialize(false, [&] { seen.push_back("again"); });
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Analytics already initialized"));
    EXPECT_EQ(seen.size(), 1u);
}

// The number in each log line counts reports, not positions in the list: Facebook is registered
// first but reports last here, as 4/4. Readiness is per client, so Firebase can be ready while the
// facade still waits. The callback runs once, after the fourth report.
TEST_F(AnalyticsTest, InitialisationWaitsForTheSdksThatReportLater) {
    int calls = 0;
    Analytics::Initialize(false, [&] { ++calls; });
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Analytics.OnInitialized: GAAnalytics initialized (1/4)"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Analytics.OnInitialized: AppsflyerAnalytics initialized (2/4)"));
    RunFrames(3);
    EXPECT_FALSE(Analytics::IsInitialized());
    EXPECT_FALSE(Analytics::GetClient(Flags::Firebase)->Ready());

    Engine::Sdk::AnalyticsPlatformSdk::SetInitializedByPublisher(true);
    RunFrames(2);
    EXPECT_TRUE(Analytics::GetClient(Flags::Firebase)->Ready());
    EXPECT_FALSE(Analytics::IsInitialized());
    Engine::Sdk::SocialSdk::SetInitialized(true);
    RunFrames(2);
    EXPECT_TRUE(Analytics::IsInitialized());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Analytics.OnInitialized: FacebookAnalytics initialized (4/4)"));
}

TEST_F(AnalyticsTest, TheAttributionClientNamesTheUserAndKeepsItsListener) {
    InitializeReady();
    EXPECT_EQ(Engine::Sdk::AttributionSdk::CustomerUserId(), User::Current().ID());
    auto* client = Analytics::GetClient<Vesk::AppsflyerAnalytics>();
    ASSERT_TRUE(client->NativeListener);
    EXPECT_EQ(client->NativeListener->sceneObject()->name(), "AppsflyerListener");
    // Starting the SDK makes it send its conversion data to the listener object, whose log line
    // shows that the two are connected.
    Engine::Sdk::AttributionSdk::Start();
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[AppsflyerListener] onConversionDataSuccess: {\"af_status\""));
}

// Only a positive stored value counts as an install time. For an absent, zero or negative one the
// current ticks are returned and written back as decimal text.
TEST_F(AnalyticsTest, InstallTimeIsStoredWhenAbsentOrNotPositive) {
    struct Case {
        const char* what;
        const char* stored;  // none: absent
        bool replaced;
    };
    const Case cases[] = {{"absent", nullptr, true}, {"zero", "0", true}, {"negative", "-5", true},
                          {"positive", "638000000000000000", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both have to go: the game state may hold a time already read, and PlayerPrefs hold the
        // stored one.
        Engine::GlobalState::ClearGame();
        Engine::PlayerPrefs::DeleteAll();
        if (c.stored) Engine::PlayerPrefs::SetString("AnalyticsInstallTime", c.stored);
        const std::int64_t ticks = Analytics::InstallTimeTicks();
        if (c.replaced) {
            EXPECT_EQ(ticks, TimeUtils::CurrentTicks());
            EXPECT_EQ(Engine::PlayerPrefs::GetString("AnalyticsInstallTime"), std::to_string(ticks));
        } else {
            EXPECT_EQ(ticks, 638000000000000000);
        }
    }
    Engine::DeviceClock::Advance(Engine::TimeSpan::FromHours(3));
    Engine::GlobalState::ClearGame();
    Engine::PlayerPrefs::DeleteAll();
    const std::int64_t before = Analytics::InstallTimeTicks();
    // The install time is stamped by the first read. Six hours later the second read gives the
    // same ticks, so the time since install is 6.0 hours.
    Engine::DeviceClock::Advance(Engine::TimeSpan::FromHours(6));
    EXPECT_EQ(Analytics::InstallTimeTicks(), before);
    EXPECT_FLOAT_EQ(Analytics::HoursSinceInstall(), 6.0f);
}

// Only foreground time counts: 90 seconds, then 30 in the background that are left out, then 10
// more, which gives 100. A total is written at the pause, so a process that ends in the background
// loses nothing.
TEST_F(AnalyticsTest, PlayTimeAddsTheForegroundPeriodAtEachPause) {
    Analytics::OnApplicationPause();  // lastResumeSeconds is still 0: nothing is added
    EXPECT_EQ(Analytics::TimePlayedSeconds(), 0.0f);

    // Initialization also starts a foreground period: the pause 90 seconds later counts them
    // without an explicit resume.
    InitializeReady();
    Engine::DeviceClock::Advance(Engine::TimeSpan::FromSeconds(90));
    Analytics::OnApplicationPause();
    EXPECT_FLOAT_EQ(Analytics::TimePlayedSeconds(), 90.0f);
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("AnalyticsTimePlayed"), 90.0f);
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[Analytics] Application active for 90 seconds. Accumulative time play 90"));

    Engine::DeviceClock::Advance(Engine::TimeSpan::FromSeconds(30));
    Analytics::OnApplicationResume();
    Engine::DeviceClock::Advance(Engine::TimeSpan::FromSeconds(10));
    Analytics::OnApplicationPause();
    EXPECT_FLOAT_EQ(Analytics::TimePlayedSeconds(), 100.0f);

    // The device clock set back during a foreground period.
    Analytics::OnApplicationResume();
    // The period now comes out as minus two hours. It is dropped without a log line, so the total
    // can't shrink.
    Engine::DeviceClock::Advance(Engine::TimeSpan::FromHours(-2));
    Logs().Clear();
    Analytics::OnApplicationPause();
    EXPECT_FLOAT_EQ(Analytics::TimePlayedSeconds(), 100.0f);
    EXPECT_FALSE(Logs().Contains(LogLevel::Info, "Application active for"));

    // A fresh process reads the stored total.
    Engine::GlobalState::ClearGame();
    EXPECT_FLOAT_EQ(Analytics::TimePlayedSeconds(), 100.0f);
}

// The limit is strict: a resume time of exactly 1.0 is treated like the initial 0, meaning no
// resume, and the 50 seconds that follow are not added.
TEST_F(AnalyticsTest, ThePlayTimeNeedsAResumeAboveOneSecond) {
    // Epoch plus one second: lastResumeSeconds equals 1.0.
    SetDeviceUtcNow(Engine::DateTime(1970, 1, 1, 0, 0, 1, Engine::DateTimeKind::Utc));
    Analytics::OnApplicationResume();
    ASSERT_DOUBLE_EQ(Analytics::LastResumeSeconds(), 1.0);
    Engine::DeviceClock::Advance(Engine::TimeSpan::FromSeconds(50));
    Analytics::OnApplicationPause();
    EXPECT_EQ(Analytics::TimePlayedSeconds(), 0.0f);
}

// A small world for the catalogue: world index 0 or 1, an aspect with generators, a living life
// with items and a booster manager with boosters.
class CatalogueTest : public AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        world = std::make_unique<Vesk::World>();
        aspect = std::make_unique<Aspect>();
        // The fixture owns the objects through unique_ptr, and each Ref is made from a raw pointer
        // to one of them. The objects must therefore outlive the Refs that are used.
        aspect->SetWorld(Engine::Ref<Vesk::World>(world.get()));
        aspect->SetIndex(1);
        for (int i = 0; i < 4; ++i) {
            generators.push_back(std::make_unique<Generator>());
            Generator* g = generators.back().get();
            g->SetIndex(i);
            g->SetManager(Engine::Ref<Vesk::UpgradableManager>(aspect.get()));
            // The level that the finish test raises each generator to.
            g->SetMaxLevel(Vesk::SecuredInt(3));
            aspect->generators.push_back(Engine::Ref<Generator>(g));
        }
        life = std::make_unique<LivingLife>();
        life->SetWorld(Engine::Ref<Vesk::World>(world.get()));
        std::vector<Engine::Ref<LivingItem>> sorted;
        for (int i = 0; i < 7; ++i) {
            items.push_back(std::make_unique<LivingItem>());
            items.back()->SetIndex(i);
            items.back()->SetManager(Engine::Ref<Vesk::UpgradableManager>(life.get()));
            sorted.push_back(Engine::Ref<LivingItem>(items.back().get()));
        }
        life->SetSortedItems(sorted);
        boosters = std::make_unique<BoosterManager>();
        boosters->SetWorld(Engine::Ref<Vesk::World>(world.get()));
        booster = std::make_unique<Booster>();
        booster->SetIndex(2);
        booster->SetManager(Engine::Ref<Vesk::UpgradableManager>(boosters.get()));
        // Comes last, so that anything recorded or logged while the world was built is cleared as
        // well.
        InitializeReady();
    }
    void TearDown() override {
        // Parts go before their managers, and the managers before the world, so nothing is left
        // pointing at an object already released.
        booster.reset();
        boosters.reset();
        items.clear();
        life.reset();
        generators.clear();
        aspect.reset();
        world.reset();
        AnalyticsTest::TearDown();
    }

    std::unique_ptr<Vesk::World> world;
    std::unique_ptr<Aspect> aspect;
    std::vector<std::unique_ptr<Generator>> generators;
    std::unique_ptr<LivingLife> life;
    std::vector<std::unique_ptr<LivingItem>> items;
    std::unique_ptr<BoosterManager> boosters;
    std::unique_ptr<Booster> booster;
};

// Codes are the index plus one in at least two digits, joined from the world down: world 0, aspect
// 1, generator 2 gives 010203. A generator sends only if it has evolveVisual or is the last of its
// aspect. Of the living items tried, index 4 and the last one send, while 0 and 5 don't.
TEST_F(CatalogueTest, NamesCarryTwoDigitCodesAndSendOnlyAtTheirMoments) {
    struct Case {
        const char* what;
        // Stored as a function so that it runs in the loop, after the recorder and the logs have
        // been cleared for its case.
        std::function<void()> call;
        std::vector<std::string> names;
        // Null means that the log isn't checked for this case.
        const char* infoLine;
    };
    const Case cases[] = {
        {"aspect", [&] { Analytics::OnAspectUnlocked(*aspect); }, {"aspect_0102"}, "Analytics.OnAspectUnlocked: 1"},
        {"fifth living item", [&] { Analytics::OnLivingItemUnlocked(*items[4]); }, {"living_item_0105"},
         "Analytics.OnLivingItemUnlocked: 4"},
        {"sixth living item, not last", [&] { Analytics::OnLivingItemUnlocked(*items[5]); }, {}, nullptr},
        {"last living item", [&] { Analytics::OnLivingItemUnlocked(*items[6]); }, {"living_item_0107"}, nullptr},
        {"first living item", [&] { Analytics::OnLivingItemUnlocked(*items[0]); }, {}, nullptr},
        {"generator without evolveVisual, not last", [&] { Analytics::OnGeneratorUnlocked(*generators[1]); }, {},
         "Analytics.OnGeneratorUnlocked: 1"},
        {"generator with evolveVisual",
         [&] {
             generators[2]->evolveVisual = true;
             Analytics::OnGeneratorUnlocked(*generators[2]);
         },
         {"generator_010203"}, nullptr},
        {"last generator", [&] { Analytics::OnGeneratorUnlocked(*generators[3]); }, {"generator_010204"}, nullptr},
        {"world 0", [&] { Analytics::OnUnlockWorld(*world); }, {}, "Analytics.OnUnlockWorld: 0"},
        {"world 1",
         [&] {
             // Changes the world that all the cases share, so the index is put back to 0 at the
             // end; otherwise the booster case below would expect 0103 and get 0203.
             world->SetIndex(1);
             Analytics::OnUnlockWorld(*world);
             Analytics::OnAspectUnlocked(*aspect);
             world->SetIndex(0);
         },
         {"unlock_rozoz", "aspect_0202"}, nullptr},
        {"premium booster", [&] { Analytics::OnPremiumBoosterUpgraded(*booster); }, {"premium_booster_0103"}, nullptr},
        {"daily reward", [&] { Analytics::OnReceivedDailyReward(3); }, {"sub_daily_reward"},
         "Analytics.OnReceivedDailyReward: 3"},
        {"weekly reward", [&] { Analytics::OnReceivedWeeklyReward(2); }, {"sub_weekly_reward_2"}, nullptr},
        {"starter pack", [&] { Analytics::OnStarterPackAction("shown"); }, {"starter_pack_shown"},
         "Analytics.OnStarterPackAction: shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder->Clear();
        Logs().Clear();
        c.call();
        EXPECT_EQ(Names("facebook"), c.names);
        // The names match Facebook's exactly because they are already in lower case with
        // underscores, which Firebase's reshaping leaves alone.
        EXPECT_EQ(Names("firebase"), c.names);
        if (c.infoLine) {
            EXPECT_TRUE(Logs().Contains(LogLevel::Info, c.infoLine));
        }
    }
    EXPECT_EQ(Analytics::Code(0), "01");
    // Two digits are a minimum and not a limit: index 99 gives three.
    EXPECT_EQ(Analytics::Code(99), "100");
}

// The event depends on the whole aspect and not just on the upgraded generator. With four
// generators, the first three reaching level 3 send nothing and the fourth sends
// finish_aspect_0102.
TEST_F(CatalogueTest, FinishAspectOnlyWhenEveryGeneratorIsMaxed) {
    for (std::size_t i = 0; i < generators.size(); ++i) {
        generators[i]->SetCurrentLevel(3);
        recorder->Clear();
        Analytics::OnGeneratorUpgraded(*generators[i]);
        const bool all = i + 1 == generators.size();
        EXPECT_EQ(Names(), all ? std::vector<std::string>{"finish_aspect_0102"} : std::vector<std::string>{}) << i;
    }
    // Generator 3 is still at its maximum, but generator 0 is now at 2 of 3, so the same call
    // sends nothing.
    generators[0]->SetCurrentLevel(2);
    recorder->Clear();
    Analytics::OnGeneratorUpgraded(*generators[3]);
    EXPECT_TRUE(Names().empty());
}

TEST_F(CatalogueTest, GameModeSetsTheCustomDimensionFirstAndReachesOnlyTheSocialClient) {
    // With the first argument true, the mode goes out as -1 and not as the 2 passed here, both in
    // the dimension and in the event.
    Analytics::OnGameModeConfigured(true, false, 2);
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Analytics.OnGameModeConfigured: Old User: True, Error: False"));
    const auto records = recorder->Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, "dimension01");
    EXPECT_EQ(records[0].name, "-1");
    EXPECT_EQ(records[1].sdk, "facebook");
    EXPECT_EQ(records[1].Text("mode"), "-1");
}

// How each client reshapes one facade event, read back from the SDK stand-ins.
TEST_F(AnalyticsTest, ClientsTransformEventsForTheirServices) {
    InitializeReady();

    // With neither value nor map, the clients differ in what they send: Facebook and Firebase get
    // no parameters at all, while Appsflyer gets a map that is present but empty.
    Analytics::LogEvent(Flags::All, "Level Started");
    EXPECT_EQ(Names("facebook"), (std::vector<std::string>{"Level Started"}));
    const auto bare = recorder->Of("firebase").at(0);
    EXPECT_EQ(bare.name, "level_started");
    EXPECT_FALSE(bare.params.has_value());
    const auto bareAttribution = recorder->Of("appsflyer").at(0);
    ASSERT_TRUE(bareAttribution.params.has_value());
    EXPECT_TRUE(bareAttribution.params->empty());
    EXPECT_FALSE(recorder->Of("facebook").at(0).params.has_value());

    recorder->Clear();
    Analytics::Data data;
    data["zeta"] = "z";
    data["alpha"] = "a";
    // The map is passed by pointer and shared by the clients in turn. Facebook reads it first and
    // sees two keys; Appsflyer then adds "value" to it; Firebase comes last, so it sends its own
    // value parameter and the added one. Keys keep the order of insertion, which is why zeta
    // stands before alpha.
    Analytics::LogEvent(Flags::All, "Value And Map", 2.5f, &data);
    const auto social = recorder->Of("facebook").at(0);
    EXPECT_EQ(social.value, 2.5);
    EXPECT_EQ(social.Keys(), (std::vector<std::string>{"zeta", "alpha"}));
    const auto design = recorder->Of("gameanalytics").at(0);
    EXPECT_EQ(design.kind, "design");
    EXPECT_EQ(design.name, "Value And Map");
    EXPECT_EQ(design.value, 2.5);
    // GameAnalytics takes the name and the value only; the map doesn't reach it.
    EXPECT_FALSE(design.params.has_value());
    const auto attribution = recorder->Of("appsflyer").at(0);
    EXPECT_EQ(attribution.Keys(), (std::vector<std::string>{"zeta", "alpha", "value"}));
    EXPECT_EQ(attribution.Text("value"), "2.5");
    const auto platform = recorder->Of("firebase").at(0);
    EXPECT_EQ(platform.name, "value_and_map");
    // The standard value parameter first, then the map as the attribution client left it.
    EXPECT_EQ(platform.Keys(), (std::vector<std::string>{"value", "zeta", "alpha", "value"}));
    EXPECT_EQ(std::get<double>(platform.params->at(0).second), 2.5);
    EXPECT_EQ(data.Size(), 3u);  // the caller's map was changed in place

    recorder->Clear();
    // Despite the event name, `data` still holds its three entries here, so parameters are sent.
    // The truly empty map in the second call gives none, just as a null map does.
    Analytics::LogEvent(Flags::Firebase, "Empty Map", std::nullopt, &data);
    Analytics::Data empty;
    Analytics::LogEvent(Flags::Firebase, "Empty Map", std::nullopt, &empty);
    EXPECT_TRUE(recorder->Of("firebase").at(0).params.has_value());
    EXPECT_FALSE(recorder->Of("firebase").at(1).params.has_value());
}

// A level path whose parts are all optional, so a test sets only as many as the depth it wants to
// try.
struct Path : Analytics::ILevel {
    std::optional<std::string> p1, p2, p3;
    std::optional<std::string> Progress01() const override { return p1; }
    std::optional<std::string> Progress02() const override { return p2; }
    std::optional<std::string> Progress03() const override { return p3; }
    std::string AnalyticsID() const override { return p1.value_or(""); }
};

// The present parts are joined with colons, so two give world:stage and three give
// world:stage:level. A path with no parts sends nothing, which leaves two records from three
// calls. The status None goes out as "Undefined".
TEST_F(AnalyticsTest, ProgressionsSendTheDeepestPresentPath) {
    InitializeReady();
    Path two;
    two.p1 = "world";
    two.p2 = "stage";
    Analytics::LogProgress(Analytics::ProgressStatus::Complete, two, 40);
    Path none;
    Analytics::LogProgress(Analytics::ProgressStatus::Start, none, std::nullopt);
    Path three = two;
    three.p3 = "level";
    Analytics::LogProgress(Analytics::ProgressStatus::None, three, std::nullopt);

    const auto progressions = recorder->Of("gameanalytics");
    ASSERT_EQ(progressions.size(), 2u);
    EXPECT_EQ(progressions[0].name, "world:stage");
    EXPECT_EQ(progressions[0].Text("status"), "Complete");
    EXPECT_EQ(progressions[0].value, 40.0);
    EXPECT_EQ(progressions[1].name, "world:stage:level");
    EXPECT_EQ(progressions[1].Text("status"), "Undefined");
    EXPECT_EQ(recorder->Records().size(), 2u);  // the other clients ignore progressions
}

TEST_F(AnalyticsTest, SpendThroughTheBaseBehaviourCarriesTheOrderedMap) {
    InitializeReady();
    // A client created here and called directly, so the event passes neither the facade nor its
    // mask and only Facebook gets a record.
    Vesk::FacebookAnalytics social;
    social.LogSpendCurrency("Diamond", 50, "shop", "sofa");
    const auto spend = recorder->Of("facebook").at(0);
    EXPECT_EQ(spend.name, "Spend Diamond");
    EXPECT_EQ(spend.value, 50.0);
    // The amount is sent twice: as the event's value and, as text, under the last key of the map.
    EXPECT_EQ(spend.Keys(), (std::vector<std::string>{"source", "id", "amount"}));
    EXPECT_EQ(spend.Text("amount"), "50");

    recorder->Clear();
    // The same call takes two forms: GameAnalytics records a resource with the flow "Source",
    // while Firebase gets an ordinary event named after the currency.
    Analytics::LogEarnCurrency("Gold", 7, "video", "x2", Analytics::Or(Flags::GameAnalytics, Flags::Firebase));
    const auto records = recorder->Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, "resource");
    EXPECT_EQ(records[0].Text("flow"), "Source");
    EXPECT_EQ(records[1].name, "earn_gold");
}

// One level is tracked at a time. Starting L2 while L1 runs logs a line, replaces L1 and restarts
// the timer, so L2 reports 3.0 seconds and not the 5.0 passed in all. Passing a level ends the
// tracking.
TEST_F(AnalyticsTest, LevelTrackingSendsTheLevelAndItsPlayTime) {
    InitializeReady();
    Analytics::OnLevelStarted("L1");
    Analytics::Update(1.0f);
    Analytics::Update(1.0f);
    Analytics::OnLevelStarted("L2");
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Analytics.Analytics.OnLevelStarted: Currently tracking L1, while L2 starts"));
    Analytics::Update(3.0f);
    Analytics::OnLevelPassed("L2");
    const auto events = recorder->Of("facebook");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].Text("level"), "L1");
    EXPECT_EQ(events[2].name, "Level Achieved");
    EXPECT_EQ(events[2].value, 3.0);
    EXPECT_FALSE(Analytics::TrackingLevel().has_value());
    // With nothing tracked the call still works, and the log line shows an empty name where the
    // tracked level would be.
    Analytics::OnLevelFailed("L3");
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Analytics.OnLevelFailed: Currently Tracking , while passed L3"));
}

TEST_F(AnalyticsTest, TheUserIdIsStableAcrossLaunches) {
    const std::string first = User::Current().ID();
    // The usual text form of a UUID: 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(first, Engine::PlayerPrefs::GetString("__FallbackUserID__"));
    for (char c : first) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-') << first;
    // The reset below forgets the values in memory and reads the file again, so an ID that wasn't
    // saved would be lost and a new one made.
    ASSERT_TRUE(Engine::PlayerPrefs::Save());

    Engine::GlobalState::ClearGame();
    Engine::PlayerPrefs::ResetForTests();  // a new process reads the stored file
    EXPECT_EQ(User::Current().ID(), first);
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Current User: " + first + ", Segment = "));
    // The segment's number is its index into SegmentNames, so the two have to be kept in the same
    // order.
    EXPECT_EQ(User::Current().SegmentName(), User::SegmentNames[static_cast<std::size_t>(User::Current().Segment())]);
    EXPECT_EQ(User::Current().Properties()["segment"], User::Current().SegmentName());

    // FNV-1a of "a" is 0xE40C292C: negative as 32 bits, even in absolute value.
    EXPECT_EQ(User::Hash("a"), static_cast<std::int32_t>(0xE40C292Cu));
}

}  // namespace
