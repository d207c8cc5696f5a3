#pragma once
// The passengers' voice in a career level: greetings when they board, farewells
// when they leave and a complaint when the bus hits something, typed out one
// character at a time in the feedback panel of PassengerMsgsController.
#include <string>
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/audio/audio.h"

namespace game {

/// Holds the fixed line groups and plays them, a newer trigger always cutting off an older one.
class PassengerDialogue : public platform::Behaviour {
 public:
  static constexpr int kGettingOn = 0;
  static constexpr int kInRide = 1;
  static constexpr int kGettingOff = 2;
  static constexpr int kCollision = 3;

  static constexpr const char* kDriverSpeaker = "Driver : ";
  static constexpr const char* kPassengerSpeaker = "Passenger : ";

  static inline platform::Ref<PassengerDialogue> _instance;

  /// One clip per collision line, in the order of group 3.
  std::vector<platform::AudioClipPtr> HitSounds;
  platform::Ref<platform::AudioSource> Source;
  /// The four line groups: getting on, in-ride remarks, getting off, collision complaints.
  std::vector<std::vector<std::string>> scenarios;

  void Awake() override;

  /// Types the getting-on lines as the driver (a pickup stop).
  void TriggerGettingOnDialogue();
  /// Types the getting-off lines as a passenger (a drop-off stop).
  void TriggerGettingOffDialogue();
  /// Plays one random complaint with its hit sound.
  void TriggerCollisionDialogue();

 private:
  void CutOffDialogue();
  platform::Routine PlayGroup(int group, std::string speaker);
  platform::Routine PlayCollisionLine();
  void StartTyping(std::string speaker, std::string line);
  platform::Routine TypeLine(std::string speaker, std::string line);

  platform::RoutineHandle typing_;
};

}  // namespace game
