// What the player sees when the bus stands on a mission point: the offer panel, and the
// point's label whole on the screen above it, on a wide and a squarish screen.
#include <gtest/gtest.h>

#include <string>

#include "career/game_controller.h"
#include "platform/core/platform.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/camera.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scenes/game_scenes.h"
#include "support/game_scene_fixture.h"

namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

class OpenWorldOfferTest : public testing_support::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    UseMemoryMB(4096);
  }
};

TEST_F(OpenWorldOfferTest, TheMissionsLabelShowsWholeAboveTheOffer) {
  GameObject* bus = LoadWithBus(game::scenes::kOpenWorld);
  ASSERT_NE(bus, nullptr);
  GameObject* offer = platform::FindObject("Missions/Mission10/Offer", true);
  GameObject* label = platform::FindObject("Missions/Mission10/Offer/Label", true);
  GameObject* panel = platform::FindObject("Canvas/MissionPanel", true);
  ASSERT_TRUE(offer && label && panel);

  // The bus stopped on the point, the chase camera settled behind it.
  bus->transform().SetPositionAndRotation(offer->transform().position(),
                                          offer->transform().rotation());
  if (auto* body = bus->GetComponent<platform::Rigidbody>()) body->SetVelocity(Vec3(0.0f));
  StepFor(3.0);
  ASSERT_TRUE(panel->activeInHierarchy()) << "the point offers its mission";
  platform::Camera* camera = platform::Camera::main();
  ASSERT_NE(camera, nullptr);

  for (const Vec2 screen : {Vec2{1280, 720}, Vec2{1024, 768}}) {
    UseScreen(static_cast<int>(screen.x), static_cast<int>(screen.y));
    const Vec3 at =
        camera->WorldToViewportPoint(label->transform().position(), screen.x / screen.y);
    // The label's letters stand about 0.5 m round its middle: 1 m of the picture's height
    // here is some 60 px on a screen 720 high.
    const float half = 0.045f;
    EXPECT_GT(at.z, 0.0f) << "in front of the camera";
    EXPECT_LT(at.y + half, 1.0f) << screen.x << "x" << screen.y << ": the label runs off the top";
    const platform::Rect offerRect = platform::WorldRectOf(*panel, screen);
    const float labelBottomPx = (1.0f - (at.y - half)) * screen.y;
    EXPECT_LT(labelBottomPx, offerRect.y) << screen.x << "x" << screen.y << ": the panel hides it";
  }
}

}  // namespace
