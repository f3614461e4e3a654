#pragma once
// The reward granter base of the events: an event that pays rewards derives its granter from this
// one, over the game's granters (economy/rewards), booked under the event type's name. The shared
// configuration records of the events' rewards and in-level timers sit beside it.
#include <cstdint>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "economy/rewards/BaseRewardManager.h"
#include "liveops/GameEventAction.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

class LiveopsEventManager;

// A list of rewards with the value its users attach to it.
struct RewardsPack {
  int32_t RewardValue = 0;
  std::vector<RewardData> Rewards;

  template <class V>
  void Fields(V& v) {
    TB_F(RewardValue);
    TB_F(Rewards);
  }
};

// The settings of event items on cards that count down by turns or by time.
class BaseEventGameplayTimerConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(BaseEventGameplayTimerConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  std::string PointsOnCardTemplateTurn;
  std::string PointsOnCardTemplateTimer;
  std::string ftueIntroduceHintTemplateTurn;
  std::string ftueIntroduceHintTemplateTimer;
  std::string ftueIntroduceHintTemplateWildCard;
  int32_t turnMaxLimit = 0;
  int32_t turnFtueLimit = 0;
  int32_t timerMaxLimit = 0;
  int32_t timerFtueLimit = 0;
  int32_t ftueLevelId = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(PointsOnCardTemplateTurn);
    TB_F(PointsOnCardTemplateTimer);
    TB_F(ftueIntroduceHintTemplateTurn);
    TB_F(ftueIntroduceHintTemplateTimer);
    TB_F(ftueIntroduceHintTemplateWildCard);
    TB_F(turnMaxLimit);
    TB_F(turnFtueLimit);
    TB_F(timerMaxLimit);
    TB_F(timerFtueLimit);
    TB_F(ftueLevelId);
  }
};

class BaseEventRewardManager : public BaseRewardManager {
 public:
  BaseEventRewardManager(LiveopsEventManager& eventManager, RewardServices services);

  // The event type's name.
  std::string AnalyticsRewardFrom() const override;
  // The game event that announces collected event currency.
  virtual GameEventType CollectCurrencyEventType() const = 0;
  // For events with a currency of their own (a tournament record): the pending currency is
  // announced as a game event on the main queue, reported to analytics ("getTournamentCurrency")
  // and applied to the record; below 1 nothing happens.
  virtual void ApplyCollectedCurrency();
  // The player's place in the event's leaderboard; 0 for an event without one.
  virtual int32_t LeaderboardPlace() const { return 0; }

 protected:
  // Moves the pending currency into the run's collected currency and saves the record.
  virtual void ApplyPendingCurrency(BaseTournamentDataItem& record);
  LiveopsEventManager& eventManager() const { return eventManager_; }

 private:
  LiveopsEventManager& eventManager_;
};

}  // namespace Tillbrook::Game
