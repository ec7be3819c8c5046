#pragma once
// MathUtils: wrapping and mirrored indexes, grid index arithmetic (index = x + y * width), snapping
// to steps, layout counts and the fair spreading of a count over ordered items.
//
// Contracts:
// - Repeat(value, count) wraps into [0, count) (-1 -> count - 1, count -> 0); 0 when count <= 0.
// - PingPong(value, max) is a triangle wave over [0, max] (max 3: 4 -> 2, 6 -> 0, -1 -> 1); 0 when
//   max <= 0.
// - InverseLerpUnclamped(a, b, x) = (x - a) / (b - a): equal ends give an infinity or NaN.
// - StepSnap snaps to the nearest of `steps` evenly spaced points (halves to the even step);
//   steps = 1 gives NaN.
// - PositiveIntPow squares i p times (i, i^2, i^4 ...) in wrapping 32-bit arithmetic; p <= 0
//   gives i.
// - CalculateIdealCount(space, min, max, default, count, size): minCount = max(1, floor(space /
//   maxSize)), maxCount = max(1, floor(space / minSize)); count is default limited to them
//   (minCount wins when both apply), size = space / count; true when default fitted. A zero size
//   makes the bound that divides by it 1; a finite quotient beyond 32 bits saturates.
// - CalculateIdealCount(elements, minRatio, maxRatio) gives (columns, rows): (1, 1) for bad ratios
//   or fewer than 2 elements; otherwise from ceil(sqrt(n)) square, at most 10,001 adjustments
//   towards columns / rows within [minRatio, maxRatio].
// - IndexToCoords truncates toward zero; a zero width is a programming error
//   (std::invalid_argument). Index arithmetic wraps in 32 bits instead of overflowing.
// - ToInt: Floored, Ceiled, Rounded (halves to even), any other mode truncates; every conversion
//   saturates (NaN gives 0).
// - GetNextEnum: the next registered value (ascending), wrapping; val itself when T is not a
//   registered enumeration or val is not one of its values.
// - OrderedDistribute hands out one unit at a time in item order, skipping items at their
//   maximum (read at every visit) and dropping units when every item is full. A repeated item is
//   a programming error (std::invalid_argument) and nothing is distributed.
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "foundation/math/MathExtensions.h"
#include "platform/math/VectorInt.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/OrderedMap.h"

namespace Tolvane {

struct MathUtils {
    static int Repeat(int value, int count);
    static float PingPong(float value, int max);
    static float InverseLerpUnclamped(float a, float b, float x) { return (x - a) / (b - a); }
    static float StepSnap(float from, float to, float value, int steps);
    static int PositiveIntPow(int i, int p);
    static float GetNormalizedBellHeight(float topHeight, float x) {
        return topHeight - 4.0f * topHeight * (x - 0.5f) * (x - 0.5f);
    }
    static bool CalculateIdealCount(float availableSpace, float minSize, float maxSize, int defaultCount,
                                    int& count, float& size);
    static Engine::Vector2Int CalculateIdealCount(int elementCount, float minCRRatio, float maxCRRatio);
    static Engine::Vector2Int IndexToCoords(int i, int w);
    static int CoordsToIndex(int x, int y, int w);
    static int CoordsToIndex(const Engine::Vector2Int& v, int w) { return CoordsToIndex(v.x, v.y, w); }
    static int ToInt(float f, MathExtensions::ToIntType type);
    static Engine::Vector2Int ScaleCoords(const Engine::Vector2Int& coords, const Engine::Vector2Int& sizeFrom,
                                          const Engine::Vector2Int& sizeTo,
                                          MathExtensions::ToIntType toIntType = MathExtensions::ToIntType::Floored);
    static int ScaleIndex(int i, const Engine::Vector2Int& sizeFrom, const Engine::Vector2Int& sizeTo,
                          MathExtensions::ToIntType toIntType = MathExtensions::ToIntType::Floored);

    template <class T>
    static T GetNextEnum(T val) {
        if constexpr (std::is_enum_v<T>) {
            const std::vector<T> values = Engine::Enums::Values<T>();
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (values[i] == val) return values[(i + 1) % values.size()];
            }
        }
        return val;
    }

    template <class T>
    static Engine::OrderedMap<T, int> OrderedDistribute(const std::vector<T>& items, int count,
                                                        const std::function<int(const T&)>& getMaxCount = {}) {
        Engine::OrderedMap<T, int> shares;
        for (const T& item : items) {
            if (!shares.TryAdd(item, 0)) {
                throw std::invalid_argument("OrderedDistribute: an item appears more than once");
            }
        }
        while (count > 0 && !shares.Empty()) {
            bool gave = false;
            for (auto& [item, share] : shares) {
                if (count <= 0) break;
                if (getMaxCount && share >= getMaxCount(item)) continue;
                share += 1;
                count -= 1;
                gave = true;
            }
            if (!gave) break;
        }
        return shares;
    }
};

}  // namespace Tolvane
