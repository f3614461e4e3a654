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

// The brown ink of the map's texts and outlines on its light plates and level steps.
inline constexpr Platform::Color kInk{0.30f, 0.20f, 0.08f, 1};

// A UI child of `size` at `position`, anchored at `anchor` of its parent.
std::shared_ptr<Platform::SceneObject> Ui(Platform::SceneObject* parent, const std::string& name, Platform::Vector2 position,
                                          Platform::Vector2 size, Platform::Vector2 anchor = {0, 0.5f});
// A UI child placed from its parent's centre.
std::shared_ptr<Platform::SceneObject> Centred(Platform::SceneObject* parent, const std::string& name, Platform::Vector2 position,
                                               Platform::Vector2 size);
Platform::Image* Shape(Platform::SceneObject& object, Platform::Color color, Platform::SpriteShape shape, float corner = 0);
// A shape that takes no touches: the drags of the map's scroll view reach the map through it.
Platform::Image* Decor(Platform::SceneObject& object, Platform::Color color, Platform::SpriteShape shape, float corner = 0);
// A label that takes no touches.
Platform::TextLabel* Label(Platform::SceneObject& object, const std::string& text, float size, Platform::Color color);

}  // namespace Tillbrook::Game::MapLooks
