#pragma once
// Clips the elements below to this element's rectangle: renderers cut them
// off there, and pointer hits outside it do not reach them (scroll views).
#include "platform/core/component.h"

namespace platform {

class RectMask2D : public Behaviour {};

}  // namespace platform
