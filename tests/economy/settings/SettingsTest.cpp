// Preferences: launch bookkeeping, switches and cached values, text encodings, scrambled values,
// the once-per-interval stamp and the universe file.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/settings/Cryptor.h"
#include "economy/settings/Settings.h"
#include "economy/storage/CommonDataStorageExtension.h"
#include "economy/time/TimeUtils.h"
#include "platform/runtime/Base64.h"
#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/GlobalState.h"
#include "platform/runtime/NumberFormat.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using Engine::LogLevel;
using Engine::PlayerPrefs;
using Vesk::Settings;

// Prepares a known app version for each preference test and can act out a restart of the app.
// Launch bookkeeping is left to the tests, since SetUp does not call Initialize.
class SettingsTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UseVersion(5);
    }

    void UseVersion(int code) {
        // The code is captured by value, because the source is kept and called after this method
        // has returned. The version name stays "2.1.0" for every code, so launches differ by code
        // alone.
        Settings::SetAppVersionSource([code] { return code; }, [] { return std::string("2.1.0"); });
    }

    // A new process: the preference store and every cache start from the files.
    void Relaunch(int code) {
        // The order matters: the memory copy and the cached state go first, and the version source
        // is set before Initialize, which does the launch bookkeeping from it. Files on disk are
        // left alone, so they are the only link between two launches.
        PlayerPrefs::ResetForTests();
        Engine::GlobalState::ClearGame();
        UseVersion(code);
        Settings::Initialize();
    }
};

// One row of launch history. The expected fields describe the state after the last launch in the
// list, with -1 as the previous version when there was none.
struct LaunchCase {
    const char* name;
    std::vector<int> launches;  // version codes of the launches, in order
    int previous;
    bool firstLaunch;
    bool updated;
};

class LaunchTable : public SettingsTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchTable, RemembersThePreviousVersionAndCountsLaunches) {
    const LaunchCase& c = GetParam();
    // Each code goes through a full restart, so the previous version and the count can only come
    // from what the launch before wrote to disk. With {5, 6} the first launch leaves 5 behind, and
    // the second finds it and reports an update.
    for (int code : c.launches) Relaunch(code);
    EXPECT_EQ(Settings::PreviousVersion(), c.previous);
    EXPECT_EQ(Settings::GameFirstLaunch(), c.firstLaunch);
    EXPECT_EQ(Settings::GameUpdated(), c.updated);
    EXPECT_EQ(Settings::LaunchCount(), static_cast<int>(c.launches.size()));
    EXPECT_EQ(Settings::CurrentVersion(), c.launches.back());
}

// The last row shows that the updated flag lasts for one launch only: after {5, 6, 6} the stored
// version is already 6. The lambda names each case for the test report, so the names must be
// unique and contain only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Launches, LaunchTable,
                         ::testing::Values(LaunchCase{"First", {5}, -1, true, false},
                                           LaunchCase{"SameVersionAgain", {5, 5}, 5, false, false},
                                           LaunchCase{"NewVersion", {5, 6}, 5, false, true},
                                           LaunchCase{"ThirdLaunchAfterUpdate", {5, 6, 6}, 6, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, InitializeFlushesTheStoreToDisk) {
    Settings::Initialize();
    PlayerPrefs::ResetForTests();  // drop the memory: only the file remains
    // The default is 0, so a count of 1 proves that Initialize wrote the file by itself, without a
    // separate save.
    EXPECT_EQ(PlayerPrefs::GetInt(Settings::KeyGameLaunchCount, 0), 1);
    EXPECT_EQ(Settings::VersionString(), "2.1.0-5");
}

TEST_F(SettingsTest, FreshInstallSwitchesAndVolumes) {
    // Music is the one switch that starts off; sounds, vibration and notifications start on.
    EXPECT_FALSE(Settings::MusicEnabled());
    EXPECT_TRUE(Settings::SfxEnabled());
    EXPECT_TRUE(Settings::VibrateEnabled());
    EXPECT_TRUE(Settings::NotificationEnabled());
    EXPECT_EQ(Settings::MusicVolume(), 1.0f);
    EXPECT_EQ(Settings::SfxVolume(), 1.0f);
    // A jackpot that was never stored reads as -1, which keeps it apart from a stored zero.
    EXPECT_EQ(Settings::SpinJackpotValue().Value(), -1.0);
    EXPECT_EQ(Settings::SpinCount().Value(), 0);
    EXPECT_EQ(Settings::LastTimeResetSpinTicks(), 0);
}

TEST_F(SettingsTest, SwitchesWriteThroughAndCacheTheirFirstRead) {
    Settings::SetMusicEnabled(true);
    // Switches are stored as the texts "1" and "0", while volumes are stored as floats.
    EXPECT_EQ(PlayerPrefs::GetString(Settings::KeyMusicEnabled), "1");
    Settings::SetVibrateEnabled(false);
    EXPECT_EQ(PlayerPrefs::GetString(Settings::KeyVibrateEnabled), "0");
    Settings::SetSfxVolume(0.25f);
    EXPECT_EQ(PlayerPrefs::GetFloat(Settings::KeySfxVolume), 0.25f);

    // A change behind the cache's back stays unseen.
    PlayerPrefs::SetString(Settings::KeyMusicEnabled, "0");
    // SetMusicEnabled has already filled the cache, so the getter does not go back to the store
    // for the "0" just written.
    EXPECT_TRUE(Settings::MusicEnabled());
}

TEST_F(SettingsTest, CachedValueCallsTheSetterOnEverySetAndTheGetterOncePerReset) {
    int reads = 0;
    std::vector<int> written;
    // The getter yields 10 on its first call and 20 on its second, so the value itself tells how
    // often it ran. The setter records each write.
    Vesk::CachedValue<int> value([&reads] { return ++reads * 10; }, [&written](const int& v) { written.push_back(v); });
    EXPECT_EQ(value.Value(), 10);
    EXPECT_EQ(value.Value(), 10);
    EXPECT_EQ(reads, 1);
    value.SetValue(3);
    value.SetValue(3);
    // Setting an equal value again still reaches the setter; there is no check for change.
    EXPECT_EQ(written, (std::vector<int>{3, 3}));
    // SetValue fills the cache too. A fresh read would have given 20 here.
    EXPECT_EQ(value.Value(), 3);
    value.Reset();
    // Reset drops the cached 3, so the next read calls the getter a second time.
    EXPECT_EQ(value.Value(), 20);

    // The key and the default are bound once and handed to both functions. With nothing stored,
    // the default 4.5 goes through the getter and comes back.
    Vesk::KeyedValue<double> keyed(
        "k", [](const std::string& k, const double& d) { return Settings::PrefsGetDouble(k, d); },
        [](const std::string& k, const double& v) { Settings::PrefsSetDouble(k, v); }, 4.5);
    EXPECT_EQ(keyed.Value(), 4.5);
    keyed.SetValue(0.1);
    // Reads past the cache, straight from the preferences, to show that SetValue wrote through
    // under the bound key.
    EXPECT_EQ(Settings::PrefsGetDouble("k", 0), 0.1);
}

// One stored text, the type to read it as, the result turned into text, and whether the read must
// log an error.
struct TextCase {
    const char* name;
    std::string stored;
    enum Kind { Bool, Long, Double, Vector, FreeSpin } kind;
    std::string expected;  // the read value as text
    bool logsError;
};

// Turns each typed read into text so that one table can cover them all. The numeric defaults, -9
// and -9.5, match no stored text in the table, so falling back to them is easy to recognise. The
// vector and free spin reads take no default from the caller.
std::string ReadAs(TextCase::Kind kind) {
    switch (kind) {
        case TextCase::Bool: return Settings::PrefsGetBool("key", true) ? "true" : "false";
        case TextCase::Long: return std::to_string(Settings::PrefsGetLong("key", -9));
        case TextCase::Double: return Engine::FormatNumber(Settings::PrefsGetDouble("key", -9.5));
        case TextCase::Vector: {
            const auto v = Settings::PrefsGetVector3("key");
            return fmt::format("{} {} {}", v.x, v.y, v.z);
        }
        case TextCase::FreeSpin: return Settings::IsFreeSpin() ? "true" : "false";
    }
    // Reached only if kind holds a value outside the enumeration; the empty text then matches no
    // expected result.
    return {};
}

class StoredTextTable : public SettingsTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(StoredTextTable, ParsesOrGivesTheDefaultWithOneErrorLine) {
    const TextCase& c = GetParam();
    // IsFreeSpin takes no key and reads its own fixed one, so its text has to be stored there.
    PlayerPrefs::SetString(c.kind == TextCase::FreeSpin ? Settings::FREE_SPIN_COUNT : "key", c.stored);
    EXPECT_EQ(ReadAs(c.kind), c.expected);
    EXPECT_EQ(Logs().Count(LogLevel::Error), c.logsError ? 1u : 0u);
}

// A switch is read as a number and is on when it is above zero, so "7" is true and "-1" is false.
// Numbers must be consumed whole and use a point: "12x" and "0,1" give the default instead of 12
// or 0. A vector with too few parts becomes all zeros, not a partly filled one.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoredTextTable,
    ::testing::Values(TextCase{"BoolOne", "1", TextCase::Bool, "true", false},
                      TextCase{"BoolZero", "0", TextCase::Bool, "false", false},
                      TextCase{"BoolAboveZero", "7", TextCase::Bool, "true", false},
                      TextCase{"BoolNegative", "-1", TextCase::Bool, "false", false},
                      TextCase{"BoolGarbage", "yes", TextCase::Bool, "true", true},
                      TextCase{"LongBig", "9223372036854775807", TextCase::Long, "9223372036854775807", false},
                      TextCase{"LongGarbage", "12x", TextCase::Long, "-9", true},
                      TextCase{"DoubleInvariant", "0.1", TextCase::Double, "0.1", false},
                      TextCase{"DoubleWithComma", "0,1", TextCase::Double, "-9.5", true},
                      TextCase{"Vector", "1.5|-2|0.25", TextCase::Vector, "1.5 -2 0.25", false},
                      TextCase{"VectorShort", "1|2", TextCase::Vector, "0 0 0", true},
                      TextCase{"FreeSpinZero", "0", TextCase::FreeSpin, "false", false},
                      TextCase{"FreeSpinGarbage", "free", TextCase::FreeSpin, "true", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, TextEncodingsRoundTripExactly) {
    // Includes the largest finite double, the smallest subnormal and negative zero, where a text
    // with too few digits or a lost sign would show.
    for (double d : {0.1, -1e-300, 1.7976931348623157e308, 5e-324, -0.0}) {
        Settings::PrefsSetDouble("d", d);
        // The bits are compared because -0.0 == 0.0 is true and would hide a lost sign. The
        // default of 1 is not among the values, so a failed read cannot pass.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(Settings::PrefsGetDouble("d", 1)), std::bit_cast<std::uint64_t>(d));
    }
    Settings::PrefsSetLong("l", std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Settings::PrefsGetLong("l", 0), std::numeric_limits<std::int64_t>::min());
    Settings::PrefsSetVector3("v", {0.1f, -3.0f, 1e-30f});
    const auto v = Settings::PrefsGetVector3("v");
    EXPECT_EQ(v.x, 0.1f);
    EXPECT_EQ(v.y, -3.0f);
    EXPECT_EQ(v.z, 1e-30f);
    // Nothing has been stored yet, so this is the default: the first spin is free until it is
    // switched off.
    EXPECT_TRUE(Settings::IsFreeSpin());
    Settings::SetIsFreeSpin(false);
    EXPECT_FALSE(Settings::IsFreeSpin());
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(SettingsTest, AKeyHoldingANumberReadsAsAnEmptyTextNotAsTheLastTextRead) {
    // The texts are read through one kept string: a read that finds no text must not see the
    // text of the read before it.
    Settings::PrefsSetLong("long", 1234567890123456789);
    Settings::PrefsSetDouble("double", 0.25);
    struct Case {
        const char* before;  // read first, leaving its text behind
        TextCase::Kind kind;
        std::string expected;
        std::size_t errors;
    };
    const std::vector<Case> cases = {
        {"long", TextCase::Long, "-9", 1},
        {"double", TextCase::Double, "-9.5", 1},
        // A missing text reads as the default's own text, "1".
        {"long", TextCase::Bool, "true", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        if (std::string(c.before) == "long") {
            EXPECT_EQ(Settings::PrefsGetLong("long", 0), 1234567890123456789);
        } else {
            EXPECT_EQ(Settings::PrefsGetDouble("double", 0), 0.25);
        }
        // Drops what was logged so far, so the count below belongs to the single read under test.
        Logs().Clear();
        // The key exists but holds an integer, so asking for a text finds none. If the kept string
        // were not reset, the long case would return 1234567890123456789 instead of -9.
        PlayerPrefs::SetInt("key", 7);
        EXPECT_EQ(ReadAs(c.kind), c.expected);
        EXPECT_EQ(Logs().Count(LogLevel::Error), c.errors);
    }
}

TEST_F(SettingsTest, SpinValues) {
    Settings::SetSpinJackpotValue(Vesk::SecuredDouble(0.1));
    // Going through a float turns 0.1 into about 0.10000000149, so the value read back is not the
    // double that was set.
    EXPECT_EQ(Settings::SpinJackpotValue().Value(), static_cast<double>(0.1f)) << "stored narrowed to a float";
    Settings::SetLastTimeResetSpin(1.23456789);
    // The time is multiplied by 10,000,000 and cut, not rounded: 12345678.9 becomes 12345678.
    EXPECT_EQ(Settings::LastTimeResetSpinTicks(), 12345678);
    EXPECT_EQ(PlayerPrefs::GetString(Settings::SPIN_LAST_TIME_RESET), "12345678");
    Settings::SetSpinCount(Vesk::SecuredInt(4));
    EXPECT_EQ(PlayerPrefs::GetInt(Settings::SPIN_COUNT), 4);
}

TEST_F(SettingsTest, ScrambledValuesRoundTripUnderAScrambledKey) {
    // Covers both ends of the range, all bits clear, all bits set and a number with four different
    // bytes, where a lost byte would show.
    const std::int32_t ints[] = {0, 1, -1, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max(), 0x01020304};
    for (std::int32_t i : ints) {
        Settings::SecuredPrefsSetInt("purchases", i);
        // The default 77 is not in the list, so a read that fell back to it would fail.
        EXPECT_EQ(Settings::SecuredPrefsGetInt("purchases", 77), i);
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("purchases"));
    EXPECT_TRUE(PlayerPrefs::HasKey(Settings::ScrambledKey("purchases")));
    EXPECT_NE(Settings::ScrambledKey("purchases"), "purchases");
    // Scrambling a name must give the same text each time, or a stored value could never be found
    // again.
    EXPECT_EQ(Settings::ScrambledKey("purchases"), Settings::ScrambledKey("purchases"));

    Settings::SecuredPrefsSetLong("l", std::numeric_limits<std::int64_t>::min() + 3);
    EXPECT_EQ(Settings::SecuredPrefsGetLong("l", 0), std::numeric_limits<std::int64_t>::min() + 3);
    const float nanPayload = std::bit_cast<float>(0x7FC0BEEFu);
    Settings::SecuredPrefsSetFloat("f", nanPayload);
    // NaN never equals itself, so the bits are compared. The payload 0xBEEF shows that the float
    // is stored as raw bits and not as a printed number.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Settings::SecuredPrefsGetFloat("f", 0)), 0x7FC0BEEFu);
    Settings::SecuredPrefsSetDouble("d", -1e-310);
    EXPECT_EQ(Settings::SecuredPrefsGetDouble("d", 0), -1e-310);
    Settings::SecuredPrefsSetBool("b", false);
    EXPECT_FALSE(Settings::SecuredPrefsGetBool("b", true));
    // The last letter takes two bytes in UTF-8, so bytes above 0x7F have to survive the trip.
    Settings::SecuredPrefsSetString("s", "caf\xC3\xA9");
    EXPECT_EQ(Settings::SecuredPrefsGetString("s", std::nullopt), std::optional<std::string>("caf\xC3\xA9"));
    // An empty optional as the default lets a caller tell an absent value from a stored empty
    // text.
    EXPECT_EQ(Settings::SecuredPrefsGetString("absent", std::nullopt), std::nullopt);
    EXPECT_EQ(Settings::SecuredPrefsGetString("absent", "x"), std::optional<std::string>("x"));

    Settings::SecuredPrefsDeleteKey("s");
    EXPECT_FALSE(Settings::SecuredPrefsHasKey("s"));
}

TEST_F(SettingsTest, ScrambledTextsMatchTheRepeatingXorOfTheKey) {
    Settings::SetScramblerKey("AB");
    // "abc" XOR "ABA" = 0x20 0x20 0x22.
    EXPECT_EQ(Settings::ScrambledKey("abc"), Engine::Base64::Encode(std::string("\x20\x20\x22", 3)));
    Settings::SecuredPrefsSetInt("n", 1);
    // 01 00 00 00 XOR 41 42 41 42.
    EXPECT_EQ(PlayerPrefs::GetString(Settings::ScrambledKey("n")), Engine::Base64::Encode(std::string("\x40\x42\x41\x42", 4)));
    // An empty key has nothing to repeat. The refused call must leave the old key in place, or
    // values already stored would become unreadable.
    EXPECT_THROW(Settings::SetScramblerKey(""), std::invalid_argument);
    EXPECT_EQ(Settings::Key(), "AB");
}

TEST_F(SettingsTest, UnreadableScrambledTextGivesTheDefault) {
    // The two cases fail at different stages: '*' is outside the Base64 alphabet, so this text
    // cannot be decoded at all, while the next one decodes to a single byte where a long needs
    // eight. Both give the default and log one error each.
    PlayerPrefs::SetString(Settings::ScrambledKey("bad"), "not*base64");
    EXPECT_EQ(Settings::SecuredPrefsGetInt("bad", 3), 3);
    PlayerPrefs::SetString(Settings::ScrambledKey("short"), Settings::Cryptor().Encrypt(true));  // one byte
    EXPECT_EQ(Settings::SecuredPrefsGetLong("short", 8), 8);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 2u);
}

TEST_F(SettingsTest, OncePerIntervalStamp) {
    SetDeviceUtcNow(Engine::DateTime(1970, 1, 2, 12, 0, 0, Engine::DateTimeKind::Utc));  // 1.5 days
    // The stamp is the start of the current interval, not the current time: 129600 seconds / 86400
    // is 1.5, cut to 1, so 86400 is stored.
    Settings::CheckToday("vip-reminded", 86400);
    EXPECT_EQ(CommonDataStorageExtension::GetDouble(Settings::UniversalSettings(), "vip-reminded", 0), 86400.0);
    EXPECT_TRUE(Settings::TodayChecked("vip-reminded", 86400));
    // At 172799 seconds the interval is still number 1, so the stamp matches. One second later
    // 172800 / 86400 is 2 and the stamp is out of date, although less than a day has passed since
    // it was set.
    SetDeviceUtcNow(Engine::DateTime(1970, 1, 2, 23, 59, 59, Engine::DateTimeKind::Utc));
    EXPECT_TRUE(Settings::TodayChecked("vip-reminded", 86400));
    SetDeviceUtcNow(Engine::DateTime(1970, 1, 3, 0, 0, 0, Engine::DateTimeKind::Utc));
    EXPECT_FALSE(Settings::TodayChecked("vip-reminded", 86400));
}

TEST_F(SettingsTest, VipReminderUsesTheConfiguredInterval) {
    // There is no built-in interval: until a source is set, asking is a logic error and not a
    // plain false.
    EXPECT_THROW(Settings::VipTodayReminded(), std::logic_error);
    Settings::SetVipRemindIntervalSource([] { return 3600.0; });
    EXPECT_FALSE(Settings::VipTodayReminded());
    // Passing false leaves no stamp, so the reminder still counts as not shown.
    Settings::SetVipTodayReminded(false);
    EXPECT_FALSE(Settings::VipTodayReminded());
    Settings::SetVipTodayReminded(true);
    EXPECT_TRUE(Settings::VipTodayReminded());
    // The step is exactly one interval, so wherever in the interval the clock stood, it now stands
    // in the next one.
    Engine::DeviceClock::Advance(Engine::TimeSpan::FromHours(1));
    EXPECT_FALSE(Settings::VipTodayReminded());
}

TEST_F(SettingsTest, UniversalFileKeepsTapsAndOpensOnce) {
    // Equal addresses show that the storage is opened once and then shared, so changes made
    // through one call are seen by the next.
    EXPECT_EQ(&Settings::UniversalSettings(), &Settings::UniversalSettings());
    EXPECT_EQ(Settings::Taps(), 0);
    Settings::SetTaps(41);
    EXPECT_EQ(Settings::Taps(), 41);
    // Save has to come before ClearGame, which drops the opened storage; the 41 read afterwards
    // comes from the file.
    Settings::UniversalSettings().Save();

    Engine::GlobalState::ClearGame();
    EXPECT_EQ(Settings::Taps(), 41);
    // Taps must stay a 64-bit integer in the file, since the storage keeps the type along with the
    // value.
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(*Settings::UniversalSettings().Find("__taps__")));
}

TEST_F(SettingsTest, HardCodedFirstLaunchLooksForEitherWorldFileAndTheCopiesItRecoversFrom) {
    EXPECT_TRUE(Settings::HardCodedFirstLaunch());
    // The universe file alone does not count as an earlier launch; only the two world files and
    // their copies do.
    std::ofstream(Documents() / "universe.dat") << "x";
    EXPECT_TRUE(Settings::HardCodedFirstLaunch());
    // A backup, a temporary file or a damaged copy with a time stamp is enough to show that the
    // game has run before, even when the main file is gone.
    for (const char* name : {"woman.dat", "man.dat-bak", "woman.dat-tmp", "man.dat.damaged-20240101T120000Z"}) {
        std::ofstream(Documents() / name) << "x";
        EXPECT_FALSE(Settings::HardCodedFirstLaunch()) << name;
        // Removed before the next round, so that each name is tested alone.
        std::filesystem::remove(Documents() / name);
    }
}

TEST_F(SettingsTest, TheStandardCryptorRoundTripsWholeBlocksUnderItsOwnVector) {
    const Vesk::StandardCryptor cryptor("Perf0Test1Key2AB");
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{15}, std::size_t{16}, std::size_t{100}}) {
        std::vector<std::uint8_t> data(size);
        // The factor 37 is odd, so all 100 bytes of the longest input differ and a repeated or
        // swapped block would show.
        for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(i * 37 + 5);
        const std::vector<std::uint8_t> scrambled = cryptor.Encrypt(data);
        // At least one byte of padding is always added, so 15 bytes become 16, but 16 become 32
        // and an empty input still takes one block.
        EXPECT_EQ(scrambled.size(), (size / 16 + 1) * 16) << "padded to the next whole block: " << size;
        if (size >= 16) {
            EXPECT_NE(std::vector<std::uint8_t>(scrambled.begin(), scrambled.begin() + 16), std::vector<std::uint8_t>(data.begin(), data.begin() + 16));
        }
        EXPECT_EQ(cryptor.Decrypt(scrambled), data) << size;
    }
    EXPECT_EQ(cryptor.DecryptInt(cryptor.Encrypt(std::int32_t{-123456})), -123456) << "the typed wrappers go through it too";
    // Changing the last block itself leaves a random plain block whose padding still reads as valid
    // about one time in 256; the byte before it flips the last plain byte alone, so the padding of
    // 20 bytes (twelve 0x0C) ends in 0x56 and cannot pass.
    std::vector<std::uint8_t> tampered = cryptor.Encrypt(std::vector<std::uint8_t>(20, 7));
    ASSERT_EQ(tampered.size(), 32u);
    // Index 15 is the last byte of the first block. Decrypting the second block XORs it into plain
    // byte 31, the last byte of the padding.
    tampered[tampered.size() - 17] ^= 0x5A;
    EXPECT_THROW(cryptor.Decrypt(tampered), std::invalid_argument);
    EXPECT_THROW(cryptor.Decrypt(std::vector<std::uint8_t>(15, 1)), std::invalid_argument) << "not a whole block";
    EXPECT_THROW(Vesk::StandardCryptor("too short"), std::invalid_argument) << "a 128-bit key has 16 bytes";
}

TEST_F(SettingsTest, TheScrambledPreferencesSelfTestFindsNoMismatchAndFlushes) {
    TestSupport::LogCapture log;
    Settings::TestSecuredPrefs();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << (log.Messages(Engine::LogLevel::Error).empty() ? "" : log.Messages(Engine::LogLevel::Error).front());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Finish Testing"));
    for (const char* key : {"a_bool", "a_int", "a_float", "a_long", "a_double", "a_string"}) EXPECT_TRUE(Settings::SecuredPrefsHasKey(key)) << key;
    // Flushed: a new process reads the last values from the file.
    const std::string last = Settings::SecuredPrefsGetString("a_string", std::nullopt).value_or("");
    EXPECT_EQ(last.size() - last.find('.'), 9u) << "eight decimals: " << last;
    PlayerPrefs::ResetForTests();
    EXPECT_EQ(Settings::SecuredPrefsGetString("a_string", std::nullopt), last);
}

TEST_F(SettingsTest, ThePerformanceTestTimesBothScramblers) {
    TestSupport::LogCapture log;
    Settings::PerformanceTests();
    const std::vector<std::string> lines = log.Messages(Engine::LogLevel::Info);
    // One line for each scrambler, in a fixed order with the standard one first. The loop indexes
    // both, so the test must stop here if either is absent.
    ASSERT_EQ(lines.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string name = i == 0 ? "Standard: " : "Simple: ";
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix check. It has to hold before the name is cut off below.
        ASSERT_EQ(lines[i].rfind(name, 0), 0u) << lines[i];
        const std::string rest = lines[i].substr(name.size());
        const std::size_t slash = rest.find('/');
        ASSERT_NE(slash, std::string::npos) << lines[i];
        const long long ticks = std::stoll(rest.substr(0, slash));
        const double seconds = std::stod(rest.substr(slash + 1));
        EXPECT_GT(ticks, 0) << lines[i];
        // Ten million ticks make a second. The margin allows for rounding in the printed seconds,
        // 0.0001 plus a thousandth of the value, so a reading of 2 seconds may be off by 0.0021.
        EXPECT_NEAR(seconds, static_cast<double>(ticks) / 1e7, 1e-4 + seconds * 1e-3) << "ticks of 100 ns: " << lines[i];
    }
}

}  // namespace
