/*
 * Both walks run on demand: the setup derives spans, step directions and a running error, and each
 * pull of the cursor advances that state by at most one step along the segment. The plain walk
 * yields one cell per step. The other queues the cells of a step and hands them out one at a time,
 * computing the next step only when the queue is empty.
 */
#include "foundation/math/Bresenham.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

namespace Tolvane {

using Engine::Vector2Int;

namespace {

std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

Vector2Int Cell(std::int64_t x, std::int64_t y) { return {static_cast<int>(x), static_cast<int>(y)}; }

}  // namespace

Engine::Enumerator<Vector2Int> Bresenham::SegmentCoordinates(Vector2Int from, Vector2Int to) {
    struct State {
        std::int64_t dx, sx, dy, sy, err, x, y, toX, toY;
        bool done = false;
    };
    State s{};
    s.dx = Abs64(std::int64_t{to.x} - from.x);
    s.sx = from.x < to.x ? 1 : -1;
    // Keeping dy negative lets err start as the sum of both spans and lets one doubled error be
    // tested against dy and dx.
    s.dy = -Abs64(std::int64_t{to.y} - from.y);
    s.sy = from.y < to.y ? 1 : -1;
    s.err = s.dx + s.dy;
    s.x = from.x;
    s.y = from.y;
    s.toX = to.x;
    s.toY = to.y;
    return Engine::Enumerator<Vector2Int>([s]() mutable -> std::optional<Vector2Int> {
        if (s.done) return std::nullopt;
        const Vector2Int cell = Cell(s.x, s.y);
        if (s.x == s.toX && s.y == s.toY) {
            s.done = true;
            return cell;
        }
        // Taken once, before err changes, so both tests judge the same position; when both pass,
        // the step is diagonal. From (0, 0) to (3, 1) the values 4, 2, 6 give (0, 0), (1, 0), (2,
        // 1), (3, 1).
        const std::int64_t e2 = 2 * s.err;
        if (e2 >= s.dy) {
            s.err += s.dy;
            s.x += s.sx;
        }
        if (e2 <= s.dx) {
            s.err += s.dx;
            s.y += s.sy;
        }
        return cell;
    });
}

Engine::Enumerator<Vector2Int> Bresenham::SegmentCoordinatesAA(Vector2Int from, Vector2Int to) {
    struct State {
        std::int64_t dx, dy, sx, sy, err, ed, x, y, toX, toY;
        bool finished = false;
        // The cells of the current step not handed out yet: a step yields one to three.
        std::deque<Vector2Int> pending;
    };
    auto s = std::make_shared<State>();
    s->dx = Abs64(std::int64_t{to.x} - from.x);
    s->dy = Abs64(std::int64_t{to.y} - from.y);
    s->sx = from.x < to.x ? 1 : -1;
    s->sy = from.y < to.y ? 1 : -1;
    s->err = s->dx - s->dy;
    if (s->dx + s->dy == 0) {
        s->ed = 1;
    } else {
        const auto fdx = static_cast<float>(s->dx);
        const auto fdy = static_cast<float>(s->dy);
        s->ed = static_cast<std::int64_t>(std::sqrt(fdx * fdx + fdy * fdy));
    }
    s->x = from.x;
    s->y = from.y;
    s->toX = to.x;
    s->toY = to.y;
    return Engine::Enumerator<Vector2Int>([s]() -> std::optional<Vector2Int> {
        // After the last step is computed, the cells still queued are handed out before the cursor
        // ends.
        if (s->pending.empty() && !s->finished) {
            s->pending.push_back(Cell(s->x, s->y));
            const std::int64_t e2 = s->err;
            // The y branch needs the column from before the x branch moved it.
            const std::int64_t x2 = s->x;
            if (2 * e2 >= -s->dx) {
                if (s->x == s->toX) {
                    s->finished = true;
                } else {
                    // The neighbour in y joins only while the error is below the truncated length.
                    // From (0, 0) to (3, 1) that length is 3: at (0, 0) the sum 2 + 1 fails, at
                    // (1, 0) the sum 1 + 1 adds (1, 1).
                    if (e2 + s->dy < s->ed) s->pending.push_back(Cell(s->x, s->y + s->sy));
                    s->err -= s->dy;
                    s->x += s->sx;
                }
            }
            if (!s->finished && 2 * e2 <= s->dy) {
                if (s->y == s->toY) {
                    s->finished = true;
                } else {
                    if (s->dx - e2 < s->ed) s->pending.push_back(Cell(x2 + s->sx, s->y));
                    s->err += s->dx;
                    s->y += s->sy;
                }
            }
        }
        if (s->pending.empty()) return std::nullopt;
        const Vector2Int cell = s->pending.front();
        s->pending.pop_front();
        return cell;
    });
}

}  // namespace Tolvane
