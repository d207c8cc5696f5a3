/*
 * Checks that the controller switches a whole list of camera objects at once, and that show and
 * hide set a state rather than flip it.
 */
#include "vehicle/rear_view_camera_controller.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

using namespace platform;
using game::RearViewCameraController;

namespace {

class RearViewCameraControllerTest : public testing_support::EngineTest {};

TEST_F(RearViewCameraControllerTest, CamerasStartHiddenAndToggleTogether) {
  engine().BeginBuild();
  auto* rear = Create("RearView")->AddComponent<RearViewCameraController>();
  std::vector<GameObject*> cams = {Create("RearCam"), Create("RearDisplay"), Create("MirrorCam")};
  for (GameObject* cam : cams) rear->allRearCams.push_back(cam);
  // The null entry stays in the list for all the calls below, so each pass over it has to step
  // over empty slots.
  rear->allRearCams.push_back(nullptr);  // a slot the scene left empty
  engine().EndBuild();
  EXPECT_EQ(RearViewCameraController::instance.get(), rear);

  auto shown = [&] {
    int n = 0;
    for (GameObject* cam : cams) n += cam->activeSelf() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(shown(), 3) << "the scene's look holds until the first frame";
  Step();
  EXPECT_EQ(shown(), 0);
  rear->showRearViewCam();
  EXPECT_EQ(shown(), 3);
  // Showing twice must leave three visible; a flip would give 0 here.
  rear->showRearViewCam();
  EXPECT_EQ(shown(), 3);
  rear->hideRearViewCam();
  EXPECT_EQ(shown(), 0);
}

}  // namespace
