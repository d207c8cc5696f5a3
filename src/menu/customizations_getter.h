#pragma once
// Dresses a bus in the look the player saved in the garage: body, window, rim
// and caliper paint, rims, spoiler, number plate and plate text. It sits on
// every bus model (the menu's showroom and garage models and the bus every mode
// spawns) and applies the saved look each time its bus is enabled, so spawning
// or showing a bus is all it takes; the garage also previews options through it.
//
// Saved option indexes come from the store as they were written, perhaps by an
// older build, a damaged store, or for a bus with fewer options: an index this
// bus has no option for shows option 0 of that part (with a warning), so nothing
// here ever reads past a table.
#include <string>
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/color.h"
#include "platform/present/material.h"
#include "platform/present/mesh.h"
#include "platform/present/renderer.h"
#include "platform/present/text_mesh.h"

namespace game {

class CustomizationsGetter : public platform::Behaviour {
 public:
  /// The seven kinds of option, in the garage's order (its categories 0..6).
  enum class Part { BodyColour, Rims, GlassColour, RimsColour, CaliperColour, Spoiler, Plate };
  static constexpr int kParts = 7;

  /// The bus's identity in the saved keys: its bus index.
  int vehicleID = 0;
  platform::MaterialPtr bodyMaterial;
  platform::MaterialPtr rimMaterial;
  platform::MaterialPtr glassMaterial;
  platform::MaterialPtr caliperMaterial;
  std::vector<platform::Color> bodyColours;
  std::vector<platform::Color> glassColours;
  std::vector<platform::Color> rimsColours;
  std::vector<platform::Color> caliperColours;
  /// Rim shapes for the left and the right wheels, option by option.
  std::vector<platform::MeshPtr> rimLMeshes;
  std::vector<platform::MeshPtr> rimRMeshes;
  platform::Ref<platform::MeshFilter> rimFLRenderer;
  platform::Ref<platform::MeshFilter> rimFRRenderer;
  platform::Ref<platform::MeshFilter> rimRLRenderer;
  platform::Ref<platform::MeshFilter> rimRRRenderer;
  /// Rims of further axles.
  std::vector<platform::Ref<platform::MeshFilter>> extraLeftRim;
  std::vector<platform::Ref<platform::MeshFilter>> extraRightRim;
  /// Spoiler options 1..n; option 0 is no spoiler.
  std::vector<platform::Ref<platform::GameObject>> spoilers;
  platform::Ref<platform::Renderer> frontPlate;
  platform::Ref<platform::Renderer> backPlate;
  std::vector<platform::MaterialPtr> plateMaterials;
  platform::Ref<platform::TextMesh> plateTextFront;
  platform::Ref<platform::TextMesh> plateTextBack;
  /// Room across the plate for its text, metres, and the text's size when it fits: a longer
  /// text is drawn smaller so it stays on the plate (0: the labels keep their size).
  float plateTextWidth = 0.0f;
  float plateCharacterSize = 0.0f;
  /// The saved spoiler option, read when the bus is enabled.
  int spoilerID = 0;

  void OnEnable() override;
  /// Shows the saved look of bus `vehicleID`.
  void StartFunction();

  /// How many options `part` has on this bus (spoilers: the objects and "none").
  [[nodiscard]] int OptionCount(Part part) const;
  /// `saved` when this bus has that option, else 0, with a warning naming the saved key.
  [[nodiscard]] int UsableOption(Part part, int saved) const;
  /// The saved option of `part`, as UsableOption makes it.
  [[nodiscard]] int SavedOption(Part part) const;
  /// Shows option `k` of `part`; an option this bus lacks changes nothing.
  void ShowOption(Part part, int k);
  /// Shows a plate text (cleaned as CleanPlateText does) on one plate's label.
  void ShowPlateText(platform::TextMesh* label, const std::string& text) const;
  /// The option of `part` the bus shows now (read from its paint, meshes, spoilers and plates);
  /// -1 when it shows none of its options.
  [[nodiscard]] int ShownOption(Part part) const;
  /// The saved text for the plates of this bus, cleaned for showing.
  [[nodiscard]] std::string SavedPlateText() const;

  /// The saved key of `part`'s option for bus `v` ("Vehicle" + v + "BodyColour", ...).
  static std::string OptionKey(Part part, int v);

 private:
  void ShowRims(int k);
};

}  // namespace game
