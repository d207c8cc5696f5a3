/*
 * Drives a simulated bus into a wash station and follows what comes of it: question or refusal,
 * payment, wash, rest, and the driving HUD hidden and restored around them. SetUp builds the road,
 * HUD, dialogs and bus, MakeStation adds the station, and DriveIn and DriveOut carry the bus
 * across its trigger volume. The tests then press the dialog buttons and read coins, station flags
 * and HUD. The bus has to exist before the station, which looks for it about a second after being
 * built.
 */
#include <gtest/gtest.h>

#include <string>

#include "career/game_controller.h"
#include "career/stop_player.h"
#include "modes/bus_wash_manager.h"
#include "modes/bus_wash_ui_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/animator.h"
#include "platform/present/particle_system.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_text.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/city_bus.h"
#include "platform/vehicle/vehicle_controller.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"

namespace {

using game::WashManager;
using game::WashUiManager;
using platform::Vec3;

/// A road, the career's HUD and stopper, the city bus at the origin facing +Z,
/// the wash dialogs, and a station whose volume spans z 20..36 with its
/// washing spot at z 28 facing +Z.
class BusWashTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    frameTime = 0.02f;
    // Mode 1 is the career, where the station reacts to the bus; the test for other modes
    // overwrites this before it builds its station.
    platform::PrefsStore::SetInt(game::prefs_keys::kMode, 1);
    platform::GameObject* ground = Create("Ground");
    // The box is 1 thick, so centring it at -0.5 puts the road surface at y = 0.
    ground->transform().SetLocalPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground->AddComponent<platform::BoxCollider>()->size = Vec3(400.0f, 1.0f, 400.0f);

    engine().BeginBuild();
    platform::GameObject* controller = Create("GameController");
    auto* gc = controller->AddComponent<game::GameController>();
    hud = Create("GamePlayPanel");
    gc->gamePlayPanel = hud;
    gc->SetEnabled(false);  // only its HUD is needed, not its clock and panels
    controller->AddComponent<game::StopPlayer>();
    ui = MakeDialogs("WashUi");
    engine().EndBuild();

    bus = Create("Bus");
    bus->tag = "Player";
    vehicle = platform::AddCityBus(*bus);
    game::GameController::playerRef = bus;
    StepFor(0.5);  // settle on the suspension
  }

  // Call this between BeginBuild and EndBuild, as both callers do, so that the dialog fields are
  // wired before the manager starts. The name lets a test look up a second set of dialogs.
  WashUiManager* MakeDialogs(const std::string& name) {
    platform::GameObject* root = Create(name);
    auto* manager = root->AddComponent<WashUiManager>();
    manager->confirmationDialog = Create("Confirmation", &root->transform());
    manager->confirmationMessageText = Create("Question", &manager->confirmationDialog->transform())
                                           ->AddComponent<platform::Text>();
    manager->yesButton =
        Create("Yes", &manager->confirmationDialog->transform())->AddComponent<platform::Button>();
    manager->noButton =
        Create("No", &manager->confirmationDialog->transform())->AddComponent<platform::Button>();
    manager->messageDialog = Create("Message", &root->transform());
    manager->messageText =
        Create("Text", &manager->messageDialog->transform())->AddComponent<platform::Text>();
    manager->messageOkButton =
        Create("OK", &manager->messageDialog->transform())->AddComponent<platform::Button>();
    return manager;
  }

  // Builds the station and steps 1.2 s so that it has found the bus before the test goes on. A
  // test that needs another station destroys this one first.
  WashManager* MakeStation() {
    engine().BeginBuild();
    platform::GameObject* root = Create("Wash");
    root->transform().SetPosition(Vec3{0.0f, 0.0f, 28.0f});
    auto* volume = root->AddComponent<platform::BoxCollider>();
    volume->isTrigger = true;
    volume->center = Vec3{0.0f, 2.0f, 0.0f};
    volume->size = Vec3{6.0f, 4.0f, 16.0f};
    auto* station = root->AddComponent<WashManager>();
    platform::GameObject* spot = Create("Spot", &root->transform());
    station->stopPosition = &spot->transform();
    for (const char* name : {"SprayLeft", "SprayRight"}) {
      auto* spray = Create(name, &root->transform())->AddComponent<platform::ParticleSystem>();
      // Off from the start, so a spray found playing was started by the wash.
      spray->playOnAwake = false;
      station->waterSplashes.emplace_back(spray);
    }
    auto* washer = Create("Washer", &root->transform())->AddComponent<platform::Animator>();
    washer->runtimeAnimatorController = std::make_shared<platform::AnimatorController>();
    washer->runtimeAnimatorController->AddBool(WashManager::kWashingParameter);
    washer->runtimeAnimatorController->AddState("Idle");
    station->washerAnimator = washer;
    engine().EndBuild();
    StepFor(1.2);  // the station finds the bus after a second
    return station;
  }

  /// Drives the bus into the station's volume from where it stands.
  void DriveIn() {
    // A single push with no throttle: the bus coasts the rest of the way. At 8 units/s the 20
    // units to the volume take about 2.5 s, well within the loop's 300 frames of 0.02 s, or 6 s.
    vehicle->rigidbody()->SetVelocity(Vec3{0.0f, 0.0f, 8.0f});
    for (int i = 0; i < 300 && !Asked(); ++i) {
      Step();
      // Ends the run when no question opens, as with too few coins; otherwise the bus would coast
      // on through the station.
      if (vehicle->transform().position().z > 20.0f) break;
    }
    StepFrames(3);
  }

  /// Takes the bus back out of the volume, to the start.
  void DriveOut() {
    // The speed is cleared first, or the bus would roll on from the start. Its height is kept so
    // that it stays settled on its suspension, and the frames stepped afterwards let the station
    // notice that it left, so the next DriveIn is a new entry.
    vehicle->rigidbody()->SetVelocity(Vec3{0.0f});
    bus->transform().SetPosition(Vec3{0.0f, bus->transform().position().y, 0.0f});
    bus->transform().SetRotation(platform::kIdentity);
    StepFrames(3);
  }

  // Time advances in whole frames of 0.02 s, so this stops at the given time or up to one frame
  // after it. The 0.05 s margins used around the end of the wash and of the rest are wider than
  // that.
  void StepUntil(double time) {
    while (platform::Time::time < time) Step();
  }

  bool Asked() const { return ui->confirmationDialog->activeSelf(); }
  bool Told() const { return ui->messageDialog->activeSelf(); }
  int Coins() const { return platform::PrefsStore::GetInt(game::prefs_keys::kCoins, 0); }
  float Speed() const { return glm::length(vehicle->rigidbody()->velocity()); }

  platform::GameObject* hud = nullptr;
  platform::GameObject* bus = nullptr;
  platform::VehicleController* vehicle = nullptr;
  WashUiManager* ui = nullptr;
};

TEST_F(BusWashTest, DrivingInAsksWhenTheCoinsSufficeAndSaysSoWhenNot) {
  struct Case {
    int coins;
    bool asked;
  };
  // The price is 100, so 100 coins are just enough and 99 are just too few.
  for (const Case& c : {Case{100, true}, Case{1000, true}, Case{99, false}, Case{0, false}}) {
    SCOPED_TRACE(c.coins);
    platform::PrefsStore::SetInt(game::prefs_keys::kCoins, c.coins);
    WashManager* station = MakeStation();
    DriveIn();

    EXPECT_EQ(Asked(), c.asked);
    EXPECT_EQ(Told(), !c.asked);
    if (c.asked) {
      EXPECT_EQ(ui->confirmationMessageText->text, "Do you want to wash your bus for 100 coins?");
    } else {
      EXPECT_EQ(ui->messageText->text, "You don't have enough coins to wash your bus.");
    }
    EXPECT_FALSE(hud->activeSelf());
    // Asking costs nothing; coins are taken on a yes.
    EXPECT_EQ(Coins(), c.coins);

    // Whatever the answer, the dialog closes onto the driving HUD and an idle station.
    if (c.asked) {
      ui->noButton->onClick.Invoke();
    } else {
      ui->messageOkButton->onClick.Invoke();
    }
    Step();
    EXPECT_FALSE(Asked());
    EXPECT_FALSE(Told());
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_EQ(Coins(), c.coins);
    EXPECT_FALSE(station->isWashing);
    EXPECT_FALSE(station->isInCooldown);
    // The bus is not left frozen: physics moves it again once the dialog closes.
    EXPECT_FALSE(vehicle->rigidbody()->isKinematic);

    // Driving in again asks again.
    DriveOut();
    DriveIn();
    EXPECT_TRUE(Asked() || Told());
    // Answers no and closes the message, which covers whichever dialog is open, so the next case
    // starts with neither showing.
    ui->OnConfirmationResponse(false);
    ui->HideMessage();
    DriveOut();
    platform::DestroyImmediate(&station->gameObject());
  }
}

TEST_F(BusWashTest, DrivingInStopsTheBus) {
  platform::PrefsStore::SetInt(game::prefs_keys::kCoins, 500);
  MakeStation();
  // Stepped by hand instead of with DriveIn, whose three extra frames would blur the check: the
  // speed must already have dropped from 8 to below 1 when the question appears.
  vehicle->rigidbody()->SetVelocity(Vec3{0.0f, 0.0f, 8.0f});
  bool stopped = false;
  for (int i = 0; i < 300 && !stopped; ++i) {
    Step();
    stopped = Asked();
  }
  ASSERT_TRUE(stopped);
  EXPECT_LT(Speed(), 1.0f);
}

TEST_F(BusWashTest, AYesTakesTheCoinsWashesForTheWashTimeThenRests) {
  platform::PrefsStore::SetInt(game::prefs_keys::kCoins, 100);
  WashManager* station = MakeStation();
  DriveIn();
  ASSERT_TRUE(Asked());
  ui->yesButton->onClick.Invoke();
  // The wash is timed from the yes: it ends 15 s after this moment, and the rest of 5 s ends at 20
  // s.
  const double washStart = platform::Time::time;
  Step();

  EXPECT_EQ(Coins(), 0);
  EXPECT_TRUE(station->isWashing);
  EXPECT_FALSE(hud->activeSelf());
  for (const auto& spray : station->waterSplashes) EXPECT_TRUE(spray->isPlaying());
  EXPECT_TRUE(station->washerAnimator->GetBool(WashManager::kWashingParameter));

  // Driving out and in again during the wash offers nothing.
  platform::PrefsStore::SetInt(game::prefs_keys::kCoins, 300);
  DriveOut();
  DriveIn();
  EXPECT_FALSE(Asked());
  EXPECT_FALSE(Told());

  StepUntil(washStart + 15.0 - 0.05);
  EXPECT_TRUE(station->isWashing);
  StepUntil(washStart + 15.0 + 0.05);
  EXPECT_FALSE(station->isWashing);
  EXPECT_TRUE(station->isInCooldown);
  EXPECT_TRUE(hud->activeSelf());
  for (const auto& spray : station->waterSplashes) EXPECT_FALSE(spray->isPlaying());
  EXPECT_FALSE(station->washerAnimator->GetBool(WashManager::kWashingParameter));
  EXPECT_FALSE(vehicle->rigidbody()->isKinematic);

  // Nor during the rest.
  DriveOut();
  // The trip back in takes about 2.5 s, which fits inside the 5 s rest.
  DriveIn();
  EXPECT_FALSE(Asked());
  StepUntil(washStart + 20.0 - 0.05);
  EXPECT_TRUE(station->isInCooldown);
  StepUntil(washStart + 20.0 + 0.05);
  EXPECT_FALSE(station->isInCooldown);
  DriveOut();
  DriveIn();
  EXPECT_TRUE(Asked());
  // The new question has not been answered, so the 300 coins are untouched.
  EXPECT_EQ(Coins(), 300);
}

TEST_F(BusWashTest, TheBusIsPutOnTheSpotFacingTheWayItCameOrAgainstTheSpot) {
  struct Case {
    const char* what;
    Vec3 from;
    float heading;
    float spotYaw;
    Vec3 facing;
  };
  // The spot is at z 28, so starts at 24 and 26 lie before it and 32 lies past it. In the angled
  // case the spot is 2 to the right and 2 ahead, straight along the 45 degree heading. With the
  // spot turned by 90 degrees its forward is +X, so the overshot bus must face -X.
  const Case cases[] = {
      // Coming up to the spot head-on: it faces the way it came.
      {"head-on", Vec3{0.0f, 0.0f, 24.0f}, 0.0f, 0.0f, Vec3{0.0f, 0.0f, 1.0f}},
      {"at an angle", Vec3{-2.0f, 0.0f, 26.0f}, 45.0f, 0.0f,
       glm::normalize(Vec3{1.0f, 0.0f, 1.0f})},
      // Past the spot (it lies behind): it faces against the spot's forward.
      {"overshot", Vec3{0.0f, 0.0f, 32.0f}, 0.0f, 0.0f, Vec3{0.0f, 0.0f, -1.0f}},
      {"overshot, spot turned", Vec3{0.0f, 0.0f, 32.0f}, 0.0f, 90.0f, Vec3{-1.0f, 0.0f, 0.0f}},
  };
  platform::PrefsStore::SetInt(game::prefs_keys::kCoins, 1000);
  WashManager* station = MakeStation();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    station->stopPosition->SetRotation(platform::Euler(0.0f, c.spotYaw, 0.0f));
    // The spot is given the bus's own settled height, so the distance check below is not thrown
    // off by a difference in height.
    const float road = bus->transform().position().y;
    bus->transform().SetPosition(Vec3{c.from.x, road, c.from.z});
    bus->transform().SetRotation(platform::Euler(0.0f, c.heading, 0.0f));
    station->stopPosition->SetPosition(Vec3{0.0f, road, 28.0f});
    station->AlignBusWithStopPosition();
    EXPECT_NEAR(glm::distance(bus->transform().position(), Vec3{0.0f, road, 28.0f}), 0.0f, 1e-4f);
    // Both vectors have length 1, so a dot product of 1 means that they point the same way.
    EXPECT_NEAR(glm::dot(bus->transform().forward(), c.facing), 1.0f, 1e-4f);
  }
}

TEST_F(BusWashTest, CoinsSpentWhileTheQuestionIsOpenBuyNoWash) {
  platform::PrefsStore::SetInt(game::prefs_keys::kCoins, 150);
  WashManager* station = MakeStation();
  DriveIn();
  ASSERT_TRUE(Asked());
  // The coins fall below the price after the question was asked, so the yes has to check them
  // again. The 60 coins must stay, with the refusal shown in place of a wash.
  platform::PrefsStore::SetInt(game::prefs_keys::kCoins, 60);
  ui->yesButton->onClick.Invoke();
  Step();
  EXPECT_EQ(Coins(), 60);
  EXPECT_FALSE(station->isWashing);
  EXPECT_TRUE(Told());
  ui->messageOkButton->onClick.Invoke();
  EXPECT_TRUE(hud->activeSelf());
}

TEST_F(BusWashTest, OutsideTheCareerTheStationIgnoresTheBus) {
  // Set before the station is built, because it looks for the bus during the time MakeStation
  // steps. The 1000 coins rule out a lack of money as the reason for its silence.
  platform::PrefsStore::SetInt(game::prefs_keys::kMode, 3);
  platform::PrefsStore::SetInt(game::prefs_keys::kCoins, 1000);
  WashManager* station = MakeStation();
  EXPECT_FALSE(station->bus);
  DriveIn();
  EXPECT_FALSE(Asked());
  EXPECT_FALSE(Told());
  EXPECT_TRUE(hud->activeSelf());
}

TEST_F(BusWashTest, ASecondDialogManagerRemovesItself) {
  engine().BeginBuild();
  // Held through a Ref, which turns false once its object is destroyed; a raw pointer would be
  // left dangling and could not be tested.
  platform::Ref<WashUiManager> second = MakeDialogs("SecondWashUi");
  engine().EndBuild();
  Step();
  EXPECT_EQ(WashUiManager::Instance.get(), ui);
  EXPECT_FALSE(second);
  EXPECT_EQ(platform::FindObject("SecondWashUi"), nullptr);
}

}  // namespace
