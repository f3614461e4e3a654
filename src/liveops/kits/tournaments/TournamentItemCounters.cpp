/*
 * Runs the countdowns on a tournament's item cards and posts the two tips that go with them. A
 * counted move or second leads to DecrementCounters, which lowers the counts and writes them to
 * the cards. For counts of moves, moves_ remembers which cards a move lowered, so that its undo
 * restores just those. A posted tip raises waitingForExternalHint_, which halts the seconds until
 * the tip's end callback lowers it. CountableItemsGameManager passes the round's actions, undos
 * and seconds on to its items manager.
 */
#include "liveops/kits/tournaments/TournamentItemCounters.h"

#include <algorithm>
#include <iterator>

#include "core/ActionManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/GameRules.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

ItemCounters::ItemCounters(ItemCounterRules rules, std::function<std::shared_ptr<CardStorage>()> storage,
                           std::function<int32_t(const CardModel*)> amountOf)
    : rules_(std::move(rules)), storage_(std::move(storage)), amountOf_(std::move(amountOf)) {
  // A negative start value becomes 0, for which Add gives no counter.
  rules_.maxCounter = std::max(0, rules_.maxCounter);
}

bool ItemCounters::IsMove(const std::string& type) {
  return type == CardActionTypes::DROP_CARD_FROM_FIELD || type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK;
}

// Forgets what belongs to the placed cards, raw card pointers included. ended_ and the tip flags
// stay, so a Reset does not set the seconds going again after the level's end.
void ItemCounters::Reset() {
  counters_.clear();
  lockedByFeatureCards_.clear();
  moves_.clear();
  collectedBy_.clear();
  collectedCardCount_ = 0;
}

// Keeps a raw pointer, so the card must live until Reset. Add a card once: a second entry would
// count down as well, while CounterOf reads the first.
void ItemCounters::Add(BaseCard& card) {
  if (rules_.maxCounter < 1) return;
  counters_.push_back({&card, rules_.maxCounter});
  card.extraFeature().SetItemCounter(rules_.maxCounter);
}

std::optional<int32_t> ItemCounters::CounterOf(const CardModel* model) const {
  for (const Counter& c : counters_)
    if (c.card->Model().get() == model) return c.left;
  return std::nullopt;
}

// No counter and a counter at 0 differ: a card worth 3 pays 3 without a counter or with 1 left,
// and 0 once its count is 0.
int32_t ItemCounters::Collectable(const CardModel* model) const {
  const std::optional<int32_t> left = CounterOf(model);
  if (left && *left < 1) return 0;
  return amountOf_ ? amountOf_(model) : 0;
}

bool ItemCounters::IsFree(const BaseCard& card) {
  const auto& model = card.Model();
  return model && card.IsOpen() && model->Unlocked() && model->features.lockedByFeatures.empty();
}

bool ItemCounters::OnField(const BaseCard& card) const {
  const auto storage = storage_ ? storage_() : nullptr;
  if (!storage) return false;
  const CardList& field = storage->GetCards(TypesOfCardPlaces::FIELD);
  return std::any_of(field.begin(), field.end(), [&card](const CardPtr& f) { return f.get() == &card; });
}

std::vector<const BaseCard*> ItemCounters::DecrementCounters(bool onlyField, const std::vector<const BaseCard*>& ignore) {
  std::vector<const BaseCard*> counted;
  for (Counter& c : counters_) {
    BaseCard& card = *c.card;
    const auto& model = card.Model();
    if (c.left < 1 || !model || (onlyField && !OnField(card))) continue;
    if (std::find(ignore.begin(), ignore.end(), &card) != ignore.end()) continue;
    // A covered card is passed over before the hold is looked at, so it enters
    // lockedByFeatureCards_ only if it is still held once uncovered.
    if (!card.IsOpen() || !model->Unlocked()) continue;
    auto held = std::find(lockedByFeatureCards_.begin(), lockedByFeatureCards_.end(), &card);
    if (!model->features.lockedByFeatures.empty()) {
      // Held by a mechanic: its counter waits, hidden, until the card is free.
      if (held == lockedByFeatureCards_.end()) lockedByFeatureCards_.push_back(&card);
      card.extraFeature().SetItemCounter(std::nullopt);
      continue;
    }
    if (held != lockedByFeatureCards_.end()) {
      // Freed by this very step: it starts counting with the next one.
      lockedByFeatureCards_.erase(held);
      // A card held at 3 shows 3 after the step that frees it and 2 after the next one that
      // counts.
      card.extraFeature().SetItemCounter(c.left);
      continue;
    }
    --c.left;
    card.extraFeature().SetItemCounter(c.left);
    // Out of moves or of time: the items are gone from the card.
    if (c.left < 1) card.extraFeature().SetItemAmount(0);
    counted.push_back(&card);
  }
  // Runs after the loop so that the tip is chosen from the counts as this step leaves them.
  TryAddLastChanceEvent();
  return counted;
}

// Here only a mechanic's hold hides the number; c.left itself is untouched, so the same value
// returns when the hold ends.
void ItemCounters::RefreshCardsView() {
  for (const Counter& c : counters_) {
    const auto& model = c.card->Model();
    const bool held = model && !model->features.lockedByFeatures.empty();
    c.card->extraFeature().SetItemCounter(held ? std::nullopt : std::optional<int32_t>(c.left));
  }
  TryShowFtueIntroduce();
}

void ItemCounters::RestoreCardCounters(const BaseAction* move) {
  // Seconds once gone are not given back.
  if (Seconds()) return;
  for (auto it = moves_.rbegin(); it != moves_.rend(); ++it) {
    if (it->first != move) continue;
    for (Counter& c : counters_) {
      if (std::find(it->second.begin(), it->second.end(), c.card) == it->second.end()) continue;
      // The count goes up before Collectable reads it: a card at 0 returns to 1 and so gets its
      // items back, where the old 0 would have given none.
      c.left = std::min(c.left + 1, rules_.maxCounter);
      c.card->extraFeature().SetItemCounter(c.left);
      c.card->extraFeature().SetItemAmount(Collectable(c.card->Model().get()));
    }
    // Turns the reverse iterator into the forward one for the same entry. The erase makes the
    // loop's iterator unusable, hence the return right after it.
    moves_.erase(std::next(it).base());
    return;
  }
}

void ItemCounters::OnCardAction(const BaseAction::ActionPtr& action) {
  if (!action) return;
  if (action->type == CardActionTypes::PREPARING_IS_COMPLETED) {
    RefreshCardsView();
    return;
  }
  const auto* move = dynamic_cast<const CardAction*>(action.get());
  // A card a booster or a mechanic removes is no move of the player's.
  if (!move || !IsMove(action->type) || !CardAction::IsRegularCardDrop(*move)) {
    if (move && IsMove(action->type)) RefreshCardsView();
    return;
  }
  std::vector<const BaseCard*> ignore;
  // The played card is not counted down by its own move, and it adds to the collected total only
  // if its count had not run out.
  if (const CardPtr first = move->GetFirstCard()) {
    ignore.push_back(first.get());
    const std::optional<int32_t> left = CounterOf(first->Model().get());
    if (left && *left >= 1) {
      ++collectedCardCount_;
      collectedBy_.push_back(action.get());
    }
  }
  for (const auto& sub : action->GetSubActionsByType(CardActionTypes::OPEN_CARDS))
    if (const auto* opened = dynamic_cast<const CardAction*>(sub.get()); opened && opened->cards())
      for (const auto& c : *opened->cards()) ignore.push_back(c.get());
  // The entry is stored even when no card was counted. The action's address serves only as a key
  // to find the move on undo.
  if (!Seconds()) moves_.emplace_back(action.get(), DecrementCounters(true, ignore));
  RefreshCardsView();
}

void ItemCounters::OnUndo(const BaseAction::ActionPtr& action) {
  if (!action || !IsMove(action->type)) return;
  // A drop that was not counted as collected is not in collectedBy_, so its undo leaves the total
  // alone.
  if (auto it = std::find(collectedBy_.begin(), collectedBy_.end(), action.get()); it != collectedBy_.end()) {
    collectedBy_.erase(it);
    collectedCardCount_ = std::max(0, collectedCardCount_ - 1);
  }
  RestoreCardCounters(action.get());
  RefreshCardsView();
}

void ItemCounters::OnFxAction(const BaseAction::ActionPtr& action) {
  if (!action) return;
  if (action->type == FXAction::FINAL_WIN_ANIMATION || action->type == FXAction::FINAL_LOSE_ANIMATION) ended_ = true;
}

bool ItemCounters::IsTimerRunning() const { return Seconds() && !ended_ && waitingForExternalHint_ == 0 && !FireworksToFly(); }

void ItemCounters::OnSecondPassed() {
  // The cards turn face up in their own time, the fireworks land in theirs: the tips held back try
  // again.
  RetryHeldTips();
  // Comes after the retry on purpose: a tip posted there has already raised
  // waitingForExternalHint_, so this second is not taken from the cards.
  if (IsTimerRunning()) DecrementCounters(false, {});
}

void ItemCounters::TryShowFtueIntroduce() {
  if (introducing_ || Knows(rules_.introduceKnowledge)) return;
  // Asked again each second: once the fireworks are down the first item card still shown gets it.
  if (FireworksToFly()) return;
  for (const Counter& c : counters_)
    if (c.left >= 1 && IsFree(*c.card) && OnField(*c.card)) {
      firstOpenedCard_ = c.card;
      // With no queue or no way to record the tip, introducing_ stays false and a later refresh or
      // second tries again.
      if (!Queue() || !rules_.gotKnowledge) return;
      introducing_ = true;
      // Recorded as it is posted: a level left during the tip does not show it again.
      rules_.gotKnowledge(rules_.introduceKnowledge);
      PostTip(rules_.introduceKnowledge, rules_.introduceType, rules_.introduceTemplate, PtrOf(firstOpenedCard_),
              rules_.introduceEndType);
      return;
    }
}

void ItemCounters::TryAddLastChanceEvent() {
  if (rules_.ftueLimit < 1 || Knows(rules_.lastChanceKnowledge)) return;
  if (FireworksToFly()) {
    // Set without checking whether a counter is at the limit; the counts are looked at only when
    // the retry comes, as they stand then.
    lastChanceHeld_ = true;
    return;
  }
  lastChanceHeld_ = false;
  const auto storage = storage_ ? storage_() : nullptr;
  if (!storage) return;
  CardPtr top;
  const bool hasTop = storage->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, top) && top && top->Model();
  for (const Counter& c : counters_) {
    // Counts fall by one, so each passes through the limit exactly: with a start of 5 and a limit
    // of 2, the third counted move brings the card here.
    if (c.left != rules_.ftueLimit || !OnField(*c.card)) continue;
    // A card that can be played at once needs no helper.
    if (hasTop && c.card->Model() && GameRules::AreNeighbors(*c.card->Model(), *top->Model())) return;
    if (!Queue() || !rules_.gotKnowledge) return;
    rules_.gotKnowledge(rules_.lastChanceKnowledge);
    PostTip(rules_.lastChanceKnowledge, rules_.lastChanceType, rules_.lastChanceTemplate, nullptr, rules_.lastChanceEndType);
    return;
  }
}

void ItemCounters::RetryHeldTips() {
  TryShowFtueIntroduce();
  // The flag keeps this from running each second, when a count merely resting at the limit would
  // bring the tip up without a new step.
  if (lastChanceHeld_ && !FireworksToFly()) TryAddLastChanceEvent();
}

// counters_ holds raw pointers while the tip needs a shared one, so it is looked up in the field;
// a card lying elsewhere gives null.
CardPtr ItemCounters::PtrOf(const BaseCard* card) const {
  const auto storage = storage_ ? storage_() : nullptr;
  if (!storage || !card) return nullptr;
  for (const CardPtr& c : storage->GetCards(TypesOfCardPlaces::FIELD))
    if (c.get() == card) return c;
  return nullptr;
}

// Callers must have checked that Queue() is not null, as it is used here unchecked. endType is
// kept as a plain pointer until the tip ends, so its text must last that long.
void ItemCounters::PostTip(Knowledge knowledge, const char* type, const std::string& templ, CardPtr card, const char* endType) {
  ShowTipToTargetData data;
  data.assetName = templ;
  data.targetCard = std::move(card);
  data.tipByKnowledge = knowledge;
  data.offsetZ = -1;
  std::weak_ptr<bool> alive = alive_;
  ActionManager* queue = Queue();
  // Whether the tip showed or not, its end lets the seconds go on and tells the others waiting.
  data.EndedCallback = [this, alive, queue, endType] {
    if (!alive.lock()) return;
    waitingForExternalHint_ = std::max(0, waitingForExternalHint_ - 1);
    queue->AddAction(std::make_shared<FXAction>(std::any{}, endType, Priority::MAJOR));
  };
  // Raised before the tip is added: if the end came within AddAction, its decrement would stop at
  // 0 and a later raise would leave the seconds halted.
  ++waitingForExternalHint_;
  queue->AddAction(std::make_shared<LearningActions>(std::any(std::move(data)), knowledge, type, Priority::MAJOR));
}

// items must not be null, and it gets its queue before it is moved away. Call StopListening before
// binding again, since fx_ can hold only one listener's id.
void CountableItemsGameManager::BindItems(std::shared_ptr<CountableItemsManager> items, const LiveOpsRoundContext& context,
                                          bool seconds) {
  items->SetActionManager(context.actionManager);
  SetItemsManager(std::move(items));
  queue_ = context.actionManager;
  if (queue_)
    fx_ = queue_->AddListenerOfAdding<FXAction>([this](const BaseAction::ActionPtr& a) {
      // The items manager is looked up on each call, so the listener follows whichever one is set
      // at that time.
      if (CountableItemsManager* i = CountableItems()) i->ProcessFxAction(a);
    });
  if (seconds && context.secondPassed)
    seconds_ = context.secondPassed->Subscribe([this] {
      if (CountableItemsManager* i = CountableItems()) i->OnSecondPassed();
    });
}

void CountableItemsGameManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  BaseItemsOnCardsGameManager::OnAddedAction(action);
  if (CountableItemsManager* items = CountableItems()) items->ProcessCardAction(action);
}

void CountableItemsGameManager::OnUndoAction(const BaseAction::ActionPtr& action) {
  BaseItemsOnCardsGameManager::OnUndoAction(action);
  if (CountableItemsManager* items = CountableItems()) items->OnUndoAction(action);
}

void CountableItemsGameManager::CountItemsForDroppedCard(const BaseCard& card) {
  if (const CountableItemsManager* items = CountableItems()) AddCollectedItems(items->Collectable(card.Model().get()));
}

// The sum paid at the drop is not stored but worked out again, so the count must still stand as it
// did then: 4 items paid are taken back as -4, but as 0 if the count has since run out.
void CountableItemsGameManager::UndoCountItemsForDroppedCard(const CardModel* model) {
  if (const CountableItemsManager* items = CountableItems()) AddCollectedItems(-items->Collectable(model));
}

void CountableItemsGameManager::StopListening() {
  seconds_.Reset();
  // Needs queue_ and fx_ before they are cleared below. A second call, such as Destroy after the
  // level's end, finds no queue and removes nothing.
  if (queue_ && fx_) queue_->RemoveListenerOfAdding(typeid(FXAction), fx_);
  fx_ = 0;
  queue_ = nullptr;
  if (CountableItemsManager* items = CountableItems()) items->OnLevelEnded();
}

void CountableItemsGameManager::Destroy() {
  // Comes first so that the listeners, which capture this, are gone before the base is torn down.
  StopListening();
  BaseItemsOnCardsGameManager::Destroy();
}

}  // namespace Tillbrook::Game
