/*
 * Builds one test city twice, straight in Bullet and as game objects in the engine, so that the
 * cost of their steps can be compared. The helpers for building places, car poses and the bus's
 * start feed both builds, so a change there moves both alike, while the ground and road sizes are
 * written out in each and have to be kept equal by hand. The bare city moves its cars and drives
 * its bus before stepping the world; in the engine a behaviour on each swept car does the moving.
 * The engine's city starts without cars, which the caller adds afterwards.
 */
#include "support/bench_city.h"

#include <chrono>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/city_bus.h"
#include "platform/vehicle/vehicle_controller.h"

namespace bench {
using platform::Vec3;

namespace {
const Vec3 kCarSize{1.9f, 1.5f, 4.4f};
const Vec3 kBuildingSize{16.0f, 20.0f, 16.0f};

/// The blocks of the plaza in the middle have no buildings.
bool IsPlaza(int bx, int bz) {
  // With 9 road lines mid is 4, so blocks 3 and 4 each way stay open: a square from 180 to 300 m
  // on both axes.
  int mid = (kRoads - 1) / 2;
  return (bx == mid - 1 || bx == mid) && (bz == mid - 1 || bz == mid);
}

template <class F>
void ForEachBuilding(F&& fn) {
  for (int bx = 0; bx + 1 < kRoads; ++bx) {
    for (int bz = 0; bz + 1 < kRoads; ++bz) {
      if (IsPlaza(bx, bz)) continue;
      Vec3 corner(static_cast<float>(bx) * kSpacing, 0.0f, static_cast<float>(bz) * kSpacing);
      // Centres at 16 and 44 m with 16 m sides fill 8 to 24 and 36 to 52 m of the 60 m block,
      // clear of the roads, which reach 4 m from their lines.
      for (float ox : {16.0f, 44.0f}) {
        for (float oz : {16.0f, 44.0f}) {
          fn(corner + Vec3(ox, kBuildingSize.y * 0.5f, oz));
        }
      }
    }
  }
}

/// Where car `i` is after `t` seconds: along its road line, wrapping round.
void CarPose(int i, double t, Vec3& pos, platform::Quat& rot) {
  int line = i % kRoads;
  bool eastbound = (i / kRoads) % 2 == 0;
  float offset = static_cast<float>(i) * 37.0f;
  float s = std::fmod(offset + static_cast<float>(t) * kCarSpeed, Span());
  float across = static_cast<float>(line) * kSpacing;
  if (eastbound) {
    pos = Vec3(s, 0.0f, across - 1.75f);
    rot = platform::Euler(0.0f, 90.0f, 0.0f);
  } else {
    pos = Vec3(across + 1.75f, 0.0f, s);
    rot = platform::kIdentity;
  }
}

// Where the bus starts: mid is 240, so this is (205, 0, 240), 35 m to the side of the plaza's
// centre.
Vec3 Plaza() {
  float mid = static_cast<float>((kRoads - 1) / 2) * kSpacing;
  return Vec3(mid - 35.0f, 0.0f, mid);
}

btTransform Pose(const Vec3& p, const platform::Quat& r) {
  return btTransform(btQuaternion(r.x, r.y, r.z, r.w), btVector3(p.x, p.y, p.z));
}

/// Sweeps a kinematic car along its road, exactly as the bare world does.
class RoadSweeper : public platform::Behaviour {
 public:
  int index = 0;
  double time = 0.0;
  void FixedUpdate() override {
    // Time moves on before the pose is taken, as in BareCity::Step, so after equal steps car i is
    // in the same place in both cities, provided fixedDeltaTime equals kDt.
    time += platform::Time::fixedDeltaTime;
    Vec3 p;
    platform::Quat r;
    CarPose(index, time, p, r);
    auto* rb = GetComponent<platform::Rigidbody>();
    rb->MovePosition(p);
    rb->MoveRotation(r);
  }
};

platform::GameObject* StaticBox(const char* name, const Vec3& at, const Vec3& size, int layer) {
  platform::GameObject* go = platform::CreateGameObject(name);
  go->layer = layer;
  go->transform().SetLocalPosition(at);
  go->AddComponent<platform::BoxCollider>()->size = size;
  return go;
}

/// Car `i` of the bare city as game objects.
platform::GameObject* Car(int i) {
  platform::GameObject* car = platform::CreateGameObject("Car");
  car->tag = "TrafficCar";
  car->layer = platform::Layers::Traffic;
  Vec3 p;
  platform::Quat r;
  CarPose(i, 0.0, p, r);
  car->transform().SetPositionAndRotation(p, r);
  car->AddComponent<platform::BoxCollider>()->size = kCarSize;
  auto* volume = car->AddComponent<platform::BoxCollider>();
  // The 0.4, 0.2 and 0.8 m added to the full size match the 0.2, 0.1 and 0.4 m that BareCity adds
  // to its half extents.
  volume->size = kCarSize + Vec3(0.4f, 0.2f, 0.8f);
  volume->isTrigger = true;
  car->AddComponent<platform::Rigidbody>()->isKinematic = true;
  return car;
}

}  // namespace

float Span() { return kSpacing * static_cast<float>(kRoads - 1); }

// Makes a body and adds it to the world; mass 0 gives a static one, its inertia left at zero. The
// body is owned by bodies, but the shape is only pointed to, so the caller keeps it alive in
// shapes. The returned pointer stays good as bodies grows, since only the owning pointers move.
btRigidBody* BareCity::AddBody(btCollisionShape* shape, float mass, const btTransform& at) {
  btVector3 inertia(0, 0, 0);
  if (mass > 0) shape->calculateLocalInertia(mass, inertia);
  auto body = std::make_unique<btRigidBody>(mass, nullptr, shape, inertia);
  // Set before the body is added, because there is no motion state to supply the pose and the
  // world takes the body's bounds from it on adding.
  body->setWorldTransform(at);
  world.addRigidBody(body.get());
  bodies.push_back(std::move(body));
  return bodies.back().get();
}

BareCity::BareCity(int carCount) {
  world.setGravity(btVector3(0, -9.81f, 0));
  float span = Span();
  // Bullet takes half extents: with a span of 480 m this is a slab 680 m square and 1 m thick, its
  // top at y = 0, level with the roads.
  shapes.push_back(
      std::make_unique<btBoxShape>(btVector3(span * 0.5f + 100, 0.5f, span * 0.5f + 100)));
  AddBody(shapes.back().get(), 0, Pose(Vec3(span * 0.5f, -0.5f, span * 0.5f), platform::kIdentity));
  for (int i = 0; i < kRoads; ++i) {
    float at = static_cast<float>(i) * kSpacing;
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(span * 0.5f, 0.05f, 4.0f)));
    AddBody(shapes.back().get(), 0, Pose(Vec3(span * 0.5f, -0.05f, at), platform::kIdentity));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(4.0f, 0.05f, span * 0.5f)));
    AddBody(shapes.back().get(), 0, Pose(Vec3(at, -0.05f, span * 0.5f), platform::kIdentity));
  }
  ForEachBuilding([&](const Vec3& p) {
    shapes.push_back(std::make_unique<btBoxShape>(
        btVector3(kBuildingSize.x * 0.5f, kBuildingSize.y * 0.5f, kBuildingSize.z * 0.5f)));
    AddBody(shapes.back().get(), 0, Pose(p, platform::kIdentity));
  });
  for (int i = 0; i < carCount; ++i) {
    Vec3 p;
    platform::Quat r;
    CarPose(i, 0.0, p, r);
    shapes.push_back(std::make_unique<btBoxShape>(
        btVector3(kCarSize.x * 0.5f, kCarSize.y * 0.5f, kCarSize.z * 0.5f)));
    btRigidBody* car = AddBody(shapes.back().get(), 0, Pose(p, r));
    cars.push_back(car);
    car->setCollisionFlags(car->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // The car is moved by hand, not by forces, so Bullet must not put it to sleep.
    car->setActivationState(DISABLE_DEACTIVATION);
    shapes.push_back(std::make_unique<btBoxShape>(
        btVector3(kCarSize.x * 0.5f + 0.2f, kCarSize.y * 0.5f + 0.1f, kCarSize.z * 0.5f + 0.4f)));
    auto trigger = std::make_unique<btCollisionObject>();
    trigger->setCollisionShape(shapes.back().get());
    trigger->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    trigger->setActivationState(DISABLE_DEACTIVATION);
    trigger->setWorldTransform(Pose(p, r));
    world.addCollisionObject(trigger.get());
    // One for each car and in the same order, so triggers[i] goes with cars[i]; Step relies on it.
    triggers.push_back(std::move(trigger));
  }
  // The bus: a 12 t chassis box on four raycast wheels, like the city bus.
  auto compound = std::make_unique<btCompoundShape>();
  shapes.push_back(std::make_unique<btBoxShape>(btVector3(1.25f, 1.5f, 6.0f)));
  compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.0f, -0.1f)),
                          shapes.back().get());
  btCollisionShape* busShape = compound.get();
  shapes.push_back(std::move(compound));
  btRigidBody* chassis =
      AddBody(busShape, 12000.0f, Pose(Plaza() + Vec3(0, 0.9f, 0), platform::kIdentity));
  chassis->setActivationState(DISABLE_DEACTIVATION);
  raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = 22;
  tuning.m_suspensionCompression = 3;
  tuning.m_suspensionDamping = 4;
  tuning.m_maxSuspensionTravelCm = 30;
  tuning.m_frictionSlip = 1.6f;
  tuning.m_maxSuspensionForce = 1e7f;
  bus = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster.get());
  bus->setCoordinateSystem(0, 1, 2);
  for (const platform::WheelSetup& w : platform::VehicleController::CityBusWheels()) {
    // The chassis body is placed 0.9 m above the bus's start, so wheel heights drop by as much to
    // be relative to it: 0.5 would become -0.4.
    btVector3 at(w.position.x, w.position.y - 0.9f, w.position.z - 0.3f);
    bus->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.45f, w.radius, tuning, w.steers);
  }
  // As an action the bus is updated inside stepSimulation, which casts the wheel rays and applies
  // suspension and drive.
  world.addAction(bus.get());
}

void BareCity::Step() {
  time += kDt;
  for (std::size_t i = 0; i < cars.size(); ++i) {
    Vec3 p;
    platform::Quat r;
    CarPose(static_cast<int>(i), time, p, r);
    cars[i]->setWorldTransform(Pose(p, r));
    triggers[i]->setWorldTransform(Pose(p, r));
  }
  float v = static_cast<float>(bus->getRigidBody()->getLinearVelocity().length());
  // 10 800 N on each of wheels 2 and 3 below 8 m/s, then none. Wheel numbers follow the order of
  // CityBusWheels, so reordering that list would drive and steer other wheels.
  float force = v < 8.0f ? 21600.0f * 0.5f : 0.0f;
  bus->applyEngineForce(force, 2);
  bus->applyEngineForce(force, 3);
  // A quarter of 35 degrees is 8.75 degrees, about 0.153 rad.
  float angle = kSteer * 35.0f * 3.14159265f / 180.0f;
  bus->setSteeringValue(angle, 0);
  bus->setSteeringValue(angle, 1);
  // With 0 substeps Bullet makes one step of exactly kDt instead of splitting the time into its
  // fixed 1/60 s steps.
  world.stepSimulation(kDt, 0);
}

void BuildLayerCity() {
  platform::Engine::Reset();
  platform::Log::SetEcho(false);
  float span = Span();
  StaticBox("Ground", Vec3(span * 0.5f, -0.5f, span * 0.5f), Vec3(span + 200, 1, span + 200), 0);
  for (int i = 0; i < kRoads; ++i) {
    float at = static_cast<float>(i) * kSpacing;
    StaticBox("Road", Vec3(span * 0.5f, -0.05f, at), Vec3(span, 0.1f, 8.0f), 0);
    StaticBox("Road", Vec3(at, -0.05f, span * 0.5f), Vec3(8.0f, 0.1f, span), 0);
  }
  ForEachBuilding(
      [](const Vec3& p) { StaticBox("Building", p, kBuildingSize, platform::Layers::Building); });
  platform::GameObject* bus = platform::CreateGameObject("Bus");
  bus->layer = platform::Layers::Player;
  bus->transform().SetLocalPosition(Plaza());
  platform::VehicleController* controller = platform::AddCityBus(*bus);
  platform::VehicleInput in;
  in.throttle = 0.6f;
  in.steer = kSteer;
  controller->PushInput(platform::InputSource::Scenario, in);
  controller->topSpeed = 29.0f;  // the bare bus stops pushing at 8 m/s
}

platform::GameObject* SweptCar(int i) {
  platform::GameObject* car = Car(i);
  // Left at its default of 0, the index would send this car along car 0's path.
  car->AddComponent<RoadSweeper>()->index = i;
  return car;
}

// Measures wall time, not processor time, and divides by steps, which has to be above zero.
double SecondsPerStep(int steps) {
  auto& engine = platform::Engine::Get();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < steps; ++i) engine.Step(kDt);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / steps;
}

}  // namespace bench
