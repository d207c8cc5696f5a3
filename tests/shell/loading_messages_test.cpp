/*
 * Checks the timing of the loading panel's messages, from StartMessages until the list runs out.
 */
#include "shell/loading_messages.h"

#include <gtest/gtest.h>

#include "platform/present/ui/ui_text.h"
#include "support/engine_fixture.h"

namespace {

class LoadingMessagesTest : public testing_support::EngineTest {};

TEST_F(LoadingMessagesTest, ShowsTheFirstAtOnceThenOneEverySecondAndKeepsTheLast) {
  auto* label = Create("Label")->AddComponent<platform::Text>();
  auto* messages = Create("Loading")->AddComponent<game::LoadingMessages>();
  messages->loadingPanelText = label;
  messages->displayLoadingPanelMessage = {"one", "two", "three"};
  messages->StartMessages();
  EXPECT_EQ(label->text, "one");
  // The waits add up to 0.95, 1.05, 2.05 and 3.05 s, so each check falls just beside a one-second
  // mark; the component stops running by the last, leaving its text in place.
  StepFor(0.95);
  EXPECT_EQ(label->text, "one");
  StepFor(0.1);
  EXPECT_EQ(label->text, "two");
  StepFor(1.0);
  EXPECT_EQ(label->text, "three");
  StepFor(1.0);
  EXPECT_FALSE(messages->running());
  StepFor(3.0);
  EXPECT_EQ(label->text, "three");
}

}  // namespace
