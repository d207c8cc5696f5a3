#pragma once
// The weather of a driving scene: day, evening and night skies, rain with its
// thunder, screen drops, driver messages and wiper buttons.
#include <memory>
#include <string>

#include "platform/core/platform.h"
#include "platform/present/animator.h"
#include "platform/present/color.h"
#include "platform/present/feedback/feedback_player.h"
#include "platform/present/material.h"

namespace game {

/// One time-of-day preset, set in the scene.
struct SkyBoxData {
  std::shared_ptr<platform::Material> mySkybox;
  platform::Color ambientColorToSet;
  platform::EventList myEvent;
};

/// The single weather controller of a driving scene.
class SkyboxChanger : public platform::Behaviour {
 public:
  /// Device memory classes, in megabytes: rain from the first, screen drops from the second.
  static constexpr int kRainMemoryMB = 2000;
  static constexpr int kRainDropsMemoryMB = 4000;
  static constexpr float kWiperMsgDelay = 4.0f;
  static constexpr float kRandomRainDelay = 5.0f;

  static inline platform::Ref<SkyboxChanger> instance;

  SkyBoxData DaySkybox;
  SkyBoxData EveningSkybox;
  SkyBoxData NightSkybox;
  platform::Ref<platform::Animator> rainAnimator;
  platform::Ref<platform::FeedbackPlayer> thunderFeedBack;
  /// The screen rain-drop overlay; its object also carries the RainDropEffect.
  platform::Ref<platform::Animator> rainDropsAnimator;
  platform::Ref<platform::GameObject> WipersOnButton;
  platform::Ref<platform::GameObject> WipersOffButton;
  bool isRaining = false;
  bool needHeadlight = false;
  /// What the weather tells the driver ("Be careful! Rain is about to start."); the
  /// scene builder hands it to the scene's message panel.
  platform::Event<const std::string&> onDriverMessage;

  void Awake() override;

  void setDayMode();
  void setEveningMode();
  void setNightMode();
  /// The night sky without touching needHeadlight.
  void setNightModewithoutlights();

  /// Rain with thunder, screen drops, driver messages and the wipers-on button.
  void startRain();
  void stopRain();
  /// Day, night or evening, one chance in three each.
  void showRandomMode();
  /// Rain 5 s later with probability 2/7, half of it at night.
  void startRainRandomly();
  /// True on devices too small for rain.
  bool lowend() const;

  void startRainDropsOnScreen();
  void stopRainDropsOnScreen();
  /// The player's wipers switched: on clears the screen drops, off brings them back while it
  /// rains.
  void WipersTurned(bool on);
  /// One thunder clap.
  void playThunderStorm();
  void showWiperMsg();

  /// Head-light hooks of the time of day. Deliberately empty: the sky never
  /// switches the vehicle's head lights by itself.
  void frontLightsOn() {}
  void frontLightsOff() {}

 private:
  void ApplyPreset(const SkyBoxData& preset);
  void ScheduleHeadlightHook();
  void ShowDriverMsg(const char* msg) const;
};

}  // namespace game
