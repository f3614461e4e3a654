#pragma once
// One frame of drawing, resolved to screen space: the items in drawing order, each with its commands
// (triangles, textures, texts) and the screen area that takes pointer hits. Renderers draw it; the
// event system reads it backwards to find what is on top. Screen coordinates are pixels with the
// origin at the lower-left corner and y upwards.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/RenderTypes.h"

namespace Platform {

class SceneObject;
class RenderComponent;

// One step of the sorting path: layer, order in layer, distance from the camera (farther first),
// then tree order.
struct SortLevel {
  int32_t layer = 0;
  int32_t order = 0;
  float distance = 0;
  uint32_t sequence = 0;
};

// The sorting path of an item: its camera pass, then one level per enclosing sorting group, then its
// own. Items of one group share the group's level, so the group sorts as one unit.
struct SortKey {
  static constexpr int kMaxDepth = 6;
  uint16_t pass = 0;
  uint8_t depth = 0;
  SortLevel levels[kMaxDepth];
  void Push(const SortLevel& l) {
    if (depth < kMaxDepth)
      levels[depth++] = l;
    else
      levels[kMaxDepth - 1] = l;
  }
};
bool operator<(const SortKey& a, const SortKey& b);

struct DrawVertex {
  float x, y, u, v;
};

enum class DrawKind : uint8_t { Clear, Triangles, Texture, Text };

// What a command's vertices are: a list of triangles (three each), a convex outline (its points
// in order), or a ring between two outlines of as many points each (the outer points, then the
// inner ones). Painters fill outlines and rings whole, or triangulate them.
enum class CommandShape : uint8_t { Triangles, ConvexFan, Ring };

struct DrawCommand {
  DrawKind kind = DrawKind::Triangles;
  CommandShape shape = CommandShape::Triangles;
  bool isRect = false;  // the triangles are one axis-aligned rectangle, rect below
  bool grey = false;    // a texture drawn in shades of grey (the look of something switched off)
  Color color;
  uint32_t firstVertex = 0, vertexCount = 0;
  int32_t resource = -1;  // texture key (Texture) or text (Text) index
  int32_t clip = -1;
  Rect rect;
};

enum class TextAlign : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextStyle {
  float fontSize = 36;  // in the units of the space the label lives in
  Color color = {0, 0, 0, 1};
  TextAlign align = TextAlign::MiddleCenter;
  bool wrap = true;
  bool richText = true;
  bool bold = false;
  float lineSpacing = 1;
};

// A text to lay out in a box. corners are the box's corners on screen: upper-left, upper-right,
// lower-right, lower-left; the box is boxWidthPx x boxHeightPx pixels at fontPx.
struct TextDraw {
  std::string text;
  TextStyle style;
  float fontPx = 0;
  float boxWidthPx = 0, boxHeightPx = 0;
  Vector2 corners[4];
  // What the text caches know this text by (size, style, box width and the text), made once
  // when the label is laid out, not on every frame it is drawn.
  std::string cacheKey;
};

struct ScreenClip {
  float x0, y0, x1, y1;
};

enum class DrawItemKind : uint8_t { Clear, Graphic, Collider };

struct DrawItem {
  DrawItemKind kind = DrawItemKind::Graphic;
  SceneObject* object = nullptr;  // valid until objects are destroyed (end of frame)
  const RenderComponent* component = nullptr;
  SortKey key;
  uint32_t firstCommand = 0, commandCount = 0;
  Vector2 hitQuad[4];
  bool hasHitArea = false;
  bool inCanvas = false;
  bool raycastTarget = false;
  bool blocksRaycasts = true;
  bool interactable = true;
  int32_t clip = -1;
  int32_t camera = -1;  // index of the camera that drew it; -1 for screen overlays
  // Names what the item draws: equal stamps on two frames mean equal commands, so a painter
  // repaints only around items whose stamp changed. bounds: its screen area (pixels, y up).
  uint64_t stamp = 0;
  ScreenClip bounds{0, 0, 0, 0};
};

// What a painter drew last: the items' stamps and areas in drawing order.
struct PaintedItem {
  uint64_t stamp;
  ScreenClip bounds;
};
// The part of the screen a painter must draw again to show list after before: nothing, a
// rectangle, or all of it (a change of order or size).
struct RepaintArea {
  enum class Kind { None, Rect, Full } kind = Kind::Full;
  ScreenClip rect{0, 0, 0, 0};
};

class DrawList {
 public:
  int width = 0, height = 0;
  std::vector<DrawItem> items;  // drawing order once sorted
  std::vector<DrawCommand> commands;
  std::vector<DrawVertex> vertices;
  std::vector<TextDraw> texts;
  std::vector<std::string> textures;
  std::vector<ScreenClip> clips;

  void Reset(int w, int h);
  int32_t TextureIndex(const std::string& key);
  // Items that draw something, in drawing order (clears and colliders left out).
  size_t GraphicCount() const;
  size_t TextCount() const { return texts.size(); }
  // Whether the last collection into this list found the scenes as they were the time before
  // (the list was kept as it stood).
  bool kept() const { return kept_; }
  // The scenes' change counter the list was collected at.
  uint64_t epoch() const { return epoch_; }

 private:
  friend class SceneCollector;
  friend struct CollectorImpl;
  std::unordered_map<std::string, int32_t> textureIndex_;
  // What the list was collected from, so an unchanged scene keeps it as it is.
  uint64_t epoch_ = 0;
  const void* engine_ = nullptr;
  int screenWidth_ = 0, screenHeight_ = 0;
  bool geometry_ = true;
  bool kept_ = false;
  // The drawing order found last time (sorted position to collected position), tried first.
  std::vector<uint32_t> order_;
};

RepaintArea AreaToRepaint(const std::vector<PaintedItem>& before, int beforeWidth, int beforeHeight, const DrawList& list);
void RememberPainted(const DrawList& list, std::vector<PaintedItem>& out);

// Whether p lies in the convex quad (either winding).
bool QuadContains(const Vector2 quad[4], Vector2 p);
bool ClipContains(const ScreenClip& c, Vector2 p);

}  // namespace Platform
