#pragma once
// The chain of maps on the device: a map is there when its three bundles are ("radevo_map_{n}",
// "radevo_config_{n}", "radevo_crops_{n}"); how many maps exist (the start-up summary's map bundles,
// else the catalog's map records); and the download of a missing map with its dialogs (through the
// resource module's loading of single bundles, behind the progress dialog). The start-of-screen
// presenter that fetches the map the player stands on when it is missing, and preloads the next map
// once the player nears the end of the current one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/IStartViewPresenter.h"
#include "ui/framework/ResourceLoaders.h"

namespace Tillbrook::Game {

class QuestionDialogMediator;
class InfoDialogMediator;
class RadevoLevelMapScreen;

class DownloadMapCompleteEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  DownloadMapCompleteEvent(const std::string& name, bool success, float time);
};

class RadevoLevelMapLoader : public BaseResourceLoader {
 public:
  static constexpr const char* MAP = "radevo_map_{0}";
  static constexpr const char* CONFIG = "radevo_config_{0}";
  static constexpr const char* CROPS = "radevo_crops_{0}";
  static constexpr const char* TitleDownloadDialog = "alert_downloading_nex_crop_title";
  static constexpr const char* TextDownloadDialog = "alert_downloading_nex_crop_text";
  static constexpr const char* TitleComingSoonDialog = "title_coming_soon_dialog";
  static constexpr const char* TextComingSoonDialog = "text_coming_soon_dialog";

  struct Sources {
    // Whether a bundle is loaded on the device.
    std::function<bool(const std::string&)> isAvailableResourcePack;
    // The bundle names the start-up summary lists (empty without a summary).
    std::function<std::vector<std::string>()> summaryBundleNames;
    // The number of map records of the catalog.
    std::function<int32_t()> mapRecordsCount;
    // Reloads what depends on bundles once a map has come (the data module and the rest).
    std::function<void()> afterDownload;
  };
  using OnComplete = std::function<void(bool success, int32_t id, bool switchMapByProgress)>;

  RadevoLevelMapLoader(Corvanta::Core::ResourceManagement::ExtensibleResourceManager* resourceManager, Sources sources);

  static std::string Format(const char* pattern, int32_t id);
  bool IsAvailableMap(int32_t id) const;
  int32_t GetAmountLevelMaps() const;
  // The bundles a download of map `id` fetches: the map's own when missing, then the config and
  // crops bundles of every map up to `id` that are missing.
  std::vector<std::string> BundlesToLoad(int32_t id) const;
  // A routine: ends with onComplete (not at all when the player declines the confirmation).
  Platform::Routine Load(int32_t id, OnComplete onComplete, bool showConfirmDialog, bool showComingSoonDialog,
                         bool showErrorDialog, bool switchMapByProgress, bool showProgressDialog);
  Corvanta::Analytics::HACustomEvent GetDownloadSuccessEvent(const std::string& name, bool success, float time) override {
    return DownloadMapCompleteEvent(name, success, time);
  }
  std::vector<std::string> GetBundlesToLoad() const override { return BundlesToLoad(loadingId_); }
  bool IsAvailable(const std::string& bundleName) const override;

  InfoDialogMediator* infoDialogShown() const { return shownInfo_.get(); }

 private:
  Sources sources_;
  int32_t loadingId_ = 0;
  std::shared_ptr<InfoDialogMediator> shownInfo_;
  std::shared_ptr<QuestionDialogMediator> question_;
};

class RadevoLoadAbsentMapPresenter : public IStartViewPresenter {
 public:
  // `screen` runs the download and switches maps; `mapIdToLoadSource` reads the state of the visit.
  struct Context {
    std::function<int32_t()> currentProgressMapId;
    std::function<int32_t()> currentMapId;
    std::function<int32_t()> currentGladeId;
    // The largest glade id of the map shown.
    std::function<int32_t()> topGladeIdOfCurrentMap;
    std::function<int32_t()> droppedMapId;
    std::function<void(int32_t)> setDroppedMapId;
    // After a download: the selected step, and the switch to the map when asked.
    std::function<void()> onDownloaded;
    std::function<void(int32_t)> switchToMap;
    // Where the download routine runs (the map screen).
    std::function<Platform::RoutineHandle(Platform::Routine)> startRoutine;
  };

  RadevoLoadAbsentMapPresenter(std::shared_ptr<RadevoLevelMapLoader> loader, Context context);
  ~RadevoLoadAbsentMapPresenter() override;

  void RequestToShow(std::function<void()> callback) override { callToShow_ = std::move(callback); }
  void WaitComplete(std::function<void(IStartViewPresenter*)> callback) override { callToComplete_ = std::move(callback); }
  void RemoveEventListeners() override {}
  bool NeedsToShowView() override;
  void Show() override;
  void Complete() override;
  bool WasShown() const override { return wasShown_; }
  void Destroy() override;
  std::string ClassName() const override { return "Tillbrook.Game.RadevoLoadAbsentMapPresenter"; }

  int32_t mapIdToLoad() const { return mapIdToLoad_; }
  bool switchMapOnLoad() const { return switchMapOnLoad_; }
  QuestionDialogMediator* retryDialog() const { return retry_.get(); }
  // The run's first request to show (the next map is preloaded at most once a run).
  static void ResetRunState() { firstRequestToShow_ = true; }

 private:
  void OnLoadComplete(bool success, int32_t mapId, bool byProgress);

  std::shared_ptr<RadevoLevelMapLoader> levelMapLoader_;
  Context context_;
  std::function<void()> callToShow_;
  std::function<void(IStartViewPresenter*)> callToComplete_;
  Platform::RoutineHandle routine_;
  std::shared_ptr<QuestionDialogMediator> retry_;
  bool switchMapOnLoad_ = false;
  int32_t mapIdToLoad_ = -1;
  bool wasShown_ = false;
  bool completed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  static bool firstRequestToShow_;
};

}  // namespace Tillbrook::Game
