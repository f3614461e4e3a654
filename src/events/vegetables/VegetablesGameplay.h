#pragma once
// The garden's rules. A pour costs dropsPerPour of the drops held: it waters the main vegetable
// (its stage follows the tier's poured drops), grows one of the four carrot beds a step (empty,
// growing, ripe) and counts dropsPerPour contest points. A ripe carrot is harvested by a tap for one
// reward drawn from its kind's pool, granted at once; a golden carrot is forced at the configured
// pour counts, then only by chance. A stage reached waits to be collected; a fully grown main
// vegetable also collects the ripe carrots, and confirming it moves to the next tier. Every change
// is written at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/EventRecords.h"
#include "events/vegetables/VegetablesConfig.h"
#include "platform/engine/Event.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class VegetablesUserData;

// What the garden's rules reach of their event (the manager gives its own; tests theirs).
struct VegetablesGardenWorld {
  std::function<VegetablesUserData*()> record;
  // Read once at Init (none: the defaults).
  std::function<std::shared_ptr<const VegetablesConfig>()> config;
  // Drops held change by `amount` (negative for a pour): booked and announced by the event.
  std::function<void(int32_t amount)> changeCurrency;
  // The pour's contest points, pending on the record, are applied and reported.
  std::function<void()> applyPoints;
  // A harvested carrot's reward, granted at once.
  std::function<void(const std::vector<RewardData>&)> grantCarrot;
  // The stage's reward was collected in this tier.
  std::function<bool(int32_t stage)> isStageRewardClaimed;
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> send;
  std::function<void()> playPourSound;
  // Weights in kilograms (metric regions) or pounds; none: kilograms.
  std::function<bool()> metric;
  // Runs a change with the profile's writes held, so that what it changes is written once, together
  // (none: each change is written by itself).
  std::function<void(const std::function<void()>&)> inOneWrite;
  // The draws' source; none: the game's global generator.
  Platform::RandomGenerator* random = nullptr;
};

// The four carrot beds (the record's list itself, not a copy).
class GrowBox {
 public:
  void Init(std::function<VegetablesUserData*()> record, std::shared_ptr<const VegetablesConfig> config,
            Platform::RandomGenerator* random);
  // One bed not yet ripe grows a step: the tutorial's pour the second such bed, any other a random
  // one; a bed that starts from empty gets its kind. False when every bed is ripe.
  bool TryGrowVegetable(bool isFtue);
  // The kind of a carrot that starts growing (the golden carrot's forced pours, then its chance).
  GrowType GrowRandomVegetable();
  bool ReadyToCollect(int32_t index) const;
  // A ripe bed is emptied; its kind is given back.
  bool TryCollectVegetable(int32_t index, GrowType& growType);
  std::vector<GrowType> GetAllGrownVegetables() const;
  bool HasHarvestableVegetable() const;
  const VegetableState* GetVegetableState(int32_t index) const;

 private:
  std::vector<VegetableState>* Field() const;
  float Draw();
  VegetablesUserData* Record() const { return record_ ? record_() : nullptr; }
  std::function<VegetablesUserData*()> record_;
  std::shared_ptr<const VegetablesConfig> config_;
  Platform::RandomGenerator* random_ = nullptr;
};

class VegetablesGameplayController {
 public:
  Platform::Event<> GameplayModelChangedEvent;
  Platform::Event<> NewStageAchievedEvent;
  Platform::Event<> PourEvent;

  void Init(VegetablesGardenWorld world);
  int32_t CurrentStage() const { return _currentStage; }

  const VegetablesStageConfigs& GetCurrentStageConfigs() const;
  int32_t GetCurrentStage() const;
  float GetCurrentStageProgress() const;
  int32_t GetPouredDrops() const;
  int32_t GetMaxStageMainVegetable() const;
  bool IsMaxStageReached() const;
  bool IsMainVegetableFullGrown() const;
  std::vector<RewardData> GetRewardsForNextStage() const;
  float GetStartWeight() const;
  float GetTargetWeight() const;
  float GetCurrentWeight() const;
  bool HasDropsForPour() const;
  // A pour (see the top of this file); false, with nothing changed, without the drops for it.
  bool TryPour(bool isFtue);
  // A ripe bed is harvested and its reward granted; false for a bed that is not ripe.
  bool TryCollectVegetable(int32_t index, VegetableState& state, std::vector<RewardData>& rewards);
  bool HasHarvestableVegetable() const { return _growBox.HasHarvestableVegetable(); }
  // What collecting now pays: the current stage's reward while it waits; for a fully grown main
  // vegetable also one reward per ripe carrot (drawn anew at each call), summed by type.
  std::vector<RewardData> GetPendingRewards();
  // Whether collecting now would pay anything (nothing is drawn).
  bool HasPendingRewards() const;
  // The next tier's vegetable: its first stage, its start's drops (the beds and the claimed stages
  // are reset by the event first).
  void GoToNextTier();
  // The developer's shortcut: 10 drops short of the next stage.
  void DebugPourToAlmostFull();
  const GrowBox& Box() const { return _growBox; }

  // One reward drawn from the kind's pool (none without a pool or for an empty one).
  std::vector<RewardData> DrawCarrotReward(GrowType kind);
  // Sums rewards of the same type and key, in first-seen order.
  static std::vector<RewardData> Composite(const std::vector<RewardData>& rewards);

 private:
  VegetablesUserData* Record() const { return world_.record ? world_.record() : nullptr; }
  std::shared_ptr<const VegetablesConfig> Config() const;
  float WeightOf(const StageConfig& stage) const;
  void Send(const Corvanta::Analytics::HACustomEvent& e) const {
    if (world_.send) world_.send(e);
  }

  VegetablesGardenWorld world_;
  std::shared_ptr<const VegetablesConfig> config_ = std::make_shared<const VegetablesConfig>();
  std::vector<RewardData> cachedRewards;
  int32_t _currentStage = 0;
  GrowBox _growBox;
};

}  // namespace Tillbrook::Game
