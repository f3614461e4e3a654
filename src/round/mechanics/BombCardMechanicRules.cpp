/*
 * Runs the countdown of bomb cards through a round. Init loads the counters and sorts the bombs.
 * ProcessAction then handles each logged step in a fixed order: it takes a dropped bomb out of
 * play, lets TryChangeCards offer help using the counters from before the tick, and only then
 * counts down. A counter that reaches 0 locks touch and leaves the explosion to
 * OnNotifierOfAnimationComplete, which waits on the card queue. CheckUndoTrigger mirrors the same
 * filters backwards, so a change to one of the two paths needs the same change in the other.
 */
#include "round/mechanics/BombCardMechanicRules.h"

#include <algorithm>
#include <string>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/RoutineManager.h"
#include "data/GameResult.h"
#include "game/balance/GameBalanceManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/cards/CardEnums.h"
#include "game/mechanics/BombCardMechanic.h"
#include "game/mechanics/MagnetCardMechanic.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicClasses.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/GameRules.h"
#include "game/table/GameSessionModel.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "round/mechanics/BombDealSupport.h"
#include "round/mechanics/MechanicCardQueries.h"
#include "round/mechanics/MechanicEvents.h"
#include "round/mechanics/RoundRulesRegistration.h"

namespace Tillbrook::Game {

namespace {

constexpr const char* kArea = "BOMB SUPPORT:";

// True when the acting card is listed among the cards that lock the bomb, meaning this very step
// uncovered it. Both the countdown and the undo skip such a bomb, which keeps the two symmetrical.
bool Covers(const CardModel& bomb, const CardPtr& acting) {
  return acting && acting->Model() &&
         std::find(bomb.lockedBy.begin(), bomb.lockedBy.end(), acting->Model()->id) != bomb.lockedBy.end();
}

using MechanicCardQueries::NothingCovers;
using MechanicCardQueries::OpenedBy;

bool OnField(const CardStorage& storage, int32_t id) { return storage.HasCardID(id, TypesOfCardPlaces::FIELD); }

// Used for log lines only; a model without a value prints the names of a default value instead of
// dereferencing null.
std::string ValueText(const CardModel& m) {
  const CardValueModel none;
  const CardValueModel& v = m.cardValue ? *m.cardValue : none;
  return std::string(RankName(v.rank)) + " " + std::string(SuitName(v.suit));
}

}  // namespace

const std::vector<std::string>& BombCardMechanicRules::ActionsOfEndingGame() {
  static const std::vector<std::string> types{CardActionTypes::DROP_CARD_FROM_FIELD, CardActionTypes::DROP_BONUS_CARD_FROM_FIELD,
                                              CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK,
                                              MechanicActionTypes::DROP_SECOND_MAGNET_CARD};
  return types;
}

bool BombCardMechanicRules::HasAction(const std::vector<std::string>& types) {
  const auto& ending = ActionsOfEndingGame();
  return std::any_of(types.begin(), types.end(),
                     [&ending](const std::string& t) { return std::find(ending.begin(), ending.end(), t) != ending.end(); });
}

// Null when no storage is bound or the id belongs to a card of another kind, so callers check the
// result before using it.
std::shared_ptr<BombCard> BombCardMechanicRules::Bomb(int32_t id) const {
  if (!context_.cardStorage) return nullptr;
  return std::dynamic_pointer_cast<BombCard>(context_.cardStorage->GetCardByCardID(id));
}

int32_t BombCardMechanicRules::CounterOf(int32_t cardId) const {
  const auto it = operableCounters_.find(cardId);
  return it == operableCounters_.end() ? -1 : it->second;
}

// Looks the id up with find, so asking about an unknown card leaves no entry behind.
int32_t BombCardMechanicRules::SuitableCount(int32_t cardId) const {
  const auto it = suitableCards_.find(cardId);
  return it == suitableCards_.end() ? 0 : it->second;
}

// The chance grows with the ticks already taken, not with those left: a bomb that started at 5 and
// stands at 3 has taken 2, which gives 0.2. A card without a start counter is treated as having
// taken 0.
float BombCardMechanicRules::ChanceOf(const CardPtr& bomb) const {
  if (!bomb || !bomb->Model()) return 0;
  const int32_t id = bomb->Model()->id;
  return BombDealSupport::ChanceByTicks(maxCounters_.count(id) ? maxCounters_.at(id) - CounterOf(id) : 0);
}

// Adds a minor action to the action manager, so the step becomes part of the round's action
// stream; it writes no text.
void BombCardMechanicRules::Log(const std::string& type, const CardPtr& card) {
  if (context_.actionManager) context_.actionManager->AddAction(std::make_shared<CardAction>(card, type, Priority::MINOR));
}

// Expects originCards and originCounters to be parallel lists. An id that resolves to no bomb is
// linked but gets no counter, so the rest of the rules never consider it.
void BombCardMechanicRules::Init(const MechanicsRoundContext& context) {
  context_ = context;
  bound_ = true;
  operableCards_.clear();
  for (size_t i = 0; i < originCards.size(); ++i) {
    const int32_t id = originCards[i];
    // A bomb without a counter of its own cannot count down: it is left out, as the level check
    // refuses such a level before it is played.
    if (i >= originCounters.size()) {
      Platform::Log::Error("BombCardMechanic:", "bomb " + std::to_string(id) + " has no counter; it is left out of the round");
      continue;
    }
    LinkMechanicItem(id);
    auto bomb = Bomb(id);
    if (!bomb || !bomb->Model()) continue;
    if (NothingCovers(*bomb->Model())) MechanicEvents::SendActivated(kAnalyticsName, GetMechanicItemId(id), std::nullopt, false);
    maxCounters_[id] = originCounters[i];
    operableCounters_[id] = originCounters[i];
    bomb->ChangeValue(originCounters[i]);
    operableCards_.push_back(id);
  }
  // The most urgent bomb comes first, which matters because TryChangeCards may stop after helping
  // one. The stable sort keeps the level's order between equal counters.
  std::stable_sort(operableCards_.begin(), operableCards_.end(),
                   [this](int32_t a, int32_t b) { return CounterOf(a) < CounterOf(b); });
}

// Reacts to drops, draws and the end of preparation. Other accepted action types still reach
// TryChangeCards but tick nothing.
void BombCardMechanicRules::ProcessAction(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base || !CheckActionType(base->type)) return;
  auto* action = dynamic_cast<CardAction*>(base.get());
  if (!action || !context_.cardStorage) return;
  const std::string& type = action->type;
  const CardPtr acting = action->GetFirstCard();
  const bool drop = type == CardActionTypes::DROP_CARD_FROM_FIELD;
  const bool draw = type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK;

  if (type == CardActionTypes::PREPARING_IS_COMPLETED)
    for (const auto& card : context_.cardStorage->CopyCards(TypesOfCardPlaces::FIELD))
      if (card && card->Model() && NothingCovers(*card->Model()) && card->Model()->cardType == CARD_TYPE::BOMB_CARD)
        Log(MechanicActionTypes::BOMB_CARD_OPEN_ON_FIELD, card);

  if (drop && acting && acting->Model()) {
    // Played or taken off by a booster or an event: either way it is out of play.
    const int32_t id = acting->Model()->id;
    // This comes before the regular-drop check below, so a bomb removed by a booster also leaves
    // the list, although such a removal ticks no other bomb. It also means that a bomb never ticks
    // on its own drop.
    operableCards_.erase(std::remove(operableCards_.begin(), operableCards_.end(), id), operableCards_.end());
  }
  if ((drop || draw) && !CardAction::IsRegularCardDrop(*action)) return;

  if (drop) {
    if (auto bomb = std::dynamic_pointer_cast<BombCard>(acting)) {
      bomb->HideDecor();
      MechanicEvents::SendCompleted(kAnalyticsName, GetMechanicItemId(bomb->Model()->id));
    }
    for (const auto& card : OpenedBy(*action))
      if (std::dynamic_pointer_cast<BombCard>(card)) {
        Log(MechanicActionTypes::BOMB_CARD_OPEN_ON_FIELD, card);
        MechanicEvents::SendActivated(kAnalyticsName, GetMechanicItemId(card->Model()->id), std::nullopt, false);
      }
  }

  // Must run before the countdown: the thresholds in TryChangeCards are written for the counter as
  // it stood before this step.
  TryChangeCards(*action);

  if (!drop && !draw) return;
  const CardPtr top = context_.openDeckManager ? context_.openDeckManager->GetLastOpenedCard() : nullptr;
  // The loop walks a copy, so a change to operableCards_ during the calls below cannot invalidate
  // the iteration.
  const std::vector<int32_t> ids = operableCards_;
  for (int32_t id : ids) {
    auto bomb = Bomb(id);
    if (!bomb || !bomb->Model() || !bomb->IsOpen() || Covers(*bomb->Model(), acting)) continue;
    int32_t& counter = operableCounters_[id];
    --counter;
    bomb->ChangeValue(counter);
    // One tick is left and the card on the open deck does not accept the bomb, so the last-chance
    // action is logged.
    if (counter == 1 && top && top->Model() && !GameRules::AreNeighbors(*bomb->Model(), *top->Model()))
      Log(MechanicActionTypes::BOMB_CARD_DEFUSE_LAST_CHANCE, bomb);
    if (counter <= 0) {
      // Locked under the bomb's own name, so that no other no-owner release frees the player
      // while the bomb waits to explode.
      if (auto* lock = context_.sceneLockManager.get()) lock->LockTouch(this);
      // Subscribing comes first and the direct check second. If the queue is already idle the bomb
      // explodes at once; if it is busy, the handler stays and repeats the check when the queue
      // reports completion.
      Subscribe();
      OnNotifierOfAnimationComplete();
    }
  }
}

// Drops an earlier handler first, so two bombs reaching 0 still leave a single subscription.
void BombCardMechanicRules::Subscribe() {
  Unsubscribe();
  if (context_.cardQueue.subscribeCompleted)
    completedHandler_ = context_.cardQueue.subscribeCompleted([this] { OnNotifierOfAnimationComplete(); });
}

// A handler id of 0 means no subscription, so this may be called at any time and more than once.
void BombCardMechanicRules::Unsubscribe() {
  if (completedHandler_ && context_.cardQueue.unsubscribeCompleted) context_.cardQueue.unsubscribeCompleted(completedHandler_);
  completedHandler_ = 0;
}

// Looks at the counters afresh on each call, so a bomb that undo has lifted above 0 in the
// meantime is passed over. A bomb already exploding is not started a second time.
void BombCardMechanicRules::OnNotifierOfAnimationComplete() {
  if (!bound_) return;
  const std::vector<int32_t> ids = operableCards_;
  for (int32_t id : ids) {
    if (CounterOf(id) > 0) continue;
    auto bomb = Bomb(id);
    if (!bomb || bomb->Exploding()) continue;
    // Returning here keeps the subscription alive, so the next completion tries again.
    if (context_.cardQueue.isBusy && context_.cardQueue.isBusy(ActionsOfEndingGame())) return;
    Unsubscribe();
    bomb->Explode([this](BombCard& exploded) { OnBombExploded(exploded); }, context_.routineManager);
  }
}

// Several bombs may finish exploding in one round; the flag lets only the first one log the
// detonation.
void BombCardMechanicRules::OnBombExploded(BombCard& bomb) {
  if (!bound_ || isExploded_) return;
  isExploded_ = true;
  Log(MechanicActionTypes::BOMB_HAS_DETONATED, std::static_pointer_cast<BaseCard>(bomb.shared_from_this()));
}

// Tries to give a bomb in danger a way to be played. On a draw it works through the card on the
// open deck; on a drop it looks for a run of field cards leading to the bomb. Cards opened by the
// drop are blanked first so that they can take any value in that run, and whatever stays blank
// gets its dealt value back before the method ends.
void BombCardMechanicRules::TryChangeCards(CardAction& action) {
  if (!context_.cardStorage) return;
  const std::string& type = action.type;
  const bool drop = type == CardActionTypes::DROP_CARD_FROM_FIELD;
  const bool draw = type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK;

  // The cards this drop opened count as not dealt while a run to a bomb is looked for.
  CardList openedNow;
  // Holds the dealt values of the blanked cards, keyed by card, for restore below.
  std::map<const BaseCard*, CardValuePtr> entry;
  if (drop) {
    openedNow = OpenedBy(action);
    for (const auto& card : openedNow) {
      entry[card.get()] = card->Model()->cardValue;
      card->Model()->SetCardValue(std::make_shared<CardValueModel>());
    }
  }
  // Writes only to a card that still has no value, so a value given for a run survives, and
  // calling it twice on a card does no harm.
  auto restore = [&entry](const CardPtr& card) {
    const auto it = entry.find(card.get());
    if (it != entry.end() && card->Model() && !card->Model()->HasValue()) card->SetCardValue(it->second);
  };

  const bool defeat = context_.gameSessionModel && GameResult::IsNegativePrediction(context_.gameSessionModel->TypeOfBalancer);
  const std::vector<int32_t> ids = operableCards_;
  for (int32_t id : ids) {
    auto bomb = Bomb(id);
    if (!bomb || !bomb->Model()) continue;
    CardModel& bm = *bomb->Model();
    if (!bm.features.lockedByFeatures.empty() || !NothingCovers(bm) || !OnField(*context_.cardStorage, id)) continue;
    // A bomb that has had its chance once is not considered again in this round.
    if (suitableCards_[id] > 0) continue;

    // The value 0 marks the chance as not yet drawn, and the range starts at 0.1, so the draw
    // happens once per round. Of the span from 0.1 to 1.1, the part up to 0.85 is 0.75 wide, hence
    // the 75%. A result above 0.85 turns help off for every bomb from then on; until a draw, the 0
    // passes the test below and help stays possible.
    if (defeat && changeToFitLastBombCardChance_ == 0) {
      int32_t atZero = 0;
      for (const auto& [bombId, counter] : operableCounters_)
        if (counter == 0) ++atZero;
      if (operableCards_.size() == 1 || atZero == 1) {
        changeToFitLastBombCardChance_ = Platform::Random::Range(0.1f, 1.1f);
        if (changeToFitLastBombCardChance_ <= DEFEAT_GAME_SUPPORT)
          Platform::Log::Info(kArea, " Help, because there is the last bomb in defeat game (chance 75%)");
      }
    }

    const int32_t counter = CounterOf(id);
    bool help = false;
    if (changeToFitLastBombCardChance_ <= DEFEAT_GAME_SUPPORT) {
      if (counter == 2) {
        help = true;
        Platform::Log::Info(kArea, " Help, because the is the last bomb tick");
      } else if (counter >= 3 && Platform::Random::Range(0.0f, 1.0f) < ChanceOf(bomb)) {
        help = true;
        Platform::Log::Info(kArea, " Help, because the is the 50% of chance to help");
      }
    }

    const CardPtr top = context_.openDeckManager ? context_.openDeckManager->GetLastOpenedCard() : nullptr;
    if (!top || !top->Model()) continue;
    const bool fits = GameRules::AreNeighbors(bm, *top->Model());
    // Without help nothing is altered, but a card that happens to fit counts as the bomb's chance
    // and ends the search for this step.
    if (!help) {
      if (fits) {
        Platform::Log::Info(kArea, " Bomb card " + ValueText(bm) + " got chance to be dropped by suitable card in hand.");
        ++suitableCards_[id];
        break;
      }
      continue;
    }
    // The bomb can already be played on the open card, so no value needs changing and no chance is
    // counted.
    if (fits) continue;
    if (draw) {
      if (context_.gameBalanceManager) context_.gameBalanceManager->SetValueByNeighbor(top, bomb);
      Platform::Log::Info(kArea, " Bomb card " + ValueText(bm) + " got chance to be dropped by changed card in hand.");
      ++suitableCards_[id];
      break;
    }
    if (!drop) continue;
    CardList candidates;
    if (context_.unlockedCardManager) candidates = context_.unlockedCardManager->GetAvailableOpenedCard();
    candidates.insert(candidates.end(), openedNow.begin(), openedNow.end());
    // Runs are built from regular cards only; the bomb itself is the one exception, as the target.
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&bomb](const CardPtr& c) {
                                      return !c || !c->Model() || (c->Model()->cardType != CARD_TYPE::REGULAR_CARD && c != bomb);
                                    }),
                     candidates.end());
    // The limit of 7 caps the run at seven cards, the bomb included. The result is empty when no
    // run reaches the bomb.
    CardList chain = BombDealSupport::FindChain(top, candidates, bomb, 7);
    const auto at = std::find(chain.begin(), chain.end(), bomb);
    if (chain.empty() || at == chain.end() || static_cast<int32_t>(at - chain.begin()) >= counter) continue;
    // The open card goes in front because the run starts from it. It is no move of its own, which
    // is why the log line subtracts 1.
    chain.insert(chain.begin(), top);
    CardList changed;
    if (context_.gameBalanceManager) changed = context_.gameBalanceManager->InsertMissingValueOnly(chain);
    Platform::Log::Info(kArea, " Bomb card " + ValueText(bm) + " got chance to be dropped by changed card on filed in " +
                                   std::to_string(chain.size() - 1) + " moves.");
    ++suitableCards_[id];
    if (!changed.empty()) {
      // Cards that received a value for this run are settled. The others get their dealt values
      // back now, so the search for the next bomb sees them as they really are.
      openedNow.erase(
          std::remove_if(openedNow.begin(), openedNow.end(),
                         [&changed](const CardPtr& c) { return std::find(changed.begin(), changed.end(), c) != changed.end(); }),
          openedNow.end());
      for (const auto& card : openedNow) restore(card);
    }
  }
  // Every opened card no run has used keeps the value the deal gave it.
  for (const auto& card : openedNow) restore(card);
}

// Takes back what ProcessAction did for a drop or a draw, using the same conditions to pick the
// bombs.
void BombCardMechanicRules::CheckUndoTrigger(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base || !CheckActionType(base->type)) return;
  auto* action = dynamic_cast<CardAction*>(base.get());
  if (!action) return;
  const std::string& type = action->type;
  const bool drop = type == CardActionTypes::DROP_CARD_FROM_FIELD;
  const bool draw = type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK;
  if (!drop && !draw) return;
  const CardPtr acting = action->GetFirstCard();
  if (CardAction::IsRegularCardDrop(*action)) {
    // The other bombs count up before a played bomb rejoins the list. Since a bomb does not tick
    // on its own drop, one played at 3 must come back at 3 and not at 4.
    for (int32_t id : operableCards_) {
      auto bomb = Bomb(id);
      if (!bomb || !bomb->Model() || !bomb->IsOpen() || Covers(*bomb->Model(), acting)) continue;
      int32_t& counter = operableCounters_[id];
      // Capped at the start value: with a start of 5, a counter of 4 becomes 5 and a counter of 5
      // stays there.
      counter = std::min(counter + 1, maxCounters_[id]);
      bomb->ChangeValue(counter);
    }
  }
  if (drop && acting && acting->Model()) {
    const int32_t id = acting->Model()->id;
    // Only a card with a start counter belongs to this mechanic, and the search of the list
    // prevents a double entry. The bomb rejoins at the end, so it is considered last whatever its
    // counter.
    if (maxCounters_.count(id) && std::find(operableCards_.begin(), operableCards_.end(), id) == operableCards_.end()) {
      operableCards_.push_back(id);
      MechanicEvents::SendActivated(kAnalyticsName, GetMechanicItemId(id), std::nullopt, true);
    }
    if (auto bomb = std::dynamic_pointer_cast<BombCard>(acting)) bomb->ShowDecor();
  }
}

// Unbind comes after the first two steps because both still need the context: one for the queue,
// the other for the storage that finds the bombs.
void BombCardMechanicRules::Destroy() {
  Unsubscribe();
  // An explosion still playing must not call back into rules that are gone.
  for (int32_t id : originCards)
    if (auto bomb = bound_ ? Bomb(id) : nullptr) bomb->CancelExplosion();
  Unbind(bound_, context_);
  BombCardMechanicModel::Destroy();
}

namespace {
// A static object, so the rules are registered for the bomb mechanic when the program's static
// objects are set up.
const RoundRulesRegistration<BombCardMechanicRules> kBombCardMechanicRulesRules(Mechanics::BOMB_CARD);
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(BombCardMechanicRules)
