#pragma once
// The benchmark city shared by the physics programs: a block grid (static
// buildings and road slabs), the bus circling a plaza on its raycast wheels and
// cars (kinematic, each with a trigger volume) sweeping along the roads, built
// once in a bare Bullet world and once through our layer, so the two cost the
// same work.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/platform.h"

namespace bench {

inline constexpr int kRoads = 9;          // road lines each way
inline constexpr float kSpacing = 60.0f;  // between road lines
inline constexpr int kCars = 40;
inline constexpr float kCarSpeed = 11.0f;        // m/s
inline constexpr int kStepsPerIteration = 3000;  // 60 s at 50 Hz
inline constexpr float kDt = 0.02f;
inline constexpr float kSteer = 0.25f;  // the bus circles the plaza

/// The road grid's length each way.
float Span();

/// The city in a bare btDiscreteDynamicsWorld.
struct BareCity {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btCollisionObject>> triggers;
  std::vector<btRigidBody*> cars;
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> bus;
  double time = 0.0;

  explicit BareCity(int carCount = kCars);
  btRigidBody* AddBody(btCollisionShape* shape, float mass, const btTransform& at);
  void Step();
};

/// The same city through Rigidbody, colliders, PhysicsWorld and VehicleController,
/// on a fresh engine, without cars.
void BuildLayerCity();
/// Car `i` of the bare city as game objects, swept along its road by a behaviour.
platform::GameObject* SweptCar(int i);
/// Seconds per fixed step of `steps` engine frames of kDt.
double SecondsPerStep(int steps);

}  // namespace bench
