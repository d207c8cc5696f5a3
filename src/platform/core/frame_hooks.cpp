#include "platform/core/frame_hooks.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"

namespace platform {

void FrameHookLists::Add(Behaviour& b, unsigned hooks, const FrameRunners* runners) {
  const FrameRunners* own = runners ? runners : RunnersOf<Behaviour>();
  for (std::size_t list = 0; list < kFrameWalkCount; ++list) {
    if (!(hooks & (1u << list))) continue;
    b.hookSlot_[list] = static_cast<std::uint32_t>(lists_[list].size());
    lists_[list].push_back({&b, own->walks[list]});
  }
}

void FrameHookLists::Remove(Behaviour& b) {
  for (std::size_t list = 0; list < kFrameWalkCount; ++list) {
    std::vector<FrameHookEntry>& items = lists_[list];
    std::size_t slot = b.hookSlot_[list];
    if (slot < items.size() && items[slot].behaviour == &b) items[slot].behaviour = nullptr;
  }
}

void FrameHookLists::Compact() {
  for (std::size_t list = 0; list < kFrameWalkCount; ++list) {
    std::vector<FrameHookEntry>& items = lists_[list];
    std::erase_if(items, [](const FrameHookEntry& e) { return e.behaviour == nullptr; });
    for (std::size_t i = 0; i < items.size(); ++i) {
      items[i].behaviour->hookSlot_[list] = static_cast<std::uint32_t>(i);
    }
  }
}

void FrameHookLists::Clear() {
  for (auto& list : lists_) list.clear();
}

void FrameHookLists::Call(FrameWalk walk, const char* name) {
  const std::vector<FrameHookEntry>& items = lists_[static_cast<std::size_t>(walk)];
  const std::size_t count = items.size();
  for (std::size_t i = 0; i < count;) {
    FrameRunner run = items[i].run;
    std::size_t end = i + 1;
    while (end < count && items[end].run == run) ++end;
    run(items, i, end, name);
    i = end;
  }
}

void FrameHookLists::Failed(const char* hook, const Behaviour* b, const std::exception_ptr& error) {
  std::string where = b ? DescribeComponent(*b) : std::string("a behaviour");
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error(std::string(hook) + " of " + where + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(hook) + " of " + where + " failed");
  }
}

}  // namespace platform
