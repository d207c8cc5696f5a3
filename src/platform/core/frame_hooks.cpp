#include "platform/core/frame_hooks.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

void FrameHookLists::Add(Behaviour& b, unsigned hooks) {
  for (std::size_t list = 0; list < kFrameWalkCount; ++list) {
    if (!(hooks & (1u << list))) continue;
    b.hookSlot_[list] = static_cast<std::uint32_t>(lists_[list].size());
    lists_[list].push_back(&b);
  }
}

void FrameHookLists::Remove(Behaviour& b) {
  for (std::size_t list = 0; list < kFrameWalkCount; ++list) {
    std::vector<Behaviour*>& items = lists_[list];
    std::size_t slot = b.hookSlot_[list];
    if (slot < items.size() && items[slot] == &b) items[slot] = nullptr;
  }
}

void FrameHookLists::Compact() {
  for (std::size_t list = 0; list < kFrameWalkCount; ++list) {
    std::vector<Behaviour*>& items = lists_[list];
    std::erase(items, nullptr);
    for (std::size_t i = 0; i < items.size(); ++i)
      items[i]->hookSlot_[list] = static_cast<std::uint32_t>(i);
  }
}

void FrameHookLists::Clear() {
  for (auto& list : lists_) list.clear();
}

void FrameHookLists::Call(FrameWalk walk, void (Behaviour::*hook)(), const char* name) {
  const std::vector<Behaviour*>& items = lists_[static_cast<std::size_t>(walk)];
  std::size_t count = items.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = items[i];
    if (!b || !b->live_ || !b->started_) continue;
    Engine::Guard(name, *b, [&] { (b->*hook)(); });
  }
}

}  // namespace platform
