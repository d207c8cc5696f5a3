#pragma once
// What the UI draws and what a pointer hits. Draw order is the renderer's and
// the pointer's alike: root canvases in ascending sortingOrder (ties in
// creation order), and inside a canvas the hierarchy order, parents before
// children, so later elements lie on top.
#include <vector>

#include "platform/core/math.h"

namespace platform {

class GameObject;
class Graphic;
class Selectable;

/// Every live graphic under an enabled root canvas, back to front.
std::vector<Graphic*> UiDrawList();
/// `graphics`, given in the scenes' walk order, back to front: those active and enabled under
/// an enabled root canvas, grouped by that canvas. UiDrawList's order for any walk that
/// gathers the graphics itself.
std::vector<Graphic*> InDrawOrder(const std::vector<Graphic*>& graphics);

/// The topmost graphic under `screenPoint` (pixels, origin top left) that
/// takes hits: a raycast target, active and enabled, under no canvas group
/// that lets hits through or is faded out to 0, and inside every RectMask2D above it.
Graphic* FindHit(Vec2 screenPoint, Vec2 screenSize);

/// The control a hit on `object` goes to: the nearest live Selectable on it or
/// above it (a press on a button's label presses the button).
Selectable* FindControlFor(const GameObject& object);

}  // namespace platform
