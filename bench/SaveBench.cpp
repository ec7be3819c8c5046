// The costs of saving and of the income tick, each beside the reference loop it is judged
// against, in one program so that the ratios come from one run on one machine:
// - serialising a world-sized file (about 48 KB) against a memcpy of the same bytes plus zlib's
//   crc32 of them (target: within 4x);
// - one durable save of the file through the -tmp/-bak sequence against a plain durable replace
//   (write a temporary, fsync, rename, fsync the folder);
// - the main thread's share of a universe save (serialise and queue; the writer thread writes)
//   against the same save written synchronously (target: well under 1 ms); a save after the
//   first allocates nothing on either thread ("allocs_per_save"; the benchmark fails otherwise);
// - one income tick of a fully bought world against a cached add of the same secured value
//   (target: within 4x) and a plain loop over the graph's 114 node values.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"
#include "economy/storage/SaveWriter.h"

namespace {

using Vesk::SecuredDouble;

using BenchSupport::FillWorld;

std::filesystem::path Folder() {
    static const std::filesystem::path folder = BenchSupport::MakeTempFolder("save-bench", true);
    return folder;
}

const bool registered = BenchSupport::RegisterItemRecord("SaveBench.ItemRecord");

// ---- item 1: serialising against memcpy + crc32 ----------------------------------------------

void BM_SerializeWorldFile(benchmark::State& state) {
    BinaryDataStorage storage((Folder() / "serialize.dat").string());
    FillWorld(storage);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string snapshot = storage.SnapshotBytes();
        bytes = snapshot.size();
        benchmark::DoNotOptimize(snapshot.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SerializeWorldFile)->Unit(benchmark::kMicrosecond);

void BM_ReferenceMemcpyPlusCrc32(benchmark::State& state) {
    BinaryDataStorage storage((Folder() / "reference.dat").string());
    FillWorld(storage);
    const std::string source = storage.SnapshotBytes();
    std::string target(source.size(), '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::DoNotOptimize(
            ::crc32(0L, reinterpret_cast<const Bytef*>(target.data()), static_cast<uInt>(target.size())));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_ReferenceMemcpyPlusCrc32)->Unit(benchmark::kMicrosecond);

void BM_LoadWorldFile(benchmark::State& state) { BenchSupport::TimeLoadWorldFile(state, (Folder() / "load.dat").string()); }
BENCHMARK(BM_LoadWorldFile)->Unit(benchmark::kMicrosecond);

// ---- item 2: the save sequence against a plain durable replace --------------------------------

void BM_SaveFileSequence(benchmark::State& state) {
    BinaryDataStorage storage((Folder() / "sequence.dat").string());
    FillWorld(storage);
    const std::string bytes = storage.SnapshotBytes();
    const std::uint64_t before = SaveFileSequence::SyncCountForTests();
    for (auto _ : state) SaveFileSequence::Write(storage.Path(), bytes);
    state.counters["fsyncs_per_save"] =
        static_cast<double>(SaveFileSequence::SyncCountForTests() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SaveFileSequence)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ReferencePlainDurableReplace(benchmark::State& state) {
    BinaryDataStorage storage((Folder() / "plain.dat").string());
    FillWorld(storage);
    const std::string bytes = storage.SnapshotBytes();
    const std::string temp = storage.Path() + ".new";
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::fsync(fd);
        ::close(fd);
        ::rename(temp.c_str(), storage.Path().c_str());
        const int dir = ::open(Folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dir);
        ::close(dir);
    }
}
BENCHMARK(BM_ReferencePlainDurableReplace)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- items 3 and 4: a universe of two fully bought worlds -------------------------------------

struct Game : BenchSupport::TwoWorlds {
    Game() {
        Folder();
        Build();
        BuyEverything();
        SaveWriter::Instance().Wait();
    }
};

void BM_UniverseSaveMainThread(benchmark::State& state) {
    Game game;
    // The first save makes the records, buffers and file names every later save reuses.
    game.universe->Save(true, nullptr);
    game.universe->FinishSaves();
    const long long before = BenchSupport::HeapAllocations();
    for (auto _ : state) {
        game.universe->Save(true, nullptr);
        state.PauseTiming();
        SaveWriter::Instance().Wait();
        state.ResumeTiming();
    }
    game.universe->FinishSaves();
    const long long allocations = BenchSupport::HeapAllocations() - before;
    const auto saves = static_cast<long long>(state.iterations());
    state.counters["allocs_per_save"] = saves ? static_cast<double>(allocations) / static_cast<double>(saves) : 0.0;
    if (allocations > 0) {
        const std::string message = std::to_string(allocations) + " heap allocations in " + std::to_string(saves) +
                                    " saves after the first (both threads): a steady save should allocate nothing";
        state.SkipWithError(message.c_str());
    }
}
BENCHMARK(BM_UniverseSaveMainThread)->Unit(benchmark::kMicrosecond);

void BM_ReferenceUniverseSaveWrittenOnTheMainThread(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        game.universe->Save(true, nullptr);
        SaveWriter::Instance().Wait();
    }
    game.universe->FinishSaves();
}
BENCHMARK(BM_ReferenceUniverseSaveWrittenOnTheMainThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_IncomeTick(benchmark::State& state) {
    Game game;
    for (auto _ : state) game.universe->OnUniversalIntervalUpdate(1.0f);
    benchmark::DoNotOptimize(game.worlds[0]->Gold());
}
BENCHMARK(BM_IncomeTick);

void BM_ReferenceCachedAdd(benchmark::State& state) {
    Game game;
    const SecuredDouble income = game.worlds[0]->FinalIncomeParam()->Value();
    SecuredDouble gold = game.worlds[0]->Gold();
    for (auto _ : state) {
        gold = gold + income.Round();
        benchmark::DoNotOptimize(gold);
    }
}
BENCHMARK(BM_ReferenceCachedAdd);

void BM_ReferencePlainLoopOver114Nodes(benchmark::State& state) {
    std::vector<double> levels(114);
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = 1.0 + static_cast<double>(i % 7);
    double gold = 0.0;
    for (auto _ : state) {
        double income = 0.0;
        for (double level : levels) income = income * 0.5 + level * 1.25;
        gold += income;
        benchmark::DoNotOptimize(gold);
    }
}
BENCHMARK(BM_ReferencePlainLoopOver114Nodes);

}  // namespace
