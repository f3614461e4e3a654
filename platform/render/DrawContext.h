#pragma once
// What a drawable component draws with: shapes, textures and texts in its object's local space
// (x right, y up, z towards the camera's far side), turned into screen geometry by the collector.
// Colours are multiplied by the alpha of enclosing groups.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/RenderTypes.h"

namespace Platform {

struct CameraProjection;

class DrawContext {
 public:
  // The object's rectangle (its RectTransform), if it has one.
  const Rect* rect() const { return rect_; }
  float alpha() const { return alpha_; }
  bool inCanvas() const { return inCanvas_; }
  // False while only pointer areas are collected (raycasts): the fill calls then do nothing.
  bool buildsGeometry() const { return geometry_; }
  // Screen pixels per local unit at the object (for text size and curve detail).
  float PixelsPerUnit() const;
  // True when the object's front (its -z side, which faces an unrotated camera) is turned away.
  bool IsFacingAway() const;

  void FillRect(const Rect& r, Color c);
  void FillRoundedRect(const Rect& r, float radius, Color c);
  void FillEllipse(const Rect& r, Color c);
  // A convex polygon, points in order (either winding).
  void FillPolygon(const Vector2* points, size_t count, Color c);
  void StrokeRoundedRect(const Rect& r, float radius, float width, Color c);
  void StrokeEllipse(const Rect& r, float width, Color c);
  // uv is the region of the texture in [0, 1] (origin lower-left); a missing texture draws the tint.
  void DrawTexture(const Rect& r, const std::string& key, const Rect& uv, Color tint);
  // A nine-slice texture: uvBorders are the borders as fractions of the uv region, borders their
  // drawn size in local units (both shrunk in proportion where they do not fit in r).
  void DrawTextureSliced(const Rect& r, const std::string& key, const Rect& uv, const SliceBorders& uvBorders,
                         const SliceBorders& borders, Color tint);
  void DrawText(const Rect& box, const std::string& text, const TextStyle& style);
  // The same in any quad (a turned or sheared box): corners upper-left, upper-right, lower-right,
  // lower-left; the text is laid out in the quad's own width and height. Effects draw characters
  // one by one with it.
  void DrawTextInQuad(const Vector2 corners[4], const std::string& text, const TextStyle& style);
  // The screen area that takes pointer hits for this item.
  void SetHitArea(const Rect& r);
  // While set, the calls above take world coordinates (systems simulated in world space).
  // z is the world depth of the points that follow (their Vector2 holds x and y).
  // While set, what follows is drawn in shades of grey (colours by their brightness, textures
  // through a grey copy the painters keep).
  void SetDesaturated(bool d) { desaturated_ = d; }
  // While set, what follows is drawn in colour left of the local x given and in grey right of it
  // (textures through the same grey copy): a picture greyed out from a point on. Shapes and
  // textures are cut at that line; a ring (an outline) goes whole to the side of its first point.
  void SetGreyFrom(std::optional<float> localX);
  void SetWorldSpace(bool world, float z = 0) {
    world_ = world;
    worldZ_ = z;
  }

 private:
  friend class SceneCollector;
  friend struct CollectorImpl;
  Vector2 ToScreen(Vector2 local) const { return ToScreen3({local.x, local.y, world_ ? worldZ_ : 0}); }
  // Without perspective (most of what is drawn) one affine map, here where every point of a
  // contour goes through it.
  Vector2 ToScreen3(Vector3 p) const {
    if (!affine_) return Projected(p);
    const Matrix3x4& m = world_ ? worldToScreen_ : localToScreen_;
    return {m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z + m.m[0][3],
            m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z + m.m[1][3]};
  }
  Vector2 Projected(Vector3 local) const;
  void Contour(const Vector2* points, size_t count, Color c);
  void Ring(const std::vector<Vector2>& outer, const std::vector<Vector2>& inner, Color c);
  void BeginCommand(DrawKind kind, Color c, int32_t resource);
  void EndCommand();
  void SplitAtGreyLine();
  void PushTriangle(Vector2 a, Vector2 b, Vector2 c, float ua = 0, float va = 0, float ub = 0, float vb = 0, float uc = 0,
                    float vc = 0);

  DrawList* list_ = nullptr;
  size_t item_ = 0;
  const Matrix3x4* matrix_ = nullptr;
  const CameraProjection* camera_ = nullptr;  // null: screen overlay
  Vector2 overlayScale_{1, 1};
  // Without perspective, local (and world) points go to the screen by one affine map each.
  bool affine_ = false;
  Matrix3x4 localToScreen_, worldToScreen_;
  const Rect* rect_ = nullptr;
  float alpha_ = 1;
  bool inCanvas_ = false;
  bool geometry_ = true;
  bool desaturated_ = false;
  // The grey line on screen: a point on it, its direction, and the sign of the colour side.
  bool greySplit_ = false;
  Vector2 greyAt_, greyDir_;
  float greyColourSign_ = 1;
  bool world_ = false;
  float worldZ_ = 0;
  mutable bool culled_ = false;
  int32_t clip_ = -1;
};

}  // namespace Platform
