/*
 * Turns a grid of column heights into one blocky mesh and puts it on a mesh filter and a collider.
 * GMGBuilder::Build looks for the hub first, has GMGMeshBuilder turn the heights into quads, then
 * hands the result to the hub. Inside the mesh builder, cells merge into regions, regions give the
 * tops and inner walls, and the border cells give the outer walls. Everything stays in cell units
 * until the last step centres and scales it. The hub's component refs must be filled by Setup or
 * GetComps before a mesh is set.
 */
#include "components/ground/GridMeshGround.h"

#include <algorithm>

#include "foundation/scene/ObjectExtensions.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/time/Time.h"

namespace Tolvane::GridMeshGround {

using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;
using Engine::Vector3Int;

namespace {
// CreateMesh repeats this text in its format string; the two must stay equal or IsMeshFromBuilder
// stops recognising built meshes.
constexpr const char* kTempPrefix = "gmg-temp-";
}

// Data

int GMGBuilder::Data::GetHeight(int x, int z) const {
    // A linear scan in which the first matching entry wins. The stored height is clamped again on
    // reading, so a change of gridSize.y after SetHeight still takes effect.
    for (const Vector3Int& cell : heights) {
        if (cell.x == x && cell.z == z) return std::clamp(cell.y, 0, std::max(0, gridSize.y));
    }
    return std::max(0, defaultHeight);
}

void GMGBuilder::Data::SetHeight(int x, int z, int h) {
    // Removing first keeps at most one entry per cell, which AreAllSlotsModified needs because it
    // counts entries. A negative h stops here and leaves the cell on the default.
    std::erase_if(heights, [x, z](const Vector3Int& cell) { return cell.x == x && cell.z == z; });
    if (h >= 0) heights.emplace_back(x, std::min(h, gridSize.y), z);
}

// The y of a Vector2Int cell is the grid's z. With farEnd the closing grid line counts too: for
// gridSize.x = 10, x = 10 passes only then, which suits corner points rather than cells.
bool GMGBuilder::Data::IsInGrid(const Vector2Int& cell, bool farEnd) const {
    const int extra = farEnd ? 1 : 0;
    return cell.x >= 0 && cell.y >= 0 && cell.x < gridSize.x + extra && cell.y < gridSize.z + extra;
}

bool GMGBuilder::Data::AreAllSlotsModified() const {
    return static_cast<int>(heights.size()) == gridSize.x * gridSize.z;
}

int GMGBuilder::Data::GetMaxHeight() const {
    const int fallback = std::max(0, defaultHeight);
    if (heights.empty()) return fallback;
    int max = heights.front().y;
    for (const Vector3Int& cell : heights) max = std::max(max, cell.y);
    // The default counts only while some cell still shows it. On a 10 by 10 grid with default 1, a
    // single stored 0 gives 1, while 100 stored zeros give 0.
    if (!AreAllSlotsModified()) max = std::max(max, fallback);
    return max;
}

Engine::Bounds GMGBuilder::Data::FlatTopBounds() const {
    return Engine::Bounds(Vector3(0.0f, static_cast<float>(gridSize.y), 0.0f),
                          Vector3(static_cast<float>(gridSize.x) * modelScale.x, 0.0f,
                                  static_cast<float>(gridSize.z) * modelScale.z));
}

// GMGBuilder

GMGHub* GMGBuilder::hub() {
    // Looked up on first use and again whenever the cached ref is empty.
    if (!hub_) hub_ = GetComponent<GMGHub>();
    return hub_.Get();
}

Engine::Render::MeshPtr GMGBuilder::CreateMesh() const {
    Engine::Render::MeshPtr mesh = GMGMeshBuilder::Build(data);
    mesh->SetName(Engine::Format("gmg-temp-{0}", Engine::Time::time()));
    return mesh;
}

Engine::Render::MeshPtr GMGBuilder::Build() {
    // The hub is checked before any mesh is made, so a builder without one returns null and does
    // no work.
    GMGHub* h = hub();
    if (!h) {
        Engine::Log::Info("No GMGHub", this);
        return nullptr;
    }
    Engine::Render::MeshPtr mesh = CreateMesh();
    h->SetMesh(mesh);
    return mesh;
}

bool GMGBuilder::IsMeshFromBuilder(const Engine::Render::Mesh* mesh) {
    // Searching backwards from position 0 can match only at the very start of the name, so this is
    // a prefix test. A null mesh gives false.
    return mesh && mesh->name().rfind(kTempPrefix, 0) == 0;
}

// GMGHub

void GMGHub::GetComps() {
    mf = GetComponentInChildren<Engine::Render::MeshFilter>(true);
    mr = GetComponentInChildren<Engine::Render::MeshRenderer>(true);
    mc = GetComponentInChildren<Engine::Physics::MeshCollider>(true);
    builder = GetComponentInChildren<GMGBuilder>(true);
}

void GMGHub::Setup() {
    GetComps();
    // The child objects are made only when all three components are missing; a hub that already
    // has one of them keeps its own layout.
    if (!mf && !mr && !mc) {
        Engine::Transform* root = ObjectExtensions::GetOrCreateChildTransform(transform(), "root");
        Engine::SceneObject* ground = ObjectExtensions::GetOrCreateChildTransform(root, "ground")->sceneObject();
        mf = ground->AddComponent<Engine::Render::MeshFilter>();
        mr = ground->AddComponent<Engine::Render::MeshRenderer>();
        mc = ground->AddComponent<Engine::Physics::MeshCollider>();
    }
    // The builder has to sit on the hub's own object, because GMGBuilder::hub() looks for the hub
    // beside itself.
    if (!GetComponent<GMGBuilder>()) builder = sceneObject()->AddComponent<GMGBuilder>();
}

void GMGHub::SetMesh(Engine::Render::MeshPtr m) {
    // A mesh made by the builder belongs to the ground: the replaced one is let go here; shared
    // pointers free it once nothing else holds it.
    if (Engine::Render::MeshFilter* filter = mf.Get()) filter->SetSharedMesh(m);
    if (Engine::Physics::MeshCollider* collider = mc.Get()) collider->sharedMesh = m;
}

// Regions and walls

std::vector<GMGMeshBuilder::Region> GMGMeshBuilder::GetRegions(const GMGBuilder::Data& data) {
    const int sx = std::max(0, data.gridSize.x);
    const int sz = std::max(0, data.gridSize.z);
    std::vector<int> height(static_cast<std::size_t>(sx * sz));
    std::vector<bool> taken(height.size(), false);
    // Row-major index with z running fastest: with sz = 10, cell (2, 3) is entry 23.
    const auto at = [sz](int x, int z) { return static_cast<std::size_t>(x * sz + z); };
    for (int x = 0; x < sx; ++x) {
        for (int z = 0; z < sz; ++z) height[at(x, z)] = data.GetHeight(x, z);
    }

    std::vector<Region> regions;
    for (int fx = 0; fx < sx; ++fx) {
        for (int fz = 0; fz < sz; ++fz) {
            // Cells absorbed by an earlier region are skipped, so each cell ends up in exactly one
            // region and the tops never overlap.
            if (taken[at(fx, fz)]) continue;
            const int h = height[at(fx, fz)];
            taken[at(fx, fz)] = true;
            int x0 = fx, x1 = fx, z0 = fz, z1 = fz;
            bool open[4] = {true, true, true, true};  // +x, -x, +z, -z
            // On an even 2 by 2 grid, the pass from (0, 0) takes column x = 1, fails at x = -1,
            // takes row z = 1 over both columns and fails at z = -1. The next pass closes +x and
            // +z, leaving one region from (0, 0) to (1, 1).
            while (open[0] || open[1] || open[2] || open[3]) {
                for (int d = 0; d < 4; ++d) {
                    if (!open[d]) continue;
                    const bool alongX = d < 2;
                    const int line = d == 0 ? x1 + 1 : d == 1 ? x0 - 1 : d == 2 ? z1 + 1 : z0 - 1;
                    // The span is read from the current bounds, so a step in one direction already
                    // covers what an earlier direction added in the same pass. That keeps the
                    // region a full rectangle.
                    const int from = alongX ? z0 : x0;
                    const int to = alongX ? z1 : x1;
                    bool fits = from <= to;
                    for (int i = from; fits && i <= to; ++i) {
                        const int cx = alongX ? line : i;
                        const int cz = alongX ? i : line;
                        // The bounds tests must come first, since at() would otherwise index
                        // outside the arrays.
                        fits = cx >= 0 && cz >= 0 && cx < sx && cz < sz && !taken[at(cx, cz)] && height[at(cx, cz)] == h;
                    }
                    if (!fits) {
                        // A closed direction needs no second try: the blocking cell stays blocked,
                        // and the span tested only gets longer.
                        open[d] = false;
                        continue;
                    }
                    // Cells are marked only after the whole line has passed, so a failed line
                    // leaves nothing taken.
                    for (int i = from; i <= to; ++i) taken[alongX ? at(line, i) : at(i, line)] = true;
                    if (d == 0) x1 = line;
                    if (d == 1) x0 = line;
                    if (d == 2) z1 = line;
                    if (d == 3) z0 = line;
                }
            }
            Region region;
            region.minSlot = Vector3Int(x0, h, z0);
            region.maxSlot = Vector3Int(x1, h, z1);
            region.hasOuterEdge = x0 == 0 || z0 == 0 || x1 == sx - 1 || z1 == sz - 1;
            regions.push_back(region);
        }
    }
    return regions;
}

// Compares every pair of regions once and makes a wall where they share a border. Take a with x 0
// to 3, z 0 to 9, height 1, and b with x 4 to 9, z 2 to 5, height 2. The boundary is x = 4, the
// overlap runs from z = 2 to 6, the wall rises from 1 to 2, and its normal is -x, towards a.
std::vector<GMGMeshBuilder::Edge> GMGMeshBuilder::GetRegionEdges(const std::vector<Region>& regions) {
    std::vector<Edge> edges;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        for (std::size_t j = i + 1; j < regions.size(); ++j) {
            const Region& a = regions[i];
            const Region& b = regions[j];
            if (a.height() == b.height()) continue;
            const Region& low = a.height() < b.height() ? a : b;
            const int lowH = std::min(a.height(), b.height());
            const int highH = std::max(a.height(), b.height());
            for (int axis = 0; axis < 2; ++axis) {
                const bool xAxis = axis == 0;
                const int aFirst = xAxis ? a.minSlot.x : a.minSlot.z;
                const int aLast = xAxis ? a.maxSlot.x : a.maxSlot.z;
                const int bFirst = xAxis ? b.minSlot.x : b.minSlot.z;
                const int bLast = xAxis ? b.maxSlot.x : b.maxSlot.z;
                int boundary;
                if (aLast + 1 == bFirst) {
                    boundary = bFirst;
                } else if (bLast + 1 == aFirst) {
                    boundary = aFirst;
                } else {
                    continue;
                }
                const int start = xAxis ? std::max(a.minSlot.z, b.minSlot.z) : std::max(a.minSlot.x, b.minSlot.x);
                // Slots are inclusive, so the last shared slot plus one gives the far grid line.
                const int end = (xAxis ? std::min(a.maxSlot.z, b.maxSlot.z) : std::min(a.maxSlot.x, b.maxSlot.x)) + 1;
                // Regions that touch only at a corner, or merely line up at a distance, have no
                // shared length and get no wall.
                if (start >= end) continue;
                const int lowFirst = xAxis ? low.minSlot.x : low.minSlot.z;
                const float side = lowFirst < boundary ? -1.0f : 1.0f;  // towards the lower region
                Edge edge;
                edge.r1 = a;
                edge.r2 = b;
                edge.alongZ = xAxis;
                edge.edgeMin = xAxis ? Vector3Int(boundary, lowH, start) : Vector3Int(start, lowH, boundary);
                edge.edgeMax = xAxis ? Vector3Int(boundary, highH, end) : Vector3Int(end, highH, boundary);
                edge.normal = xAxis ? Vector3(side, 0.0f, 0.0f) : Vector3(0.0f, 0.0f, side);
                edges.push_back(edge);
            }
        }
    }
    return edges;
}

std::vector<GMGMeshBuilder::Edge> GMGMeshBuilder::GetOuterEdges(const GMGBuilder::Data& data) {
    const int sx = data.gridSize.x;
    const int sz = data.gridSize.z;
    std::vector<Edge> edges;
    // side: the border line, its cells and its outward normal.
    const auto walk = [&](bool alongZ, int count, int line, int cellLine, const Vector3& normal) {
        int runStart = 0;
        for (int i = 1; i <= count; ++i) {
            const auto h = [&](int k) { return alongZ ? data.GetHeight(cellLine, k) : data.GetHeight(k, cellLine); };
            // A run goes on while heights match; i == count closes the last one without reading
            // past the border. Heights 1, 1, 2 give one wall from 0 to 2 of height 1 and one from
            // 2 to 3 of height 2.
            if (i < count && h(i) == h(runStart)) continue;
            Edge edge;
            edge.isOuterEdge = true;
            edge.alongZ = alongZ;
            const int height = h(runStart);
            edge.edgeMin = alongZ ? Vector3Int(line, 0, runStart) : Vector3Int(runStart, 0, line);
            edge.edgeMax = alongZ ? Vector3Int(line, height, i) : Vector3Int(i, height, line);
            edge.normal = normal;
            edges.push_back(edge);
            runStart = i;
        }
    };
    // Without this, a grid that is empty in one direction would still get walls along the other,
    // built from the default height.
    if (sx <= 0 || sz <= 0) return edges;
    walk(false, sx, 0, 0, Vector3(0.0f, 0.0f, -1.0f));
    walk(true, sz, 0, 0, Vector3(-1.0f, 0.0f, 0.0f));
    // On the far sides the border line lies one past the last row of cells, hence sz for the line
    // and sz - 1 for the heights.
    walk(false, sx, sz, sz - 1, Vector3(0.0f, 0.0f, 1.0f));
    walk(true, sz, sx, sx - 1, Vector3(1.0f, 0.0f, 0.0f));
    return edges;
}

void GMGMeshBuilder::QuickMesh::Add(const Quad& quad) {
    // Each quad brings its own four vertices, so neighbouring faces keep separate flat normals and
    // uvs. The second quad starts at base 4 and adds 4, 5, 6 and 4, 6, 7.
    const int base = static_cast<int>(verts.size());
    for (int i = 0; i < 4; ++i) {
        verts.push_back(quad.verts[i]);
        norms.push_back(quad.norms[i]);
        uvs.push_back(quad.uvs[i]);
    }
    tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

namespace {

// The corners must be given in order around the quad. If they wind the wrong way, swapping b and d
// reverses the loop and keeps the a to c diagonal. Build's top corners, for instance, give a
// downward cross product and are swapped.
GMGMeshBuilder::Quad MakeQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Vector3& normal, const Vector2& uv) {
    // Counter-clockwise seen from the side the normal points to.
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), normal) < 0.0f) std::swap(b, d);
    GMGMeshBuilder::Quad quad;
    const Vector3 corners[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        quad.verts[i] = corners[i];
        quad.norms[i] = normal;
        quad.uvs[i] = uv;
    }
    return quad;
}

GMGMeshBuilder::Quad WallQuad(const GMGMeshBuilder::Edge& edge, const Vector2& uv) {
    const Vector3 lo(static_cast<float>(edge.edgeMin.x), static_cast<float>(edge.edgeMin.y), static_cast<float>(edge.edgeMin.z));
    const Vector3 hi(static_cast<float>(edge.edgeMax.x), static_cast<float>(edge.edgeMax.y), static_cast<float>(edge.edgeMax.z));
    // A wall along z has the same x at both ends, and the other kind has the same z, so one
    // coordinate of hi is left out in each case.
    if (edge.alongZ) {
        return MakeQuad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, edge.normal, uv);
    }
    return MakeQuad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, edge.normal, uv);
}

}  // namespace

Engine::Render::MeshPtr GMGMeshBuilder::Build(const GMGBuilder::Data& data) {
    QuickMesh quick;
    const std::vector<Region> regions = GetRegions(data);
    for (const Region& region : regions) {
        const float h = static_cast<float>(region.height());
        // Height as a share of the grid's height, with a guard against dividing by zero. Height 1
        // of 2 gives t = 0.5 and u = 0.1 + 0.4 = 0.5.
        const float t = data.gridSize.y > 0 ? std::clamp(h / static_cast<float>(data.gridSize.y), 0.0f, 1.0f) : 0.0f;
        const float x0 = static_cast<float>(region.minSlot.x);
        const float z0 = static_cast<float>(region.minSlot.z);
        // maxSlot is the last cell inside the region, so its far side is one further: a region of
        // only cell 3 spans 3 to 4.
        const float x1 = static_cast<float>(region.maxSlot.x + 1);
        const float z1 = static_cast<float>(region.maxSlot.z + 1);
        // All four corners share one uv, so a face samples a single point of the texture and its
        // tint depends on height alone.
        quick.Add(MakeQuad({x0, h, z0}, {x1, h, z0}, {x1, h, z1}, {x0, h, z1}, Vector3::up(), {0.1f + 0.8f * t, 0.8f}));
    }
    for (const Edge& edge : GetRegionEdges(regions)) quick.Add(WallQuad(edge, {0.2f, 0.2f}));
    for (const Edge& edge : GetOuterEdges(data)) quick.Add(WallQuad(edge, {0.8f, 0.2f}));

    const Vector3 centre(static_cast<float>(data.gridSize.x) * 0.5f, 0.0f, static_cast<float>(data.gridSize.z) * 0.5f);
    // Done once tops and walls are all in, so they shift together: with 10 cells, x = 0 becomes -5
    // before scaling. The centre's y is 0, which leaves the base at height 0.
    for (Vector3& v : quick.verts) v = Vector3::Scale(v - centre, data.modelScale);

    auto mesh = std::make_shared<Engine::Render::Mesh>();
    mesh->SetVertices(std::move(quick.verts));
    mesh->SetNormals(std::move(quick.norms));
    mesh->SetUV(std::move(quick.uvs));
    mesh->SetTriangles(std::move(quick.tris));
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace Tolvane::GridMeshGround
