/*
 * Measures the children of a layout group and places them in a row or a column. One pass serves
 * both directions: a vertical flag picks which of width and height is the main axis and which is
 * the cross axis. PreferredAxis and LayoutAxis gather the same child list, whose sizes come from
 * PreferredSizeOf; that asks a nested group for its own preferred size, so measuring recurses down
 * the tree. Measuring changes nothing, while placing writes the children's rectangles and, when
 * fitting, the group's own first.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/render/TextLabel.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

struct Child {
  RectTransform* rt;
  Vector2 pref;
  Vector2 flex;
};

// Takes part: active children with a RectTransform, unless an enabled LayoutElement opts out.
// Measuring and placing share this filter, so the fitted size counts the children that get placed.
std::vector<Child> Children(const SceneObject& o) {
  std::vector<Child> out;
  for (const auto& ch : o.children()) {
    if (!ch->activeInHierarchy()) continue;
    auto* rt = ch->GetComponent<RectTransform>();
    if (!rt) continue;
    const auto* le = ch->GetComponent<LayoutElement>();
    if (le && le->isActiveAndEnabled() && le->ignoreLayout) continue;
    Vector2 flex{};
    if (le && le->isActiveAndEnabled()) flex = {le->flexibleWidth, le->flexibleHeight};
    out.push_back({rt, LayoutGroup::PreferredSizeOf(*ch), flex});
  }
  return out;
}

}  // namespace

// Folds the bit pattern, since a cast to integer would drop fractions: 0.25 and 0.5 would both
// fold as 0.
StampMixer& StampMixer::operator<<(float f) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return *this << static_cast<uint64_t>(bits);
}

// The order of folding matters to the result. A new plain setting that placement reads must be
// folded here too, or changing it leaves the stamp as it was.
uint64_t LayoutGroup::SettingsStamp() const {
  StampMixer m;
  m << padding.left << padding.right << padding.top << padding.bottom << spacing << static_cast<uint64_t>(childAlignment)
    << childControlWidth << childControlHeight << childForceExpandWidth << childForceExpandHeight << fitWidth << fitHeight;
  for (const auto& ch : gameObject().children()) {
    const auto* le = ch->GetComponent<LayoutElement>();
    if (!le) {
      // Marks the child's place, so that moving a LayoutElement from one child to the next alters
      // the stamp.
      m << static_cast<uint64_t>(0);
      continue;
    }
    m << le->enabled() << le->preferredWidth << le->preferredHeight << le->flexibleWidth << le->flexibleHeight
      << le->ignoreLayout;
  }
  return m.value;
}

Vector2 LayoutGroup::PreferredSizeOf(SceneObject& child) {
  auto* rt = child.GetComponent<RectTransform>();
  Vector2 size = rt ? rt->size() : Vector2{0, 0};
  // Sources from weakest to strongest: own rectangle, then nested group or label, then
  // LayoutElement. A group takes precedence over a label on the same object, and overrides only
  // the axes it fits.
  if (auto* g = child.GetComponent<LayoutGroup>(); g && g->isActiveAndEnabled()) {
    const Vector2 p = g->PreferredSize();
    if (g->fitWidth) size.x = p.x;
    if (g->fitHeight) size.y = p.y;
  } else if (auto* label = child.GetComponent<TextLabel>(); label && label->isActiveAndEnabled() && rt) {
    // A label without a set size takes its text's height at its current width.
    const auto* le = child.GetComponent<LayoutElement>();
    if (!le || le->preferredHeight < 0) size.y = label->PreferredSize(size.x).y;
  }
  if (auto* le = child.GetComponent<LayoutElement>(); le && le->isActiveAndEnabled()) {
    if (le->preferredWidth >= 0) size.x = le->preferredWidth;
    if (le->preferredHeight >= 0) size.y = le->preferredHeight;
  }
  return size;
}

// Sums along the main axis and takes the largest across it. Two children of 100x20 and 80x30 in a
// column with spacing 5 need 100x55 before padding.
Vector2 LayoutGroup::PreferredAxis(bool vertical) const {
  const auto kids = Children(gameObject());
  float main = 0, cross = 0;
  for (size_t i = 0; i < kids.size(); ++i) {
    main += vertical ? kids[i].pref.y : kids[i].pref.x;
    cross = std::max(cross, vertical ? kids[i].pref.x : kids[i].pref.y);
  }
  if (kids.size() > 1) main += spacing * static_cast<float>(kids.size() - 1);
  if (vertical) return {cross + padding.left + padding.right, main + padding.top + padding.bottom};
  return {main + padding.left + padding.right, cross + padding.top + padding.bottom};
}

void LayoutGroup::LayoutAxis(bool vertical) {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  auto kids = Children(gameObject());
  if (fitWidth || fitHeight) {
    const Vector2 p = PreferredAxis(vertical);
    if (fitWidth) self->SetSizeWithCurrentAnchors(RectAxis::Horizontal, p.x);
    if (fitHeight) self->SetSizeWithCurrentAnchors(RectAxis::Vertical, p.y);
  }
  // Read after fitting, so the spare room below is that of the new size.
  const Rect r = self->rect();
  const float innerW = r.width - padding.left - padding.right;
  const float innerH = r.height - padding.top - padding.bottom;
  const float innerMain = vertical ? innerH : innerW;
  const float innerCross = vertical ? innerW : innerH;
  const bool controlMain = vertical ? childControlHeight : childControlWidth;
  const bool controlCross = vertical ? childControlWidth : childControlHeight;
  const bool expandMain = vertical ? childForceExpandHeight : childForceExpandWidth;
  const bool expandCross = vertical ? childForceExpandWidth : childForceExpandHeight;

  std::vector<float> mainSize(kids.size()), slot(kids.size());
  float total = 0, flexSum = 0;
  for (size_t i = 0; i < kids.size(); ++i) {
    const Vector2 cur = kids[i].rt->size();
    mainSize[i] = controlMain ? (vertical ? kids[i].pref.y : kids[i].pref.x) : (vertical ? cur.y : cur.x);
    slot[i] = mainSize[i];
    total += mainSize[i];
    flexSum += std::max(0.0f, vertical ? kids[i].flex.y : kids[i].flex.x);
  }
  if (kids.size() > 1) total += spacing * static_cast<float>(kids.size() - 1);
  const float spare = innerMain - total;
  // Without spare room nothing shrinks: the children keep their sizes and run past the end.
  if (spare > 0 && !kids.empty()) {
    for (size_t i = 0; i < kids.size(); ++i) {
      float share = 0;
      // Flexible weights win over force-expand. With 90 spare, weights 1 and 2 get 30 and 60; with
      // no weights, force-expand gives two children 45 each.
      if (flexSum > 0)
        share = spare * std::max(0.0f, vertical ? kids[i].flex.y : kids[i].flex.x) / flexSum;
      else if (expandMain)
        share = spare / static_cast<float>(kids.size());
      slot[i] += share;
      // A child whose size is not controlled keeps it and is aligned within its wider slot
      // instead.
      if (controlMain) mainSize[i] += share;
    }
  }
  float used = 0;
  for (size_t i = 0; i < kids.size(); ++i) used += slot[i];
  if (kids.size() > 1) used += spacing * static_cast<float>(kids.size() - 1);
  // The alignment value is read as row * 3 + column: 5 gives column 2 (right) and row 1 (middle).
  const int h = static_cast<int>(childAlignment) % 3, v = static_cast<int>(childAlignment) / 3;
  const int mainAlign = vertical ? v : h, crossAlign = vertical ? h : v;
  // Clamped at zero, so overflowing content starts at the padding whatever the alignment.
  float cursor = std::max(0.0f, innerMain - used) * (mainAlign == 0 ? 0.0f : (mainAlign == 1 ? 0.5f : 1.0f));

  for (size_t i = 0; i < kids.size(); ++i) {
    RectTransform* rt = kids[i].rt;
    const Vector2 cur = rt->size();
    float crossSize = vertical ? cur.x : cur.y;
    if (controlCross) crossSize = expandCross ? innerCross : std::min(innerCross, vertical ? kids[i].pref.x : kids[i].pref.y);
    const float crossOffset = std::max(0.0f, innerCross - crossSize) * (crossAlign == 0 ? 0.0f : (crossAlign == 1 ? 0.5f : 1.0f));
    const float inSlot = (slot[i] - mainSize[i]) * (mainAlign == 0 ? 0.0f : (mainAlign == 1 ? 0.5f : 1.0f));
    const float w = vertical ? crossSize : mainSize[i];
    const float hgt = vertical ? mainSize[i] : crossSize;
    // Offsets from the parent's upper-left corner.
    const float left = padding.left + (vertical ? crossOffset : cursor + inSlot);
    const float top = padding.top + (vertical ? cursor + inSlot : crossOffset);
    const Vector2 pv = rt->pivot();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetSizeDelta({w, hgt});
    // The position is that of the pivot, with y up, hence the minus sign. For left 10, top 20,
    // size 100x40 and a centred pivot it is (60, -40).
    rt->SetAnchoredPosition({left + pv.x * w, -(top + (1 - pv.y) * hgt)});
    cursor += slot[i] + spacing;
  }
}

}  // namespace Platform
