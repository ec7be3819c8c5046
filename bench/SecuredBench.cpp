// Cost of the secured arithmetic against plain doubles, and of one input change travelling up a
// chain of evaluators followed by the read that recomputes it (the once-per-second income read).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "economy/parameters/AbstractEvaluator.h"
#include "economy/parameters/Parameter.h"
#include "economy/secured/SecuredDouble.h"

namespace {

void BM_PlainDoubleArithmetic(benchmark::State& state) {
    double gold = 1.0;
    double income = 1.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(income);
        gold = gold * 1.0000001 + income - 0.25;
        benchmark::DoNotOptimize(gold);
    }
}
BENCHMARK(BM_PlainDoubleArithmetic);

void BM_SecuredDoubleArithmetic(benchmark::State& state) {
    Vesk::SecuredDouble gold = 1.0;
    Vesk::SecuredDouble income = 1.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(income);
        gold = gold * 1.0000001 + income - 0.25;
        benchmark::DoNotOptimize(gold);
    }
}
BENCHMARK(BM_SecuredDoubleArithmetic);

// Evaluator i sums evaluator i-1 and a constant leaf; the base leaf feeds the first one.
void BM_ChainRecomputeAfterOneChange(benchmark::State& state) {
    const auto length = static_cast<int>(state.range(0));
    auto base = std::make_shared<Vesk::Parameter>("base", 1.0);
    std::vector<std::shared_ptr<Vesk::AbstractEvaluator>> chain;
    Vesk::ParameterPtr previous = base;
    for (int i = 0; i < length; ++i) {
        auto sum = std::make_shared<Vesk::SumEvaluator>("sum");
        sum->AddParameter(previous);
        sum->AddParameter(std::make_shared<Vesk::Parameter>("step", 0.5));
        chain.push_back(sum);
        previous = sum;
    }
    double value = 1.0;
    for (auto _ : state) {
        value += 1.0;
        base->SetValue(value);
        benchmark::DoNotOptimize(chain.back()->Value());
    }
    state.SetComplexityN(length);
}
BENCHMARK(BM_ChainRecomputeAfterOneChange)->Arg(10)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);

}  // namespace
