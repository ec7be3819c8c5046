// The purchase paths of the generator panel: the affordable count for a large balance, and a
// bulk purchase of 100 levels priced by the closed form.
#include <benchmark/benchmark.h>

#include <memory>

#include "economy/items/Generator.h"
#include "economy/items/UpgradeUtils.h"

namespace {

void BM_MaxAffordableLinear(benchmark::State& state) {
    double money = 1e15;
    for (auto _ : state) {
        benchmark::DoNotOptimize(UpgradeUtils::GetMaxUpgrades_Linear(10.0, 5.0, 37, money, 0.9));
        money += 1.0;
    }
}
BENCHMARK(BM_MaxAffordableLinear);

void BM_PurchasePlanLinear(benchmark::State& state) {
    double money = 5e5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(UpgradeUtils::GetUpgrades_Linear(10.0, 5.0, 37, money, 100, 0.9));
        money += 1.0;
    }
}
BENCHMARK(BM_PurchasePlanLinear);

void BM_GeneratorBulkPurchase100(benchmark::State& state) {
    auto generator = std::make_unique<Generator>();
    generator->c0 = 10.0;
    generator->c1 = 5.0;
    generator->v0 = 1.0;
    generator->v1 = 2.0;
    generator->maxLevel = Vesk::SecuredInt(1'000'000);
    for (auto _ : state) {
        state.PauseTiming();
        generator->SetCurrentLevel(0);
        state.ResumeTiming();
        const auto plan = generator->GetUpgrades(1e12, 100);
        benchmark::DoNotOptimize(generator->BulkUpgrades(static_cast<std::int32_t>(plan.first)));
    }
}
BENCHMARK(BM_GeneratorBulkPurchase100);

}  // namespace
