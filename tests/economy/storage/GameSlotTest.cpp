// The secured slots of a game file: a slot of the wrong kind, and the gold slot that the income
// tick reads and writes in place.
#include <gtest/gtest.h>

#include <string>

#include "economy/storage/BinaryDataStorage.h"
#include "economy/storage/FileUtils.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::LogLevel;

// These tests store values under the fixed slot keys, open the file again and compare what the
// typed getters return. One group puts a value of the wrong kind into a slot and expects the
// default and a single error line. The other follows the gold slot through writing, removal,
// clearing and replacement of the whole content, where a getter must not go on using a value that
// is gone.
class GameSlotTest : public TestSupport::EngineFixture {
protected:
    std::string Path() const { return FileUtils::GetDocumentPath("man.dat"); }
};

struct WrongKindCase {
    const char* name;
    const char* key;
    StorageValue stored;
    // The expected message without its start; the test puts the tag and the file path in front.
    const char* line;
};

// GameSlotTest already derives from the gtest Test class, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second Test base.
class WrongKindSlot : public GameSlotTest, public ::testing::WithParamInterface<WrongKindCase> {};

TEST_P(WrongKindSlot, ReadsAsTheDefaultWithOneErrorLineNamingFileAndKey) {
    const WrongKindCase& c = GetParam();
    {
        // Set stores the value under the key without the typed setter, which is how a wrong kind
        // gets into the file. The block ends this storage before another opens the same path.
        BinaryDataStorage storage(Path());
        storage.Set(c.key, c.stored);
        storage.Save();
    }
    // Drops what the preparation logged, so the comparison below sees only messages from the
    // second storage.
    Logs().Clear();
    BinaryDataStorage storage(Path());  // threw before for "__level__"
    // Reading three times shows that the error is reported once and not on each read.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(storage.Gold().Value(), std::string(c.key) == "__gold__" ? 0.0 : 0.0);
        EXPECT_EQ(storage.XP().Value(), 0.0);
        EXPECT_EQ(storage.Diamond().Value(), 0.0);
        EXPECT_EQ(storage.Taps().Value(), 0);
    }
    EXPECT_EQ(storage.Level().Value(), std::string(c.key) == "__level__" ? 1 : 1);
    // Comparing the whole list also proves that the other slots, which are merely absent, log no
    // error.
    EXPECT_EQ(Logs().Messages(LogLevel::Error), std::vector<std::string>{"[DataStorage] " + Path() + ": " + c.line});

    // A value of the right kind written later reads back as usual.
    storage.SetGold(12);
    storage.SetXP(3);
    storage.SetTaps(4);
    EXPECT_EQ(storage.Gold().Value(), 12.0);
    EXPECT_EQ(storage.XP().Value(), 3.0);
    EXPECT_EQ(storage.Taps().Value(), 4);
}

// No value is converted: the plain 7 does not become level 7, nor the plain 5.0 a gold of 5.
INSTANTIATE_TEST_SUITE_P(
    Slots, WrongKindSlot,
    ::testing::Values(
        WrongKindCase{"LevelAsInt32", "__level__", StorageValue(std::int32_t{7}),
                      "the slot __level__ holds a Int32, not a Vesk.SecuredInt; it reads as 0"},
        WrongKindCase{"GoldAsDouble", "__gold__", StorageValue(5.0),
                      "the slot __gold__ holds a Double, not a Vesk.SecuredDouble; it reads as 0"},
        WrongKindCase{"XpAsText", "__xp__", StorageValue(std::string("lots")),
                      "the slot __xp__ holds a String, not a Vesk.SecuredDouble; it reads as 0"},
        WrongKindCase{"TapsAsBool", "__taps__", StorageValue(true),
                      "the slot __taps__ holds a Boolean, not a Vesk.SecuredLong; it reads as 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSlotTest, GoldWrittenInPlaceIsWhatTheFileHoldsAndSurvivesRemovalAndClearing) {
    BinaryDataStorage storage(Path());
    storage.SetGold(5);
    // Reads 5, adds 2 and writes back; the next line looks up the stored value itself and finds 7.
    storage.SetGold(storage.Gold() + Vesk::SecuredDouble(2.0));
    EXPECT_EQ(std::get<Vesk::SecuredDouble>(*storage.Find("__gold__")).Value(), 7.0);

    EXPECT_TRUE(storage.Remove("__gold__"));
    EXPECT_EQ(storage.Gold().Value(), 0.0);
    // Checked after Gold() was read, so reading a missing slot must not create it.
    EXPECT_FALSE(storage.HasData("__gold__"));
    storage.SetGold(9);
    EXPECT_EQ(storage.Gold().Value(), 9.0);
    storage.Clear();
    EXPECT_EQ(storage.Gold().Value(), 0.0);
    storage.SetGold(11);
    // The whole content replaced by a save of new content.
    StorageDictionary replacement;
    replacement.emplace("__gold__", Vesk::SecuredDouble(13.0));
    // The 11 goes away with the old content. From here on reads and writes must reach the new
    // slot.
    storage.Save(std::optional<StorageDictionary>(replacement));
    EXPECT_EQ(storage.Gold().Value(), 13.0);
    storage.SetGold(14);
    storage.Save();

    // Reads from the file while the first storage still exists, so the 14 can only come from what
    // was saved.
    BinaryDataStorage reopened(Path());
    EXPECT_EQ(reopened.Gold().Value(), 14.0);
}

}  // namespace
