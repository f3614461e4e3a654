#include "data/PreferencesDataProxy.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "data/JsonRestoreDataProxy.h"
#include "data/Quarantine.h"
#include "data/RecordText.h"
#include "data/SaveVersionConverter.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kPreferencesDataProxyArea = "DATA";
// The writes of one load, collection save or removal share one commit, made before the call returns.
constexpr auto kWithTheCall = Platform::Prefs::Commit::Later;
}  // namespace

PreferencesDataProxy::PreferencesDataProxy(std::shared_ptr<Platform::Prefs> prefs, bool forceSave)
    : prefs_(std::move(prefs)), forceSave_(forceSave) {}

std::string PreferencesDataProxy::Key(const std::string& collection, std::int32_t id) { return collection + std::to_string(id); }

void PreferencesDataProxy::Init() { OnInitialized.Invoke(); }

void PreferencesDataProxy::LoadRecords(const std::string& collection, const Data::RecordFactory& factory,
                                       Data::LoadCallback callback, bool) {
  ItemMap<DataItem> result;
  bool wrote = false;
  // The collection's texts in one read; the ids are then walked from 1 as before.
  std::unordered_map<std::string, std::string> texts;
  for (auto& [k, v] : prefs_->TextsWithPrefix(collection)) texts.emplace(std::move(k), std::move(v));
  for (std::int32_t n = 1;; ++n) {
    const std::string key = Key(collection, n);
    std::string text;
    if (auto it = texts.find(key); it != texts.end()) {
      text = std::move(it->second);
    } else {
      if (!prefs_->HasKey(key)) break;
      // A value that is not text: read as a damaged record (kept aside as it is stored), and the
      // load goes on.
    }
    auto item = factory();
    const RecordReadOutcome outcome = ReadRecordText(text, *item);
    bool restored = false;

    if (outcome.kind != RecordReadOutcome::Kind::Clean) {
      DamagedRecord damage;
      damage.collection = collection;
      damage.key = key;
      damage.problem = outcome.problem;
      damage.partial = outcome.Usable();
      damage.quarantineKey = KeepAside(*prefs_, key);
      wrote = true;

      if (!outcome.Usable()) {
        item.reset();
        if (backup_) {
          if (auto stored = backup_->FindRecord(collection, n)) {
            auto copy = factory();
            JsonReadReport report;
            copy->ReadJson(*stored, report);
            item = copy;
            damage.restoredFromBackup = true;
            restored = true;
          }
        }
      }
      Platform::Log::Error(
          kPreferencesDataProxyArea,
          "Stored record '" + key + "' could not be read (" + damage.problem + "); " +
              (damage.quarantineKey.empty() ? std::string("its text stays in place")
                                            : "its text is kept under '" + damage.quarantineKey + "'") +
              (damage.partial ? "; members of the wrong kind keep their defaults, ones out of range are refused or clamped"
               : damage.restoredFromBackup ? "; restored from the backup"
                                           : "; no backup holds it"));
      OnDamagedRecord.Invoke(damage);
      if (!item) continue;  // the load goes on with the next number
      if (damage.restoredFromBackup) {
        // The damaged text is safe under its quarantine key: put the good copy in its place.
        prefs_->SetString(key, ToRecordText(*item), kWithTheCall);
      }
    }

    // Copies from the backup folder are not migrated: they were written by this build's format.
    if (!restored) SaveVersionConverter::TryUpdateToNewestVersion(*item, text);
    if (item->Id != 0 && item->Id != n) {
      // A record under another record's key. Kept aside by name; where the key of its Id holds a
      // record, that one is the real one and this one is left out rather than replacing it.
      const std::string own = Key(collection, item->Id);
      const bool ownStored = texts.contains(own) || prefs_->HasKey(own);
      DamagedRecord damage;
      damage.collection = collection;
      damage.key = key;
      damage.problem = "its Id " + std::to_string(item->Id) + " is not the Id " + std::to_string(n) + " its key names";
      damage.partial = !ownStored;
      damage.quarantineKey = KeepAside(*prefs_, key);
      wrote = true;
      Platform::Log::Error(kPreferencesDataProxyArea,
                           "Stored record '" + key + "' holds the Id " + std::to_string(item->Id) + "; " +
                               (damage.quarantineKey.empty() ? std::string("its text stays in place")
                                                             : "its text is kept under '" + damage.quarantineKey + "'") +
                               (ownStored ? "; it is left out: the record under '" + own + "' is that Id's"
                                          : "; it is read as that Id's: no record is stored under '" + own + "'"));
      OnDamagedRecord.Invoke(damage);
      if (ownStored) continue;
    }
    if (result.contains(item->Id)) {
      Platform::Log::Warning(kPreferencesDataProxyArea, "Stored record '" + key + "' has the Id " + std::to_string(item->Id) +
                                                            " of an earlier record of '" + collection +
                                                            "'; the earlier one is kept");
      continue;
    }
    {
      const std::int32_t id = item->Id;
      result.set(id, std::move(item));
    }
  }
  if (wrote) {
    Commit();
    Flush();
  }
  if (callback) callback(std::move(result));
}

void PreferencesDataProxy::SaveRecords(const std::string& collection, const std::vector<std::shared_ptr<DataItem>>& items,
                                       std::function<void()> callback) {
  bool wrote = false;
  for (const auto& item : items) {
    if (!item) continue;
    wrote = Write(Key(collection, item->Id), *item, kWithTheCall).value_or(false) || wrote;
  }
  if (prefs_->HasPending()) Commit();
  if (wrote && forceSave_) Flush();
  if (callback) callback();
}

Platform::Status PreferencesDataProxy::SaveItem(const std::string& collection, const DataItem& item, int, std::function<void()>) {
  // A write that commits now would commit the held writes with it.
  auto written = Write(Key(collection, item.Id), item, commitHolds_ > 0 ? kWithTheCall : Platform::Prefs::Commit::Now);
  if (!written) return Platform::Failure{written.error};
  if (*written && forceSave_) Flush();
  return Platform::OkStatus();
}

Platform::Result<bool> PreferencesDataProxy::Write(const std::string& key, const DataItem& item, Platform::Prefs::Commit commit) {
  // One buffer for every text: a large record is not allocated (and its pages faulted in) afresh
  // at every change.
  scratch_.clear();
  item.WriteText(scratch_);
  // A written text becomes the store's remembered one, and its old buffer the next scratch.
  return prefs_->TakeStringIfChanged(key, scratch_, commit);
}

Platform::Result<bool> PreferencesDataProxy::IsDataExists() { return prefs_->HasKey("Profile1"); }

void PreferencesDataProxy::RemoveAllData(const std::string& collection) {
  // "UserLevels" and "UserLevelMap" share a prefix: only the collection name followed by digits
  // and nothing else is a key of this collection.
  for (const auto& key : prefs_->KeysWithPrefix(collection)) {
    const std::string_view rest = std::string_view(key).substr(collection.size());
    if (rest.empty()) continue;
    bool digits = true;
    for (char c : rest) digits = digits && c >= '0' && c <= '9';
    if (digits) prefs_->DeleteKey(key, kWithTheCall);
  }
  if (prefs_->HasPending()) Commit();
  if (forceSave_) Flush();
}

void PreferencesDataProxy::ReleaseCommits() {
  if (commitHolds_ == 0 || --commitHolds_ > 0) return;
  if (prefs_->HasPending()) Commit();
  if (flushHeld_) {
    flushHeld_ = false;
    Flush();
  }
}

void PreferencesDataProxy::Commit() {
  if (commitHolds_ > 0) return;  // with the release of the last hold
  if (auto status = prefs_->CommitPending(); !status)
    Platform::Log::Error(kPreferencesDataProxyArea, "Preferences commit failed: " + status.error);
}

void PreferencesDataProxy::Flush() {
  if (commitHolds_ > 0) {
    flushHeld_ = true;
    return;
  }
  if (auto status = prefs_->Save(); !status)
    Platform::Log::Error(kPreferencesDataProxyArea, "Preferences flush failed: " + status.error);
}

}  // namespace Tillbrook::Game
