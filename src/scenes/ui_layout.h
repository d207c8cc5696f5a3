#pragma once
// Where a canvas's controls sit, read from a data file: each control by name
// with its place ("at", canvas units from its parent's centre) and "size".
// The builder says which names it places; the file must give exactly those.
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace game::scenes {

/// One control's place on its parent.
struct UiPlace {
  platform::Vec2 at{0.0f};
  platform::Vec2 size{0.0f};
};

/// The places of a canvas's controls, by name.
class UiLayout {
 public:
  /// Reads `data` (an object of name → {"at": [x, y], "size": [w, h]}); a name of `names`
  /// missing, or one more, is a DataError naming `fileName`.
  static UiLayout FromJson(const nlohmann::json& data, const std::string& fileName,
                           const std::vector<std::string>& names);

  /// The place of `name`, which FromJson has checked is there.
  [[nodiscard]] const UiPlace& Of(const std::string& name) const;

 private:
  std::map<std::string, UiPlace> places_;
};

/// Where a driving-HUD control placed at `at` (canvas units from the centre, for the on-screen
/// steering and pedals at their design size) sits with the player's controls (VehicleSettings):
/// bigger steering and pedals take more of the bottom corners, so the bottom row's controls
/// beside them move towards the middle by as much as they grew. Elsewhere `at` is unchanged.
platform::Vec2 ClearOfDrivingControls(platform::Vec2 at);
/// `at`, a place designed beside the pedals at the bottom right, on the pedals' side: mirrored
/// to the left for a left-handed player.
platform::Vec2 BesideThePedals(platform::Vec2 at);
/// Moves a driving HUD's controls (the centred children of `parents`, which share one frame)
/// clear of the player's on-screen controls, once when the HUD is built: the bottom row as
/// ClearOfDrivingControls says, and whatever stands above a bottom corner up over the grown
/// steering or pedals, with the shown controls it then stands in (controls built on one place
/// move together). With controls of their design size or smaller nothing moves.
void KeepClearOfDrivingControls(std::initializer_list<platform::GameObject*> parents);

/// The names of the HUD controls the career scene's builder places.
const std::vector<std::string>& HudPlaces();
/// The driving HUD's layout, data/hud.json.
const UiLayout& HudLayout();

}  // namespace game::scenes
