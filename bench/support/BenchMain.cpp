// The entry point of every benchmark program: like the game's own, it registers the engine's and
// the game's types before anything is built, then runs the benchmarks.
#include <benchmark/benchmark.h>

#include "content/scenes/GameRegistration.h"

int main(int argc, char** argv) {
    GameRegistration::RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
