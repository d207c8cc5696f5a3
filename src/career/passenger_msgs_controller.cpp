/*
 * Shows a message in the feedback panel, logs it in the chat list and hides the panel after a
 * delay. showDriverMsg does all three; ShowMsgForTimeline goes through it unless a stored
 * preference blocks it. Showing and hiding both come down to restarting an animation picked by its
 * id.
 */
#include "career/passenger_msgs_controller.h"

#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"

namespace game {

void PassengerMsgsController::Awake() { instance = this; }

// The panel starts hidden.
void PassengerMsgsController::Start() { hidePassengerMsg(); }

// A developer's shortcut for trying the panel out, off in the game a player plays.
void PassengerMsgsController::Update() {
  if (developerTest && platform::Input::GetKeyDown(kTestMessageKey)) showDriverMsg(kTestMessage);
}

void PassengerMsgsController::showDriverMsg(const std::string& Msg) {
  AddChatEntry(Msg);
  if (sliderBar) sliderBar->SetValue(0.0f);
  if (notificationIcon) notificationIcon->SetActive(true);
  // Drops the hide still pending from an earlier message. With messages at 0 s and 4 s the panel
  // hides at 10 s; otherwise the first timer would close it at 6 s.
  CancelInvoke(kHideCall);
  if (psngrFeedBacksMsgsText) psngrFeedBacksMsgsText->text = Msg;
  RestartAnimation(kShowAnimation);
  Invoke(kHideCall, kHideDelay, [this] { hidePassengerMsg(); });
}

void PassengerMsgsController::ShowMsgForTimeline(const std::string& Msg) {
  if (platform::PrefsStore::GetInt(prefs_keys::kSkipCutScene) == 1) return;
  showDriverMsg(Msg);
}

void PassengerMsgsController::hidePassengerMsg() { RestartAnimation(kHideAnimation); }

void PassengerMsgsController::hidechat() {
  if (chatTransform) chatTransform->SetLocalScale(platform::Vec3{0.0f, 1.0f, 1.0f});
}

void PassengerMsgsController::AddChatEntry(const std::string& Msg) {
  if (!driverMsgTemplate || !MsgContainerParent) return;
  platform::GameObject* entry = platform::Instantiate(
      driverMsgTemplate, platform::Vec3{0.0f}, platform::kIdentity, MsgContainerParent.get());
  if (!entry) return;
  platform::Transform& root = entry->transform();
  if (platform::Transform* avatar = root.GetChild(0)) {
    if (auto* image = avatar->GetComponent<platform::Image>()) image->sprite = selectedDriverSprite;
  }
  if (platform::Transform* line = root.GetChild(1)) {
    if (auto* text = line->GetComponent<platform::Text>()) text->text = Msg;
  }
}

// Both animations sit on the panel's object; only the one with the id restarts.
void PassengerMsgsController::RestartAnimation(const char* id) {
  // This reference only leads to the object; the animation to restart is searched for among all
  // those on it.
  if (!psngrFeedBacksMsgsDt) return;
  for (auto* animation :
       psngrFeedBacksMsgsDt->gameObject().GetComponents<platform::TweenAnimation>()) {
    if (animation->id == id) animation->Restart();
  }
}

}  // namespace game
