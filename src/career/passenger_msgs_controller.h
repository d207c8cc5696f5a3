#pragma once
// The feedback panel at the top of the career HUD and the scrolling chat log
// behind it; also the door through which cut-scene timelines post messages.
#include <string>

#include "platform/core/platform.h"
#include "platform/present/tween/tween_animation.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_scrollbar.h"
#include "platform/present/ui/ui_text.h"

namespace game {

/// Shows chat messages in the feedback panel and adds them to the chat log.
class PassengerMsgsController : public platform::Behaviour {
 public:
  static constexpr const char* kShowAnimation = "psf11";
  static constexpr const char* kHideAnimation = "psf22";
  static constexpr const char* kHideCall = "hidePassengerMsg";
  static constexpr float kHideDelay = 6.0f;
  static constexpr const char* kTestMessage =
      "I am blah balh blah....I am blah balh blah....I am blah balh blah....";
  /// The developer's key for trying the panel out; the head lights keep L to themselves.
  static constexpr platform::KeyCode kTestMessageKey = platform::KeyCode::F9;

  static inline platform::Ref<PassengerMsgsController> instance;

  /// The chat window.
  platform::Ref<platform::Transform> chatTransform;
  /// Parent of the chat-log entries.
  platform::Ref<platform::Transform> MsgContainerParent;
  /// One chat-log entry: child 0 an image, child 1 a text.
  platform::Template driverMsgTemplate;
  /// The chat log's scroll bar.
  platform::Ref<platform::Scrollbar> sliderBar;
  /// Marks that a new message has arrived.
  platform::Ref<platform::GameObject> notificationIcon;
  /// The feedback panel's show ("psf11") and hide ("psf22") animations.
  platform::Ref<platform::TweenAnimation> psngrFeedBacksMsgsDt;
  platform::Ref<platform::Text> psngrFeedBacksMsgsText;
  /// The avatar put on every chat-log entry.
  std::string selectedDriverSprite;
  /// The developer's level-test switch: only then does kTestMessageKey post the test message.
  bool developerTest = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  /// Adds a chat-log entry, shows the feedback panel with `Msg` and hides it 6 s later.
  void showDriverMsg(const std::string& Msg);
  /// As showDriverMsg, unless cut-scene messages are switched off ("SkipCutScene" 1).
  void ShowMsgForTimeline(const std::string& Msg);
  void hidePassengerMsg();
  /// Collapses the chat window.
  void hidechat();

 private:
  void AddChatEntry(const std::string& Msg);
  void RestartAnimation(const char* id);
};

}  // namespace game
