#pragma once
// The developer panel's pages for the wheel, the store's price grid and test store, the local
// notifications, the glade's story points, the offers, the offer wall, the deal's prediction and
// the reload of the player's records. Each module reads its values when its page becomes active
// and acts through the feature's own operations, which the composition root hands in; a part the
// game does not have here reports so and changes nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tillbrook::Game {

class AdminPanelController;
class UserProfileData;

struct AdminFeatureServices {
  // ---- the wheel ----
  // The prize kinds each wheel can land on (empty: no wheel module); the named prize shown on the
  // free or the paid wheel with the stop effect (false: no dialog could be shown); the pending free
  // prize kept in the wheel's record.
  std::function<std::vector<int32_t>(bool paid)> wheelRewards;
  std::function<std::string(int32_t reward)> wheelRewardName;
  std::function<bool(bool paid, int32_t reward, int32_t stopFx)> showWheel;
  std::function<bool(int32_t reward)> setPendingWheelReward;

  // ---- the store ----
  // The price grid kept for the store, stored (the next start of the store reads it); whether the
  // catalogue has such a grid; the test store's switch (confirm purchases or not), for the run;
  // whether purchases go to the test store at all.
  std::function<std::string()> priceGrid;
  std::function<void(const std::string& grid)> setPriceGrid;
  std::function<bool(const std::string& grid)> isPriceGrid;
  std::function<bool()> testStoreSucceeds;
  std::function<void(bool on)> setTestStoreSucceeds;
  std::function<bool()> sellsForTest;

  // ---- notifications ----
  // Every notification of the table and each of its schedules as (header, text) in the player's
  // language, with the label of the list; one scheduled to arrive a second from now (false: the
  // device's service took none).
  struct Notification {
    std::string label, header, text;
  };
  std::function<std::vector<Notification>()> notifications;
  std::function<bool(const std::string& header, const std::string& text)> sendNotification;

  // ---- story points ----
  // The glades that have an end-of-glade story (-1: no story configuration); the middle story point
  // of a glade on the map screen (none: no map screen).
  std::function<int32_t()> gladesWithStory;
  std::function<std::optional<int32_t>(int32_t gladeId)> middleStoryPoint;

  // ---- offers ----
  // The offer kind the sale list holds started now in its sale manager and its dialog shown
  // (false, nothing started: no such kind in the list, or the feature it needs does not run);
  // the history's deficit threshold with the list's step, and the last non-payer flash offer price.
  struct OfferStart {
    std::string kind;
    int32_t category = 0;        // the SaleCategories number of the manager that runs it
    int32_t dynamicPercent = 0;  // a dynamic bonus of that percent, or 0 for none
    std::string needsEvent;      // the live-ops event that must run ("" for none)
  };
  std::function<bool(const OfferStart& offer, std::string& why)> startOffer;
  std::function<int64_t()> deficitThreshold;
  std::function<float()> lastNonPayerFlashOfferPrice;

  // ---- offer wall ----
  struct OfferWallState {
    bool available = false, rewardPending = false;
    std::string segment, placement;
    std::vector<std::pair<std::string, bool>> conditions;
  };
  // None without the offer wall module.
  std::function<std::optional<OfferWallState>()> offerWall;
  std::function<void()> requestOfferWall, requestVirtualCurrency, showOfferWall, resetOfferWallFtue;
  // A stored reward waiting of `coins` coins with a transaction id of its own, saved.
  std::function<bool(int32_t coins)> setFakeOfferWallReward;
  std::function<int32_t()> randomCoins;  // 700 to 1199

  // ---- prediction ----
  // While a round runs: its base prediction, the deal's current prediction (empty: none) and the
  // lock (names); none outside a round.
  struct RoundPrediction {
    std::string basePrediction, currentPrediction, locker;
  };
  std::function<std::optional<RoundPrediction>()> roundPrediction;
  std::function<bool(int32_t balancer)> isPositive, isNegative;

  // ---- data ----
  // The player's records loaded anew behind a scene switch (the screen shown over them goes first,
  // then the map comes back over the reloaded records); false with the reason when it cannot now.
  std::function<bool(std::string& why)> reloadRecords;
};

// The wheel's prize and stop effect chosen on the page.
class WheelOfFortuneTestModule {
 public:
  explicit WheelOfFortuneTestModule(const AdminFeatureServices& services) : services_(services) {}
  static const std::vector<std::string>& WheelTypes();  // "Standard", "Paid"
  int32_t wheelType = 0, reward = 0, stopFx = 0;
  // The lists again (the wheel's rewards worked out anew).
  void Refresh();
  void ChangedType();
  const std::vector<int32_t>& Rewards() const { return rewards_; }
  std::vector<std::string> RewardNames() const;
  // "1", "2" (the free wheel only), "3".
  const std::vector<std::string>& StopEffects() const { return stopEffects_; }
  std::optional<int32_t> CurrentSelectedReward() const;
  // Shows the chosen wheel landing on the chosen prize; false with an empty list.
  bool OnApply();
  // The free wheel's pending prize becomes the chosen one, saved.
  bool SetPendingReward();

 private:
  const AdminFeatureServices& services_;
  std::vector<int32_t> standard_, paid_, rewards_;
  std::vector<std::string> stopEffects_;
};

// "USD " and the number times 0.322, rounded to two decimals; empty for a text that is no number.
std::string ConvertToUsd(const std::string& text);

// The price grid and the test store's switch.
class PricesTestModule {
 public:
  explicit PricesTestModule(const AdminFeatureServices& services) : services_(services) {}
  std::string gridField, convertField, text;
  bool succeeds = false;
  void Refresh();
  // The field's grid stored for the store's next start; false (nothing stored) for a grid the
  // catalogue does not have.
  bool SetGridId();
  void OnChangedSucessToggle(bool on);

 private:
  const AdminFeatureServices& services_;
};

class NotificationTestModule {
 public:
  explicit NotificationTestModule(const AdminFeatureServices& services) : services_(services) {}
  int32_t selected = 0;
  std::string message;
  void Refresh();
  const std::vector<AdminFeatureServices::Notification>& Options() const { return options_; }
  bool OnClickSendNotification();

 private:
  const AdminFeatureServices& services_;
  std::vector<AdminFeatureServices::Notification> options_;
};

// The stars from `progress` to the glade's next story point: its middle point, or its end once
// the middle is reached; none when it is reached already.
int32_t StarsToNextStoryPoint(int32_t progress, int32_t toComplete, int32_t middle);

class NarrativeAdminContainer {
 public:
  NarrativeAdminContainer(const AdminFeatureServices& services, AdminPanelController& controller,
                          std::function<std::shared_ptr<UserProfileData>()> profile)
      : services_(services), controller_(controller), profile_(std::move(profile)) {}
  std::string message;
  // The current glade brought to its next story point; false (said in `message`) when no glade or
  // no story is left.
  bool GoToNextNarrativeDialog();

 private:
  const AdminFeatureServices& services_;
  AdminPanelController& controller_;
  std::function<std::shared_ptr<UserProfileData>()> profile_;
  std::optional<int32_t> maxGladeWithNarrative_;
};

class OfferStarterTestModule {
 public:
  explicit OfferStarterTestModule(const AdminFeatureServices& services) : services_(services) {}
  // "DynamicBasedOnFTO", "DynamicBasedOnFarmerPack", "FarmerPack", "SlotsOffer", "DiceOffer",
  // "FTOWith2Prices", each with the sale kind it starts.
  static const std::vector<std::pair<std::string, AdminFeatureServices::OfferStart>>& Offers();
  int32_t selected = 0;
  std::string message;
  std::string DeficitThresholdText() const;
  std::string NonPayerFlashOfferPriceText() const;
  bool StartOffer();

 private:
  const AdminFeatureServices& services_;
};

class OfferWallTestModule {
 public:
  explicit OfferWallTestModule(const AdminFeatureServices& services) : services_(services) {}
  std::string status;
  void UpdateView();
  bool RequestOW();
  bool RequestVCS();
  bool ShowOW();
  bool SetFakeReward();
  bool ResetFtue();

 private:
  bool Do(const std::function<void()>& action);
  const AdminFeatureServices& services_;
};

// The round's prediction and the profile's last bag of outcomes.
std::string PredictionSystemText(const std::optional<AdminFeatureServices::RoundPrediction>& round,
                                 const UserProfileData* profile, const std::function<std::string(int32_t)>& balancerName,
                                 const std::function<bool(int32_t)>& isPositive, const std::function<bool(int32_t)>& isNegative);

}  // namespace Tillbrook::Game
