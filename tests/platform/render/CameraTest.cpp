/*
 * Checks how a camera maps between world, screen and viewport points, and which camera counts as
 * the main one. Each test builds its own engine and cameras, with screen sizes and positions that
 * let the expected values be worked out by hand; conversions are compared within a small
 * tolerance. Screen points have their origin at the lower left and carry in z the distance in
 * front of the camera.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"

namespace Platform {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Camera, OrthographicConversions) {
  Engine engine;
  engine.SetScreenSize(1080, 1920);
  auto o = SceneObject::Create("camera");
  auto* cam = o->AddComponent<Camera>();
  cam->SetOrthographicSize(5.4f);
  o->transform().SetLocalPosition({0, 0, -40});
  // The screen centre is the camera's axis; the top edge is orthographicSize above it.
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {540, 960, 40});
  ExpectNear(cam->ScreenToWorldPoint({540, 1920, 40}), {0, 5.4f, 0});
  // Half the width is half the height times the aspect ratio: 5.4 * 1080 / 1920 = 3.0375.
  const float halfWidth = 5.4f * 1080.0f / 1920.0f;
  ExpectNear(cam->ViewportToWorldPoint({1, 1, 40}), {halfWidth, 5.4f, 0});
  ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint({1.5f, -2, 3})), {1.5f, -2, 3});
  EXPECT_EQ(Camera::main(), cam);
}

TEST(Camera, PerspectiveConversionsRoundTrip) {
  Engine engine;
  engine.SetScreenSize(1000, 1000);
  auto o = SceneObject::Create("camera");
  auto* cam = o->AddComponent<Camera>();
  cam->SetOrthographic(false);
  cam->SetFieldOfView(90);
  o->transform().SetLocalPosition({0, 0, -10});
  // At 10 units a 90-degree view is 20 units high.
  ExpectNear(cam->ScreenToWorldPoint({1000, 1000, 10}), {10, 10, 0});
  const Vector3 s = cam->WorldToScreenPoint({2, 3, 5});
  // A point at z 5 is 15 in front of a camera at z -10.
  EXPECT_NEAR(s.z, 15, 1e-3f);
  ExpectNear(cam->ScreenToWorldPoint(s), {2, 3, 5});
  // The middle of the screen lies on the view's axis, so this ray runs straight along +z whatever
  // the field of view.
  const Ray r = cam->ScreenPointToRay({500, 500});
  ExpectNear(r.direction, {0, 0, 1});
}

TEST(Camera, RotatedCameraLooksAlongItsForward) {
  Engine engine;
  engine.SetScreenSize(100, 100);
  auto o = SceneObject::Create("camera");
  auto* cam = o->AddComponent<Camera>();
  o->transform().SetLocalEulerAngles({0, 0, 90});
  // Two units over 100 pixels make 50 pixels a unit, so a point one unit from the axis lands on
  // the edge of the screen: 50 - 50 = 0.
  cam->SetOrthographicSize(1);
  // Rolled a quarter turn anticlockwise, the camera sees the world turned clockwise: +x points down.
  ExpectNear(cam->WorldToScreenPoint({1, 0, 0}), {50, 0, 0});
}

TEST(Camera, MainPrefersTheTaggedCamera) {
  Engine engine;
  auto a = SceneObject::Create("a");
  // The untagged camera is made first and has depth -1. It is expected at the front of
  // allCameras(), while main() still gives the tagged one.
  a->AddComponent<Camera>()->SetDepth(-1);
  auto b = SceneObject::Create("b");
  auto* cb = b->AddComponent<Camera>();
  b->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), cb);
  EXPECT_EQ(Camera::allCameras().size(), 2u);
  EXPECT_EQ(Camera::allCameras().front()->gameObject().name(), "a");
  // The object stays alive; being inactive is enough to take its camera out of the list.
  b->SetActive(false);
  EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
}  // namespace Platform
