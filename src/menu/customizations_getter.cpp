/*
 * Dresses a bus model in the options saved for its vehicleID. Enabling it fills in missing keys,
 * reads the saved options and applies them part by part, then writes the plate text. Option
 * numbers index the tables of colours, meshes, materials and spoilers, and saved ones are checked
 * against the table sizes first. ShownOption goes the other way and works out the number from what
 * the model wears. Showing an option changes only the model, not the store.
 */
#include "menu/customizations_getter.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "menu/plate_text.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"

namespace game {

using platform::PrefsStore;

namespace {

// The seeding and showing loops walk this list, so a new part must be added here too. If kParts
// grew without a new entry, the array would still compile, with its last element zero-filled.
constexpr std::array<CustomizationsGetter::Part, CustomizationsGetter::kParts> kAllParts = {
    CustomizationsGetter::Part::BodyColour,    CustomizationsGetter::Part::Rims,
    CustomizationsGetter::Part::GlassColour,   CustomizationsGetter::Part::RimsColour,
    CustomizationsGetter::Part::CaliperColour, CustomizationsGetter::Part::Spoiler,
    CustomizationsGetter::Part::Plate};

/// A character is about this wide, as a share of the label's line height.
constexpr float kCharacterWidth = 0.55f;

int Count(std::size_t size) { return static_cast<int>(size); }

void SetMesh(const platform::Ref<platform::MeshFilter>& filter, const platform::MeshPtr& mesh) {
  if (filter) filter->mesh = mesh;
}

// The index isn't checked here; ShowOption has already tested it against OptionCount.
void SetMaterialColour(const platform::MaterialPtr& material,
                       const std::vector<platform::Color>& colours, int k) {
  if (material) material->color = colours[static_cast<std::size_t>(k)];
}

}  // namespace

std::string CustomizationsGetter::OptionKey(Part part, int v) {
  // The part's number is the index into kLockFamilies, so the enum and that table must keep the
  // same order.
  return prefs_keys::kLockFamilies[static_cast<std::size_t>(part)].optionKey(v);
}

void CustomizationsGetter::OnEnable() {
  for (Part part : kAllParts) {
    const std::string key = OptionKey(part, vehicleID);
    // Only missing keys are written, so enabling a bus again keeps the player's choices.
    if (!PrefsStore::HasKey(key)) PrefsStore::SetInt(key, 0);
  }
  const std::string plateText = prefs_keys::VehiclePlateText(vehicleID);
  if (!PrefsStore::HasKey(plateText)) {
    PrefsStore::SetString(plateText, prefs_keys::kDefaultPlateText);
  }
  // Must come before StartFunction, which shows spoilerID instead of reading the store. A spoiler
  // saved later is therefore not picked up by StartFunction alone.
  spoilerID = SavedOption(Part::Spoiler);
  StartFunction();
}

void CustomizationsGetter::StartFunction() {
  for (Part part : kAllParts) {
    // Spoilers follow spoilerID, read when the bus was enabled.
    ShowOption(part, part == Part::Spoiler ? spoilerID : SavedOption(part));
  }
  const std::string text = SavedPlateText();
  ShowPlateText(plateTextFront.get(), text);
  ShowPlateText(plateTextBack.get(), text);
}

int CustomizationsGetter::OptionCount(Part part) const {
  switch (part) {
    case Part::BodyColour:
      return Count(bodyColours.size());
    case Part::Rims:
      // A rim needs a mesh for both sides, so the shorter table sets the count: 5 left and 4 right
      // meshes give 4 options. ShowRims relies on this when it indexes both tables.
      return Count(std::min(rimLMeshes.size(), rimRMeshes.size()));
    case Part::GlassColour:
      return Count(glassColours.size());
    case Part::RimsColour:
      return Count(rimsColours.size());
    case Part::CaliperColour:
      return Count(caliperColours.size());
    case Part::Spoiler:
      // Option 0 is the bus without a spoiler, so 3 spoilers give 4 options, 0 to 3.
      return Count(spoilers.size()) + 1;
    case Part::Plate:
      return Count(plateMaterials.size());
  }
  return 0;
}

// Replaces a number outside the table with 0: a saved 7 with 5 options becomes 0. The stored value
// is left as it is, so the warning comes back at each read. With an empty table the result is
// still 0, which ShowOption then turns away.
int CustomizationsGetter::UsableOption(Part part, int saved) const {
  const int count = OptionCount(part);
  if (saved >= 0 && saved < count) return saved;
  platform::Log::Warning(platform::Format(
      "Saved option {0} of \"{1}\" is not one of the {2} this bus has; option 0 is shown", saved,
      OptionKey(part, vehicleID), count));
  return 0;
}

int CustomizationsGetter::SavedOption(Part part) const {
  return UsableOption(part, PrefsStore::GetInt(OptionKey(part, vehicleID)));
}

void CustomizationsGetter::ShowOption(Part part, int k) {
  // An empty table has no option 0 either: that part of the bus keeps the look it was built with.
  if (k < 0 || k >= OptionCount(part)) return;
  switch (part) {
    case Part::BodyColour:
      SetMaterialColour(bodyMaterial, bodyColours, k);
      break;
    case Part::Rims:
      ShowRims(k);
      break;
    case Part::GlassColour:
      SetMaterialColour(glassMaterial, glassColours, k);
      break;
    case Part::RimsColour:
      SetMaterialColour(rimMaterial, rimsColours, k);
      break;
    case Part::CaliperColour:
      SetMaterialColour(caliperMaterial, caliperColours, k);
      break;
    case Part::Spoiler:
      // All spoilers go off first so that at most one stays on. Option k is entry k - 1: option 2
      // switches on spoilers[1], and option 0 leaves them all off.
      for (const auto& spoiler : spoilers) {
        if (spoiler) spoiler->SetActive(false);
      }
      if (k > 0 && spoilers[static_cast<std::size_t>(k - 1)]) {
        spoilers[static_cast<std::size_t>(k - 1)]->SetActive(true);
      }
      break;
    case Part::Plate:
      for (const auto* plate : {&frontPlate, &backPlate}) {
        // The table's own material is assigned, which lets ShownOption find it again by
        // comparison.
        if (*plate) (*plate)->SetSharedMaterial(plateMaterials[static_cast<std::size_t>(k)]);
      }
      break;
  }
}

void CustomizationsGetter::ShowRims(int k) {
  const platform::MeshPtr& left = rimLMeshes[static_cast<std::size_t>(k)];
  const platform::MeshPtr& right = rimRMeshes[static_cast<std::size_t>(k)];
  SetMesh(rimFLRenderer, left);
  SetMesh(rimRLRenderer, left);
  SetMesh(rimFRRenderer, right);
  SetMesh(rimRRRenderer, right);
  for (const auto& rim : extraLeftRim) SetMesh(rim, left);
  for (const auto& rim : extraRightRim) SetMesh(rim, right);
}

// Writes the cleaned text and shrinks it if it would be wider than plateTextWidth;
// plateCharacterSize is the upper limit. A width or size of zero or less turns the fitting off and
// leaves the label's character size alone.
void CustomizationsGetter::ShowPlateText(platform::TextMesh* label, const std::string& text) const {
  if (!label) return;
  label->text = CleanPlateText(text);
  // The empty text has to stop here, as its length is a divisor below.
  if (plateTextWidth <= 0.0f || plateCharacterSize <= 0.0f || label->text.empty()) return;
  // The label's line height for a character size of 1.
  label->characterSize = 1.0f;
  const float unitHeight = label->lineHeight();
  // Estimated width at size 1 is length * 0.55 * line height. For 8 characters, a line height of
  // 0.1 and a plate width of 0.22 that is 0.44, so the fitting size is 0.5. A plateCharacterSize
  // of 0.3 would stay 0.3, while 1 would drop to 0.5.
  const float fitting =
      plateTextWidth / (static_cast<float>(label->text.size()) * kCharacterWidth * unitHeight);
  label->characterSize = std::min(plateCharacterSize, fitting);
}

namespace {

// Returns the first match, so of two equal entries the lower number is reported, or -1 when
// nothing matches.
template <typename Table, typename Value>
int IndexOf(const Table& table, const Value& value) {
  for (std::size_t k = 0; k < table.size(); ++k) {
    if (table[k] == value) return static_cast<int>(k);
  }
  return -1;
}

int ColourShown(const platform::MaterialPtr& material, const std::vector<platform::Color>& table) {
  return material ? IndexOf(table, material->color) : -1;
}

}  // namespace

// Returns -1 when the model wears nothing from the table or the needed material or renderer isn't
// set. Rims are judged by the front left wheel and plates by the front one, which is enough as
// ShowOption gives the others the same option.
int CustomizationsGetter::ShownOption(Part part) const {
  switch (part) {
    case Part::BodyColour:
      return ColourShown(bodyMaterial, bodyColours);
    case Part::Rims:
      return rimFLRenderer ? IndexOf(rimLMeshes, rimFLRenderer->mesh) : -1;
    case Part::GlassColour:
      return ColourShown(glassMaterial, glassColours);
    case Part::RimsColour:
      return ColourShown(rimMaterial, rimsColours);
    case Part::CaliperColour:
      return ColourShown(caliperMaterial, caliperColours);
    case Part::Spoiler: {
      // Stays 0 when no spoiler is active, which is the number of the bare option.
      int shown = 0;
      for (std::size_t k = 0; k < spoilers.size(); ++k) {
        if (!spoilers[k] || !spoilers[k]->activeSelf()) continue;
        // Two spoilers at once are no option.
        if (shown != 0) return -1;
        shown = static_cast<int>(k) + 1;
      }
      return shown;
    }
    case Part::Plate:
      return frontPlate ? IndexOf(plateMaterials, frontPlate->sharedMaterial()) : -1;
  }
  return -1;
}

// Returns the saved text in the form a plate can show. The store keeps the original text, so the
// warning repeats until a clean one is saved.
std::string CustomizationsGetter::SavedPlateText() const {
  const std::string key = prefs_keys::VehiclePlateText(vehicleID);
  const std::string saved = PrefsStore::GetString(key);
  std::string clean = CleanPlateText(saved);
  if (clean != saved) {
    platform::Log::Warning("Saved \"" + key +
                           "\" is longer than a plate or holds characters a plate can't show; the "
                           "plates show what fits");
  }
  return clean;
}

}  // namespace game
