#pragma once
// The low-poly people of the game: passengers, stop-side walkers, seated
// figures in the buses and pedestrians share one builder.
//
// A figure's root stands on the ground at its feet and faces +Z. Its children:
//   Torso, Head (with Hair), ArmL / ArmR (shoulder pivots; Mesh, Hand),
//   LegL / LegR (hip pivots; Mesh, Shoe).
// An animated figure carries an Animator on its root with the bools "IsWalking"
// and "scared" and the states "Idle", "Walking" (arms and legs swing on the
// pivots) and "Scared" (hands up).
// A ragdoll figure carries a box with a kinematic Rigidbody on every limb
// (layer Ragdoll) and, as its options say, a solid box or capsule and a light
// Rigidbody (no gravity, no spin) on its root (layer Pedestrian): the
// stop-side walkers take the box, the pedestrians the capsule, and the waiting
// passengers only the limbs.
#include <string>

#include "platform/core/game_object.h"
#include "platform/present/animator.h"
#include "platform/present/color.h"

namespace game::scenes {

/// Colours and height of one figure.
struct FigureLook {
  platform::Color skin{0.87f, 0.69f, 0.55f, 1.0f};
  platform::Color hair{0.25f, 0.17f, 0.1f, 1.0f};
  platform::Color shirt{0.2f, 0.45f, 0.75f, 1.0f};
  platform::Color trousers{0.2f, 0.22f, 0.28f, 1.0f};
  platform::Color shoes{0.12f, 0.1f, 0.1f, 1.0f};
  float height = 1.75f;
};

enum class FigurePose { Standing, Sitting };

struct FigureOptions {
  FigurePose pose = FigurePose::Standing;
  /// Adds the Animator (the walk cycle); a seated figure never walks.
  bool animated = true;
  /// Adds the limbs' colliders and bodies, and the root's body and shape.
  bool ragdoll = false;
  enum class Root { Box, Capsule, None };
  /// The ragdoll root's solid shape (with its body), or none (nor a body).
  Root root = Root::Box;
};

/// A varied but repeatable look: the same index always gives the same person.
FigureLook FigureLookFor(int index);

/// The shared controller: bools "IsWalking" and "scared", states "Idle", "Walking" and "Scared".
platform::AnimatorControllerPtr FigureAnimatorController();

/// Builds a figure under `parent` (or at the root of the scene) at the origin of its parent.
platform::GameObject* BuildFigure(const std::string& name, platform::Transform* parent,
                                  const FigureLook& look, const FigureOptions& options = {});

}  // namespace game::scenes
