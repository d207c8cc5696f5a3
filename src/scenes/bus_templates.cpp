/*
 * Turns the entries of buses.json into checked BusModel records and wraps each one in a template
 * whose function builds the bus, object by object, under a given root. Build makes the bus that
 * drives, BuildShowroomBus only a shell on wheels; both use the same helpers for body, wheels,
 * plates and garage choices. The helpers pass results on through pointers and through object names
 * and paths such as "Wheels/FL/Rim", so an object must be built before it is looked up. Positions
 * are in the bus's own frame: the origin on the road under its middle, +Z to the front, +X the
 * door side.
 */
#include "scenes/bus_templates.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>

#include "career/bus.h"
#include "career/bus_collision_handler.h"
#include "career/passenger_collision_handler.h"
#include "career/sitting_passengers.h"
#include "menu/customizations_getter.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/animator.h"
#include "platform/present/audio/sound_bank.h"
#include "platform/present/camera.h"
#include "platform/present/light.h"
#include "platform/present/minimap/minimap_camera.h"
#include "platform/present/particle_system.h"
#include "platform/present/renderer.h"
#include "platform/present/text_mesh.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scenes/bus_garage_parts.h"
#include "scenes/city_layout.h"
#include "scenes/data_files.h"
#include "scenes/figures.h"
#include "scenes/scene_kit.h"
#include "shell/prefs_keys.h"
#include "ui/minimap_texture_assigner.h"
#include "vehicle/ao_shadow_car.h"
#include "vehicle/brake_mat_index.h"
#include "vehicle/bus_sounds.h"
#include "vehicle/light_controller.h"
#include "vehicle/vehicle_camera_config.h"
#include "world/skybox_changer.h"
#include "world/traffic_collision.h"

namespace game::scenes {
using platform::Color;
using platform::GameObject;
using platform::MaterialPtr;
using platform::Mesh;
using platform::Quat;
using platform::Ref;
using platform::Transform;
using platform::TransformCurve;
using platform::Vec2;
using platform::Vec3;

namespace {

// Heights on every bus: a low floor, the waist rail under the windows.
constexpr float kBodyBottom = 0.35f;
// Top of the floor slab: BuildInterior centres a slab 0.06 thick at kFloor - 0.03. Seats and the
// indoor waypoints stand on this height.
constexpr float kFloor = 0.4f;
// The painted lower body ends here and the side glass starts here.
constexpr float kWaist = 1.2f;
// Also the height of the wheel centres, so that the tyres touch the road at y = 0.
constexpr float kWheelRadius = 0.5f;
/// Top of the suspension: the loaded bus rests with its origin on the road.
constexpr float kSuspensionTop = 0.84f;
// Half the length of the gap cut into the lower body at an axle, 0.15 more than the wheel's
// radius. ReadBus keeps the doors clear of it.
constexpr float kArch = 0.65f;
// Half a doorway, which is also the width of one of its two leaves.
constexpr float kDoorHalf = 0.6f;
// Half the length of the black joint of an articulated bus; seats and doors keep clear of it.
constexpr float kJointHalf = 0.45f;
constexpr float kDoorTravel = 0.58f;
constexpr float kDoorSeconds = 0.7f;
// An upper limit: a bus with fewer seats gets fewer places in InsideBusPositions.
constexpr int kCastSeats = 6;
// Used for the plate's mesh and, less a margin, for the width its text may take, so the two stay
// in step.
constexpr float kPlateWidth = 0.52f;
constexpr float kPlateCharacterSize = 0.075f;

// ---------------------------------------------------------------- data

float Number(const nlohmann::json& e, const char* key, const std::string& file,
             const std::string& entry, float lo, float hi) {
  // The key is looked for first because the const operator[] of nlohmann::json must not be asked
  // for a missing key. The code after BrokenData counts on that call not returning.
  if (!e.contains(key) || !e[key].is_number())
    BrokenData(file, entry, std::string(key) + " must be a number");
  return static_cast<float>(CheckedNumber(e[key], key, lo, hi, {file, entry}));
}

// An empty text counts as broken, just like a missing one, so callers can use the result as a name
// without testing it.
std::string Text(const nlohmann::json& e, const char* key, const std::string& file,
                 const std::string& entry) {
  if (!e.contains(key) || !e[key].is_string() || e[key].get<std::string>().empty()) {
    BrokenData(file, entry, std::string(key) + " must be a non-empty text");
  }
  return e[key].get<std::string>();
}

Color Colour(const nlohmann::json& e, const char* key, const std::string& file,
             const std::string& entry) {
  std::string text = Text(e, key, file, entry);
  unsigned rgb = 0;
  // The length is tested first, so text[0] exists and stoul gets exactly six hex digits, which it
  // can neither refuse nor overflow. The cast to unsigned char is needed because isxdigit is
  // undefined for negative char values. "#1c1c1e" becomes 0x1c1c1e.
  bool ok = text.size() == 7 && text[0] == '#' &&
            std::all_of(text.begin() + 1, text.end(),
                        [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)) != 0; });
  if (ok) rgb = static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16));
  if (!ok) BrokenData(file, entry, std::string(key) + " must be a colour \"#rrggbb\"");
  return Hex(rgb);
}

// Reads in the order the rules depend on each other: the length limits the axles, the axles limit
// the joint, and the doors are checked against all of them.
BusModel ReadBus(const nlohmann::json& e, std::size_t index, const std::string& file) {
  std::string entry = "buses[" + std::to_string(index) + "]";
  if (!e.is_object()) BrokenData(file, entry, "must be an object");
  BusModel bus;
  bus.index = static_cast<int>(index);
  bus.name = Text(e, "name", file, entry);
  // From here on an error names the bus as well as its place in the list, for example buses[2]
  // "Name".
  entry += " \"" + bus.name + "\"";
  if (!e.contains("price")) BrokenData(file, entry, "price must be a number");
  bus.price = static_cast<int>(CheckedWhole(e["price"], "price", 0, 10000000, {file, entry}));
  bus.length = Number(e, "length", file, entry, 7.0f, 14.0f);
  bus.width = Number(e, "width", file, entry, 2.0f, 2.6f);
  bus.height = Number(e, "height", file, entry, 2.6f, 3.6f);
  bus.mass = Number(e, "mass", file, entry, 3000.0f, 20000.0f);
  // Half the length, the Z of the front wall. For a length of 12 the front axle may lie from 0.5
  // to 5.2 and the rear one from -5.2 to -0.5. The 0.8 is more than kArch, so at least 0.15 of
  // body stays beyond each arch.
  const float end = bus.length * 0.5f;
  bus.frontAxle = Number(e, "frontAxle", file, entry, 0.5f, end - 0.8f);
  bus.rearAxle = Number(e, "rearAxle", file, entry, -(end - 0.8f), -0.5f);
  bus.topSpeed = e.contains("topSpeed") ? Number(e, "topSpeed", file, entry, 30.0f, 120.0f) : 80.0f;
  bus.power = Number(e, "power", file, entry, 50.0f, 500.0f);
  bus.steering = Number(e, "steering", file, entry, 20.0f, 45.0f);
  bus.paint = Colour(e, "paint", file, entry);
  bus.trim = Colour(e, "trim", file, entry);
  bus.roof = Colour(e, "roof", file, entry);
  // Without a destination the sign shows the bus's name, so the label always has some text.
  bus.destination = e.contains("destination") ? Text(e, "destination", file, entry) : bus.name;
  if (e.contains("articulated")) {
    bus.articulated = CheckedFlag(e["articulated"], "articulated", {file, entry});
  }
  // The joint keeps 1.2 from each axle, just over kArch + kJointHalf = 1.1, so it cannot run into
  // a wheel arch. Axles at 3.5 and -3 allow -1.8 to 2.3; axles less than 2.4 apart leave no valid
  // place.
  if (bus.articulated)
    bus.joint = Number(e, "joint", file, entry, bus.rearAxle + 1.2f, bus.frontAxle - 1.2f);

  if (!e.contains("doors") || !e["doors"].is_array() || e["doors"].size() < 2) {
    BrokenData(file, entry,
               "doors must list at least two door positions (one boarding route each)");
  }
  // A distance of exactly the gap still passes.
  auto clear = [&](float z, float from, float gap) { return std::abs(z - from) >= gap; };
  for (const auto& d : e["doors"]) {
    if (!d.is_number()) BrokenData(file, entry, "doors must be numbers");
    auto z = static_cast<float>(CheckedNumber(d, "a door", -end, end, {file, entry}));
    // The whole doorway must end 0.3 before the front or rear wall: at a length of 12 a door's
    // centre may lie at most 5.1 from the middle.
    bool inside = std::abs(z) + kDoorHalf <= end - 0.3f;
    // A door's centre keeps 0.6 + 0.65 = 1.25 from both axles, so the leaves never hang over an
    // arch.
    bool wheels =
        clear(z, bus.frontAxle, kDoorHalf + kArch) && clear(z, bus.rearAxle, kDoorHalf + kArch);
    // The joint is read only for an articulated bus, so its value must not count on the others.
    bool joint = !bus.articulated || clear(z, bus.joint, kDoorHalf + kJointHalf);
    if (!inside || !wheels || !joint) {
      BrokenData(file, entry,
                 "door at " + std::to_string(z) +
                     " must lie inside the body, clear of the wheel arches and the joint");
    }
    // Compares with the doors accepted so far. Centres must be 1.6 apart: two half doorways on top
    // of each other's edge make 1.2, plus 0.4 of wall.
    for (float other : bus.doors) {
      if (!clear(z, other, 2.0f * kDoorHalf + 0.4f))
        BrokenData(file, entry, "doors must not overlap");
    }
    bus.doors.push_back(z);
  }
  // Front to back, whatever the order in the file. Other methods depend on it: doors.front() is
  // the foremost door, doors.back() the rearmost one, where passengers get out, and door k belongs
  // to boarding gate k.
  std::sort(bus.doors.begin(), bus.doors.end(), std::greater<>());
  return bus;
}

// ---------------------------------------------------------------- building blocks

/// What the template builder needs to know about the kerb the bus stops at.
struct Kerb {
  float offset = 3.25f;  ///< from the bus's centre line to the kerb edge
  float height = 0.15f;
};

// Takes the bus to stand half a lane from the middle of the road. A road 10 wide with lanes of
// 3.5, for example, puts the kerb 5 - 1.75 = 3.25 from the bus's centre line.
Kerb CityKerb() {
  const CityLayout& city = CityLayout::Default();
  return {city.roadWidth * 0.5f - city.laneWidth * 0.5f, city.kerbHeight};
}

/// The bus's own surfaces.
struct BusMaterials {
  // Filled in by MaterialsFor for one bus. Paint, rim, glass and caliper are handed to
  // CustomizationsGetter, so these must not be shared between buses.
  MaterialPtr paint, trim, roof, glass, rim, caliper, plate, brake;
  // From here on the surfaces come from the cache by colour and look the same on each bus. Treat
  // them as shared: tinting one for a single bus could show on others.
  MaterialPtr tyre = CachedMaterial(Hex(0x1c1c1e));
  MaterialPtr dark = CachedMaterial(Hex(0x15171a));
  MaterialPtr lampHousing = CachedMaterial(Hex(0xd9dde2));
  MaterialPtr interior = CachedMaterial(Hex(0x9aa0a8));
  MaterialPtr seat = CachedMaterial(Hex(0x2f4f7f));
  MaterialPtr bellows = CachedMaterial(Hex(0x2a2a2c));
  MaterialPtr amber = CachedMaterial(Hex(0xffa31a), platform::ShaderKind::Emissive);
  MaterialPtr headGlow = CachedMaterial(Hex(0xfff6d8), platform::ShaderKind::Emissive);
  MaterialPtr signGlow = CachedMaterial(Hex(0xffb000), platform::ShaderKind::Emissive);
};

// Called inside the build functions, not when a template is made, so two buses built from one
// template get separate surfaces.
BusMaterials MaterialsFor(const BusModel& model) {
  BusMaterials m;
  m.paint = MakeMaterial(model.name + " Paint", model.paint);
  m.trim = MakeMaterial(model.name + " Trim", model.trim);
  m.roof = MakeMaterial(model.name + " Roof", model.roof);
  m.glass =
      MakeMaterial(model.name + " Glass", Hex(0x1b2733, 0.72f), platform::ShaderKind::Transparent);
  m.rim = MakeMaterial(model.name + " Rims", Hex(0xc9ced6));
  m.caliper = MakeMaterial(model.name + " Calipers", Hex(0xb03a2e));
  m.plate = MakeMaterial(model.name + " Plate", Hex(0xf7f7f2));
  m.brake = GlowMaterial(model.name + " Brake Lamps", Hex(0x9e1b1b), 0.6f);
  return m;
}

// Sets no position of its own. The builders count on that: what they place under a group is given
// in the bus's frame.
Transform* Group(const std::string& name, Transform& parent) {
  return &platform::CreateGameObject(name, &parent)->transform();
}

Transform* Point(const std::string& name, Transform& parent, const Vec3& local,
                 const Quat& rotation = platform::kIdentity) {
  GameObject* p = platform::CreateGameObject(name, &parent);
  p->transform().SetLocalPosition(local);
  p->transform().SetLocalRotation(rotation);
  return &p->transform();
}

// False for an empty list; a distance of exactly the gap does not count as near.
bool NearAny(float z, const std::vector<float>& at, float gap) {
  return std::any_of(at.begin(), at.end(), [&](float a) { return std::abs(z - a) < gap; });
}

// ---------------------------------------------------------------- body

void BuildBody(const BusModel& model, const BusMaterials& m, Transform& root, GameObject*& body,
               GameObject*& externalWheel, std::vector<Ref<platform::Animator>>& wipers) {
  const float w = model.width;
  const float hw = w * 0.5f;
  const float h = model.height;
  const float half = model.length * 0.5f;
  // The glass ends 0.55 below the roof line. For a height of 3.1 that is 2.55; the painted band
  // fills 2.55 to 2.98 and the roof slab 2.98 to 3.1.
  const float windowTop = h - 0.55f;
  body = platform::CreateGameObject("Body", &root);
  Transform& t = body->transform();

  // Boxes are collected by surface and become one "Shell" object at the end. The index alone
  // decides the surface, so a new one belongs at the end of the list and the size must grow with
  // it.
  std::vector<MeshPart> parts(6);
  parts[0].material = m.paint;
  parts[1].material = m.trim;
  parts[2].material = m.roof;
  parts[3].material = m.glass;
  parts[4].material = m.dark;
  parts[5].material = m.lampHousing;

  // Lower body, cut around the wheel arches so the tyres show from the side.
  std::vector<std::pair<float, float>> spans{{-half, half}};
  // Cuts each span by one arch after the other. With a length of 12 and axles at 3.5 and -3, {-6,
  // 6} first becomes {-6, 2.85} and {4.15, 6}, then {-6, -3.65}, {-2.35, 2.85} and {4.15, 6}.
  // Arches that overlap near the middle simply leave no span between them.
  for (float axle : {model.frontAxle, model.rearAxle}) {
    std::vector<std::pair<float, float>> next;
    for (auto [lo, hi] : spans) {
      float a = axle - kArch;
      float b = axle + kArch;
      // The arch does not touch this span, so it is kept whole.
      if (b <= lo || a >= hi) {
        next.push_back({lo, hi});
        continue;
      }
      // What is left before and after the arch; a side with nothing left adds no span, so no box
      // gets a length of zero or less.
      if (a > lo) next.push_back({lo, a});
      if (b < hi) next.push_back({b, hi});
    }
    spans = next;
  }
  const float lowerH = kWaist - kBodyBottom;
  for (auto [lo, hi] : spans) {
    AppendBox(parts[0].mesh, Vec3{0.0f, kBodyBottom + lowerH * 0.5f, (lo + hi) * 0.5f},
              Vec3{w, lowerH, hi - lo});
  }
  for (float axle : {model.frontAxle, model.rearAxle}) {
    // Over the arch, and the dark well the wheel turns in.
    AppendBox(parts[0].mesh,
              Vec3{0.0f, kWheelRadius + 0.18f + (kWaist - kWheelRadius - 0.18f) * 0.5f, axle},
              Vec3{w, kWaist - kWheelRadius - 0.18f, kArch * 2.0f});
    // Narrower than the body by 0.35 on each side, which is where the inner wall of the tyre
    // stands (0.2 to the wheel's centre plus half of its 0.3 width). A wider well would swallow
    // the tyre.
    AppendBox(parts[4].mesh, Vec3{0.0f, 0.75f, axle}, Vec3{w - 0.7f, 0.8f, kArch * 2.0f});
  }
  // The trim band along the skirt, broken at the wheel arches so the rims show, and the upper
  // band over the windows.
  for (float s : {-1.0f, 1.0f}) {
    for (auto [lo, hi] : spans) {
      // Stands slightly out from the side wall so the two faces do not flicker. A band is 0.1
      // shorter than its span; the lower limit of 0.05 keeps a tiny span between close arches from
      // giving a negative length.
      AppendBox(parts[1].mesh, Vec3{s * (hw + 0.005f), kBodyBottom + 0.14f, (lo + hi) * 0.5f},
                Vec3{0.02f, 0.2f, std::max(0.05f, hi - lo - 0.1f)});
    }
  }
  AppendBox(parts[0].mesh, Vec3{0.0f, (windowTop + h - 0.12f) * 0.5f, 0.0f},
            Vec3{w, h - 0.12f - windowTop, model.length});
  AppendBox(parts[2].mesh, Vec3{0.0f, h - 0.06f, 0.0f},
            Vec3{w - 0.08f, 0.12f, model.length - 0.1f});
  // A box on top of the roof, behind the middle. At a length of 12 it reaches from z = -3.9 to
  // -0.3.
  AppendBox(parts[2].mesh, Vec3{0.0f, h + 0.15f, -half * 0.35f},
            Vec3{w * 0.6f, 0.3f, model.length * 0.3f});

  // Window glass, the pillars between panes, the windscreen and the rear window.
  const float paneH = windowTop - kWaist;
  for (float s : {-1.0f, 1.0f}) {
    // One pane for the whole side. The pillars are 0.05 thick around the same centre as the 0.03
    // glass, so they stand out by 0.01 on both faces and seem to divide it.
    AppendBox(parts[3].mesh, Vec3{s * (hw - 0.02f), kWaist + paneH * 0.5f, 0.0f},
              Vec3{0.03f, paneH, model.length - 0.3f});
    // A pillar every 1.6, counted from the rear. At a length of 12 they run from -5.9 to 5.3, so
    // the last one need not meet the front corner.
    for (float z = -half + 0.1f; z <= half - 0.1f; z += 1.6f) {
      AppendBox(parts[0].mesh, Vec3{s * (hw - 0.02f), kWaist + paneH * 0.5f, z},
                Vec3{0.05f, paneH, 0.14f});
    }
  }
  // The windscreen reaches down to 0.95, below the waist rail, while the rear window starts 0.5
  // above it.
  AppendBox(parts[3].mesh, Vec3{0.0f, (0.95f + windowTop) * 0.5f, half - 0.02f},
            Vec3{w - 0.16f, windowTop - 0.95f, 0.03f});
  AppendBox(parts[3].mesh, Vec3{0.0f, (kWaist + 0.5f + windowTop) * 0.5f, -half + 0.02f},
            Vec3{w - 0.5f, windowTop - kWaist - 0.5f, 0.03f});
  // Dark door wells, seen when the leaves slide open.
  for (float z : model.doors) {
    // A thin panel on the side wall, not a hole. Its face lies at hw + 0.009, behind the closed
    // leaves, which reach hw + 0.04. It ends at the same height as the leaves in BuildDoors, so
    // change the 0.45 in both.
    AppendBox(parts[4].mesh, Vec3{hw + 0.004f, (kBodyBottom + h - 0.45f) * 0.5f, z},
              Vec3{0.01f, h - 0.45f - kBodyBottom, kDoorHalf * 2.0f});
  }
  // The articulated look: a ribbed black joint round the whole body.
  if (model.articulated) {
    // Slightly wider than the body so it covers paint and glass. It is only drawn: the bus remains
    // one rigid body with two axles.
    AppendBox(parts[4].mesh, Vec3{0.0f, (kBodyBottom + h - 0.1f) * 0.5f, model.joint},
              Vec3{w + 0.04f, h - 0.1f - kBodyBottom, kJointHalf * 2.0f});
    for (float dz : {-0.28f, 0.0f, 0.28f}) {
      AppendBox(parts[1].mesh, Vec3{0.0f, (kBodyBottom + h - 0.1f) * 0.5f, model.joint + dz},
                Vec3{w + 0.07f, h - 0.15f - kBodyBottom, 0.05f});
    }
  }
  // Lamp housings, bumpers, mirrors.
  for (float s : {-1.0f, 1.0f}) {
    // BuildLights puts the head lamps at the same x and height, a little further forward; move
    // both together.
    AppendBox(parts[5].mesh, Vec3{s * (hw - 0.35f), 0.75f, half + 0.01f}, Vec3{0.42f, 0.2f, 0.03f});
    // The rear housings, with the brake lamps of BuildLights in front of them in the same way.
    AppendBox(parts[4].mesh, Vec3{s * (hw - 0.35f), 1.0f, -half - 0.01f}, Vec3{0.3f, 0.34f, 0.03f});
    AppendBox(parts[4].mesh, Vec3{s * (hw + 0.2f), 2.15f, half - 0.25f}, Vec3{0.08f, 0.42f, 0.22f});
  }
  AppendBox(parts[4].mesh, Vec3{0.0f, kBodyBottom + 0.12f, half + 0.03f},
            Vec3{w - 0.05f, 0.24f, 0.08f});
  AppendBox(parts[4].mesh, Vec3{0.0f, kBodyBottom + 0.12f, -half - 0.03f},
            Vec3{w - 0.05f, 0.24f, 0.08f});
  MakePartsObject("Shell", &t, std::move(parts));

  // The route sign over the windscreen, read from in front of the bus.
  MakeBox("DestinationBoard", &t, Vec3{0.0f, h - 0.33f, half + 0.01f}, Vec3{w - 0.4f, 0.3f, 0.02f},
          m.dark);
  // Build finds this label by the name "Destination" to set the bus's sign, so the name must stay
  // unique among the bus's texts. The half turn makes it readable from the front.
  MakeLabel("Destination", &t, Vec3{0.0f, h - 0.33f, half + 0.03f}, model.destination,
            m.signGlow->color, 0.16f, platform::Euler(0.0f, 180.0f, 0.0f));

  // The steering wheel seen through the windscreen.
  const Vec3 wheelAt{-hw + 0.62f, 1.45f, half - 0.75f};
  // Same place and tilt as the wheel on the dashboard in BuildInterior, so the steering wheel does
  // not jump when the view changes.
  GameObject* wheel = platform::CreateGameObject("SteeringWheel", &t);
  wheel->transform().SetLocalPosition(wheelAt);
  wheel->transform().SetLocalRotation(platform::Euler(-35.0f, 0.0f, 0.0f));
  MakeCylinder("Rim", &wheel->transform(), Vec3{0.0f}, 0.24f, 0.04f, m.dark, Collide::None,
               platform::Euler(90.0f, 0.0f, 0.0f));
  externalWheel = wheel;

  // Wipers: pivots at the foot of the windscreen, each with a sweep that plays while enabled.
  Transform* wiperGroup = Group("Wipers", t);
  // One controller serves both wipers, so they sweep alike.
  auto sweep = std::make_shared<platform::AnimatorController>();
  sweep->name = "Wiper";
  // The empty path means the animator's own object, the pivot. The first and last keys are equal,
  // so the sweep can repeat without a jump: 0.6 seconds out, 0.6 seconds back.
  sweep->AddState("Sweep", 1.2f, true)
      .Curve("", TransformCurve::Property::LocalEulerAngles,
             {{0.0f, Vec3{0, 0, -82}}, {0.6f, Vec3{0, 0, 12}}, {1.2f, Vec3{0, 0, -82}}});
  // The pivot starts at -82 degrees, the sweep's first key, so a wiper that has not run yet
  // already lies in its parked position.
  for (float x : {-0.55f, 0.45f}) {
    Transform* pivot = Point(x < 0.0f ? "WiperL" : "WiperR", *wiperGroup,
                             Vec3{x, 1.0f, half + 0.04f}, platform::Euler(0.0f, 0.0f, -82.0f));
    MakeBox("Blade", pivot, Vec3{0.0f, 0.45f, 0.0f}, Vec3{0.04f, 0.9f, 0.03f}, m.dark);
    auto* animator = pivot->gameObject().AddComponent<platform::Animator>();
    animator->runtimeAnimatorController = sweep;
    // Off until the wipers are turned on; Build hands the list to VehicleCameraConfig.
    animator->SetEnabled(false);
    wipers.emplace_back(animator);
  }
}

// ---------------------------------------------------------------- doors

platform::Animator* BuildDoors(const BusModel& model, const BusMaterials& m, Transform& root) {
  const float hw = model.width * 0.5f;
  // The same upper edge as the dark door wells in BuildBody.
  const float top = model.height - 0.45f;
  const float leafH = top - kBodyBottom;
  GameObject* doors = platform::CreateGameObject("Doors", &root);
  auto controller = std::make_shared<platform::AnimatorController>();
  controller->name = model.name + " Doors";
  controller->AddBool(Bus::kGateParameter);
  // The curves below address these states by index: 0 Closed, 1 Opening, 2 Closing. Adding a state
  // in between would move the curves to the wrong one.
  controller->AddState("Closed", 1.0f, false);
  controller->AddState("Opening", kDoorSeconds, false);
  controller->AddState("Closing", kDoorSeconds, false);
  controller->defaultState = "Closed";
  // Plug doors: each leaf steps out and slides away from the door's centre.
  for (std::size_t k = 0; k < model.doors.size(); ++k) {
    const float z = model.doors[k];
    const std::string door = "Door" + std::to_string(k);
    // The frame sits at the origin, so the leaves' positions, and the keys of their curves, are in
    // the bus's frame.
    Transform* frame = Point(door, doors->transform(), Vec3{0.0f});
    for (int leaf = 0; leaf < 2; ++leaf) {
      const float s = leaf == 0 ? 1.0f : -1.0f;
      const std::string name = leaf == 0 ? "LeafFront" : "LeafBack";
      // The leaf's centre lies a quarter of the doorway from the door's centre: for a door at z =
      // 4 the front leaf is at 4.3 and the back one at 3.7.
      const Vec3 closed{hw + 0.02f, kBodyBottom + leafH * 0.5f, z + s * kDoorHalf * 0.5f};
      // With hw = 1.25 and a door at 4, the front leaf goes from x 1.27, z 4.3 to x 1.39, z 4.88.
      // The step outwards is what lets it pass along the side wall.
      const Vec3 open = closed + Vec3{0.12f, 0.0f, s * kDoorTravel};
      GameObject* leafObject = platform::CreateGameObject(name, frame);
      leafObject->transform().SetLocalPosition(closed);
      std::vector<MeshPart> parts(2);
      parts[0].material = m.paint;
      parts[1].material = m.glass;
      AppendBox(parts[0].mesh, Vec3{0.0f, -leafH * 0.5f + 0.3f, 0.0f},
                Vec3{0.04f, 0.6f, kDoorHalf - 0.02f});
      AppendBox(parts[0].mesh, Vec3{0.0f, leafH * 0.5f - 0.06f, 0.0f},
                Vec3{0.04f, 0.12f, kDoorHalf - 0.02f});
      // Glass between the 0.6 high panel below and the 0.12 rail above, hence leafH - 0.72 and a
      // centre 0.24 above the leaf's own.
      AppendBox(parts[1].mesh, Vec3{0.0f, 0.24f, 0.0f},
                Vec3{0.03f, leafH - 0.72f, kDoorHalf - 0.1f});
      MakePartsObject("Panel", &leafObject->transform(), std::move(parts));
      // Relative to the "Doors" object, which carries the animator. It must match the names given
      // to the frame and the leaf, or the curve finds nothing to move.
      const std::string path = door + "/" + name;
      auto position = TransformCurve::Property::LocalPosition;
      // The end keys of one state equal the start keys of the other, so opening and closing join
      // up.
      controller->states[0].Curve(path, position, {{0.0f, closed}});
      controller->states[1].Curve(path, position, {{0.0f, closed}, {kDoorSeconds, open}});
      controller->states[2].Curve(path, position, {{0.0f, open}, {kDoorSeconds, closed}});
    }
  }
  // There is no separate open state: the doors stay in Opening until the parameter is cleared, and
  // then in Closing until it is set again. Closed is only the state they start in.
  controller->AddTransition("Closed", "Opening").If(Bus::kGateParameter);
  // The short blend softens the turn when the doors are reversed halfway.
  controller->AddTransition("Closing", "Opening").If(Bus::kGateParameter).Duration(0.15f);
  controller->AddTransition("Opening", "Closing").IfNot(Bus::kGateParameter).Duration(0.15f);
  auto* animator = doors->AddComponent<platform::Animator>();
  animator->runtimeAnimatorController = controller;
  return animator;
}

// ---------------------------------------------------------------- routes

/// The seat end of a boarding route: down the aisle away from the door, towards the middle.
float SeatEnd(const BusModel& model, float door) {
  const float half = model.length * 0.5f;
  // A door exactly in the middle counts as a rear one and sends people forwards.
  float toward = door > 0.0f ? -1.0f : 1.0f;
  // Walks 2.4 along the aisle, then keeps clear of the rear wall and the cab. At a length of 12 a
  // door at 4.5 gives 2.1; at a length of 7 a door at 0 would give 2.4 and is held at 1.3.
  return std::clamp(door + toward * 2.4f, -half + 1.2f, half - 2.2f);
}

// Makes one boarding gate per door, in the order of model.doors, and one shared way out. The
// waypoints are children of the bus and move with it, so those on the kerb fit only while it
// stands in its lane alongside the pavement.
void BuildRoutes(const BusModel& model, const Kerb& kerb, Transform& root, Bus& bus) {
  const float hw = model.width * 0.5f;
  const float aisle = 0.1f;
  Transform* gates = Group("Gates", root);
  for (std::size_t k = 0; k < model.doors.size(); ++k) {
    const float z = model.doors[k];
    Transform* gate = Group("Gate" + std::to_string(k), *gates);
    // From outside to inside. With hw = 1.25 and the kerb at 3.25, x goes 4.15, 2.9, 1.7, 0.9,
    // 0.1, 0.1, while the height drops from the kerb to the road and then rises to the floor.
    const std::array<Vec3, 6> route = {
        Vec3{kerb.offset + 0.9f, kerb.height, z + 0.8f},  // waiting at the kerb
        Vec3{kerb.offset - 0.35f, 0.0f, z + 0.3f},        // stepped down into the road
        Vec3{hw + 0.45f, 0.0f, z},                        // at the door
        Vec3{hw - 0.35f, kFloor, z},                      // in the doorway
        Vec3{aisle, kFloor, z},                           // in the aisle
        Vec3{aisle, kFloor, SeatEnd(model, z)}};          // down the aisle to the seats
    Gate g;
    for (std::size_t i = 0; i < route.size(); ++i) {
      g.waypoints.emplace_back(Point("W" + std::to_string(i), *gate, route[i]));
    }
    bus.boardingGates.push_back(std::move(g));
  }
  // Everyone leaves by the rearmost door, out to the pavement and away from the bus.
  const float z = model.doors.back();
  Transform* exit = Group("Exit", *gates);
  // The reverse order, from inside to outside. It ends behind the door, while boarding starts
  // ahead of it, so the two streams stay apart on the pavement.
  const std::array<Vec3, 5> route = {Vec3{aisle, kFloor, z + 0.9f}, Vec3{hw - 0.35f, kFloor, z},
                                     Vec3{hw + 0.5f, 0.0f, z},
                                     Vec3{kerb.offset + 0.7f, kerb.height, z - 0.4f},
                                     Vec3{kerb.offset + 2.4f, kerb.height, z - 2.6f}};
  for (std::size_t i = 0; i < route.size(); ++i) {
    bus.unboardingWaypoints.emplace_back(Point("W" + std::to_string(i), *exit, route[i]));
  }
}

// ---------------------------------------------------------------- interior

std::vector<Vec3> SeatPlaces(const BusModel& model) {
  const float hw = model.width * 0.5f;
  const float half = model.length * 0.5f;
  std::vector<Vec3> seats;
  // Rows from the rear, 0.85 apart, leaving 2.3 at the front for the cab. At a length of 12 that
  // is 11 rows, from -5.2 to 3.3. The order of the list, rear to front and left before right,
  // decides which seats BuildInterior fills.
  for (float z = -half + 0.8f; z < half - 2.3f; z += 0.85f) {
    // No seat within 0.75 of the joint's centre.
    if (model.articulated && std::abs(z - model.joint) < kJointHalf + 0.3f) continue;
    // Left side: double seats all along. Right side: none at the doors.
    for (float x : {-hw + 0.45f, -hw + 0.9f}) seats.push_back(Vec3{x, kFloor, z});
    // Comes after the left pair on purpose: a row beside a door loses only its right seats.
    if (NearAny(z, model.doors, kDoorHalf + 0.5f)) continue;
    for (float x : {hw - 0.9f, hw - 0.45f}) seats.push_back(Vec3{x, kFloor, z});
  }
  return seats;
}

// Builds seats and cab, and records on the way which seats the boarding passengers use and which
// hold figures that are only scenery. Needs model.doors sorted, since the last door is the exit.
void BuildInterior(const BusModel& model, const BusMaterials& m, Transform& root, Bus& bus,
                   SittingPassengers& sitting, GameObject*& dashboard, GameObject*& dashWheel) {
  const float hw = model.width * 0.5f;
  const float half = model.length * 0.5f;
  Transform* interior = Group("Interior", root);

  std::vector<Vec3> seats = SeatPlaces(model);
  std::vector<MeshPart> parts(2);
  parts[0].material = m.interior;
  parts[1].material = m.seat;
  AppendBox(parts[0].mesh, Vec3{0.0f, kFloor - 0.03f, 0.0f},
            Vec3{model.width - 0.1f, 0.06f, model.length - 0.2f});
  for (const Vec3& s : seats) {
    // The cushion, with the backrest behind it on the next line: passengers face the front. The
    // place itself is a point on the floor.
    AppendBox(parts[1].mesh, s + Vec3{0.0f, 0.42f, 0.02f}, Vec3{0.42f, 0.08f, 0.42f});
    AppendBox(parts[1].mesh, s + Vec3{0.0f, 0.72f, -0.2f}, Vec3{0.42f, 0.55f, 0.06f});
  }
  // Driver's seat.
  AppendBox(parts[1].mesh, Vec3{-hw + 0.62f, kFloor + 0.45f, half - 1.35f}, Vec3{0.5f, 0.1f, 0.5f});
  AppendBox(parts[1].mesh, Vec3{-hw + 0.62f, kFloor + 0.85f, half - 1.6f}, Vec3{0.5f, 0.7f, 0.08f});
  MakePartsObject("Seats", interior, std::move(parts));

  // The cast's places: the seats nearest the exit door, so the walk out is
  // short; some of the other seats hold the decorative sitters.
  std::vector<std::size_t> order(seats.size());
  // Sorts indices rather than the seats, so the numbers in `taken` still fit the original list
  // below.
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const float exitDoor = model.doors.back();
  // Stable, because the seats of one row are equally far from the door: equal ones keep their
  // order and a model gets the same places each time.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::abs(seats[a].z - exitDoor) < std::abs(seats[b].z - exitDoor);
  });
  Transform* cast = Group("CastSeats", *interior);
  std::set<std::size_t> taken;
  for (int i = 0; i < kCastSeats && static_cast<std::size_t>(i) < order.size(); ++i) {
    std::size_t s = order[static_cast<std::size_t>(i)];
    taken.insert(s);
    // Nearest first: Seat0 is the place closest to the exit door.
    bus.InsideBusPositions.emplace_back(Point("Seat" + std::to_string(i), *cast, seats[s]));
  }
  Transform* sitters = Group("SittingPassengers", *interior);
  // Counts figures rather than seats, so the names run without gaps and the look changes from one
  // sitter to the next, the same way on each build.
  int figure = 0;
  for (std::size_t s = 0; s < seats.size(); ++s) {
    // Multiplying by 5 does not change which numbers divide by 3, so every third seat (0, 3, 6 and
    // so on) gets a sitter unless it belongs to the cast. Seat 1 gives 5 % 3 = 2 and stays empty.
    if (taken.count(s) || (s * 5) % 3 != 0) continue;
    FigureOptions options;
    options.pose = FigurePose::Sitting;
    options.animated = false;
    GameObject* sitter =
        BuildFigure("Sitter" + std::to_string(figure), sitters,
                    FigureLookFor(figure * 3 + static_cast<int>(model.doors.size())), options);
    sitter->transform().SetLocalPosition(seats[s]);
    ++figure;
  }
  sitting.PassengersSitting = &sitters->gameObject();

  // The cab as the driver sees it; shown only in the first-person view.
  dashboard = platform::CreateGameObject("Dashboard", interior);
  Transform& d = dashboard->transform();
  std::vector<MeshPart> dash(2);
  dash[0].material = m.dark;
  dash[1].material = m.signGlow;
  AppendBox(dash[0].mesh, Vec3{0.0f, 1.08f, half - 0.4f}, Vec3{model.width - 0.2f, 0.3f, 0.5f});
  AppendBox(dash[0].mesh, Vec3{-hw + 0.62f, 1.26f, half - 0.55f}, Vec3{0.6f, 0.12f, 0.25f});
  for (float x : {-0.13f, 0.13f}) {
    AppendBox(dash[1].mesh, Vec3{-hw + 0.62f + x, 1.33f, half - 0.6f}, Vec3{0.16f, 0.02f, 0.14f});
  }
  MakePartsObject("Panel", &d, std::move(dash));
  // The driver's view has its own wheel because the exterior one hangs under "Body". Build passes
  // both to VehicleCameraConfig.
  dashWheel = platform::CreateGameObject("SteeringWheel", &d);
  dashWheel->transform().SetLocalPosition(Vec3{-hw + 0.62f, 1.45f, half - 0.75f});
  dashWheel->transform().SetLocalRotation(platform::Euler(-35.0f, 0.0f, 0.0f));
  MakeCylinder("Rim", &dashWheel->transform(), Vec3{0.0f}, 0.24f, 0.04f, m.dark, Collide::None,
               platform::Euler(90.0f, 0.0f, 0.0f));
  MakeBox("Spoke", &dashWheel->transform(), Vec3{0.0f, 0.0f, -0.01f}, Vec3{0.44f, 0.05f, 0.03f},
          m.interior);
  // BuildCabScreen still adds the screen to it later, while it is inactive.
  dashboard->SetActive(false);
}

// ---------------------------------------------------------------- wheels, lights, plates

std::vector<platform::WheelSetup> BuildWheels(const BusModel& model, const BusMaterials& m,
                                              Transform& root) {
  // The wheel's centre lies 0.2 inside the side wall and the tyre is 0.3 wide, so its outer face
  // stays 0.05 within the body.
  const float track = model.width * 0.5f - 0.2f;
  Transform* group = Group("Wheels", root);
  struct Place {
    const char* name;
    float x;
    float z;
    bool front;
  };
  const std::array<Place, 4> places = {
      Place{"FL", -track, model.frontAxle, true}, Place{"FR", track, model.frontAxle, true},
      Place{"RL", -track, model.rearAxle, false}, Place{"RR", track, model.rearAxle, false}};
  std::vector<platform::WheelSetup> setups;
  // Lays the cylinder's axis along X, the direction of the axle.
  const Quat axle = platform::Euler(0.0f, 0.0f, 90.0f);
  for (const Place& p : places) {
    const float out = p.x < 0.0f ? -1.0f : 1.0f;
    GameObject* wheel = platform::CreateGameObject(p.name, group);
    wheel->transform().SetLocalPosition(Vec3{p.x, kWheelRadius, p.z});
    MakeCylinder("Tyre", &wheel->transform(), Vec3{0.0f}, kWheelRadius, 0.3f, m.tyre, Collide::None,
                 axle);
    // The garage's first rim; the bus's CustomizationsGetter swaps in the saved one.
    const RimDesign first = model.garage ? model.garage->rims.front() : RimDesign{};
    // RimFilter finds this object as "Wheels/<name>/Rim" so that the saved design can replace the
    // mesh. The side picks the mesh whose face looks outwards. Without a garage a default
    // RimDesign is used.
    MakeMeshObject("Rim", &wheel->transform(), RimMesh(first, out < 0.0f), {m.rim});
    // Just off the tyre's side wall: behind a spoked rim's face, hidden by a plain disc.
    MakeBox("Caliper", &wheel->transform(), Vec3{out * 0.156f, 0.16f, 0.08f},
            Vec3{0.008f, 0.1f, 0.15f}, m.caliper, Collide::None,
            platform::Euler(30.0f, 0.0f, 0.0f));
    platform::WheelSetup setup;
    // The physics gets the top of the suspension, the visible wheel its resting height, 0.34
    // lower. Giving both the same height would make the bus stand wrong on its wheels.
    setup.position = Vec3{p.x, kSuspensionTop, p.z};
    setup.radius = kWheelRadius;
    // The front axle steers; the rear axle takes both the drive and the handbrake.
    setup.steers = p.front;
    setup.driven = !p.front;
    setup.handbrake = !p.front;
    setup.model = &wheel->transform();
    setups.push_back(setup);
  }
  return setups;
}

// Lamps are switched as whole objects: head lamps and indicators are built complete, set inactive
// and handed to LightController. The brake lamps work differently, as one mesh whose surface is
// addressed by index.
void BuildLights(const BusModel& model, const BusMaterials& m, Transform& root,
                 LightController& lights) {
  const float hw = model.width * 0.5f;
  const float half = model.length * 0.5f;
  Transform* group = Group("Lights", root);

  GameObject* head = platform::CreateGameObject("HeadLights", group);
  for (float s : {-1.0f, 1.0f}) {
    const std::string side = s < 0.0f ? "L" : "R";
    MakeBox("Lamp" + side, &head->transform(), Vec3{s * (hw - 0.35f), 0.75f, half + 0.03f},
            Vec3{0.4f, 0.18f, 0.02f}, m.headGlow);
    GameObject* beam = platform::CreateGameObject("Beam" + side, &head->transform());
    beam->transform().SetLocalPosition(Vec3{s * (hw - 0.35f), 0.8f, half + 0.1f});
    beam->transform().SetLocalRotation(platform::Euler(6.0f, 0.0f, 0.0f));
    auto* light = beam->AddComponent<platform::Light>();
    light->type = platform::Light::Type::Spot;
    light->color = Hex(0xfff3d6);
    light->intensity = 2.2f;
    light->range = 40.0f;
    light->spotAngle = 55.0f;
  }
  // Switches the lamp boxes and the spot lights together, since both hang under this object.
  head->SetActive(false);
  lights.frontLights = head;

  for (float s : {-1.0f, 1.0f}) {
    GameObject* ind =
        platform::CreateGameObject(s < 0.0f ? "IndicatorLeft" : "IndicatorRight", group);
    Transform& t = ind->transform();
    MakeBox("Front", &t, Vec3{s * (hw - 0.1f), 0.75f, half + 0.03f}, Vec3{0.16f, 0.18f, 0.02f},
            m.amber);
    MakeBox("Rear", &t, Vec3{s * (hw - 0.1f), 1.0f, -half - 0.03f}, Vec3{0.16f, 0.3f, 0.02f},
            m.amber);
    // The repeater on the side wall, just behind the front corner.
    MakeBox("Side", &t, Vec3{s * (hw + 0.02f), 0.9f, half - 1.2f}, Vec3{0.02f, 0.08f, 0.2f},
            m.amber);
    ind->SetActive(false);
    (s < 0.0f ? lights.leftInd : lights.rightInd) = ind;
  }

  GameObject* brakes = platform::CreateGameObject("BrakeLamps", group);
  Mesh lamps;
  for (float s : {-1.0f, 1.0f}) {
    AppendBox(lamps, Vec3{s * (hw - 0.35f), 1.0f, -half - 0.03f}, Vec3{0.26f, 0.3f, 0.02f});
  }
  AppendBox(lamps, Vec3{0.0f, model.height - 0.2f, -half - 0.02f}, Vec3{0.6f, 0.06f, 0.02f});
  // Has to come before the mesh is moved into the shared pointer on the next line; `lamps` must
  // not be used after that.
  lamps.RecalculateBounds();
  brakes->AddComponent<platform::MeshFilter>()->mesh = std::make_shared<Mesh>(std::move(lamps));
  brakes->AddComponent<platform::MeshRenderer>()->SetSharedMaterials({m.brake});
  // The renderer has a single material, so the brake surface is number 0. Adding another in front
  // of it would need a new index.
  brakes->AddComponent<BrakeMatIndex>()->BrakeIndex = 0;

  lights.hornClip = platform::SoundBank::Get("horn");
  lights.indicatorClip = platform::SoundBank::Get("indicator");
  lights.lightsOnClip = platform::SoundBank::Get("lights_on");
  lights.windShieldClip = platform::SoundBank::Get("wipers");
  lights.parkClip = platform::SoundBank::Get("park_brake");
  lights.brakeClip = platform::SoundBank::Get("brake");
  lights.reverseClip = platform::SoundBank::Get("reverse");
  // Expects the sounds radio_chatter_0 to radio_chatter_4.
  for (int i = 0; i < 5; ++i) {
    lights.radioChatterClips.push_back(
        platform::SoundBank::Get("radio_chatter_" + std::to_string(i)));
  }
}

// Both plates share one mesh but have their own renderer and text. Their names, "Front", "Back"
// and "Text", are the paths by which BuildCustomizations finds them.
void BuildPlates(const BusModel& model, const BusMaterials& m, Transform& root) {
  const float half = model.length * 0.5f;
  Transform* group = Group("Plates", root);
  auto mesh = std::make_shared<Mesh>();
  AppendBox(*mesh, Vec3{0.0f}, Vec3{kPlateWidth, 0.12f, 0.02f});
  mesh->RecalculateBounds();
  for (bool front : {true, false}) {
    GameObject* plate = MakeMeshObject(front ? "Front" : "Back", group, mesh, {m.plate});
    // The bumper's face is at half + 0.07 and the plate is 0.02 thick, so at 0.08 its back rests
    // on the bumper. The text sits 0.012 out, just clear of the plate's own face at 0.01.
    const float z = front ? half + 0.08f : -half - 0.08f;
    plate->transform().SetLocalPosition(Vec3{0.0f, front ? 0.52f : 0.6f, z});
    // Read from in front of the bus (looking back along -Z) and from behind it.
    MakeLabel("Text", &plate->transform(), Vec3{0.0f, 0.0f, front ? 0.012f : -0.012f},
              prefs_keys::kDefaultPlateText, Hex(0x111111), kPlateCharacterSize,
              front ? platform::Euler(0.0f, 180.0f, 0.0f) : platform::kIdentity);
  }
}

// ---------------------------------------------------------------- the garage's parts

platform::MeshFilter* RimFilter(Transform& root, const char* wheel) {
  // Works only after BuildWheels, and gives null when the path does not exist. The path must
  // follow the names used there.
  Transform* rim = root.Find(std::string("Wheels/") + wheel + "/Rim");
  return rim ? rim->gameObject().GetComponent<platform::MeshFilter>() : nullptr;
}

// The text object under a plate; null when the plates are not built.
platform::TextMesh* PlateLabel(Transform& root, const char* plate) {
  Transform* label = root.Find(std::string("Plates/") + plate + "/Text");
  return label ? label->gameObject().GetComponent<platform::TextMesh>() : nullptr;
}

// The plate's own renderer, through which its surface can be exchanged; null when the plates are
// not built.
platform::Renderer* PlateSurface(Transform& root, const char* plate) {
  Transform* surface = root.Find(std::string("Plates/") + plate);
  return surface ? surface->gameObject().GetComponent<platform::MeshRenderer>() : nullptr;
}

/// The spoilers on the roof and the CustomizationsGetter that dresses the bus in its saved look;
/// after the body, wheels and plates are built.
void BuildCustomizations(const BusModel& model, const BusMaterials& m, GameObject& root,
                         GameObject& body) {
  Transform& t = root.transform();
  auto* getter = root.AddComponent<CustomizationsGetter>();
  // The bus's place in buses.json, so reordering the file gives the buses other ids.
  getter->vehicleID = model.index;
  // These are the very materials the meshes already use, so a colour set on them shows on all
  // parts at once, doors and painted spoilers included.
  getter->bodyMaterial = m.paint;
  getter->rimMaterial = m.rim;
  getter->glassMaterial = m.glass;
  getter->caliperMaterial = m.caliper;
  getter->rimFLRenderer = RimFilter(t, "FL");
  getter->rimFRRenderer = RimFilter(t, "FR");
  getter->rimRLRenderer = RimFilter(t, "RL");
  getter->rimRRRenderer = RimFilter(t, "RR");
  getter->frontPlate = PlateSurface(t, "Front");
  getter->backPlate = PlateSurface(t, "Back");
  getter->plateTextFront = PlateLabel(t, "Front");
  getter->plateTextBack = PlateLabel(t, "Back");
  // Leaves a margin of 0.02 on each side of the plate.
  getter->plateTextWidth = kPlateWidth - 0.04f;
  getter->plateCharacterSize = kPlateCharacterSize;
  // Without a garage the getter has its targets but no options to choose from.
  if (!model.garage) return;
  const GarageOptions& garage = *model.garage;
  // The bus's own paint is choice 0, which moves the garage's colours up by one: the first of them
  // is choice 1.
  getter->bodyColours.push_back(model.paint);
  getter->bodyColours.insert(getter->bodyColours.end(), garage.bodyColours.begin(),
                             garage.bodyColours.end());
  getter->glassColours = garage.glassColours;
  getter->rimsColours = garage.rimColours;
  getter->caliperColours = garage.caliperColours;
  for (const RimDesign& rim : garage.rims) {
    // Left and right lists grow together, so one index names the same design on both sides.
    getter->rimLMeshes.push_back(RimMesh(rim, true));
    getter->rimRMeshes.push_back(RimMesh(rim, false));
  }
  // Parented to the body, so they go out of sight with it when the exterior is hidden.
  getter->spoilers = BuildSpoilers(garage.spoilers, m.paint, body.transform(),
                                   RoofBack{model.height, -model.length * 0.5f, model.width});
  getter->plateMaterials = PlateMaterials(garage.plates);
}

// ---------------------------------------------------------------- cameras, smoke, shadow

void BuildExtras(const BusModel& model, const Kerb& kerb, Transform& root, Bus& bus,
                 BusCollisionHandler& collisions, AOShadowCar& shadow,
                 platform::VehicleController& vc) {
  const float hw = model.width * 0.5f;
  const float half = model.length * 0.5f;
  // The passenger camera stands on the pavement ahead of the doors and looks back at them.
  const float doorsMiddle = (model.doors.front() + model.doors.back()) * 0.5f;
  GameObject* cam = platform::CreateGameObject("PassengerCamera", &root);
  const Vec3 eye{kerb.offset + 3.6f, 2.4f, model.doors.front() + 6.5f};
  // Halfway between the first and last door, on the side wall. Eye and target are both in the
  // bus's frame, so the rotation below is a local one and the view turns with the bus.
  const Vec3 look{hw, 1.2f, doorsMiddle};
  cam->transform().SetLocalPosition(eye);
  cam->transform().SetLocalRotation(platform::LookRotation(glm::normalize(look - eye)));
  auto* camera = cam->AddComponent<platform::Camera>();
  camera->fieldOfView = 55.0f;
  camera->depth = 2.0f;
  // Off at first; the Bus gets the object in passengerCam.
  cam->SetActive(false);
  bus.passengerCam = cam;

  // BuildCabScreen looks this object up by name, so it has to exist before that call.
  GameObject* minimap = platform::CreateGameObject("MinimapCamera", &root);
  minimap->AddComponent<platform::MinimapCamera>();

  GameObject* smoke = platform::CreateGameObject("Smoke", &root);
  smoke->transform().SetLocalPosition(Vec3{0.0f, model.height + 0.1f, -half + 0.6f});
  auto* particles = smoke->AddComponent<platform::ParticleSystem>();
  particles->startColor = Hex(0x4a4a4a, 0.8f);
  particles->endColor = Hex(0x9a9a9a, 0.0f);
  particles->startSpeed = 1.2f;
  particles->startSize = 0.9f;
  particles->startLifetime = 2.5f;
  particles->emissionRate = 14.0f;
  // In world space the puffs stay where they left the bus instead of being carried along.
  particles->simulationSpace = platform::ParticleSystem::SimulationSpace::World;
  smoke->SetActive(false);
  collisions.Smoke = smoke;

  auto mesh = std::make_shared<Mesh>();
  // A little above the road, so shadow and road surface do not flicker, and slightly larger than
  // the bus.
  AppendGroundQuad(*mesh, Vec3{0.0f, 0.02f, 0.0f}, Vec2{model.width + 0.6f, model.length + 0.8f});
  mesh->RecalculateBounds();
  GameObject* blob =
      MakeMeshObject("Shadow", &root, mesh,
                     {CachedMaterial(Hex(0x000000, 0.35f), platform::ShaderKind::Transparent)});
  shadow.shadowRend = blob->GetComponent<platform::MeshRenderer>();
  shadow.car = &vc;
}

/// The cab's screen on the dashboard, right of the wheel and leaning back towards the driver:
/// it shows the bus's minimap picture (MinimapTextureAssigner), so the map is there in the
/// driver's seat view too.
void BuildCabScreen(const BusModel& model, GameObject& dashboard, Transform& root) {
  Transform* minimap = root.Find("MinimapCamera");
  // If there is no minimap camera the assigner simply gets null here; the screen is still built.
  auto* camera = minimap ? minimap->gameObject().GetComponent<platform::MinimapCamera>() : nullptr;
  const float hw = model.width * 0.5f;
  const float half = model.length * 0.5f;
  constexpr float kWidth = 0.36f;
  constexpr float kHeight = 0.27f;
  // Its own material: the picture is this bus's own minimap.
  platform::MaterialPtr screen =
      MakeMaterial("CabScreen", Color::white(), platform::ShaderKind::Unlit);
  auto mesh = std::make_shared<Mesh>();
  // Facing the driver (along -z), with the picture's left edge on the driver's left.
  AppendFace(*mesh, Vec3{0.0f}, Vec3{-kWidth * 0.5f, 0.0f, 0.0f}, Vec3{0.0f, kHeight * 0.5f, 0.0f});
  // The render target is stored bottom row first: the picture is turned right way up.
  for (platform::Vec2& uv : mesh->uv) uv = platform::Vec2{1.0f - uv.x, 1.0f - uv.y};
  mesh->RecalculateBounds();
  std::vector<MeshPart> frame(1);
  frame[0].material = CachedMaterial(Hex(0x101214));
  // The box is 0.02 thick and centred at 0.012, so its face lies 0.002 behind the picture and does
  // not cover it.
  AppendBox(frame[0].mesh, Vec3{0.0f, 0.0f, 0.012f}, Vec3{kWidth + 0.04f, kHeight + 0.04f, 0.02f});
  GameObject* display = platform::CreateGameObject("CabScreen", &dashboard.transform());
  // 0.6 to the right of the steering wheel's centre.
  display->transform().SetLocalPosition(Vec3{-hw + 1.22f, 1.42f, half - 0.35f});
  display->transform().SetLocalRotation(platform::Euler(-18.0f, 0.0f, 0.0f));
  MakePartsObject("Frame", &display->transform(), std::move(frame));
  MakeMeshObject("Picture", &display->transform(), mesh, {screen});
  auto* assigner = display->AddComponent<MinimapTextureAssigner>();
  assigner->minimapCamera = camera;
  assigner->screenMaterial = screen;
}

// The order matters in places: the body comes before the controller that turns its wheel, the
// plates before the customizations, and BuildExtras with the minimap camera before the cab screen.
void Build(const BusModel& model, const Kerb& kerb, GameObject& root) {
  Transform& t = root.transform();
  root.tag = "Player";
  root.layer = platform::Layers::Player;
  const BusMaterials m = MaterialsFor(model);

  auto* body = root.AddComponent<platform::Rigidbody>();
  body->mass = model.mass;
  auto* chassis = root.AddComponent<platform::BoxCollider>();
  chassis->size = Vec3{model.width, model.height - 0.4f, model.length};
  // The box reaches from 0.4 to the roof line, leaving the space below it to the wheels. The box
  // on the roof and the mirrors lie outside it.
  chassis->center = Vec3{0.0f, (model.height + 0.4f) * 0.5f, 0.0f};

  GameObject* exterior = nullptr;
  GameObject* externalWheel = nullptr;
  std::vector<Ref<platform::Animator>> wipers;
  BuildBody(model, m, t, exterior, externalWheel, wipers);

  auto* vc = root.AddComponent<platform::VehicleController>();
  // Drive and brake forces grow with the mass, so buses of different weight speed up and brake
  // alike: a bus of 6000 gets 0.5 and a drive force of 18000. Only power tells them apart.
  const float scale = model.mass / 12000.0f;
  vc->mass = model.mass;
  vc->wheelSetups = BuildWheels(model, m, t);
  // Midway between the axles and slightly forward. A higher or more off-centre point would change
  // how the bus leans and how its axles are loaded.
  vc->centerOfMass = Vec3{0.0f, 0.9f, (model.frontAxle + model.rearAxle) * 0.5f + 0.1f};
  vc->maxDriveForce = 36000.0f * scale;
  vc->maxPower = model.power * 1000.0f;
  vc->topSpeed = model.topSpeed;
  vc->brakeForce = 90000.0f * scale;
  vc->handbrakeForce = 60000.0f * scale;
  // In proportion to the front's area; a bus 2.5 wide and 3.1 high gets exactly 3.2.
  vc->airDrag = 3.2f * (model.width * model.height) / (2.5f * 3.1f);
  vc->maxSteerAngle = model.steering;
  vc->engineRunning = true;
  vc->canControl = true;
  vc->steeringWheel = &externalWheel->transform();

  auto* bus = root.AddComponent<Bus>();
  auto* sitting = root.AddComponent<SittingPassengers>();
  GameObject* dashboard = nullptr;
  GameObject* dashWheel = nullptr;
  bus->Gate = BuildDoors(model, m, t);
  BuildRoutes(model, kerb, t, *bus);
  BuildInterior(model, m, t, *bus, *sitting, dashboard, dashWheel);

  auto* config = root.AddComponent<VehicleCameraConfig>();
  // Up to a length of 10 the camera stays 12 away; a bus of 14 gets 16.8.
  config->distance = std::max(12.0f, model.length * 1.2f);
  config->height = model.height + 1.2f;
  config->exterior = exterior;
  config->interiorDashboard = dashboard;
  // Behind the wheel, low enough to see the dashboard and its screen over the wheel.
  config->seat = Vec3{-model.width * 0.5f + 0.62f, 1.75f, model.length * 0.5f - 1.25f};
  config->dashboardSteering = dashWheel;
  config->ExternalSteering = externalWheel;
  config->Wipers = wipers;
  // The wipers clear the rain on the screen of whichever scene the bus drives in.
  config->onWipersTurned.AddListener([](bool on) {
    // Looked up at the moment the wipers turn, so it does not matter which is created first. With
    // no SkyboxChanger nothing happens.
    if (SkyboxChanger* weather = SkyboxChanger::instance.get()) weather->WipersTurned(on);
  });

  auto* collisions = root.AddComponent<BusCollisionHandler>();
  collisions->collisionLayer = platform::LayerMask::Bit(platform::Layers::Building) |
                               platform::LayerMask::Bit(platform::Layers::Traffic) |
                               platform::LayerMask::Bit(platform::Layers::Pedestrian);
  root.AddComponent<PassengerCollisionHandler>();
  // The damage bill: every traffic car the bus runs into and every knock on a building.
  root.AddComponent<TrafficCollision>();
  auto* lights = root.AddComponent<LightController>();
  BuildLights(model, m, t, *lights);
  auto* sounds = root.AddComponent<BusSounds>();
  sounds->engineClip = platform::SoundBank::Get("engine_hum");
  sounds->roadClip = platform::SoundBank::Get("road_noise");
  sounds->brakeClip = platform::SoundBank::Get("brake");
  sounds->reverseClip = platform::SoundBank::Get("reverse");
  auto* door = platform::CreateGameObject("DoorSound", &t)->AddComponent<platform::AudioSource>();
  door->clip = platform::SoundBank::Get("door");
  door->spatialBlend = 1.0f;
  door->minDistance = 6.0f;
  door->volume = 0.6f;
  bus->doorSound = door;
  bus->homeDestination = model.destination;
  // Picks out the sign made in BuildBody by its name; the plate texts are added only afterwards.
  for (platform::TextMesh* label : root.GetComponentsInChildren<platform::TextMesh>(true)) {
    if (label->gameObject().name == "Destination") bus->destinationSign = label;
  }
  BuildPlates(model, m, t);
  BuildCustomizations(model, m, root, *exterior);
  auto* shadow = root.AddComponent<AOShadowCar>();
  BuildExtras(model, kerb, t, *bus, *collisions, *shadow, *vc);
  BuildCabScreen(model, *dashboard, t);
}

/// The bus as the menu shows it: its outside, standing on its wheels, in its saved look.
void BuildShowroomBus(const BusModel& model, GameObject& root) {
  Transform& t = root.transform();
  const BusMaterials m = MaterialsFor(model);
  GameObject* exterior = nullptr;
  GameObject* externalWheel = nullptr;
  std::vector<Ref<platform::Animator>> wipers;
  BuildBody(model, m, t, exterior, externalWheel, wipers);
  // The wheel setups returned here are dropped: this bus has no VehicleController, rigid body or
  // collider and just stands at its resting height.
  BuildWheels(model, m, t);
  BuildPlates(model, m, t);
  BuildCustomizations(model, m, root, *exterior);
  auto mesh = std::make_shared<Mesh>();
  // The same quad as in BuildExtras, but without AOShadowCar, as this bus does not move.
  AppendGroundQuad(*mesh, Vec3{0.0f, 0.02f, 0.0f}, Vec2{model.width + 0.6f, model.length + 0.8f});
  mesh->RecalculateBounds();
  MakeMeshObject("Shadow", &t, mesh,
                 {CachedMaterial(Hex(0x000000, 0.35f), platform::ShaderKind::Transparent)});
}

}  // namespace

// Checks the file's frame first, then the garage, then bus by bus, so the first broken entry is
// the one reported.
std::vector<BusModel> BusModelsFromJson(const nlohmann::json& data, const std::string& fileName) {
  if (!data.is_object() || !data.contains("buses") || !data["buses"].is_array() ||
      data["buses"].empty()) {
    BrokenData(fileName, "buses", "at least one bus is required");
  }
  if (!data.contains("garage")) BrokenData(fileName, "garage", "the garage's options are required");
  // One read-only table held jointly by all the buses; it lives as long as any model that points
  // to it.
  auto garage =
      std::make_shared<const GarageOptions>(GarageOptionsFromJson(data["garage"], fileName));
  std::vector<BusModel> buses;
  for (std::size_t i = 0; i < data["buses"].size(); ++i) {
    BusModel bus = ReadBus(data["buses"][i], i, fileName);
    bus.garage = garage;
    for (const BusModel& other : buses) {
      // The name also names the bus's template and materials, so two alike could not be told
      // apart.
      if (other.name == bus.name)
        BrokenData(fileName, "buses \"" + bus.name + "\"", "names must be unique");
    }
    buses.push_back(std::move(bus));
  }
  return buses;
}

// Reads the file on the first call only; the reference stays valid for the rest of the program. If
// reading throws, nothing is kept and the next call tries again.
const std::vector<BusModel>& DefaultBusModels() {
  static const std::vector<BusModel> buses =
      BusModelsFromJson(LoadDataFile("buses.json"), "buses.json");
  return buses;
}

// The model and the kerb are copied into the function, so the template may outlive the argument.
// The kerb is taken when the template is made, not when a bus is built.
platform::Template BusTemplate(const BusModel& model) {
  const Kerb kerb = CityKerb();
  return {model.name, [model, kerb](GameObject& root) { Build(model, kerb, root); }};
}

// `dress` runs last, on the finished bus, and may be empty.
platform::Template BusTemplate(const BusModel& model, std::function<void(GameObject& root)> dress) {
  const Kerb kerb = CityKerb();
  return {model.name, [model, kerb, dress](GameObject& root) {
            Build(model, kerb, root);
            if (dress) dress(root);
          }};
}

std::vector<platform::Template> CareerBusTemplates() {
  std::vector<platform::Template> templates;
  for (const BusModel& model : DefaultBusModels()) templates.push_back(BusTemplate(model));
  return templates;
}

std::vector<platform::Template> FreeDrivingBusTemplates() {
  std::vector<platform::Template> templates;
  for (const BusModel& model : DefaultBusModels()) {
    // The handler is removed only after the build because BuildExtras still writes the smoke
    // object into it.
    templates.push_back(BusTemplate(model, [](GameObject& root) {
      // Without passengers a bump has no one to complain: the career's counter would only
      // report the missing dialogue.
      if (auto* c = root.GetComponent<BusCollisionHandler>()) platform::DestroyImmediate(c);
    }));
  }
  return templates;
}

platform::Template ShowroomBusTemplate(const BusModel& model) {
  return {model.name, [model](GameObject& root) { BuildShowroomBus(model, root); }};
}

// In the order of buses.json, like the other two lists, so one index means the same bus in all of
// them.
std::vector<platform::Template> ShowroomBusTemplates() {
  std::vector<platform::Template> templates;
  for (const BusModel& model : DefaultBusModels()) templates.push_back(ShowroomBusTemplate(model));
  return templates;
}

}  // namespace game::scenes
