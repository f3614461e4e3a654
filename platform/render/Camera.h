#pragma once
// Cameras. A camera looks along its local +z; orthographic by default (orthographicSize is half the
// visible height in world units), perspective optional (fieldOfView is the vertical angle in
// degrees). Screen points are pixels of the engine's screen with the origin at the lower-left
// corner; their z is the distance in front of the camera.
#include <cstdint>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/render/RenderTypes.h"

namespace Platform {

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A camera's projection for one output size, computed once per frame by the renderer.
struct CameraProjection {
  Matrix3x4 worldToCamera;
  Matrix3x4 cameraToWorld;
  bool orthographic = true;
  float pixelsPerUnit = 1;  // orthographic: screen pixels per world unit
  float focalPixels = 1;    // perspective: (height / 2) / tan(fov / 2)
  float nearClip = 0.3f, farClip = 1000;
  float width = 1, height = 1;

  // World to screen; z of the result is the distance in front of the camera.
  Vector3 Project(Vector3 world) const {
    const Vector3 c = worldToCamera.MultiplyPoint(world);
    if (orthographic) return {width * 0.5f + c.x * pixelsPerUnit, height * 0.5f + c.y * pixelsPerUnit, c.z};
    const float z = c.z == 0 ? 1e-6f : c.z;
    return {width * 0.5f + c.x / z * focalPixels, height * 0.5f + c.y / z * focalPixels, c.z};
  }
  // Screen (x, y) at distance z in front of the camera to world.
  Vector3 Unproject(Vector3 screen) const;
};

class Camera : public Component {
 public:
  std::string ClassName() const override { return "Camera"; }

  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool o) {
    orthographic_ = o;
    SceneChanges::Mark();
  }
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float s) {
    orthographicSize_ = s > 0 ? s : orthographicSize_;
    SceneChanges::Mark();
  }
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) {
    fieldOfView_ = degrees > 0.1f && degrees < 179.9f ? degrees : fieldOfView_;
    SceneChanges::Mark();
  }
  float nearClipPlane() const { return near_; }
  float farClipPlane() const { return far_; }
  void SetClipPlanes(float nearPlane, float farPlane) {
    near_ = nearPlane;
    far_ = farPlane;
    SceneChanges::Mark();
  }
  float depth() const { return depth_; }
  void SetDepth(float d) {
    depth_ = d;
    SceneChanges::Mark();
  }
  int32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(int32_t mask) {
    cullingMask_ = mask;
    SceneChanges::Mark();
  }
  bool Sees(int layer) const { return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(cullingMask_) >> layer) & 1u); }
  Color backgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) {
    background_ = c;
    SceneChanges::Mark();
  }
  CameraClearFlags clearFlags() const { return clear_; }
  void SetClearFlags(CameraClearFlags f) {
    clear_ = f;
    SceneChanges::Mark();
  }

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector2 screen) const;

  CameraProjection ProjectionFor(float width, float height) const;

  // The enabled camera tagged "MainCamera", else the enabled camera drawn first; nullptr if none.
  static Camera* main();
  // Enabled cameras in drawing order (depth, then the order they were enabled in).
  static std::vector<Camera*> allCameras();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool orthographic_ = true;
  float orthographicSize_ = 5;
  float fieldOfView_ = 60;
  float near_ = 0.3f, far_ = 1000;
  float depth_ = 0;
  int32_t cullingMask_ = -1;
  Color background_{0, 0, 0, 1};
  CameraClearFlags clear_ = CameraClearFlags::SolidColor;
};

}  // namespace Platform
