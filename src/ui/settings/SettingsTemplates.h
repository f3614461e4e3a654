#pragma once
// The placeholder templates of the settings dialog and of the two choices it opens (numbers from
// the bundles' Dialog assets), registered with the template registry by the composition root.
namespace Tillbrook::Game::SettingsTemplates {
void Register();
}
