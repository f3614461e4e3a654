#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Platform {

bool operator<(const SortKey& a, const SortKey& b) {
  if (a.pass != b.pass) return a.pass < b.pass;
  const int n = a.depth < b.depth ? a.depth : b.depth;
  for (int i = 0; i < n; ++i) {
    const SortLevel& x = a.levels[i];
    const SortLevel& y = b.levels[i];
    if (x.layer != y.layer) return x.layer < y.layer;
    if (x.order != y.order) return x.order < y.order;
    if (x.distance != y.distance) return x.distance > y.distance;
    if (x.sequence != y.sequence) return x.sequence < y.sequence;
  }
  return a.depth < b.depth;
}

void DrawList::Reset(int w, int h) {
  width = w;
  height = h;
  items.clear();
  commands.clear();
  vertices.clear();
  texts.clear();
  textures.clear();
  clips.clear();
  textureIndex_.clear();
}

int32_t DrawList::TextureIndex(const std::string& key) {
  auto it = textureIndex_.find(key);
  if (it != textureIndex_.end()) return it->second;
  const auto index = static_cast<int32_t>(textures.size());
  textures.push_back(key);
  textureIndex_.emplace(key, index);
  return index;
}

size_t DrawList::GraphicCount() const {
  size_t n = 0;
  for (const auto& i : items)
    if (i.kind == DrawItemKind::Graphic && i.commandCount > 0) ++n;
  return n;
}

namespace {

void Grow(ScreenClip& into, bool& any, const ScreenClip& b) {
  if (b.x1 <= b.x0 || b.y1 <= b.y0) return;
  if (!any) {
    into = b;
    any = true;
    return;
  }
  into.x0 = std::min(into.x0, b.x0);
  into.y0 = std::min(into.y0, b.y0);
  into.x1 = std::max(into.x1, b.x1);
  into.y1 = std::max(into.y1, b.y1);
}

}  // namespace

RepaintArea AreaToRepaint(const std::vector<PaintedItem>& before, int beforeWidth, int beforeHeight, const DrawList& list) {
  RepaintArea area;
  if (before.empty() || beforeWidth != list.width || beforeHeight != list.height) return area;  // full
  // Items that drew before and draw now, by stamp; both sides in drawing order. Most frames keep
  // the order, so the item after the last one found is tried first; the stamps are looked up
  // only past the first item that is not there, in an open table kept from frame to frame (a
  // frame that moves everything looks up every item, and allocates nothing for it).
  thread_local std::vector<std::pair<uint64_t, uint32_t>> was;  // stamp, index + 1 (0: empty)
  size_t mask = 0;
  const auto slot = [&](uint64_t stamp) {
    size_t h = static_cast<size_t>((stamp * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (was[h].second != 0 && was[h].first != stamp) h = (h + 1) & mask;
    return h;
  };
  thread_local std::vector<char> kept;
  bool indexed = false;
  ScreenClip dirty{0, 0, 0, 0};
  bool any = false;
  kept.assign(before.size(), 0);
  // A stamp above every one painted before (an item drawn afresh) is not among them: when the
  // whole layer moved, none is looked up. Stamps with the top bit (clears) are looked up always.
  constexpr uint64_t kTop = 1ull << 63;
  uint64_t highest = 0;
  for (const PaintedItem& p : before)
    if (!(p.stamp & kTop)) highest = std::max(highest, p.stamp);
  int64_t lastKept = -1;
  for (const DrawItem& item : list.items) {
    if (item.commandCount == 0) continue;
    const size_t next = static_cast<size_t>(lastKept + 1);
    size_t at = next;
    if (next >= before.size() || before[next].stamp != item.stamp) {
      if (!(item.stamp & kTop) && item.stamp > highest) {
        Grow(dirty, any, item.bounds);
        continue;
      }
      if (!indexed) {
        size_t size = 16;
        while (size < 2 * before.size()) size *= 2;
        mask = size - 1;
        was.assign(size, {0, 0});
        // Of equal stamps the first drawn is kept: that one is found.
        for (uint32_t i = 0; i < before.size(); ++i) {
          auto& e = was[slot(before[i].stamp)];
          if (e.second == 0) e = {before[i].stamp, i + 1};
        }
        indexed = true;
      }
      const auto& e = was[slot(item.stamp)];
      if (e.second == 0) {
        Grow(dirty, any, item.bounds);
        continue;
      }
      at = e.second - 1;
    }
    // A kept item that now draws before one it drew after: the order changed under it.
    if (static_cast<int64_t>(at) < lastKept) return area;
    lastKept = static_cast<int64_t>(at);
    kept[at] = 1;
  }
  for (size_t i = 0; i < before.size(); ++i)
    if (!kept[i]) Grow(dirty, any, before[i].bounds);
  if (!any) {
    area.kind = RepaintArea::Kind::None;
    return area;
  }
  // Whole pixels, one more on each side for edges that round outwards.
  dirty.x0 = std::max(0.0f, std::floor(dirty.x0) - 1);
  dirty.y0 = std::max(0.0f, std::floor(dirty.y0) - 1);
  dirty.x1 = std::min(static_cast<float>(list.width), std::ceil(dirty.x1) + 1);
  dirty.y1 = std::min(static_cast<float>(list.height), std::ceil(dirty.y1) + 1);
  if (dirty.x1 <= dirty.x0 || dirty.y1 <= dirty.y0) {
    area.kind = RepaintArea::Kind::None;
    return area;
  }
  area.kind = RepaintArea::Kind::Rect;
  area.rect = dirty;
  return area;
}

void RememberPainted(const DrawList& list, std::vector<PaintedItem>& out) {
  out.clear();
  for (const DrawItem& item : list.items)
    if (item.commandCount > 0) out.push_back({item.stamp, item.bounds});
}

bool QuadContains(const Vector2 q[4], Vector2 p) {
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const Vector2 a = q[i], b = q[(i + 1) % 4];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross == 0) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign == 0)
      sign = s;
    else if (s != sign)
      return false;
  }
  // A degenerate quad (no area) takes no hits.
  return sign != 0;
}

bool ClipContains(const ScreenClip& c, Vector2 p) { return p.x >= c.x0 && p.x <= c.x1 && p.y >= c.y0 && p.y <= c.y1; }

}  // namespace Platform
