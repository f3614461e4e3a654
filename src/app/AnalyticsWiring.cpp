/*
 * Connects the analytics manager to the game's modules. WireAnalytics gives the manager its
 * dependencies and player lookups, places a configured server adapter under its service, and
 * registers a factory that passes the bundles' text tables to it. Player, session and round values
 * go in as callbacks and are read when these run, while the build version, platform, device id and
 * data folder are read once during wiring. The manager has to exist first, which is why
 * AddAnalyticsModule is a separate, earlier step.
 */
#include "app/AnalyticsWiring.h"

#include "app/AppContext.h"
#include "app/OutsideServicesWiring.h"
#include "core/GameConfig.h"
#include "data/UserProfileData.h"
#include "game/boosters/GameBoostersManager.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/SceneObject.h"
#include "resources/BaseFactory.h"
#include "resources/BaseResourceManager.h"
#include "resources/DataManager.h"
#include "round/start/GameStarter.h"
#include "server/BackendServerStarter.h"
#include "services/DeviceInfo.h"
#include "services/OutsideAdapters.h"
#include "services/SessionTracker.h"
#include "services/analytics/BackendAnalyticsAdapter.h"
#include "services/analytics/BaseAnalyticsManager.h"
#include "services/summary/BundlesSummaryManager.h"

namespace Tillbrook::Game {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
using Corvanta::Analytics::AnalyticsJson;

// Every analytics table of a bundle goes to the manager as text; the bundle need not stay loaded.
class AnalyticsTablesFactory : public RM::TypedFactory<RM::TextAsset> {
 public:
  explicit AnalyticsTablesFactory(Platform::Handle<Corvanta::Analytics::LmAnalyticsManager> manager)
      : manager_(std::move(manager)) {}
  std::string AssetType() const override { return Corvanta::Analytics::BaseAnalyticsManager::kAssetType; }
  // The text is handed over before the link is unloaded, because it is read from the loaded asset.
  // The unload also runs when the manager or the text is missing, so a table that can't be
  // delivered does not stay loaded.
  void AddAsset(const std::string&, const RM::AssetLink<RM::TextAsset>& link) override {
    auto text = link.Get();
    if (auto* manager = manager_.get(); manager && text) manager->AddPackage({text->text});
    link.Unload();
  }

 private:
  Platform::Handle<Corvanta::Analytics::LmAnalyticsManager> manager_;
};

}  // namespace

Corvanta::Analytics::LmAnalyticsManager* AddAnalyticsModule(Platform::SceneObject& root) {
  return root.AddComponent<Corvanta::Analytics::LmAnalyticsManager>();
}

void WireAnalytics(Corvanta::Analytics::LmAnalyticsManager& analytics, const AppContext& c,
                   Corvanta::Core::Structure::IAppModule* resources, Corvanta::Core::Summary::BundlesSummaryManager* summary,
                   bool debugLog) {
  // The callbacks below keep this plain pointer and use it without a check, so the data manager
  // must be set here and outlive them. The starter, session, summary and boosters go through
  // handles that are tested on each call.
  DataManager* data = c.data;
  BackendServerStarter* starter = c.starter;
  Corvanta::Analytics::LmAnalyticsManager::Services s;
  s.dependencies = {starter, data, resources};
  // While no profile is loaded the player counts as new, and the user id below is empty.
  s.isNewUser = [data] {
    auto profile = data->Profile();
    return !profile || profile->IsNewUser();
  };
  s.userId = [data] {
    auto profile = data->Profile();
    return profile ? profile->UserId() : std::string();
  };
  // The facade is made when the starter starts, after this wiring: the manager asks for it once it
  // has started itself, after the starter.
  s.server = [handle = Platform::SceneObject::HandleOf(starter)]() -> BackendServer* {
    auto* st = handle.get();
    return st ? st->backendServer() : nullptr;
  };
  analytics.SetServices(std::move(s));

  auto adapter = std::make_shared<Corvanta::Analytics::LMAnalyticsAdapter>();
  Corvanta::Analytics::HalvernBackendAnalyticsAdapter::Services services;
  services.server = [handle = Platform::SceneObject::HandleOf(starter)]() -> BackendServer* {
    auto* s = handle.get();
    return s ? s->backendServer() : nullptr;
  };
  services.dataFolder = c.dataDir;
  const auto& build = Corvanta::Core::Build::GameConfig::buildConfig();
  services.appVersion = build.version;
  services.android = build.target == Corvanta::Core::Build::Target::android;
  services.deviceId = Corvanta::Core::Device::DeviceId();
  // The attribution adapter is made after this wiring (with the outside services); it is looked
  // for when an event is sent, until it has given its id.
  services.attributionId = [] {
    // The first adapter of this type ends the search, even if its id is still empty. With no such
    // adapter the result is an empty string too, so the caller sees "not yet" in both cases.
    for (const auto& outside : CurrentOutsideServices().adapters)
      if (auto* af = dynamic_cast<Corvanta::Analytics::AppsFlyerAnalyticsAdapter*>(outside.get())) return af->GetAppsflyerId();
    return std::string();
  };
  adapter->SetServices(std::move(services));
  auto session = Platform::SceneObject::HandleOf(c.session);
  auto summaryHandle = Platform::SceneObject::HandleOf(summary);
  auto boosters = Platform::SceneObject::HandleOf(c.boosters);
  // Builds a fresh set of fields on each call. Each source is optional: one that is absent leaves
  // its fields at their defaults and does not hold back the others. Before a profile exists, for
  // example, a record can still carry the session's id and index.
  adapter->SetGameFields([data, session, summaryHandle, boosters] {
    Corvanta::Analytics::GameFields f;
    if (const auto* s = session.get()) {
      f.sessionId = s->Id();
      f.sessionStartTime = s->StartTimestamp();
      f.sessionIndex = s->Index();
      f.lifespan = {s->Lifespan().duration, s->Lifespan().activeTime};
    }
    if (auto profile = data->Profile()) {
      const auto status = profile->GetGameStatus();
      // Only a JSON object has named fields to copy; a status of any other kind, such as null,
      // adds nothing.
      if (status.is_object())
        for (const auto& [key, value] : status.items()) f.gameStatus.Set(key, AnalyticsJson::Of(value));
      f.completedLevels = profile->CompleteLevelsAmount();
      if (!profile->SocialId().empty()) f.socialId = profile->SocialId();
    }
    // The test groups are left out until the summary has been received, so a record does not
    // present an unfilled summary as the player's groups.
    if (const auto* m = summaryHandle.get(); m && m->SummaryReceived()) f.abTests = m->Summary().abTests;
    // Outside a round the level session id and game type keep their defaults.
    if (auto round = GameStarter::Sessions().GetActiveGameSessionModel()) {
      f.levelSessionId = *round->Id;
      f.gameType = static_cast<int32_t>(round->GameType);
    }
    if (const GameBoostersManager* b = boosters.get())
      for (const auto& [key, value] : b->GetGameStatusData()) f.boosterStatus.Set(key, value);
    return f;
  });
  // The adapter joins the service only after its services and game fields are set, so the first
  // event it gets already finds them. The debugger below is added beside it, not in its place.
  analytics.service().AddListener(adapter);
  if (debugLog) analytics.service().AddListener(std::make_shared<Corvanta::Analytics::HalvernAnalyticsDebugger>());
  // The factory is registered through a static call and gets a handle, not a reference, so a table
  // that arrives when the manager is gone is just unloaded.
  RM::BaseResourceManager::AddFactory(std::make_shared<AnalyticsTablesFactory>(Platform::SceneObject::HandleOf(&analytics)));
}

}  // namespace Tillbrook::Game
