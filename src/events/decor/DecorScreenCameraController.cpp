/*
 * Turns touches, wheel notches and timed flights into one clamped position and scale for the
 * garden picture. Step drives it: it stores the frame's seconds, advances a running flight, then
 * handles a gesture. Pinch and drag ease towards a target by a share of the frame's time, while
 * the wheel applies its whole change at once. Changes to scale or position end in a clamp, so the
 * scale limit must be applied before the position limit that depends on it.
 */
#include "events/decor/DecorScreenCameraController.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tillbrook::Game {
namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The flights' easing: slow out of the start, slow into the end.
float DecorScreenCameraControllerEase(float t) { return t * t * (3 - 2 * t); }

Platform::Vector3 DecorScreenCameraControllerLerp(Platform::Vector3 a, Platform::Vector3 b, float t) { return a + (b - a) * t; }

}  // namespace

void DecorScreenCameraController::SetScreen(float width, float height) {
  screenW_ = std::max(0.0f, width);
  screenH_ = std::max(0.0f, height);
  ClampMove();
}

void DecorScreenCameraController::SetBackground(float width, float height) {
  backgroundW_ = std::max(0.0f, width);
  backgroundH_ = std::max(0.0f, height);
  ClampMove();
}

// Taken as given, without clamping. With the sizes still zero, the next clamp would pull the
// position to the centre, while the starting position stays as it was.
void DecorScreenCameraController::Start(Platform::Vector3 localPosition) {
  startingPos_ = localPosition;
  position_ = localPosition;
}

// Depends on the seconds stored by the last Step. At moveSpeed 10 and 1/60 s the share is 1/6 of
// the remaining way; the cap at 1 keeps a long frame from overshooting.
float DecorScreenCameraController::FrameShare(float speed) const { return Clamp01(speed * frameSeconds_); }

void DecorScreenCameraController::Zoom(float zoomDelta) {
  scale_ += zoomDelta * FrameShare(zoomSpeed);
  ClampZoom();
}

void DecorScreenCameraController::ClampZoom() {
  if (scale_ < 1) scale_ = 1;
  if (scale_ > maxZoomIn) scale_ = maxZoomIn;
}

void DecorScreenCameraController::ZoomTo(Platform::Vector3 target, float zoomDelta) {
  Zoom(zoomDelta);
  if (zoomDelta < 0) {
    Move(startingPos_);
    return;
  }
  // The target has its origin at the lower left, the position at the centre. On a 1000 px wide
  // screen, x 700 at scale 1.5 aims the garden 300 px further left.
  const Platform::Vector3 centre{screenW_ / 2, screenH_ / 2, 0};
  const Platform::Vector3 toward = (target - centre) * scale_;
  Move({position_.x - toward.x, position_.y - toward.y, position_.z - target.z * scale_});
}

void DecorScreenCameraController::Move(Platform::Vector3 target) {
  position_ = position_ + (target - position_) * FrameShare(moveSpeed);
  ClampMove();
}

Platform::Vector2 DecorScreenCameraController::HalfRange() const {
  // A picture no larger than the screen has no room to move: it stays centred.
  return {std::max(0.0f, backgroundW_ / 2 * scale_ - screenW_ / 2), std::max(0.0f, backgroundH_ / 2 * scale_ - screenH_ / 2)};
}

void DecorScreenCameraController::ClampMove() {
  const Platform::Vector2 half = HalfRange();
  position_ = {std::clamp(position_.x, -half.x, half.x), std::clamp(position_.y, -half.y, half.y), 0};
}

void DecorScreenCameraController::TweenZoomIn(bool isBack, Platform::Vector3 target, std::function<void()> callback) {
  Flight f;
  f.active = true;
  f.fromScale = scale_;
  f.from = position_;
  if (isBack) {
    f.toScale = 1;
    f.to = startingPos_;
  } else {
    f.toScale = maxZoomIn;
    // A garden point p is drawn at position + p * scale, so it is centred when the position is -p
    // * scale: x 300 at scale 2 needs -600. Near an edge the clamp stops the flight short of that.
    f.to = target * -maxZoomIn;
  }
  f.done = std::move(callback);
  // A flight asked while another runs takes over; the earlier one's callback still runs.
  std::function<void()> earlier = flight_.active ? std::move(flight_.done) : nullptr;
  // The new flight is in place before the earlier callback runs, so that callback already finds it
  // active.
  flight_ = std::move(f);
  if (earlier) earlier();
  if (tweenDuration <= 0) StepFlight(0);
}

void DecorScreenCameraController::StepFlight(float seconds) {
  if (!flight_.active) return;
  flight_.elapsed += seconds;
  const float t = tweenDuration > 0 ? Clamp01(flight_.elapsed / tweenDuration) : 1.0f;
  const float e = DecorScreenCameraControllerEase(t);
  scale_ = flight_.fromScale + (flight_.toScale - flight_.fromScale) * e;
  ClampZoom();
  position_ = DecorScreenCameraControllerLerp(flight_.from, flight_.to, e);
  ClampMove();
  if (t < 1) return;
  // Cleared before the callback, which may start another flight without this one being taken for
  // an interrupted one.
  flight_.active = false;
  if (auto done = std::move(flight_.done)) done();
}

void DecorScreenCameraController::Step(const std::vector<Platform::Touch>& touches, Platform::Vector2 scroll,
                                       Platform::Vector2 pointer, float seconds) {
  frameSeconds_ = std::max(0.0f, seconds);
  StepFlight(frameSeconds_);
  if (CameraFreezed) return;
  if (touches.size() >= 2) {
    const Platform::Touch& a = touches[0];
    const Platform::Touch& b = touches[1];
    const float dist = (a.position - b.position).Length();
    if (b.phase == Platform::TouchPhase::Began) {
      tZoomOldDist_ = dist;
      target_ = {(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2, 0};
    } else if (b.phase == Platform::TouchPhase::Moved || a.phase == Platform::TouchPhase::Moved) {
      ZoomTo(target_, (dist - tZoomOldDist_) * touchZoomSpeedMultiplier);
      tZoomOldDist_ = dist;
    }
    return;
  }
  if (touches.size() == 1) {
    const Platform::Touch& t = touches[0];
    if (t.phase == Platform::TouchPhase::Moved)
      Move({position_.x + t.deltaPosition.x * touchMoveSpeedMultiplier * scale_,
            position_.y + t.deltaPosition.y * touchMoveSpeedMultiplier * scale_, position_.z});
    return;
  }
  // With no finger down the pinch point is forgotten; the next pinch sets its own when its second
  // touch begins.
  target_ = {0, 0, 0};
  if (scroll.y == 0) return;
  // The wheel zooms about the pointer: the garden point under it stays under it.
  const float before = scale_;
  scale_ *= 1 + wheelZoomStep * scroll.y;
  ClampZoom();
  const Platform::Vector3 c{pointer.x - screenW_ / 2, pointer.y - screenH_ / 2, 0};
  // Uses the scale after clamping, so at the limit the ratio is 1 and nothing shifts. With c at
  // 200, position 0 and scale 1 to 1.1, the position becomes -20, and the point 200 is still drawn
  // at -20 + 220 = 200.
  position_ = c + (position_ - c) * (scale_ / before);
  ClampMove();
}

}  // namespace Tillbrook::Game
