#pragma once
// What the battle pass's dialogs are given: the main dialog's record (built by the manager each time
// the dialog shows, AdventureBoxManager::GenerateDataForDialog), and the records of the golden
// ticket's offer and of its reminder inside the main dialog.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/AdventureBoxData.h"
#include "economy/purchases/Products.h"
#include "events/battlepass/AdventureBoxRewards.h"

namespace Tillbrook::Game {

enum class TabType : std::int32_t { Missions = 0, Goals = 1 };

struct AdventureBoxDialogData {
  bool IsFirstShow = false;
  bool isFtue = false;
  bool hasGoldenTicket = false;
  MissionsData previousMissions;
  std::optional<MissionsData> currentMissions;
  std::int64_t missionsExpireTime = 0;    // Unix seconds
  std::int64_t battlePassExpireTime = 0;  // Unix seconds
  TabType tab = TabType::Missions;
  std::vector<StageData> stageDatas;
  // The state to animate to (clamped at a tier's end), the state of the points as they are, and the
  // state to animate from.
  BattlePassProgressState currentProgressState;
  BattlePassProgressState realCurrentProgressState;
  BattlePassProgressState previousProgressState;
  bool needToShowGoldenTicketAnimation = false;
  std::string skinId;
  bool introduceNewTier = false;
};

struct GoldenTicketDialogData {
  bool IsFirstShow = false;
  std::int32_t undoAmount = 0;
  std::int32_t buffsAmount = 0;
  std::int32_t coinsAmount = 0;
  std::int32_t freeLevelsAmount = 0;
  std::int32_t windBoosterMinutes = 0;
  std::int32_t extraCardsBoosterMinutes = 0;
  std::int32_t wildCardBoosterMinutes = 0;
  std::int32_t packsAmount = 0;
  Corvanta::Core::Payments::BasePrice price;
};

struct AdventureBoxTicketBaitDialogData {
  bool IsFirstShow = false;
  bool IsSuperPrize = false;
  bool IsCardBackAvailable = false;
  Corvanta::Core::Payments::BasePrice Price;
  std::vector<RewardData> RewardDatas;
};

}  // namespace Tillbrook::Game
