#include "events/gemhunt/GemHuntGame.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "data/ProfileSubRecords.h"
#include "events/gemhunt/GemHuntLevelDialogs.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/BaseCard.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/GameRules.h"
#include "game/table/GameSessionModel.h"
#include "round/endround/PendingActionKinds.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

GemHuntGameItemsManager::GemHuntGameItemsManager(GemHuntRoundWorld world) : world_(std::move(world)) {}

int32_t GemHuntGameItemsManager::Value(int32_t bet, int32_t step, float rewardMultiplier) {
  const double exact = static_cast<double>(bet) * step * static_cast<double>(rewardMultiplier);
  const double down = std::floor(exact);
  const double rest = exact - down;
  double value = down;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0.0)) value = down + 1;
  return static_cast<int32_t>(value);
}

int32_t GemHuntGameItemsManager::Level() const {
  const GemHuntUserData* record = world_.record ? world_.record() : nullptr;
  return record ? record->currentMultiplier : 0;
}

int32_t GemHuntGameItemsManager::GetTotalCardsCount() const {
  return world_.multipliers ? world_.multipliers().GetNumberCardsPerLevel(Level()) : 0;
}

void GemHuntGameItemsManager::PrepareCards(int32_t currentPatternId, int32_t numberOfAvailableCards) {
  lastCardIndex_ = 0;
  // A level started under the buff is valued with it and is not doubled again.
  const float factor = world_.buffFactor ? world_.buffFactor() : 1.0f;
  isMultipliersModified_ = factor > 1.0f;
  BaseGameItemsManager::PrepareCards(currentPatternId, numberOfAvailableCards);
  ShowAmounts();
}

int32_t GemHuntGameItemsManager::GetPoints() {
  const std::vector<int32_t> steps =
      world_.multipliers ? world_.multipliers().GetValuesForMultiplier(Level()) : std::vector<int32_t>{};
  if (lastCardIndex_ < 0 || lastCardIndex_ >= static_cast<int32_t>(steps.size())) return 0;
  const auto session = SessionOf();
  const int32_t bet = session ? session->bet : 1;
  const float reward = session ? session->rewardMultiplier : 1.0f;
  return Value(bet, steps[static_cast<size_t>(lastCardIndex_)], reward);
}

void GemHuntGameItemsManager::PrepareFeature(BaseCard& card) {
  BaseGameItemsManager::PrepareFeature(card);
  ++lastCardIndex_;
}

void GemHuntGameItemsManager::SpreadOnFeature() {
  BaseGameItemsManager::SpreadOnFeature();
  ++lastCardIndex_;
}

bool GemHuntGameItemsManager::TryApplyBuffToPoints() {
  if (isMultipliersModified_) return false;
  const float factor = world_.buffFactor ? world_.buffFactor() : 1.0f;
  if (factor <= 1.0f) return false;
  isMultipliersModified_ = true;
  for (auto& [model, gems] : MutableItemsMap()) gems = static_cast<int32_t>(std::trunc(static_cast<double>(factor) * gems));
  ShowAmounts();
  return true;
}

void GemHuntGameItemsManager::ShowAmounts() {
  const auto storage = CardStorageOf();
  if (!storage) return;
  for (TypesOfCardPlaces place : {TypesOfCardPlaces::FIELD, TypesOfCardPlaces::NEXT_PATTERNS})
    for (const auto& card : storage->GetCards(place))
      if (card && card->Model() && card->Model()->features.tournamentType == static_cast<int32_t>(EventType()))
        card->extraFeature().SetItemAmount(CollectableGems(card->Model().get()));
}

// --- the counter variants ---

GemHuntTurnBasedGameItemsManager::GemHuntTurnBasedGameItemsManager(GemHuntRoundWorld world)
    : GemHuntGameItemsManager(std::move(world)) {
  GemHuntTurnBasedGameItemsManager::InitConfig();
}

void GemHuntTurnBasedGameItemsManager::InitConfig() {
  maxCounter_ = std::max(0, World().turnLimit);
  ftueLimit_ = World().turnFtueLimit;
}

bool GemHuntTurnBasedGameItemsManager::IsMove(const std::string& type) {
  return type == CardActionTypes::DROP_CARD_FROM_FIELD || type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK;
}

std::string GemHuntTurnBasedGameItemsManager::FtueIntroduceHintTemplate() const { return World().introduceTipTurn; }
std::string GemHuntTurnBasedGameItemsManager::FtueUseBoosterHintTemplate() const { return World().wildCardTip; }

void GemHuntTurnBasedGameItemsManager::PrepareCards(int32_t currentPatternId, int32_t numberOfAvailableCards) {
  counters_.clear();
  lockedByFeatureCards_.clear();
  moves_.clear();
  collectedBy_.clear();
  collectedCardCount_ = 0;
  GemHuntGameItemsManager::PrepareCards(currentPatternId, numberOfAvailableCards);
  RefreshCardsView();
}

void GemHuntTurnBasedGameItemsManager::PrepareFeature(BaseCard& card) {
  GemHuntGameItemsManager::PrepareFeature(card);
  if (maxCounter_ < 1) return;
  counters_.push_back({&card, maxCounter_});
  card.extraFeature().SetItemCounter(maxCounter_);
}

std::optional<int32_t> GemHuntTurnBasedGameItemsManager::CounterOf(const CardModel* model) const {
  for (const Counter& c : counters_)
    if (c.card->Model().get() == model) return c.left;
  return std::nullopt;
}

int32_t GemHuntTurnBasedGameItemsManager::CollectableGems(const CardModel* model) const {
  const std::optional<int32_t> left = CounterOf(model);
  return left && *left < 1 ? 0 : GetItemsByCardModel(model);
}

bool GemHuntTurnBasedGameItemsManager::IsFree(const BaseCard& card) {
  const auto& model = card.Model();
  return model && card.IsOpen() && model->Unlocked() && model->features.lockedByFeatures.empty();
}

bool GemHuntTurnBasedGameItemsManager::OnField(const BaseCard& card) const {
  const auto storage = CardStorageOf();
  if (!storage) return false;
  const CardList& field = storage->GetCards(TypesOfCardPlaces::FIELD);
  return std::any_of(field.begin(), field.end(), [&card](const CardPtr& f) { return f.get() == &card; });
}

std::vector<const BaseCard*> GemHuntTurnBasedGameItemsManager::DecrementCounters(bool onlyField,
                                                                                 const std::vector<const BaseCard*>& ignore) {
  std::vector<const BaseCard*> counted;
  for (Counter& c : counters_) {
    BaseCard& card = *c.card;
    const auto& model = card.Model();
    if (c.left < 1 || !model || (onlyField && !OnField(card))) continue;
    if (std::find(ignore.begin(), ignore.end(), &card) != ignore.end()) continue;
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
      card.extraFeature().SetItemCounter(c.left);
      continue;
    }
    --c.left;
    card.extraFeature().SetItemCounter(c.left);
    // Out of moves or of time: the gems are gone from the card.
    if (c.left < 1) card.extraFeature().SetItemAmount(0);
    counted.push_back(&card);
  }
  TryAddLastChanceEvent();
  return counted;
}

void GemHuntTurnBasedGameItemsManager::RefreshCardsView() {
  for (const Counter& c : counters_) {
    const auto& model = c.card->Model();
    const bool held = model && !model->features.lockedByFeatures.empty();
    c.card->extraFeature().SetItemCounter(held ? std::nullopt : std::optional<int32_t>(c.left));
  }
  TryShowFtueIntroduce();
}

void GemHuntTurnBasedGameItemsManager::OnActionProcessed(const BaseAction* move, const std::vector<const BaseCard*>& ignore) {
  moves_.emplace_back(move, DecrementCounters(true, ignore));
}

void GemHuntTurnBasedGameItemsManager::RestoreCardCounters(const BaseAction* move) {
  for (auto it = moves_.rbegin(); it != moves_.rend(); ++it) {
    if (it->first != move) continue;
    for (Counter& c : counters_) {
      if (std::find(it->second.begin(), it->second.end(), c.card) == it->second.end()) continue;
      c.left = std::min(c.left + 1, maxCounter_);
      c.card->extraFeature().SetItemCounter(c.left);
      c.card->extraFeature().SetItemAmount(CollectableGems(c.card->Model().get()));
    }
    moves_.erase(std::next(it).base());
    return;
  }
}

void GemHuntTurnBasedGameItemsManager::ProcessCardAction(const BaseAction::ActionPtr& action) {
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
  OnActionProcessed(action.get(), ignore);
  RefreshCardsView();
}

void GemHuntTurnBasedGameItemsManager::OnUndoAction(const BaseAction::ActionPtr& action) {
  if (!action || !IsMove(action->type)) return;
  if (auto it = std::find(collectedBy_.begin(), collectedBy_.end(), action.get()); it != collectedBy_.end()) {
    collectedBy_.erase(it);
    collectedCardCount_ = std::max(0, collectedCardCount_ - 1);
  }
  RestoreCardCounters(action.get());
  RefreshCardsView();
}

void GemHuntTurnBasedGameItemsManager::TryShowFtueIntroduce() {
  if (introducing_ || !World().hasKnowledge || World().hasKnowledge(Knowledge::GEM_HUNT_TIMER_INTRODUCE)) return;
  // Asked again each second: once the fireworks are down the first gem card still shown gets it.
  if (FireworksToFly()) return;
  for (const Counter& c : counters_)
    if (c.left >= 1 && IsFree(*c.card) && OnField(*c.card)) {
      firstOpenedGemCard_ = c.card;
      FtueIntroduce();
      return;
    }
}

void GemHuntTurnBasedGameItemsManager::TryAddLastChanceEvent() {
  if (ftueLimit_ < 1 || !World().hasKnowledge || World().hasKnowledge(Knowledge::GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER)) return;
  if (FireworksToFly()) {
    lastChanceHeld_ = true;
    return;
  }
  lastChanceHeld_ = false;
  const auto storage = CardStorageOf();
  if (!storage) return;
  CardPtr top;
  const bool hasTop = storage->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, top) && top && top->Model();
  for (const Counter& c : counters_) {
    if (c.left != ftueLimit_ || !OnField(*c.card)) continue;
    // A card that can be played at once needs no helper.
    if (hasTop && c.card->Model() && GameRules::AreNeighbors(*c.card->Model(), *top->Model())) return;
    FtueUseBooster();
    return;
  }
}

void GemHuntTurnBasedGameItemsManager::RetryHeldTips() {
  TryShowFtueIntroduce();
  if (lastChanceHeld_ && !FireworksToFly()) TryAddLastChanceEvent();
}

CardPtr GemHuntTurnBasedGameItemsManager::PtrOf(const BaseCard* card) const {
  const auto storage = CardStorageOf();
  if (!storage || !card) return nullptr;
  for (const CardPtr& c : storage->GetCards(TypesOfCardPlaces::FIELD))
    if (c.get() == card) return c;
  return nullptr;
}

void GemHuntTurnBasedGameItemsManager::FtueIntroduce() {
  if (!Queue() || !World().gotKnowledge) return;
  introducing_ = true;
  // Recorded as it is posted: a level left during the tip does not show it again.
  World().gotKnowledge(Knowledge::GEM_HUNT_TIMER_INTRODUCE);
  PostTip(Knowledge::GEM_HUNT_TIMER_INTRODUCE, LevelGameActionTypes::GEM_HUNT_TIMER_INTRODUCE, FtueIntroduceHintTemplate(),
          PtrOf(firstOpenedGemCard_), GemHuntActionTypes::GEM_HUNT_TIMER_INTRODUCE_END);
}

void GemHuntTurnBasedGameItemsManager::FtueUseBooster() {
  if (!Queue() || !World().gotKnowledge) return;
  World().gotKnowledge(Knowledge::GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER);
  PostTip(Knowledge::GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER, LevelGameActionTypes::GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER,
          FtueUseBoosterHintTemplate(), nullptr, GemHuntActionTypes::GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER_END);
}

void GemHuntTurnBasedGameItemsManager::PostTip(Knowledge knowledge, const char* type, const std::string& templ, CardPtr card,
                                               const char* endType) {
  ShowTipToTargetData data;
  data.assetName = templ;
  data.targetCard = std::move(card);
  data.tipByKnowledge = knowledge;
  data.offsetZ = -1;
  std::weak_ptr<bool> alive = alive_;
  ActionManager* queue = Queue();
  // Whether the tip showed or not, its end lets the counters go on and tells the others waiting.
  data.EndedCallback = [this, alive, queue, endType] {
    if (!alive.lock()) return;
    OnTipEnded();
    queue->AddAction(std::make_shared<FXAction>(std::any{}, endType, Priority::MAJOR));
  };
  OnTipPosted();
  queue->AddAction(std::make_shared<LearningActions>(std::any(std::move(data)), knowledge, type, Priority::MAJOR));
}

GemHuntTimerBasedGameItemsManager::GemHuntTimerBasedGameItemsManager(GemHuntRoundWorld world)
    : GemHuntTurnBasedGameItemsManager(std::move(world)) {
  GemHuntTimerBasedGameItemsManager::InitConfig();
}

void GemHuntTimerBasedGameItemsManager::InitConfig() {
  maxCounter_ = std::max(0, World().timerLimit);
  ftueLimit_ = World().timerFtueLimit;
}

std::string GemHuntTimerBasedGameItemsManager::FtueIntroduceHintTemplate() const { return World().introduceTipTimer; }

void GemHuntTimerBasedGameItemsManager::OnSecondPassed() {
  RetryHeldTips();
  if (IsTimerRunning()) DecrementCounters(false, {});
}

void GemHuntTimerBasedGameItemsManager::ProcessFxAction(const BaseAction::ActionPtr& action) {
  if (!action) return;
  if (action->type == FXAction::FINAL_WIN_ANIMATION || action->type == FXAction::FINAL_LOSE_ANIMATION) ended_ = true;
}

// --- the round's part ---

GemHuntGameManager::GemHuntGameManager(GemHuntRoundWorld world) : world_(std::move(world)) {}

void GemHuntGameManager::Init(const LiveOpsRoundContext& context) {
  BaseItemsOnCardsGameManager::Init(context);
  std::shared_ptr<GemHuntGameItemsManager> items;
  if (world_.type == GemHuntGameplayType::TimerBased)
    items = std::make_shared<GemHuntTimerBasedGameItemsManager>(world_);
  else if (world_.type == GemHuntGameplayType::TurnBased)
    items = std::make_shared<GemHuntTurnBasedGameItemsManager>(world_);
  else
    items = std::make_shared<GemHuntGameItemsManager>(world_);
  items->SetActionManager(context.actionManager);
  SetItemsManager(items);
  queue_ = context.actionManager;
  storage_ = context.cardStorage;
  session_ = context.gameSessionModel;
  if (queue_)
    fx_ = queue_->AddListenerOfAdding<FXAction>([this](const BaseAction::ActionPtr& a) {
      if (GemHuntGameItemsManager* i = Items()) i->ProcessFxAction(a);
    });
  if (world_.type != GemHuntGameplayType::Regular && context.secondPassed)
    seconds_ = context.secondPassed->Subscribe([this] {
      if (GemHuntGameItemsManager* i = Items()) i->OnSecondPassed();
    });
}

void GemHuntGameManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  BaseItemsOnCardsGameManager::OnAddedAction(action);
  if (action && action->type == CardActionTypes::PREPARING_IS_COMPLETED) ShowAnimationAfterCardsPlaced();
  if (GemHuntGameItemsManager* items = Items()) items->ProcessCardAction(action);
}

void GemHuntGameManager::ShowAnimationAfterCardsPlaced() {
  GemHuntGameItemsManager* items = Items();
  const auto& storage = storage_;
  if (chestShown_ || !items || !queue_ || !storage || !IsAvailable() || items->ItemsMap().empty()) return;
  chestShown_ = true;
  TournamentGemChestDialogData data;
  data.chestType = CurrentMultiplier();
  for (const CardPtr& card : storage->GetCards(TypesOfCardPlaces::FIELD))
    if (card && card->Model() && IsSameLiveopsCard(*card)) data.positions.push_back(card->Model()->GetDefaultPosition());
  const int32_t bet = session_ ? std::max(1, session_->bet) : 1;
  data.gemCount = (world_.multipliers ? world_.multipliers().GetSum(data.chestType) : 0) * bet;
  data.isDoubleGemsBuffActive = items->IsBuffApplied();
  ShowDialogAnimation::Data show;
  show.mediator = std::make_shared<TournamentGemChestDialogMediator>(std::move(data));
  show.debugFrom = "GemHunt";
  queue_->AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
}

void GemHuntGameManager::OnUndoAction(const BaseAction::ActionPtr& action) {
  BaseItemsOnCardsGameManager::OnUndoAction(action);
  if (GemHuntGameItemsManager* items = Items()) items->OnUndoAction(action);
}

void GemHuntGameManager::StopListening() {
  seconds_.Reset();
  if (queue_ && fx_) queue_->RemoveListenerOfAdding(typeid(FXAction), fx_);
  fx_ = 0;
  queue_ = nullptr;
  if (GemHuntGameItemsManager* items = Items()) items->OnLevelEnded();
}

void GemHuntGameManager::Destroy() {
  StopListening();
  BaseItemsOnCardsGameManager::Destroy();
}

void GemHuntGameManager::CountItemsForDroppedCard(const BaseCard& card) {
  const GemHuntGameItemsManager* items = Items();
  if (items) AddCollectedItems(items->CollectableGems(card.Model().get()));
}

void GemHuntGameManager::UndoCountItemsForDroppedCard(const CardModel* model) {
  const GemHuntGameItemsManager* items = Items();
  if (items) AddCollectedItems(-items->CollectableGems(model));
}

GemHuntGameItemsManager* GemHuntGameManager::Items() const {
  return dynamic_cast<GemHuntGameItemsManager*>(ItemsManager().get());
}

int32_t GemHuntGameManager::CurrentMultiplier() const {
  const GemHuntUserData* record = world_.record ? world_.record() : nullptr;
  return record ? record->currentMultiplier : 1;
}

void GemHuntGameManager::IncreaseMultiplier() {
  GemHuntUserData* record = world_.record ? world_.record() : nullptr;
  if (!record) return;
  const int32_t top = world_.config ? std::max(1, world_.config->MaxMultiplier) : 1;
  record->prevMultiplier = record->currentMultiplier;
  record->currentMultiplier = std::clamp(record->currentMultiplier + 1, 1, top);
}

void GemHuntGameManager::OnGameWin(int32_t /*amount*/) {
  StopListening();
  GemHuntUserData* record = world_.record ? world_.record() : nullptr;
  if (!record) return;
  IncreaseMultiplier();
  if (const GemHuntGameItemsManager* items = Items()) {
    record->lastCardsWithItemsOnLevelStart = items->CardsWithItemsOnLevelStart();
    record->lastCollectedCardsCount = items->GetCollectedCardsCount();
  }
  record->Notify();
  if (world_.send) {
    Corvanta::Analytics::HACustomEvent e("tournamentPointsMultiplier");
    e.AddParams("value", world_.multipliers ? world_.multipliers().GetSum(record->currentMultiplier) : 0);
    e.AddParams("type", std::string("GemHunt"));
    world_.send(e);
  }
}

void GemHuntGameManager::OnGameLose() {
  StopListening();
  GemHuntUserData* record = world_.record ? world_.record() : nullptr;
  if (!record) return;
  record->prevMultiplier = record->currentMultiplier;
  record->currentMultiplier = 1;
  // Saved now: a game closed after a loss must not start the next level at the old level.
  record->Notify();
}

void GemHuntGameManager::OnBuffStarted() {
  GemHuntGameItemsManager* items = Items();
  if (items && items->TryApplyBuffToPoints()) AddCollectedItems(CollectedItems());
}

}  // namespace Tillbrook::Game
