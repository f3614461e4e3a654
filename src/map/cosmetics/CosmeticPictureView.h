#pragma once
// Draws a cosmetic picture in a UI rectangle: its shape in its colour, the card-back pattern (when
// it has one) and its glyph in the ink colour. Placeholder looks, readable at phone size.
#include <string>

#include "game/cosmetics/CosmeticPicture.h"
#include "platform/engine/Math.h"

namespace Platform {
class SceneObject;
}

namespace Tillbrook::Game {

namespace CosmeticPictureView {
// Replaces what `holder` showed with the picture, filling the holder's rectangle of `size`.
void Draw(Platform::SceneObject& holder, const CosmeticPicture& picture, Platform::Vector2 size);
}  // namespace CosmeticPictureView

}  // namespace Tillbrook::Game
