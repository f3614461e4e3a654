#pragma once
// The texts of the round's HUD and dialogs by localization key. The localization module answers
// them once it is part of the game; until then (it answers nothing) the English texts below stand in,
// the same as the bundle's text table holds, so that no button is left blank.
#include <string>

namespace Tillbrook::Game::HudTexts {

std::string Localize(const std::string& key);

}  // namespace Tillbrook::Game::HudTexts
