#pragma once
// The open world's single controller: mission points offer jobs on a panel, an
// accepted mission hides the other points and shows its own guide (arrow, finish
// and whatever points it leads through), mission 1 (and every mission that says so)
// is driven in a mission bus, and the finish pays 500 coins, gives the player's own
// vehicle back at the finish and offers every mission again.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/ui/ui_text.h"

namespace game {

/// One open-world mission, as set in the scene.
struct MissionData {
  /// What the mission's description promises for the weather when it starts.
  enum class Weather { Unchanged, Night, Rain, NightRain };

  /// The mission number, matched against the id offered.
  int level = 0;
  /// Where the mission bus is placed.
  platform::Ref<platform::Transform> busSpawnPosition;
  /// The camera's first point; no component uses it.
  platform::Ref<platform::Transform> InitialCameraPos;
  /// The mission is driven in the mission bus (mission 1 always is).
  bool missionBus = false;
  /// The weather set when the mission starts (mission 5's night and rain come with its bus).
  Weather startWeather = Weather::Unchanged;
};

/// Offers, starts and completes the open world's missions.
class OpenWorldController : public platform::Behaviour {
 public:
  static constexpr int kMissionReward = 500;
  /// The offer point slows the vehicle with this drag; 0.05 is the vehicle's own.
  static constexpr float kOfferDrag = 2.5f;
  static constexpr float kFreeDrag = 0.05f;
  /// A declined mission's point comes back after this many seconds.
  static constexpr float kSkipSeconds = 5.0f;
  static constexpr float kCameraDistance = 16.0f;
  static constexpr float kCameraHeight = 3.4f;
  /// The finish puts the player's vehicle this far above its own point.
  static constexpr float kFinishLift = 2.0f;
  /// The mission whose set-up brings the night and the rain.
  static constexpr int kNightRainMission = 5;
  static constexpr const char* kReshowCall = "ReActiveSkippedMission";

  /// The last one created.
  static inline platform::Ref<OpenWorldController> Instance;
  /// The mission id last offered, counted from 1.
  static inline int _missionId = 0;
  /// The description last offered.
  static inline std::string _instructions;

  std::vector<MissionData> missions;
  std::optional<MissionData> _activeLevelMission;
  /// Indexed by the saved "SelectedTruck" (the player's vehicle) and "SelectedBus" (the
  /// mission bus).
  std::vector<platform::Template> busTemplates;
  std::vector<platform::Ref<platform::Transform>> RandomSpawnPositions;
  platform::Ref<platform::GameObject> _playerBus;
  /// Made the first time a mission needs it, then reused.
  platform::Ref<platform::GameObject> missionBus;
  platform::Ref<platform::GameObject> MissionPanel;
  platform::Ref<platform::Text> MissionDescription;
  /// The offer points; element k belongs to mission k + 1.
  std::vector<platform::Ref<platform::GameObject>> MissionTriggers;
  /// The missions' guides (the arrow with the points it leads to); element k belongs to
  /// mission k + 1.
  std::vector<platform::Ref<platform::GameObject>> Arrows;

  void Awake() override;
  void Start() override;

  /// An offer point was entered: shows `instruction` on the mission panel.
  void ActivatePanel(const std::string& instruction, int missionNumber);
  /// The panel's yes: starts the mission offered.
  void YesStartMission();
  /// The panel's no: the offered point stays away for 5 s so the player can drive on.
  void ResetDrag();
  /// Finds mission `_missionId` and sets it up; mission `i` 1 gets the mission bus.
  void StartMissionById(int i);
  /// Puts the player into the mission bus at the mission's bus point.
  void Level_1_and_5();
  /// Hands control to the mission bus again.
  void MobileCraneParked();
  /// The finish `Pos` of mission `i` was reached: pays and gives the own vehicle back there.
  void CompleteMissionById(platform::Transform& Pos, int i);
  /// 1 hides every mission point, 2 hides the offered one for 5 s, 3 shows them all.
  void ActivationOfTriggers(int i);
  /// Non-zero shows only the offered mission's guide; 0 hides them all.
  void ActivationOfLevelSpecificItems(int i);
  /// Shows the offered mission's point again.
  void ReActiveSkippedMission();

  /// True while a mission is being played.
  bool missionActive() const { return _activeLevelMission.has_value(); }

 private:
  void PlacePlayerVehicle();
  void HandOver(platform::GameObject& vehicle);
  void ApplyStartWeather(MissionData::Weather weather);
  void ShowTrigger(int index, bool shown);
  platform::Routine ShowHudAfterLoading();
};

}  // namespace game
