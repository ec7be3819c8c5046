/*
 * Checks values that live in the player preferences store and announce their changes, and a
 * property that offers the same calls over functions supplied by the caller. A preference object
 * goes to the store for its reads, falling back to its default, and SetValue writes there before
 * it notifies. The tests therefore work from both ends, through the object and through PlayerPrefs
 * directly. Writes outlast a restart only after PlayerPrefs::Save, which a reset of the store in
 * mid-test imitates.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/events/EventedPref.h"
#include "foundation/events/EventedProperty.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::PlayerPrefs;

class EventedPrefs : public TestSupport::EngineFixture {};

// The counter's address doubles as the owner in the subscription's identity, so a test can remove
// it later with that address and the name "count". The callback holds a reference, so the counter
// must live as long as notifications can arrive.
template <class Pref>
int CountNotifications(Pref& pref, int& counter) {
    pref.AddOnValueChanged({&counter, "count", [&counter] { ++counter; }});
    return counter;
}

TEST_F(EventedPrefs, AnAbsentKeyReadsTheDefaultAndASetWritesTheStore) {
    Tolvane::EventedPrefInt level("level", 3);
    Tolvane::EventedPrefFloat volume("volume", 0.75f);
    Tolvane::EventedPrefString name("name", "guest");

    EXPECT_FALSE(level.HasKey());
    EXPECT_EQ(level.value(), 3);
    EXPECT_FLOAT_EQ(volume.value(), 0.75f);
    EXPECT_EQ(name.value(), "guest");
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));  // reading stores nothing

    level.SetValue(-12);
    volume.SetValue(0.1f);
    name.SetValue("Ana \"quoted\"");

    EXPECT_TRUE(level.HasKey());
    EXPECT_EQ(PlayerPrefs::GetInt("level"), -12);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ana \"quoted\"");
    EXPECT_EQ(static_cast<std::int32_t>(level), -12);
    EXPECT_EQ(static_cast<std::string>(name), "Ana \"quoted\"");
}

TEST_F(EventedPrefs, BoolIsStoredAsOneOrZeroAndReadsTrueAboveZero) {
    struct Row {
        const char* name;
        bool def;
        bool hasStored;
        std::int32_t stored;
        bool expected;
    };
    const std::vector<Row> rows = {
        {"absent, default true", true, false, 0, true},
        {"absent, default false", false, false, 0, false},
        {"stored 0 beats a true default", true, true, 0, false},
        {"stored 1", false, true, 1, true},
        {"stored 5 counts as true", false, true, 5, true},
        {"stored -1 counts as false", true, true, -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears what the previous row stored; otherwise the rows with hasStored false would read
        // it instead of their default.
        PlayerPrefs::DeleteAll();
        if (row.hasStored) PlayerPrefs::SetInt("flag", row.stored);
        Tolvane::EventedPrefBool flag("flag", row.def);
        EXPECT_EQ(flag.value(), row.expected);
    }

    PlayerPrefs::DeleteAll();
    Tolvane::EventedPrefBool flag("flag", true);
    flag.SetValue(false);
    // The fallback 99 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("flag", 99), 0);
    EXPECT_FALSE(flag.value());
    flag.SetValue(true);
    EXPECT_EQ(PlayerPrefs::GetInt("flag", 99), 1);
}

TEST_F(EventedPrefs, EverySetNotifiesAlsoWhenTheValueIsUnchanged) {
    Tolvane::EventedPrefInt coins("coins", 0);
    int counter = 0;
    CountNotifications(coins, counter);
    std::vector<std::int32_t> seen;
    // Reading through the pref inside the callback shows that the store already holds the new
    // number when the event is raised.
    coins.AddOnValueChanged({&seen, "read", [&] { seen.push_back(coins.value()); }});

    coins.SetValue(5);
    coins.SetValue(5);
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{5, 5}));

    // Removal matches the owner and the name; the empty callback given here plays no part. A
    // second try returns false because the entry is gone.
    EXPECT_TRUE(coins.RemoveOnValueChanged({&counter, "count", [] {}}));
    coins.SetValue(6);
    EXPECT_EQ(counter, 2);
    EXPECT_FALSE(coins.RemoveOnValueChanged({&counter, "count", [] {}}));
}

TEST_F(EventedPrefs, ReadsAreNeverCachedSoHoldersOfOneKeyAgree) {
    Tolvane::EventedPrefString first("lang", "en");
    Tolvane::EventedPrefString second("lang", "en");
    first.SetValue("de");
    EXPECT_EQ(second.value(), "de");
    PlayerPrefs::DeleteKey("lang");
    EXPECT_EQ(first.value(), "en");
    EXPECT_FALSE(first.HasKey());
}

TEST_F(EventedPrefs, AKeyOfAnotherKindReadsTheDefault) {
    PlayerPrefs::SetString("level", "7");
    Tolvane::EventedPrefInt level("level", 1);
    // HasKey reports presence alone, whatever the kind. The text "7" is not parsed as a number, so
    // the read gives the default 1.
    EXPECT_TRUE(level.HasKey());
    EXPECT_EQ(level.value(), 1);
    Tolvane::EventedPrefBool flag("level", true);
    EXPECT_TRUE(flag.value());
}

TEST_F(EventedPrefs, ValuesSurviveASaveAndAFreshLoad) {
    {
        Tolvane::EventedPrefInt level("level", 0);
        Tolvane::EventedPrefFloat speed("speed", 1.0f);
        Tolvane::EventedPrefString name("name", "");
        Tolvane::EventedPrefBool sound("sound", true);
        level.SetValue(42);
        speed.SetValue(2.5f);
        name.SetValue("Zoë");
        sound.SetValue(false);
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    PlayerPrefs::ResetForTests();  // as a restarted process

    // Each default here differs from the saved value, so a lost entry could not pass for a
    // restored one.
    EXPECT_EQ(Tolvane::EventedPrefInt("level", 0).value(), 42);
    EXPECT_FLOAT_EQ(Tolvane::EventedPrefFloat("speed", 1.0f).value(), 2.5f);
    EXPECT_EQ(Tolvane::EventedPrefString("name", "").value(), "Zoë");
    EXPECT_FALSE(Tolvane::EventedPrefBool("sound", true).value());
}

TEST_F(EventedPrefs, AnUnsavedSetIsLostOnAFreshLoad) {
    Tolvane::EventedPrefInt level("level", 0);
    level.SetValue(42);
    PlayerPrefs::ResetForTests();
    EXPECT_EQ(level.value(), 0);
    EXPECT_FALSE(level.HasKey());
}

TEST(EventedProperty, ReadsAndWritesThroughItsAccessors) {
    int owned = 4;
    // The setter stores ten times what it gets, so a read of 20 after SetValue(2) proves that the
    // value comes from the getter and not from a kept argument.
    Tolvane::EventedProperty<int> prop([&] { return owned; }, [&](int v) { owned = v * 10; });
    int notified = 0;
    prop.AddOnValueChanged({&notified, "count", [&] { ++notified; }});

    EXPECT_EQ(prop.value(), 4);
    prop.SetValue(2);
    EXPECT_EQ(owned, 20);
    EXPECT_EQ(prop.value(), 20);
    prop.SetValue(2);  // unchanged: notifies all the same
    EXPECT_EQ(notified, 2);

    // Get and Set replace the accessors and return the same property, so calls can be chained; the
    // subscriber stays.
    auto& same = prop.Get([] { return -1; }).Set(nullptr);
    EXPECT_EQ(&same, &prop);
    EXPECT_EQ(prop.value(), -1);
    prop.SetValue(9);  // no setter: nothing written, still notified
    EXPECT_EQ(owned, 20);
    EXPECT_EQ(notified, 3);
}

TEST(EventedProperty, WithoutAccessorsReadsTheDefaultAndStillNotifies) {
    Tolvane::EventedProperty<std::string> prop;
    int notified = 0;
    prop.AddOnValueChanged({&notified, "count", [&] { ++notified; }});
    EXPECT_EQ(prop.value(), "");
    prop.SetValue("ignored");
    // With no getter the read gives a default-constructed string, and with no setter the text is
    // dropped.
    EXPECT_EQ(prop.value(), "");
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(prop.RemoveOnValueChanged({&notified, "count", [] {}}));
    prop.SetValue("again");
    EXPECT_EQ(notified, 1);
}

}  // namespace
