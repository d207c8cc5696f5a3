/*
 * Builds a small drivable street for looking at rendering, and registers its builder in the scene
 * catalog. The builder makes the sun and the street first, then applies a time of day, then adds
 * the bus, two walkers, the camera and the HUD. In play, the bus driver turns input into motion,
 * wheel spin, engine pitch and the speed text, and the camera follows in LateUpdate. The HUD's
 * buttons act on objects found on the finished bus, so it has to be built last. The sun, the
 * lit-window material and the current preset are kept at file level, because the time of day can
 * change after building.
 */
#include "scenes/testing/render_test_ground.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/platform.h"
#include "platform/present/animator.h"
#include "platform/present/audio/audio.h"
#include "platform/present/audio/sound_bank.h"
#include "platform/present/camera.h"
#include "platform/present/light.h"
#include "platform/present/material.h"
#include "platform/present/mesh.h"
#include "platform/present/minimap/minimap_camera.h"
#include "platform/present/minimap/minimap_renderer.h"
#include "platform/present/minimap/minimap_route.h"
#include "platform/present/particle_system.h"
#include "platform/present/rain_drop_effect.h"
#include "platform/present/render_settings.h"
#include "platform/present/renderer.h"
#include "platform/present/text_mesh.h"
#include "platform/present/ui/key_binding.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_canvas.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_text.h"
#include "platform/vehicle/on_screen_controls.h"
#include "platform/vehicle/player_input.h"
#include "platform/vehicle/vehicle_settings.h"

namespace game::scenes {
namespace {

using platform::Color;
using platform::GameObject;
using platform::MaterialPtr;
using platform::MeshPtr;
using platform::Ref;
using platform::ShaderKind;
using platform::Vec2;
using platform::Vec3;

// ------------------------------------------------------------------ looks

/// A repeatable value in [0, 1) for a cell and a seed (textures are the same every run).
float Hash01(int x, int y, std::uint32_t seed) {
  // Unsigned arithmetic wraps, so large products and negative cells are well defined. Keeping 24
  // bits and dividing by 2^24 is exact in a float, so the largest result is just under 1 and never
  // 1 itself.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

MaterialPtr Lit(const std::string& name, Color c, float gloss = 0.1f) {
  auto m = std::make_shared<platform::Material>(name, ShaderKind::Lit, c);
  m->SetFloat("_Glossiness", gloss);
  return m;
}

MaterialPtr Glow(const std::string& name, Color c, float strength) {
  auto m = std::make_shared<platform::Material>(name, ShaderKind::Emissive, c);
  m->emissionColor = c * strength;
  return m;
}

// Mixes noise in blocks of 4 x 4 texels with noise per texel, weighted 0.6 and 0.4. Brightness
// stays within half of `variation` either side of the base, so 0.35 gives factors from 0.825 to
// 1.175. The second seed keeps the two layers from repeating each other.
platform::TexturePtr Speckled(const std::string& name, int size, Color base, float variation,
                              std::uint32_t seed) {
  auto t = std::make_shared<platform::Texture>(name, size, size);
  t->pixels.resize(static_cast<std::size_t>(size * size * 4));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float coarse = Hash01(x / 4, y / 4, seed) - 0.5f;
      float fine = Hash01(x, y, seed + 1) - 0.5f;
      float k = 1.0f + variation * (0.6f * coarse + 0.4f * fine);
      t->SetPixel(x, y, Color{base.r * k, base.g * k, base.b * k, 1.0f});
    }
  }
  ++t->version;
  return t;
}

/// Asphalt with white edge lines and a dashed centre line; v runs along the road.
platform::TexturePtr RoadTexture() {
  // The texture covers the 10 m road once across and repeats every 16 m along it (320 m in 20
  // repeats). A texel is therefore about 0.16 m wide and 0.125 m long, and the two-texel lines
  // come out near 0.3 m wide.
  const int w = 64;
  const int h = 128;
  auto t = std::make_shared<platform::Texture>("Asphalt", w, h);
  t->pixels.resize(static_cast<std::size_t>(w * h * 4));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float n = 0.9f + 0.2f * (Hash01(x, y, 5) - 0.5f) + 0.1f * (Hash01(x / 3, y / 3, 6) - 0.5f);
      Color c{0.19f * n, 0.19f * n, 0.21f * n, 1.0f};
      bool edge = x == 2 || x == 3 || x == w - 3 || x == w - 4;
      // Each 64 rows hold 36 painted and 28 bare, which on the road is a 4.5 m dash and a 3.5 m
      // gap. The height of 128 is a whole number of such periods, so the dashes continue across
      // repeats.
      bool centre = (x == w / 2 - 1 || x == w / 2) && (y % 64) < 36;
      if (edge || centre) c = Color{0.86f, 0.86f, 0.82f, 1.0f};
      t->SetPixel(x, y, c);
    }
  }
  ++t->version;
  return t;
}

/// A facade of window bays: wall, frame and glass.
platform::TexturePtr FacadeTexture(const std::string& name, Color wall, std::uint32_t seed) {
  const int s = 32;
  auto t = std::make_shared<platform::Texture>(name, s, s);
  t->pixels.resize(static_cast<std::size_t>(s * s * 4));
  for (int y = 0; y < s; ++y) {
    for (int x = 0; x < s; ++x) {
      float n = 1.0f + 0.08f * (Hash01(x, y, seed) - 0.5f);
      Color c{wall.r * n, wall.g * n, wall.b * n, 1.0f};
      // One tile is one window bay, with wall left on all sides so that neighbouring windows stay
      // apart when the texture repeats.
      bool window = x >= 7 && x <= 24 && y >= 6 && y <= 24;
      bool frame = window && (x == 7 || x == 24 || y == 6 || y == 24 || x == 16);
      if (window) {
        // The glass brightens from 0.7 at row 6 to 1.0 at row 24. The frame, with its upright bar
        // at column 16, is painted afterwards because it lies inside the window's area.
        float g = 0.7f + 0.3f * static_cast<float>(y - 6) / 18.0f;
        c = Color{0.16f * g, 0.22f * g, 0.3f * g, 1.0f};
      }
      if (frame) c = Color{0.85f, 0.85f, 0.82f, 1.0f};
      t->SetPixel(x, y, c);
    }
  }
  ++t->version;
  return t;
}

// Position and Euler angles (in degrees) are local to the parent. The mesh and material are
// shared, not copied, so a later change to a material shows on every shape that uses it, which is
// how the lit windows change together.
GameObject* Shape(const std::string& name, platform::Transform* parent, const MeshPtr& mesh,
                  const MaterialPtr& material, Vec3 position, Vec3 euler = Vec3{0.0f}) {
  GameObject* go = platform::CreateGameObject(name, parent);
  go->transform().SetLocalPosition(position);
  go->transform().SetLocalRotation(platform::Euler(euler));
  go->AddComponent<platform::MeshFilter>()->mesh = mesh;
  go->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(material);
  return go;
}

// ------------------------------------------------------------------ behaviours

/// Drives the box bus from the player's input: an arcade car, no physics.
class TestBusDriver : public platform::Behaviour {
 public:
  float maxSpeed = 16.0f;  // m/s
  // Signed, in m/s along the bus's forward axis; negative is reversing.
  float speed = 0.0f;
  std::vector<Ref<platform::Transform>> wheels;
  // A subset of `wheels`: a front wheel must be in both lists, as the update loop walks `wheels`
  // and uses this one only to decide which of them steer.
  std::vector<Ref<platform::Transform>> frontWheels;
  Ref<platform::AudioSource> engine;
  Ref<platform::Text> speedText;

  void Update() override {
    float dt = platform::Time::deltaTime;
    // A paused frame has no time step, and the handbrake below divides by it.
    if (dt <= 0.0f) return;
    platform::VehicleInput in = platform::ReadPlayerInput();
    float accel = in.throttle * 3.5f;
    // The brake doubles as reverse. Above 0.2 m/s it slows the bus by up to 9 m/s2; at or below
    // that it pushes backwards by up to 2.5.
    if (in.brake > 0.0f) accel -= speed > 0.2f ? in.brake * 9.0f : in.brake * 2.5f;
    // Acts against the direction of travel, capped at 12 m/s2. Near a stop the limit becomes speed
    // / dt, just enough to cancel the speed in this step: 0.1 m/s with a 0.02 s step needs 5 m/s2,
    // so the bus halts instead of being thrown the other way.
    if (in.handbrake) accel -= std::copysign(std::min(std::fabs(speed) / dt, 12.0f), speed);
    speed += accel * dt;
    // Drag takes 8% of the speed per second. Against full throttle it would balance only near 44
    // m/s, so the clamp below is what sets the top speed.
    speed -= speed * 0.08f * dt;
    if (in.throttle == 0.0f && in.brake == 0.0f)
      speed = platform::MoveTowards(speed, 0.0f, 0.8f * dt);
    speed = std::clamp(speed, -5.0f, maxSpeed);
    // Degrees per second. Steering fades in up to 4 m/s so the bus cannot turn on the spot: full
    // lock at 2 m/s gives 16, at 4 m/s or more 32. The sign flips in reverse, as a backing vehicle
    // swings the other way.
    float turn = in.steer * 32.0f * std::clamp(std::fabs(speed) / 4.0f, 0.0f, 1.0f) *
                 (speed >= 0.0f ? 1.0f : -1.0f);
    platform::Transform& t = transform();
    t.Rotate(Vec3{0.0f, turn * dt, 0.0f}, platform::Transform::Space::World);
    // Uses the heading after this frame's turn. The clamp keeps the bus on the 500 m ground plane
    // and short of the road's ends at 160 m.
    Vec3 p = t.position() + t.forward() * speed * dt;
    p.x = std::clamp(p.x, -150.0f, 150.0f);
    p.z = std::clamp(p.z, -150.0f, 150.0f);
    t.SetPosition(p);
    // Distance over a 0.5 m radius gives radians, turned into degrees for Euler. The distance is
    // signed, so the wheels roll backwards in reverse.
    spin_ += glm::degrees(speed * dt / 0.5f);
    for (const auto& w : wheels) {
      if (!w) continue;
      bool front = std::find(frontWheels.begin(), frontWheels.end(), w) != frontWheels.end();
      // The whole rotation is rewritten each frame, so it must repeat the 90 degree roll that
      // BuildBus gives the wheels to lay their upright cylinders on their sides.
      w->SetLocalRotation(platform::Euler(spin_, front ? in.steer * 25.0f : 0.0f, 90.0f));
    }
    // Runs from 0.8 at rest to 1.4 at top speed, in either direction.
    if (engine) engine->pitch = 0.8f + 0.6f * std::fabs(speed) / maxSpeed;
    if (speedText) {
      // Metres per second times 3.6 is km/h, rounded and without a sign: the 16 m/s top speed
      // reads 58 km/h.
      speedText->text =
          std::to_string(static_cast<int>(std::lround(std::fabs(speed) * 3.6f))) + " km/h";
    }
  }

 private:
  float spin_ = 0.0f;
};

/// Third person behind the bus, or the driver's seat.
class TestFollowCamera : public platform::Behaviour {
 public:
  Ref<platform::Transform> target;
  bool firstPerson = false;

  void Toggle() { firstPerson = !firstPerson; }

  // A follow factor of 1 snaps straight to the wanted place, so the view does not glide in from
  // wherever the camera was created.
  void Start() override { Place(1.0f); }
  // The bus moves in Update, so following here uses its position of the same frame. The
  // exponential makes the catch-up independent of frame rate: about 8% of the remaining distance
  // at 60 frames per second. Unscaled time keeps the camera moving when game time is stopped.
  void LateUpdate() override { Place(1.0f - std::exp(-platform::Time::unscaledDeltaTime * 5.0f)); }

 private:
  void Place(float follow) {
    platform::Transform* t = target.get();
    if (!t) return;
    if (firstPerson) {
      // The seat is fixed to the bus, left of centre near the front and looking 6 degrees down.
      // Smoothing is skipped here, since a lag would let the view drift out of the cab.
      transform().SetPositionAndRotation(t->TransformPoint(Vec3{-0.55f, 2.75f, 4.3f}),
                                         t->rotation() * platform::Euler(6.0f, 0.0f, 0.0f));
      return;
    }
    Vec3 flat = t->forward();
    // Only the heading counts, so pitch or roll of the bus would not swing the camera up or down.
    // If forward were vertical nothing would be left to normalise, hence the fallback direction.
    flat.y = 0.0f;
    flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : platform::kForward;
    Vec3 wanted = t->position() - flat * 15.0f + Vec3{0.0f, 5.5f, 0.0f};
    // Only the position is smoothed; the aim is set afresh each frame at a point 3 m ahead of the
    // bus. On leaving the driver's seat the camera therefore glides back from there.
    Vec3 at = platform::Lerp(transform().position(), wanted, follow);
    transform().SetPosition(at);
    transform().LookAt(t->position() + flat * 3.0f + Vec3{0.0f, 1.6f, 0.0f});
  }
};

/// Walks to and fro along a sidewalk.
class TestWalker : public platform::Behaviour {
 public:
  // Both ends are compared with the world position. BuildWalker also uses `from` as a local
  // position, which agrees because the World parent stays at the origin, unturned and unscaled.
  Vec3 from{0.0f};
  Vec3 to{0.0f};
  float pace = 1.3f;

  void Update() override {
    Vec3 goal = outward_ ? to : from;
    Vec3 p = platform::MoveTowards(transform().position(), goal, pace * platform::Time::deltaTime);
    Vec3 d = goal - p;
    // On arrival the goal swaps and the rotation is left alone for this frame, because a vector
    // this short has no usable direction to normalise. The walker faces the other way on the next
    // update.
    if (glm::length(d) < 0.01f)
      outward_ = !outward_;
    else
      transform().SetRotation(platform::LookRotation(glm::normalize(d)));
    transform().SetPosition(p);
  }

 private:
  // Starts true because BuildWalker places the walker at `from`.
  bool outward_ = true;
};

/// The HUD clock: five minutes counting down, as the career clock shows it.
class TestClock : public platform::Behaviour {
 public:
  Ref<platform::Text> label;
  float seconds = 300.0f;
  void Update() override {
    // Stops at zero instead of running negative, so the label ends at 00:00.
    seconds = std::max(0.0f, seconds - platform::Time::deltaTime);
    if (!label) return;
    // Fractions are dropped: 125.7 seconds shows as 02:05.
    int whole = static_cast<int>(seconds);
    label->text = platform::Format("{0:00}:{1:00}", whole / 60, whole % 60);
  }
};

// One time of day: sky, ambient, sun and fog values that are applied together. The sun's angles
// are in degrees.
struct Preset {
  const char* sky;
  Color zenith;
  Color horizon;
  Color ambient;
  Color sun;
  float sunIntensity;
  Vec3 sunEuler;
  Color fog;
};

// The order matters: day, evening and night are addressed by index 0 to 2, and the window glow
// table in ApplyRenderTestGroundTimeOfDay uses the same indices.
const Preset kPresets[] = {
    {"DaySky",
     {0.33f, 0.56f, 0.9f},
     {0.78f, 0.86f, 0.94f},
     {0.5f, 0.53f, 0.58f},
     {1.0f, 0.96f, 0.88f},
     1.05f,
     {48.0f, -35.0f, 0.0f},
     {0.74f, 0.82f, 0.9f}},
    {"EveningSky",
     {0.28f, 0.3f, 0.52f},
     {0.98f, 0.6f, 0.38f},
     {0.42f, 0.34f, 0.34f},
     {1.0f, 0.62f, 0.35f},
     0.85f,
     {9.0f, -70.0f, 0.0f},
     {0.78f, 0.56f, 0.46f}},
    {"NightSky",
     {0.02f, 0.03f, 0.08f},
     {0.07f, 0.09f, 0.16f},
     {0.08f, 0.09f, 0.14f},
     {0.55f, 0.62f, 0.8f},
     0.16f,
     {55.0f, 40.0f, 0.0f},
     {0.05f, 0.06f, 0.1f}},
};

// Set by Build before the first preset is applied, and read again whenever the Sky button changes
// the preset.
Ref<platform::Light> sunLight;
int currentPreset = 0;
/// The windows with a light on behind them: dark glass by day, warm at night.
MaterialPtr litWindows;

}  // namespace

void ApplyRenderTestGroundTimeOfDay(int preset) {
  // Out-of-range values settle on the nearest preset, so -1 gives day and 7 gives night.
  const Preset& p = kPresets[std::clamp(preset, 0, 2)];
  currentPreset = std::clamp(preset, 0, 2);
  auto sky = std::make_shared<platform::Material>(p.sky, ShaderKind::Sky, p.zenith);
  sky->SetColor("_HorizonColor", p.horizon);
  platform::RenderSettings::skybox = sky;
  platform::RenderSettings::ambientLight = p.ambient;
  platform::RenderSettings::fog = true;
  platform::RenderSettings::fogMode = platform::RenderSettings::FogMode::ExponentialSquared;
  // With the usual exponential-squared falloff, about 39% of an object's own colour is left at 150
  // m and practically none at the camera's 450 m far plane, so distant things fade out rather than
  // being cut off.
  platform::RenderSettings::fogDensity = 0.0065f;
  platform::RenderSettings::fogColor = p.fog;
  // The sun and the window material are both optional here: called before the scene is built, the
  // function still sets the sky, ambient light and fog.
  if (platform::Light* sun = sunLight.get()) {
    sun->color = p.sun;
    sun->intensity = p.sunIntensity;
    sun->transform().SetEulerAngles(p.sunEuler);
  }
  if (litWindows) {
    // By preset index. Day multiplies the glow to black, leaving just the dark lit surface; the
    // one shared material changes every building's windows at once.
    const float glow[] = {0.0f, 0.3f, 0.7f};
    litWindows->emissionColor = Color{1.0f, 0.78f, 0.45f} * glow[currentPreset];
  }
}

namespace {

// Both anchors sit at one point, so `size` is the real size and `position` runs from that point to
// the pivot. For an element pinned to the top right, negative offsets move it inwards.
GameObject* UiElement(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot,
                      Vec2 position, Vec2 size) {
  GameObject* go = platform::CreateUiObject(name, parent ? &parent->transform() : nullptr);
  auto* rt = go->GetComponent<platform::RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return go;
}

platform::Text* Label(const std::string& name, GameObject* parent, const std::string& text,
                      int size, platform::Text::Alignment alignment, bool bold = false) {
  GameObject* go = platform::CreateUiObject(name, &parent->transform());
  // Fills the parent, so alignment works against the whole parent box; callers that want an offset
  // change anchoredPosition afterwards. Text ignores the pointer so that clicks reach the button
  // beneath.
  go->GetComponent<platform::RectTransform>()->Stretch();
  auto* t = go->AddComponent<platform::Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = alignment;
  t->fontStyle = bold ? platform::Text::FontStyle::Bold : platform::Text::FontStyle::Normal;
  t->raycastTarget = false;
  return t;
}

// Stacks buttons down the top-left corner. Rows are 56 units apart and 48 high, leaving 8 between
// them; row 0 starts 96 below the top and row 5 at 376. The key is both bound to the button and
// shown in its caption.
platform::Button* HudButton(const std::string& name, GameObject* parent, int row,
                            const std::string& caption, platform::KeyCode key) {
  GameObject* go = UiElement(name, parent, {0.0f, 1.0f}, {0.0f, 1.0f},
                             {20.0f, -96.0f - 56.0f * static_cast<float>(row)}, {170.0f, 48.0f});
  auto* image = go->AddComponent<platform::Image>();
  image->sprite = "Rounded";
  image->color = Color{0.08f, 0.1f, 0.14f, 0.72f};
  auto* button = go->AddComponent<platform::Button>();
  button->targetGraphic = image;
  go->AddComponent<platform::KeyBinding>(std::vector<platform::KeyCode>{key});
  platform::Text* label = Label("Text", go, caption + "   [" + platform::Input::NameOf(key) + "]",
                                19, platform::Text::Alignment::MiddleCenter);
  label->color = Color{0.95f, 0.96f, 1.0f, 1.0f};
  return button;
}

// Assembles the bus around an origin on the ground below its middle, with +Z to the front. Some
// child names are part of the contract: BuildHud finds "HeadLights" and "Rain" by name, and the
// minimap camera, the driver and the audio source by type.
GameObject* BuildBus(platform::Transform* parent) {
  GameObject* bus = platform::CreateGameObject("Bus", parent);
  bus->tag = "Player";
  platform::Transform* t = &bus->transform();
  auto paint = Lit("BusPaint", Color{1.0f, 0.7f, 0.12f}, 0.55f);
  auto white = Lit("BusWhite", Color{0.95f, 0.95f, 0.93f}, 0.4f);
  auto glass = std::make_shared<platform::Material>("BusGlass", ShaderKind::Transparent,
                                                    Color{0.1f, 0.15f, 0.2f, 0.62f});
  auto seats = Lit("Seats", Color{0.2f, 0.3f, 0.55f}, 0.1f);
  glass->SetFloat("_Glossiness", 0.95f);
  auto rubber = Lit("Tyre", Color{0.07f, 0.07f, 0.08f}, 0.05f);
  auto rim = Lit("Rim", Color{0.78f, 0.8f, 0.84f}, 0.85f);
  auto dark = Lit("BusTrim", Color{0.12f, 0.12f, 0.14f}, 0.2f);

  // A body below the windows, a roof above them and pillars between: the glass is see-through.
  Shape("Body", t, platform::Mesh::RoundedBox(Vec3{2.5f, 1.6f, 11.0f}, 0.14f), paint,
        {0.0f, 1.25f, 0.0f});
  Shape("Roof", t, platform::Mesh::RoundedBox(Vec3{2.5f, 0.42f, 11.0f}, 0.14f), paint,
        {0.0f, 3.22f, 0.0f});
  Shape("RoofTop", t, platform::Mesh::RoundedBox(Vec3{2.2f, 0.16f, 9.6f}, 0.06f), white,
        {0.0f, 3.47f, -0.2f});
  for (float x : {-1.19f, 1.19f}) {
    for (float z : {5.38f, 3.55f, 1.2f, -1.2f, -3.6f, -5.38f}) {
      // The body ends at 2.05 m and the roof begins at 3.01 m; pillars from 2.02 to 3.02 run
      // slightly into both, so no gap shows.
      Shape("Pillar", t, platform::Mesh::Box(Vec3{0.12f, 1.0f, 0.24f}), paint, {x, 2.52f, z});
    }
  }
  // Slightly wider and longer than the body, so it stands proud of the paint instead of flickering
  // in the same plane.
  Shape("Stripe", t, platform::Mesh::Box(Vec3{2.53f, 0.2f, 11.02f}), white, {0.0f, 1.45f, 0.0f});
  Shape("Bumper", t, platform::Mesh::Box(Vec3{2.55f, 0.3f, 11.1f}), dark, {0.0f, 0.62f, 0.0f});
  Shape("Dashboard", t, platform::Mesh::Box(Vec3{2.3f, 0.3f, 0.7f}), dark, {0.0f, 2.15f, 4.9f});
  // Six rows, from -4.2 to 2.3; the next step, 3.6, passes the limit and leaves the front free for
  // the driver.
  for (float z = -4.2f; z < 3.0f; z += 1.3f) {
    for (float x : {-0.75f, 0.75f}) {
      Shape("Seat", t, platform::Mesh::RoundedBox(Vec3{0.8f, 0.9f, 0.5f}, 0.08f), seats,
            {x, 2.45f, z});
    }
  }
  for (float side : {-1.0f, 1.0f}) {
    Shape(side < 0 ? "WindowsLeft" : "WindowsRight", t,
          platform::Mesh::Box(Vec3{0.03f, 0.98f, 10.6f}), glass, {side * 1.2f, 2.52f, 0.0f});
  }
  auto windscreen = std::make_shared<platform::Material>("Windscreen", ShaderKind::Transparent,
                                                         Color{0.2f, 0.26f, 0.3f, 0.42f});
  windscreen->SetFloat("_Glossiness", 0.95f);
  Shape("Windscreen", t, platform::Mesh::Box(Vec3{2.3f, 0.98f, 0.03f}), windscreen,
        {0.0f, 2.52f, 5.46f});
  Shape("RearWindow", t, platform::Mesh::Box(Vec3{2.3f, 0.98f, 0.03f}), glass,
        {0.0f, 2.52f, -5.46f});
  // The route board above the windscreen.
  GameObject* board = Shape("RouteBoard", t, platform::Mesh::Box(Vec3{1.9f, 0.3f, 0.04f}), dark,
                            {0.0f, 3.22f, 5.52f}, {0.0f, 180.0f, 0.0f});
  GameObject* route = platform::CreateGameObject("Text", &board->transform());
  // Text reads from its -Z side. The board is turned half round, so its local -Z faces ahead of
  // the bus, and 0.03 lifts the text clear of the 0.02 half thickness.
  route->transform().SetLocalPosition(Vec3{0.0f, 0.0f, -0.03f});
  auto* routeText = route->AddComponent<platform::TextMesh>();
  routeText->text = "42  CENTRAL";
  routeText->color = Color{1.0f, 0.62f, 0.1f, 1.0f};
  routeText->characterSize = 0.16f;

  auto driver = t->gameObject().AddComponent<TestBusDriver>();
  for (float x : {-1.18f, 1.18f}) {
    for (float z : {3.6f, -3.4f}) {
      // The sign of z picks front or rear and the sign of x left or right. The centre is as high
      // as the radius, 0.52, so the tyre just touches the ground.
      GameObject* wheel = Shape(
          z > 0 ? (x < 0 ? "WheelFL" : "WheelFR") : (x < 0 ? "WheelRL" : "WheelRR"), t,
          platform::Mesh::Cylinder(0.52f, 0.36f, 28), rubber, {x, 0.52f, z}, {0.0f, 0.0f, 90.0f});
      // Rim and hub are children of the wheel, so they spin and steer with it. Each is a little
      // wider than the part around it (0.36, 0.38, 0.40), which makes it show on both faces.
      Shape("Rim", &wheel->transform(), platform::Mesh::Cylinder(0.32f, 0.38f, 24), rim,
            {0.0f, 0.0f, 0.0f});
      Shape("Hub", &wheel->transform(), platform::Mesh::Cylinder(0.1f, 0.4f, 12), dark,
            {0.0f, 0.0f, 0.0f});
      driver->wheels.emplace_back(&wheel->transform());
      if (z > 0) driver->frontWheels.emplace_back(&wheel->transform());
    }
  }

  // Number plates front and back; the front one turns to face forward.
  for (bool front : {true, false}) {
    // The same half turn as the route board for the front plate; the rear one already faces
    // backwards with its -Z side.
    GameObject* plate =
        Shape(front ? "FrontPlate" : "RearPlate", t, platform::Mesh::Box(Vec3{0.95f, 0.24f, 0.03f}),
              Lit("Plate", Color{0.96f, 0.96f, 0.92f}, 0.3f), {0.0f, 0.62f, front ? 5.57f : -5.57f},
              {0.0f, front ? 180.0f : 0.0f, 0.0f});
    GameObject* text = platform::CreateGameObject("Text", &plate->transform());
    text->transform().SetLocalPosition(Vec3{0.0f, 0.0f, -0.02f});
    auto* tm = text->AddComponent<platform::TextMesh>();
    tm->text = "KB 2024";
    tm->color = Color{0.08f, 0.1f, 0.3f, 1.0f};
    tm->characterSize = 0.13f;
  }

  auto tail = Glow("TailLamp", Color{0.9f, 0.08f, 0.06f}, 0.6f);
  auto housing = Glow("HeadLamp", Color{0.95f, 0.95f, 0.9f}, 0.35f);
  auto indicator = Glow("Indicator", Color{1.0f, 0.55f, 0.05f}, 0.3f);
  for (float x : {-0.9f, 0.9f}) {
    Shape("HeadLamp", t, platform::Mesh::Box(Vec3{0.5f, 0.22f, 0.05f}), housing, {x, 0.98f, 5.52f});
    Shape("TailLamp", t, platform::Mesh::Box(Vec3{0.3f, 0.45f, 0.05f}), tail,
          {x * 1.15f, 1.2f, -5.52f});
    Shape("Indicator", t, platform::Mesh::Box(Vec3{0.18f, 0.12f, 0.05f}), indicator,
          {x * 1.3f, 0.98f, 5.52f});
  }
  // Groups the glowing lamp faces with their spotlights so that the Lights button can switch them
  // as one. The faces sit 3 cm ahead of the unlit housings and cover them when on.
  GameObject* beams = platform::CreateGameObject("HeadLights", t);
  auto bright = Glow("HeadLampOn", Color{1.0f, 0.97f, 0.85f}, 2.0f);
  for (float x : {-0.9f, 0.9f}) {
    Shape("Lamp", &beams->transform(), platform::Mesh::Box(Vec3{0.46f, 0.18f, 0.05f}), bright,
          {x, 0.98f, 5.55f});
    GameObject* beam = platform::CreateGameObject("Beam", &beams->transform());
    beam->transform().SetLocalPosition(Vec3{x, 1.0f, 5.7f});
    // Tilted 7 degrees down from 1 m up, the middle of the beam meets flat ground about 8 m ahead
    // of the lamp.
    beam->transform().SetLocalRotation(platform::Euler(7.0f, 0.0f, 0.0f));
    auto* spot = beam->AddComponent<platform::Light>();
    spot->type = platform::Light::Type::Spot;
    spot->color = Color{1.0f, 0.95f, 0.82f};
    spot->intensity = 2.2f;
    spot->range = 40.0f;
    spot->spotAngle = 58.0f;
  }
  beams->SetActive(false);

  // Exhaust at the back, left side.
  GameObject* exhaust = platform::CreateGameObject("Exhaust", t);
  exhaust->transform().SetLocalPosition(Vec3{-0.8f, 0.45f, -5.6f});
  // Half a turn points the emitter backwards, and the negative pitch lifts it 15 degrees.
  exhaust->transform().SetLocalRotation(platform::Euler(-15.0f, 180.0f, 0.0f));
  auto* smoke = exhaust->AddComponent<platform::ParticleSystem>();
  smoke->startLifetime = 1.6f;
  smoke->startSpeed = 1.2f;
  smoke->startSize = 0.45f;
  smoke->startColor = Color{0.45f, 0.45f, 0.48f, 0.3f};
  smoke->endColor = Color{1.0f, 1.0f, 1.0f, 0.0f};
  smoke->emissionRate = 12.0f;
  smoke->shapeAngle = 18.0f;
  smoke->shapeRadius = 0.08f;
  // Puffs stay where they were emitted, so a moving bus leaves a trail instead of dragging its
  // smoke along. The slightly negative gravity below makes them rise.
  smoke->simulationSpace = platform::ParticleSystem::SimulationSpace::World;
  smoke->gravityModifier = -0.03f;

  // Sits on the bus object itself, where BuildHud fetches it again to play the horn.
  auto* engine = bus->AddComponent<platform::AudioSource>();
  engine->clip = platform::SoundBank::Get("engine_hum");
  engine->loop = true;
  engine->volume = 0.35f;
  engine->spatialBlend = 1.0f;
  engine->minDistance = 8.0f;
  engine->playOnAwake = true;
  // The driver changes this source's pitch with speed.
  driver->engine = engine;

  GameObject* minimap = platform::CreateGameObject("MinimapCamera", t);
  auto* mini = minimap->AddComponent<platform::MinimapCamera>();
  mini->height = 80.0f;
  mini->orthographicSize = 55.0f;

  // Rain that travels with the bus; switched on by the Rain button.
  GameObject* rain = platform::CreateGameObject("Rain", t);
  rain->transform().SetLocalPosition(Vec3{0.0f, 22.0f, 6.0f});
  // Pitched 90 degrees, so drops fall straight down from 22 m. At 24 m/s for 1.1 s they cover 26.4
  // m, enough to reach the ground before they expire.
  rain->transform().SetLocalRotation(platform::Euler(90.0f, 0.0f, 0.0f));
  auto* drops = rain->AddComponent<platform::ParticleSystem>();
  drops->startLifetime = 1.1f;
  drops->startSpeed = 24.0f;
  drops->startSize = 0.045f;
  drops->startColor = Color{0.75f, 0.8f, 0.9f, 0.55f};
  // About 1100 x 1.1 = 1210 drops are alive at once, below the cap of 1500. Raising the rate or
  // lifetime may need a higher cap.
  drops->emissionRate = 1100.0f;
  drops->maxParticles = 1500;
  drops->shapeAngle = 4.0f;
  drops->shapeRadius = 32.0f;
  drops->simulationSpace = platform::ParticleSystem::SimulationSpace::World;
  rain->AddComponent<platform::RainDropEffect>();
  rain->SetActive(false);
  return bus;
}

GameObject* BuildWalker(const std::string& name, platform::Transform* parent, Vec3 from, Vec3 to,
                        Color shirt) {
  GameObject* walker = platform::CreateGameObject(name, parent);
  walker->transform().SetLocalPosition(from);
  platform::Transform* t = &walker->transform();
  auto skin = Lit("Skin", Color{0.9f, 0.72f, 0.6f}, 0.2f);
  auto cloth = Lit("Shirt", shirt, 0.1f);
  auto trousers = Lit("Trousers", Color{0.18f, 0.22f, 0.35f}, 0.1f);
  Shape("Body", t, platform::Mesh::Capsule(0.22f, 0.78f, 16, 6), cloth, {0.0f, 1.22f, 0.0f});
  Shape("Head", t, platform::Mesh::Sphere(0.14f, 16, 10), skin, {0.0f, 1.74f, 0.0f});
  // Each limb is an empty joint at the hip or shoulder with its box hanging half a length below,
  // so turning the joint swings the limb from its top. Legs hang 0.88 m from 0.9 m and end just
  // above the ground.
  auto limb = [&](const char* n, Vec3 at, Vec3 size, const MaterialPtr& m) {
    GameObject* joint = platform::CreateGameObject(n, t);
    joint->transform().SetLocalPosition(at);
    Shape("Part", &joint->transform(), platform::Mesh::RoundedBox(size, 0.04f), m,
          {0.0f, -size.y * 0.5f, 0.0f});
  };
  limb("LegL", {-0.1f, 0.9f, 0.0f}, {0.14f, 0.88f, 0.16f}, trousers);
  limb("LegR", {0.1f, 0.9f, 0.0f}, {0.14f, 0.88f, 0.16f}, trousers);
  limb("ArmL", {-0.29f, 1.48f, 0.0f}, {0.1f, 0.62f, 0.1f}, cloth);
  limb("ArmR", {0.29f, 1.48f, 0.0f}, {0.1f, 0.62f, 0.1f}, cloth);

  auto controller = std::make_shared<platform::AnimatorController>();
  controller->name = "Walk";
  using P = platform::TransformCurve::Property;
  // The two key lists mirror each other, and each ends where it began, so the one-second cycle
  // repeats without a jump.
  std::vector<platform::TransformKey> forward = {
      {0.0f, {28.0f, 0.0f, 0.0f}}, {0.5f, {-28.0f, 0.0f, 0.0f}}, {1.0f, {28.0f, 0.0f, 0.0f}}};
  std::vector<platform::TransformKey> back = {
      {0.0f, {-28.0f, 0.0f, 0.0f}}, {0.5f, {28.0f, 0.0f, 0.0f}}, {1.0f, {-28.0f, 0.0f, 0.0f}}};
  // Each arm swings with the opposite leg. The curves address joints by name, so these names must
  // match those given to `limb` above.
  controller->AddState("Walk", 1.0f, true)
      .Curve("LegL", P::LocalEulerAngles, forward)
      .Curve("LegR", P::LocalEulerAngles, back)
      .Curve("ArmL", P::LocalEulerAngles, back)
      .Curve("ArmR", P::LocalEulerAngles, forward);
  walker->AddComponent<platform::Animator>()->runtimeAnimatorController = controller;
  auto* walk = walker->AddComponent<TestWalker>();
  walk->from = from;
  walk->to = to;
  return walker;
}

void BuildStreet(platform::Transform* world) {
  auto grass = Lit("Grass", Color::white(), 0.02f);
  grass->SetMainTexture(Speckled("Grass", 64, Color{0.32f, 0.5f, 0.22f}, 0.35f, 11));
  grass->mainTextureScale = Vec2{70.0f, 70.0f};
  Shape("Ground", world, platform::Mesh::Plane(500.0f, 500.0f, 8), grass, {0.0f, 0.0f, 0.0f});

  auto road = Lit("Road", Color::white(), 0.12f);
  road->SetMainTexture(RoadTexture());
  // The road plane lies 2 cm above the grass, since two surfaces at the same height would flicker.
  road->mainTextureScale = Vec2{1.0f, 20.0f};
  Shape("Road", world, platform::Mesh::Plane(10.0f, 320.0f, 4), road, {0.0f, 0.02f, 0.0f});
  auto pavement = Lit("Pavement", Color::white(), 0.05f);
  pavement->SetMainTexture(Speckled("Pavement", 32, Color{0.64f, 0.63f, 0.6f}, 0.18f, 21));
  pavement->mainTextureScale = Vec2{2.0f, 80.0f};
  auto kerb = Lit("Kerb", Color{0.55f, 0.55f, 0.54f}, 0.1f);
  for (float side : {-1.0f, 1.0f}) {
    // Covers 5.0 to 8.2 m from the road's centre with its top at 0.16 m, the height at which the
    // walkers and lamp posts are placed.
    Shape("Sidewalk", world, platform::Mesh::Box(Vec3{3.2f, 0.16f, 320.0f}), pavement,
          {side * 6.6f, 0.08f, 0.0f});
    Shape("Kerb", world, platform::Mesh::Box(Vec3{0.2f, 0.18f, 320.0f}), kerb,
          {side * 5.05f, 0.09f, 0.0f});
  }
  auto paintWhite = Lit("Crossing", Color{0.9f, 0.9f, 0.86f}, 0.1f);
  // Six stripes from -3.75 to 3.75 m, 0.6 m wide with 0.9 m between them, lying just on top of the
  // road surface.
  for (int i = 0; i < 6; ++i) {
    Shape("Crossing", world, platform::Mesh::Box(Vec3{0.6f, 0.02f, 3.2f}), paintWhite,
          {-3.75f + 1.5f * static_cast<float>(i), 0.03f, 26.0f});
  }

  const Color walls[] = {{0.78f, 0.7f, 0.6f},
                         {0.62f, 0.66f, 0.72f},
                         {0.8f, 0.56f, 0.46f},
                         {0.7f, 0.72f, 0.66f},
                         {0.86f, 0.82f, 0.72f}};
  auto roofs = Lit("Roof", Color{0.3f, 0.3f, 0.32f}, 0.05f);
  litWindows = Lit("LitWindows", Color{0.17f, 0.22f, 0.28f}, 0.6f);
  // Counts buildings across both sides and seeds their sizes, gaps, textures and lit windows, so
  // the street is the same on every run but its two sides differ.
  int n = 0;
  for (float side : {-1.0f, 1.0f}) {
    float z = -90.0f;
    while (z < 120.0f) {
      float width = 12.0f + 8.0f * Hash01(n, 1, 31);
      float depth = 10.0f + 4.0f * Hash01(n, 2, 31);
      float height = 9.0f + 20.0f * Hash01(n, 3, 31);
      Color wall = walls[n % 5];
      auto facade = Lit("Facade", Color::white(), 0.2f);
      facade->SetMainTexture(
          FacadeTexture("Facade" + std::to_string(n), wall, static_cast<std::uint32_t>(n)));
      // Whole numbers of bays, so no window is cut at a corner: a wall 12 m long and 20 m high
      // gets 3 by 6 bays, each 4 m by 3.33 m.
      facade->mainTextureScale = Vec2{std::round(depth / 3.5f), std::round(height / 3.2f)};
      // The wall facing the street stays at 8.4 m whatever the width, just behind the sidewalk's
      // outer edge at 8.2 m.
      Vec3 centre{side * (8.4f + width * 0.5f), height * 0.5f, z + depth * 0.5f};
      Shape("Building", world, platform::Mesh::Box(Vec3{width, height, depth}), facade, centre);
      // Some windows of the street side have a light on: one mesh per building.
      auto lights = std::make_shared<platform::Mesh>();
      float bayZ = depth / facade->mainTextureScale.x;
      float bayY = height / facade->mainTextureScale.y;
      for (int bz = 0; bz < static_cast<int>(facade->mainTextureScale.x); ++bz) {
        for (int by = 0; by < static_cast<int>(facade->mainTextureScale.y); ++by) {
          // Leaves roughly a third of the bays lit, chosen by building and bay.
          if (Hash01(n * 31 + bz, by, 77) > 0.33f) continue;
          // Relative to the building's centre, because the finished mesh is placed there. The
          // panes float just off the street wall so they do not share its plane. In a 20 m
          // building with 3.33 m bays, the lowest pane's centre is at -8.43, or 1.57 m above the
          // ground.
          Vec3 at{-side * (width * 0.5f + 0.02f),
                  (static_cast<float>(by) + 0.47f) * bayY - height * 0.5f,
                  (static_cast<float>(bz) + 0.5f) * bayZ - depth * 0.5f};
          lights->Append(*platform::Mesh::Box(Vec3{0.02f, bayY * 0.52f, bayZ * 0.48f}),
                         glm::translate(platform::Mat4{1.0f}, at));
        }
      }
      // A building with no lit bay gets no object; otherwise the bounds are computed once, after
      // the last pane is appended.
      if (!lights->vertices.empty()) {
        lights->RecalculateBounds();
        Shape("LitWindows", world, lights, litWindows, centre);
      }
      Shape("Roof", world, platform::Mesh::Box(Vec3{width + 0.4f, 0.5f, depth + 0.4f}), roofs,
            {centre.x, height + 0.25f, centre.z});
      // Leaves 3 to 9 m between neighbours. `n` advances only after this, so the gap belongs to
      // the building just placed.
      z += depth + 3.0f + 6.0f * Hash01(n, 4, 31);
      ++n;
    }
  }

  auto bark = Lit("Bark", Color{0.36f, 0.25f, 0.16f}, 0.05f);
  const Color leaves[] = {{0.2f, 0.42f, 0.16f}, {0.26f, 0.48f, 0.2f}, {0.18f, 0.36f, 0.18f}};
  auto pole = Lit("LampPole", Color{0.25f, 0.27f, 0.3f}, 0.5f);
  auto lampGlass = Glow("LampHead", Color{1.0f, 0.86f, 0.6f}, 1.2f);
  int k = 0;
  for (float side : {-1.0f, 1.0f}) {
    // Places 17 spots per side, alternating trees on even counts and lamps on odd. The count is
    // not reset and 17 is odd, so the second side starts with a lamp and each tree faces a lamp
    // across the road.
    for (float z = -84.0f; z < 110.0f; z += 12.0f, ++k) {
      float x = side * 7.2f;
      if (k % 2 == 0) {
        GameObject* tree = platform::CreateGameObject("Tree", world);
        tree->transform().SetLocalPosition(Vec3{x, 0.0f, z});
        Shape("Trunk", &tree->transform(), platform::Mesh::Cylinder(0.17f, 2.6f, 10), bark,
              {0.0f, 1.3f, 0.0f});
        auto green = Lit("Leaves", leaves[k % 3], 0.05f);
        float r = 1.5f + 0.5f * Hash01(k, 9, 3);
        // The crown's lowest point is 0.2 r below the trunk's 2.6 m top, so the two always join.
        Shape("Crown", &tree->transform(), platform::Mesh::Sphere(r, 14, 10), green,
              {0.0f, 2.6f + r * 0.8f, 0.0f});
        Shape("Crown2", &tree->transform(), platform::Mesh::Sphere(r * 0.7f, 12, 8), green,
              {0.5f, 2.4f + r * 1.2f, 0.4f});
      } else {
        GameObject* lamp = platform::CreateGameObject("Lamp", world);
        lamp->transform().SetLocalPosition(Vec3{side * 5.6f, 0.16f, z});
        Shape("Pole", &lamp->transform(), platform::Mesh::Cylinder(0.09f, 6.2f, 10), pole,
              {0.0f, 3.1f, 0.0f});
        Shape("Arm", &lamp->transform(), platform::Mesh::Box(Vec3{1.5f, 0.1f, 0.1f}), pole,
              {-side * 0.7f, 6.1f, 0.0f});
        // Minus `side` reaches towards the road on both sides; the head hangs 4.3 m from the
        // centre line, over the 5 m half width. The point light sits just beneath it, so it starts
        // outside the head's box.
        Shape("Head", &lamp->transform(), platform::Mesh::Box(Vec3{0.6f, 0.14f, 0.3f}), lampGlass,
              {-side * 1.3f, 6.0f, 0.0f});
        GameObject* light = platform::CreateGameObject("Light", &lamp->transform());
        light->transform().SetLocalPosition(Vec3{-side * 1.3f, 5.7f, 0.0f});
        auto* l = light->AddComponent<platform::Light>();
        l->type = platform::Light::Type::Point;
        l->color = Color{1.0f, 0.82f, 0.55f};
        l->intensity = 1.3f;
        l->range = 15.0f;
      }
    }
  }
}

// Needs the finished bus and camera. The driver component is used without a null check, so the bus
// must already carry one.
void BuildHud(GameObject* bus, TestFollowCamera* follow) {
  GameObject* canvasObject = platform::CreateUiObject("Canvas");
  canvasObject->AddComponent<platform::Canvas>();
  GameObject* hud = platform::CreateUiObject("HUD", &canvasObject->transform());
  hud->GetComponent<platform::RectTransform>()->Stretch();

  GameObject* top =
      UiElement("TopBar", hud, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -14.0f}, {260.0f, 64.0f});
  auto* topImage = top->AddComponent<platform::Image>();
  topImage->sprite = "Rounded";
  topImage->color = Color{0.05f, 0.07f, 0.1f, 0.6f};
  platform::Text* caption =
      Label("Caption", top, "TIME", 14, platform::Text::Alignment::MiddleLeft, true);
  caption->color = Color{1.0f, 0.8f, 0.25f, 1.0f};
  caption->GetComponent<platform::RectTransform>()->anchoredPosition = Vec2{20.0f, 0.0f};
  platform::Text* clock =
      Label("Clock", top, "05:00", 34, platform::Text::Alignment::MiddleCenter, true);
  clock->GetComponent<platform::RectTransform>()->anchoredPosition = Vec2{18.0f, 0.0f};
  auto* ticking = top->AddComponent<TestClock>();
  ticking->label = clock;

  GameObject* speedBox =
      UiElement("Speedometer", hud, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 24.0f}, {200.0f, 56.0f});
  auto* speedImage = speedBox->AddComponent<platform::Image>();
  speedImage->sprite = "Rounded";
  speedImage->color = Color{0.05f, 0.07f, 0.1f, 0.6f};
  platform::Text* speed =
      Label("Speed", speedBox, "0 km/h", 28, platform::Text::Alignment::MiddleCenter, true);
  bus->GetComponent<TestBusDriver>()->speedText = speed;
  GameObject* hintBox =
      UiElement("HintBar", hud, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 88.0f}, {470.0f, 26.0f});
  auto* hintImage = hintBox->AddComponent<platform::Image>();
  hintImage->sprite = "Rounded";
  hintImage->color = Color{0.05f, 0.07f, 0.1f, 0.45f};
  hintImage->raycastTarget = false;
  platform::Text* hint =
      Label("Hint", hintBox, "W/S drive   A/D steer   Space handbrake   F12 screenshot", 15,
            platform::Text::Alignment::MiddleCenter);
  hint->color = Color{1.0f, 1.0f, 1.0f, 0.85f};

  GameObject* map =
      UiElement("Minimap", hud, {1.0f, 1.0f}, {1.0f, 1.0f}, {-22.0f, -22.0f}, {190.0f, 190.0f});
  auto* mapImage = map->AddComponent<platform::Image>();
  mapImage->sprite = "Circle";
  mapImage->raycastTarget = false;
  // Six units larger than the map image and centred on it, so the ring extends 3 units past its
  // edge.
  GameObject* rim =
      UiElement("Rim", map, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {196.0f, 196.0f});
  auto* rimImage = rim->AddComponent<platform::Image>();
  rimImage->sprite = "Ring";
  rimImage->color = Color{1.0f, 1.0f, 1.0f, 0.85f};
  rimImage->raycastTarget = false;
  auto* mapRenderer = map->AddComponent<platform::MinimapRenderer>();
  // A path by object name: renaming Canvas, HUD or Minimap means changing it too.
  mapRenderer->targetImage = "Canvas/HUD/Minimap";
  mapRenderer->SetCamera(bus->GetComponentInChildren<platform::MinimapCamera>());
  auto* route = map->AddComponent<platform::MinimapRoute>();
  route->SetStart(&bus->transform());
  route->SetDestination(Vec3{0.0f, 0.0f, 110.0f});
  route->lineColor = Color{0.25f, 0.65f, 1.0f, 1.0f};
  route->lineWidth = 6.0f;

  // Looked up once and kept in a Ref; if the child is missing the Ref is null and its button does
  // nothing.
  Ref<GameObject> beams = bus->transform().Find("HeadLights")
                              ? &bus->transform().Find("HeadLights")->gameObject()
                              : nullptr;
  Ref<GameObject> rain =
      bus->transform().Find("Rain") ? &bus->transform().Find("Rain")->gameObject() : nullptr;
  // This is the engine's source, so the horn is played as a one-shot on it and leaves the engine
  // clip assigned.
  Ref<platform::AudioSource> horn = bus->GetComponent<platform::AudioSource>();
  Ref<TestFollowCamera> camera = follow;

  HudButton("Lights", hud, 0, "Lights", platform::KeyCode::L)->onClick.AddListener([beams] {
    if (beams) beams->SetActive(!beams->activeSelf());
  });
  HudButton("Horn", hud, 1, "Horn", platform::KeyCode::H)->onClick.AddListener([horn] {
    if (horn) horn->PlayOneShot(platform::SoundBank::Get("horn"));
  });
  HudButton("Sky", hud, 2, "Sky", platform::KeyCode::T)->onClick.AddListener([] {
    // Steps 0, 1, 2 and back to 0, starting from whichever preset was applied last.
    ApplyRenderTestGroundTimeOfDay((currentPreset + 1) % 3);
  });
  HudButton("RainButton", hud, 3, "Rain", platform::KeyCode::R)->onClick.AddListener([rain] {
    if (rain) rain->SetActive(!rain->activeSelf());
  });
  HudButton("Camera", hud, 4, "Camera", platform::KeyCode::C)->onClick.AddListener([camera] {
    if (camera) camera->Toggle();
  });
  platform::Button* controls = HudButton("ControlType", hud, 5, "Controls", platform::KeyCode::V);
  controls->onClick.AddListener([] {
    using M = platform::VehicleSettings::MobileController;
    // Cycles steering wheel, touch buttons, tilt and round again; a value that is neither of the
    // first two goes to the steering wheel.
    M next = platform::VehicleSettings::mobileController == M::SteeringWheel  ? M::TouchButtons
             : platform::VehicleSettings::mobileController == M::TouchButtons ? M::Tilt
                                                                              : M::SteeringWheel;
    platform::VehicleSettings::SetMobileController(next);
  });

  GameObject* driving = platform::CreateUiObject("DrivingControls", &hud->transform());
  driving->AddComponent<platform::OnScreenControls>();
}

void Build(platform::Scene&) {
  GameObject* world = platform::CreateGameObject("World");
  GameObject* sunObject = platform::CreateGameObject("Sun", &world->transform());
  auto* sun = sunObject->AddComponent<platform::Light>();
  sun->type = platform::Light::Type::Directional;
  sun->shadows = platform::Light::Shadows::Soft;
  // Stored before ApplyRenderTestGroundTimeOfDay runs below, which otherwise would leave the sun's
  // colour and angle untouched.
  sunLight = sun;
  platform::RenderSettings::sun = sun;
  BuildStreet(&world->transform());
  // Must follow BuildStreet, which creates the window material that this call sets glowing or
  // dark.
  ApplyRenderTestGroundTimeOfDay(0);
  // The bus has no parent, unlike the walkers under World, so its local position here is also its
  // world position.
  GameObject* bus = BuildBus(nullptr);
  bus->transform().SetLocalPosition(Vec3{-2.4f, 0.0f, -20.0f});
  BuildWalker("Walker", &world->transform(), {6.4f, 0.16f, -30.0f}, {6.4f, 0.16f, 30.0f},
              Color{0.8f, 0.25f, 0.2f});
  BuildWalker("Walker2", &world->transform(), {-6.2f, 0.16f, 10.0f}, {-6.2f, 0.16f, -40.0f},
              Color{0.2f, 0.5f, 0.75f});

  GameObject* cameraObject = platform::CreateGameObject("Main Camera");
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  camera->fieldOfView = 55.0f;
  camera->farClipPlane = 450.0f;
  auto* follow = cameraObject->AddComponent<TestFollowCamera>();
  follow->target = &bus->transform();
  // The same 15 m behind, 5.5 m up and aim point that the follow camera computes for a bus facing
  // +Z, so the view is already right before its Start runs.
  cameraObject->transform().SetPosition(bus->transform().position() + Vec3{0.0f, 5.5f, -15.0f});
  cameraObject->transform().LookAt(bus->transform().position() + Vec3{0.0f, 1.6f, 3.0f});

  BuildHud(bus, follow);
}

}  // namespace

// Only registers the builder under the scene's name; nothing is created until the catalog calls
// it.
void RegisterRenderTestGround() { platform::SceneCatalog::Register(kRenderTestGround, Build); }

}  // namespace game::scenes
