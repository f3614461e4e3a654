#pragma once
// What the screen offers beyond its size: the safe area (the part not covered by a notch, rounded
// corners or system bars) and the orientation. Both come from the display when it reports them (the
// usable bounds of SDL's display, scaled to the window's pixels) and otherwise cover the whole
// screen; tests and the developer tools may set them.
#include <optional>

#include "platform/render/RenderTypes.h"

namespace Platform {

enum class ScreenOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

class Screen {
 public:
  // In screen pixels from the lower-left corner.
  static Rect safeArea();
  static ScreenOrientation orientation();
  // nullopt goes back to what the display reports.
  static void SetSafeArea(std::optional<Rect> area);
  static void SetOrientation(std::optional<ScreenOrientation> orientation);
};

}  // namespace Platform
