#include "scenes/figures.h"

#include <array>
#include <cstddef>

#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "scenes/scene_kit.h"

namespace game::scenes {
using platform::Color;
using platform::GameObject;
using platform::Transform;
using platform::TransformCurve;
using platform::TransformKey;
using platform::Vec3;

namespace {

constexpr const char* kWalking = "IsWalking";
constexpr const char* kScared = "scared";
constexpr float kStandardHeight = 1.75f;
/// Seconds of one stride (left and right step).
constexpr float kStride = 0.6f;
constexpr float kLegSwing = 28.0f;
constexpr float kArmSwing = 22.0f;

const std::array<Color, 6> kSkins = {Hex(0xf1c9a5), Hex(0xe0ac85), Hex(0xc68863),
                                     Hex(0x9a6646), Hex(0x6e4630), Hex(0xf6d7c3)};
const std::array<Color, 5> kHair = {Hex(0x2b1d14), Hex(0x5a3a22), Hex(0xc9a25f), Hex(0x111111),
                                    Hex(0x8a8a8a)};
const std::array<Color, 10> kShirts = {Hex(0xd9534f), Hex(0x3f7fbf), Hex(0x5cb85c), Hex(0xf0ad4e),
                                       Hex(0x8e5ea2), Hex(0x2ab7a9), Hex(0xe8e3d3), Hex(0xef7aa1),
                                       Hex(0x4a4f5a), Hex(0xc9d94f)};
const std::array<Color, 5> kTrousers = {Hex(0x2d3a52), Hex(0x3b3b3b), Hex(0x6b5a45), Hex(0x1f2a44),
                                        Hex(0x7a7f87)};

template <std::size_t N>
const Color& Pick(const std::array<Color, N>& from, int index, int stride) {
  auto i = static_cast<std::size_t>((index * stride) % static_cast<int>(N) + static_cast<int>(N));
  return from[i % N];
}

/// A limb's pivot: at a joint, the limb hanging below it.
GameObject* Pivot(const std::string& name, Transform& root, const Vec3& joint) {
  GameObject* pivot = platform::CreateGameObject(name, &root);
  pivot->transform().SetLocalPosition(joint);
  return pivot;
}

/// Makes `part` a ragdoll limb: a box of `size` around `centre` on a kinematic body.
void MakeLimb(GameObject& part, const Vec3& centre, const Vec3& size, float mass) {
  auto* box = part.AddComponent<platform::BoxCollider>();
  box->center = centre;
  box->size = size;
  auto* body = part.AddComponent<platform::Rigidbody>();
  body->isKinematic = true;
  body->mass = mass;
  part.layer = platform::Layers::Ragdoll;
}

TransformCurve::Property Angles() { return TransformCurve::Property::LocalEulerAngles; }

/// A swing about the pivot's X axis over one stride, starting forward when `phase` is 1.
std::vector<TransformKey> Swing(float degrees, float phase) {
  float a = degrees * phase;
  return {{0.0f, Vec3{a, 0, 0}},
          {kStride * 0.25f, Vec3{0, 0, 0}},
          {kStride * 0.5f, Vec3{-a, 0, 0}},
          {kStride * 0.75f, Vec3{0, 0, 0}},
          {kStride, Vec3{a, 0, 0}}};
}

std::vector<TransformKey> Rest() { return {{0.0f, Vec3{0.0f}}}; }

/// Arms thrown up and shaking a little, as someone does who has nearly been run over.
std::vector<TransformKey> HandsUp(float side) {
  return {{0.0f, Vec3{-150.0f, 0.0f, 12.0f * side}},
          {0.15f, Vec3{-160.0f, 0.0f, 18.0f * side}},
          {0.3f, Vec3{-150.0f, 0.0f, 12.0f * side}}};
}

}  // namespace

FigureLook FigureLookFor(int index) {
  FigureLook look;
  look.skin = Pick(kSkins, index, 5);
  look.hair = Pick(kHair, index, 3);
  look.shirt = Pick(kShirts, index, 7);
  look.trousers = Pick(kTrousers, index, 2);
  look.height = 1.62f + 0.05f * static_cast<float>((index * 3) % 6);
  return look;
}

platform::AnimatorControllerPtr FigureAnimatorController() {
  static const platform::AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<platform::AnimatorController>();
    c->name = "Figure";
    c->AddBool(kWalking);
    c->AddBool(kScared);
    c->AddState("Idle", 1.0f, true)
        .Curve("ArmL", Angles(), Rest())
        .Curve("ArmR", Angles(), Rest())
        .Curve("LegL", Angles(), Rest())
        .Curve("LegR", Angles(), Rest());
    c->AddState("Walking", kStride, true)
        .Curve("ArmL", Angles(), Swing(kArmSwing, -1.0f))
        .Curve("ArmR", Angles(), Swing(kArmSwing, 1.0f))
        .Curve("LegL", Angles(), Swing(kLegSwing, 1.0f))
        .Curve("LegR", Angles(), Swing(kLegSwing, -1.0f));
    c->AddState("Scared", 0.3f, true)
        .Curve("ArmL", Angles(), HandsUp(-1.0f))
        .Curve("ArmR", Angles(), HandsUp(1.0f))
        .Curve("LegL", Angles(), Rest())
        .Curve("LegR", Angles(), Rest());
    c->defaultState = "Idle";
    c->AddTransition("Idle", "Walking").If(kWalking).Duration(0.15f);
    c->AddTransition("Walking", "Idle").IfNot(kWalking).Duration(0.2f);
    c->AddTransition("Idle", "Scared").If(kScared).Duration(0.1f);
    c->AddTransition("Walking", "Scared").If(kScared).Duration(0.1f);
    c->AddTransition("Scared", "Idle").IfNot(kScared).Duration(0.25f);
    return c;
  }();
  return controller;
}

GameObject* BuildFigure(const std::string& name, Transform* parent, const FigureLook& look,
                        const FigureOptions& options) {
  const float k = look.height / kStandardHeight;
  const bool sitting = options.pose == FigurePose::Sitting;
  GameObject* root = platform::CreateGameObject(name, parent);
  Transform& t = root->transform();
  auto skin = CachedMaterial(look.skin);
  auto shirt = CachedMaterial(look.shirt);
  auto trousers = CachedMaterial(look.trousers);

  // Seated, the hips rest on a seat about 0.45 m up and the thighs point forward.
  const float hip = sitting ? 0.47f * k : 0.9f * k;
  const float torsoCentre = hip + 0.3f * k;
  GameObject* torso =
      MakeBox("Torso", &t, Vec3{0.0f, torsoCentre, 0.0f}, Vec3{0.42f, 0.62f, 0.24f} * k, shirt);
  GameObject* head = MakeSphere("Head", &t, Vec3{0.0f, hip + 0.74f * k, 0.0f},
                                Vec3{0.24f, 0.27f, 0.25f} * k, skin);
  MakeSphere("Hair", &head->transform(), Vec3{0.0f, 0.18f, -0.06f}, Vec3{1.06f, 0.62f, 1.02f},
             CachedMaterial(look.hair));

  std::array<GameObject*, 4> limbs{};
  for (int side = 0; side < 2; ++side) {
    const float s = side == 0 ? -1.0f : 1.0f;
    GameObject* arm = Pivot(side == 0 ? "ArmL" : "ArmR", t, Vec3{0.27f * s, hip + 0.56f * k, 0.0f});
    MakeBox("Mesh", &arm->transform(), Vec3{0.0f, -0.29f * k, 0.0f}, Vec3{0.11f, 0.6f, 0.13f} * k,
            shirt);
    MakeSphere("Hand", &arm->transform(), Vec3{0.0f, -0.62f * k, 0.0f}, Vec3{0.11f} * k, skin);
    GameObject* leg = Pivot(side == 0 ? "LegL" : "LegR", t, Vec3{0.1f * s, hip, 0.0f});
    MakeBox("Mesh", &leg->transform(), Vec3{0.0f, -0.44f * k, 0.0f}, Vec3{0.17f, 0.88f, 0.2f} * k,
            trousers);
    MakeBox("Shoe", &leg->transform(), Vec3{0.0f, -0.86f * k, 0.05f * k},
            Vec3{0.16f, 0.08f, 0.28f} * k, CachedMaterial(look.shoes));
    if (sitting) {
      // Legs forward along the seat, hands on the lap.
      leg->transform().SetLocalEulerAngles(Vec3{-90.0f, 0.0f, 0.0f});
      arm->transform().SetLocalEulerAngles(Vec3{-35.0f, 0.0f, 0.0f});
    }
    limbs[static_cast<std::size_t>(side)] = arm;
    limbs[static_cast<std::size_t>(side) + 2] = leg;
  }

  if (options.animated) {
    auto* animator = root->AddComponent<platform::Animator>();
    animator->runtimeAnimatorController = FigureAnimatorController();
  }
  if (options.ragdoll && options.root != FigureOptions::Root::None) {
    root->layer = platform::Layers::Pedestrian;
    // Clear of the ground it walks on, so it slides over kerbs and pavement
    // without touching them, and for the walkers below their eye line (2 m),
    // so their own sight ray starts outside it.
    const float tall = look.height - 0.1f;
    const Vec3 centre{0.0f, look.height * 0.5f + 0.05f, 0.0f};
    if (options.root == FigureOptions::Root::Box) {
      auto* box = root->AddComponent<platform::BoxCollider>();
      box->center = centre;
      box->size = Vec3{0.55f, tall, 0.4f};
    } else {
      auto* capsule = root->AddComponent<platform::CapsuleCollider>();
      capsule->center = centre;
      capsule->radius = 0.36f * k;
      capsule->height = tall;
    }
    // A light body of its own weight, not a kinematic one: a kinematic body
    // weighs infinitely much, and a bus hitting the figure would stop dead as
    // if it had hit a pillar. The walk moves it; gravity would only drag it down.
    auto* body = root->AddComponent<platform::Rigidbody>();
    body->mass = 70.0f;
    body->useGravity = false;
    body->constraints = platform::Rigidbody::FreezeRotation;
  }
  if (options.ragdoll) {
    MakeLimb(*torso, Vec3{0.0f}, Vec3{1.0f}, 30.0f);
    MakeLimb(*head, Vec3{0.0f}, Vec3{1.0f}, 5.0f);
    for (std::size_t i = 0; i < 2; ++i) {
      MakeLimb(*limbs[i], Vec3{0.0f, -0.3f * k, 0.0f}, Vec3{0.12f, 0.62f, 0.14f} * k, 4.0f);
      MakeLimb(*limbs[i + 2], Vec3{0.0f, -0.45f * k, 0.0f}, Vec3{0.18f, 0.9f, 0.22f} * k, 10.0f);
    }
  }
  return root;
}

}  // namespace game::scenes
