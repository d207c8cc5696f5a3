/*
 * Checks the game's buses from their data to the road: the model list, the templates made from it,
 * the garage's options, the routes through the doors, driving, and the errors for a broken list.
 * Model and template belong together by index, and the same index picks the saved look in the
 * preferences. Most tests spawn a bus straight from its template, while the saved look is tested
 * by loading whole scenes. The parsing tests need no engine and work on JSON in memory.
 */
#include "scenes/bus_templates.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "career/bus.h"
#include "career/bus_collision_handler.h"
#include "career/game_controller.h"
#include "career/passenger_collision_handler.h"
#include "career/passengers.h"
#include "career/sitting_passengers.h"
#include "drivingschool/ds_game_controller.h"
#include "menu/customizations_getter.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/animator.h"
#include "platform/present/camera.h"
#include "platform/present/minimap/minimap_camera.h"
#include "platform/present/text_mesh.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scenes/bus_garage_parts.h"
#include "scenes/city_environment.h"
#include "scenes/city_layout.h"
#include "scenes/data_files.h"
#include "scenes/figures.h"
#include "scenes/game_scenes.h"
#include "shell/game_mode.h"
#include "shell/prefs_keys.h"
#include "support/flat_ground.h"
#include "support/game_scene_fixture.h"
#include "vehicle/ao_shadow_car.h"
#include "vehicle/light_controller.h"
#include "vehicle/vehicle_camera_config.h"

namespace {

using game::scenes::BusModel;
using game::scenes::CityLayout;
using platform::GameObject;
using platform::PrefsStore;
namespace keys = game::prefs_keys;
using platform::Vec3;

class BusTemplateTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    frameTime = 0.02f;
  }

  static void FlatGround() { testing_support::CreateFlatGround(2000.0f); }

  static GameObject* Spawn(std::size_t index, const Vec3& at = Vec3{0.0f},
                           const platform::Quat& rotation = platform::kIdentity) {
    std::vector<platform::Template> templates = game::scenes::CareerBusTemplates();
    // `at` throws on an index past the list, so a wrong index ends the test instead of reading
    // beyond the templates.
    return platform::Instantiate(templates.at(index), at, rotation);
  }

  static std::size_t Count() { return game::scenes::DefaultBusModels().size(); }
};

TEST_F(BusTemplateTest, FiveOrMoreBusesOfDifferentSizeLookPriceAndHandling) {
  const auto& models = game::scenes::DefaultBusModels();
  ASSERT_GE(models.size(), 5u);
  ASSERT_EQ(game::scenes::CareerBusTemplates().size(), models.size());
  ASSERT_EQ(game::scenes::ShowroomBusTemplates().size(), models.size());
  std::set<float> lengths, powers, topSpeeds, steering;
  std::set<std::string> names;
  std::set<int> paints, prices;
  for (const BusModel& s : models) {
    // The pointer difference is the entry's place in the list. Templates and saved looks are
    // picked by that number, so an index that disagrees would dress or spawn the wrong bus.
    EXPECT_EQ(&s - models.data(), s.index) << "the bus index is the place in the list";
    lengths.insert(s.length);
    names.insert(s.name);
    prices.insert(s.price);
    powers.insert(s.power);
    topSpeeds.insert(s.topSpeed);
    steering.insert(s.steering);
    // Packs the colour into one number so that a set can hold it: pure red gives 255 x 65536 =
    // 16711680.
    paints.insert(static_cast<int>(s.paint.r * 255) * 65536 +
                  static_cast<int>(s.paint.g * 255) * 256 + static_cast<int>(s.paint.b * 255));
  }
  // A set drops repeats, so its size equals the number of models only if no two buses share that
  // value.
  for (std::size_t distinct : {lengths.size(), names.size(), paints.size(), prices.size(),
                               powers.size(), topSpeeds.size(), steering.size()}) {
    EXPECT_EQ(distinct, models.size());
  }
  EXPECT_EQ(models.front().price, 0);  // the first bus is the one every player owns
}

TEST_F(BusTemplateTest, EveryBusShowsEachOptionTheGarageOffers) {
  for (std::size_t i = 0; i < Count(); ++i) {
    SCOPED_TRACE(game::scenes::DefaultBusModels()[i].name);
    // Goes through the two functions and not their results, so that the check at the end of the
    // loop can tell by address which kind of bus it holds.
    for (const auto& make :
         {&game::scenes::CareerBusTemplates, &game::scenes::ShowroomBusTemplates}) {
      GameObject* bus = platform::Instantiate(make().at(i));
      auto* looks = bus->GetComponent<game::CustomizationsGetter>();
      ASSERT_NE(looks, nullptr);
      EXPECT_EQ(looks->vehicleID, static_cast<int>(i));
      using Part = game::CustomizationsGetter::Part;
      // Twenty body colours are the garage's 19 and the bus's own paint, which comes first.
      const std::pair<Part, std::size_t> sizes[] = {
          {Part::BodyColour, 20}, {Part::Rims, 44},          {Part::GlassColour, 10},
          {Part::RimsColour, 10}, {Part::CaliperColour, 10}, {Part::Spoiler, 23},
          {Part::Plate, 16}};
      for (auto [part, size] : sizes) EXPECT_EQ(looks->OptionCount(part), static_cast<int>(size));
      EXPECT_EQ(looks->bodyColours.front(), game::scenes::DefaultBusModels()[i].paint);
      EXPECT_TRUE(looks->bodyMaterial && looks->glassMaterial && looks->rimMaterial &&
                  looks->caliperMaterial && looks->frontPlate && looks->backPlate &&
                  looks->plateTextFront && looks->plateTextBack && looks->rimFLRenderer &&
                  looks->rimFRRenderer && looks->rimRLRenderer && looks->rimRRRenderer);
      // Each spoiler and rim is a shape of its own.
      std::set<const platform::Mesh*> rims;
      for (const auto& mesh : looks->rimLMeshes) rims.insert(mesh.get());
      // Meshes are compared by address: two options sharing one mesh would leave fewer than 44 in
      // the set.
      EXPECT_EQ(rims.size(), 44u);
      EXPECT_NE(looks->rimLMeshes[5], looks->rimRMeshes[5]);
      for (const auto& spoiler : looks->spoilers) {
        // ASSERT, because the next line looks into the spoiler. All of them start hidden.
        ASSERT_TRUE(spoiler);
        EXPECT_FALSE(spoiler->activeSelf());
      }
      // Works both ways: a career bus must have a body, and a showroom bus must not.
      EXPECT_EQ(bus->GetComponent<platform::Rigidbody>() != nullptr,
                make == &game::scenes::CareerBusTemplates)
          << "a showroom bus is only to look at";
      platform::DestroyImmediate(bus);
    }
  }
}

// Each rim stands out of its own tyre's side wall, the left one the mirror of the right, and
// its spokes come on top of the same lip whatever their number.
TEST(RimMeshTest, EachSideFacesOutwardsAndSpokesAddToTheLip) {
  using game::scenes::RimDesign;
  using game::scenes::RimMesh;
  // The second and third designs differ only in the number of spokes, which is what the count of
  // corners below relies on.
  const RimDesign designs[] = {
      {0, 0.0f, 0.0f}, {3, 0.09f, 0.0f}, {6, 0.09f, 0.0f}, {6, 0.05f, 0.04f}};
  for (const RimDesign& design : designs) {
    SCOPED_TRACE(design.spokes);
    const platform::MeshPtr left = RimMesh(design, true);
    const platform::MeshPtr right = RimMesh(design, false);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->vertices.size(), right->vertices.size());
    // The left rim faces -X and the right one +X, each reaching more than 0.15 out on its own
    // side.
    EXPECT_LT(left->bounds().min().x, -0.15f);
    EXPECT_GT(right->bounds().max().x, 0.15f);
    // Mirroring across X swaps the ends: the left rim's lowest x is the right one's highest with
    // the sign turned, and the other way round.
    EXPECT_NEAR(left->bounds().min().x, -right->bounds().max().x, 1e-5f);
    EXPECT_NEAR(left->bounds().max().x, -right->bounds().min().x, 1e-5f);
  }
  for (bool side : {true, false}) {
    // Three more spokes are three more boxes of 24 corners, on the one lip of 24 segments.
    const std::size_t three = RimMesh(designs[1], side)->vertices.size();
    EXPECT_EQ(RimMesh(designs[2], side)->vertices.size(), three + 3 * 24);
    // Three spokes alone are only 72 corners, so a count above 576 proves that the lip is there as
    // well.
    EXPECT_GT(three, 24u * 24u);
  }
}

TEST_F(BusTemplateTest, EveryBusCarriesItsComponentsAndRoutes) {
  for (std::size_t i = 0; i < Count(); ++i) {
    const BusModel& model = game::scenes::DefaultBusModels()[i];
    SCOPED_TRACE(model.name);
    // The buses of this loop are not destroyed, so each gets a place of its own 20 m further on.
    GameObject* bus = Spawn(i, Vec3{static_cast<float>(i) * 20.0f, 0.0f, 0.0f});
    EXPECT_EQ(bus->name, model.name);
    EXPECT_EQ(bus->tag, "Player");
    ASSERT_NE(bus->GetComponent<platform::Rigidbody>(), nullptr);
    ASSERT_NE(bus->GetComponent<platform::BoxCollider>(), nullptr);
    auto* vc = bus->GetComponent<platform::VehicleController>();
    ASSERT_NE(vc, nullptr);
    EXPECT_TRUE(vc->engineRunning);
    EXPECT_TRUE(vc->canControl);
    EXPECT_EQ(vc->wheelSetups.size(), 4u);
    for (const auto& wheel : vc->wheelSetups) EXPECT_TRUE(wheel.model);
    EXPECT_NE(bus->GetComponent<game::SittingPassengers>(), nullptr);
    EXPECT_NE(bus->GetComponent<game::BusCollisionHandler>(), nullptr);
    EXPECT_NE(bus->GetComponent<game::PassengerCollisionHandler>(), nullptr);
    EXPECT_NE(bus->GetComponent<game::AOShadowCar>(), nullptr);

    auto* b = bus->GetComponent<game::Bus>();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->Gate);
    // The doors are worked by this parameter's name, so renaming it in the animator would leave
    // them shut.
    EXPECT_TRUE(b->Gate->HasParameter("opengate"));
    ASSERT_GE(b->boardingGates.size(), 2u);
    for (const game::Gate& gate : b->boardingGates) {
      EXPECT_GE(gate.waypoints.size(), 5u);
      for (const auto& w : gate.waypoints) EXPECT_TRUE(w);
    }
    EXPECT_GE(b->unboardingWaypoints.size(), 3u);
    EXPECT_EQ(b->InsideBusPositions.size(), 6u);
    ASSERT_TRUE(b->passengerCam);
    // The passenger camera is there but switched off, as are the lamps and the inside dashboard
    // further down: a new bus starts with its outside view and no lights.
    EXPECT_FALSE(b->passengerCam->activeSelf());
    EXPECT_NE(b->passengerCam->GetComponent<platform::Camera>(), nullptr);
    EXPECT_NE(bus->GetComponentInChildren<platform::MinimapCamera>(), nullptr);

    auto* sitting = bus->GetComponent<game::SittingPassengers>();
    ASSERT_TRUE(sitting->PassengersSitting);
    EXPECT_GT(sitting->PassengersSitting->transform().childCount(), 0);

    auto* lights = bus->GetComponent<game::LightController>();
    ASSERT_NE(lights, nullptr);
    for (const auto* lamp : {&lights->leftInd, &lights->rightInd, &lights->frontLights}) {
      ASSERT_TRUE(*lamp);
      EXPECT_FALSE((*lamp)->activeSelf());
    }
    EXPECT_TRUE(lights->hornClip);
    EXPECT_EQ(lights->radioChatterClips.size(), 5u);

    auto* config = bus->GetComponent<game::VehicleCameraConfig>();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->interiorDashboard && config->exterior && config->dashboardSteering &&
                config->ExternalSteering);
    EXPECT_FALSE(config->interiorDashboard->activeSelf());
    EXPECT_EQ(config->Wipers.size(), 2u);

    // These parts are found by their path, so the names of the children in the template are fixed;
    // renaming one breaks the lookup.
    for (const char* plate : {"Plates/Front/Text", "Plates/Back/Text"}) {
      platform::Transform* text = bus->transform().Find(plate);
      ASSERT_NE(text, nullptr) << plate;
      EXPECT_EQ(text->gameObject().GetComponent<platform::TextMesh>()->text,
                "Brindlecraft Studios");
    }
    EXPECT_NE(bus->transform().Find("Body/Wipers/WiperL"), nullptr);
    EXPECT_NE(bus->transform().Find("Wheels/FL/Rim"), nullptr);
  }
}

TEST_F(BusTemplateTest, TheDoorsOpenAndCloseOnOpengate) {
  GameObject* bus = Spawn(0);
  auto* door = bus->GetComponent<game::Bus>()->Gate.get();
  platform::Transform* leaf = bus->transform().Find("Doors/Door0/LeafFront");
  ASSERT_NE(leaf, nullptr);
  StepFrames(2);
  // Taken after two frames and not straight from the spawn, so that it is the place the animator
  // holds the closed door in.
  const Vec3 closed = leaf->localPosition();
  door->SetBool("opengate", true);
  StepFor(1.0);
  EXPECT_EQ(door->GetCurrentAnimatorStateInfo(0).name, "Opening");
  EXPECT_GT(leaf->localPosition().x, closed.x + 0.1f);  // stepped out of the body
  EXPECT_GT(leaf->localPosition().z, closed.z + 0.5f);  // and slid aside
  door->SetBool("opengate", false);
  StepFor(1.0);
  // The leaf has to come back to within a millimetre; an animation that adds up small errors would
  // fail here.
  EXPECT_NEAR(glm::length(leaf->localPosition() - closed), 0.0f, 1e-3f);
}

TEST_F(BusTemplateTest, AtAStopTheRoutesRunFromThePavementThroughTheDoorsAndBack) {
  game::scenes::CityOptions options;
  // Walkers and traffic are left out, so the rays that look for the ground do not depend on who
  // happens to stand or drive there.
  options.walkers = false;
  options.trafficCars = 0;
  game::scenes::BuildCityEnvironment(CityLayout::Default(), options);
  // No frame is stepped in this test, so the new colliders have to be brought into physics by hand
  // before the first ray.
  platform::Physics::SyncTransforms();
  const auto& stop = CityLayout::Default().stops.front();
  const float kerb = CityLayout::Default().kerbHeight;
  auto groundUnder = [](const Vec3& p) {
    // The ray starts half a metre above the point, so it comes down on a surface at the point's
    // own height instead of starting on it.
    platform::RaycastHit hit;
    EXPECT_TRUE(platform::Physics::Raycast(p + Vec3{0.0f, 0.5f, 0.0f}, platform::kDown, 3.0f,
                                           platform::LayerMask::GetMask({"Default"}), &hit));
    return hit.point.y;
  };
  for (std::size_t i = 0; i < Count(); ++i) {
    SCOPED_TRACE(game::scenes::DefaultBusModels()[i].name);
    GameObject* go = Spawn(i, stop.pose.position, stop.pose.rotation);
    auto* bus = go->GetComponent<game::Bus>();
    auto* chassis = go->GetComponent<platform::BoxCollider>();
    auto insideBus = [&](const Vec3& world) {
      // Turning the point into the bus's own space makes the test independent of how the stop is
      // turned. Height is left out: only the outline seen from above counts.
      Vec3 local = go->transform().InverseTransformPoint(world);
      Vec3 half = chassis->size * 0.5f;
      return std::abs(local.x) < half.x && std::abs(local.z) < half.z;
    };
    for (const game::Gate& gate : bus->boardingGates) {
      // Boarding runs from outside to inside: the first waypoint has to lie at the kerb's height
      // with real pavement beneath it, the last one within the bus.
      Vec3 start = gate.waypoints.front()->position();
      EXPECT_NEAR(start.y, kerb, 1e-3f);
      EXPECT_NEAR(groundUnder(start), kerb, 1e-3f);  // waits on the pavement
      EXPECT_FALSE(insideBus(start));
      EXPECT_TRUE(insideBus(gate.waypoints.back()->position()));  // ends at the seats
    }
    // Getting off is the same way reversed, so here the first waypoint is the one inside.
    EXPECT_TRUE(insideBus(bus->unboardingWaypoints.front()->position()));
    Vec3 out = bus->unboardingWaypoints.back()->position();
    EXPECT_NEAR(groundUnder(out), kerb, 1e-3f);  // leaves onto the pavement
    for (const auto& seat : bus->InsideBusPositions) EXPECT_TRUE(insideBus(seat->position()));
    platform::DestroyImmediate(go);
  }
}

TEST_F(BusTemplateTest, EveryBusDrivesOffOnTheThrottleAndBrakesToAStop) {
  FlatGround();
  for (std::size_t i = 0; i < Count(); ++i) {
    SCOPED_TRACE(game::scenes::DefaultBusModels()[i].name);
    GameObject* go = Spawn(i, Vec3{static_cast<float>(i) * 30.0f, 0.0f, 0.0f});
    auto* vc = go->GetComponent<platform::VehicleController>();
    StepFor(1.0);
    EXPECT_NEAR(go->transform().position().y, 0.0f, 0.1f);  // resting on its wheels
    for (const auto& wheel : vc->wheels()) EXPECT_TRUE(wheel.isGrounded);

    // Taken after the second of settling, so that the drop onto the wheels does not count as
    // driving.
    const Vec3 start = go->transform().position();
    platform::VehicleInput throttle;
    throttle.throttle = 1.0f;
    vc->PushInput(platform::InputSource::Scenario, throttle);
    StepFor(5.0);
    EXPECT_GT(vc->speed(), 15.0f);
    const Vec3 moved = go->transform().position() - start;
    EXPECT_GT(moved.z, 10.0f);  // forward is +Z
    EXPECT_LT(std::abs(moved.x), 1.0f);

    platform::VehicleInput brake;
    brake.brake = 1.0f;
    // The new push replaces the throttle: `brake` leaves its other fields at their defaults, so
    // the two pedals are not pressed together.
    vc->PushInput(platform::InputSource::Scenario, brake);
    double t = 0.0;
    // The limit of 8 s lets a bus that does not stop fail the checks below instead of keeping the
    // loop running for ever.
    while (vc->speed() > 1.0f && t < 8.0) {
      Step();
      t += frameTime;
    }
    EXPECT_LT(vc->speed(), 1.0f);
    EXPECT_LT(t, 5.0);
    platform::DestroyImmediate(go);
  }
}

TEST_F(BusTemplateTest, ABusThatHitsAWalkerKnocksItDownAndDrivesOn) {
  FlatGround();
  // The figure gets its tag, place and Passengers component between BeginBuild and EndBuild, so it
  // is complete when the build ends.
  engine().BeginBuild();
  game::scenes::FigureOptions options;
  options.ragdoll = true;
  GameObject* figure =
      game::scenes::BuildFigure("Walker", nullptr, game::scenes::FigureLookFor(0), options);
  figure->tag = "Passenger";
  // 0.6 m beside the middle of the lane, yet still in front of the bus, which starts at the origin
  // and drives along +Z.
  figure->transform().SetPosition(Vec3{0.6f, 0.0f, 30.0f});
  auto* walker = figure->AddComponent<game::Passengers>();
  engine().EndBuild();

  GameObject* bus = Spawn(0);
  auto* vc = bus->GetComponent<platform::VehicleController>();
  platform::VehicleInput throttle;
  throttle.throttle = 1.0f;
  vc->PushInput(platform::InputSource::Scenario, throttle);
  float before = 0.0f;
  for (int i = 0; i < 1000 && !walker->isRagdoll; ++i) {
    // Read before each step, so when the loop ends it holds the speed from just before the hit.
    // 1000 steps are 20 s, enough to cover the 30 m.
    before = vc->speed();
    Step();
  }
  ASSERT_TRUE(walker->isRagdoll);
  EXPECT_GT(before, 25.0f);
  StepFrames(3);
  // A person is no pillar: the bus barely slows down.
  EXPECT_GT(vc->speed(), before - 3.0f);
  // The position is that of the bus's origin, not its front, so at the hit it is still some metres
  // short of the walker's 30.
  EXPECT_GT(bus->transform().position().z, 30.0f - 6.0f);
}

/// The scenes of the game, to spawn each mode's bus as a player would meet it.
class SavedLookInEveryModeTest : public testing_support::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    UseMemoryMB(4096);
  }
};

TEST_F(SavedLookInEveryModeTest, TheBusEachModeSpawnsWearsTheLookSavedInTheGarage) {
  struct Mode {
    const char* scene;
    game::GameMode mode;
    // Asks anew on each call for the mode's player bus; null means that it has not been spawned
    // yet.
    GameObject* (*player)();
  };
  const Mode modes[] = {
      {game::scenes::kCareerMode, game::GameMode::Career,
       [] { return game::GameController::playerRef.get(); }},
      {game::scenes::kDrivingSchoolMode, game::GameMode::DrivingSchool,
       [] {
         // The controller itself is missing until its scene has started, so it is checked before
         // its bus is asked for.
         auto* school = game::DS_GameController::instance.get();
         return school ? school->playerRef.get() : nullptr;
       }},
  };
  constexpr int kBus = 3;
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.scene);
    game::StoreGameMode(mode.mode);
    PrefsStore::SetInt(keys::kCurrentLevel, 1);
    PrefsStore::SetInt(keys::kDrivingSchoolLevel, 1);
    PrefsStore::SetInt(keys::kSelectedBus, kBus);
    // The seven choices have seven different numbers, so a part that reads another part's key
    // shows the wrong option and fails. All are stored before the scene loads, because the bus is
    // dressed from them when it is spawned.
    PrefsStore::SetInt(keys::VehicleBodyColour(kBus), 5);
    PrefsStore::SetInt(keys::VehicleRims(kBus), 12);
    PrefsStore::SetInt(keys::VehicleGlassColour(kBus), 2);
    PrefsStore::SetInt(keys::VehicleRimsColour(kBus), 3);
    PrefsStore::SetInt(keys::VehicleCaliperColour(kBus), 4);
    PrefsStore::SetInt(keys::VehicleSpoiler(kBus), 7);
    PrefsStore::SetInt(keys::VehiclePlate(kBus), 9);
    PrefsStore::SetString(keys::VehiclePlateText(kBus), "MY BUS 3");
    platform::SceneManager::LoadScene(mode.scene);
    // Loading and spawning take a varying number of frames, so the loop waits for the bus but
    // gives up after 600 steps, and the ASSERT below reports it.
    for (int i = 0; i < 600 && !mode.player(); ++i) Step();
    GameObject* bus = mode.player();
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->name, game::scenes::DefaultBusModels()[kBus].name);
    const auto* looks = bus->GetComponent<game::CustomizationsGetter>();
    ASSERT_NE(looks, nullptr);
    EXPECT_EQ(looks->bodyMaterial->color, looks->bodyColours[5]);
    // One rim choice picks from two lists: the left wheels take the left mesh and the right wheels
    // its mirror.
    EXPECT_EQ(looks->rimFLRenderer->mesh, looks->rimLMeshes[12]);
    EXPECT_EQ(looks->rimRRRenderer->mesh, looks->rimRMeshes[12]);
    EXPECT_EQ(looks->glassMaterial->color, looks->glassColours[2]);
    EXPECT_EQ(looks->rimMaterial->color, looks->rimsColours[3]);
    EXPECT_EQ(looks->caliperMaterial->color, looks->caliperColours[4]);
    for (std::size_t k = 0; k < looks->spoilers.size(); ++k) {
      // Spoilers count from one, unlike the colours and rims: the saved 7 shows spoilers[6], and
      // all the others must stay hidden.
      EXPECT_EQ(looks->spoilers[k]->activeInHierarchy(), k == 6) << "spoiler " << k + 1;
    }
    EXPECT_EQ(looks->frontPlate->sharedMaterial(), looks->plateMaterials[9]);
    EXPECT_EQ(bus->transform()
                  .Find("Plates/Back/Text")
                  ->gameObject()
                  .GetComponent<platform::TextMesh>()
                  ->text,
              "MY BUS 3");
  }
}

// The smallest list that passes: one bus with each value inside its range, so that a case can
// break a single rule and meet only that error.
nlohmann::json OneBus() {
  nlohmann::json data = nlohmann::json::parse(R"({"buses": [
    {"name": "Test", "price": 0, "length": 10, "width": 2.5, "height": 3.0, "mass": 10000,
     "frontAxle": 2.8, "rearAxle": -2.4, "doors": [4.1, 0.2], "power": 200, "steering": 35,
     "paint": "#ff0000", "trim": "#00ff00", "roof": "#ffffff"}]})");
  // The shipped garage: its tables are what the game offers.
  data["garage"] = game::scenes::LoadDataFile("buses.json")["garage"];
  return data;
}

TEST(BusModelsTest, ABrokenBusListNamesTheFileTheEntryAndTheRule) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> breakIt;
    const char* expected;
  };
  // Each case changes one thing and names the part of the message that must appear. The large
  // price is 2^32, which would turn into a valid 0 if it were cut to 32 bits before the range
  // check, and 99.5 must be refused instead of rounded.
  const Case cases[] = {
      {"no buses", [](nlohmann::json& j) { j["buses"] = nlohmann::json::array(); },
       "data/buses.json: buses: at least one bus is required"},
      {"one door", [](nlohmann::json& j) { j["buses"][0]["doors"] = {4.1}; },
       "buses[0] \"Test\": doors must list at least two"},
      {"door over a wheel",
       [](nlohmann::json& j) {
         // 3.0 lies only 0.2 m from the front axle at 2.8, while the second door keeps its valid
         // place.
         j["buses"][0]["doors"] = {3.0, 0.2};
       },
       "clear of the wheel arches"},
      {"doors overlapping",
       [](nlohmann::json& j) {
         // The doors are 0.7 m apart and both far from the axles at 2.8 and -2.4, so only the
         // overlap can be at fault.
         j["buses"][0]["doors"] = {0.2, 0.9};
       },
       "doors must not overlap"},
      {"bad colour", [](nlohmann::json& j) { j["buses"][0]["paint"] = "red"; },
       "paint must be a colour"},
      {"too long", [](nlohmann::json& j) { j["buses"][0]["length"] = 25; },
       "length must be a number from 7 to 14"},
      {"articulated given as text", [](nlohmann::json& j) { j["buses"][0]["articulated"] = "yes"; },
       "data/buses.json: buses[0] \"Test\": articulated must be true or false"},
      {"a price that would wrap", [](nlohmann::json& j) { j["buses"][0]["price"] = 4294967296ull; },
       "price must be a whole number from 0 to 10000000"},
      {"a fractional price", [](nlohmann::json& j) { j["buses"][0]["price"] = 99.5; },
       "price must be a whole number"},
      {"a mass beyond float range", [](nlohmann::json& j) { j["buses"][0]["mass"] = 1e300; },
       "mass must be a number from 3000 to 20000"},
      {"a door beyond float range",
       [](nlohmann::json& j) {
         // 1e300 is a valid double but far beyond float's limit of about 3.4e38, so it has to be
         // refused before it is narrowed.
         j["buses"][0]["doors"] = {1e300, 0.2};
       },
       "a door must be a number"},
      {"same name twice", [](nlohmann::json& j) { j["buses"].push_back(j["buses"][0]); },
       "buses \"Test\": names must be unique"},
      {"no power", [](nlohmann::json& j) { j["buses"][0].erase("power"); },
       "buses[0] \"Test\": power must be a number"},
      {"steering past the lock", [](nlohmann::json& j) { j["buses"][0]["steering"] = 80; },
       "steering must be a number from 20 to 45"},
      {"no garage", [](nlohmann::json& j) { j.erase("garage"); },
       "data/buses.json: garage: the garage's options are required"},
      {"a rim short", [](nlohmann::json& j) { j["garage"]["rims"].erase(0); },
       "data/buses.json: garage.rims: must list 44 rims"},
      {"a paint too many",
       [](nlohmann::json& j) { j["garage"]["bodyColours"].push_back("#000000"); },
       "garage.bodyColours: must list 19 colours"},
      {"a tint you can't see through",
       [](nlohmann::json& j) { j["garage"]["glassColours"][3]["alpha"] = 0.0; },
       "garage.glassColours[3]: alpha must be a number from 0.2 to 1"},
      {"a spokeless spoke", [](nlohmann::json& j) { j["garage"]["rims"][7]["spokeWidth"] = 0.0; },
       "garage.rims[7]: spokeWidth must be at least 0.02"},
      {"an unknown spoiler", [](nlohmann::json& j) { j["garage"]["spoilers"][2]["style"] = "fin"; },
       "garage.spoilers[2]: style must be"},
      {"a plate that is no colour", [](nlohmann::json& j) { j["garage"]["plates"][15] = "blue"; },
       "garage.plates[15]: must be a colour"},
  };
  // The unbroken list must pass first; otherwise the cases could fail for a reason that has
  // nothing to do with their change.
  ASSERT_NO_THROW(game::scenes::BusModelsFromJson(OneBus(), "buses.json"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, since breakIt changes the data in place and the damage would
    // pile up.
    nlohmann::json data = OneBus();
    c.breakIt(data);
    try {
      game::scenes::BusModelsFromJson(data, "buses.json");
      // Reached only if nothing was thrown. Any exception other than DataError is not caught here
      // and fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const game::scenes::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace
