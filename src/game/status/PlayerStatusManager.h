#pragma once
// The player's status: experience (XP), status level and rank. Features report a rewarded action by
// its key (AddPendingXp); the XP table gives its worth, which joins a pending pool. Pending XP
// becomes the player's XP only when it is shown: by the map's status badge (below the next level)
// or by the status dialog, which replays it level by level. XP sets the level through the level
// costs, the level sets the rank through the rank thresholds. Every change is saved at once.
//
//   status.AddPendingXp(PlayerStatusXpKeys::GameX(bet));   // a round started
//   status.GotPendingXp(shown);                            // the badge showed `shown` of it
//   status.GotLevelWithRewards(span, grant);               // the dialog reached a level
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "data/Knowledge.h"
#include "data/ProfileSubRecords.h"
#include "game/status/IPlayerStatusEffects.h"
#include "game/status/PlayerStatusConfig.h"
#include "game/status/XpAnimationModel.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "services/AnalyticsEvent.h"

namespace Corvanta::Analytics {
class BaseAnalyticsManager;
}

namespace Tillbrook::Game {

class ActionManager;
class UserProfileData;

// "getExp", "levelUp", "rankChange".
class GetExpEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  GetExpEvent(int32_t amount, const std::string& from, int32_t currentRank);
};
class LevelUpEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  LevelUpEvent(int32_t level, int64_t levels, int64_t time, const std::string& character);
};
class RankChangeEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  explicit RankChangeEvent(int32_t rank);
};

class PlayerStatusManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  static constexpr const char* RankLocalizationString = "player_status_rank_";
  // The share of the screen's width kept free at each side for the XP pop-up.
  static constexpr float SAFE_WIDTH_PERCENT = 0.06f;

  // Wiring (the composition root).
  void SetProfileSource(std::function<std::shared_ptr<UserProfileData>()> source) { profile_ = std::move(source); }
  void SetConfigSource(std::function<std::shared_ptr<PlayerStatusConfig>()> source) { configSource_ = std::move(source); }
  void SetAnalytics(Corvanta::Analytics::BaseAnalyticsManager* analytics);
  // The player's id as analytics may carry it (the empty text without the player's consent); the
  // level-up's "character" is that, never the profile's id itself.
  void SetCharacterSource(std::function<std::string()> source) { character_ = std::move(source); }
  // The main action queue (the map's status views queue their steps on it), and where the XP
  // pop-up and the progress check show: the active screen's effects, none between screens.
  void SetActionQueue(std::function<ActionManager*()> queue) { queue_ = std::move(queue); }
  void SetEffects(std::function<IPlayerStatusEffects*()> effects) { effects_ = std::move(effects); }
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  // Fetches the tables, makes the record of a new player, and grants an old player (one past the
  // first glade with no XP yet) the XP of the rank of the map reached, once.
  Platform::Routine Init() override;
  std::string ClassName() const override { return "PlayerStatusManager"; }

  // Level and XP (pending XP does not count).
  int32_t CurrentXp() const;
  int32_t PendingXp() const;
  int32_t PendingBadgeXp() const;
  int32_t CurrentLevel() const { return LevelOfXp(CurrentXp()); }
  int32_t LevelOfXp(int32_t xp) const;
  int32_t MaxLevel() const;
  int32_t CurrentLevelXp() const;
  int32_t CurrentLevelProgressXp() const { return CurrentXp() - CurrentLevelXp(); }
  // The entry of level + 1; the last one at or past the end (and the first below level 0).
  const RewardsWithCostData& NextReward(int32_t level) const;
  // The XP span from that level to the next (0 at the top level).
  int32_t NextLevelProgressXp(int32_t level) const;
  std::vector<RewardData> Rewards(int32_t level) const;
  const std::vector<RewardsWithCostData>& RanksList() const { return config_->levelRewardsList; }
  bool EnoughForNextLevel() const;
  bool IsConfigLoaded() const { return configLoaded_; }
  // The map's choice: the dialog replays pending XP that reaches the next level, or comes for the
  // badge's intro; XP below it plays into the badge. Nothing moves at the top level.
  bool NeedToShowDialog() const { return (EnoughForNextLevel() || NeedToShowBadgeFtue()) && CurrentLevel() != MaxLevel(); }

  // The intros. The badge's spotlight is due until the player has learned it, once the next level
  // is reached or the badge was tapped; the dialog's intro (the tips at its level strip and at the
  // player's card) once the next level opens a rank, or after a tap, until both are learned.
  bool NeedToShowBadgeFtue() const;
  bool NeedToShowDialogFtue() const;
  bool HasKnowledge(Knowledge knowledge) const;
  // Recorded once in the profile's learning record (saved with it).
  void KnowledgeWasGot(Knowledge knowledge);
  // Set by every tap on the badge, cleared when the dialog's intro starts.
  bool TappedOnBadge = false;
  // The main action queue (none before the wiring).
  ActionManager* ActionQueue() const { return queue_ ? queue_() : nullptr; }
  bool NeedToShowBadgeProgress() const { return CurrentLevel() != MaxLevel() && PendingBadgeXp() > 0; }

  // Ranks.
  int32_t RankByLevel(int32_t level) const;
  int32_t CurrentRank() const { return RankByLevel(CurrentLevel()); }
  int32_t LastRankIndex() const;
  int32_t LevelByRank(int32_t rank) const;
  int32_t NextRang(int32_t index) const;
  int32_t NextRangLevel(int32_t level) const { return NextRang(RankByLevel(level)); }
  int32_t CurrentRangLevel(int32_t level) const { return level - NextRang(RankByLevel(level) - 1); }
  int32_t XpByRank(int32_t rank) const;
  std::string GetRankName(int32_t rank) const;

  // XP changes. An unknown key logs "No such key: " with the key and changes nothing (false). A
  // known one saves the XP as pending, queues its "+N" pop-up (at the last safe touch position when
  // no position is given) and, on the level map, one progress check.
  bool AddPendingXp(const std::string& fromKey, int32_t multiplier = 1);
  bool AddPendingXp(const std::string& fromKey, const Platform::Vector3& position, int32_t multiplier);
  void SavePendingXp(int32_t amount);
  // Moves exactly `amount` of the pending XP into XP (never more than is pending) and clears the
  // badge's share: a badge that shows 0 moves nothing.
  void GotPendingXp(int32_t amount);
  // Moves the whole pending pool.
  void GotAllPendingXp();
  // The dialog reached a level: its rewards are granted (`grant`) and the level's span of pending
  // XP moves into XP in one write of the profile, so that a process killed at any moment neither
  // loses the level's chest nor pays it twice.
  void GotLevelWithRewards(int32_t span, const std::function<void()>& grant);

  // The map's answer to the queued progress check: raises OnXpGain and lets the next gain queue a
  // check again. A scene change drops a check still waiting.
  void OnXpGainCheck();
  void OnSceneChanged() { isCheckQueued_ = false; }
  bool IsCheckQueued() const { return isCheckQueued_; }

  // The pop-up of a gain without a position starts where the player last touched, kept clear of the
  // screen's side edges: x is clamped to [m, width - m] with m the whole pixels of 6% of the width.
  static Platform::Vector3 SafeTouchPosition(Platform::Vector2 touch, int32_t screenWidth);
  const Platform::Vector3& LastTouchPosition() const { return lastTouchPosition_; }
  // Follows the last touch of every frame that has one.
  void Update() override;

  // Raised when the map has shown that XP was earned (the presenter plays it then).
  Platform::Event<> OnXpGain;
  const PlayerStatusConfig& Config() const { return *config_; }
  std::shared_ptr<PlayerStatusUserData> Record() const;

 private:
  std::shared_ptr<UserProfileData> Profile() const { return profile_ ? profile_() : nullptr; }
  void StoreLevelUpBaseline(PlayerStatusUserData& record, const UserProfileData& profile);
  void GiveExperienceForOldPlayers(PlayerStatusUserData& record, const UserProfileData& profile);
  void Send(const Corvanta::Analytics::HACustomEvent& e) const;
  void TryToQueueProgressCheck(IPlayerStatusEffects& effects);

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
  std::function<std::shared_ptr<UserProfileData>()> profile_;
  std::function<std::shared_ptr<PlayerStatusConfig>()> configSource_;
  std::function<std::string()> character_;
  std::function<ActionManager*()> queue_;
  std::function<IPlayerStatusEffects*()> effects_;
  bool isCheckQueued_ = false;
  Platform::Vector3 lastTouchPosition_;
  Platform::Handle<Corvanta::Analytics::BaseAnalyticsManager> analytics_;
  std::shared_ptr<PlayerStatusConfig> config_ = std::make_shared<PlayerStatusConfig>();
  bool configLoaded_ = false;
};

// The dialog's replay of pending XP, level by level: each step plays `amount` into `level` from
// `fromXp`; a step that fills its level reaches the next one. The replay stops at the top level,
// and what is left there stays pending.
struct PlayerStatusReplayStep {
  int32_t level = 0;
  int32_t fromXp = 0;
  int32_t amount = 0;
  bool completesLevel = false;
};
// A level whose rewards hold a cosmetic (a card back or another cosmetic item) shows them on the
// dialog's rank reward layer, the cosmetic standing for itself; other levels open a chest.
bool HoldsCosmeticReward(const std::vector<RewardData>& rewards);

std::vector<PlayerStatusReplayStep> PlanPendingXpReplay(int32_t level, int32_t currentXp, int32_t pendingXp, int32_t maxLevel,
                                                        const std::function<int32_t(int32_t level)>& span);

}  // namespace Tillbrook::Game
