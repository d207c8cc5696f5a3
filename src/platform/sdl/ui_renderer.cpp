/*
 * Walks the live scene once per frame and turns each UI graphic into calls on the painter, back to
 * front. Collect gathers graphics, minimaps and controls; Draw indexes the last two by the graphic
 * they affect, then works out rectangle, clip, tint and scale for each element and picks a way to
 * draw it by its type. Sprite names become a Brush, which both whole and partly filled images use.
 * Nothing reaches the GPU until the painter flushes, so the caller has to begin and end the
 * painter's frame around Draw.
 */
#include "platform/sdl/ui_renderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/present/minimap/minimap_renderer.h"
#include "platform/present/ui/ui_canvas.h"
#include "platform/present/ui/ui_event_system.h"
#include "platform/present/ui/ui_graphic.h"
#include "platform/present/ui/ui_input_field.h"
#include "platform/present/ui/ui_raw_image.h"
#include "platform/present/ui/ui_raycaster.h"
#include "platform/present/ui/ui_rect_mask.h"
#include "platform/present/ui/ui_selectable.h"
#include "platform/present/ui/ui_text.h"
#include "platform/sdl/gpu_resources.h"
#include "platform/sdl/ui_painter.h"

namespace platform::sdl {
namespace {

/// A point along a ray from `pivot` at `degrees` (y up) where it leaves the box [0,size].
Vec2 RayToEdge(Vec2 pivot, float degrees, Vec2 size) {
  float a = glm::radians(degrees);
  Vec2 d{std::cos(a), std::sin(a)};
  float t = std::numeric_limits<float>::max();
  // For each axis, t is the distance to the side the ray heads for, and the smaller one is reached
  // first. From (0, 0) at 45 degrees in a 100 by 40 box the distances are about 141 and 57, so the
  // ray ends at (40, 40). The threshold matters at 90 degrees, where the cosine comes out as a
  // tiny non-zero number: dividing by it would give zero from the left edge and collapse the ray.
  if (std::fabs(d.x) > 1e-6f) t = std::min(t, ((d.x > 0.0f ? size.x : 0.0f) - pivot.x) / d.x);
  if (std::fabs(d.y) > 1e-6f) t = std::min(t, ((d.y > 0.0f ? size.y : 0.0f) - pivot.y) / d.y);
  // A negative distance means the pivot lies beyond the side the ray heads for; the ray then stays
  // at the pivot.
  if (t == std::numeric_limits<float>::max() || t < 0.0f) t = 0.0f;
  return pivot + d * t;
}

// Rectangles that do not overlap give a width or height of zero, never a negative one, and Draw
// skips elements with such a clip.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x);
  float y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width);
  float y1 = std::min(a.y + a.height, b.y + b.height);
  return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Starts at the parent, so a mask cuts what is below it and not a graphic on its own object. No
// value means no limit, which differs from an empty rectangle, where nothing may show.
std::optional<Rect> ClipOf(const GameObject& go, Vec2 screen) {
  std::optional<Rect> clip;
  for (Transform* t = go.transform().parent(); t; t = t->parent()) {
    auto* mask = t->gameObject().GetComponent<RectMask2D>();
    if (!mask || !mask->enabled()) continue;
    Rect r = WorldRectOf(t->gameObject(), screen);
    clip = clip ? Intersect(*clip, r) : r;
  }
  return clip;
}

std::string Lower(const std::string& s) {
  std::string out = s;
  // tolower is undefined for negative values, which a plain char can hold, hence the cast through
  // unsigned char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

/// How an image's sprite is drawn.
struct Brush {
  // A Picture with texture 0 is a plain rectangle; Draw puts the white texture in its place.
  enum class Kind { Picture, Shape, Check } kind = Kind::Picture;
  GLuint texture = 0;
  float radius = 0.0f;
  float ring = 0.0f;
};

// An existing texture of that name wins over the words in it. Among the words "ring" is tried
// first, so "circle_ring" gives a ring. On a 100 by 40 rectangle, half is 20 and the ring is 20 *
// 0.22 = 4.4 pixels wide.
Brush BrushFor(const std::string& sprite, const Rect& r, float scale, GpuResources& resources) {
  Brush b;
  if (sprite.empty()) return b;
  if (GLuint tex = resources.TextureNamed(sprite)) {
    b.texture = tex;
    return b;
  }
  std::string name = Lower(sprite);
  float half = std::min(r.width, r.height) * 0.5f;
  b.kind = Brush::Kind::Shape;
  if (name.find("ring") != std::string::npos) {
    b.radius = half;
    b.ring = std::max(2.0f, half * 0.22f);
  } else if (name.find("circle") != std::string::npos || name.find("knob") != std::string::npos ||
             name.find("dot") != std::string::npos) {
    b.radius = half;
  } else if (name.find("check") != std::string::npos) {
    b.kind = Brush::Kind::Check;
  } else {
    // The default corner grows with the interface scale but stops at half the shorter side.
    b.radius = std::min(half, 10.0f * scale);
  }
  return b;
}

// Gives a point of a partly filled image the values it would have in the whole one, so the fill
// uncovers a piece of the picture or shape instead of squeezing all of it in.
UiVertex BrushVertex(const Brush& b, Vec2 p, const Rect& r, const Color& c) {
  if (b.kind == Brush::Kind::Shape) {
    UiVertex v = UiPainter::Vertex(p, p - r.center(), c, UiPainter::kModeShape);
    v.shape[0] = r.width * 0.5f;
    v.shape[1] = r.height * 0.5f;
    v.shape[2] = b.radius;
    v.shape[3] = b.ring;
    return v;
  }
  // v runs upward while y runs down, so the top edge gets 1 and the bottom edge 0. The small
  // minimum avoids dividing by zero.
  Vec2 uv{(p.x - r.x) / std::max(1e-3f, r.width), 1.0f - (p.y - r.y) / std::max(1e-3f, r.height)};
  return UiPainter::Vertex(p, uv, c, UiPainter::kModePicture);
}

// Two round-ended bars meet near the bottom. With s = 100 the short one ends about (-4, 23) from
// the centre and the long one starts about (-10, 22); a thickness of 14 closes the gap.
void DrawCheck(UiPainter& painter, const Rect& r, const Color& c) {
  float s = std::min(r.width, r.height);
  Vec2 m = r.center();
  float thick = std::max(2.0f, s * 0.14f);
  painter.RotatedShape(m + Vec2{-s * 0.17f, s * 0.1f}, Vec2{s * 0.38f, thick}, 45.0f, c,
                       thick * 0.5f);
  painter.RotatedShape(m + Vec2{s * 0.1f, -s * 0.02f}, Vec2{s * 0.62f, thick}, -50.0f, c,
                       thick * 0.5f);
}

// The order decides: a locked control looks locked even under the mouse, and a pressed one does
// not take the hover tint. A graphic without a control stays untinted.
Color Tint(const Selectable* s, const Rect& r) {
  if (!s) return Color::white();
  if (!s->IsInteractable()) return Color{0.78f, 0.78f, 0.78f, 0.5f};
  if (s->isPressed()) return Color{0.78f, 0.78f, 0.78f, 1.0f};
  if (r.Contains(Input::mousePosition)) return Color{0.96f, 0.96f, 0.96f, 1.0f};
  return Color::white();
}

// Compares the height on screen with the RectTransform's own height, so 100 pixels for a height of
// 50 gives 2. The canvas factor serves elements with no RectTransform or almost no height.
float ScaleOf(const GameObject& go, const Rect& r, Vec2 screen) {
  Canvas* canvas = Canvas::RootCanvasOf(go);
  float factor = canvas ? canvas->ScaleFactorFor(screen) : 1.0f;
  if (auto* rt = go.GetComponent<RectTransform>()) {
    Vec2 size = rt->RectSize(screen);
    if (size.y > 1e-3f) return r.height / size.y;
  }
  return factor;
}

void DrawText(UiPainter& painter, const Text& text, const Rect& r, float scale, const Color& c,
              bool caret) {
  bool italic =
      text.fontStyle == Text::FontStyle::Italic || text.fontStyle == Text::FontStyle::BoldAndItalic;
  Vec2 anchor = AnchorFraction(text.alignment);
  TextPlacement place{anchor.x, anchor.y, true, italic};
  float size = static_cast<float>(text.fontSize) * scale;
  if (text.resizeTextForBestFit) {
    // The largest whole size between the limits whose text fits the rectangle.
    int lo = std::min(text.resizeTextMinSize, text.resizeTextMaxSize);
    int hi = std::max(text.resizeTextMinSize, text.resizeTextMaxSize);
    FontAtlas& atlas = FontAtlas::Default();
    // Lays the text out with the same wrap width and spacing that Text will use, so what is
    // measured is what gets drawn. Half a pixel of slack absorbs rounding.
    auto fits = [&](int points) {
      TextStyle style{static_cast<float>(points) * scale, text.bold(), italic, r.width,
                      text.lineSpacing};
      TextLayout l = atlas.Layout(text.text, style);
      return l.size.y <= r.height + 0.5f && l.size.x <= r.width + 0.5f;
    };
    // A binary search that counts on larger sizes taking more room. Between 10 and 40 it tries 25
    // first, then 33 if that fits or 17 if not. When nothing fits, the lower limit stays.
    int best = lo;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      if (fits(mid)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = static_cast<float>(best) * scale;
  }
  TextMetrics m = painter.Text(text.text, r, size, text.bold(), c, place, text.lineSpacing);
  // Blinks by the fraction of the time: 3.2 shows the caret and 3.7 hides it.
  if (caret && std::fmod(Time::unscaledTime, 1.0) < 0.55) {
    float h = m.lineHeight > 0.0f ? m.lineHeight : size;
    // The caret keeps an alpha of at least 0.8, so it stays visible in faint text.
    painter.Fill(
        Rect{m.caretTop.x + 1.0f, m.caretTop.y + h * 0.1f, std::max(1.0f, scale * 1.5f), h * 0.8f},
        c.WithAlpha(std::max(c.a, 0.8f)));
  }
}

}  // namespace

std::vector<Vec2> FillTriangles(const Rect& r, Image::FillMethod method, float amount, int origin,
                                bool clockwise) {
  std::vector<Vec2> out;
  // An amount outside 0 to 1 is cut to it. Nothing to fill gives an empty list, which Draw takes
  // as a reason to skip the image.
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return out;
  Vec2 size{r.width, r.height};
  // Worked out in y-up box space, handed back in screen pixels (y down).
  auto toScreen = [&](Vec2 p) { return Vec2{r.x + p.x, r.y + r.height - p.y}; };
  auto box = [&](Vec2 lo, Vec2 hi) {
    Vec2 a = toScreen(lo), b = toScreen({hi.x, lo.y}), c = toScreen(hi), d = toScreen({lo.x, hi.y});
    for (const auto& corner : {a, b, c, a, c, d}) out.push_back(corner);
  };
  switch (method) {
    case Image::FillMethod::Horizontal:
      // Origin 1 fills from the right; any other value fills from the left. At 0.25 of a width of
      // 200, origin 1 covers 150 to 200.
      if (origin == 1)
        box({size.x * (1.0f - amount), 0.0f}, size);
      else
        box({0.0f, 0.0f}, {size.x * amount, size.y});
      return out;
    case Image::FillMethod::Vertical:
      // In y-up space, origin 1 fills from the top and any other value from the bottom.
      if (origin == 1)
        box({0.0f, size.y * (1.0f - amount)}, size);
      else
        box({0.0f, 0.0f}, {size.x, size.y * amount});
      return out;
    default:
      break;
  }
  Vec2 pivot{0.0f};
  float start = 0.0f;
  float sweep = 0.0f;
  // The remainder of a negative number is negative in C++, so 4 is added before the second one: -1
  // becomes 3, a valid index.
  int o = ((origin % 4) + 4) % 4;
  if (method == Image::FillMethod::Radial360) {
    pivot = size * 0.5f;
    // Origins 0 to 3 start at the bottom, right, top and left. Angles are y up, so -90 points
    // down.
    const float starts[] = {-90.0f, 0.0f, 90.0f, 180.0f};
    start = starts[o];
    sweep = 360.0f;
  } else if (method == Image::FillMethod::Radial180) {
    // The pivot is the middle of the bottom, left, top or right side. The start angle lies along
    // that side, so half a turn sweeps the whole box: from the bottom, clockwise runs from 180
    // through 90 to 0.
    const Vec2 pivots[] = {{size.x * 0.5f, 0.0f},
                           {0.0f, size.y * 0.5f},
                           {size.x * 0.5f, size.y},
                           {size.x, size.y * 0.5f}};
    const float cw[] = {180.0f, 90.0f, 0.0f, -90.0f};
    const float ccw[] = {0.0f, -90.0f, 180.0f, 90.0f};
    pivot = pivots[o];
    start = clockwise ? cw[o] : ccw[o];
    sweep = 180.0f;
  } else {
    // The pivot is the bottom left, top left, top right or bottom right corner. The start angle
    // follows one of the two sides meeting there, and a quarter turn ends on the other.
    const Vec2 pivots[] = {{0.0f, 0.0f}, {0.0f, size.y}, size, {size.x, 0.0f}};
    const float cw[] = {90.0f, 0.0f, -90.0f, 180.0f};
    const float ccw[] = {0.0f, -90.0f, 180.0f, 90.0f};
    pivot = pivots[o];
    start = clockwise ? cw[o] : ccw[o];
    sweep = 90.0f;
  }
  // Angles grow counter-clockwise in y-up space, so a clockwise fill has a negative sweep.
  float total = sweep * amount * (clockwise ? -1.0f : 1.0f);
  // No step is wider than 2 degrees: a sweep of 90 takes 45. A box corner between two rays is
  // bridged by a straight line, so narrow steps keep the cut small.
  int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(total) / 2.0f)));
  Vec2 previous = RayToEdge(pivot, start, size);
  for (int i = 1; i <= steps; ++i) {
    Vec2 next =
        RayToEdge(pivot, start + total * static_cast<float>(i) / static_cast<float>(steps), size);
    for (const auto& corner : {toScreen(pivot), toScreen(previous), toScreen(next)})
      out.push_back(corner);
    previous = next;
  }
  return out;
}

// The same lists as UiDrawList and FindObjectsOfType give, from one walk instead of three
// (the walk and its casts were most of the interface's time on the main thread).
void UiRenderer::Collect(Found& found) {
  // Clearing keeps the vectors' memory, so a steady interface needs no new allocation for them
  // each frame.
  found.maps.clear();
  found.controls.clear();
  graphics_.clear();
  for (GameObject* go : AllGameObjects(false)) {
    for (const auto& owned : go->components()) {
      Component* c = owned.get();
      if (!c->alive()) continue;
      // typeid on the dereferenced pointer gives the object's actual class, so the three test
      // casts run once per class. The bits are independent, and one class may land in several
      // lists.
      auto [it, fresh] = kinds_.try_emplace(std::type_index(typeid(*c)), 0u);
      if (fresh) {
        it->second = (dynamic_cast<Graphic*>(c) ? 1u : 0u) |
                     (dynamic_cast<MinimapRenderer*>(c) ? 2u : 0u) |
                     (dynamic_cast<Selectable*>(c) ? 4u : 0u);
      }
      if (it->second & 1u) graphics_.push_back(dynamic_cast<Graphic*>(c));
      if (it->second & 2u) found.maps.push_back(dynamic_cast<MinimapRenderer*>(c));
      if (it->second & 4u) found.controls.push_back(dynamic_cast<Selectable*>(c));
    }
  }
  found.drawn = InDrawOrder(graphics_);
}

// The pointers gathered here are good for this call only; the next Collect replaces them.
void UiRenderer::Draw(UiPainter& painter, GpuResources& resources, Vec2 screen) {
  Collect(found_);
  const std::vector<Graphic*>& drawn = found_.drawn;
  if (drawn.empty()) return;
  std::unordered_map<const GameObject*, MinimapRenderer*> maps;
  // Keyed by the object that shows the map. If two renderers name the same one, the later in the
  // walk wins.
  for (MinimapRenderer* m : found_.maps) {
    if (!m->visible() || !m->texture()) continue;
    if (GameObject* target = FindObject(m->targetImage)) maps[target] = m;
  }
  std::unordered_map<const Graphic*, const Selectable*> owners;
  for (Selectable* s : found_.controls) {
    // A control tints its target graphic, or a graphic on its own object when it has no target.
    Graphic* g = s->targetGraphic.get();
    if (!g) g = s->GetComponent<Graphic>();
    if (g) owners[g] = s;
  }
  InputField* focused = UiEventSystem::Get().focused();

  for (Graphic* g : drawn) {
    const GameObject& go = g->gameObject();
    Rect r = WorldRectOf(go, screen);
    std::optional<Rect> clip = ClipOf(go, screen);
    // Skipping before SetClip avoids a flush for something that cannot show.
    if (clip && (clip->width <= 0.0f || clip->height <= 0.0f)) continue;
    painter.SetClip(clip);
    auto owner = owners.find(g);
    // Colours multiply, so a locked control at alpha 0.8 is drawn at 0.8 * 0.5 = 0.4.
    Color c = g->color.WithAlpha(g->EffectiveAlpha()) *
              Tint(owner == owners.end() ? nullptr : owner->second, r);
    if (c.a <= 0.0f) continue;
    float scale = ScaleOf(go, r, screen);

    if (auto* text = dynamic_cast<Text*>(g)) {
      bool caret = focused && focused->textComponent.get() == text;
      DrawText(painter, *text, r, scale, c, caret);
      continue;
    }
    // Checked before the image types, so the minimap picture replaces whatever the graphic would
    // draw itself.
    auto map = maps.find(&go);
    if (map != maps.end()) {
      auto* image = dynamic_cast<Image*>(g);
      Brush b = BrushFor(image ? image->sprite : "", r, scale, resources);
      GLuint tex = resources.Texture(map->second->texture());
      // The sprite only lends its radius here: a disc sprite gives a round map, an empty name a
      // square-cornered one.
      painter.MaskedPicture(r, tex, c, b.kind == Brush::Kind::Shape ? b.radius : 0.0f);
      if (map->second->showPlayerIcon) {
        // On a map 200 pixels across s is 12: the tip sits 15.6 above the centre, the base 12
        // below it and 24 wide.
        float s = std::min(r.width, r.height) * 0.06f;
        Vec2 m = r.center();
        Color arrow{1.0f, 0.85f, 0.2f, c.a};
        painter.Triangles({UiPainter::Vertex({m.x, m.y - s * 1.3f}, {0, 0}, arrow, 0.0f),
                           UiPainter::Vertex({m.x + s, m.y + s}, {0, 0}, arrow, 0.0f),
                           UiPainter::Vertex({m.x - s, m.y + s}, {0, 0}, arrow, 0.0f)},
                          0);
      }
      continue;
    }
    if (auto* raw = dynamic_cast<RawImage*>(g)) {
      GLuint tex = resources.TextureNamed(raw->texture);
      Vec4 uv = raw->uvRect;
      // uvRect holds a corner and a size, while Picture wants two corners. An unknown texture name
      // leaves a plain coloured rectangle.
      painter.Picture(r, tex ? tex : resources.white(), {uv.x, uv.y}, {uv.x + uv.z, uv.y + uv.w},
                      c);
      continue;
    }
    auto* image = dynamic_cast<Image*>(g);
    // A graphic of no type handled above still shows, as a flat rectangle in its colour.
    if (!image) {
      painter.Fill(r, c);
      continue;
    }
    Brush b = BrushFor(image->sprite, r, scale, resources);
    if (image->type == Image::Type::Filled) {
      std::vector<Vec2> tris = FillTriangles(r, image->fillMethod, image->fillAmount,
                                             image->fillOrigin, image->fillClockwise);
      if (tris.empty()) continue;
      std::vector<UiVertex> vertices;
      vertices.reserve(tris.size());
      for (Vec2 p : tris) vertices.push_back(BrushVertex(b, p, r, c));
      // Shape vertices carry offsets instead of texture coordinates, so they go with the white
      // texture and can share a batch with fills.
      painter.Triangles(vertices, b.kind == Brush::Kind::Picture
                                      ? (b.texture ? b.texture : resources.white())
                                      : resources.white());
      continue;
    }
    switch (b.kind) {
      case Brush::Kind::Picture:
        painter.Picture(r, b.texture ? b.texture : resources.white(), {0, 0}, {1, 1}, c);
        break;
      case Brush::Kind::Shape:
        painter.Shape(r, c, b.radius, b.ring);
        break;
      case Brush::Kind::Check:
        DrawCheck(painter, r, c);
        break;
    }
  }
  // Lifts the last element's clip so that later drawing with the same painter is not cut by it.
  painter.SetClip(std::nullopt);
}

}  // namespace platform::sdl
