/*
 * Builds small income graphs and compares their readings with formulas and figures worked out by
 * hand. A generator multiplies its base income by its boosters, an aspect sums its generators and
 * scales the sum by its own multiplier and an unlocked factor, and the world adds the aspects and
 * applies power-ups and permanent multipliers. SmallWorld does this plugging, so most tests only
 * change leaves or inputs and read the result, with no update call in between. The remaining tests
 * cover node names, constants, listings and the refusal of cycles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "economy/parameters/AspectParameters.h"
#include "economy/parameters/GeneratorParameters.h"
#include "economy/parameters/Names.h"
#include "economy/parameters/Parameter.h"
#include "economy/parameters/Parameters.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace Vesk;

double Read(const ParameterPtr& node) { return node->Value().Value(); }

// Narrows a node to the list evaluator type, which offers AddParameter and RemoveParameter. A name
// that is missing or belongs to another kind of node is reported as a failure and gives null.
std::shared_ptr<AbstractEvaluator> Evaluator(const BaseParameters& graph, std::string_view name) {
    auto evaluator = std::dynamic_pointer_cast<AbstractEvaluator>(graph[name]);
    if (!evaluator) ADD_FAILURE() << "no evaluator " << name;
    return evaluator;
}

// What a generator is at run time, as the income graph sees it.
struct GeneratorShape {
    double income;
    std::vector<double> boosters;  // value nodes of boosters on the generator
};

struct AspectShape {
    bool unlocked;
    std::vector<GeneratorShape> generators;
    std::vector<double> boosters;  // value nodes of boosters on the aspect
};

// A world graph with three aspects and their generators, plugged together the way the aspects,
// generators, boosters, power-ups and permanent multipliers plug themselves in.
struct SmallWorld {
    Parameters world;
    std::vector<std::unique_ptr<AspectParameters>> aspects;
    // One flat list across the aspects in the order of the shapes, so generators[1] is the second
    // generator of the first aspect when that aspect has two.
    std::vector<std::unique_ptr<GeneratorParameters>> generators;
    std::vector<ParameterPtr> extraLeaves;

    // Takes at most three shapes, because they are matched by position with the health, career and
    // social names. With fewer, the remaining world incomes get no inputs here, so only the
    // multiplier nodes are meaningful then.
    explicit SmallWorld(const std::vector<AspectShape>& shapes) {
        const std::string_view incomes[] = {Names::HealthIncome, Names::CareerIncome, Names::SocialIncome};
        const std::string_view noVideoIncomes[] = {Names::HealthIncomeNoVideo, Names::CareerIncomeNoVideo,
                                                   Names::SocialIncomeNoVideo};
        for (std::size_t a = 0; a < shapes.size(); ++a) {
            auto aspect = std::make_unique<AspectParameters>();
            for (const GeneratorShape& g : shapes[a].generators) {
                auto generator = std::make_unique<GeneratorParameters>();
                generator->IncomeBase()->SetValue(g.income);
                for (double b : g.boosters) generator->IncomeMultiplier()->AddParameter(Leaf(b));
                // The aspect gets the generator's final node, not its base, so later changes of
                // level or booster still reach the sum.
                aspect->GeneratorIncome()->AddParameter(generator->IncomeFinal());
                aspect->Index()->AddParameter(generator->Index());
                generators.push_back(std::move(generator));
            }
            for (double b : shapes[a].boosters) aspect->IncomeMultiplier()->AddParameter(Leaf(b));
            aspect->Unlocked()->SetValue(shapes[a].unlocked ? 1.0 : 0.0);
            // Both world incomes take the same generator sum and the same unlocked factor and
            // differ only in the multiplier node. All three inputs are multiplied, so an unlocked
            // value of 0 removes the aspect from both.
            auto income = Evaluator(world, incomes[a]);
            income->AddParameter(aspect->GeneratorIncome());
            income->AddParameter(aspect->IncomeMultiplier());
            income->AddParameter(aspect->Unlocked());
            auto noVideo = Evaluator(world, noVideoIncomes[a]);
            noVideo->AddParameter(aspect->GeneratorIncome());
            noVideo->AddParameter(aspect->IncomeMultiplierNoVideo());
            noVideo->AddParameter(aspect->Unlocked());
            aspects.push_back(std::move(aspect));
        }
    }

    ParameterPtr Leaf(double value) {
        extraLeaves.push_back(std::make_shared<Parameter>("leaf", value));
        return extraLeaves.back();
    }
    // Power-up factors add up, so 2 and 2 make 4, whereas permanent multipliers are multiplied, so
    // 2 and 1.5 make 3.
    void AddPowerUp(double factor) { Evaluator(world, Names::VideoGoldMultiplier)->AddParameter(Leaf(factor)); }
    void AddPermanentMultiplier(double factor) { world.IncomeMultiplierProduct()->AddParameter(Leaf(factor)); }
};

// A separate version of the evaluator's rule, so the graph is not checked against its own code.
// Values up to 1 add nothing: 3 and 0.5 give 1 + 2 + 0 = 3.
double AdaptProduct(const std::vector<double>& xs) {
    double result = 1;
    for (double x : xs) result += std::max(0.0, x - 1);
    return result;
}

TEST(IncomeGraphTest, WorldIncomeFollowsItsClosedForm) {
    struct Case {
        const char* label;
        std::vector<AspectShape> aspects;
        std::vector<double> powerUps;
        std::vector<double> permanent;
    };
    // The base income is 14 + 2.5 = 16.5, as the locked aspect's 100 counts for 0.
    const std::vector<AspectShape> plain = {
        {true, {{10, {}}, {4, {}}}, {}},
        {true, {{2.5, {}}}, {}},
        {false, {{100, {}}}, {}},
    };
    // The first aspect gives 10 * 2 + 4 = 24, times 1 + 2 + 0 = 3 because its booster of 0.5 adds
    // nothing, so 72. The second gives 2 * 1.5 * 2 = 6 and the third 1 * 2 = 2, which makes a base
    // of 80.
    const std::vector<AspectShape> boosted = {
        {true, {{10, {2}}, {4, {}}}, {3, 0.5}},
        {true, {{2, {1.5, 2}}}, {}},
        {true, {{1, {}}}, {2}},
    };
    const Case cases[] = {
        {"nothing active", plain, {}, {}},
        {"one permanent multiplier", plain, {}, {2}},
        {"two permanent multipliers", plain, {}, {2, 1.5}},
        {"one power-up", plain, {3}, {}},
        {"power-ups below one", plain, {0.5, 0.25}, {}},
        {"power-up and permanent multiplier", plain, {2, 2}, {3}},
        {"boosters", boosted, {}, {}},
        {"boosters, power-up and permanent", boosted, {1.5}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SmallWorld w(c.aspects);
        for (double f : c.powerUps) w.AddPowerUp(f);
        for (double p : c.permanent) w.AddPermanentMultiplier(p);

        double base = 0;
        double baseNoVideo = 0;
        for (const AspectShape& aspect : c.aspects) {
            double generatorIncome = 0;
            for (const GeneratorShape& g : aspect.generators) {
                double product = g.income;
                for (double b : g.boosters) product *= b;
                generatorIncome += product;
            }
            // The aspect's own video multiplier bridges to "__One__" until an aspect re-sources it.
            std::vector<double> aspectInputs = {1.0};
            aspectInputs.insert(aspectInputs.end(), aspect.boosters.begin(), aspect.boosters.end());
            const double multiplier = AdaptProduct(aspectInputs);
            const double unlocked = aspect.unlocked ? 1 : 0;
            base += generatorIncome * multiplier * unlocked;
            // The same form as the world's no-video multiplier, multiplier + 1 - video, with the
            // aspect's video value at 1. The two bases therefore agree in this test.
            baseNoVideo += generatorIncome * (multiplier + 1 - 1) * unlocked;
        }
        // Without power-ups the factor is 1, and the first one replaces that 1 instead of adding
        // to it: a single 3 gives 3, not 4.
        double video = c.powerUps.empty() ? 1 : 0;
        for (double f : c.powerUps) video += f;
        double permanent = 1;
        for (double p : c.permanent) permanent *= p;
        const double multiplierSum = AdaptProduct({video});
        const double multiplier = multiplierSum * permanent;
        // The permanent product is already part of multiplier and is applied once more, as in the
        // graph. With power-up 1.5 and permanent 2, multiplier is 1.5 * 2 = 3 and this becomes (3
        // + 1 - 1.5) * 2 = 5.
        const double multiplierNoVideo = (multiplier + 1 - video) * permanent;

        EXPECT_DOUBLE_EQ(Read(w.world.BaseIncome()), base);
        EXPECT_DOUBLE_EQ(Read(w.world.BaseIncomeNoVideo()), baseNoVideo);
        EXPECT_DOUBLE_EQ(Read(w.world[Names::IncomeMultiplierSum]), multiplierSum);
        EXPECT_DOUBLE_EQ(Read(w.world[Names::IncomeMultiplier]), multiplier);
        EXPECT_DOUBLE_EQ(Read(w.world[Names::IncomeMultiplierNoVideo]), multiplierNoVideo);
        EXPECT_DOUBLE_EQ(Read(w.world.FinalIncome()), base * multiplier);
        EXPECT_DOUBLE_EQ(Read(w.world.FinalIncomeNoVideo()), baseNoVideo * multiplierNoVideo);
        // The power-up factor is capped at 2 and cannot slow things down: 4 gives 2, and 0.75
        // gives 1.
        EXPECT_DOUBLE_EQ(Read(w.world.CombinedSpeedMultiplier()), AdaptProduct({std::min(2.0, video)}));
    }
}

TEST(IncomeGraphTest, DocumentedReadingsOfTheMultiplierChain) {
    struct Case {
        const char* label;
        std::vector<double> powerUps;
        std::vector<double> permanent;
        double video, oneMinusVideo, multiplierSum, multiplier, multiplierNoVideo, speed;
    };
    // With factor 3 the no-video value is (3 + 1 - 3) * 1 = 1, which takes the power-up out again.
    // With 0.75 the sum is held at 1 while 0.75 is still subtracted, so the no-video value rises
    // to 1 + 1 - 0.75 = 1.25.
    const Case cases[] = {
        {"nothing active", {}, {}, 1, 0, 1, 1, 1, 1},
        // The no-video chain holds the permanent multiplier twice.
        {"permanent multiplier 2", {}, {2}, 1, 0, 1, 2, 4, 1},
        {"power-up factor 3", {3}, {}, 3, -2, 3, 3, 1, 2},
        {"power-up factors 0.5 and 0.25", {0.5, 0.25}, {}, 0.75, 0.25, 1, 1, 1.25, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SmallWorld w(std::vector<AspectShape>{});
        for (double f : c.powerUps) w.AddPowerUp(f);
        for (double p : c.permanent) w.AddPermanentMultiplier(p);
        EXPECT_EQ(Read(w.world[Names::VideoGoldMultiplier]), c.video);
        EXPECT_EQ(Read(w.world["1 - VideoGoldMultiplier"]), c.oneMinusVideo);
        EXPECT_EQ(Read(w.world[Names::IncomeMultiplierSum]), c.multiplierSum);
        EXPECT_EQ(Read(w.world[Names::IncomeMultiplier]), c.multiplier);
        EXPECT_EQ(Read(w.world[Names::IncomeMultiplierNoVideo]), c.multiplierNoVideo);
        EXPECT_EQ(Read(w.world.CombinedSpeedMultiplier()), c.speed);
    }
}

TEST(IncomeGraphTest, WithNothingActiveFinalIncomesEqualTheBases) {
    SmallWorld w({{true, {{12, {}}, {3, {}}}, {}}, {true, {{7, {}}}, {}}, {true, {{0.5, {}}}, {}}});
    EXPECT_EQ(Read(w.world.BaseIncome()), 22.5);
    EXPECT_EQ(Read(w.world.FinalIncome()), Read(w.world.BaseIncome()));
    EXPECT_EQ(Read(w.world.FinalIncomeNoVideo()), Read(w.world.BaseIncomeNoVideo()));
}

TEST(IncomeGraphTest, LaterChangesReachTheFinalIncome) {
    // The second aspect is locked and the third has no generators, so neither adds to 10 + 5 = 15.
    SmallWorld w({{true, {{10, {}}, {5, {}}}, {}}, {false, {{8, {}}}, {}}, {true, {}, {}}});
    EXPECT_EQ(Read(w.world.FinalIncome()), 15);

    w.generators[1]->IncomeBase()->SetValue(20.0);  // a level bought
    EXPECT_EQ(Read(w.world.FinalIncome()), 30);

    w.aspects[1]->Unlocked()->SetValue(1.0);  // the second aspect unlocks
    EXPECT_EQ(Read(w.world.FinalIncome()), 38);

    // Kept in a variable because removing the power-up later needs this same node. While active it
    // doubles 38 to 76, but the no-video multiplier is 2 + 1 - 2 = 1, so that income stays at 38.
    auto factor = w.Leaf(2);
    Evaluator(w.world, Names::VideoGoldMultiplier)->AddParameter(factor);  // a power-up starts
    EXPECT_EQ(Read(w.world.FinalIncome()), 76);
    EXPECT_EQ(Read(w.world.FinalIncomeNoVideo()), 38);

    Evaluator(w.world, Names::VideoGoldMultiplier)->RemoveParameter(factor);  // and ends
    EXPECT_EQ(Read(w.world.FinalIncome()), 38);
}

TEST(IncomeGraphTest, AspectVideoMultiplierFollowsTheWorldNodeItIsBridgedTo) {
    struct Case {
        double source;
        std::vector<double> boosters;
        double multiplier, multiplierNoVideo;
    };
    // The multiplier is 1 plus whatever the source and the boosters have above 1, and the no-video
    // one adds 1 and subtracts the source. Source 3 with booster 2 gives 1 + 2 + 1 = 4, then 4 + 1
    // - 3 = 2.
    const Case cases[] = {
        {1, {}, 1, 1},
        {3, {}, 3, 1},
        {3, {2}, 4, 2},
        {0.5, {}, 1, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Parameters world;
        AspectParameters aspect;
        for (double b : c.boosters) aspect.IncomeMultiplier()->AddParameter(std::make_shared<Parameter>("b", b));
        // The bridge is set before the world node is written, so the new value has to travel
        // through it to reach the aspect.
        aspect.VideoGoldMultiplier()->SetSource(world[Names::VideoHealthMultiplier]);
        world[Names::VideoHealthMultiplier]->SetValue(c.source);
        EXPECT_EQ(Read(aspect.VideoGoldMultiplier()), c.source);
        EXPECT_EQ(Read(aspect.IncomeMultiplier()), c.multiplier);
        EXPECT_EQ(Read(aspect.IncomeMultiplierNoVideo()), c.multiplierNoVideo);
    }
}

TEST(IncomeGraphTest, GeneratorFinalIncomeIsItsBaseTimesItsBoosters) {
    GeneratorParameters generator;
    generator.IncomeBase()->SetValue(6.0);
    EXPECT_EQ(Read(generator.IncomeFinal()), 6);
    auto booster = std::make_shared<Parameter>("booster", 1.5);
    generator.IncomeMultiplier()->AddParameter(booster);
    EXPECT_EQ(Read(generator.IncomeFinal()), 9);
    booster->SetValue(3.0);
    EXPECT_EQ(Read(generator.IncomeFinal()), 18);
    generator.Index()->SetValue(4.0);
    EXPECT_EQ(Read(generator.Index()), 4);
}

TEST(IncomeGraphTest, GeneratorNamesCarryTheirPositionButKeysStay) {
    GeneratorParameters generator;
    // The argument counts from 0 and the name from 1, so 2 gives "Generator 3", and a repeated
    // call must not add the prefix again. Lookup goes by the declared key, so the displayed name
    // finds nothing.
    generator.UpdateNames(2);
    generator.UpdateNames(2);
    EXPECT_EQ(generator.IncomeFinal()->Name(), "Generator 3 IncomeFinal");
    EXPECT_EQ(generator.Index()->Name(), "Generator 3 Index");
    EXPECT_EQ(generator.IncomeBase()->Name(), "IncomeBase");
    EXPECT_EQ(generator[Names::IncomeFinal], generator.IncomeFinal());
    EXPECT_EQ(generator["Generator 3 IncomeFinal"], nullptr);
}

TEST(IncomeGraphTest, LeavesStartAtTheirDeclaredValuesAndConstantsStayPut) {
    struct Case {
        std::string_view name;
        double initial;
        bool writable;
    };
    const Case cases[] = {
        {Names::Zero, 0, false},           {Names::One, 1, false},
        {Names::Two, 2, false},            {Names::VideoCareerMultiplier, 1, true},
        {Names::VideoSocialMultiplier, 1, true}, {Names::VideoHealthMultiplier, 1, true},
        {Names::VideoCostReducer, 0, true}, {Names::HealthStage, 0, true},
        {Names::CareerStage, 0, true},     {Names::SocialStage, 0, true},
    };
    TestSupport::LogCapture log;
    Parameters world;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        ParameterPtr node = world[c.name];
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(Read(node), c.initial);
        // None of the initial values is 7, so a write that got through would show. A constant
        // keeps its value and does not throw.
        node->SetValue(7.0);
        EXPECT_EQ(Read(node), c.writable ? 7.0 : c.initial);
    }
}

TEST(IncomeGraphTest, ContainersBuildCleanlyAndBindEveryProperty) {
    // Capturing starts before the containers are built, because the messages to count would come
    // from their construction.
    TestSupport::LogCapture log;
    Parameters world;
    AspectParameters aspect;
    GeneratorParameters generator;
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);

    struct Binding {
        const BaseParameters& graph;
        ParameterPtr bound;
        std::string_view name;
    };
    const Binding bindings[] = {
        {world, world.FinalIncomeNoVideo(), Names::IncomeFinalNoVideo},
        {world, world.FinalIncome(), Names::IncomeFinal},
        {world, world.BaseIncome(), Names::IncomeBase},
        {world, world.BaseIncomeNoVideo(), Names::IncomeBaseNoVideo},
        {world, world.CombinedSpeedMultiplier(), Names::CombinedSpeedMultiplier},
        {world, world.HealthIndex(), Names::HealthIndex},
        {world, world.CareerIndex(), Names::CareerIndex},
        {world, world.SocialIndex(), Names::SocialIndex},
        {world, world.HealthIncome(), Names::HealthIncome},
        {world, world.CareerIncome(), Names::CareerIncome},
        {world, world.SocialIncome(), Names::SocialIncome},
        {world, world.IncomeMultiplierProduct(), Names::IncomeMultiplierProduct},
        {aspect, aspect.CombinedSpeedMultiplier(), Names::CombinedSpeedMultiplier},
        {aspect, aspect.VideoGoldMultiplier(), Names::VideoGoldMultiplier},
        {aspect, aspect.Index(), Names::AspectIndex},
        {aspect, aspect.Unlocked(), Names::AspectUnlocked},
        {aspect, aspect.GeneratorIncome(), Names::GeneratorIncome},
        {aspect, aspect.IncomeMultiplier(), Names::IncomeMultiplier},
        {aspect, aspect.IncomeMultiplierNoVideo(), Names::IncomeMultiplierNoVideo},
        {generator, generator.Index(), Names::Index},
        {generator, generator.IncomeBase(), Names::IncomeBase},
        {generator, generator.IncomeMultiplier(), Names::IncomeMultiplier},
        {generator, generator.IncomeFinal(), Names::IncomeFinal},
    };
    for (const Binding& b : bindings) {
        SCOPED_TRACE(std::string(b.name));
        ASSERT_NE(b.bound, nullptr);
        // The accessor and the lookup must return the same node, not merely equal values. A key
        // such as IncomeMultiplier occurs in several containers, so the row also carries the graph
        // to search.
        EXPECT_EQ(b.bound, b.graph[b.name]);
        EXPECT_EQ(b.bound->Name(), b.name);
    }
    EXPECT_EQ(world.Name, "Global Parameters");
}

TEST(IncomeGraphTest, ListingsFollowTheDeclarations) {
    // The lists come from the types, with no container built here, and their order is part of the
    // check. A declaration added to the world changes the count of 32 below.
    EXPECT_EQ(BaseParameters::GetDeclarationNames<GeneratorParameters>(),
              (std::vector<std::string>{"IncomeBase", "IncomeMultiplier", "IncomeFinal", "Index"}));
    EXPECT_EQ(BaseParameters::GetParameterPropertyNames<AspectParameters>(),
              (std::vector<std::string>{"CombinedSpeedMultiplier", "VideoGoldMultiplier", "Index", "Unlocked",
                                        "GeneratorIncome", "IncomeMultiplier", "IncomeMultiplierNoVideo"}));
    const auto worldNames = BaseParameters::GetDeclarationNames<Parameters>();
    ASSERT_EQ(worldNames.size(), 32u);
    EXPECT_EQ(worldNames.front(), "IncomeFinalNoVideo");
    EXPECT_EQ(worldNames.back(), "__Two__");
}

#ifndef NDEBUG
// Final income depends on HealthIncome and so on the aspect's generator sum, which means feeding
// it back into that sum closes a loop across two containers. The second loop stays inside the
// world, where IncomeMultiplier is computed from the very product it would feed.
TEST(IncomeGraphDeathTest, RefusesAnInputThatWouldFeedTheIncomeBackIntoItself) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Parameters world;
    AspectParameters aspect;
    world.HealthIncome()->AddParameter(aspect.GeneratorIncome());
    EXPECT_DEATH(aspect.GeneratorIncome()->AddParameter(world.FinalIncome()), "depend on itself");
    EXPECT_DEATH(world.IncomeMultiplierProduct()->AddParameter(world[Names::IncomeMultiplier]), "depend on itself");
}
#endif

}  // namespace
