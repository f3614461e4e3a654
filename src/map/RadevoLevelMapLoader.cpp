/*
 * Answers three questions about maps: whether one is on the device, how many exist, and what must
 * be fetched to add one. Load turns a map id into a bundle list, hands the fetching to the base
 * loader and reports the outcome through a callback. The presenter below drives Load at the start
 * of the map screen: NeedsToShowView chooses the id and whether to switch afterwards, Show starts
 * the routine, and OnLoadComplete either finishes or asks the player to retry. These steps share
 * mapIdToLoad_ and switchMapOnLoad_, so NeedsToShowView must run before Show.
 */
#include "map/RadevoLevelMapLoader.h"

#include <algorithm>
#include <cctype>

#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "platform/engine/Log.h"
#include "ui/framework/StandardDialogs.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kRadevoLevelMapLoaderArea = "RadevoLevelMapLoader:";

std::string Replace(std::string text, const std::string& key, const std::string& value) {
  // The search resumes behind the inserted value, so a value that contains the key is not replaced
  // again. The key must not be empty: an empty one is found at every position.
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

std::string LocalizedOrKeyText(const std::string& key) {
  std::string text = Corvanta::Core::Utils::CStringUtils::Localize(key);
  return text.empty() ? key : text;
}

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which plain char can hold for non-ASCII bytes.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

// Shared by all presenters, because a new one is made on each visit while the preload is allowed
// once a run.
bool RadevoLoadAbsentMapPresenter::firstRequestToShow_ = true;

DownloadMapCompleteEvent::DownloadMapCompleteEvent(const std::string& name, bool success, float time)
    : HACustomEvent("downloadMapComplete") {
  AddParams("name", name);
  AddParams("success", Corvanta::Analytics::AnalyticsValue(success));
  AddParams("time", Corvanta::Analytics::AnalyticsValue(static_cast<double>(time)));
}

// ---- loader ----

RadevoLevelMapLoader::RadevoLevelMapLoader(Corvanta::Core::ResourceManagement::ExtensibleResourceManager* resourceManager,
                                           Sources sources)
    : BaseResourceLoader(resourceManager), sources_(std::move(sources)) {}

std::string RadevoLevelMapLoader::Format(const char* pattern, int32_t id) { return Replace(pattern, "{0}", std::to_string(id)); }

bool RadevoLevelMapLoader::IsAvailable(const std::string& bundleName) const {
  // Without a source nothing counts as available, so every map looks missing.
  return sources_.isAvailableResourcePack && sources_.isAvailableResourcePack(bundleName);
}

bool RadevoLevelMapLoader::IsAvailableMap(int32_t id) const {
  for (const char* pattern : {MAP, CONFIG, CROPS})
    if (!IsAvailable(Format(pattern, id))) return false;
  return true;
}

// Names are compared in lower case: "radevo_map_1", "Radevo_Map_2" and "radevo_config_1" give 2. A
// summary that lists bundles but no map gives 0; the record count is used only when the summary is
// empty.
int32_t RadevoLevelMapLoader::GetAmountLevelMaps() const {
  const std::vector<std::string> names = sources_.summaryBundleNames ? sources_.summaryBundleNames() : std::vector<std::string>{};
  if (!names.empty()) {
    const std::string prefix = "radevo_map_";
    return static_cast<int32_t>(std::count_if(names.begin(), names.end(), [&](const std::string& n) {
      return n.size() >= prefix.size() && Lower(n).compare(0, prefix.size(), prefix) == 0;
    }));
  }
  return sources_.mapRecordsCount ? sources_.mapRecordsCount() : 0;
}

// With nothing on the device, id 3 gives seven names: radevo_map_3, then the config bundles 1 to
// 3, then the crops bundles 1 to 3. The list can be non-empty even when IsAvailableMap(id) is
// true, since that looks at the map's own three bundles and not at those of earlier maps.
std::vector<std::string> RadevoLevelMapLoader::BundlesToLoad(int32_t id) const {
  std::vector<std::string> names;
  auto add = [&](const std::string& name) {
    if (!IsAvailable(name) && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  add(Format(MAP, id));
  for (const char* pattern : {CONFIG, CROPS})
    for (int32_t n = 1; n <= id; ++n) add(Format(pattern, n));
  return names;
}

// The callback gets (true, id, switchMapByProgress) on success and (false, -1, false) on failure.
// With showComingSoonDialog set, an id beyond the known maps ends with the dialog alone and no
// callback.
Platform::Routine RadevoLevelMapLoader::Load(int32_t id, OnComplete onComplete, bool showConfirmDialog, bool showComingSoonDialog,
                                             bool showErrorDialog, bool switchMapByProgress, bool showProgressDialog) {
  (void)showProgressDialog;  // the base load always shows its progress dialog
  if (GetAmountLevelMaps() < id) {
    if (showComingSoonDialog) {
      shownInfo_ =
          std::make_shared<InfoDialogMediator>(LocalizedOrKey(TitleComingSoonDialog), LocalizedOrKey(TextComingSoonDialog));
      shownInfo_->ShowDialog();
    } else if (onComplete) {
      onComplete(false, -1, false);
    }
    co_return;
  }
  // GetBundlesToLoad takes its id from this field, so it must be set before the base load starts.
  loadingId_ = id;
  if (BundlesToLoad(id).empty()) {
    // Everything is on the device already: nothing to fetch.
    if (onComplete) onComplete(true, id, switchMapByProgress);
    co_return;
  }
  if (showConfirmDialog) {
    // Shared with the button callbacks, which the dialog holds on its own; 0 means the question is
    // still open.
    auto chosen = std::make_shared<int>(0);  // 1 yes, 2 no
    // For id 3 the title gets 2 in place of {0} and 3 in place of {1}.
    std::string title = Replace(LocalizedOrKey(TitleDownloadDialog), "{0}", std::to_string(id - 1));
    title = Replace(title, "{1}", std::to_string(id));
    question_ = std::make_shared<QuestionDialogMediator>(
        title, LocalizedOrKey(TextDownloadDialog), std::nullopt, std::nullopt, [chosen] { *chosen = 1; },
        [chosen] { *chosen = 2; });
    question_->ShowDialog();
    auto answered = [chosen] { return *chosen != 0; };
    co_await Platform::Until{answered};
    question_.reset();
    if (*chosen != 1) co_return;
  }
  auto result = std::make_shared<int>(0);  // 1 done, 2 failed
  {
    auto load = BaseResourceLoader::Load([result](bool success) { *result = success ? 1 : 2; });
    co_await load;
  }
  // A result still at 0, when the load ended without its callback, is treated as a failure too.
  if (*result != 1) {
    if (showErrorDialog) {
      shownInfo_ = std::make_shared<InfoDialogMediator>(LocalizedOrKey(TitleErrorDialog), LocalizedOrKey(TextErrorDialog));
      shownInfo_->ShowDialog();
    }
    if (onComplete) onComplete(false, -1, false);
    co_return;
  }
  // What comes from bundles (the catalog, configurations, prices) is read again for the new map.
  if (sources_.afterDownload) sources_.afterDownload();
  if (onComplete) onComplete(true, id, switchMapByProgress);
}

// ---- absent map ----

RadevoLoadAbsentMapPresenter::RadevoLoadAbsentMapPresenter(std::shared_ptr<RadevoLevelMapLoader> loader, Context context)
    : levelMapLoader_(std::move(loader)), context_(std::move(context)) {}

// The flag is cleared first, so a download or dialog callback that outlives the presenter finds it
// false and does not touch the dead object.
RadevoLoadAbsentMapPresenter::~RadevoLoadAbsentMapPresenter() {
  *alive_ = false;
  Destroy();
}

// The missing map of the player's progress wins over the dropped one, and both win over
// preloading. With map 2 shown and 20 as its largest glade id, map 3 is preloaded from glade 18
// on. The call also uses up the run's first request, even when it answers false.
bool RadevoLoadAbsentMapPresenter::NeedsToShowView() {
  if (!levelMapLoader_) return false;
  auto read = [](const std::function<int32_t()>& f, int32_t fallback) { return f ? f() : fallback; };
  const int32_t dropped = read(context_.droppedMapId, 0);
  const bool droppedMissing = dropped >= 1 && !levelMapLoader_->IsAvailableMap(dropped);
  const int32_t progressMap = read(context_.currentProgressMapId, 1);
  if (!levelMapLoader_->IsAvailableMap(progressMap)) {
    mapIdToLoad_ = progressMap;
  } else if (droppedMissing) {
    mapIdToLoad_ = dropped;
  } else {
    // Preloading: the next map, once a run, when the current glade is near the map's last.
    const int32_t next = read(context_.currentMapId, 1) + 1;
    const int32_t top = read(context_.topGladeIdOfCurrentMap, 0);
    const bool wanted = firstRequestToShow_ && !levelMapLoader_->IsAvailableMap(next) &&
                        levelMapLoader_->GetAmountLevelMaps() >= next && read(context_.currentGladeId, 0) >= top - 2;
    switchMapOnLoad_ = false;
    firstRequestToShow_ = false;
    if (!wanted) return false;
    mapIdToLoad_ = next;
    return true;
  }
  // Reached only for a map the player should be standing on, so the screen switches to it after
  // the download; a preloaded map leaves the screen as it is.
  switchMapOnLoad_ = true;
  firstRequestToShow_ = false;
  return true;
}

void RadevoLoadAbsentMapPresenter::Show() {
  wasShown_ = true;
  if (!levelMapLoader_ || mapIdToLoad_ < 1 || !context_.startRoutine) {
    Platform::Log::Error(kRadevoLevelMapLoaderArea, "nothing to download the map with; the presenter completes");
    Complete();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  // The loader's own dialogs are turned off. An id beyond the known maps therefore comes back as a
  // failure, and the retry question below covers both cases.
  routine_ = context_.startRoutine(levelMapLoader_->Load(
      mapIdToLoad_,
      [this, alive](bool success, int32_t id, bool byProgress) {
        if (auto a = alive.lock(); a && *a) OnLoadComplete(success, id, byProgress);
      },
      false, false, false, false, true));
}

void RadevoLoadAbsentMapPresenter::OnLoadComplete(bool success, int32_t, bool) {
  routine_ = {};
  if (success) {
    if (context_.onDownloaded) context_.onDownloaded();
    // Copied before the fields are reset, since the switch comes after Complete and still needs
    // both values.
    const int32_t id = mapIdToLoad_;
    const bool doSwitch = switchMapOnLoad_;
    if (context_.setDroppedMapId) context_.setDroppedMapId(0);
    switchMapOnLoad_ = false;
    mapIdToLoad_ = -1;
    Complete();
    if (doSwitch && context_.switchToMap) context_.switchToMap(id);
    return;
  }
  // The player may try again; going on without the map keeps the map shown (the first map when the
  // asked one is missing), so the screen never waits on a download that cannot come.
  std::weak_ptr<bool> alive = alive_;
  retry_ = std::make_shared<QuestionDialogMediator>(
      LocalizedOrKeyText(RadevoLevelMapLoader::TitleErrorDialog), LocalizedOrKeyText(RadevoLevelMapLoader::TextErrorDialog),
      std::nullopt, std::nullopt,
      [this, alive] {
        // A failure leaves mapIdToLoad_ unchanged, so Show asks for the same map again.
        if (auto a = alive.lock(); a && *a) Show();
      },
      [this, alive] {
        if (auto a = alive.lock(); a && *a) {
          Platform::Log::Warning(kRadevoLevelMapLoaderArea,
                                 "map " + std::to_string(mapIdToLoad_) + " is not on the device; the player goes on without it");
          switchMapOnLoad_ = false;
          mapIdToLoad_ = -1;
          Complete();
        }
      });
  retry_->ShowDialog();
}

void RadevoLoadAbsentMapPresenter::Complete() {
  if (callToComplete_) {
    // Called through a copy, so the running callback stays alive even if it sets another one
    // through WaitComplete.
    auto callback = callToComplete_;
    callback(this);
  }
}

// With the id back at -1, a later Show without a new NeedsToShowView logs the error and completes
// at once.
void RadevoLoadAbsentMapPresenter::Destroy() {
  routine_.Stop();
  routine_ = {};
  switchMapOnLoad_ = false;
  mapIdToLoad_ = -1;
}

}  // namespace Tillbrook::Game
