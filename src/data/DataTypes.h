#pragma once
// Enumerations stored inside the player's records, as their integers. Where a feature owns an
// enumeration and only some of its values are named here, any stored integer still reads and writes
// back unchanged.
#include <array>
#include <cstdint>
#include <string_view>

// The round's enumerations and its result record, which the profile stores.
#include "data/GameBalancers.h"
#include "data/GameResult.h"

namespace Tillbrook::Game {

enum class Emotion : std::int32_t { NONE = 0, SAD = 1, UPSET = 2, FINE = 3, GREAT = 4 };

enum class PayerSegments : std::int32_t {
  None = 0,
  NoOnePurchase = 1,
  SinglePurchase = 2,
  DoublePurchase = 3,
  TwoAndMorePurchases = 4,
  Have50000Coins = 5,
  Spent50AndMoreDollars = 6
};

enum class RewardTypes : std::int32_t {
  none = -1,
  freeLevels = 0,
  freeUndo = 1,
  freeWildCard = 2,
  freeExtraCards = 3,
  coins = 4,
  VIPPoints = 5,
  tournamentCurrency = 6,
  tournamentPoints = 7,
  cardShirt = 8,
  goldenTicket = 9,
  freeSpin = 10,
  eventPoints = 11,
  boosterTornadoTime = 12,
  boosterTornadoAmount = 13,
  boosterWildCardsTime = 14,
  boosterWildCardsAmount = 15,
  boosterExtraCardsTime = 16,
  boosterExtraCardsAmount = 17,
  Cosmetic = 18,
  DicesTickets = 19,
  SlotsBucks = 20,
  NoAds = 21,
  AlbumPack = 22,
  AlbumCard = 23
};

// The value name of a reward type, as records, reward keys and analytics spell it ("freeLevels",
// "AlbumPack"); "none" for none and for any integer outside the enumeration.
inline std::string_view RewardTypeName(RewardTypes type) {
  static constexpr std::array<std::string_view, 24> kNames = {"freeLevels",
                                                              "freeUndo",
                                                              "freeWildCard",
                                                              "freeExtraCards",
                                                              "coins",
                                                              "VIPPoints",
                                                              "tournamentCurrency",
                                                              "tournamentPoints",
                                                              "cardShirt",
                                                              "goldenTicket",
                                                              "freeSpin",
                                                              "eventPoints",
                                                              "boosterTornadoTime",
                                                              "boosterTornadoAmount",
                                                              "boosterWildCardsTime",
                                                              "boosterWildCardsAmount",
                                                              "boosterExtraCardsTime",
                                                              "boosterExtraCardsAmount",
                                                              "Cosmetic",
                                                              "DicesTickets",
                                                              "SlotsBucks",
                                                              "NoAds",
                                                              "AlbumPack",
                                                              "AlbumCard"};
  const auto i = static_cast<std::int32_t>(type);
  if (i < 0 || i >= static_cast<std::int32_t>(kNames.size())) return "none";
  return kNames[static_cast<std::size_t>(i)];
}

// How hard a task of the missions or of the battle pass is.
enum class TaskDifficulty : std::int32_t { Easy = 0, Medium = 1, Hard = 2, Ultra = 3 };

enum class LeagueType : std::int32_t { None = -1, Wood = 0, Bronze = 1, Silver = 2, Gold = 3, Diamond = 4 };

// Kind of a live-ops event (stored by number in the calendars and the records; its names are
// liveops/EventTypeNames.h).
enum class LiveOpsEventType : std::int32_t {
  None = 0,
  Decor = 1,
  SlotsForGold = 2,
  Dices = 3,
  Slots = 4,
  GemHunt = 5,
  Vegetables = 6,
  Fireworks = 7,
  AdventureBox = 8,
  SimpleMission = 9,
  Racing = 10,
  SquirrelMarket = 11,
  EndlessLevels = 12,
  Viral = 13,
  MasterLeague = 14,
  PlayerStatus = 15,
  CascadeOffer = 16,
  PvpCompetition = 17,
  Collection = 18,
  MarketGift = 19,
};

enum class DiceCellRewardType : std::int32_t {
  None = 0,
  Coins = 1,
  WC = 2,
  AddCards = 3,
  FreeRounds = 4,
  Undo = 5,
  Points = 6,
  Currency = 7,
  Jackpot = 8
};

// Growth kind of a vegetable bed; the vegetables event names the values.
// The kinds of carrot a vegetables bed grows; Rare is the golden carrot.
enum class GrowType : std::int32_t { Common = 0, Uncommon = 1, Rare = 2 };

enum class TournamentBotStrategy : std::int32_t { Default = 0 };

enum class GladeType : std::int32_t { DefaultPlant = 0, TreePlant = 1, Building = 2 };

}  // namespace Tillbrook::Game
