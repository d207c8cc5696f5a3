/*
 * Keeps the frame walks' lists in step with behaviours that come and go, and runs their hooks. Add
 * records a behaviour's place in slots_, and Remove uses it to null the entry, so no index shifts
 * under a running walk. Compact rebuilds lists, runs and slots together, and must follow any
 * renumbering of engineIndex_, the key to slots_. Call hands each run to its stored runner, which
 * reports exceptions through Failed.
 */
#include "platform/core/frame_hooks.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"

namespace platform {

// Grows the last run when it has the same runner and ends here, else opens a new one: runners A,
// A, B give the runs [0, 2) and [2, 3).
void FrameHookLists::Walk::Append(Behaviour* b, FrameRunner run) {
  std::size_t at = items.size();
  items.push_back(b);
  if (!runs.empty() && runs.back().run == run && runs.back().to == at) {
    ++runs.back().to;
  } else {
    runs.push_back({at, at + 1, run});
  }
}

void FrameHookLists::Add(Behaviour& b, unsigned hooks, const FrameRunners* runners) {
  const FrameRunners* own = runners ? runners : RunnersOf<Behaviour>();
  if (slots_.size() <= b.engineIndex_)
    slots_.resize(b.engineIndex_ + 1, {kNoSlot, kNoSlot, kNoSlot});
  auto& slots = slots_[b.engineIndex_];
  for (std::size_t list = 0; list < kFrameWalkCount; ++list) {
    slots[list] = kNoSlot;
    if (!(hooks & (1u << list))) continue;
    slots[list] = static_cast<std::uint32_t>(lists_[list].items.size());
    lists_[list].Append(&b, own->walks[list]);
  }
}

void FrameHookLists::Remove(Behaviour& b) {
  if (b.engineIndex_ >= slots_.size()) return;
  const auto& slots = slots_[b.engineIndex_];
  for (std::size_t list = 0; list < kFrameWalkCount; ++list) {
    std::vector<Behaviour*>& items = lists_[list].items;
    std::size_t slot = slots[list];
    // An unlisted behaviour holds kNoSlot, which fails the size test; the pointer test keeps a
    // stale slot from clearing another behaviour's entry.
    if (slot < items.size() && items[slot] == &b) items[slot] = nullptr;
  }
}

void FrameHookLists::Compact(std::size_t behaviours) {
  slots_.assign(behaviours, {kNoSlot, kNoSlot, kNoSlot});
  for (std::size_t list = 0; list < kFrameWalkCount; ++list) {
    Walk& walk = lists_[list];
    Walk kept;
    kept.items.reserve(walk.items.size());
    for (const FrameHookRun& run : walk.runs) {
      for (std::size_t k = run.from; k < run.to; ++k) {
        Behaviour* b = walk.items[k];
        if (!b) continue;
        slots_[b->engineIndex_][list] = static_cast<std::uint32_t>(kept.items.size());
        // Appending afresh joins runs that only holes kept apart: A, a removed B, A becomes the
        // single run [0, 2).
        kept.Append(b, run.run);
      }
    }
    walk = std::move(kept);
  }
}

void FrameHookLists::Clear() {
  for (Walk& walk : lists_) {
    walk.items.clear();
    walk.runs.clear();
  }
  slots_.clear();
}

void FrameHookLists::Call(FrameWalk walk, const char* name) {
  const Walk& w = lists_[static_cast<std::size_t>(walk)];
  // Behaviours added while this walk runs (at the end of the lists) wait for the next.
  const std::size_t count = w.items.size();
  const std::size_t runs = w.runs.size();
  for (std::size_t r = 0; r < runs; ++r) {
    FrameHookRun run = w.runs[r];  // a copy: the list may grow while the run is called
    // A behaviour added during the walk may have lengthened the last run, so its end is clipped to
    // the count taken at the start.
    run.run(w.items, run.from, std::min(run.to, count), name);
  }
}

void FrameHookLists::Failed(const char* hook, const Behaviour* b, const std::exception_ptr& error) {
  std::string where = b ? DescribeComponent(*b) : std::string("a behaviour");
  // An exception_ptr can't be read directly; rethrowing it lets the handlers below reach its
  // message.
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error(std::string(hook) + " of " + where + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(hook) + " of " + where + " failed");
  }
}

}  // namespace platform
