#pragma once
// The cloud copy of the player's progress: the snapshot taken of the stored records, its form on
// the wire, the check a snapshot from the server must pass before the player is offered it, and the
// swap that puts a chosen snapshot in place of the stored progress.
//
// The swap is written so that a process killed at any moment leaves either the old progress or the
// new one whole: the records it replaces are first copied aside in one committed transaction of
// the preferences (under kBackupPrefix), then every record of the five user collections is
// replaced in a second one. SQLite commits each transaction whole or not at all.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "data/UserProgressData.h"

namespace Platform {
class Prefs;
}

namespace Tillbrook::Game {

class DataManager;

namespace CloudProgress {

inline constexpr const char* kBackupPrefix = "CloudSwapBackup/";

// A new snapshot of the stored progress: the profile (record 1 of "UserProfile"), every level
// step, roulette and glade, and the profile's user id. None before the data is loaded.
std::optional<UserProgressData> GetCurrentProgress(const DataManager& data);

// The snapshot as the server keeps it ("UserId", "Profile" with its "userId", "RegularLevels",
// "Roulette", "Glades").
nlohmann::ordered_json ToJson(const UserProgressData& progress);

// Reads a snapshot from the server and checks it: an object with a "Profile" object that has an
// Id, a "UserId" that is that profile's user id, and lists (where present) that read cleanly, each
// record an object with an Id. None, with the reason in `why`, otherwise.
std::optional<UserProgressData> FromJson(const nlohmann::json& saveData, std::string& why);

// The figures the choice dialog shows of a profile.
struct Figures {
  int32_t levels = 0;
  int32_t credits = 0;
  int32_t stars = 0;
  int64_t date = 0;  // ticks
};
Figures FiguresOf(const UserProfileData& profile);

// The steps of the swap, for a test that kills the process between them.
enum class SwapStep { BackedUp, Swapped };

// Replaces the five user collections ("UserLevels", "UserRoulettes", "UserProfile", "UserGlades",
// "UserLevelMap") in the preferences by the snapshot's records (the map records are not part of a
// snapshot: that collection ends empty), after copying the replaced ones aside. The device-link
// rewards the replaced profile booked are carried into the snapshot's profile (they stay booked).
// False, with the reason, when a transaction failed; the stored progress is then the old one.
bool SwapStoredProgress(Platform::Prefs& prefs, const UserProgressData& snapshot, std::string& why,
                        const std::function<void(SwapStep)>& afterStep = {});

}  // namespace CloudProgress
}  // namespace Tillbrook::Game
