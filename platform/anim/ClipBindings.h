#pragma once
// The properties clips can animate, by component name and property name ("Transform",
// "localPosition.x"). A property belongs to a group of up to four axes written together
// ("localPosition" x, y, z), so that several curves of one vector meet in one write. Built in:
//   Transform     localPosition.x/y/z, localEulerAngles.x/y/z, localScale.x/y/z
//   SceneObject   active (a step: on at 0.5 and above; also "m_IsActive")
//   SpriteRenderer color.r/g/b/a, size.x/y      TextLabel color.r/g/b/a
//   Image         color.r/g/b/a, fillAmount     CanvasGroup alpha
//   RectTransform anchoredPosition.x/y, sizeDelta.x/y
// The game registers its own components' properties before it loads clips that use them.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace Platform {

struct ClipPropertyGroup {
  std::string component;
  std::string group;
  std::vector<std::string> axes;  // {""} for a single value
  bool discrete = false;
  // The component on the object (nullptr for object-level properties, which need none).
  std::function<Component*(SceneObject&)> find;
  bool needsComponent = true;
  // Writes the axes in mask (bit i: values[i]); the others keep their value.
  std::function<void(SceneObject&, Component*, const float* values, uint32_t mask)> write;
};

class ClipBindings {
 public:
  static void Register(ClipPropertyGroup group);

  // A one-value property of a component type T.
  template <class T>
  static void RegisterFloat(const std::string& component, const std::string& property, std::function<void(T&, float)> set) {
    ClipPropertyGroup g;
    g.component = component;
    g.group = property;
    g.axes = {""};
    g.find = [](SceneObject& o) -> Component* { return o.GetComponent<T>(); };
    g.write = [set](SceneObject&, Component* c, const float* v, uint32_t mask) {
      if (mask & 1u) set(*static_cast<T*>(c), v[0]);
    };
    Register(std::move(g));
  }
  // A three-value property (x, y, z) of a component type T.
  template <class T>
  static void RegisterVector3(const std::string& component, const std::string& property, std::function<Vector3(const T&)> get,
                              std::function<void(T&, Vector3)> set) {
    ClipPropertyGroup g;
    g.component = component;
    g.group = property;
    g.axes = {"x", "y", "z"};
    g.find = [](SceneObject& o) -> Component* { return o.GetComponent<T>(); };
    g.write = [get, set](SceneObject&, Component* c, const float* v, uint32_t mask) {
      T& t = *static_cast<T*>(c);
      Vector3 cur = get(t);
      if (mask & 1u) cur.x = v[0];
      if (mask & 2u) cur.y = v[1];
      if (mask & 4u) cur.z = v[2];
      set(t, cur);
    };
    Register(std::move(g));
  }

  // The group and axis of "component"."property"; nullptr when clips cannot animate it.
  static const ClipPropertyGroup* Find(const std::string& component, const std::string& property, int& axis);
};

}  // namespace Platform
