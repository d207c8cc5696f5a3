/*
 * Simulates a particle effect as plain data. Play and Stop set the flags, and Play also resets the
 * cycle clock; Simulate, run on each presentation tick, reads them to spawn from the rate and the
 * bursts, then ages, moves and removes particles. Emission and ageing are separate, so particles
 * already out live on after emission ends unless they are cleared.
 */
#include "platform/present/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace platform {
namespace {
constexpr Vec3 kGravity{0.0f, -9.81f, 0.0f};
}

void ParticleSystem::Awake() {
  rng_ = 0x853C49E6748FEA9Bull ^ (static_cast<std::uint64_t>(randomSeed) * 0x9E3779B97F4A7C15ull);
  PresentSystem::Get().Register(*this, *this);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false, StopBehavior::StopEmittingAndClear); }

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F fn) {
  if (!withChildren) {
    fn(*this);
    return;
  }
  for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    // Resuming keeps the clock, the delay and the burst marks, which a fresh start below resets.
    if (p.paused_) {
      p.paused_ = false;
      return;
    }
    if (p.playing_ && p.emitting_) return;
    p.playing_ = true;
    p.emitting_ = true;
    p.cycleTime_ = 0.0f;
    p.delayLeft_ = std::max(0.0f, p.startDelay);
    p.emitAccumulator_ = 0.0f;
    p.burstDone_.assign(p.bursts.size(), false);
  });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  ForSelfAndChildren(withChildren, [behavior](ParticleSystem& p) {
    p.playing_ = false;
    p.emitting_ = false;
    p.paused_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) p.particles_.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    if (p.playing_ || !p.particles_.empty()) p.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

float ParticleSystem::Random01() {
  // A linear congruential step that relies on unsigned wraparound. The top 24 bits are taken,
  // which a float holds exactly, so the result stays below 1.
  rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<float>((rng_ >> 40) & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void ParticleSystem::Spawn() {
  // At the cap a particle is dropped, not queued: Simulate still uses up its share of the
  // accumulator.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  float twoPi = 2.0f * std::numbers::pi_v<float>;
  float a = twoPi * Random01();
  // The square root spreads points evenly over the disc: a draw of 0.25 gives half the radius,
  // which encloses a quarter of the area.
  float r = shapeRadius * std::sqrt(Random01());
  Vec3 origin{std::cos(a) * r, std::sin(a) * r, 0.0f};
  float spread = glm::radians(std::clamp(shapeAngle, 0.0f, 90.0f)) * std::sqrt(Random01());
  float turn = twoPi * Random01();
  Vec3 dir{std::sin(spread) * std::cos(turn), std::sin(spread) * std::sin(turn), std::cos(spread)};
  Particle p;
  // The floor keeps the division by lifetime in Simulate valid.
  p.lifetime = std::max(0.001f, startLifetime);
  p.size = startSize;
  p.color = startColor;
  if (simulationSpace == SimulationSpace::World) {
    const Transform& t = transform();
    p.position = t.TransformPoint(origin);
    p.velocity = t.TransformDirection(dir) * startSpeed;
  } else {
    p.position = origin;
    p.velocity = dir * startSpeed;
  }
  particles_.push_back(p);
  ++totalEmitted_;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Simulate(float seconds) {
  if (paused_ || seconds <= 0.0f) return;
  seconds *= std::max(0.0f, simulationSpeed);
  if (playing_ && emitting_) {
    float s = seconds;
    if (delayLeft_ > 0.0f) {
      // The delay eats into the step: 0.3 s left and a 0.5 s step leave 0.2 s for emitting.
      float used = std::min(delayLeft_, s);
      delayLeft_ -= used;
      s -= used;
    }
    float length = std::max(0.0001f, duration);
    while (s > 0.0f && emitting_) {
      // Steps are cut at the cycle's end so a long frame can cross it: with a duration of 1, a
      // clock at 0.9 and 0.3 s to run, 0.1 s ends this cycle and 0.2 s opens the next.
      float step = std::min(s, length - cycleTime_);
      float before = cycleTime_;
      cycleTime_ += step;
      s -= step;
      // Fractions carry over: a rate of 10 over 0.25 s gives 2.5, so two spawn and 0.5 waits.
      emitAccumulator_ += emissionRate * step;
      while (emitAccumulator_ >= 1.0f) {
        Spawn();
        emitAccumulator_ -= 1.0f;
      }
      for (std::size_t i = 0; i < bursts.size(); ++i) {
        if (i >= burstDone_.size()) burstDone_.resize(bursts.size(), false);
        // Both ends of the window are inclusive with a small tolerance, so a burst on a step
        // boundary matches two steps; its done mark keeps it to once a cycle.
        if (!burstDone_[i] && bursts[i].time <= cycleTime_ + 1e-6f &&
            bursts[i].time >= before - 1e-6f) {
          burstDone_[i] = true;
          Emit(bursts[i].count);
        }
      }
      if (cycleTime_ + 1e-6f >= length) {
        if (loop) {
          cycleTime_ = 0.0f;
          burstDone_.assign(bursts.size(), false);
        } else {
          cycleTime_ = length;
          emitting_ = false;
        }
      }
    }
  }
  Vec3 pull = kGravity * gravityModifier;
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity += pull * seconds;
    p.position += p.velocity * seconds;
    float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Computed afresh from startColor, so changing that field also recolours live particles.
    p.color = Color::Lerp(startColor, startColor * endColor, life);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::PresentTick() {
  Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

}  // namespace platform
