#pragma once
// The shared vocabulary of currencies: a change record (value before and after), the currency
// kinds, and the action that carries a currency change through an animation queue.
#include <any>
#include <cstdint>
#include <functional>
#include <string>

#include "core/BaseAction.h"
#include "platform/engine/Math.h"

namespace Tillbrook::Game {

struct Currency {
  Currency() = default;
  Currency(int32_t lastValue, int32_t newValue) : LastValue(lastValue), NewValue(newValue) {}
  int32_t LastValue = 0;
  int32_t NewValue = 0;
  int32_t GetDiff() const { return NewValue - LastValue; }
  bool operator==(const Currency&) const = default;
};

enum class CurrencyTypes : int32_t {
  None = -1,
  Coin = 0,
  Star = 1,
  VIPPoint = 2,
  Gem = 3,
  Bucks = 4,
  Ticket = 5,
  Key = 6,
  DecorEvent = 7,
  Drops = 8,
  SquirrelMarketPoints = 9,
};

// The flight of a currency change: from where it starts; the arrival callback refreshes the view it
// lands in.
struct CurrencyFlightData {
  Platform::Vector3 dropPosition;
  std::function<void()> onArrived;
};

// An action carrying a currency change and the data of its animation (a flight record or none).
class CurrencyAction : public BaseAction {
 public:
  static constexpr const char* FLYING_COINS = "FLYING_COINS";
  static constexpr const char* FLYING_TOURNAMENT_CURRENCY = "FLYING_TOURNAMENT_CURRENCY";
  static constexpr const char* TO_CHANGE_AMOUNT_OF_COINS = "TO_CHANGE_AMOUNT_OF_COINS";
  static constexpr const char* CARD_FLYING_COINS = "CARD_FLYING_COINS";
  static constexpr const char* ADD_FROM_STREAK_REWARD = "ADD_FROM_STREAK_REWARD";

  CurrencyAction(::Tillbrook::Game::Currency currency, std::string type, std::any data, Priority priority)
      : BaseAction(std::move(type), priority, std::move(data)), currency(currency) {}

  const ::Tillbrook::Game::Currency& GetCurrency() const { return currency; }

  ::Tillbrook::Game::Currency currency;
};

}  // namespace Tillbrook::Game
