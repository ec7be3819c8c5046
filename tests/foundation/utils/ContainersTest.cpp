#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/containers/DoubleDictionary.h"
#include "foundation/containers/SerializableDictionary.h"
#include "foundation/containers/TwoWayConnection.h"
#include "foundation/utils/PrimeHelper.h"

using Tolvane::DoubleDictionary;
using Tolvane::PrimeHelper;
using Tolvane::SerializableDictionary;
using Tolvane::TwoWayConnection;

namespace {

using Dict = SerializableDictionary<std::string, int>;

std::vector<std::string> EnumeratedKeys(const Dict& d) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : d) keys.push_back(key);
    return keys;
}

TEST(PrimeHelper, SizesFromTheTableAndBeyond) {
    struct Case {
        int min, expected;
    };
    const Case cases[] = {{0, 3}, {3, 3}, {4, 7}, {1104, 1327}, {7199369, 7199369}, {7199370, 7199371}};
    for (const auto& c : cases) EXPECT_EQ(PrimeHelper::GetPrime(c.min), c.expected) << c.min;
    // Beyond the table a prime p with (p - 1) a multiple of 101 is skipped: 7,199,371 - 1 is not,
    // but 102 * 101 + 1 = 10303 would be were it large enough; check the rule on the result.
    const int big = PrimeHelper::GetPrime(9000000);
    EXPECT_TRUE(PrimeHelper::IsPrime(big));
    EXPECT_NE((big - 1) % PrimeHelper::HashPrime, 0);
    EXPECT_THROW(PrimeHelper::GetPrime(-1), std::invalid_argument);
    EXPECT_TRUE(PrimeHelper::IsPrime(2));
    EXPECT_FALSE(PrimeHelper::IsPrime(4));
    EXPECT_FALSE(PrimeHelper::IsPrime(9));
    EXPECT_EQ(PrimeHelper::ExpandPrime(3), 7);
    EXPECT_EQ(PrimeHelper::ExpandPrime(2000000000), PrimeHelper::MaxPrimeArrayLength);
}

TEST(SerializableDictionary, FreedSlotsAreReusedInPlace) {
    Dict d;
    d.Add("A", 1);
    d.Add("B", 2);
    d.Add("C", 3);
    EXPECT_TRUE(d.Remove("B"));
    EXPECT_FALSE(d.Remove("B"));
    d.Add("D", 4);
    EXPECT_EQ(EnumeratedKeys(d), (std::vector<std::string>{"A", "D", "C"}));
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"A", "D", "C"}));
    EXPECT_EQ(d.Values(), (std::vector<int>{1, 4, 3}));
    EXPECT_EQ(d.Count(), 3);
    EXPECT_EQ(d["D"], 4);
    EXPECT_FALSE(d.ContainsKey("B"));
}

TEST(SerializableDictionary, GrowsOnlyWhenNoSlotIsFree) {
    Dict d(0);
    EXPECT_EQ(d.TableSize(), 3);
    d.Add("a", 1);
    d.Add("b", 2);
    d.Add("c", 3);
    d.Remove("b");
    d.Add("d", 4);  // reuses b's slot
    EXPECT_EQ(d.TableSize(), 3);
    d.Add("e", 5);  // the fourth live entry
    EXPECT_EQ(d.TableSize(), 7);
    for (const char* key : {"a", "c", "d", "e"}) EXPECT_TRUE(d.ContainsKey(key)) << key;
    for (int i = 0; i < 100; ++i) d.Set("k" + std::to_string(i), i);
    EXPECT_EQ(d.Count(), 104);
    EXPECT_EQ(d["k57"], 57);
}

TEST(SerializableDictionary, AddRefusesDuplicatesSetReplaces) {
    Dict d;
    d.Add("x", 1);
    try {
        d.Add("x", 2);
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Key already exists: x");
    }
    const int before = d.Version();
    d.Set("x", 5);
    EXPECT_EQ(d["x"], 5);
    EXPECT_EQ(d.Version(), before + 1);
    EXPECT_EQ(d.Count(), 1);
    EXPECT_THROW(d["missing"], std::out_of_range);
    EXPECT_EQ(d.Get("missing", 9), 9);
    int out = -1;
    EXPECT_FALSE(d.TryGetValue("missing", out));
    EXPECT_EQ(out, 0);
    EXPECT_TRUE(d.TryGetValue("x", out));
    EXPECT_EQ(out, 5);
    EXPECT_TRUE(d.ContainsValue(5));
    EXPECT_FALSE(d.ContainsValue(1));
    EXPECT_TRUE(d.Contains({"x", 5}));
    EXPECT_FALSE(d.Contains({"x", 1}));
    EXPECT_TRUE(d.Remove(std::pair<std::string, int>("x", 1)));  // whatever the value
    EXPECT_EQ(d.Count(), 0);
}

TEST(SerializableDictionary, ChangesInvalidateEnumerators) {
    Dict d;
    d.Add("a", 1);
    d.Add("b", 2);
    auto e = d.GetEnumerator();
    ASSERT_TRUE(e.MoveNext());
    d.Set("a", 3);
    try {
        e.MoveNext();
        ADD_FAILURE();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Enumerator version 2 != Dictionary version 3");
    }
    EXPECT_THROW(e.Reset(), std::logic_error);
    EXPECT_THROW(
        {
            for (const auto& entry : d) d.Remove(entry.first);
        },
        std::logic_error);

    // The loop removed "a" before failing on its next step.
    auto fresh = d.GetEnumerator();
    ASSERT_TRUE(fresh.MoveNext());
    EXPECT_EQ(fresh.Current().first, "b");
    EXPECT_FALSE(fresh.MoveNext());
    fresh.Reset();
    EXPECT_TRUE(fresh.MoveNext());
}

TEST(SerializableDictionary, ClearCopyToAndConstruction) {
    const std::map<std::string, int> source{{"a", 1}, {"b", 2}};
    Dict d(source);
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.AsDictionary(), (std::unordered_map<std::string, int>{{"a", 1}, {"b", 2}}));

    std::vector<Dict::Pair> room(3);
    d.CopyTo(room, 1);
    EXPECT_EQ(room[1], Dict::Pair("a", 1));
    EXPECT_EQ(room[2], Dict::Pair("b", 2));
    try {
        d.CopyTo(room, 2);
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "The number of elements in the dictionary (2) is greater than the available space from index to "
                     "the end of the destination array 3.");
    }
    try {
        d.CopyTo(room, 4);
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "index = 4 array.Length = 3");
    }
    EXPECT_THROW(d.CopyTo(room, -1), std::out_of_range);

    const int before = d.Version();
    d.Clear();
    EXPECT_EQ(d.Count(), 0);
    EXPECT_EQ(d.Version(), before + 1);
    EXPECT_TRUE(EnumeratedKeys(d).empty());
    d.Clear();  // an empty table is left untouched
    EXPECT_EQ(d.Version(), before + 1);
    d.Add("c", 3);
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"c"}));

    EXPECT_THROW(Dict(-1), std::out_of_range);
    SerializableDictionary<const char*, int> pointers;
    EXPECT_THROW(pointers.Add(nullptr, 1), std::invalid_argument);
}

TEST(SerializableDictionary, CustomComparer) {
    Tolvane::EqualityComparer<std::string> caseless;
    caseless.hash = [](const std::string& s) {
        std::string lower = s;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return std::hash<std::string>{}(lower);
    };
    caseless.equals = [](const std::string& a, const std::string& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    Dict d(caseless);
    d.Add("Key", 1);
    EXPECT_TRUE(d.ContainsKey("KEY"));
    EXPECT_THROW(d.Add("kEy", 2), std::invalid_argument);
}

TEST(TwoWayConnection, LookupsFromEitherSide) {
    TwoWayConnection<std::string, int> c;
    c.AddConnection("b", 2);  // empty: inserted at 0
    c.AddConnection("a", 1, 1);  // position 1 of one pair rotates to 0
    ASSERT_EQ(c.t1s, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(c.Get(2), "b");
    EXPECT_EQ(c.Get(std::string("b")), 2);
    EXPECT_EQ(c.Get(7, std::string("none")), "none");
    EXPECT_EQ(c.Get(std::string("z"), -1), -1);
    c.Set(std::string("a"), 10);
    c.Set(2, std::string("bb"));
    c.Set(std::string("absent"), 5);
    EXPECT_EQ(c.t2s, (std::vector<int>{10, 2}));
    EXPECT_EQ(c.t1s, (std::vector<std::string>{"a", "bb"}));
    c[std::string("a")] = 11;
    EXPECT_EQ(static_cast<int>(c[std::string("a")]), 11);
    c[2] = std::string("b");
    EXPECT_EQ(static_cast<std::string>(c[2]), "b");
    c.At(0) = Tolvane::Connection<std::string, int>("a", 1);
    const Tolvane::Connection<std::string, int> first = c.At(0);
    EXPECT_EQ(first.t2, 1);

    EXPECT_EQ(c.IndexOf(std::string("b")), 1);
    EXPECT_EQ(c.IndexOf(1), 0);
    EXPECT_EQ(c.IndexOf(Tolvane::Connection<std::string, int>("b", 99)), 1);
    EXPECT_EQ(c.IndexOf(2.5), -1);
}

TEST(TwoWayConnection, CountIndexesAndPositions) {
    TwoWayConnection<std::string, int> c;
    EXPECT_EQ(c.RotateIndex(-3), 0);
    c.RemoveConnection(-1, true);  // nothing to remove, and no division by zero
    c.SetCount(2);
    c.SetConnection(0, "a", 1);
    c.SetConnection(1, "b", 2);
    c.SetCount(1);
    EXPECT_EQ(c.t1s, (std::vector<std::string>{"a"}));
    c.SetCount(3);
    EXPECT_EQ(c.t1s, (std::vector<std::string>{"a", "", ""}));
    EXPECT_EQ(c.t2s, (std::vector<int>{1, 0, 0}));
    c.AddConnection("c", 3);  // -1 on three pairs inserts at position 2
    EXPECT_EQ(c.t1s, (std::vector<std::string>{"a", "", "c", ""}));
    EXPECT_EQ(c.RotateIndex(-1), 3);
    EXPECT_EQ(c.RotateIndex(9), 1);
    EXPECT_EQ(c.ClampIndex(9), 3);
    EXPECT_EQ(c.ClampIndex(-2), 0);
    c.RemoveConnection(5);
    EXPECT_EQ(c.Count(), 4);
    c.RemoveConnection(-1, true);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.GetConnection(7), (Tolvane::Connection<std::string, int>()));
    c.SetConnection(1, "x", 9);
    c.SetConnection(8, "y", 8);
    EXPECT_EQ(c.GetConnection(1), (Tolvane::Connection<std::string, int>("x", 9)));
    EXPECT_EQ(c.GetConnection(1).GetReverse().t1, 9);
    c.SetCount(-4);
    EXPECT_EQ(c.Count(), 0);
}

TEST(TwoWayConnection, EnumerationReadsTheCountAtEachStep) {
    TwoWayConnection<std::string, int> c;
    c.SetCount(3);
    c.SetConnection(0, "a", 1);
    int seen = 0;
    for (const auto pair : c) {
        if (seen == 0) {
            EXPECT_EQ(pair.t1, "a");
            c.RemoveConnection(2);  // the shorter list ends the walk early
        }
        ++seen;
    }
    EXPECT_EQ(seen, 2);
}

TEST(DoubleDictionary, ReadingCreatesOnlyTheOuterLevel) {
    DoubleDictionary<std::string, int, double> d;
    EXPECT_THROW(d.Get("x", 1), std::out_of_range);
    EXPECT_EQ(d.count("x"), 1u);
    EXPECT_TRUE(d["x"].empty());
    double value = -1;
    EXPECT_FALSE(d.TryGetValue("y", 1, value));
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(d.count("y"), 0u);
    EXPECT_FALSE(d.ContainsKey("z", 1));
    EXPECT_EQ(d.count("z"), 0u);
    d.Set("y", 1, 2.5);
    d.Set("y", 1, 3.5);
    EXPECT_TRUE(d.ContainsKey("y", 1));
    EXPECT_TRUE(d.TryGetValue("y", 1, value));
    EXPECT_EQ(value, 3.5);
    EXPECT_EQ(d.Get("y", 1), 3.5);
}

}  // namespace
