#pragma once
// Bunting strung on poles along the village street of the open world's
// country road (OuterWorld/Country/Village/Bunting):
//
//   Bunting                    SplineStrand: the flags hung along the curve
//   Bunting/Pole{i}            the poles
//   Bunting/Point{i}           SplineSegment at a pole's top; its H1 and H2 are the handles
//                              before and after it, set low so the strand sags between poles
//   Bunting/Flag{k}            the flags, red, yellow and blue in turn
#include "platform/core/game_object.h"

namespace game::scenes {

/// Strings the bunting from `start` along `direction` (level), `span` metres between poles.
platform::GameObject* BuildVillageBunting(platform::Transform* village, const platform::Vec3& start,
                                          const platform::Vec3& direction, int poles, float span);

}  // namespace game::scenes
