#include "platform/render/DrawList.h"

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

bool QuadContains(const Vector2 q[4], Vector2 p) {
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const Vector2 a = q[i], b = q[(i + 1) % 4];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross == 0) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  // A degenerate quad (no area) takes no hits.
  return sign != 0;
}

bool ClipContains(const ScreenClip& c, Vector2 p) { return p.x >= c.x0 && p.x <= c.x1 && p.y >= c.y0 && p.y <= c.y1; }

}  // namespace Platform
