#include "platform/ui/UiBuild.h"

#include "platform/ui/RectTransform.h"

namespace Platform::UiBuild {

std::shared_ptr<SceneObject> Ui(SceneObject* parent, const std::string& name) {
  auto o = SceneObject::Create(name, parent);
  o->AddComponent<RectTransform>();
  return o;
}

std::shared_ptr<SceneObject> Ui(SceneObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
  auto o = Ui(parent, name);
  Place(*o, anchor, position.x, position.y, size.x, size.y);
  return o;
}

void Place(SceneObject& o, Vector2 anchor, float x, float y, float w, float h) {
  auto* r = o.GetComponent<RectTransform>();
  if (!r) r = o.AddComponent<RectTransform>();
  // Anchors before the size and the size before the position: each step lays the rectangle out
  // anew, and the position is the pivot's from the anchors as they end.
  r->SetAnchors(anchor, anchor);
  r->SetSizeDelta({w, h});
  r->SetAnchoredPosition({x, y});
}

void Place(SceneObject& o, float x, float y, float w, float h) { Place(o, {0.5f, 0.5f}, x, y, w, h); }

}  // namespace Platform::UiBuild
