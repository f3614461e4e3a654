/*
 * Turns the record of a round, and the player's profile, into the values that analytics events
 * carry. The constructors only read their sources and copy what they need, with plain defaults
 * where a source is absent. The skill-factor event also decides for itself whether it is due, from
 * two counters of the profile.
 */
#include "round/start/LevelStartAnalytics.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "data/UserProfileData.h"
#include "game/balance/GameBalancersName.h"
#include "game/cards/CardEnums.h"
#include "game/mechanics/MechanicUtils.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game::Analytics {

using Corvanta::Analytics::AnalyticsValue;

// A record without a level still gives a full event: price and cardsInHand are 0 and the list of
// mechanics is empty.
LevelStartEvent::LevelStartEvent(const GameSessionModel& model, const std::string& from, bool retry,
                                 const UserProfileData* profile, const std::optional<std::string>& opponentDifficulty)
    : HACustomEvent("levelStart") {
  const LevelModel* level = model.LevelModel.get();
  AddParams("retry", AnalyticsValue(retry));
  AddParams("level", model.globalLevelId);
  AddParams("levelLoop", model.localLevelId);
  AddParams("gameType", static_cast<int32_t>(model.GameType));
  AddParams("price", level && level->prices ? level->prices->PriceOfLevel() : 0);
  AddParams("cardsInHand", level ? static_cast<int32_t>(level->deck.size()) : 0);
  AddParams("baseLuckyIndex", model.baseLuckyIndex);
  AddParams("targetGoldIndex", model.targetGoldIndex);
  AddParams("totalLuckyIndex", model.totalLuckyIndex);
  AddParams("targetCoins", AnalyticsValue(static_cast<int64_t>(model.targetCoins)));
  AddParams("userBonusBuffer", AnalyticsValue(profile ? profile->ExtraCoins() : 0.0));
  AddParams("prediction", AnalyticsValue(std::string(GameBalancersName(model.TypeOfBalancer))));
  AddParams("winStreak", profile ? profile->WinInRowAmount() : 0);
  AddParams("bet", model.bet);
  AddParams("from", AnalyticsValue(from));
  if (model.GameType == GameType::PvP && opponentDifficulty) AddParams("opponent", AnalyticsValue(*opponentDifficulty));

  std::vector<std::string> mechanics;
  if (level) {
    for (const auto& mechanic : level->mechanics)
      if (mechanic) mechanics.emplace_back(MechanicUtils::GetValueName(mechanic->MechanicsType()));
    for (const auto& card : level->cards) {
      if (!card || card->cardType == CARD_TYPE::REGULAR_CARD) continue;
      std::string name(CardTypeName(card->cardType));
      // A card type is named once however many cards have it, and not at all if a mechanic already
      // gave the same name. Regular cards were left out above.
      if (std::find(mechanics.begin(), mechanics.end(), name) == mechanics.end()) mechanics.push_back(std::move(name));
    }
  }
  // Sorted, so that the same set of names gives the same text whatever the order of the cards in
  // the level.
  std::sort(mechanics.begin(), mechanics.end());
  AddParams("mechanics", Corvanta::Analytics::AnalyticsJson::List(mechanics));

  // Three booster parameters are sent whatever was used. With one booster, Booster_1 holds its
  // name and the other two hold "None"; a fourth booster would not be reported.
  for (size_t i = 0; i < 3; ++i)
    AddParams("Booster_" + std::to_string(i + 1),
              AnalyticsValue(i < model.usedBoosters.size() ? model.usedBoosters[i] : std::string("None")));
}

bool SkillFactorEvent::TrySend(const UserProfileData& profile,
                               const std::function<void(const Corvanta::Analytics::HACustomEvent&)>& send) {
  // An exact match, not a minimum: a call made at 49 or 51 played levels sends nothing.
  if (profile.PlayedLevelsAmount() != LEVEL_TRIGGER) return false;
  const float x = static_cast<float>(profile.MissedAvailableTurnsAmount()) / static_cast<float>(LEVEL_TRIGGER);
  // Both ends count as inside. Over 50 levels, 5 missed turns give 0.1 and 19 give 0.38, which
  // both pass; 4 (0.08) and 20 (0.4) do not.
  if (!(MIN_THRESHOLD <= x && x <= MAX_THRESHOLD)) return false;
  Platform::Log::Debug("AN::", "skillFactor " + std::to_string(x));
  if (send) send(SkillFactorEvent());
  return true;
}

GameSessionContext::GameSessionContext(const GameSessionModel* model) {
  if (!model) return;
  cardsInHand = model->CardRemainsOnHands;
  cardsOnField = model->CardRemainsOnField;
  isReplay = model->doesReplay;
  usedHelpers = model->usedHelpers;
}

}  // namespace Tillbrook::Game::Analytics
