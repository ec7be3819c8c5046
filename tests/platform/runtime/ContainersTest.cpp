/*
 * Checks two containers: a map that iterates in insertion order while offering keyed lookup, and a
 * two-dimensional array with checked access. The map tests change entries and then compare the
 * whole sequence, since a stale key index shows up as a wrong order, a lost entry or a changed
 * neighbour. The array tests fix the storage order seen by iteration and the edges of the valid
 * coordinates.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/Array2D.h"
#include "platform/runtime/OrderedMap.h"

namespace {

using Map = Engine::OrderedMap<std::string, int>;

// Copies the entries in iteration order, so one comparison covers keys, values and order together.
std::vector<std::pair<std::string, int>> Entries(const Map& map) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& [k, v] : map) out.emplace_back(k, v);
    return out;
}

using EntryList = std::vector<std::pair<std::string, int>>;

TEST(OrderedMap, KeepsInsertionOrderThroughReplaceAndRemove) {
    Map map;
    EXPECT_TRUE(map.Set("b", 1));
    EXPECT_TRUE(map.Set("a", 2));
    EXPECT_TRUE(map.Set("c", 3));
    // Set returns true only when the key is new; replacing a value leaves the entry at its old
    // position.
    EXPECT_FALSE(map.Set("b", 10));  // replaced in place
    EXPECT_EQ(Entries(map), (EntryList{{"b", 10}, {"a", 2}, {"c", 3}}));

    EXPECT_FALSE(map.TryAdd("a", 99));
    EXPECT_TRUE(map.Remove("b"));
    EXPECT_FALSE(map.Remove("b"));
    // "b" was removed, so operator[] appends it with 0 and the addition makes it 5. "a" still
    // exists, so assigning to it keeps its place at the front.
    map["b"] += 5;  // re-added at the end with a default value first
    map["a"] = 7;
    EXPECT_EQ(Entries(map), (EntryList{{"a", 7}, {"c", 3}, {"b", 5}}));
    EXPECT_EQ(map.Size(), 3u);
}

TEST(OrderedMap, LookupOfPresentAndAbsentKeys) {
    Map map{{"x", 1}, {"y", 2}};
    // ASSERT stops the test here, because the next line dereferences the pointer.
    ASSERT_NE(map.Find("y"), nullptr);
    EXPECT_EQ(*map.Find("y"), 2);
    EXPECT_EQ(map.Find("z"), nullptr);
    EXPECT_TRUE(map.Contains("x"));
    EXPECT_FALSE(map.Contains("z"));
    EXPECT_EQ(map.at("x"), 1);
    // An absent key throws from at() but gives a null pointer from Find().
    EXPECT_THROW(map.at("z"), std::out_of_range);
    const Map& constMap = map;
    EXPECT_EQ(constMap.at("y"), 2);
    map.Clear();
    EXPECT_TRUE(map.Empty());
    EXPECT_EQ(map.Find("x"), nullptr);
}

TEST(OrderedMap, CopiesHaveTheirOwnIndex) {
    Map original{{"a", 1}, {"b", 2}, {"c", 3}};
    Map copy = original;
    // A copy whose index pointed into the original would change or remove the original's entries.
    copy.Set("a", 100);
    EXPECT_TRUE(copy.Remove("b"));
    copy.Set("d", 4);
    EXPECT_EQ(Entries(original), (EntryList{{"a", 1}, {"b", 2}, {"c", 3}}));
    EXPECT_EQ(Entries(copy), (EntryList{{"a", 100}, {"c", 3}, {"d", 4}}));

    Map assigned;
    // The target starts with an entry of its own, which assignment must discard from both the
    // sequence and the index.
    assigned.Set("z", 0);
    assigned = copy;
    EXPECT_TRUE(assigned.Remove("c"));
    EXPECT_EQ(Entries(copy), (EntryList{{"a", 100}, {"c", 3}, {"d", 4}}));
    EXPECT_EQ(Entries(assigned), (EntryList{{"a", 100}, {"d", 4}}));

    Map moved = std::move(assigned);
    // Removing the first entry shifts "d" to the front; the following Set must find it there and
    // replace it, not append a second "d".
    EXPECT_TRUE(moved.Remove("a"));
    moved.Set("d", 40);
    EXPECT_EQ(Entries(moved), (EntryList{{"d", 40}}));
}

TEST(Array2D, RowMajorStorage) {
    Engine::Array2D<int> grid(3, 2, -1);
    EXPECT_EQ(grid.Width(), 3);
    EXPECT_EQ(grid.Height(), 2);
    EXPECT_EQ(grid.Size(), 6u);
    for (int y = 0; y < grid.Height(); ++y) {
        // The value encodes its coordinates, so a swapped x and y is visible: (2, 1) holds 12 and
        // sits at index 1 * 3 + 2 = 5.
        for (int x = 0; x < grid.Width(); ++x) grid.at(x, y) = 10 * y + x;
    }
    std::vector<int> storage(grid.begin(), grid.end());
    EXPECT_EQ(storage, (std::vector<int>{0, 1, 2, 10, 11, 12}));
    EXPECT_EQ(grid(2, 1), 12);
    grid.Fill(7);
    EXPECT_EQ(std::vector<int>(grid.begin(), grid.end()), std::vector<int>(6, 7));
}

TEST(Array2D, BoundsAreChecked) {
    // No fill value is given, and an untouched cell reads as false.
    Engine::Array2D<bool> grid(4, 3);
    grid.at(3, 2) = true;
    EXPECT_TRUE(grid.at(3, 2));
    EXPECT_FALSE(grid.at(0, 0));
    // Both coordinates need their own check: in a grid 4 wide, (4, 0) has flat index 4, which is
    // the valid cell (0, 1), so testing the index alone would miss it.
    const std::vector<std::pair<int, int>> outside = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {4, 3}};
    for (auto [x, y] : outside) {
        EXPECT_FALSE(grid.InBounds(x, y));
        EXPECT_THROW(grid.at(x, y), std::out_of_range) << x << "," << y;
    }
    // A negative dimension is an error, but zero is allowed and gives an array with no valid cell.
    EXPECT_THROW(Engine::Array2D<int>(-1, 2), std::invalid_argument);
    Engine::Array2D<int> empty(0, 5);
    EXPECT_EQ(empty.Size(), 0u);
    EXPECT_THROW(empty.at(0, 0), std::out_of_range);
}

}  // namespace
