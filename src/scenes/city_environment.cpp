/*
 * Builds the whole city under one "City" object from a CityLayout: ground, streets, junctions,
 * buildings, trees, lamps, stops, people and traffic, plus the daytime light, sky and fog.
 * BuildCityEnvironment runs the builders in turn and gives each a group object to fill. The meshes
 * are put together from parts, one per material, and the order of the parts becomes the order of
 * the material slots. SetCityLightsOn later finds the "Lamps" and "Buildings" groups by path and
 * swaps materials by slot number, so group names, slot order and the name of a lamp's "Light"
 * child must stay in step between builders and switch. The road graph and the render settings are
 * global state that a new build replaces.
 */
#include "scenes/city_environment.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "career/passengers.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/present/light.h"
#include "platform/present/render_settings.h"
#include "platform/present/renderer.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/road_graph.h"
#include "scenes/city_dressing.h"
#include "scenes/data_files.h"
#include "scenes/figures.h"
#include "scenes/game_scenes.h"
#include "scenes/scene_kit.h"
#include "ui/optimisation.h"

namespace game::scenes {
using platform::Color;
using platform::GameObject;
using platform::MaterialPtr;
using platform::Mesh;
using platform::MeshPtr;
using platform::Quat;
using platform::Transform;
using platform::Vec2;
using platform::Vec3;

namespace {

// Heights above the asphalt at y = 0. Flat paint at the same height as the road would flicker
// against it, and the bay outline lies 5 mm above the ordinary markings for the same reason.
constexpr float kMarkingLift = 0.01f;
constexpr float kBayLift = 0.015f;
/// Lamps stand this far apart along a street, alternating sides.
constexpr float kLampSpacing = 30.0f;
/// No lamp within this distance (along the street) of a stop: the stop's own furniture is there.
constexpr float kLampClearOfStop = 16.0f;

// ---------------------------------------------------------------- palette

struct Palette {
  MaterialPtr grass = CachedMaterial(Hex(0x7fb35a));
  MaterialPtr asphalt = CachedMaterial(Hex(0x3b3e44));
  MaterialPtr junction = CachedMaterial(Hex(0x383b41));
  MaterialPtr marking = CachedMaterial(Hex(0xf2f2ee));
  MaterialPtr yellow = CachedMaterial(Hex(0xf2c230));
  MaterialPtr pavement = CachedMaterial(Hex(0xbdb7ab));
  MaterialPtr kerb = CachedMaterial(Hex(0xdcd8cf));
  MaterialPtr roof = CachedMaterial(Hex(0x5b5f66));
  MaterialPtr rooftop = CachedMaterial(Hex(0x8d9096));
  MaterialPtr metal = CachedMaterial(Hex(0x6d737b));
  MaterialPtr shelterFrame = CachedMaterial(Hex(0x2f5d8a));
  MaterialPtr shelterGlass =
      CachedMaterial(Hex(0xbfdcec, 0.45f), platform::ShaderKind::Transparent);
  MaterialPtr bench = CachedMaterial(Hex(0x9a6b43));
  MaterialPtr signWhite = CachedMaterial(Hex(0xfafafa));
  MaterialPtr trunk = CachedMaterial(Hex(0x6b4a2f));
  // The off and on materials of lamps and windows come in pairs. SetCityLightsOn exchanges one for
  // the other and never alters a material itself.
  MaterialPtr lampOff = CachedMaterial(Hex(0xe9e4d0));
  MaterialPtr lampOn = CachedMaterial(Hex(0xffe2a0), platform::ShaderKind::Emissive);
  MaterialPtr windowDark = CachedMaterial(Hex(0x34475e));
  MaterialPtr windowLit = CachedMaterial(Hex(0xe9b45c), platform::ShaderKind::Emissive);
  MaterialPtr shopWindow = CachedMaterial(Hex(0x27384b));
  std::array<MaterialPtr, 6> facades = {
      CachedMaterial(Hex(0xe8dcc2)), CachedMaterial(Hex(0xc9735a)), CachedMaterial(Hex(0xd9c18f)),
      CachedMaterial(Hex(0x9fb59a)), CachedMaterial(Hex(0x8ea3b8)), CachedMaterial(Hex(0xb5664f))};
  std::array<MaterialPtr, 3> crowns = {CachedMaterial(Hex(0x4f8a3c)), CachedMaterial(Hex(0x5e9b46)),
                                       CachedMaterial(Hex(0x3f7a3a))};
};

// The palette is created on the first call and then shared, so no material is made during static
// initialisation and references into it stay valid until the program ends.
const Palette& Colours() {
  static const Palette palette;
  return palette;
}

// ---------------------------------------------------------------- helpers

/// The street between two nodes, if the layout has one.
bool HasStreet(const CityLayout& city, int a, int b) {
  // A negative id gives false before the search, so callers may pass the result of a neighbour
  // lookup without checking it first.
  if (a < 0 || b < 0) return false;
  for (const auto& s : city.streets) {
    // A street is stored once, with its ends in either order, so both orders count as a match.
    if ((s.a == a && s.b == b) || (s.a == b && s.b == a)) return true;
  }
  return false;
}

/// Column and row of a node id.
std::pair<int, int> Cell(const CityLayout& city, int node) {
  // Ids run row by row: with 5 columns, node 13 is column 13 % 5 = 3 and row 13 / 5 = 2.
  return {node % city.columns, node / city.columns};
}

// Each call adds another collider, so one object can carry several boxes, as streets and junctions
// do. Centre and size are in the object's own frame.
void AddStaticBox(GameObject& go, const Vec3& centre, const Vec3& size) {
  auto* box = go.AddComponent<platform::BoxCollider>();
  box->center = centre;
  box->size = size;
}

// ---------------------------------------------------------------- ground and streets

void BuildGround(const CityLayout& city, Transform& root) {
  const float extent = city.halfExtent() * 2.0f;
  GameObject* ground = platform::CreateGameObject("Ground", &root);
  // The box is 1 m thick and centred at -0.5, which puts its top exactly at y = 0, the level of
  // the asphalt. It carries the roads, which have no colliders of their own.
  AddStaticBox(*ground, Vec3{0.0f, -0.5f, 0.0f}, Vec3{extent, 1.0f, extent});
  // The grass runs on into the haze, so the city never ends at a visible edge.
  GameObject* grass =
      MakeMeshObject("Grass", &ground->transform(), Mesh::Plane(extent * 8.0f, extent * 8.0f, 8),
                     {Colours().grass});
  // The grass lies 3 cm below the asphalt so the two surfaces do not fight where they overlap. It
  // reaches far beyond the ground's collider and is there to be seen.
  grass->transform().SetLocalPosition(Vec3{0.0f, -0.03f, 0.0f});
}

/// Zebra stripes across the road `at` metres along the street's local Z.
void AppendCrossing(Mesh& mesh, const CityLayout& city, float at) {
  // Bars 0.5 m wide repeat every metre, kept 0.8 m clear of each road edge. On a road 8 m wide,
  // half is 3.2 and the bars are centred at -2.95, -1.95 and so on up to 2.05, six in all.
  const float half = city.roadWidth * 0.5f - 0.8f;
  // The extra 1e-3 keeps the last bar when adding up the steps lands a hair past the limit.
  for (float x = -half + 0.25f; x <= half - 0.25f + 1e-3f; x += 1.0f) {
    AppendGroundQuad(mesh, Vec3{x, kMarkingLift, at}, Vec2{0.5f, 3.0f});
  }
}

// Everything is laid out in the street's own frame, with the origin at its middle and +Z running
// from node a to node b. The object is turned into place at the end, which needs the two nodes to
// be apart.
void BuildStreet(const CityLayout& city, const CityLayout::Street& street, Transform& parent) {
  const Palette& c = Colours();
  const Vec3 a = city.nodes[static_cast<std::size_t>(street.a)].position;
  const Vec3 b = city.nodes[static_cast<std::size_t>(street.b)].position;
  const float hw = city.roadWidth * 0.5f;
  const float pw = city.pavementWidth;
  const float kh = city.kerbHeight;
  // The length runs from node to node, and half a junction square is taken off at each end, one
  // road width in total.
  const float length = street.length - city.roadWidth;  // between the junction squares
  const float half = length * 0.5f;

  // One part for each material. The indices below must match these four slots.
  std::vector<MeshPart> parts(4);
  parts[0].material = c.asphalt;
  parts[1].material = c.marking;
  parts[2].material = c.pavement;
  parts[3].material = c.kerb;
  AppendGroundQuad(parts[0].mesh, Vec3{0.0f}, Vec2{city.roadWidth, length});

  // Markings: a dashed centre line, solid edge lines and a crossing at each end.
  const float crossing = half - 3.0f;
  // Dashes are 3 m long with 5 m gaps. The crossing bars reach in to 4.5 m from the street's end,
  // so starting and stopping at 6 m leaves 1.5 m of bare road before them. With half = 30 the
  // dashes start at -24, -16, -8, 0, 8 and 16.
  for (float z = -half + 6.0f; z + 3.0f <= half - 6.0f; z += 8.0f) {
    AppendGroundQuad(parts[1].mesh, Vec3{0.0f, kMarkingLift, z + 1.5f}, Vec2{0.15f, 3.0f});
  }
  // The edge lines end 5 m short of each junction, half a metre before the crossing bars begin.
  for (float s : {-1.0f, 1.0f}) {
    AppendGroundQuad(parts[1].mesh, Vec3{s * (hw - 0.35f), kMarkingLift, 0.0f},
                     Vec2{0.12f, length - 10.0f});
  }
  AppendCrossing(parts[1].mesh, city, -crossing);
  AppendCrossing(parts[1].mesh, city, crossing);

  // Pavements on both sides, their kerb stones a centimetre proud.
  const float walkLength = length - 2.0f * pw;  // the corners belong to the junctions
  // Across the street the kerb takes the first 0.3 m and the slab the rest. With a pavement 3 m
  // wide the slab is 2.7 m wide, centred 1.65 m from the road's edge, and so spans 0.3 to 3 m.
  for (float s : {-1.0f, 1.0f}) {
    AppendBox(parts[2].mesh, Vec3{s * (hw + 0.3f + (pw - 0.3f) * 0.5f), kh * 0.5f, 0.0f},
              Vec3{pw - 0.3f, kh, walkLength});
    // The kerb runs on past the slab and along the junction's corner slabs. The extra centimetre
    // of height keeps its top from coinciding with theirs.
    AppendBox(parts[3].mesh, Vec3{s * (hw + 0.15f), (kh + 0.01f) * 0.5f, 0.0f},
              Vec3{0.3f, kh + 0.01f, length - 0.6f});
  }

  // The parts are moved into the object, so nothing may be appended to them after this call.
  GameObject* go = MakePartsObject("S" + std::to_string(street.a) + "-" + std::to_string(street.b),
                                   &parent, std::move(parts));
  go->transform().SetLocalPosition(street.center);
  go->transform().SetLocalRotation(platform::LookRotation(glm::normalize(b - a)));
  for (float s : {-1.0f, 1.0f}) {
    // One collider covers kerb and slab together over the full length. It overlaps the junction's
    // corner boxes, so there is no gap where the pavement turns the corner.
    AddStaticBox(*go, Vec3{s * (hw + pw * 0.5f), kh * 0.5f, 0.0f}, Vec3{pw, kh, length});
  }
}

// Draws the junction square and its pavement corners. A corner is kept when at least one of the
// two streets beside it exists.
void BuildIntersection(const CityLayout& city, const CityLayout::Node& node, Transform& parent) {
  const Palette& c = Colours();
  const float hw = city.roadWidth * 0.5f;
  const float pw = city.pavementWidth;
  const float kh = city.kerbHeight;
  auto [col, row] = Cell(city, node.id);
  std::vector<MeshPart> parts(2);
  parts[0].material = c.junction;
  parts[1].material = c.pavement;
  AppendGroundQuad(parts[0].mesh, Vec3{0.0f}, Vec2{city.roadWidth, city.roadWidth});
  std::vector<Vec3> corners;
  for (int sx : {-1, 1}) {
    for (int sz : {-1, 1}) {
      // A step in column is a step along X and a step in row a step along Z. For a node whose
      // streets lead to the next column and the next row, the corner with both signs negative
      // touches neither and is left out, so three corners remain.
      bool alongX = HasStreet(city, node.id, city.NodeAt(col + sx, row));
      bool alongZ = HasStreet(city, node.id, city.NodeAt(col, row + sz));
      if (!alongX && !alongZ) continue;
      Vec3 centre{static_cast<float>(sx) * (hw + pw * 0.5f), kh * 0.5f,
                  static_cast<float>(sz) * (hw + pw * 0.5f)};
      AppendBox(parts[1].mesh, centre, Vec3{pw, kh, pw});
      // The centres are kept because the object that receives the colliders exists only once the
      // mesh parts are finished.
      corners.push_back(centre);
    }
  }
  GameObject* go = MakePartsObject("N" + std::to_string(node.id), &parent, std::move(parts));
  go->transform().SetLocalPosition(node.position);
  for (const Vec3& centre : corners) AddStaticBox(*go, centre, Vec3{pw, kh, pw});
}

// ---------------------------------------------------------------- buildings

/// Windows on one facade: `origin` is the facade's centre, `across` its unit
/// width direction, `out` its outward normal; about a third go to `lit`. A
/// ground-floor facade has wide shop windows and its first row of windows higher up.
void AppendFacadeWindows(Mesh& dark, Mesh& lit, Mesh& shop, const Vec3& origin, const Vec3& across,
                         const Vec3& out, float width, float height, bool groundFloor, int seed) {
  const float bottom = origin.y - height * 0.5f;
  // The panes stand 3 cm in front of the wall, since faces in the wall's own plane would flicker.
  const Vec3 face = origin + out * 0.03f;
  // One metre is left free at each end and the rest is shared out in columns of at least 3.2 m,
  // where there is room for more than one. A width of 20 m gives 18 / 3.2, so 5 columns of 3.6 m
  // with centres from -7.2 to 7.2. A narrow wall still gets one column.
  const int columns = std::max(1, static_cast<int>((width - 2.0f) / 3.2f));
  const float step = (width - 2.0f) / static_cast<float>(columns);
  auto column = [&](int i) { return -width * 0.5f + 1.0f + step * (static_cast<float>(i) + 0.5f); };
  if (groundFloor) {
    for (int i = 0; i < columns; ++i) {
      Vec3 centre = Vec3{face.x, bottom + 1.75f, face.z} + across * column(i);
      AppendFace(shop, centre, across * (step * 0.42f), Vec3{0.0f, 1.1f, 0.0f});
    }
  }
  // The count runs on from row to row, so the lit pattern shifts between floors unless the number
  // of columns is a multiple of ten.
  int n = 0;
  // A row is added while its centre is more than 1.8 m below the top, which keeps windows clear of
  // the cornice. A ground tier 20 m high gets rows at 4.7, 7.9, 11.1, 14.3 and 17.5 m; the next,
  // at 20.7, is too high.
  for (float y = bottom + (groundFloor ? 4.7f : 1.6f); y + 1.0f < bottom + height - 0.8f;
       y += 3.2f) {
    for (int i = 0; i < columns; ++i, ++n) {
      Vec3 centre = Vec3{face.x, y, face.z} + across * column(i);
      // Seven shares no factor with ten, so any ten windows in succession include exactly three
      // lit ones. With seed 0 they are numbers 0, 3 and 6 of each ten. Nothing is random, so a
      // building looks the same each time it is built.
      Mesh& target = ((n * 7 + seed * 13) % 10) < 3 ? lit : dark;
      AppendFace(target, centre, across * 0.7f, Vec3{0.0f, 0.8f, 0.0f});
    }
  }
}

/// A building of one or two tiers (tall ones step back above the street
/// front), each with windows all round, a cornice and a parapet; the collider
/// is the layout's box.
void BuildBuilding(const CityLayout::Building& building, int index, Transform& parent) {
  const Palette& c = Colours();
  const Vec3 size = building.size;
  // The modulo wraps a palette number beyond the last colour back to the start, so the index stays
  // in range.
  const MaterialPtr& facade =
      c.facades[static_cast<std::size_t>(building.palette) % c.facades.size()];
  std::vector<MeshPart> parts(7);
  parts[0].material = facade;
  // Slots 1 and 2 begin with the same material but are filled as separate meshes, because
  // SetCityLightsOn replaces slot 2 alone. Moving that part means changing the index there too.
  parts[1].material = c.windowDark;
  parts[2].material = c.windowDark;  // the windows lit at night (SetCityLightsOn)
  parts[3].material = c.shopWindow;
  parts[4].material = c.roof;
  parts[5].material = c.rooftop;
  // Multiplying by 0.8 darkens the facade colour for the trim but also scales its alpha. The added
  // 0.2 restores an opaque colour: 1 * 0.8 + 0.2 = 1.
  parts[6].material = CachedMaterial(facade->color * 0.8f + Color{0.0f, 0.0f, 0.0f, 0.2f});

  struct Tier {
    Vec3 footprint;  // x and z; y unused
    float from;
    float to;
  };
  std::vector<Tier> tiers;
  // The lower tier takes about 60% of the height, rounded to whole 3.2 m storeys plus 1.3 m, so
  // that the last window row ends up 3 m below its top. For a 30 m building, 18 / 3.2 rounds to 6,
  // giving 20.5 m with the last row at 17.5 m.
  const float lower = 3.2f * std::round(size.y * 0.6f / 3.2f) + 1.3f;
  // The upper tier is set back 3 m on each side. The 16 m limits leave it more than 10 m wide and
  // deep.
  if (size.y > 22.0f && size.x > 16.0f && size.z > 16.0f) {
    tiers.push_back({size, 0.0f, lower});
    tiers.push_back({size - Vec3{6.0f, 0.0f, 6.0f}, lower, size.y});
  } else {
    tiers.push_back({size, 0.0f, size.y});
  }
  // The layout gives the centre of the building's box, so the ground is half a height below the
  // origin.
  const float base = -size.y * 0.5f;  // the ground in the building's frame
  for (std::size_t k = 0; k < tiers.size(); ++k) {
    const Tier& tier = tiers[k];
    const float height = tier.to - tier.from;
    const Vec3 box{tier.footprint.x, height, tier.footprint.z};
    const Vec3 centre{0.0f, base + (tier.from + tier.to) * 0.5f, 0.0f};
    const Vec3 h = box * 0.5f;
    AppendBox(parts[0].mesh, centre, box);
    struct Facade {
      Vec3 out;
      Vec3 across;
      float width;
    };
    // In each entry the width direction is the outward normal turned by the same quarter turn, so
    // the window faces are given the same handedness on all four sides.
    const std::array<Facade, 4> facades = {Facade{platform::kRight, platform::kBack, box.z},
                                           Facade{platform::kLeft, platform::kForward, box.z},
                                           Facade{platform::kForward, platform::kRight, box.x},
                                           Facade{platform::kBack, platform::kLeft, box.x}};
    for (std::size_t f = 0; f < facades.size(); ++f) {
      const Facade& side = facades[f];
      // The normal is horizontal and lies along one axis, so the dot product picks out half the
      // depth or half the width, and the absolute value makes it a distance.
      Vec3 origin = centre + side.out * std::abs(glm::dot(side.out, h));
      // With at most two tiers of four facades, k * 4 + f stays within 0 to 7, so no two facades
      // share a seed. The third facade of building 3's upper tier gets 24 + 4 + 2 = 30.
      AppendFacadeWindows(parts[1].mesh, parts[2].mesh, parts[3].mesh, origin, side.across,
                          side.out, side.width, height, k == 0,
                          index * 8 + static_cast<int>(k * 4 + f));
    }
    // In the trim boxes below, -height cancels the tier's own height, leaving just the number
    // added to it. The cornice is therefore 0.4 m high and sticks out 0.25 m on each side.
    const float top = base + tier.to;
    // The cornice under the roof line and, on the ground tier, the plinth.
    AppendBox(parts[6].mesh, Vec3{0.0f, top - 0.35f, 0.0f}, box + Vec3{0.5f, -height + 0.4f, 0.5f});
    // The plinth is 0.6 m high and stands 6 cm out from the wall. An upper tier rests on a roof
    // and gets none.
    if (k == 0)
      AppendBox(parts[6].mesh, Vec3{0.0f, base + 0.3f, 0.0f},
                box + Vec3{0.12f, -height + 0.6f, 0.12f});
    // The roof sheet lies 2 cm above the wall box to stay visible, and its edges end beneath the
    // parapet.
    AppendGroundQuad(parts[4].mesh, Vec3{0.0f, top + 0.02f, 0.0f},
                     Vec2{box.x - 0.5f, box.z - 0.5f});
    const float parapet = 0.7f;
    // The outer faces are flush with the walls. The pair along X is 0.6 m shorter, the thickness
    // of two walls, so it fits between the other pair without overlapping at the corners.
    for (float s : {-1.0f, 1.0f}) {
      AppendBox(parts[0].mesh, Vec3{s * (h.x - 0.15f), top + parapet * 0.5f, 0.0f},
                Vec3{0.3f, parapet, box.z});
      AppendBox(parts[0].mesh, Vec3{0.0f, top + parapet * 0.5f, s * (h.z - 0.15f)},
                Vec3{box.x - 0.6f, parapet, 0.3f});
    }
  }
  // A plant room on the top roof.
  const Tier& roof = tiers.back();
  // The height cycles through 2.6, 3.2 and 3.8 m, and the side it stands on alternates with the
  // index. At most 30% of the roof in size and shifted by 15% or 12%, the room stays inside the
  // roof's edge.
  const float plant = 2.6f + static_cast<float>(index % 3) * 0.6f;
  AppendBox(parts[5].mesh,
            Vec3{roof.footprint.x * 0.15f * (index % 2 ? 1.0f : -1.0f),
                 base + roof.to + plant * 0.5f, -roof.footprint.z * 0.12f},
            Vec3{std::min(6.0f, roof.footprint.x * 0.3f), plant,
                 std::min(4.5f, roof.footprint.z * 0.3f)});
  GameObject* go = MakePartsObject("B" + std::to_string(index), &parent, std::move(parts));
  go->transform().SetLocalPosition(building.center);
  go->layer = platform::Layers::Building;
  // The collider stops at the layout's height and outline. Parapet, plant room and cornice reach
  // beyond it and are not covered.
  AddStaticBox(*go, Vec3{0.0f}, size);
}

// ---------------------------------------------------------------- trees and lamps

constexpr float kTreeMeshHeight = 5.0f;

/// A tree 5 m tall; trees are this mesh scaled to their height.
MeshPtr TreeMesh(int variant, std::vector<MaterialPtr>& materials) {
  // The material list is an output: it is filled in slot order to go with the returned mesh, and
  // the two must be used together.
  const Palette& c = Colours();
  std::vector<MeshPart> parts(2);
  parts[0].material = c.trunk;
  parts[1].material = c.crowns[static_cast<std::size_t>(variant) % c.crowns.size()];
  parts[0].mesh.Append(*UnitCylinder(),
                       PartMatrix(Vec3{0.0f, 1.3f, 0.0f}, Vec3{0.34f, 2.6f, 0.34f}));
  // Variant 1 carries its upper crown on the other side, so the variants differ in outline as well
  // as in colour.
  const float lean = variant == 1 ? -0.5f : 0.5f;
  parts[1].mesh.Append(*UnitSphere(), PartMatrix(Vec3{0.0f, 3.3f, 0.0f}, Vec3{3.0f, 2.8f, 3.0f}));
  parts[1].mesh.Append(*UnitSphere(),
                       PartMatrix(Vec3{lean, 4.2f, 0.4f * lean}, Vec3{2.1f, 1.9f, 2.1f}));
  return CombineParts(parts, &materials);
}

// False for an empty list, so a city without washes keeps its trees and lamps.
bool NearAWash(const std::vector<WashBay>& washes, const Vec3& p) {
  for (const WashBay& bay : washes) {
    if (KeptClearForWash(bay, p)) return true;
  }
  return false;
}

// The three meshes and their materials are made once and shared by the trees, which differ in
// scale and turn.
void BuildTrees(const CityLayout& city, Transform& parent) {
  std::array<MeshPtr, 3> meshes;
  std::array<std::vector<MaterialPtr>, 3> materials;
  for (int v = 0; v < 3; ++v)
    meshes[static_cast<std::size_t>(v)] = TreeMesh(v, materials[static_cast<std::size_t>(v)]);
  const std::vector<WashBay> washes = WashBays(city);
  // The name uses the layout's index even when trees are skipped, so the numbers may have gaps but
  // T12 is still tree 12 of the layout.
  for (std::size_t i = 0; i < city.trees.size(); ++i) {
    const auto& tree = city.trees[i];
    if (NearAWash(washes, tree.position)) continue;
    std::size_t v = i % meshes.size();
    GameObject* go = MakeMeshObject("T" + std::to_string(i), &parent, meshes[v], materials[v]);
    Transform& t = go->transform();
    // Trees stand on the pavement, so the kerb height is added to the layout's position.
    t.SetLocalPosition(tree.position + Vec3{0.0f, city.kerbHeight, 0.0f});
    // Steps of 47 degrees keep neighbours from facing the same way without random numbers: tree 8
    // is turned by 376 % 360 = 16 degrees.
    t.SetLocalRotation(platform::Euler(0.0f, static_cast<float>((i * 47) % 360), 0.0f));
    // A tree 7.5 m tall gets a scale of 1.5. The collider below is given in the unscaled mesh's
    // measures and matches its trunk part.
    t.SetLocalScale(Vec3{tree.height / kTreeMeshHeight});
    go->layer = platform::Layers::Building;
    auto* trunk = go->AddComponent<platform::CapsuleCollider>();
    trunk->center = Vec3{0.0f, 1.3f, 0.0f};
    trunk->radius = 0.2f;
    trunk->height = 2.6f;
    // This takes the tree's real height in metres, not the height of the shared mesh.
    MakeFallingTree(*go, tree.height);
  }
}

/// A lamp whose arm reaches over the road towards local -X.
MeshPtr LampMesh(std::vector<MaterialPtr>& materials) {
  // Slot 1 must stay the lens under the arm, since SetCityLightsOn exchanges that slot.
  const Palette& c = Colours();
  std::vector<MeshPart> parts(2);
  parts[0].material = c.metal;
  parts[1].material = c.lampOff;
  parts[0].mesh.Append(*UnitCylinder(),
                       PartMatrix(Vec3{0.0f, 3.1f, 0.0f}, Vec3{0.16f, 6.2f, 0.16f}));
  AppendBox(parts[0].mesh, Vec3{-0.7f, 6.15f, 0.0f}, Vec3{1.5f, 0.1f, 0.1f});
  AppendBox(parts[0].mesh, Vec3{-1.35f, 6.05f, 0.0f}, Vec3{0.7f, 0.18f, 0.32f});
  AppendBox(parts[1].mesh, Vec3{-1.35f, 5.94f, 0.0f}, Vec3{0.6f, 0.05f, 0.26f});
  return CombineParts(parts, &materials);
}

/// Where the stops of a street stand in its local frame: along Z and on which side.
struct StopSpot {
  float along;
  float side;
};

// Finds the stops served in either direction and expresses them in the street's a-to-b frame.
std::vector<StopSpot> StopsOn(const CityLayout& city, const CityLayout::Street& street) {
  const Vec3 a = city.nodes[static_cast<std::size_t>(street.a)].position;
  const Vec3 b = city.nodes[static_cast<std::size_t>(street.b)].position;
  const Vec3 dir = glm::normalize(b - a);
  std::vector<StopSpot> spots;
  for (const auto& stop : city.stops) {
    bool same = stop.from == street.a && stop.to == street.b;
    bool reverse = stop.from == street.b && stop.to == street.a;
    if (!same && !reverse) continue;
    // The distance is measured from the middle towards b for both directions. A stop is on the
    // right of its own way, so one for buses going from b to a lies on the street's left and gets
    // side -1.
    spots.push_back({glm::dot(stop.pose.position - street.center, dir), same ? 1.0f : -1.0f});
  }
  return spots;
}

void BuildLamps(const CityLayout& city, Transform& parent) {
  const std::vector<WashBay> washes = WashBays(city);
  std::vector<MaterialPtr> materials;
  MeshPtr mesh = LampMesh(materials);
  const float hw = city.roadWidth * 0.5f;
  // Counts the lamps actually built, so the names have no gaps and every second built lamp gets a
  // light.
  int index = 0;
  for (const auto& street : city.streets) {
    const Vec3 a = city.nodes[static_cast<std::size_t>(street.a)].position;
    const Vec3 b = city.nodes[static_cast<std::size_t>(street.b)].position;
    const Vec3 dir = glm::normalize(b - a);
    const Vec3 right = RightOf(dir);
    const float half = (street.length - city.roadWidth) * 0.5f;
    const std::vector<StopSpot> stops = StopsOn(city, street);
    int k = 0;
    // The places start 15 m after one junction and end at least 10 m before the next. With half =
    // 50 they are -35, -5 and 25, on the right, left and right. Skipped places still advance k, so
    // leaving one out does not change the side of those after it.
    for (float z = -half + 15.0f; z < half - 10.0f; z += kLampSpacing, ++k) {
      const float side = k % 2 == 0 ? 1.0f : -1.0f;
      bool clear = true;
      for (const StopSpot& spot : stops) {
        // A stop rules out lamps on its own side only; the opposite pavement keeps its lamp.
        if (spot.side == side && std::abs(spot.along - z) < kLampClearOfStop) clear = false;
      }
      if (!clear || NearAWash(washes, street.center + dir * z + right * (side * hw))) continue;
      GameObject* lamp = MakeMeshObject("L" + std::to_string(index), &parent, mesh, materials);
      lamp->layer = platform::Layers::Building;
      Transform& t = lamp->transform();
      t.SetLocalPosition(street.center + dir * z + right * (side * (hw + 0.45f)) +
                         Vec3{0.0f, city.kerbHeight, 0.0f});
      // The arm reaches towards the road: the lamp's -X points back across the street.
      t.SetLocalRotation(platform::LookRotation(side > 0.0f ? dir : -dir));
      auto* pole = lamp->AddComponent<platform::CapsuleCollider>();
      pole->center = Vec3{0.0f, 3.1f, 0.0f};
      pole->radius = 0.12f;
      pole->height = 6.2f;
      // The others change just their material when switched on, which halves the number of point
      // lights. The light starts disabled to suit the day look, and its name is what
      // SetCityLightsOn searches for.
      if (index % 2 == 0) {
        GameObject* glow = platform::CreateGameObject("Light", &t);
        glow->transform().SetLocalPosition(Vec3{-1.35f, 5.7f, 0.0f});
        auto* light = glow->AddComponent<platform::Light>();
        light->type = platform::Light::Type::Point;
        light->color = Hex(0xffd9a0);
        light->intensity = 1.4f;
        light->range = 18.0f;
        light->SetEnabled(false);
      }
      ++index;
    }
  }
}

// ---------------------------------------------------------------- stops

void BuildShelter(const CityLayout::Stop& stop, Transform& parent) {
  const Palette& c = Colours();
  GameObject* shelter = platform::CreateGameObject("Shelter", &parent);
  shelter->layer = platform::Layers::Building;
  Transform& t = shelter->transform();
  // The layout's shelter pose is in city coordinates, so it is set as a world pose although the
  // parent is the stop itself.
  t.SetPositionAndRotation(stop.shelter.position, stop.shelter.rotation);
  // Local +Z faces the road; the back wall stands at the back of the pavement.
  std::vector<MeshPart> parts(4);
  parts[0].material = c.shelterFrame;
  parts[1].material = c.shelterGlass;
  parts[2].material = c.bench;
  parts[3].material = c.signWhite;
  for (float x : {-1.95f, 1.95f}) {
    for (float z : {-0.45f, 0.55f})
      AppendBox(parts[0].mesh, Vec3{x, 1.25f, z}, Vec3{0.08f, 2.5f, 0.08f});
  }
  AppendBox(parts[0].mesh, Vec3{0.0f, 2.55f, 0.1f}, Vec3{4.3f, 0.12f, 1.5f});
  AppendBox(parts[1].mesh, Vec3{0.0f, 1.35f, -0.45f}, Vec3{3.8f, 2.0f, 0.03f});
  for (float x : {-1.95f, 1.95f})
    AppendBox(parts[1].mesh, Vec3{x, 1.35f, 0.05f}, Vec3{0.03f, 2.0f, 0.9f});
  AppendBox(parts[2].mesh, Vec3{0.0f, 0.45f, -0.2f}, Vec3{2.8f, 0.06f, 0.4f});
  for (float x : {-1.2f, 1.2f})
    AppendBox(parts[0].mesh, Vec3{x, 0.22f, -0.2f}, Vec3{0.06f, 0.44f, 0.3f});
  AppendBox(parts[3].mesh, Vec3{0.0f, 2.9f, 0.65f}, Vec3{2.8f, 0.5f, 0.06f});
  GameObject* body = MakePartsObject("Frame", &t, std::move(parts));
  body->layer = platform::Layers::Building;
  // This collider covers the back wall alone, so the side towards the road stays open for people
  // to stand under the roof.
  AddStaticBox(*shelter, Vec3{0.0f, 1.3f, -0.45f}, Vec3{4.0f, 2.6f, 0.2f});

  // The board's origin is 1 cm in front of the white panel, whose face is at 0.68, so the text is
  // not buried in it.
  GameObject* board = platform::CreateGameObject("NameBoard", &t);
  board->transform().SetLocalPosition(Vec3{0.0f, 2.9f, 0.69f});
  // A text reads along its own +Z, so the board's text turns to face the road.
  MakeLabel("Text", &board->transform(), Vec3{0.0f}, stop.name, Hex(0x1d3557), 0.26f,
            platform::Euler(0.0f, 180.0f, 0.0f));
}

void BuildSign(const CityLayout& city, const CityLayout::Stop& stop, Transform& parent) {
  const Palette& c = Colours();
  const Vec3 dir = stop.pose.rotation * platform::kForward;
  const Vec3 right = RightOf(dir);
  // The stop's pose is taken to be in the middle of the lane beside the centre line. For a road 8
  // m wide with 3.5 m lanes the kerb is then 4 - 1.75 = 2.25 m to its right.
  const float toKerb = city.roadWidth * 0.5f - city.laneWidth * 0.5f;
  GameObject* sign = platform::CreateGameObject("Sign", &parent);
  sign->layer = platform::Layers::Building;
  Transform& t = sign->transform();
  // The pole stands 0.45 m behind the kerb's edge and 5 m before the stopping point, on top of the
  // pavement. Like the shelter, it is placed in world coordinates.
  t.SetPositionAndRotation(stop.pose.position + right * (toKerb + 0.45f) - dir * 5.0f +
                               Vec3{0.0f, city.kerbHeight, 0.0f},
                           stop.pose.rotation);
  std::vector<MeshPart> parts(2);
  parts[0].material = c.metal;
  parts[1].material = c.yellow;
  parts[0].mesh.Append(*UnitCylinder(), PartMatrix(Vec3{0.0f, 1.4f, 0.0f}, Vec3{0.1f, 2.8f, 0.1f}));
  // A flat cylinder lies like a coin; a quarter turn about X stands it on edge, facing along the
  // street.
  parts[1].mesh.Append(*UnitCylinder(), PartMatrix(Vec3{0.0f, 2.75f, 0.0f}, Vec3{0.7f, 0.05f, 0.7f},
                                                   platform::Euler(90.0f, 0.0f, 0.0f)));
  MakePartsObject("Pole", &t, std::move(parts));
  auto* pole = sign->AddComponent<platform::CapsuleCollider>();
  pole->center = Vec3{0.0f, 1.4f, 0.0f};
  pole->radius = 0.08f;
  pole->height = 2.8f;
  // "BUS" on the disc and the stop's name on a plate below, read by the
  // drivers coming up to the stop (looking along +Z).
  MakeLabel("Bus", &t, Vec3{0.0f, 2.75f, -0.04f}, "BUS", Hex(0x1d3557), 0.14f);
  GameObject* plate = platform::CreateGameObject("Plate", &t);
  plate->transform().SetLocalPosition(Vec3{0.0f, 2.15f, 0.0f});
  MakeBox("Board", &plate->transform(), Vec3{0.0f}, Vec3{1.1f, 0.32f, 0.04f}, c.signWhite);
  // The board is 4 cm thick, so its near face is at -0.02 and the text sits 1 cm in front of it.
  MakeLabel("Text", &plate->transform(), Vec3{0.0f, 0.0f, -0.03f}, stop.name, Hex(0x1d3557), 0.1f);
}

void BuildKerbMarker(const CityLayout& city, Transform& stopRoot) {
  const Palette& c = Colours();
  const float toKerb = city.roadWidth * 0.5f - city.laneWidth * 0.5f;
  const float kh = city.kerbHeight;
  // Half the bay's length; the painted bay is 18 m long, centred on the stop.
  const float bay = 9.0f;
  // Built in the stop's own frame: +Z the way the bus drives, +X the kerb.
  Mesh paint;
  // The box wraps the kerb stone and is 1 cm larger at the top and on both sides, so the yellow
  // shows instead of the stone's own colour.
  AppendBox(paint, Vec3{toKerb + 0.15f, (kh + 0.02f) * 0.5f, 0.0f},
            Vec3{0.32f, kh + 0.02f, bay * 2.0f});
  // The long line runs 0.1 m inside the lane's edge by the centre line. Two cross lines join it to
  // the kerb, which closes the fourth side.
  const float inner = -city.laneWidth * 0.5f + 0.1f;
  AppendGroundQuad(paint, Vec3{inner, kBayLift, 0.0f}, Vec2{0.15f, bay * 2.0f});
  for (float z : {-bay, bay}) {
    AppendGroundQuad(paint, Vec3{(inner + toKerb) * 0.5f, kBayLift, z},
                     Vec2{toKerb - inner, 0.15f});
  }
  // The mesh was filled piece by piece, so its bounds are worked out here, before it is handed
  // over for drawing.
  paint.RecalculateBounds();
  GameObject* marker =
      MakeMeshObject("KerbMarker", &stopRoot, std::make_shared<Mesh>(std::move(paint)), {c.yellow});
  // "BUS STOP" painted in the lane, read by the driver coming up to the bay.
  MakeLabel("Lettering", &marker->transform(), Vec3{0.0f, kBayLift, -bay - 4.0f}, "BUS STOP",
            c.yellow->color, 0.8f, platform::Euler(90.0f, 0.0f, 0.0f));
}

void BuildStop(const CityLayout& city, const CityLayout::Stop& stop, Transform& parent) {
  GameObject* root = platform::CreateGameObject(stop.name, &parent);
  Transform& t = root->transform();
  // The root must have its pose before BuildKerbMarker runs, because the paint is placed in the
  // stop's local frame. Standing points, shelter and sign use world poses.
  t.SetPositionAndRotation(stop.pose.position, stop.pose.rotation);
  GameObject* points = platform::CreateGameObject("StandingPoints", &t);
  // The points keep the layout's order, and P{i} carries both where a passenger stands and which
  // way they face.
  for (std::size_t i = 0; i < stop.standingPoints.size(); ++i) {
    GameObject* p = platform::CreateGameObject("P" + std::to_string(i), &points->transform());
    p->transform().SetPositionAndRotation(stop.standingPoints[i].position,
                                          stop.standingPoints[i].rotation);
  }
  BuildShelter(stop, t);
  BuildSign(city, stop, t);
  BuildKerbMarker(city, t);
}

// ---------------------------------------------------------------- walkers

void BuildWalkers(const CityLayout& city, Transform& parent) {
  for (std::size_t i = 0; i < city.walkers.size(); ++i) {
    const auto& loop = city.walkers[i];
    // The first point is read below without another check, so an empty loop has to be skipped
    // here.
    if (loop.points.empty()) continue;
    const std::string name = "W" + std::to_string(i);
    // The route is a sibling of the figure, not its child. Waypoints under the figure would move
    // along with it and never be reached.
    GameObject* route = platform::CreateGameObject(name + " Route", &parent);
    std::vector<platform::Ref<Transform>> waypoints;
    for (std::size_t k = 0; k < loop.points.size(); ++k) {
      GameObject* p = platform::CreateGameObject("P" + std::to_string(k), &route->transform());
      p->transform().SetPosition(loop.points[k]);
      waypoints.emplace_back(&p->transform());
    }
    FigureOptions options;
    options.ragdoll = true;
    GameObject* figure =
        BuildFigure(name, &parent, FigureLookFor(static_cast<int>(i) + 20), options);
    figure->tag = "Passenger";
    // Start part of the way along the loop, so the walkers of a street do not march in step.
    const std::size_t next = loop.points.size() > 1 ? 1 : 0;
    // The share of the first leg cycles through 0.2, 0.35, 0.5, 0.65 and 0.8; walker 7 starts
    // halfway.
    const float part = 0.2f + 0.15f * static_cast<float>(i % 5);
    const Vec3 from = loop.points[0];
    const Vec3 to = loop.points[next];
    Vec3 heading = to - from;
    heading.y = 0.0f;
    figure->transform().SetPosition(platform::Lerp(from, to, part));
    if (glm::length(heading) > 1e-3f) {
      figure->transform().SetRotation(platform::LookRotation(glm::normalize(heading)));
    }
    auto* walker = figure->AddComponent<Passengers>();
    walker->targetWaypoints = std::move(waypoints);
    // The walker already stands between the first two points, so it heads for the second instead
    // of turning back to the first.
    walker->currentWaypointIndex = static_cast<int>(next);
    // Four speeds from 1.4 to 1.7 against five starting places mean the pairing repeats only after
    // 20 walkers.
    walker->movementSpeed = 1.4f + 0.1f * static_cast<float>(i % 4);
  }
}

// ---------------------------------------------------------------- traffic

/// A small car 4.4 m long, origin on the ground under its middle, facing +Z:
/// paint (slot 0), glass, tyres, head lamps, tail lamps.
MeshPtr CarMesh() {
  // Built on the first call and shared by the cars. The parts are given no materials, because each
  // car brings its own list in DressTrafficCar.
  static const MeshPtr mesh = [] {
    std::vector<MeshPart> parts(5);
    AppendBox(parts[0].mesh, Vec3{0.0f, 0.7f, 0.0f}, Vec3{1.8f, 0.58f, 4.3f});
    AppendBox(parts[0].mesh, Vec3{0.0f, 1.2f, -0.25f}, Vec3{1.6f, 0.46f, 2.2f});
    // The glass is slightly wider and longer than the cabin but lower, so it shows as a band of
    // windows with paint above and below.
    AppendBox(parts[1].mesh, Vec3{0.0f, 1.2f, -0.25f}, Vec3{1.62f, 0.34f, 2.23f});
    for (float x : {-0.8f, 0.8f}) {
      for (float z : {-1.35f, 1.35f}) {
        // The cylinder is turned to lie along X as an axle would, and its centre height of 0.34 is
        // half the 0.68 diameter, so the tyre just touches the ground.
        parts[2].mesh.Append(*UnitCylinder(),
                             PartMatrix(Vec3{x, 0.34f, z}, Vec3{0.68f, 0.3f, 0.68f},
                                        platform::Euler(0.0f, 0.0f, 90.0f)));
      }
    }
    for (float x : {-0.62f, 0.62f}) {
      AppendBox(parts[3].mesh, Vec3{x, 0.8f, 2.16f}, Vec3{0.38f, 0.14f, 0.02f});
      AppendBox(parts[4].mesh, Vec3{x, 0.82f, -2.16f}, Vec3{0.36f, 0.14f, 0.02f});
    }
    return CombineParts(parts, nullptr);
  }();
  return mesh;
}

const std::array<unsigned, 9> kCarPaints = {0xc0392b, 0x2e86c1, 0xf4f6f7, 0x1c2833, 0xf1c40f,
                                            0x27ae60, 0x95a5a6, 0x6a3d9a, 0xe67e22};

// Gives a new traffic car its looks. A car without a "Body" child is left as it is.
void DressTrafficCar(GameObject& car) {
  Transform* body = car.transform().Find("Body");
  if (!body) return;
  // The colour follows from the car's name, so within one run the same name gets the same paint.
  // The modulo allows colours to be added to the list freely.
  const std::size_t paint = std::hash<std::string>{}(car.name) % kCarPaints.size();
  // The order must match the parts of CarMesh: paint, glass, tyres, head lamps, tail lamps.
  std::vector<MaterialPtr> materials = {
      CachedMaterial(Hex(kCarPaints[paint])), CachedMaterial(Hex(0x22303d)),
      CachedMaterial(Hex(0x1b1b1b)), CachedMaterial(Hex(0xfff3c4), platform::ShaderKind::Emissive),
      CachedMaterial(Hex(0xb01c1c), platform::ShaderKind::Emissive)};
  body->gameObject().AddComponent<platform::MeshFilter>()->mesh = CarMesh();
  body->gameObject().AddComponent<platform::MeshRenderer>()->SetSharedMaterials(
      std::move(materials));
}

// ---------------------------------------------------------------- look

void SetDayLook(Transform& root) {
  GameObject* sun = platform::CreateGameObject("Sun", &root);
  sun->transform().SetLocalRotation(platform::Euler(48.0f, -35.0f, 0.0f));
  auto* light = sun->AddComponent<platform::Light>();
  light->type = platform::Light::Type::Directional;
  light->color = Hex(0xfff4e0);
  light->intensity = 1.15f;
  light->shadows = platform::Light::Shadows::Soft;
  // The sky gets a material of its own instead of a cached one, because its extra colours are set
  // on it below.
  auto sky = MakeMaterial("Day Sky", Hex(0x9ccbee), platform::ShaderKind::Sky);
  sky->SetColor("_Tint", Hex(0x9ccbee));
  // The haze at the horizon and below it matches the fog, so the far grass melts into it.
  sky->SetColor("_HorizonColor", Hex(0xc4dcee));
  sky->SetColor("_GroundColor", Hex(0xc4dcee));
  platform::RenderSettings::skybox = sky;
  platform::RenderSettings::ambientLight = Color{0.56f, 0.6f, 0.66f, 1.0f};
  platform::RenderSettings::ambientIntensity = 1.0f;
  platform::RenderSettings::fog = true;
  platform::RenderSettings::fogMode = platform::RenderSettings::FogMode::Linear;
  platform::RenderSettings::fogColor = Hex(0xc4dcee);
  // Linear fog leaves things clear up to 160 m, half hidden at 360 m and fully hidden from 560 m
  // on.
  platform::RenderSettings::fogStartDistance = 160.0f;
  platform::RenderSettings::fogEndDistance = 560.0f;
  platform::RenderSettings::sun = light;
}

// Turns the layout's streets into the global road graph by way of its JSON form, so the graph goes
// through the same parser and checks as one read from text.
void SetRoadGraph(const CityLayout& city, Transform& root) {
  std::string error;
  auto graph = platform::RoadGraph::FromJson(city.RoadGraphJson().dump(), &error);
  // Thrown before the global graph is touched, so a broken layout leaves the earlier one in place.
  if (!graph) throw DataError("data/city.json: the road graph is broken: " + error);
  platform::RoadGraph::current = std::move(*graph);
  platform::CreateGameObject("RoadGraph", &root);
}

Transform* Child(GameObject& root, const char* name) {
  return &platform::CreateGameObject(name, &root.transform())->transform();
}

}  // namespace

GameObject* BuildCityEnvironment(const CityLayout& city, const CityOptions& options) {
  platform::Engine& engine = platform::Engine::Get();
  // Everything from here to EndBuild is one build; new builders belong between the two calls.
  engine.BeginBuild();
  GameObject* root = platform::CreateGameObject("City");
  Transform& t = root->transform();
  SetRoadGraph(city, t);
  BuildGround(city, t);
  Transform* streets = Child(*root, "Streets");
  for (const auto& street : city.streets) BuildStreet(city, street, *streets);
  Transform* junctions = Child(*root, "Intersections");
  for (const auto& node : city.nodes) BuildIntersection(city, node, *junctions);
  Transform* buildings = Child(*root, "Buildings");
  // The index names the building and also seeds its window pattern and plant room, so reordering
  // the layout's list changes how buildings look.
  for (std::size_t i = 0; i < city.buildings.size(); ++i) {
    BuildBuilding(city.buildings[i], static_cast<int>(i), *buildings);
  }
  Transform* trees = Child(*root, "Trees");
  BuildTrees(city, *trees);
  // Small devices drive the same streets without the trees, the city's largest decoration.
  root->AddComponent<optimisation>()->ExtraThings = {&trees->gameObject()};
  BuildLamps(city, *Child(*root, "Lamps"));
  Transform* stops = Child(*root, "Stops");
  for (const auto& stop : city.stops) BuildStop(city, stop, *stops);
  Transform* walkers = Child(*root, "Walkers");
  // The group exists even when walkers are switched off, so its path can still be looked up and is
  // merely empty.
  if (options.walkers) BuildWalkers(city, *walkers);
  Transform* pedestrians = Child(*root, "Pedestrians");
  // The bus runs into a person, not into the limbs that ride on them: held
  // limbs weigh infinitely much and would stop a bus dead, and fallen ones are
  // left where they lie.
  platform::Physics::IgnoreLayerCollision(platform::Layers::Player, platform::Layers::Ragdoll);
  // A negative number asks for a count suited to the device's memory; zero is taken literally and
  // gives an empty city.
  const int people = options.pedestrians >= 0 ? options.pedestrians
                                              : PedestrianCount(platform::Device::SystemMemoryMB());
  BuildPedestrians(city, *pedestrians, people);

  GameObject* traffic = platform::CreateGameObject("Traffic", &t);
  auto* system = traffic->AddComponent<platform::TrafficSystem>();
  system->carCount = options.trafficCars;
  // The city's limit can lower the system's own cruising speed but never raise it.
  system->cruiseSpeed = std::min(system->cruiseSpeed, city.speedLimit);
  system->onCarCreated = DressTrafficCar;

  SetDayLook(t);
  engine.EndBuild();
  return root;
}

// Switches an already built city between day and night looks. A missing group is passed over, and
// calling it twice with the same value changes nothing.
void SetCityLightsOn(bool on) {
  const Palette& c = Colours();
  if (GameObject* lamps = platform::FindObject("City/Lamps", true)) {
    for (Transform* lamp : lamps->transform().children()) {
      if (auto* r = lamp->gameObject().GetComponent<platform::MeshRenderer>()) {
        // The list is copied, one entry exchanged and the list set again. Changing the shared
        // material instead would affect everything else that uses it.
        std::vector<MaterialPtr> materials = r->sharedMaterials();
        if (materials.size() > 1) materials[1] = on ? c.lampOn : c.lampOff;
        r->SetSharedMaterials(std::move(materials));
      }
      // Lamps built without a light have no such child and are finished after the material swap.
      if (Transform* glow = lamp->Find("Light")) {
        if (auto* light = glow->gameObject().GetComponent<platform::Light>()) light->SetEnabled(on);
      }
    }
  }
  if (GameObject* buildings = platform::FindObject("City/Buildings", true)) {
    for (Transform* building : buildings->transform().children()) {
      if (auto* r = building->gameObject().GetComponent<platform::MeshRenderer>()) {
        std::vector<MaterialPtr> materials = r->sharedMaterials();
        // Slot 2 holds the third of the windows that BuildBuilding set apart; the size check skips
        // a renderer with fewer slots.
        if (materials.size() > 2) materials[2] = on ? c.windowLit : c.windowDark;
        r->SetSharedMaterials(std::move(materials));
      }
    }
  }
}

// Registering builds nothing yet. The city is built with default options when the catalog runs the
// function.
void RegisterCityEnvironment() {
  platform::SceneCatalog::Register(kCityEnvironment,
                                   [](platform::Scene&) { BuildCityEnvironment(); });
}

}  // namespace game::scenes
