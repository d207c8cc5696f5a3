/*
 * Builds a scene of UI controls in code, whose listeners report by rewriting labels or by showing
 * and hiding objects, so a script can work a control and read the outcome. Build creates the whole
 * tree in one go; after that only the listeners, their delayed calls and KeyEcho's Update do
 * anything. Listeners outlive Build, so they capture handles by value and test them before use.
 */
#include "scenes/testing/ui_test_panel.h"

#include <memory>
#include <string>

#include "platform/core/platform.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_canvas.h"
#include "platform/present/ui/ui_canvas_group.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_input_field.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_slider.h"
#include "platform/present/ui/ui_text.h"
#include "platform/present/ui/ui_toggle.h"
#include "scenes/ui_kit.h"

namespace game::scenes {

namespace {

using platform::GameObject;
using platform::Vec2;

// Writes the last key the player pressed into a label, so scripts can see keys arrive.
class KeyEcho : public platform::Behaviour {
 public:
  platform::Ref<platform::Text> label;
  void Update() override {
    // Empty between AddComponent and the assignment at the end of Build.
    if (!label) return;
    // The two tests are independent: if both keys go down in one frame, "Return" is what stays.
    // Other keys leave the text alone.
    if (platform::Input::GetKeyDown(platform::KeyCode::Escape)) label->text = "Escape";
    if (platform::Input::GetKeyDown(platform::KeyCode::Return)) label->text = "Return";
  }
};

/// The test panel's buttons are grey, so they read apart from the game's own.
platform::Button* ButtonAt(const std::string& name, GameObject* parent, Vec2 at,
                           const std::string& text) {
  platform::Button* button = ui::MakeButton(name, parent, at, {240, 60}, text);
  // The Image is used unchecked, so MakeButton has to put one on the button's own object.
  button->GetComponent<platform::Image>()->color = platform::Color::grey();
  return button;
}

void Build(platform::Scene&) {
  GameObject* canvas = platform::CreateUiObject("Canvas");
  canvas->AddComponent<platform::Canvas>();

  GameObject* panel = ui::Element("Panel", canvas, {0, 0}, {800, 600});
  panel->AddComponent<platform::Image>()->color = platform::Color{0.1f, 0.1f, 0.2f, 0.9f};
  platform::Text* label = ui::Label("Label", panel, {0, 240}, {300, 40}, "Ready");

  GameObject* hidden = ui::Element("HiddenPanel", canvas, {0, 0}, {400, 300});
  hidden->AddComponent<platform::Image>();
  ui::Label("Title", hidden, {0, 100}, {300, 40}, "Hidden panel");
  // Shared by Close, which hides the panel, and by Press further down, which shows it.
  platform::Ref<GameObject> hiddenRef = hidden;
  ButtonAt("Close", hidden, {0, -80}, "Close")->onClick.AddListener([hiddenRef] {
    if (hiddenRef) hiddenRef->SetActive(false);
  });

  // Switched off only once its children and the Close listener are in place.
  hidden->SetActive(false);

  // On the heap because the listener still counts after Build returns; its copy of the pointer
  // keeps the number alive.
  auto clicks = std::make_shared<int>(0);
  platform::Ref<platform::Text> labelRef = label;
  ButtonAt("Button", panel, {0, 150}, "Press")->onClick.AddListener([clicks, labelRef, hiddenRef] {
    // Counts even if the label is gone. The first press gives "Clicked 1".
    ++*clicks;
    if (labelRef) labelRef->text = "Clicked " + std::to_string(*clicks);
    if (hiddenRef) hiddenRef->SetActive(true);
  });

  platform::Button* locked = ButtonAt("Locked", panel, {0, 70}, "Locked");
  locked->interactable = false;
  // The listener is there to expose a press that gets through although the button is not
  // interactable: the label would change.
  locked->onClick.AddListener([labelRef] {
    if (labelRef) labelRef->text = "Locked was pressed";
  });

  // A toast that shows half a second after its button and hides a second later.
  GameObject* toast = ui::Element("Toast", canvas, {0, -300}, {400, 60});
  ui::Label("Text", toast, {0, 0}, {300, 40}, "Saved");
  toast->AddComponent<platform::CanvasGroup>();
  toast->SetActive(false);
  platform::Ref<GameObject> toastRef = toast;
  platform::Button* later = ButtonAt("Later", panel, {0, -10}, "Later");
  platform::Ref<platform::Button> laterRef = later;
  later->onClick.AddListener([laterRef, toastRef] {
    if (!laterRef) return;
    // Both delays run from the click, so the toast is up from 0.5 s to 1.5 s. They are started on
    // the button because the toast itself is inactive at that point.
    laterRef->Invoke("ShowToast", 0.5f, [toastRef] {
      if (toastRef) toastRef->SetActive(true);
    });
    laterRef->Invoke("HideToast", 1.5f, [toastRef] {
      if (toastRef) toastRef->SetActive(false);
    });
  });

  GameObject* volumeObject = ui::Element("Volume", panel, {0, -90}, {400, 30});
  volumeObject->AddComponent<platform::Image>();
  auto* volume = volumeObject->AddComponent<platform::Slider>();
  // Set silently; the label below is created with the matching text "Volume 1".
  volume->SetValueWithoutNotify(1.0f);
  platform::Text* volumeLabel = ui::Label("VolumeLabel", panel, {0, -130}, {300, 40}, "Volume 1");
  platform::Ref<platform::Text> volumeLabelRef = volumeLabel;
  volume->onValueChanged.AddListener([volumeLabelRef](float v) {
    if (volumeLabelRef) volumeLabelRef->text = "Volume " + platform::FormatFloat(v);
  });

  GameObject* muteObject = ui::Element("Mute", panel, {-300, -90}, {40, 40});
  muteObject->AddComponent<platform::Image>();
  auto* mute = muteObject->AddComponent<platform::Toggle>();
  platform::Ref<platform::Text> muteLabel =
      ui::Label("MuteLabel", panel, {-300, -130}, {300, 40}, "Sound on");
  // The toggle means mute, so true reads "Muted" and false returns to the starting text.
  mute->onValueChanged.AddListener([muteLabel](bool on) {
    if (muteLabel) muteLabel->text = on ? "Muted" : "Sound on";
  });

  GameObject* nameObject = ui::Element("Name", panel, {0, -200}, {400, 50});
  nameObject->AddComponent<platform::Image>();
  auto* name = nameObject->AddComponent<platform::InputField>();
  name->characterLimit = 8;
  name->textComponent = ui::Label("Text", nameObject, {0, 0}, {300, 40}, "");

  // Sits on the canvas, which no listener here deactivates, so keys are echoed whether or not the
  // hidden panel is open.
  auto* keys = canvas->AddComponent<KeyEcho>();
  keys->label = ui::Label("KeyLabel", panel, {300, 240}, {300, 40}, "No key");
}

}  // namespace

void RegisterUiTestPanel() { platform::SceneCatalog::Register(kUiTestPanel, Build); }

}  // namespace game::scenes
