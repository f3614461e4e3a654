// The autopilot's turn rule on small tables: the one passed turn of its life (only a one-card
// chain on a field of at least four times as many cards), the first card of the longest chain
// otherwise, the helper it buys when stuck, the cap on its help, and its pause after a bonus card.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/cards/CardEnums.h"
#include "game/table/CardModel.h"
#include "game/table/CardValueModel.h"
#include "platform/engine/Random.h"
#include "round/autopilot/AutopilotRules.h"

namespace Tillbrook::Game {
namespace {

using Move = AutopilotRules::Move;
using Help = AutopilotRules::Help;

std::shared_ptr<CardModel> Valued(int32_t id, int rank) {
  auto m = std::make_shared<CardModel>(id);
  m->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::HEARTS, static_cast<CARD_RANK>(rank)));
  return m;
}

// An open 7 and the free field cards of the given ranks; the field holds `field` cards in all.
struct Table {
  std::shared_ptr<CardModel> open = Valued(100, 7);
  std::vector<std::shared_ptr<CardModel>> cards;
  AutopilotTable view;
  Table(std::vector<int> ranks, int32_t field, bool deck) {
    for (size_t i = 0; i < ranks.size(); ++i) cards.push_back(Valued(static_cast<int32_t>(i + 1), ranks[i]));
    view.openTop = open.get();
    for (const auto& c : cards) view.candidates.push_back(c.get());
    view.fieldCards = field;
    view.deckHasCards = deck;
  }
};

// A generator whose next real is below one half (a pass when one may be passed), or not.
Platform::RandomGenerator Rolling(bool below) {
  for (uint32_t seed = 1;; ++seed) {
    Platform::RandomGenerator probe(seed);
    if ((probe.Value() < AutopilotRules::kPassChance) == below) return Platform::RandomGenerator(seed);
  }
}

TEST(AutopilotRules, ATurnDropsTheFirstCardOfTheLongestChainPassesOnlyALoneCardAndDrawsWhenNothingFits) {
  struct Case {
    const char* what;
    std::vector<int> ranks;
    int32_t field;
    bool deck, rollBelow;
    Move move;
    int32_t card;
    bool draws;
  };
  const Case cases[] = {
      {"a lone card on a field of four: passed, drawing", {8}, 4, true, true, Move::Pass, -1, true},
      {"passed with an empty deck: no draw", {8}, 4, false, true, Move::Pass, -1, false},
      {"a field under four times the chain: played", {8}, 3, true, true, Move::Drop, 0, false},
      {"the roll says play", {8}, 10, true, false, Move::Drop, 0, false},
      {"a chain of two is never passed", {2, 8, 9}, 20, true, true, Move::Drop, 1, false},
      {"a chain longer than seven is cut, the first still first",
       {8, 9, 8, 9, 8, 9, 8, 9, 8},
       30,
       true,
       true,
       Move::Drop,
       0,
       false},
      {"nothing fits: a draw", {2, 11}, 10, true, true, Move::Draw, -1, true},
      {"nothing fits and no deck: nothing", {2, 11}, 10, false, true, Move::Nothing, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table t(c.ranks, c.field, c.deck);
    AutopilotRules rules;
    Platform::RandomGenerator random = Rolling(c.rollBelow);
    const auto turn = rules.ChooseTurn(t.view, random);
    EXPECT_EQ(turn.move, c.move);
    EXPECT_EQ(turn.card, c.card);
    EXPECT_EQ(turn.draws, c.draws);
    EXPECT_EQ(rules.prevTurnWasMissing(), c.move == Move::Pass);
  }
}

TEST(AutopilotRules, OneAutopilotPassesOneTurnInItsLifeAndDrawsTheRollOnlyWhenAPassMayCome) {
  Table lone({8}, 8, true);
  AutopilotRules rules;
  // No roll is drawn for a turn that may not be passed.
  Table pair({8, 9}, 20, true);
  Platform::RandomGenerator random = Rolling(true);
  const auto before = random.GetState();
  EXPECT_EQ(rules.ChooseTurn(pair.view, random).move, Move::Drop);
  const auto after = random.GetState();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(before.s[i], after.s[i]);

  EXPECT_EQ(rules.ChooseTurn(lone.view, random).move, Move::Pass);
  EXPECT_EQ(rules.missingTurnCounter(), 1);
  // Every later lone card is played, whatever the roll, in this round and the next.
  for (int round = 0; round < 2; ++round) {
    rules.StartRound();
    for (int i = 0; i < 20; ++i) {
      Platform::RandomGenerator below = Rolling(true);
      EXPECT_EQ(rules.ChooseTurn(lone.view, below).move, Move::Drop);
    }
  }
  EXPECT_EQ(rules.missingTurnCounter(), 1);
  EXPECT_TRUE(rules.prevTurnWasMissing());
}

TEST(AutopilotRules, TheChainCountsDropsAndADrawClosesIt) {
  AutopilotRules rules;
  Table t({8, 9}, 2, true);
  Platform::RandomGenerator random(3);
  rules.ChooseTurn(t.view, random);
  rules.ChooseTurn(t.view, random);
  EXPECT_EQ(rules.chain(), 2);
  Table none({2}, 5, true);
  EXPECT_EQ(rules.ChooseTurn(none.view, random).move, Move::Draw);
  EXPECT_EQ(rules.chain(), 0);
}

TEST(AutopilotRules, StuckItBuysAWildCardForALongOrWholeFieldChainElseTheExtraCards) {
  struct Case {
    int32_t chain, field;
    Help help;
  };
  for (const Case& c :
       {Case{3, 10, Help::WildCard}, Case{7, 30, Help::WildCard}, Case{2, 2, Help::WildCard}, Case{1, 1, Help::WildCard},
        Case{2, 10, Help::ExtraCards}, Case{1, 4, Help::ExtraCards}, Case{0, 12, Help::ExtraCards}}) {
    EXPECT_EQ(AutopilotRules::ChooseHelp(c.chain, c.field), c.help) << c.chain << " of " << c.field;
  }
  // The chain it measures is the search's, seven cards at most.
  Table t({8, 9, 8, 9, 8, 9, 8, 9}, 8, false);
  EXPECT_EQ(AutopilotRules::ChainLength(t.view), AutopilotRules::MAX_ITERATION_FOR_CHAIN);
}

TEST(AutopilotRules, HelpIsAskedForAtMostTheCapInARoundAndANewRoundStartsTheCountAgain) {
  AutopilotRules rules;
  int32_t asked = 0;
  while (rules.MayAskForHelp() && asked < 100) {
    rules.CountHelpRequest();
    ++asked;
  }
  EXPECT_EQ(asked, AutopilotRules::MAX_HELP_REQUESTS);
  EXPECT_FALSE(rules.MayAskForHelp());
  rules.StartRound();
  EXPECT_TRUE(rules.MayAskForHelp());
  EXPECT_EQ(rules.helpRequests(), 0);
}

TEST(AutopilotRules, ADropThatOpensABonusCardPausesForEachCardItAdds) {
  auto regular = Valued(1, 5);
  auto bonus = std::make_shared<CardModel>(2);
  bonus->cardType = CARD_TYPE::BONUS_CARD;
  bonus->features.hasAdditionalCards = 3;
  auto second = std::make_shared<CardModel>(3);
  second->cardType = CARD_TYPE::BONUS_CARD;
  second->features.hasAdditionalCards = 2;
  EXPECT_FLOAT_EQ(AutopilotRules::PauseAfterDrop({regular.get(), bonus.get(), second.get()}), 3 * 0.8f) << "the first bonus card";
  EXPECT_FLOAT_EQ(AutopilotRules::PauseAfterDrop({regular.get()}), 0.0f);
  EXPECT_FLOAT_EQ(AutopilotRules::PauseAfterDrop({}), 0.0f);
}

}  // namespace
}  // namespace Tillbrook::Game
