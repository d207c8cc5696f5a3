/*
 * Plays the passenger dialogue against a chat panel in a stepped engine and checks the outcome
 * frame by frame. Most tests go through Play, which fires a trigger, advances the clock and
 * records when lines start, how they are typed and when the panel hides. Expected gaps come from
 * the same seeded random generator the dialogue draws from, so the seed has to be set again right
 * before the trigger under test. Spoken complaints are tied to their text through the number in
 * the clip's name.
 */
#include "career/passenger_dialogue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "career/chat_panel_fixture.h"
#include "support/engine_fixture.h"

namespace {

using game::PassengerDialogue;
using testing_support::ChatPanel;

// Spelling and case have to match the dialogue's own lines exactly, the lower-case "fasten"
// included, because the typed texts are compared character by character.
const std::vector<std::string> kGettingOn = {"Welcome aboard!", "Please find a seat.",
                                             "fasten your seatbelts!", "Enjoy the ride."};
const std::vector<std::string> kGettingOff = {"Thank you for the ride!", "Have a good day!",
                                              "See you later."};

class PassengerDialogueTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::Random::InitState(7);
    chat = ChatPanel::Build();
    engine().BeginBuild();
    platform::GameObject* voices = Create("PassengerVoices");
    source = voices->AddComponent<platform::AudioSource>();
    dialogue = voices->AddComponent<PassengerDialogue>();
    dialogue->Source = source;
    // One silent clip per complaint. The number in the name, "hit0" to "hit21", later tells a test
    // which complaint was picked.
    for (int i = 0; i < 22; ++i) {
      dialogue->HitSounds.push_back(platform::AudioClip::Silent("hit" + std::to_string(i), 1.0f));
    }
    engine().EndBuild();
    StepFor(0.5);
  }

  /// What one played line group looked like: when each line started, relative
  /// to the trigger, the texts the feedback panel went through while typing,
  /// and when the panel was last seen hidden again after a line showed it.
  struct Observed {
    std::vector<double> lineStarts;
    std::vector<std::vector<std::string>> typed;
    double hiddenAt = -1.0;
  };

  // Fires the trigger and steps the engine until `seconds` of game time have passed. A new line is
  // recognised by the log's entry count growing past its value before the trigger, so entries left
  // by earlier plays don't count. All recorded times are relative to the trigger.
  Observed Play(const std::function<void()>& trigger, double seconds) {
    Observed seen;
    const double start = platform::Time::time;
    const int before = chat.entries();
    bool shownSinceLine = false;
    trigger();
    while (platform::Time::time - start < seconds) {
      Step();
      const double at = platform::Time::time - start;
      if (chat.entries() - before > static_cast<int>(seen.lineStarts.size())) {
        seen.lineStarts.push_back(at);
        seen.typed.emplace_back();
        // Each new line discards a hide seen before it, so hiddenAt ends up describing the last
        // line. The panel must also have been shown since that line began, otherwise one that is
        // still hidden as the line starts would count as hidden again.
        shownSinceLine = false;
        seen.hiddenAt = -1.0;
      }
      // Only changes of text are stored. Each typing step lengthens the text, so no step is lost,
      // while frames that add no character leave no duplicate.
      if (!seen.typed.empty() &&
          (seen.typed.back().empty() || seen.typed.back().back() != chat.feedback->text)) {
        seen.typed.back().push_back(chat.feedback->text);
      }
      if (chat.shown()) shownSinceLine = true;
      if (seen.hiddenAt < 0.0 && shownSinceLine && chat.hidden()) seen.hiddenAt = at;
    }
    return seen;
  }

  /// The panel's texts while one line is typed: the speaker and then one more
  /// character per step, ending with the whole line.
  static void ExpectTypedOut(const std::vector<std::string>& texts, const std::string& speaker,
                             const std::string& line) {
    const std::string full = speaker + line;
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), full);
    // "Driver : " has 9 characters, so for "Welcome aboard!" the first text is the 10 characters
    // "Driver : W" and the fifteenth is the whole line. A skipped or doubled character shifts
    // every later comparison.
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(texts[i], full.substr(0, speaker.size() + 1 + i)) << "step " << i;
    }
  }

  ChatPanel chat;
  platform::AudioSource* source = nullptr;
  PassengerDialogue* dialogue = nullptr;
};

TEST_F(PassengerDialogueTest, StopsTypeTheirLinesInOrderWithTheirSpeaker) {
  struct Case {
    const char* stop;
    std::function<void()> trigger;
    const char* speaker;
    const std::vector<std::string>* lines;
  };
  const Case cases[] = {
      {"pickup", [this] { dialogue->TriggerGettingOnDialogue(); }, "Driver : ", &kGettingOn},
      {"drop-off", [this] { dialogue->TriggerGettingOffDialogue(); }, "Passenger : ", &kGettingOff},
      {"second pickup", [this] { dialogue->TriggerGettingOnDialogue(); }, "Driver : ", &kGettingOn},
  };
  // The third case repeats the pickup to show that a finished dialogue can be started again and
  // begins at its first line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stop);
    // The gaps between lines are the dialogue's own uniform draws: draw them
    // here first from the same seed to know what to expect.
    platform::Random::InitState(11);
    std::vector<double> gaps;
    // One draw per line, the last included: the wait after the last line also delays the hiding of
    // the panel.
    for (std::size_t i = 0; i < c.lines->size(); ++i)
      gaps.push_back(platform::Random::Range(2.0f, 4.0f));
    platform::Random::InitState(11);

    const int entriesBefore = chat.entries();
    // Four lines take at most 2 + 4 × 4 + 1.2 = 19.2 s before the fade, so 20 s covers the longest
    // case.
    const Observed seen = Play(c.trigger, 20.0);

    ASSERT_EQ(seen.lineStarts.size(), c.lines->size());
    EXPECT_NEAR(seen.lineStarts.front(), 2.0, 1.5 * frameTime);
    for (std::size_t i = 1; i < seen.lineStarts.size(); ++i) {
      EXPECT_NEAR(seen.lineStarts[i] - seen.lineStarts[i - 1], gaps[i - 1], 1.5 * frameTime);
    }
    for (std::size_t i = 0; i < c.lines->size(); ++i) {
      ExpectTypedOut(seen.typed[i], c.speaker, (*c.lines)[i]);
      // The chat log gets an empty entry per line; the line itself shows only in the panel.
      EXPECT_EQ(chat.entryText(entriesBefore + static_cast<int>(i)), "");
    }
    // Hidden 1.2 s after the wait that follows the last line (plus the fade).
    EXPECT_NEAR(seen.hiddenAt - seen.lineStarts.back(), gaps.back() + 1.2 + ChatPanel::kFadeSeconds,
                2.5 * frameTime);
  }
}

TEST_F(PassengerDialogueTest, AtALowFrameRateEachLineReplacesTheOneStillBeingTyped) {
  frameTime = 1.0f / 4.0f;  // one character per frame: a line takes longer than the gap
  std::vector<std::string> texts;
  dialogue->TriggerGettingOnDialogue();
  // 100 frames of a quarter second make 25 s, more than the 18 s that the first delay and four
  // longest gaps can add up to. "Please find a seat." needs 19 frames, or 4.75 s, and so cannot
  // finish within even a 4 s gap.
  for (int frame = 0; frame < 4 * 25; ++frame) {
    Step();
    if (texts.empty() || texts.back() != chat.feedback->text) texts.push_back(chat.feedback->text);
  }
  EXPECT_EQ(chat.entries(), 4);
  for (const std::string& text : texts) {
    bool fromOneLine = text.empty();
    for (const std::string& line : kGettingOn) {
      const std::string full = std::string("Driver : ") + line;
      // A match at position 0 means the text is a beginning of this line. Two lines typed at once
      // would mix their characters and match none.
      fromOneLine = fromOneLine || full.rfind(text, 0) == 0;
    }
    EXPECT_TRUE(fromOneLine) << text;
  }
}

TEST_F(PassengerDialogueTest, ACollisionPlaysOneComplaintWithItsOwnSound) {
  const std::vector<std::string>& complaints = dialogue->scenarios[PassengerDialogue::kCollision];
  ASSERT_EQ(complaints.size(), 22u);
  for (int round = 0; round < 3; ++round) {
    const std::size_t shotsBefore = source->history().size();
    const Observed seen = Play([&] { dialogue->TriggerCollisionDialogue(); }, 3.6);
    ASSERT_EQ(seen.lineStarts.size(), 1u);
    EXPECT_NEAR(seen.lineStarts[0], 0.2, 1.5 * frameTime);

    ASSERT_EQ(source->history().size(), shotsBefore + 1);
    const auto& shot = source->history().back();
    EXPECT_TRUE(shot.oneShot);
    EXPECT_FLOAT_EQ(shot.volumeScale, 1.0f);
    // The clip "hit14" gives 14, which must also be the index of the typed complaint: sound and
    // text are picked together.
    const int index = std::stoi(shot.clip.substr(3));
    ExpectTypedOut(seen.typed[0], "Passenger : ", complaints[static_cast<std::size_t>(index)]);

    EXPECT_NEAR(seen.hiddenAt, 0.2 + 3.0 + ChatPanel::kFadeSeconds, 3 * frameTime);
  }
}

TEST_F(PassengerDialogueTest, AComplaintWithoutItsClipIsStillTyped) {
  // Complaints 0 to 2 keep their clip and those from 3 up have none. Rounds repeat until one of
  // the latter is drawn.
  dialogue->HitSounds.resize(3);
  platform::Random::InitState(1);
  bool sawUnvoiced = false;
  for (int round = 0; round < 6 && !sawUnvoiced; ++round) {
    const std::size_t shotsBefore = source->history().size();
    const Observed seen = Play([&] { dialogue->TriggerCollisionDialogue(); }, 1.0);
    ASSERT_EQ(seen.lineStarts.size(), 1u);
    // Without a clip nothing tells which complaint was drawn, so only the speaker is checked.
    EXPECT_EQ(seen.typed[0].back().rfind("Passenger : ", 0), 0u);
    sawUnvoiced = source->history().size() == shotsBefore;
  }
  EXPECT_TRUE(sawUnvoiced);
}

TEST_F(PassengerDialogueTest, ANewerTriggerCutsOffTheLinesAndTheTypingBeforeIt) {
  dialogue->TriggerGettingOnDialogue();
  // The first line starts at 2.0 s, so about three frames of typing have passed: enough for "We",
  // too few for the whole line.
  StepFor(2.05);  // "Welcome aboard!" is being typed
  ASSERT_EQ(chat.entries(), 1);
  ASSERT_NE(chat.feedback->text, "Driver : Welcome aboard!");
  ASSERT_EQ(chat.feedback->text.rfind("Driver : We", 0), 0u);

  dialogue->TriggerCollisionDialogue();
  // Checked without a step in between: the trigger itself clears the half-typed text.
  EXPECT_EQ(chat.feedback->text, "");

  std::vector<std::string> texts;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    Step();
    if (texts.empty() || texts.back() != chat.feedback->text) texts.push_back(chat.feedback->text);
  }
  // One complaint, and the greetings never come back.
  EXPECT_EQ(chat.entries(), 2);
  for (const std::string& text : texts) {
    EXPECT_EQ(text.find("Driver"), std::string::npos) << text;
    EXPECT_EQ(text.find("Welcome"), std::string::npos) << text;
  }
  EXPECT_EQ(texts.back().rfind("Passenger : ", 0), 0u);
}

TEST_F(PassengerDialogueTest, ASecondDialogueRemovesItselfAtOnce) {
  platform::GameObject* copy = Create("MoreVoices");
  copy->AddComponent<PassengerDialogue>();
  // Read straight after AddComponent, so the copy has to go during the call and not at the end of
  // the frame.
  EXPECT_FALSE(copy->alive());
  EXPECT_EQ(PassengerDialogue::_instance.get(), dialogue);
  StepFrames(2);
  dialogue->TriggerGettingOffDialogue();
  // The first line comes at 2 s and the second at 4 s at the earliest. A single entry therefore
  // shows that one dialogue is speaking.
  StepFor(2.5);
  EXPECT_EQ(chat.entries(), 1);
}

}  // namespace
