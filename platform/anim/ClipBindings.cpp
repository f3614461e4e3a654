/*
 * Keeps the table that turns a component name and a property name into something a clip can write
 * to. The table is filled with the built-in properties on first use, and Register adds entries or
 * replaces them. Find returns the group and an axis index, which is both the position in the
 * values array and the bit in the mask given to the group's write. Groups are not removed, so
 * pointers handed out by Find stay valid.
 */
#include "platform/anim/ClipBindings.h"

#include <map>
#include <memory>

#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

using Registry = std::map<std::string, std::unique_ptr<ClipPropertyGroup>>;

// The newline keeps the two names apart, so "ab" with "c" and "a" with "bc" give different keys.
std::string Key(const std::string& c, const std::string& g) { return c + "\n" + g; }

// The colour is read, changed and set back as a whole, so channels outside the mask keep their
// current value: mask 8 with v[3] = 0.5 changes only the alpha. The write casts without a check,
// so it must be given the non-null component that find returned.
template <class T, class Get, class Set>
void ColorGroup(Registry& r, const std::string& comp, Get get, Set set) {
  auto g = std::make_unique<ClipPropertyGroup>();
  g->component = comp;
  g->group = "color";
  g->axes = {"r", "g", "b", "a"};
  g->find = [](SceneObject& o) -> Component* { return o.GetComponent<T>(); };
  g->write = [get, set](SceneObject&, Component* c, const float* v, uint32_t mask) {
    T& t = *static_cast<T*>(c);
    Color col = get(t);
    if (mask & 1u) col.r = v[0];
    if (mask & 2u) col.g = v[1];
    if (mask & 4u) col.b = v[2];
    if (mask & 8u) col.a = v[3];
    set(t, col);
  };
  r[Key(comp, "color")] = std::move(g);
}

template <class T, class Get, class Set>
void Vector2Group(Registry& r, const std::string& comp, const std::string& name, Get get, Set set) {
  auto g = std::make_unique<ClipPropertyGroup>();
  g->component = comp;
  g->group = name;
  g->axes = {"x", "y"};
  g->find = [](SceneObject& o) -> Component* { return o.GetComponent<T>(); };
  g->write = [get, set](SceneObject&, Component* c, const float* v, uint32_t mask) {
    T& t = *static_cast<T*>(c);
    Vector2 cur = get(t);
    if (mask & 1u) cur.x = v[0];
    if (mask & 2u) cur.y = v[1];
    set(t, cur);
  };
  r[Key(comp, name)] = std::move(g);
}

// A single value has nothing to merge with, so no getter is needed, and a mask without bit 0
// writes nothing.
template <class T, class Set>
void FloatGroup(Registry& r, const std::string& comp, const std::string& name, Set set) {
  auto g = std::make_unique<ClipPropertyGroup>();
  g->component = comp;
  g->group = name;
  g->axes = {""};
  g->find = [](SceneObject& o) -> Component* { return o.GetComponent<T>(); };
  g->write = [set](SceneObject&, Component* c, const float* v, uint32_t mask) {
    if (mask & 1u) set(*static_cast<T*>(c), v[0]);
  };
  r[Key(comp, name)] = std::move(g);
}

// Works on the object's own transform, so find stays empty and the component argument is ignored.
// get and set are plain function pointers, which the lambdas passed in convert to because they
// capture nothing.
void TransformGroup(Registry& r, const std::string& name, Vector3 (*get)(const Transform&), void (*set)(Transform&, Vector3)) {
  auto g = std::make_unique<ClipPropertyGroup>();
  g->component = "Transform";
  g->group = name;
  g->axes = {"x", "y", "z"};
  g->needsComponent = false;
  g->write = [get, set](SceneObject& o, Component*, const float* v, uint32_t mask) {
    Vector3 cur = get(o.transform());
    if (mask & 1u) cur.x = v[0];
    if (mask & 2u) cur.y = v[1];
    if (mask & 4u) cur.z = v[2];
    set(o.transform(), cur);
  };
  r[Key("Transform", name)] = std::move(g);
}

// A function-local static is built on the first call, so the built-in groups are in place before
// Register or Find touches the table, whichever comes first.
Registry& Get() {
  static Registry r = [] {
    Registry reg;
    TransformGroup(
        reg, "localPosition", [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); });
    TransformGroup(
        reg, "localEulerAngles", [](const Transform& t) { return t.localEulerAngles(); },
        [](Transform& t, Vector3 v) { t.SetLocalEulerAngles(v); });
    TransformGroup(
        reg, "localScale", [](const Transform& t) { return t.localScale(); },
        [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
    for (const char* name : {"active", "m_IsActive"}) {
      auto g = std::make_unique<ClipPropertyGroup>();
      g->component = "SceneObject";
      g->group = name;
      g->axes = {""};
      // AddCurve reads this flag and turns each key into a step, so the object does not switch
      // midway between two keys.
      g->discrete = true;
      g->needsComponent = false;
      g->write = [](SceneObject& o, Component*, const float* v, uint32_t mask) {
        if (mask & 1u) o.SetActive(v[0] >= 0.5f);
      };
      reg[Key("SceneObject", name)] = std::move(g);
    }
    ColorGroup<SpriteRenderer>(
        reg, "SpriteRenderer", [](const SpriteRenderer& s) { return s.color(); },
        [](SpriteRenderer& s, Color c) { s.SetColor(c); });
    Vector2Group<SpriteRenderer>(
        reg, "SpriteRenderer", "size", [](const SpriteRenderer& s) { return s.size(); },
        [](SpriteRenderer& s, Vector2 v) { s.SetSize(v); });
    ColorGroup<TextLabel>(
        reg, "TextLabel", [](const TextLabel& s) { return s.color(); }, [](TextLabel& s, Color c) { s.SetColor(c); });
    ColorGroup<Image>(
        reg, "Image", [](const Image& s) { return s.color(); }, [](Image& s, Color c) { s.SetColor(c); });
    FloatGroup<Image>(reg, "Image", "fillAmount", [](Image& i, float v) { i.SetFillAmount(v); });
    FloatGroup<CanvasGroup>(reg, "CanvasGroup", "alpha", [](CanvasGroup& g, float v) { g.SetAlpha(v); });
    Vector2Group<RectTransform>(
        reg, "RectTransform", "anchoredPosition", [](const RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); });
    Vector2Group<RectTransform>(
        reg, "RectTransform", "sizeDelta", [](const RectTransform& r) { return r.sizeDelta(); },
        [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); });
    return reg;
  }();
  return r;
}

}  // namespace

void ClipBindings::Register(ClipPropertyGroup group) {
  // The key is built before group is moved from. Loaded curves keep the axis index they got from
  // Find, so a replacement has to list its axes in the same order.
  const std::string key = Key(group.component, group.group);
  auto& slot = Get()[key];
  // Clips already loaded point at the group: replace its contents, keep it where it is.
  if (slot)
    *slot = std::move(group);
  else
    slot = std::make_unique<ClipPropertyGroup>(std::move(group));
}

const ClipPropertyGroup* ClipBindings::Find(const std::string& component, const std::string& property, int& axis) {
  auto& r = Get();
  // A whole name matches only one-value groups: "alpha" is found here, while "color" has four
  // axes, falls through and fails for want of a dot.
  if (auto it = r.find(Key(component, property)); it != r.end() && it->second->axes.size() == 1) {
    axis = 0;
    return it->second.get();
  }
  // The last dot splits off the axis, so a group name may hold dots itself. "localPosition.y"
  // gives the group "localPosition" and axis 1.
  const size_t dot = property.rfind('.');
  if (dot == std::string::npos) return nullptr;
  auto it = r.find(Key(component, property.substr(0, dot)));
  if (it == r.end()) return nullptr;
  const std::string a = property.substr(dot + 1);
  const auto& axes = it->second->axes;
  for (size_t i = 0; i < axes.size(); ++i)
    if (axes[i] == a) {
      axis = static_cast<int>(i);
      return it->second.get();
    }
  return nullptr;
}

}  // namespace Platform
