#pragma once
// The garden camera of the decor screen: the garden is one large picture that is moved and scaled
// (instead of a camera) under the screen's rectangle. One finger pans it, two fingers pinch it, a
// mouse wheel zooms it about the pointer on a desktop; its scale stays from 1 to maxZoomIn and its
// edges never come inside the screen while it is larger than the screen (a picture smaller than the
// screen stays centred). It flies to a tooltip at maxZoomIn, and back to where it started at scale 1.
//
// Positions are the garden's local position in screen pixels from the screen's centre (x right, y
// up); touch positions are screen pixels with the origin lower-left. The owner feeds each frame's
// touches and scroll to Step and copies position and scale to the garden's transform. While frozen
// (CameraFreezed) touches and the wheel do nothing; flights still run.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/Input.h"

namespace Tillbrook::Game {

class DecorScreenCameraController {
 public:
  float zoomSpeed = 5;
  float moveSpeed = 10;
  float maxZoomIn = 2;
  float touchMoveSpeedMultiplier = 3;
  float touchZoomSpeedMultiplier = 0.01f;
  float tweenDuration = 1.5f;
  // Scale change of one wheel notch, as a share of the scale.
  float wheelZoomStep = 0.1f;
  bool CameraFreezed = false;

  // The visible area and the picture's size at scale 1, in pixels.
  void SetScreen(float width, float height);
  void SetBackground(float width, float height);
  // The start step: the garden's position when the screen opens.
  void Start(Platform::Vector3 localPosition);
  void SetCameraFreeze(bool freeze) { CameraFreezed = freeze; }

  // One frame: the touches (as the platform's input gives them), the wheel's notches at the pointer,
  // and the frame's seconds. Runs a flight on, then (unless frozen) the pinch, the drag or the wheel.
  void Step(const std::vector<Platform::Touch>& touches, Platform::Vector2 scroll, Platform::Vector2 pointer, float seconds);

  void Zoom(float zoomDelta);
  // Zooms about a screen point: zooming in moves the garden so that the point comes towards the
  // centre, zooming out pulls it back towards its starting position.
  void ZoomTo(Platform::Vector3 target, float zoomDelta);
  void Move(Platform::Vector3 target);
  void ClampZoom();
  void ClampMove();
  // The focus flight: to maxZoomIn with the garden point `target` (from the garden's origin, at scale
  // 1) brought to the screen's centre; with isBack, to scale 1 and the starting position. The
  // callback runs when the flight ends.
  void TweenZoomIn(bool isBack, Platform::Vector3 target, std::function<void()> callback);
  bool flying() const { return flight_.active; }

  Platform::Vector3 position() const { return position_; }
  float scale() const { return scale_; }
  Platform::Vector3 startingPosition() const { return startingPos_; }
  Platform::Vector3 pinchTarget() const { return target_; }
  // How far the garden may move from the centre at the current scale (0 when it is no larger than
  // the screen).
  Platform::Vector2 HalfRange() const;

 private:
  float FrameShare(float speed) const;
  void StepFlight(float seconds);

  float screenW_ = 0, screenH_ = 0;
  float backgroundW_ = 0, backgroundH_ = 0;
  Platform::Vector3 position_{};
  float scale_ = 1;
  Platform::Vector3 startingPos_{};
  Platform::Vector3 target_{};
  float tZoomOldDist_ = 0;
  float frameSeconds_ = 0;
  struct Flight {
    bool active = false;
    float elapsed = 0;
    float fromScale = 1, toScale = 1;
    Platform::Vector3 from{}, to{};
    std::function<void()> done;
  } flight_;
};

}  // namespace Tillbrook::Game
