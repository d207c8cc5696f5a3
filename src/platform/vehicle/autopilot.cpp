#include "platform/vehicle/autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/road_graph.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {
namespace {
constexpr float kRad = 3.14159265f / 180.0f;
constexpr float kStopped = 1.0f / 3.6f;  // 1 km/h in m/s

Vec3 Flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }

/// Rounds each corner of the line into an arc of `radius` (smaller where the
/// legs are short), so that a long vehicle can follow it without swinging wide.
std::vector<Vec3> RoundCorners(const std::vector<Vec3>& line, float radius) {
  if (line.size() < 3) return line;
  std::vector<Vec3> out{line.front()};
  for (std::size_t i = 1; i + 1 < line.size(); ++i) {
    Vec3 p = line[i];
    Vec3 in = Flat(p - line[i - 1]);
    Vec3 outLeg = Flat(line[i + 1] - p);
    float lin = glm::length(in);
    float lout = glm::length(outLeg);
    if (lin < 1e-3f || lout < 1e-3f) continue;
    in /= lin;
    outLeg /= lout;
    float turn = std::acos(std::clamp(glm::dot(in, outLeg), -1.0f, 1.0f));
    if (turn < 0.05f || turn > 2.8f) {  // straight on, or a U-turn: leave it
      out.push_back(p);
      continue;
    }
    float cut = std::min({radius * std::tan(turn * 0.5f), lin * 0.5f, lout * 0.5f});
    Vec3 a = p - in * cut;
    Vec3 b = p + outLeg * cut;
    // A quadratic curve through the corner approximates the arc well enough.
    int steps = std::max(2, static_cast<int>(cut));
    for (int k = 0; k <= steps; ++k) {
      float t = static_cast<float>(k) / static_cast<float>(steps);
      out.push_back(a * (1 - t) * (1 - t) + p * 2.0f * t * (1 - t) + b * t * t);
    }
  }
  out.push_back(line.back());
  return out;
}
}  // namespace

void Autopilot::Drive(Transform& target, float timeoutSeconds, Collider* volume) {
  vehicle_ = GetComponent<VehicleController>();
  if (!vehicle_) {
    Log::Error("Autopilot on \"" + gameObject().name + "\" has no VehicleController to drive");
    return;
  }
  target_ = &target;
  volume_ = volume;
  timeout_ = timeoutSeconds;
  arrived = failed = false;
  elapsed = 0.0f;
  active_ = true;
  const RoadGraph& g = graph ? *graph : RoadGraph::current;
  Transform& self = transform();
  Vec3 heading = target.forward();
  path_ = RoundCorners(g.PlanPath(self.position(), self.forward(), target.position(), &heading),
                       cornerRadius);
  along_.assign(path_.size(), 0.0f);
  for (std::size_t i = 1; i < path_.size(); ++i) {
    along_[i] = along_[i - 1] + glm::length(Flat(path_[i] - path_[i - 1]));
  }
  segment_ = 0;
  progress_ = 0.0f;
  remaining_ = along_.empty() ? 0.0f : along_.back();
}

void Autopilot::Stop() {
  if (!active_) return;
  active_ = false;
  if (VehicleController* v = vehicle_.get()) v->ReleaseInput(InputSource::Autopilot);
}

void Autopilot::OnDisable() { Stop(); }

bool Autopilot::InsideTarget(const Vec3& p) const {
  if (Collider* volume = volume_.get()) {
    Bounds b = volume->bounds();
    Vec3 lo = b.min();
    Vec3 hi = b.max();
    if (p.x >= lo.x && p.x <= hi.x && p.z >= lo.z && p.z <= hi.z) return true;
  }
  Transform* t = target_.get();
  return t && glm::length(Flat(p - t->position())) <= arriveDistance;
}

void Autopilot::Track(const Vec3& p) {
  // The vehicle only moves on: look at this segment and the next few.
  float best = 1e30f;
  std::size_t bestSegment = segment_;
  float bestAlong = progress_;
  for (std::size_t i = segment_; i + 1 < path_.size() && i < segment_ + 4; ++i) {
    Vec3 a = Flat(path_[i]);
    Vec3 ab = Flat(path_[i + 1]) - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 1e-9f ? std::clamp(glm::dot(Flat(p) - a, ab) / len2, 0.0f, 1.0f) : 1.0f;
    float d = glm::length(Flat(p) - (a + ab * t));
    if (d < best - 1e-3f) {
      best = d;
      bestSegment = i;
      bestAlong = along_[i] + t * std::sqrt(len2);
    }
  }
  segment_ = bestSegment;
  progress_ = std::max(progress_, bestAlong);
  remaining_ = std::max(0.0f, along_.back() - progress_);
}

Vec3 Autopilot::PointAhead(float metres) const {
  float at = progress_ + metres;
  for (std::size_t i = segment_; i + 1 < path_.size(); ++i) {
    if (along_[i + 1] >= at) {
      float len = along_[i + 1] - along_[i];
      float t = len > 1e-6f ? (at - along_[i]) / len : 1.0f;
      return Lerp(path_[i], path_[i + 1], std::clamp(t, 0.0f, 1.0f));
    }
  }
  return path_.back();
}

float Autopilot::SpeedTarget() const {
  float cruise = cruiseSpeed / 3.6f;
  float corner = cornerSpeed / 3.6f;
  float target = cruise;
  // Slow for the bends ahead (keeping the sideways pull comfortable), early
  // enough to brake gently.
  for (std::size_t k = segment_ + 1; k + 1 < path_.size(); ++k) {
    float ahead = along_[k] - progress_;
    if (ahead > 60.0f) break;
    Vec3 in = Flat(path_[k] - path_[k - 1]);
    Vec3 out = Flat(path_[k + 1] - path_[k]);
    float legs = 0.5f * (glm::length(in) + glm::length(out));
    if (legs < 1e-3f || glm::length(in) < 1e-3f || glm::length(out) < 1e-3f) continue;
    float curvature = Angle(in, out) * kRad / legs;
    if (curvature < 1e-4f) continue;
    float v = std::clamp(std::sqrt(lateralAcceleration / curvature), corner, cruise);
    target = std::min(target, std::sqrt(v * v + 2.0f * braking * std::max(0.0f, ahead - 2.0f)));
  }
  // Still swinging out of a corner: stay at corner speed until lined up again.
  if (segment_ + 1 < path_.size()) {
    Vec3 along = Flat(path_[segment_ + 1] - path_[segment_]);
    Vec3 facing = Flat(transform().forward());
    if (glm::length(along) > 1e-3f && glm::length(facing) > 1e-3f) {
      float off = Angle(facing, along);
      target = std::min(target, Lerp(cruise, corner, Clamp01(off / 30.0f)));
    }
  }
  float stop = std::sqrt(2.0f * braking * std::max(0.0f, remaining_ - 0.5f));
  return std::min(target, stop);
}

void Autopilot::FixedUpdate() {
  if (!active_) return;
  VehicleController* v = vehicle_.get();
  if (!v || !target_ || path_.empty()) {
    active_ = false;
    failed = true;
    onFailed.Invoke();
    return;
  }
  float dt = Time::fixedDeltaTime;
  elapsed += dt;
  VehicleInput in;
  if (arrived) {
    in.handbrake = true;
    v->PushInput(InputSource::Autopilot, in);
    return;
  }
  Transform& self = transform();
  Vec3 pos = self.position();
  float speed = v->signedSpeed() / 3.6f;
  Track(pos);
  if (InsideTarget(pos) && std::abs(speed) < kStopped) {
    arrived = true;
    in.handbrake = true;
    v->PushInput(InputSource::Autopilot, in);
    onArrived.Invoke();
    return;
  }
  if (elapsed > timeout_) {
    failed = true;
    in.handbrake = true;
    v->PushInput(InputSource::Autopilot, in);
    Stop();
    Log::Warning("Autopilot of \"" + gameObject().name + "\" did not reach its target in time");
    onFailed.Invoke();
    return;
  }

  // Pure pursuit from the rear axle towards a point ahead on the path.
  float look = std::clamp(4.0f + std::abs(speed) * 0.7f, 6.0f, 15.0f);
  Vec3 aim = PointAhead(look);
  Vec3 rear = v->rearAxle();
  Vec3 local = glm::inverse(self.rotation()) * Flat(aim - rear);
  float ld = glm::length(Vec3(local.x, 0.0f, local.z));
  float alpha = std::atan2(local.x, local.z);
  float wheelAngle = ld > 0.5f ? std::atan(2.0f * v->wheelBase() * std::sin(alpha) / ld) : 0.0f;
  float kmh = std::abs(speed) * 3.6f;
  float lock = Lerp(v->maxSteerAngle, v->highSpeedSteerAngle, Clamp01(kmh / v->topSpeed)) * kRad;
  in.steer = lock > 0.0f ? std::clamp(wheelAngle / lock, -1.0f, 1.0f) : 0.0f;

  float want = SpeedTarget();
  float err = want - speed;
  if (want < 0.3f && std::abs(speed) < 0.5f) {
    in.handbrake = true;  // at the stop: a held brake would engage reverse
  } else if (err > 0.0f) {
    in.throttle = std::clamp(0.2f + err * 0.5f, 0.0f, 1.0f);
  } else if (err < -0.3f) {
    in.brake = std::clamp(-err * 0.4f, 0.0f, 1.0f);
  }
  v->PushInput(InputSource::Autopilot, in);
}

}  // namespace platform
