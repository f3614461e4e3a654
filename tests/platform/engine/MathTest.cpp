/*
 * Checks that Euler angles read back from a quaternion lie in the range from 0 up to 360 degrees,
 * and in which order the axes are applied.
 */
#include <gtest/gtest.h>

#include "platform/engine/Math.h"

using namespace Platform;

TEST(EulerAngles, ReadBackNormalisedToZeroTo360) {
  const struct {
    Vector3 in, out;
  } cases[] = {
      {{0, 0, -90}, {0, 0, 270}}, {{0, 0, 450}, {0, 0, 90}}, {{30, 40, 50}, {30, 40, 50}},
      {{0, 0, 0}, {0, 0, 0}},     {{0, 0, 360}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    const Vector3 e = Quaternion::Euler(c.in).EulerAngles();
    EXPECT_NEAR(e.x, c.out.x, 1e-3);
    EXPECT_NEAR(e.y, c.out.y, 1e-3);
    EXPECT_NEAR(e.z, c.out.z, 1e-3);
  }
}

// The order decides the result: with X first, the x axis would stay in place and Z would then turn
// it into y, giving (0, 1, 0).
TEST(EulerAngles, RotationAppliesZThenXThenY) {
  // Z 90 turns x into y; X 90 then turns y into z.
  const Vector3 v = Quaternion::Euler({90, 0, 90}) * Vector3{1, 0, 0};
  EXPECT_NEAR(v.x, 0, 1e-5);
  EXPECT_NEAR(v.y, 0, 1e-5);
  EXPECT_NEAR(v.z, 1, 1e-5);
}
