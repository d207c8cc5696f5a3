/*
 * Builds canvas controls from platform UI objects: a builder creates a game object under the given
 * parent, adds and tunes its components, and returns the object or component the caller goes on to
 * wire up. Element does the placing for labels, buttons and the slider, while Panel stretches over
 * its parent instead. HudButton restyles what MakeButton built; LampButton and VolumeSlider stack
 * several images in one control, and the pieces laid on top take no raycasts, so the press lands
 * on the control itself. SwapButtons adds behaviour to two finished buttons.
 */
#include "scenes/ui_kit.h"

#include <memory>
#include <utility>

#include "platform/core/platform.h"
#include "platform/present/animator.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "shell/scene_transition.h"

namespace game::scenes {

using platform::Color;
using platform::GameObject;
using platform::Vec2;

namespace ui {

// CreateUiObject is relied on to supply the RectTransform. A null `parent` is passed on as a null
// parent transform.
GameObject* Element(const std::string& name, GameObject* parent, Vec2 at, Vec2 size) {
  GameObject* go = platform::CreateUiObject(name, parent ? &parent->transform() : nullptr);
  auto* rt = go->GetComponent<platform::RectTransform>();
  rt->anchoredPosition = at;
  rt->sizeDelta = size;
  return go;
}

// Takes its size from stretching rather than from numbers, so unlike Element it needs no place or
// size.
GameObject* Panel(const std::string& name, GameObject* parent, const Color& color) {
  GameObject* go = platform::CreateUiObject(name, parent ? &parent->transform() : nullptr);
  go->GetComponent<platform::RectTransform>()->Stretch();
  go->AddComponent<platform::Image>()->color = color;
  return go;
}

platform::Text* Label(const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
                      const std::string& text, int fontSize) {
  auto* t = Element(name, parent, at, size)->AddComponent<platform::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = platform::Text::Alignment::MiddleCenter;
  // A label often lies over a button; taking no raycasts, it leaves the press to the button's
  // image.
  t->raycastTarget = false;
  return t;
}

platform::Button* MakeButton(const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
                             const std::string& text) {
  GameObject* go = Element(name, parent, at, size);
  auto* image = go->AddComponent<platform::Image>();
  image->color = Color{0.16f, 0.45f, 0.78f, 1.0f};
  auto* button = go->AddComponent<platform::Button>();
  button->targetGraphic = image;
  // The label box is as large as the button, so the centred text sits in its middle. HudButton
  // looks this child up again by its Text component.
  Label("Text", go, {0, 0}, size, text, 22);
  return button;
}

platform::Button* LampButton(const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
                             const std::string& glyph, const std::string& caption) {
  GameObject* go = Element(name, parent, at, size);
  auto* lamp = go->AddComponent<platform::Image>();
  lamp->color = Color::white();
  lamp->sprite = "hud_button";
  auto* button = go->AddComponent<platform::Button>();
  button->targetGraphic = lamp;
  // The face is 10 units smaller both ways, which leaves a 5 unit rim of the lamp on each side: a
  // 100 x 80 button gets a 90 x 70 face. Tinting the lamp therefore colours the rim and leaves the
  // face dark.
  auto* face = Element("Face", go, {0, 0}, size - Vec2{10, 10})->AddComponent<platform::Image>();
  face->color = kHudFace;
  face->sprite = "hud_button";
  face->raycastTarget = false;
  // Measured from the button's centre, the glyph's box runs from -10 to 26 and the caption's from
  // -29 to -9. The offsets are fixed, so a button needs to be at least 68 high for the caption's
  // box to stay on the face.
  Label("Text", go, {0, 8}, {size.x - 10, 36}, glyph, 28);
  Label("Caption", go, {0, -19}, {size.x - 10, 20}, caption, 13);
  return button;
}

platform::Button* HudButton(const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
                            const std::string& text) {
  platform::Button* button = MakeButton(name, parent, at, size, text);
  auto* image = button->GetComponent<platform::Image>();
  image->color = kHudBlue;
  image->sprite = "hud_button";
  // Text that is too long for the button shrinks from 22 down to 12 at the least, so one button
  // size serves short and long labels.
  if (auto* label = button->GetComponentInChildren<platform::Text>()) {
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 12;
    label->resizeTextMaxSize = 22;
  }
  return button;
}

// Neither button is hidden here: the caller decides which of the two shows first.
void SwapButtons(platform::Button* on, platform::Button* off, std::function<void(bool)> set) {
  platform::Ref<GameObject> onRef = &on->gameObject();
  platform::Ref<GameObject> offRef = &off->gameObject();
  // Each listener keeps its own copy of `hand`, and with it of `set`, so state that `set` captures
  // by value is not shared between the two clicks. The buttons are held as Refs and tested on each
  // click, because the listener may outlive either of them.
  auto hand = [onRef, offRef, set](bool switchOn) {
    set(switchOn);
    if (onRef) onRef->SetActive(!switchOn);
    if (offRef) offRef->SetActive(switchOn);
  };
  on->onClick.AddListener([hand] { hand(true); });
  off->onClick.AddListener([hand] { hand(false); });
}

// The track is the slider's own image; the fill and the handle are children created after it and
// handed to the slider as rects to move.
platform::Slider* VolumeSlider(const std::string& name, GameObject* parent, Vec2 at, float width,
                               Color fillColour) {
  GameObject* go = Element(name, parent, at, {width, 30});
  auto* track = go->AddComponent<platform::Image>();
  track->color = Color{0.3f, 0.3f, 0.35f, 1.0f};
  track->sprite = "hud_button";
  auto* slider = go->AddComponent<platform::Slider>();
  GameObject* fill = platform::CreateUiObject("Fill", &go->transform());
  auto* fillRect = fill->GetComponent<platform::RectTransform>();
  fillRect->Stretch();
  auto* fillImage = fill->AddComponent<platform::Image>();
  fillImage->color = fillColour;
  fillImage->sprite = "hud_button";
  fillImage->raycastTarget = false;
  GameObject* handle = Element("Handle", go, {0, 0}, {34, 34});
  auto* knob = handle->AddComponent<platform::Image>();
  knob->sprite = "knob";
  knob->raycastTarget = false;
  slider->fillRect = fillRect;
  slider->handleRect = handle->GetComponent<platform::RectTransform>();
  slider->targetGraphic = knob;
  // Starts full without notifying, so building the slider is not reported as a change of volume.
  slider->SetValueWithoutNotify(1.0f);
  return slider;
}

// The panel carries both the animation and the SceneTransition that watches it. The "Message"
// label starts empty, for other code to fill in.
GameObject* AnimatedLoadingPanel(GameObject* canvas, float loadingSeconds) {
  GameObject* panel = Panel("LoadingPanelAnimated", canvas, Color{0.05f, 0.08f, 0.14f, 1.0f});
  // No wider than the narrowest canvas, that of a phone held upright (720).
  Label("Message", panel, {0, -220}, {640, 50}, "", 26);
  Label("Title", panel, {0, 40}, {640, 80}, "Kerbside", 54);
  auto controller = std::make_shared<platform::AnimatorController>();
  controller->name = "LoadingPanel";
  // The parameter's name is taken from SceneTransition, so the controller and the component that
  // uses it cannot disagree on the spelling.
  controller->AddBool(SceneTransition::kIsLoadingParameter);
  // The panel's only state: it plays once each time the panel is shown, and
  // the scene may switch once it has played through.
  controller->AddState("Loading", loadingSeconds, false);
  controller->defaultState = "Loading";
  auto* animator = panel->AddComponent<platform::Animator>();
  animator->runtimeAnimatorController = controller;
  auto* transition = panel->AddComponent<SceneTransition>();
  transition->animator = animator;
  // Hidden last, once the animator and the transition are wired together.
  panel->SetActive(false);
  return panel;
}

}  // namespace ui

}  // namespace game::scenes
