#include "platform/core/math.h"

#include <gtest/gtest.h>

#include <cstring>
#include <glm/gtc/quaternion.hpp>

namespace {

using platform::Quat;
using platform::Vec3;

/// Turning about the three axes through their sines and cosines, every one of them.
Quat ThroughEverySine(const Vec3& d) {
  constexpr float kDegToRad = 0.017453292519943295f;
  Quat qx = glm::angleAxis(d.x * kDegToRad, platform::kRight);
  Quat qy = glm::angleAxis(d.y * kDegToRad, platform::kUp);
  Quat qz = glm::angleAxis(d.z * kDegToRad, platform::kForward);
  return glm::normalize(qy * qx * qz);
}

// Angles of zero are left out of the work, so the quaternion must be the same
// to the bit (the simulation repeats exactly for a seed), negative zeros too.
TEST(EulerTest, AnglesOfZeroGiveTheSameRotationToTheBit) {
  const float z = 0.0f;
  const float nz = -0.0f;
  for (Vec3 d :
       {Vec3{z, z, z}, Vec3{nz, z, z}, Vec3{z, nz, nz}, Vec3{nz, nz, nz}, Vec3{30, z, z},
        Vec3{-30, z, nz}, Vec3{z, 90, z}, Vec3{nz, -135, z}, Vec3{z, z, 12.5f}, Vec3{z, 180, 180},
        Vec3{-90, z, 45}, Vec3{10, 20, 30}, Vec3{1e-30f, z, z}, Vec3{360, z, -720}}) {
    Quat fast = platform::Euler(d);
    Quat full = ThroughEverySine(d);
    EXPECT_EQ(std::memcmp(&fast, &full, sizeof(Quat)), 0)
        << d.x << " " << d.y << " " << d.z << ": " << fast.w << " " << fast.x << " " << fast.y
        << " " << fast.z << " against " << full.w << " " << full.x << " " << full.y << " "
        << full.z;
  }
}

}  // namespace
