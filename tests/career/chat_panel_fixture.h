/*
 * Assembles a small chat HUD for tests and connects a PassengerMsgsController to it, so a test can
 * drive the controller and read back what the player would see. Build creates the objects, adds
 * the controller and fills its fields inside one engine build, and returns a struct of pointers to
 * them. The query methods read the live objects through those pointers, so they work only after
 * Build and while the objects still exist.
 */
#pragma once
// A minimal career HUD chat: the feedback panel with its show and hide fades,
// its text, the notification icon, the chat log with its scroll bar and the
// entry template (child 0 an image, child 1 a text).
#include <string>

#include "career/passenger_msgs_controller.h"
#include "platform/core/platform.h"
#include "platform/present/tween/tween_animation.h"
#include "platform/present/ui/ui_canvas_group.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_scrollbar.h"
#include "platform/present/ui/ui_text.h"

namespace testing_support {

struct ChatPanel {
  static constexpr float kFadeSeconds = 0.1f;
  static constexpr const char* kAvatar = "driver_avatar";

  // Plain pointers into the engine's object tree: this struct frees nothing, and copies of it
  // refer to the same chat.
  game::PassengerMsgsController* controller = nullptr;
  platform::CanvasGroup* panel = nullptr;
  platform::Text* feedback = nullptr;
  platform::GameObject* icon = nullptr;
  platform::Transform* log = nullptr;
  platform::Scrollbar* bar = nullptr;
  platform::Transform* chatWindow = nullptr;

  /// Builds the chat objects and the controller, which wakes when the build closes.
  static ChatPanel Build() {
    ChatPanel chat;
    auto& engine = platform::Engine::Get();
    engine.BeginBuild();
    platform::GameObject* hud = platform::CreateGameObject("Hud");
    platform::GameObject* panelObject = platform::CreateGameObject("Feedback", &hud->transform());
    chat.panel = panelObject->AddComponent<platform::CanvasGroup>();
    // The show fade goes on before the hide fade because the controller is later given the front
    // entry of the panel's tween list.
    AddFade(*panelObject, game::PassengerMsgsController::kShowAnimation, 1.0f);
    AddFade(*panelObject, game::PassengerMsgsController::kHideAnimation, 0.0f);
    chat.feedback = platform::CreateGameObject("Text", &panelObject->transform())
                        ->AddComponent<platform::Text>();
    chat.icon = platform::CreateGameObject("NewMessage", &hud->transform());
    chat.icon->SetActive(false);
    platform::GameObject* window = platform::CreateGameObject("Chat", &hud->transform());
    chat.chatWindow = &window->transform();
    chat.log = &platform::CreateGameObject("Entries", &window->transform())->transform();
    chat.bar = platform::CreateGameObject("Scrollbar", &window->transform())
                   ->AddComponent<platform::Scrollbar>();
    chat.bar->SetValueWithoutNotify(1.0f);

    chat.controller = hud->AddComponent<game::PassengerMsgsController>();
    chat.controller->chatTransform = chat.chatWindow;
    chat.controller->MsgContainerParent = chat.log;
    chat.controller->sliderBar = chat.bar;
    chat.controller->notificationIcon = chat.icon;
    chat.controller->psngrFeedBacksMsgsDt =
        panelObject->GetComponents<platform::TweenAnimation>().front();
    chat.controller->psngrFeedBacksMsgsText = chat.feedback;
    chat.controller->selectedDriverSprite = kAvatar;
    // The order of creation fixes the child indexes: the avatar becomes child 0 and the line child
    // 1, which entrySprite and entryText rely on.
    chat.controller->driverMsgTemplate = platform::Template{
        "ChatEntry", [](platform::GameObject& root) {
          platform::CreateGameObject("Avatar", &root.transform())->AddComponent<platform::Image>();
          platform::CreateGameObject("Line", &root.transform())->AddComponent<platform::Text>();
        }};
    engine.EndBuild();
    return chat;
  }

  int entries() const { return log->childCount(); }
  // Takes an index from 0 to entries() - 1; the chained lookups have no check for a missing child
  // or component.
  std::string entryText(int i) const {
    return log->GetChild(i)->GetChild(1)->GetComponent<platform::Text>()->text;
  }
  std::string entrySprite(int i) const {
    return log->GetChild(i)->GetChild(0)->GetComponent<platform::Image>()->sprite;
  }
  // The margins absorb float error at the ends of a fade. Midway, at alpha 0.5 for example, both
  // shown and hidden are false.
  bool shown() const { return panel->alpha > 0.99f; }
  bool hidden() const { return panel->alpha < 0.01f; }

 private:
  // Both fades share one panel and differ by id and end alpha. Autoplay is off so that neither
  // starts by itself and changes the alpha before a test asks for a message.
  static void AddFade(platform::GameObject& target, const char* id, float alpha) {
    auto* fade = target.AddComponent<platform::TweenAnimation>();
    fade->id = id;
    fade->animationType = platform::TweenAnimation::AnimationType::Fade;
    fade->endValueFloat = alpha;
    fade->duration = kFadeSeconds;
    fade->autoPlay = false;
  }
};

}  // namespace testing_support
