/*
 * Checks an index that sorts a mesh's vertices and triangles into box-shaped cells and answers
 * questions about the closest vertex, nearby vertices and triangles, and the texture coordinate at
 * a point. A triangle is identified by the position of its first corner in the triangle list, so
 * the second one is 3 and the third is 6. The meshes are small enough to work out by hand, and
 * each is shaped around one case, such as a flat axis, a shared vertex, a cell border or a
 * triangle without area.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "components/geometry/MeshDetail.h"
#include "tests/support/LogCapture.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Tolvane::MeshDetail;

// Vertices go in before the triangles that index them, and the bounds are calculated last from the
// finished vertices. Left out, the texture coordinates are empty.
Engine::Render::Mesh MakeMesh(std::vector<Vector3> verts, std::vector<int> tris, std::vector<Vector2> uvs = {}) {
    Engine::Render::Mesh mesh;
    mesh.SetVertices(std::move(verts));
    mesh.SetUV(std::move(uvs));
    mesh.SetTriangles(std::move(tris));
    mesh.RecalculateBounds();
    return mesh;
}

// The cell listing a vertex; null when none does.
const MeshDetail::Spatial* CellOf(const MeshDetail& detail, int vertex) {
    // The result points into detail and is valid only while detail lives. If a vertex were listed
    // twice, the first cell would be returned, so uniqueness is checked separately where it
    // matters.
    for (const auto& cell : detail.spatials) {
        for (int index : cell.indexes) {
            if (index == vertex) return &cell;
        }
    }
    return nullptr;
}

TEST(MeshDetail, ASingleTriangleKeepsOnlyTheCellsOfItsVertices) {
    const MeshDetail detail(MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}, {{0, 0}, {1, 0}, {0, 1}}));
    // The three corners lie in three different cells, and cells that hold no vertex are not kept.
    ASSERT_EQ(detail.spatials.size(), 3u);
    for (int v = 0; v < 3; ++v) {
        const MeshDetail::Spatial* cell = CellOf(detail, v);
        ASSERT_NE(cell, nullptr) << v;
        EXPECT_EQ(cell->indexes, std::vector<int>{v});
        EXPECT_EQ(cell->tris, std::vector<int>{0});
        EXPECT_TRUE(cell->bounds.Contains(detail.verts[static_cast<std::size_t>(v)]));
        // A tenth of the mesh's size per axis; the flat axis has no extent.
        EXPECT_NEAR(cell->bounds.size().x, 0.1f, 1e-6f);
        EXPECT_EQ(cell->bounds.size().y, 0.0f);
    }

    Vector2 uv;
    // Within reach of the first vertex's cell, the texture coordinate is interpolated at the point.
    EXPECT_TRUE(detail.CalculateUVCoordinate({0.25f, 0.0f, 0.25f}, uv, 1.0f));
    // The point has weights 0.5, 0.25 and 0.25 for the three corners, so the interpolated
    // coordinate is (0.25, 0.25).
    EXPECT_NEAR(uv.x, 0.25f, 1e-5f);
    EXPECT_NEAR(uv.y, 0.25f, 1e-5f);
    EXPECT_EQ(detail.GetNearbyTriIndexesSpatial({0.2f, 0.5f, 0.2f}, 0.3f), std::set<int>{0});
    EXPECT_TRUE(detail.GetNearbyTriIndexesSpatial({0.2f, 0.5f, 0.2f}, 0.2f).empty());
}

TEST(MeshDetail, AFlatMeshHasOneLayerHoldingEveryVertexOnce) {
    // A 3 x 3 vertex sheet at height 2 made of eight triangles.
    std::vector<Vector3> verts;
    // Vertices are numbered x * 3 + z, which puts the centre of the sheet at index 4.
    for (int x = 0; x < 3; ++x) {
        for (int z = 0; z < 3; ++z) verts.emplace_back(static_cast<float>(x), 2.0f, static_cast<float>(z));
    }
    std::vector<int> tris;
    for (int x = 0; x < 2; ++x) {
        for (int z = 0; z < 2; ++z) {
            const int a = x * 3 + z;
            // Two triangles per square. For a = 0 they are 0, 3, 1 and 1, 3, 4, sharing the
            // diagonal from 1 to 3.
            tris.insert(tris.end(), {a, a + 3, a + 1, a + 1, a + 3, a + 4});
        }
    }
    const MeshDetail detail(MakeMesh(verts, tris));
    std::vector<int> seen;
    for (const auto& cell : detail.spatials) {
        EXPECT_EQ(cell.bounds.center.y, 2.0f);
        EXPECT_EQ(cell.bounds.size().y, 0.0f);
        seen.insert(seen.end(), cell.indexes.begin(), cell.indexes.end());
    }
    std::sort(seen.begin(), seen.end());
    std::vector<int> all(9);
    std::iota(all.begin(), all.end(), 0);
    // The sorted list has to be exactly 0 to 8, so both a missing vertex and one listed in two
    // cells would fail.
    EXPECT_EQ(seen, all);

    // The four direct neighbours are 1 unit away and fall within 1.01; the diagonal ones at about
    // 1.41 do not.
    EXPECT_EQ(detail.GetNearbyIndexesSpatial({1.0f, 2.0f, 1.0f}, 1.01f), (std::set<int>{1, 3, 4, 5, 7}));
    // The predicate names vertices to leave out: returning true for 4 removes the centre from the
    // result.
    EXPECT_EQ(detail.GetNearbyIndexesSpatial({1.0f, 2.0f, 1.0f}, 1.01f, [](int v) { return v == 4; }),
              (std::set<int>{1, 3, 5, 7}));
    EXPECT_EQ(detail.GetClosestPoint({1.9f, 2.5f, 0.1f}), Vector3(2.0f, 2.0f, 0.0f));
}

TEST(MeshDetail, AFarQueryPointFindsNothingWithTheDefaultRadius) {
    const MeshDetail detail(MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}, {{0, 0}, {1, 0}, {0, 1}}));
    // Starts with a value that could not be mistaken for a result, so the zeros below show that a
    // failed query still writes its output.
    Vector2 uv(7.0f, 7.0f);
    EXPECT_FALSE(detail.CalculateUVCoordinate({50.0f, 50.0f, 50.0f}, uv));
    EXPECT_EQ(uv, Vector2(0.0f, 0.0f));
    // Without a limit the nearest cell still answers the closest vertex.
    EXPECT_EQ(detail.GetClosestPoint({50.0f, 0.0f, 0.0f}), Vector3(1.0f, 0.0f, 0.0f));
    // Without vertices there is nothing to choose from, and the query point itself comes back.
    EXPECT_EQ(MeshDetail(Engine::Render::Mesh()).GetClosestPoint({3.0f, 4.0f, 5.0f}), Vector3(3.0f, 4.0f, 5.0f));
}

TEST(MeshDetail, ASharedVertexIsListedOnceWithEveryTriangleUsingIt) {
    const MeshDetail detail(MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}},
                                     {0, 1, 2, 0, 2, 3, 0, 3, 4}));
    const MeshDetail::Spatial* centre = CellOf(detail, 0);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(std::count(centre->indexes.begin(), centre->indexes.end(), 0), 1);
    // Vertex 0 is a corner of all three triangles, so its cell lists each of them by its first
    // position.
    EXPECT_EQ(centre->tris, (std::vector<int>{0, 3, 6}));
    std::size_t listed = 0;
    for (const auto& cell : detail.spatials) listed += cell.indexes.size();
    // Five vertices and five listings in total, so sharing triangles does not duplicate a vertex.
    EXPECT_EQ(listed, 5u);
}

TEST(MeshDetail, AVertexOnACellBorderBelongsToTheUpperCell) {
    // 0..10 on x and z: one-unit steps from -1, so x = 4 lies on the border between [3, 4] and [4, 5].
    const MeshDetail detail(MakeMesh({{0, 0, 0}, {10, 0, 0}, {4, 0, 10}, {4, 0, 4}}, {0, 1, 2, 0, 3, 1}));
    const MeshDetail::Spatial* cell = CellOf(detail, 3);
    ASSERT_NE(cell, nullptr);
    EXPECT_NEAR(cell->bounds.min().x, 4.0f, 1e-5f);
    EXPECT_NEAR(cell->bounds.min().z, 4.0f, 1e-5f);
    // The first triangle also covers the point (4, 4), but none of its corners lies in this cell.
    // Triangles are listed by their corners, not by the area they cross.
    EXPECT_EQ(cell->tris, std::vector<int>{3});
}

TEST(MeshDetail, ADegenerateTriangleIsNeverTheNearest) {
    TestSupport::LogCapture logs;
    // The first triangle has three points on one line; the second is real.
    const MeshDetail detail(MakeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}},
                                     {0, 1, 2, 0, 1, 3}, {{0, 0}, {1, 0}, {9, 9}, {0, 1}}));
    Vector2 uv;
    // Both triangles share the vertices nearest to this point. The first has no area, so weights
    // cannot be computed for it, and its corner value of 9 would show up in the result if it were
    // used.
    ASSERT_TRUE(detail.CalculateUVCoordinate({0.1f, 0.1f, 0.0f}, uv, 1.0f));
    EXPECT_NEAR(uv.x, 0.1f, 1e-5f);
    EXPECT_NEAR(uv.y, 0.1f, 1e-5f);
    // Only the real triangle is returned, although the flat one also has a corner exactly at this
    // point.
    EXPECT_EQ(detail.GetNearbyTriIndexesSpatial({0.0f, 0.0f, 0.0f}, 0.01f), std::set<int>{3});
}

}  // namespace
