#pragma once
// The city the modes drive in ("CityEnvironment", loaded on top of a mode
// scene), built from CityLayout::Default().
//
// Object paths (names are stable; numbers are indexes into the layout):
//   City                              the root
//   City/Ground                       grass and the flat collider everything stands on (top at y 0)
//   City/Streets/S{a}-{b}             asphalt, lane markings, crossings and both pavements of the
//                                     street between nodes a and b (kerb colliders on it)
//   City/Intersections/N{id}          the junction square and its pavement corners
//   City/Buildings/B{i}               CityLayout::buildings[i]: box collider, layer Building
//   City/Trees/T{i}                   CityLayout::trees[i]: trunk collider, layer Building, on a
//                                     kinematic body with TreeFall (it falls when the bus hits it)
//   City/Lamps/L{i}                   street lamps (layer Building); L{i}/Light on every other
//                                     one, off by day (SetCityLightsOn)
//   City/Stops/{name}                 at the stop's bus pose (CityLayout::Stop::pose)
//   City/Stops/{name}/StandingPoints/P0..P5   the waiting passengers' poses
//   City/Stops/{name}/Shelter         at the shelter pose (its +Z faces the road): Frame, and
//                                     NameBoard/Text showing the name
//   City/Stops/{name}/Sign            the pole at the kerb 5 m before the bus pose: Pole, Bus
//                                     (the "BUS" disc), Plate/Board and Plate/Text showing the name
//   City/Stops/{name}/KerbMarker      yellow kerb paint and the bay marking on the road;
//                                     KerbMarker/Lettering is "BUS STOP" painted before the bay
//   City/Walkers/W{i}                 a stop-side walker (Passengers, tag "Passenger") on
//                                     CityLayout::walkers[i]; its route is City/Walkers/W{i}
//                                     Route/P{k}
//   City/Pedestrians/Pedestrian{i}    pedestrians walking loops on the pavements, some over the
//                                     zebras (scenes/city_dressing.h); fewer on small devices
//   City/RoadGraph                    marks that the city's road graph is RoadGraph::current
//   City/Traffic                      the TrafficSystem (not started: the mode starts it) and its
//   cars City/Sun                          the directional light (RenderSettings::sun)
#include "platform/core/game_object.h"
#include "scenes/city_layout.h"

namespace game::scenes {

struct CityOptions {
  /// Cars the traffic system keeps on the road.
  int trafficCars = 12;
  bool walkers = true;
  /// Pedestrians on the pavements; below 0, as many as the device's memory allows.
  int pedestrians = -1;
};

/// Builds the city under a root "City" in the scene being built, sets the
/// road graph the vehicles route on and the day look of the render settings.
platform::GameObject* BuildCityEnvironment(const CityLayout& city = CityLayout::Default(),
                                           const CityOptions& options = {});

/// Street lamps and lit windows for the evening and the night; off by day.
void SetCityLightsOn(bool on);

/// Registers "CityEnvironment" with the scene catalogue.
void RegisterCityEnvironment();

}  // namespace game::scenes
