/*
 * Turns a JSON object of named places into a lookup of control positions, strict in both
 * directions: the expected names must all be there, and no others. HudLayout reads data/hud.json
 * on its first call, checks it against HudPlaces and hands out the same object from then on.
 * PlaceUpright is a separate step, applied to a control that is already built.
 */
#include "scenes/ui_layout.h"

#include <algorithm>

#include "scenes/data_files.h"
#include "scenes/data_object.h"
#include "ui/upright_place.h"

namespace game::scenes {
namespace {

// Room for a canvas of 1280 x 720 and controls placed a little beyond its edges.
constexpr double kReach = 4000.0;

}  // namespace

// The HUD controls the career scene's builder places.
const std::vector<std::string>& HudPlaces() {
  static const std::vector<std::string> names{
      "Dashboard",     "GoCue",           "NextTurn",        "Clock",         "Pause",
      "LeftIndicator", "DoubleIndicator", "RightIndicator",  "FrontLights",   "Horn",
      "Wipers",        "Camera",          "SadEmoji",        "Minimap",       "FeedbackPanel",
      "ChatWindow",    "NewMessage",      "RearViewDisplay", "RearViewButton"};
  return names;
}

UiLayout UiLayout::FromJson(const nlohmann::json& data, const std::string& fileName,
                            const std::vector<std::string>& names) {
  const DataObject root(data, fileName, "layout");
  UiLayout layout;
  for (const std::string& name : names) {
    const DataObject place = root.Object(name);
    UiPlace& at = layout.places_[name];
    // Places may be negative, since they count from the parent's centre; sizes may not.
    at.at = place.Pair("at", -kReach, kReach);
    at.size = place.Pair("size", 0.0, kReach);
    if (data[name].contains("upright")) {
      const DataObject upright = place.Object("upright");
      at.hasUpright = true;
      at.uprightAt = upright.Pair("at", -kReach, kReach);
      at.uprightScale = upright.Number("scale", 0.25, 8.0);
    }
  }
  // The loop above finds names that are missing, this one names that are too many: an entry
  // "Siren" that the builder does not place is refused instead of being ignored.
  for (const auto& [name, value] : data.items()) {
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      BrokenData(fileName, name, "is no control of this canvas");
    }
  }
  return layout;
}

void PlaceUpright(platform::GameObject& control, const UiPlace& place) {
  if (!place.hasUpright) return;
  auto* upright = control.AddComponent<UprightPlace>();
  upright->sidewaysAt = place.at;
  upright->uprightAt = place.uprightAt;
  upright->uprightScale = place.uprightScale;
  // Applied at once, so the control stands correctly for the current screen from the start.
  upright->Apply();
}

// A name that was not in the list given to FromJson makes `at` throw std::out_of_range.
const UiPlace& UiLayout::Of(const std::string& name) const { return places_.at(name); }

const UiLayout& HudLayout() {
  // If reading throws, the static stays uninitialised and the next call reads the file again.
  static const UiLayout layout =
      UiLayout::FromJson(LoadDataFile("hud.json"), "hud.json", HudPlaces());
  return layout;
}

}  // namespace game::scenes
