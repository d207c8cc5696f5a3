/*
 * Plays keyframed transform curves through a state machine. The controller holds shared data
 * (parameters, states, transitions), while each Animator keeps its own parameter values and two
 * playheads, the current state and the one being faded to. PresentTick passes a time step to
 * Advance, which moves the playheads, finishes a fade or tries transitions, and then writes the
 * pose. Most entry points go through EnsureBound first, which rebuilds the values when the
 * controller is swapped or grows. Parameters are found by a hash of their name, and transitions
 * and curve paths are resolved to indexes that are kept between ticks.
 */
#include "platform/present/animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {
namespace {

/// Names seen by StringToHash, so a warning about an id can name it.
std::unordered_map<int, std::string>& HashNames() {
  static std::unordered_map<int, std::string> names;
  return names;
}

/// The ids HashNames surely holds, one per slot by the id's low bits, so the
/// names a frame hashes again and again (parameters set every frame) don't
/// look the table up each time. Wider than an int, so the empty mark is no id.
std::array<std::int64_t, 256>& RecordedIds() {
  static std::array<std::int64_t, 256> ids = [] {
    std::array<std::int64_t, 256> empty{};
    empty.fill(-(std::int64_t{1} << 40));
    return empty;
  }();
  return ids;
}

/// FNV-1a over the name's bytes.
int HashOf(std::string_view name) {
  std::uint32_t h = 2166136261u;
  // Bytes are taken unsigned, so characters beyond ASCII hash alike whether or not char is signed.
  // The result may be a negative int.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// Slack for rounding, counted in plays by Normalized and in seconds by the fade's end in Advance.
constexpr double kSnap = 1e-6;

// Stricter than comparing values: 0.0 and -0.0 differ here. A false mismatch only costs a write
// that could have been left out.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// ---------------------------------------------------------------- controller data

Vec3 TransformCurve::Evaluate(float seconds) const {
  // Outside the keyed range the nearest end key holds, and a curve without keys gives zero.
  if (keys.empty()) return Vec3{0.0f};
  if (seconds <= keys.front().time) return keys.front().value;
  if (seconds >= keys.back().time) return keys.back().value;
  // Finds the first key later than the time asked for. The two checks above rule out both ends of
  // the list, so the key before it exists. With keys 10 at 0 s and 20 at 2 s, 0.5 s gives a
  // fraction of 0.25 and the value 12.5.
  auto hi = std::upper_bound(keys.begin(), keys.end(), seconds,
                             [](float t, const TransformKey& k) { return t < k.time; });
  auto lo = hi - 1;
  float span = hi->time - lo->time;
  float f = span > 0.0f ? (seconds - lo->time) / span : 1.0f;
  return lo->value + (hi->value - lo->value) * f;
}

AnimatorState& AnimatorState::Curve(std::string path, TransformCurve::Property property,
                                    std::vector<TransformKey> keys) {
  // Evaluate does a binary search and takes the first and last keys as the range, so the keys must
  // be in time order. Keys with equal times may end up in either order.
  std::sort(keys.begin(), keys.end(),
            [](const TransformKey& a, const TransformKey& b) { return a.time < b.time; });
  curves.push_back({std::move(path), property, std::move(keys)});
  return *this;
}

AnimatorTransition& AnimatorTransition::When(std::string parameter, AnimatorCondition::Mode mode,
                                             float threshold) {
  conditions.push_back({std::move(parameter), mode, threshold});
  return *this;
}

AnimatorParameter& AnimatorController::AddParameter(std::string paramName,
                                                    AnimatorParameterType type) {
  AnimatorParameter p;
  // The hash has to be taken before the name is moved away.
  p.nameHash = Animator::StringToHash(paramName);
  p.name = std::move(paramName);
  p.type = type;
  parameters.push_back(std::move(p));
  return parameters.back();
}

AnimatorParameter& AnimatorController::AddBool(std::string paramName, bool value) {
  auto& p = AddParameter(std::move(paramName), AnimatorParameterType::Bool);
  p.defaultBool = value;
  return p;
}

AnimatorParameter& AnimatorController::AddInt(std::string paramName, int value) {
  auto& p = AddParameter(std::move(paramName), AnimatorParameterType::Int);
  p.defaultInt = value;
  return p;
}

AnimatorParameter& AnimatorController::AddFloat(std::string paramName, float value) {
  auto& p = AddParameter(std::move(paramName), AnimatorParameterType::Float);
  p.defaultFloat = value;
  return p;
}

AnimatorParameter& AnimatorController::AddTrigger(std::string paramName) {
  return AddParameter(std::move(paramName), AnimatorParameterType::Trigger);
}

AnimatorState& AnimatorController::AddState(std::string stateName, float length, bool loop) {
  AnimatorState s;
  s.nameHash = Animator::StringToHash(stateName);
  s.name = std::move(stateName);
  s.length = length;
  s.loop = loop;
  states.push_back(std::move(s));
  return states.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  transitions.push_back(std::move(t));
  return transitions.back();
}

// When a name is used twice the first state wins, as in Play and CrossFade.
const AnimatorState* AnimatorController::FindState(const std::string& stateName) const {
  for (const auto& s : states) {
    if (s.name == stateName) return &s;
  }
  return nullptr;
}

const AnimatorState* AnimatorController::FindState(int nameHash) const {
  for (const auto& s : states) {
    if (s.nameHash == nameHash) return &s;
  }
  return nullptr;
}

// ---------------------------------------------------------------- animator

int Animator::StringToHash(const std::string& name) {
  int id = HashOf(name);
  // The slot is chosen by the low eight bits, so two ids can share one and push each other out;
  // that costs a table lookup, not a wrong answer.
  std::int64_t& recorded = RecordedIds()[static_cast<std::uint32_t>(id) & 0xFFu];
  if (recorded == id) return id;
  auto& names = HashNames();
  // The table stops growing at 4096 names. Later names still get their id, but a warning can then
  // show only the number. If two names hash alike, the first one is kept.
  if (names.size() < 4096) names.try_emplace(id, name);
  // Marked only when the table really holds the id, or the early return would skip recording it
  // for good.
  if (names.contains(id)) recorded = id;
  return id;
}

void Animator::Awake() {
  EnsureBound();
  PresentSystem::Get().Register(*this, *this);
}

// The reset asked for by OnDisable waits until here, so a deactivated object keeps its last pose
// and values until it comes back.
void Animator::OnEnable() {
  if (resetOnEnable_) Rebind();
  resetOnEnable_ = false;
}

void Animator::OnDisable() {
  // Switching the component off keeps the pose; deactivating the object starts it over.
  if (!gameObject().activeInHierarchy() && !keepAnimatorStateOnDisable) resetOnEnable_ = true;
}

// Brings the values and playheads in line with the assigned controller, and returns false when
// there is none. It is const so that getters can call it too. Growth is noticed by the counts of
// states and parameters alone, so a default or name edited in place does not reach values already
// bound.
bool Animator::EnsureBound() const {
  const AnimatorController* c = runtimeAnimatorController.get();
  if (!c) {
    if (bound_) {
      bound_.reset();
      values_.clear();
      current_ = next_ = Playhead{};
    }
    return false;
  }
  bool fresh = runtimeAnimatorController != bound_;
  if (!fresh && boundStates_ == c->states.size() && boundParameters_ == c->parameters.size())
    return true;
  // Transitions are cached by the controller's address, which a new controller could reuse, and
  // curve rows by state index. Neither may outlive a change of controller. The resolved paths
  // stay, since they belong to this object's hierarchy.
  if (fresh) {
    transitionsOf_ = nullptr;
    curveTargets_.clear();
  }
  // When the same controller has merely grown, values already set carry over by hash and type: a
  // float set to 3 stays 3, while an added parameter starts at its default.
  std::vector<Value> old = fresh ? std::vector<Value>{} : std::move(values_);
  values_.clear();
  for (std::size_t i = 0; i < c->parameters.size(); ++i) {
    const AnimatorParameter& p = c->parameters[i];
    Value v;
    v.param = static_cast<int>(i);
    v.nameHash = p.nameHash ? p.nameHash : StringToHash(p.name);
    v.type = p.type;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    // A trigger starts unset whatever its default says.
    v.b = p.type == AnimatorParameterType::Trigger ? false : p.defaultBool;
    for (const Value& o : old) {
      if (o.nameHash == v.nameHash && o.type == v.type) {
        v.f = o.f;
        v.i = o.i;
        v.b = o.b;
      }
    }
    values_.push_back(v);
  }
  // Growth leaves the playheads running; they start over only for a fresh binding or when the
  // current state's index no longer exists.
  if (fresh || current_.state >= static_cast<int>(c->states.size())) {
    current_ = Playhead{};
    next_ = Playhead{};
    fadeDuration_ = fadeElapsed_ = 0.0f;
    if (!c->states.empty()) {
      // The first state is the start unless defaultState names another. There is no early exit, so
      // the last state of that name is taken.
      int start = 0;
      for (std::size_t i = 0; i < c->states.size(); ++i) {
        if (!c->defaultState.empty() && c->states[i].name == c->defaultState)
          start = static_cast<int>(i);
      }
      current_.state = start;
    }
  }
  bound_ = runtimeAnimatorController;
  boundStates_ = c->states.size();
  boundParameters_ = c->parameters.size();
  return true;
}

// Null for a playhead that is on no state. ApplyCurves relies on this to tell whether a fade is
// running.
const AnimatorState* Animator::StateAt(const Playhead& p) const {
  if (!bound_ || p.state < 0 || p.state >= static_cast<int>(bound_->states.size())) return nullptr;
  return &bound_->states[static_cast<std::size_t>(p.state)];
}

// Only the id is remembered, not the text: after one warning about an id, a different complaint
// about the same id stays silent. State and parameter names share this list.
void Animator::WarnOnce(int id, const std::string& what) const {
  if (std::find(warned_.begin(), warned_.end(), id) != warned_.end()) return;
  warned_.push_back(id);
  Log::Warning("Animator on \"" + objectName() + "\": " + what);
}

// The lookup for setters. A Bool operation may also touch a trigger, but a Trigger operation does
// not accept a Bool. A miss or a misfit warns once and gives null, so the setter does nothing.
Animator::Value* Animator::FindValue(int id, AnimatorParameterType type, const char* op) {
  EnsureBound();
  for (Value& v : values_) {
    if (v.nameHash != id) continue;
    bool compatible = v.type == type || (type == AnimatorParameterType::Bool &&
                                         v.type == AnimatorParameterType::Trigger);
    if (compatible) return &v;
    break;
  }
  auto it = HashNames().find(id);
  std::string name = it != HashNames().end() ? it->second : std::to_string(id);
  bool exists = std::any_of(values_.begin(), values_.end(),
                            [id](const Value& v) { return v.nameHash == id; });
  WarnOnce(id, exists ? std::string(op) + " does not fit parameter \"" + name + "\""
                      : "parameter \"" + name + "\" does not exist");
  return nullptr;
}

// The quiet lookup for getters and conditions: no warning and no type check. Each value has
// separate float, int and bool fields, so GetInteger on a float parameter reads the int field, not
// the float rounded.
const Animator::Value* Animator::FindValue(int id) const {
  EnsureBound();
  for (const Value& v : values_) {
    if (v.nameHash == id) return &v;
  }
  return nullptr;
}

void Animator::SetBool(int id, bool value) {
  if (Value* v = FindValue(id, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}
void Animator::SetInteger(int id, int value) {
  if (Value* v = FindValue(id, AnimatorParameterType::Int, "SetInteger")) v->i = value;
}
void Animator::SetFloat(int id, float value) {
  if (Value* v = FindValue(id, AnimatorParameterType::Float, "SetFloat")) v->f = value;
}
void Animator::SetTrigger(int id) {
  if (Value* v = FindValue(id, AnimatorParameterType::Trigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(int id) {
  if (Value* v = FindValue(id, AnimatorParameterType::Trigger, "ResetTrigger")) v->b = false;
}
bool Animator::GetBool(int id) const {
  const Value* v = FindValue(id);
  return v && v->b;
}
int Animator::GetInteger(int id) const {
  const Value* v = FindValue(id);
  return v ? v->i : 0;
}
float Animator::GetFloat(int id) const {
  const Value* v = FindValue(id);
  return v ? v->f : 0.0f;
}
bool Animator::IsTriggerSet(const std::string& name) const {
  const Value* v = FindValue(StringToHash(name));
  return v && v->type == AnimatorParameterType::Trigger && v->b;
}
bool Animator::HasParameter(const std::string& name) const {
  return FindValue(StringToHash(name)) != nullptr;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  if (layer != 0 || !EnsureBound()) {
    WarnOnce(StringToHash(stateName), "no state \"" + stateName + "\" to play");
    return;
  }
  for (std::size_t i = 0; i < bound_->states.size(); ++i) {
    const AnimatorState& s = bound_->states[i];
    if (s.name != stateName) continue;
    // The start is given in plays: 0.25 of a 2 s state begins at 0.5 s, and a negative time begins
    // at 0. Any running fade is dropped. The pose itself changes at the next Advance.
    current_ = Playhead{static_cast<int>(i),
                        std::max(0.0f, normalizedTime) * static_cast<double>(s.length)};
    next_ = Playhead{};
    fadeDuration_ = fadeElapsed_ = 0.0f;
    return;
  }
  WarnOnce(StringToHash(stateName), "no state \"" + stateName + "\" to play");
}

void Animator::CrossFade(const std::string& stateName, float seconds, int layer) {
  if (layer != 0 || !EnsureBound()) return;
  for (std::size_t i = 0; i < bound_->states.size(); ++i) {
    if (bound_->states[i].name == stateName) {
      // During another fade this replaces the state being faded to, while the current state keeps
      // its playhead.
      StartTransition(static_cast<int>(i), seconds);
      return;
    }
  }
  WarnOnce(StringToHash(stateName), "no state \"" + stateName + "\" to fade to");
}

// Forgetting the bound controller makes EnsureBound treat it as new, which restores the default
// values and the start state.
void Animator::Rebind() {
  bound_.reset();
  values_.clear();
  EnsureBound();
}

// Time in plays. A loop keeps counting, so 5 s in a 2 s state gives 2.5; a state that does not
// loop stops at 1. A state without length counts as finished.
float Animator::Normalized(const Playhead& p) const {
  const AnimatorState* s = StateAt(p);
  if (!s) return 0.0f;
  if (s->length <= 0.0f) return 1.0f;
  double n = p.seconds / s->length;
  if (!s->loop) return n + kSnap >= 1.0 ? 1.0f : static_cast<float>(std::max(0.0, n));
  // Summed steps can fall just short of a whole play, and the exit test in TryTransitions takes
  // the floor. So 5.9999999 s of a 2 s loop reads as 3, not as slightly less.
  double whole = std::round(n);
  if (std::fabs(n - whole) < kSnap) n = whole;
  return static_cast<float>(n);
}

AnimatorStateInfo Animator::Info(const Playhead& p) const {
  AnimatorStateInfo info;
  const AnimatorState* s = StateAt(p);
  if (!s) return info;
  info.name = s->name;
  info.shortNameHash = s->nameHash;
  info.normalizedTime = Normalized(p);
  info.length = s->length;
  info.loop = s->loop;
  info.speed = s->speed;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer != 0) return {};
  EnsureBound();
  return Info(current_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer != 0 || !IsInTransition(0)) return {};
  return Info(next_);
}

bool Animator::IsInTransition(int layer) const { return layer == 0 && next_.state >= 0; }

int Animator::ConditionId(const AnimatorTransition& t, const BoundTransition& bound,
                          std::size_t k) {
  // The ids hashed by BindTransitions serve while their count still matches. Once a condition has
  // been added to the transition, the names are hashed here instead.
  if (bound.conditionIds.size() == t.conditions.size()) return bound.conditionIds[k];
  return StringToHash(t.conditions[k].parameter);
}

// All conditions must hold, so a transition without any passes at once. A condition on an unknown
// parameter fails.
bool Animator::ConditionsHold(const AnimatorTransition& t, const BoundTransition& bound) const {
  for (std::size_t k = 0; k < t.conditions.size(); ++k) {
    const AnimatorCondition& c = t.conditions[k];
    const Value* v = FindValue(ConditionId(t, bound, k));
    if (!v) return false;
    float number = v->type == AnimatorParameterType::Float ? v->f : static_cast<float>(v->i);
    using Mode = AnimatorCondition::Mode;
    bool ok = false;
    switch (c.mode) {
      case Mode::If:
        ok = v->b;
        break;
      case Mode::IfNot:
        ok = !v->b;
        break;
      case Mode::Equals:
        // The threshold is cut to a whole number, so 2.9 compares as 2. A parameter that is not an
        // Int fails both Equals and NotEqual.
        ok = v->type == AnimatorParameterType::Int && v->i == static_cast<int>(c.threshold);
        break;
      case Mode::NotEqual:
        ok = v->type == AnimatorParameterType::Int && v->i != static_cast<int>(c.threshold);
        break;
      case Mode::Greater:
        ok = number > c.threshold;
        break;
      case Mode::Less:
        ok = number < c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Runs only for the transition that was chosen, so a trigger starts one transition, and one that
// no taken transition asks about stays set. The condition's mode does not matter here.
void Animator::ConsumeTriggers(const AnimatorTransition& t, const BoundTransition& bound) {
  for (std::size_t k = 0; k < t.conditions.size(); ++k) {
    int id = ConditionId(t, bound, k);
    for (Value& v : values_) {
      if (v.type == AnimatorParameterType::Trigger && v.nameHash == id) v.b = false;
    }
  }
}

void Animator::StartTransition(int to, float duration) {
  // Without a duration the state is switched at once. Otherwise the current state stays in charge
  // and the target runs beside it until Advance ends the fade.
  if (duration <= 0.0f) {
    current_ = Playhead{to, 0.0};
    next_ = Playhead{};
    fadeDuration_ = fadeElapsed_ = 0.0f;
    return;
  }
  next_ = Playhead{to, 0.0};
  fadeDuration_ = duration;
  fadeElapsed_ = 0.0f;
}

// Resolves state names to indexes, again only when the controller or its number of states or
// transitions changes.
void Animator::BindTransitions() const {
  const AnimatorController& c = *bound_;
  if (transitionsOf_ == &c && transitionStateCount_ == c.states.size() &&
      transitionStates_.size() == c.transitions.size()) {
    return;
  }
  auto first = [&c](const std::string& name) {
    for (std::size_t i = 0; i < c.states.size(); ++i) {
      if (c.states[i].name == name) return static_cast<int>(i);
    }
    return kNoState;
  };
  // Where a name repeats, a transition leaves from the first state of that name but arrives at the
  // last. With states A, B, A, a transition to A goes to index 2.
  auto last = [&c](const std::string& name) {
    int found = kNoState;
    for (std::size_t i = 0; i < c.states.size(); ++i) {
      if (c.states[i].name == name) found = static_cast<int>(i);
    }
    return found;
  };
  stateNameIds_.clear();
  // Maps each state to the first one of its name, under which the transitions are filed. For A, B,
  // A this gives 0, 1, 0, so the second A finds the transitions of the first.
  for (const AnimatorState& s : c.states) stateNameIds_.push_back(first(s.name));
  transitionStates_.clear();
  for (const AnimatorTransition& t : c.transitions) {
    int from = t.from == AnimatorTransition::kAnyState ? kAnyFrom : first(t.from);
    std::vector<int> ids;
    for (const AnimatorCondition& condition : t.conditions) {
      ids.push_back(StringToHash(condition.parameter));
    }
    transitionStates_.push_back({from, last(t.to), std::move(ids)});
  }
  // Each state's own transitions, and those from any state, in the order made:
  // a state weighs only those, not every transition of the controller.
  anyTransitions_.clear();
  stateTransitions_.assign(c.states.size(), {});
  for (std::size_t k = 0; k < transitionStates_.size(); ++k) {
    const int from = transitionStates_[k].from;
    if (from == kAnyFrom) {
      anyTransitions_.push_back(k);
    } else if (from >= 0) {
      stateTransitions_[static_cast<std::size_t>(from)].push_back(k);
    }
  }
  transitionsOf_ = &c;
  transitionStateCount_ = c.states.size();
}

// Takes at most one transition per call. The arguments are the current state's normalized times on
// either side of this step, needed to see an exit time being crossed.
bool Animator::TryTransitions(float before, float after) {
  const AnimatorState* here = StateAt(current_);
  if (!here) return false;
  BindTransitions();
  const int hereName = stateNameIds_[static_cast<std::size_t>(current_.state)];
  // Transitions from any state are weighed first, then the current state's, each in the order made.
  for (int pass = 0; pass < 2; ++pass) {
    const bool any = pass == 0;
    for (std::size_t k :
         any ? anyTransitions_ : stateTransitions_[static_cast<std::size_t>(hereName)]) {
      const AnimatorTransition& t = bound_->transitions[k];
      const BoundTransition& states = transitionStates_[k];
      int to = states.to;
      if (to < 0) continue;
      // Without this, a transition from any state would restart its own target on each step its
      // conditions hold.
      if (any && to == current_.state && !t.canTransitionToSelf) continue;
      if (t.hasExitTime && !any) {
        // A loop passes its exit time once per play. With exit time 0.9, a step from 1.8 to 1.95
        // moves the floor from 0 to 1 and counts; the next, to 2.1, does not. The first comparison
        // keeps an exit time above 1 from counting in an earlier play. A state that does not loop
        // stays past its exit time, so its conditions may come true later.
        bool reached = here->loop ? after >= t.exitTime && std::floor(after - t.exitTime) >
                                                               std::floor(before - t.exitTime)
                                  : after >= t.exitTime;
        if (!reached) continue;
      }
      if (!ConditionsHold(t, states)) continue;
      ConsumeTriggers(t, states);
      StartTransition(to, t.duration);
      return true;
    }
  }
  return false;
}

void Animator::AdvancePlayhead(Playhead& p, double seconds) {
  const AnimatorState* s = StateAt(p);
  if (!s) return;
  // Looping time is not wrapped, because Normalized counts plays from it.
  p.seconds += seconds * s->speed;
  // Both ends are clamped because a negative speed runs backwards. The inner max keeps the bounds
  // in order for a negative length, as std::clamp requires.
  if (!s->loop)
    p.seconds = std::clamp(p.seconds, 0.0, static_cast<double>(std::max(0.0f, s->length)));
}

// One step: playheads first, then the fade or the transitions, then the pose. No transition is
// tried while a fade runs, nor on the step that ends it.
void Animator::Advance(float seconds) {
  if (!EnsureBound() || current_.state < 0) return;
  double step = static_cast<double>(seconds) * speed;
  if (next_.state >= 0) {
    AdvancePlayhead(current_, step);
    AdvancePlayhead(next_, step);
    // The fade runs on the plain step, not the one scaled by speed: at speed 2 a 0.5 s fade still
    // lasts 0.5 s while the playheads cover 1 s.
    fadeElapsed_ += seconds;
    if (fadeElapsed_ + kSnap >= fadeDuration_) {
      // The target keeps the time it has played during the fade rather than starting again.
      current_ = next_;
      next_ = Playhead{};
      fadeDuration_ = fadeElapsed_ = 0.0f;
    }
  } else {
    // Has to be read before the playhead moves, or no exit time would be seen as crossed.
    float before = Normalized(current_);
    AdvancePlayhead(current_, step);
    TryTransitions(before, Normalized(current_));
  }
  ApplyCurves();
}

// Gives -1 for the animator's own object. Paths are shared by all states, and one that finds
// nothing is listed too, so TargetAt can try it again.
int Animator::TargetIndex(const std::string& path) {
  if (path.empty()) return -1;
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    if (targets_[i].path == path) return static_cast<int>(i);
  }
  targets_.push_back({path, transform().Find(path), {}});
  return static_cast<int>(targets_.size() - 1);
}

// The result points at a memo inside targets_, which TargetIndex may grow, so it is fetched anew
// for each curve and not kept.
Animator::CurveTarget Animator::TargetAt(int index) {
  if (index < 0) return {&transform(), &ownEuler_};
  PathTarget& t = targets_[static_cast<std::size_t>(index)];
  // Looked for again while missing: the part may be built later, or built anew.
  if (!t.ref) t.ref = transform().Find(t.path);
  return {t.ref.get(), &t.euler};
}

// One row per state, with an index for each curve in the same order. The reference is good until
// the next call, which may resize the table.
const std::vector<int>& Animator::CurveTargets(int state) {
  const std::vector<TransformCurve>& curves =
      bound_->states[static_cast<std::size_t>(state)].curves;
  if (curveTargets_.size() < bound_->states.size()) curveTargets_.resize(bound_->states.size());
  std::vector<int>& row = curveTargets_[static_cast<std::size_t>(state)];
  if (row.size() != curves.size()) {
    row.clear();
    for (const TransformCurve& c : curves) row.push_back(TargetIndex(c.path));
  }
  return row;
}

// Writing the same angles onto the rotation they made last time changes no bit,
// so it is left out: the sines and cosines are most of a held pose's cost.
void Animator::WriteEuler(Transform& t, EulerMemo& memo, const Vec3& degrees) {
  // The rotation is compared as well as the angles, since other code may have turned the transform
  // since the last write.
  if (memo.set && SameBits(memo.degrees, degrees) && SameBits(memo.rotation, t.localRotation())) {
    return;
  }
  t.SetLocalEulerAngles(degrees);
  // The rotation is read back after the write, so the memo holds exactly what the transform
  // stored.
  memo = {true, degrees, t.localRotation()};
}

// Writes the current state's curves first, blending each with its counterpart in the state being
// faded to, then the curves that only the latter has. A curve only the current state has is
// written in full throughout the fade.
void Animator::ApplyCurves() {
  // Seconds into one play of the state: the same for all its curves, so worked out once.
  auto clock = [](const AnimatorState* s, const Playhead& p) {
    if (!s) return 0.0f;
    double t = p.seconds;
    // The end of a loop wraps to its start: 5 s into a 2 s loop reads the curves at 1 s, and 4 s
    // reads them at 0, not 2.
    if (s->loop && s->length > 0.0f) t = std::fmod(t, static_cast<double>(s->length));
    return static_cast<float>(t);
  };
  auto read = [](const Transform& t, TransformCurve::Property prop) {
    switch (prop) {
      case TransformCurve::Property::LocalPosition:
        return t.localPosition();
      case TransformCurve::Property::LocalEulerAngles:
        return t.localEulerAngles();
      case TransformCurve::Property::LocalScale:
        return t.localScale();
    }
    return Vec3{0.0f};
  };
  auto write = [](const CurveTarget& target, TransformCurve::Property prop, const Vec3& v) {
    Transform& t = *target.transform;
    switch (prop) {
      case TransformCurve::Property::LocalPosition:
        t.SetLocalPosition(v);
        break;
      case TransformCurve::Property::LocalEulerAngles:
        WriteEuler(t, *target.euler, v);
        break;
      case TransformCurve::Property::LocalScale:
        t.SetLocalScale(v);
        break;
    }
  };
  const AnimatorState* here = StateAt(current_);
  const AnimatorState* there = StateAt(next_);
  // The weight of the state being faded to: 0.1 s into a 0.4 s fade it is 0.25.
  float w =
      there && fadeDuration_ > 0.0f ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 0.0f;
  const float hereTime = clock(here, current_);
  const float thereTime = clock(there, next_);
  if (here) {
    const std::vector<int>& targets = CurveTargets(current_.state);
    for (std::size_t k = 0; k < here->curves.size(); ++k) {
      const TransformCurve& c = here->curves[k];
      CurveTarget target = TargetAt(targets[k]);
      if (!target.transform) continue;
      Vec3 v = c.Evaluate(hereTime);
      if (there) {
        auto match = std::find_if(
            there->curves.begin(), there->curves.end(),
            [&](const TransformCurve& o) { return o.path == c.path && o.property == c.property; });
        // Angles blend number by number, not along the shorter turn: halfway from 350 to 10 is
        // 180.
        if (match != there->curves.end()) v = v + (match->Evaluate(thereTime) - v) * w;
      }
      write(target, c.property, v);
    }
  }
  if (there) {
    const std::vector<int>& targets = CurveTargets(next_.state);
    for (std::size_t k = 0; k < there->curves.size(); ++k) {
      const TransformCurve& c = there->curves[k];
      bool shared = here && std::any_of(here->curves.begin(), here->curves.end(),
                                        [&](const TransformCurve& o) {
                                          return o.path == c.path && o.property == c.property;
                                        });
      // Already blended and written in the first loop; doing it again would pull the value further
      // towards the target.
      if (shared) continue;
      CurveTarget target = TargetAt(targets[k]);
      if (!target.transform) continue;
      // With no curve to blend from, the start is what the transform holds now, including earlier
      // steps' blending: from 0 towards 10, weights of 0.5 and then 0.75 give 5 and then 8.75.
      Vec3 now = read(*target.transform, c.property);
      write(target, c.property, now + (c.Evaluate(thereTime) - now) * w);
    }
  }
}

void Animator::PresentTick() {
  // Only the clock is chosen here; Advance applies the animator's own speed.
  Advance(updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

}  // namespace platform
