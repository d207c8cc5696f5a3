// The UI's commands: pressing buttons, moving sliders, flipping toggles,
// typing, keys, and checking what panels and texts show.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/parse_number.h"
#include "app/scenario_commands.h"
#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_canvas_group.h"
#include "platform/present/ui/ui_graphic.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_input_field.h"
#include "platform/present/ui/ui_scrollbar.h"
#include "platform/present/ui/ui_slider.h"
#include "platform/present/ui/ui_text.h"
#include "platform/present/ui/ui_toggle.h"

namespace game::app {
namespace {

using platform::GameObject;

// Lets a scenario work the interface as a player would, then check or print what it shows. A
// handler checks its arguments, looks its object up by path, and for player actions goes through
// Control, which refuses anything a player could not reach or press. Find and Control record the
// failure themselves, so a handler that gets null from them just returns. Player actions end by
// stepping frames, so the next command sees the result.
std::string Quote(const std::string& text) { return nlohmann::json(text).dump(); }

// The shortest text of a float, so 0.25 prints as 0.25.
nlohmann::json Number(float value) {
  // Going through the text matters because a float widened straight to double keeps its binary
  // error: 0.1f would print as 0.10000000149011612, while parsing "0.1" gives the double that
  // prints as 0.1.
  if (auto shortest = ParseNumber(platform::FormatFloat(value))) return *shortest;
  return value;
}

// Builds the path from the leaf up, putting each parent in front: "C", then "B/C", then "A/B/C".
std::string PathOf(const GameObject& object) {
  std::string path = object.name;
  for (platform::Transform* t = object.transform().parent(); t; t = t->parent()) {
    path = t->gameObject().name + "/" + path;
  }
  return path;
}

// The object at the command's first argument, inactive ones included; fails when there is none.
GameObject* Find(ScenarioContext& ctx) {
  // Reads the first argument unchecked, so callers must have passed ArgCount before calling.
  const std::string& path = ctx.args()[0];
  // Inactive objects are included so that a hidden one can be reported as hidden rather than as
  // missing.
  GameObject* object = platform::FindObject(path, true);
  if (!object) ctx.Fail("no object at " + path);
  return object;
}

// Why a player could not reach the object: it or a parent is hidden.
std::optional<std::string> WhyInactive(const GameObject& object) {
  if (object.activeInHierarchy()) return std::nullopt;
  // The object's own flag is tested before its parents, so an object that is hidden itself is not
  // blamed on a parent.
  if (!object.activeSelf()) return PathOf(object) + " is inactive";
  // Walks from the nearest parent upwards and stops at the first hidden one. For A/B/C with both A
  // and B hidden, the message names A/B.
  for (platform::Transform* t = object.transform().parent(); t; t = t->parent()) {
    if (!t->gameObject().activeSelf()) {
      return PathOf(object) + " is inactive: its parent " + PathOf(t->gameObject()) + " is hidden";
    }
  }
  // Still gives a reason when the hierarchy counts as inactive but no single flag on the way up is
  // off.
  return PathOf(object) + " is inactive";
}

// Why a control refuses the player, or nothing when it would take a press.
std::optional<std::string> WhyRefused(const platform::Selectable& control, const char* kind) {
  // The checks run from the broadest cause to the narrowest and the first hit is returned, so a
  // disabled control on a hidden object is reported as hidden.
  const GameObject& object = control.gameObject();
  if (auto inactive = WhyInactive(object)) return inactive;
  if (!control.enabled())
    return std::string("the ") + kind + " of " + PathOf(object) + " is disabled";
  if (!control.interactable)
    return std::string("the ") + kind + " of " + PathOf(object) + " is not interactable";
  // A canvas group can block a control whose own flags are all fine, so it needs a separate check
  // and its own message.
  if (!platform::CanvasGroup::AllowsInteraction(object)) {
    return std::string("the ") + kind + " of " + PathOf(object) +
           " is not interactable: a canvas group above it refuses interaction";
  }
  return std::nullopt;
}

// The control of type T on the command's object, ready for the player; fails saying why not.
template <class T>
T* Control(ScenarioContext& ctx, const char* kind) {
  // A null result means the failure is already recorded; callers must not add another.
  GameObject* object = Find(ctx);
  if (!object) return nullptr;
  T* control = object->GetComponent<T>();
  if (!control) {
    ctx.Fail(PathOf(*object) + " has no " + kind);
    return nullptr;
  }
  // This runs before the caller touches the control, so a refused action changes nothing.
  if (auto why = WhyRefused(*control, kind)) {
    ctx.Fail(*why);
    return nullptr;
  }
  return control;
}

// What the object's text says: a Text, or else an input field's text.
std::optional<std::string> TextOf(const GameObject& object) {
  // The Text comes first, so an object carrying both components reports the Text.
  if (auto* text = object.GetComponent<platform::Text>()) return text->text;
  if (auto* field = object.GetComponent<platform::InputField>()) return field->text();
  return std::nullopt;
}

void Click(ScenarioContext& ctx) {
  if (!ctx.ArgCount(1)) return;
  GameObject* object = Find(ctx);
  if (!object) return;
  // Only an object with a toggle and no button is clicked as a toggle. One with both counts as a
  // button, and one with neither also takes the button branch, so its failure reads "has no
  // button".
  if (object->GetComponent<platform::Toggle>() && !object->GetComponent<platform::Button>()) {
    auto* toggle = Control<platform::Toggle>(ctx, "toggle");
    if (!toggle) return;
    toggle->OnPointerClick();
  } else {
    auto* button = Control<platform::Button>(ctx, "button");
    if (!button) return;
    button->Click();
  }
  // Runs one frame so that whatever the click set off is in place for the next command.
  ctx.StepFrames(1);
}

void SetSlider(ScenarioContext& ctx) {
  if (!ctx.ArgCount(2)) return;
  // The number is read before the object is looked up, so a bad value stops the command before
  // anything in the scene is touched.
  auto value = ctx.NumberArg(1);
  if (!value) return;
  GameObject* object = Find(ctx);
  if (!object) return;
  // Scroll bars share the slider command. An object with neither component falls to the other
  // branch and is reported as having no slider.
  if (object->GetComponent<platform::Scrollbar>()) {
    auto* bar = Control<platform::Scrollbar>(ctx, "scroll bar");
    if (!bar) return;
    bar->SetValue(static_cast<float>(*value));
  } else {
    auto* slider = Control<platform::Slider>(ctx, "slider");
    if (!slider) return;
    slider->SetValue(static_cast<float>(*value));
  }
  ctx.StepFrames(1);
}

void SetToggle(ScenarioContext& ctx) {
  if (!ctx.ArgCount(2)) return;
  const std::string& state = ctx.args()[1];
  // Any word but "on" or "off" must stop here, since the comparison below would take it for "off".
  if (state != "on" && state != "off") return ctx.Fail("expected: " + ctx.usage());
  auto* toggle = Control<platform::Toggle>(ctx, "toggle");
  if (!toggle) return;
  // Sets a state instead of flipping it, so "toggle PATH on" given twice asks for on both times.
  // Use click to flip.
  toggle->SetIsOn(state == "on");
  ctx.StepFrames(1);
}

void Type(ScenarioContext& ctx) {
  if (!ctx.ArgCount(2)) return;
  auto* field = Control<platform::InputField>(ctx, "input field");
  if (!field) return;
  // WhyRefused knows nothing of read-only fields, so Control lets them through and they are turned
  // away here.
  if (field->readOnly)
    return ctx.Fail("the input field of " + PathOf(field->gameObject()) + " is read-only");
  // As a player does it: focus, clear, type, and leave the field.
  field->ActivateInputField();
  field->SetText("");
  field->TypeText(ctx.args()[1]);
  field->DeactivateInputField();
  ctx.StepFrames(1);
}

// The value of how comes from the registration loop: "press", "down" or "up". Anything other than
// "press" and "down" acts as a release.
void Key(ScenarioContext& ctx, const std::string& how) {
  if (!ctx.ArgCount(1)) return;
  auto key = platform::Input::KeyFromName(ctx.args()[0]);
  if (!key) return ctx.Fail("no key is called " + Quote(ctx.args()[0]));
  if (how == "press") {
    // The whole press: the frame it goes down and the frame it comes up, so the
    // next command starts with the key released and a second press is a new one.
    platform::Input::QueuePress(*key);
    ctx.StepFrames(2);
    return;
  }
  // Queues a single change and no matching release, so a scenario that sends "key down" must send
  // "key up" itself.
  platform::Input::QueueKey(*key, how == "down");
  ctx.StepFrames(1);
}

void WaitUntilActive(ScenarioContext& ctx, bool wanted) {
  // The count is tested first, which keeps args()[1] from being read when too few arguments were
  // given.
  if (!ctx.ArgCount(3) || ctx.args()[1] != "timeout") return ctx.Fail("expected: " + ctx.usage());
  auto timeout = ctx.NumberArg(2);
  if (!timeout) return;
  // Zero is allowed and leaves the condition no time to become true later.
  if (*timeout < 0.0) return ctx.Fail("the timeout can't be negative");
  // The lambdas below hold this and the other locals by reference, so they may only be called
  // before this function returns.
  std::string path = ctx.args()[0];
  // An object that is gone is as inactive as one can be.
  auto holds = [&] {
    // Looked up afresh on each check, so objects created or destroyed during the wait are noticed
    // and no old pointer is used.
    GameObject* object = platform::FindObject(path, true);
    return object ? object->activeInHierarchy() == wanted : !wanted;
  };
  ctx.WaitUntil(holds, *timeout, [&] {
    GameObject* object = platform::FindObject(path, true);
    std::string after = "after " + platform::FormatFloat(static_cast<float>(*timeout)) + " s ";
    if (!object) return after + "there is no object at " + path;
    return after + path + (wanted ? " is still inactive" : " is still active");
  });
}

void ExpectText(ScenarioContext& ctx) {
  if (!ctx.ArgCount(3)) return;
  const std::string& op = ctx.args()[1];
  const std::string& wanted = ctx.args()[2];
  // The operator is checked before the object is looked up, and the final else of the comparison
  // below relies on it: whatever is neither == nor != is treated as contains.
  if (op != "==" && op != "!=" && op != "contains") {
    return ctx.Fail("\"" + op + "\" is not a comparison here; use ==, != or contains");
  }
  GameObject* object = Find(ctx);
  if (!object) return;
  auto text = TextOf(*object);
  if (!text) return ctx.Fail(PathOf(*object) + " has no text");
  // Comparisons are exact, including case and spaces. An empty wanted text is contained in every
  // text.
  bool holds = op == "=="   ? *text == wanted
               : op == "!=" ? *text != wanted
                            : text->find(wanted) != std::string::npos;
  // Quoting as JSON escapes line breaks and shows spaces at the ends, which often explain a
  // mismatch.
  if (!holds) ctx.Fail("found " + Quote(*text));
}

void ExpectActive(ScenarioContext& ctx, bool wanted) {
  if (!ctx.ArgCount(1)) return;
  // A missing object fails both forms. This differs from "wait-until inactive", which accepts an
  // object that is gone.
  GameObject* object = Find(ctx);
  if (!object) return;
  if (wanted) {
    if (auto why = WhyInactive(*object)) ctx.Fail(*why);
  } else if (object->activeInHierarchy()) {
    ctx.Fail(PathOf(*object) + " is active");
  }
}

void ExpectInteractable(ScenarioContext& ctx, bool wanted) {
  if (!ctx.ArgCount(1)) return;
  GameObject* object = Find(ctx);
  if (!object) return;
  // Asks for the common base that WhyRefused takes, so the check is not tied to one kind of
  // control.
  auto* control = object->GetComponent<platform::Selectable>();
  if (!control) return ctx.Fail(PathOf(*object) + " has no control");
  // The same rules as for player actions apply, so "expect interactable" passes when Control would
  // accept the object.
  auto why = WhyRefused(*control, "control");
  if (wanted && why) ctx.Fail(*why);
  if (!wanted && !why) ctx.Fail(PathOf(*object) + " is interactable");
}

void PrintText(ScenarioContext& ctx) {
  if (!ctx.ArgCount(1)) return;
  GameObject* object = Find(ctx);
  if (!object) return;
  auto text = TextOf(*object);
  if (!text) return ctx.Fail(PathOf(*object) + " has no text");
  // Prints the path as the scenario wrote it, one JSON object to a line.
  ctx.out() << nlohmann::json{{"path", ctx.args()[0]}, {"text", *text}}.dump() << "\n";
}

void PrintUi(ScenarioContext& ctx) {
  if (!ctx.ArgCount(1)) return;
  GameObject* object = Find(ctx);
  if (!object) return;
  // The path, active and alpha keys are there for any object; the others appear only when the
  // matching component exists, so readers must allow for missing keys.
  nlohmann::json ui = {{"path", ctx.args()[0]}, {"active", object->activeInHierarchy()}};
  if (auto text = TextOf(*object)) ui["text"] = *text;
  if (auto* image = object->GetComponent<platform::Image>()) ui["fill"] = Number(image->fillAmount);
  // A graphic reports its own effective alpha. Without one, the alpha comes from the canvas groups
  // alone.
  if (auto* graphic = object->GetComponent<platform::Graphic>()) {
    ui["alpha"] = Number(graphic->EffectiveAlpha());
  } else {
    ui["alpha"] = Number(platform::CanvasGroup::EffectiveAlpha(*object));
  }
  if (auto* slider = object->GetComponent<platform::Slider>())
    ui["value"] = Number(slider->value());
  // Shares the "value" key with the slider above, so the scroll bar's value wins if an object has
  // both.
  if (auto* bar = object->GetComponent<platform::Scrollbar>()) ui["value"] = Number(bar->value());
  if (auto* toggle = object->GetComponent<platform::Toggle>()) ui["isOn"] = toggle->isOn();
  if (auto* control = object->GetComponent<platform::Selectable>()) {
    // This is the control's own answer, not the one from WhyRefused, so read it together with
    // "active".
    ui["interactable"] = control->IsInteractable();
  }
  ctx.out() << ui.dump() << "\n";
}

}  // namespace

void RegisterUiCommands(ScenarioRegistry& registry) {
  registry.Add("click", "click PATH", Click);
  registry.Add("slider", "slider PATH VALUE", SetSlider);
  registry.Add("toggle", "toggle PATH on|off", SetToggle);
  registry.Add("type", "type PATH \"TEXT\"", Type);
  // The three key commands share one handler. The lambda copies name because the loop's string is
  // gone after each pass.
  for (const char* how : {"press", "down", "up"}) {
    std::string name = how;
    registry.Add("key " + name, "key " + name + " KEY",
                 [name](ScenarioContext& ctx) { Key(ctx, name); });
  }
  registry.Add("wait-until active", "wait-until active PATH timeout S",
               [](ScenarioContext& ctx) { WaitUntilActive(ctx, true); });
  registry.Add("wait-until inactive", "wait-until inactive PATH timeout S",
               [](ScenarioContext& ctx) { WaitUntilActive(ctx, false); });
  registry.Add("expect text", "expect text PATH ==|!=|contains \"TEXT\"", ExpectText);
  registry.Add("expect active", "expect active PATH",
               [](ScenarioContext& ctx) { ExpectActive(ctx, true); });
  registry.Add("expect inactive", "expect inactive PATH",
               [](ScenarioContext& ctx) { ExpectActive(ctx, false); });
  registry.Add("expect interactable", "expect interactable PATH",
               [](ScenarioContext& ctx) { ExpectInteractable(ctx, true); });
  registry.Add("expect not-interactable", "expect not-interactable PATH",
               [](ScenarioContext& ctx) { ExpectInteractable(ctx, false); });
  registry.Add("print text", "print text PATH", PrintText);
  registry.Add("print ui", "print ui PATH", PrintUi);
}

}  // namespace game::app
