#pragma once
// The drawn parts the mechanics' views are made of until their art exists: a shape or a label
// under a parent, at a local place, with its sorting order.
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

namespace Tillbrook::Game::MechanicShapes {

Platform::SpriteRenderer* AddShape(Platform::SceneObject& parent, const char* name, Platform::SpriteShape shape,
                                   Platform::Vector2 size, Platform::Color color, int order,
                                   Platform::Vector3 local = Platform::Vector3());
// A centred, bold label that takes no touches.
Platform::TextLabel* AddLabel(Platform::SceneObject& object, const std::string& text, float fontSize, Platform::Vector2 size,
                              Platform::Color color, int order);

}  // namespace Tillbrook::Game::MechanicShapes
