/*
 * Checks VehicleCamera beside a real bus: switching modes, following, the player's distance scale
 * and the settings a vehicle brings along. Camera and bus are joined through VehicleRegistry, so
 * the tests read the target but do not set it. After a change they step frames, because the camera
 * takes its place during the frame.
 */
#include "platform/vehicle/vehicle_camera.h"

#include <gmock/gmock.h>

#include "platform/vehicle/vehicle_camera_config_base.h"
#include "platform/vehicle/vehicle_registry.h"
#include "vehicle_test_support.h"

namespace {
using namespace platform;
using Mode = VehicleCamera::CameraMode;

/// Records every mode it is switched to, as the game's own camera would react.
class RecordingCamera : public VehicleCamera {
 public:
  std::vector<Mode> changes;

 protected:
  void OnCameraModeChanged(Mode mode) override { changes.push_back(mode); }
};

class VehicleCameraTest : public vehicle_test::GroundTest {
 protected:
  RecordingCamera* MakeCamera() { return Create("PlayerCamera")->AddComponent<RecordingCamera>(); }
};

TEST_F(VehicleCameraTest, ChangeCycleAndDirectWritesRunTheHookOncePerChange) {
  RecordingCamera* cam = MakeCamera();
  int events = 0;
  cam->onModeChanged.AddListener([&] { ++events; });
  cam->cameraMode = Mode::FirstPerson;
  EXPECT_EQ(cam->appliedMode(), Mode::ThirdPerson);  // a write shows from the next LateUpdate
  StepFrames(1);
  EXPECT_EQ(cam->appliedMode(), Mode::FirstPerson);

  cam->ChangeCamera();
  EXPECT_EQ(cam->cameraMode, Mode::ThirdPerson);
  cam->ChangeCamera();
  cam->ChangeCamera();
  // Three switches without a frame between them are still reported one by one, and the three idle
  // frames add no further report.
  StepFrames(3);
  EXPECT_THAT(cam->changes, ::testing::ElementsAre(Mode::FirstPerson, Mode::ThirdPerson,
                                                   Mode::TopDown, Mode::FirstPerson));
  EXPECT_EQ(events, 4);
}

TEST_F(VehicleCameraTest, FollowsThePlayerVehicleFromBehindOrFromTheSeat) {
  RecordingCamera* cam = MakeCamera();
  VehicleController* bus = MakeBus(Vec3(10.0f, 0.0f, 0.0f), 90.0f);  // facing +X
  EXPECT_EQ(VehicleRegistry::activePlayerCamera.get(), cam);
  EXPECT_EQ(cam->target.get(), &bus->transform());  // the registry connected them
  StepFrames(2);
  Vec3 p = cam->transform().position();
  // Third person sits `distance` (14) behind the bus and `height` (4) up; behind a bus facing +X
  // means a smaller x.
  EXPECT_NEAR(p.x, 10.0f - 14.0f, 0.3f);
  EXPECT_NEAR(p.y, 4.0f, 0.3f);
  EXPECT_GT(glm::dot(cam->transform().forward(), kRight), 0.9f);

  cam->cameraMode = Mode::FirstPerson;
  // One frame is enough for the seat: first person takes its place at once, without the glide of
  // the view from behind.
  StepFrames(1);
  EXPECT_NEAR(glm::distance(cam->transform().position(),
                            bus->transform().TransformPoint(cam->firstPersonOffset)),
              0.0f, 0.01f);
}

TEST_F(VehicleCameraTest, ThePlayersDistanceSettingMovesTheViewOutAtOnceKeepingItsAngle) {
  RecordingCamera* cam = MakeCamera();
  MakeBus(Vec3(10.0f, 0.0f, 0.0f), 90.0f);  // facing +X
  StepFrames(2);
  for (float scale : {1.5f, 0.7f}) {
    VehicleCamera::distanceScale = scale;
    StepFrames(120);  // the view glides out to its new place
    Vec3 p = cam->transform().position();
    // Both distance and height are scaled, which keeps the angle: 1.5 gives x = -11 and y = 6, 0.7
    // gives x = 0.2 and y = 2.8.
    EXPECT_NEAR(p.x, 10.0f - 14.0f * scale, 0.3f) << scale;
    EXPECT_NEAR(p.y, 4.0f * scale, 0.3f) << scale;
    EXPECT_EQ(cam->distance, 14.0f) << "the vehicle's own distance is kept";
  }
  // The scale is static and would carry over into later tests. The checks above are EXPECTs, so a
  // failed one still reaches this reset.
  VehicleCamera::distanceScale = 1.0f;
}

TEST_F(VehicleCameraTest, ConfigAppliesToTheRegistryCameraWhenEnabled) {
  RecordingCamera* cam = MakeCamera();
  VehicleController* bus = MakeBus();
  auto* config = bus->gameObject().AddComponent<VehicleCameraConfigBase>();
  // The settings are handed to the camera on enabling, so the config is switched off while they
  // are written and the camera keeps its 14 until then.
  config->SetEnabled(false);
  config->distance = 16.0f;
  config->height = 3.4f;
  EXPECT_EQ(cam->distance, 14.0f);
  config->SetEnabled(true);
  EXPECT_EQ(cam->distance, 16.0f);
  EXPECT_EQ(cam->height, 3.4f);

  config->SetEnabled(false);
  config->automatic = true;
  config->SetEnabled(true);  // from the bus's 12 m x 3 m chassis
  // `automatic` overrides the 16 and 3.4 set above: 12 x 1.1 + 2 = 15.2 for the distance and 3 x
  // 1.2 = 3.6 for the height.
  EXPECT_NEAR(cam->distance, 12.0f * 1.1f + 2.0f, 0.01f);
  EXPECT_NEAR(cam->height, 3.0f * 1.2f, 0.01f);
}

}  // namespace
