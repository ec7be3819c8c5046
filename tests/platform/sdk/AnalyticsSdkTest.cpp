/*
 * Checks what the analytics wrappers write and report when game code calls them. Each event
 * becomes one JSON line in a file named after its SDK under the "analytics" folder, and the same
 * record goes to any AnalyticsRecorder alive at that moment. The fixture pins the document folder
 * and the UTC clock, so whole lines can be compared as text. Other tests cover the one-time
 * attribution callback, file rotation and a folder that cannot be created.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/GlobalState.h"
#include "platform/sdk/AnalyticsPlatformSdk.h"
#include "platform/sdk/AnalyticsSink.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/storage/DocumentFolder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Engine::Sdk;

class AnalyticsSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::DocumentFolder::SetForTests(folder.Path());
        // The 250 ms appear as ".250Z" in the expected lines, so the millisecond part is checked
        // too.
        Engine::DeviceClock::SetUtcNow(Engine::DateTime(2024, 3, 5, 8, 9, 10, 250, Engine::DateTimeKind::Utc));
        Engine::GlobalState::ClearAll();
    }
    void TearDown() override {
        Engine::DocumentFolder::Reset();
        Engine::DeviceClock::UseSystemClock();
    }

    // A file that does not exist gives an empty list, so a missing log shows up as a wrong line
    // count.
    std::vector<std::string> Lines(const std::string& sdk) {
        std::ifstream in(folder / "analytics" / (sdk + ".jsonl"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    TestSupport::TempDir folder;
    TestSupport::LogCapture logs;
};

TEST_F(AnalyticsSdkTest, EachCallIsOneFlushedJsonLineInTheSdksFile) {
    // "zeta" is put before "alpha" on purpose: the written line must keep the order given, not
    // sort the keys.
    SocialSdk::LogAppEvent("Level Started", 2.5f, AnalyticsParams{{"zeta", std::string("1")}, {"alpha", std::string("2")}});
    SocialSdk::LogAppEvent("bare");
    AnalyticsPlatformSdk::LogEvent("level_started", {{"value", 2.5}, {"count", std::int64_t{3}}});

    const std::vector<std::string> social = Lines("facebook");
    ASSERT_EQ(social.size(), 2u);
    EXPECT_EQ(social[0],
              R"({"time":"2024-03-05T08:09:10.250Z","sdk":"facebook","kind":"event","name":"Level Started",)"
              R"("value":2.5,"params":{"zeta":"1","alpha":"2"}})");
    // An absent value and absent parameters are written as null, so each line has the same keys.
    EXPECT_EQ(social[1],
              R"({"time":"2024-03-05T08:09:10.250Z","sdk":"facebook","kind":"event","name":"bare","value":null,"params":null})");
    const std::vector<std::string> platform = Lines("firebase");
    ASSERT_EQ(platform.size(), 1u);
    // Numbers stay JSON numbers, with the integer written as 3 and not 3.0.
    EXPECT_NE(platform[0].find(R"("params":{"value":2.5,"count":3})"), std::string::npos) << platform[0];
}

TEST_F(AnalyticsSdkTest, RecorderSeesEveryCallWhileAlive) {
    SocialSdk::LogAppEvent("before");
    // Created after the first event, which is therefore not among the four records.
    AnalyticsRecorder recorder;
    GameAnalyticsSdk::NewDesignEvent("design_id");
    GameAnalyticsSdk::NewDesignEvent("with_value", 4.0f);
    AttributionSdk::SendEvent("af_event", {{"b", "2"}, {"a", "1"}});
    GameAnalyticsSdk::NewResourceEvent(GAResourceFlow::Sink, "Gold", 50.0f, "shop", "item");

    const auto records = recorder.Records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].kind, "design");
    EXPECT_FALSE(records[0].value.has_value());
    EXPECT_FALSE(records[0].params.has_value());
    EXPECT_EQ(records[1].value, 4.0);
    EXPECT_EQ(records[2].sdk, "appsflyer");
    // Parameter order survives in the record as well as in the file.
    EXPECT_EQ(records[2].Keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(records[3].name, "Gold");
    // The currency is the record's name, and the flow direction travels as a text parameter.
    EXPECT_EQ(records[3].Text("flow"), "Sink");
    // Two design events and one resource event; the attribution event belongs to another SDK name.
    EXPECT_EQ(recorder.Of("gameanalytics").size(), 3u);
    recorder.Clear();
    EXPECT_TRUE(recorder.Records().empty());
}

TEST_F(AnalyticsSdkTest, ProgressionTakesOneToThreeLevelsAndAScore) {
    AnalyticsRecorder recorder;
    GameAnalyticsSdk::NewProgressionEvent(GAProgressionStatus::Start, "world");
    GameAnalyticsSdk::NewProgressionEvent(GAProgressionStatus::Complete, "world", "stage", "level", 7);
    // A third level without the second is refused by an exception, and the count of 2 below shows
    // that the refused call records nothing.
    EXPECT_THROW(GameAnalyticsSdk::NewProgressionEvent(GAProgressionStatus::Fail, "world", std::nullopt, "level"),
                 std::invalid_argument);
    const auto records = recorder.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "world");
    EXPECT_EQ(records[0].Text("status"), "Start");
    EXPECT_FALSE(records[0].value.has_value());
    // Levels are joined by colons into one name, and the score becomes the value.
    EXPECT_EQ(records[1].name, "world:stage:level");
    EXPECT_EQ(records[1].value, 7.0);

    GameAnalyticsSdk::SetCustomDimension01("2");
    GameAnalyticsSdk::SetBuildVersions({"1.0-1", "1.0-2"});
    EXPECT_EQ(GameAnalyticsSdk::CustomDimension01(), "2");
    EXPECT_EQ(GameAnalyticsSdk::BuildVersions(), (std::vector<std::string>{"1.0-1", "1.0-2"}));
}

TEST_F(AnalyticsSdkTest, AttributionSendsOneConversionSuccessOnceStartedAndListenedTo) {
    for (const bool listenerFirst : {true, false}) {
        SCOPED_TRACE(listenerFirst);
        // Forgets the first pass, so that the second order of calls can earn its own success
        // callback.
        Engine::GlobalState::ClearAll();
        std::vector<std::string> successes;
        AttributionListener listener;
        listener.onConversionDataSuccess = [&](const std::string& payload) { successes.push_back(payload); };
        if (listenerFirst) {
            AttributionSdk::SetConversionListener(listener);
            // Registering alone delivers nothing; the payload comes only once the SDK has been
            // started too.
            EXPECT_TRUE(successes.empty());
            AttributionSdk::Start();
        } else {
            AttributionSdk::Start();
            AttributionSdk::SetConversionListener(listener);
        }
        // Repeats both calls to show that neither a second start nor setting the listener again
        // sends the data twice.
        AttributionSdk::Start();
        AttributionSdk::SetConversionListener(listener);
        ASSERT_EQ(successes.size(), 1u);
        EXPECT_TRUE(nlohmann::json::parse(successes[0]).is_object());
    }
    AttributionSdk::SetCustomerUserId("user-1");
    EXPECT_EQ(AttributionSdk::CustomerUserId(), "user-1");
}

TEST_F(AnalyticsSdkTest, PublisherFlagsStartOff) {
    EXPECT_FALSE(SocialSdk::IsInitialized());
    EXPECT_FALSE(AnalyticsPlatformSdk::InitializedByPublisher());
    SocialSdk::SetInitialized(true);
    AnalyticsPlatformSdk::SetInitializedByPublisher(true);
    EXPECT_TRUE(SocialSdk::IsInitialized());
    EXPECT_TRUE(AnalyticsPlatformSdk::InitializedByPublisher());
}

TEST_F(AnalyticsSdkTest, AFileRotatesBeforeItWouldPassOneMebibyte) {
    // A name of 1000 bytes plus about 100 bytes of JSON around it fills a mebibyte in under a
    // thousand lines, so the limit of 2000 below only stops a loop in which rotation never
    // happens.
    const std::string big(1000, 'x');
    int lines = 0;
    while (true) {
        SocialSdk::LogAppEvent(big);
        ++lines;
        if (std::filesystem::exists(folder / "analytics" / "facebook.jsonl.1")) break;
        ASSERT_LT(lines, 2000);
    }
    EXPECT_LE(std::filesystem::file_size(folder / "analytics" / "facebook.jsonl.1"), AnalyticsSink::RotateBytes);
    // Together with the upper bound this shows that rotation comes at the last line that fits: the
    // unused space is less than 1200 bytes, roughly one of these lines.
    EXPECT_GT(std::filesystem::file_size(folder / "analytics" / "facebook.jsonl.1"), AnalyticsSink::RotateBytes - 1200);
    EXPECT_EQ(Lines("facebook").size(), 1u);  // the line that did not fit starts the new file
}

TEST_F(AnalyticsSdkTest, WithoutADocumentFolderNothingIsWrittenButRecordersStillHear) {
    // A regular file stands where a directory would be needed, so creating "documents" beneath it
    // has to fail.
    std::ofstream(folder / "plain-file") << "x";
    Engine::DocumentFolder::SetForTests(folder / "plain-file" / "documents");  // cannot be made
    AnalyticsRecorder recorder;
    EXPECT_NO_THROW(SocialSdk::LogAppEvent("lost"));
    // Recorders are told whether or not the line could be written, so a failed write does not hide
    // the event from them.
    EXPECT_EQ(recorder.Records().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder / "analytics"));
}

}  // namespace
