#include "ui/attention_pop.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_screen.h"
#include "support/engine_fixture.h"
#include "ui/upright_place.h"

namespace {

using platform::GameObject;

class AttentionPopTest : public testing_support::EngineTest {
 protected:
  void TearDown() override {
    platform::Screen::width = 1280;
    platform::Screen::height = 720;
    EngineTest::TearDown();
  }

  static void UseScreen(int width, int height) {
    platform::Screen::width = width;
    platform::Screen::height = height;
  }

  /// A number of a canvas, drawn twice as large on a screen held upright.
  GameObject* UprightNumber() {
    GameObject* number = platform::CreateUiObject("Number");
    number->GetComponent<platform::RectTransform>()->anchoredPosition = {-120.0f, -128.0f};
    game::UprightPlace::Add(*number, {100.0f, -200.0f}, 2.0f);
    number->AddComponent<game::AttentionPop>();
    return number;
  }

  struct Range {
    float smallest;
    float largest;
  };
  /// The smallest and largest scale `go` takes over the next `seconds`.
  Range ScalesOver(const GameObject& go, double seconds) {
    Range r{go.transform().localScale().x, go.transform().localScale().x};
    for (double t = 0.0; t < seconds; t += frameTime) {
      Step();
      r.smallest = std::min(r.smallest, go.transform().localScale().x);
      r.largest = std::max(r.largest, go.transform().localScale().x);
    }
    return r;
  }
};

// Upright from the start, the number pops from its upright size, as sideways from its own.
TEST_F(AttentionPopTest, APopSwellsFromTheSizeTheLayoutGaveAndSettlesBackThere) {
  const struct {
    int width, height;
    float layoutScale;
  } cases[] = {{1280, 720, 1.0f}, {390, 844, 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height > c.width ? "upright" : "sideways");
    UseScreen(c.width, c.height);
    GameObject* number = UprightNumber();
    Step();
    ASSERT_FLOAT_EQ(number->transform().localScale().x, c.layoutScale);
    number->GetComponent<game::AttentionPop>()->Pop();
    const Range r = ScalesOver(*number, 0.5);
    EXPECT_GE(r.smallest, c.layoutScale - 1e-4f);
    EXPECT_NEAR(r.largest, c.layoutScale * 1.4f, 0.05f * c.layoutScale);
    EXPECT_FLOAT_EQ(number->transform().localScale().x, c.layoutScale);
    EXPECT_FALSE(number->GetComponent<game::AttentionPop>()->popping());
  }
}

// A control without an upright place pops from whatever scale it was given.
TEST_F(AttentionPopTest, AControlWithoutAnUprightPlacePopsFromItsOwnScale) {
  GameObject* badge = platform::CreateUiObject("Badge");
  badge->transform().SetLocalScale({0.5f, 0.5f, 1.0f});
  auto* pop = badge->AddComponent<game::AttentionPop>();
  pop->Pop();
  const Range r = ScalesOver(*badge, 0.5);
  EXPECT_GE(r.smallest, 0.5f - 1e-4f);
  EXPECT_NEAR(r.largest, 0.7f, 0.03f);
  EXPECT_EQ(badge->transform().localScale(), (platform::Vec3{0.5f, 0.5f, 1.0f}));
}

// Pressed again mid-pop, the pop starts again from the layout's size rather than from the
// swollen one; a screen turning mid-pop or the number hidden leaves it at the layout's size.
TEST_F(AttentionPopTest, APopInterruptedEndsAtTheLayoutsSize) {
  UseScreen(390, 844);
  GameObject* number = UprightNumber();
  auto* pop = number->GetComponent<game::AttentionPop>();
  Step();
  pop->Pop();
  StepFrames(6);
  ASSERT_GT(number->transform().localScale().x, 2.2f) << "swelling";
  pop->Pop();
  const Range again = ScalesOver(*number, 0.5);
  EXPECT_LE(again.largest, 2.8f + 1e-3f) << "the pops don't pile up";
  EXPECT_FLOAT_EQ(number->transform().localScale().x, 2.0f);

  pop->Pop();
  StepFrames(6);
  UseScreen(1280, 720);
  ScalesOver(*number, 0.5);
  EXPECT_FLOAT_EQ(number->transform().localScale().x, 1.0f) << "the sideways size, once turned";

  pop->Pop();
  StepFrames(6);
  number->SetActive(false);
  EXPECT_FALSE(pop->popping());
  EXPECT_FLOAT_EQ(number->transform().localScale().x, 1.0f);
}

}  // namespace
