#pragma once
// Never compiled: the include check's own test reads it as a vehicle/ file. Lines 4 to 7 may stay, 8 to 10 go the wrong way.
#include <vector>
#include "platform/core/platform.h"
#include "shell/prefs_keys.h"
#include "ui/object_pool.h"
#include "vehicle/light_controller.h"
#include "career/game_controller.h"
#if __has_include("drivingschool/ds_game_controller.h")
#include "platform/sdl/sdl_window.h"
#endif
