/*
 * Converts between world, screen and viewport coordinates and keeps the enabled cameras registered
 * with the render system. The conversions build a fresh CameraProjection from the transform and
 * the engine's current screen size, so they follow changes to either at once. The static lookups
 * read the list that OnEnable and OnDisable maintain.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/RenderSystem.h"

namespace Platform {

Vector3 CameraProjection::Unproject(Vector3 s) const {
  Vector3 c;
  if (orthographic) {
    // At 1920x1080 and orthographicSize 5 a unit is 1080 / 10 = 108 pixels, so x = 1068 gives
    // (1068 - 960) / 108 = 1 unit right of centre.
    c = {(s.x - width * 0.5f) / pixelsPerUnit, (s.y - height * 0.5f) / pixelsPerUnit, s.z};
  } else {
    c = {(s.x - width * 0.5f) / focalPixels * s.z, (s.y - height * 0.5f) / focalPixels * s.z, s.z};
  }
  return cameraToWorld.MultiplyPoint(c);
}

CameraProjection Camera::ProjectionFor(float width, float height) const {
  CameraProjection p;
  const Transform& t = transform();
  // Scale is fixed at 1 so that the object's own scale does not zoom or distort the view.
  p.cameraToWorld = Matrix3x4::TRS(t.position(), t.rotation(), {1, 1, 1});
  p.worldToCamera = p.cameraToWorld.Inverse();
  p.orthographic = orthographic_;
  // A size of zero or less becomes 1, which keeps the divisions by these values finite.
  p.width = width > 0 ? width : 1;
  p.height = height > 0 ? height : 1;
  p.pixelsPerUnit = p.height / (2.0f * orthographicSize_);
  // Degrees times pi / 360 is half the angle in radians: 60 gives pi / 6, so a height of 1080
  // yields 540 / 0.577, about 935.
  p.focalPixels = p.height * 0.5f / std::tan(fieldOfView_ * 3.14159265358979f / 360.0f);
  p.nearClip = near_;
  p.farClip = far_;
  return p;
}

int Camera::pixelWidth() const { return Engine::HasCurrent() ? Engine::Current().screenWidth() : 1; }
int Camera::pixelHeight() const { return Engine::HasCurrent() ? Engine::Current().screenHeight() : 1; }
float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight() > 0 ? pixelHeight() : 1);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ProjectionFor(static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight())).Project(world);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ProjectionFor(static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight())).Unproject(screen);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 s = WorldToScreenPoint(world);
  return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  return ScreenToWorldPoint({v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z});
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  const auto p = ProjectionFor(static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight()));
  const Vector3 nearPoint = p.Unproject({screen.x, screen.y, near_});
  Vector3 dir;
  if (orthographic_) {
    // Orthographic rays are all parallel to the view direction; perspective ones fan out from the
    // camera position.
    dir = p.cameraToWorld.MultiplyVector({0, 0, 1});
  } else {
    dir = nearPoint - transform().position();
  }
  const float len = dir.Length();
  // The length is 0 if the near point coincides with the camera; the ray then points along world
  // +z.
  return {nearPoint, len > 0 ? dir * (1.0f / len) : Vector3{0, 0, 1}};
}

Camera* Camera::main() {
  auto cams = allCameras();
  for (Camera* c : cams)
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return cams.empty() ? nullptr : cams.front();
}

std::vector<Camera*> Camera::allCameras() {
  if (!Engine::HasCurrent()) return {};
  auto* rs = RenderSystem::Find(Engine::Current());
  return rs ? rs->Cameras() : std::vector<Camera*>{};
}

void Camera::OnEnable() { RenderSystem::Get(Engine::Current()).AddCamera(this); }

void Camera::OnDisable() {
  // A camera may be disabled when no engine is current, and then there is no list to leave.
  if (!Engine::HasCurrent()) return;
  if (auto* rs = RenderSystem::Find(Engine::Current())) rs->RemoveCamera(this);
}

}  // namespace Platform
