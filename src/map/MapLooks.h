#pragma once
// The placeholder looks the map's views are drawn from: UI children placed in their parent, shapes
// and labels.
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/SpriteRenderer.h"

namespace Platform {
class Image;
class SceneObject;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game::MapLooks {

// A UI child of `size` at `position`, anchored at `anchor` of its parent.
std::shared_ptr<Platform::SceneObject> Ui(Platform::SceneObject* parent, const std::string& name, Platform::Vector2 position,
                                          Platform::Vector2 size, Platform::Vector2 anchor = {0, 0.5f});
Platform::Image* Shape(Platform::SceneObject& object, Platform::Color color, Platform::SpriteShape shape, float corner = 0);
// A label that takes no touches.
Platform::TextLabel* Label(Platform::SceneObject& object, const std::string& text, float size, Platform::Color color);

}  // namespace Tillbrook::Game::MapLooks
