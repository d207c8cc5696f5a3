#pragma once
// What a driving-school level puts up in the city for the player to read, and
// the rules of the road it gives the model pupil (the autopilot) and the
// traffic. Called with the level's contents as `parent` once they exist; the
// rule volumes themselves are the level scene's.
//
// Object paths, under `parent`:
//   World                               the root
//   World/TrafficLights/Light{k}        a TrafficLight at the junction the k-th light volume leads
//                                       into, on the right of the approach: Red, Yellow, Green
//                                       (its world lamps; each lights the head facing the approach
//                                       and the one opposite), Cross/Red, Cross/Yellow, Cross/Green
//                                       (the two heads facing the crossing street) and Heads (poles
//                                       and housings)
//   World/Signs/{Kind}{k}               a sign on the pavement before the k-th rule volume that
//                                       calls for one: Stop, Yield, SpeedLimit, SchoolZone,
//                                       NoEntry, RoadClosed, NoLeftTurn, NoRightTurn, NoParking,
//                                       Construction, LaneChange, UTurn, ExitRoad, Pedestrians;
//                                       each has Pole, Plate and Text
//   World/Markings/StopLine{k}          the line across the lane at a stop, yield or light volume
//   World/Obstacles/Barrier{k}          the barrier across a closed road (solid, layer Building)
//   World/Obstacles/Cones{k}            cones round a construction site or a closed lane
//   World/Pedestrians/Walker{k}         a person crossing to and fro (tag "Civilian", a trigger
//                                       volume, Passengers on a loop across the road and along both
//                                       pavements), and its Route
#include "platform/core/game_object.h"
#include "scenes/city_layout.h"
#include "scenes/driving_school_levels.h"

namespace game::scenes {

/// Speeds the model pupil keeps, in km/h, under the limits the checkpoints judge (51 and 41).
inline constexpr float kPupilSpeedLimit = 40.0f;
inline constexpr float kPupilSchoolZoneSpeed = 30.0f;
inline constexpr float kPupilCrossingSpeed = 20.0f;

/// Builds the level's lights, signs, markings, obstacles and people under `parent`, closes
/// its lanes and bans its turns on the running road graph, gives the graph the level's rules
/// of the road, holds the traffic at red, and teaches the autopilot of the controller's bus.
platform::GameObject* BuildDrivingSchoolWorld(const DrivingSchoolLevel& level,
                                              platform::Transform* parent,
                                              const CityLayout& city = CityLayout::Default());

/// Makes the bus's autopilot a driving-school pupil: it works the indicators of the bus's
/// DS_LightController before and after each turn, and waits for people crossing. Adds the
/// autopilot if the bus has none.
void TeachAutopilot(platform::GameObject& bus);

}  // namespace game::scenes
