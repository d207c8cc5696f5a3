#pragma once
// The player buses of the career (data/buses.json). Template N is the bus of
// "SelectedBus" N. Each copy's root (named after the bus, tag "Player", layer
// Player, origin on the road under its middle, facing +Z, doors on the right)
// carries Rigidbody, the chassis BoxCollider, VehicleController (engine on,
// control allowed), VehicleCameraConfig, Bus, SittingPassengers,
// BusCollisionHandler, PassengerCollisionHandler, TrafficCollision, LightController,
// AOShadowCar and CustomizationsGetter (vehicleID N: the bus dresses itself in
// its saved look whenever it is enabled). Its children:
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
//   Body/Spoilers/Spoiler1..22 the garage's spoilers, hidden until one is chosen
//   Plates/Front, Plates/Back  number plates (MeshRenderer), each with a TextMesh child "Text"
//   PassengerCamera            Bus.passengerCam: a Camera on the doors, inactive
//   MinimapCamera              the bus's MinimapCamera
//   Smoke                      BusCollisionHandler.Smoke, inactive
//   Shadow                     the blob shadow (AOShadowCar.shadowRend)
// The bus's own materials (paint, glass, rims, calipers, plates) are its own,
// so recolouring one bus leaves the others as they are.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/present/color.h"

namespace game::scenes {

/// How many options of each kind the garage offers (option 0 is always free).
inline constexpr std::size_t kBodyColourOptions = 20;
inline constexpr std::size_t kRimOptions = 44;
inline constexpr std::size_t kGlassColourOptions = 10;
inline constexpr std::size_t kRimColourOptions = 10;
inline constexpr std::size_t kCaliperColourOptions = 10;
/// Spoiler objects; option 0 is no spoiler, option k shows spoiler k.
inline constexpr std::size_t kSpoilerObjects = 22;
inline constexpr std::size_t kPlateOptions = 16;

/// A rim: a plain disc when it has no spokes, else spokes from a hub to the lip.
struct RimDesign {
  int spokes = 0;
  float spokeWidth = 0.0f;
  /// How far the hub stands out of the lip (a dished rim).
  float dish = 0.0f;
};

/// A spoiler on the back of the roof.
struct SpoilerDesign {
  enum class Style { Lip, Wing, Fairing, Twin };
  Style style = Style::Lip;
  /// How high it stands over the roof (a lip lies on it).
  float height = 0.0f;
  /// In the bus's own paint, else in `colour`.
  bool painted = true;
  platform::Color colour;
};

/// What the garage offers, the same list for every bus.
struct GarageOptions {
  /// Body paints 1..19; paint 0 is each bus's own.
  std::vector<platform::Color> bodyColours;
  std::vector<platform::Color> glassColours;
  std::vector<platform::Color> rimColours;
  std::vector<platform::Color> caliperColours;
  std::vector<RimDesign> rims;
  std::vector<SpoilerDesign> spoilers;
  std::vector<platform::Color> plates;
};

/// One bus of data/buses.json.
struct BusModel {
  /// Its place in the list: the bus index of the menu, every mode and the saved look.
  int index = 0;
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
  /// Engine power in kW.
  float power = 220.0f;
  /// Steering lock of the front wheels, degrees.
  float steering = 35.0f;
  platform::Color paint;
  platform::Color trim;
  platform::Color roof;
  std::string destination;
  /// The garage's options (never empty once read).
  std::shared_ptr<const GarageOptions> garage;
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
/// The same buses for driving without passengers (free driving, the open world): those scenes
/// have no passenger dialogue, so their buses carry no counter of the passengers' complaints.
std::vector<platform::Template> FreeDrivingBusTemplates();
/// A bus to look at (the menu's showroom and garage): the body, wheels, plates, spoilers and
/// CustomizationsGetter of the driving bus, without its physics, passengers, lights or sounds.
platform::Template ShowroomBusTemplate(const BusModel& model);
/// The showroom bus of every bus of data/buses.json, in menu order.
std::vector<platform::Template> ShowroomBusTemplates();

}  // namespace game::scenes
