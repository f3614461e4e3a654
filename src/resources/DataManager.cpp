/*
 * Runs the player's data from start-up to backup and restore. InitRoutine builds the proxies and
 * storages, queues one load command for each storage, waits for the sequence to finish, and then
 * makes the services and does the launch duties on the loaded profile. Later calls work on those
 * same storages: SaveBackup copies them to the backup proxy, while RestoreRoutine reads the backup
 * into temporary storages and writes these to the preferences. Map records find their neighbours
 * through the shared MapRecordLinks, so whoever swaps the storages must also point the links at
 * the right ones.
 */
#include "resources/DataManager.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <system_error>

#include "core/Constants.h"
#include "core/GameConfig.h"
#include "core/Preferences.h"
#include "core/TimeManager.h"
#include "data/DataEnvironment.h"
#include "data/JsonRestoreDataProxy.h"
#include "data/PreferencesDataProxy.h"
#include "data/ResourcesDataProxy.h"
#include "platform/codec/Json.h"
#include "platform/codec/Ticks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"

namespace Tillbrook::Game {
namespace {

constexpr std::string_view kArea = "DataManager";
namespace Collections = Constants::DataTypeCollection;

// Reads a backup without ever writing through it: the link step of a restored record may announce a
// change, and the backup files are only written whole, by SaveBackup.
class BackupReader final : public Data::IDataProxy {
 public:
  explicit BackupReader(std::shared_ptr<JsonRestoreDataProxy> backup) : backup_(std::move(backup)) {}
  void Init() override {}
  void LoadRecords(const std::string& collection, const Data::RecordFactory& factory, Data::LoadCallback callback,
                   bool createIfNotExist) override {
    // Loading is the one operation passed on with its effects, createIfNotExist included, so a
    // load through this reader can still create a backup file.
    backup_->LoadRecords(collection, factory, std::move(callback), createIfNotExist);
  }
  // Both the records and the completion callback are dropped, so code that saves through this
  // reader must not wait for the callback.
  void SaveRecords(const std::string&, const std::vector<std::shared_ptr<DataItem>>&, std::function<void()>) override {}
  // Answers with success so that a record announcing a change during the link step does not see a
  // failed save.
  Platform::Status SaveItem(const std::string&, const DataItem&, int, std::function<void()>) override {
    return Platform::OkStatus();
  }
  Platform::Result<bool> IsDataExists() override { return backup_->IsDataExists(); }
  void RemoveAllData(const std::string&) override {}

 private:
  std::shared_ptr<JsonRestoreDataProxy> backup_;
};

// "2024-01-15 10:20:30", with 'T' or a space, optional fraction and 'Z': the clock reading as Unix
// milliseconds, or nothing.
std::optional<std::int64_t> ParseInstallTime(std::string_view s) {
  // Reads exactly len characters as a number. from_chars stops quietly at the first character that
  // is not a digit, so the end pointer is compared too: "1x" is refused instead of being read as
  // 1.
  auto number = [&](size_t at, size_t len, int& out) {
    if (at + len > s.size()) return false;
    auto [p, ec] = std::from_chars(s.data() + at, s.data() + at + len, out);
    return ec == std::errc() && p == s.data() + at + len;
  };
  Platform::DateParts d;
  // The length test comes first because the tests after it index up to s[16]; 19 is the length of
  // "2024-01-15 10:20:30".
  if (s.size() < 19 || s[4] != '-' || s[7] != '-' || (s[10] != ' ' && s[10] != 'T') || s[13] != ':' || s[16] != ':')
    return std::nullopt;
  if (!number(0, 4, d.year) || !number(5, 2, d.month) || !number(8, 2, d.day) || !number(11, 2, d.hour) ||
      !number(14, 2, d.minute) || !number(17, 2, d.second))
    return std::nullopt;
  size_t i = 19;
  if (i < s.size() && s[i] == '.') {
    size_t digits = 0;
    int ms = 0;
    // Digits after the third are counted but not used, so ".1234" gives 123 ms.
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits)
      if (digits < 3) ms = ms * 10 + (s[i] - '0');
    if (digits == 0) return std::nullopt;
    // Scales a short fraction to milliseconds: ".5" leaves ms at 5 with one digit read, and two
    // rounds of this loop make it 500.
    for (size_t k = digits; k < 3; ++k) ms *= 10;
    d.millisecond = ms;
  }
  if (i < s.size() && s[i] == 'Z') ++i;
  // Anything left over, such as a "+02:00" offset, makes the whole text unreadable, so that an
  // offset is not silently ignored.
  if (i != s.size()) return std::nullopt;
  auto ticks = Platform::TicksFromDate(d);
  if (!ticks) return std::nullopt;
  return Platform::UnixMsFromTicks(*ticks);
}

// True for a regular file with at least one byte; an empty file counts as no backup. On failure
// file_size returns the largest possible value, which passes the > 0 test, so the last check of ec
// is what turns an error into false.
bool BackupFileHolds(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > 0 && !ec;
}

}  // namespace

// The dummy exists from construction on, so Profile() has something to return before the first
// load and callers need no null check.
DataManager::DataManager() : dummyProfile_(std::make_shared<UserProfileData>()) {}

// The links are shared by the whole program and may already belong to a newer manager. They are
// cleared only while they still point at this manager's glades, otherwise destroying an old
// manager would unlink the new one.
DataManager::~DataManager() {
  // No map record links into storages that are gone.
  if (glades_ && MapRecordLinks::Current().glades == glades_.get()) MapRecordLinks::Use({});
}

// The rules and the progress came from the previous factory, so they are dropped here and stay
// null until CreateServices runs at the end of the next load. A null factory clears the content
// manager as well.
void DataManager::SetServicesFactory(std::shared_ptr<IDataServicesFactory> factory) {
  servicesFactory_ = std::move(factory);
  levelContentManager_ = servicesFactory_ ? servicesFactory_->CreateLevelContentManager() : nullptr;
  learningRules_.reset();
  levelProgressManager_.reset();
}

void DataManager::CreateServices() {
  if (!servicesFactory_) return;
  // The rules read the profile just loaded; the progress is made over ready content and the rules.
  learningRules_ = servicesFactory_->CreateLearningRules(*this);
  // The content manager is made once in SetServicesFactory but gets Init on each load, before the
  // progress service receives it.
  if (levelContentManager_) levelContentManager_->Init();
  levelProgressManager_ = servicesFactory_->CreateLevelProgressManager(*this, levelContentManager_, learningRules_);
}

void DataManager::SetDependencies(Corvanta::Core::Structure::IAppModule* backendServerStarter,
                                  Corvanta::Core::Structure::IAppModule* resourcesManager) {
  backendServerStarter_ = backendServerStarter;
  resourcesManager_ = resourcesManager;
}

void DataManager::SetFolders(std::filesystem::path resources, std::filesystem::path persistentData) {
  resources_ = std::move(resources);
  persistentData_ = std::move(persistentData);
}

// Modules that were not given are left out, so the list holds no null pointers.
std::vector<Corvanta::Core::Structure::IAppModule*> DataManager::dependencies() const {
  std::vector<Corvanta::Core::Structure::IAppModule*> out;
  if (backendServerStarter_) out.push_back(backendServerStarter_);
  if (resourcesManager_) out.push_back(resourcesManager_);
  return out;
}

std::string DataManager::ApplicationVersion() const {
  return appVersion_.empty() ? Corvanta::Core::Build::GameConfig::buildConfig().version : appVersion_;
}

void DataManager::CreateProxies() {
  if (!prefs_) {
    Platform::Log::Warning(kArea, "No preferences store was given: the player's data lives in memory only");
    sessionNotKept_ = true;
    prefs_ = std::shared_ptr<Platform::Prefs>(Platform::Prefs::OpenInMemory());
  }
  const std::filesystem::path data =
      persistentData_.empty() ? std::filesystem::path(Constants::Path::PersistentDataPath()) : persistentData_;
  const std::string backupFolder = (data / "UserDataBackup").string() + "/";
  const std::filesystem::path resources =
      resources_.empty() ? std::filesystem::path(Corvanta::Core::Build::GameConfig::ResourcesFolder()) : resources_;
  // Without a running engine there is no task pool, and the backup proxy is given null.
  Platform::TaskPool* tasks = Platform::Engine::HasCurrent() ? &Platform::Engine::Current().Tasks() : nullptr;

  userDataProxy_ = std::make_shared<PreferencesDataProxy>(prefs_, true);
  userBackupDataProxy_ = std::make_shared<JsonRestoreDataProxy>(backupFolder, data, tasks);
  userDataProxy_->SetBackupSource(userBackupDataProxy_);
  catalogDataProxy_ = std::make_shared<Data::ResourcesDataProxy>(resources, Constants::Path::ResourcesDataPath);
  // The maker is called anew on each Init. A maker that returns null is treated like no maker at
  // all: the map catalog is then read from the resources.
  radevoMapDataProxy_ = makeMapProxy_ ? makeMapProxy_() : nullptr;
  if (!radevoMapDataProxy_)
    radevoMapDataProxy_ = std::make_shared<Data::ResourcesDataProxy>(resources, Constants::Path::ResourcesDataPath);
}

// The routine keeps a plain pointer to this manager across its wait, so the manager must outlive
// it.
Platform::Routine DataManager::Init() { return InitRoutine(this); }

Platform::Routine DataManager::InitRoutine(DataManager* self) {
  self->initStorageCommands_.clear();
  self->dummyProfile_ = std::make_shared<UserProfileData>();
  self->CreateProxies();
  self->userDataProxy_->Init();
  self->userBackupDataProxy_->Init();
  self->catalogDataProxy_->Init();
  self->radevoMapDataProxy_->Init();

  // This list owns the commands while their loads are pending. The load callbacks hold only weak
  // pointers, so a command that has already been released ignores its late answer.
  auto& commands = self->initStorageCommands_;
  // The catalogs are queued ahead of the user storages. The linking commands walk a catalog's
  // records when their own load answers; with an empty catalog they would link nothing and make no
  // missing user records.
  self->profilesDataCatalog_ = std::make_shared<DataStorage<ProfileData>>(Collections::Profile, self->catalogDataProxy_, true);
  commands.push_back(
      std::make_shared<InitStorageCommand<ProfileData>>(self->profilesDataCatalog_, self->catalogDataProxy_, false));
  self->radevoLevelMapsDataCatalog_ =
      std::make_shared<DataStorage<LevelMapData>>(Collections::RadevoLevelMap, self->radevoMapDataProxy_, true);
  commands.push_back(
      std::make_shared<InitStorageCommand<LevelMapData>>(self->radevoLevelMapsDataCatalog_, self->radevoMapDataProxy_, false));

  auto user = self->userDataProxy_;
  self->roulettes_ = std::make_shared<DataStorage<UserRouletteData>>(Collections::UserRoulettes, user, false);
  // The last argument is saveAfterUpdate: false means that loading does not write the collection
  // straight back.
  commands.push_back(std::make_shared<LoadUserStorageCommand<UserRouletteData>>(self->roulettes_, user, false));
  self->levels_ = std::make_shared<DataStorage<UserLevelStepData>>(Collections::UserLevels, user, false);
  commands.push_back(std::make_shared<LoadUserStorageCommand<UserLevelStepData>>(self->levels_, user, false));
  self->glades_ = std::make_shared<DataStorage<UserGladeData>>(Collections::UserGlades, user, false);
  commands.push_back(std::make_shared<LoadUserStorageCommand<UserGladeData>>(self->glades_, user, false));
  // A new player gets a profile here: nothing is stored yet, but the catalog record with Id 1
  // makes the command create user record 1, which is the one Profile() looks up.
  self->profiles_ = std::make_shared<DataStorage<UserProfileData>>(Collections::UserProfile, user, false);
  commands.push_back(std::make_shared<LoadUserStorageCommand<UserProfileData, ProfileData>>(self->profiles_, user, false,
                                                                                            self->profilesDataCatalog_));
  // Queued last, after the roulettes, steps, glades and profile that its records link to.
  self->radevoLevelMaps_ = std::make_shared<DataStorage<UserLevelMapData>>(Collections::UserLevelMap, user, false);
  commands.push_back(std::make_shared<LoadUserStorageCommand<UserLevelMapData, LevelMapData>>(self->radevoLevelMaps_, user, false,
                                                                                              self->radevoLevelMapsDataCatalog_));

  // The map records link their glades and steps through these storages.
  MapRecordLinks::Use({self->glades_.get(), self->levels_.get(), self->roulettes_.get(), [self] { return self->Profile(); }});

  auto sequence = std::make_shared<ProgressCommandSequence>(commands);
  // The new profile storage is still empty: this lets go of the fresh dummy profile.
  self->Profile()->UnsubscribeOnChildrenUpdate();
  auto done = std::make_shared<bool>(false);
  // The handler is added before Execute, since a sequence that finishes inside Execute would
  // otherwise report its end to nobody and the wait below would not finish. The flag is shared, so
  // the handler and the wait each keep it alive.
  sequence->OnProgress.Add([done](float p, const std::string&, int32_t) {
    if (p >= 1.0f) *done = true;
  });
  Commands::CommandManager::Execute(*sequence);
  auto loaded = [done] { return *done; };
  co_await Platform::Until{loaded};
  sequence->Destroy();

  auto profile = self->Profile();
  // Profile() falls back to the dummy when record 1 is missing, so comparing pointers detects that
  // case. Leaving here skips the services and the launch duties, and the module is not marked as
  // initialized.
  if (profile == self->dummyProfile_) {
    Platform::Log::Error(kArea, "No player profile after the load: the \"Profile\" catalog must hold a record with Id 1");
    co_return;
  }
  profile->SetUserId(Preferences::GetString(kUserIdKey));
  // A country code in the preferences wins; without one the profile is set to the value it already
  // has.
  profile->SetCountryCode(Preferences::HasKey(kCountryCodeKey) ? Preferences::GetString(kCountryCodeKey)
                                                               : profile->CountryCode());
  self->CreateServices();
  self->OnServicesInit.Invoke(*self);
  self->CountPlayedDays(*profile);
  self->FixInstallTimeOfDay(*profile);
  self->SendRetentionEvent(*profile);
  // Set last, so that whoever waits for this flag finds the services made and the launch duties
  // done.
  self->SetIsInitialized(true);
}

void DataManager::CountPlayedDays(UserProfileData& profile) {
  // Both dates on the game clock (UTC plus the developer shift), the clock the day is stored with.
  const std::int64_t now = TimeManager::NowInTicks();
  // A clock set back reads a day already counted: the latest day stays, so returning the clock
  // does not count that day again.
  if (now <= profile.LastPlayedDay()) return;
  // Compares whole day numbers, not elapsed time: a launch at 23:50 and another at 00:10 count as
  // two days, while two launches within one day count once. A gap of several days still adds only
  // one.
  if (profile.LastPlayedDay() / Platform::kTicksPerDay < now / Platform::kTicksPerDay)
    profile.SetPlayedDaysCount(profile.PlayedDaysCount() + 1);
  // Also moved forward on a day already counted, so it holds the latest launch and not the first
  // one of the day.
  profile.SetLastPlayedDay(now);
}

void DataManager::FixInstallTimeOfDay(UserProfileData& profile) {
  // Zero means not set yet. The value is therefore worked out once and kept on later launches.
  if (profile.InstallTimeRounded() > 0) return;
  std::int64_t time = TimeManager::Now();
  if (Preferences::HasKey(kConversionDataKey)) {
    // Written by an outside service: anything that does not read as a date falls back to now.
    auto json = Platform::ParseJson(Preferences::GetString(kConversionDataKey));
    std::string installTime;
    if (json && json->is_object() && Platform::ReadField(*json, "install_time", installTime) && !installTime.empty()) {
      if (auto ms = ParseInstallTime(installTime)) {
        // The parsed clock reading is moved by the local offset, given in seconds: an offset of
        // 7200 adds 7,200,000 ms.
        time = *ms + TimeManager::Clock().LocalOffsetSeconds() * 1000;
      } else {
        Platform::Log::Warning(kArea, "The attribution install time is not a date; the current time is used");
      }
    } else if (!json || !json->is_object()) {
      // An object that merely lacks install_time, or has it empty, does not get here: the current
      // time is then used without a warning.
      Platform::Log::Warning(kArea, "The attribution data is not readable; the current time is used");
    }
  }
  // The remainder drops the date and keeps the time of day. The 1 is added because midnight would
  // give 0, which the test at the top reads as not set. A time floored to 10:00 is stored as
  // 36,000,001.
  profile.SetInstallTimeRounded(FloorToHalfHour(time) % kMillisecondsPerDay + 1);
}

void DataManager::SendRetentionEvent(UserProfileData& profile) {
  if (profile.IsNewUser()) return;
  // Whole days since the install, with the remainder cut off: 3.9 days give 3.
  const std::int64_t days = (TimeManager::Now() - profile.InstallTime()) / kMillisecondsPerDay;
  static const std::pair<std::int64_t, const char*> kDays[] = {{0, "d0_retained"},  {1, "d1_retained"}, {3, "d3_retained"},
                                                               {5, "d5_retained"},  {7, "d7_retained"}, {10, "d10_retained"},
                                                               {14, "d14_retained"}};
  const char* name = nullptr;
  for (const auto& [d, n] : kDays)
    if (d == days) name = n;
  // Days outside the table, such as day 4, send nothing and leave the last tracked day unchanged.
  if (!name) return;
  const bool hasKey = Preferences::HasKey(kLastTrackedRetentionDayKey);
  const std::int32_t last = Preferences::GetInt(kLastTrackedRetentionDayKey, 0);
  // Each day is tracked once: after day 3, another launch on day 3 stops here and day 5 goes on.
  // Day 0 needs its own case, because a missing key also reads as 0 and 0 < 0 would hold back the
  // first event; once the key exists, day 0 is not sent again.
  if (!(last < days || (days == 0 && !hasKey))) return;
  Preferences::SetInt(kLastTrackedRetentionDayKey, static_cast<std::int32_t>(days));
  Corvanta::Analytics::HACustomEvent event(name);
  if (Preferences::HasKey(kUserIdKey)) event.AddParams("userId", Preferences::GetString(kUserIdKey));
  if (analytics_) analytics_(event);
}

// Does not return null. The dummy is replaced by Init and Destroy, so a caller should ask again
// after a load instead of keeping the pointer.
std::shared_ptr<UserProfileData> DataManager::Profile() const {
  if (profiles_ && profiles_->Count() > 0) {
    if (auto p = profiles_->Items().find(1)) return p;
  }
  return dummyProfile_;
}

// Not just a lookup: when the profile names a map that has no record, its CurrentMapId is changed
// to 1. The false argument avoids creating a record, so the result is still null when map 1 is
// missing too.
std::shared_ptr<UserLevelMapData> DataManager::CurrentLevelMap() {
  if (!radevoLevelMaps_) return nullptr;
  auto profile = Profile();
  if (auto map = radevoLevelMaps_->Get(profile->CurrentMapId(), false)) return map;
  profile->SetCurrentMapId(1);
  return radevoLevelMaps_->Get(1, false);
}

std::vector<std::shared_ptr<UserLevelMapData>> DataManager::GetAllMapData() const {
  return radevoLevelMaps_ ? radevoLevelMaps_->GetAll() : std::vector<std::shared_ptr<UserLevelMapData>>{};
}

bool DataManager::SaveBackup() {
  // InitRoutine makes the five storages together without a wait between them, so testing profiles_
  // is enough for all the calls below.
  if (!userBackupDataProxy_ || !profiles_) {
    Platform::Log::Warning(kArea, "SaveBackup before the data was loaded: nothing written");
    return false;
  }
  if (sessionNotKept_) {
    Platform::Log::Error(kArea,
                         "No backup written: this session is not kept (the store could not be opened), "
                         "and the backup files keep the last progress that was");
    return false;
  }
  roulettes_->SaveDataTo(*userBackupDataProxy_);
  levels_->SaveDataTo(*userBackupDataProxy_);
  glades_->SaveDataTo(*userBackupDataProxy_);
  profiles_->SaveDataTo(*userBackupDataProxy_);
  radevoLevelMaps_->SaveDataTo(*userBackupDataProxy_);
  return true;
}

void DataManager::RestoreFromBackup(std::function<void()> callback) { RestoreFromBackup(std::move(callback), {}); }

void DataManager::RestoreFromBackup(std::function<void()> callback, RestoreStepHook afterStep) {
  // A call made too early ends here, and its callback does not run.
  if (!userBackupDataProxy_ || !userDataProxy_) {
    Platform::Log::Error(kArea, "RestoreFromBackup before the data module started");
    return;
  }
  StartRoutine(RestoreRoutine(this, std::move(callback), std::move(afterStep)), "DataManager.RestoreFromBackup");
}

// Loads the backup into temporary storages and writes them to the preferences. The live storages
// keep their old records, so the restored data appears only after the next Init. The callback and
// the hook are taken by value so that the routine still owns them after its wait.
Platform::Routine DataManager::RestoreRoutine(DataManager* self, std::function<void()> callback, RestoreStepHook afterStep) {
  self->initStorageCommands_.clear();
  auto reader = std::make_shared<BackupReader>(self->userBackupDataProxy_);
  // Which collections have a backup is decided before reading, since reading makes empty files.
  const std::string names[] = {Collections::UserRoulettes, Collections::UserLevels, Collections::UserGlades,
                               Collections::UserProfile, Collections::UserLevelMap};
  // The position in names, present and the write calls below must agree: 0 roulettes, 1 steps, 2
  // glades, 3 profile, 4 maps. A sixth collection needs all of them extended.
  bool present[5];
  for (int i = 0; i < 5; ++i) present[i] = BackupFileHolds(self->userBackupDataProxy_->PathOf(names[i]));

  auto roulettes = std::make_shared<DataStorage<UserRouletteData>>(names[0], reader, false);
  auto levels = std::make_shared<DataStorage<UserLevelStepData>>(names[1], reader, false);
  auto glades = std::make_shared<DataStorage<UserGladeData>>(names[2], reader, false);
  auto profiles = std::make_shared<DataStorage<UserProfileData>>(names[3], reader, false);
  auto maps = std::make_shared<DataStorage<UserLevelMapData>>(names[4], reader, false);
  auto& commands = self->initStorageCommands_;
  commands.push_back(std::make_shared<LoadUserStorageCommand<UserRouletteData>>(roulettes, reader, false));
  commands.push_back(std::make_shared<LoadUserStorageCommand<UserLevelStepData>>(levels, reader, false));
  commands.push_back(std::make_shared<LoadUserStorageCommand<UserGladeData>>(glades, reader, false));
  // Uses the catalog storages that Init made, so backup records are linked to the catalog just as
  // stored ones are.
  commands.push_back(std::make_shared<LoadUserStorageCommand<UserProfileData, ProfileData>>(profiles, reader, false,
                                                                                            self->profilesDataCatalog_));
  commands.push_back(std::make_shared<LoadUserStorageCommand<UserLevelMapData, LevelMapData>>(maps, reader, false,
                                                                                              self->radevoLevelMapsDataCatalog_));
  // The restored map records link to the restored glades and steps, not to the live ones.
  MapRecordLinks::Use({glades.get(), levels.get(), roulettes.get(),
                       [profiles]() -> std::shared_ptr<UserProfileData> { return profiles->Items().find(1); }});
  auto sequence = std::make_shared<ProgressCommandSequence>(commands);
  auto done = std::make_shared<bool>(false);
  sequence->OnProgress.Add([done](float p, const std::string&, int32_t) {
    if (p >= 1.0f) *done = true;
  });
  Commands::CommandManager::Execute(*sequence);
  auto loaded = [done] { return *done; };
  co_await Platform::Until{loaded};
  sequence->Destroy();
  // The links hold plain pointers to the temporary storages, so they go back to the live ones
  // before those storages are destroyed at the end of the routine.
  MapRecordLinks::Use({self->glades_.get(), self->levels_.get(), self->roulettes_.get(), [self] { return self->Profile(); }});

  // A restored collection replaces the stored one whole: no newer record is left beside it. The
  // deletions and the writes of all five go in one transaction, committed when the hold ends: a
  // process killed between a deletion and its write would otherwise start next as a new player.
  // Nothing else writes the preferences meanwhile (no frame runs between the writes).
  auto write = [&](int i, auto& storage) {
    // Without this check a missing backup could do harm: for the profile and the maps, the load
    // makes fresh records from the catalog, and writing those would replace the player's real
    // progress.
    if (!present[i]) {
      Platform::Log::Warning(kArea, "No backup of " + names[i] + ": the stored collection is left as it is");
      return;
    }
    self->userDataProxy_->RemoveAllData(names[i]);
    if (afterStep) afterStep(names[i], RestoreStep::Removed);
    storage->SaveDataTo(*self->userDataProxy_);
    if (afterStep) afterStep(names[i], RestoreStep::Written);
  };
  {
    // The inner block ends the hold, and so commits, before the storages are destroyed and the
    // callback runs.
    PreferencesDataProxy::CommitHold oneTransaction(*self->userDataProxy_);
    write(0, roulettes);
    write(1, levels);
    write(2, glades);
    write(3, profiles);
    write(4, maps);
  }
  roulettes->Destroy();
  levels->Destroy();
  glades->Destroy();
  profiles->Destroy();
  maps->Destroy();
  if (callback) callback();
}

void DataManager::SaveLastLevelPlayedDay() {
  auto profile = Profile();
  // Without an index source the index is 0 on each call.
  const std::int64_t index = sessionIndex_ ? sessionIndex_() : 0;
  // A second level in the same session changes nothing: with 7 stored, further calls in session 7
  // return here, and the first call in session 8 adds one to the count.
  if (profile->LastLevelPlayedSessionIndex() == index) return;
  profile->SetLevelPlayedSessionCount(profile->LevelPlayedSessionCount() + 1);
  // Must come before the new day is set below, which overwrites the value being saved here.
  profile->previousLevelPlayedDay = profile->LastLevelPlayedDay();
  profile->SetLastLevelPlayedSessionIndex(index);
  const std::int64_t now = TimeManager::NowInTicks();
  profile->SetLastLevelPlayedDay(now);
  // Told last, when the profile already holds the new day and session count.
  if (lastPlayedDay_) lastPlayedDay_(now);
}

void DataManager::SaveVersion() {
  const std::string version = ApplicationVersion();
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = version.find('.', start);
    // Cuts the text at each dot, so "2.5.13" becomes "2", "5" and "13"; text without a dot gives a
    // single part, and a trailing dot gives an empty last one.
    parts.push_back(version.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  // The index counts from 0, so for "2.5.13" part(1) is 5 and part(2) is 13; the log message adds
  // 1 to name the position. A missing part gives 0 and does not stop the save.
  auto part = [&](size_t i) -> std::int32_t {
    std::int32_t n = 0;
    if (i >= parts.size()) {
      Platform::Log::Warning(kArea, "The version " + version + " has no part " + std::to_string(i + 1) + "; 0 is used");
      return 0;
    }
    const std::string& p = parts[i];
    auto [ptr, ec] = std::from_chars(p.data(), p.data() + p.size(), n);
    // The whole part must be digits: "13b" gives 0, not 13.
    if (ec != std::errc() || ptr != p.data() + p.size() || p.empty()) {
      Platform::Log::Warning(kArea, "The version " + version + " has a part that is not a number; 0 is used");
      return 0;
    }
    return n;
  };
  auto profile = Profile();
  // The profile may have no version object yet, so one is made before the fields are written.
  if (!profile->AppVersion) profile->AppVersion = std::make_shared<Game::AppVersion>();
  profile->AppVersion->Major = part(1);
  profile->AppVersion->Minor = part(2);
  // Called once after both numbers are written, so the notice does not go out with one new and one
  // old number.
  profile->AppVersion->Notify();
  Platform::Log::Info(kArea, "Saved current version: " + std::to_string(profile->AppVersion->Major) + "." +
                                 std::to_string(profile->AppVersion->Minor));
}

// The storages and proxies stay in place until the next Init replaces them, so Profile() still
// returns the loaded record 1 if there is one, and not the new dummy.
void DataManager::Destroy() {
  initStorageCommands_.clear();
  dummyProfile_ = std::make_shared<UserProfileData>();
}

}  // namespace Tillbrook::Game
