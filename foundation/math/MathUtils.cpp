/*
 * Folds and snaps numbers, picks element counts for layouts, and converts between flat indices and
 * grid coordinates. ScaleIndex chains IndexToCoords, ScaleCoords and CoordsToIndex. Conversions
 * from float saturate through SaturateToInt, while index and coordinate arithmetic runs in 64 bits
 * and wraps through Wrap32.
 */
#include "foundation/math/MathUtils.h"

#include <algorithm>
#include <climits>

#include "platform/math/Mathf.h"

namespace Tolvane {

namespace {

// Keeps the low 32 bits, so 2147483648 becomes INT_MIN.
int Wrap32(std::int64_t value) { return static_cast<int>(static_cast<std::uint32_t>(value)); }

// floor(quotient) as a layout bound: a quotient that is not finite comes from a zero size and
// counts as giving no bound (the caller's max(1, ...) then makes it 1).
int LayoutBound(float quotient) {
    if (!std::isfinite(quotient)) return INT_MIN;
    return Detail::SaturateToInt(std::floor(quotient));
}

}  // namespace

int MathUtils::Repeat(int value, int count) {
    if (count <= 0) return 0;
    // The same value as adding count until the value is not negative, without the loop.
    const int r = value % count;
    // The C++ remainder takes the sign of value: Repeat(-1, 5) has r = -1 and gives 4.
    return r < 0 ? r + count : r;
}

float MathUtils::PingPong(float value, int max) {
    if (max <= 0) return 0.0f;
    const float fmax = static_cast<float>(max);
    // n numbers the stretch of length max that holds value; odd stretches rise, even ones fall.
    // With max 10, 13 gives n = 2 and 20 - 13 = 7, while 23 gives n = 3 and 23 - 20 = 3.
    const int n = Detail::SaturateToInt(std::ceil(value / fmax));
    if (n % 2 != 0) return value - fmax * static_cast<float>(n - 1);
    return fmax * static_cast<float>(n) - value;
}

// steps counts both ends and must be at least 2, as n is a divisor. From 0 to 10 in 5 steps, 6
// gives t = 0.6, k = 2 and the result 5.
float MathUtils::StepSnap(float from, float to, float value, int steps) {
    const float t = Engine::Mathf::InverseLerp(from, to, value);
    const float n = static_cast<float>(steps - 1);
    const float k = Engine::Mathf::Round(t * n);
    return from + (to - from) * Engine::Mathf::Clamp01(k / n);
}

int MathUtils::PositiveIntPow(int i, int p) {
    std::uint32_t value = static_cast<std::uint32_t>(i);
    for (int step = 0; step < p; ++step) value *= value;
    return static_cast<int>(value);
}

// The larger size sets the lower count. Space 100 with sizes 30 to 40 allows 2 to 3, so a default
// of 5 becomes 3, size about 33.3, and the answer is false.
bool MathUtils::CalculateIdealCount(float availableSpace, float minSize, float maxSize, int defaultCount,
                                    int& count, float& size) {
    const int minCount = std::max(1, LayoutBound(availableSpace / maxSize));
    const int maxCount = std::max(1, LayoutBound(availableSpace / minSize));
    count = defaultCount;
    if (defaultCount > maxCount) count = maxCount;
    if (defaultCount < minCount) count = minCount;
    size = availableSpace / static_cast<float>(count);
    return minCount <= defaultCount && defaultCount <= maxCount;
}

Engine::Vector2Int MathUtils::CalculateIdealCount(int elementCount, float minCRRatio, float maxCRRatio) {
    if (maxCRRatio < minCRRatio || elementCount < 2 || minCRRatio <= 0.001f || maxCRRatio <= 0.001f) {
        return {1, 1};
    }
    const int side = Detail::SaturateToInt(std::ceil(std::sqrt(static_cast<double>(elementCount))));
    std::int64_t columns = side;
    std::int64_t rows = side;
    // A side shrinks only if the elements still fit, so columns * rows stays at least
    // elementCount. For 10 elements and ratios 2 to 3 the grid goes 4x4, 4x3, 5x3, 5x2. The cap
    // ends a search that finds no fitting ratio.
    for (int adjustment = 0; adjustment <= 10000; ++adjustment) {
        const float r = static_cast<float>(columns) / static_cast<float>(rows);
        if (r < minCRRatio) {
            if ((rows - 1) * columns >= elementCount) rows -= 1;
            else columns += 1;
        } else if (r > maxCRRatio) {
            if ((columns - 1) * rows >= elementCount) columns -= 1;
            else rows += 1;
        } else {
            break;
        }
    }
    return {static_cast<int>(columns), static_cast<int>(rows)};
}

Engine::Vector2Int MathUtils::IndexToCoords(int i, int w) {
    if (w == 0) throw std::invalid_argument("IndexToCoords: zero width");
    // 64 bits because INT_MIN / -1 does not fit in 32.
    const std::int64_t q = static_cast<std::int64_t>(i) / w;
    return {Wrap32(i - static_cast<std::int64_t>(w) * q), Wrap32(q)};
}

int MathUtils::CoordsToIndex(int x, int y, int w) {
    return Wrap32(static_cast<std::int64_t>(x) + static_cast<std::int64_t>(y) * w);
}

int MathUtils::ToInt(float f, MathExtensions::ToIntType type) {
    switch (type) {
        case MathExtensions::ToIntType::Floored: return Detail::SaturateToInt(std::floor(f));
        case MathExtensions::ToIntType::Ceiled: return Detail::SaturateToInt(std::ceil(f));
        case MathExtensions::ToIntType::Rounded: return Detail::SaturateToInt(std::nearbyint(f));
    }
    // Reached only by a value outside the enumerators, which MathExtensions::ToInt would round
    // instead.
    return Detail::SaturateToInt(std::trunc(f));
}

Engine::Vector2Int MathUtils::ScaleCoords(const Engine::Vector2Int& coords, const Engine::Vector2Int& sizeFrom,
                                          const Engine::Vector2Int& sizeTo, MathExtensions::ToIntType toIntType) {
    if (sizeFrom == sizeTo) return coords;
    // Multiplying first keeps the fraction for toIntType to settle: 3 scaled from 4 to 5 is 15 / 4
    // = 3.75.
    const float x = static_cast<float>(Wrap32(static_cast<std::int64_t>(coords.x) * sizeTo.x)) /
                    static_cast<float>(sizeFrom.x);
    const float y = static_cast<float>(Wrap32(static_cast<std::int64_t>(coords.y) * sizeTo.y)) /
                    static_cast<float>(sizeFrom.y);
    return {ToInt(x, toIntType), ToInt(y, toIntType)};
}

// Index 5 in a 4x4 grid is (1, 1), which becomes (2, 2) in 8x8 and so index 18.
int MathUtils::ScaleIndex(int i, const Engine::Vector2Int& sizeFrom, const Engine::Vector2Int& sizeTo,
                          MathExtensions::ToIntType toIntType) {
    if (sizeFrom == sizeTo) return i;
    const Engine::Vector2Int coords = IndexToCoords(i, sizeFrom.x);
    return CoordsToIndex(ScaleCoords(coords, sizeFrom, sizeTo, toIntType), sizeTo.x);
}

}  // namespace Tolvane
