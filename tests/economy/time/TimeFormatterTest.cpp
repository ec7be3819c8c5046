/*
 * Checks how a TimeFormatter component turns a number of seconds into English text and how it
 * tells its binders about a change. The fixture loads the resource tables and pins the device
 * language, then the tests call SetRemaining and read back the text, the stored value or the event
 * it fires. Below one day the text is a clock reading; from 86400 seconds on it counts days and
 * hours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "economy/time/TimeFormatter.h"
#include "foundation/localization/Localizer.h"
#include "platform/assets/Resources.h"
#include "platform/runtime/SystemLanguage.h"
#include "tests/support/EngineFixture.h"

namespace {

// The formatter with the shipped English tables.
class TimeFormatterTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Resources::SetRoot(IDLE_SOURCE_DIR "/content/resources");
        // Pinned before Localizer::Initialize, so expected words such as "Days" do not depend on
        // the language of the machine that runs the test.
        Engine::DeviceLanguage::SetForTests(Engine::SystemLanguage::English);
        Localizer::Initialize();
        formatter = MakeObject("Timer")->AddComponent<TimeFormatter>();
    }
    void TearDown() override {
        Engine::DeviceLanguage::SetForTests(std::nullopt);
        EngineFixture::TearDown();
    }
    TimeFormatter* formatter = nullptr;
};

TEST_F(TimeFormatterTest, TextByLengthOfTheRemainingTime) {
    struct Case {
        double seconds;
        std::string text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {0, "00:00"},
        {125, "02:05"},
        {3600, "01:00:00"},
        {86399, "23:59:59"},
        {86400, "1 Day"},
        {90000, "1 Day 1 Hour"},
        {172800, "2 Days"},
        {187200, "2 Days 4 Hours"},
        {std::nan(""), "00:00"},
        {-inf, "00:00"},
    };
    for (const auto& c : cases) {
        formatter->SetRemaining(c.seconds);
        EXPECT_EQ(formatter->Text(), c.text) << c.seconds;
    }
    // Beyond the span range the text is still a day count, not a failure.
    formatter->SetRemaining(1e300);
    EXPECT_NE(formatter->Text().find(" Days"), std::string::npos);
}

TEST_F(TimeFormatterTest, SettingTheRemainingTimeNotifiesBindersWithItself) {
    std::vector<std::int32_t> masks;
    const Engine::Any self = formatter->GetData();
    formatter->AddOnDataChangedEvent(DataChangedHandler(this, "changed", [&](IDataProvider* p, std::int32_t mask, const Engine::Any& data) {
        EXPECT_EQ(p, formatter);
        EXPECT_EQ(data, self);
        masks.push_back(mask);
    }));
    formatter->SetRemaining(42);
    // One call gives exactly one notice, and its mask of -1 has every bit set, so no single field
    // is singled out.
    EXPECT_EQ(masks, std::vector<std::int32_t>{-1});
    EXPECT_EQ(formatter->Remaining(), 42);
    EXPECT_EQ(formatter->BindingFilters(), std::vector<std::string>{"info"});
}

}  // namespace
