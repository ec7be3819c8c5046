// Hot paths of the utility library's stand-alone modules: indexing a mesh, one texture-coordinate
// query, and drawing a graph into the recorded immediate renderer.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "components/geometry/MeshDetail.h"
#include "components/graphing/GraphDrawer.h"
#include "components/graphing/PlotTest.h"
#include "platform/render/GL.h"
#include "platform/ui/ImmediateGUI.h"

namespace {

// A 71 x 71 vertex sheet with a gentle bump: 2 * 70 * 70 = 9,800 triangles, about 10,000.
Engine::Render::Mesh Sheet() {
    // The sheet has n vertices a side, so n - 1 = 70 cells a side. x is the outer loop and z the
    // inner one, which puts vertex (x, z) at index x * n + z; the triangle loop below relies on
    // that order.
    constexpr int n = 71;
    std::vector<Engine::Vector3> verts;
    std::vector<Engine::Vector2> uvs;
    for (int x = 0; x < n; ++x) {
        for (int z = 0; z < n; ++z) {
            const float fx = static_cast<float>(x);
            const float fz = static_cast<float>(z);
            verts.emplace_back(fx, 0.01f * (fx * fz), fz);
            uvs.emplace_back(fx / (n - 1), fz / (n - 1));
        }
    }
    std::vector<int> tris;
    for (int x = 0; x + 1 < n; ++x) {
        for (int z = 0; z + 1 < n; ++z) {
            // a is the cell's corner at (x, z), a + n its neighbour one step along x and a + 1 one
            // step along z. For x = 1, z = 2, a is 73 and the cell gives 73, 144, 74 and 74, 144,
            // 145: both halves wind the same way.
            const int a = x * n + z;
            tris.insert(tris.end(), {a, a + n, a + 1, a + 1, a + n, a + n + 1});
        }
    }
    Engine::Render::Mesh mesh;
    mesh.SetVertices(std::move(verts));
    mesh.SetUV(std::move(uvs));
    mesh.SetTriangles(std::move(tris));
    mesh.RecalculateBounds();
    return mesh;
}

// The sheet is made once, outside the timed loop. An iteration covers building a MeshDetail and
// destroying it again, since detail goes out of scope at the end of each pass.
void BM_MeshDetailBuild(benchmark::State& state) {
    const Engine::Render::Mesh mesh = Sheet();
    for (auto _ : state) {
        Tolvane::MeshDetail detail(mesh);
        benchmark::DoNotOptimize(detail.spatials.data());
    }
}
BENCHMARK(BM_MeshDetailBuild);

void BM_MeshDetailUV(benchmark::State& state) {
    const Tolvane::MeshDetail detail(Sheet());
    // In the sheet's numbering 1234 is 17 * 71 + 27, the vertex at x = 17, z = 27, away from the
    // border. The offsets 0.2 and 0.3 sum to less than 1, so seen from above the point falls in
    // the cell's first triangle.
    const Engine::Vector3 point = detail.verts[1234] + Engine::Vector3(0.2f, 0.0f, 0.3f);
    for (auto _ : state) {
        Engine::Vector2 uv;
        benchmark::DoNotOptimize(detail.CalculateUVCoordinate(point, uv, 1.0f));
        benchmark::DoNotOptimize(uv);
    }
}
BENCHMARK(BM_MeshDetailUV);

void BM_GraphDraw(benchmark::State& state) {
    Engine::UI::GUI::SetRepaint(true);
    auto data = std::make_shared<Tolvane::Graphing::PlotTest::GraphData>();
    data->equations = {{0.1f, 0.0f, 1.0f}, {-0.2f, 2.0f, 0.0f}, {0.0f, 1.0f, 3.0f}};
    Tolvane::Graphing::Graph graph;
    graph.SetData(data);
    for (auto _ : state) {
        // Both recordings are emptied before each pass, so that a pass starts from the same state
        // and the output of earlier passes doesn't pile up. The clearing is part of the measured
        // time.
        Engine::Render::GL::ClearRecording();
        Engine::UI::GUI::ClearRecording();
        Tolvane::Graphing::GraphDrawer::Draw(graph, Engine::Rect(0, 0, 800, 500));
        benchmark::DoNotOptimize(Engine::Render::GL::Recording().size());
    }
}
BENCHMARK(BM_GraphDraw);

}  // namespace
