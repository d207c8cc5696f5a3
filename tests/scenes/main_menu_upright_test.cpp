// Every panel of the menu on a phone held upright: each button a thumb can press, each text
// large enough to read, nothing off the screen, no two buttons on top of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/present/ui/ui_scroll_rect.h"
#include "platform/present/ui/ui_scrollbar.h"
#include "platform/present/ui/ui_selectable.h"
#include "platform/present/ui/ui_text.h"
#include "platform/services/prefs_store.h"
#include "scenes/game_scenes.h"
#include "shell/prefs_keys.h"
#include "support/game_scene_fixture.h"

namespace main_menu_upright {

using platform::GameObject;
using platform::Rect;
using platform::Vec2;
namespace keys = game::prefs_keys;

// A thumb's press, and the smallest letters a player reads at arm's length, in pixels.
constexpr float kThumb = 44.0f;
constexpr float kSmallestLetters = 11.0f;

bool OnScreen(const Rect& r, Vec2 screen) {
  return r.x >= -1.0f && r.y >= -1.0f && r.x + r.width <= screen.x + 1.0f &&
         r.y + r.height <= screen.y + 1.0f;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x + 1.0f < b.x + b.width && b.x + 1.0f < a.x + a.width && a.y + 1.0f < b.y + b.height &&
         b.y + 1.0f < a.y + a.height;
}

// A picture that shrinks away as its list scrolls on is not there to be read.
bool ShrinkingAway(const platform::Transform& t) {
  for (const platform::Transform* p = &t; p; p = p->parent()) {
    if (p->localScale().x < 0.99f) return true;
  }
  return false;
}

bool InScrolledList(const platform::Transform& t) {
  for (const platform::Transform* p = t.parent(); p; p = p->parent()) {
    if (p->gameObject().GetComponent<platform::ScrollRect>()) return true;
  }
  return false;
}

// A control a player presses or drags; a scroll bar with nothing to scroll is only a rule.
bool PressedOrDragged(const GameObject& go) {
  auto* control = go.GetComponent<platform::Selectable>();
  if (!control || !control->isActiveAndEnabled()) return false;
  auto* bar = go.GetComponent<platform::Scrollbar>();
  return !bar || bar->size < 1.0f;
}

std::string PathOf(const platform::Transform& t) {
  return t.parent() ? PathOf(*t.parent()) + "/" + t.gameObject().name : t.gameObject().name;
}

class MainMenuUprightTest : public testing_support::GameSceneTest,
                            public testing::WithParamInterface<Vec2> {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    platform::PrefsStore::SetInt(keys::kFirstTime, 1);
    platform::PrefsStore::SetInt(keys::kLevelsCleared, 1);
    UseScreen(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
    Load(game::scenes::kMainMenu);
  }

  /// Looks over everything shown under `path` as a player would see it now.
  void ExpectUsable(const std::string& path) {
    SCOPED_TRACE(path);
    GameObject* root = platform::FindObject(path, true);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->activeInHierarchy());
    const Vec2 screen = platform::Screen::size();
    std::vector<std::pair<std::string, Rect>> buttons;
    std::vector<platform::Transform*> open{&root->transform()};
    while (!open.empty()) {
      platform::Transform* t = open.back();
      open.pop_back();
      GameObject& go = t->gameObject();
      if (!go.activeInHierarchy()) continue;
      for (platform::Transform* child : t->children()) open.push_back(child);
      auto* rect = go.GetComponent<platform::RectTransform>();
      if (!rect) continue;
      const Rect r = platform::WorldRectOf(go, screen);
      const bool listed = InScrolledList(*t);
      const std::string name = PathOf(*t);
      if (auto* text = go.GetComponent<platform::Text>();
          text && !text->text.empty() && !ShrinkingAway(*t)) {
        const Vec2 size = rect->RectSize(screen);
        const float letters = size.y > 0.0f ? text->fontSize * r.height / size.y : 0.0f;
        EXPECT_GE(letters, kSmallestLetters) << name << " \"" << text->text << "\" is too small";
        if (!listed) {
          EXPECT_TRUE(OnScreen(r, screen)) << name << " runs off the screen";
        }
      }
      if (PressedOrDragged(go)) {
        EXPECT_GE(std::min(r.width, r.height), kThumb) << name << " is too small to press";
        if (listed) continue;
        EXPECT_TRUE(OnScreen(r, screen))
            << name << " at " << r.x << "," << r.y << " " << r.width << " x " << r.height;
        for (const auto& [other, o] : buttons)
          EXPECT_FALSE(Overlap(r, o)) << name << " on " << other;
        buttons.emplace_back(name, r);
      }
    }
    EXPECT_FALSE(buttons.empty());
  }
};

TEST_P(MainMenuUprightTest, TheLandingAndTheCashPanel) {
  ExpectUsable("Canvas/LandingPanel");
  platform::FindObject("Canvas/CashPanel", true)->SetActive(true);
  Step();
  ExpectUsable("Canvas/CashPanel");
}

TEST_P(MainMenuUprightTest, TheSettings) {
  Click("Canvas/LandingPanel/Settings");
  ExpectUsable("Canvas/SettingPanel");
  // Too many rows for one page at a thumb's size: the player's own settings have a page of
  // their own, and Back turns back to the first before it leaves.
  EXPECT_FALSE(platform::FindObject("Canvas/SettingPanel/PlayerSettings", true)->activeSelf());
  Click("Canvas/SettingPanel/DrivingAndDisplay");
  EXPECT_FALSE(platform::FindObject("Canvas/SettingPanel/Music", true)->activeSelf());
  ExpectUsable("Canvas/SettingPanel");
  Click("Canvas/SettingPanel/Back");
  EXPECT_TRUE(platform::FindObject("Canvas/SettingPanel/Music", true)->activeInHierarchy());
  Click("Canvas/SettingPanel/Back");
  EXPECT_TRUE(platform::FindObject("Canvas/LandingPanel", true)->activeInHierarchy());
  EXPECT_FALSE(platform::FindObject("Canvas/SettingPanel", true)->activeInHierarchy());
  // Turned sideways, both halves stand side by side and the page button is gone.
  UseScreen(1280, 720);
  Click("Canvas/LandingPanel/Settings");
  EXPECT_TRUE(platform::FindObject("Canvas/SettingPanel/PlayerSettings", true)->activeSelf());
  EXPECT_TRUE(platform::FindObject("Canvas/SettingPanel/Music", true)->activeSelf());
  EXPECT_FALSE(platform::FindObject("Canvas/SettingPanel/DrivingAndDisplay", true)->activeSelf());
}

TEST_P(MainMenuUprightTest, TheModesTheShowroomAndTheLevelLists) {
  Click("Canvas/LandingPanel/Play");
  StepFor(4.0);  // the carousel's opening show
  ExpectUsable("Canvas/ModeSelectionPanel");
  Click("Canvas/ModeSelectionPanel/Cards/Career/Play");
  ExpectUsable("Canvas/BusSelectionPanel");
  // A bus the player has not bought: Buy stands where Select did.
  Click("Canvas/BusSelectionPanel/Next");
  StepFor(6.0);
  ExpectUsable("Canvas/BusSelectionPanel");
  Click("Canvas/BusSelectionPanel/Previous");
  StepFor(6.0);
  Click("Canvas/BusSelectionPanel/Select");
  ExpectUsable("Canvas/CareerLevels");
  // Its bar's handle is as long a share of the bar as the share of the list in view.
  {
    const Vec2 screen = platform::Screen::size();
    auto rectOf = [&](const char* path) {
      return platform::WorldRectOf(*platform::FindObject(path, true), screen);
    };
    const Rect view = rectOf("Canvas/CareerLevels/List");
    const Rect content = rectOf("Canvas/CareerLevels/List/Content");
    const Rect bar = rectOf("Canvas/CareerLevels/Scrollbar");
    const Rect handle = rectOf("Canvas/CareerLevels/Scrollbar/Handle");
    EXPECT_NEAR(handle.width / bar.width, view.width / content.width, 0.01);
  }
  Click("Canvas/CareerLevels/Back");
  Click("Canvas/BusSelectionPanel/Back");
  StepFor(4.0);
  Click("Canvas/ModeSelectionPanel/Right");
  StepFor(1.0);
  Click("Canvas/ModeSelectionPanel/Cards/DrivingSchool/Play");
  Click("Canvas/BusSelectionPanel/Select");
  ExpectUsable("Canvas/SchoolLevels");
}

TEST_P(MainMenuUprightTest, TheGarage) {
  Click("Canvas/LandingPanel/Play");
  StepFor(4.0);
  Click("Canvas/ModeSelectionPanel/Cards/Career/Play");
  Click("Canvas/BusSelectionPanel/Customise");
  StepFor(1.0);
  ExpectUsable("Canvas/Garage");
  Click("Canvas/Garage/Tabs/Content/Plate");
  ExpectUsable("Canvas/Garage");
}

INSTANTIATE_TEST_SUITE_P(Phones, MainMenuUprightTest,
                         testing::Values(Vec2{390, 844}, Vec2{360, 800}, Vec2{412, 915}),
                         [](const testing::TestParamInfo<Vec2>& phone) {
                           return std::to_string(static_cast<int>(phone.param.x)) + "x" +
                                  std::to_string(static_cast<int>(phone.param.y));
                         });

}  // namespace main_menu_upright
