/*
 * Builds simple view parts from code: AddShape creates a new child object to carry its renderer,
 * while AddLabel puts the text on the very object it is given.
 */
#include "round/mechanics/MechanicShapes.h"

namespace Tillbrook::Game::MechanicShapes {

// The position is relative to the parent, so the shape moves along with it. The returned raw
// pointer carries no ownership and must not be used once the object is destroyed.
Platform::SpriteRenderer* AddShape(Platform::SceneObject& parent, const char* name, Platform::SpriteShape shape,
                                   Platform::Vector2 size, Platform::Color color, int order, Platform::Vector3 local) {
  auto object = Platform::SceneObject::Create(name, &parent);
  object->transform().SetLocalPosition(local);
  auto* s = object->AddComponent<Platform::SpriteRenderer>();
  s->SetShape(shape);
  s->SetSize(size);
  s->SetColor(color);
  s->SetSortingOrder(order);
  return s;
}

Platform::TextLabel* AddLabel(Platform::SceneObject& object, const std::string& text, float fontSize, Platform::Vector2 size,
                              Platform::Color color, int order) {
  auto* label = object.AddComponent<Platform::TextLabel>();
  label->SetText(text);
  label->SetRichText(false);
  label->SetFontSize(fontSize);
  label->SetSize(size);
  label->SetColor(color);
  label->SetAlignment(Platform::TextAlign::MiddleCenter);
  label->SetBold(true);
  label->SetSortingOrder(order);
  label->SetRaycastTarget(false);
  return label;
}

}  // namespace Tillbrook::Game::MechanicShapes
