#pragma once
// The skeleton every outcome behaviour shares: the terms its rules use (deck and field counts,
// the available cards, plain and one-gap runs, the major run), the value steps (fit, block,
// mark, help), the endings that leave no opened card without a value, and the generator choice.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "game/balance/ChainSearch.h"
#include "game/balance/IPredictedGameBehavior.h"
#include "game/table/BaseCard.h"
#include "game/table/CardStorage.h"

namespace Tillbrook::Game {

class CardStorage;
class PredictedResultGameBalanceManager;
class UnlockedCardManager;

// The cards of an opening still to decide: at first all of them, less each card a rule has
// decided. The table opens a card at nearly every drop, and most openings end without a rule
// reading the list: it is made out of the opening's cards only when a rule first reads it, the
// cards taken from it before then noted in order and taken out as the list is made.
class StillCards {
 public:
  // Every card of `opened`, the opening's own cards, which stay as they are while the opening lasts.
  void Start(std::span<const CardPtr> opened) {
    opened_ = opened;
    taken_.clear();
    made_ = false;
  }
  // Takes the first of the list that is `card`, if any.
  void Remove(const CardPtr& card);
  const CardList& List();
  size_t size() { return List().size(); }
  // No card at all, the opening's list let go.
  void clear() {
    opened_ = {};
    taken_.clear();
    list_.clear();
    made_ = true;
  }

 private:
  std::span<const CardPtr> opened_;
  std::vector<const BaseCard*> taken_;  // the cards taken before the list was made, in order
  CardList list_;                       // the list, once made
  bool made_ = true;
};

class PredictedGameBehaviorBase : public IPredictedGameBehavior {
 public:
  PredictedGameBehaviorBase(PredictedResultGameBalanceManager& balanceManager, std::shared_ptr<CardStorage> cardStorage,
                            std::shared_ptr<UnlockedCardManager> unlockedCardManager);

  std::unique_ptr<IChainGenerator> CreateCainGenerator() override;
  void Prepare(int32_t startFieldCards) override;
  bool IsSuitableCardsMatter() const override;
  // The base's limits and counters; a class with more state of its own copies it too.
  bool CopyStateFrom(const IPredictedGameBehavior& source) override;

  int32_t Limit() const { return LIMIT; }
  int32_t StatNumberCardOnField() const { return statNumberCardOnField; }
  int32_t UnsuitableCardsInRow() const { return unsuitableCardsInRow_; }
  // The generator's settings for the given kind of generator.
  virtual ChainGeneratorConfig ChainConfig(bool weighted) const = 0;

 protected:
  // The member's own settings of Prepare (random limits).
  virtual void PrepareLimits() {}
  // Whether the behaviour always plans with the plain generator, whatever the cohort.
  virtual bool AlwaysPlainGenerator() const { return false; }
  // max(base, the level's raised limit).
  int32_t LimitFor(int32_t base) const;

  // ---- terms, evaluated when asked ----
  // Inline: the rules ask them several times for every card they open or draw.
  int32_t Deck() const { return cardStorage_ ? cardStorage_->CountCards(TypesOfCardPlaces::DECK) : 0; }
  int32_t Field() const { return cardStorage_ ? cardStorage_->CountCards(TypesOfCardPlaces::FIELD) : 0; }
  CardList Available() const;
  // The same cards in a list this behaviour keeps, valid until the next call.
  const CardList& AvailableNow() const;
  int32_t AvailableCount() const;  // Available().size()
  bool HasNeighbours(const CardPtr& card) const;
  bool HasHandNeighbours() const;
  // The major run of the plain chains of the available cards (GameBalanceManager::MajorChain):
  // the first multirank-headed run, else the first of them or the last (the longest).
  CardList MajorFromFirst() const;
  CardList MajorFromLast() const;
  // The length of the major run of the one-gap chains of the available cards.
  size_t GapChainLength() const;
  // The longest answers of ChainLengthFrom (the searches' depth limit) and of GapChainLength (the
  // top card and the run): a rule that asks whether one covers the whole field need not search
  // when the field is larger.
  static constexpr int32_t kLongestRun = kMaxIterationForChain;
  static constexpr int32_t kLongestGapRun = kMaxIterationForChain + 1;
  // Whether HowManyChains(15) answers more than `floor`, counted only when the count's bounds
  // (ChainCountBounds) do not tell: at most a run a field card and 16 runs, at least a run every
  // 8 available cards. `gapRead`: the last GapChainLength(int) read the available cards already.
  bool ChainsExceed(int32_t floor, bool gapRead) const;
  bool DeckHasWildCard() const;
  // Inline: every card an opening or a draw decides is asked it at least once.
  static bool HasValue(const CardPtr& card) { return card && card->Model() && card->Model()->HasValue(); }
  static void Remove(StillCards& still, const CardPtr& card) { still.Remove(card); }

  // ---- value steps ----
  // A value that fits `other` (strictly), shown on the card.
  void Fit(const CardPtr& card, const CardPtr& other);
  // A value that fits no available card and not the open-deck card.
  void Block(const CardPtr& card, bool strict);
  void Mark(const CardPtr& card);
  bool Marked(const CardPtr& card) const;
  // Fit, mark, and the count of useless draws starts again.
  void Help(const CardPtr& card, const CardPtr& other);
  // Fills or extends the best one-gap run with the card; true when the card then has a value (a
  // card the search could not deal is left to the ending, so that it never stays valueless).
  bool FillGap(const CardPtr& card, StillCards& still, bool strictlyByHand, bool strictlyFindCard);
  void SetRandomValue(const CardPtr& card);

  // ---- endings ----
  void DeckEnding(const CardPtr& target, bool strict);
  // Inline up to the value test: nearly every card an opening reaches has a value by its ending.
  void FieldEnding(const CardPtr& card, bool strict) {
    if (!HasValue(card)) BlockAndMark(card, strict);
  }

  // Block, then Mark: the ending of a card left without a value.
  void BlockAndMark(const CardPtr& card, bool strict);

  // The cards of an opening still to decide, at first all of them: one list kept from opening to
  // opening, as the table opens cards at nearly every drop.
  StillCards& StillToDecide(std::span<const CardPtr> opened) {
    still_.Start(opened);
    return still_;
  }

  int32_t LIMIT = 5;
  int32_t statNumberCardOnField = 0;
  int32_t unsuitableCardsInRow_ = 0;
  PredictedResultGameBalanceManager& balanceManager_;
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<UnlockedCardManager> unlockedCardManager_;

 private:
  StillCards still_;
  mutable CardList available_;
};

}  // namespace Tillbrook::Game
