// The garden camera: the scale kept from 1 to its largest zoom, the garden's edges kept outside the
// screen for pictures larger than the screen and a smaller picture kept centred, the pinch of two
// fingers, the drag that goes further when zoomed in, the wheel that zooms about the pointer, the
// freeze, and the flights to a tooltip and back to where the garden started.
#include <gtest/gtest.h>

#include <vector>

#include "events/decor/DecorScreenCameraController.h"

namespace Tillbrook::Game {
namespace {

using Platform::Touch;
using Platform::TouchPhase;
using Platform::Vector2;
using Platform::Vector3;

constexpr float kFrame = 1.0f / 60;

DecorScreenCameraController Camera(float bgW, float bgH, float screenW = 1000, float screenH = 600) {
  DecorScreenCameraController c;
  c.SetScreen(screenW, screenH);
  c.SetBackground(bgW, bgH);
  c.Start({0, 0, 0});
  return c;
}

Touch At(int id, Vector2 p, TouchPhase phase, Vector2 delta = {}) {
  Touch t;
  t.fingerId = id;
  t.position = p;
  t.deltaPosition = delta;
  t.phase = phase;
  return t;
}

TEST(DecorCamera, TheGardenMovesOnlyAsFarAsItsEdgesAllowAndASmallerPictureStaysCentred) {
  struct Case {
    const char* what;
    float bgW, bgH, scale;
    Vector3 asked;
    Vector3 kept;
  };
  // Screen 1000 x 600.
  const Case cases[] = {
      {"inside the range", 2000, 1200, 1, {200, -100, 5}, {200, -100, 0}},
      {"past the right and top edges", 2000, 1200, 1, {900, 700, 0}, {500, 300, 0}},
      {"past the left and bottom edges", 2000, 1200, 1, {-900, -700, 0}, {-500, -300, 0}},
      {"zoomed in, the range grows", 2000, 1200, 2, {1600, -1000, 0}, {1500, -900, 0}},
      {"a picture smaller than the screen", 800, 400, 1, {300, -200, 0}, {0, 0, 0}},
      {"as wide as the screen, taller", 1000, 800, 1, {50, 500, 0}, {0, 100, 0}},
  };
  for (const Case& c : cases) {
    auto cam = Camera(c.bgW, c.bgH);
    cam.maxZoomIn = 2;
    cam.moveSpeed = 1000;  // the move reaches its target within the frame
    cam.zoomSpeed = 1000;
    cam.Step({}, {}, {}, kFrame);
    cam.Zoom(c.scale - 1);
    cam.Move(c.asked);
    EXPECT_FLOAT_EQ(cam.scale(), c.scale) << c.what;
    EXPECT_FLOAT_EQ(cam.position().x, c.kept.x) << c.what;
    EXPECT_FLOAT_EQ(cam.position().y, c.kept.y) << c.what;
    EXPECT_FLOAT_EQ(cam.position().z, c.kept.z) << c.what;
  }
}

TEST(DecorCamera, APinchScalesByTheFingersDistanceWithinOneAndTheLargestZoom) {
  auto cam = Camera(4000, 3000);
  const Vector2 a{400, 300};
  cam.Step({At(1, a, TouchPhase::Stationary), At(2, {500, 300}, TouchPhase::Began)}, {}, {}, kFrame);
  EXPECT_EQ(cam.pinchTarget(), (Vector3{450, 300, 0}));
  // The second finger moves 100 pixels away.
  cam.Step({At(1, a, TouchPhase::Stationary), At(2, {600, 300}, TouchPhase::Moved)}, {}, {}, kFrame);
  const float share = std::min(1.0f, 5 * kFrame);
  EXPECT_FLOAT_EQ(cam.scale(), 1 + 100 * 0.01f * share);
  for (int i = 0; i < 100; ++i)
    cam.Step({At(1, a, TouchPhase::Stationary), At(2, {600.0f + 100.0f * static_cast<float>(i + 1), 300}, TouchPhase::Moved)}, {},
             {}, kFrame);
  EXPECT_FLOAT_EQ(cam.scale(), 2) << "never above the largest zoom";
  // The fingers come together again (the second stays right of the first).
  for (int i = 0; i < 90; ++i)
    cam.Step({At(1, a, TouchPhase::Stationary), At(2, {10600.0f - 100.0f * static_cast<float>(i + 1), 300}, TouchPhase::Moved)},
             {}, {}, kFrame);
  EXPECT_FLOAT_EQ(cam.scale(), 1) << "never below 1";
  cam.Step({}, {}, {}, kFrame);
  EXPECT_EQ(cam.pinchTarget(), (Vector3{0, 0, 0})) << "no finger: the pinch target resets";
}

TEST(DecorCamera, ADragGoesTwiceAsFarAtDoubleScaleAndAFrozenCameraIgnoresTouchesAndTheWheel) {
  auto at1 = Camera(8000, 6000);
  auto at2 = Camera(8000, 6000);
  at2.zoomSpeed = 1000;
  at2.Step({}, {}, {}, kFrame);
  at2.Zoom(1);
  ASSERT_FLOAT_EQ(at2.scale(), 2);
  const Touch drag = At(1, {500, 500}, TouchPhase::Moved, {10, -4});
  at1.Step({drag}, {}, {}, kFrame);
  at2.Step({drag}, {}, {}, kFrame);
  EXPECT_GT(at1.position().x, 0);
  EXPECT_LT(at1.position().y, 0);
  EXPECT_FLOAT_EQ(at2.position().x, 2 * at1.position().x);
  EXPECT_FLOAT_EQ(at2.position().y, 2 * at1.position().y);

  auto frozen = Camera(8000, 6000);
  frozen.SetCameraFreeze(true);
  frozen.Step({drag}, {0, 3}, {500, 300}, kFrame);
  EXPECT_EQ(frozen.position(), (Vector3{0, 0, 0}));
  EXPECT_FLOAT_EQ(frozen.scale(), 1);
}

TEST(DecorCamera, TheWheelZoomsAboutThePointer) {
  auto cam = Camera(8000, 6000);
  // The pointer 200 pixels right of the centre: the garden point under it stays under it.
  cam.Step({}, {0, 5}, {700, 300}, kFrame);
  EXPECT_FLOAT_EQ(cam.scale(), 1.5f);
  EXPECT_FLOAT_EQ(cam.position().x, 200 - 200 * 1.5f);
  cam.Step({}, {0, -20}, {700, 300}, kFrame);
  EXPECT_FLOAT_EQ(cam.scale(), 1) << "never below 1";
}

TEST(DecorCamera, AFocusFliesToTheTooltipAtTheLargestZoomAndBackToWhereTheGardenStarted) {
  auto cam = Camera(4000, 3000);
  // A garden that starts off the origin: back means there, not twice there.
  cam.Start({100, -50, 0});
  int arrived = 0;
  cam.TweenZoomIn(false, {300, 200, 0}, [&] { ++arrived; });
  EXPECT_TRUE(cam.flying());
  for (int i = 0; i < 45; ++i) cam.Step({}, {}, {}, kFrame);
  EXPECT_GT(cam.scale(), 1);
  EXPECT_LT(cam.scale(), 2);
  EXPECT_EQ(arrived, 0) << "half way";
  for (int i = 0; i < 60; ++i) cam.Step({}, {}, {}, kFrame);
  EXPECT_EQ(arrived, 1);
  EXPECT_FALSE(cam.flying());
  EXPECT_FLOAT_EQ(cam.scale(), 2);
  EXPECT_FLOAT_EQ(cam.position().x, -600) << "the tooltip's point comes to the centre";
  EXPECT_FLOAT_EQ(cam.position().y, -400);
  int back = 0;
  cam.TweenZoomIn(true, {}, [&] { ++back; });
  for (int i = 0; i < 100; ++i) cam.Step({}, {}, {}, kFrame);
  EXPECT_EQ(back, 1);
  EXPECT_FLOAT_EQ(cam.scale(), 1);
  EXPECT_EQ(cam.position(), (Vector3{100, -50, 0}));
  // A focus near the edge stops at the edge.
  cam.TweenZoomIn(false, {1900, 0, 0}, {});
  for (int i = 0; i < 100; ++i) cam.Step({}, {}, {}, kFrame);
  EXPECT_FLOAT_EQ(cam.position().x, -cam.HalfRange().x);
}

}  // namespace
}  // namespace Tillbrook::Game
