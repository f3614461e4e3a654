#pragma once
// How the level map moves: the player drags the strip of glades sideways inside its scroll view;
// code freezes or frees the drag, brings a glade into view (at once or with a tween), snaps the
// strip to either end, and keeps the glades' visibility current while it moves. Each swipe is
// reported to analytics as "swipeMap" with the distance the view moved.
#include <functional>
#include <limits>
#include <memory>
#include "map/BuildingRectDetector.h"

#include "data/DataItem.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "services/AnalyticsEvent.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace Tillbrook::Game {

class Glade;

namespace input {
class PickController;
}

// The map as its mover sees it.
class ILevelMap {
 public:
  virtual ~ILevelMap() = default;
  virtual Platform::RectTransform* GetRectTransform() const = 0;
  virtual Platform::RectTransform* GetParentRectTransform() const = 0;
  virtual void UpdateGladesVisibility() = 0;
};

class IMapPositionCorrector {
 public:
  virtual ~IMapPositionCorrector() = default;
  virtual void CorrectPosition() = 0;
};

// The corrector of wide screens: the map's path needs no correction here, so it moves nothing.
class MapCorrectorByCurvePath : public IMapPositionCorrector {
 public:
  void CorrectPosition() override {}
  void Destroy() {}
  Platform::Vector2 AdjustScreen() const { return {}; }
};

// The tween settings of an animated focus.
struct BaseTweenConfig {
  float duration_ = 0.6f;
  Platform::Ease curve_ = Platform::Ease::OutQuad;

  Platform::Ease animationCurve() const { return curve_; }
  float Duration() const { return duration_; }
  template <class V>
  void Fields(V& v) {
    v("_curve", curve_);
    v("_duration", duration_);
  }
  bool operator==(const BaseTweenConfig&) const = default;
};

class SwipeMapEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  static constexpr const char* kName = "swipeMap";
  explicit SwipeMapEvent(float distance);
};

class MapMoveAnalyticHandler {
 public:
  static constexpr float kUnset = std::numeric_limits<float>::lowest();

  // `send` is where the event goes (the analytics module's Send); none sends nothing.
  MapMoveAnalyticHandler(input::PickController* pickController,
                         std::function<void(const Corvanta::Analytics::HACustomEvent&)> send);
  ~MapMoveAnalyticHandler();
  MapMoveAnalyticHandler(const MapMoveAnalyticHandler&) = delete;
  MapMoveAnalyticHandler& operator=(const MapMoveAnalyticHandler&) = delete;

  // The scroll view's normalized x as the map moves.
  void OnPosition(float x);
  // The end of a touch: the swipe's distance is reported when the view moved.
  void OnTouchEnd();
  void Destroy();

  float startX() const { return startX_; }
  float endX() const { return endX_; }

 private:
  Platform::Handle<Platform::Component> pickController_;
  Platform::HandlerId touchEnd_ = 0;
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> send_;
  float distance_ = 0;
  float startX_ = kUnset;
  float endX_ = kUnset;
};

class MapMoveManager {
 public:
  // `screenAspect`: the screen's height over its width; below 0.75 the wide-screen corrector is
  // installed (when corrections are asked for).
  MapMoveManager(ILevelMap* map, Platform::Canvas* mapCanvas, Platform::ScrollRect* scrollRect,
                 input::PickController* pickController, bool usePositionCorrection, BaseTweenConfig gladeFocusConfig,
                 std::function<void(const Corvanta::Analytics::HACustomEvent&)> sendAnalytics, float screenAspect);
  ~MapMoveManager();
  MapMoveManager(const MapMoveManager&) = delete;
  MapMoveManager& operator=(const MapMoveManager&) = delete;

  // Lets the player drag the map, or freezes it.
  void Start();
  void Stop();
  bool CanDrag() const;
  // Moves the map so that the glade comes into view; nothing (and no callback) for no glade.
  void FocusOnGlade(Glade* glade, std::function<void()> moveCallback, bool animated);
  // The target x of the map's rectangle that brings a point of the map (its local x) into view.
  float FocusTargetX(float pointX) const;
  // Snap to the right or the left end.
  void AlignRight();
  void AlignLeft();
  void Destroy();

  bool IsFocusing() const { return tween_.IsActive(); }
  const BaseBuildingRectDetector& buildingRectDetector() const { return buildingRectDetector_; }
  IMapPositionCorrector* positionCorrector() const { return positionCorrector_.get(); }
  MapMoveAnalyticHandler* analyticHandler() const { return analyticHandler_.get(); }

 private:
  void OnMove(Platform::Vector2 position);
  void OnMoveComplete();

  ILevelMap* map_ = nullptr;
  // Kept for a focus on a level button; the glade focus does not shift.
  LevelMapBuildingRectDetector buildingRectDetector_{map_};
  Platform::Handle<Platform::Canvas> mapCanvas_;
  Platform::Handle<Platform::ScrollRect> mapScrollRect_;
  std::unique_ptr<IMapPositionCorrector> positionCorrector_;
  std::unique_ptr<MapMoveAnalyticHandler> analyticHandler_;
  Platform::Tween tween_;
  std::function<void()> tweenCallback_;
  BaseTweenConfig gladeFocusConfig_;
  Platform::HandlerId moved_ = 0;
};

}  // namespace Tillbrook::Game
