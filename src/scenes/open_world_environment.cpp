/*
 * Builds the land round the career's city: outer roads and their junctions, the industrial quarter
 * and the countryside. BuildOpenWorldEnvironment first has the city built, which sets the current
 * road graph, then adds the outer roads to that graph and creates the visible objects under one
 * root. Most positions are derived from named junctions of the layout, so moving a junction
 * carries its surroundings along. The helpers look junctions up without a null check and need a
 * layout that holds them.
 */
#include "scenes/open_world_environment.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/present/mesh.h"
#include "platform/vehicle/road_graph.h"
#include "scenes/city_environment.h"
#include "scenes/game_scenes.h"
#include "scenes/open_world_works.h"
#include "scenes/scene_kit.h"
#include "scenes/village_bunting.h"

namespace game::scenes {

using platform::GameObject;
using platform::Transform;
using platform::Vec2;
using platform::Vec3;

namespace {

// Flat surfaces are stacked by height so that overlapping ones do not flicker: fields at 0.004,
// yard and verges at 0.006, asphalt at 0.012 and paint at 0.02. A new surface needs a height of
// its own in this order.
constexpr float kRoadLift = 0.012f;
constexpr float kMarkingLift = 0.02f;
/// The open world keeps more cars on its longer roads than the career's city.
constexpr int kOpenWorldCars = 20;

Transform* Group(const char* name, Transform* parent) {
  return &platform::CreateGameObject(name, parent)->transform();
}

void AddStaticBox(GameObject& go, const Vec3& centre, const Vec3& size) {
  auto* box = go.AddComponent<platform::BoxCollider>();
  box->center = centre;
  box->size = size;
}

/// A solid block standing on the ground (layer Building), as the city's buildings are.
GameObject* Block(const std::string& name, Transform* parent, const Vec3& centre, const Vec3& size,
                  unsigned colour) {
  // The height given in `centre` is ignored: half the block's own height takes its place, so its
  // foot rests on y 0. A 10 m hall is centred at y 5.
  GameObject* go = MakeBox(name, parent, Vec3{centre.x, size.y * 0.5f, centre.z}, size,
                           CachedMaterial(Hex(colour)), Collide::Solid);
  go->layer = platform::Layers::Building;
  return go;
}

// The road is modelled along its own z axis round the origin, then moved to the midpoint of its
// junctions and turned to face from a to b. Both ids must be in the layout.
void BuildRoad(const OpenWorldLayout& world, const OpenWorldLayout::Road& road, Transform* parent) {
  const Vec3 a = world.FindId(road.a)->position;
  const Vec3 b = world.FindId(road.b)->position;
  const Vec3 direction = glm::normalize(b - a);
  const float half = world.roadWidth * 0.5f;
  // Between the junction squares at either end.
  const float length = glm::length(b - a) - world.roadWidth;
  std::vector<MeshPart> parts(3);
  parts[0].material = CachedMaterial(Hex(road.kind == "country" ? 0x45484d : 0x3b3e44));
  parts[1].material = CachedMaterial(Hex(0xf2f2ee));
  parts[2].material = CachedMaterial(Hex(road.kind == "country" ? 0x8a7a55 : 0x9a9a94));
  AppendGroundQuad(parts[0].mesh, Vec3{0.0f, kRoadLift, 0.0f}, Vec2{world.roadWidth, length});
  // Dashes are 3 m long with 6 m gaps, and stay at least 4 m from either end. A 40 m length gets
  // four, starting at z -16, -7, 2 and 11.
  for (float z = -length * 0.5f + 4.0f; z + 3.0f <= length * 0.5f - 4.0f; z += 9.0f) {
    AppendGroundQuad(parts[1].mesh, Vec3{0.0f, kMarkingLift, z + 1.5f}, Vec2{0.15f, 3.0f});
  }
  // The edge line runs 0.35 m inside the asphalt. The verge is 2 m wide and centred 1 m outside,
  // so it meets the road's edge without a gap.
  for (float side : {-1.0f, 1.0f}) {
    AppendGroundQuad(parts[1].mesh, Vec3{side * (half - 0.35f), kMarkingLift, 0.0f},
                     Vec2{0.12f, length});
    // A gravel verge, level with the road: a bus that runs wide is not thrown by a kerb.
    AppendGroundQuad(parts[2].mesh, Vec3{side * (half + 1.0f), kRoadLift * 0.5f, 0.0f},
                     Vec2{2.0f, length});
  }
  const std::string name = "R" + world.FindId(road.a)->name + "-" + world.FindId(road.b)->name;
  GameObject* go = MakePartsObject(name, parent, std::move(parts));
  go->transform().SetLocalPosition((a + b) * 0.5f);
  go->transform().SetLocalRotation(platform::LookRotation(direction));
}

// Fills the gap that BuildRoad leaves between road ends, without markings.
void BuildJunction(const OpenWorldLayout& world, const OpenWorldLayout::Node& node,
                   Transform* parent) {
  platform::Mesh square;
  AppendGroundQuad(square, Vec3{0.0f, kRoadLift, 0.0f}, Vec2{world.roadWidth, world.roadWidth});
  square.RecalculateBounds();
  GameObject* go = MakeMeshObject(node.name, parent, std::make_shared<platform::Mesh>(square),
                                  {CachedMaterial(Hex(0x383b41))});
  go->transform().SetLocalPosition(node.position);
}

/// The depot hall facing its yard road, the yard with its bays, and the warehouses.
void BuildIndustry(const OpenWorldLayout& world, Transform* parent) {
  Transform* industry = Group("Industry", parent);
  const Vec3 north = world.Find("DepotNorth")->position;
  const Vec3 south = world.Find("DepotSouth")->position;
  const Vec3 works = world.Find("Works")->position;
  const Vec3 worksSouth = world.Find("WorksSouth")->position;
  const float yardX = north.x;

  // The yard: concrete between the ring and the works road, bays painted along the
  // yard road's west kerb in front of the hall.
  std::vector<MeshPart> yardParts(2);
  yardParts[0].material = CachedMaterial(Hex(0x8f9092));
  yardParts[1].material = CachedMaterial(Hex(0xf2c230));
  // The yard stops 8 m short of both junction centres. With the default layout it runs from z 47
  // down to z -112.
  const float top = north.z - 8.0f;
  const float bottom = south.z + 8.0f;
  AppendGroundQuad(yardParts[0].mesh, Vec3{yardX - 28.0f, 0.006f, (top + bottom) * 0.5f},
                   Vec2{44.0f, top - bottom});
  // The west edge of the yard road, from which the bay lines run 4 m towards the hall.
  const float bayEdge = yardX - world.roadWidth * 0.5f;
  // One line every 16 m, kept clear of the yard's ends. In the default layout that makes nine,
  // from z 35 down to z -93.
  for (float z = top - 12.0f; z >= bottom + 6.0f; z -= 16.0f) {
    AppendGroundQuad(yardParts[1].mesh, Vec3{bayEdge - 2.0f, kMarkingLift, z}, Vec2{4.0f, 0.2f});
  }
  // Closes the bays at the back, and is 12 m shorter than the yard so that it ends 6 m inside it
  // at both ends.
  AppendGroundQuad(yardParts[1].mesh, Vec3{bayEdge - 4.0f, kMarkingLift, (top + bottom) * 0.5f},
                   Vec2{0.2f, top - bottom - 12.0f});
  MakePartsObject("Yard", industry, std::move(yardParts));

  // The hall is 26 m deep, so its front is 13 m east of this centre. The sign's offset of 13.1 m
  // keeps it just proud of the wall; change the two together.
  const Vec3 hall{yardX - 37.0f, 0.0f, (top + bottom) * 0.5f};
  Block("Depot", industry, hall, Vec3{26.0f, 10.0f, 120.0f}, 0x7d8fa3);
  // The sign on the hall's front, read from the yard road.
  MakeLabel("DepotSign", industry, hall + Vec3{13.1f, 7.0f, 0.0f}, "DEPOT", Hex(0xffffff), 1.0f,
            platform::Euler(0.0f, -90.0f, 0.0f));

  // Spaced 55 m apart and 44 m long, the warehouses leave 11 m between them. They rise from 12 m
  // to 15 m and 18 m.
  for (int i = 0; i < 3; ++i) {
    const float z = works.z - 30.0f - 55.0f * static_cast<float>(i);
    Block("Warehouse" + std::to_string(i), industry, Vec3{works.x + 38.0f, 0.0f, z},
          Vec3{40.0f, 12.0f + 3.0f * static_cast<float>(i), 44.0f}, i % 2 ? 0xa7886a : 0x9ba3a9);
  }
  // A chimney on the works, seen from the ring.
  MakeCylinder("Chimney", industry, Vec3{worksSouth.x + 30.0f, 18.0f, worksSouth.z + 12.0f}, 2.0f,
               36.0f, CachedMaterial(Hex(0x8c4a3a)), Collide::Solid);
  BuildWorksLife(world, industry);
}

/// Fields, a farm at the farm gate, a village at the end of the long bend, trees by the road.
void BuildCountry(const OpenWorldLayout& world, Transform* parent) {
  Transform* country = Group("Country", parent);
  const Vec3 c1 = world.Find("Country1")->position;
  const Vec3 c2 = world.Find("Country2")->position;
  const Vec3 c3 = world.Find("Country3")->position;
  const Vec3 c4 = world.Find("Country4")->position;
  const unsigned fieldColours[] = {0xc9b45a, 0x9db35a, 0xb08a4e, 0xa9c063};
  // Fields have fixed world positions, unlike the farm and village, which follow the country
  // junctions. Check them against the road whenever one of those junctions moves.
  const Vec3 fields[] = {{-430.0f, 0.0f, 20.0f},
                         {-470.0f, 0.0f, 120.0f},
                         {-640.0f, 0.0f, 40.0f},
                         {-380.0f, 0.0f, -170.0f}};
  int index = 0;
  for (const Vec3& centre : fields) {
    platform::Mesh field;
    AppendGroundQuad(field, Vec3{0.0f, 0.004f, 0.0f}, Vec2{70.0f, 60.0f});
    field.RecalculateBounds();
    GameObject* go = MakeMeshObject("Field" + std::to_string(index), country,
                                    std::make_shared<platform::Mesh>(field),
                                    {CachedMaterial(Hex(fieldColours[index % 4]))});
    go->transform().SetLocalPosition(centre);
    ++index;
  }
  // The farm gate is on the road from Country2 to Country3; the farm stands west of it.
  const Vec3 gate = c2 + glm::normalize(c3 - c2) * 90.0f;
  Block("Farm", country, gate + Vec3{-32.0f, 0.0f, 6.0f}, Vec3{14.0f, 7.0f, 10.0f}, 0xe8dcc2);
  Block("Barn", country, gate + Vec3{-36.0f, 0.0f, -22.0f}, Vec3{16.0f, 9.0f, 20.0f}, 0x9c3b2e);
  Transform* village = Group("Village", country);
  const Vec3 stop = c3 + glm::normalize(c4 - c3) * 100.0f;
  for (int i = 0; i < 5; ++i) {
    const float along = -30.0f + 15.0f * static_cast<float>(i);
    Block("House" + std::to_string(i), village,
          stop + Vec3{along, 0.0f, 22.0f + 4.0f * static_cast<float>(i % 2)},
          Vec3{9.0f, 6.0f + static_cast<float>(i % 3), 8.0f}, i % 2 ? 0xd9c18f : 0xc9735a);
  }
  // Bunting on poles along the village's side of the street, just off the pavement.
  const Vec3 street = glm::normalize(c4 - c3);
  // The street's direction turned a quarter in the ground plane. The poles start 2.5 m beyond the
  // asphalt on this side, half a metre clear of the 2 m verge.
  const Vec3 houseSide{-street.z, 0.0f, street.x};
  BuildVillageBunting(village, stop - street * 30.0f + houseSide * (world.roadWidth * 0.5f + 2.5f),
                      street, 4, 20.0f);
  Transform* trees = Group("Trees", country);
  // Only the material of this part is used; its mesh stays empty. All the crowns share it.
  const MeshPart crown{{}, CachedMaterial(Hex(0x4f8a3c))};
  int tree = 0;
  for (const auto& [from, to] : {std::pair{c1, c2}, std::pair{c2, c3}, std::pair{c3, c4}}) {
    const Vec3 direction = glm::normalize(to - from);
    const Vec3 right = RightOf(direction);
    // Trees start 25 m past a junction, follow every 30 m and stop 20 m before the next. From
    // Country1 to Country2, about 139 m, that gives four, at 25, 55, 85 and 115 m.
    for (float t = 25.0f; t < glm::length(to - from) - 20.0f; t += 30.0f) {
      // The counter runs on across the three stretches, so sides keep alternating: T0 left, T1
      // right. It is raised only when the name is made below, so side and name use the same
      // number.
      const float side = tree % 2 ? 1.0f : -1.0f;
      const Vec3 at = from + direction * t + right * (side * 13.0f);
      GameObject* go = platform::CreateGameObject("T" + std::to_string(tree++), trees);
      go->transform().SetLocalPosition(at);
      go->layer = platform::Layers::Building;
      MakeCylinder("Trunk", &go->transform(), Vec3{0.0f, 1.4f, 0.0f}, 0.25f, 2.8f,
                   CachedMaterial(Hex(0x6b4a2f)), Collide::Solid);
      MakeSphere("Crown", &go->transform(), Vec3{0.0f, 4.0f, 0.0f}, Vec3{4.0f, 3.6f, 4.0f},
                 crown.material);
    }
  }
}

}  // namespace

GameObject* BuildOpenWorldEnvironment(const OpenWorldLayout& world) {
  CityOptions options;
  options.trafficCars = kOpenWorldCars;
  // Must come before AddOuterRoads: the exits join onto city junctions that have to be in the
  // graph already.
  BuildCityEnvironment(*world.city, options);
  // The city has set its own streets as the road graph; the outer roads join them.
  world.AddOuterRoads(platform::RoadGraph::current);

  platform::Engine& engine = platform::Engine::Get();
  engine.BeginBuild();
  GameObject* root = platform::CreateGameObject("OuterWorld");
  GameObject* ground = platform::CreateGameObject("Ground", &root->transform());
  const float extent = world.halfExtent() * 2.0f;
  // The box is 1 m thick and centred at y -0.5, which puts its top at y 0, where the blocks stand.
  AddStaticBox(*ground, Vec3{0.0f, -0.5f, 0.0f}, Vec3{extent, 1.0f, extent});
  Transform* roads = Group("Roads", &root->transform());
  for (const auto& road : world.roads) BuildRoad(world, road, roads);
  Transform* junctions = Group("Junctions", &root->transform());
  for (const auto& node : world.nodes) {
    // City junctions are named C and two digits and are left to the city. Country junctions share
    // the first letter, so they are let through by their full prefix. An outer junction with
    // another name in C would get no square.
    if (node.name[0] != 'C' || node.name.rfind("Country", 0) == 0) {
      BuildJunction(world, node, junctions);
    }
  }
  BuildIndustry(world, &root->transform());
  BuildCountry(world, &root->transform());
  engine.EndBuild();
  return root;
}

void RegisterOpenWorldEnvironment() {
  platform::SceneCatalog::Register(kOpenWorldEnvironment, [](platform::Scene&) {
    BuildOpenWorldEnvironment(OpenWorldLayout::Default());
  });
}

}  // namespace game::scenes
