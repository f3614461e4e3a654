#pragma once
// The cascade offer ("CascadeOffer"): while its calendar run is on, a chain of steps, free ones and
// paid ones, is offered in one dialog. Only the step at the head of the chain can be taken: a free
// step with a tap, a paid step by buying its product. Once the chain's end is reached its last
// `Loop` steps repeat while the run lasts. Progress is kept per run in the player's record and
// starts over with every new run.
//
// A step is granted and recorded in one save of the profile: a free step's rewards and the step's
// mark are written together, and a paid step is recorded inside the purchase's own single write.
// Purchases are also matched from the purchase history (a purchase the chain has not looked at yet
// moves it on), so whichever point a process is killed at, a step is granted once and marked once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "economy/purchases/Products.h"
#include "liveops/BaseCalendarEventManager.h"
#include "platform/engine/Math.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

class CascadeOfferData;
class IRewardDropContainer;
class UserProfileData;

// The rewards of one free step (a paid step's rewards are its catalogue product's).
struct CascadeStepRewards {
  std::vector<RewardData> Rewards;
  template <class V>
  void Fields(V& v) {
    TB_F(Rewards);
  }
};

// The chain: one product per step in chain order (a product without a game id is a free step, its
// rewards in StepRewards at the same place), the market id of each step, and the length of the
// repeating tail, which is also the number of steps the dialog offers at once.
class CascadeOfferConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(CascadeOfferConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  std::vector<Corvanta::Core::Payments::CustomProduct> Products;
  std::vector<std::string> ProductIds;
  int32_t Loop = 6;
  std::vector<CascadeStepRewards> StepRewards;

  template <class V>
  void Fields(V& v) {
    TB_F(Products);
    TB_F(ProductIds);
    TB_F(Loop);
    TB_F(StepRewards);
  }
  // The two lists have one entry per step; the tail is at least one step and no longer than the chain.
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<CascadeOfferConfig>& c);
  int32_t Steps() const { return static_cast<int32_t>(ProductIds.size()); }
  bool IsFree(int32_t step) const { return step >= 0 && step < Steps() && ProductIds[static_cast<size_t>(step)].empty(); }
};

// Positions in the chain.
struct CascadeChain {
  // The step after the last taken one; past the end, the start of the repeating tail.
  static int32_t Next(int32_t lastClaimed, int32_t steps, int32_t loop);
  // The steps offered at once, head first: from the next step on, continued by the tail.
  static std::vector<int32_t> Window(int32_t lastClaimed, int32_t steps, int32_t loop);
  // The step the row previews after the window's last one.
  static int32_t Preview(int32_t lastOfWindow, int32_t steps, int32_t loop);
};

// What the cascade offer is made with (the composition root sets the game's; tests their own).
struct CascadeServices {
  std::function<std::shared_ptr<const CascadeOfferConfig>()> config;
  std::function<std::shared_ptr<UserProfileData>()> profile;
  // Books a free step's rewards with the game's reward granters (the caller holds the save); their
  // coins fly from the container's coins position where there is one.
  std::function<void(const std::vector<RewardData>&, const IRewardDropContainer*)> grant;
  // Flies coins that are booked already (a bought step's) from a point of the dialog to the
  // player's counter (none: nothing flies).
  std::function<void(int32_t coins, Platform::Vector3 from)> flyCoins;
  // A catalogue product by game id (none: unknown).
  std::function<std::shared_ptr<Corvanta::Core::Payments::CustomProduct>(const std::string&)> product;
  // Whether the dialog has shown by itself in this app run: the app's, so that it outlives the run of
  // the event that showed it and starts false in every app (none: the manager keeps its own).
  std::shared_ptr<bool> autoShownThisRun;
};

class CascadeOfferManager : public BaseCalendarEventManager {
 public:
  static constexpr const char* kKind = "CascadeOffer";
  static constexpr int64_t kReshowAfterMs = 86'400'000;

  explicit CascadeOfferManager(CascadeServices services) : services_(std::move(services)) {
    if (!services_.autoShownThisRun) services_.autoShownThisRun = std::make_shared<bool>(false);
  }

  void InitParts() override;
  LiveOpsEventType EventType() const override { return LiveOpsEventType::CascadeOffer; }
  EventDurationType DurationType() const override { return EventDurationType::None; }
  BaseEventDataItem* EventRecord() const override;
  bool HasEndingEventFlow() const override { return false; }
  void InitEvent(const std::string& eventId) override;
  void RefreshEvent() override;

  // Running; and not yet shown in this run, or a day after it was last seen, or a free step is next.
  bool NeedToShowDialog() const override;
  // The dialog shows by itself at most once per app run.
  bool NeedToShowStartingFlow() const override { return NeedToShowDialog() && !*services_.autoShownThisRun; }
  bool NeedToShowProgressFlow() const override { return false; }
  bool NeedToShowEndingFlow() const override { return false; }

  const std::shared_ptr<const CascadeOfferConfig>& Config() const { return config_; }
  CascadeOfferData* Record() const;
  // The head step (-1 without a configuration or a record).
  int32_t ActiveStep() const;
  bool IsActiveStepFree() const;
  // The product of a step: the configured free product, or the catalogue's product of its id.
  std::shared_ptr<Corvanta::Core::Payments::CustomProduct> StepProduct(int32_t step) const;
  std::string ActiveProductId() const;

  // Takes the free head step: its rewards are booked and the step marked, in one save; the coins fly
  // from `from` when it is given. False (and nothing changes) when the head step is paid or the
  // event does not run.
  bool TakeFreeStep(const IRewardDropContainer* from = nullptr);
  const CascadeServices& Services() const { return services_; }
  // A purchase confirmed by the market (inside its single write, before it joins the history): the
  // head step moves on when the product is the head step's.
  void OnPurchase(const std::string& productGameId);
  // The purchases of the history the chain has not looked at yet, matched in order.
  void MatchStoredPurchases();
  // A showing of the dialog completed.
  void OnDialogShown(bool autoShown);

 private:
  void Mark(int32_t step);
  CascadeServices services_;
  std::shared_ptr<const CascadeOfferConfig> config_;
};

}  // namespace Tillbrook::Game
