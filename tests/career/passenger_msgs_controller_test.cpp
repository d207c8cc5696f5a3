/*
 * Checks the panel that shows passenger and driver messages: what a message changes at once, when
 * the panel hides again, and which callers may post. The fixture builds a fresh panel for each
 * test and lets its initial hide finish, so a panel seen as shown was shown by the test's own
 * message. Messages go straight to the controller, and time then advances in steps around the
 * six-second hide.
 */
#include "career/passenger_msgs_controller.h"

#include <gtest/gtest.h>

#include "career/chat_panel_fixture.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"

namespace {

using game::PassengerMsgsController;
using testing_support::ChatPanel;

class PassengerMsgsControllerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    chat = ChatPanel::Build();
    StepFor(0.5);  // the hide that runs before the first frame has played out
  }
  ChatPanel chat;
};

// Also confirms that the shared instance is the controller the fixture built, and that start-up
// adds no entry of its own.
TEST_F(PassengerMsgsControllerTest, PanelStartsHidden) {
  EXPECT_EQ(PassengerMsgsController::instance.get(), chat.controller);
  EXPECT_TRUE(chat.hidden());
  EXPECT_EQ(chat.entries(), 0);
  EXPECT_FALSE(chat.icon->activeSelf());
}

TEST_F(PassengerMsgsControllerTest, MessageAddsAnEntryShowsThePanelAndHidesItSixSecondsLater) {
  // Entry, text, icon and bar are checked before any step, so the call has to set them all itself.
  // Only the showing and hiding of the panel take time.
  chat.controller->showDriverMsg("Rain ahead, drive carefully.");
  ASSERT_EQ(chat.entries(), 1);
  EXPECT_EQ(chat.entryText(0), "Rain ahead, drive carefully.");
  EXPECT_EQ(chat.entrySprite(0), ChatPanel::kAvatar);
  EXPECT_EQ(chat.feedback->text, "Rain ahead, drive carefully.");
  EXPECT_TRUE(chat.icon->activeSelf());
  EXPECT_FLOAT_EQ(chat.bar->value(), 0.0f);

  // Stops just short of the six seconds, then goes 0.2 s past them to leave room for the fade.
  StepFor(5.8);
  EXPECT_TRUE(chat.shown());
  StepFor(0.4);
  EXPECT_TRUE(chat.hidden());
}

TEST_F(PassengerMsgsControllerTest, ANewMessageCancelsTheHideOfTheOneBefore) {
  chat.controller->showDriverMsg("first");
  StepFor(4.0);
  chat.controller->showDriverMsg("second");
  StepFor(4.0);  // 8 s after the first message: its hide must not have run
  EXPECT_TRUE(chat.shown());
  EXPECT_EQ(chat.feedback->text, "second");
  EXPECT_EQ(chat.entries(), 2);
  // Now 6.3 s after the second message, whose own hide has run by then.
  StepFor(2.3);
  EXPECT_TRUE(chat.hidden());
}

// The preference is read at each call, so changing it takes effect without rebuilding the panel.
// It silences timeline messages only: a driver message still gets through while it is 1.
TEST_F(PassengerMsgsControllerTest, TimelineMessagesFollowSkipCutScene) {
  platform::PrefsStore::SetInt(game::prefs_keys::kSkipCutScene, 1);
  chat.controller->ShowMsgForTimeline("from the cut-scene");
  StepFor(0.3);
  EXPECT_EQ(chat.entries(), 0);
  EXPECT_TRUE(chat.hidden());

  chat.controller->showDriverMsg("from the driver");
  EXPECT_EQ(chat.entries(), 1);

  platform::PrefsStore::SetInt(game::prefs_keys::kSkipCutScene, 0);
  chat.controller->ShowMsgForTimeline("from the cut-scene");
  StepFor(0.3);
  ASSERT_EQ(chat.entries(), 2);
  EXPECT_EQ(chat.entryText(1), "from the cut-scene");
  EXPECT_TRUE(chat.shown());
}

// The test line is a developer's: a player's L (the head lights) never posts it.
TEST_F(PassengerMsgsControllerTest, OnlyTheDeveloperSwitchLetsTheTestKeyPostItsLine) {
  // Each press is queued and followed by three frames, so that the controller's update has a
  // chance to see it before the entries are counted.
  for (platform::KeyCode key : {platform::KeyCode::L, platform::KeyCode::F9}) {
    platform::Input::QueuePress(key);
    StepFrames(3);
  }
  EXPECT_EQ(chat.entries(), 0);

  chat.controller->developerTest = true;
  platform::Input::QueuePress(platform::KeyCode::L);
  StepFrames(3);
  EXPECT_EQ(chat.entries(), 0) << "L stays the head lights' key";
  platform::Input::QueuePress(platform::KeyCode::F9);
  StepFrames(3);
  ASSERT_EQ(chat.entries(), 1);
  EXPECT_EQ(chat.feedback->text,
            "I am blah balh blah....I am blah balh blah....I am blah balh blah....");
}

// With the template, the message list and the icon all unset, the text must still reach the
// feedback panel. Without a template there is nothing to make an entry from, so the count stays 0.
TEST_F(PassengerMsgsControllerTest, MissingPanelPartsAreSkipped) {
  chat.controller->driverMsgTemplate = {};
  chat.controller->psngrFeedBacksMsgsDt = nullptr;
  chat.controller->notificationIcon = nullptr;
  chat.controller->showDriverMsg("still typed");
  EXPECT_EQ(chat.feedback->text, "still typed");
  EXPECT_EQ(chat.entries(), 0);
}

}  // namespace
