#pragma once
// Small value types of drawing: rectangles, affine matrices, colour parsing.
#include <optional>
#include <string_view>

#include "platform/engine/Math.h"

namespace Platform {

// An axis-aligned rectangle; x, y is the lower-left corner (y grows upwards).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool operator==(const Rect& o) const = default;
};

// The borders of a nine-slice image: each side's width (left, right) or height (bottom, top). The
// corners keep their size, the edges stretch one way and the middle both.
struct SliceBorders {
  float left = 0, bottom = 0, right = 0, top = 0;
  constexpr bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
  constexpr bool operator==(const SliceBorders& o) const = default;
};

// An affine transform, row-major: p' = M * (p, 1).
struct Matrix3x4 {
  float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

  static Matrix3x4 Identity() { return {}; }
  static Matrix3x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  static Matrix3x4 Translate(Vector3 t);
  static Matrix3x4 Scale(Vector3 s);
  Matrix3x4 operator*(const Matrix3x4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3], m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
  }
  Vector3 MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
  Vector3 translation() const { return {m[0][3], m[1][3], m[2][3]}; }
  // The inverse of an affine matrix; a singular one answers the identity.
  Matrix3x4 Inverse() const;
};

// "#RGB", "#RRGGBB", "#RRGGBBAA" or a plain colour name ("red", "white", ...); nothing for bad text.
std::optional<Color> ParseHtmlColor(std::string_view text);

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kClear{0, 0, 0, 0};

}  // namespace Platform
