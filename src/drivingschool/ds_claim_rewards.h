#pragma once
// The result popup of a rule judgement: "  Rule Followed:  " or "  Rule
// Violated:  " with the signed coins in green or red and an emoji. It goes 4 s
// after it appears, and its going lets the next judged volume be judged.
#include "platform/core/platform.h"
#include "platform/present/color.h"

namespace platform {
class Text;
}  // namespace platform

namespace game {

/// Shows the last judgement of the bus's checkpoint trigger and removes itself.
class DS_ClaimRewards : public platform::Behaviour {
 public:
  static constexpr float kLifeSeconds = 4.0f;
  static constexpr platform::Color kViolatedTint{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr platform::Color kFollowedTint{0.0f, 1.0f, 0.0f, 1.0f};

  platform::Ref<platform::Text> contextText;
  platform::Ref<platform::Text> creditText;
  platform::Ref<platform::GameObject> happyEmoji;
  platform::Ref<platform::GameObject> cryEmoji;

  void OnEnable() override;
  void OnDestroy() override;
};

}  // namespace game
