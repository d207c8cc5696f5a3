#pragma once
// The game's scene catalogue, in build order.
#include <array>

namespace game::scenes {

inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kCareerMode = "CareerMode";
inline constexpr const char* kDrivingSchoolMode = "DrivingSchoolMode";
inline constexpr const char* kFreeMode = "FreeMode";
/// The city itself (roads, buildings, traffic), loaded on top of a mode scene.
inline constexpr const char* kCityEnvironment = "CityEnvironment";
inline constexpr const char* kOpenWorld = "OpenWorld";
/// The open world's city, ring road, industrial quarter and country road, loaded on top of
/// "OpenWorld". Not in the build order: only the open world loads it.
inline constexpr const char* kOpenWorldEnvironment = "OpenWorldEnvironment";

/// The scene names in build order: a scene's build index is its position here.
inline constexpr std::array<const char*, 6> kBuildOrder = {
    kMainMenu, kCareerMode, kDrivingSchoolMode, kFreeMode, kCityEnvironment, kOpenWorld};

/// Registers every scene of the game with the engine's catalogue, in build order.
void RegisterGameScenes();

}  // namespace game::scenes
