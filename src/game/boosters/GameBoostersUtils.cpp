#include "game/boosters/GameBoostersUtils.h"

#include <array>

namespace Tillbrook::Game {

RewardTypes GameBoostersUtils::GetRewardTypeByBoosterType(BoosterType booster, bool time) {
  switch (booster) {
    case BoosterType::BoosterTornado: return time ? RewardTypes::boosterTornadoTime : RewardTypes::boosterTornadoAmount;
    case BoosterType::BoosterWildCards: return time ? RewardTypes::boosterWildCardsTime : RewardTypes::boosterWildCardsAmount;
    case BoosterType::BoosterExtraCards: return time ? RewardTypes::boosterExtraCardsTime : RewardTypes::boosterExtraCardsAmount;
    default: return RewardTypes::boosterTornadoAmount;
  }
}

BoosterType GameBoostersUtils::GetBoosterTypeByRewardType(RewardTypes type) {
  switch (type) {
    case RewardTypes::boosterTornadoTime:
    case RewardTypes::boosterTornadoAmount: return BoosterType::BoosterTornado;
    case RewardTypes::boosterWildCardsTime:
    case RewardTypes::boosterWildCardsAmount: return BoosterType::BoosterWildCards;
    case RewardTypes::boosterExtraCardsTime:
    case RewardTypes::boosterExtraCardsAmount: return BoosterType::BoosterExtraCards;
    default: return BoosterType::None;
  }
}

std::string_view GameBoostersUtils::RewardTypeName(RewardTypes type) {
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
  const auto i = static_cast<int32_t>(type);
  if (i < 0 || i >= static_cast<int32_t>(kNames.size())) return "none";
  return kNames[static_cast<size_t>(i)];
}

}  // namespace Tillbrook::Game
