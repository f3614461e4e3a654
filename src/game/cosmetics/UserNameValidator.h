#pragma once
// The characters a player's name can never hold: the double quote, the backslash and the
// apostrophe (they break the texts the name is put into). The name field asks the validator for
// each typed character and inserts an accepted one at its caret.
#include <string>

namespace Tillbrook::Game {

class UserNameValidator {
 public:
  static constexpr char32_t RestrictedChars[] = {U'"', U'\\', U'\''};
  // The character to insert, or 0 to refuse it. Typed text is the player's own and never logged.
  static char32_t Validate(const std::string& text, int pos, char32_t ch);
};

}  // namespace Tillbrook::Game
