/*
 * Turns the active scene objects into a sorted draw list. Collect walks the scenes once per camera
 * and then draws the screen-overlay canvases in a last pass; Walk hands matrix, alpha, clip and
 * sort prefix down from parent to child and lets each drawing component draw through a
 * DrawContext. The context projects points to the screen and appends vertices, texts and commands
 * to the end of the shared DrawList, so the item being drawn must be the last one. What a
 * component drew is kept on its object and copied back while its inputs stay the same. At the end
 * the items, not their commands, are put in key order.
 */
#include "platform/render/SceneCollector.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawContext.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderComponent.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextRaster.h"

namespace Platform {

// ---- DrawContext ----

Vector2 DrawContext::Projected(Vector3 p) const {
  // With world_ set the point is already in world space and the object's matrix must not be
  // applied again.
  const Vector3 world = world_ ? p : matrix_->MultiplyPoint(p);
  // Without a camera this is the overlay pass: x and y are only scaled to the output size, and z
  // plays no part.
  if (!camera_) return {world.x * overlayScale_.x, world.y * overlayScale_.y};
  const Vector3 s = camera_->Project(world);
  // Only a perspective camera can drop points this way. The flag stays set until something resets
  // it, so one bad point is enough to drop the whole command.
  if (!camera_->orthographic && s.z < camera_->nearClip) {
    // Behind the camera: the command that holds this point is dropped.
    culled_ = true;
  }
  return {s.x, s.y};
}

// Measures how long the local unit steps along x and y become on screen and takes the longer one,
// so a shape stretched in one direction gets enough outline steps for that direction. The
// measurement is made at the local origin; under perspective other parts of the object may have
// another scale.
float DrawContext::PixelsPerUnit() const {
  const Vector2 a = ToScreen({0, 0});
  const Vector2 b = ToScreen({0, 1});
  const Vector2 c = ToScreen({1, 0});
  const float dy = (b - a).Length(), dx = (c - a).Length();
  return dy > dx ? dy : dx;
}

// The sign of the cross product of the projected x and y axes: negative means the axes have
// swapped their turning direction on screen, by a mirroring scale or a turn past edge on. Exactly
// edge on gives 0 and counts as not facing away.
bool DrawContext::IsFacingAway() const {
  const Vector2 a = ToScreen({0, 0});
  const Vector2 b = ToScreen({1, 0});
  const Vector2 c = ToScreen({0, 1});
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0;
}

namespace {
// Weights the channels by perceived brightness: pure green becomes 0.587 grey, pure blue 0.114.
// Alpha is kept.
Color Grey(Color c) {
  const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return {l, l, l, c.a};
}
}  // namespace

// Opens a command; the vertices pushed from here until EndCommand belong to it. The two calls must
// be paired and not nested, because EndCommand takes the last command in the list. culled_ starts
// afresh here, so it speaks for the points projected between the two calls.
void DrawContext::BeginCommand(DrawKind kind, Color c, int32_t resource) {
  DrawCommand cmd;
  cmd.kind = kind;
  cmd.color = desaturated_ ? Grey(c) : c;
  // Greying the tint does not remove the colours of the picture itself, so textures carry a flag
  // as well.
  cmd.grey = desaturated_ && kind == DrawKind::Texture;
  cmd.color.a *= alpha_;
  cmd.firstVertex = static_cast<uint32_t>(list_->vertices.size());
  cmd.resource = resource;
  cmd.clip = clip_;
  list_->commands.push_back(cmd);
  culled_ = false;
}

// Closes the command, or takes it back as if it had never been drawn: its vertices, its text if
// that is the last one, and the command itself. Text commands have no vertices, so an empty vertex
// range does not drop them. commandCount rises only for commands that stay, which keeps it in step
// with the list.
void DrawContext::EndCommand() {
  DrawCommand& cmd = list_->commands.back();
  cmd.vertexCount = static_cast<uint32_t>(list_->vertices.size()) - cmd.firstVertex;
  const bool empty = cmd.kind != DrawKind::Text && cmd.vertexCount == 0;
  if (culled_ || empty || cmd.color.a <= 0) {
    list_->vertices.resize(cmd.firstVertex);
    if (cmd.kind == DrawKind::Text && cmd.resource >= 0 && static_cast<size_t>(cmd.resource) + 1 == list_->texts.size())
      list_->texts.pop_back();
    list_->commands.pop_back();
    return;
  }
  ++list_->items[item_].commandCount;
  if (greySplit_ && cmd.kind != DrawKind::Text && cmd.kind != DrawKind::Clear) SplitAtGreyLine();
}

// Sets a vertical local line right of which later shapes turn grey, or switches that off with
// nullopt. The line is kept in screen space as a point and a direction. A probe point one unit to
// the left fixes the sign, so the coloured side is positive even when the object is mirrored or
// turned.
void DrawContext::SetGreyFrom(std::optional<float> localX) {
  greySplit_ = localX.has_value();
  if (!greySplit_) return;
  greyAt_ = ToScreen({*localX, 0});
  greyDir_ = ToScreen({*localX, 1}) - greyAt_;
  const Vector2 colourSide = ToScreen({*localX - 1, 0}) - greyAt_;
  const float c = greyDir_.x * colourSide.y - greyDir_.y * colourSide.x;
  greyColourSign_ = c < 0 ? -1.0f : 1.0f;
  // A line that collapses on screen (a picture seen edge on) splits nothing.
  if (c == 0) greySplit_ = false;
}

namespace {
// The part of a convex polygon on one side of a line (side(p) >= 0), texture coordinates
// carried along.
template <class Side>
std::vector<DrawVertex> ClipConvex(const std::vector<DrawVertex>& poly, Side side) {
  // Goes round the edges, keeping corners on the wanted side and adding a point where an edge
  // crosses the line. The input must be convex, or the result could fall into several pieces that
  // one outline cannot hold.
  std::vector<DrawVertex> out;
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    const DrawVertex& a = poly[i];
    const DrawVertex& b = poly[(i + 1) % n];
    const float sa = side(a), sb = side(b);
    if (sa >= 0) out.push_back(a);
    if ((sa >= 0) != (sb >= 0)) {
      // The share of the edge before the crossing: with sides 3 and -1 it is 3 / 4 = 0.75. The two
      // values lie on different sides, so the divisor is never 0. A corner exactly on the line may
      // come out twice, which only adds a triangle without area.
      const float t = sa / (sa - sb);
      out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t});
    }
  }
  return out;
}

// Makes n - 2 triangles from n corners, all sharing the first one: five corners give three
// triangles. A polygon clipped down to fewer than three corners gives nothing.
void FanInto(const std::vector<DrawVertex>& poly, std::vector<DrawVertex>& triangles) {
  for (size_t i = 2; i < poly.size(); ++i) {
    triangles.push_back(poly[0]);
    triangles.push_back(poly[i - 1]);
    triangles.push_back(poly[i]);
  }
}
}  // namespace

// Divides the command just closed into a coloured and a grey one. It treats everything from
// firstVertex to the end of the list as the command's vertices, so it has to run before anything
// else is pushed.
void DrawContext::SplitAtGreyLine() {
  const size_t index = list_->commands.size() - 1;
  DrawCommand& cmd = list_->commands[index];
  auto& v = list_->vertices;
  const auto side = [this](const DrawVertex& p) {
    // Positive on the coloured side. For an upright line at x = 100 with direction (0, 1) and sign
    // 1, a point at x = 60 gives 40 and one at x = 130 gives -30.
    return greyColourSign_ * (greyDir_.x * (p.y - greyAt_.y) - greyDir_.y * (p.x - greyAt_.x));
  };
  const auto first = v.begin() + cmd.firstVertex;
  const bool allColour = std::all_of(first, v.end(), [&](const DrawVertex& p) { return side(p) >= 0; });
  if (allColour) return;
  const bool allGrey = std::all_of(first, v.end(), [&](const DrawVertex& p) { return side(p) <= 0; });
  const auto greyed = [](DrawCommand& c) {
    c.color = Grey(c.color);
    c.grey = c.kind == DrawKind::Texture;
  };
  // A ring is two outlines and not a convex polygon, so it is not cut: the side of its first
  // vertex decides for the whole of it. Commands that lie wholly on the grey side only change
  // colour and keep their shape.
  if (allGrey || cmd.shape == CommandShape::Ring) {
    if (allGrey || side(*first) < 0) greyed(cmd);
    return;
  }
  std::vector<std::vector<DrawVertex>> polygons;
  if (cmd.shape == CommandShape::ConvexFan) {
    polygons.emplace_back(first, v.end());
  } else {
    // Loose triangles are cut one by one, since each is convex while their union need not be.
    for (size_t i = cmd.firstVertex; i + 2 < v.size(); i += 3) polygons.push_back({v[i], v[i + 1], v[i + 2]});
  }
  std::vector<DrawVertex> colour, grey;
  for (const auto& poly : polygons) {
    FanInto(ClipConvex(poly, side), colour);
    FanInto(ClipConvex(poly, [&](const DrawVertex& p) { return -side(p); }), grey);
  }
  // The polygons hold copies, so the old vertices can be cut off and replaced by the two new sets.
  // Both parts are now triangles, and the stored rectangle no longer describes either of them.
  v.resize(cmd.firstVertex);
  cmd.shape = CommandShape::Triangles;
  cmd.isRect = false;
  v.insert(v.end(), colour.begin(), colour.end());
  cmd.vertexCount = static_cast<uint32_t>(colour.size());
  // Copied while cmd still refers to the coloured part: the push_back below may move the commands
  // and leave cmd dangling. The copy also takes over clip and texture.
  DrawCommand greyPart = cmd;
  greyPart.firstVertex = static_cast<uint32_t>(v.size());
  greyPart.vertexCount = static_cast<uint32_t>(grey.size());
  greyed(greyPart);
  v.insert(v.end(), grey.begin(), grey.end());
  list_->commands.push_back(greyPart);
  // EndCommand counted the first part already. The grey part follows it directly, as an item's
  // commands must be one unbroken range.
  ++list_->items[item_].commandCount;
}

void DrawContext::PushTriangle(Vector2 a, Vector2 b, Vector2 c, float ua, float va, float ub, float vb, float uc, float vc) {
  auto& v = list_->vertices;
  v.push_back({a.x, a.y, ua, va});
  v.push_back({b.x, b.y, ub, vb});
  v.push_back({c.x, c.y, uc, vc});
}

void DrawContext::FillRect(const Rect& r, Color c) {
  if (!geometry_ || c.a * alpha_ <= 0) return;
  const Vector2 bl = ToScreen({r.xMin(), r.yMin()}), br = ToScreen({r.xMax(), r.yMin()});
  const Vector2 tr = ToScreen({r.xMax(), r.yMax()}), tl = ToScreen({r.xMin(), r.yMax()});
  BeginCommand(DrawKind::Triangles, c, -1);
  PushTriangle(bl, br, tr);
  PushTriangle(bl, tr, tl);
  DrawCommand& cmd = list_->commands.back();
  constexpr float e = 1e-3f;
  // Notes when the projected shape is still upright, within a thousandth of a pixel, and stores it
  // as a plain rectangle. The min and max keep width and height positive when the object is
  // mirrored. This has to happen before EndCommand, which may remove the command or cut it in two.
  if (std::fabs(bl.x - tl.x) < e && std::fabs(br.x - tr.x) < e && std::fabs(bl.y - br.y) < e && std::fabs(tl.y - tr.y) < e) {
    cmd.isRect = true;
    const float x0 = std::min(bl.x, br.x), x1 = std::max(bl.x, br.x);
    const float y0 = std::min(bl.y, tl.y), y1 = std::max(bl.y, tl.y);
    cmd.rect = {x0, y0, x1 - x0, y1 - y0};
  }
  EndCommand();
}

// Stores the outline itself, not triangles, and marks it as a fan. The points must therefore form
// a convex polygon in order round its edge. Fewer than three points draw nothing.
void DrawContext::Contour(const Vector2* pts, size_t n, Color c) {
  if (n < 3) return;
  BeginCommand(DrawKind::Triangles, c, -1);
  list_->commands.back().shape = CommandShape::ConvexFan;
  auto& v = list_->vertices;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p = ToScreen(pts[i]);
    v.push_back({p.x, p.y, 0, 0});
  }
  EndCommand();
}

// Stores all outer points and then all inner ones, so point i of the inner outline lies
// outer.size() places after its outer partner. This is why both outlines need the same number of
// points, and callers build them with the same step count.
void DrawContext::Ring(const std::vector<Vector2>& outer, const std::vector<Vector2>& inner, Color c) {
  if (outer.size() < 3 || outer.size() != inner.size()) return;
  BeginCommand(DrawKind::Triangles, c, -1);
  list_->commands.back().shape = CommandShape::Ring;
  auto& v = list_->vertices;
  for (const auto& o : outer) {
    const Vector2 p = ToScreen(o);
    v.push_back({p.x, p.y, 0, 0});
  }
  for (const auto& i : inner) {
    const Vector2 p = ToScreen(i);
    v.push_back({p.x, p.y, 0, 0});
  }
  EndCommand();
}

void DrawContext::FillPolygon(const Vector2* points, size_t count, Color c) {
  if (!geometry_ || c.a * alpha_ <= 0) return;
  Contour(points, count, c);
}

namespace {

constexpr float kPi = 3.14159265358979f;

// One step for every two pixels, held between lo and hi: with limits 2 and 12, a radius of 15 px
// gives 7 steps and one of 100 px gives 12.
int Segments(float radiusPx, int lo, int hi) {
  const int n = static_cast<int>(radiusPx / 2.0f);
  return n < lo ? lo : (n > hi ? hi : n);
}

// Points on the unit circle, seg steps per full turn (computed once per step count).
const std::vector<Vector2>& UnitCircle(int seg) {
  // seg must stay below 320; the callers here ask for at most 72. The outer vector never grows, so
  // a returned reference stays valid when another step count is filled in later.
  static std::vector<std::vector<Vector2>> tables(320);
  auto& t = tables[static_cast<size_t>(seg)];
  if (t.empty()) {
    for (int i = 0; i < seg; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
      t.push_back({std::cos(a), std::sin(a)});
    }
  }
  return t;
}

// The outline of a rounded rectangle, counter-clockwise from the lower-right corner's arc.
void RoundedContour(const Rect& r, float radius, int seg, std::vector<Vector2>& out) {
  out.clear();
  // A radius above half the shorter side would make the corner arcs overlap, and a negative one
  // would turn them inside out.
  radius = std::max(0.0f, std::min(radius, std::min(r.width, r.height) * 0.5f));
  const Vector2 centers[4] = {{r.xMax() - radius, r.yMin() + radius},
                              {r.xMax() - radius, r.yMax() - radius},
                              {r.xMin() + radius, r.yMax() - radius},
                              {r.xMin() + radius, r.yMin() + radius}};
  const auto& circle = UnitCircle(seg * 4);
  const int n = seg * 4;
  for (int corner = 0; corner < 4; ++corner) {
    // Each corner's arc runs a quarter turn, from -90 degrees for the lower-right one.
    for (int i = 0; i <= seg; ++i) {
      // Adding three quarters of a turn starts the first arc at 270 degrees. With seg = 2 and n =
      // 8, corner 0 uses points 6, 7 and 0, and corner 1 goes on with 0, 1 and 2. Each arc
      // includes both its ends, so the outline has 4 * (seg + 1) points whatever the radius.
      const Vector2 u = circle[static_cast<size_t>((corner * seg + i + n * 3 / 4) % n)];
      out.push_back({centers[corner].x + u.x * radius, centers[corner].y + u.y * radius});
    }
  }
}

// Gives exactly seg points even for a rectangle of zero size, so the inner outline of a thick
// stroke still matches its outer one in count.
void EllipseContour(const Rect& r, int seg, std::vector<Vector2>& out) {
  out.clear();
  const Vector2 c = r.center();
  for (const Vector2& u : UnitCircle(seg)) out.push_back({c.x + u.x * r.width * 0.5f, c.y + u.y * r.height * 0.5f});
}

// Scratch outlines, reused to save allocations. Their content holds only until the next shape on
// the same thread; Contour and Ring copy the projected points into the list before they return.
thread_local std::vector<Vector2> g_outer, g_inner;

}  // namespace

void DrawContext::FillRoundedRect(const Rect& r, float radius, Color c) {
  if (radius <= 0) return FillRect(r, c);
  if (!geometry_ || c.a * alpha_ <= 0) return;
  // The step count follows the size on screen: radius 10 at 2 px per unit is 20 px, so 10 steps
  // per corner and 44 outline points.
  RoundedContour(r, radius, Segments(radius * PixelsPerUnit(), 2, 12), g_outer);
  Contour(g_outer.data(), g_outer.size(), c);
}

void DrawContext::FillEllipse(const Rect& r, Color c) {
  if (!geometry_ || c.a * alpha_ <= 0) return;
  // The mean diameter in pixels. The outline gets three steps for every four pixels of it: 40 px
  // give 30 steps, and the limits of 12 and 72 are reached at 16 and 96 px.
  const float px = (r.width + r.height) * 0.5f * PixelsPerUnit();
  EllipseContour(r, Segments(px * 1.5f, 12, 72), g_outer);
  Contour(g_outer.data(), g_outer.size(), c);
}

void DrawContext::StrokeRoundedRect(const Rect& r, float radius, float width, Color c) {
  if (!geometry_ || c.a * alpha_ <= 0 || width <= 0) return;
  // The stroke lies inside r. Limiting it to half the shorter side keeps the inner rectangle from
  // getting a negative size.
  width = std::min(width, std::min(r.width, r.height) * 0.5f);
  // Square corners still take one step, so each corner appears twice and both outlines have 8
  // points.
  const int seg = radius > 0 ? Segments(radius * PixelsPerUnit(), 2, 12) : 1;
  RoundedContour(r, radius, seg, g_outer);
  const Rect inner{r.x + width, r.y + width, r.width - 2 * width, r.height - 2 * width};
  // Taking the width off the radius keeps the two arcs around one centre, so the stroke is equally
  // thick in the bend. Once the width exceeds the radius, the inner corner is square.
  RoundedContour(inner, std::max(0.0f, radius - width), seg, g_inner);
  Ring(g_outer, g_inner, c);
}

void DrawContext::StrokeEllipse(const Rect& r, float width, Color c) {
  if (!geometry_ || c.a * alpha_ <= 0 || width <= 0) return;
  const float px = (r.width + r.height) * 0.5f * PixelsPerUnit();
  const int seg = Segments(px * 1.5f, 12, 72);
  EllipseContour(r, seg, g_outer);
  EllipseContour({r.x + width, r.y + width, std::max(0.0f, r.width - 2 * width), std::max(0.0f, r.height - 2 * width)}, seg,
                 g_inner);
  Ring(g_outer, g_inner, c);
}

void DrawContext::DrawTexture(const Rect& r, const std::string& key, const Rect& uv, Color tint) {
  if (!geometry_ || tint.a * alpha_ <= 0) return;
  const Vector2 bl = ToScreen({r.xMin(), r.yMin()}), br = ToScreen({r.xMax(), r.yMin()});
  const Vector2 tr = ToScreen({r.xMax(), r.yMax()}), tl = ToScreen({r.xMin(), r.yMax()});
  BeginCommand(DrawKind::Texture, tint, list_->TextureIndex(key));
  const float u0 = uv.xMin(), u1 = uv.xMax(), v0 = uv.yMin(), v1 = uv.yMax();
  PushTriangle(bl, br, tr, u0, v0, u1, v0, u1, v1);
  PushTriangle(bl, tr, tl, u0, v0, u1, v1, u0, v1);
  EndCommand();
}

// Draws the picture as a grid of three by three cells, so the corners keep their size while the
// edges and the middle stretch. borders are in the units of r, uvBorders are fractions of uv. All
// cells go into one command and therefore share tint and texture.
void DrawContext::DrawTextureSliced(const Rect& r, const std::string& key, const Rect& uv, const SliceBorders& uvBorders,
                                    const SliceBorders& borders, Color tint) {
  if (!geometry_ || tint.a * alpha_ <= 0) return;
  // Borders that do not fit shrink together, so the two sides meet in the middle.
  const float kx = borders.left + borders.right > r.width && borders.left + borders.right > 0
                       ? r.width / (borders.left + borders.right)
                       : 1.0f;
  // For example, borders of 30 and 50 in a height of 40 give 0.5, so they become 15 and 25 and the
  // middle row vanishes. The test for a positive sum avoids a division by zero.
  const float ky = borders.bottom + borders.top > r.height && borders.bottom + borders.top > 0
                       ? r.height / (borders.bottom + borders.top)
                       : 1.0f;
  const float xs[4] = {r.xMin(), r.xMin() + borders.left * kx, r.xMax() - borders.right * kx, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + borders.bottom * ky, r.yMax() - borders.top * ky, r.yMax()};
  // The cuts in the texture do not shrink with the borders: a border that had to give way shows
  // its whole strip, squeezed.
  const float us[4] = {uv.xMin(), uv.xMin() + uv.width * uvBorders.left, uv.xMax() - uv.width * uvBorders.right, uv.xMax()};
  const float vs[4] = {uv.yMin(), uv.yMin() + uv.height * uvBorders.bottom, uv.yMax() - uv.height * uvBorders.top, uv.yMax()};
  BeginCommand(DrawKind::Texture, tint, list_->TextureIndex(key));
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Missing borders and a used-up middle give cells without area. If no cell is left,
      // EndCommand removes the command.
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      const Vector2 bl = ToScreen({xs[i], ys[j]}), br = ToScreen({xs[i + 1], ys[j]});
      const Vector2 tr = ToScreen({xs[i + 1], ys[j + 1]}), tl = ToScreen({xs[i], ys[j + 1]});
      PushTriangle(bl, br, tr, us[i], vs[j], us[i + 1], vs[j], us[i + 1], vs[j + 1]);
      PushTriangle(bl, tr, tl, us[i], vs[j], us[i + 1], vs[j + 1], us[i], vs[j + 1]);
    }
  EndCommand();
}

void DrawContext::DrawText(const Rect& box, const std::string& text, const TextStyle& style) {
  const Vector2 corners[4] = {
      {box.xMin(), box.yMax()}, {box.xMax(), box.yMax()}, {box.xMax(), box.yMin()}, {box.xMin(), box.yMin()}};
  DrawTextInQuad(corners, text, style);
}

// Corners run from the upper left: right, down, then left. DrawText passes an upright box through
// here; other quads give the text a slant or perspective.
void DrawContext::DrawTextInQuad(const Vector2 corners[4], const std::string& text, const TextStyle& style) {
  if (!geometry_ || text.empty() || style.color.a * alpha_ <= 0) return;
  // The corners are projected before BeginCommand, which clears the flag again, so it is reset
  // here and tested by hand below.
  culled_ = false;
  TextDraw t;
  for (int i = 0; i < 4; ++i) t.corners[i] = ToScreen(corners[i]);
  t.boxWidthPx = (t.corners[1] - t.corners[0]).Length();
  t.boxHeightPx = (t.corners[3] - t.corners[0]).Length();
  const float localHeight = (corners[3] - corners[0]).Length();
  // The scale along the left edge: a box 2 units high that covers 100 px has 50 px per unit, so a
  // font size of 0.5 becomes 25 px. A box without height falls back to the general scale.
  const float ppu = localHeight > 0 ? t.boxHeightPx / localHeight : PixelsPerUnit();
  t.fontPx = style.fontSize * ppu;
  if (t.fontPx < 2 || culled_) return;  // too small to read
  t.fontPx = std::min(t.fontPx, 512.0f);
  t.text = text;
  t.style = style;
  if (desaturated_) t.style.color = Grey(style.color);
  // The key is taken from t, so the size limit and the greyed colour must be in place by now.
  t.cacheKey = TextCacheKey(t);
  // The text has to be in the list before the command, which refers to it by index. BeginCommand
  // greys its own colour, so it gets the original one.
  list_->texts.push_back(std::move(t));
  BeginCommand(DrawKind::Text, style.color, static_cast<int32_t>(list_->texts.size() - 1));
  EndCommand();
}

// Stores the quad on the current item instead of making a command, so an item can be hit without
// drawing anything. One corner in front of the near plane of a perspective camera leaves the item
// without a hit area. A second call replaces the first.
void DrawContext::SetHitArea(const Rect& r) {
  culled_ = false;
  DrawItem& item = list_->items[item_];
  item.hitQuad[0] = ToScreen({r.xMin(), r.yMin()});
  item.hitQuad[1] = ToScreen({r.xMax(), r.yMin()});
  item.hitQuad[2] = ToScreen({r.xMax(), r.yMax()});
  item.hitQuad[3] = ToScreen({r.xMin(), r.yMax()});
  item.hasHitArea = !culled_;
}

// ---- collection ----

namespace {

// What an object inherits from its parents. Walk works on a copy and passes that on, so a change
// reaches the object's subtree but not its siblings.
struct State {
  Matrix3x4 matrix;
  uint64_t matrixStamp = 0;  // names matrix: equal stamps, equal matrices
  float alpha = 1;
  bool blocks = true;
  bool interactable = true;
  int32_t clip = -1;
  int32_t outerClip = -1;  // the clip around the innermost clip area (inverted masks draw in it)
  SortKey prefix;
  bool inCanvas = false;
  bool inOverlay = false;
  // A camera sees a canvas by the layer of its root canvas: the layers of the objects inside it do
  // not cull them one by one.
  int canvasLayer = 0;
};

// The first stamp given out is 1. That leaves 0 for the root state's matrix and ~0 for "not
// computed yet", and neither can match a real stamp.
uint64_t g_stamps = 0;  // world matrices and drawn outputs get fresh stamps from here
uint64_t NewStamp() { return ++g_stamps; }

// What one drawing component drew for one camera pass, in screen space, and what it was drawn from.
struct Drawn {
  // Component, pass and geometry together are the key of an entry; EntryFor finds it by them.
  const RenderComponent* component = nullptr;
  uint16_t pass = 0;
  bool geometry = true;
  // Drawn from:
  uint64_t drawVersion = 0;
  uint64_t matrixStamp = 0, viewStamp = 0;
  float alpha = 1;
  bool inCanvas = false;
  bool hasRect = false;
  Rect rect;
  // Kept as a rectangle, since an index into the list's clips means something else in another
  // frame.
  ScreenClip clip{0, 0, 0, 0};
  bool clipped = false;
  // What it drew (vertex and text indexes relative to its own lists).
  uint64_t stamp = 0;
  uint32_t commandCount = 0;
  bool hasHitArea = false;
  Vector2 hitQuad[4];
  ScreenClip bounds{0, 0, 0, 0};
  std::vector<DrawCommand> commands;
  std::vector<DrawVertex> vertices;
  std::vector<TextDraw> texts;
  // Names instead of indexes, for the same reason: Replay looks up each one again in the list it
  // fills.
  std::vector<std::string> textures;
};

// What the collector keeps of one object between frames: its drawing components, its local and
// world matrices, and what each component drew.
struct ObjectCache : SceneObject::DrawCache {
  uint32_t componentsVersion = ~0u;
  bool hidesSubtree = false;  // a switched-off component that hides the subtree (a culled canvas)
  // Only the first 16 enabled render components of an object take part; Walk ignores the others.
  RenderComponent* found[16];
  size_t count = 0;
  uint32_t roles = 0;
  uint32_t transformVersion = ~0u;
  Matrix3x4 local;
  uint64_t parentStamp = ~0ull, worldStamp = 0;
  Matrix3x4 world;
  std::vector<Drawn> drawn;

  // A new entry gets a matrix stamp that no matrix has, so its first comparison fails and the
  // component draws. The reference is good only until another entry is added, which may move the
  // vector.
  Drawn& EntryFor(const RenderComponent* c, uint16_t pass, bool geometry) {
    for (Drawn& d : drawn)
      if (d.component == c && d.pass == pass && d.geometry == geometry) return d;
    drawn.emplace_back();
    Drawn& d = drawn.back();
    d.component = c;
    d.pass = pass;
    d.geometry = geometry;
    d.matrixStamp = ~0ull;
    return d;
  }
};

// The cast relies on nobody else setting a draw cache on scene objects. The object owns the cache.
ObjectCache& CacheOf(SceneObject& o) {
  auto* c = static_cast<ObjectCache*>(o.drawCache());
  if (!c) {
    auto made = std::make_unique<ObjectCache>();
    c = made.get();
    o.SetDrawCache(std::move(made));
  }
  return *c;
}

// Views (a camera's projection at an output size, or the overlay's scale) by content, so that a
// cached output knows whether it was drawn for the view at hand.
struct ViewRecord {
  CameraProjection projection;
  bool overlay = false;
  Vector2 overlayScale{1, 1};
  uint64_t stamp = 0;
};

// Compares exactly, without tolerance: the smallest camera movement has to count as a new view, or
// old output would stay on screen.
bool SameMatrix(const Matrix3x4& a, const Matrix3x4& b) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      if (a.m[r][c] != b.m[r][c]) return false;
  return true;
}

// A null p stands for the overlay, where only the scale counts. Sixteen views are remembered and
// the oldest is dropped first. A dropped view that returns gets a new stamp, which costs a redraw
// but never matches wrong output.
uint64_t ViewStamp(const CameraProjection* p, Vector2 overlayScale) {
  static std::vector<ViewRecord> views;
  for (const ViewRecord& v : views) {
    if (v.overlay != (p == nullptr)) continue;
    if (!p) {
      if (v.overlayScale == overlayScale) return v.stamp;
      continue;
    }
    const CameraProjection& q = v.projection;
    if (q.orthographic == p->orthographic && q.pixelsPerUnit == p->pixelsPerUnit && q.focalPixels == p->focalPixels &&
        q.nearClip == p->nearClip && q.farClip == p->farClip && q.width == p->width && q.height == p->height &&
        SameMatrix(q.worldToCamera, p->worldToCamera))
      return v.stamp;
  }
  ViewRecord r;
  if (p) r.projection = *p;
  r.overlay = p == nullptr;
  r.overlayScale = overlayScale;
  r.stamp = NewStamp();
  if (views.size() >= 16) views.erase(views.begin());
  views.push_back(r);
  return r.stamp;
}

// any tells whether b holds a point yet. Without it the zero rectangle would pull the screen
// origin into all bounds.
void GrowBounds(ScreenClip& b, bool& any, Vector2 p) {
  if (!any) {
    b = {p.x, p.y, p.x, p.y};
    any = true;
    return;
  }
  b.x0 = std::min(b.x0, p.x);
  b.y0 = std::min(b.y0, p.y);
  b.x1 = std::max(b.x1, p.x);
  b.y1 = std::max(b.y1, p.y);
}

}  // namespace

// The state of one Collect call. SetView must run before each pass, and pass, cameraIndex and
// cameraComponent have to be set along with it.
struct CollectorImpl {
  CollectorImpl(DrawList& o, const CollectOptions& opt) : out(o), options(opt) {}
  DrawList& out;
  CollectOptions options;
  const CameraProjection* camera = nullptr;  // null: the overlay pass
  const Camera* cameraComponent = nullptr;
  int cameraIndex = -1;
  uint16_t pass = 0;
  Vector2 overlayScale{1, 1};
  Matrix3x4 worldToScreen;  // for the orthographic and overlay passes
  // Runs on through all passes and numbers sort levels in the order the walk meets them, which
  // follows the hierarchy.
  uint32_t sequence = 0;
  uint64_t viewStamp = 0;
  // The screen-overlay canvases the first camera pass met, each with the state the overlay pass
  // reaches it with: the overlay pass walks from them alone, not through the whole tree again.
  struct OverlayRoot {
    SceneObject* object;
    State parent;
  };
  bool findOverlays = false;
  std::vector<OverlayRoot> overlayRoots;

  void SetView(const CameraProjection* proj, Vector2 overlay) {
    camera = proj;
    overlayScale = overlay;
    viewStamp = ViewStamp(proj, overlay);
    if (!proj) {
      worldToScreen = Matrix3x4::Scale({overlay.x, overlay.y, 1});
    } else if (proj->orthographic) {
      Matrix3x4 s;
      // Scales camera space to pixels and moves its origin to the middle of the output: at 100 px
      // per unit and a width of 800, x = 1 lands at 500. A perspective view leaves worldToScreen
      // alone, because MakeContext reads it only for the other two kinds.
      s.m[0][0] = proj->pixelsPerUnit;
      s.m[0][3] = proj->width * 0.5f;
      s.m[1][1] = proj->pixelsPerUnit;
      s.m[1][3] = proj->height * 0.5f;
      worldToScreen = s * proj->worldToCamera;
    }
  }

  // Depth of the object's origin in camera space, used as a sort value. The overlay has no depth,
  // so everything there gets 0.
  float DistanceOf(const Matrix3x4& m) const {
    if (!camera) return 0;
    return camera->worldToCamera.MultiplyPoint(m.translation()).z;
  }

  // The context points to m and rect, so both must outlive it. item_ is not set here: a caller
  // that draws or sets a hit area has to do that first.
  DrawContext MakeContext(const State& s, const Matrix3x4& m, const Rect* rect) const {
    DrawContext ctx;
    ctx.list_ = &out;
    ctx.matrix_ = &m;
    ctx.camera_ = camera;
    ctx.overlayScale_ = overlayScale;
    if (!camera || camera->orthographic) {
      ctx.affine_ = true;
      ctx.worldToScreen_ = worldToScreen;
      ctx.localToScreen_ = worldToScreen * m;
    }
    ctx.rect_ = rect;
    ctx.alpha_ = s.alpha;
    ctx.inCanvas_ = s.inCanvas;
    ctx.geometry_ = options.geometry;
    ctx.clip_ = s.clip;
    return ctx;
  }

  // Opens an item whose commands will start at the present end of the list. It returns an index,
  // as a reference would break when items grows.
  size_t NewItem(DrawItemKind kind, SceneObject& o, const RenderComponent* c, const State& s, const SortLevel& own) {
    // Made in place: an item is large, and every drawing component makes one each frame.
    DrawItem& item = out.items.emplace_back();
    item.kind = kind;
    item.object = &o;
    item.component = c;
    item.key = s.prefix;
    item.key.pass = pass;
    item.key.Push(own);
    item.firstCommand = static_cast<uint32_t>(out.commands.size());
    item.inCanvas = s.inCanvas;
    item.blocksRaycasts = s.blocks;
    item.interactable = s.interactable;
    item.clip = s.clip;
    item.camera = cameraIndex;
    return out.items.size() - 1;
  }

  // Copies what a component drew before into the list, as a new item.
  void Replay(const Drawn& d, size_t index, const State& s) {
    DrawItem& item = out.items[index];
    // The stored commands count from 0, so they are moved behind what the list already holds: a
    // command that began at vertex 6 begins at 106 if 100 vertices are there.
    const auto vertexBase = static_cast<uint32_t>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), d.vertices.begin(), d.vertices.end());
    for (const DrawCommand& c : d.commands) {
      DrawCommand cmd = c;
      cmd.firstVertex += vertexBase;
      // The clip rectangle is the same as when it was drawn, but its index belongs to this frame.
      cmd.clip = s.clip;
      if (cmd.kind == DrawKind::Text) {
        cmd.resource = static_cast<int32_t>(out.texts.size());
        out.texts.push_back(d.texts[static_cast<size_t>(c.resource)]);
      } else if (cmd.kind == DrawKind::Texture) {
        cmd.resource = out.TextureIndex(d.textures[static_cast<size_t>(c.resource)]);
      }
      out.commands.push_back(std::move(cmd));
    }
    item.commandCount = d.commandCount;
    item.hasHitArea = d.hasHitArea;
    for (int i = 0; i < 4; ++i) item.hitQuad[i] = d.hitQuad[i];
    // The old stamp comes along, which marks the item as showing the same output as before.
    item.stamp = d.stamp;
    item.bounds = d.bounds;
  }

  // Keeps what a component has just drawn into the list (the item at index) for later frames.
  void Keep(Drawn& d, size_t index, size_t textsBefore) {
    const DrawItem& item = out.items[index];
    d.commands.clear();
    d.vertices.clear();
    d.texts.clear();
    d.textures.clear();
    d.stamp = NewStamp();
    d.commandCount = item.commandCount;
    d.hasHitArea = item.hasHitArea;
    for (int i = 0; i < 4; ++i) d.hitQuad[i] = item.hitQuad[i];
    bool any = false;
    ScreenClip b{0, 0, 0, 0};
    if (item.commandCount > 0) {
      // The item was drawn last, so its vertices run from its first command to the end of the
      // list. Keep must be called before anything else is drawn.
      const uint32_t firstVertex = out.commands[item.firstCommand].firstVertex;
      d.vertices.assign(out.vertices.begin() + firstVertex, out.vertices.end());
      if (!d.vertices.empty()) {
        b = {d.vertices[0].x, d.vertices[0].y, d.vertices[0].x, d.vertices[0].y};
        any = true;
        for (const DrawVertex& v : d.vertices) {
          b.x0 = std::min(b.x0, v.x);
          b.y0 = std::min(b.y0, v.y);
          b.x1 = std::max(b.x1, v.x);
          b.y1 = std::max(b.y1, v.y);
        }
      }
      for (uint32_t i = 0; i < item.commandCount; ++i) {
        DrawCommand cmd = out.commands[item.firstCommand + i];
        cmd.firstVertex -= firstVertex;
        if (cmd.kind == DrawKind::Text) {
          const TextDraw& t = out.texts[static_cast<size_t>(cmd.resource)];
          ScreenClip box{0, 0, 0, 0};
          bool boxAny = false;
          for (const Vector2& p : t.corners) GrowBounds(box, boxAny, p);
          // A text that does not wrap, or a box too small, spills over the box: as wide as the
          // text could be, a line more in height.
          size_t lines = 1;
          for (char ch : t.text) lines += ch == '\n';
          // A generous guess of 0.7 font sizes per byte of text, plus one: ten letters at 20 px
          // give 20 * 8 = 160 px on either side. One line adds 40 px above and below.
          const float padX = t.fontPx * (1 + 0.7f * static_cast<float>(t.text.size()));
          const float padY = t.fontPx * static_cast<float>(lines + 1);
          GrowBounds(b, any, {box.x0 - padX, box.y0 - padY});
          GrowBounds(b, any, {box.x1 + padX, box.y1 + padY});
          cmd.resource = static_cast<int32_t>(d.texts.size());
          d.texts.push_back(t);
        } else if (cmd.kind == DrawKind::Texture) {
          const std::string& key = out.textures[static_cast<size_t>(cmd.resource)];
          cmd.resource = static_cast<int32_t>(d.textures.size());
          d.textures.push_back(key);
        }
        d.commands.push_back(cmd);
      }
    }
    (void)textsBefore;
    d.bounds = b;
    out.items[index].stamp = d.stamp;
    out.items[index].bounds = b;
  }

  // An inverted mask: the item's commands again in each band of the outer clip (or the screen)
  // that the inner clip leaves, and none inside the inner clip.
  void DrawOutside(size_t index, const State& s) {
    DrawItem& item = out.items[index];
    const ScreenClip inner = out.clips[static_cast<size_t>(s.clip)];
    const ScreenClip outer = s.outerClip >= 0 ? out.clips[static_cast<size_t>(s.outerClip)]
                                              : ScreenClip{0, 0, static_cast<float>(out.width), static_cast<float>(out.height)};
    // For an outer clip from 0 to 100 both ways and an inner one of x 20 to 60, y 30 to 80, the
    // bands are x 0 to 20 and x 60 to 100 at full height, then y 0 to 30 and y 80 to 100 between
    // them. They do not overlap, so translucent pictures are not blended twice.
    const ScreenClip bands[4] = {
        {outer.x0, outer.y0, std::min(inner.x0, outer.x1), outer.y1},
        {std::max(inner.x1, outer.x0), outer.y0, outer.x1, outer.y1},
        {std::max(inner.x0, outer.x0), outer.y0, std::min(inner.x1, outer.x1), std::min(inner.y0, outer.y1)},
        {std::max(inner.x0, outer.x0), std::max(inner.y1, outer.y0), std::min(inner.x1, outer.x1), outer.y1}};
    const uint32_t first = item.firstCommand, count = item.commandCount;
    std::vector<DrawCommand> original(out.commands.begin() + first, out.commands.begin() + first + count);
    // Works only while the item's commands are the last in the list. The copies in each band share
    // the same vertices and texts and differ just in their clip.
    out.commands.resize(first);
    uint32_t made = 0;
    for (const ScreenClip& b : bands) {
      // Where the inner clip reaches the outer edge there is no band. If it covers everything, no
      // command is left.
      if (b.x1 <= b.x0 || b.y1 <= b.y0) continue;
      out.clips.push_back(b);
      const auto clipIndex = static_cast<int32_t>(out.clips.size() - 1);
      for (DrawCommand cmd : original) {
        cmd.clip = clipIndex;
        out.commands.push_back(cmd);
        ++made;
      }
    }
    out.items[index].commandCount = made;
  }

  // Handles one object and then its children. The steps depend on their order: component list,
  // matrices, groups, sorting, own drawing, and only then the object's clip area, which therefore
  // cuts its children but not itself.
  void Walk(SceneObject& o, const State& parent) {
    if (!o.activeInHierarchy()) return;
    ObjectCache& cache = CacheOf(o);
    const Transform& t = o.transform();
    State s = parent;
    // The list holds enabled components only, so it relies on componentsVersion changing whenever
    // one is added, removed or switched on or off.
    if (cache.componentsVersion != o.componentsVersion()) {
      cache.componentsVersion = o.componentsVersion();
      cache.count = 0;
      cache.roles = 0;
      cache.hidesSubtree = false;
      for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) {
          if (auto* off = dynamic_cast<RenderComponent*>(c.get()); off && off->hidesSubtreeWhenDisabled())
            cache.hidesSubtree = true;
          continue;
        }
        auto* rc = dynamic_cast<RenderComponent*>(c.get());
        if (!rc || cache.count == 16) continue;
        cache.found[cache.count++] = rc;
        cache.roles |= rc->roles();
      }
      // Outputs of components that left go with them.
      cache.drawn.erase(std::remove_if(cache.drawn.begin(), cache.drawn.end(),
                                       [&](const Drawn& d) {
                                         // Compares addresses and never looks into d.component,
                                         // which may be gone by now.
                                         return std::find(cache.found, cache.found + cache.count, d.component) ==
                                                cache.found + cache.count;
                                       }),
                        cache.drawn.end());
    }
    if (cache.hidesSubtree) return;
    // A hidden subtree's matrices wait until it shows again (its parent's stamp tells then).
    if (cache.transformVersion != t.version()) {
      cache.transformVersion = t.version();
      cache.local = Matrix3x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
      // Forces the world matrix below to be rebuilt although the parent has not moved.
      cache.parentStamp = ~0ull;
    }
    if (cache.parentStamp != parent.matrixStamp) {
      cache.parentStamp = parent.matrixStamp;
      cache.world = parent.matrix * cache.local;
      // The new stamp no longer matches what the children remember, so a move spreads down the
      // subtree as the walk reaches it. An object that did not move keeps its stamp, and later
      // passes of the same frame reuse the matrix.
      cache.worldStamp = NewStamp();
    }
    s.matrix = cache.world;
    s.matrixStamp = cache.worldStamp;

    RenderComponent* const* found = cache.found;
    const size_t count = cache.count;
    const uint32_t roles = cache.roles;

    const RenderComponent* group = nullptr;
    const RenderComponent* rectSource = nullptr;
    const RenderComponent* clipArea = nullptr;
    const RenderComponent* firstDrawable = nullptr;
    for (size_t i = 0; i < count; ++i) {
      const uint32_t r = found[i]->roles();
      // For these four roles the first component wins, while alpha groups all take effect.
      if ((r & RenderComponent::kSortingGroup) && !group) group = found[i];
      if ((r & RenderComponent::kRectSource) && !rectSource) rectSource = found[i];
      if ((r & RenderComponent::kClipArea) && !clipArea) clipArea = found[i];
      if ((r & RenderComponent::kDrawable) && !firstDrawable) firstDrawable = found[i];
      if (r & RenderComponent::kAlphaGroup) {
        // A group normally multiplies: 0.5 inside 0.5 gives 0.25, and a parent that blocks input
        // off wins. One that ignores its parents starts over with its own 0.5 and flags.
        if (found[i]->ignoreParentGroups()) {
          s.alpha = found[i]->groupAlpha();
          s.blocks = found[i]->groupBlocksRaycasts();
          s.interactable = found[i]->groupInteractable();
        } else {
          s.alpha *= found[i]->groupAlpha();
          s.blocks = s.blocks && found[i]->groupBlocksRaycasts();
          s.interactable = s.interactable && found[i]->groupInteractable();
        }
      }
    }

    SortingGroupInfo info;
    if (group) info = group->sortingGroup();
    // Only the outermost overlay canvas is a root. One nested in it is walked as an ordinary
    // child.
    const bool overlayRoot = group && info.screenOverlay && !s.inOverlay;
    if (camera) {
      if (overlayRoot) {
        // Drawn in the overlay pass, which above the canvas carries only the matrix and the
        // groups' alpha and flags down.
        if (findOverlays) {
          State above;
          above.matrix = parent.matrix;
          above.matrixStamp = parent.matrixStamp;
          above.alpha = parent.alpha;
          above.blocks = parent.blocks;
          above.interactable = parent.interactable;
          overlayRoots.push_back({&o, above});
        }
        return;
      }
    } else if (!s.inOverlay && !overlayRoot) {
      // Overlay pass outside any overlay canvas: only look for them further down.
      for (const auto& ch : o.children()) Walk(*ch, s);
      // Reached only when there are no cameras and the whole tree is walked; otherwise the overlay
      // pass starts at the roots already found.
      return;
    }
    if (group) {
      if (info.hierarchyOrder) s.prefix.depth = 0;  // a canvas sorts on its own, not inside its parent
      s.prefix.Push({info.layer, info.order, DistanceOf(s.matrix), sequence++});
      if (info.hierarchyOrder) {
        // Set by the outermost canvas only, so nested canvases are seen or hidden together with
        // it.
        if (!s.inCanvas) s.canvasLayer = o.layer();
        s.inCanvas = true;
      }
      if (info.screenOverlay) s.inOverlay = true;
    }

    // An object the camera does not see skips its own drawing, but its clip area and children are
    // still handled, as they may be on another layer.
    const bool visible = !camera || !cameraComponent || cameraComponent->Sees(s.inCanvas ? s.canvasLayer : o.layer());
    Rect rect;
    if (rectSource) rect = rectSource->localRect();
    if (visible && (roles & (RenderComponent::kDrawable | RenderComponent::kCollider))) {
      for (size_t i = 0; i < count; ++i) {
        RenderComponent* rc = found[i];
        const uint32_t r = rc->roles();
        if (r & RenderComponent::kDrawable) {
          // Inside a canvas only the position in the hierarchy counts. Outside, the component's
          // layer, order and distance come first.
          const SortLevel own = s.inCanvas
                                    ? SortLevel{0, 0, 0, sequence++}
                                    : SortLevel{rc->sortingLayerValue(), rc->sortingOrder(), DistanceOf(s.matrix), sequence++};
          const size_t index = NewItem(DrawItemKind::Graphic, o, rc, s, own);
          out.items[index].raycastTarget = s.inCanvas && rc->raycastTarget();
          Drawn& d = cache.EntryFor(rc, pass, options.geometry);
          const ScreenClip clip = s.clip >= 0 ? out.clips[static_cast<size_t>(s.clip)] : ScreenClip{0, 0, 0, 0};
          const bool outside = rc->drawsOutsideClip() && s.clip >= 0;
          // Everything that can influence a component's output must be compared here; an input
          // left out would leave stale pictures on screen. Inverted masks never qualify.
          const bool same =
              !outside && d.drawVersion == rc->drawVersion() && d.matrixStamp == s.matrixStamp && d.viewStamp == viewStamp &&
              d.alpha == s.alpha && d.inCanvas == s.inCanvas && d.hasRect == (rectSource != nullptr) &&
              (!rectSource || d.rect == rect) && d.clipped == (s.clip >= 0) &&
              (s.clip < 0 || (d.clip.x0 == clip.x0 && d.clip.y0 == clip.y0 && d.clip.x1 == clip.x1 && d.clip.y1 == clip.y1));
          if (same && options.keep) {
            Replay(d, index, s);
          } else {
            const size_t textsBefore = out.texts.size();
            DrawContext ctx = MakeContext(s, s.matrix, rectSource ? &rect : nullptr);
            ctx.item_ = index;
            rc->Draw(ctx);
            // Read after Draw, so a version change made while drawing does not force another
            // redraw.
            d.drawVersion = rc->drawVersion();
            d.matrixStamp = s.matrixStamp;
            d.viewStamp = viewStamp;
            d.alpha = s.alpha;
            d.inCanvas = s.inCanvas;
            d.hasRect = rectSource != nullptr;
            d.rect = rect;
            d.clipped = s.clip >= 0;
            d.clip = clip;
            // Must come before DrawOutside, which replaces the item's commands with copies for the
            // bands.
            Keep(d, index, textsBefore);
            if (outside) {
              DrawOutside(index, s);
              d.drawVersion = 0;  // its bands follow the clips of every frame: drawn afresh each time
            }
          }
          const DrawItem& item = out.items[index];
          // Removing the item leaves nothing behind, since it is the last one and owns no
          // commands.
          if (item.commandCount == 0 && !item.hasHitArea) {
            out.items.pop_back();
          }
        }
        Rect box;
        if ((r & RenderComponent::kCollider) && camera && rc->colliderBox(box)) {
          // A collider takes the layer and order of the object's first drawable, so that clicks
          // follow what is seen. Without a drawable, only the distance sets it apart.
          const SortLevel own = firstDrawable ? SortLevel{firstDrawable->sortingLayerValue(), firstDrawable->sortingOrder(),
                                                          DistanceOf(s.matrix), sequence++}
                                              : SortLevel{0, 0, DistanceOf(s.matrix), sequence++};
          const size_t index = NewItem(DrawItemKind::Collider, o, rc, s, own);
          DrawContext ctx = MakeContext(s, s.matrix, nullptr);
          ctx.item_ = index;
          ctx.SetHitArea(box);
          if (!out.items[index].hasHitArea) out.items.pop_back();
        }
      }
    }

    if (clipArea) {
      DrawContext ctx = MakeContext(s, s.matrix, nullptr);
      const Rect cr = clipArea->clipRect();
      // Clips are upright rectangles, so a rotated area is replaced by the box around its four
      // projected corners.
      const Vector2 pts[4] = {ctx.ToScreen({cr.xMin(), cr.yMin()}), ctx.ToScreen({cr.xMax(), cr.yMin()}),
                              ctx.ToScreen({cr.xMax(), cr.yMax()}), ctx.ToScreen({cr.xMin(), cr.yMax()})};
      ScreenClip c{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
      for (const auto& p : pts) {
        c.x0 = std::min(c.x0, p.x);
        c.y0 = std::min(c.y0, p.y);
        c.x1 = std::max(c.x1, p.x);
        c.y1 = std::max(c.y1, p.y);
      }
      if (s.clip >= 0) {
        const ScreenClip& pc = out.clips[static_cast<size_t>(s.clip)];
        c.x0 = std::max(c.x0, pc.x0);
        c.y0 = std::max(c.y0, pc.y0);
        c.x1 = std::min(c.x1, pc.x1);
        c.y1 = std::min(c.y1, pc.y1);
        // Areas that do not overlap give an empty clip instead of a negative one: x from 50 to 40
        // becomes 50 to 50.
        if (c.x1 < c.x0) c.x1 = c.x0;
        if (c.y1 < c.y0) c.y1 = c.y0;
      }
      out.clips.push_back(c);
      // The old clip has to be saved before the next line replaces it; inverted masks among the
      // children fill the space between the two.
      s.outerClip = s.clip;
      s.clip = static_cast<int32_t>(out.clips.size() - 1);
    }

    for (const auto& ch : o.children()) Walk(*ch, s);
  }

  void WalkScenes(Engine& engine) {
    State root;
    for (Scene* scene : engine.Scenes().LoadedScenes())
      for (const auto& o : scene->RootObjects()) Walk(*o, root);
    for (const auto& o : engine.Scenes().DontDestroyOnLoadScene().RootObjects()) Walk(*o, root);
  }
};

void SceneCollector::Collect(Engine& engine, int width, int height, DrawList& out, const CollectOptions& options) {
  // Comes before the epoch is read, so changes made by its handlers still count for this frame.
  if (auto* rs = RenderSystem::Find(engine)) rs->beforeCollect.Invoke();
  const uint64_t epoch = SceneChanges::Epoch();
  // If nothing changed, the list is left as it is, sorted items included. The engine's screen size
  // is checked too, as it sets the overlay scale.
  if (options.keep && out.epoch_ == epoch && out.engine_ == &engine && out.width == width && out.height == height &&
      out.screenWidth_ == engine.screenWidth() && out.screenHeight_ == engine.screenHeight() &&
      out.geometry_ == options.geometry) {
    out.kept_ = true;
    return;
  }
  // Both values must be saved before Reset, as they help to sort the new items below.
  std::vector<uint32_t> lastOrder = std::move(out.order_);
  const size_t lastCount = out.items.size();
  out.Reset(width, height);
  out.kept_ = false;
  // The epoch from before the walk: a change made while drawing raises the current one, so the
  // next call collects again.
  out.epoch_ = epoch;
  out.engine_ = &engine;
  out.screenWidth_ = engine.screenWidth();
  out.screenHeight_ = engine.screenHeight();
  out.geometry_ = options.geometry;
  CollectorImpl impl(out, options);
  const auto cameras = Camera::allCameras();
  const float w = static_cast<float>(width), h = static_cast<float>(height);

  auto addClear = [&](Color c, uint16_t pass) {
    DrawItem item;
    item.kind = DrawItemKind::Clear;
    item.key.pass = pass;
    item.firstCommand = static_cast<uint32_t>(out.commands.size());
    item.commandCount = 1;
    DrawCommand cmd;
    cmd.kind = DrawKind::Clear;
    cmd.color = c;
    out.commands.push_back(cmd);
    // A clear of the same colour in the same pass draws the same.
    uint32_t bits = 0;
    for (float f : {c.r, c.g, c.b, c.a}) bits = bits * 1000003u + static_cast<uint32_t>(f * 65535.0f);
    // The top bit keeps these stamps apart from the counted ones, and the pass sits above the 32
    // colour bits.
    item.stamp = (1ull << 63) | (static_cast<uint64_t>(pass) << 32) | bits;
    item.bounds = {0, 0, w, h};
    out.items.push_back(item);
  };

  if (cameras.empty()) addClear(kBlack, 0);
  for (size_t i = 0; i < cameras.size(); ++i) {
    const Camera* cam = cameras[i];
    const CameraProjection proj = cam->ProjectionFor(w, h);
    // impl keeps a pointer to proj, which lives for this turn of the loop only; the next SetView
    // replaces it.
    impl.SetView(&proj, {1, 1});
    impl.cameraComponent = cam;
    impl.cameraIndex = static_cast<int>(i);
    impl.pass = static_cast<uint16_t>(i);
    if (cam->clearFlags() == CameraClearFlags::SolidColor) addClear(cam->backgroundColor(), impl.pass);
    // One search is enough, because overlay canvases are noted before any test of what the camera
    // sees.
    impl.findOverlays = i == 0;
    impl.WalkScenes(engine);
    impl.findOverlays = false;
  }
  impl.cameraComponent = nullptr;
  impl.cameraIndex = -1;
  // One above the last camera. Without cameras it is 0, the same pass as the black clear above.
  impl.pass = static_cast<uint16_t>(cameras.size());
  const int sw = engine.screenWidth() > 0 ? engine.screenWidth() : width;
  const int sh = engine.screenHeight() > 0 ? engine.screenHeight() : height;
  // Overlay positions are in screen units: a screen 1920 wide shown in an output 960 wide gives
  // 0.5. Without a known screen size the scale is 1.
  impl.SetView(nullptr, {w / static_cast<float>(sw), h / static_cast<float>(sh)});
  if (cameras.empty()) {
    impl.WalkScenes(engine);
  } else {
    for (const auto& root : impl.overlayRoots) impl.Walk(*root.object, root.parent);
  }

  // Sort positions, then move each item once: items are large. The order of last time is tried
  // first; it holds unless an order, a layer or the set of items changed.
  std::vector<uint32_t>& order = out.order_;
  auto less = [&](uint32_t a, uint32_t b) { return out.items[a].key < out.items[b].key; };
  bool sortedAlready = false;
  // The sizes must agree, or the old positions could point past the end of items.
  if (lastCount == out.items.size() && lastOrder.size() == out.items.size()) {
    order = std::move(lastOrder);
    sortedAlready = std::is_sorted(order.begin(), order.end(), less);
  }
  if (!sortedAlready) {
    order.resize(out.items.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), less);
  }
  thread_local std::vector<DrawItem> sorted;
  sorted.clear();
  sorted.reserve(out.items.size());
  for (uint32_t i : order) sorted.push_back(out.items[i]);
  // Commands stay where they are, so firstCommand remains right after the move. The swap leaves
  // the old storage in sorted for the next call.
  out.items.swap(sorted);
}

}  // namespace Platform
