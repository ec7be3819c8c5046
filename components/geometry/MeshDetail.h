#pragma once
// Tolvane::MeshDetail: a coarse spatial index over one mesh for nearest-cell, nearby-vertex,
// nearby-triangle, closest-vertex and texture-coordinate queries.
//
// Building: the mesh's bounding box grown by one step (a tenth of its size per axis) on every side
// is cut into cells of one step (12 per axis for a normal mesh, 1 on an axis of zero extent). Each
// vertex used by a triangle lies in exactly one cell, listed once in its `indexes`; each triangle
// start (0, 3, 6, ...) is listed in every cell holding one of its vertices. Cells left without
// vertices or triangles are dropped; the rest keep grid order (x outermost, then y, then z).
// A vertex outside the grid (only possible for a box smaller than the mesh) is logged as
// "SPATIAL PROBLEM (i, j, k)" and left out.
//
// Queries use squared distances; a point's distance to a cell's box is 0 inside it.
// - GetNearbyIndexesSpatial / GetNearbyTriIndexesSpatial: the vertices, or the triangles whose
//   closest point, within radiusSqr of pos, over the cells within radiusSqr.
// - CalculateUVCoordinate(point, uv, radiusSqr = 0): in the nearest cell within radiusSqr (0: a
//   cell containing the point), the triangle nearest to the point (first on ties); uv is the
//   barycentric mix of its vertices' texture coordinates at the point's projection on its plane.
//   False and (0, 0) without such a cell or triangle. A degenerate triangle (no plane) is never
//   the nearest.
// - GetClosestPoint(from): the nearest vertex of the nearest cell (the search stays in that cell),
//   or `from` when there is none.
// - The closest point of a triangle to a point whose projection lies outside it is u·p1 + v·p2 +
//   w·p3 with each barycentric coordinate clamped to 0..1 on its own (not rescaled to a sum of 1):
//   a coarse answer that the queries accept.
// - Only cells holding vertices remain, so with the default radius a point inside a large triangle
//   but away from its corners' cells finds no cell; pass a radius to search further.
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

namespace Tolvane {

class MeshDetail {
public:
    static constexpr float SpatialStepRatio = 0.1f;

    struct Spatial {
        Engine::Bounds bounds;
        std::vector<int> indexes;
        std::vector<int> tris;

        Spatial() {
            indexes.reserve(4);
            tris.reserve(4);
        }
    };

    explicit MeshDetail(const Engine::Render::Mesh& mesh);

    std::vector<Engine::Vector3> verts;
    std::vector<int> tris;
    std::vector<Engine::Vector3> norms;
    std::vector<Engine::Vector2> uvs;
    std::vector<Spatial> spatials;

    std::set<int> GetNearbyIndexesSpatial(const Engine::Vector3& pos, float radiusSqr,
                                          const std::function<bool(int)>& except = nullptr) const;
    std::set<int> GetNearbyTriIndexesSpatial(const Engine::Vector3& pos, float radiusSqr) const;
    bool CalculateUVCoordinate(const Engine::Vector3& point, Engine::Vector2& uv, float radiusSqr = 0.0f) const;
    Engine::Vector3 GetClosestPoint(const Engine::Vector3& from) const;

    // Rebuilds the cells for a box (the constructor passes the mesh's own bounds).
    void CalculateSpatials(const Engine::Bounds& bounds);

private:
    struct Projection {
        Engine::Vector3 projectedPoint;
        Engine::Vector3 barycentricCoords;
        Engine::Vector3 closestPointInTri;
        float distanceSqr = 0.0f;
        bool degenerate = false;
    };

    std::vector<const Spatial*> GetNearbySpatials(const Engine::Vector3& pos, float radiusSqr, bool ordered) const;
    // No limit when withinRadiusSqr is absent or negative.
    const Spatial* GetNearestSpatial(const Engine::Vector3& pos, std::optional<float> withinRadiusSqr = std::nullopt) const;
    static Projection ProjectPointOnTriangle(const Engine::Vector3& point, const Engine::Vector3& p1,
                                             const Engine::Vector3& p2, const Engine::Vector3& p3);
    Projection ProjectOnTriangleAt(const Engine::Vector3& point, int triStart) const;
    Engine::Vector2 UVOf(int vertex) const;
};

}  // namespace Tolvane
