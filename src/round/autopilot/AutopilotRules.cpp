/*
 * Decides turns and purchases from an AutopilotTable and a random source, without touching the
 * round itself. ChooseTurn carries its chain and pass state from call to call, while ChooseHelp
 * and PauseAfterDrop depend on their arguments alone.
 */
#include "round/autopilot/AutopilotRules.h"

#include "game/cards/CardEnums.h"
#include "game/table/CardModel.h"
#include "game/table/LongestChain.h"

namespace Tillbrook::Game {

namespace {

ChainChoice ChainOf(const AutopilotTable& table) {
  if (!table.openTop) return {};
  return FindFirstOfLongestChain(*table.openTop, table.candidates, AutopilotRules::MAX_ITERATION_FOR_CHAIN);
}

}  // namespace

int32_t AutopilotRules::ChainLength(const AutopilotTable& table) { return ChainOf(table).length; }

AutopilotRules::Turn AutopilotRules::ChooseTurn(const AutopilotTable& table, Platform::RandomGenerator& random) {
  Turn turn;
  const ChainChoice choice = ChainOf(table);
  turn.chainLength = choice.length;
  // A negative index means no candidate fits; with an empty deck too, the move stays Nothing.
  if (choice.first < 0) {
    if (table.deckHasCards) {
      turn.move = Move::Draw;
      turn.draws = true;
      chain_ = 0;
    }
    return turn;
  }
  // The length is 1 here, so a pass needs at least four cards on the field.
  const bool mayPass = !prevTurnWasMissing_ && choice.length == 1 && missingTurnCounter_ <= MAX_MISSING_TURNS &&
                       table.fieldCards >= 4 * choice.length;
  // A roll of 0.3 passes, 0.7 drops.
  if (mayPass && random.Value() < kPassChance) {
    prevTurnWasMissing_ = true;
    ++missingTurnCounter_;
    turn.move = Move::Pass;
    turn.draws = table.deckHasCards;
    if (turn.draws) chain_ = 0;
    return turn;
  }
  turn.move = Move::Drop;
  turn.card = choice.first;
  ++chain_;
  return turn;
}

AutopilotRules::Help AutopilotRules::ChooseHelp(int32_t chainLength, int32_t fieldCards) {
  // A chain of 3 on 9 cards takes the wild card, as does 2 on 2; 2 on 9 takes the extra cards.
  return chainLength > 2 || chainLength == fieldCards ? Help::WildCard : Help::ExtraCards;
}

float AutopilotRules::PauseAfterDrop(const std::vector<const CardModel*>& opened) {
  for (const CardModel* card : opened)
    if (card && card->cardType == CARD_TYPE::BONUS_CARD)
      return kPausePerBonusCard * static_cast<float>(card->features.hasAdditionalCards);
  return 0.0f;
}

}  // namespace Tillbrook::Game
