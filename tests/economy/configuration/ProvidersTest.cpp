// The binding providers of the configuration, the fixed values and the global configuration:
// what a scene's data binder reads through them by name.
#include <gtest/gtest.h>

#include <string>

#include "economy/settings/SettingDataProvider.h"
#include "economy/settings/Settings.h"
#include "economy/world/Configuration.h"
#include "economy/world/ConfigurationDataProvider.h"
#include "economy/world/ConstantDataProvider.h"
#include "economy/world/GlobalConfig.h"
#include "economy/world/GlobalConfigDataProvider.h"
#include "foundation/binding/DataBinder.h"
#include "foundation/binding/QualitySettingDataProvider.h"
#include "platform/render/QualitySettings.h"
#include "platform/runtime/Any.h"
#include "tests/support/EngineFixture.h"

namespace {

// Reads the members through DataBinder::Wrapper, so a name that does not resolve fails a test here
// instead of going unnoticed in a scene.
class ProvidersTest : public TestSupport::EngineFixture {
protected:

    // A member read the way a binder reads it: resolved on the provider's data type, read from
    // its data (none for the static providers).
    template <class V>
    static V Read(IDataProvider& provider, const std::string& member) {
        DataBinder::Wrapper wrapper;
        wrapper.Init(provider.GetDataType(), member);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile
        // in a function that has to return V. The read therefore goes on after a failure, and the
        // member's name in the message tells which one was wrong.
        EXPECT_TRUE(wrapper.IsValid()) << member;
        return wrapper.GetValue(provider.GetData()).Get<V>();
    }
};

TEST_F(ProvidersTest, TheFixedValuesReadByName) {
    auto* constants = MakeObjectWith<ConstantDataProvider>("Constants");
    EXPECT_EQ(Read<std::int32_t>(*constants, "OfflineVideoBonus"), 2);
    EXPECT_EQ(Read<std::int32_t>(*constants, "OfflineMinBonus"), 0);
    // This is the float nearest to 1/12 widened to double. The comparison is exact, so a factor
    // computed in double as 1.0 / 12 would fail.
    EXPECT_EQ(Read<double>(*constants, "OfflineFactor"), 0.0833333358168602);
    EXPECT_EQ(Read<double>(*constants, "OfflineMaxDuration"), 3600.0);
    EXPECT_EQ(Read<double>(*constants, "OfflineMinDuration"), 120.0);
    EXPECT_EQ(Read<double>(*constants, "EvolveBonus"), 90.0);
    EXPECT_EQ(constants->BindingFilters(), std::vector<std::string>{"default"});
}

TEST_F(ProvidersTest, TheConfigurationShowsItsCurrentMode) {
    auto* provider = MakeObjectWith<ConfigurationDataProvider>("Configuration");
    Configuration::SetGameMode(GameMode::Selective);
    EXPECT_EQ(Read<GameMode>(*provider, "GameMode"), GameMode::Selective);
    // Has to be read before a gender is set, since choosing one ends the request for a character.
    EXPECT_TRUE(Read<bool>(*provider, "RequireCharacterSelection"));
    // The provider is not created anew after this change, so the reads below show that it follows
    // the configuration as it stands at the moment of the read.
    Configuration::SetSelectedGender(1);
    EXPECT_TRUE(Read<bool>(*provider, "IsForceFemale"));
    EXPECT_TRUE(Read<bool>(*provider, "HasWorldSwitch"));
}

TEST_F(ProvidersTest, TheGlobalConfigurationIsTheLoadedAsset) {
    auto* provider = MakeObjectWith<GlobalConfigDataProvider>("Global");
    // Compared with the loaded instance and not with a literal, so the provider must hand out that
    // asset's data. The next check adds a fixed text, which a provider and an instance that are
    // both empty would not match.
    EXPECT_EQ(Read<std::string>(*provider, "rateTitle"), GlobalConfig::Instance()->rateTitle);
    EXPECT_EQ(Read<std::string>(*provider, "noAdsTitle"), "Whoops!");
    EXPECT_EQ(provider->BindingFilters(), std::vector<std::string>{"default"});
}

TEST_F(ProvidersTest, TheSettingsAndTheQualitySettingsReadByName) {
    auto* settings = MakeObjectWith<SettingDataProvider>("Settings");
    // Set to false here and to true further down, so the two reads have to differ and a value kept
    // from the first one is noticed.
    Vesk::Settings::SetSfxEnabled(false);
    Vesk::Settings::SetLaunchCount(7);
    EXPECT_FALSE(Read<bool>(*settings, "SfxEnabled"));
    EXPECT_EQ(Read<std::int32_t>(*settings, "LaunchCount"), 7);
    Vesk::Settings::SetSfxEnabled(true);
    EXPECT_TRUE(Read<bool>(*settings, "SfxEnabled")) << "read at every binding, never cached";
    EXPECT_EQ(settings->BindingFilters(), std::vector<std::string>{"default"});

    auto* quality = MakeObjectWith<QualitySettingDataProvider>("Quality");
    // The two values differ, 1 and 4, so members bound to each other's value would be caught.
    Engine::Render::QualitySettings::SetQualityLevel(1);
    Engine::Render::QualitySettings::SetAntiAliasing(4);
    EXPECT_EQ(Read<int>(*quality, "QualityLevel"), 1);
    EXPECT_EQ(Read<int>(*quality, "antiAliasing"), 4);
    EXPECT_FALSE(quality->GetData().HasValue()) << "a static provider has no data object";
}

}  // namespace
