/*
 * Sorts a mesh's vertices and triangles into a grid of boxes so that proximity queries test a few
 * cells instead of the whole mesh. The constructor copies the mesh arrays and CalculateSpatials
 * fills the cells, which must happen before a query can find anything. Queries first pick cells by
 * their distance to the point, then test the vertices or triangles listed there exactly. Cells
 * hold positions into verts and tris, so those arrays and the cells have to change together.
 */
#include "components/geometry/MeshDetail.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "foundation/math/MathExtensions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"

namespace Tolvane {

using Engine::Bounds;
using Engine::Vector2;
using Engine::Vector3;

namespace {

float Axis(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

}  // namespace

MeshDetail::MeshDetail(const Engine::Render::Mesh& mesh)
    : verts(mesh.vertices()), tris(mesh.AllTriangles()), norms(mesh.normals()), uvs(mesh.uv()) {
    // The mesh's stored bounds are kept only when there are no vertices to measure.
    Bounds bounds = mesh.bounds();
    // Starting from a zero-size box at the first vertex keeps the origin out unless the mesh
    // reaches it.
    if (!verts.empty()) {
        // The mesh's own box, whether or not its bounds were recalculated after the last change.
        bounds = Bounds(verts.front(), Vector3::zero());
        for (const Vector3& v : verts) bounds.Encapsulate(v);
    }
    CalculateSpatials(bounds);
}

// Builds the full grid first, so that a cell coordinate leads straight to a position in spatials,
// then files vertices and triangles. Pruning comes last because erasing shifts the positions that
// grid and vertexCell hold. A rebuild also invalidates cell pointers obtained earlier.
void MeshDetail::CalculateSpatials(const Bounds& bounds) {
    spatials.clear();
    // An axis running from 0 to 10 has step 1 and grows to -1..11, giving 12 cells. The margin
    // keeps a vertex on the upper face inside: 10 lands in cell 11, the last one, where an ungrown
    // box would put it one past the end.
    const Vector3 step = bounds.size() * SpatialStepRatio;
    const Vector3 grownMin = bounds.min() - step;
    const Vector3 grownMax = bounds.max() + step;
    const Bounds grown(0.5f * (grownMin + grownMax), grownMax - grownMin);
    const Vector3 grownSize = grownMax - grownMin;

    int count[3];
    for (int a = 0; a < 3; ++a) {
        // A flat axis has step 0. It gets one cell here and coordinate 0 below, which avoids
        // dividing by zero.
        const float s = Axis(step, a);
        // A small tolerance keeps 1.2 / 0.1 at the 12 cells it stands for despite float rounding.
        count[a] = s > 0.0f ? std::max(1, static_cast<int>(std::ceil(Axis(grownSize, a) / s - 1e-4f))) : 1;
    }

    std::vector<int> grid(static_cast<std::size_t>(count[0] * count[1] * count[2]), -1);
    // Flattens the coordinates with z running fastest: in a 12 by 12 by 12 grid, (1, 2, 3) is (1 *
    // 12 + 2) * 12 + 3 = 171.
    auto cellAt = [&](int i, int j, int k) -> int& {
        return grid[static_cast<std::size_t>((i * count[1] + j) * count[2] + k)];
    };
    spatials.reserve(grid.size());
    for (int i = 0; i < count[0]; ++i) {
        for (int j = 0; j < count[1]; ++j) {
            for (int k = 0; k < count[2]; ++k) {
                const Vector3 corner = MathExtensions::InnerLerp(
                    grown, static_cast<float>(i) / static_cast<float>(count[0]),
                    static_cast<float>(j) / static_cast<float>(count[1]),
                    static_cast<float>(k) / static_cast<float>(count[2]));
                Spatial cell;
                // Bounds takes a centre and a size, so the cell's low corner is moved up by half a
                // step.
                cell.bounds = Bounds(corner + step * 0.5f, step);
                cellAt(i, j, k) = static_cast<int>(spatials.size());
                spatials.push_back(std::move(cell));
            }
        }
    }

    // Each vertex's cell, found once, so building stays linear in the triangle count.
    std::vector<int> vertexCell(verts.size(), -2);
    // An incomplete triple at the end is ignored: seven indexes give the starts 0 and 3.
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        std::vector<int> cells;
        for (std::size_t corner = 0; corner < 3; ++corner) {
            const int v = tris[t + corner];
            if (v < 0 || static_cast<std::size_t>(v) >= verts.size()) continue;
            // An entry is -2 until first needed, -1 for a vertex outside the grid, and otherwise
            // the position of its cell. Resolving it once also stops a vertex shared by several
            // triangles from being listed or logged repeatedly.
            int& known = vertexCell[static_cast<std::size_t>(v)];
            if (known == -2) {
                int coord[3];
                bool inside = true;
                for (int a = 0; a < 3; ++a) {
                    const float s = Axis(step, a);
                    coord[a] = s > 0.0f
                                   ? static_cast<int>(std::floor((Axis(verts[static_cast<std::size_t>(v)], a) -
                                                                  Axis(grownMin, a)) / s))
                                   : 0;
                    inside = inside && coord[a] >= 0 && coord[a] < count[a];
                }
                if (!inside) {
                    known = -1;
                    Engine::Log::Error(Engine::Format("SPATIAL PROBLEM {0}",
                                                      fmt::format("({}, {}, {})", coord[0], coord[1], coord[2])));
                } else {
                    known = cellAt(coord[0], coord[1], coord[2]);
                    spatials[static_cast<std::size_t>(known)].indexes.push_back(v);
                }
            }
            // A triangle with two or three corners in one cell must be listed there once; with at
            // most three entries, a linear search is enough.
            if (known >= 0 && std::find(cells.begin(), cells.end(), known) == cells.end()) cells.push_back(known);
        }
        for (int cell : cells) spatials[static_cast<std::size_t>(cell)].tris.push_back(static_cast<int>(t));
    }

    std::erase_if(spatials, [](const Spatial& s) { return s.indexes.empty() || s.tris.empty(); });
}

// Distances are stored beside the cells so that sorting need not compute them again, and the
// stable sort leaves equally distant cells in grid order. The pointers refer into spatials and
// last only until it changes.
std::vector<const MeshDetail::Spatial*> MeshDetail::GetNearbySpatials(const Vector3& pos, float radiusSqr,
                                                                      bool ordered) const {
    std::vector<std::pair<float, const Spatial*>> found;
    for (const Spatial& s : spatials) {
        const float d = s.bounds.SqrDistance(pos);
        if (d <= radiusSqr) found.emplace_back(d, &s);
    }
    if (ordered) {
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    std::vector<const Spatial*> result;
    result.reserve(found.size());
    for (const auto& entry : found) result.push_back(entry.second);
    return result;
}

const MeshDetail::Spatial* MeshDetail::GetNearestSpatial(const Vector3& pos, std::optional<float> withinRadiusSqr) const {
    const Spatial* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    const bool limited = withinRadiusSqr && *withinRadiusSqr >= 0.0f;
    for (const Spatial& s : spatials) {
        const float d = s.bounds.SqrDistance(pos);
        if (limited && d > *withinRadiusSqr) continue;
        // The strict comparison keeps the earlier cell on a tie, for example when the point lies
        // on a face shared by two cells.
        if (!best || d < bestDistance) {
            best = &s;
            bestDistance = d;
        }
    }
    return best;
}

// A cell within the radius can still hold vertices beyond it, so each vertex is measured again.
// The except callback receives a vertex index and is asked before the distance test; returning
// true leaves that vertex out.
std::set<int> MeshDetail::GetNearbyIndexesSpatial(const Vector3& pos, float radiusSqr,
                                                  const std::function<bool(int)>& except) const {
    std::set<int> result;
    for (const Spatial* s : GetNearbySpatials(pos, radiusSqr, false)) {
        for (int index : s->indexes) {
            if (except && except(index)) continue;
            if ((verts[static_cast<std::size_t>(index)] - pos).sqrMagnitude() <= radiusSqr) result.insert(index);
        }
    }
    return result;
}

// The results are start positions in tris, so 6 means the third triangle. A triangle listed in
// several nearby cells is tested once per cell, and the set merges the repeats.
std::set<int> MeshDetail::GetNearbyTriIndexesSpatial(const Vector3& pos, float radiusSqr) const {
    std::set<int> result;
    for (const Spatial* s : GetNearbySpatials(pos, radiusSqr, false)) {
        for (int start : s->tris) {
            const Projection p = ProjectOnTriangleAt(pos, start);
            if (!p.degenerate && p.distanceSqr <= radiusSqr) result.insert(start);
        }
    }
    return result;
}

// Drops the point onto the triangle's plane, then solves for its barycentric weights from dot
// products of the edges. For corners (0,0,0), (4,0,0), (0,4,0) and point (1,1,3), the projection
// is (1,1,0), the weights are 0.5, 0.25, 0.25 and the squared distance is 9.
MeshDetail::Projection MeshDetail::ProjectPointOnTriangle(const Vector3& point, const Vector3& p1, const Vector3& p2,
                                                          const Vector3& p3) {
    Projection result;
    const Vector3 e1 = p2 - p1;
    const Vector3 e2 = p3 - p1;
    const Vector3 normal = Vector3::Cross(e1, e2);
    const float normalSqr = normal.sqrMagnitude();
    // Dividing by the squared length makes up for the normal not being of unit length.
    result.projectedPoint = normalSqr > 0.0f ? point - normal * (Vector3::Dot(point - p1, normal) / normalSqr) : point;

    const Vector3 d = result.projectedPoint - p1;
    const float d00 = Vector3::Dot(e1, e1);
    const float d01 = Vector3::Dot(e1, e2);
    const float d11 = Vector3::Dot(e2, e2);
    const float d20 = Vector3::Dot(d, e1);
    const float d21 = Vector3::Dot(d, e2);
    const float denominator = d00 * d11 - d01 * d01;
    // Zero means the corners coincide or lie on one line, so no weights exist. Callers test the
    // flag as well, since an infinite distance alone would still pass an infinite radius.
    if (denominator == 0.0f) {
        result.degenerate = true;
        result.distanceSqr = std::numeric_limits<float>::infinity();
        return result;
    }
    const float v = (d11 * d20 - d01 * d21) / denominator;
    const float w = (d00 * d21 - d01 * d20) / denominator;
    const float u = 1.0f - v - w;
    result.barycentricCoords = Vector3(u, v, w);
    if (u >= 0.0f && v >= 0.0f && w >= 0.0f) {
        result.closestPointInTri = result.projectedPoint;
    } else {
        // Each coordinate clamped on its own, not rescaled to a sum of 1: a coarse point the queries accept.
        const Vector3 c = MathExtensions::Clamp(result.barycentricCoords, Vector3::zero(), Vector3::one());
        // Weights (-0.5, 1.25, 0.25) become (0, 1, 0.25): p1 adds nothing, p2 counts fully and p3
        // by a quarter.
        result.closestPointInTri = p1 * c.x + p2 * c.y + p3 * c.z;
    }
    result.distanceSqr = (point - result.closestPointInTri).sqrMagnitude();
    return result;
}

MeshDetail::Projection MeshDetail::ProjectOnTriangleAt(const Vector3& point, int triStart) const {
    const auto at = [&](int corner) { return verts[static_cast<std::size_t>(tris[static_cast<std::size_t>(triStart + corner)])]; };
    return ProjectPointOnTriangle(point, at(0), at(1), at(2));
}

// A vertex without a stored coordinate contributes (0, 0), so meshes with few or no texture
// coordinates still get an answer. A negative index turns into a huge unsigned value and ends up
// here too.
Vector2 MeshDetail::UVOf(int vertex) const {
    return static_cast<std::size_t>(vertex) < uvs.size() ? uvs[static_cast<std::size_t>(vertex)] : Vector2::zero();
}

// Clearing uv first leaves it at (0, 0) on each failing return. The weights used at the end are
// the unclamped ones, so a projection beyond the triangle extrapolates and may give coordinates
// outside those of its corners.
bool MeshDetail::CalculateUVCoordinate(const Vector3& point, Vector2& uv, float radiusSqr) const {
    uv = Vector2::zero();
    const Spatial* cell = GetNearestSpatial(point, radiusSqr);
    if (!cell) return false;
    int bestStart = -1;
    Projection best;
    for (int start : cell->tris) {
        const Projection p = ProjectOnTriangleAt(point, start);
        if (p.degenerate) continue;
        if (bestStart < 0 || p.distanceSqr < best.distanceSqr) {
            bestStart = start;
            best = p;
        }
    }
    if (bestStart < 0) return false;
    const auto index = [&](int corner) { return tris[static_cast<std::size_t>(bestStart + corner)]; };
    const Vector3& b = best.barycentricCoords;
    uv = UVOf(index(0)) * b.x + UVOf(index(1)) * b.y + UVOf(index(2)) * b.z;
    return true;
}

Vector3 MeshDetail::GetClosestPoint(const Vector3& from) const {
    const Spatial* cell = GetNearestSpatial(from);
    if (!cell || cell->indexes.empty()) return from;
    const Vector3* best = nullptr;
    float bestDistance = 0.0f;
    for (int index : cell->indexes) {
        const Vector3& v = verts[static_cast<std::size_t>(index)];
        const float d = (v - from).sqrMagnitude();
        // Taking the first vertex unconditionally guarantees that best is set before it is
        // dereferenced, as the index list is not empty here.
        if (!best || d < bestDistance) {
            best = &v;
            bestDistance = d;
        }
    }
    return *best;
}

}  // namespace Tolvane
