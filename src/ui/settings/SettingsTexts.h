#pragma once
// The settings' texts by key: the localized text when a localizer answers, else the English one.
#include <string>

namespace Tillbrook::Game::SettingsTexts {
std::string Localize(const std::string& key);
}
