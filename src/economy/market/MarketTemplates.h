#pragma once
// The builders of the market's templates ("Dialog": MarketDialog, PurchaseFailedDialog,
// ConnectionUnavailableDialog, PurchaseSuccessfulAnimatableDialog), drawn from shapes and text;
// their numbers come from the bundles.
#include <string>

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game::MarketTemplates {

// A template's frame writes its keys as they stand; the player reads the localized text (the
// English fallback while no localization is loaded).
void Localize(Platform::TextLabel* label, const std::string& key, const std::string& fallback);

// Registers the builders (again is harmless).
void Register();

}  // namespace Tillbrook::Game::MarketTemplates
