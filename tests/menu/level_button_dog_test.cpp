/*
 * Checks that level buttons of two kinds lock and highlight themselves from the cleared count of
 * their own list. Each row stores both counts, builds one button that reads them as it wakes, and
 * removes it before the next row.
 */
#include "menu/level_button_dog.h"

#include <gtest/gtest.h>

#include <string>

#include "menu/level_button_parking.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"

using namespace platform;
namespace prefs_keys = game::prefs_keys;

namespace {

class LevelButtonDogTest : public testing_support::EngineTest {
 protected:
  // The type parameter lets both kinds share one setup. The highlight starts hidden, so a shown
  // one was switched on by the button.
  template <class B>
  B* Button(int levelIndex) {
    engine().BeginBuild();
    GameObject* go = Create("Level" + std::to_string(levelIndex));
    auto* button = go->AddComponent<B>();
    button->levelIndex = levelIndex;
    button->text = Create("Text", &go->transform())->AddComponent<Text>();
    button->lockObj = Create("Lock", &go->transform());
    GameObject* hover = Create("Hover", &go->transform());
    hover->SetActive(false);
    button->HoverImage = hover;
    engine().EndBuild();
    return button;
  }
};

TEST_F(LevelButtonDogTest, EachListLocksAndHighlightsByItsOwnProgress) {
  // A level is locked while the count is below its index and highlighted when the two are equal:
  // with one cleared, level 1 is highlighted and level 2 locked. The other list's count is set to
  // a value that would give a different answer if it were read by mistake.
  const struct {
    const char* what;
    bool parking;
    int dog, parkingCleared;
    int levelIndex;
    bool locked, highlighted;
  } cases[] = {
      {"dog level 1, nothing cleared", false, 0, 5, 1, true, false},
      {"dog level 1, one cleared", false, 1, 0, 1, false, true},
      {"dog level 2, one cleared", false, 1, 0, 2, true, false},
      {"dog level 3, five cleared", false, 5, 0, 3, false, false},
      {"parking level 2, two cleared", true, 0, 2, 2, false, true},
      {"parking level 1, none of its own", true, 9, 0, 1, true, false},
  };
  for (const auto& c : cases) {
    PrefsStore::SetInt(prefs_keys::kLevelsClearedDog, c.dog);
    PrefsStore::SetInt(prefs_keys::kLevelsClearedParking, c.parkingCleared);
    game::LevelButtonDog* button = c.parking ? Button<game::LevelButtonParking>(c.levelIndex)
                                             : Button<game::LevelButtonDog>(c.levelIndex);
    EXPECT_EQ(button->text->text, std::to_string(c.levelIndex)) << c.what;
    EXPECT_EQ(button->lockObj->activeSelf(), c.locked) << c.what;
    EXPECT_EQ(button->HoverImage->activeSelf(), c.highlighted) << c.what;
    DestroyImmediate(&button->gameObject());
  }
}

}  // namespace
