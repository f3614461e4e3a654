#pragma once
// The placeholder looks of the round's HUD and its dialogs, drawn from shapes and text until real art
// exists: rectangles placed from a parent's anchor, labels, coloured plates, the HUD's buttons and the
// dialogs' buttons (which report their action to the dialog).
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/UiBuild.h"

namespace Platform {
class Button;
class Image;
class SceneObject;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class DialogButton;

namespace HudLooks {

inline constexpr Platform::Color kWhite{1, 1, 1, 1};
inline constexpr Platform::Color kInk{0.29f, 0.18f, 0.07f, 1};
inline constexpr Platform::Color kGold{0.99f, 0.8f, 0.2f, 1};
inline constexpr Platform::Color kPlate{0.16f, 0.11f, 0.06f, 0.78f};
inline constexpr Platform::Color kGreen{0.36f, 0.69f, 0.26f, 1};
inline constexpr Platform::Color kRed{0.85f, 0.33f, 0.31f, 1};
inline constexpr Platform::Color kBlue{0.25f, 0.55f, 0.9f, 1};

// A child with a UI rectangle; centred at (x, y) from the anchor point (0..1 of the parent), of the
// given size.
using Platform::UiBuild::Place;
using Platform::UiBuild::Ui;
void Stretch(Platform::SceneObject& o);
Platform::TextLabel* Label(Platform::SceneObject& o, const std::string& text, float size, Platform::Color color,
                           bool bold = true);
Platform::Image* Plate(Platform::SceneObject& o, Platform::Color color, float cornerRadius = 0, bool raycast = false);
Platform::Image* Round(Platform::SceneObject& o, Platform::Color color, bool raycast = false);
// A HUD button: a plate with its label; *label receives the label.
Platform::Button* HudButton(Platform::SceneObject& parent, const std::string& name, const std::string& text,
                            Platform::Vector2 anchor, float x, float y, float w, float h, Platform::Color color,
                            Platform::TextLabel** label = nullptr);
// A dialog button reporting `action`; *label receives its label.
DialogButton* DialogButtonOf(Platform::SceneObject& parent, const std::string& action, const std::string& text, float x, float y,
                             float w, float h, Platform::Color color, Platform::TextLabel** label = nullptr);

}  // namespace HudLooks
}  // namespace Tillbrook::Game
