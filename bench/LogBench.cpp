#include <benchmark/benchmark.h>

#include "platform/runtime/Log.h"

// Cost of one log line with the console off and one sink: the floor under every tagged log call.
static void BM_LogLineToOneSink(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    std::size_t bytes = 0;
    int id = Engine::Log::AddSink([&](const Engine::LogEntry& e) { bytes += e.message.size(); });
    for (auto _ : state) Engine::Log::Info("[Vesk.World] gold changed");
    Engine::Log::RemoveSink(id);
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_LogLineToOneSink);
