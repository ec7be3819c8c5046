/*
 * Runs a particle system on a quarter-second clock and checks its particle counts and play states
 * after each stretch of frames. MakeSystem returns a system that is already playing, so tests that
 * need a quiet one stop it first. At normal speed a particle keeps its full lifetime in the step
 * that emits it, loses 0.25 in each later step and disappears when it reaches zero, four steps on.
 * The expected counts follow from that and the emission rate.
 */
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::Render::ParticleSystem;
using Engine::Render::ParticleSystemStopBehavior;

class ParticleSystemTest : public TestSupport::EngineFixture {
protected:
    static constexpr double kQuarter = 0.25;

    // 20 particles a second, each living one second: five per quarter-second frame.
    ParticleSystem* MakeSystem(const char* name, Engine::SceneObject* parent = nullptr) {
        auto* ps = MakeObjectWith<ParticleSystem>(name, parent);
        ps->rateOverTime = 20.0f;
        ps->startLifetime = 1.0f;
        return ps;
    }
};

TEST_F(ParticleSystemTest, StaysAliveAfterStopUntilTheLastParticleLifetimeEnds) {
    ParticleSystem* ps = MakeSystem("Smoke");
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
    RunFrames(2, kQuarter);
    EXPECT_EQ(ps->particleCount(), 10);

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FALSE(ps->isStopped());
    EXPECT_TRUE(ps->IsAlive());
    // These are frames three to five. The first five particles lose 0.25 a frame from frame two on
    // and reach zero in frame five; the second five still have 0.25 left.
    RunFrames(3, kQuarter);
    EXPECT_EQ(ps->particleCount(), 5) << "the first frame's particles are gone, the second's not yet";
    EXPECT_TRUE(ps->IsAlive());
    Step(kQuarter);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsEmittingAtItsDurationAndStopsWithItsLastParticle) {
    ParticleSystem* ps = MakeSystem("Burst");
    ps->loop = false;
    ps->duration = 0.5f;
    RunFrames(3, kQuarter);
    EXPECT_EQ(ps->particleCount(), 10) << "nothing emitted past the duration";
    EXPECT_FALSE(ps->isEmitting());
    // A system that runs out by itself counts as playing while its particles drain, whereas Stop()
    // ends isPlaying at once.
    EXPECT_TRUE(ps->isPlaying());
    RunFrames(2, kQuarter);
    EXPECT_TRUE(ps->isPlaying()) << "the second frame's particles still live";
    Step(kQuarter);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, StopAndClearPauseAndSimulationSpeed) {
    ParticleSystem* ps = MakeSystem("Sparks");
    Step(kQuarter);
    ps->Pause();
    // Eight frames are two seconds, twice the lifetime, so particles that aged during the pause
    // would all be gone.
    RunFrames(8, kQuarter);
    ASSERT_EQ(ps->particleCount(), 5);
    EXPECT_FLOAT_EQ(ps->GetParticles().front().remainingLifetime, 1.0f) << "paused particles do not age";
    ps->Play();
    ps->simulationSpeed = 2.0f;
    // At speed 2 this step lasts half a second: ten particles join the five, whose lifetime drops
    // from 1.0 to 0.5.
    Step(kQuarter);
    EXPECT_EQ(ps->particleCount(), 15);
    EXPECT_FLOAT_EQ(ps->GetParticles().front().remainingLifetime, 0.5f);
    ps->rateOverTimeMultiplier = 0.0f;
    Step(kQuarter);
    EXPECT_EQ(ps->particleCount(), 10) << "no emission at multiplier 0, the oldest died";

    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, EmitAddsParticlesAtTheCurrentOriginNewestLast) {
    ParticleSystem* ps = MakeSystem("Cash");
    ps->playOnAwake = false;
    // Clearing playOnAwake does not halt a system that already started, so it is stopped here to
    // leave Emit as the only source.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->maxParticles = 4;
    ps->Emit(2);
    ps->transform()->SetPosition({3, 0, 0});
    // Two places are left under the cap, so two of these five are kept; the earlier pair keeps the
    // origin it was emitted at.
    ps->Emit(5);
    const auto& particles = ps->GetParticles();
    ASSERT_EQ(particles.size(), 4u) << "capped at maxParticles";
    EXPECT_EQ(particles.front().origin, Engine::Vector3(0, 0, 0));
    EXPECT_EQ(particles.back().origin, Engine::Vector3(3, 0, 0));
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    RunFrames(4, kQuarter);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, ChildrenPlayStopAndLiveWithTheirParent) {
    ParticleSystem* parent = MakeSystem("Parent");
    parent->playOnAwake = false;
    parent->Stop();
    ParticleSystem* child = MakeSystem("Child", parent->sceneObject());
    child->Stop();
    // Without emission the parent never has particles, so IsAlive() on it can be true only through
    // the child.
    parent->emissionEnabled = false;

    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    Step(kQuarter);
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_EQ(child->particleCount(), 5);
    parent->Stop();
    EXPECT_FALSE(child->isEmitting());
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive()) << "its child still has particles";
    parent->Play(false);
    EXPECT_FALSE(child->isPlaying()) << "without children only itself";
}

TEST_F(ParticleSystemTest, PlaysWhenItsObjectBecomesActiveAndClearsWhenDeactivated) {
    ParticleSystem* ps = MakeSystem("Steam");
    Step(kQuarter);
    ps->sceneObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    ps->sceneObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    // The flag is consulted at each activation, so clearing it now affects the next
    // SetActive(true).
    ps->playOnAwake = false;
    ps->sceneObject()->SetActive(false);
    ps->sceneObject()->SetActive(true);
    EXPECT_FALSE(ps->isPlaying());
}

}  // namespace
