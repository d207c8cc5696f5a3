/*
 * Assembles the driving-school scene and the templates from which its buses and levels are made.
 * Career buses are refitted into school buses, and a level's data is wrapped in a builder that
 * lays out its route, destination, rules, failure volumes and street furniture. The scene builder
 * places the camera, fills the game controller with those templates and the timers, and adds the
 * spawn point, mirrors, effects and HUD. The HUD needs the controller and mirrors to exist, and
 * the instruction texts can only be filled in after the HUD has made their panel. Buses and HUD
 * lamps are looked up through the controllers' shared instances when needed.
 */
#include "scenes/driving_school_scene.h"

#include <algorithm>
#include <memory>
#include <string>

#include "career/bus.h"
#include "career/bus_collision_handler.h"
#include "career/passenger_collision_handler.h"
#include "career/sitting_passengers.h"
#include "drivingschool/ds_alert_trigger.h"
#include "drivingschool/ds_check_point_trigger.h"
#include "drivingschool/ds_check_points_manager.h"
#include "drivingschool/ds_destination.h"
#include "drivingschool/ds_destroy_object.h"
#include "drivingschool/ds_game_controller.h"
#include "drivingschool/ds_instruction_handler.h"
#include "drivingschool/ds_light_controller.h"
#include "drivingschool/ds_mission_controller.h"
#include "drivingschool/ds_optimization.h"
#include "drivingschool/ds_road_stopper.h"
#include "drivingschool/ds_stop_player.h"
#include "drivingschool/ds_traffic_collision.h"
#include "drivingschool/ds_trigger_collider.h"
#include "drivingschool/ds_vehicle_manager.h"
#include "platform/core/platform.h"
#include "platform/physics/collider.h"
#include "platform/present/audio/sound_bank.h"
#include "platform/present/camera.h"
#include "platform/present/camera_blender.h"
#include "platform/present/feedback/feedback_player.h"
#include "platform/present/material.h"
#include "platform/present/particle_system.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/on_screen_controls.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scenes/bus_templates.h"
#include "scenes/coin_shower.h"
#include "scenes/driving_school_hud.h"
#include "scenes/driving_school_world.h"
#include "scenes/game_scenes.h"
#include "scenes/scene_kit.h"
#include "shell/prefs_keys.h"
#include "vehicle/light_controller.h"
#include "vehicle/side_mirror_controller.h"
#include "world/traffic_collision.h"
#include "world/traffic_light.h"

namespace game::scenes {

using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Transform;
using platform::Vec3;

namespace {

// Makes an empty object that only serves as a parent, hence the transform as the result.
Transform* Group(const std::string& name, Transform* parent) {
  return &platform::CreateGameObject(name, parent)->transform();
}

// Takes a pose resolved against the city, so its coordinates are the city's and not offsets from
// the parent.
GameObject* PoseObject(const std::string& name, Transform* parent, const Pose& pose) {
  GameObject* go = platform::CreateGameObject(name, parent);
  go->transform().SetPositionAndRotation(pose.position, pose.rotation);
  return go;
}

/// An invisible trigger box on the road.
GameObject* TriggerVolume(const std::string& name, Transform* parent, const LevelVolume& volume,
                          const char* tag) {
  // The pose is the box's centre, so the collider needs no offset. Whatever is hung under the
  // volume has to subtract the centre's height to be measured from the road.
  GameObject* go = PoseObject(name, parent, volume.pose);
  go->tag = tag;
  auto* box = go->AddComponent<platform::BoxCollider>();
  box->isTrigger = true;
  box->size = volume.size;
  return go;
}

platform::ParticleSystem* Burst(const std::string& name, Transform* parent, const Color& color,
                                int count, float lifetime) {
  auto* effect = platform::CreateGameObject(name, parent)->AddComponent<platform::ParticleSystem>();
  effect->loop = false;
  effect->playOnAwake = true;
  effect->duration = lifetime;
  effect->startLifetime = lifetime;
  effect->startColor = color;
  effect->startSize = 0.3f;
  // No steady stream: the single burst at time zero is the whole effect, so `count` is the number
  // of particles it releases.
  effect->emissionRate = 0.0f;
  effect->gravityModifier = 0.6f;
  effect->bursts = {{0.0f, count}};
  return effect;
}

// ---------------------------------------------------------------- the school's buses

/// A camera on one side of the cab, looking back along the bus, drawing into a mirror texture.
GameObject* MirrorCamera(GameObject& bus, const char* name, float side, const char* texture) {
  // The first camera creates the group and the second finds it, so both end up under one "Mirrors"
  // object.
  Transform* group = bus.transform().Find("Mirrors");
  if (!group) group = Group("Mirrors", &bus.transform());
  GameObject* go = platform::CreateGameObject(name, group);
  // `side` is -1 for the left and 1 for the right, putting the cameras 1.45 metres either side of
  // the bus's middle line.
  go->transform().SetLocalPosition(Vec3{side * 1.45f, 2.2f, 5.6f});
  // A yaw of 180 would look straight back. The left camera gets 192 and the right one 168, which
  // turns both 12 degrees outward, away from the bus's flank.
  go->transform().SetLocalRotation(platform::Euler(8.0f, 180.0f - side * 12.0f, 0.0f));
  auto* camera = go->AddComponent<platform::Camera>();
  camera->fieldOfView = 40.0f;
  camera->depth = -1.0f;
  camera->targetTexture = std::make_shared<platform::RenderTexture>(texture, 220, 110);
  // Starts switched off. The side-mirror controller gets hold of it through the leftMirror and
  // rightMirror fields that DressSchoolBus fills.
  go->SetActive(false);
  return go;
}

/// Turns a career bus into a school bus: the school's lights take over the career's lamps and
/// clips, and the career's passenger parts go.
void DressSchoolBus(GameObject& root) {
  // The school's controller is added while the career's is still there, because lamps and clips
  // have to be copied across before the old component is destroyed. After DestroyImmediate the
  // `career` pointer must not be used again.
  auto* ds = root.AddComponent<game::DS_LightController>();
  if (auto* career = root.GetComponent<game::LightController>()) {
    ds->frontLights = career->frontLights;
    ds->leftIndicator = career->leftInd;
    ds->rightIndicator = career->rightInd;
    ds->indicatorSoundClip = career->indicatorClip;
    ds->reverseClip = career->reverseClip;
    ds->brakeClip = career->brakeClip;
    ds->windShieldClip = career->windShieldClip;
    ds->hornClip = career->hornClip;
    ds->lightsOnClip = career->lightsOnClip;
    platform::DestroyImmediate(career);
  }
  // These parts are looked up one by one, so a bus model that lacks some of them can be dressed
  // just the same.
  if (auto* c = root.GetComponent<game::Bus>()) platform::DestroyImmediate(c);
  if (auto* c = root.GetComponent<game::SittingPassengers>()) platform::DestroyImmediate(c);
  if (auto* c = root.GetComponent<game::BusCollisionHandler>()) platform::DestroyImmediate(c);
  // The school charges nothing for a bump: its own traffic contact only shakes the camera and
  // puts the car aside.
  if (auto* c = root.GetComponent<game::TrafficCollision>()) platform::DestroyImmediate(c);
  if (auto* c = root.GetComponent<game::PassengerCollisionHandler>()) {
    platform::DestroyImmediate(c);
  }
  // The bus arrives with a standing engine; the HUD carries the button that starts it.
  if (auto* vc = root.GetComponent<platform::VehicleController>()) vc->engineRunning = false;

  auto* judge = root.AddComponent<game::DS_CheckPointTrigger>();
  // Two variants of the splash, alike but for their colour. The builder captures the colour by
  // value, because it runs long after the loop variable is gone.
  for (const Color& color : {Color{1.0f, 0.84f, 0.1f, 1.0f}, Color{1.0f, 0.7f, 0.2f, 1.0f}}) {
    judge->coinsSplash.push_back({"CoinsSplash", [color](GameObject& splash) {
                                    Burst("Coins", &splash.transform(), color, 40, 1.2f);
                                    splash.AddComponent<game::DS_DestroyObject>();
                                  }});
  }
  // The chime is a child of the bus, so the sound source travels with it.
  auto* chime = platform::CreateGameObject("SplashSound", &root.transform())
                    ->AddComponent<platform::AudioSource>();
  chime->clip = platform::SoundBank::Get("coin_chime");
  judge->splashSound = chime;
  root.AddComponent<game::DS_VehicleManager>();
  root.AddComponent<game::DS_TrafficCollision>();
  ds->leftMirror = MirrorCamera(root, "Left", -1.0f, kLeftMirrorTexture);
  ds->rightMirror = MirrorCamera(root, "Right", 1.0f, kRightMirrorTexture);
  TeachAutopilot(root);
}

// ---------------------------------------------------------------- a level's contents

void CopyFlags(const RuleFlags& from, game::DS_RuleFlags& to) {
  // Copies only the flags of the base class. isAlertPanel belongs to the derived type and is left
  // out, which is why BuildRules sets it on alert triggers by hand.
  to = static_cast<const game::DS_RuleFlags&>(from);
}

/// A gate of two glowing posts and a banner the player drives through.
void CheckPointGate(Transform* checkpoint, const LevelVolume& volume, int number) {
  auto glow = GlowMaterial("CheckPointGlow", Hex(0x2fd1ff), 1.4f);
  const float half = volume.size.x * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    // The posts hang under the volume, so heights above the road are turned into offsets from the
    // box's centre. For the default box, centred at 2.5, the offset is 2.0 - 2.5 = -0.5, and a
    // post 4 metres high then stands from the road up to 4 metres.
    MakeCylinder(side < 0 ? "PostL" : "PostR", checkpoint,
                 Vec3{side * half, 2.0f - volume.pose.position.y, 0.0f}, 0.15f, 4.0f, glow);
  }
  MakeBox("Banner", checkpoint, Vec3{0.0f, 4.1f - volume.pose.position.y, 0.0f},
          Vec3{volume.size.x, 0.4f, 0.1f}, glow);
  // The volume's +Z is the driving direction, so -0.1 puts the number on the side the bus comes
  // from. The banner is 0.1 thick, leaving the label 5 centimetres in front of its face.
  MakeLabel("Number", checkpoint, Vec3{0.0f, 4.1f - volume.pose.position.y, -0.1f},
            std::to_string(number), Color::white(), 0.3f);
}

// Objects are named and numbered from 1 in driving order, so entry 0 of the list becomes
// "CheckPoint1" with a 1 on its banner.
void BuildRoute(const DrivingSchoolLevel& level, Transform* root) {
  GameObject* route = platform::CreateGameObject("Route", root);
  for (std::size_t i = 0; i < level.checkpoints.size(); ++i) {
    GameObject* checkpoint =
        TriggerVolume("CheckPoint" + std::to_string(i + 1), &route->transform(),
                      level.checkpoints[i], game::DS_CheckPointTrigger::kCheckPointTag);
    CheckPointGate(&checkpoint->transform(), level.checkpoints[i], static_cast<int>(i + 1));
  }
  // Added last, when the checkpoints already hang under the route in their order.
  route->AddComponent<game::DS_CheckPointsManager>();
}

void BuildDestination(const DrivingSchoolLevel& level, Transform* root) {
  // The marker is made before the destination volume, which keeps its transform as the place to
  // put the bus.
  GameObject* marker = PoseObject("ParkingMarker", root, level.parkingMarker);
  MakeBox("Bay", &marker->transform(), Vec3{0.0f, 0.03f, 0.0f}, Vec3{3.4f, 0.02f, 13.0f},
          CachedMaterial(Hex(0xffffff, 0.35f), platform::ShaderKind::Transparent));
  // Has no tag of its own; the DS_Destination component is what sets it apart from the other
  // volumes.
  GameObject* end = TriggerVolume("Destination", root, level.destination, "Untagged");
  auto* destination = end->AddComponent<game::DS_Destination>();
  destination->_positionReset = &marker->transform();
  auto* sound = end->AddComponent<platform::AudioSource>();
  sound->clip = platform::SoundBank::Get("win");
  sound->volume = 0.0f;
  auto glow = GlowMaterial("DestinationGlow", Hex(0x41e36b), 1.2f);
  // The pad covers the trigger's whole footprint, so the player sees exactly where the destination
  // counts. Its centre lies 5 centimetres above the road: at the default height the offset is 0.05
  // - 2.5 = -2.45.
  MakeBox("Pad", &end->transform(), Vec3{0.0f, 0.05f - level.destination.pose.position.y, 0.0f},
          Vec3{level.destination.size.x, 0.04f, level.destination.size.z}, glow);
  MakeLabel("Finish", &end->transform(), Vec3{0.0f, 3.5f - level.destination.pose.position.y, 0.0f},
            "FINISH", Color::white(), 0.4f);
}

void BuildRules(const DrivingSchoolLevel& level, Transform* root) {
  Transform* rules = Group("Rules", root);
  for (std::size_t i = 0; i < level.rules.size(); ++i) {
    const RuleVolume& rule = level.rules[i];
    GameObject* volume =
        TriggerVolume("Rule" + std::to_string(i + 1), rules, rule.volume, rule.tag.c_str());
    // The tag picks the component: "Alert" gets the alert trigger, both operations tags get the
    // same collider. "DSOperations" and "DSOperationsStay" therefore differ here only in the tag
    // and in the size the level data gave them.
    if (rule.tag == kAlertTag) {
      auto* alert = volume->AddComponent<game::DS_AlertTrigger>();
      alert->isAlertPanel = rule.flags.isAlertPanel;
      CopyFlags(rule.flags, *alert);
    } else {
      CopyFlags(rule.flags, *volume->AddComponent<game::DS_TriggerCollider>());
    }
  }
}

/// The HUD lamps every traffic light of the level mirrors.
void WireTrafficLights(GameObject& contents) {
  for (auto* light : contents.GetComponentsInChildren<game::TrafficLight>(true)) {
    // A light that already has its own way of finding lamps keeps it.
    if (light->findCanvasLamps) continue;
    // The lamps are looked up when the light asks, not when the level is built, so no pointer into
    // the HUD is stored in the light. Without a game controller the lamps stay as they are
    // default-constructed.
    light->findCanvasLamps = [] {
      game::TrafficLight::CanvasLamps lamps;
      if (game::DS_GameController* gc = game::DS_GameController::instance.get()) {
        lamps.red = gc->redLight.get();
        lamps.yellow = gc->yellowLight.get();
        lamps.green = gc->greenLight.get();
      }
      return lamps;
    };
  }
}

// ---------------------------------------------------------------- the scene

/// A few cones and flags around the bus's start: the school's yard, trimmed on small devices.
GameObject* BuildDecoration(const Pose& start) {
  GameObject* yard = PoseObject("SchoolDecoration", nullptr, start);
  auto cone = CachedMaterial(Hex(0xff6a13));
  auto flag = CachedMaterial(Hex(0x2f7bff));
  for (int i = 0; i < 4; ++i) {
    // Four cones in a row 6 metres apart, at -9, -3, 3 and 9 along the bus's starting direction.
    const float z = -9.0f + 6.0f * static_cast<float>(i);
    MakeCylinder("Cone" + std::to_string(i), &yard->transform(), Vec3{-3.4f, 0.35f, z}, 0.22f, 0.7f,
                 cone);
  }
  MakeCylinder("FlagPole", &yard->transform(), Vec3{5.5f, 2.5f, 0.0f}, 0.06f, 5.0f,
               CachedMaterial(Hex(0xdddddd)));
  // The flag is 1.2 wide and centred at 6.1, so its near edge falls at 5.5, right on the pole. Its
  // top, at 4.75, stays below the pole's end at 5.
  MakeBox("Flag", &yard->transform(), Vec3{6.1f, 4.4f, 0.0f}, Vec3{1.2f, 0.7f, 0.04f}, flag);
  return yard;
}

// Hands back the object rather than the player; the callers fetch the FeedbackPlayer from it
// again.
GameObject* Feedback(const std::string& name, platform::Feedback effect) {
  auto* player = platform::CreateGameObject(name)->AddComponent<platform::FeedbackPlayer>();
  player->feedbacks = {std::move(effect)};
  return &player->gameObject();
}

}  // namespace

// Gives one template per default bus model, in the models' order. DressSchoolBus is passed along
// as the step that refits a bus, so nothing is dressed here yet.
std::vector<platform::Template> SchoolBusTemplates() {
  std::vector<platform::Template> templates;
  for (const BusModel& model : DefaultBusModels()) {
    templates.push_back(BusTemplate(model, DressSchoolBus));
  }
  return templates;
}

// The builder captures a full copy of the level, so the template stays usable after the argument
// is gone.
platform::Template DrivingSchoolLevelTemplate(const DrivingSchoolLevel& level) {
  return {"Level" + std::to_string(level.level), [level](GameObject& root) {
            root.AddComponent<game::DS_RoadStopper>();
            BuildRoute(level, &root.transform());
            BuildDestination(level, &root.transform());
            BuildRules(level, &root.transform());
            Transform* failures = Group("Failures", &root.transform());
            for (std::size_t i = 0; i < level.failures.size(); ++i) {
              // A failure volume gets no component, just the box and the tag. The tag constant
              // comes from DS_VehicleManager, so both sides keep the same spelling.
              TriggerVolume("Failure" + std::to_string(i + 1), failures, level.failures[i],
                            game::DS_VehicleManager::kLevelFailedTag);
            }
            // The lights, signs, markings, obstacles and people the player reads the rules by.
            BuildDrivingSchoolWorld(level, &root.transform());
            // Has to follow BuildDrivingSchoolWorld, since it can only wire lights that already
            // hang under the root.
            WireTrafficLights(root);
          }};
}

void BuildDrivingSchoolScene(platform::Scene&) {
  const DrivingSchoolData& school = DrivingSchoolData::Default();
  // The level the controller will play: a stored level the school lacks falls back the same way.
  const int stored = platform::PrefsStore::GetInt(prefs_keys::kDrivingSchoolLevel);
  // With 20 levels a stored 0 becomes 1 and a stored 25 becomes 20. The inner max keeps the upper
  // bound from falling below 1, because clamp is undefined when its bounds are reversed.
  const int number = std::clamp(stored, 1, std::max(1, school.count()));
  // Null when the school has no such level, so the uses below fall back to a default pose and no
  // traffic.
  const DrivingSchoolLevel* level = school.Find(number);
  // The distance switch outlives scenes: every level starts with it off.
  game::DS_GameController::isGamePlay = false;

  // Comes first because the chase camera, the shake and both particle effects are attached to this
  // object.
  GameObject* cameraObject = platform::CreateGameObject("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->AddComponent<platform::Camera>();
  auto* camera = cameraObject->AddComponent<platform::VehicleCamera>();
  camera->cameraMode = platform::VehicleCamera::CameraMode::ThirdPerson;
  auto* blender = cameraObject->AddComponent<platform::CameraBlender>();

  GameObject* root = platform::CreateGameObject("DSGameController");
  auto* gc = root->AddComponent<game::DS_GameController>();
  gc->environment = kCityEnvironment;
  gc->cameraBlender = blender;
  gc->truckArray = SchoolBusTemplates();
  // Templates and timers are filled in the same pass and must stay in step: index 0 in both lists
  // belongs to level 1.
  for (const DrivingSchoolLevel& each : school.levels) {
    gc->DSLevelsTemplates.push_back(DrivingSchoolLevelTemplate(each));
    gc->DSLevelTimer.push_back(each.countdown);
  }
  auto* music = platform::CreateGameObject("Music", &root->transform())
                    ->AddComponent<platform::AudioSource>();
  music->clip = platform::SoundBank::Get("level_music");
  music->loop = true;
  music->playOnAwake = true;
  gc->gamePlayMusic = music;
  // An empty object fills the player reference. This function makes only bus templates, not a bus.
  gc->playerRef = platform::CreateGameObject("StandByBus");

  // Has no parent and stands at the start of the level chosen above, not at that of the first
  // level.
  GameObject* spawn = PoseObject("SpawnPoint", nullptr, level ? level->busStart : Pose{});
  auto* mission = root->AddComponent<game::DS_MissionController>();
  mission->isTrafficOn = level && level->traffic;
  mission->_spawnPoint = &spawn->transform();
  root->AddComponent<game::DS_StopPlayer>();
  auto* mirrors = root->AddComponent<game::SideMirrorController>();
  // Asks for the bus's light controller on each call instead of holding a pointer, as no bus
  // exists yet at this point. The answer is null as long as there is no such controller.
  mirrors->busMirror = [](bool right) -> GameObject* {
    game::DS_LightController* lights = game::DS_LightController::instance.get();
    if (!lights) return nullptr;
    return right ? lights->rightMirror.get() : lights->leftMirror.get();
  };
  // The decoration is handed over as the list of objects this component may deal with, so further
  // trimmings of the scene belong in the same list.
  auto* trim = root->AddComponent<game::DS_Optimization>();
  trim->objs = {BuildDecoration(level ? level->busStart : Pose{})};

  auto* driving =
      platform::CreateGameObject("DrivingControls")->AddComponent<platform::OnScreenControls>();
  // Only the component is disabled; its object stays in the scene, ready for the controls to be
  // switched on.
  driving->SetEnabled(false);

  gc->impulse =
      Feedback("CameraShake", platform::Feedback::Shake(0.35f, 0.4f, &cameraObject->transform()))
          ->GetComponent<platform::FeedbackPlayer>();
  gc->flashFeedback =
      Feedback("ScreenFlash", platform::Feedback::Flash(Color{1.0f, 0.1f, 0.1f, 0.5f}, 0.3f))
          ->GetComponent<platform::FeedbackPlayer>();
  // The coin burst of a followed rule and the confetti of a cleared level, in front of the camera.
  Transform* view = &cameraObject->transform();
  GameObject* coins =
      &Burst("CoinsSpread", view, Color{1.0f, 0.84f, 0.1f, 1.0f}, 60, 1.5f)->gameObject();
  // The offset is relative to the camera, so the burst stays 6 metres ahead and 1 metre below the
  // view wherever the camera goes.
  coins->transform().SetLocalPosition(Vec3{0.0f, -1.0f, 6.0f});
  AddCoinShower(*coins);
  // The effect is set to play on awake, so the object is kept inactive until the controller has a
  // use for it. The confetti below is held back in the same way.
  coins->SetActive(false);
  gc->coinsSpreads = coins;
  GameObject* confetti =
      &Burst("Confetti", view, Color{0.9f, 0.3f, 0.8f, 1.0f}, 120, 3.0f)->gameObject();
  confetti->transform().SetLocalPosition(Vec3{0.0f, 2.0f, 8.0f});
  confetti->SetActive(false);
  gc->confettiEffect = confetti;

  // Sets the controller's panel fields, among them missionInstructionPanel. The next line reads
  // that field, so the two cannot be swapped.
  BuildDrivingSchoolHud(*gc, number, *mirrors, camera);
  auto* handler = gc->missionInstructionPanel->GetComponent<game::DS_InstructionHandler>();
  // Adds the texts of the whole school, not just the current level's, in the order used for
  // templates and timers. The values are positional: icon, title, instruction, alert.
  for (const DrivingSchoolLevel& each : school.levels) {
    handler->instructionsData.push_back({each.icon, each.title, each.instruction, each.alert});
  }
}

// The data is loaded here for its checks alone and the result is dropped. A broken level file thus
// fails at registration, before the scene is in the catalogue, and not when a player opens the
// mode.
void RegisterDrivingSchoolScene() {
  DrivingSchoolData::Default();
  platform::SceneCatalog::Register(kDrivingSchoolMode, BuildDrivingSchoolScene);
}

}  // namespace game::scenes
