#pragma once
// A tween set up on an object by its scene (a panel's show and hide, a
// label's attention pulse) and played, restarted or rewound later, by the
// component or by id through Tweener (Tweener::Restart("psf11")).
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/present/color.h"
#include "platform/present/tween/tween.h"

namespace platform {

class GameObject;

class TweenAnimation : public Behaviour {
 public:
  enum class AnimationType {
    Move,
    LocalMove,
    Rotate,
    LocalRotate,
    Scale,
    /// The alpha of the object's canvas group, or else of its graphic.
    Fade,
    /// The colour of the object's graphic.
    Color,
    /// The fill amount of the object's image.
    Fill,
    /// The anchored position of the object's RectTransform (endValueV3's x and y).
    AnchorPos,
  };

  std::string id;
  AnimationType animationType = AnimationType::Move;
  /// The object animated; empty animates this component's own object.
  Ref<GameObject> targetObject;
  /// End value of moves, rotations (Euler degrees), scales and anchored positions.
  Vec3 endValueV3{0.0f};
  /// End value of fades and fills.
  float endValueFloat = 0.0f;
  platform::Color endValueColor = platform::Color::white();
  float duration = 1.0f;
  float delay = 0.0f;
  Ease easeType = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  RotateMode rotateMode = RotateMode::Fast;
  /// Plays as soon as the component is awake; otherwise waits for Play or Restart.
  bool autoPlay = true;
  /// Kills the tween at its end; Play and Restart then set it up afresh from the first start.
  bool autoKill = true;
  bool isRelative = false;
  /// Runs from the end value back to where the object is.
  bool isFrom = false;
  /// Runs on unscaled time (moves while the game is paused).
  bool isIndependentUpdate = false;
  /// Run at the end of every play.
  EventList onComplete;

  void Awake() override;
  void OnDestroy() override;

  void Play();
  void Pause();
  /// From the start again, playing.
  void Restart();
  /// Back to the start, paused.
  void Rewind();
  void Complete();
  void Kill();
  /// The same, on every tween with the id (on any object), as Tweener does.
  static int PlayById(const std::string& animationId);
  static int RestartById(const std::string& animationId);

  /// The tween this component plays; empty before Awake and after a kill.
  const Tween& tween() const { return tween_; }

 private:
  void CreateTween();
  Tween Build(GameObject& target);
  std::function<void()> Snapshot(GameObject& target);
  GameObject* Target() const;

  Tween tween_;
  std::function<void()> restoreStart_;
};

}  // namespace platform
