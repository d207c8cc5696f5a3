#pragma once
// Stands for a file of the presentation core that reaches up into its UI room:
// the include check must refuse it (see the layers tests in tests/CMakeLists.txt).
#include <vector>

#include "platform/core/math.h"
#include "platform/present/ui/ui_button.h"
