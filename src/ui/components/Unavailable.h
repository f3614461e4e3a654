#pragma once
// A button whose feature cannot be used now says so: it is greyed and takes no action, and its
// caption carries the reason on a second, smaller line. Without a reason it is the plain, usable
// button again. A tap on it then does nothing, but the player has read why.
#include <string>

namespace Platform {
class Button;
}

namespace Tillbrook::Game::Unavailable {

void Show(Platform::Button& button, const std::string& caption, const std::string& reason);

// The caption with the reason under it, as the button shows it (the caption alone without a reason).
std::string CaptionWithReason(const std::string& caption, const std::string& reason);

}  // namespace Tillbrook::Game::Unavailable
