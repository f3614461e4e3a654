#pragma once
// Making tweens. Generic ones take a getter and a setter (give them a target with SetTarget when the
// setter touches an object); the others tween a transform, a sprite, a label or UI parts and take
// the object as their target, so they stop when it is destroyed.
#include <functional>

#include "platform/anim/Tween.h"
#include "platform/engine/Math.h"

namespace Platform {

class SceneObject;
class SpriteRenderer;
class TextLabel;
class Image;
class CanvasGroup;
class RectTransform;

// How a rotation tween reaches its end: Fast takes the shortest way on each axis (never more than
// 180 degrees), FastBeyond360 goes the whole way from the start's angles to the end's, LocalAxisAdd
// and WorldAxisAdd turn by the given angles about the object's own or the world's axes.
enum class RotateMode { Fast, FastBeyond360, LocalAxisAdd, WorldAxisAdd };

namespace Tweens {

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
// A tween of nothing: only its time passes (waits inside sequences, OnUpdate drivers).
Tween Delay(float duration);

Tween Move(SceneObject& o, Vector3 end, float duration);
Tween MoveX(SceneObject& o, float end, float duration);
Tween MoveY(SceneObject& o, float end, float duration);
Tween MoveZ(SceneObject& o, float end, float duration);
Tween LocalMove(SceneObject& o, Vector3 end, float duration);
Tween LocalMoveX(SceneObject& o, float end, float duration);
Tween LocalMoveY(SceneObject& o, float end, float duration);
Tween LocalMoveZ(SceneObject& o, float end, float duration);
Tween Scale(SceneObject& o, Vector3 end, float duration);
Tween Scale(SceneObject& o, float end, float duration);
Tween Rotate(SceneObject& o, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(SceneObject& o, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
// One axis (0 x, 1 y, 2 z) of the local Euler angles; the other two stay.
Tween LocalRotateAxis(SceneObject& o, int axis, float endDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween RotateAxis(SceneObject& o, int axis, float endDegrees, float duration, RotateMode mode = RotateMode::Fast);

Tween Color(SpriteRenderer& s, Platform::Color end, float duration);
Tween Fade(SpriteRenderer& s, float alpha, float duration);
Tween Color(TextLabel& l, Platform::Color end, float duration);
Tween Fade(TextLabel& l, float alpha, float duration);
Tween Color(Image& i, Platform::Color end, float duration);
Tween Fade(Image& i, float alpha, float duration);
Tween FillAmount(Image& i, float end, float duration);
Tween Fade(CanvasGroup& g, float alpha, float duration);
Tween AnchorPos(RectTransform& r, Vector2 end, float duration);
Tween AnchorPosX(RectTransform& r, float end, float duration);
Tween AnchorPosY(RectTransform& r, float end, float duration);
Tween SizeDelta(RectTransform& r, Vector2 end, float duration);

}  // namespace Tweens
}  // namespace Platform
