#pragma once
// The driving-school scene ("DrivingSchoolMode"): the controller with its
// mission controller, player hold, side mirrors and low-memory trim; the main
// camera; the canvas; the school's buses; and one template of contents per
// level of data/drivingschool.json (route, destination, rule volumes, failure
// volumes, and the lights, signs and people of the level's world). The city comes on top of it as
// "CityEnvironment". docs/scenes.md lists every object path.
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "scenes/driving_school_levels.h"

namespace game::scenes {

/// Every bus of data/buses.json with the career's look, carrying the school's lights,
/// checkpoint judge, failure check, traffic contact and side-mirror cameras, engine off.
std::vector<platform::Template> SchoolBusTemplates();
/// The contents of one level: "Level{n}" with Route, Destination, ParkingMarker, Rules,
/// Failures, and the World the level puts up in the city (driving_school_world.h).
platform::Template DrivingSchoolLevelTemplate(const DrivingSchoolLevel& level);

/// Builds the scene for the level stored in "DrivingSchoolLevel".
void BuildDrivingSchoolScene(platform::Scene& scene);
/// Registers "DrivingSchoolMode" with the scene catalogue.
void RegisterDrivingSchoolScene();

}  // namespace game::scenes
