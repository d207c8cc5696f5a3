/*
 * Works as a small state machine: idle, washing while isWashing is set, then resting while
 * isInCooldown is set. OnTriggerEnter hands the question to the dialog manager, and the answer
 * comes back later through OnPlayerResponse, which takes the price and calls StartWash. From there
 * Update alone moves the station on, counting down one timer and then the other. The coins stay in
 * the prefs store and are read afresh at each step, not kept in a field.
 */
#include "modes/bus_wash_manager.h"

#include "career/game_controller.h"
#include "career/stop_player.h"
#include "modes/bus_wash_ui_manager.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"

namespace game {

namespace {

constexpr int kCareerMode = 1;

int Coins() { return platform::PrefsStore::GetInt(prefs_keys::kCoins, 0); }

void ShowGamePlayPanel(bool show) {
  GameController* game = GameController::instance.get();
  if (game && game->gamePlayPanel) game->gamePlayPanel->SetActive(show);
}

/// The object a collider belongs to as a whole: its body's object, else its own.
const platform::GameObject& Owner(const platform::Collider& collider) {
  // A vehicle is built of several colliders, so the tag is looked for on the object that carries
  // the body.
  if (const platform::Rigidbody* body = collider.attachedRigidbody()) return body->gameObject();
  return collider.gameObject();
}

}  // namespace

bool WashManager::checkMode() const {
  // With no mode saved the read gives 0, which is not career, so the station stays idle.
  return platform::PrefsStore::GetInt(prefs_keys::kMode, 0) == kCareerMode;
}

void WashManager::Start() {
  if (!checkMode()) return;
  Invoke(kFindBusCall, kFindBusDelay, [this] { findbus(); });
}

void WashManager::findbus() { bus = GameController::playerRef; }

void WashManager::OnTriggerEnter(platform::Collider& other) {
  // A bus that enters during a wash or the rest after it is ignored; it has to enter again once
  // the rest is over.
  if (!checkMode() || isWashing || isInCooldown) return;
  if (!Owner(other).CompareTag("Player")) return;
  WashUiManager* ui = WashUiManager::Instance.get();
  if (Coins() < kWashPrice) {
    if (ui) ui->ShowMessage(kNotEnoughCoins);
  } else if (ui) {
    // The answer comes in a later frame, when the station may be gone, so the callback holds a Ref
    // and checks it instead of keeping a bare pointer.
    platform::Ref<WashManager> self(this);
    ui->ShowConfirmation(kQuestion, [self](bool confirmed) {
      if (WashManager* station = self.get()) station->OnPlayerResponse(confirmed);
    });
  }
  StopBus();
  ShowGamePlayPanel(false);
}

void WashManager::OnPlayerResponse(bool confirmed) {
  if (!confirmed) {
    ShowGamePlayPanel(true);
    return;
  }
  // Read again: the coins may have been spent while the question was open,
  // and a wash never leaves the purse below nothing.
  const int coins = Coins();
  // Exactly 100 coins are enough and leave 0; 99 are refused.
  if (coins < kWashPrice) {
    if (WashUiManager* ui = WashUiManager::Instance.get()) {
      ui->ShowMessage(kNotEnoughCoins);
    } else {
      // With a dialog the panel comes back when the message is closed; without one it has to come
      // back here.
      ShowGamePlayPanel(true);
    }
    return;
  }
  platform::PrefsStore::SetInt(prefs_keys::kCoins, coins - kWashPrice);
  StartWash();
}

void WashManager::StartWash() {
  // The delayed search may not have run yet if the bus got here within the first second.
  if (!bus) findbus();
  AlignBusWithStopPosition();
  isWashing = true;
  cleaningTimer = cleaningTime;
  SetSprays(true);
  StopBus();
  ShowGamePlayPanel(false);
  if (washerAnimator) washerAnimator->SetBool(kWashingParameter, true);
}

void WashManager::AlignBusWithStopPosition() {
  platform::GameObject* b = bus.get();
  platform::Transform* spot = stopPosition.get();
  if (!b || !spot) return;
  platform::Transform& t = b->transform();
  // Both the offset and the heading are taken before the move, since afterwards the offset would
  // be zero.
  const platform::Vec3 d = spot->position() - t.position();
  const platform::Vec3 forward = t.forward();
  t.SetPosition(spot->position());
  // The length test comes first because a zero vector cannot be normalised. A bus facing (0, 0, 1)
  // with the spot at (0, 0, 4) from it gives a dot product of 1, so it is turned along that line.
  if (glm::length(d) > 1e-5f && glm::dot(forward, glm::normalize(d)) > 0.0f) {
    t.SetRotation(platform::LookRotation(glm::normalize(d), platform::kUp));
  } else {
    // The spot lies behind or beside the bus, or the bus is already on it: the heading is then the
    // reverse of the spot's own forward.
    t.SetRotation(platform::LookRotation(-spot->forward(), platform::kUp));
  }
}

void WashManager::Update() {
  const float dt = platform::Time::deltaTime;
  if (isWashing) {
    cleaningTimer -= dt;
    // EndWash starts the rest at once, so the block below already takes this frame's time off it.
    // With 15 s and 5 s the station serves again about 20 s after the wash began.
    if (cleaningTimer <= 0.0f) EndWash();
  }
  if (isInCooldown) {
    cooldownTimer -= dt;
    if (cooldownTimer <= 0.0f) isInCooldown = false;
  }
}

void WashManager::EndWash() {
  isWashing = false;
  isInCooldown = true;
  cooldownTimer = cooldownTime;
  SetSprays(false);
  if (washerAnimator) washerAnimator->SetBool(kWashingParameter, false);
  ShowGamePlayPanel(true);
}

void WashManager::StopBus() {
  if (StopPlayer* stop = StopPlayer::instance.get()) stop->StopPlayerVelocity();
}

void WashManager::SetSprays(bool on) {
  for (const platform::Ref<platform::ParticleSystem>& spray : waterSplashes) {
    if (!spray) continue;
    if (on) {
      spray->Play();
    } else {
      spray->Stop();
    }
  }
}

}  // namespace game
