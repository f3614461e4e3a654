#pragma once
// The data module: at start-up it makes the data proxies, loads the two read-only catalogs and the
// five user storages as one command sequence, links the user records to their catalog records,
// and completes the per-launch duties (server id and country into the profile, played days, the
// install time of day, the retention event). It writes and restores backups of the user storages.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "core/Command.h"
#include "data/DataStorage.h"
#include "data/MapRecords.h"
#include "data/ProfileRecords.h"
#include "data/UserProfileData.h"
#include "platform/engine/Event.h"
#include "resources/DataServices.h"
#include "services/AnalyticsEvent.h"

namespace Platform {
class Prefs;
}

namespace Tillbrook::Game {

class JsonRestoreDataProxy;
class PreferencesDataProxy;

// Loads one catalog storage.
template <class T>
class InitStorageCommand : public ProgressCommand, public std::enable_shared_from_this<InitStorageCommand<T>> {
 public:
  InitStorageCommand(std::shared_ptr<DataStorage<T>> storage, std::shared_ptr<Data::IDataProxy> proxy, bool saveAfterUpdate)
      : storage_(std::move(storage)), proxy_(std::move(proxy)), saveAfterUpdate_(saveAfterUpdate) {}
  std::string Description() const override { return std::string("InitStorageCommand : ") + T::kClassName; }
  void Execute() override {
    std::weak_ptr<InitStorageCommand> weak = this->shared_from_this();
    proxy_->template Load<T>(
        storage_->CollectionName(),
        [weak](ItemMap<T> items) {
          auto self = weak.lock();
          if (!self || !self->storage_) return;
          self->storage_->SetItems(std::move(items));
          if (self->saveAfterUpdate_) self->storage_->SaveData();
          self->Complete();
        },
        true);
  }
  void Destroy() override {
    ProgressCommand::Destroy();
    storage_.reset();
    proxy_.reset();
  }

 private:
  std::shared_ptr<DataStorage<T>> storage_;
  std::shared_ptr<Data::IDataProxy> proxy_;
  bool saveAfterUpdate_;
};

// Loads one user storage, and links every record of its catalog (when it has one) to the user
// record of the same Id, making that record when it is missing.
template <class T, class TCatalog = void>
class LoadUserStorageCommand : public ProgressCommand, public std::enable_shared_from_this<LoadUserStorageCommand<T, TCatalog>> {
 public:
  using CatalogStorage = std::conditional_t<std::is_void_v<TCatalog>, int, DataStorage<TCatalog>>;

  LoadUserStorageCommand(std::shared_ptr<DataStorage<T>> storage, std::shared_ptr<Data::IDataProxy> proxy, bool saveAfterUpdate,
                         std::shared_ptr<CatalogStorage> catalog = nullptr)
      : storage_(std::move(storage)), proxy_(std::move(proxy)), catalog_(std::move(catalog)), saveAfterUpdate_(saveAfterUpdate) {}
  std::string Description() const override { return std::string("LoadUserStorageCommand : ") + T::kClassName; }
  void Execute() override {
    std::weak_ptr<LoadUserStorageCommand> weak = this->shared_from_this();
    proxy_->template Load<T>(
        storage_->CollectionName(),
        [weak](ItemMap<T> items) {
          auto self = weak.lock();
          if (!self || !self->storage_) return;
          self->storage_->SetItems(std::move(items));
          if constexpr (!std::is_void_v<TCatalog>) {
            if (self->catalog_) {
              for (const auto& record : self->catalog_->GetAll()) {
                auto user = self->storage_->Get(record->Id, true);
                if (user) user->InjectData(record);
              }
            }
          }
          if (self->saveAfterUpdate_) self->storage_->SaveData();
          self->Complete();
        },
        true);
  }
  void Destroy() override {
    ProgressCommand::Destroy();
    storage_.reset();
    proxy_.reset();
    catalog_.reset();
  }

 private:
  std::shared_ptr<DataStorage<T>> storage_;
  std::shared_ptr<Data::IDataProxy> proxy_;
  std::shared_ptr<CatalogStorage> catalog_;
  bool saveAfterUpdate_;
};

class DataManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  static constexpr const char* kUserIdKey = "UserId";
  static constexpr const char* kCountryCodeKey = "CountryCode";
  static constexpr const char* kLastTrackedRetentionDayKey = "lastTrackedRetentionDay";
  static constexpr const char* kConversionDataKey = "CONVERSION_DATA";

  DataManager();
  ~DataManager() override;

  // Wiring, before Init.
  void SetDependencies(Corvanta::Core::Structure::IAppModule* backendServerStarter,
                       Corvanta::Core::Structure::IAppModule* resourcesManager);
  // The player's preferences (the same store the frame's Preferences use).
  void SetPrefs(std::shared_ptr<Platform::Prefs> prefs) { prefs_ = std::move(prefs); }
  // The same, for a store the caller owns and keeps for the whole run.
  void SetPrefs(Platform::Prefs& prefs) { prefs_ = std::shared_ptr<Platform::Prefs>(std::shared_ptr<void>(), &prefs); }
  // The preferences stand in, in memory, for a store that could not be opened: nothing of this
  // session is kept, and the player's real progress is the one on the disk. No backup is written
  // then, since it would replace the last good backup by progress that is gone at the next start.
  // Also set when no store was given at all.
  void SetSessionNotKept(bool notKept) { sessionNotKept_ = notKept; }
  bool SessionNotKept() const { return sessionNotKept_; }
  // The application's own resources (the catalogs under "Config/") and the persistent data folder
  // (backups in "UserDataBackup/"). Empty: the build record's and the constants' folders.
  void SetFolders(std::filesystem::path resources, std::filesystem::path persistentData);
  // Makes the level-map catalog's proxy for each Init (the map's proxy over its configuration
  // factory); without one the catalog is read from the resources ("Config/RadevoLevelMap").
  void SetLevelMapCatalogProxy(std::function<std::shared_ptr<Data::IDataProxy>()> make) { makeMapProxy_ = std::move(make); }
  // Where the retention event goes (the analytics module's Send).
  void SetAnalytics(std::function<void(const Corvanta::Analytics::HACustomEvent&)> send) { analytics_ = std::move(send); }
  // The play session's index (the session tracker's), and who hears of the day a level was played
  // (the running live-ops events that count played days).
  void SetSessionIndex(std::function<std::int64_t()> index) { sessionIndex_ = std::move(index); }
  void SetLastPlayedDayListener(std::function<void(std::int64_t ticks)> listener) { lastPlayedDay_ = std::move(listener); }
  // Makes the services kept over the player's records (the level content lookup at once, the
  // tutorial rules and the map's level progress at the end of every load). Without one the data
  // module has none of them.
  void SetServicesFactory(std::shared_ptr<IDataServicesFactory> factory);
  // The application's version text (default: the build record's).
  void SetApplicationVersion(std::string version) { appVersion_ = std::move(version); }

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  Platform::Routine Init() override;
  std::string ClassName() const override { return "DataManager"; }

  // Record 1 of the profiles once loaded; a dummy profile, never stored, before.
  std::shared_ptr<UserProfileData> Profile() const;
  std::shared_ptr<UserLevelMapData> CurrentLevelMap();
  std::vector<std::shared_ptr<UserLevelMapData>> GetAllMapData() const;

  const std::shared_ptr<DataStorage<UserProfileData>>& Profiles() const { return profiles_; }
  const std::shared_ptr<DataStorage<UserLevelStepData>>& Levels() const { return levels_; }
  const std::shared_ptr<DataStorage<UserGladeData>>& Glades() const { return glades_; }
  const std::shared_ptr<DataStorage<UserRouletteData>>& Roulettes() const { return roulettes_; }
  const std::shared_ptr<DataStorage<UserLevelMapData>>& RadevoLevelMaps() const { return radevoLevelMaps_; }
  const std::shared_ptr<DataStorage<LevelMapData>>& radevoLevelMapsDataCatalog() const { return radevoLevelMapsDataCatalog_; }
  const std::shared_ptr<DataStorage<ProfileData>>& profilesDataCatalog() const { return profilesDataCatalog_; }

  // The services of the factory (none without one): the content lookup is made once, the rules
  // and the progress anew at the end of every load.
  const std::shared_ptr<ILevelContentService>& LevelContentManager() const { return levelContentManager_; }
  const std::shared_ptr<ILearningRulesService>& LearningRules() const { return learningRules_; }
  const std::shared_ptr<ILevelProgressService>& LevelProgressManager() const { return levelProgressManager_; }

  // Raised at the end of the load once the services above are made, before the per-launch duties.
  Platform::Event<DataManager&> OnServicesInit;

  // Writes the backup files (each by its own worker task); returns at once. False, with an error
  // logged and no file touched, before the data is loaded or when the session is not kept.
  bool SaveBackup();
  // Restores the user storages from the backup files into the preferences; the callback runs at
  // the end. A collection whose backup file exists replaces the stored one whole; one without a
  // file is left as it is. Every collection is replaced in one transaction: a process killed while
  // they are written keeps the stored data as it was.
  void RestoreFromBackup(std::function<void()> callback);
  // The steps of a restore, for a test that stops the process between them: a stored collection
  // deleted, then the restored one written in its place, each collection in turn.
  enum class RestoreStep { Removed, Written };
  using RestoreStepHook = std::function<void(const std::string& collection, RestoreStep step)>;
  void RestoreFromBackup(std::function<void()> callback, RestoreStepHook afterStep);
  // Once per play session: a level was played.
  void SaveLastLevelPlayedDay();
  // The version numbers into the profile's AppVersion.
  void SaveVersion();
  // Drops the command list and makes a fresh dummy profile.
  void Destroy();
  // Started again after the player's records were replaced: the next Init loads them anew.
  void ResetForRestart() override {
    Destroy();
    BaseAppModule::ResetForRestart();
  }

  const std::shared_ptr<JsonRestoreDataProxy>& backupProxy() const { return userBackupDataProxy_; }

 private:
  static Platform::Routine InitRoutine(DataManager* self);
  static Platform::Routine RestoreRoutine(DataManager* self, std::function<void()> callback, RestoreStepHook afterStep);
  void CreateProxies();
  void CreateServices();
  void CountPlayedDays(UserProfileData& profile);
  void FixInstallTimeOfDay(UserProfileData& profile);
  void SendRetentionEvent(UserProfileData& profile);
  std::string ApplicationVersion() const;

  Corvanta::Core::Structure::IAppModule* backendServerStarter_ = nullptr;
  Corvanta::Core::Structure::IAppModule* resourcesManager_ = nullptr;
  std::shared_ptr<Platform::Prefs> prefs_;
  std::filesystem::path resources_, persistentData_;
  std::function<std::shared_ptr<Data::IDataProxy>()> makeMapProxy_;
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> analytics_;
  std::function<std::int64_t()> sessionIndex_;
  std::function<void(std::int64_t)> lastPlayedDay_;
  std::string appVersion_;
  bool sessionNotKept_ = false;

  std::shared_ptr<PreferencesDataProxy> userDataProxy_;
  std::shared_ptr<JsonRestoreDataProxy> userBackupDataProxy_;
  std::shared_ptr<Data::IDataProxy> catalogDataProxy_;
  std::shared_ptr<Data::IDataProxy> radevoMapDataProxy_;

  std::shared_ptr<DataStorage<ProfileData>> profilesDataCatalog_;
  std::shared_ptr<DataStorage<LevelMapData>> radevoLevelMapsDataCatalog_;
  std::shared_ptr<DataStorage<UserRouletteData>> roulettes_;
  std::shared_ptr<DataStorage<UserLevelStepData>> levels_;
  std::shared_ptr<DataStorage<UserGladeData>> glades_;
  std::shared_ptr<DataStorage<UserProfileData>> profiles_;
  std::shared_ptr<DataStorage<UserLevelMapData>> radevoLevelMaps_;

  std::shared_ptr<IDataServicesFactory> servicesFactory_;
  std::shared_ptr<ILevelContentService> levelContentManager_;
  std::shared_ptr<ILearningRulesService> learningRules_;
  std::shared_ptr<ILevelProgressService> levelProgressManager_;

  std::shared_ptr<UserProfileData> dummyProfile_;
  std::vector<std::shared_ptr<ProgressCommand>> initStorageCommands_;
};

}  // namespace Tillbrook::Game
