#pragma once
// The streak meter's state for one round: the ordered purposes (each asks for a run of cards and
// names a reward), the one that is current, how many have been completed, and snapshots of a
// purpose that the round's actions carry so that undo and the meter see it as it was.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/table/BaseCard.h"
#include "game/table/LevelRecords.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

// "WildCard", "AdditionalCard", "Gold" or "Star".
std::string_view GameRewardTypesName(GameRewardTypes type);

// A purpose as it was when the snapshot was taken: its own copy of the counted values.
struct StreakPurposeState {
  int32_t steps = 0;
  std::vector<CardValuePtr> completed;
  GameRewardTypes rewardType = GameRewardTypes::WildCard;
  // The reward cards of a completed card purpose (the streak manager fills it); empty otherwise.
  std::shared_ptr<CardList> reward;
  int32_t multiplier = 1;
  // False for the empty state of an action that carries none.
  bool isSet = false;

  bool IsCompleted() const { return static_cast<int32_t>(completed.size()) == steps; }
  static StreakPurposeState Of(const StreakPurpose& purpose);
};

struct StreakStatusInfo {
  int32_t Progress = 0;
  std::string CurrentReward;
  std::string NextReward;
};

class StreakModel {
 public:
  // Keeps the list itself; no purpose is current until the first StartNextPurpose.
  explicit StreakModel(std::vector<std::shared_ptr<StreakPurpose>> purposes);

  // The standard list: 4 cards for coins, 5 for an extra card, 6 for a wild card (by suit).
  static std::shared_ptr<StreakModel> Default();
  static std::vector<std::shared_ptr<StreakPurpose>> DefaultPurposes();

  // +1 when a purpose has been completed, -1 when a completion is taken back.
  Platform::Event<int32_t> PurposeCompleteAmountChangedEvent;

  bool IsModelValid() const { return !purposes_.empty(); }
  void StartNextPurpose();
  void BackToPreviewPurpose();

  std::shared_ptr<StreakPurpose> GetCurrentPurpose() const { return current_; }
  std::shared_ptr<StreakPurpose> GetNextPurpose() const;
  std::shared_ptr<StreakPurpose> GetPreviousPurpose() const;

  void Add(CardValuePtr cardValue);
  // Takes the last counted value off the current purpose; false (and nothing changes) when it
  // holds none.
  bool RemoveLast();
  void Drop();

  StreakStatusInfo GetStatusInfo() const;
  std::vector<std::string> GetRewardTypesOfGotPurposes() const;

  int32_t PurposeCompleted = -1;
  const std::vector<StreakPurposeState>& RewardsGotten() const { return rewardsGotten_; }
  const std::vector<std::shared_ptr<StreakPurpose>>& Purposes() const { return purposes_; }

  void Destroy();

 private:
  int32_t IndexOfCurrent() const;

  std::vector<std::shared_ptr<StreakPurpose>> purposes_;
  std::shared_ptr<StreakPurpose> current_;
  std::vector<StreakPurposeState> rewardsGotten_;
};

}  // namespace Tillbrook::Game
