#pragma once
// Placeholder looks of UI parts until real art exists: a panel (a rounded box with a border and an
// optional title), a button (a rounded box with its label, reporting an action), a badge (a round
// counter). They are built under a UI parent (a canvas or an object under one) with their own
// RectTransform, centred in the parent unless moved.
#include <memory>
#include <string>

#include "platform/engine/Math.h"

namespace Platform {
class SceneObject;
class Button;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

struct WidgetStyle {
  Platform::Color panel{0.97f, 0.93f, 0.82f, 1};
  Platform::Color panelBorder{0.55f, 0.38f, 0.2f, 1};
  Platform::Color button{0.27f, 0.62f, 0.25f, 1};
  Platform::Color buttonBorder{0.14f, 0.38f, 0.12f, 1};
  Platform::Color buttonText{1, 1, 1, 1};
  Platform::Color title{0.35f, 0.22f, 0.1f, 1};
  Platform::Color badge{0.86f, 0.15f, 0.15f, 1};
  Platform::Color badgeText{1, 1, 1, 1};
  float cornerRadius = 24;
  float border = 4;
  float fontSize = 40;
};

class WidgetLooks {
 public:
  static std::shared_ptr<Platform::SceneObject> Panel(Platform::SceneObject* parent, Platform::Vector2 size,
                                                      const std::string& title = {}, const WidgetStyle& style = {});
  // The button's object; its Button component reports action when clicked.
  static std::shared_ptr<Platform::SceneObject> Button(Platform::SceneObject* parent, const std::string& label,
                                                       const std::string& action, Platform::Vector2 size = {320, 110},
                                                       const WidgetStyle& style = {});
  static std::shared_ptr<Platform::SceneObject> Badge(Platform::SceneObject* parent, const std::string& text, float diameter = 64,
                                                      const WidgetStyle& style = {});
  // The label of a button or badge built here (to change its text).
  static Platform::TextLabel* LabelOf(Platform::SceneObject& widget);
};

}  // namespace Tillbrook::Game
