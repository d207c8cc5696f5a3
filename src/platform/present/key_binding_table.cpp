/*
 * Works out the live key table from two layers: the defaults (a table handed in, or the built-in
 * one) and the rebinds laid over them. Rebuild merges both into current_ and the lookups read just
 * that copy, so a change to either layer has to be followed by Rebuild. Rebinds are kept apart
 * from the defaults, which lets them be cleared, saved and restored on their own. The state is
 * static, one set for the whole program, and is used without a lock.
 */
#include "platform/present/key_binding_table.h"

#include <algorithm>

#include "platform/core/log.h"

namespace platform {
namespace {

const std::vector<KeyCode>& NoKeys() {
  // KeysFor returns a reference, so an unknown action needs an empty list that outlives the call.
  static const std::vector<KeyCode> none;
  return none;
}

std::vector<std::string_view> Split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The <= keeps an empty last part: "a;" gives "a" and "", which is how RestoreSaved comes to
  // refuse a trailing ';'.
  while (start <= text.size()) {
    std::size_t end = text.find(by, start);
    if (end == std::string_view::npos) end = text.size();
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

const KeyBindingTable::Table& KeyBindingTable::BuiltIn() {
  using K = KeyCode;
  static const Table table = {
      {actions::kThrottle, {K::W, K::UpArrow}},
      {actions::kBrake, {K::S, K::DownArrow}},
      {actions::kSteerLeft, {K::A}},
      {actions::kSteerRight, {K::D}},
      {actions::kHandbrake, {K::Space}},
      {actions::kLeftIndicator, {K::LeftArrow, K::Q}},
      {actions::kRightIndicator, {K::RightArrow, K::E}},
      {actions::kHazards, {K::X}},
      {actions::kHeadLights, {K::L}},
      {actions::kHorn, {K::H}},
      {actions::kCamera, {K::C}},
      {actions::kRearView, {K::R}},
      {actions::kSkip, {K::Return}},
      {actions::kPause, {K::Escape, K::P}},
      {"FrameTimes", {K::F3}},
  };
  return table;
}

std::optional<std::string> KeyBindingTable::Problem(const Table& table) {
  std::map<KeyCode, std::string> owner;
  for (const auto& [action, keys] : table) {
    if (action.empty()) return "an action has no name";
    for (KeyCode key : keys) {
      if (key == KeyCode::None || key == KeyCode::Count) return action + " has no real key";
      // emplace leaves an existing owner in place, so `it` names the first action that had the
      // key. The same key listed twice under one action passes.
      auto [it, fresh] = owner.emplace(key, action);
      // One key, one action: a key that also honked the horn would surprise the driver.
      if (!fresh && it->second != action) {
        return Input::NameOf(key) + " works both " + it->second + " and " + action;
      }
    }
  }
  return std::nullopt;
}

void KeyBindingTable::SetDefaults(Table table) {
  defaults_ = std::move(table);
  // A rebind of an action the new table lacks means nothing any more.
  std::erase_if(rebinds_, [](const auto& r) { return !defaults_->contains(r.first); });
  Rebuild();
}

const KeyBindingTable::Table& KeyBindingTable::defaults() {
  return defaults_ ? *defaults_ : BuiltIn();
}

// Starts from a fresh copy of the defaults, so keys taken by a rebind come back once it is
// cleared. With Horn on H and Pause rebound to H, the loop empties Horn's list and gives Pause
// {H}; ClearRebinds returns H to Horn.
void KeyBindingTable::Rebuild() {
  current_ = defaults();
  for (const auto& [action, keys] : rebinds_) {
    // A rebound key leaves whichever action had it.
    for (auto& [other, otherKeys] : current_) {
      if (other == action) continue;
      // Captured by name: clang before 16 can't capture a structured binding.
      std::erase_if(otherKeys, [&rebound = keys](KeyCode k) {
        return std::find(rebound.begin(), rebound.end(), k) != rebound.end();
      });
    }
    current_[action] = keys;
  }
}

// Fills current_ on first use, when nothing has called Rebuild yet. The reference points into
// current_, so don't hold it across a call that rebuilds the table.
const std::vector<KeyCode>& KeyBindingTable::KeysFor(std::string_view action) {
  if (current_.empty()) Rebuild();
  auto it = current_.find(action);
  return it == current_.end() ? NoKeys() : it->second;
}

bool KeyBindingTable::Held(std::string_view action) {
  const auto& keys = KeysFor(action);
  return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return Input::GetKey(k); });
}

bool KeyBindingTable::PressedThisFrame(std::string_view action) {
  const auto& keys = KeysFor(action);
  return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return Input::GetKeyDown(k); });
}

bool KeyBindingTable::Rebind(std::string_view action, std::vector<KeyCode> keys) {
  if (!defaults().contains(action)) return false;
  // If nothing but these two was given, the list ends up empty and the action is stored as
  // unbound.
  std::erase_if(keys, [](KeyCode k) { return k == KeyCode::None || k == KeyCode::Count; });
  std::string name(action);
  // Later rebinds win over earlier ones for the keys they share.
  for (auto& [other, otherKeys] : rebinds_) {
    if (other == name) continue;
    std::erase_if(otherKeys,
                  [&](KeyCode k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); });
  }
  rebinds_.erase(name);
  rebinds_.emplace(name, std::move(keys));
  Rebuild();
  if (onChanged) onChanged();
  return true;
}

void KeyBindingTable::ClearRebinds() {
  rebinds_.clear();
  Rebuild();
  if (onChanged) onChanged();
}

std::string KeyBindingTable::SavedText() {
  std::string text;
  for (const auto& [action, keys] : rebinds_) {
    if (!text.empty()) text += ';';
    text += action + '=';
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (i > 0) text += '+';
      text += Input::NameOf(keys[i]);
    }
  }
  return text;
}

bool KeyBindingTable::RestoreSaved(std::string_view text) {
  Table parsed;
  if (!text.empty()) {
    for (std::string_view entry : Split(text, ';')) {
      std::size_t eq = entry.find('=');
      if (eq == std::string_view::npos || eq == 0) return false;
      std::vector<KeyCode> keys;
      std::string_view list = entry.substr(eq + 1);
      // "Horn=" restores as unbound. Split would return one empty name for the empty list, hence
      // the test.
      if (!list.empty()) {
        for (std::string_view name : Split(list, '+')) {
          auto key = Input::KeyFromName(name);
          if (!key) return false;
          keys.push_back(*key);
        }
      }
      parsed[std::string(entry.substr(0, eq))] = std::move(keys);
    }
  }
  // The old rebinds are dropped only now, when the whole text has parsed, so a bad entry above
  // leaves them as they were.
  rebinds_.clear();
  for (auto& [action, keys] : parsed) {
    if (!defaults().contains(action)) {
      Log::Warning("The saved keys of \"" + action + "\" are for an action the game no longer has");
      continue;
    }
    rebinds_[action] = std::move(keys);
  }
  Rebuild();
  return true;
}

void KeyBindingTable::Reset() {
  defaults_.reset();
  rebinds_.clear();
  onChanged = nullptr;
  Rebuild();
}

}  // namespace platform
