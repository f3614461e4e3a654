#pragma once
// The harvest's controller on the map, made when the map screen sets itself up and destroyed with
// it. It keeps the profile's harvest record in step with the harvest's clock (a re-check waits,
// in real time, for the moment the harvest ripens), works out what a collection pays (the coins of
// the player's glade, times a harvest buff, doubled by an advertisement when one is watched), books
// the collection once, posts the harvest's steps on the main action queue for the map to play,
// and schedules the harvest's reminders.
//
// A collection is one booking: a second request while one runs is ignored, and only while one runs
// (the flag ends with the booking, or when the advertisement dialog goes without one).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAction.h"
#include "core/ReactiveProperty.h"
#include "data/EventRecords.h"
#include "data/HarvestRecords.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/StandardDialogs.h"
#include "ui/views/AnimationHost.h"

namespace Corvanta::Analytics {
class HACustomEvent;
}
namespace Corvanta::Notifications {
class INotificationManager;
}

namespace Tillbrook::Game {

class AccountantManager;
class ActionManager;
class UserGladeData;
class UserLevelMapData;

// The harvest's side of the rewarded-ad placement "HarvestX2": a placement without a network reports
// itself not available, and the harvest is collected without the offer.
class DoubleHarvestForAdMediator {
 public:
  static constexpr const char* kPlacement = "HarvestX2";
  struct Network {
    std::function<bool()> isAvailable;
    // Plays the advertisement; calls back true when it was watched to the end.
    std::function<void(std::function<void(bool watched)>)> show;
    float rewardMultiplier = 2;
    // The placement's factor as its settings give it now; none: `rewardMultiplier`.
    std::function<float()> multiplier;
  };

  DoubleHarvestForAdMediator() = default;
  explicit DoubleHarvestForAdMediator(Network network) : network_(std::move(network)) {}

  bool IsAvailable() const { return !cleared_ && network_.isAvailable && network_.show && network_.isAvailable(); }
  float Multiplier() const {
    const float m = network_.multiplier ? network_.multiplier() : network_.rewardMultiplier;
    return m > 0 ? m : 2;
  }
  // Runs the reward callback once the advertisement was watched; nothing otherwise.
  void TryWatch(std::function<void()> onRewarded);
  void Clear() { cleared_ = true; }

 private:
  Network network_;
  bool cleared_ = false;
};

// The offer of the doubled harvest: the coins without and with the advertisement. Shown in a
// question dialog of its own template, "HarvestDialog" (without it the ads do not start): its first
// button collects, its second one plays the advertisement.
class HarvestDialogMediator : public BaseDialogMediator<QuestionDialog, InfoDialogData> {
 public:
  static constexpr const char* kDialogName = "HarvestDialog";
  // The offer's template: the question dialog's look under the offer's name (again is harmless).
  static void RegisterTemplate();

  struct Data {
    int32_t Value = 0;
    int32_t ValueWithAd = 0;
    bool IsFirstShow = false;
  };

  HarvestDialogMediator(int32_t coins, std::shared_ptr<DoubleHarvestForAdMediator> ad, std::function<void()> collect,
                        std::function<void()> collectWithAd);
  const Data& data() const { return data_; }
  // As the dialog's buttons do: "YES" collects, "APPLY" (or the template's second button, "NO")
  // watches the advertisement first; any other action only closes.
  void ActionHandler(const std::string& action) override;

 protected:
  std::string GetName() const override { return kDialogName; }
  InfoDialogData GetData() override;

 private:
  Data data_;
  std::shared_ptr<DoubleHarvestForAdMediator> ad_;
  std::function<void()> collect_;
  std::function<void()> collectWithAd_;
};

class RadevoHarvestManager {
 public:
  struct Services {
    std::shared_ptr<UserHarvestData> harvest;  // the profile's record
    ActionManager* actionManager = nullptr;    // the main action queue
    std::function<int64_t()> now;              // the harvest's clock
    // The coins of a harvest for the player's glade and progress, before any multiplier.
    std::function<int32_t()> baseCoins;
    // The harvest buff's multiplier when one runs (1 without).
    std::function<float()> buffMultiplier;
    AccountantManager* ledger = nullptr;
    std::function<void(const Corvanta::Analytics::HACustomEvent&)> sendAnalytics;
    Corvanta::Notifications::INotificationManager* notifications = nullptr;
    // Every map record of the chain, in order (their complete glades' crops join the reward list).
    std::function<std::vector<std::shared_ptr<UserLevelMapData>>()> levelMaps;
    // The glade the map's set-up completed (none when none was).
    std::shared_ptr<UserGladeData> completedGlade;
    std::shared_ptr<DoubleHarvestForAdMediator> adMediator;
    // Where the re-check waits (the map screen); none: no re-check while the screen is open.
    RoutineHostHandle routineHost;
    // Told the coins of a collection just before they are booked (the counter holds them back
    // until their flight lands).
    std::function<void(int32_t coins)> beforeBooking;
    // The glade-complete dialog's parts: a glade's final rewards and the map shown.
    std::function<std::vector<RewardData>(int32_t gladeId)> finalRewards;
    std::function<int32_t()> currentMapId;
    // A cloud save of the progress after a collection (none: no cloud copy).
    std::function<void()> saveProgressOnCloud;
  };

  static constexpr const char* kHarvestCompleteNotification = "HarvestComplete";
  static constexpr const char* kHarvestRemainedNotification = "HarvestRemained";

  explicit RadevoHarvestManager(Services services);
  ~RadevoHarvestManager();
  RadevoHarvestManager(const RadevoHarvestManager&) = delete;
  RadevoHarvestManager& operator=(const RadevoHarvestManager&) = delete;

  Platform::Event<const std::vector<std::shared_ptr<HarvestReward>>&> OnHarvestCollected;
  Platform::Event<> OnButtonClickedEarlyer;
  Corvanta::ReactiveProperty<HARVEST_PROGRESS> HarvestProgress{HARVEST_PROGRESS::NONE};

  const std::shared_ptr<UserHarvestData>& HarvestData() const { return services_.harvest; }
  bool WasGladeCompleted() const { return LastCompletedGlade != nullptr; }
  std::shared_ptr<UserGladeData> LastCompletedGlade;
  std::vector<std::shared_ptr<HarvestReward>> HarvestRewards;

  // Posts the record's state as a step (the map's entry pass after a glade completion: not idle).
  void ShowHarvestProgress(bool idle, const std::string& progressContext);
  void ShowHarvestProgress(HARVEST_PROGRESS progress, bool idle, const std::string& progressContext);
  // The harvest button: collects when ready, else tells the button it was early.
  void TryCollectHarvest();
  int64_t GetTimeRemains() const;
  int32_t GetHarvestCoinsAmount() const;
  // The re-check of the timer (the timer's end, and right after a collection).
  void CheckHarvest(bool initial);
  bool IsCollecting() const { return isCollectPressed_; }
  // Whether a collection now offers the doubling for an advertisement.
  bool OffersDoubling() const { return services_.adMediator && services_.adMediator->IsAvailable(); }
  int32_t TotalCoinsReward() const { return totalCoinsReward_; }
  // The dialog of a completed glade (the given one, else the glade this visit completed), with its
  // final rewards; kept until Destroy.
  std::shared_ptr<IBaseDialogMediator> GetGladeCompletedDialogMediator(const std::shared_ptr<UserGladeData>& userGladeData);
  void Destroy();

 private:
  void Initialize();
  void OnHarvestProgressChange(HARVEST_PROGRESS progress, const std::string& context);
  void GrowComplete();
  void GetAllHarvestRewards();
  void CollectHarvest();
  void ApplyAdRewardAndDoCollect(float multiplier);
  void DoCollect();
  void Listen();
  void StopListening();
  void Post(const char* type, Priority priority, std::any data);
  Platform::Routine HarvestDelay(int64_t seconds);

  Services services_;
  int32_t totalCoinsReward_ = 0;
  int32_t totalCoinsWithoutModifiers_ = 0;
  bool isCollectPressed_ = false;
  bool listening_ = false;
  bool readyReported_ = false;
  bool destroyed_ = false;
  // Read by the steps and dialogs the manager queued: they do nothing once it is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Platform::HandlerId progressHandler_ = 0;
  std::vector<std::shared_ptr<IBaseDialogMediator>> gladeCompleteDialogMediators_;
  Platform::RoutineHandle harvestDelay_;
};

}  // namespace Tillbrook::Game
