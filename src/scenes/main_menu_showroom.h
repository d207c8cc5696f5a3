#pragma once
// The menu's bus showroom: a floor under a soft light, one model per bus of
// data/buses.json (in menu order), the point each bus enters from and the one
// it stops at, and the camera that follows it in.
//   Showroom                     TrucksParent: shown with the bus-selection panel
//   Showroom/Floor               the turntable floor
//   Showroom/StartPoint, MiddlePoint
//   Showroom/ShowroomCamera      VirtualCamera following the bus on show
//   Showroom/Buses/<bus name>    the showroom buses (ShowroomBusTemplate), each dressed in its
//                                saved garage look
#include "platform/core/game_object.h"

namespace game {
class BusMovementController;
class mainMenuController;
}  // namespace game

namespace game::scenes {

/// Builds the showroom hidden and hands its models, points and camera to the menu and the mover.
platform::GameObject* BuildShowroom(mainMenuController& menu, BusMovementController& mover);

}  // namespace game::scenes
