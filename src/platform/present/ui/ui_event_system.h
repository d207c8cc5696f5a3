#pragma once
// Turns pointer presses, drags and releases and typed text into the UI's
// events: presses on buttons click them, sliders and scroll bars follow a
// drag, toggles flip, input fields take the focus and the typed text. The
// windowed back end feeds it from the mouse and touch screen; scenarios and
// tests call it directly.
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace platform {

class InputField;
class Selectable;

class UiEventSystem : public EngineSystem {
 public:
  static UiEventSystem& Get() { return Engine::Get().GetSystem<UiEventSystem>(); }

  /// When set, each frame start turns Input's main mouse button and
  /// mousePosition into pointer events (the windowed back end sets it).
  static inline bool readsPointerInput = false;

  // Points are screen pixels, origin top left, on a screen of Screen::size().
  void PointerDown(Vec2 point);
  void PointerMove(Vec2 point);
  void PointerUp(Vec2 point);
  /// A press and release at one point; returns the control that was clicked, if any.
  Selectable* Tap(Vec2 point);

  /// Typed text, backspace and return go to the focused input field.
  void TypeText(std::string_view utf8);
  void Backspace();
  void Submit();

  Selectable* pressed() const { return pressed_.get(); }
  InputField* focused() const { return focused_.get(); }
  void SetFocus(InputField* field);
  void ClearFocus(InputField* field);

  void FrameStart() override;

 private:
  Ref<Selectable> pressed_;
  Ref<InputField> focused_;
  Ref<Selectable> lastClicked_;
};

}  // namespace platform
