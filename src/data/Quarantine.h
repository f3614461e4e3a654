#pragma once
// Keeping a damaged stored text aside in the preferences before anything can overwrite it.
#include <string>

namespace Platform {
class Prefs;
}

namespace Tillbrook::Game {

inline constexpr int kMaxQuarantineCopies = 10;

// Copies `text` under key + ".corrupt" (then ".corrupt2" ... ".corrupt10" for further distinct
// texts; the last slot is reused when all are taken). The same text already kept is not copied
// again. Returns the key it is kept under, or empty when the copy could not be stored.
std::string KeepAside(Platform::Prefs& prefs, const std::string& key, const std::string& text);

}  // namespace Tillbrook::Game
