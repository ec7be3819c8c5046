// Cost of the income read that follows one generator's level change, on a world graph wired the
// way a running world is: three aspects of ten unlocked generators each, a booster on every
// aspect, a power-up on the video multiplier and a permanent income multiplier.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

#include "economy/parameters/AspectParameters.h"
#include "economy/parameters/GeneratorParameters.h"
#include "economy/parameters/Names.h"
#include "economy/parameters/Parameter.h"
#include "economy/parameters/Parameters.h"

namespace {

using namespace Vesk;

// Builds an income graph and times one change at its bottom followed by a read at its top.
// Generators feed their aspect, each aspect feeds two incomes of the world, one with the video
// multiplier's path and one without, and constant leaves stand in for boosters. The struct owns
// the aspects and generators and keeps a reference to every leaf, so the graph lives as long as
// the struct does. The benchmark then alternates a write to one generator's base income with a
// read of the final income.
struct WiredWorld {
    static constexpr int generatorsPerAspect = 10;

    Parameters world;
    std::vector<std::unique_ptr<AspectParameters>> aspects;
    std::vector<std::unique_ptr<GeneratorParameters>> generators;
    std::vector<ParameterPtr> leaves;

    WiredWorld() {
        const std::string_view incomes[] = {Names::HealthIncome, Names::CareerIncome, Names::SocialIncome};
        const std::string_view noVideo[] = {Names::HealthIncomeNoVideo, Names::CareerIncomeNoVideo,
                                            Names::SocialIncomeNoVideo};
        // Generators are appended aspect by aspect, so generator g of aspect a sits at index a *
        // 10 + g. The benchmark's choice of index relies on this order.
        for (int a = 0; a < 3; ++a) {
            auto aspect = std::make_unique<AspectParameters>();
            for (int g = 0; g < generatorsPerAspect; ++g) {
                auto generator = std::make_unique<GeneratorParameters>();
                generator->UpdateNames(g);
                // Bases run from 1.5 for the first generator to 15 for the tenth, the same in
                // every aspect.
                generator->IncomeBase()->SetValue(1.5 * (g + 1));
                aspect->GeneratorIncome()->AddParameter(generator->IncomeFinal());
                aspect->Index()->AddParameter(generator->Index());
                // Moving the pointer leaves the generator at its address, so the parameters wired
                // above stay valid, also when the vector grows.
                generators.push_back(std::move(generator));
            }
            aspect->IncomeMultiplier()->AddParameter(Leaf(2.0));
            aspect->Unlocked()->SetValue(1.0);
            auto income = std::dynamic_pointer_cast<AbstractEvaluator>(world[incomes[a]]);
            income->AddParameter(aspect->GeneratorIncome());
            income->AddParameter(aspect->IncomeMultiplier());
            income->AddParameter(aspect->Unlocked());
            // The second income shares the generator sum and the unlock with the first and differs
            // only in its multiplier. The 2.0 leaf above is added to the other multiplier alone.
            auto incomeNoVideo = std::dynamic_pointer_cast<AbstractEvaluator>(world[noVideo[a]]);
            incomeNoVideo->AddParameter(aspect->GeneratorIncome());
            incomeNoVideo->AddParameter(aspect->IncomeMultiplierNoVideo());
            incomeNoVideo->AddParameter(aspect->Unlocked());
            aspects.push_back(std::move(aspect));
        }
        std::dynamic_pointer_cast<AbstractEvaluator>(world[Names::VideoGoldMultiplier])->AddParameter(Leaf(2.0));
        world.IncomeMultiplierProduct()->AddParameter(Leaf(3.0));
    }

    // Makes a constant parameter, keeps one shared reference in leaves and returns another for the
    // caller to wire in.
    ParameterPtr Leaf(double value) {
        leaves.push_back(std::make_shared<Parameter>("leaf", value));
        return leaves.back();
    }
};

void BM_IncomeRecomputeAfterOneLevelChange(benchmark::State& state) {
    WiredWorld w;
    // Index 17 is the eighth generator of the second aspect, Career, whose base starts at 1.5 * 8
    // = 12.
    const ParameterPtr& changed = w.generators[17]->IncomeBase();
    const ParameterPtr& finalIncome = w.world.FinalIncome();
    double level = 0;
    for (auto _ : state) {
        // The value differs from the previous one on every pass, so each write is a real change.
        level += 1;
        changed->SetValue(level);
        // The read belongs to the timed work: any recomputing put off until a value is asked for
        // is counted too.
        benchmark::DoNotOptimize(finalIncome->Value());
    }
}
BENCHMARK(BM_IncomeRecomputeAfterOneLevelChange);

}  // namespace
