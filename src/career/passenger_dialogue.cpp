/*
 * Plays groups of spoken lines in the message panel, typing each one character by character. A
 * trigger first cuts off whatever is running, then starts PlayGroup or PlayCollisionLine, which
 * choose the text and the pauses. Both pass lines to StartTyping, which keeps at most one TypeLine
 * routine alive through typing_. The panel and its text belong to PassengerMsgsController; without
 * one, nothing is typed.
 */
#include "career/passenger_dialogue.h"

#include <cstddef>
#include <utility>

#include "career/passenger_msgs_controller.h"

namespace game {

namespace {

// Seconds. The four getting-on lines take 2 + 4 gaps of 2 to 4 + 1.2, so between 11.2 and 19.2 s
// in all.
constexpr float kGroupLeadIn = 2.0f;
constexpr float kMinLineGap = 2.0f;
constexpr float kMaxLineGap = 4.0f;
constexpr float kGroupTail = 1.2f;
constexpr float kCollisionLeadIn = 0.2f;
constexpr float kCollisionLineHold = 3.0f;
constexpr float kCharacterDelay = 0.01f;

// The order of the groups must match kGettingOn to kCollision, which index them. Within the last
// group the order also pairs each complaint with its clip in HitSounds, so inserting a line shifts
// the sounds of those after it.
std::vector<std::vector<std::string>> BuildScenarios() {
  return {
      {
          "Welcome aboard!",
          "Please find a seat.",
          "fasten your seatbelts!",
          "Enjoy the ride.",
      },
      {
          "It's hot! AC on please!",
          "Music please? Silence is boring!",
          "Smooth ride! Keep it up!",
          "Seatbelt's stuck! Fix it!",
          "Window won't close! Help!",
          "I'm cold! Turn off AC!",
          "Music too loud! Lower volume!",
          "Bumpy road! Slow down!",
          "Lost my phone! Help me find it!",
          "Bus smells weird! Air freshener?",
          "Open a window! Need fresh air!",
          "Great music! Keep it going!",
          "Air's stale! Ventilation needed!",
          "Love the view! Scenery's amazing!",
          "Can I recline? My back hurts!",
          "This seat's broken! Find me another!",
          "Smooth ride! Enjoying the journey!",
          "Bus is clean! Thanks for that!",
          "Can't sleep! Too much noise!",
          "Nice temperature! Comfortable ride!",
          "Great playlist! Love the music!",
          "Need more legroom! Can't stretch!",
          "Watch out! Pedestrian crossing ahead!",
          "Awesome driver! Safe journey so far!",
          "Can we stop? Need a bathroom break!",
          "Too crowded! Need more space!",
          "Need to charge my phone! USB port?",
          "Bus is quiet! Peaceful journey!",
          "Feeling sleepy! Turn up the music!",
          "Need a drink! Any refreshments?",
      },
      {
          "Thank you for the ride!",
          "Have a good day!",
          "See you later.",
      },
      {
          "Ouch! That hurt!",
          "Please drive slower!",
          "How did you get your license?",
          "I will lodge a complaint.",
          "I am not getting on this bus again",
          "I think the driver is Drunk",
          "Can't you see the road?",
          "You nearly hit that pedestrian!",
          "Watch where you're going!",
          "Are you trying to get us killed?",
          "I've never felt so unsafe in a vehicle!",
          "I'm getting off at the next stop!",
          "This is the last time I'm taking this bus!",
          "Do you even know how to drive?",
          "You're giving me motion sickness!",
          "I'm reporting you to the authorities!",
          "Slow down, you maniac!",
          "Is this your first day on the job?",
          "I should have taken a taxi instead!",
          "I've seen better drivers in bumper cars!",
          "I'm reconsidering my choice of transportation!",
          "Are you trying to break a speed record?",
      },
  };
}

/// Bytes of the UTF-8 character that starts at `lead`, so a typed line never
/// shows half a character.
std::size_t CharacterLength(unsigned char lead) {
  // Tested from the largest lead byte down: 0xE2 gives 3, 0xC3 gives 2 and plain ASCII gives 1. A
  // stray continuation byte such as 0x80 also gives 1, so the typing loop still advances.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

PassengerMsgsController* Messages() { return PassengerMsgsController::instance.get(); }

platform::Text* FeedbackText() {
  PassengerMsgsController* messages = Messages();
  return messages ? messages->psngrFeedBacksMsgsText.get() : nullptr;
}

void SetFeedbackText(const std::string& value) {
  if (platform::Text* text = FeedbackText()) text->text = value;
}

void AppendFeedbackText(const std::string& value) {
  if (platform::Text* text = FeedbackText()) text->text += value;
}

}  // namespace

void PassengerDialogue::Awake() {
  // A second instance destroys its own object and leaves the registered one in place; it returns
  // before its scenarios are filled.
  if (_instance && _instance.get() != this) {
    platform::DestroyImmediate(&gameObject());
    return;
  }
  _instance = this;
  scenarios = BuildScenarios();
}

void PassengerDialogue::TriggerGettingOnDialogue() {
  // Has to come before StartRoutine, since it stops every routine on this component and would end
  // the new one too.
  CutOffDialogue();
  StartRoutine(PlayGroup(kGettingOn, kDriverSpeaker));
}

void PassengerDialogue::TriggerGettingOffDialogue() {
  CutOffDialogue();
  StartRoutine(PlayGroup(kGettingOff, kPassengerSpeaker));
}

void PassengerDialogue::TriggerCollisionDialogue() {
  CutOffDialogue();
  StartRoutine(PlayCollisionLine());
}

// Every routine this component hosts is dialogue, so stopping them all also
// stops a line that is still being typed.
void PassengerDialogue::CutOffDialogue() {
  StopAllRoutines();
  // The routine behind this handle has just been stopped, so the next StartTyping has nothing left
  // to stop.
  typing_ = {};
  SetFeedbackText("");
}

platform::Routine PassengerDialogue::PlayGroup(int group, std::string speaker) {
  co_await platform::Wait{kGroupLeadIn};
  if (group < 0 || group >= static_cast<int>(scenarios.size())) co_return;
  // The routine keeps its own copy, because the loop is suspended between lines and a change to
  // scenarios meanwhile would invalidate a reference.
  const std::vector<std::string> lines = scenarios[static_cast<std::size_t>(group)];
  for (const std::string& line : lines) {
    StartTyping(speaker, line);
    // Typing runs alongside this wait, so the gap counts from the start of a line, not its end. At
    // most 4 s, it is shorter than the controller's 6 s hide delay, which each new line restarts,
    // so the panel stays up between lines.
    co_await platform::Wait{platform::Random::Range(kMinLineGap, kMaxLineGap)};
  }
  co_await platform::Wait{kGroupTail};
  if (PassengerMsgsController* messages = Messages()) messages->hidePassengerMsg();
}

platform::Routine PassengerDialogue::PlayCollisionLine() {
  co_await platform::Wait{kCollisionLeadIn};
  if (scenarios.size() <= static_cast<std::size_t>(kCollision)) co_return;
  // A reference is enough here: the line is copied into StartTyping before the next wait, and the
  // reference is not used after it.
  const std::vector<std::string>& complaints = scenarios[kCollision];
  // An empty group would make the upper bound below -1 and leave no line to index.
  if (complaints.empty()) co_return;
  const int index = platform::Random::Range(0, static_cast<int>(complaints.size()) - 1);
  const auto slot = static_cast<std::size_t>(index);
  // A scene with fewer clips than lines keeps the complaint and drops only its sound.
  if (Source && slot < HitSounds.size() && HitSounds[slot]) {
    Source->PlayOneShot(HitSounds[slot], 1.0f);
  }
  StartTyping(kPassengerSpeaker, complaints[slot]);
  co_await platform::Wait{kCollisionLineHold};
  if (PassengerMsgsController* messages = Messages()) messages->hidePassengerMsg();
}

// A new line replaces one still being typed: at a low frame rate the old one
// would otherwise keep appending its characters to the new text.
void PassengerDialogue::StartTyping(std::string speaker, std::string line) {
  if (typing_) StopRoutine(typing_);
  typing_ = StartRoutine(TypeLine(std::move(speaker), std::move(line)));
}

// Both strings are taken by value so that they live in the routine across its waits, after the
// caller's own strings may be gone.
platform::Routine PassengerDialogue::TypeLine(std::string speaker, std::string line) {
  PassengerMsgsController* messages = Messages();
  if (!messages) co_return;
  // Must precede the speaker's name, because showDriverMsg overwrites the panel's text. It also
  // shows the panel and restarts the hide timer.
  messages->showDriverMsg("");
  SetFeedbackText(speaker);
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t length = CharacterLength(static_cast<unsigned char>(line[at]));
    // The substring stops at the end of the line, so a character cut short there is still appended
    // without reading past it.
    AppendFeedbackText(line.substr(at, length));
    at += length;
    co_await platform::Wait{kCharacterDelay};
  }
}

}  // namespace game
