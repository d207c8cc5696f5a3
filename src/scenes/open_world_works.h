#pragma once
// The industrial quarter at work, in the open world's environment:
//
//   OuterWorld/Industry/Works               the drop hammer's clang every 4 s, heard round the
//                                           works (PlaySoundAtInterval); at the start the
//                                           chimney and the warehouses' vents begin to smoke
//                                           one after another
//   OuterWorld/Industry/Works/Smoke{i}      the smoke plumes: the chimney's, then two vents
//   OuterWorld/Industry/Welcome             trigger over the Works junction: two seconds after
//                                           the player first drives in, the driver is told where
//                                           the depot's bays are (DelayedTriggerEvent)
#include "platform/core/transform.h"
#include "scenes/open_world_layout.h"

namespace game::scenes {

inline constexpr const char* kWorksWelcome =
    "Welcome to the industrial quarter! The depot's parking bays are on the yard road.";

void BuildWorksLife(const OpenWorldLayout& world, platform::Transform* industry);

}  // namespace game::scenes
