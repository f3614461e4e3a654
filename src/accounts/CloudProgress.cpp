/*
 * Gathers the stored records into a snapshot, converts it to and from JSON, and replaces the
 * stored records with those of a snapshot. ToJson writes the form that FromJson reads; FromJson
 * gives up at the first part that does not fit and puts the reason in `why`. SwapStoredProgress
 * works on the preferences directly, not through DataManager. Its changes are queued and committed
 * in two groups, so the order of its steps matters.
 */
#include "accounts/CloudProgress.h"

#include <nlohmann/json.hpp>

#include "core/Constants.h"
#include "data/PreferencesDataProxy.h"
#include "data/RecordText.h"
#include "platform/storage/Prefs.h"
#include "resources/DataManager.h"

namespace Tillbrook::Game::CloudProgress {
namespace {

namespace Collections = Constants::DataTypeCollection;
// Queues a change until CommitPending, which lets many deletes and writes go into one transaction.
constexpr auto kLater = Platform::Prefs::Commit::Later;

template <class T>
std::vector<std::shared_ptr<T>> AllOf(const std::shared_ptr<DataStorage<T>>& storage) {
  std::vector<std::shared_ptr<T>> out;
  if (storage)
    for (const auto& r : storage->GetAll()) out.push_back(r);
  return out;
}

template <class T>
Json ListJson(const std::vector<std::shared_ptr<T>>& records) {
  Json list = Json::array();
  for (const auto& r : records) {
    if (!r) continue;
    Json o = Json::object();
    r->WriteJson(o);
    list.push_back(std::move(o));
  }
  return list;
}

// A record from the server: an object with a positive Id that reads cleanly.
template <class T>
std::shared_ptr<T> ReadRecord(const nlohmann::json& j, const char* what, std::string& why) {
  if (!j.is_object()) {
    why = std::string(what) + " is not an object";
    return nullptr;
  }
  const auto id = j.find("Id");
  // An Id of 0, -1 or "5" stops here. The swap later forms the record's key from the Id.
  if (id == j.end() || !id->is_number_integer() || id->get<int64_t>() <= 0) {
    why = std::string(what) + " has no Id";
    return nullptr;
  }
  auto record = std::make_shared<T>();
  JsonReadReport report;
  record->ReadJson(Json(j), report);
  // A record whose report is not clean is given up whole, rather than used half read.
  if (!report.Clean()) {
    why = std::string(what) + " does not read: " + report.problems;
    return nullptr;
  }
  return record;
}

template <class T>
bool ReadList(const nlohmann::json& save, const char* name, std::vector<std::shared_ptr<T>>& out, std::string& why) {
  const auto it = save.find(name);
  if (it == save.end() || it->is_null()) return true;  // a missing list is skipped
  if (!it->is_array()) {
    why = std::string(name) + " is not a list";
    return false;
  }
  for (const auto& j : *it) {
    auto r = ReadRecord<T>(j, name, why);
    // One bad record fails the list and with it the snapshot. Those read before it stay in `out`,
    // which FromJson then discards.
    if (!r) return false;
    out.push_back(std::move(r));
  }
  return true;
}

// Every key of a collection: its name followed by digits only ("UserLevels" and "UserLevelMap"
// share a prefix).
std::vector<std::string> KeysOf(const Platform::Prefs& prefs, const std::string& collection) {
  std::vector<std::string> out;
  for (auto& key : prefs.KeysWithPrefix(collection)) {
    // For the collection "UserLevels", the key "UserLevels12" leaves "12" and is kept, while
    // "UserLevels" leaves nothing and "UserLevels1a" has a letter, so both are passed over. `rest`
    // points into `key` and must not be used after the move.
    const std::string_view rest = std::string_view(key).substr(collection.size());
    bool digits = !rest.empty();
    for (char c : rest) digits = digits && c >= '0' && c <= '9';
    if (digits) out.push_back(std::move(key));
  }
  return out;
}

const char* const kSwapped[] = {Collections::UserLevels, Collections::UserRoulettes, Collections::UserProfile,
                                Collections::UserGlades, Collections::UserLevelMap};

// The device-link rewards the stored profile has booked stay booked in the profile that replaces
// it, whatever the cloud copy holds: a link reply replayed after the swap must not pay them again.
void KeepBookedLinkRewards(const Platform::Prefs& prefs, UserProfileData& profile) {
  for (const auto& key : KeysOf(prefs, Collections::UserProfile)) {
    // Text that does not parse becomes a discarded value, in which find finds nothing, so such a
    // record is skipped.
    const auto stored = nlohmann::json::parse(prefs.GetString(key), nullptr, false);
    const auto booked = stored.find("linkRewardedAccounts");
    if (booked == stored.end() || !booked->is_array()) continue;
    for (const auto& account : *booked)
      if (account.is_string() && !profile.HasLinkRewardBooked(account.get<std::string>()))
        profile.linkRewardedAccounts.push_back(account.get<std::string>());
  }
}

}  // namespace

std::optional<UserProgressData> GetCurrentProgress(const DataManager& data) {
  const auto& profiles = data.Profiles();
  if (!profiles || profiles->GetAll().empty()) return std::nullopt;
  UserProgressData p;
  // With several profiles stored, the last of the list is taken.
  p.Profile = profiles->GetAll().back();
  p.UserId = p.Profile ? p.Profile->UserId() : std::string();
  p.RegularLevels = AllOf(data.Levels());
  p.Roulette = AllOf(data.Roulettes());
  p.Glades = AllOf(data.Glades());
  return p;
}

nlohmann::ordered_json ToJson(const UserProgressData& progress) {
  Json out = Json::object();
  out["UserId"] = progress.UserId;
  Json profile = Json::object();
  if (progress.Profile) {
    progress.Profile->WriteJson(profile);
    // FromJson requires this id to equal the top-level "UserId" and refuses a snapshot without it.
    profile["userId"] = progress.Profile->UserId();
  }
  out["Profile"] = std::move(profile);
  out["RegularLevels"] = ListJson(progress.RegularLevels);
  out["Roulette"] = ListJson(progress.Roulette);
  out["Glades"] = ListJson(progress.Glades);
  return out;
}

std::optional<UserProgressData> FromJson(const nlohmann::json& save, std::string& why) {
  if (!save.is_object()) {
    why = "the snapshot is not an object";
    return std::nullopt;
  }
  const auto profile = save.find("Profile");
  if (profile == save.end() || !profile->is_object()) {
    why = "the snapshot has no Profile";
    return std::nullopt;
  }
  UserProgressData p;
  p.Profile = ReadRecord<UserProfileData>(*profile, "Profile", why);
  if (!p.Profile) return std::nullopt;
  const auto userId = save.find("UserId");
  const auto profileUser = profile->find("userId");
  // Both ids must be strings, not empty and equal: "u1" against "u2" is refused, and so is a
  // number on either side.
  if (userId == save.end() || !userId->is_string() || userId->get<std::string>().empty() || profileUser == profile->end() ||
      !profileUser->is_string() || profileUser->get<std::string>() != userId->get<std::string>()) {
    why = "the snapshot's UserId is not its profile's";
    return std::nullopt;
  }
  p.UserId = userId->get<std::string>();
  p.Profile->SetUserId(p.UserId);
  if (!ReadList(save, "RegularLevels", p.RegularLevels, why) || !ReadList(save, "Roulette", p.Roulette, why) ||
      !ReadList(save, "Glades", p.Glades, why))
    return std::nullopt;
  return p;
}

Figures FiguresOf(const UserProfileData& profile) {
  // Filled by position, so the order must follow the fields of Figures; the coins become its
  // `credits`.
  return {profile.CompleteLevelsAmount(), profile.Coins(), profile.Stars(), profile.LastPlayedDay()};
}

bool SwapStoredProgress(Platform::Prefs& prefs, const UserProgressData& snapshot, std::string& why,
                        const std::function<void(SwapStep)>& afterStep) {
  if (!snapshot.Profile) {
    why = "the snapshot has no profile";
    return false;
  }
  // 1. The records the swap replaces, copied aside whole (the last swap's copy goes).
  for (const auto& key : prefs.KeysWithPrefix(kBackupPrefix)) prefs.DeleteKey(key, kLater);
  for (const char* collection : kSwapped)
    for (const auto& key : KeysOf(prefs, collection))
      prefs.SetString(std::string(kBackupPrefix) + key, prefs.GetString(key), kLater);
  // Up to here only backup keys have been changed, so a failure leaves the progress itself as it
  // was.
  if (auto s = prefs.CommitPending(); !s) {
    why = "the backup was not written: " + s.error;
    return false;
  }
  if (afterStep) afterStep(SwapStep::BackedUp);

  // 2. The five collections replaced in one transaction.
  KeepBookedLinkRewards(prefs, *snapshot.Profile);
  // The booked rewards have to be read before this loop, which queues their records for deletion.
  // They were added to the profile that `snapshot` points to, so the caller's object changes
  // although the reference is const.
  for (const char* collection : kSwapped)
    for (const auto& key : KeysOf(prefs, collection)) prefs.DeleteKey(key, kLater);
  // The writes are queued after the deletes because a snapshot record can have the same key as a
  // stored one. The records are dereferenced below, so none may be null.
  auto put = [&prefs](const char* collection, const DataItem& item) {
    prefs.SetString(PreferencesDataProxy::Key(collection, item.Id), ToRecordText(item), kLater);
  };
  put(Collections::UserProfile, *snapshot.Profile);
  for (const auto& r : snapshot.RegularLevels) put(Collections::UserLevels, *r);
  for (const auto& r : snapshot.Roulette) put(Collections::UserRoulettes, *r);
  for (const auto& r : snapshot.Glades) put(Collections::UserGlades, *r);
  if (auto s = prefs.CommitPending(); !s) {
    why = "the swap was not written: " + s.error;
    return false;
  }
  prefs.Save();
  if (afterStep) afterStep(SwapStep::Swapped);
  return true;
}

}  // namespace Tillbrook::Game::CloudProgress
