/*
 * Builds, combines and inverts affine transforms, and turns colour text into float channels. The
 * matrices have an implied last row of 0 0 0 1 and points are columns, so in a product the
 * right-hand matrix acts first. ParseHtmlColor stands apart from them, using only the digit reader
 * and the name table.
 */
#include "platform/render/RenderTypes.h"

#include <cctype>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace Platform {

// Scales first, then rotates, then moves: each column of the rotation is multiplied by one scale
// factor. q must have unit length, as nothing normalises it here. A quarter turn about z has z = w
// = 0.7071, so zz and wz are 0.5 and the first column is (0, 1, 0) times s.x: x turns to y.
Matrix3x4 Matrix3x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  const float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
  Matrix3x4 r;
  r.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[0][1] = (2 * (xy - wz)) * s.y;
  r.m[0][2] = (2 * (xz + wy)) * s.z;
  r.m[0][3] = t.x;
  r.m[1][0] = (2 * (xy + wz)) * s.x;
  r.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
  r.m[1][2] = (2 * (yz - wx)) * s.z;
  r.m[1][3] = t.y;
  r.m[2][0] = (2 * (xz - wy)) * s.x;
  r.m[2][1] = (2 * (yz + wx)) * s.y;
  r.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
  r.m[2][3] = t.z;
  return r;
}

Matrix3x4 Matrix3x4::Translate(Vector3 t) {
  Matrix3x4 r;
  r.m[0][3] = t.x;
  r.m[1][3] = t.y;
  r.m[2][3] = t.z;
  return r;
}

Matrix3x4 Matrix3x4::Scale(Vector3 s) {
  Matrix3x4 r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}

Matrix3x4 Matrix3x4::operator*(const Matrix3x4& o) const {
  Matrix3x4 r;
#if defined(__SSE2__)
  // A row of the product at once, each element summed in the same order as below (the
  // translation's own term added last, to that element alone): the same floats, in a quarter of
  // the instructions. Every object's world matrix and every drawing's screen map is one.
  const __m128 o0 = _mm_loadu_ps(o.m[0]), o1 = _mm_loadu_ps(o.m[1]), o2 = _mm_loadu_ps(o.m[2]);
  for (int i = 0; i < 3; ++i) {
    const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(m[i][0]), o0), _mm_mul_ps(_mm_set1_ps(m[i][1]), o1)),
                                  _mm_mul_ps(_mm_set1_ps(m[i][2]), o2));
    _mm_storeu_ps(r.m[i], sum);
    // The implied last row of o is 0 0 0 1, so this translation reaches column 3 alone.
    r.m[i][3] += m[i][3];
  }
#else
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      float v = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
      if (j == 3) v += m[i][3];
      r.m[i][j] = v;
    }
  }
#endif
  return r;
}

Matrix3x4 Matrix3x4::Inverse() const {
  const float a = m[0][0], b = m[0][1], c = m[0][2];
  const float d = m[1][0], e = m[1][1], f = m[1][2];
  const float g = m[2][0], h = m[2][1], i = m[2][2];
  // Cofactors of the first row: they give the determinant and, times inv, the first column of the
  // inverse.
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  // Catches more than exact zero: a uniform scale of 1e-7 has determinant 1e-21 and answers the
  // identity too.
  if (std::fabs(det) < 1e-20f) return {};
  const float inv = 1.0f / det;
  Matrix3x4 r;
  r.m[0][0] = A * inv;
  r.m[0][1] = -(b * i - c * h) * inv;
  r.m[0][2] = (b * f - c * e) * inv;
  r.m[1][0] = B * inv;
  r.m[1][1] = (a * i - c * g) * inv;
  r.m[1][2] = -(a * f - c * d) * inv;
  r.m[2][0] = C * inv;
  r.m[2][1] = -(a * h - b * g) * inv;
  r.m[2][2] = (a * e - b * d) * inv;
  const Vector3 t = translation();
  // The inverse move is the old one negated and passed through the inverted 3 x 3 part: scale 2
  // with move 6 gives 0.5 and -3.
  for (int k = 0; k < 3; ++k) r.m[k][3] = -(r.m[k][0] * t.x + r.m[k][1] * t.y + r.m[k][2] * t.z);
  return r;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  const char* name;
  Color color;
};
constexpr NamedColor kNamed[] = {
    {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},
    {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
    {"lime", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},        {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},  {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},       {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"clear", {0, 0, 0, 0}},
};

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text[0] == '#') {
    text.remove_prefix(1);
    int v[8];
    // Must come before the loop, since v holds only 8 digits. Four digits are read as #RGBA.
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
      v[i] = HexDigit(text[i]);
      if (v[i] < 0) return std::nullopt;
    }
    auto byte = [&](size_t i) { return static_cast<float>(v[2 * i] * 16 + v[2 * i + 1]) / 255.0f; };
    // A single digit counts as itself doubled: 8 gives 8 * 17 = 136, the same as 88 in the long
    // form.
    auto nib = [&](size_t i) { return static_cast<float>(v[i] * 17) / 255.0f; };
    if (text.size() == 3) return Color{nib(0), nib(1), nib(2), 1};
    if (text.size() == 4) return Color{nib(0), nib(1), nib(2), nib(3)};
    if (text.size() == 6) return Color{byte(0), byte(1), byte(2), 1};
    return Color{byte(0), byte(1), byte(2), byte(3)};
  }
  for (const auto& n : kNamed) {
    if (text.size() != std::strlen(n.name)) continue;
    bool same = true;
    // Only the input is lowered, so names in the table must be lower case. Lengths already match
    // here: Red is found, reddish is not.
    for (size_t i = 0; i < text.size() && same; ++i) same = std::tolower(static_cast<unsigned char>(text[i])) == n.name[i];
    if (same) return n.color;
  }
  return std::nullopt;
}

}  // namespace Platform
