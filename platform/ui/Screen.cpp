#include "platform/ui/Screen.h"

#include <SDL.h>

#include "platform/engine/Engine.h"

namespace Platform {
namespace {

std::optional<Rect>& SafeOverride() {
  static std::optional<Rect> area;
  return area;
}
std::optional<ScreenOrientation>& OrientationOverride() {
  static std::optional<ScreenOrientation> o;
  return o;
}

Rect FullScreen() {
  if (!Engine::HasCurrent()) return {};
  const Engine& e = Engine::Current();
  return {0, 0, static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())};
}

// The display's usable part, mapped onto the engine's screen pixels; the whole screen when there is
// no video or the display reports nothing smaller.
Rect FromDisplay() {
  const Rect full = FullScreen();
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return full;
  SDL_Rect bounds, usable;
  if (SDL_GetDisplayBounds(0, &bounds) != 0 || SDL_GetDisplayUsableBounds(0, &usable) != 0) return full;
  if (bounds.w <= 0 || bounds.h <= 0) return full;
  const float sx = full.width / static_cast<float>(bounds.w), sy = full.height / static_cast<float>(bounds.h);
  const float left = static_cast<float>(usable.x - bounds.x) * sx;
  const float top = static_cast<float>(usable.y - bounds.y) * sy;
  const float w = static_cast<float>(usable.w) * sx, h = static_cast<float>(usable.h) * sy;
  // SDL counts rows from the top, the screen's rectangles from the bottom.
  return {left, full.height - top - h, w, h};
}

}  // namespace

Rect Screen::safeArea() {
  if (SafeOverride()) return *SafeOverride();
  return FromDisplay();
}

ScreenOrientation Screen::orientation() {
  if (OrientationOverride()) return *OrientationOverride();
  const Rect full = FullScreen();
  if (full.width <= 0 || full.height <= 0) return ScreenOrientation::Unknown;
  return full.width > full.height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

void Screen::SetSafeArea(std::optional<Rect> area) { SafeOverride() = area; }
void Screen::SetOrientation(std::optional<ScreenOrientation> o) { OrientationOverride() = o; }

}  // namespace Platform
