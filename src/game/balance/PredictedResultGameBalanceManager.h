#pragma once
// The deal of a round with a predicted outcome. It plans the round at once: the deck cards from
// the top down and the field cards that will open get values such that after each drawn card the
// player can play a run of field cards of a planned length, and the cards the plan does not reach
// are left to an outcome behaviour that decides each of them as it opens, steering the end of the
// round to the predicted number of cards left. Mistakes (a draw while a field card fitted, in the
// test groups), added extra cards and the variants' own moments change the behaviour.
//
// Built in two steps: the constructor, then Init(), which makes the first behaviour through the
// most derived class's PrepareGameBehavior. Create<T>(...) does both; an operation called before
// Init() runs it first.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/BaseAction.h"
#include "data/GameBalancers.h"
#include "game/balance/GameBalanceManager.h"
#include "game/balance/IChainGenerator.h"
#include "game/balance/IPredictedGameBehavior.h"
#include "game/balance/PredictedDealServices.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class AddCardsConfig;
class AddCardsConfigsContainer;
class IUndoManager;

class PredictedResultGameBalanceManager : public GameBalanceManager {
 public:
  static constexpr const char* kMoreTruthfulBalance = "more_truthful_balance";
  static constexpr const char* kNewChainGenerator = "new_chain_generator";

  // `addCardsConfigContainer` may be none: two records of defaults are used. `undoManager` may be
  // none: undo then never reaches the mistake counters.
  PredictedResultGameBalanceManager(std::shared_ptr<CardStorage> cardStorage,
                                    std::shared_ptr<UnlockedCardManager> unlockedCardManager,
                                    std::shared_ptr<OpenDeckManager> openDeckManager, std::shared_ptr<IUndoManager> undoManager,
                                    std::shared_ptr<GameSessionModel> gameSessionModel,
                                    std::shared_ptr<AddCardsConfigsContainer> addCardsConfigContainer,
                                    PredictedDealServices services = {});
  ~PredictedResultGameBalanceManager() override;

  // The second step of construction: the first behaviour, the undo subscription, the generator.
  void Init();
  bool IsInitialized() const { return initialized_; }

  template <class T, class... Args>
  static std::shared_ptr<T> Create(Args&&... args) {
    auto deal = std::make_shared<T>(std::forward<Args>(args)...);
    deal->Init();
    return deal;
  }

  // ---- the round's calls ----
  void Destroy() override;
  // Also the plan, the behaviour (a copy of its own over this deal), the chain generator and
  // every counter.
  bool CopyStateFrom(const GameBalanceManager& source, TableCopyMap& map) override;
  // Mistake detection on a tap of the deck's top card (test groups only).
  void DetectCardActions(const CardPtr& baseCard) override;
  void AddCards(bool isAdsBonus) override;
  void PrepareCards(bool keepValues) override;
  void OpenCardInOpenDeck(const CardPtr& targetCard) override;
  void OpenCardsOnField(std::span<const CardPtr> targetCards) override;
  void OpenCardsOnField(const CardPtr& targetCard) override;
  virtual void PrepareGameBehavior();
  virtual void OnUndoAction(const BaseAction::ActionPtr& action);
  virtual bool ChangeByMistake();
  // The deck cards the plan fills, bottom first (the last is the top).
  CardList GetDeck() const;

  // A new behaviour for the outcome, bound to this deal.
  std::unique_ptr<IPredictedGameBehavior> CreatePredictedGameBehavior(GameBalancers typeOfBalancer);
  // The plan; keepValues: a re-plan during play, where open cards keep the values shown.
  void DoPrepareCards(bool keepValues);
  bool WasCardForceChanged(const CardPtr& card) const;
  void SaveCardAsForceChanged(const CardPtr& card);
  // Forgets which cards were decided, as a new plan does; for tools that replay one decision.
  void ForgetForceChangedCards() { listOfChangedCards_.clear(); }
  bool IsExtraCardsAdded() const { return addCardsCounter_ > 0; }
  // The box rule of added cards.
  void SetNewBalancer(bool isAdsBonus, int32_t id, const std::vector<GameBalancers>& balancers,
                      const AddCardsConfig& addCardsConfig);

  int32_t GetCohort(std::string_view testName) const;
  // The number of cards in the level layout.
  int32_t StartFieldCards() const;

  // ---- state, for the behaviours, tests and tools ----
  IPredictedGameBehavior* gameBehavior() const { return gameBehavior_.get(); }
  // The current behaviour's outcome (None before Init).
  GameBalancers PredictionType() const;
  IChainGenerator* chainGeneratorOf() const { return chainGenerator.get(); }
  const std::shared_ptr<CardStorage>& cardStorage() const { return cardStorage_; }
  const std::shared_ptr<UnlockedCardManager>& unlockedCardManager() const { return unlockedCardManager_; }
  const std::shared_ptr<OpenDeckManager>& openDeckManager() const { return openDeckManager_; }
  const std::shared_ptr<GameSessionModel>& gameSessionModel() const { return gameSessionModel_; }
  int32_t MistakesCounter() const { return mistakesCounter; }
  int32_t TakeCardCounter() const { return takeCardCounter; }
  int32_t AddCardsCounter() const { return addCardsCounter_; }
  const std::vector<int32_t>& MistakeStack() const { return mistakeStack; }
  const std::vector<GameBalancers>& MistakeBalancerQueue() const { return mistakeBalancerQueue; }
  // Plans made so far in the round, and the run lengths of the last one.
  int32_t PlanCount() const { return planCount_; }
  const std::vector<int32_t>& LastPlan() const { return lastPlan_; }
  const UnsuitableRanks& UnsuitableCardList() const { return unsuitableCardList_; }
  const CardList& ListOfChangedCards() const { return listOfChangedCards_.List(); }

 protected:
  // Makes the outcome's behaviour current; no new generator, no plan.
  void BecomeBehavior(GameBalancers typeOfBalancer);
  void BecomeBehavior(std::unique_ptr<IPredictedGameBehavior> behavior);
  // A new chain generator from the current behaviour.
  void RenewChainGenerator();
  void PrepareBehavior();
  // The defeat one step milder: 3-or-more and 5-or-more go to 1-or-2 (1 on a field of fewer than
  // 3 cards), 1-or-2 goes to 1; anything else stays.
  static GameBalancers StepDownDefeat(GameBalancers current, int32_t field);
  bool InTestGroup() const { return GetCohort(kMoreTruthfulBalance) >= 2; }
  void EnsureInit();
  static void LogLine(const std::string& text);
  // How many of the deck's `cards`, from the top, the plan fills: all of them, unless a variant
  // keeps some for later.
  virtual size_t PlannedDeckCards(size_t cards) const { return cards; }

  std::unique_ptr<IPredictedGameBehavior> gameBehavior_;
  std::unique_ptr<IChainGenerator> chainGenerator;
  int32_t cardInDeckCounter = 0;
  int32_t addCardsCounter_ = 0;
  std::shared_ptr<AddCardsConfigsContainer> addCardsConfigContainer_;
  std::shared_ptr<IUndoManager> undoManager;
  int32_t mistakesCounter = -1;
  int32_t takeCardCounter = 0;
  std::vector<int32_t> mistakeStack;
  std::vector<GameBalancers> mistakeBalancerQueue;
  PredictedDealServices services_;

 private:
  // The ids of the cards a plan counts as gone: it asks of every card it frees whether all its
  // locks are among them, so membership is a look-up by id.
  class DroppedIds {
   public:
    // Marks for every id up to `last` made at once (the registry's highest id): the plan's ids are
    // then marked and asked in place, each through one unsigned comparison.
    explicit DroppedIds(int32_t last) {
      if (last >= 0) marked_.assign(static_cast<size_t>(std::min(last, kDirect - 1)) + 1, 0);
    }
    // Inline: the plan asks this for every lock of every card it frees.
    void Add(int32_t id) {
      const auto at = static_cast<uint32_t>(id);
      if (at < marked_.size())
        marked_[at] = 1;
      else
        AddBeyond(id);
    }
    bool Contains(int32_t id) const {
      const auto at = static_cast<uint32_t>(id);
      if (at < marked_.size()) return marked_[at];
      return ContainsBeyond(id);
    }
    bool ContainsAll(const std::vector<int32_t>& ids) const {
      for (int32_t id : ids)
        if (!Contains(id)) return false;
      return true;
    }

   private:
    static constexpr int32_t kDirect = 1 << 16;  // ids below this are marked in place
    void AddBeyond(int32_t id);                  // an id past the marks so far
    bool ContainsBeyond(int32_t id) const;
    std::vector<uint8_t> marked_;
    std::vector<int32_t> others_;
  };
  // A field card the plan may put next into a run, with the place of its list of ranks it may not
  // take (UnsuitableRanks::PlaceOf) once it has one: the plan reads the list of every card it
  // leaves out at the end of every run, and of its candidates at every step. While the card is
  // left out, the runs' ends from `from` on are its list's still to be written.
  struct PlanCandidate {
    static constexpr uint32_t kNoRanks = static_cast<uint32_t>(-1);
    static constexpr int32_t kNotOpen = -1;
    CardModel* model = nullptr;
    uint32_t ranks = kNoRanks;
    int32_t from = kNotOpen;
  };
  void AddFreedCards(const CardModel& target, const DroppedIds& dropped, std::vector<PlanCandidate>& candidates) const;
  void AddLockedOpenedCards(const DroppedIds& dropped, std::vector<PlanCandidate>& candidates) const;
  // GetDeck's cards in the registry's own pile, which the plan walks in place: it moves no card.
  std::span<const CardPtr> PlannedDeck() const;
  // DetectCardActions for a tap that may be a draw. Out of line, so that the other taps, nearly
  // every tap of a round, leave DetectCardActions without setting up the judgement's frame.
  [[gnu::noinline]] void JudgeDraw(const CardPtr& baseCard);

  Platform::Subscription undoSubscription_;
  bool initialized_ = false;
  bool initializing_ = false;
  int32_t planCount_ = 0;
  std::vector<int32_t> lastPlan_;
};

}  // namespace Tillbrook::Game
