/*
 * Turns the garage section of the data into checked options, and builds rim meshes, spoiler
 * objects and plate materials from them. The readers pass every list through a length check and
 * report a bad value with its file and entry; the code after each check counts on BrokenData not
 * returning. Shapes are put together from boxes and cylinders appended to one mesh, whose bounds
 * are recalculated last. Rim meshes are kept for reuse, while spoilers are made anew for each
 * parent and start switched off.
 */
#include "scenes/bus_garage_parts.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <tuple>

#include "scenes/data_files.h"
#include "scenes/scene_kit.h"

namespace game::scenes {

using platform::Color;
using platform::GameObject;
using platform::MaterialPtr;
using platform::Mesh;
using platform::MeshPtr;
using platform::Quat;
using platform::Vec3;

namespace {

// ---------------------------------------------------------------- data

/// A colour written "#rrggbb".
Color ColourValue(const nlohmann::json& value, const std::string& what, const DataEntry& at) {
  // One string to walk: iterators of two copies of it would not make a range.
  const std::string text = value.is_string() ? value.get<std::string>() : std::string();
  // The size test comes first: a value that is no string leaves text empty, and neither text[0]
  // nor begin() + 1 may be used on that.
  const bool ok =
      text.size() == 7 && text[0] == '#' && std::all_of(text.begin() + 1, text.end(), [](char ch) {
        // isxdigit is undefined for a negative char, which a non-ASCII byte can be, hence the
        // cast.
        return std::isxdigit(static_cast<unsigned char>(ch));
      });
  if (!ok)
    BrokenData(at.file, at.entry,
               (what.empty() ? "" : what + " ") + "must be a colour \"#rrggbb\"");
  // Six hex digits are certain here, so stoul cannot throw: "#ff8000" is read as 0xff8000.
  return Hex(static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16)));
}

/// The list `key` of the garage, holding exactly `count` entries.
const nlohmann::json& Table(const nlohmann::json& garage, const char* key, std::size_t count,
                            const std::string& what, const std::string& file) {
  const std::string entry = std::string("garage.") + key;
  // contains must come before the lookup, since [] on a const json may not be asked for a missing
  // key. The returned table refers into garage, so garage must outlive it.
  if (!garage.contains(key) || !garage[key].is_array() || garage[key].size() != count) {
    BrokenData(file, entry, "must list " + std::to_string(count) + " " + what);
  }
  return garage[key];
}

std::vector<Color> Colours(const nlohmann::json& garage, const char* key, std::size_t count,
                           const std::string& what, const std::string& file) {
  const nlohmann::json& table = Table(garage, key, count, what, file);
  std::vector<Color> colours;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string entry = std::string("garage.") + key + "[" + std::to_string(i) + "]";
    colours.push_back(ColourValue(table[i], "", {file, entry}));
  }
  return colours;
}

const nlohmann::json& Field(const nlohmann::json& e, const char* key, const DataEntry& at) {
  // Tested before the key, so that a number or a list is reported as the wrong kind of value and
  // not as lacking a field.
  if (!e.is_object()) BrokenData(at.file, at.entry, "must be an object");
  if (!e.contains(key)) BrokenData(at.file, at.entry, std::string(key) + " is missing");
  return e[key];
}

RimDesign ReadRim(const nlohmann::json& e, const DataEntry& at) {
  RimDesign rim;
  rim.spokes = static_cast<int>(CheckedWhole(Field(e, "spokes", at), "spokes", 0, 24, at));
  rim.spokeWidth =
      static_cast<float>(CheckedNumber(Field(e, "spokeWidth", at), "spokeWidth", 0.0, 0.12, at));
  rim.dish = static_cast<float>(CheckedNumber(Field(e, "dish", at), "dish", 0.0, 0.08, at));
  // Thin spokes are refused only where there are spokes: a disc rim (spokes 0) may give spokeWidth
  // 0, while 5 spokes of 0.01 stop the load.
  if (rim.spokes > 0 && rim.spokeWidth < 0.02f) {
    BrokenData(at.file, at.entry, "spokeWidth must be at least 0.02 for a rim with spokes");
  }
  return rim;
}

SpoilerDesign ReadSpoiler(const nlohmann::json& e, const DataEntry& at) {
  static const std::map<std::string, SpoilerDesign::Style> kStyles = {
      {"lip", SpoilerDesign::Style::Lip},
      {"wing", SpoilerDesign::Style::Wing},
      {"fairing", SpoilerDesign::Style::Fairing},
      {"twin", SpoilerDesign::Style::Twin}};
  SpoilerDesign spoiler;
  const nlohmann::json& style = Field(e, "style", at);
  // is_string guards the get, which throws on other types, and count guards the at below.
  if (!style.is_string() || !kStyles.count(style.get<std::string>())) {
    BrokenData(at.file, at.entry, "style must be \"lip\", \"wing\", \"fairing\" or \"twin\"");
  }
  spoiler.style = kStyles.at(style.get<std::string>());
  spoiler.height =
      static_cast<float>(CheckedNumber(Field(e, "height", at), "height", 0.0, 0.8, at));
  const nlohmann::json& colour = Field(e, "colour", at);
  // The word "paint" leaves spoiler.colour at its default and marks the spoiler to take the bus's
  // paint; anything else has to be a valid colour.
  spoiler.painted = colour.is_string() && colour.get<std::string>() == "paint";
  if (!spoiler.painted) spoiler.colour = ColourValue(colour, "colour (or \"paint\")", at);
  return spoiler;
}

// ---------------------------------------------------------------- rims

constexpr float kRimRadius = 0.3f;
/// The tyre's side wall: whatever of the rim should show stands out of it.
constexpr float kTyreFace = 0.15f;
// A quarter turn about z lays a cylinder's own y axis along x, the wheel's axle. That is why its
// depth goes into the y scale.
const Quat kAlongX = platform::Euler(0.0f, 0.0f, 90.0f);

void AppendCylinderX(Mesh& mesh, float x, float radius, float depth, const Color& shade) {
  Mesh part;
  part.Append(*UnitCylinder(),
              PartMatrix(Vec3{x, 0.0f, 0.0f}, Vec3{radius * 2.0f, depth, radius * 2.0f}, kAlongX));
  // The shade is set on the separate part before it is appended, so pieces already in the mesh
  // keep theirs.
  part.SetColor(shade);
  mesh.Append(part);
}

void AppendShadedBox(Mesh& mesh, const Vec3& at, const Vec3& size, const Quat& rotation,
                     const Color& shade) {
  Mesh part;
  AppendBox(part, at, size, rotation);
  part.SetColor(shade);
  mesh.Append(part);
}

/// Where a spoked rim's lip stands on the `out` side.
float LipFace(float out) { return out * (kTyreFace + 0.015f); }

/// The lip of a spoked rim: a ring of short segments just inside the tyre.
Mesh BuildLip(bool left) {
  constexpr int kSegments = 24;
  const float face = LipFace(left ? -1.0f : 1.0f);
  Mesh lip;
  for (int i = 0; i < kSegments; ++i) {
    const float angle = 360.0f * static_cast<float>(i) / kSegments;
    const Quat turn = platform::Euler(angle, 0.0f, 0.0f);
    // The segments step by 15 degrees and reach from radius 0.26 to 0.30. At 0.30 a step needs
    // about 0.079 of length, so 0.085 makes neighbours overlap and closes the ring; fewer segments
    // would need longer boxes.
    AppendShadedBox(lip, turn * Vec3{face, kRimRadius - 0.02f, 0.0f}, Vec3{0.03f, 0.04f, 0.085f},
                    turn, Color::white());
  }
  return lip;
}

/// Every spoked rim of a side has the same lip: made once and copied under each set of spokes.
const Mesh& Lip(bool left) {
  // The order must match the index below: 0 is the right side, 1 the left.
  static const Mesh lips[2] = {BuildLip(false), BuildLip(true)};
  return lips[left ? 1 : 0];
}

MeshPtr BuildRim(const RimDesign& design, bool left) {
  const float out = left ? -1.0f : 1.0f;
  const Color lit = Color::white();
  // The lip is copied, because spokes appended to the shared one would turn up in every later rim.
  auto mesh = design.spokes == 0 ? std::make_shared<Mesh>() : std::make_shared<Mesh>(Lip(left));
  mesh->name = "Rim";
  // On the right the disc is 0.3 deep around x 0.02, so it ends at 0.17, which is 0.02 beyond the
  // tyre's face at 0.15.
  if (design.spokes == 0) {
    // A plain disc standing a little out of the tyre.
    AppendCylinderX(*mesh, out * 0.02f, kRimRadius, 0.3f, lit);
  } else {
    const float face = LipFace(out);
    // Spokes from the hub to the lip; a dished rim's hub stands further out.
    const float hub = 0.07f;
    // The spokes move out by half the dish and the hub by all of it. With dish 0.04 on the right,
    // face is 0.165, the spokes stand at 0.185 and the hub at 0.215; on the left the signs flip.
    const float spokeFace = face + out * design.dish * 0.5f;
    // This gives 0.21: a spoke runs from the hub's edge at 0.07 to 0.28, the middle of the lip, so
    // its end is buried there.
    const float length = kRimRadius - 0.02f - hub;
    for (int i = 0; i < design.spokes; ++i) {
      const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(design.spokes);
      const Quat turn = platform::Euler(angle, 0.0f, 0.0f);
      AppendShadedBox(*mesh, turn * Vec3{spokeFace, hub + length * 0.5f, 0.0f},
                      Vec3{0.025f, length, design.spokeWidth}, turn, lit);
    }
    AppendCylinderX(*mesh, face + out * (design.dish + 0.01f), hub, 0.05f,
                    Color{0.8f, 0.8f, 0.8f, 1.0f});
  }
  mesh->RecalculateBounds();
  return mesh;
}

// ---------------------------------------------------------------- spoilers

void AppendWing(Mesh& mesh, const RoofBack& at, float height, float chord) {
  // The z axis points forward, so adding to at.back moves a part in from the rear edge.
  // AppendPosts uses the same 0.35 and must keep to it, or the posts would no longer stand under
  // the wing.
  const float z = at.back + 0.35f;
  const float y = at.roof + height;
  AppendBox(mesh, Vec3{0.0f, y, z}, Vec3{at.width - 0.1f, 0.05f, chord},
            platform::Euler(-10.0f, 0.0f, 0.0f));
  for (float s : {-1.0f, 1.0f}) {
    // The wing ends 0.05 short of each side and these end plates cover 0.045 to 0.075, so its tips
    // are hidden inside them.
    AppendBox(mesh, Vec3{s * (at.width * 0.5f - 0.06f), y, z}, Vec3{0.03f, 0.16f, chord});
  }
}

void AppendPosts(Mesh& mesh, const RoofBack& at, float height) {
  for (float s : {-1.0f, 1.0f}) {
    // Centred at half its height, a post stands on the roof and ends at the wing's middle.
    AppendBox(mesh, Vec3{s * (at.width * 0.5f - 0.4f), at.roof + height * 0.5f, at.back + 0.35f},
              Vec3{0.06f, height, 0.08f});
  }
}

Mesh SpoilerShape(const SpoilerDesign& design, const RoofBack& at) {
  Mesh mesh;
  // The data allows a height of 0, which would flatten the posts and the fairing; 0.1 is the least
  // they are built with. A lip ignores the height.
  const float h = std::max(design.height, 0.1f);
  switch (design.style) {
    case SpoilerDesign::Style::Lip:
      AppendBox(mesh, Vec3{0.0f, at.roof + 0.04f, at.back + 0.2f},
                Vec3{at.width - 0.2f, 0.07f, 0.3f}, platform::Euler(-8.0f, 0.0f, 0.0f));
      break;
    case SpoilerDesign::Style::Wing:
      AppendPosts(mesh, at, h);
      AppendWing(mesh, at, h, 0.45f);
      break;
    case SpoilerDesign::Style::Fairing:
      // A raised block over the back of the roof with a sloping front.
      AppendBox(mesh, Vec3{0.0f, at.roof + h * 0.5f, at.back + 0.6f},
                Vec3{at.width - 0.3f, h, 1.0f});
      // The length follows the height: 2.2 h tilted by 28 degrees rises about 1.03 h, so the slope
      // spans the block's full height whatever h is.
      AppendBox(mesh, Vec3{0.0f, at.roof + h * 0.45f, at.back + 1.35f},
                Vec3{at.width - 0.3f, 0.04f, h * 2.2f}, platform::Euler(-28.0f, 0.0f, 0.0f));
      break;
    case SpoilerDesign::Style::Twin:
      AppendPosts(mesh, at, h);
      // The lower wing is shorter front to back and hangs on the posts of the upper one: for h 0.4
      // they sit at 0.22 and 0.4 above the roof.
      AppendWing(mesh, at, h * 0.55f, 0.35f);
      AppendWing(mesh, at, h, 0.45f);
      break;
  }
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace

GarageOptions GarageOptionsFromJson(const nlohmann::json& garage, const std::string& fileName) {
  if (!garage.is_object()) BrokenData(fileName, "garage", "must be an object of option lists");
  GarageOptions options;
  // Paint 0 is not in the list, so entry i of it is paint i + 1 and one entry fewer is expected.
  options.bodyColours = Colours(garage, "bodyColours", kBodyColourOptions - 1,
                                "colours (paint 0 is each bus's own)", fileName);
  const nlohmann::json& glass =
      Table(garage, "glassColours", kGlassColourOptions, "window tints", fileName);
  for (std::size_t i = 0; i < glass.size(); ++i) {
    const std::string entry = "garage.glassColours[" + std::to_string(i) + "]";
    const DataEntry at{fileName, entry};
    Color tint = ColourValue(Field(glass[i], "colour", at), "colour", at);
    // The colour text has no alpha, so the tint's comes from its own field, from 0.2 up to fully
    // opaque at 1.
    tint.a = static_cast<float>(CheckedNumber(Field(glass[i], "alpha", at), "alpha", 0.2, 1.0, at));
    options.glassColours.push_back(tint);
  }
  options.rimColours = Colours(garage, "rimColours", kRimColourOptions, "colours", fileName);
  options.caliperColours =
      Colours(garage, "caliperColours", kCaliperColourOptions, "colours", fileName);
  const nlohmann::json& rims = Table(garage, "rims", kRimOptions, "rims", fileName);
  for (std::size_t i = 0; i < rims.size(); ++i) {
    const std::string entry = "garage.rims[" + std::to_string(i) + "]";
    options.rims.push_back(ReadRim(rims[i], {fileName, entry}));
  }
  const nlohmann::json& spoilers = Table(garage, "spoilers", kSpoilerObjects, "spoilers", fileName);
  for (std::size_t i = 0; i < spoilers.size(); ++i) {
    const std::string entry = "garage.spoilers[" + std::to_string(i) + "]";
    options.spoilers.push_back(ReadSpoiler(spoilers[i], {fileName, entry}));
  }
  options.plates = Colours(garage, "plates", kPlateOptions, "plate colours", fileName);
  return options;
}

MeshPtr RimMesh(const RimDesign& design, bool left) {
  // Every bus shares the same few rims: build each once.
  using Key = std::tuple<int, float, float, bool>;
  static std::map<Key, MeshPtr> built;
  // The key holds every field BuildRim reads, plus the side. A new field that shapes the rim must
  // join it, or different designs would share one mesh. The mesh returned is shared too, so a
  // change to it shows on every wheel using it.
  const Key key{design.spokes, design.spokeWidth, design.dish, left};
  auto found = built.find(key);
  if (found != built.end()) return found->second;
  MeshPtr mesh = BuildRim(design, left);
  built.emplace(key, mesh);
  return mesh;
}

std::vector<platform::Ref<GameObject>> BuildSpoilers(const std::vector<SpoilerDesign>& designs,
                                                     const MaterialPtr& paint,
                                                     platform::Transform& parent,
                                                     const RoofBack& at) {
  std::vector<platform::Ref<GameObject>> spoilers;
  GameObject* group = platform::CreateGameObject("Spoilers", &parent);
  for (std::size_t i = 0; i < designs.size(); ++i) {
    const SpoilerDesign& design = designs[i];
    std::vector<MeshPart> parts(1);
    parts[0].mesh = SpoilerShape(design, at);
    // A painted spoiler holds the very material passed in as paint, not a copy; the others take
    // one by colour.
    parts[0].material = design.painted ? paint : CachedMaterial(design.colour);
    GameObject* spoiler =
        MakePartsObject("Spoiler" + std::to_string(i + 1), &group->transform(), std::move(parts));
    // All spoilers start hidden, leaving the caller to switch on the chosen one. The result keeps
    // the order of designs, so index 0 is "Spoiler1".
    spoiler->SetActive(false);
    spoilers.emplace_back(spoiler);
  }
  return spoilers;
}

std::vector<MaterialPtr> PlateMaterials(const std::vector<Color>& plates) {
  std::vector<MaterialPtr> materials;
  // One material per plate colour in the same order, so a plate's index in the options also finds
  // its material.
  for (const Color& colour : plates) materials.push_back(CachedMaterial(colour));
  return materials;
}

}  // namespace game::scenes
