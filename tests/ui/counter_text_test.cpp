/*
 * Checks a counter that reads the number shown in a text, waits one second, then counts from zero
 * up to it over two seconds and adds "PTS". Counter builds text and component within one build, so
 * uiText is assigned before the engine steps them.
 */
#include "ui/counter_text.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using game::CounterText;

class CounterTextTest : public testing_support::EngineTest {
 protected:
  CounterText* Counter(const std::string& shown) {
    engine().BeginBuild();
    auto* go = Create("Total");
    text = go->AddComponent<platform::Text>();
    text->text = shown;
    counter = go->AddComponent<CounterText>();
    counter->uiText = text;
    engine().EndBuild();
    return counter;
  }
  platform::Text* text = nullptr;
  CounterText* counter = nullptr;
};

TEST_F(CounterTextTest, CountsUpFromZeroAfterTheDelay) {
  Counter("250");
  StepFor(0.9);
  EXPECT_EQ(text->text, "250");
  // The delay ends at 1 s and the text is blank for that moment. One second later the count is
  // halfway, 250 / 2 = 125, and after another it is complete.
  StepFor(0.1);
  EXPECT_EQ(text->text, "");
  StepFor(1.0);
  EXPECT_EQ(text->text, "125 PTS");
  StepFor(1.0);
  EXPECT_EQ(text->text, "250 PTS");
}

TEST_F(CounterTextTest, EnablingAgainOnlyCountsWhenTheTextIsANumberAgain) {
  Counter("250");
  StepFor(3.5);
  counter->SetEnabled(false);
  counter->SetEnabled(true);
  StepFor(4.0);
  EXPECT_EQ(text->text, "250 PTS");

  // "250 PTS" no longer parses as a number, so enabling again left it alone; a bare number starts
  // a new count, which the returning suffix proves.
  text->text = "250";
  counter->SetEnabled(false);
  counter->SetEnabled(true);
  StepFor(3.0);
  EXPECT_EQ(text->text, "250 PTS");
}

TEST_F(CounterTextTest, WhatCountsAsANumber) {
  struct Case {
    const char* shown;
    const char* result;
  };
  // Surrounding spaces and a sign are accepted. Trailing letters, a fraction, an empty text or a
  // value beyond a 32-bit int (at most 2147483647) leave the text as it was.
  const Case cases[] = {
      {"0", "0 PTS"},     {" 42 ", "42 PTS"}, {"+7", "7 PTS"}, {"-5", "-5 PTS"},
      {"12abc", "12abc"}, {"", ""},           {"1.5", "1.5"},  {"99999999999", "99999999999"},
  };
  for (const Case& c : cases) {
    // Each row makes a new object and points text at it; the earlier ones stay in the scene but
    // are no longer read.
    Counter(c.shown);
    StepFor(3.0);
    EXPECT_EQ(text->text, c.result) << '"' << c.shown << '"';
  }
}

}  // namespace
