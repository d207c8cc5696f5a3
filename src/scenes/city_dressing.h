#pragma once
// What lives on the city's streets besides the buildings: pedestrians walking
// loops on the pavements (some of them crossing at the zebras), the street
// trees that fall when the bus runs into them, the waiting passengers'
// ragdolls, and the bus washes at the city's edge.
//
// Object paths:
//   City/Pedestrians/Pedestrian{i}         a pedestrian (Pedestrian, layer Pedestrian); its
//                                          loop is City/Pedestrians/Pedestrian{i} Route/P{k};
//                                          Pedestrian{i}/Crying the sign shown while it is scared
//   City/Trees/T{i}                        TreeFall on a kinematic body
//   Washes/Wash{k}                         a wash station (WashManager): its trigger volume over
//                                          the forecourt; Spot, Gantry (Washer animator
//                                          "isWashing", Brushes), Sprays/Spray{j}, Sign
//   Canvas/WashUi                          WashUiManager; Canvas/WashUi/Confirmation (Question,
//   Yes,
//                                          No) and Canvas/WashUi/Message (Text, OK)
#include <vector>

#include "platform/core/game_object.h"
#include "scenes/city_layout.h"

namespace game::scenes {

/// A wash station on the forecourt beside a street, on the side away from the city.
struct WashBay {
  int from = 0;
  int to = 0;
  /// Metres along the street from its middle, towards `to`.
  float along = 0.0f;
  /// 1 on the right of the way from `from` to `to`, -1 on the left.
  float side = 1.0f;
  /// The washing spot: the middle of the forecourt, facing the way in.
  Pose spot;
  /// The way a bus drives through (from `from` towards `to`).
  platform::Vec3 through{0.0f, 0.0f, 1.0f};
};

/// The city's wash bays: beside the edge streets, clear of the stops.
std::vector<WashBay> WashBays(const CityLayout& city);

/// True when `p` lies on the driveway or forecourt of `bay`, which trees and lamps keep clear of.
bool KeptClearForWash(const WashBay& bay, const platform::Vec3& p);

/// True when a point `along` metres from the middle of `street`, on `side`, is
/// kept free for a stop or a wash (no trees, lamps or pedestrians there).
bool PavementReserved(const CityLayout& city, const CityLayout::Street& street, float side,
                      float along, float margin);

/// How many pedestrians a device of `memoryMb` walks: fewer on small devices.
int PedestrianCount(int memoryMb);

/// Pedestrians on the pavements of `city`, under `parent`.
void BuildPedestrians(const CityLayout& city, platform::Transform& parent, int count);

/// Lets a street tree fall: a kinematic body, top-heavy, and TreeFall.
void MakeFallingTree(platform::GameObject& tree, float height);

/// A waiting passenger who falls as a ragdoll when the bus runs into them:
/// `figure` is built with ragdoll limbs and no root body; `walking` is its Passenger.
void MakeRagdollPassenger(platform::GameObject& figure, platform::Behaviour& walking);

/// The wash stations of a career scene at the city's wash bays, and their dialogs on `canvas`.
void BuildBusWashes(const CityLayout& city, platform::GameObject* canvas);

}  // namespace game::scenes
