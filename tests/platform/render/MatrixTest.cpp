// The product of two transforms, worked out a row at a time, holds the very floats of the sums
// element by element (the translation's own term last), for turned, scaled and moved transforms.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/render/RenderTypes.h"

namespace Platform {
namespace {

Matrix3x4 ElementByElement(const Matrix3x4& a, const Matrix3x4& b) {
  Matrix3x4 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) {
      float v = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
      if (j == 3) v += a.m[i][3];
      r.m[i][j] = v;
    }
  return r;
}

TEST(Matrix, ProductHoldsTheSumsOfItsElementsBitForBit) {
  const std::vector<Matrix3x4> transforms = {
      Matrix3x4::Identity(),
      Matrix3x4::TRS({0.37f, -12.5f, 40}, Quaternion::Euler({0, 0, 33}), {1, 1, 1}),
      Matrix3x4::TRS({-0.01f, 0.003f, -0.0f}, Quaternion::Euler({12, -70, 181}), {0.0075f, 0.0075f, 1}),
      Matrix3x4::TRS({1e5f, -3e-4f, 2}, Quaternion::Euler({0, 180, -0.5f}), {-1, 2.5f, 1e-3f}),
      Matrix3x4::Scale({88.888f, 88.888f, 1}),
  };
  for (const Matrix3x4& a : transforms)
    for (const Matrix3x4& b : transforms) {
      const Matrix3x4 got = a * b, want = ElementByElement(a, b);
      EXPECT_EQ(std::memcmp(got.m, want.m, sizeof got.m), 0);
    }
}

}  // namespace
}  // namespace Platform
