#pragma once
// Draws the UI model of the loaded scenes back to front: every element at the
// rectangle its RectTransform gives it, faded by its canvas groups, cut by the
// RectMask2Ds above it, controls tinted while pressed, hovered or locked.
//
// There are no picture files: an Image's sprite name chooses a drawn shape.
// "" is a plain rectangle; a name containing "circle", "knob" or "dot" a disc;
// "ring" a ring; "check" a check mark; a name naming a texture the game made
// (a material's or a render texture's) that picture; any other name a rounded
// rectangle. Filled images fill horizontally, vertically or radially (90, 180,
// 360 degrees) from their origin, clockwise or not. The image a MinimapRenderer
// names shows the minimap camera's picture with the player's arrow on top.
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_rect_transform.h"

namespace platform {
class Graphic;
class MinimapRenderer;
class Selectable;
}  // namespace platform

namespace platform::sdl {

class GpuResources;
class UiPainter;

/// The outline of a filled image: triangles (three points each) in screen pixels.
std::vector<Vec2> FillTriangles(const Rect& r, Image::FillMethod method, float amount, int origin,
                                bool clockwise);

class UiRenderer {
 public:
  void Draw(UiPainter& painter, GpuResources& resources, Vec2 screen);

 private:
  /// What the interface shows this frame, found in one walk over the scenes' objects.
  struct Found {
    std::vector<Graphic*> drawn;  ///< back to front, as UiDrawList gives them
    std::vector<MinimapRenderer*> maps;
    std::vector<Selectable*> controls;
  };
  void Collect(Found& found);

  // Whether a kind of component is a graphic, a minimap renderer or a control (bits 1, 2,
  // 4), worked out once: the city's thousands of parts are passed over with one look-up.
  std::unordered_map<std::type_index, unsigned> kinds_;
  std::vector<Graphic*> graphics_;  // this frame's graphics in walk order, kept for its room
  Found found_;
};

}  // namespace platform::sdl
