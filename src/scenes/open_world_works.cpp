/*
 * Adds sound, smoke and a greeting to the industrial quarter by placing objects relative to the
 * layout's "Works" and "WorksSouth" junctions. BuildWorksLife is the entry: it hangs a hammer
 * sound with three hidden smoke plumes, and then a trigger volume, under the given parent. Nothing
 * plays during building; the components attached here act later.
 */
#include "scenes/open_world_works.h"

#include <string>

#include "career/passenger_msgs_controller.h"
#include "platform/core/platform.h"
#include "platform/physics/collider.h"
#include "platform/present/audio/audio.h"
#include "platform/present/audio/sound_bank.h"
#include "platform/present/particle_system.h"
#include "scenes/scene_kit.h"
#include "ui/delayed_trigger_event.h"
#include "ui/play_sound_at_interval.h"

namespace game::scenes {

using platform::GameObject;
using platform::Transform;
using platform::Vec3;

namespace {

constexpr float kHammerSeconds = 4.0f;
constexpr float kWelcomeDelay = 2.0f;

/// A plume of smoke rising from `top`, hidden until the works start it.
GameObject* Smoke(const std::string& name, Transform* parent, const Vec3& top, float size) {
  GameObject* go = platform::CreateGameObject(name, parent);
  go->transform().SetPosition(top);
  // Tilts the object's +Z straight up, the way the smoke is to rise.
  go->transform().SetRotation(platform::Euler(-90.0f, 0.0f, 0.0f));
  auto* plume = go->AddComponent<platform::ParticleSystem>();
  plume->loop = true;
  plume->playOnAwake = true;
  // At 5 particles a second living 7 s, a plume settles at about 35 particles. At 2.2 m/s they
  // climb roughly 15 m, plus a little from the negative gravity.
  plume->emissionRate = 5.0f;
  plume->startSpeed = 2.2f;
  plume->startLifetime = 7.0f;
  plume->startSize = size;
  plume->shapeAngle = 12.0f;
  // The mouth grows with the puffs: size 3.0 gives a radius of 0.9 m, size 1.8 gives 0.54 m.
  plume->shapeRadius = size * 0.3f;
  plume->gravityModifier = -0.02f;
  // Fades to alpha 0 over the particle's life, so puffs thin out instead of vanishing at once.
  plume->startColor = Hex(0x8a8d91, 0.75f);
  plume->endColor = Hex(0xc9ccd0, 0.0f);
  plume->simulationSpace = platform::ParticleSystem::SimulationSpace::World;
  go->SetActive(false);
  return go;
}

// Both junctions must exist in the layout, since the results of Find are used without a null
// check.
void BuildWorks(const OpenWorldLayout& world, Transform* industry) {
  const Vec3 works = world.Find("Works")->position;
  const Vec3 worksSouth = world.Find("WorksSouth")->position;
  GameObject* root = platform::CreateGameObject("Works", industry);
  // Nearly midway between the two roof vents, which lie 30 m and 85 m from the junction along -Z.
  root->transform().SetPosition(Vec3{works.x + 38.0f, 6.0f, works.z - 57.0f});
  auto* hammer = root->AddComponent<platform::AudioSource>();
  hammer->spatialBlend = 1.0f;
  hammer->minDistance = 25.0f;
  hammer->maxDistance = 160.0f;
  hammer->volume = 0.5f;
  auto* hammerWork = root->AddComponent<PlaySoundAtInterval>();
  hammerWork->clipToPlay = platform::SoundBank::Get("crash");
  hammerWork->interval = kHammerSeconds;
  // The chimney first (its top is 36 m up), then the vents on the first two warehouses' roofs.
  const Vec3 plumes[] = {Vec3{worksSouth.x + 30.0f, 36.5f, worksSouth.z + 12.0f},
                         Vec3{works.x + 38.0f, 12.5f, works.z - 30.0f},
                         Vec3{works.x + 38.0f, 15.5f, works.z - 85.0f}};
  // The plume positions are world positions and Smoke sets them as such, so the root's own offset
  // is not added. The loop's count must match the array, and index 0 gets the larger chimney
  // plume.
  for (int i = 0; i < 3; ++i) {
    hammerWork->exps.emplace_back(
        Smoke("Smoke" + std::to_string(i), &root->transform(), plumes[i], i == 0 ? 3.0f : 1.8f));
  }
}

void BuildWelcome(const OpenWorldLayout& world, Transform* industry) {
  GameObject* volume = platform::CreateGameObject("Welcome", industry);
  volume->transform().SetPosition(world.Find("Works")->position);
  auto* box = volume->AddComponent<platform::BoxCollider>();
  box->isTrigger = true;
  // Reaches 2 m past the road on each side: a 10 m road gives a 14 m square. The centre at half
  // the height puts its floor at junction level.
  box->size = Vec3{world.roadWidth + 4.0f, 4.0f, world.roadWidth + 4.0f};
  box->center = Vec3{0.0f, 2.0f, 0.0f};
  auto* welcome = volume->AddComponent<DelayedTriggerEvent>();
  welcome->delay = kWelcomeDelay;
  // The chat is the mode scene's; it is looked up when the message is due.
  welcome->onTriggerEvent.AddListener([] {
    // Without a chat at that moment the message is dropped.
    if (PassengerMsgsController* chat = PassengerMsgsController::instance.get()) {
      chat->showDriverMsg(kWorksWelcome);
    }
  });
}

}  // namespace

// The layout is read during the call and not kept, so it need not outlive it.
void BuildWorksLife(const OpenWorldLayout& world, Transform* industry) {
  BuildWorks(world, industry);
  BuildWelcome(world, industry);
}

}  // namespace game::scenes
