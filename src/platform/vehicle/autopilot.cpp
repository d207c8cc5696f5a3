#include "platform/vehicle/autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/road_graph.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {
namespace {
constexpr float kRad = 3.14159265f / 180.0f;
constexpr float kStopped = 1.0f / 3.6f;  // 1 km/h in m/s

Vec3 Flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }
float Cross2(const Vec3& a, const Vec3& b) { return a.x * b.z - a.z * b.x; }
/// Metres a second a heavy vehicle gains from a standstill, counted low on purpose.
constexpr float kSureAcceleration = 0.6f;
/// Metres between samples when the rules of the road are looked for along the path.
constexpr float kSampleStep = 0.5f;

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
  MeasureVehicle();
  path_ = RoundCorners(g.PlanPath(self.position(), self.forward(), target.position(), &heading),
                       cornerRadius);
  Measure();
  rules_.clear();
  indications_.clear();
  std::vector<RoadRule> keepOuts;
  for (const RoadRule& r : g.rules) {
    if (r.kind == RoadRule::Kind::KeepOut) keepOuts.push_back(r);
  }
  GoRoundKeepOuts(keepOuts);
  FindRulesOnPath(g.rules);
  FindTurns();
  indicated_ = Indicator::None;
  segment_ = 0;
  progress_ = 0.0f;
  remaining_ = along_.empty() ? 0.0f : along_.back();
}

void Autopilot::MeasureVehicle() {
  front_ = 2.0f;
  halfWidth_ = 1.0f;
  for (BoxCollider* box : gameObject().GetComponents<BoxCollider>()) {
    if (box->isTrigger) continue;
    front_ = std::max(front_, box->center.z + box->size.z * 0.5f);
    halfWidth_ = std::max(halfWidth_, box->size.x * 0.5f);
  }
}

void Autopilot::Measure() {
  along_.assign(path_.size(), 0.0f);
  for (std::size_t i = 1; i < path_.size(); ++i) {
    along_[i] = along_[i - 1] + glm::length(Flat(path_[i] - path_[i - 1]));
  }
}

Vec3 Autopilot::PointAt(float distance) const {
  if (path_.empty()) return Vec3(0.0f);
  auto it = std::upper_bound(along_.begin(), along_.end(), distance);
  if (it == along_.begin()) return path_.front();
  if (it == along_.end()) return path_.back();
  std::size_t i = static_cast<std::size_t>(it - along_.begin()) - 1;
  float len = along_[i + 1] - along_[i];
  return Lerp(path_[i], path_[i + 1], len > 1e-6f ? (distance - along_[i]) / len : 1.0f);
}

void Autopilot::GoRoundKeepOuts(const std::vector<RoadRule>& keepOuts) {
  constexpr float kTaper = 20.0f;  // metres to swing out, and back in
  for (const RoadRule& k : keepOuts) {
    if (along_.empty()) return;
    const float length = along_.back();
    // Where the vehicle's body would touch the obstacle on the lane.
    float enter = -1.0f;
    float exit = -1.0f;
    for (float d = 0.0f; d <= length; d += kSampleStep) {
      // A little early and late too: a long vehicle takes a while to come across.
      if (!k.Contains(PointAt(d), halfWidth_ + 0.3f, front_ + 4.0f)) continue;
      if (enter < 0.0f) enter = d;
      exit = d;
    }
    if (enter < 0.0f) continue;
    const float from = std::max(0.0f, enter - kTaper);
    const float to = std::min(length, exit + kTaper);
    std::vector<Vec3> out;
    for (std::size_t i = 0; i < path_.size() && along_[i] < from; ++i) out.push_back(path_[i]);
    for (float d = from; d <= to; d += 2.0f) {
      Vec3 dir = Flat(PointAt(d + 1.0f) - PointAt(d - 1.0f));
      if (glm::length(dir) < 1e-4f) continue;
      dir = glm::normalize(dir);
      float w = d < enter  ? SmoothStep(0.0f, 1.0f, (d - from) / kTaper)
                : d > exit ? SmoothStep(0.0f, 1.0f, (to - d) / kTaper)
                           : 1.0f;
      out.push_back(PointAt(d) + Vec3{-dir.z, 0.0f, dir.x} * (k.shift * w));
    }
    for (std::size_t i = 0; i < path_.size(); ++i) {
      if (along_[i] > to) out.push_back(path_[i]);
    }
    path_ = std::move(out);
    Measure();
    // Signal out before swinging across, and back in before returning.
    indications_.push_back({from - 25.0f, exit, Indicator::Left});
    indications_.push_back({exit, to + 3.0f, Indicator::Right});
    RuleOnPath slow{k, from, to};
    rules_.push_back(slow);
  }
}

void Autopilot::FindRulesOnPath(const std::vector<RoadRule>& all) {
  if (along_.empty()) return;
  const float length = along_.back();
  for (const RoadRule& r : all) {
    if (r.kind == RoadRule::Kind::KeepOut) continue;
    float enter = -1.0f;
    float exit = -1.0f;
    for (float d = 0.0f; d <= length; d += kSampleStep) {
      if (r.Contains(PointAt(d))) {
        if (enter < 0.0f) enter = d;
        exit = d;
      } else if (enter >= 0.0f) {
        break;  // the first time through is the one that counts
      }
    }
    if (enter >= 0.0f) rules_.push_back({r, enter, exit});
  }
}

void Autopilot::FindTurns() {
  // A run of bending vertices that turns the vehicle more than 45 degrees is a turn.
  float runFrom = -1.0f;
  float runTo = 0.0f;
  float angle = 0.0f;
  auto close = [&] {
    if (runFrom >= 0.0f && std::abs(angle) > 45.0f) {
      Indicator side = angle > 0.0f ? Indicator::Left : Indicator::Right;
      indications_.push_back({runFrom - indicateDistance, runTo + 3.0f, side});
    }
    runFrom = -1.0f;
    angle = 0.0f;
  };
  for (std::size_t i = 1; i + 1 < path_.size(); ++i) {
    Vec3 in = Flat(path_[i] - path_[i - 1]);
    Vec3 out = Flat(path_[i + 1] - path_[i]);
    if (glm::length(in) < 1e-3f || glm::length(out) < 1e-3f) continue;
    float bend = std::atan2(Cross2(in, out), glm::dot(in, out)) / kRad;
    // A straight piece or a bend the other way ends the turn before.
    if (glm::length(in) > 4.0f || bend * angle < 0.0f) close();
    if (std::abs(bend) < 1.5f) {
      close();
      continue;
    }
    if (runFrom < 0.0f) runFrom = along_[i];
    runTo = along_[i];
    angle += bend;
  }
  close();
}

void Autopilot::UpdateRules(float speed, float dt) {
  const float front = progress_ + front_;
  for (RuleOnPath& r : rules_) {
    if (r.done) continue;
    switch (r.rule.kind) {
      case RoadRule::Kind::Stop:
        if (front >= r.enter && std::abs(speed) < kStopped) r.stood += dt;
        // Stood long enough, or past it altogether (the rear has left the line).
        if (r.stood >= r.rule.seconds + 0.25f || progress_ - front_ > r.exit) r.done = true;
        break;
      case RoadRule::Kind::Signal:
        if (front >= r.enter) r.done = true;  // in: the light was green
        break;
      case RoadRule::Kind::SpeedLimit:
      case RoadRule::Kind::KeepOut:
        if (progress_ - front_ > r.exit) r.done = true;
        break;
    }
  }
}

float Autopilot::RuleSpeed(float speed) const {
  const float front = progress_ + front_;
  float cap = 1e30f;
  auto slowTo = [&](float v, float metres) {
    cap = std::min(cap, std::sqrt(v * v + 2.0f * braking * std::max(0.0f, metres)));
  };
  for (const RuleOnPath& r : rules_) {
    if (r.done) continue;
    switch (r.rule.kind) {
      case RoadRule::Kind::SpeedLimit:
        // Aimed a little under: the speed swings a little round what it aims at.
        slowTo(r.rule.speedLimit * 0.85f / 3.6f, r.enter - front);
        break;
      case RoadRule::Kind::KeepOut:
        slowTo(keepOutSpeed / 3.6f, r.enter - progress_);
        break;
      case RoadRule::Kind::Stop:
        // Come to rest with the front just before the line at the end of the box.
        slowTo(0.0f, std::max(r.enter + 1.0f, r.exit - 2.0f) - front);
        break;
      case RoadRule::Kind::Signal: {
        const float metres = r.enter - front;
        slowTo(signalApproachSpeed / 3.6f, metres - 30.0f);
        // Go only when the light is green and stays green until the front is in.
        const float v = std::abs(speed);
        const float reach = v > 3.0f ? metres / v
                                     : (std::sqrt(v * v + 2.0f * kSureAcceleration * metres) - v) /
                                           kSureAcceleration;
        const float green = r.rule.greenLeft ? r.rule.greenLeft() : 1e30f;
        if (green <= reach + 1.0f) slowTo(0.0f, metres - 1.5f);
        break;
      }
    }
  }
  return cap;
}

float Autopilot::PeopleAheadSpeed() const {
  if (yieldTo.empty() || !vehicle_) return 1e30f;
  const Transform& self = transform();
  Vec3 fwd = Flat(self.forward());
  if (glm::length(fwd) < 1e-4f) return 1e30f;
  fwd = glm::normalize(fwd);
  const Vec3 right{fwd.z, 0.0f, -fwd.x};
  const float v = vehicle_->speed() / 3.6f;
  const float reach = std::clamp(v * v / (2.0f * braking) + 10.0f, 10.0f, 30.0f);
  const Vec3 nose = self.position() + fwd * front_;
  // The lane ahead, a little into the other lane and onto the kerb on the right.
  const Vec3 centre = nose + fwd * (reach * 0.5f) + right * 0.25f + Vec3{0.0f, 1.0f, 0.0f};
  const Vec3 half{halfWidth_ + 1.75f, 1.5f, reach * 0.5f};
  float cap = 1e30f;
  for (Collider* c : Physics::OverlapBox(centre, half, LookRotation(fwd), kAllLayers,
                                         QueryTriggerInteraction::Collide)) {
    const GameObject& who = c->gameObject();
    if (std::find(yieldTo.begin(), yieldTo.end(), who.tag) == yieldTo.end()) continue;
    float metres = glm::dot(Flat(c->bounds().center - nose), fwd) - 1.0f;
    cap = std::min(cap, std::sqrt(2.0f * braking * std::max(0.0f, metres - 4.0f)));
  }
  return cap;
}

void Autopilot::UpdateIndicator() {
  // The window begun most recently wins where two overlap.
  const Indication* wanted = nullptr;
  for (const Indication& i : indications_) {
    if (progress_ < i.from || progress_ > i.to) continue;
    if (!wanted || i.from > wanted->from) wanted = &i;
  }
  Indicator side = wanted ? wanted->side : Indicator::None;
  if (side != indicated_) Indicate(side);
}

void Autopilot::Indicate(Indicator side) {
  indicated_ = side;
  if (onIndicate) onIndicate(side);
}

void Autopilot::Stop() {
  if (!active_) return;
  active_ = false;
  if (indicated_ != Indicator::None) Indicate(Indicator::None);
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
  target = std::min(
      {target, RuleSpeed(vehicle_ ? vehicle_->signedSpeed() / 3.6f : 0.0f), PeopleAheadSpeed()});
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
  UpdateRules(speed, dt);
  UpdateIndicator();
  if (InsideTarget(pos) && std::abs(speed) < kStopped) {
    arrived = true;
    if (indicated_ != Indicator::None) Indicate(Indicator::None);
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
