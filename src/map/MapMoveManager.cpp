/*
 * Moves the level map's strip inside its scroll view and reports the player's swipes. Changes of
 * the scroll view and updates of a focus tween both go through OnMove, which refreshes the glades'
 * visibility, hands the x to the swipe handler and runs the corrector. The handler gathers
 * positions until the touch ends, then sends at most one event. The scroll view, the tween and the
 * pick controller hold callbacks into these objects, so Destroy has to unhook them before the
 * objects go.
 */
#include "map/MapMoveManager.h"

#include "map/RadevoLevelMap.h"
#include "platform/anim/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "ui/framework/PickController.h"

namespace Tillbrook::Game {

SwipeMapEvent::SwipeMapEvent(float distance) : HACustomEvent(kName) {
  AddParams("distance", Corvanta::Analytics::AnalyticsValue(static_cast<double>(distance)));
}

// ---- the swipe report ----

MapMoveAnalyticHandler::MapMoveAnalyticHandler(input::PickController* pickController,
                                               std::function<void(const Corvanta::Analytics::HACustomEvent&)> send)
    : send_(std::move(send)) {
  if (pickController) {
    pickController_ = Platform::SceneObject::HandleOf<Platform::Component>(pickController);
    // The callback captures this, so the id is kept for Destroy to remove it; an id of 0 means
    // nothing is subscribed.
    touchEnd_ = pickController->onTouchEnd.Add([this] { OnTouchEnd(); });
  }
}

MapMoveAnalyticHandler::~MapMoveAnalyticHandler() { Destroy(); }

void MapMoveAnalyticHandler::OnPosition(float x) {
  // The first x after a reset is the start and later ones move the end: 0.20, 0.35, 0.50 give a
  // distance of 0.30.
  if (startX_ == kUnset) startX_ = x;
  endX_ = x;
}

void MapMoveAnalyticHandler::OnTouchEnd() {
  // A touch that never moved the map leaves both ends unset: no distance.
  distance_ = (startX_ == kUnset || endX_ == kUnset) ? 0.0f : endX_ - startX_;
  if (distance_ != 0 && send_) send_(SwipeMapEvent(distance_));
  // Reset even when nothing was sent, so that the next touch measures from its own first position.
  startX_ = kUnset;
  endX_ = kUnset;
  distance_ = 0;
}

void MapMoveAnalyticHandler::Destroy() {
  if (touchEnd_ != 0)
    if (auto* pick = dynamic_cast<input::PickController*>(pickController_.get())) pick->onTouchEnd.Remove(touchEnd_);
  touchEnd_ = 0;
  pickController_ = {};
}

// ---- the mover ----

MapMoveManager::MapMoveManager(ILevelMap* map, Platform::Canvas* mapCanvas, Platform::ScrollRect* scrollRect,
                               input::PickController* pickController, bool usePositionCorrection,
                               BaseTweenConfig gladeFocusConfig,
                               std::function<void(const Corvanta::Analytics::HACustomEvent&)> sendAnalytics, float screenAspect)
    : map_(map),
      mapCanvas_(Platform::SceneObject::HandleOf(mapCanvas)),
      mapScrollRect_(Platform::SceneObject::HandleOf(scrollRect)),
      gladeFocusConfig_(gladeFocusConfig) {
  analyticHandler_ = std::make_unique<MapMoveAnalyticHandler>(pickController, std::move(sendAnalytics));
  // A 1920 by 1080 screen has 0.5625 and gets the corrector; 1024 by 768 is exactly 0.75 and does
  // not.
  if (usePositionCorrection && screenAspect < 0.75f) {
    positionCorrector_ = std::make_unique<MapCorrectorByCurvePath>();
    positionCorrector_->CorrectPosition();
  }
  if (scrollRect) moved_ = scrollRect->onValueChanged.Add([this](Platform::Vector2 p) { OnMove(p); });
}

MapMoveManager::~MapMoveManager() { Destroy(); }

void MapMoveManager::OnMove(Platform::Vector2 position) {
  if (map_) map_->UpdateGladesVisibility();
  if (analyticHandler_) analyticHandler_->OnPosition(position.x);
  if (positionCorrector_) positionCorrector_->CorrectPosition();
}

void MapMoveManager::Start() {
  if (auto* scroll = mapScrollRect_.get()) scroll->SetEnabled(true);
}

void MapMoveManager::Stop() {
  if (auto* scroll = mapScrollRect_.get()) {
    scroll->StopMovement();
    scroll->SetEnabled(false);
  }
}

bool MapMoveManager::CanDrag() const {
  const auto* scroll = mapScrollRect_.get();
  return scroll && scroll->enabled();
}

// For a map 3000 wide in a view of 1000, a point at 1200 gives -700. A point at 300 would need
// -200 on the left and is held at 0; one at 2800 passes the limit of 2000 and is held at -2000. A
// map no wider than the view stays at 0.
float MapMoveManager::FocusTargetX(float pointX) const {
  Platform::RectTransform* rect = map_ ? map_->GetRectTransform() : nullptr;
  const Platform::ScrollRect* scroll = mapScrollRect_.get();
  if (!rect || !scroll) return 0;
  const float viewWidth = scroll->ViewBounds().width;
  // The point half a view to the left of the glade becomes the left edge: the glade is centred,
  // except near the ends, where the map stops at its edge.
  const float local = pointX - viewWidth * 0.5f;
  const float limit = rect->rect().width - viewWidth;
  if (local < 0 || limit <= 0) return 0;
  if (local >= limit) return -limit;
  return -local;
}

void MapMoveManager::FocusOnGlade(Glade* glade, std::function<void()> moveCallback, bool animated) {
  if (!glade) return;
  Platform::RectTransform* rect = map_ ? map_->GetRectTransform() : nullptr;
  if (!rect) return;
  const Platform::Vector2 target{FocusTargetX(glade->GetBounds().x), rect->anchoredPosition().y};
  if (auto* scroll = mapScrollRect_.get()) scroll->StopMovement();
  if (animated) {
    // A focus that starts while another runs replaces its callback, so the earlier one is never
    // called.
    tweenCallback_ = std::move(moveCallback);
    tween_.Kill();
    Platform::Handle<Platform::RectTransform> handle = Platform::SceneObject::HandleOf(rect);
    Platform::Handle<Platform::ScrollRect> scroll = mapScrollRect_;
    tween_ = Platform::Tweens::AnchorPos(*rect, target, gladeFocusConfig_.duration_);
    tween_.SetEase(gladeFocusConfig_.curve_)
        .OnUpdate([this, scroll] {
          // The scroll view hears of the move as if it were dragged: visibility and swipes follow.
          if (auto* s = scroll.get()) OnMove(s->normalizedPosition());
        })
        .OnComplete([this] { OnMoveComplete(); });
  } else {
    rect->SetAnchoredPosition(target);
    if (moveCallback) moveCallback();
  }
  if (positionCorrector_) positionCorrector_->CorrectPosition();
  if (map_) map_->UpdateGladesVisibility();
}

void MapMoveManager::OnMoveComplete() {
  // Both members are emptied before the call, so a callback that starts another focus keeps the
  // new tween and callback.
  tween_ = {};
  auto callback = std::move(tweenCallback_);
  tweenCallback_ = nullptr;
  if (callback) callback();
}

void MapMoveManager::AlignRight() {
  if (auto* scroll = mapScrollRect_.get()) scroll->SetNormalizedPosition({1, 0.5f});
}

void MapMoveManager::AlignLeft() {
  if (auto* scroll = mapScrollRect_.get()) scroll->SetNormalizedPosition({0, 0.5f});
}

void MapMoveManager::Destroy() {
  // Without a map FocusOnGlade returns early. The tween's callbacks capture this, so it is killed
  // below and its waiting callback is dropped uncalled. The destructor comes here again, which the
  // cleared members allow.
  map_ = nullptr;
  if (analyticHandler_) analyticHandler_->Destroy();
  analyticHandler_.reset();
  if (moved_ != 0)
    if (auto* scroll = mapScrollRect_.get()) scroll->onValueChanged.Remove(moved_);
  moved_ = 0;
  tween_.Kill();
  tween_ = {};
  tweenCallback_ = nullptr;
}

}  // namespace Tillbrook::Game
