/*
 * Compares a step's touches with the pairs kept from the step before. Update joins the parts of
 * each pair, builds the next map while carrying over which sides heard the Enter, and puts it in
 * place last, since the exits are read from the old one.
 */
#include "platform/physics/contact_table.h"

#include <algorithm>

namespace platform {

ContactPair* ContactTable::Find(const PairKey& key) {
  auto it = touching_.find(key);
  return it == touching_.end() ? nullptr : &it->second;
}

namespace {

/// Sorts by pair and joins the parts of one pair into one touch.
std::vector<Touch> Merged(std::vector<Touch> found) {
  std::sort(found.begin(), found.end(),
            [](const Touch& x, const Touch& y) { return x.key < y.key; });
  std::vector<Touch> merged;
  merged.reserve(found.size());
  for (Touch& t : found) {
    // Sorting has put the parts of a pair side by side, so looking at the last touch is enough.
    // The joined touch keeps the relative velocity of the part that sorted first.
    if (!merged.empty() && merged.back().key == t.key) {
      auto& into = merged.back().contacts;
      into.insert(into.end(), t.contacts.begin(), t.contacts.end());
    } else {
      merged.push_back(std::move(t));
    }
  }
  return merged;
}

}  // namespace

ContactEvents ContactTable::Update(std::vector<Touch> found) {
  ContactEvents events;
  std::map<PairKey, ContactPair> next;
  for (Touch& t : Merged(std::move(found))) {
    ContactPair p;
    p.a = t.a;
    p.b = t.b;
    p.trigger = t.trigger;
    p.relativeVelocity = t.relativeVelocity;
    PairKey key = t.key;
    auto old = touching_.find(key);
    if (old != touching_.end()) {
      p.enteredA = old->second.enteredA;
      p.enteredB = old->second.enteredB;
      events.stays.push_back(std::move(t));
    } else {
      events.enters.push_back(std::move(t));
    }
    // Merged hands over rising keys, so each new entry belongs at the end.
    next.emplace_hint(next.end(), key, p);
  }
  for (auto& [key, p] : touching_) {
    if (!next.contains(key)) events.exits.push_back(p);
  }
  touching_ = std::move(next);
  return events;
}

std::vector<ContactPair> ContactTable::TakeIf(const std::function<bool(const ContactPair&)>& pred) {
  std::vector<ContactPair> taken;
  for (auto it = touching_.begin(); it != touching_.end();) {
    if (pred(it->second)) {
      taken.push_back(it->second);
      it = touching_.erase(it);
    } else {
      ++it;
    }
  }
  return taken;
}

}  // namespace platform
