#pragma once
// The actions of the streak meter and the data records they carry for their animations (what an
// event's in-level part pays for completed purposes is liveops/StreakMeterReward.h).
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/BaseAction.h"
#include "data/DataTypes.h"
#include "economy/Currency.h"
#include "game/cards/CardEnums.h"
#include "platform/engine/Math.h"
#include "round/endround/StreakMeterReward.h"
#include "round/endround/StreakModel.h"

namespace Tillbrook::Game {

namespace StreakActionTypes {
inline constexpr const char* PREPARE_STREAK = "PREPARE_STREAK";
inline constexpr const char* SHOW_POINT = "SHOW_POINT";
inline constexpr const char* CLEAN_ALL = "CLEAN_ALL";
inline constexpr const char* SHOW_STREAK_CONGRATS_POPUP = "SHOW_STREAK_CONGRATS_POPUP";
inline constexpr const char* SHOW_STREAK_COMPLETE_POPUP = "SHOW_STREAK_COMPLETE_POPUP";
inline constexpr const char* TAKE_CARDS_AND_CHANGE_PURPOSE = "TAKE_CARDS_AND_CHANGE_PURPOSE";
inline constexpr const char* TAKE_COINS_AND_CHANGE_PURPOSE = "TAKE_COINS_AND_CHANGE_PURPOSE";
// A change of a purpose whose reward pays nothing by itself (a Star purpose): logged so that the
// meter hears of it and undo can take it back like the other changes.
inline constexpr const char* CHANGE_PURPOSE = "CHANGE_PURPOSE";
inline constexpr const char* SHOW_STREAK_LENGTH_POPUP = "SHOW_STREAK_LENGTH_POPUP";
inline constexpr const char* SHOW_STREAK_STAR = "SHOW_STREAK_STAR";
inline constexpr const char* SHOW_NEW_STREAK = "SHOW_NEW_STREAK";
// The streak star meter fills one step, and empties.
inline constexpr const char* FILL_STAR = "FILL_STAR";
inline constexpr const char* CLEAN_STAR = "CLEAN_STAR";
// Each kind's descriptor (undo, end of the round) is in StreakAction.cpp.
}  // namespace StreakActionTypes

class StreakAction : public BaseAction {
 public:
  StreakAction(StreakPurposeState current, StreakPurposeState previous, StreakPurposeState next, std::string type,
               Priority priority)
      : BaseAction(std::move(type), priority),
        currentPurpose(std::move(current)),
        previousPurpose(std::move(previous)),
        nextPurpose(std::move(next)) {}
  StreakAction(StreakPurposeState current, StreakPurposeState previous, std::string type, Priority priority)
      : BaseAction(std::move(type), priority), currentPurpose(std::move(current)), previousPurpose(std::move(previous)) {}
  StreakAction(std::any data, std::string type, Priority priority) : BaseAction(std::move(type), priority, std::move(data)) {}

  StreakPurposeState currentPurpose;
  StreakPurposeState previousPurpose;
  StreakPurposeState nextPurpose;
};

struct ShowStreakLengthPopUpData {
  int32_t StreakLength = 0;
  Platform::Vector3 SpawnPosition;
};

struct ShowStreakCongratsPopUpData {
  int32_t CongratsLevel = 0;
  Platform::Vector2 Position;
  int32_t CurrentProgress = 0;
  int32_t MaxProgress = 0;
};

struct ShowStreakCompletePopUpData {
  int32_t multiplier = 1;
  CARD_COLOR Color = CARD_COLOR::NONE;
  Platform::Vector2 Position;
  int32_t CurrentProgress = 0;
  int32_t MaxProgress = 0;
};

// The data of a purpose change.
struct AnimationOfChangingPurposeData {
  std::optional<Currency> stars;
  std::optional<Currency> tournamentItems;
  LiveOpsEventType tournamentType{};
  CurrencyTypes currencyTypes = CurrencyTypes::Ticket;
  bool supportStreakCurrency = false;
  GameRewardTypes rewardType = GameRewardTypes::WildCard;
  // Coins of a Gold purpose, kept pending when the purpose completed; undo takes back exactly these.
  int32_t coins = 0;
};

}  // namespace Tillbrook::Game
