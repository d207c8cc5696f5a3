#pragma once
// The parking list's level button: a dog-list button kept under its own progress key.
#include <string>

#include "menu/level_button_dog.h"

namespace game {

class LevelButtonParking : public LevelButtonDog {
 protected:
  [[nodiscard]] std::string ProgressKey() const override;
};

}  // namespace game
