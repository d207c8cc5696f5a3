/*
 * Computes rotations, angle differences, interpolation and easing as free functions without stored
 * state; SmoothDamp alone carries something between calls, in the caller's velocity. Angles go in
 * and come out in degrees, with radians only inside. The angle helpers build on Repeat, which
 * folds a value into one period, and DeltaAngle, which picks the shorter way round, while the
 * clamped interpolations pass t through Clamp01.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {
namespace {
constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kDegToRad = 0.017453292519943295f;

/// The turn of `degrees` about `axis`. A turn of exactly +0 degrees is left
/// at its sine and cosine (+0 and 1, so the same quaternion to the bit): most
/// rotations turn about one or two axes only (a limb's swing, a car's heading).
Quat Turn(float degrees, const Vec3& axis) {
  if (std::bit_cast<std::uint32_t>(degrees) == 0u) return Quat(1.0f, axis * 0.0f);
  return glm::angleAxis(degrees * kDegToRad, axis);
}

float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // Adding 360 to a tiny negative remainder can round to 360 itself, so values from about 359.9999
  // up become 0. An input of -90 gives 270.
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}
}  // namespace

Quat Euler(const Vec3& degrees) {
  Quat qx = Turn(degrees.x, kRight);
  Quat qy = Turn(degrees.y, kUp);
  Quat qz = Turn(degrees.z, kForward);
  return glm::normalize(qy * qx * qz);
}

Vec3 ToEuler(const Quat& rotation) {
  // For M = Ry * Rx * Rz: m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x,
  // m10 = cos x sin z, m11 = cos x cos z (row, column).
  glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  auto at = [&m](int row, int col) { return m[col][row]; };
  // Rounding can push the element just past 1, where asin would return NaN.
  float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Looking straight up or down, turns about Y and Z share one axis and can't be told apart, so
    // z stays 0 and y takes the whole turn.
    y = std::atan2(-at(2, 0), at(0, 0));
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::length(forward) < 1e-6f) return kIdentity;
  Vec3 z = glm::normalize(forward);
  Vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) {
    // Looking straight along `up`: any right will do, pick a stable one.
    x = glm::cross(std::abs(z.y) < 0.9f ? kUp : kForward, z);
  }
  x = glm::normalize(x);
  Vec3 y = glm::cross(z, x);
  glm::mat3 basis(x, y, z);
  return glm::normalize(glm::quat_cast(basis));
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
  Quat end = b;
  if (glm::dot(a, b) < 0.0f) end = -b;  // the short way round
  return glm::normalize(glm::slerp(a, end, t));
}

float Angle(const Quat& a, const Quat& b) {
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  // q and -q are the same rotation, hence the absolute value above. A dot within 1e-6 of 1 reads
  // as 0, so rotations closer than about 0.16 degrees count as equal.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle < 1e-4f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

float Angle(const Vec3& a, const Vec3& b) {
  float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denom < 1e-12f) return 0.0f;
  float c = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
  return std::acos(c) * kRadToDeg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float unsignedAngle = Angle(from, to);
  float sign = glm::dot(axis, glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
  return unsignedAngle * sign;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 delta = target - current;
  float dist = glm::length(delta);
  if (dist <= maxDelta || dist < 1e-9f) return target;
  return current + delta / dist * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // Works on the unwrapped line: 358 towards 10 by 5 has a delta of 12 and gives 363, not 3.
  return MoveTowards(current, current + delta, maxDelta);
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float DeltaAngle(float current, float target) {
  // From 350 to 10 the raw -340 repeats to 20; from 10 to 350, 340 becomes -20. Exactly 180 stays
  // positive.
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Clamp(float value, float lo, float hi) { return std::clamp(value, lo, hi); }
int Clamp(int value, int lo, int hi) { return std::clamp(value, lo, hi); }
float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

float Repeat(float t, float length) {
  // floor makes negatives wrap upward: -30 over 360 gives 330. The clamp catches rounding that
  // lands just outside the range.
  return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::abs(t - length);
}

bool Approximately(float a, float b) {
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

// Steps a critically damped spring, with exp approximating e^-x. From 0 to 10 at rest, with
// smoothTime 1 and deltaTime 0.5, x is 1, exp about 0.368, output about 2.63 and the new velocity
// about 7.37.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // For a step that began off the target, equal answers mean it has reached or crossed it, so it
  // stops there instead of swinging past.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = (output - target) / deltaTime;
  }
  return output;
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  float len = glm::length(v);
  if (len <= maxLength || len < 1e-9f) return v;
  return v / len * maxLength;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
  float sq = glm::dot(normal, normal);
  if (sq < 1e-12f) return v;
  // Dividing by the squared length lets the normal be other than unit length: (1, 2, 3) with
  // normal (0, 2, 0) gives 4 / 4 = 1 and leaves (1, 0, 3).
  return v - normal * (glm::dot(v, normal) / sq);
}

}  // namespace platform
