#pragma once
// Bresenham: the integer grid cells along a segment, as single-use lazy cursors (a reset throws
// std::logic_error).
//
// - SegmentCoordinates starts with `from`, ends with `to`, and each step moves to one of the
//   eight neighbouring cells.
// - SegmentCoordinatesAA gives the cells of the line and, beside them, the cells that share its
//   coverage (no intensities): from (0, 0) to (3, 1) it is (0, 0), (1, 0), (1, 1), (2, 0),
//   (2, 1), (3, 1).
// The arithmetic is integer (64-bit inside, so that spans across the whole int range cannot
// overflow), except the coverage width of the anti-aliased walk, the integer part of the
// segment's length taken in single precision.
#include "platform/math/VectorInt.h"
#include "platform/runtime/Enumerable.h"

namespace Tolvane {

struct Bresenham {
    static Engine::Enumerator<Engine::Vector2Int> SegmentCoordinates(Engine::Vector2Int from, Engine::Vector2Int to);
    static Engine::Enumerator<Engine::Vector2Int> SegmentCoordinatesAA(Engine::Vector2Int from, Engine::Vector2Int to);
};

}  // namespace Tolvane
