/*
 * Plain float value types with arithmetic inline; the rotation work that needs trigonometry is
 * defined out of line. Quaternions are expected to have unit length, which AngleAxis and Euler
 * produce and products keep up to rounding. Nothing here renormalises them, so long chains of
 * products can drift.
 */
#pragma once
// Small vector and rotation types for transforms. Euler angles are degrees and read back
// normalised to [0, 360); a rotation turns a point about Z first, then about X, then about Y.
#include <cmath>

namespace Platform {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // Exact comparison, component by component and without tolerance, so computed values that differ
  // by rounding are unequal.
  constexpr bool operator==(const Vector2& o) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 Scale(Vector3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  constexpr bool operator==(const Vector3& o) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  // t is not clamped: from 0 to 10, t = 1.5 gives 15.
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};

struct Color {
  // The default is opaque white.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color& o) const = default;
  static Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
};

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  static Quaternion Identity() { return {}; }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion Euler(Vector3 degrees);
  Vector3 EulerAngles() const;  // degrees, each in [0, 360)
  // The right-hand rotation acts first: (a * b) * v equals a * (b * v) up to rounding, so the
  // order matters.
  Quaternion operator*(const Quaternion& o) const;
  Vector3 operator*(Vector3 v) const;  // rotates v
  // The conjugate, which undoes the rotation only while the quaternion has unit length.
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
};

// Wraps degrees into [0, 360).
float NormalizeDegrees(float degrees);

}  // namespace Platform
