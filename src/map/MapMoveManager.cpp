#include "map/MapMoveManager.h"

#include "game/table/round/PickController.h"
#include "map/RadevoLevelMap.h"
#include "platform/anim/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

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
    touchEnd_ = pickController->onTouchEnd.Add([this] { OnTouchEnd(); });
  }
}

MapMoveAnalyticHandler::~MapMoveAnalyticHandler() { Destroy(); }

void MapMoveAnalyticHandler::OnPosition(float x) {
  if (_startX == kUnset) _startX = x;
  _endX = x;
}

void MapMoveAnalyticHandler::OnTouchEnd() {
  // A touch that never moved the map leaves both ends unset: no distance.
  _distance = (_startX == kUnset || _endX == kUnset) ? 0.0f : _endX - _startX;
  if (_distance != 0 && send_) send_(SwipeMapEvent(_distance));
  _startX = kUnset;
  _endX = kUnset;
  _distance = 0;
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
                               std::function<void(const Corvanta::Analytics::HACustomEvent&)> sendAnalytics,
                               float screenAspect)
    : _map(map),
      _mapCanvas(Platform::SceneObject::HandleOf(mapCanvas)),
      _mapScrollRect(Platform::SceneObject::HandleOf(scrollRect)),
      _gladeFocusConfig(gladeFocusConfig) {
  _analyticHandler = std::make_unique<MapMoveAnalyticHandler>(pickController, std::move(sendAnalytics));
  if (usePositionCorrection && screenAspect < 0.75f) {
    _positionCorrector = std::make_unique<MapCorrectorByCurvePath>();
    _positionCorrector->CorrectPosition();
  }
  if (scrollRect) moved_ = scrollRect->onValueChanged.Add([this](Platform::Vector2 p) { OnMove(p); });
}

MapMoveManager::~MapMoveManager() { Destroy(); }

void MapMoveManager::OnMove(Platform::Vector2 position) {
  if (_map) _map->UpdateGladesVisibility();
  if (_analyticHandler) _analyticHandler->OnPosition(position.x);
  if (_positionCorrector) _positionCorrector->CorrectPosition();
}

void MapMoveManager::Start() {
  if (auto* scroll = _mapScrollRect.get()) scroll->SetEnabled(true);
}

void MapMoveManager::Stop() {
  if (auto* scroll = _mapScrollRect.get()) {
    scroll->StopMovement();
    scroll->SetEnabled(false);
  }
}

bool MapMoveManager::CanDrag() const {
  const auto* scroll = _mapScrollRect.get();
  return scroll && scroll->enabled();
}

float MapMoveManager::FocusTargetX(float pointX) const {
  Platform::RectTransform* rect = _map ? _map->GetRectTransform() : nullptr;
  const Platform::ScrollRect* scroll = _mapScrollRect.get();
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
  Platform::RectTransform* rect = _map ? _map->GetRectTransform() : nullptr;
  if (!rect) return;
  const Platform::Vector2 target{FocusTargetX(glade->GetBounds().x), rect->anchoredPosition().y};
  if (auto* scroll = _mapScrollRect.get()) scroll->StopMovement();
  if (animated) {
    _tweenCallback = std::move(moveCallback);
    _tween.Kill();
    Platform::Handle<Platform::RectTransform> handle = Platform::SceneObject::HandleOf(rect);
    Platform::Handle<Platform::ScrollRect> scroll = _mapScrollRect;
    _tween = Platform::Tweens::AnchorPos(*rect, target, _gladeFocusConfig._duration);
    _tween.SetEase(_gladeFocusConfig._curve)
        .OnUpdate([this, scroll] {
          // The scroll view hears of the move as if it were dragged: visibility and swipes follow.
          if (auto* s = scroll.get()) OnMove(s->normalizedPosition());
        })
        .OnComplete([this] { OnMoveComplete(); });
  } else {
    rect->SetAnchoredPosition(target);
    if (moveCallback) moveCallback();
  }
  if (_positionCorrector) _positionCorrector->CorrectPosition();
  if (_map) _map->UpdateGladesVisibility();
}

void MapMoveManager::OnMoveComplete() {
  _tween = {};
  auto callback = std::move(_tweenCallback);
  _tweenCallback = nullptr;
  if (callback) callback();
}

void MapMoveManager::AlignRight() {
  if (auto* scroll = _mapScrollRect.get()) scroll->SetNormalizedPosition({1, 0.5f});
}

void MapMoveManager::AlignLeft() {
  if (auto* scroll = _mapScrollRect.get()) scroll->SetNormalizedPosition({0, 0.5f});
}

void MapMoveManager::Destroy() {
  _map = nullptr;
  if (_analyticHandler) _analyticHandler->Destroy();
  _analyticHandler.reset();
  if (moved_ != 0)
    if (auto* scroll = _mapScrollRect.get()) scroll->onValueChanged.Remove(moved_);
  moved_ = 0;
  _tween.Kill();
  _tween = {};
  _tweenCallback = nullptr;
}

}  // namespace Tillbrook::Game
