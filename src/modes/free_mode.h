#pragma once
// Free driving: the selected bus at a random spawn point of the city, a short typed
// instruction, then the drive with the traffic on, in a random time of day and weather.
// There is no goal, clock or reward here; the scene's GameController gives the HUD,
// the pause panel, the instruction panel and the way back to the menu.
#include <string>
#include <vector>

#include "platform/core/platform.h"

namespace game {

/// Spawns the player's bus, types the instruction and starts the free drive.
class FreeMode : public platform::Behaviour {
 public:
  static constexpr float kTypewriterCharSeconds = 0.09f;
  static constexpr float kCameraBlendSeconds = 2.0f;
  static constexpr float kCoinsDelay = 0.5f;
  static constexpr float kCoinsSeconds = 2.5f;
  /// RandomWeather draws from 0 to this.
  static constexpr int kWeatherDraws = 14;
  /// Frames the weather waits at most for the environment scene to come in.
  static constexpr int kEnvironmentFrames = 10;

  /// The first FreeMode created.
  static inline platform::Ref<FreeMode> Instance;

  /// One template per bus, indexed by "SelectedBus".
  std::vector<platform::Template> Buses;
  /// Where the bus may start (position and rotation).
  std::vector<platform::Ref<platform::Transform>> randPositions;
  std::string instruction;
  /// The spawned bus; a bus set here by the scene stays where it is.
  platform::Ref<platform::GameObject> Player;

  void Awake() override;
  void Start() override;

  /// The skip button: closes the instruction and starts the drive.
  void SkipInstruction();
  /// Enables the bus's camera settings and the traffic.
  void StartLevel();
  /// Flashes the coin burst.
  void ShowCoins();
  /// Draws 0..14 and applies RandomWeather(draw).
  void RandomWeather();
  /// The weather of one draw: 0, 3, 9, 14 unchanged; 1, 2 night and rain; 4, 5 rain;
  /// 6, 7 night; 8, 13 evening and rain; 10, 11 evening; 12 day.
  static void RandomWeather(int draw);
  /// Spawns the bus at a random point of randPositions and publishes it.
  void InstantiateVehicle();
  /// Types `message` into the instruction panel, one character every 0.09 s.
  void ShowInstructions(const std::string& message);
  /// Shows the coin burst after `delay` seconds and hides it 2.5 s later.
  platform::Routine CoinsSpreads(float delay);

 private:
  platform::Routine TypeInstruction(std::string message);
  platform::Routine WeatherOverTheEnvironment();

  platform::RoutineHandle typewriter_;
};

}  // namespace game
