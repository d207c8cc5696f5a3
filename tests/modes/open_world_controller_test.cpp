/*
 * Follows open-world missions from the offer to the reward, in a scene supplied by the shared
 * fixture. Entering a point raises an offer, which the controller keeps in static fields.
 * Accepting hides the points, shows the mission's guide and, for some missions, swaps the player
 * into a mission bus; declining hides the point for five seconds. CompleteMissionById pays the
 * reward, puts the player's own vehicle at the finish and brings the points back. Tests that need
 * a changed scene call Build, edit it and step it themselves, while the others begin with Start.
 */
#include "modes/open_world_controller.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "open_world_fixture.h"

namespace {

using namespace open_world_testing;
using platform::PrefsStore;
namespace keys = game::prefs_keys;

// ---- the player's vehicle

TEST_F(OpenWorldTest, TheSavedTruckStartsOnASpawnPointWithTheOpenWorldsCamera) {
  // Indexes count from 0 in a list of three templates, Truck, BusA and BusB, so 2 gives BusB.
  PrefsStore::SetInt(keys::kSelectedTruck, 2);
  Start();
  GameObject* bus = world->_playerBus.get();
  ASSERT_TRUE(bus);
  EXPECT_EQ(bus->name, "BusB");
  // Where it was put down (it may have settled on its wheels since).
  auto near = [bus](const platform::Transform& spawn) {
    Vec3 d = bus->transform().position() - spawn.position();
    // Height is left out because settling on the wheels changes it; only the distance along the
    // ground is compared.
    d.y = 0.0f;
    return glm::length(d) < 0.05f;
  };
  // The spawn point is drawn at random, so either of the two is right.
  EXPECT_TRUE(near(*world->RandomSpawnPositions[0]) || near(*world->RandomSpawnPositions[1]));
  EXPECT_EQ(GameController::playerRef.get(), bus);
  auto* config = bus->GetComponent<game::VehicleCameraConfig>();
  EXPECT_TRUE(config->enabled());
  EXPECT_FLOAT_EQ(config->distance, 16.0f);
  EXPECT_FLOAT_EQ(config->height, 3.4f);
  auto* vehicle = bus->GetComponent<platform::VehicleController>();
  EXPECT_TRUE(vehicle->canControl);
  EXPECT_EQ(camera->target.get(), &bus->transform());
  EXPECT_EQ(gc->playerVehicle.get(), vehicle);
}

class SavedIndexTest : public OpenWorldTest,
                       public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(SavedIndexTest, AnIndexOutsideTheTemplatesIsRefusedAndTheFirstIsUsed) {
  const auto [key, index] = GetParam();
  PrefsStore::SetInt(key, index);
  Start();
  // The mission bus does not exist until a mission needs it, so mission 1 is accepted to have both
  // saved indexes used.
  Accept(1);
  ASSERT_TRUE(world->_playerBus);
  ASSERT_TRUE(world->missionBus);
  // Each key picks a different vehicle: the truck key the player's own, the bus key the one for
  // the mission. Converting the key to a string compares the text and not the pointers.
  EXPECT_EQ(
      std::string(key) == keys::kSelectedTruck ? world->_playerBus->name : world->missionBus->name,
      "Truck");
  EXPECT_TRUE(LogContains("Saved \"" + std::string(key) + "\" " + std::to_string(index) +
                          " is not one of the 3 vehicles of this scene; vehicle 0 is used"));
}

// For three templates, 3 is the first index past the end; -1 and the largest int cover the two far
// sides of the range.
INSTANTIATE_TEST_SUITE_P(
    Keys, SavedIndexTest,
    ::testing::Values(std::pair{keys::kSelectedTruck, 3}, std::pair{keys::kSelectedTruck, -1},
                      std::pair{keys::kSelectedBus, 3},
                      std::pair{keys::kSelectedBus, std::numeric_limits<int>::max()}));

// ---- offers

TEST_F(OpenWorldTest, DrivingIntoAnOfferPointSlowsTheVehicleAndOffersTheMission) {
  Start();
  GameObject* bus = world->_playerBus.get();
  // Put down inside mission 3's point: the trigger hears it at the next physics step.
  bus->transform().SetPosition(Vec3{300.0f, 0.0f, 0.0f});
  // A few frames let the physics report the overlap. This test goes through the real trigger,
  // where others call OnTriggerEnter themselves.
  StepFrames(3);
  EXPECT_TRUE(world->MissionPanel->activeSelf());
  EXPECT_EQ(world->MissionDescription->text, "Job 3");
  EXPECT_EQ(OpenWorldController::_missionId, 3);
  EXPECT_EQ(OpenWorldController::_instructions, "Job 3");
  EXPECT_FLOAT_EQ(Body(bus)->drag, 2.5f);
  // Out again without answering: the offer is taken back.
  bus->transform().SetPosition(Vec3{0.0f, 0.0f, -50.0f});
  StepFrames(3);
  EXPECT_FALSE(world->MissionPanel->activeSelf());
  EXPECT_FLOAT_EQ(Body(bus)->drag, 0.05f);
  // Leaving takes back the panel and the drag but not the id, which ReActiveSkippedMission still
  // needs to find the point again.
  EXPECT_EQ(OpenWorldController::_missionId, 3) << "the last offer is kept";
}

TEST_F(OpenWorldTest, OnlyThePlayersDrivenVehicleIsOffered) {
  Start();
  struct Case {
    const char* what;
    std::function<void(GameObject&)> change;
  };
  // Each case spoils one thing on an otherwise normal vehicle, so a refusal can be put down to
  // that change alone.
  const std::vector<Case> cases = {
      {"untagged", [](GameObject& v) { v.tag = "Untagged"; }},
      {"controller off",
       [](GameObject& v) { v.GetComponent<platform::VehicleController>()->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    // A new vehicle for each case keeps the change made by the previous one from carrying over.
    GameObject* other =
        platform::Instantiate(Vehicle("Other"), Vec3{0.0f, 0.0f, 300.0f}, platform::kIdentity);
    c.change(*other);
    Point(2)->OnTriggerEnter(ColliderOf(other));
    EXPECT_FALSE(world->MissionPanel->activeSelf()) << c.what;
    // The drag is still at its untouched value and the id still 0, so the refusal left neither a
    // slowdown nor a stored offer.
    EXPECT_FLOAT_EQ(Body(other)->drag, 0.0f) << c.what;
    EXPECT_EQ(OpenWorldController::_missionId, 0) << c.what;
  }
}

// ---- accepting and finishing

TEST_F(OpenWorldTest, AcceptingHidesThePointsAndShowsOnlyThatMissionsGuide) {
  Start();
  GameObject* bus = world->_playerBus.get();
  Accept(3);
  // Accepting also lifts the slowdown that came with the offer.
  EXPECT_FLOAT_EQ(Body(bus)->drag, 0.05f);
  ASSERT_TRUE(world->missionActive());
  EXPECT_EQ(world->_activeLevelMission->level, 3);
  EXPECT_EQ(ShownPoints(), "");
  EXPECT_EQ(ShownGuides(), "3");
  // Mission 3 is driven in the player's own vehicle, in the weather there is.
  EXPECT_EQ(GameController::playerRef.get(), bus);
  EXPECT_TRUE(bus->activeSelf());
  EXPECT_FALSE(world->missionBus);
  EXPECT_TRUE(looks.empty());
}

// A balance of 1000 and a reward of 500 give 1500. The second completion finds no mission running,
// so it has to leave that figure as it is.
TEST_F(OpenWorldTest, TheFinishPays500OnceAndPutsTheVehicleAboveItFacingItsWay) {
  PrefsStore::SetInt(keys::kCoins, 1000);
  Start();
  Accept(4);
  platform::Transform* finish = Pose("Finish4", {40.0f, 0.0f, 60.0f}, 135.0f);
  world->CompleteMissionById(*finish, 4);
  EXPECT_EQ(PrefsStore::GetInt(keys::kCoins), 1500);
  GameObject* bus = world->_playerBus.get();
  EXPECT_EQ(bus->transform().position(), (Vec3{40.0f, 2.0f, 60.0f}));
  EXPECT_LT(platform::Angle(bus->transform().rotation(), finish->rotation()), 0.01f);
  EXPECT_EQ(ShownPoints(), "1 2 3 4 5 6 7 8 9");
  EXPECT_EQ(ShownGuides(), "");
  EXPECT_FALSE(world->missionActive());
  // Rolling through the finish again, or a finish met while no mission runs, pays nothing.
  world->CompleteMissionById(*finish, 4);
  EXPECT_EQ(PrefsStore::GetInt(keys::kCoins), 1500);
}

TEST_F(OpenWorldTest, TheRewardNeverWrapsTheCoinBalance) {
  // The balance is 100 short of the largest int, so adding 500 would overflow; the reward has to
  // stop at the limit instead.
  PrefsStore::SetInt(keys::kCoins, std::numeric_limits<int>::max() - 100);
  Start();
  Accept(2);
  world->CompleteMissionById(*Pose("Finish", {}), 2);
  EXPECT_EQ(PrefsStore::GetInt(keys::kCoins), std::numeric_limits<int>::max());
}

TEST_F(OpenWorldTest, MissionOneSwapsToTheMissionBusAndTheFinishGivesTheOwnVehicleBack) {
  PrefsStore::SetInt(keys::kSelectedBus, 1);
  Start();
  GameObject* own = world->_playerBus.get();
  Accept(1);
  GameObject* missionBus = world->missionBus.get();
  ASSERT_TRUE(missionBus);
  EXPECT_EQ(missionBus->name, "BusA");
  EXPECT_FALSE(own->activeSelf());
  EXPECT_TRUE(missionBus->activeSelf());
  // Missions are stored from index 0, so mission 1 is the first entry.
  const platform::Transform& spawn = *world->missions[0].busSpawnPosition;
  EXPECT_EQ(missionBus->transform().position(), spawn.position());
  EXPECT_EQ(GameController::playerRef.get(), missionBus);
  EXPECT_EQ(gc->playerVehicle.get(), missionBus->GetComponent<platform::VehicleController>());
  EXPECT_TRUE(missionBus->GetComponent<game::VehicleCameraConfig>()->enabled());
  EXPECT_TRUE(missionBus->GetComponent<platform::VehicleController>()->canControl);
  EXPECT_EQ(camera->target.get(), &missionBus->transform()) << "the camera follows the mission bus";
  EXPECT_TRUE(looks.empty()) << "mission 1 keeps the weather";

  world->CompleteMissionById(*Pose("Finish1", {500.0f, 0.0f, 500.0f}), 1);
  EXPECT_FALSE(missionBus->activeSelf());
  EXPECT_TRUE(own->activeSelf());
  EXPECT_EQ(GameController::playerRef.get(), own);
  // The own vehicle is put at the finish although the mission bus did the driving, so the player
  // goes on from where the mission ended.
  EXPECT_EQ(own->transform().position(), (Vec3{500.0f, 2.0f, 500.0f}));

  // The second time, the same mission bus is brought back to its place.
  missionBus->transform().SetPosition(Vec3{-300.0f, 0.0f, 0.0f});
  Accept(1);
  // The same object returns: the mission bus is created once and only hidden between missions.
  EXPECT_EQ(world->missionBus.get(), missionBus);
  EXPECT_TRUE(missionBus->activeSelf());
  EXPECT_EQ(missionBus->transform().position(), spawn.position());
  EXPECT_LT(platform::Angle(missionBus->transform().rotation(), spawn.rotation()), 0.01f);
}

// What a mission should do on acceptance: the sky presets fired, the rain, and whether the player
// sits in the mission bus. Empty startLooks means the time of day is kept.
struct OpenWorldWeatherCase {
  int mission;
  std::vector<std::string> startLooks;
  bool rainAtStart;
  bool inMissionBus;
};

class MissionWeatherTest : public OpenWorldTest,
                           public ::testing::WithParamInterface<OpenWorldWeatherCase> {};

TEST_P(MissionWeatherTest, EachMissionStartsInTheWeatherItPromisesAndEndsInDayAndDry) {
  const OpenWorldWeatherCase& c = GetParam();
  Start();
  Accept(c.mission);
  EXPECT_EQ(looks, c.startLooks);
  EXPECT_EQ(sky->isRaining, c.rainAtStart);
  // For a mission that creates no bus the right side is null while the player reference is set, so
  // the comparison gives false, as expected.
  EXPECT_EQ(GameController::playerRef.get() == world->missionBus.get(), c.inMissionBus);
  // Dropping the looks of the start leaves those of the finish alone to be compared.
  looks.clear();
  world->CompleteMissionById(*Pose("Finish", {}), c.mission);
  EXPECT_EQ(looks, std::vector<std::string>{"day"});
  EXPECT_FALSE(sky->isRaining);
  EXPECT_EQ(GameController::playerRef.get(), world->_playerBus.get());
  // Missions 6 and 9 are driven in the own vehicle, so there may be no mission bus to check.
  if (world->missionBus) {
    EXPECT_FALSE(world->missionBus->activeSelf());
  }
}

// The three cases cover night with rain, rain alone and night alone. Mission 6 never changes the
// time of day, yet its finish still sets the day look.
INSTANTIATE_TEST_SUITE_P(NightAndRain, MissionWeatherTest,
                         ::testing::Values(OpenWorldWeatherCase{5, {"night"}, true, true},
                                           OpenWorldWeatherCase{6, {}, true, false},
                                           OpenWorldWeatherCase{9, {"night"}, false, false}));

TEST_F(OpenWorldTest, MissionEightRunsInTheMissionBusAndPutsItAway) {
  Start();
  Accept(8);
  ASSERT_TRUE(world->missionBus);
  EXPECT_EQ(GameController::playerRef.get(), world->missionBus.get());
  // The own vehicle is hidden, not destroyed, so the finish can bring the same one back.
  EXPECT_FALSE(world->_playerBus->activeSelf());
  world->CompleteMissionById(*Pose("Finish8", {}), 8);
  EXPECT_FALSE(world->missionBus->activeSelf());
  EXPECT_TRUE(world->_playerBus->activeSelf());
}

TEST_F(OpenWorldTest, AMissionBusWithNowhereToStandLeavesThePlayerInTheOwnVehicle) {
  // Build is used in place of Start so that the spawn can be removed before the first frames run.
  Build();
  world->missions[0].busSpawnPosition.reset();
  StepFrames(2);
  Accept(1);
  EXPECT_TRUE(world->_playerBus->activeSelf());
  EXPECT_EQ(GameController::playerRef.get(), world->_playerBus.get());
  EXPECT_TRUE(LogContains("Mission 1 has no place for its mission bus"));
}

TEST_F(OpenWorldTest, AnOfferWithNoMissionStartsNothing) {
  Start(9);
  // No point offers id 12, so the offer is raised directly. It can be shown, but accepting it
  // finds no mission and has to leave the points visible.
  world->ActivatePanel("Ghost job", 12);
  world->YesStartMission();
  EXPECT_FALSE(world->missionActive());
  EXPECT_EQ(ShownPoints(), "1 2 3 4 5 6 7 8 9");
  EXPECT_TRUE(LogContains("No open-world mission has the id 12"));
}

// ---- declining

TEST_F(OpenWorldTest, DecliningHidesThatPointForFiveSeconds) {
  frameTime = 0.1f;
  Start();
  GameObject* bus = world->_playerBus.get();
  Point(2)->OnTriggerEnter(ColliderOf(bus));
  EXPECT_FLOAT_EQ(Body(bus)->drag, 2.5f);
  // This call is the decline: besides restoring the drag it hides the point last offered and
  // starts its five-second wait.
  world->ResetDrag();
  EXPECT_FLOAT_EQ(Body(bus)->drag, 0.05f);
  EXPECT_EQ(ShownPoints(), "1 3 4 5 6 7 8 9");
  // The checks at 4.9 and 5.1 seconds lie on either side of the point's return.
  StepFor(4.9);
  EXPECT_EQ(ShownPoints(), "1 3 4 5 6 7 8 9");
  StepFor(0.2);
  EXPECT_EQ(ShownPoints(), "1 2 3 4 5 6 7 8 9");
}

TEST_F(OpenWorldTest, EachDeclinedPointComesBackOnItsOwnClock) {
  frameTime = 0.1f;
  Start();
  GameObject* bus = world->_playerBus.get();
  Point(2)->OnTriggerEnter(ColliderOf(bus));
  world->ResetDrag();
  // Point 2 is declined at 0 seconds and point 3 at 2, so they are due at 5 and 7. The checks at
  // 5.1 and 7.1 find first point 2 back and then both; one shared timer would bring them back
  // together.
  StepFor(2.0);
  Point(3)->OnTriggerEnter(ColliderOf(bus));
  world->ResetDrag();
  StepFor(3.1);
  EXPECT_EQ(ShownPoints(), "1 2 4 5 6 7 8 9");
  StepFor(2.0);
  EXPECT_EQ(ShownPoints(), "1 2 3 4 5 6 7 8 9");
}

TEST_F(OpenWorldTest, APointDeclinedJustBeforeAMissionStaysAwayDuringIt) {
  frameTime = 0.1f;
  Start();
  GameObject* bus = world->_playerBus.get();
  Point(2)->OnTriggerEnter(ColliderOf(bus));
  world->ResetDrag();
  StepFor(1.0);
  Accept(4);
  // The point was due 5 seconds after the decline, which now falls inside the mission. Its timer
  // must not show it while the other points are hidden; the finish brings it back with them.
  StepFor(6.0);
  EXPECT_EQ(ShownPoints(), "");
  world->CompleteMissionById(*Pose("Finish4", {}), 4);
  EXPECT_EQ(ShownPoints(), "1 2 3 4 5 6 7 8 9");
}

// ---- the mission points of a scene content binding

TEST_F(OpenWorldTest, ReActiveSkippedMissionShowsTheLastOfferedPoint) {
  Start();
  world->ActivatePanel("Job 7", 7);
  // The arguments run opposite ways: 1 hides the offer points here, while for the level-specific
  // items below 1 shows the guide and 0 hides it.
  world->ActivationOfTriggers(1);
  world->ReActiveSkippedMission();
  EXPECT_EQ(ShownPoints(), "7");
  world->ActivationOfLevelSpecificItems(1);
  EXPECT_EQ(ShownGuides(), "7");
  world->ActivationOfLevelSpecificItems(0);
  EXPECT_EQ(ShownGuides(), "");
}

TEST_F(OpenWorldTest, MobileCraneParkedHandsControlBackToTheMissionBus) {
  Start();
  Accept(1);
  GameObject* missionBus = world->missionBus.get();
  auto* vehicle = missionBus->GetComponent<platform::VehicleController>();
  // Control and the player reference are both taken away by hand, so the call has to restore each
  // of them to the mission bus.
  vehicle->canControl = false;
  GameController::playerRef.reset();
  world->MobileCraneParked();
  EXPECT_TRUE(vehicle->canControl);
  EXPECT_EQ(GameController::playerRef.get(), missionBus);
}

TEST_F(OpenWorldTest, TheHudComesUpWhenTheLoadingPanelGoes) {
  Build();
  // The panel is handed over before the first frame and starts out active, so the HUD has to wait
  // for it.
  gc->loadingPanelStatic = Create("Loading");
  StepFrames(5);
  EXPECT_FALSE(gc->gamePlayPanel->activeSelf());
  // Hiding the panel is the only signal given; the HUD has to notice it within the next two
  // frames.
  gc->loadingPanelStatic->SetActive(false);
  StepFrames(2);
  EXPECT_TRUE(gc->gamePlayPanel->activeSelf());
}

}  // namespace
