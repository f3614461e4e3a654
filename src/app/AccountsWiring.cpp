#include "app/AccountsWiring.h"
#include "ui/localization/LocSync.h"

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "accounts/AccountsPresenters.h"
#include "accounts/BackstageScreen.h"
#include "accounts/PlayerAvatarView.h"
#include "accounts/SocialLoginDialogs.h"
#include "accounts/SyncUserProgressManager.h"
#include "app/AppContext.h"
#include "app/AppManager.h"
#include "core/ActionManager.h"
#include "core/SceneLockManager.h"
#include "core/StringUtils.h"
#include "economy/AccountantManager.h"
#include "economy/Currency.h"
#include "economy/purchases/MarketManager.h"
#include "economy/purchases/Transaction.h"
#include "game/cosmetics/CosmeticManager.h"
#include "game/learning/LearningRules.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/SocialNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "resources/DataManager.h"
#include "server/BackendServerStarter.h"
#include "services/analytics/BaseAnalyticsManager.h"
#include "services/localization/LMLocalizationManager.h"
#include "services/localization/Locale.h"
#include "ui/framework/ScreenManager.h"
#include "ui/looks/WidgetLooks.h"
#include "ui/settings/SettingsDialog.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kAccountsWiringArea = "Accounts";

std::shared_ptr<Platform::Services::ISocialNetwork> MakeSocialNetwork(Platform::Prefs* prefs) {
  auto social = std::make_shared<Platform::Services::SocialNetworkStandIn>(prefs);
#ifdef TILLBROOK_DEV_TOOLS
  // The stand-in's pictures are served by the stand-in game server of the run.
  if (const char* server = std::getenv("TILLBROOK_SERVER_URL")) social->SetPictureHost(std::string(server) + "social");
  if (const char* steer = std::getenv("TILLBROOK_SOCIAL")) {
    std::string words = steer;
    size_t start = 0;
    while (start <= words.size()) {
      const size_t comma = words.find(',', start);
      const std::string word = words.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (!word.empty() && !social->Steer(word))
        Platform::Log::Warning(kAccountsWiringArea, "TILLBROOK_SOCIAL: unknown word '" + word + "'");
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
#endif
  return social;
}

// After a swap: the data module and every module that depends on it and holds records start
// again (the map is then loaded anew over the new records). The modules that only start the game,
// the services that keep no player record, and the accounts module itself, which runs this, are
// left as they are.
Platform::Routine ReloadAfterSwap(Platform::Handle<DataManager> data, Platform::Handle<SyncUserProgressManager> accounts) {
  AppManager* app = AppManager::Instance();
  if (!app || !data) co_return;
  std::vector<Corvanta::Core::Structure::IAppModule*> modules{data.get()};
  for (auto* m : app->DependentsOf(data.get())) {
    auto* component = dynamic_cast<Platform::Component*>(m);
    const std::string name = component ? component->ClassName() : std::string();
    // The start-up's own modules and the services that keep no player record (analytics, the
    // session, the store, notifications) go on as they are.
    static const std::set<std::string> kKept{"StartScenesLoader", "PreloadManager",  "WarmUpModule",  "LmAnalyticsManager",
                                             "LMSessionTracker",  "AppStateTracker", "MarketManager", "NotificationManager"};
    if (m == accounts.get() || kKept.contains(name)) continue;
    modules.push_back(m);
  }
  std::string names;
  for (auto* m : modules)
    if (auto* c = dynamic_cast<Platform::Component*>(m)) names += (names.empty() ? "" : ", ") + c->ClassName();
  Platform::Log::Info(kAccountsWiringArea, "starting again: " + names);
  co_await app->RestartModules(modules);
}

LMLocalizationManager* Language() {
  const auto modules = AppManager::GetInheritorsOf<LMLocalizationManager>();
  return modules.empty() ? nullptr : modules.front();
}

DataManager* Data() {
  const auto data = AppManager::GetInheritorsOf<DataManager>();
  return data.empty() ? nullptr : data.front();
}

// On the map for one visit: the choice of a waiting cloud copy and the one-time login offer among
// the start-of-screen presenters, and the login badge on the HUD while no account is linked.
class AccountsMapFeature : public MapScreenFeature {
 public:
  AccountsMapFeature(RadevoLevelMapScreen& screen, SyncUserProgressManager* accounts)
      : accounts_(Platform::SceneObject::HandleOf(accounts)) {
    LoginFBPresenter::Facts facts;
    facts.currentGladeId = [] {
      DataManager* d = Data();
      return d && d->Profile() ? d->Profile()->CurrentGladeId() : 0;
    };
    facts.wasSuggested = [] {
      DataManager* d = Data();
      return !d || !d->Profile() || d->Profile()->SocialNetworkIntegrationWasSuggested();
    };
    facts.markSuggested = [] {
      if (DataManager* d = Data(); d && d->Profile()) d->Profile()->SetSocialNetworkIntegrationWasSuggested(true);
    };
    facts.knowsTheBet = [] {
      DataManager* d = Data();
      auto rules = d ? std::dynamic_pointer_cast<LearningRules>(d->LearningRules()) : nullptr;
      return rules && rules->WasKnowledgeGot(Knowledge::RADEVO_BET);
    };
    presenters_ = {std::make_shared<SyncProgressPresenter>(accounts),
                   std::make_shared<LoginFBPresenter>(accounts, std::move(facts))};
    RadevoLevelMapHUD* hud = screen.hud();
    if (!hud || !accounts) return;
    badge_ = WidgetLooks::Button(&hud->gameObject(), Tillbrook::Utils::StringUtils::Localize("settings_login"), "FB_LOGIN",
                                 {260, 100});
    badge_->SetName("FBBadge");
    if (auto* label = WidgetLooks::LabelOf(*badge_)) BindText(*label, "settings_login");
    auto* rect = badge_->GetComponent<Platform::RectTransform>();
    // In the HUD's second row, between the menu and the settings buttons: the star wheel's badge
    // takes the right side under the settings.
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->SetAnchoredPosition({0, -250});
    if (auto* button = badge_->GetComponent<Platform::Button>())
      button->onClick.Add([handle = accounts_] {
        if (SyncUserProgressManager* a = handle.get()) a->FBLogin();
      });
    auto show = [this] {
      if (badge_ && accounts_) badge_->SetActive(!accounts_->IsLoggedIn());
    };
    linked_ = accounts->OnSocialNetworkHasLinked.Add(show);
    unlinked_ = accounts->OnSocialNetworkHasUnlinked.Add(show);
    show();
  }
  std::vector<std::shared_ptr<IStartViewPresenter>> Presenters() override { return presenters_; }
  void Destroy() override {
    if (SyncUserProgressManager* a = accounts_.get()) {
      a->OnSocialNetworkHasLinked.Remove(linked_);
      a->OnSocialNetworkHasUnlinked.Remove(unlinked_);
    }
    linked_ = unlinked_ = 0;
    if (badge_) Platform::SceneObject::Destroy(badge_.get());
    badge_.reset();
  }
  ~AccountsMapFeature() override { Destroy(); }

 private:
  Platform::Handle<SyncUserProgressManager> accounts_;
  std::vector<std::shared_ptr<IStartViewPresenter>> presenters_;
  std::shared_ptr<Platform::SceneObject> badge_;
  Platform::HandlerId linked_ = 0, unlinked_ = 0;
};

}  // namespace

std::shared_ptr<MapScreenFeature> MakeAccountsMapFeature(RadevoLevelMapScreen& screen) {
  const auto modules = AppManager::GetInheritorsOf<SyncUserProgressManager>();
  return std::make_shared<AccountsMapFeature>(screen, modules.empty() ? nullptr : modules.front());
}

SyncUserProgressManager* AddAccountsModule(AppContext& c, Corvanta::Core::Summary::BundlesSummaryManager* summary,
                                           Platform::Prefs* prefs) {
  SocialLoginDialogs::RegisterTemplates();
  auto* accounts = c.root->AddComponent<SyncUserProgressManager>();
  SyncUserProgressManager::Services s;
  s.starter = c.starter;
  s.social = MakeSocialNetwork(prefs);
  s.data = c.data;
  s.summary = summary;
  s.prefs = prefs;
  if (auto* analytics = c.analytics)
    s.analytics = [handle = Platform::SceneObject::HandleOf(analytics)](const Corvanta::Analytics::HACustomEvent& e) {
      if (auto* a = handle.get()) a->Send(e);
    };
  s.bookLinkReward = [ledger = Platform::SceneObject::HandleOf(c.ledger)](Platform::Vector3 at, int32_t coins) {
    AccountantManager* l = ledger.get();
    if (!l) return;
    l->ChangeAmountCoins(coins, SyncUserProgressManager::kRewardSource, false);
    ActionManager* queue = AppManager::mainActionManager.get();
    if (!queue) return l->UpdateCoinsView(nullptr);
    CurrencyFlightData flight;
    flight.dropPosition = at;
    flight.onArrived = [ledger] {
      if (AccountantManager* a = ledger.get()) a->UpdateCoinsView(nullptr);
    };
    queue->AddAction(std::make_shared<CurrencyAction>(Currency(0, coins), CurrencyAction::FLYING_COINS,
                                                      std::any(std::move(flight)), Priority::MINOR));
  };
  s.lockScreen = [locks = Platform::SceneObject::HandleOf(c.locks), accounts](bool locked) {
    SceneLockManager* l = locks.get();
    if (!l) return;
    if (locked) {
      l->SetTextToLocker(Tillbrook::Utils::StringUtils::Localize("waiting_for_result"), "");
      l->LockTouch(accounts);
    } else {
      l->UnlockTouch(accounts);
    }
  };
  s.reloadAfterSwap = [data = Platform::SceneObject::HandleOf(c.data), self = Platform::SceneObject::HandleOf(accounts)] {
    return ReloadAfterSwap(data, self);
  };
  // The swap runs in the backstage scene, beside the map that stays loaded, behind the cover; the
  // map is then set up anew and the backstage unloaded.
  s.showBackstage = [] {
    if (ScreenManager* screens = AppManager::ScreenManager.get())
      screens->SwitchActiveScene(BackstageScreen::kSceneName, false, Platform::LoadSceneMode::Additive,
                                 ScreenManager::SceneCoverType::TUTOR);
  };
  s.showMap = [] {
    if (ScreenManager* screens = AppManager::ScreenManager.get())
      screens->SwitchActiveScene(RadevoLevelMapScreen::kSceneName, true, Platform::LoadSceneMode::Additive,
                                 ScreenManager::SceneCoverType::TUTOR);
  };
  s.savedLocale = [] { return LMLocalizationManager::GetSavedLocale(); };
  s.setLocale = [](int32_t locale) {
    LMLocalizationManager* language = Language();
    if (language && LocaleFromNumber(locale)) language->SetLocale(static_cast<Locale>(locale));
  };
  s.avatarFolder = c.dataDir / "Avatars";
  // The avatars' rank icons are the cosmetics' catalogue's, in its own look.
  s.avatarRankMark = [](int32_t rank) -> std::optional<AvatarMark> {
    const auto modules = AppManager::GetInheritorsOf<CosmeticManager>();
    if (modules.empty() || !modules.front()->IsInitialized()) return std::nullopt;
    const auto icon = modules.front()->GetRankIconByIndex(rank);
    if (!icon) return std::nullopt;
    AvatarMark mark;
    if (const auto color = ParseHexColor(icon->Color)) mark.color = *color;
    if (const auto ink = ParseHexColor(icon->Ink)) mark.ink = *ink;
    mark.glyph = icon->Glyph;
    return mark;
  };
  accounts->SetServices(std::move(s));
  BackstageScreen::RegisterScene([] {
    const auto modules = AppManager::GetInheritorsOf<SyncUserProgressManager>();
    return modules.empty() ? nullptr : modules.front();
  });
  // A login chooses the social picture and may bring a name; a logout takes the picture away: the
  // views that show the player's cosmetics follow.
  auto cosmeticsChanged = [] {
    for (CosmeticManager* c : AppManager::GetInheritorsOf<CosmeticManager>()) c->OnCosmeticsChanged.Invoke();
  };
  accounts->OnSocialNetworkHasLinked.Add(cosmeticsChanged);
  accounts->OnSocialNetworkHasUnlinked.Add(cosmeticsChanged);
  // Every avatar view of the run loads through the accounts' pictures.
  PlayerAvatar::SetDefaultContext([self = Platform::SceneObject::HandleOf(accounts)] {
    SyncUserProgressManager* a = self.get();
    return a ? a->AvatarPictures() : AvatarLoader::Context{};
  });
  if (auto& settings = SettingsServices::Default()) settings->login = accounts->LoginFace();
  // A purchase is followed by a cloud save of the progress.
  if (c.market)
    c.market->OnPaymentSuccessCallback.Add([](const Corvanta::Core::Payments::Transaction&) { SaveProgressOnCloudIfLinked(); });
  return accounts;
}

void SaveProgressOnCloudIfLinked() {
  const auto modules = AppManager::GetInheritorsOf<SyncUserProgressManager>();
  if (!modules.empty() && modules.front()->IsInitialized() && modules.front()->IsLoggedIn())
    modules.front()->SaveProgressOnCloud();
}

void WireAccountsScreens(SyncUserProgressManager& accounts, ScreenManager& screens) {
  screens.OnStartScreenChange.Add([handle = Platform::SceneObject::HandleOf(&accounts)](const std::string&) {
    if (SyncUserProgressManager* a = handle.get()) a->DropAvatarQueue();
  });
  screens.OnScreenChanged.Add(
      [handle = Platform::SceneObject::HandleOf(&accounts), screens = Platform::SceneObject::HandleOf(&screens)] {
        SyncUserProgressManager* a = handle.get();
        ScreenManager* s = screens.get();
        if (!a || !s || !s->ActiveScene() || *s->ActiveScene() != RadevoLevelMapScreen::kSceneName) return;
        // The map sets itself up anew over the loaded records at every start, after a swap too; its
        // after-round steps save the progress to the cloud.
        a->needToReload = false;
      });
}

}  // namespace Tillbrook::Game
