// What a frame of the game costs: component lookups beside a plain scan of the same components,
// and the headless game scene of the woman world with every aspect at its last stage (every room
// shown at once, one room as the player sees it, no room), with the mean, the 99th percentile and
// the heap allocations of its steady frames, counted by this program's own allocator (a benchmark
// whose steady frames allocate fails).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"
#include "economy/items/Aspect.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// --- Component lookups ----------------------------------------------------------------------

struct IProbe {
    virtual ~IProbe() = default;
    virtual int Probe() const = 0;
};

class FillerA : public Engine::Behaviour {};
class FillerB : public Engine::Component {};
class FillerC : public FillerA {};
class Probed : public Engine::Behaviour, public IProbe {
public:
    int Probe() const override { return 7; }
};

// An object of nine components (the transform first) whose last one is looked for.
Engine::SceneObject* MakeLookupObject() {
    Engine::ResetForTests();
    Engine::SceneObject* object = Engine::SceneObject::Create("lookups");
    for (int i = 0; i < 2; ++i) {
        object->AddComponent<FillerA>();
        object->AddComponent<FillerB>();
        object->AddComponent<FillerC>();
    }
    object->AddComponent<FillerB>();
    object->AddComponent<Probed>();
    return object;
}

void BM_GetComponentOfAnInterface(benchmark::State& state) {
    Engine::SceneObject* object = MakeLookupObject();
    for (auto _ : state) {
        IProbe* probe = object->GetComponent<IProbe>();
        benchmark::DoNotOptimize(probe);
    }
    Engine::ResetForTests();
}
BENCHMARK(BM_GetComponentOfAnInterface);

void BM_GetComponentOfAClass(benchmark::State& state) {
    Engine::SceneObject* object = MakeLookupObject();
    for (auto _ : state) {
        Probed* probe = object->GetComponent<Probed>();
        benchmark::DoNotOptimize(probe);
    }
    Engine::ResetForTests();
}
BENCHMARK(BM_GetComponentOfAClass);

// The reference: the same nine components as a plain vector of (class number, pointer), scanned
// for the number wanted.
void BM_PlainVectorScanReference(benchmark::State& state) {
    struct Entry {
        int kind;
        void* component;
    };
    std::vector<std::unique_ptr<Engine::Component>> owned;
    std::vector<Entry> entries;
    for (int i = 0; i < 8; ++i) {
        owned.push_back(std::make_unique<FillerB>());
        entries.push_back({i % 3, owned.back().get()});
    }
    owned.push_back(std::make_unique<FillerB>());
    entries.push_back({9, owned.back().get()});
    int wanted = 9;
    benchmark::DoNotOptimize(wanted);
    for (auto _ : state) {
        void* found = nullptr;
        for (const Entry& e : entries) {
            if (e.kind == wanted) {
                found = e.component;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_PlainVectorScanReference);

// --- The game scene ---------------------------------------------------------------------------

enum class Shown { EveryRoom, OneRoom, NoRoom };

// The woman world's game scene with every aspect at its last stage, showing what `shown` says
// (OneRoom: the aspect room at `roomIndex` of the room controller's rooms).
bool StartWomanWorld(Shown shown, int roomIndex) {
    BenchSupport::StartGameScene(BenchSupport::TempFolderPath("frame-budget-bench"));
    for (int frame = 0; frame < 10; ++frame) Engine::FrameLoop::Step(kFrame);
    UniverseController* controller = UniverseController::Current();
    if (!controller) return false;
    controller->SwitchWorld();
    for (int frame = 0; frame < 10; ++frame) Engine::FrameLoop::Step(kFrame);
    RoomController* rooms = controller->visualWorld()->rooms();
    const std::vector<AbstractRoom*> all = rooms->AllRooms();
    for (AbstractRoom* candidate : all) {
        auto* room = dynamic_cast<AspectRoom*>(candidate);
        if (!room) continue;
        Aspect* aspect = Universe::Instance()->World()->GetAspect(room->aspectType);
        if (!aspect) continue;
        rooms->ActivateRoom(room);
        Engine::FrameLoop::Step(kFrame);
        aspect->VisualLevel().SetValue(99);  // past the last stage: the last one
        for (int frame = 0; frame < 5; ++frame) Engine::FrameLoop::Step(kFrame);
    }
    switch (shown) {
        case Shown::EveryRoom:
            for (AbstractRoom* room : all) room->sceneObject()->SetActive(true);
            break;
        case Shown::OneRoom:
            if (roomIndex >= static_cast<int>(all.size())) return false;
            rooms->ActivateRoom(all[static_cast<std::size_t>(roomIndex)]);
            break;
        case Shown::NoRoom: rooms->ActivateRoom(nullptr); break;
    }
    // Long enough for the stages' routines to reach their loops and the pools their sizes: two
    // minutes of play, as visitors and bubbles overlap more only now and then.
    for (int frame = 0; frame < 7200; ++frame) Engine::FrameLoop::Step(kFrame);
    // And a save: a new player's first save makes the files' records and buffers, which a save
    // among the steady frames only refreshes.
    Universe::Instance()->Save(false, nullptr);
    Universe::Instance()->FinishSaves();
    return true;
}

// The main thread's CPU time: on a shared machine the wall clock also counts other programs.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Times each frame on its own (CPU time of the main thread): the mean, the 99th percentile and
// the allocations per frame.
void TimeSteadyFrames(benchmark::State& state) {
    std::vector<double> times;
    times.reserve(1 << 20);
    const long long before = BenchSupport::HeapAllocations();
    long long frames = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        Engine::FrameLoop::Step(kFrame);
        const double seconds = ThreadSeconds() - start;
        state.SetIterationTime(seconds);
        if (times.size() < times.capacity()) times.push_back(seconds);
        ++frames;
    }
    const long long allocations = BenchSupport::HeapAllocations() - before;
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        const std::size_t p99 = std::min(times.size() - 1, times.size() * 99 / 100);
        state.counters["p99_ms"] = times[p99] * 1e3;
        double sum = 0.0;
        for (double t : times) sum += t;
        state.counters["mean_ms"] = sum / static_cast<double>(times.size()) * 1e3;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    const std::string allocated = BenchSupport::SteadyFrameAllocations(allocations, frames, "the game scene headless");
    if (!allocated.empty()) state.SkipWithError(allocated.c_str());
}

void RunWomanWorld(benchmark::State& state, Shown shown, int roomIndex) {
    const auto folder = BenchSupport::TempFolderPath("frame-budget-bench");
    if (!StartWomanWorld(shown, roomIndex)) {
        state.SkipWithError("the woman world's game scene did not start");
    } else {
        TimeSteadyFrames(state);
    }
    // The world switch saved: its files are written before the folder goes.
    SaveWriter::Instance().Wait();
    static_cast<void>(SaveWriter::Instance().TakeResults());
    BenchSupport::EndGameScene(folder);
}

void BM_WomanWorldEveryStageAlive(benchmark::State& state) { RunWomanWorld(state, Shown::EveryRoom, 0); }
BENCHMARK(BM_WomanWorldEveryStageAlive)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3000);

void BM_WomanWorldShowingOneRoom(benchmark::State& state) {
    RunWomanWorld(state, Shown::OneRoom, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_WomanWorldShowingOneRoom)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3000);

void BM_WomanWorldShowingNoRoom(benchmark::State& state) { RunWomanWorld(state, Shown::NoRoom, 0); }
BENCHMARK(BM_WomanWorldShowingNoRoom)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3000);

}  // namespace
