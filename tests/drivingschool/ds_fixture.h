/*
 * Gives driving-school tests a scene in which the bus's position is simple arithmetic. SetUp
 * stores the mode and level, BuildController makes the controller and its HUD, and BuildBus adds a
 * bus whose speed is dictated by the Pacer. Tests then add volumes, move the bus with Drive or
 * Place, and read the outcome from the stored coins and the popups under the driving canvas.
 * BuildController goes before BuildBus, because the bus is handed to the controller only if one
 * exists.
 */
#pragma once
// A small driving-school level for the tests: the controller with stand-in HUD
// objects and popup templates, a bus that keeps the speed a test gives it, and
// builders for the level's volumes.
#include <string>
#include <vector>

#include "drivingschool/ds_alert_trigger.h"
#include "drivingschool/ds_check_point_trigger.h"
#include "drivingschool/ds_claim_rewards.h"
#include "drivingschool/ds_game_controller.h"
#include "drivingschool/ds_light_controller.h"
#include "drivingschool/ds_trigger_collider.h"
#include "drivingschool/ds_vehicle_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/feedback/feedback_player.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_text.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "shell/game_mode.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"

namespace ds_testing {

using platform::GameObject;
using platform::Vec3;

/// Keeps its body at a set velocity every physics step, like a driver holding a speed.
class Pacer : public platform::Behaviour {
 public:
  platform::Vec3 velocity{0.0f};
  // Setting the velocity again each step undoes what forces or contacts did to it since the last,
  // so distance stays speed times time.
  void FixedUpdate() override {
    if (auto* body = GetComponent<platform::Rigidbody>()) body->SetVelocity(velocity);
  }
};

class SchoolTest : public testing_support::EngineTest {
 protected:
  void SetUp() override;

  /// The controller with every HUD object a judgement touches, all hidden.
  void BuildController();
  /// A bus at `z` on the Z axis, floating (no gravity), engine off, carrying the lights, the
  /// checkpoint trigger and the failure check.
  void BuildBus(float z = -20.0f);
  /// A 10 m trigger box across the road centred at `z`, tagged `tag`.
  platform::GameObject* Volume(const std::string& name, const char* tag, float z);
  /// A judged volume with the rule flag `flag` set.
  game::DS_TriggerCollider* Rule(const char* tag, const std::string& flag, float z);
  /// Drives the bus at `kmh` along +Z for `seconds`.
  void Drive(float kmh, double seconds);
  /// Puts the bus at `z`, standing still.
  void Place(float z);

  int Coins() const;
  /// The texts of the newest result popup under the driving canvas: context and credit.
  std::vector<std::string> LastPopup() const;
  int PopupCount() const;

  // Borrowed pointers, null until BuildController or BuildBus fills them.
  game::DS_GameController* gc = nullptr;
  game::DS_LightController* lights = nullptr;
  game::DS_CheckPointTrigger* trigger = nullptr;
  platform::VehicleController* vehicle = nullptr;
  Pacer* pacer = nullptr;
  platform::GameObject* bus = nullptr;
  platform::FeedbackPlayer* flash = nullptr;
  platform::FeedbackPlayer* shake = nullptr;
  platform::Button* leftButton = nullptr;
  platform::Button* rightButton = nullptr;
  // Count presses of the buttons, not direct calls of LeftInd or RightInd.
  int leftClicks = 0;
  int rightClicks = 0;
};

// ---- fixture ----

inline void SchoolTest::SetUp() {
  EngineTest::SetUp();
  frameTime = 0.02f;
  // Stored before anything is built, so a test that wants another mode can overwrite it between
  // SetUp and its own build.
  game::StoreGameMode(game::GameMode::DrivingSchool);
  platform::PrefsStore::SetInt(game::prefs_keys::kDrivingSchoolLevel, 1);
}

namespace detail {

// The functions defined in this header are inline because several test files include it and would
// otherwise define them more than once at link time.
inline GameObject* Hidden(const std::string& name, platform::Transform* parent = nullptr) {
  GameObject* go = platform::CreateGameObject(name, parent);
  go->SetActive(false);
  return go;
}

/// The result popup: two texts and two hidden emojis under a root with DS_ClaimRewards.
inline platform::Template PopupTemplate() {
  // The lambda fills the root it is given and links the four parts to the component, so tests can
  // read the texts and emojis straight from its fields.
  return {
      "ClaimReward", [](GameObject& root) {
        auto* popup = root.AddComponent<game::DS_ClaimRewards>();
        popup->contextText = platform::CreateGameObject("Context", &root.transform())
                                 ->AddComponent<platform::Text>();
        popup->creditText =
            platform::CreateGameObject("Credit", &root.transform())->AddComponent<platform::Text>();
        popup->happyEmoji = detail::Hidden("Happy", &root.transform());
        popup->cryEmoji = detail::Hidden("Cry", &root.transform());
      }};
}

}  // namespace detail

inline void SchoolTest::BuildController() {
  GameObject* root = Create("DSGameController");
  gc = root->AddComponent<game::DS_GameController>();
  // Twenty levels of 300 s, and as many templates below, so both lists cover the same levels.
  gc->DSLevelTimer = std::vector<float>(20, 300.0f);
  gc->DSLevelsTemplates =
      std::vector<platform::Template>(20, platform::Template{"Level", [](GameObject&) {}});
  gc->drivingCanvas = Create("DrivingCanvas");
  // Writing std::pair out in the first entry settles the list's element type, and the other braces
  // are then converted to it. Each field is a pointer to member, so one more hidden HUD object
  // needs just one more entry.
  for (auto [field, name] : {std::pair{&game::DS_GameController::leftHighlighter, "LeftHint"},
                             {&game::DS_GameController::rightHighlighter, "RightHint"},
                             {&game::DS_GameController::trafficLightParent, "TrafficLights"},
                             {&game::DS_GameController::redLight, "Red"},
                             {&game::DS_GameController::yellowLight, "Yellow"},
                             {&game::DS_GameController::greenLight, "Green"},
                             {&game::DS_GameController::speedLimitIcon, "SpeedLimit"},
                             {&game::DS_GameController::stopSign, "StopSign"},
                             {&game::DS_GameController::schoolZoneWarning, "SchoolZone"},
                             {&game::DS_GameController::missionAlertPanel, "AlertPanel"},
                             {&game::DS_GameController::coinsSpreads, "CoinsSpreads"},
                             {&game::DS_GameController::levelClearDialogue, "LevelClear"},
                             {&game::DS_GameController::gameOverDialogue, "GameOver"},
                             {&game::DS_GameController::pauseDialogue, "Pause"},
                             {&game::DS_GameController::engineStart, "EngineStart"},
                             {&game::DS_GameController::missionInstructionPanel, "Instruction"},
                             {&game::DS_GameController::confettiEffect, "Confetti"},
                             {&game::DS_GameController::nextLevelButton, "Next"},
                             {&game::DS_GameController::leftIndicatorHighlighter, "LeftPointer"},
                             {&game::DS_GameController::rightIndicatorHighlighter, "RightPointer"},
                             {&game::DS_GameController::brakePedalHighlighter, "BrakePointer"}}) {
    gc->*field = detail::Hidden(name);
  }
  gc->claimRewardTemplate = detail::PopupTemplate();
  gc->happyEmojiTemplate = {"HappyEmoji", [](GameObject&) {}};
  gc->cryEmojiTemplate = {"CryEmoji", [](GameObject&) {}};
  flash = Create("Flash")->AddComponent<platform::FeedbackPlayer>();
  flash->feedbacks = {platform::Feedback::Flash(platform::Color::white(), 0.2f)};
  shake = Create("Shake")->AddComponent<platform::FeedbackPlayer>();
  shake->feedbacks = {platform::Feedback::Shake(0.3f, 0.2f)};
  gc->flashFeedback = flash;
  gc->impulse = shake;
  leftButton = Create("LeftIndicatorButton")->AddComponent<platform::Button>();
  rightButton = Create("RightIndicatorButton")->AddComponent<platform::Button>();
  // The listener counts first and then calls the controller, so a click has the effect of LeftInd
  // but can be told from a direct call.
  leftButton->onClick.AddListener([this] {
    ++leftClicks;
    gc->LeftInd();
  });
  rightButton->onClick.AddListener([this] {
    ++rightClicks;
    gc->RightInd();
  });
  gc->leftIndicatorButton = leftButton;
  gc->rightIndicatorButton = rightButton;
  for (auto field :
       {&game::DS_GameController::leftIndicator, &game::DS_GameController::rightIndicator,
        &game::DS_GameController::doubleIndicatorIcon, &game::DS_GameController::headlightIcon}) {
    gc->*field = Create("Image")->AddComponent<platform::Image>();
  }
}

inline void SchoolTest::BuildBus(float z) {
  bus = Create("Bus");
  bus->tag = "Player";
  bus->transform().SetPosition(Vec3{0.0f, 1.0f, z});
  auto* body = bus->AddComponent<platform::Rigidbody>();
  body->mass = 1000.0f;
  // Without gravity the bus needs no ground and stays at y = 1. With the engine off and drag and
  // coasting at zero, the speed is left to the pacer.
  body->useGravity = false;
  body->sleepThreshold = 0.0f;
  auto* box = bus->AddComponent<platform::BoxCollider>();
  // The box is 10 m long and centred on the position: at z = -20 the front is at -15.
  box->size = Vec3{2.5f, 2.0f, 10.0f};
  vehicle = bus->AddComponent<platform::VehicleController>();
  vehicle->engineRunning = false;
  vehicle->airDrag = 0.0f;
  vehicle->coastDeceleration = 0.0f;
  pacer = bus->AddComponent<Pacer>();
  lights = bus->AddComponent<game::DS_LightController>();
  lights->leftIndicator = detail::Hidden("IndicatorLeft", &bus->transform());
  lights->rightIndicator = detail::Hidden("IndicatorRight", &bus->transform());
  lights->frontLights = detail::Hidden("HeadLights", &bus->transform());
  trigger = bus->AddComponent<game::DS_CheckPointTrigger>();
  bus->AddComponent<game::DS_VehicleManager>();
  if (gc) gc->playerRef = bus;
}

inline GameObject* SchoolTest::Volume(const std::string& name, const char* tag, float z) {
  GameObject* volume = Create(name);
  volume->tag = tag;
  volume->transform().SetPosition(Vec3{0.0f, 1.0f, z});
  auto* box = volume->AddComponent<platform::BoxCollider>();
  box->isTrigger = true;
  // Reaches 5 m either side of z, so a bus and a volume overlap while their centres are less than
  // 10 m apart.
  box->size = Vec3{8.0f, 4.0f, 10.0f};
  return volume;
}

inline game::DS_TriggerCollider* SchoolTest::Rule(const char* tag, const std::string& flag,
                                                  float z) {
  auto* rules = Volume(flag, tag, z)->AddComponent<game::DS_TriggerCollider>();
  // When Find returns null for a name, the volume is still returned, with no flag set here and no
  // error.
  if (bool* f = rules->Find(flag)) *f = true;
  return rules;
}

inline void SchoolTest::Drive(float kmh, double seconds) {
  // 36 km/h becomes 10 m/s. The speed stays set after the call, so a later StepFor keeps the bus
  // rolling until the next Drive or Place.
  pacer->velocity = Vec3{0.0f, 0.0f, kmh / 3.6f};
  StepFor(seconds);
}

inline void SchoolTest::Place(float z) {
  // The pacer has to be cleared as well as the body, or the next physics step would bring the old
  // speed back.
  pacer->velocity = Vec3{0.0f};
  if (auto* body = bus->GetComponent<platform::Rigidbody>()) body->SetVelocity(Vec3{0.0f});
  bus->transform().SetPosition(Vec3{0.0f, 1.0f, z});
  // One frame lets the physics take in which volumes the bus has left or entered by the jump.
  Step();
}

inline int SchoolTest::Coins() const {
  return platform::PrefsStore::GetInt(game::prefs_keys::kCoins);
}

inline int SchoolTest::PopupCount() const {
  int count = 0;
  // Direct children carrying DS_ClaimRewards count; anything else under the canvas is skipped. A
  // popup that has gone drops out, so this is the number of live popups and not of judgements
  // made.
  for (platform::Transform* child : gc->drivingCanvas->transform().children()) {
    if (child->gameObject().GetComponent<game::DS_ClaimRewards>()) ++count;
  }
  return count;
}

inline std::vector<std::string> SchoolTest::LastPopup() const {
  std::vector<std::string> texts;
  for (platform::Transform* child : gc->drivingCanvas->transform().children()) {
    auto* popup = child->gameObject().GetComponent<game::DS_ClaimRewards>();
    if (!popup) continue;
    // Each popup overwrites the one before, so the last child wins; with no popup the result is
    // empty.
    texts = {popup->contextText->text, popup->creditText->text};
  }
  return texts;
}

}  // namespace ds_testing
