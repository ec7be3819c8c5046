// Hot paths of the scene's presentation: ray casts against many colliders, renderer visibility
// against the cameras, one navigation build of a room, and a frame of walking agents.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"

namespace {

using Engine::Vector3;

// Each scene benchmark builds its objects before the timed loop and measures only the queries or
// frames inside it. The engine and its navigation are global state, so those benchmarks reset both
// before setup and after the loop, which keeps one scene's objects out of the next one's numbers.
// Positions come from the loop index, so every run sees the same layout. The room build serves
// twice: as the timed work of one benchmark and as setup for the agents.
void Reset() {
    Engine::ResetForTests();
    Engine::Navigation::ResetNavigationForTests();
}

float Spread(int i, int modulo, float step) { return static_cast<float>(i % modulo) * step; }

void BM_RaycastsAgainstColliders(benchmark::State& state) {
    Reset();
    for (int i = 0; i < 500; ++i) {
        auto* object = Engine::SceneObject::Create("Collider");
        // The 500 objects fill a grid of 25 columns and 20 rows two units apart, at depths from 10
        // to 16. Object 30 lands at x = 5 * 2 - 25 = -15, y = 1 * 2 - 20 = -18, z = 10 + 2 = 12.
        object->transform()->SetPosition({Spread(i, 25, 2.0f) - 25.0f, Spread(i / 25, 20, 2.0f) - 20.0f, 10.0f + Spread(i, 7, 1.0f)});
        if (i % 2 == 0) {
            object->AddComponent<Engine::Physics::BoxCollider>();
        } else {
            object->AddComponent<Engine::Physics::SphereCollider>();
        }
    }
    for (auto _ : state) {
        int hits = 0;
        for (int r = 0; r < 1000; ++r) {
            // Rays use the same row heights as the colliders but half their column spacing. Ray 0
            // starts at x = -25, in line with a column of centres, while ray 1 at x = -24 passes
            // midway between two columns.
            const Engine::Ray ray({Spread(r, 50, 1.0f) - 25.0f, Spread(r / 50, 20, 2.0f) - 20.0f, 0.0f}, Vector3::forward());
            Engine::Physics::RaycastHit hit;
            hits += Engine::Physics::Raycast(ray, hit) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    Reset();
}
BENCHMARK(BM_RaycastsAgainstColliders)->Unit(benchmark::kMillisecond);

void BM_RendererVisibility(benchmark::State& state) {
    Reset();
    auto* cam = Engine::SceneObject::Create("Camera")->AddComponent<Engine::Camera>();
    cam->orthographic = false;
    std::vector<Engine::Render::Renderer*> renderers;
    for (int i = 0; i < 1000; ++i) {
        auto* r = Engine::SceneObject::Create("Renderer")->AddComponent<Engine::Render::Renderer>();
        r->SetLocalBounds(Engine::Bounds(Vector3::zero(), Vector3::one()));
        r->transform()->SetPosition({Spread(i, 40, 1.5f) - 30.0f, Spread(i / 40, 25, 1.5f) - 18.0f, 20.0f});
        renderers.push_back(r);
    }
    for (auto _ : state) {
        int visible = 0;
        for (const auto* r : renderers) visible += r->isVisible() ? 1 : 0;
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    Reset();
}
BENCHMARK(BM_RendererVisibility)->Unit(benchmark::kMicrosecond);

std::vector<Engine::Navigation::NavMeshBuildSource> RoomSources() {
    using namespace Engine::Navigation;
    std::vector<NavMeshBuildSource> sources;
    auto box = [&](const Vector3& centre, const Vector3& size) {
        NavMeshBuildSource s;
        s.transform = Engine::Matrix4x4::Translate(centre);
        s.size = size;
        sources.push_back(s);
    };
    // The floor is one unit thick and centred at y = -0.5, so its top lies at y = 0, the height at
    // which the agents are placed.
    box({0, -0.5f, 0}, {30, 1, 20});
    // Counters and shelves of a shop street.
    for (int i = 0; i < 8; ++i) box({-12.0f + 3.5f * static_cast<float>(i), 0.5f, (i % 2) ? 4.0f : -4.0f}, {1.5f, 1, 3});
    return sources;
}

std::shared_ptr<Engine::Navigation::NavMeshData> BuildRoom() {
    using namespace Engine::Navigation;
    // The bounds exceed the 30 by 20 floor by one unit on each side, so its edges fall inside the
    // build volume.
    return NavMeshBuilder::BuildNavMeshData(NavMesh::GetSettingsByID(0), RoomSources(),
                                            Engine::Bounds(Vector3::zero(), {32, 6, 22}), Vector3::zero(),
                                            Engine::Quaternion::identity());
}

void BM_NavigationBuildOfARoom(benchmark::State& state) {
    // The source list is made anew on each pass, so its small cost is part of the measured time.
    for (auto _ : state) benchmark::DoNotOptimize(BuildRoom());
}
BENCHMARK(BM_NavigationBuildOfARoom)->Unit(benchmark::kMillisecond);

void BM_FiftyAgentsPerFrame(benchmark::State& state) {
    using namespace Engine::Navigation;
    Reset();
    // The floor is in place before any agent is created.
    auto instance = NavMesh::AddNavMeshData(BuildRoom());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 50; ++i) {
        auto* agent = Engine::SceneObject::Create("Agent")->AddComponent<NavMeshAgent>();
        // Only ten x positions exist for 50 agents, so some share a start: agents 0, 10 and 20 all
        // begin at (-12, 0, -8).
        agent->transform()->SetPosition({Spread(i, 10, 2.5f) - 12.0f, 0.0f, (i < 25) ? -8.0f : 8.0f});
        agents.push_back(agent);
    }
    Engine::FrameLoop::Step(1.0 / 60.0);
    int frame = 0;
    for (auto _ : state) {
        // New destinations now and then keep the agents planning and walking.
        if (frame++ % 120 == 0) {
            for (std::size_t i = 0; i < agents.size(); ++i) {
                // The target is the current position mirrored through the room's centre, so an
                // agent at (-12, 0, -8) is sent to (12, 0, 8). This repeats every 120 frames, two
                // simulated seconds, starting with the first timed one.
                agents[i]->SetDestination({-agents[i]->transform()->position().x, 0.0f, -agents[i]->transform()->position().z});
            }
        }
        Engine::FrameLoop::Step(1.0 / 60.0);
    }
    instance.Remove();
    Reset();
}
BENCHMARK(BM_FiftyAgentsPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
