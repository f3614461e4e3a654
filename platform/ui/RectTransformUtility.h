#pragma once
// Screen points and UI rectangles: where a screen point falls in a rectangle's local space, through
// the canvas's camera when it has one.
#include "platform/engine/Math.h"

namespace Platform {

class RectTransform;

class RectTransformUtility {
 public:
  // False when the point cannot be mapped (the rectangle's plane is edge-on to the camera).
  static bool ScreenPointToLocalPoint(const RectTransform& rect, Vector2 screen, Vector2& local);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen);
  // The screen point of a world point as the rectangle's canvas shows it.
  static Vector2 WorldToScreenPoint(const RectTransform& rect, Vector3 world);
  // The screen point of the rectangle's centre: where a finger lands on it.
  static Vector2 CentreOnScreen(const RectTransform& rect);
};

}  // namespace Platform
