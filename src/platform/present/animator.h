#pragma once
// State-machine animation: an AnimatorController (shared data: parameters,
// states with lengths, transitions with conditions) and the Animator on an
// object that runs it. Headless, the current state's normalized time advances
// by deltaTime / length each frame, and states with keyframed curves move the
// transforms below the animator (a door swinging, a wiper sweeping).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/present/present_system.h"

namespace platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
  int nameHash = 0;
};

/// One keyframe of a transform curve: seconds into the state, and the value.
struct TransformKey {
  float time = 0.0f;
  Vec3 value{0.0f};
};

/// A local position, rotation (Euler degrees) or scale over a state's time, for
/// the descendant at `path` ("" is the animator's own object).
struct TransformCurve {
  enum class Property { LocalPosition, LocalEulerAngles, LocalScale };
  std::string path;
  Property property = Property::LocalPosition;
  std::vector<TransformKey> keys;  // sorted by time
  /// Linear between keys, held before the first and after the last.
  Vec3 Evaluate(float seconds) const;
};

struct AnimatorState {
  std::string name;
  float length = 1.0f;  // seconds at speed 1
  bool loop = false;
  float speed = 1.0f;
  std::vector<TransformCurve> curves;
  int nameHash = 0;

  AnimatorState& Curve(std::string path, TransformCurve::Property property,
                       std::vector<TransformKey> keys);
};

struct AnimatorCondition {
  enum class Mode { If, IfNot, Equals, NotEqual, Greater, Less };
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0.0f;
};

/// From a state (or any state, `from` == kAnyState) to another when every condition
/// holds and, with an exit time, once the source state's normalized time reaches it.
struct AnimatorTransition {
  static inline const std::string kAnyState = "Any State";
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalized time of the source state
  float duration = 0.0f;  // seconds of cross-fade; 0 switches at once
  /// For transitions from any state: may it restart the state it leads to.
  bool canTransitionToSelf = false;

  AnimatorTransition& When(std::string parameter, AnimatorCondition::Mode mode,
                           float threshold = 0.0f);
  AnimatorTransition& If(std::string parameter) {
    return When(std::move(parameter), AnimatorCondition::Mode::If);
  }
  AnimatorTransition& IfNot(std::string parameter) {
    return When(std::move(parameter), AnimatorCondition::Mode::IfNot);
  }
  AnimatorTransition& Equals(std::string parameter, int value) {
    return When(std::move(parameter), AnimatorCondition::Mode::Equals, static_cast<float>(value));
  }
  AnimatorTransition& ExitTime(float normalized) {
    hasExitTime = true;
    exitTime = normalized;
    return *this;
  }
  AnimatorTransition& Duration(float seconds) {
    duration = seconds;
    return *this;
  }
};

/// The shared description of a state machine (one layer).
class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  /// Where an animator starts; the first state when empty.
  std::string defaultState;

  AnimatorParameter& AddParameter(std::string paramName, AnimatorParameterType type);
  AnimatorParameter& AddBool(std::string paramName, bool value = false);
  AnimatorParameter& AddInt(std::string paramName, int value = 0);
  AnimatorParameter& AddFloat(std::string paramName, float value = 0.0f);
  AnimatorParameter& AddTrigger(std::string paramName);
  /// References stay valid only until the next AddState.
  AnimatorState& AddState(std::string stateName, float length = 1.0f, bool loop = false);
  AnimatorTransition& AddTransition(std::string from, std::string to);
  AnimatorTransition& AddAnyStateTransition(std::string to) {
    return AddTransition(AnimatorTransition::kAnyState, std::move(to));
  }

  const AnimatorState* FindState(const std::string& stateName) const;
  const AnimatorState* FindState(int nameHash) const;
};

using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

/// What GetCurrentAnimatorStateInfo reports.
struct AnimatorStateInfo {
  std::string name;
  int shortNameHash = 0;
  /// 0 at the start, 1 after one play; grows past 1 while a looping state repeats;
  /// a state that does not loop stops at exactly 1.
  float normalizedTime = 0.0f;
  float length = 0.0f;
  bool loop = false;
  float speed = 1.0f;
  bool IsName(const std::string& stateName) const { return !name.empty() && name == stateName; }
};

/// Runs an AnimatorController on its object: parameters, current state, transform curves.
class Animator : public Behaviour, public PresentTickable {
 public:
  enum class UpdateMode { Normal, UnscaledTime };

  AnimatorControllerPtr runtimeAnimatorController;
  float speed = 1.0f;
  UpdateMode updateMode = UpdateMode::Normal;
  /// Keep state and parameters when the object is deactivated (a component
  /// switched off always keeps them).
  bool keepAnimatorStateOnDisable = false;

  /// A stable id for a parameter or state name (the same in every run).
  static int StringToHash(const std::string& name);

  void SetBool(const std::string& name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int id, bool value);
  void SetInteger(const std::string& name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int id, int value);
  void SetFloat(const std::string& name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int id, float value);
  void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int id);
  void ResetTrigger(const std::string& name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);
  bool GetBool(const std::string& name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int id) const;
  int GetInteger(const std::string& name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int id) const;
  float GetFloat(const std::string& name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int id) const;
  /// Whether a trigger is set and not yet used by a transition.
  bool IsTriggerSet(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  /// Jumps to a state at once (no cross-fade); unknown names are logged and ignored.
  void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0.0f);
  /// Moves to a state over `seconds` of cross-fade.
  void CrossFade(const std::string& stateName, float seconds, int layer = 0);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  /// The state being faded into (empty name when not in a transition).
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  /// Back to the default state with every parameter at its default.
  void Rebind();

  /// Runs the state machine by `seconds` of animator time (the frame loop calls PresentTick).
  void Advance(float seconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void PresentTick() override;
  int presentOrder() const override { return 0; }

 private:
  struct Value {
    int param = -1;  // index into the controller's parameters
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  struct Playhead {
    int state = -1;        // index into the controller's states
    double seconds = 0.0;  // time into the state at its own speed
  };

  /// Follows the controller: a new controller starts over, a grown one keeps the values.
  bool EnsureBound() const;
  const AnimatorState* StateAt(const Playhead& p) const;
  Value* FindValue(int id, AnimatorParameterType type, const char* op);
  const Value* FindValue(int id) const;
  void StartTransition(int to, float duration);
  bool TryTransitions(float before, float after);
  void AdvancePlayhead(Playhead& p, double seconds);
  float Normalized(const Playhead& p) const;
  AnimatorStateInfo Info(const Playhead& p) const;
  /// The local rotation last written from Euler angles, so a pose held still
  /// (a closed door, a figure at rest) is not worked out again every frame.
  struct EulerMemo {
    bool set = false;
    Vec3 degrees{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  /// Where a curve writes; a null transform when its path finds nothing.
  struct CurveTarget {
    Transform* transform = nullptr;
    EulerMemo* euler = nullptr;
  };
  /// A transition's states by index: `from` is kAnyFrom, the first state of
  /// its name, or kNoState; `to` the last state of its name, or kNoState.
  struct BoundTransition {
    int from;
    int to;
    std::vector<int> conditionIds;  // each condition's parameter, hashed once
  };
  static constexpr int kAnyFrom = -1;
  static constexpr int kNoState = -2;
  /// Compares the transitions' state names and hashes their conditions' parameters once per
  /// controller shape, not every frame.
  void BindTransitions() const;
  bool ConditionsHold(const AnimatorTransition& t, const BoundTransition& bound) const;
  void ConsumeTriggers(const AnimatorTransition& t, const BoundTransition& bound);
  /// The id of condition `k` of `t`: the one bound with it, or hashed now if `t` has changed since.
  static int ConditionId(const AnimatorTransition& t, const BoundTransition& bound, std::size_t k);
  static void WriteEuler(Transform& t, EulerMemo& memo, const Vec3& degrees);
  void ApplyCurves();
  /// Where each curve of state `state` writes, as indexes of TargetAt.
  const std::vector<int>& CurveTargets(int state);
  int TargetIndex(const std::string& path);
  CurveTarget TargetAt(int index);
  void WarnOnce(int id, const std::string& what) const;

  mutable AnimatorControllerPtr bound_;
  mutable std::size_t boundStates_ = 0;
  mutable std::size_t boundParameters_ = 0;
  mutable std::vector<Value> values_;
  mutable Playhead current_;
  mutable Playhead next_;
  mutable float fadeDuration_ = 0.0f;
  mutable float fadeElapsed_ = 0.0f;
  bool resetOnEnable_ = false;
  struct PathTarget {
    std::string path;
    Ref<Transform> ref;
    EulerMemo euler;
  };
  std::vector<PathTarget> targets_;
  EulerMemo ownEuler_;
  mutable std::vector<std::vector<int>> curveTargets_;  // by state, then curve
  mutable const AnimatorController* transitionsOf_ = nullptr;
  mutable std::size_t transitionStateCount_ = 0;
  mutable std::vector<BoundTransition> transitionStates_;
  mutable std::vector<int> stateNameIds_;  // each state's first state of the same name
  // Indexes into transitionStates_: those from any state, and by state those from it.
  mutable std::vector<std::size_t> anyTransitions_;
  mutable std::vector<std::vector<std::size_t>> stateTransitions_;
  mutable std::vector<int> warned_;
};

}  // namespace platform
