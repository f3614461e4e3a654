/*
 * Builds rotations from an axis or from Euler angles, combines them, applies them to vectors and
 * reads the angles back. Euler() and EulerAngles() depend on the same Y * X * Z order, so changing
 * one means changing the other. Both angle directions convert through radians, and angles read
 * back pass through NormalizeDegrees.
 */
#include "platform/engine/Math.h"

namespace Platform {
namespace {
constexpr float kDeg2Rad = 3.14159265358979323846f / 180.0f;
constexpr float kRad2Deg = 180.0f / 3.14159265358979323846f;
}  // namespace

float NormalizeDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
  if (d < 0) d += 360.0f;
  // Rounding errors of trigonometry leave values like 359.99997 for -0.00003; fold them to 0.
  if (d >= 360.0f - 1e-4f) d = 0;
  return d;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const float len = axis.Length();
  if (len == 0) return {};
  const float half = degrees * kDeg2Rad * 0.5f;
  // Dividing by the length lets callers pass an axis of any non-zero length.
  const float s = std::sin(half) / len;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
  // Applied to a vector: first Z, then X, then Y.
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w,
          w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = q v q^-1, expanded.
  const Vector3 u{x, y, z};
  const float s = w;
  auto dot = [](Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  auto cross = [](Vector3 a, Vector3 b) { return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; };
  return u * (2.0f * dot(u, v)) + v * (s * s - dot(u, u)) + cross(u, v) * (2.0f * s);
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler() for the Y * X * Z composition.
  const float sinX = 2.0f * (w * x - y * z);
  float ex, ey, ez;
  // With X at a quarter turn, Y and Z turn about the same line, so Z is set to 0 and Y takes both:
  // Euler(90, 30, 10) reads back as (90, 20, 0).
  if (std::fabs(sinX) >= 0.99999f) {
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
    ez = 0;
  } else {
    ex = std::asin(sinX) * kRad2Deg;
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
  }
  return {NormalizeDegrees(ex), NormalizeDegrees(ey), NormalizeDegrees(ez)};
}

}  // namespace Platform
