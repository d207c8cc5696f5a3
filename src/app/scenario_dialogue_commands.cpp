// The passengers' chat and the bus's collision count, and the stop-side walkers.
#include <nlohmann/json.hpp>
#include <string>

#include "app/comparison.h"
#include "app/scenario_commands.h"
#include "career/bus_collision_handler.h"
#include "career/game_controller.h"
#include "career/passenger_msgs_controller.h"
#include "career/passengers.h"
#include "platform/core/platform.h"
#include "platform/physics/collision.h"
#include "platform/present/animator.h"

namespace game::app {
namespace {

// Reports a collision to the bus's handler directly, with no physics contact. It needs a player
// bus with a handler and an object at PATH, and fails with a message of its own for whichever is
// missing.
void BusHit(ScenarioContext& ctx) {
  if (!ctx.ArgCount(1)) return;
  platform::GameObject* bus = GameController::playerRef.get();
  if (!bus) return ctx.Fail("no player bus is in the scene");
  auto* handler = bus->GetComponent<BusCollisionHandler>();
  if (!handler) return ctx.Fail("the player bus has no collision handler");
  platform::GameObject* other = platform::FindObject(ctx.args()[0], true);
  if (!other) return ctx.Fail("no object at \"" + ctx.args()[0] + "\"");
  // Only the object and its transform are filled in. The other fields keep their defaults, so the
  // handler sees no real contact data.
  platform::Collision collision;
  collision.gameObject = other;
  collision.transform = &other->transform();
  handler->OnCollisionEnter(collision);
  // Runs a frame, so whatever the hit set going can show before the next command looks.
  ctx.StepFrames(1);
}

// Compares the static hit total, so it works even with no bus in the scene.
void ExpectHits(ScenarioContext& ctx) {
  if (!ctx.ArgCount(2)) return;
  const std::string& op = ctx.args()[0];
  if (!IsComparison(op)) return ctx.Fail("expected: " + ctx.usage());
  const std::optional<int> wanted = ctx.IntArg(1);
  if (!wanted) return;
  const int found = BusCollisionHandler::TotalTimesHit;
  if (!Compare(found, op, *wanted)) ctx.Fail("found " + std::to_string(found));
}

// Reports what is there and doesn't fail over missing parts: an absent handler or feedback text
// prints as null.
void PrintDialogue(ScenarioContext& ctx) {
  if (!ctx.ArgCount(0)) return;
  nlohmann::json out;
  out["timesHit"] = BusCollisionHandler::TotalTimesHit;
  platform::GameObject* bus = GameController::playerRef.get();
  auto* handler = bus ? bus->GetComponent<BusCollisionHandler>() : nullptr;
  // Null means that no handler was found, which keeps it apart from a handler whose flag is false.
  out["canDetectCollision"] = handler ? nlohmann::json(handler->canDetectCollision) : nullptr;
  PassengerMsgsController* chat = PassengerMsgsController::instance.get();
  out["feedback"] = chat && chat->psngrFeedBacksMsgsText
                        ? nlohmann::json(chat->psngrFeedBacksMsgsText->text)
                        : nullptr;
  // Zero stands both for an empty chat and for no chat or container at all.
  out["chatEntries"] =
      chat && chat->MsgContainerParent ? chat->MsgContainerParent->childCount() : 0;
  ctx.out() << nlohmann::json{{"dialogue", out}}.dump() << "\n";
}

// Fails the command itself when the object or its Passengers component is missing, so callers just
// return on null.
Passengers* Walker(ScenarioContext& ctx, const std::string& path) {
  platform::GameObject* object = platform::FindObject(path, true);
  if (!object) {
    ctx.Fail("no object at \"" + path + "\"");
    return nullptr;
  }
  auto* walker = object->GetComponent<Passengers>();
  if (!walker) ctx.Fail(path + " is no walker");
  return walker;
}

std::string WalkerState(const Passengers& walker) {
  // Ragdoll is tested first and wins over idle: a walker with both flags set reads as "ragdoll",
  // not "stopped".
  if (walker.isRagdoll) return "ragdoll";
  return walker.idle ? "stopped" : "walking";
}

void ExpectWalker(ScenarioContext& ctx) {
  if (!ctx.ArgCount(2)) return;
  const std::string& wanted = ctx.args()[1];
  // The state word is checked before the object is looked up, so a misspelt word gets the usage
  // line and not a mismatch.
  if (wanted != "walking" && wanted != "stopped" && wanted != "ragdoll") {
    return ctx.Fail("expected: " + ctx.usage());
  }
  Passengers* walker = Walker(ctx, ctx.args()[0]);
  if (!walker) return;
  const std::string found = WalkerState(*walker);
  if (found != wanted) ctx.Fail("found " + found);
}

// Prints one line of JSON with the same state word that `expect walker` compares, so its output
// can be copied into a check.
void PrintWalker(ScenarioContext& ctx) {
  if (!ctx.ArgCount(1)) return;
  Passengers* walker = Walker(ctx, ctx.args()[0]);
  if (!walker) return;
  const platform::Vec3 at = walker->transform().position();
  nlohmann::json out{{"walker", ctx.args()[0]},
                     {"state", WalkerState(*walker)},
                     {"waypoint", walker->currentWaypointIndex},
                     {"position", {at.x, at.y, at.z}}};
  ctx.out() << out.dump() << "\n";
}

}  // namespace

void RegisterDialogueCommands(ScenarioRegistry& registry) {
  registry.Add("bus hit", "bus hit PATH", BusHit);
  registry.Add("expect hits", "expect hits ==|!=|<|<=|>|>= N", ExpectHits);
  registry.Add("print dialogue", "print dialogue", PrintDialogue);
  registry.Add("expect walker", "expect walker PATH walking|stopped|ragdoll", ExpectWalker);
  registry.Add("print walker", "print walker PATH", PrintWalker);
}

}  // namespace game::app
