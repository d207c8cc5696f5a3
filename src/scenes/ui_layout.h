#pragma once
// Where a canvas's controls sit, read from a data file: each control by name
// with its place ("at", canvas units from its parent's centre) and "size".
// The builder says which names it places; the file must give exactly those.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace game::scenes {

/// One control's place on its parent, and where it stands on a screen held upright, drawn
/// `uprightScale` times as large, when the data gives one ("upright": {"at", "scale"}).
struct UiPlace {
  platform::Vec2 at{0.0f};
  platform::Vec2 size{0.0f};
  bool hasUpright = false;
  platform::Vec2 uprightAt{0.0f};
  float uprightScale = 1.0f;
};

/// The places of a canvas's controls, by name.
class UiLayout {
 public:
  /// Reads `data` (an object of name → {"at": [x, y], "size": [w, h]}, and optionally
  /// "upright": {"at": [x, y], "scale": s}); a name of `names`
  /// missing, or one more, is a DataError naming `fileName`.
  static UiLayout FromJson(const nlohmann::json& data, const std::string& fileName,
                           const std::vector<std::string>& names);

  /// The place of `name`, which FromJson has checked is there.
  [[nodiscard]] const UiPlace& Of(const std::string& name) const;

 private:
  std::map<std::string, UiPlace> places_;
};

/// Gives `control` its upright place when `place` has one.
void PlaceUpright(platform::GameObject& control, const UiPlace& place);

/// The names of the HUD controls the career scene's builder places.
const std::vector<std::string>& HudPlaces();
/// The driving HUD's layout, data/hud.json.
const UiLayout& HudLayout();

}  // namespace game::scenes
