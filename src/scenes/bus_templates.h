#pragma once
// The player buses of the career (data/buses.json). Template N is the bus of
// "SelectedBus" N. Each copy's root (named after the bus, tag "Player", layer
// Player, origin on the road under its middle, facing +Z, doors on the right)
// carries Rigidbody, the chassis BoxCollider, VehicleController (engine on,
// control allowed), VehicleCameraConfig, Bus, SittingPassengers,
// BusCollisionHandler, PassengerCollisionHandler, TrafficCollision, LightController and
// AOShadowCar. Its children:
//   Body                       the exterior (VehicleCameraConfig.exterior): paint, glass, lamps
//   housings Body/SteeringWheel         the steering wheel seen from outside (ExternalSteering)
//   Body/Wipers/WiperL, WiperR the wiper pivots, each with a (disabled) Animator "Sweep"
//   Body/Destination           the route sign over the windscreen (TextMesh)
//   Doors                      the door Animator (Bus.Gate; bool "opengate"; states
//                              "Closed", "Opening", "Closing")
//   Doors/Door{k}/LeafFront, LeafBack   the door leaves it slides, k = 0 at the front
//   Gates/Gate{k}/W0..W5       boarding route k: kerb, road, door, doorway, aisle, seats
//   Gates/Exit/W0..W4          the exit route: aisle, rear doorway, road, kerb, pavement
//   Interior/Seats             the seats
//   Interior/CastSeats/Seat0..5   Bus.InsideBusPositions
//   Interior/SittingPassengers    SittingPassengers.PassengersSitting (seated figures)
//   Interior/Dashboard         the cab seen from the driver's seat (interiorDashboard), hidden
//   Interior/Dashboard/SteeringWheel   dashboardSteering
//   Wheels/FL, FR, RL, RR      posed by the VehicleController; each has Tyre, Rim (a
//                              MeshFilter) and Caliper
//   Lights/HeadLights          LightController.frontLights (glow lamps + spot Lights), hidden
//   Lights/IndicatorLeft, IndicatorRight   LightController.leftInd / rightInd, hidden
//   Lights/BrakeLamps          the tail and brake lamps (BrakeMatIndex)
//   Plates/Front, Plates/Back  number plates (MeshRenderer), each with a TextMesh child "Text"
//   PassengerCamera            Bus.passengerCam: a Camera on the doors, inactive
//   MinimapCamera              the bus's MinimapCamera
//   Smoke                      BusCollisionHandler.Smoke, inactive
//   Shadow                     the blob shadow (AOShadowCar.shadowRend)
// The bus's own materials (paint, glass, rims, calipers, plates) are its own,
// so recolouring one bus leaves the others as they are.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/present/color.h"

namespace game::scenes {

/// One bus of data/buses.json.
struct BusModel {
  std::string name;
  int price = 0;
  float length = 12.0f;
  float width = 2.5f;
  float height = 3.1f;
  float mass = 12000.0f;
  /// Axle positions along the bus (local Z, + forward).
  float frontAxle = 3.2f;
  float rearAxle = -2.8f;
  /// Door centres along the bus, front first; passengers board through each and leave by the last.
  std::vector<float> doors;
  /// The band of bellows of an articulated-looking bus, local Z; none when not articulated.
  bool articulated = false;
  float joint = 0.0f;
  float topSpeed = 80.0f;
  platform::Color paint;
  platform::Color trim;
  platform::Color roof;
  std::string plate;
  std::string destination;
};

/// Reads the bus list; throws DataError naming `fileName`, the entry and the rule.
std::vector<BusModel> BusModelsFromJson(const nlohmann::json& data, const std::string& fileName);
/// data/buses.json, read once.
const std::vector<BusModel>& DefaultBusModels();

/// The template of one bus; copies stand at the kerb of the city's stops with their doors.
platform::Template BusTemplate(const BusModel& model);
/// The same bus, then `dress` on each copy: how another mode makes the bus its own.
platform::Template BusTemplate(const BusModel& model,
                               std::function<void(platform::GameObject& root)> dress);
/// Every bus of data/buses.json, in menu order: index N is "SelectedBus" N.
std::vector<platform::Template> CareerBusTemplates();

}  // namespace game::scenes
