#include "app/web_page.h"

#if defined(__EMSCRIPTEN__)
#include <SDL.h>
#include <emscripten.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/present/ui/ui_text.h"
#include "platform/sdl/driving_controls.h"
#include "platform/sdl/input_mapper.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"
#include "shell/prefs_keys.h"

namespace game::app {
namespace {

int frames = 0;
// The store file as last committed to IndexedDB: its write time and size.
std::filesystem::file_time_type syncedTime{};
std::uintmax_t syncedSize = 0;

/// Asks the page to copy the in-memory files to IndexedDB (it coalesces requests).
void SyncToIndexedDb() {
  EM_ASM({
    if (Module.kerbsideSync) Module.kerbsideSync();
  });
}

/// True when SQLite has written the store file since the last sync.
bool StoreChanged() {
  std::filesystem::path file = platform::PrefsStore::FilePath();
  if (file.empty()) return false;
  std::error_code ec;
  auto time = std::filesystem::last_write_time(file, ec);
  if (ec) return false;
  auto size = std::filesystem::file_size(file, ec);
  if (ec) return false;
  if (time == syncedTime && size == syncedSize) return false;
  syncedTime = time;
  syncedSize = size;
  return true;
}

nlohmann::json RectJson(const platform::Rect& r) {
  return {{"x", r.x}, {"y", r.y}, {"w", r.width}, {"h", r.height}};
}

std::string answer;  // the last string handed to the page, alive until the next call

}  // namespace

void StartWebLoop(void (*frame)()) {
  emscripten_set_main_loop(frame, 0, false);
  if (EM_ASM_INT({ return Module.kerbsideTimerLoop ? 1 : 0; })) {
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 16);
  }
}

void WebFrameDone() {
  ++frames;
  if (frames == 1) {
    EM_ASM({
      if (Module.kerbsideRunning) Module.kerbsideRunning();
    });
  }
  if (StoreChanged()) SyncToIndexedDb();
}

}  // namespace game::app

// The calls the page makes. Their names are exported by the link (cmake/KerbsideWeb.cmake).
extern "C" {

/// The page is being hidden or left: commit the saved state now and copy it to IndexedDB.
EMSCRIPTEN_KEEPALIVE void kerbside_web_flush() {
  platform::PrefsStore::Save();
  game::app::StoreChanged();
  game::app::SyncToIndexedDb();
}

/// A device-orientation reading turned into an accelerometer's (m/s², device axes), with
/// the screen's angle (0, 90, 180, 270) from screen.orientation.
EMSCRIPTEN_KEEPALIVE void kerbside_web_tilt(float x, float y, float z, int angle) {
  SDL_DisplayOrientation orientation = SDL_ORIENTATION_PORTRAIT;
  if (angle == 90) orientation = SDL_ORIENTATION_LANDSCAPE;
  if (angle == 270) orientation = SDL_ORIENTATION_LANDSCAPE_FLIPPED;
  if (angle == 180) orientation = SDL_ORIENTATION_PORTRAIT_FLIPPED;
  const float values[3] = {x, y, z};
  platform::Input::acceleration = platform::sdl::InputMapper::TiltFromSensor(values, orientation);
}

/// Stores a whole number in the saved state and commits it, as the game does when the player
/// earns or spends; the page's reload test stores coins with it.
EMSCRIPTEN_KEEPALIVE void kerbside_web_store_int(const char* key, int value) {
  platform::PrefsStore::SetInt(key, value);
  kerbside_web_flush();
}

/// What the page's smoke test reads, as JSON: the scene, frames run, coins, the player's
/// bus, whether the scene shows the on-screen driving controls, and where the named interface
/// object and the gas pedal are, in drawing-buffer pixels.
EMSCRIPTEN_KEEPALIVE const char* kerbside_web_status(const char* objectPath) {
  using nlohmann::json;
  json j = {{"scene", platform::SceneManager::GetActiveScene().name()},
            {"frames", game::app::frames},
            {"coins", platform::PrefsStore::GetInt(game::prefs_keys::kCoins)},
            {"screen", {platform::Screen::width, platform::Screen::height}}};
  if (auto* bus = platform::VehicleRegistry::activePlayerVehicle.get()) {
    platform::Vec3 p = bus->transform().position();
    j["bus"] = {{"x", p.x}, {"y", p.y}, {"z", p.z}, {"speed", bus->speed()}};
  }
  if (objectPath && *objectPath) {
    if (platform::GameObject* go = platform::FindObject(objectPath)) {
      j["object"] = game::app::RectJson(platform::WorldRectOf(*go, platform::Screen::size()));
      if (auto* text = go->GetComponent<platform::Text>()) j["object"]["text"] = text->text;
    }
  }
  j["controls"] = platform::sdl::DrivingControls::Model() != nullptr;
  j["gas"] =
      game::app::RectJson(platform::sdl::DrivingControls::LayoutFor(platform::Screen::size()).gas);
  game::app::answer = j.dump();
  return game::app::answer.c_str();
}
}

#endif
