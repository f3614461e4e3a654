/*
 * Small builders that put placeholder UI children, coloured shapes and text labels on the map's
 * scene objects. Centred goes through Ui and Decor through Shape, so a change to either of those
 * reaches both callers.
 */
#include "map/MapLooks.h"

#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"

namespace Tillbrook::Game::MapLooks {

std::shared_ptr<Platform::SceneObject> Ui(Platform::SceneObject* parent, const std::string& name, Platform::Vector2 position,
                                          Platform::Vector2 size, Platform::Vector2 anchor) {
  // UiBuild takes the anchor before the position and the size. All three are Vector2, so a swapped
  // order would still compile.
  return Platform::UiBuild::Ui(parent, name, anchor, position, size);
}

Platform::Image* Shape(Platform::SceneObject& object, Platform::Color color, Platform::SpriteShape shape, float corner) {
  auto* image = object.AddComponent<Platform::Image>();
  image->SetColor(color);
  image->SetShape(shape);
  // A corner of 0, the default, leaves the image's own radius untouched.
  if (corner > 0) image->SetCornerRadius(corner);
  return image;
}

std::shared_ptr<Platform::SceneObject> Centred(Platform::SceneObject* parent, const std::string& name, Platform::Vector2 position,
                                               Platform::Vector2 size) {
  return Ui(parent, name, position, size, {0.5f, 0.5f});
}

Platform::Image* Decor(Platform::SceneObject& object, Platform::Color color, Platform::SpriteShape shape, float corner) {
  auto* image = Shape(object, color, shape, corner);
  // Shape leaves this flag alone, so a picture that must take touches is made with Shape directly.
  image->SetRaycastTarget(false);
  return image;
}

Platform::TextLabel* Label(Platform::SceneObject& object, const std::string& text, float size, Platform::Color color) {
  auto* label = object.AddComponent<Platform::TextLabel>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetRaycastTarget(false);
  return label;
}

}  // namespace Tillbrook::Game::MapLooks
