#include "platform/present/present_system.h"

#include <algorithm>

namespace platform {

void PresentSystem::Register(Behaviour& host, PresentTickable& tick) {
  auto same = [&](const Entry& e) { return e.tick == &tick && e.token->alive; };
  if (std::any_of(entries_.begin(), entries_.end(), same) ||
      std::any_of(pending_.begin(), pending_.end(), same)) {
    return;
  }
  pending_.push_back({host.lifeToken(), &host, &tick, tick.presentOrder()});
}

void PresentSystem::Merge() {
  std::erase_if(entries_, [](const Entry& e) { return !e.token->alive; });
  if (pending_.empty()) return;
  for (Entry& e : pending_) {
    if (e.token->alive) entries_.push_back(e);
  }
  pending_.clear();
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

// The ticks only add to pending_, so entries_ stands still while it is walked
// and an entry is read in place (no copy of its token's count each frame).
void PresentSystem::FrameStart() {
  Merge();
  for (const Entry& e : entries_) {
    if (!e.token->alive) continue;
    Engine::Guard("PresentFrameStart", *e.host, [&] { e.tick->PresentFrameStart(); });
  }
}

void PresentSystem::AfterLateUpdate() {
  Merge();
  for (const Entry& e : entries_) {
    if (!e.token->alive || !e.host->isActiveAndEnabled()) continue;
    Engine::Guard("PresentTick", *e.host, [&] { e.tick->PresentTick(); });
  }
}

}  // namespace platform
