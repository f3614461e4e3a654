#pragma once
// Sprite anchors keep a sliced sprite (one whose drawn size can change without stretching its
// borders) at fixed offsets from the edges of a target sprite, and stretch it so that its far edge
// stays at a fixed offset from the target's centre or top: fences along a locked area's edges,
// decorations at its corners, shadows under panels. The offsets are captured once from the art as
// placed and re-applied when the target changes size (every frame with `update`, or on request).
// The layout fixers below act when their object is switched on.
#include <string>

#include "core/BaseComponent.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class SpriteRenderer;
class BoxCollider;
class BoxCollider2D;
class RectTransform;
class Camera;
}  // namespace Platform

namespace Tillbrook::Game {

// A sprite's world-space box (rotation not considered: scene art is axis aligned).
struct SpriteBounds {
  Platform::Vector3 min, max;
  Platform::Vector3 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f}; }
  Platform::Vector3 extents() const { return {(max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f, (max.z - min.z) * 0.5f}; }
  Platform::Vector3 size() const { return {max.x - min.x, max.y - min.y, max.z - min.z}; }
  static SpriteBounds Of(const Platform::SpriteRenderer& sprite);
};

class BaseSpriteAnchor : public Corvanta::Core::Structure::BaseComponent {
 public:
  bool update = false;
  Platform::Handle<Platform::SpriteRenderer> target_;
  Platform::Handle<Platform::SpriteRenderer> sprite_;
  // Authoring: records the offsets from the sprites as they are placed now.
  virtual void CapturePosition() {}
  virtual void Apply() = 0;

 protected:
  void Update() override {
    if (update) Apply();
  }
  bool Ready() const { return target_ && sprite_; }
  SpriteBounds T() const;
  SpriteBounds S() const;
  void SetWidth(float w);
  void SetHeight(float h);
  // Moves the anchored sprite so that its box is centred on (x, y), at depth z.
  void PlaceCentre(float x, float y, float z);
};

// Left side of a horizontal fence along the top edge; its right end stays at the centre offset.
class TopLeftHorizontalAnchor : public BaseSpriteAnchor {
 public:
  Platform::Vector2 cornerShift_;
  float centerShift_ = 0;
  void CapturePosition() override;
  void Apply() override;
  std::string ClassName() const override { return "TopLeftHorizontalAnchor"; }
};

class TopRightHorizontalAnchor : public BaseSpriteAnchor {
 public:
  Platform::Vector3 cornerShift_;
  float centerShift_ = 0;
  void CapturePosition() override;
  void Apply() override;
  std::string ClassName() const override { return "TopRightHorizontalAnchor"; }
};

class BottomLeftHorizontalAnchor : public BaseSpriteAnchor {
 public:
  Platform::Vector2 cornerShift_;
  float centerShift_ = 0;
  void CapturePosition() override;
  void Apply() override;
  std::string ClassName() const override { return "BottomLeftHorizontalAnchor"; }
};

class BottomRightHorizontalAnchor : public BaseSpriteAnchor {
 public:
  Platform::Vector2 cornerShift_;
  float centerShift_ = 0;
  void CapturePosition() override;
  void Apply() override;
  std::string ClassName() const override { return "BottomRightHorizontalAnchor"; }
};

class BottomLeftVerticalAnchor : public BaseSpriteAnchor {
 public:
  Platform::Vector2 cornerShift_;
  float topShift_ = 0;
  void CapturePosition() override;
  void Apply() override;
  std::string ClassName() const override { return "BottomLeftVerticalAnchor"; }
};

class BottomRightVerticalAnchor : public BaseSpriteAnchor {
 public:
  Platform::Vector2 cornerShift_;
  float topShift_ = 0;
  void CapturePosition() override;
  void Apply() override;
  std::string ClassName() const override { return "BottomRightVerticalAnchor"; }
};

class LeftFenceAnchor : public BaseSpriteAnchor {
 public:
  Platform::Vector2 cornerShift_;
  float topShift_ = 0, centerShift_ = 0;
  void CapturePosition() override;
  void Apply() override;
  std::string ClassName() const override { return "LeftFenceAnchor"; }
};

class RightFenceAnchor : public BaseSpriteAnchor {
 public:
  Platform::Vector2 cornerShift_;
  float topShift_ = 0, centerShift_ = 0;
  void CapturePosition() override;
  void Apply() override;
  std::string ClassName() const override { return "RightFenceAnchor"; }
};

class LeftDecorAnchor : public BaseSpriteAnchor {
 public:
  Platform::Vector2 cornerShift_;
  void CapturePosition() override;
  void Apply() override;
  std::string ClassName() const override { return "LeftDecorAnchor"; }
};

class RightDecorAnchor : public BaseSpriteAnchor {
 public:
  Platform::Vector2 cornerShift_;
  void CapturePosition() override;
  void Apply() override;
  std::string ClassName() const override { return "RightDecorAnchor"; }
};

// Keeps a margin of fixed total width and height around the target.
class ShadowAnchor : public BaseSpriteAnchor {
 public:
  Platform::Vector2 centerShift_, sizeDelta_;
  void CapturePosition() override;
  void Apply() override;
  std::string ClassName() const override { return "ShadowAnchor"; }
};

// The box collider on the anchor's object takes the target's drawn width and height (its depth
// stays) and is centred on the target's object. The target is the sprite on the anchor's own object
// unless set, kept once found.
class ColliderAnchor : public BaseSpriteAnchor {
 public:
  void Apply() override;
  std::string ClassName() const override { return "ColliderAnchor"; }
};

// The 2D box collider on the anchor's object takes the drawn size of the sprite on the same object.
class Collider2dAnchor : public BaseSpriteAnchor {
 public:
  void Apply() override;
  std::string ClassName() const override { return "Collider2dAnchor"; }
};

// Layout fixers.
// Switching the object on switches the collider off and, a frame later, on again.
class ColliderOffOn : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::BoxCollider2D> collider;
  std::string ClassName() const override { return "ColliderOffOn"; }

 protected:
  void OnEnable() override;
};

class BoxColliderOffOn : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::BoxCollider> collider;
  std::string ClassName() const override { return "BoxColliderOffOn"; }

 protected:
  void OnEnable() override;
};

// Fits the box collider to the object's own rectangle: centred on it, as wide and high, 100 deep.
class ColliderRectUpdater : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr float SIZE_Z = 100;
  Platform::Handle<Platform::BoxCollider> collider_;
  Platform::Handle<Platform::RectTransform> rectTransform_;
  void UpdateColliderRect();
  std::string ClassName() const override { return "ColliderRectUpdater"; }
};

class CenterScreenAligner : public Corvanta::Core::Structure::BaseComponent {
 public:
  std::string ClassName() const override { return "CenterScreenAligner"; }

 protected:
  void OnEnable() override;
};

class CanvasSortingLayerInitializer : public Corvanta::Core::Structure::BaseComponent {
 public:
  std::string layer_;
  std::string ClassName() const override { return "CanvasSortingLayerInitializer"; }

 protected:
  void Awake() override;
};

class CanvasSortingSync : public Corvanta::Core::Structure::BaseComponent {
 public:
  std::string layerName_;
  std::string ClassName() const override { return "CanvasSortingSync"; }

 protected:
  void Start() override;
};

// Keeps a render-texture view at 16:9 for its height on screens narrower than that.
class RenderTextureResolutionFixer : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Vector2 normalSize{1920, 1080};
  // The screen's aspect ratio; the main camera's when not set.
  float aspectOverride = 0;
  std::string ClassName() const override { return "RenderTextureResolutionFixer"; }
  void Fix();

 protected:
  void OnEnable() override { Fix(); }
};

}  // namespace Tillbrook::Game
