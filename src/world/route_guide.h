#pragma once
// Guidance to the next stop: the minimap's route line laid along the city's
// roads (the road graph the autopilot drives on) instead of straight through
// the buildings, the stop's marker on the map (held at the map's edge while
// the stop lies beyond it), and the next turn announced on the HUD with an
// arrow and the distance to the junction.
#include <string>
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/minimap/minimap_camera.h"
#include "platform/present/minimap/minimap_route.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_text.h"

namespace platform {
class RoadGraph;
}  // namespace platform

namespace game {

/// Keeps a MinimapRoute on the roads and shows the next turn and the stop marker.
class RouteGuide : public platform::Behaviour {
 public:
  /// The route is planned again this often, as the bus moves (game seconds).
  static constexpr float kReplanSeconds = 0.5f;
  /// A bend of the route sharper than this is a turn worth announcing.
  static constexpr float kTurnDegrees = 40.0f;
  /// Bends this close to the bus are behind the driver's decision already.
  static constexpr float kTurnPassedMetres = 4.0f;
  /// A last bend onto a stop this close is pulling in at the kerb, not a turn.
  static constexpr float kArrivalMetres = 10.0f;
  /// The marker stays this many pixels inside the edge of the map.
  static constexpr float kMarkerMargin = 12.0f;

  enum class TurnKind { Left, Right, Straight };
  struct Turn {
    TurnKind kind = TurnKind::Straight;
    /// Metres along the route to the junction, or to the stop when straight on.
    float metres = 0.0f;
  };

  /// The line drawn on the map; its start is the bus, its destination the stop.
  platform::Ref<platform::MinimapRoute> route;
  /// The graph to route on; null means RoadGraph::current.
  const platform::RoadGraph* graph = nullptr;
  /// The minimap camera (its orthographic size gives the map's scale).
  platform::Ref<platform::MinimapCamera> minimapCamera;
  /// The map picture and the stop's marker laid over it (a child of the map).
  platform::Ref<platform::RectTransform> map;
  platform::Ref<platform::RectTransform> stopMarker;
  /// The HUD's turn announcement: shown while a route is set.
  platform::Ref<platform::GameObject> turnPanel;
  platform::Ref<platform::Text> turnArrow;
  platform::Ref<platform::Text> turnDistance;

  void Update() override;

  /// The first turn along `points` (bus first, stop last).
  static Turn NextTurn(const std::vector<platform::Vec3>& points);
  /// Where `to` shows on a map centred on `from` with `forward` up, whose half
  /// height spans `halfSpanMetres`; held `margin` pixels inside a map of
  /// `halfSize` pixels. `onEdge` tells whether it was held.
  static platform::Vec2 MapPosition(const platform::Vec3& from, const platform::Vec3& forward,
                                    const platform::Vec3& to, float halfSpanMetres,
                                    platform::Vec2 halfSize, float margin, bool* onEdge = nullptr);
  /// "↰", "↱" or "↑".
  static std::string ArrowFor(TurnKind kind);
  /// "120 m", rounded to 10 m (to 50 m beyond 500 m).
  static std::string DistanceText(float metres);

  const Turn& nextTurn() const { return turn_; }
  bool markerOnEdge() const { return markerOnEdge_; }

 private:
  void Replan();
  void ShowTurn();
  void PlaceMarker();

  float sinceReplan_ = kReplanSeconds;
  platform::Vec3 plannedTo_{0.0f};
  Turn turn_;
  bool markerOnEdge_ = false;
};

}  // namespace game
