#pragma once
// Brings a profile stored by an older build up to date while it is read from the preferences: the
// older shapes of the garden decor, coin slot and tournament-style event records are copied into the
// present sub-records, so that a running event survives the update. A profile with a non-empty
// `version` is never migrated again; after the migration `version` is the application's version.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Tillbrook::Game {

class DataItem;
class UserProfileData;
class DicesUserData;
class SlotsUserData;
class VegetablesUserData;

// What the migration asks of the features around it. Each is optional: absent means "not loaded"
// or "no such manager".
struct MigrationHooks {
  // The end time (Unix ms) of the decor calendar's entry for an event id, when the decor
  // configuration is loaded and has one.
  std::function<std::optional<std::int64_t>(const std::string& eventId)> decorCalendarEnd;
  // The current records of the dice board, slot machine and vegetables event managers, if any.
  std::function<std::shared_ptr<DicesUserData>()> currentDicesRecord;
  std::function<std::shared_ptr<SlotsUserData>()> currentSlotsRecord;
  std::function<std::shared_ptr<VegetablesUserData>()> currentVegetablesRecord;
  // The error-log module's custom record (level, message, stack trace).
  std::function<void(const std::string& level, const std::string& message, const std::string& stackTrace)> logCustomMessage;
};

class SaveVersionConverter {
 public:
  // The error record carries at most this much of the old text: never the whole save.
  static constexpr std::size_t kErrorExcerptBytes = 4096;

  // Migrates a UserProfileData (exactly that type); any other record is left as it is.
  static void TryUpdateToNewestVersion(DataItem& data, std::string_view jsonString);
  // Never throws.
  static void UpdateProfileData(UserProfileData& profileData, std::string_view jsonString);

  static MigrationHooks& Hooks();
};

}  // namespace Tillbrook::Game
