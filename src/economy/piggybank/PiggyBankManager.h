#pragma once
// The piggy bank: a coin jar that fills by itself on won levels and that the player breaks open by
// buying it. The manager owns the jar (the profile's piggy-bank record), unlocks it by the glade,
// deposits on every won level, answers the catalogue with the jar's balance as the product's coins,
// starts a new jar after a purchase, answers the market as an offer source, and decides when the
// jar's dialog shows by itself. Every change of the jar is saved at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/BaseAppModule.h"
#include "data/ProfileSubRecords.h"
#include "economy/prices/PiggyBankConfig.h"
#include "economy/purchases/Products.h"
#include "economy/purchases/Transaction.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "services/AnalyticsEvent.h"

namespace Corvanta::Analytics {
class BaseAnalyticsManager;
}

namespace Tillbrook::Game {

class ActionManager;
class CoinPricesRewardsManager;
class MarketManager;
class UserProfileData;

// "piggyBankAdd", "piggyBankFull", "piggyBankBreak".
class PiggyBankAddCoins : public Corvanta::Analytics::HACustomEvent {
 public:
  PiggyBankAddCoins(int32_t amount, int32_t current);
};
class PiggyBankFull : public Corvanta::Analytics::HACustomEvent {
 public:
  explicit PiggyBankFull(int64_t timeMs);
};
class PiggyBankBreak : public Corvanta::Analytics::HACustomEvent {
 public:
  explicit PiggyBankBreak(int64_t amount);
};

class PiggyBankManager : public Corvanta::Core::Structure::BaseAppModule, public Corvanta::Core::Payments::IDynamicProductValues {
 public:
  static constexpr const char* kKindOfOffer = "PiggyBank";
  static constexpr const char* kOfferBundleName = "PiggyBankMarketBundle";

  // Wiring (the composition root).
  void SetProfileSource(std::function<std::shared_ptr<UserProfileData>()> source) { profile_ = std::move(source); }
  void SetConfigSource(std::function<std::shared_ptr<PiggyBankConfig>()> source) { configSource_ = std::move(source); }
  void SetPrices(CoinPricesRewardsManager* prices);
  void SetMarket(MarketManager* market);
  void SetAnalytics(Corvanta::Analytics::BaseAnalyticsManager* analytics);
  // Whether the jar's buy dialog can be shown in this build (its template is there).
  void SetDialogAvailable(std::function<bool()> available) { dialogAvailable_ = std::move(available); }
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  Platform::Routine Init() override;
  std::string ClassName() const override { return "PiggyBankManager"; }

  // A level is being set up: a jar that never started starts (locked) with its starter balance.
  void CheckModel();
  // The round's effects: the victory deposits into the jar.
  void StartHandlingGame(ActionManager& queue);
  void StopHandlingGame();
  // The won level's deposit (unlocking the jar first when the glade allows).
  void OnLevelWon();

  PiggyBankValues GetCurrentValues() const;
  // The balance shown: the coins whose flight to the badge is still to be played left out.
  int32_t GetAcceptedCoins() const;
  int32_t Balance() const;
  bool NeedToShowDialog() const;
  void DialogWasShown();
  void OnFtueShown();
  void SetFeatureWidgetRestartedFalse();
  bool IsFeatureWidgetRestarted() const;
  bool NeedToShowFtue() const;
  bool IsAvailable() const { return IsAvailable_; }
  // The jar's flight to the badge was played: the pending coins are shown now.
  void OnDepositShown();

  // The map's side of a deposit: where the coins start, the badge they fly to, and what the badge
  // plays when they land (`full`: they bounce off a full jar; otherwise the badge counts from
  // `last` to `now` of `total`). `play` answers false when no jar badge is there to play it.
  struct DepositView {
    Platform::Handle<Platform::SceneObject> from;
    std::function<Platform::SceneObject*()> target;
    std::function<bool(bool full, int32_t last, int32_t now, int32_t total)> play;
  };
  // Queues the won coins' flight into the badge on the map's queue, after the badge's start when
  // the jar shows for the first time. Nothing when no deposit waits, or when a full jar's bounce
  // was played as often as this run allows (the deposit then keeps waiting).
  void AnimateDepositCoins(ActionManager& queue, DepositView view);
  // The coins have reached the badge.
  void OnDepositArrived(const DepositView& view);
  int32_t WrongDepositAnimations() const { return wrongDepositAnimationCounter_; }

  // The offer source of the market.
  bool IsAllowed() const;
  bool IsAllowedInShortMarket() const;

  // The catalogue's question for every product it hands out.
  bool TryUpdateProduct(const std::string& gameId, std::shared_ptr<Corvanta::Core::Payments::CustomProduct>& product) override;

  // The purchase module's success of a purchase (late ones included).
  void OnPaymentSuccessCallback(const Corvanta::Core::Payments::Transaction& transaction);

  std::shared_ptr<PiggyBankModel> model() const { return model_; }
  const PiggyBankConfig& Config() const { return *Config_; }
  // Raised (with the empty text) when the jar's badge is to start on the map.
  Platform::Event<const std::string&> OnStartedNewMetaGameEvent;

 private:
  std::shared_ptr<UserProfileData> Profile() const { return profile_ ? profile_() : nullptr; }
  std::shared_ptr<PiggyBankData> Record() const;
  void Save();
  void TryToUnlock();
  void DepositCoins();
  void Send(const Corvanta::Analytics::HACustomEvent& e) const;

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
  std::function<std::shared_ptr<UserProfileData>()> profile_;
  std::function<std::shared_ptr<PiggyBankConfig>()> configSource_;
  std::function<bool()> dialogAvailable_;
  Platform::Handle<CoinPricesRewardsManager> prices_;
  Platform::Handle<MarketManager> market_;
  Platform::Handle<Corvanta::Analytics::BaseAnalyticsManager> analytics_;
  std::shared_ptr<PiggyBankConfig> Config_ = std::make_shared<PiggyBankConfig>();
  std::shared_ptr<PiggyBankModel> model_;
  bool gotFullBank_ = false;
  int32_t wrongDepositAnimationCounter_ = 0;
  bool IsAvailable_ = false;
  ActionManager* queue_ = nullptr;
  uint64_t listener_ = 0;
  Platform::HandlerId lateSuccess_ = 0;
};

}  // namespace Tillbrook::Game
