#pragma once
// Effects on labels and images: a title bent along a curve, a typewriter text that vanishes a
// while after it has appeared, a strike-through line kept as wide as its text (crossed-out old
// prices), and an image drawn as a parallelogram.
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"

namespace Platform {
class ClipPlayer;
class RectTransform;
class TextTypewriter;
}  // namespace Platform

namespace Tillbrook::Game {

// Bends the label on its object along VertexCurve (y over x, x from the text's left edge at 0 to
// its right edge at 1), each character turned to follow the curve. It bends again when the label
// changes, when its language-sync event fires, or when the curve's second key changes value.
class RichTextWarper : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::TextLabel> textComponent_;
  Platform::AnimationCurve VertexCurve = DefaultCurve();
  float AngleMultiplier = 1;  // kept with the art; the bend does not use them
  float SpeedMultiplier = 1;
  float CurveScale = 1;  // read when the bending starts

  static Platform::AnimationCurve DefaultCurve();
  static Platform::AnimationCurve CopyAnimationCurve(const Platform::AnimationCurve& curve) { return curve; }
  // The placement of each glyph bent along the curve, scaled by curveScale x 10.
  static std::vector<Platform::GlyphPlacement> Warp(const std::vector<Platform::LabelGlyph>& glyphs,
                                                    const Platform::AnimationCurve& curve, float curveScale);

  void StartWarping();
  void LateStartWarping() { forceUpdate_ = true; }
  // The label's language sync: a text changed by a language switch is bent again at the next check.
  void SetLanguageSync(Platform::Event<>* valueUpdated) { languageSync_ = valueUpdated; }
  // How many times the label has been bent (tests and tools).
  int warps() const { return warps_; }
  std::string ClassName() const override { return "RichTextWarper"; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Platform::Routine Warping();
  void Subscribe();

  Platform::Event<>* languageSync_ = nullptr;
  Platform::Subscription syncSubscription_;
  bool subscribed_ = false;
  bool started_ = false;
  bool forceUpdate_ = false;
  int warps_ = 0;
  Platform::RoutineHandle routine_;
};

// Lets a typewriter text vanish a fixed time after it has fully appeared, and plays the
// background's "Disappear" clip with it.
class TextAnimatorDisappearHandler : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr float kDelaySeconds = 1.2f;
  Platform::Handle<Platform::TextTypewriter> TypewriterByCharacter;
  Platform::Handle<Platform::ClipPlayer> BackAnimation;  // optional
  // Takes the typewriter and binds OnAppeared to its "text shown" event.
  void SetTypewriter(Platform::TextTypewriter* typewriter);
  void OnAppeared();
  std::string ClassName() const override { return "TextAnimatorDisappearHandler"; }

 private:
  Platform::Routine DisappearLater();
  Platform::Subscription shown_;
};

class CrossTextLine : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::RectTransform> crossLine_;
  Platform::Handle<Platform::RectTransform> parent_;
  void UpdateContent();
  std::string ClassName() const override { return "CrossTextLine"; }

 protected:
  void Update() override { UpdateContent(); }
};

// Shears the image: the bottom edge stays and the top moves sideways by height x tan(skewX); the
// left edge stays and the right moves up by width x tan(skewY). Shapes are drawn as their box.
class ImageSkew : public Platform::Image {
 public:
  float skewX = 0, skewY = 0;  // degrees
  // Where a point of the rectangle r goes.
  static Platform::Vector2 Skew(Platform::Vector2 p, const Platform::Rect& r, float skewXDegrees, float skewYDegrees);
  void Draw(Platform::DrawContext& ctx) const override;
  std::string ClassName() const override { return "ImageSkew"; }
};

}  // namespace Tillbrook::Game
