/*
 * Builds every tween as a TweenCore subclass: ValueTween interpolates a value through a getter and
 * a setter, RotateTween turns an object and DelayTween only lets time pass. The factories fill in
 * the end value and the target, then go through Launch, which fixes the duration, marks the tween
 * as playing and hands it to the animation system. Start values are not read at that point but in
 * Startup, and Apply later computes each value from start and end. The closures hold handles, not
 * references, because a tween can outlive the object it writes to.
 */
#include "platform/anim/Tweens.h"

#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/TweenCore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

// Not clamped, so an ease that overshoots carries through: Lerp(10, 20, 1.1) gives 21.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
Platform::Color Lerp(Platform::Color a, Platform::Color b, float t) { return Platform::Color::Lerp(a, b, t); }

template <class T>
class ValueTween : public TweenCore {
 public:
  // May be empty; start then stays at T{}.
  std::function<T()> getter;
  std::function<void(T)> setter;
  T start{}, end{};
  // Reading the start here rather than at creation lets a delayed or sequenced tween begin from
  // whatever value its predecessors left.
  void Startup() override {
    if (getter) start = getter();
  }
  void Apply(float e, int loop) override {
    if (!setter) return;
    // Incremental loops go on from where the last one ended.
    if constexpr (std::is_same_v<T, Platform::Color>) {
      // Colors ignore the loop number, so each loop covers the same range.
      setter(Lerp(start, end, e));
    } else {
      // With start 10, end 15, e 0.5 and loop 2 this writes 12.5 + 10 = 22.5; loop 0 adds nothing.
      const T span = end - start;
      setter(Lerp(start, end, e) + span * static_cast<float>(loop));
    }
  }
};

// Every factory ends here. A negative, NaN or infinite duration becomes 0.
Tween Launch(std::shared_ptr<TweenCore> core, float duration) {
  core->duration = std::isfinite(duration) && duration > 0 ? duration : 0;
  core->state = TweenCore::State::Playing;  // single tweens play as soon as they are made
  // The system gets its own shared reference before core is moved into the returned handle. With
  // no current engine the tween is only returned, and nothing here will advance it.
  if (Engine::HasCurrent()) AnimationSystem::Get(Engine::Current()).AddTween(core);
  return Tween(std::move(core));
}

template <class T>
Tween MakeValue(std::function<T()> g, std::function<void(T)> s, T end, float duration, Handle<SceneObject> target = {}) {
  auto core = std::make_shared<ValueTween<T>>();
  core->getter = std::move(g);
  core->setter = std::move(s);
  core->end = end;
  // hasTarget tells a tween that never had a target from one whose target is gone; TargetLost is
  // true only for the latter.
  if (target) {
    core->target = std::move(target);
    core->hasTarget = true;
  }
  return Launch(core, duration);
}

// A component's tween: writes only while the component lives.
template <class C, class T>
Tween Member(C& c, T end, float duration, T (*get)(const C&), void (*set)(C&, T)) {
  // Two handles are at work: this one guards reads and writes of the component, while the tween's
  // target is its scene object. If only the component goes, the setter does nothing but the tween
  // is not counted as lost.
  Handle<C> h = SceneObject::HandleOf(&c);
  return MakeValue<T>([h, get]() { return h ? get(*h.get()) : T{}; },
                      [h, set](T v) {
                        if (C* p = h.get()) set(*p, v);
                      },
                      end, duration, c.gameObject().handle());
}

// Brings an angle difference into -180..180: 350 becomes -10, -270 becomes 90, and exactly 180
// stays 180. fmod keeps the sign, hence the two checks.
float WrapDelta(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// Startup turns the mode into a start and a delta in degrees; Apply scales the delta by the eased
// position. The fast modes interpolate Euler angles, the add modes combine a partial turn with the
// start rotation.
class RotateTween : public TweenCore {
 public:
  Handle<SceneObject> object;
  Vector3 end;
  RotateMode mode = RotateMode::Fast;
  bool local = true;
  int axis = -1;  // one axis only
  Vector3 startEuler, delta;
  Quaternion startRotation;

  void Startup() override {
    SceneObject* o = object.get();
    if (!o) return;
    Transform& t = o->transform();
    startRotation = local ? t.localRotation() : t.rotation();
    startEuler = local ? t.localEulerAngles() : t.eulerAngles();
    Vector3 target = end;
    // Copying the start angles gives the other two axes a zero delta: start (10, 20, 30) with axis
    // 1 and end y 90 yields delta (0, 70, 0).
    if (axis >= 0) {
      target = startEuler;
      (&target.x)[axis] = (&end.x)[axis];
    }
    switch (mode) {
      case RotateMode::Fast:
        // From 350 to 10 the difference of -340 wraps to 20, so the tween passes 360 and stops at
        // 370, the same orientation as 10.
        delta = {WrapDelta(target.x - startEuler.x), WrapDelta(target.y - startEuler.y), WrapDelta(target.z - startEuler.z)};
        break;
      // No wrapping: 350 to 10 turns back by 340, and 0 to 720 makes two full turns.
      case RotateMode::FastBeyond360: delta = target - startEuler; break;
      case RotateMode::LocalAxisAdd:
      // Here end is the amount to turn, not an orientation to reach.
      case RotateMode::WorldAxisAdd: delta = end; break;
    }
  }
  // Works from the captured start, never from the current rotation, so repeated calls do not add
  // up. The loop number is ignored.
  void Apply(float e, int) override {
    SceneObject* o = object.get();
    if (!o) return;
    Transform& t = o->transform();
    // The order of the product separates the two add modes: the turn on the right is about the
    // object's own axes, on the left about the fixed ones.
    Quaternion q;
    if (mode == RotateMode::LocalAxisAdd)
      q = startRotation * Quaternion::Euler(delta * e);
    else if (mode == RotateMode::WorldAxisAdd)
      q = Quaternion::Euler(delta * e) * startRotation;
    else
      q = Quaternion::Euler(startEuler + delta * e);
    if (local)
      t.SetLocalRotation(q);
    else
      t.SetRotation(q);
  }
};

Tween MakeRotate(SceneObject& o, Vector3 end, float duration, RotateMode mode, bool local, int axis) {
  auto core = std::make_shared<RotateTween>();
  core->object = o.handle();
  core->end = end;
  core->mode = mode;
  core->local = local;
  core->axis = axis;
  // The same handle serves twice: object for reading and writing the transform, target for
  // TargetLost.
  core->target = o.handle();
  core->hasTarget = true;
  return Launch(core, duration);
}

// Inherits the empty Startup and Apply, so it has a length but writes nothing.
class DelayTween : public TweenCore {};

}  // namespace

namespace Tweens {

Tween To(std::function<float()> g, std::function<void(float)> s, float end, float d) {
  return MakeValue<float>(std::move(g), std::move(s), end, d);
}
Tween To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float d) {
  return MakeValue<Vector2>(std::move(g), std::move(s), end, d);
}
Tween To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d) {
  return MakeValue<Vector3>(std::move(g), std::move(s), end, d);
}
Tween To(std::function<Platform::Color()> g, std::function<void(Platform::Color)> s, Platform::Color end, float d) {
  return MakeValue<Platform::Color>(std::move(g), std::move(s), end, d);
}
Tween Delay(float d) { return Launch(std::make_shared<DelayTween>(), d); }

namespace {
// local picks parent space over world space. An axis of -1 tweens the whole vector; 0 to 2 tweens
// that component alone and ignores the rest of end. The lambdas are copied into the tween, as they
// must outlast this call.
Tween Position(SceneObject& o, Vector3 end, float d, bool local, int axis) {
  Handle<SceneObject> h = o.handle();
  auto get = [h, local]() -> Vector3 {
    SceneObject* p = h.get();
    return p ? (local ? p->transform().localPosition() : p->transform().position()) : Vector3{};
  };
  auto set = [h, local](Vector3 v) {
    if (SceneObject* p = h.get()) local ? p->transform().SetLocalPosition(v) : p->transform().SetPosition(v);
  };
  if (axis < 0) return MakeValue<Vector3>(get, set, end, d, h);
  // One axis: the others keep whatever they are when written (other tweens may move them).
  return MakeValue<float>(
      [get, axis]() {
        const Vector3 v = get();
        return (&v.x)[axis];
      },
      [get, set, axis](float f) {
        // Reading the vector afresh on each write lets MoveX and MoveY run on one object together
        // without undoing each other.
        Vector3 v = get();
        (&v.x)[axis] = f;
        set(v);
      },
      (&end.x)[axis], d, h);
}
}  // namespace

Tween Move(SceneObject& o, Vector3 end, float d) { return Position(o, end, d, false, -1); }
// The zeros are fillers; only the component named by the axis is read.
Tween MoveX(SceneObject& o, float end, float d) { return Position(o, {end, 0, 0}, d, false, 0); }
Tween MoveY(SceneObject& o, float end, float d) { return Position(o, {0, end, 0}, d, false, 1); }
Tween MoveZ(SceneObject& o, float end, float d) { return Position(o, {0, 0, end}, d, false, 2); }
Tween LocalMove(SceneObject& o, Vector3 end, float d) { return Position(o, end, d, true, -1); }
Tween LocalMoveX(SceneObject& o, float end, float d) { return Position(o, {end, 0, 0}, d, true, 0); }
Tween LocalMoveY(SceneObject& o, float end, float d) { return Position(o, {0, end, 0}, d, true, 1); }
Tween LocalMoveZ(SceneObject& o, float end, float d) { return Position(o, {0, 0, end}, d, true, 2); }

Tween Scale(SceneObject& o, Vector3 end, float d) {
  Handle<SceneObject> h = o.handle();
  return MakeValue<Vector3>(
      [h]() {
        // Falls back to the neutral scale of 1, not 0, when the object is gone.
        return h ? h->transform().localScale() : Vector3{1, 1, 1};
      },
      [h](Vector3 v) {
        if (SceneObject* p = h.get()) p->transform().SetLocalScale(v);
      },
      end, d, h);
}
Tween Scale(SceneObject& o, float end, float d) { return Scale(o, Vector3{end, end, end}, d); }

Tween Rotate(SceneObject& o, Vector3 e, float d, RotateMode m) { return MakeRotate(o, e, d, m, false, -1); }
Tween LocalRotate(SceneObject& o, Vector3 e, float d, RotateMode m) { return MakeRotate(o, e, d, m, true, -1); }
Tween LocalRotateAxis(SceneObject& o, int axis, float deg, float d, RotateMode m) {
  Vector3 e{};
  // Keeps the index within the three components: -4 becomes 0 and 7 becomes 2.
  axis = axis < 0 ? 0 : (axis > 2 ? 2 : axis);
  (&e.x)[axis] = deg;
  // The add modes use e as the whole turn, with zeros on the other axes, so they need no axis. The
  // other modes pass it on so that Startup fills the remaining angles from the start.
  return MakeRotate(o, e, d, m, true, m == RotateMode::LocalAxisAdd || m == RotateMode::WorldAxisAdd ? -1 : axis);
}
Tween RotateAxis(SceneObject& o, int axis, float deg, float d, RotateMode m) {
  Vector3 e{};
  axis = axis < 0 ? 0 : (axis > 2 ? 2 : axis);
  (&e.x)[axis] = deg;
  return MakeRotate(o, e, d, m, false, m == RotateMode::LocalAxisAdd || m == RotateMode::WorldAxisAdd ? -1 : axis);
}

// Inside Tweens the name Color means these functions, so the type needs its namespace. Member's
// template arguments are spelled out because a lambda does not deduce as a function pointer, and
// the lambdas must capture nothing to convert to one.
Tween Color(SpriteRenderer& s, Platform::Color end, float d) {
  return Member<SpriteRenderer, Platform::Color>(
      s, end, d, [](const SpriteRenderer& c) { return c.color(); }, [](SpriteRenderer& c, Platform::Color v) { c.SetColor(v); });
}
Tween Fade(SpriteRenderer& s, float a, float d) {
  return Member<SpriteRenderer, float>(
      s, a, d, [](const SpriteRenderer& c) { return c.alpha(); }, [](SpriteRenderer& c, float v) { c.SetAlpha(v); });
}
Tween Color(TextLabel& l, Platform::Color end, float d) {
  return Member<TextLabel, Platform::Color>(
      l, end, d, [](const TextLabel& c) { return c.color(); }, [](TextLabel& c, Platform::Color v) { c.SetColor(v); });
}
Tween Fade(TextLabel& l, float a, float d) {
  return Member<TextLabel, float>(
      l, a, d, [](const TextLabel& c) { return c.alpha(); }, [](TextLabel& c, float v) { c.SetAlpha(v); });
}
Tween Color(Image& i, Platform::Color end, float d) {
  return Member<Image, Platform::Color>(
      i, end, d, [](const Image& c) { return c.color(); }, [](Image& c, Platform::Color v) { c.SetColor(v); });
}
Tween Fade(Image& i, float a, float d) {
  return Member<Image, float>(
      i, a, d, [](const Image& c) { return c.alpha(); }, [](Image& c, float v) { c.SetAlpha(v); });
}
Tween FillAmount(Image& i, float end, float d) {
  return Member<Image, float>(
      i, end, d, [](const Image& c) { return c.fillAmount(); }, [](Image& c, float v) { c.SetFillAmount(v); });
}
Tween Fade(CanvasGroup& g, float a, float d) {
  return Member<CanvasGroup, float>(
      g, a, d, [](const CanvasGroup& c) { return c.alpha(); }, [](CanvasGroup& c, float v) { c.SetAlpha(v); });
}
Tween AnchorPos(RectTransform& r, Vector2 end, float d) {
  return Member<RectTransform, Vector2>(
      r, end, d, [](const RectTransform& c) { return c.anchoredPosition(); },
      [](RectTransform& c, Vector2 v) { c.SetAnchoredPosition(v); });
}
Tween AnchorPosX(RectTransform& r, float end, float d) {
  return Member<RectTransform, float>(
      r, end, d, [](const RectTransform& c) { return c.anchoredPosition().x; },
      [](RectTransform& c, float v) {
        // Takes y at the time of writing, so an AnchorPosY tween can run alongside.
        c.SetAnchoredPosition({v, c.anchoredPosition().y});
      });
}
Tween AnchorPosY(RectTransform& r, float end, float d) {
  return Member<RectTransform, float>(
      r, end, d, [](const RectTransform& c) { return c.anchoredPosition().y; },
      [](RectTransform& c, float v) {
        c.SetAnchoredPosition({c.anchoredPosition().x, v});
      });
}
Tween SizeDelta(RectTransform& r, Vector2 end, float d) {
  return Member<RectTransform, Vector2>(
      r, end, d, [](const RectTransform& c) { return c.sizeDelta(); }, [](RectTransform& c, Vector2 v) { c.SetSizeDelta(v); });
}

}  // namespace Tweens
}  // namespace Platform
