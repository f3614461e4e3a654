/*
 * Adds the start-up summary, the ban gate and the forced-update gate to the application object and
 * joins them to the resource module, the remote configuration and the market. AddServerModules
 * comes first, as the summary it returns is what WireSummarySources later gives its outside
 * sources. Data is mostly pulled: the callbacks ask for the bundle list, a configuration value or
 * a cohort at the moment it is needed. They reach modules through handles or a fresh lookup, so a
 * module that is gone gives a null, empty, false or zero answer.
 */
#include "app/ServerWiring.h"

#include "app/AppManager.h"
#include "app/OutsideServicesWiring.h"
#include "core/StringUtils.h"
#include "economy/purchases/MarketManager.h"
#include "platform/services/SystemShell.h"
#include "platform/ui/Canvas.h"
#include "resources/BaseResourceManager.h"
#include "resources/BundleInfo.h"
#include "services/OutsideAdapters.h"
#include "services/RemoteConfig.h"
#include "services/localization/LMLocalizationManager.h"
#include "services/summary/BundlesSummaryManager.h"
#include "services/summary/StartGates.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/StandardDialogs.h"

namespace Tillbrook::Game {
namespace {

// The update dialog over the loading screen: a tap on the backdrop does not close it, and every
// button opens the store page (an address the game may open, or nothing).
class ForceUpdateDialogMediator : public BaseDialogMediator<QuestionDialog, InfoDialog::Data> {
 public:
  explicit ForceUpdateDialogMediator(std::string storeUrl) : storeUrl_(std::move(storeUrl)) {}

 protected:
  InfoDialog::Data GetData() override {
    InfoDialog::Data data;
    using Corvanta::Core::Utils::CStringUtils;
    data.title = CStringUtils::Localize("force_update_title");
    data.text = CStringUtils::Localize("force_update_text");
    data.buttonYesLabel = CStringUtils::Localize("force_update_button");
    data.buttonNoLabel = CStringUtils::Localize("force_update_store");
    return data;
  }
  void ActionHandler(const std::string&) override {
    if (!storeUrl_.empty()) Platform::SystemShell::Current().OpenUrl(storeUrl_);
  }
  // Does nothing, so a close that comes through this method leaves the dialog up, even after a
  // button has opened the store page.
  void CloseDialog() override {}

 private:
  std::string storeUrl_;
};

}  // namespace

ServerModules AddServerModules(Platform::SceneObject& root, ServerConnectionModule* starter,
                               std::function<int64_t()> sessionIndex, Corvanta::Core::Structure::IAppModule* resources) {
  namespace S = Corvanta::Core::Summary;
  ServerModules m;
  auto* summary = root.AddComponent<S::BundlesSummaryManager>();
  summary->SetServerStarter(starter);
  // Turns the caller's "negative means none" into an empty optional: 0 stays a valid index, -1
  // becomes nullopt. A missing `sessionIndex` function counts as -1.
  summary->SetSessionIndex([sessionIndex]() -> std::optional<int64_t> {
    const int64_t index = sessionIndex ? sessionIndex() : -1;
    return index >= 0 ? std::optional<int64_t>(index) : std::nullopt;
  });
  auto* ban = root.AddComponent<S::BanManager>();
  ban->SetSummaryManager(summary);
  auto* update = root.AddComponent<S::ForceUpdateManager>();
  update->SetSummaryManager(summary);
  // `resources` may be null: the update gate then gets no dependency here, and the cast below
  // gives null too, so no bundle list is joined.
  if (resources) update->AddDependency(resources);
  // The bundles the summary lists are the ones the game may fetch on demand (a feature's loader asks
  // for them by name). The resource module does not wait for the summary: a summary that comes late
  // serves the loads asked after it.
  if (auto* bundles = dynamic_cast<Corvanta::Core::ResourceManagement::BaseResourceManager*>(resources)) {
    namespace D = Corvanta::Core::ResourceManagement::Data;
    // The parsed bundle list with the JSON text it was read from; the text tells whether the list
    // is still current.
    struct Listed {
      std::string text;
      D::BundleInfoList list;
    };
    // The shared Listed outlives each call, so the returned pointer stays valid between calls. A
    // later call may refill the list, so don't keep references to its elements.
    bundles->SetSummary(
        nullptr,
        [h = Platform::SceneObject::HandleOf(summary), listed = std::make_shared<Listed>()]() -> const D::BundleInfoList* {
          const S::BundlesSummaryManager* s = h.get();
          if (!s) return nullptr;
          const nlohmann::json& listedBundles = s->Summary().assetBundles;
          // An absent or empty list is answered with null, not with an empty list.
          if (!listedBundles.is_array() || listedBundles.empty()) return nullptr;
          std::string text = listedBundles.dump();
          // Parses only when the text changed. The cached text starts empty and a dumped array
          // never is, so the first list is always read; asking again with the same summary reuses
          // it.
          if (text != listed->text) {
            listed->text = std::move(text);
            listed->list = D::ReadDescriptorArray(listedBundles, "the start-up summary");
          }
          return &listed->list;
        });
  }
  // The shower fills this holder, which keeps the mediator alive after the call returns; showing
  // again replaces the earlier mediator.
  auto shown = std::make_shared<std::shared_ptr<ForceUpdateDialogMediator>>();
  update->SetDialogShower([shown](const std::string& storeUrl) {
    // The dialogs' layer comes over the loading screen, which stays under it for this run.
    if (DialogsManager* dialogs = DialogFramework::Dialogs())
      if (auto* layer = dialogs->gameObject().GetComponent<Platform::Canvas>()) {
        layer->SetSortingLayerName("UIOverDialogs");
        layer->SetSortingOrder(101);
      }
    *shown = std::make_shared<ForceUpdateDialogMediator>(storeUrl);
    (*shown)->ShowForcedDialog();
  });
  m.summary = summary;
  m.ban = ban;
  m.forceUpdate = update;
  return m;
}

void WireSummarySources(Corvanta::Core::Summary::BundlesSummaryManager& summary, MarketManager* market) {
  const OutsideServices& outside = CurrentOutsideServices();
  if (auto* remote = outside.remoteConfig) {
    auto handle = Platform::SceneObject::HandleOf(remote);
    Corvanta::Core::Summary::BundlesSummaryManager::RemoteConfiguration r;
    r.keys = [handle](const std::string& prefix) {
      const auto* m = handle.get();
      return m ? m->GetKeys(prefix) : std::vector<std::string>{};
    };
    r.value = [handle](const std::string& key) {
      const auto* m = handle.get();
      return m ? m->GetValue(key) : std::string();
    };
    // Passed by address, unlike the two getters above, so it is usable only while the remote
    // configuration module exists.
    r.updated = &remote->OnUpdate;
    summary.SetRemoteConfiguration(std::move(r));
  }
  if (outside.conversion) summary.SetConversionDataEvent(&outside.conversion->OnReceivedConversionData);
  // Decided anew at each call. The device language is checked first and is enough without a
  // market; otherwise the store type decides, and no market means false.
  summary.SetMakersSupportPage([market = Platform::SceneObject::HandleOf(market)] {
    if (LMLocalizationManager::DeviceSystemLanguage() == "Russian") return true;
    const MarketManager* m = market.get();
    return m && m->GetStoreType() == "yookassa";
  });
}

CohortSource SummaryCohorts() {
  // The summary is looked up at each call, so this source can be made before the module exists.
  return [](std::string_view testName) -> int32_t {
    const auto modules = AppManager::GetInheritorsOf<Corvanta::Core::Summary::BundlesSummaryManager>();
    return modules.empty() ? 0 : modules.front()->GetCohort(std::string(testName));
  };
}

}  // namespace Tillbrook::Game
