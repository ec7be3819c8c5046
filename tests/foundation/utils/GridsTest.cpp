#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/utils/ArrayUtils.h"

using Engine::Array2D;
using Tolvane::ArrayUtils;

namespace {

TEST(ArrayUtils, FlatToGridAndBack) {
    const std::vector<int> flat{1, 2, 3, 4, 5};
    const Array2D<int> grid = ArrayUtils::To2D(flat, 2);
    ASSERT_EQ(grid.Width(), 2);
    ASSERT_EQ(grid.Height(), 3);
    EXPECT_EQ(grid(0, 0), 1);
    EXPECT_EQ(grid(1, 0), 2);
    EXPECT_EQ(grid(0, 1), 3);
    EXPECT_EQ(grid(1, 1), 4);
    EXPECT_EQ(grid(0, 2), 5);
    EXPECT_EQ(grid(1, 2), 0);
    EXPECT_EQ(ArrayUtils::To1D(grid), (std::vector<int>{1, 2, 3, 4, 5, 0}));
    EXPECT_THROW(ArrayUtils::To2D(flat, 0), std::invalid_argument);

    const std::function<std::string(const int&)> text = [](const int& v) { return std::to_string(v * 10); };
    const Array2D<std::string> converted = ArrayUtils::To2D<int, std::string>(std::span<const int>(flat), 3, text);
    EXPECT_EQ(converted(2, 0), "30");
    EXPECT_EQ(converted(1, 1), "50");
    EXPECT_EQ(converted(2, 1), "");
    const std::function<int(const std::string&)> length = [](const std::string& s) { return static_cast<int>(s.size()); };
    EXPECT_EQ((ArrayUtils::To1D<std::string, int>(converted, length)), (std::vector<int>{2, 2, 2, 2, 2, 0}));
}

TEST(ArrayUtils, TargetsAreReusedOnlyWithTheRightDimensions) {
    Array2D<int> target(2, 3, 7);
    const int* storage = &*target.begin();
    const Array2D<int> reused = ArrayUtils::To2D(std::vector<int>{1, 2, 3, 4, 5}, 2, std::move(target));
    EXPECT_EQ(&*reused.begin(), storage);
    EXPECT_EQ(reused(1, 2), 7);  // the cell the array does not reach keeps the target's value

    const Array2D<int> fresh = ArrayUtils::To2D(std::vector<int>{1, 2, 3, 4, 5}, 2, Array2D<int>(3, 2, 7));
    EXPECT_EQ(fresh.Width(), 2);
    EXPECT_EQ(fresh(1, 2), 0);

    std::vector<int> flat(6, 9);
    const int* flatStorage = flat.data();
    const std::vector<int> again = ArrayUtils::To1D(reused, std::move(flat));
    EXPECT_EQ(again.data(), flatStorage);
    EXPECT_EQ(ArrayUtils::To1D(reused, std::vector<int>(5, 9)).size(), 6u);
}

TEST(ArrayUtils, ConvertVisitsEveryCellColumnByColumn) {
    Array2D<int> grid(2, 3);
    for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 3; ++y) grid(x, y) = x * 10 + y;
    }
    std::vector<int> visits;
    const std::function<int(const int&)> record = [&visits](const int& v) {
        visits.push_back(v);
        return v + 1;
    };
    Array2D<int> target(2, 3);
    const int* storage = &*target.begin();
    const Array2D<int> out = ArrayUtils::Convert(grid, record, std::move(target));
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 10, 11, 12}));
    EXPECT_EQ(&*out.begin(), storage);
    EXPECT_EQ(out(1, 2), 13);
    EXPECT_EQ(ArrayUtils::Convert(grid, record, Array2D<int>(3, 2)).Width(), 2);
    const Array2D<float> none = ArrayUtils::Convert<int, float>(grid);
    EXPECT_EQ(none(1, 1), 0.0f);
}

TEST(ArrayUtils, ContentZoom) {
    Array2D<int> grid(4, 4);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) grid(x, y) = x * 10 + y;
    }
    EXPECT_EQ(ArrayUtils::Scale2DContent(grid, 1.0f), grid);
    const Array2D<int> zoomed = ArrayUtils::Scale2DContent(grid, 2.0f);
    EXPECT_EQ(zoomed(0, 0), grid(1, 1));
    EXPECT_EQ(zoomed(3, 3), grid(2, 2));
    EXPECT_EQ(zoomed(3, 0), grid(2, 1));
    // Shrinking leaves a border of the default value.
    const Array2D<int> shrunk = ArrayUtils::Scale2DContent(grid, 0.5f, std::nullopt, -1);
    EXPECT_EQ(shrunk(0, 0), -1);
    EXPECT_EQ(shrunk(2, 2), grid(2, 2));
    // A pivot at the origin keeps cell (0, 0) where it is.
    const Array2D<int> fromCorner = ArrayUtils::Scale2DContent(grid, 2.0f, Engine::Vector2(0, 0));
    EXPECT_EQ(fromCorner(3, 1), grid(1, 0));
    EXPECT_THROW(ArrayUtils::Scale2DContent(grid, 2.0f, std::nullopt, 0, Array2D<int>(2, 2)), std::invalid_argument);
}

TEST(ArrayUtils, SequenceBuilders) {
    const auto unit = ArrayUtils::UnitEnumerable(std::string("only"));
    EXPECT_EQ(unit.ToVector(), (std::vector<std::string>{"only"}));
    const auto params = ArrayUtils::ParamsEnumerable({1, 2, 3});
    EXPECT_EQ(params.ToVector(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(params.ToVector(), (std::vector<int>{1, 2, 3}));  // each enumeration starts over
    auto cursor = params.GetEnumerator();
    ASSERT_TRUE(cursor.MoveNext());
    EXPECT_EQ(ArrayUtils::ToList(cursor), (std::vector<int>{2, 3}));
    EXPECT_TRUE(ArrayUtils::ToList(cursor).empty());
}

}  // namespace
