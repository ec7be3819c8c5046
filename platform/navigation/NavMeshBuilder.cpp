/*
 * Turns boxes and triangle meshes into a single-tile Detour navigation mesh by way of Recast. The
 * sources are gathered as world-space triangles, voxelised, filtered, shrunk by the agent's
 * radius, split into regions and traced into polygons, which are then packed into Detour's format.
 * Each stage reads what the one before it produced, so their order is fixed. NavMeshData owns the
 * finished mesh; an update swaps it in only once it is complete and raises the version, by which
 * the navigation system notices that its queries are out of date.
 */
#include <Recast.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/navigation/NavMesh.h"

namespace Engine::Navigation {

namespace {

// Detour's default query filter passes a polygon only if it has a flag set, so a polygon left at 0
// is neither found nor crossed.
constexpr unsigned short kWalkFlag = 1;

// Triangle soup shared by all sources: three floats per vertex, three indices per triangle and one
// area per triangle. The areas must stay in step with the triangles, since Build takes
// areas.size() as the triangle count.
struct Geometry {
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;

    void Add(const Vector3& v) {
        vertices.push_back(v.x);
        vertices.push_back(v.y);
        vertices.push_back(v.z);
    }
    int count() const { return static_cast<int>(vertices.size() / 3); }
};

// Area 1 means not walkable. For the others, 0 becomes 63, 3 becomes 4, and 62 or more is clamped
// to 63, which it then shares with area 0.
unsigned char RecastArea(int area) {
    if (area == 1) return RC_NULL_AREA;
    // Recast keeps area ids below RC_WALKABLE_AREA (63); 0 is its null area, so ours move up by one.
    return static_cast<unsigned char>(std::clamp(area == 0 ? RC_WALKABLE_AREA : area + 1, 2, static_cast<int>(RC_WALKABLE_AREA)));
}

void AddBox(Geometry& g, const NavMeshBuildSource& s) {
    const int base = g.count();
    const Vector3 h = s.size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: 1 for +x, 2 for +y, 4 for +z. Corner 5 (binary 101) is
        // therefore (+x, -y, +z), and the face table relies on this numbering.
        g.Add(s.transform.MultiplyPoint3x4({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z}));
    }
    // Counter-clockwise seen from outside, as Recast reads upward faces.
    static const int faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4}, {0, 4, 6}, {0, 6, 2},
                                     {1, 3, 7}, {1, 7, 5}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
    for (const auto& f : faces) {
        for (int k = 0; k < 3; ++k) g.triangles.push_back(base + f[k]);
        g.areas.push_back(RecastArea(s.area));
    }
}

void AddMesh(Geometry& g, const NavMeshBuildSource& s) {
    if (!s.sourceObject) return;
    // Taken before the vertices are added, because a mesh's indices count from its own first
    // vertex: after one box, base is 8 and the mesh's index 2 becomes 10.
    const int base = g.count();
    for (const Vector3& v : s.sourceObject->vertices()) g.Add(s.transform.MultiplyPoint3x4(v));
    const std::vector<int> tris = s.sourceObject->AllTriangles();
    // Leftover indices that do not fill a triangle are dropped: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        for (int k = 0; k < 3; ++k) g.triangles.push_back(base + tris[i + static_cast<std::size_t>(k)]);
        g.areas.push_back(RecastArea(s.area));
    }
}

// Frees a Recast object on every way out of Build, including its many early returns. Copying is
// deleted because two owners would free the same pointer twice.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p;
    explicit Owned(T* ptr) : p(ptr) {}
    ~Owned() { Free(p); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
};

// Builds a single-tile Detour mesh, or null.
dtNavMesh* Build(const NavMeshBuildSettings& st, const std::vector<NavMeshBuildSource>& sources, const Bounds& bounds,
                 int& polygons) {
    Geometry g;
    for (const auto& s : sources) {
        if (s.shape == NavMeshBuildSourceShape::Box) {
            AddBox(g, s);
        } else {
            AddMesh(g, s);
        }
    }
    if (g.triangles.empty()) return nullptr;

    rcConfig cfg{};
    // Without an explicit voxel size a cell is a third of the agent's radius; the floor of 0.01
    // keeps a zero radius from giving a zero cell, by which everything below is divided.
    cfg.cs = st.voxelSize > 0.0f ? st.voxelSize : std::max(0.01f, st.agentRadius / 3.0f);
    cfg.ch = cfg.cs * 0.5f;
    cfg.walkableSlopeAngle = st.agentSlope;
    // Converted to voxels and rounded to the strict side, height and radius up, climb down. With
    // cs 0.25 and ch 0.125, a height of 2.0 gives 16, a climb of 0.4 gives 3 (from 3.2) and a
    // radius of 0.6 gives 3 (from 2.4).
    cfg.walkableHeight = static_cast<int>(std::ceil(st.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(st.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(st.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes count cells, not world units: at a cell size of 0.25, 64 cells cover 4 square
    // units.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    const Vector3 lo = bounds.min();
    const Vector3 hi = bounds.max();
    const float bmin[3] = {lo.x, lo.y, lo.z};
    const float bmax[3] = {hi.x, hi.y, hi.z};
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    // Width counts cells along x and height along z. Bounds thinner than half a cell on either
    // axis round to 0 and end the build.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) return nullptr;

    rcContext ctx(false);
    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return nullptr;
    // Steep faces are not walkable whatever their source's area.
    const int nt = static_cast<int>(g.areas.size());
    // The slope test writes into an array of its own, because it marks passing triangles with one
    // fixed area and would overwrite the sources' areas.
    std::vector<unsigned char> slopeOk(g.areas.size(), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(), g.count(), g.triangles.data(), nt, slopeOk.data());
    for (std::size_t i = 0; i < g.areas.size(); ++i) {
        if (slopeOk[i] == RC_NULL_AREA) g.areas[i] = RC_NULL_AREA;
    }
    if (!rcRasterizeTriangles(&ctx, g.vertices.data(), g.count(), g.triangles.data(), g.areas.data(), nt, *solid.p,
                              cfg.walkableClimb)) {
        return nullptr;
    }
    // This filter can make spans walkable, while the next two only clear them. It runs first so
    // that it cannot bring back a ledge they have ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.p);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.p);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p, *chf.p)) return nullptr;
    // Pulls the walkable area in from walls and edges by the agent's radius, so that paths can
    // treat the agent as a point. It must come before the regions are formed from that area.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p)) return nullptr;
    // rcBuildRegions grows its regions from this distance field and needs it built first.
    if (!rcBuildDistanceField(&ctx, *chf.p)) return nullptr;
    if (!rcBuildRegions(&ctx, *chf.p, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours.p)) return nullptr;
    Owned<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
    if (!rcBuildPolyMesh(&ctx, *contours.p, cfg.maxVertsPerPoly, *poly.p)) return nullptr;
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!rcBuildPolyMeshDetail(&ctx, *poly.p, *chf.p, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail.p)) {
        return nullptr;
    }
    if (poly.p->npolys == 0) return nullptr;
    // Recast leaves the polygon flags for its caller to fill in.
    for (int i = 0; i < poly.p->npolys; ++i) poly.p->flags[i] = poly.p->areas[i] != RC_NULL_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = poly.p->verts;
    params.vertCount = poly.p->nverts;
    params.polys = poly.p->polys;
    params.polyAreas = poly.p->areas;
    params.polyFlags = poly.p->flags;
    params.polyCount = poly.p->npolys;
    params.nvp = poly.p->nvp;
    params.detailMeshes = detail.p->meshes;
    params.detailVerts = detail.p->verts;
    params.detailVertsCount = detail.p->nverts;
    params.detailTris = detail.p->tris;
    params.detailTriCount = detail.p->ntris;
    // Detour takes these three in world units, unlike the voxel counts in cfg.
    params.walkableHeight = st.agentHeight;
    params.walkableRadius = st.agentRadius;
    params.walkableClimb = st.agentClimb;
    rcVcopy(params.bmin, poly.p->bmin);
    rcVcopy(params.bmax, poly.p->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;
    dtNavMesh* mesh = dtAllocNavMesh();
    // Once init succeeds, DT_TILE_FREE_DATA makes the mesh free the buffer; until then it belongs
    // to this function.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        return nullptr;
    }
    polygons = poly.p->npolys;
    return mesh;
}

}  // namespace

NavMeshData::NavMeshData() = default;
NavMeshData::~NavMeshData() { dtFreeNavMesh(mesh_); }

// Shifts the bounds by position before building, so a local centre of (1, 0, 0) at position (10,
// 0, 0) becomes (11, 0, 0). The sources are not shifted: their own transforms must already place
// them in the world. Returns null if nothing walkable results.
std::shared_ptr<NavMeshData> NavMeshBuilder::BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                              const std::vector<NavMeshBuildSource>& sources,
                                                              const Bounds& localBounds, const Vector3& position,
                                                              const Quaternion&) {
    auto data = std::make_shared<NavMeshData>();
    const Bounds world(localBounds.center + position, localBounds.size());
    if (!UpdateNavMeshData(*data, settings, sources, world)) return nullptr;
    return data;
}

// Uses the bounds as given, with no shift. When the build fails, the data keeps its old mesh,
// settings and version.
bool NavMeshBuilder::UpdateNavMeshData(NavMeshData& data, const NavMeshBuildSettings& settings,
                                       const std::vector<NavMeshBuildSource>& sources, const Bounds& localBounds) {
    int polygons = 0;
    dtNavMesh* mesh = Build(settings, sources, localBounds, polygons);
    if (!mesh) return false;
    // From here on, queries and crowds made over the old mesh point at freed memory; the raised
    // version is what tells the navigation system to rebuild them before use.
    dtFreeNavMesh(data.mesh_);
    data.mesh_ = mesh;
    data.bounds_ = localBounds;
    data.settings_ = settings;
    data.polygons_ = polygons;
    ++data.version_;
    return true;
}

// There is no table of agent types: each id gets the default settings with the id filled in.
NavMeshBuildSettings NavMesh::GetSettingsByID(int agentTypeID) {
    NavMeshBuildSettings settings;
    settings.agentTypeID = agentTypeID;
    return settings;
}

}  // namespace Engine::Navigation
