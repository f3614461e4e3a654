/*
 * Creates the local services for attribution, app events, ads and the app platform, and builds the
 * game's components on top of them. WireOutsideServices runs in order: services from the
 * developers' steering, the consent-bound platform, remote values and push messages, analytics
 * adapters, support desk, then the app rater with its profile repair. The results land in one
 * static OutsideServices, which later callbacks read again through S(), so they follow a rewiring
 * or an unwiring. MakeAppRaterMediator takes no context and finds the profile through AppManager
 * instead.
 */
#include "app/OutsideServicesWiring.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "accounts/ProfileTroubleshooter.h"
#include "app/AppContext.h"
#include "app/AppManager.h"
#include "app/DeviceConfigs.h"
#include "app/PackagedPages.h"
#include "core/ActionManager.h"
#include "core/GameConfig.h"
#include "core/Preferences.h"
#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "data/RouletteRecords.h"
#include "data/UserProfileData.h"
#include "economy/purchases/MarketManager.h"
#include "game/progress/LevelContentManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/AdMediation.h"
#include "platform/services/AppPlatform.h"
#include "platform/services/Attribution.h"
#include "platform/services/EngineAnalytics.h"
#include "platform/services/SocialAppEvents.h"
#include "platform/storage/Files.h"
#include "resources/BaseResourceManager.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "server/BackendServer.h"
#include "server/BackendServerStarter.h"
#include "services/AppRater.h"
#include "services/Consent.h"
#include "services/OutsideAdapters.h"
#include "services/PushMessages.h"
#include "services/RemoteConfig.h"
#include "services/SupportDesk.h"
#include "services/analytics/BaseAnalyticsManager.h"
#include "ui/components/MenuManager.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogFactory.h"
#include "ui/framework/DialogsManager.h"
#include "ui/settings/AppRaterDialog.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
using Corvanta::Core::Build::ReadDeploymentSetting;
constexpr const char* kOutsideServicesWiringArea = "OutsideServices";

// The single holder of what the wiring made. Callbacks that go through it see the present state,
// not the one at the time they were created.
OutsideServices& S() {
  static OutsideServices s;
  return s;
}

// How developers steer the stand-ins; release builds answer as the services usually do.
nlohmann::json Steering(const std::filesystem::path& dataDir) {
#ifdef TILLBROOK_DEV_TOOLS
  if (auto text = Platform::ReadFile(OutsideServicesSteeringFile(dataDir))) {
    // Exceptions are switched off for the parse, so broken text yields a discarded value. That
    // fails the object test just as a valid array does, and both end in the warning and an empty
    // object. An absent file gives the empty object without a warning.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_object()) return j;
    Platform::Log::Warning(kOutsideServicesWiringArea, "the steering file is not a JSON object; the stand-ins answer as usual");
  }
#else
  (void)dataDir;
#endif
  return nlohmann::json::object();
}

// A missing or non-object section becomes an empty object, so the readers below need no checks and
// simply take their defaults.
nlohmann::json Part(const nlohmann::json& j, const char* name) {
  auto it = j.find(name);
  return it != j.end() && it->is_object() ? *it : nlohmann::json::object();
}

Platform::Attribution::ConversionScript ConversionOf(const nlohmann::json& j) {
  using Kind = Platform::Attribution::ConversionScript::Kind;
  Platform::Attribution::ConversionScript s;
  // value() gives the default only for an absent key; a present key that cannot be converted, such
  // as text for delayMs, throws. An unknown word for conversion counts as organic. A section with
  // only conversion set to failure and times 2 gives Failure, a delay of 300 and 2 times.
  const std::string kind = j.value("conversion", std::string("organic"));
  s.kind = kind == "nonOrganic" ? Kind::NonOrganic
           : kind == "failure"  ? Kind::Failure
           : kind == "never"    ? Kind::Never
                                : Kind::Organic;
  s.delayMs = j.value("delayMs", 300);
  s.times = j.value("times", 1);
  // The script's own initial value serves as the default, so the two stay the same if the script
  // changes.
  s.mediaSource = j.value("mediaSource", s.mediaSource);
  s.campaign = j.value("campaign", s.campaign);
  s.invite = j.value("invite", std::string());
  return s;
}

// "ads": {"latencyMs": 300, "noFill": false, "showFailCode": 0, "adSeconds": 5, "hang": "start" or
// "interstitial", "interstitialClosesWithoutResult": false, "rewardReports": 1}: a hang blocks the call until the game is
// killed, as a frozen native call does; a watched rewarded ad is reported rewarded "rewardReports" times.
Platform::Ads::AdMediationScript AdsOf(const nlohmann::json& j) {
  Platform::Ads::AdMediationScript s;
  s.latencyMs = j.value("latencyMs", s.latencyMs);
  s.noFill = j.value("noFill", false);
  s.showFailCode = j.value("showFailCode", 0);
  s.adSeconds = j.value("adSeconds", s.adSeconds);
  s.interstitialClosesWithoutResult = j.value("interstitialClosesWithoutResult", false);
  // Kept within 0 to 10: 25 becomes 10, -3 becomes 0, and an absent key gives 1. With 0 a watched
  // ad is never reported as rewarded.
  s.rewardReports = std::clamp(j.value("rewardReports", 1), 0, 10);
  const std::string hang = j.value("hang", std::string());
  // Any other word means no hang, so a misspelt value cannot freeze the game.
  s.hang = hang == "start"          ? Platform::Ads::AdMediationScript::Hang::Start
           : hang == "interstitial" ? Platform::Ads::AdMediationScript::Hang::Interstitial
                                    : Platform::Ads::AdMediationScript::Hang::None;
  return s;
}

Platform::AppServices::PlatformScript PlatformOf(const nlohmann::json& j) {
  using namespace Platform::AppServices;
  PlatformScript s;
  // Only an explicit false changes the dependency status; otherwise the script keeps its own
  // initial one.
  if (!j.value("available", true)) s.dependencies = DependencyStatus::UnavailableMissing;
  s.checkDelayMs = j.value("checkDelayMs", 100);
  // The steering's file wins over the deployment setting. In builds without the developer tools
  // the steering is empty, so the setting alone decides.
  const std::string file = j.value("remoteValuesFile", ReadDeploymentSetting("remoteConfigFile", "TILLBROOK_REMOTE_CONFIG_FILE"));
  s.remoteValuesFile = file;
  const std::string fetch = j.value("fetch", std::string());
  // Words other than failure and pending leave the script's initial outcome in place.
  if (fetch == "failure") s.fetchOutcome = FetchStatus::Failure;
  if (fetch == "pending") s.fetchOutcome = FetchStatus::Pending;
  s.fetchDelayMs = j.value("fetchDelayMs", 200);
  s.pushToken = j.value("pushToken", std::string());
  s.tokenDelayMs = j.value("tokenDelayMs", 200);
  s.notificationsEnabled = j.value("notificationsEnabled", true);
  return s;
}

template <class T>
std::shared_ptr<T> Config(GameResourceManager* game) {
  // Null covers a missing manager, a missing factory and a config that GetConfig does not find, so
  // each caller needs a single test.
  return game && game->gameConfigsFactory ? game->gameConfigsFactory->GetConfig<T>() : nullptr;
}

// Where the remote configuration's JSON values go: the loaded asset of the class the list names.
std::string Overwrite(GameResourceManager* game, const std::string& configName, const std::string& json) {
  // The returned text is the error, and empty text means the config was found. The class is
  // checked first so that an unknown name and a known class without a loaded asset give different
  // messages. A value that is not a JSON object is only logged and does not count as an error
  // here.
  if (!RM::IsConfigClassKnown(configName)) return "Type (" + configName + ") is null";
  auto config = game && game->gameConfigsFactory ? game->gameConfigsFactory->GetConfigByName(configName) : nullptr;
  if (!config) return "Config of type " + configName + " is null";
  if (!config->OverwriteFromJson(json))
    Platform::Log::Warning(kOutsideServicesWiringArea, "the remote value for " + configName + " is not a JSON object");
  return {};
}

Corvanta::Analytics::PlayerProperties PlayerOf(DataManager* data) {
  Corvanta::Analytics::PlayerProperties p;
  auto profile = data ? data->Profile() : nullptr;
  // The profile test also guards data: a null data manager gives a null profile, so IsInitialized
  // is not reached. Until both conditions hold, the properties go back without ready being set
  // here.
  if (!profile || !data->IsInitialized()) return p;
  p.ready = true;
  // No live-ops layers and no battle pass in this build.
  p.liveOpsTutorialLayers = [] { return std::map<std::string, bool>{}; };
  p.installTimeRounded = profile->InstallTimeRounded();
  p.coins = profile->Coins();
  p.completedLevels = profile->CompleteLevelsAmount();
  // The pair holds the stars needed first and the progress second; a player without roulette data
  // gets no pair.
  if (profile->UserRouletteData)
    p.wheelStars =
        std::pair<int64_t, int64_t>{profile->UserRouletteData->StarsToComplete(), profile->UserRouletteData->StarsProgress()};
  return p;
}

std::vector<Corvanta::Support::CompletedPurchase> PurchasesOf(DataManager* data) {
  std::vector<Corvanta::Support::CompletedPurchase> out;
  auto profile = data ? data->Profile() : nullptr;
  if (!profile || !profile->PaymentHistory) return out;
  for (const auto& t : profile->PaymentHistory->completedTransactions) {
    // Entries that are not objects are skipped, while an object lacking a price or a time is still
    // listed with that field at its initial value.
    if (!t.is_object()) continue;
    Corvanta::Support::CompletedPurchase p;
    if (auto it = t.find("floatedUsdPrice"); it != t.end() && it->is_number()) p.floatedUsdPrice = it->get<double>();
    // The number may be stored as an integer or a fraction, so it is read as a double and then cut
    // to whole milliseconds: 1500.7 becomes 1500. Whole values are exact up to 2 to the power of
    // 53, far beyond present timestamps.
    if (auto it = t.find("timestamp"); it != t.end() && it->is_number()) p.timeMs = static_cast<int64_t>(it->get<double>());
    out.push_back(p);
  }
  return out;
}

}  // namespace

OutsideServices& CurrentOutsideServices() { return S(); }

void AskTheAppRater() {
  // A request before the rater is wired or initialised is dropped, not remembered. The menu has
  // its own entry through ShowFromMenu.
  if (Corvanta::Rater::AppRaterManager* rater = S().rater; rater && rater->IsInitialized()) rater->Show();
}

std::filesystem::path AppPlatformFile(const std::filesystem::path& dataDir) {
  // Joining an empty directory with the name would give a relative path in the working directory,
  // so an empty path is returned instead.
  return dataDir.empty() ? std::filesystem::path() : dataDir / "AppPlatform.json";
}

std::filesystem::path OutsideServicesSteeringFile(const std::filesystem::path& dataDir) {
  return dataDir / "OutsideServices.json";
}

// The context's root, data and game must be set, while the market may be null. Consent and the
// data manager are captured by reference and by plain pointer in closures that run much later, so
// both must outlive the components made here.
void WireOutsideServices(const AppContext& c, Corvanta::Privacy::GDPRManager& consent,
                         Corvanta::Analytics::LmAnalyticsManager& analytics,
                         std::function<void(const Corvanta::Analytics::HACustomEvent&)> send) {
  namespace An = Corvanta::Analytics;
  // Starting from an empty holder keeps a second wiring from adding its adapters to those of the
  // first. The reference o points into the static, so what follows fills it directly.
  S() = OutsideServices{};
  OutsideServices& o = S();
  const nlohmann::json steering = Steering(c.dataDir);
  const auto& build = Corvanta::Core::Build::GameConfig::buildConfig();
  DataManager* data = c.data;
  GameResourceManager* game = c.game;
  auto now = [] { return TimeManager::Now(); };

  o.attribution = std::make_shared<Platform::Attribution::LocalAttribution>(ConversionOf(Part(steering, "attribution")));
  o.appEvents = std::make_shared<Platform::Social::LocalAppEvents>();
  o.ads = std::make_shared<Platform::Ads::LocalAdMediation>(AdsOf(Part(steering, "ads")));
  // Set before the adapter that uses these events is made below, so its first start already meets
  // the steered behaviour.
  o.appEvents->initDelayMs = Part(steering, "appEvents").value("initDelayMs", 150);
  o.appEvents->initNeverFinishes = Part(steering, "appEvents").value("neverInitialises", false);
  o.platform = std::make_shared<Platform::AppServices::LocalAppPlatform>(PlatformOf(Part(steering, "platform")),
                                                                         AppPlatformFile(c.dataDir), now);

  // The platform and everything over it start once the player agreed.
  auto* firebase = c.root->AddComponent<Corvanta::Firebase::FirebaseManager>();
  firebase->SetDependencies({&consent});
  firebase->Configure({o.platform, send, now, build.console});
  o.firebase = firebase;
  auto firebaseHandle = Platform::SceneObject::HandleOf(firebase);

  // The configurations the packaged remote values overwrite are known before anyone asks for them:
  // the remote values apply at the start, before the features take their configurations.
  RM::RegisterConfigClass<LevelRepeatConfig>();
  auto* remote = c.root->AddComponent<Corvanta::Firebase::RemoteConfigManager>();
  // The values are written into loaded configs, so the game's resources must come first, along
  // with the platform.
  remote->SetDependencies({firebase, game, data});
  Corvanta::Firebase::RemoteConfigManager::Services rs;
  rs.firebase = firebase;
  // The list is read from its asset at the time of the call. No value means that the asset is not
  // available, which differs from an empty list.
  rs.valuesList = [game]() -> std::optional<Corvanta::Firebase::RemoteConfigValuesList> {
    auto list = Config<RemoteConfigValuesListConfig>(game);
    return list ? std::optional(list->Record()) : std::nullopt;
  };
  rs.overwrite = [game](const std::string& name, const std::string& json) { return Overwrite(game, name, json); };
  remote->Configure(std::move(rs));
  o.remoteConfig = remote;

  auto* push = c.root->AddComponent<Corvanta::Notifications::FirebaseCloudMessageManager>();
  push->SetDependencies({firebase, game});
  Corvanta::Notifications::FirebaseCloudMessageManager::Services ps;
  ps.firebase = firebase;
  ps.remoteConfig = remote;
  ps.settings = [game] {
    auto settings = Config<PushNotificationSettingsConfig>(game);
    // Without the asset, push messages work with default settings, so the caller always gets a
    // usable record.
    return settings ? settings->Record() : Corvanta::Notifications::PushNotificationSettings{};
  };
  ps.send = send;
  push->Configure(std::move(ps));
  o.push = push;

  // The analytics adapters of the outside services.
  o.conversion = std::make_shared<An::AppsFlyerConversionCallback>();
  An::AppsFlyerAnalyticsAdapter::Settings af;
  af.AppID = ReadDeploymentSetting("attributionAppId", "TILLBROOK_ATTRIBUTION_APP_ID");
  af.DevKey = ReadDeploymentSetting("attributionDevKey", "TILLBROOK_ATTRIBUTION_DEV_KEY");
  af.inviteLinkDomain = build.inviteLinkDomain;
  // The conversion callback is shared between the adapter and the holder, so code outside can
  // reach the same object the adapter was given.
  o.adapters.push_back(std::make_shared<An::AppsFlyerAnalyticsAdapter>(o.attribution, af, o.conversion));
  o.adapters.push_back(std::make_shared<An::LMFacebookAnalyticsAdapter>(o.appEvents));
  o.engineAnalytics = std::make_shared<Platform::EngineAnalytics::LocalEngineAnalytics>();
  o.adapters.push_back(std::make_shared<An::NativeAnalyticsAdapter>(o.engineAnalytics));
  // The platform's analytics only in builds whose analytics are the production ones.
  if (build.productionAnalytics) {
    An::FirebaseAnalyticsAdapter::Services fs;
    fs.sdk = o.platform;
    fs.isAvailable = [firebaseHandle]() -> std::optional<bool> {
      const auto* f = firebaseHandle.get();
      // No value means the availability is not known, as when the component is gone; it is not the
      // same as false.
      return f ? f->Availability() : std::nullopt;
    };
    fs.userId = [&consent] { return consent.SharedUserId(Preferences::GetString("UserId", "")); };
    fs.productionAnalytics = build.productionAnalytics;
    o.adapters.push_back(std::make_shared<An::LmFirebaseAnalyticsManager>(
        std::move(fs), [data] { return PlayerOf(data); }, now));
  }
  for (const auto& adapter : o.adapters) {
    // Consent is set before the adapter starts to listen, so no event can reach it while it has
    // none.
    adapter->SetConsent(&consent);
    analytics.service().AddListener(adapter);
  }
  consent.OnAgreed.Add([] {
    // The adapters are looked up when the player agrees, not captured now. After
    // UnwireOutsideServices the list is empty and this starts nothing.
    for (const auto& adapter : S().adapters) adapter->TryStart();
  });

  // The support desk's tags and addresses.
  Corvanta::Support::DeskHelper::Reset();
  Corvanta::Support::DeskHelper::SetAddresses(ReadDeploymentSetting("supportUrl"), ReadDeploymentSetting("ruSupportUrl"),
                                              ReadDeploymentSetting("deleteAccountUrl"));
  Corvanta::Support::DeskHelper::SetLanguageSection([] { return Corvanta::Core::Utils::CStringUtils::Localize("zendesk"); });
  auto* desk = c.root->AddComponent<Corvanta::Support::ZenDeskUpdater>();
  desk->SetDependencies({c.starter, data});
  // The closures are positional, so their order must match the desk's settings: user id,
  // purchases, clock, server and the sharing of ids. Ids go through consent before the desk sees
  // them.
  desk->Configure({[data, &consent] { return data->Profile() ? consent.SharedUserId(data->Profile()->UserId()) : std::string(); },
                   [data] { return PurchasesOf(data); }, now,
                   [starter = Platform::SceneObject::HandleOf(c.starter)]() -> BackendServer* {
                     auto* s = starter.get();
                     return s ? s->backendServer() : nullptr;
                   },
                   [&consent](const std::string& id) { return consent.SharedUserId(id); }});
  // A game without a market has no payments to report. The desk is reached by handle because the
  // market's callback may outlast it.
  if (c.market)
    c.market->OnPaymentSuccessCallback.Add([handle = Platform::SceneObject::HandleOf(desk)](const auto&) {
      if (auto* d = handle.get()) d->OnPaymentSuccess();
    });
  o.desk = desk;

  // The app rater: it asks by its rules with its dialog, queued on the main action queue.
  auto raterFactory = std::make_shared<AppRaterFactory>();
  // The same factory is registered with the resources and captured by the rater and the repair
  // below, so both read the same config.
  RM::BaseResourceManager::AddFactory(raterFactory);
  auto* rater = c.root->AddComponent<Corvanta::Rater::AppRaterManager>();
  Corvanta::Rater::AppRaterManager::Services raters;
  raters.config = [raterFactory]() -> std::optional<Corvanta::Rater::AppRaterConfig> {
    auto config = raterFactory->GetFirstConfig();
    return config ? std::optional(config->Record()) : std::nullopt;
  };
  raters.player = [data] {
    Corvanta::Rater::RaterPlayer p;
    // With no profile the rater sees a player with initial values. Each call builds a new
    // snapshot, so changes to the profile show at the next question.
    if (auto profile = data->Profile()) {
      p.playedDays = profile->PlayedDaysCount();
      p.diffDays = profile->DiffNumberDaysForOldUsersHaventSeenAppRater();
      p.coins = profile->Coins();
      p.attempts = profile->NumberAttemptsToRateGame();
      p.rated = profile->SuccessfullyRateGame();
    }
    return p;
  };
  raters.setAttempts = [data](int32_t n) {
    if (auto profile = data->Profile()) profile->SetNumberAttemptsToRateGame(n);
  };
  raters.setRated = [data] {
    if (auto profile = data->Profile()) profile->SetSuccessfullyRateGame(true);
  };
  raters.online = [starter = Platform::SceneObject::HandleOf(c.starter)] {
    auto* s = starter.get();
    // The server object can be absent while its starter exists, so it is tested before it is
    // asked; anything missing counts as offline.
    return s && s->backendServer() && s->backendServer()->IsOnline();
  };
  raters.isAvailableDialog = [](const std::string& name) {
    auto* dialogs = AppManager::dialogsManager.get();
    // A missing manager or factory means the dialog is unavailable, which lets the rater find out
    // before it queues anything.
    return dialogs && dialogs->factory && dialogs->factory->IsAvailableDialog(name);
  };
  raters.showDialog = [](bool autoOpen, const std::string& context) {
    ActionManager* queue = AppManager::mainActionManager.get();
    // Without a queue the request is dropped before a mediator is made.
    if (!queue) return;
    ShowDialogAnimation::Data show;
    show.mediator = MakeAppRaterMediator(autoOpen, context);
    show.debugFrom = "AppRaterManager";
    queue->AddAction(std::make_shared<FXAction>(std::any(show), FXAction::SHOW_DIALOG, Priority::MAJOR));
  };
  rater->Configure(std::move(raters));
  o.rater = rater;
  // The rater's day count of a player who played before it arrived starts at its start day.
  auto* repair = c.root->AddComponent<ProfileTroubleshooter>();
  // The order is data, market, game, with the market left out when there is none, because the
  // repair must not depend on a null module.
  std::vector<Corvanta::Core::Structure::IAppModule*> repairAfter{data};
  if (c.market) repairAfter.push_back(c.market);
  repairAfter.push_back(game);
  repair->SetDependencies(std::move(repairAfter));
  repair->Configure({[data] { return data->Profile(); },
                     [raterFactory]() -> std::optional<int32_t> {
                       auto config = raterFactory->GetFirstConfig();
                       return config ? std::optional(config->Record().daysForStartAppRater) : std::nullopt;
                     }});
  // The rater waits for the repair, so it starts from a day count that has been put right. This
  // stands apart from the rater's other setup because the repair is made only after it.
  rater->SetDependencies({data, game, repair});
  // The menus' rate entry: offered while the rater would ask, its tap asks by the menu's rules.
  BaseMenuManager::Settings().rateAvailable = [] {
    // Asked each time the menu needs it, so the entry follows the rater's state; an absent or
    // uninitialised rater hides it.
    return S().rater && S().rater->IsInitialized() && S().rater->IsAvailableForMenu();
  };
  BaseMenuManager::Settings().rateGame = [] {
    if (S().rater && S().rater->IsInitialized()) S().rater->ShowFromMenu();
  };
}

// Each service finds its source when called, so a dialog already open copes with a profile or
// rater that has gone: setters do nothing and getters answer NONE or an empty address.
std::shared_ptr<IBaseDialogMediator> MakeAppRaterMediator(bool autoOpen, const std::string& context) {
  AppRaterDialogServices services;
  auto profile = []() -> std::shared_ptr<UserProfileData> {
    const auto data = AppManager::GetInheritorsOf<DataManager>();
    // The first data manager found is used; with none registered the profile is null.
    return data.empty() ? nullptr : data.front()->Profile();
  };
  services.setLastEmotion = [profile](Emotion emotion) {
    if (auto p = profile()) p->SetLastChosenEmotion(emotion);
  };
  services.lastEmotion = [profile] {
    auto p = profile();
    return p ? p->LastChosenEmotion() : Emotion::NONE;
  };
  services.storeUrl = [] { return S().rater ? S().rater->GetAppRaterURL() : std::string(); };
  services.openUrl = [](const std::string& url) { return OpenPage(url); };
  auto rated = [] {
    // The rater is looked up when the player has rated, so the result goes to the present one and
    // not to one remembered from the time the dialog was made.
    if (auto* rater = S().rater) rater->OnGameRated();
  };
  return std::make_shared<AppRaterDialogMediator>(rated, autoOpen, context, std::move(services));
}

void UnwireOutsideServices() {
  // Only the holder is cleared. The components were added to the context's root and stay with it,
  // while callbacks that go through S() find an empty holder from here on.
  S() = OutsideServices{};
  Corvanta::Support::DeskHelper::Reset();
}

}  // namespace Tillbrook::Game
