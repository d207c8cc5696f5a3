// Driving the player vehicle from a scenario: pedals and steering, teleports,
// the autopilot, the engine, and what the vehicle is doing.
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "app/comparison.h"
#include "app/parse_number.h"
#include "app/scenario_commands.h"
#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

namespace game::app {
namespace {

using platform::VehicleController;

// Puts the player vehicle under a scenario's control and reports on its state. Handlers validate
// their words and numbers, then fetch the vehicle through Player and any target through Object,
// both of which record their own failure and return null. Manual driving is pushed as input from
// the Scenario source and stays separate from the autopilot, which takes that input back before it
// starts. The autopilot command is the one that waits for game time to pass; the others act or
// read at once.
std::string Quote(const std::string& text) { return nlohmann::json(text).dump(); }

// Narrowing to float first gives the short text of a float, without the extra digits a widened
// double would carry.
std::string Number(double v) { return platform::FormatFloat(static_cast<float>(v)); }

/// Two decimals are what a person reads; -0 reads as 0.
double Rounded(float v) {
  // Scales, rounds and scales back: 3.14159 becomes 314.159, then 314, then 3.14.
  double r = std::round(static_cast<double>(v) * 100.0) / 100.0;
  // A small negative such as -0.001 rounds to -0, which compares equal to 0 and is replaced by a
  // plain 0, so "-0.0" never reaches the output.
  return r == 0.0 ? 0.0 : r;
}

/// An angle in [0, 360) after rounding, so 359.999 reads as 0.
double RoundedAngle(float degrees) {
  // Rounding comes first because it can itself reach 360: 359.999 becomes 360 and then 0, while
  // 359.99 stays. At most one turn is taken off, so the input should already lie between 0 and
  // 360.
  double r = Rounded(degrees);
  return r >= 360.0 ? r - 360.0 : r;
}

// Null means the failure is recorded. Callers chain on this, so that a missing vehicle also skips
// the lookup of a target.
VehicleController* Player(ScenarioContext& ctx) {
  VehicleController* v = platform::VehicleRegistry::activePlayerVehicle.get();
  if (!v) ctx.Fail("no player vehicle is in the scene");
  return v;
}

platform::GameObject* Object(ScenarioContext& ctx, const std::string& path) {
  platform::GameObject* go = platform::FindObject(path);
  if (!go) ctx.Fail("no object at " + Quote(path));
  return go;
}

// drive throttle T brake B steer S [handbrake on|off], the pairs in any order.
void Drive(ScenarioContext& ctx) {
  const auto& args = ctx.args();
  // An even count is what makes reading args[i + 1] in the loop valid.
  if (args.empty() || args.size() % 2 != 0) return ctx.Fail("expected: " + ctx.usage());
  // Starts from a fresh input, so a pedal left out gets its default and not the value of an
  // earlier drive command. A key given twice keeps the last value.
  platform::VehicleInput in;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const std::string& key = args[i];
    // Handled before the number is read because its value is a word.
    if (key == "handbrake") {
      if (args[i + 1] != "on" && args[i + 1] != "off") {
        return ctx.Fail("handbrake is on or off, not " + Quote(args[i + 1]));
      }
      in.handbrake = args[i + 1] == "on";
      continue;
    }
    auto value = ctx.NumberArg(i + 1);
    if (!value) return;
    if (key == "throttle" || key == "brake") {
      if (*value < 0.0 || *value > 1.0) return ctx.Fail(key + " goes from 0 to 1");
      (key == "throttle" ? in.throttle : in.brake) = static_cast<float>(*value);
    } else if (key == "steer") {
      if (*value < -1.0 || *value > 1.0) return ctx.Fail("steer goes from -1 to 1");
      in.steer = static_cast<float>(*value);
    } else {
      return ctx.Fail(Quote(key) + " is not throttle, brake, steer or handbrake");
    }
  }
  // Pushed only after all pairs have passed, so a command with one bad value leaves the vehicle's
  // input as it was.
  if (VehicleController* v = Player(ctx)) v->PushInput(platform::InputSource::Scenario, in);
}

void Teleport(ScenarioContext& ctx) {
  if (!ctx.ArgCount(1)) return;
  VehicleController* v = Player(ctx);
  // Without a vehicle the target is not looked up, so only one failure is recorded and the single
  // test below covers both.
  platform::GameObject* to = v ? Object(ctx, ctx.args()[0]) : nullptr;
  if (!to) return;
  // The vehicle takes over the target's rotation as well as its position, so the target decides
  // which way it faces.
  v->transform().SetPositionAndRotation(to->transform().position(), to->transform().rotation());
  // Moving the transform does not stop the body; without this the vehicle would carry its old
  // speed and spin to the new place.
  if (platform::Rigidbody* rb = v->rigidbody()) {
    rb->SetVelocity(platform::Vec3(0.0f));
    rb->SetAngularVelocity(platform::Vec3(0.0f));
  }
}

// autopilot PATH timeout SECONDS
void RunAutopilot(ScenarioContext& ctx) {
  if (!ctx.ArgCount(3)) return;
  if (ctx.args()[1] != "timeout") return ctx.Fail("expected: " + ctx.usage());
  auto seconds = ctx.NumberArg(2);
  if (!seconds) return;
  if (*seconds <= 0.0) return ctx.Fail("the timeout must be above 0");
  VehicleController* v = Player(ctx);
  // Copied because the failure message needs it after the wait, during which frames run.
  const std::string path = ctx.args()[0];
  platform::GameObject* target = v ? Object(ctx, path) : nullptr;
  if (!target) return;
  // An autopilot left by an earlier command is reused, so repeated runs do not pile up components.
  auto* pilot = v->GetComponent<platform::Autopilot>();
  if (!pilot) pilot = v->gameObject().AddComponent<platform::Autopilot>();
  // The scenario hands the wheel to the autopilot: an earlier `drive` would overrule it.
  v->ReleaseInput(platform::InputSource::Scenario);
  platform::Collider* volume = target->GetComponent<platform::Collider>();
  // Only a trigger can serve as an area to drive into. With a solid collider, or none, the
  // autopilot gets just the target's transform.
  if (volume && !volume->isTrigger) volume = nullptr;
  // For a timeout of 30 the autopilot gets 30 s and the wait below 70 s (30 * 2 + 10), so the
  // autopilot's own limit normally ends the run first.
  pilot->Drive(target->transform(), static_cast<float>(*seconds), volume);
  // Held as references because the component or the target may be destroyed while frames run; each
  // is tested before use, and a vanished autopilot ends the wait.
  platform::Ref<platform::Autopilot> ref = pilot;
  platform::Ref<platform::GameObject> targetRef = target;
  // The autopilot counts game time itself; the wait only guards against a frozen clock.
  ctx.WaitUntil([&] { return !ref || ref->arrived || ref->failed; }, *seconds * 2.0 + 10.0,
                [&] { return "the autopilot never finished"; });
  // If the wait itself already failed, its message stands and no second one is added.
  if (ref && ref->failed && !ctx.failed()) {
    float away = targetRef
                     ? glm::distance(v->transform().position(), targetRef->transform().position())
                     : 0.0f;
    ctx.Fail("the player vehicle did not reach " + Quote(path) + " in " + Number(*seconds) +
             " s; it is " + Number(away) + " m away");
  }
  // Reached after success and failure alike, so the autopilot does not go on steering during later
  // commands.
  if (ref) ref->Stop();
}

void PrintPlayer(ScenarioContext& ctx) {
  VehicleController* v = Player(ctx);
  if (!v) return;
  platform::Vec3 p = v->transform().position();
  platform::Vec3 e = v->transform().eulerAngles();
  nlohmann::json j;
  // Rounded so that tiny physics jitter does not change the printed line.
  j["position"] = {Rounded(p.x), Rounded(p.y), Rounded(p.z)};
  j["rotation"] = {RoundedAngle(e.x), RoundedAngle(e.y), RoundedAngle(e.z)};
  j["speed"] = Rounded(v->speed());
  // The "kinematic" key reports what held() returns, not a flag read from the rigidbody.
  j["kinematic"] = v->held();
  j["engine"] = v->engineRunning;
  j["canControl"] = v->canControl;
  ctx.out() << j.dump() << "\n";
}

}  // namespace

void RegisterVehicleCommands(ScenarioRegistry& registry) {
  registry.Add("drive", "drive throttle T brake B steer S [handbrake on|off]", Drive);
  registry.Add("drive release", "drive release", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(0)) return;
    if (VehicleController* v = Player(ctx)) v->ReleaseInput(platform::InputSource::Scenario);
  });
  registry.Add("teleport", "teleport PATH", Teleport);
  registry.Add("autopilot", "autopilot PATH timeout SECONDS", RunAutopilot);
  registry.Add("engine", "engine start|stop", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(1)) return;
    const std::string& what = ctx.args()[0];
    if (what != "start" && what != "stop") return ctx.Fail("expected: " + ctx.usage());
    // Sets the running flag directly; the word was checked above because anything but "start"
    // would stop the engine.
    if (VehicleController* v = Player(ctx)) v->engineRunning = what == "start";
  });
  registry.Add("print player", "print player", PrintPlayer);
  registry.Add("expect player speed", "expect player speed ==|!=|<|<=|>|>= KMH",
               [](ScenarioContext& ctx) {
                 if (!ctx.ArgCount(2)) return;
                 const std::string& op = ctx.args()[0];
                 // Checked here so that Compare only receives operators it knows.
                 if (!IsComparison(op)) return ctx.Fail(Quote(op) + " is not a comparison");
                 auto wanted = ctx.NumberArg(1);
                 // A bad number leaves v null too, so one test covers both cases and wanted is
                 // known to hold a value below.
                 VehicleController* v = wanted ? Player(ctx) : nullptr;
                 if (!v) return;
                 // The raw speed is compared and only the message is rounded, so 30.004 takes part
                 // as 30.004 but is reported as 30.
                 if (!Compare(v->speed(), op, static_cast<float>(*wanted))) {
                   ctx.Fail("the speed is " + Number(Rounded(v->speed())) + " km/h");
                 }
               });
  registry.Add("expect player near", "expect player near PATH within METRES",
               [](ScenarioContext& ctx) {
                 if (!ctx.ArgCount(3)) return;
                 if (ctx.args()[1] != "within") return ctx.Fail("expected: " + ctx.usage());
                 auto metres = ctx.NumberArg(2);
                 VehicleController* v = metres ? Player(ctx) : nullptr;
                 platform::GameObject* at = v ? Object(ctx, ctx.args()[0]) : nullptr;
                 if (!at) return;
                 // A straight line between the two origins, height included, so a target on
                 // another level is farther than it looks on a map.
                 float d = glm::distance(v->transform().position(), at->transform().position());
                 // The limit itself counts as near: exactly 5 m away passes "within 5".
                 if (d > *metres) ctx.Fail("the player vehicle is " + Number(d) + " m away");
               });
}

}  // namespace game::app
