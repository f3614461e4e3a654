#pragma once
// Vertical and horizontal layout groups: children with a RectTransform are placed one after another
// inside the padding, spaced, aligned; their sizes come from a LayoutElement (preferred size), a text
// label (the text's size), a nested fitting group, or their own rectangle. A group can resize itself
// to fit its content (the content of a scroll view).
#include <cstdint>

#include "platform/engine/SceneObject.h"
#include "platform/render/DrawList.h"

namespace Platform {

class RectTransform;

class LayoutElement : public Component {
 public:
  std::string ClassName() const override { return "LayoutElement"; }
  float preferredWidth = -1;  // < 0: not set
  float preferredHeight = -1;
  float flexibleWidth = 0;  // share of spare room when the group expands children
  float flexibleHeight = 0;
  bool ignoreLayout = false;
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

using ChildAlignment = TextAlign;

// Folds plain values into a settings stamp.
struct StampMixer {
  uint64_t value = 1469598103934665603ull;
  StampMixer& operator<<(uint64_t v) {
    value = (value ^ v) * 1099511628211ull;
    return *this;
  }
  StampMixer& operator<<(float f);
  StampMixer& operator<<(bool b) { return *this << static_cast<uint64_t>(b ? 1 : 2); }
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  float spacing = 0;
  ChildAlignment childAlignment = ChildAlignment::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  bool fitWidth = false;  // resize this object to its content
  bool fitHeight = false;

  // Places the children now (the UI layout pass calls this every frame).
  virtual void Layout() = 0;
  // The size the content needs, padding included.
  virtual Vector2 PreferredSize() const = 0;
  // A stamp of every plain setting the placement reads (the group's fields and its children's
  // layout elements), which are set without marking a scene change: the layout pass compares the
  // stamps of the groups it ran to know that a frame with no change needs no pass.
  virtual uint64_t SettingsStamp() const;

  static Vector2 PreferredSizeOf(SceneObject& child);

 protected:
  void LayoutAxis(bool vertical);
  Vector2 PreferredAxis(bool vertical) const;
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  std::string ClassName() const override { return "VerticalLayoutGroup"; }
  void Layout() override { LayoutAxis(true); }
  Vector2 PreferredSize() const override { return PreferredAxis(true); }
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  std::string ClassName() const override { return "HorizontalLayoutGroup"; }
  void Layout() override { LayoutAxis(false); }
  Vector2 PreferredSize() const override { return PreferredAxis(false); }
};

}  // namespace Platform
