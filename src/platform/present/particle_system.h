#pragma once
// Particle effects (collision sparks, boarding sparkles, coin bursts, water
// sprays). Headless they are simulated as data: how many particles live, where,
// and how old, so tests see a burst end and the renderer draws the same list.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/present/color.h"
#include "platform/present/material.h"
#include "platform/present/present_system.h"

namespace platform {

/// Emits, moves and ages particles; what the renderer draws is particles().
class ParticleSystem : public Behaviour, public PresentTickable {
 public:
  enum class SimulationSpace { Local, World };
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };

  /// A number of particles emitted at once, `time` seconds into each cycle.
  struct Burst {
    float time = 0.0f;
    int count = 10;
  };
  struct Particle {
    Vec3 position{0.0f};  // world space, or local to the system's object
    Vec3 velocity{0.0f};
    Color color = Color::white();
    float size = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
  };

  // ---- main module ----
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  float startDelay = 0.0f;
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  Color startColor = Color::white();
  /// Colour multiplied in at the end of a particle's life (alpha 0 fades it out).
  Color endColor = Color::white();
  float gravityModifier = 0.0f;
  int maxParticles = 1000;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  float simulationSpeed = 1.0f;
  bool useUnscaledTime = false;
  // ---- emission and shape ----
  float emissionRate = 10.0f;  // particles a second while emitting
  std::vector<Burst> bursts;
  /// Particles leave along the object's +Z within this half angle (degrees) from a disc of
  /// `shapeRadius`.
  float shapeAngle = 25.0f;
  float shapeRadius = 1.0f;
  std::uint32_t randomSeed = 1;
  MaterialPtr material;

  /// Starts (or restarts once stopped) this system and, by default, those of its children.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  /// Emits `count` particles now, playing or not.
  void Emit(int count);

  /// Playing: started and not stopped; a one-off stays playing until its last particle dies.
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
  bool isEmitting() const { return emitting_ && !paused_; }
  /// Playing or still holding live particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Seconds into the current cycle.
  float time() const { return cycleTime_; }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Every particle emitted since the system was made.
  int totalEmitted() const { return totalEmitted_; }

  /// Runs the simulation by `seconds` (the frame loop calls PresentTick).
  void Simulate(float seconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void PresentTick() override;
  int presentOrder() const override { return 20; }

 private:
  template <class F>
  void ForSelfAndChildren(bool withChildren, F fn);
  void Spawn();
  float Random01();

  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0.0f;
  float delayLeft_ = 0.0f;
  float emitAccumulator_ = 0.0f;
  std::vector<bool> burstDone_;
  std::vector<Particle> particles_;
  std::uint64_t rng_ = 0;
  int totalEmitted_ = 0;
};

}  // namespace platform
