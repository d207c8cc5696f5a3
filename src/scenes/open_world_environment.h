#pragma once
// The open world's environment ("OpenWorldEnvironment", loaded on top of "OpenWorld"):
// the career's city as "City" and, round it, "OuterWorld": the ring road with the
// city's four exits, the industrial quarter with the depot hall, its yard and parking
// bays and the warehouses of the works road, and the country road past fields, a farm
// and a village. The road graph the traffic and the autopilot drive on holds the
// city's streets and every outer road.
//
// Object paths:
//   OuterWorld/Ground                 the flat collider under the whole world (top at y 0)
//   OuterWorld/Roads/R{a}-{b}         asphalt and markings of the road between junctions a and b
//   OuterWorld/Junctions/{name}       the square of an outer junction
//   OuterWorld/Industry/Depot         the depot hall (layer Building), its sign DEPOT
//   OuterWorld/Industry/Yard          the depot yard's concrete and the parking bays' paint
//   OuterWorld/Industry/Warehouse{i}  the warehouses along the works road
//   OuterWorld/Country/Field{i}, Farm, Barn, Village/House{i}, Trees/T{i}
//   OuterWorld/Country/Village/Bunting  flags on poles along the village street
//   OuterWorld/Industry/Works, Welcome  the works at work (scenes/open_world_works.h)
#include "platform/core/game_object.h"
#include "scenes/open_world_layout.h"

namespace game::scenes {

/// Builds the city and the outer world in the scene being built.
platform::GameObject* BuildOpenWorldEnvironment(const OpenWorldLayout& world);

/// Registers "OpenWorldEnvironment" with the scene catalogue.
void RegisterOpenWorldEnvironment();

}  // namespace game::scenes
