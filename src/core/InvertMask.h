#pragma once
// An image that shows only where its mask does not: inside a masked (clipped) area it draws
// around the mask's rectangle and leaves the rectangle itself clear (a spotlight's dark veil
// with its hole).
#include <string>

#include "platform/ui/Image.h"

namespace Tillbrook::Utils {

class InvertMask : public Platform::Image {
 public:
  InvertMask() { SetMaskInverted(true); }
  std::string ClassName() const override { return "InvertMask"; }
};

}  // namespace Tillbrook::Utils
