// The look a bus shows: the garage's paints, rims, spoiler, plate and plate text on any bus
// that carries a CustomizationsGetter (the garage's, the showroom's, each mode's).
#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "app/scenario_commands.h"
#include "menu/customizations_getter.h"
#include "platform/core/platform.h"

namespace game::app {
namespace {

using Part = CustomizationsGetter::Part;

// Ties a word of the script language to the part it stands for.
struct PartName {
  const char* name;
  Part part;
};
// The array's size is the number of parts. A missing row would leave a null name at the end, which
// the comparison in ExpectLook can't take, so a new part needs a row here and its word in the
// usage line.
constexpr std::array<PartName, CustomizationsGetter::kParts> kPartNames = {{
    {"paint", Part::BodyColour},
    {"rims", Part::Rims},
    {"tint", Part::GlassColour},
    {"rim-paint", Part::RimsColour},
    {"calipers", Part::CaliperColour},
    {"spoiler", Part::Spoiler},
    {"plate", Part::Plate},
}};

// Fails the command itself when the object or its look is missing; callers only have to return on
// null.
const CustomizationsGetter* Looks(ScenarioContext& ctx, const std::string& path) {
  platform::GameObject* bus = platform::FindObject(path, true);
  if (!bus) {
    ctx.Fail("no object at \"" + path + "\"");
    return nullptr;
  }
  auto* looks = bus->GetComponent<CustomizationsGetter>();
  if (!looks) ctx.Fail(path + " has no garage look");
  return looks;
}

void ExpectLook(ScenarioContext& ctx) {
  if (!ctx.ArgCount(3)) return;
  const PartName* part = nullptr;
  for (const PartName& p : kPartNames) {
    // The names all differ, so at most one row matches and the loop needs no early exit.
    if (ctx.args()[1] == p.name) part = &p;
  }
  if (!part) return ctx.Fail("expected: " + ctx.usage());
  const std::optional<int> wanted = ctx.IntArg(2);
  if (!wanted) return;
  const CustomizationsGetter* looks = Looks(ctx, ctx.args()[0]);
  if (!looks) return;
  const int shown = looks->ShownOption(part->part);
  if (shown == *wanted) return;
  // A negative option means that none of the part's options is showing, so the message says that
  // instead of printing the number.
  ctx.Fail(shown < 0 ? std::string("it shows none of its ") + part->name + " options"
                     : "it shows " + std::string(part->name) + " " + std::to_string(shown));
}

void ExpectPlateText(ScenarioContext& ctx) {
  if (!ctx.ArgCount(2)) return;
  const CustomizationsGetter* looks = Looks(ctx, ctx.args()[0]);
  if (!looks) return;
  // Both plates must exist and carry the text. The front is checked first, so when both are wrong
  // the message shows the front's text.
  for (const auto* plate : {&looks->plateTextFront, &looks->plateTextBack}) {
    if (!*plate) return ctx.Fail("the bus has no plate text");
    if ((*plate)->text != ctx.args()[1]) return ctx.Fail("found \"" + (*plate)->text + "\"");
  }
}

void PrintLook(ScenarioContext& ctx) {
  if (!ctx.ArgCount(1)) return;
  const CustomizationsGetter* looks = Looks(ctx, ctx.args()[0]);
  if (!looks) return;
  nlohmann::json out{{"path", ctx.args()[0]}, {"vehicleID", looks->vehicleID}};
  // Adds one key for each word in the table, holding the same number that `expect look` compares.
  for (const PartName& p : kPartNames) out[p.name] = looks->ShownOption(p.part);
  // Only the front plate is printed, and a missing one gives an empty text where `expect
  // plate-text` would fail.
  out["plateText"] = looks->plateTextFront ? looks->plateTextFront->text : "";
  ctx.out() << nlohmann::json{{"look", out}}.dump() << "\n";
}

}  // namespace

void RegisterGarageCommands(ScenarioRegistry& registry) {
  registry.Add("expect look", "expect look PATH paint|rims|tint|rim-paint|calipers|spoiler|plate N",
               ExpectLook);
  registry.Add("expect plate-text", "expect plate-text PATH \"TEXT\"", ExpectPlateText);
  registry.Add("print look", "print look PATH", PrintLook);
}

}  // namespace game::app
