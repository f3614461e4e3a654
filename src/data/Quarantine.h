#pragma once
// Keeping a damaged stored value aside in the preferences before anything can overwrite it.
#include <string>

namespace Platform {
class Prefs;
}

namespace Tillbrook::Game {

inline constexpr int kMaxQuarantineCopies = 10;

// Copies the value stored under `key`, exactly as it is stored (a value that is not text stays what
// it is), under key + ".corrupt" (then ".corrupt2" ... ".corrupt10" for further distinct values;
// the last slot is reused when all are taken). The same value already kept is not copied again.
// Returns the key it is kept under, or empty when there is nothing under `key` or the copy could
// not be stored.
std::string KeepAside(Platform::Prefs& prefs, const std::string& key);

}  // namespace Tillbrook::Game
