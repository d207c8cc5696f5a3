/*
 * Drives the mirror buttons on both sides of a memory limit: with 3073 MB each press flips one
 * side's flag, HUD view, bus mirror and icon colour, and with 3072 MB a press changes nothing.
 * Build fixes the memory figure first, then assembles the scene and runs one frame, so each test
 * calls it before touching the fixture's members.
 */
#include "vehicle/side_mirror_controller.h"

#include <gtest/gtest.h>

#include "platform/core/device.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::SideMirrorController;

namespace {

class SideMirrorControllerTest : public testing_support::EngineTest {
 protected:
  void Build(int memoryMB) {
    // Set before the component exists, so the controller can't pick up the real device's figure,
    // whenever it reads it.
    Device::OverrideMemoryMB(memoryMB);
    engine().BeginBuild();
    GameObject* hud = Create("Mirrors");
    mirrors = hud->AddComponent<SideMirrorController>();
    mirrors->rightMirror = Create("RightView", &hud->transform());
    mirrors->leftMirror = Create("LeftView", &hud->transform());
    mirrors->rightMirror->SetActive(false);
    mirrors->leftMirror->SetActive(false);
    busRight = Create("BusRightMirror");
    busLeft = Create("BusLeftMirror");
    busRight->SetActive(false);
    busLeft->SetActive(false);
    mirrors->busMirror = [this](bool right) { return right ? busRight : busLeft; };
    rightIcon = Create("RightButton")->AddComponent<Image>();
    leftIcon = Create("LeftButton")->AddComponent<Image>();
    engine().EndBuild();
    Step();
  }
  void TearDown() override {
    // The override isn't tied to the fixture's objects, so it is lifted here or it would carry
    // over into the next test.
    Device::OverrideMemoryMB(std::nullopt);
    EngineTest::TearDown();
  }

  SideMirrorController* mirrors = nullptr;
  GameObject* busRight = nullptr;
  GameObject* busLeft = nullptr;
  Image* rightIcon = nullptr;
  Image* leftIcon = nullptr;
};

TEST_F(SideMirrorControllerTest, AboveTheMemoryClassEachButtonTogglesItsOwnMirror) {
  Build(3073);
  EXPECT_EQ(mirrors->_deviceMemory, 3073);
  mirrors->RightMirrorBtnPressed(rightIcon);
  EXPECT_TRUE(mirrors->isRightMirror);
  EXPECT_TRUE(mirrors->rightMirror->activeSelf());
  EXPECT_TRUE(busRight->activeSelf());
  EXPECT_EQ(rightIcon->color, mirrors->pressColor);
  EXPECT_FALSE(mirrors->leftMirror->activeSelf());
  EXPECT_FALSE(busLeft->activeSelf());

  mirrors->LeftMirrorBtnPressed(leftIcon);
  // This is the second press on the right, made while the left is on: only the right goes back, so
  // neither side resets the other.
  mirrors->RightMirrorBtnPressed(rightIcon);
  EXPECT_FALSE(mirrors->isRightMirror);
  EXPECT_FALSE(mirrors->rightMirror->activeSelf());
  EXPECT_FALSE(busRight->activeSelf());
  EXPECT_EQ(rightIcon->color, Color::white());
  EXPECT_TRUE(mirrors->isLeftMirror);
  EXPECT_TRUE(busLeft->activeSelf());
  EXPECT_EQ(leftIcon->color, mirrors->pressColor);
}

TEST_F(SideMirrorControllerTest, AtOrBelowTheMemoryClassTheButtonsAreInert) {
  Build(3072);
  // A colour of its own, so that even a repaint to white would show.
  rightIcon->color = Color{0.2f, 0.4f, 0.6f, 1.0f};
  mirrors->RightMirrorBtnPressed(rightIcon);
  mirrors->LeftMirrorBtnPressed(leftIcon);
  EXPECT_FALSE(mirrors->isRightMirror);
  EXPECT_FALSE(mirrors->isLeftMirror);
  EXPECT_FALSE(mirrors->rightMirror->activeSelf());
  EXPECT_FALSE(busRight->activeSelf());
  EXPECT_EQ(rightIcon->color, (Color{0.2f, 0.4f, 0.6f, 1.0f}));
}

TEST_F(SideMirrorControllerTest, WorksBeforeTheBusHasMirrors) {
  Build(4096);
  mirrors->busMirror = [](bool) -> GameObject* { return nullptr; };
  // There is neither a bus mirror nor an icon here; the HUD view must still switch.
  mirrors->RightMirrorBtnPressed(nullptr);
  EXPECT_TRUE(mirrors->rightMirror->activeSelf());
}

}  // namespace
