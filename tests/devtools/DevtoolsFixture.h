#pragma once
// A headless engine with one booted world for the developer tools' tests: its Health aspect holds
// three generators that evolve the visual level (selectable, costs ascending so that the sorted
// order is the authored one) and one that does not, between the second and the third.
#include <memory>
#include <string>
#include <vector>

#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/world/World.h"
#include "tests/economy/world/WorldFixture.h"
#include "tests/support/UIFixture.h"
#include "tests/support/WorldBuilder.h"

namespace DevtoolsTests {

class WorldTestBase : public TestSupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        WorldTests::ResetStatics();
    }
    void TearDown() override {
        SaveWriter::Instance().Wait();
        builder.reset();
        WorldTests::ResetStatics();
        UIFixture::TearDown();
    }

    // Builds and boots the world; returns its Health aspect.
    Aspect& BootWorld() {
        builder = std::make_unique<TestSupport::WorldBuilder>("dev.dat");
        builder->Aspect(AspectType::Health).guid = "00000000-0000-4000-8000-000000000201";
        builder->Aspect(AspectType::Career).guid = "00000000-0000-4000-8000-000000000301";
        builder->Aspect(AspectType::Social).guid = "00000000-0000-4000-8000-000000000401";
        const char* ids[] = {"00000000-0000-4000-8000-000000000101", "00000000-0000-4000-8000-000000000102",
                             "00000000-0000-4000-8000-000000000103", "00000000-0000-4000-8000-000000000104"};
        const double costs[] = {10, 100, 1000, 10000};
        for (int i = 0; i < 4; ++i) {
            Generator& g = builder->AddGenerator(AspectType::Health, ids[i], {costs[i], 10, 0, 1});
            g.evolveVisual = i != 2;
            g.selectable = i != 2;
            generators.push_back(&g);
        }
        builder->MakeUniverse();
        builder->Boot();
        return builder->Aspect(AspectType::Health);
    }

    Vesk::World& World() { return builder->World(); }

    std::unique_ptr<TestSupport::WorldBuilder> builder;
    std::vector<Generator*> generators;
};

}  // namespace DevtoolsTests
