#pragma once
// Stands for a file of the presentation UI room using the core below it and
// headers outside every library: the include check must let it pass.
#include <vector>

#include "platform/core/math.h"
#include "platform/present/color.h"
#include "stb_image.h"
