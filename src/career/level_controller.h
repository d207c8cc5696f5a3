#pragma once
// The level director of a career scene: finds the chosen level's mission,
// spawns the player bus, and after the opening cut-scene and instruction arms
// the stops one after another until the level is cleared.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/platform.h"

namespace platform {
class MinimapRenderer;
class MinimapRoute;
}  // namespace platform

namespace game {

class Passenger;
class PassengerQueue;

/// Where each cast member stands at one pickup stop: entry i is cast member i's pose.
struct PickupPositionsData {
  std::vector<platform::Ref<platform::Transform>> pickUpPoints;
};

/// One career mission: its stops, its cast and its instruction.
struct PassengerLevelData {
  /// Put the cast back inside the bus each time a drop-off stop is armed.
  bool dropAtMultipleStops = false;
  /// The level this mission belongs to, counted from 0.
  int levelNo = 0;
  std::string instruction;
  platform::Ref<platform::Transform> busPosition;
  int numOfPicks = 0;
  int numOfDrops = 0;
  std::vector<platform::Ref<platform::Transform>> pickTriggerPosition;
  std::vector<platform::Ref<platform::Transform>> dropTriggerPosition;
  /// The stops' names, one per pickup and drop-off stop, for the bus's sign and the HUD.
  std::vector<std::string> pickStopNames;
  std::vector<std::string> dropStopNames;
  std::vector<platform::Ref<Passenger>> MissionPassengers;
  /// One entry per pickup stop, in order.
  std::vector<PickupPositionsData> pickUpPositions;
};

/// Finds the mission, spawns the bus and serves the mission's stops in order.
class LevelController : public platform::Behaviour {
 public:
  static constexpr float kMissionSearchSeconds = 3.0f;
  static constexpr float kTypewriterCharSeconds = 0.09f;
  static constexpr float kCameraBlendSeconds = 2.0f;
  static constexpr float kCoinsDelay = 0.5f;
  static constexpr float kCoinsSeconds = 2.5f;
  /// Levels (by levelNo) that pick their cast up first: 0, 2, 3, 5, 7 and 8.
  static constexpr unsigned kPickFirstLevels = 0x1AD;
  /// Levels (by levelNo) that start with the cast on board: 1, 4, 6 and 9.
  static constexpr unsigned kDropFirstLevels = 0x252;
  static constexpr int kEveningLevel = 2;
  static constexpr int kRainLevel = 4;
  static constexpr int kNightRainLevel = 5;
  static constexpr const char* kGoCuePrefix = "Doors closed \u2014 next stop: ";
  static constexpr const char* kGoCueNoName = "Doors closed \u2014 drive on to the next stop";

  static inline platform::Ref<LevelController> Instance;
  /// Pickup stops armed so far; also the index of the next one.
  static inline int Pickupnum = 0;
  /// Drop-off stops armed so far; also the index of the next one.
  static inline int afterDropPlacement = 0;

  /// Play `lvlTest` whatever level is stored.
  bool Test = false;
  int lvlTest = 0;
  platform::Ref<platform::GameObject> Player;
  /// levelNo of the level being played.
  int CurrentLevel = 0;
  std::optional<PassengerLevelData> _activeMission;
  std::vector<PassengerLevelData> missions;
  platform::Ref<PassengerQueue> _passengerQueue;
  /// The pickup stop volume, tagged "BoardingStop".
  platform::Ref<platform::GameObject> PickUpTrigger;
  /// The drop-off stop volume, tagged "UnboardingStop".
  platform::Ref<platform::GameObject> DropOffTrigger;
  /// The active mission's cast.
  std::vector<platform::Ref<Passenger>> passengers;
  /// Player bus templates, indexed by "SelectedBus".
  std::vector<platform::Template> Buses;
  /// The opening cut-scene of each level; an entry may be empty.
  std::vector<platform::Ref<platform::GameObject>> startingCutscenes;
  platform::Ref<platform::MinimapRenderer> Minimap;
  platform::Ref<platform::MinimapRoute> Route;
  /// The name of the stop the route leads to; empty before the first is armed.
  std::string nextStopName;

  void Awake() override;
  void Start() override;

  /// Shows the level's opening cut-scene, or goes straight on to the instruction.
  void showcutscene();
  /// The step after the cut-scene: hides it and types out the mission's instruction.
  void ShowInstruction();
  /// The player closed the instruction: show the HUD and start the level.
  void SkipInstruction();
  /// After a stop has been served: arm the next stop, or clear the level.
  void LevelSpecificDataForPassengers();
  /// The coin burst after a stop.
  void ShowCoins();
  /// Puts the cast inside the bus for the next drop-off stop.
  void PlacePassengersAfterDrop();

  /// Whole seconds of game time the player has driven the level: from its start to the last
  /// stop served, or to now while it runs; 0 before it started.
  [[nodiscard]] int SecondsPlayed() const;

  static bool IsPickFirst(int levelNo) { return InSet(kPickFirstLevels, levelNo); }
  static bool IsDropFirst(int levelNo) { return InSet(kDropFirstLevels, levelNo); }

 private:
  static bool InSet(unsigned set, int levelNo) {
    return levelNo >= 0 && levelNo < 32 && ((set >> levelNo) & 1u) != 0;
  }

  platform::Routine StartUpSequence();
  void LoadCast();
  void SpawnBus();
  void HandOverToGameController();
  void ApplyLevelWeather();
  platform::Routine TypeInstruction(std::string instruction);
  void StartLevel();
  void PlaceStopVolumes();
  void PlacePassengersForPickup();
  void SetPickingUp();
  void Finish(const char* message);
  /// Points the route, the next-stop name and the bus's sign at pickup (or drop-off) stop `index`.
  void SetRouteDestination(bool pickup, int index);
  /// The "go" cue once a stop is served and the next one is armed.
  void AnnounceNextStop();
  platform::Routine CoinBurst();

  platform::RoutineHandle typewriter_;
  bool levelStarted_ = false;
  double startedAt_ = 0.0;    // game time the level started at
  double finishedAt_ = -1.0;  // and the last stop was served at, once it was
};

}  // namespace game
