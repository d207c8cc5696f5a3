#pragma once
// Every key the game saves in the PrefsStore, spelled once. Composed keys are built by the
// functions below; their numbers are plain decimal with no leading zeros. Some spellings look
// wrong ("RewardWacthed", "levelsCleared" next to "DrivingSchoolLevelsCleared"): they are the
// keys players' progress already lives under, so they stay exactly as they are.
#include <array>
#include <string>
#include <string_view>

namespace game::prefs_keys {

// Shell and settings.
inline constexpr const char* kFirstTime = "firstTime";
inline constexpr const char* kMode = "Mode";
inline constexpr const char* kControls = "Controls";
inline constexpr const char* kMusic = "music";
inline constexpr const char* kSound = "sound";
inline constexpr const char* kGraphics = "graphics";
inline constexpr const char* kPersonalizedAds = "personalizedAds";
/// The player's rebound keys, as KeyBindingTable::SavedText writes them.
inline constexpr const char* kKeyBindings = "KeyBindings";
/// How fast steering keys ramp to full lock, 0.5 .. 2 (VehicleSettings::steerSensitivity).
inline constexpr const char* kSteeringSensitivity = "SteeringSensitivity";
// The player's settings beside the game's own (PlayerSettings reads and writes them all).
/// How much steering a lean of the device gives, 0.5 .. 2 (1: full lock at the full tilt).
inline constexpr const char* kTiltSensitivity = "TiltSensitivity";
/// The share of full tilt that steers nothing, 0 .. 0.3.
inline constexpr const char* kTiltDeadZone = "TiltDeadZone";
/// The sideways reading (in g) the player calibrated as level, -1 .. 1.
inline constexpr const char* kTiltLevel = "TiltLevel";
/// The on-screen driving controls' size and opacity, as shares of their design (1).
inline constexpr const char* kControlsSize = "ControlsSize";
inline constexpr const char* kControlsOpacity = "ControlsOpacity";
/// 1 puts the pedals at the bottom left and the steering at the bottom right.
inline constexpr const char* kLeftHanded = "LeftHanded";
/// The third-person camera's distance, as a share of the bus's own (1).
inline constexpr const char* kCameraDistance = "CameraDistance";
/// Frames a second at most: 30 or 60, or 0 for no cap (the display's vertical sync paces).
inline constexpr const char* kFrameRateCap = "FrameRateCap";

// Coins and buses.
inline constexpr const char* kCoins = "coins";
inline constexpr const char* kSelectedBus = "SelectedBus";
inline constexpr const char* kSelectedTruck = "SelectedTruck";

// Career progress.
inline constexpr const char* kCurrentLevel = "CurrentLevel";
inline constexpr const char* kLevelsCleared = "levelsCleared";

// Driving school.
inline constexpr const char* kDrivingSchoolLevel = "DrivingSchoolLevel";
inline constexpr const char* kDrivingSchoolLevelsCleared = "DrivingSchoolLevelsCleared";
inline constexpr const char* kStars = "Stars";
inline constexpr const char* kExpenses = "Expenses";
inline constexpr const char* kScore = "Score";
inline constexpr const char* kCompanyName = "CompanyName";
inline constexpr const char* kSkipCutScene = "SkipCutScene";
/// 1 shows the frame rate on the driving HUD (the pause panel's "FPS" button).
inline constexpr const char* kShowFps = "ShowFps";
inline constexpr const char* kRewardWacthed = "RewardWacthed";
inline constexpr const char* kRotateCam = "RotateCam";
inline constexpr const char* kSelectedVehicle = "SelectedVehicle";

// Garage.
inline constexpr const char* kLocksPrefsSet = "LocksPrefsSet";
/// The plate text a bus shows until the player enters one.
inline constexpr const char* kDefaultPlateText = "Brindlecraft Studios";

// Read by the menu's statistics; nothing in the game writes them.
inline constexpr const char* kShootingLevelsCleared = "ShootingLevelsCleared";
inline constexpr const char* kCurrentShootingLevel = "CurrentShootingLevel";
inline constexpr const char* kLevelsClearedDog = "levelsClearedDog";
inline constexpr const char* kLevelsClearedParking = "levelsClearedParking";

namespace detail {
inline std::string Join(std::string_view head, int number, std::string_view tail = {}) {
  std::string key(head);
  key += std::to_string(number);
  key += tail;
  return key;
}

inline std::string Join(std::string_view head, int first, std::string_view middle, int second) {
  std::string key = Join(head, first, middle);
  key += std::to_string(second);
  return key;
}
}  // namespace detail

/// 1 when bus n (counted from 0 in the menu's bus list) is owned.
inline std::string Bus(int n) { return detail::Join("bus", n); }
/// 1 once career level l (counted from 1) has been cleared.
inline std::string CareerLevelCompleted(int l) {
  return detail::Join("CareerLevel", l, "Completed");
}
/// 1 once driving-school level l (counted from 1) has been cleared.
inline std::string LevelCompleted(int l) { return detail::Join("Level", l, "Completed"); }
/// The driving-school profile counter; plain "Profile" while the company name is empty.
inline std::string Profile(std::string_view companyName) {
  std::string key(companyName);
  key += "Profile";
  return key;
}

// The saved look of bus v: option indexes, and the plate's text.
inline std::string VehicleBodyColour(int v) { return detail::Join("Vehicle", v, "BodyColour"); }
inline std::string VehicleRims(int v) { return detail::Join("Vehicle", v, "Rims"); }
inline std::string VehicleGlassColour(int v) { return detail::Join("Vehicle", v, "GlassColour"); }
inline std::string VehicleRimsColour(int v) { return detail::Join("Vehicle", v, "RimsColour"); }
inline std::string VehicleCaliperColour(int v) {
  return detail::Join("Vehicle", v, "CaliperColour");
}
inline std::string VehicleSpoiler(int v) { return detail::Join("Vehicle", v, "Spoiler"); }
inline std::string VehiclePlate(int v) { return detail::Join("Vehicle", v, "Plate"); }
inline std::string VehiclePlateText(int v) { return detail::Join("Vehicle", v, "PlateText"); }

// 1 once option k (counted from 1; option 0 is free) of a garage category is bought for bus v.
// The body-colour family is singular, the other six end in "Locks".
inline std::string VehicleBodyColourLock(int v, int k) {
  return detail::Join("Vehicle", v, "BodyColourLock", k);
}
inline std::string VehicleRimsLocks(int v, int k) {
  return detail::Join("Vehicle", v, "RimsLocks", k);
}
inline std::string VehicleGlassColourLocks(int v, int k) {
  return detail::Join("Vehicle", v, "GlassColourLocks", k);
}
inline std::string VehicleRimsColourLocks(int v, int k) {
  return detail::Join("Vehicle", v, "RimsColourLocks", k);
}
inline std::string VehicleCaliperColourLocks(int v, int k) {
  return detail::Join("Vehicle", v, "CaliperColourLocks", k);
}
inline std::string VehicleSpoilerLocks(int v, int k) {
  return detail::Join("Vehicle", v, "SpoilerLocks", k);
}
inline std::string VehiclePlateLocks(int v, int k) {
  return detail::Join("Vehicle", v, "PlateLocks", k);
}

/// One lockable garage category: its lock keys, the key of its saved option, and the options
/// firstOption..lastOption that can be bought.
struct LockFamily {
  std::string (*lockKey)(int v, int k);
  std::string (*optionKey)(int v);
  int firstOption;
  int lastOption;
};

/// The seven lockable categories in the garage's order: body paint, rims, window paint, rim
/// paint, caliper paint, spoiler, number plate.
inline constexpr std::array<LockFamily, 7> kLockFamilies = {{
    {&VehicleBodyColourLock, &VehicleBodyColour, 1, 19},
    {&VehicleRimsLocks, &VehicleRims, 1, 43},
    {&VehicleGlassColourLocks, &VehicleGlassColour, 1, 9},
    {&VehicleRimsColourLocks, &VehicleRimsColour, 1, 9},
    {&VehicleCaliperColourLocks, &VehicleCaliperColour, 1, 9},
    {&VehicleSpoilerLocks, &VehicleSpoiler, 1, 22},
    {&VehiclePlateLocks, &VehiclePlate, 1, 15},
}};

}  // namespace game::prefs_keys
