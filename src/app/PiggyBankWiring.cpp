#include "app/PiggyBankWiring.h"
#include "app/AppContext.h"

#include <memory>
#include <vector>

#include "app/AppManager.h"
#include "app/MarketWiring.h"
#include "core/ActionManager.h"
#include "core/Constants.h"
#include "economy/market/MarketServices.h"
#include "economy/market/PiggyBadge.h"
#include "economy/market/PiggyBankDialogs.h"
#include "economy/piggybank/PiggyBankManager.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "economy/purchases/MarketManager.h"
#include "map/MapHUD.h"
#include "map/MapScreenFeature.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/ui/RectTransform.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/StartViewManager.h"
#include "ui/localization/LocSync.h"

namespace Tillbrook::Game {
namespace {

using namespace Corvanta::Core::Payments;

// The catalogue asks the jar for its product while the jar's module lives.
class PiggyBankProductValues : public IDynamicProductValues {
 public:
  explicit PiggyBankProductValues(PiggyBankManager* piggy) : piggy_(Platform::SceneObject::HandleOf(piggy)) {}
  bool TryUpdateProduct(const std::string& gameId, std::shared_ptr<CustomProduct>& product) override {
    PiggyBankManager* piggy = piggy_.get();
    return piggy && piggy->TryUpdateProduct(gameId, product);
  }

 private:
  Platform::Handle<PiggyBankManager> piggy_;
};

// The jar's slot of the HUD's badge column (the HUD makes it a jar slot, see WirePiggyBank).
PiggyBadgeContainer* PiggyBadgeSlot(RadevoLevelMapHUD& hud) {
  return GUILevelMapHUD::BadgeSlot<PiggyBadgeContainer>(&hud, "piggyBadgeContainer");
}

}  // namespace

void WirePiggyBank(const AppContext& w) {
  if (!w.root) return;
  RegisterPiggyBankTemplates();
  // The HUD's piggy slot is the jar's own kind of slot.
  GUILevelMapHUD::DeclareBadgeSlot<PiggyBadgeContainer>("piggyBadgeContainer");
  auto* piggy = w.root->AddComponent<PiggyBankManager>();
  piggy->SetProfileSource([h = Platform::SceneObject::HandleOf(w.data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = h.get();
    return d ? d->Profile() : nullptr;
  });
  piggy->SetPrices(w.prices);
  piggy->SetMarket(w.market);
  piggy->SetAnalytics(w.analytics);
  piggy->SetConfigSource([game = Platform::SceneObject::HandleOf(w.game)]() -> std::shared_ptr<PiggyBankConfig> {
    GameResourceManager* g = game.get();
    auto* factory = g ? g->gameConfigsFactory.get() : nullptr;
    return factory ? factory->GetConfig<PiggyBankConfig>() : nullptr;
  });
  // The jar is off in a build without its buy dialog.
  piggy->SetDialogAvailable(
      [] { return Corvanta::Core::ResourceManagement::ObjectTemplates::Has("Dialog", PiggyBankDialog::kClassName); });
  std::vector<Corvanta::Core::Structure::IAppModule*> deps;
  for (Corvanta::Core::Structure::IAppModule* m :
       std::initializer_list<Corvanta::Core::Structure::IAppModule*>{w.data, w.game, w.prices, w.market})
    if (m) deps.push_back(m);
  piggy->SetDependencies(std::move(deps));
  if (w.market) w.market->AddDynamicProductSource(std::make_shared<PiggyBankProductValues>(piggy));
  // The jar is an offer card of the market.
  MarketServices::offerSources = [source = std::make_shared<PiggyBankOfferSource>(*piggy)] {
    return std::vector<std::shared_ptr<IOfferableProductSource>>{source};
  };

  struct State {
    bool roundHandled = false;
    MetaGameEventBadgeFactory badges;
  };
  auto state = std::make_shared<State>();
  state->badges.Register(PiggyBadge::kTemplateName, [](Platform::SceneObject* parent) {
    return PiggyBadge::Build(parent, [](Platform::TextLabel& label, const std::string& key) { BindText(label, key); });
  });
  AddScreenHook([h = Platform::SceneObject::HandleOf(piggy), state](const std::string& scene) {
    PiggyBankManager* p = h.get();
    if (!p) return;
    // The round's victory fills the jar: the jar listens while a round is on the screen.
    if (state->roundHandled) p->StopHandlingGame();
    state->roundHandled = false;
    ActionManager* queue = AppManager::mainActionManager.get();
    if (queue && Constants::Scenes::IsGameScene(scene)) {
      p->CheckModel();
      p->StartHandlingGame(*queue);
      state->roundHandled = true;
      return;
    }
    if (scene != RadevoLevelMapScreen::kSceneName || !p->IsAvailable()) return;
    // The jar's badge in the map HUD's badge column, and the won coins' flight into it.
    ScreenManager* screens = AppManager::ScreenManager.get();
    auto* map = screens ? dynamic_cast<RadevoLevelMapScreen*>(screens->ActiveScreen()) : nullptr;
    RadevoLevelMapHUD* hud = map ? map->hud() : nullptr;
    PiggyBadgeContainer* container = hud ? PiggyBadgeSlot(*hud) : nullptr;
    if (container) container->Init(p, &state->badges);
    if (container && queue) {
      PiggyBankManager::DepositView view;
      view.from = hud->startDropPositionOrigin_;
      const auto slot = Platform::SceneObject::HandleOf(container);
      view.target = [slot]() -> Platform::SceneObject* {
        PiggyBadgeContainer* c = slot.get();
        return c ? c->FlyingPointsTargetTransform() : nullptr;
      };
      view.play = [slot](bool full, int32_t last, int32_t now, int32_t total) {
        PiggyBadgeContainer* c = slot.get();
        PiggyBadge* badge = c ? c->piggyBadge() : nullptr;
        if (!badge) return false;
        if (full)
          badge->WrongDeposit();
        else
          badge->Deposit(last, now, total);
        return true;
      };
      p->AnimateDepositCoins(*queue, std::move(view));
    } else {
      // No badge to fly into: the jar shows its whole balance.
      p->OnDepositShown();
    }
  });
}

namespace {

// The jar's presenter of one visit of the map: it takes the piggy bank's place in the order of the
// map's popups, where the full jar is offered in place of the first offer.
class PiggyBankMapFeature : public MapScreenFeature {
 public:
  PiggyBankMapFeature(PiggyBankManager& piggy, PiggyBadgeContainer* container)
      : presenter_(std::make_shared<PiggyBankPresenter>(piggy)),
        piggy_(Platform::SceneObject::HandleOf(&piggy)),
        container_(Platform::SceneObject::HandleOf(container)) {
    presenter_->SetBadgeContainer(container);
  }
  std::vector<std::shared_ptr<IStartViewPresenter>> PlacedPresenters() override { return {presenter_}; }
  void Destroy() override { presenter_->Destroy(); }
  // The jar's balance is written again with the new language's separators.
  void OnLanguageChanged() override {
    PiggyBadgeContainer* container = container_.get();
    PiggyBankManager* piggy = piggy_.get();
    if (PiggyBadge* badge = container ? container->piggyBadge() : nullptr; badge && piggy)
      badge->Init(piggy->GetAcceptedCoins(), piggy->GetCurrentValues().maxCoinAmount);
  }

 private:
  std::shared_ptr<PiggyBankPresenter> presenter_;
  Platform::Handle<PiggyBankManager> piggy_;
  Platform::Handle<PiggyBadgeContainer> container_;
};

}  // namespace

std::shared_ptr<MapScreenFeature> MakePiggyBankMapFeature(RadevoLevelMapScreen& screen) {
  const auto modules = AppManager::GetInheritorsOf<PiggyBankManager>();
  PiggyBankManager* piggy = modules.empty() ? nullptr : modules.front();
  RadevoLevelMapHUD* hud = screen.hud();
  if (!piggy || !hud || !piggy->IsAvailable()) return nullptr;
  return std::make_shared<PiggyBankMapFeature>(*piggy, PiggyBadgeSlot(*hud));
}

}  // namespace Tillbrook::Game
