/*
 * Checks the life of a particle system: bursts, steady emission, stopping, and how it treats child
 * systems and world space. Two clocks matter throughout. The duration decides how long a system
 * that does not loop counts as playing, while the start lifetime decides how long a particle
 * stays, so particles can be gone while the system still plays, or remain after it has stopped.
 */
#include "platform/present/particle_system.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using platform::ParticleSystem;

class ParticleSystemTest : public testing_support::EngineTest {
 protected:
  /// A one-second burst of coins that does not loop (the coin spread).
  ParticleSystem* MakeCoinBurst(platform::Transform* parent = nullptr) {
    // The fields are set between BeginBuild and EndBuild because waking happens at EndBuild;
    // playOnAwake would come too late if it were cleared after that.
    engine().BeginBuild();
    auto* ps = Create("Coins", parent)->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 1.0f;
    // With no steady rate the burst is the sole source, so the counts in the tests are exact.
    ps->emissionRate = 0.0f;
    ps->bursts = {{0.0f, 20}};
    ps->startLifetime = 0.5f;
    ps->playOnAwake = false;
    engine().EndBuild();
    return ps;
  }
};

TEST_F(ParticleSystemTest, BurstThatDoesNotLoopEndsAfterItsDuration) {
  ParticleSystem* coins = MakeCoinBurst();
  coins->Play();
  Step();
  EXPECT_EQ(coins->particleCount(), 20);
  EXPECT_TRUE(coins->isPlaying());
  // The particles live 0.5 s and have expired by now, but the duration of 1 s is only about half
  // over.
  StepFor(0.5);
  EXPECT_EQ(coins->particleCount(), 0);
  EXPECT_TRUE(coins->isPlaying()) << "the duration is not over";
  EXPECT_FALSE(coins->isEmitting() && coins->particleCount() > 0);
  StepFor(0.5);
  EXPECT_FALSE(coins->isPlaying());
  EXPECT_TRUE(coins->isStopped());
  EXPECT_EQ(coins->totalEmitted(), 20) << "the burst fires once";

  coins->Play();  // a new burst each time it is played again
  Step();
  EXPECT_EQ(coins->particleCount(), 20);
}

TEST_F(ParticleSystemTest, LoopingSprayKeepsEmittingUntilStoppedThenDrainsOut) {
  engine().BeginBuild();
  auto* spray = Create("Spray")->AddComponent<ParticleSystem>();
  spray->emissionRate = 60.0f;
  spray->startLifetime = 0.5f;
  spray->duration = 0.25f;
  engine().EndBuild();  // plays on awake
  StepFor(2.0);
  EXPECT_TRUE(spray->isPlaying());
  // In the steady state the count is rate times lifetime, 60 * 0.5 = 30. The 0.25 s duration has
  // looped several times by then and must not lower it.
  EXPECT_NEAR(spray->particleCount(), 30, 2);
  // Stop ends the emission but keeps the particles already in flight, so the system is no longer
  // playing yet still alive until their 0.5 s has run out.
  spray->Stop();
  EXPECT_FALSE(spray->isPlaying());
  EXPECT_TRUE(spray->IsAlive());
  StepFor(0.5);
  EXPECT_FALSE(spray->IsAlive());
}

TEST_F(ParticleSystemTest, PlayReachesChildSystemsAndHidingClears) {
  auto* sparks = Create("CrashParticle");
  ParticleSystem* child = MakeCoinBurst(&sparks->transform());
  engine().BeginBuild();
  auto* parent = sparks->AddComponent<ParticleSystem>();
  parent->playOnAwake = false;
  parent->bursts = {{0.0f, 5}};
  parent->emissionRate = 0.0f;
  engine().EndBuild();

  // The child does not play on awake, so its 20 particles can come only from this call on the
  // parent.
  parent->Play();
  Step();
  EXPECT_EQ(parent->particleCount(), 5);
  EXPECT_EQ(child->particleCount(), 20);
  // Hiding the object clears the particles at once, in the child as well; no Step follows before
  // the check.
  sparks->SetActive(false);
  EXPECT_EQ(child->particleCount(), 0);
  EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ParticleSystemTest, WorldParticlesStayWhereTheyWereEmitted) {
  ParticleSystem* coins = MakeCoinBurst();
  coins->simulationSpace = ParticleSystem::SimulationSpace::World;
  coins->startSpeed = 0.0f;
  coins->gameObject().transform().SetPosition({5, 0, 0});
  coins->Play();
  Step();
  coins->gameObject().transform().SetPosition({50, 0, 0});
  Step();
  // The positions are in world units. The particles must stay around x = 5, with about one unit of
  // room, although the emitter has moved on to 50.
  for (const auto& p : coins->particles()) EXPECT_NEAR(p.position.x, 5.0f, 1.01f);
}

}  // namespace
