/*
 * Counts progress towards goals from the game events added to the main action queue.
 * GameEventManager makes a tracker for a slot through its table of makers; the owner then sets the
 * goal with InitTracker and calls StartTracking, after which each matching event reaches
 * OnGameEvent and changes the amount. Changes of progress go through SetCurrentAmount, which tells
 * the listeners and then checks for completion. Undone card drops come back as events with amount
 * -1 on the same queue.
 */
#include "liveops/GameEventTrackers.h"

#include <charconv>

#include "game/cards/CardEnums.h"
#include "game/table/BaseCard.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardValueModel.h"
#include "game/table/IUndoManager.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kGameEventTrackersArea = "GameEventManager:";
constexpr const char* kGameEventTrackersDropCardFromField = "DROP_CARD_FROM_FIELD";

// The card types that carry a suit and a rank, whose drops the colour, rank and suit goals count.
bool HasSuitAndRank(CARD_TYPE type) {
  // A type that isn't listed makes OnUndoAction post nothing, so a new card type with a suit and
  // rank must be added here for its undone drops to be counted back.
  switch (type) {
    case CARD_TYPE::REGULAR_CARD:
    case CARD_TYPE::MULTIRANK_CARD:
    case CARD_TYPE::MAGNET_CARD:
    case CARD_TYPE::BEE_CARD:
    case CARD_TYPE::BOMB_CARD:
    case CARD_TYPE::NET_CARD: return true;
    default: return false;
  }
}
}  // namespace

// --- the trackers ---

GameEventTrackerBase::~GameEventTrackerBase() { StopTracking(); }

void GameEventTrackerBase::InitTracker(const std::string& f, int32_t target, int32_t current, bool processed) {
  filter = f;
  // The target must be set before the amount, because SetCurrentAmount compares the two: with
  // target 20, a saved progress of 20 raises CompletedEvent during this call, so handlers have to
  // be subscribed beforehand.
  targetAmount = target;
  SetCurrentAmount(current);
  completeProcessed = processed;
}

void GameEventTrackerBase::StartTracking() {
  // The queue is asked for at each start instead of being kept from construction, so a tracker can
  // move to a new queue. Without one, the call changes nothing.
  ActionManager* queue = queue_ ? queue_() : nullptr;
  if (!queue) return;
  // One registration per tracker: a second start replaces the first rather than counting twice.
  StopTracking();
  trackedOn_ = queue;
  listener_ = queue->AddListenerOfAdding<GameEventAction>([this](const BaseAction::ActionPtr& action) {
    if (const auto* event = dynamic_cast<const GameEventAction*>(action.get())) OnGameEvent(*event);
  });
}

void GameEventTrackerBase::StopTracking() {
  if (listener_ == 0) return;
  // The queue the registration sits on may be gone with its application run.
  ActionManager* queue = queue_ ? queue_() : nullptr;
  // trackedOn_ is only compared, not dereferenced. An id from one queue means nothing on another,
  // so it is removed only where it was given; otherwise it is just forgotten.
  if (queue && queue == trackedOn_) queue->RemoveListenerOfAdding(typeid(GameEventAction), listener_);
  listener_ = 0;
  trackedOn_ = nullptr;
}

void GameEventTrackerBase::SetCurrentAmount(int32_t amount) {
  currentAmount_ = amount;
  // Progress is raised before completion, so handlers see the final amount before the goal is
  // announced.
  ProgressChangedEvent.Invoke(amount);
  CheckCompletion();
}

void GameEventTrackerBase::ResetProgress() {
  SetCurrentAmount(0);
  ProgressChangedEvent.Invoke(0);
}

void GameEventTrackerBase::CheckCompletion() {
  // Passing the target completes as well: at 19 of 20, an event of amount 3 gives 22. A target of
  // 0 is met by an amount of 0.
  if (currentAmount_ < targetAmount) return;
  CompletedEvent.Invoke();
  StopTracking();
}

void GameEventTrackerSimple::OnGameEvent(const GameEventAction& action) {
  // Adds the event's amount and not 1, so an event of amount -1 takes progress back.
  if (actions_.count(action.EventType())) Increment(action.Payload().amount);
}

void GameEventTrackerWithFilter::OnGameEvent(const GameEventAction& action) {
  if (action.EventType() == type_ && action.Payload().filter == filter) Increment(action.Payload().amount);
}

void GameEventTrackerCollectStreakWithSize::OnGameEvent(const GameEventAction& action) {
  if (action.EventType() != GameEventType::CollectStreakWithSize) return;
  const std::string& text = action.Payload().filter;
  int32_t size = 0;
  // The whole filter must be a number equal to the target: for target 5, "5" passes, while "5x",
  // "6" and an empty filter are ignored.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (error != std::errc() || end != text.data() + text.size() || size != targetAmount) return;
  // The goal is one streak, so progress jumps between 0 and the full target and doesn't add up the
  // amounts.
  SetCurrentAmount(action.Payload().amount > 0 ? targetAmount : 0);
}

void GameEventTrackerWinStreak::OnGameEvent(const GameEventAction& action) {
  if (action.EventType() != GameEventType::WinStreak) return;
  // After wins of 1 and 1 the streak stands at 2, and an amount of 0 drops it to 0. A negative
  // amount isn't a loss: it is added and lowers the streak.
  if (action.Payload().amount == 0)
    ResetProgress();
  else
    Increment(action.Payload().amount);
}

// --- the manager ---

GameEventManager::GameEventManager(std::function<ActionManager*()> queue) : queue_(std::move(queue)) {
  using G = GameEventType;
  // The returned maker holds its own copy of the types, but reads queue_ through `this`. That
  // holds because the makers are stored in the manager itself, which can't be copied.
  auto simple = [this](std::set<GameEventType> types) -> TrackerMaker {
    return [this, types] { return std::make_unique<GameEventTrackerSimple>(queue_, types); };
  };
  trackersFactory_[G::CollectCard] = simple({G::CollectCard});
  // Rank, colour and suit goals need a filter, which the maker doesn't set; it comes later through
  // InitTracker.
  trackersFactory_[G::CollectCardOfRank] = [this] { return std::make_unique<GameEventTrackerCollectCardOfRank>(queue_); };
  trackersFactory_[G::CollectCardOfColor] = [this] { return std::make_unique<GameEventTrackerCollectCardOfColor>(queue_); };
  trackersFactory_[G::CollectCardOfSuit] = [this] { return std::make_unique<GameEventTrackerCollectCardOfSuit>(queue_); };
  trackersFactory_[G::StartLevel] = simple({G::StartLevel});
  // A win at any bet counts for the plain goal; the bet goals count their bet alone.
  trackersFactory_[G::WinLevel] = simple({G::WinLevel, G::WinLevelBetX2, G::WinLevelBetX3});
  trackersFactory_[G::WinLevelBetX2] = simple({G::WinLevelBetX2});
  trackersFactory_[G::WinLevelBetX3] = simple({G::WinLevelBetX3});
  trackersFactory_[G::CollectStar] = simple({G::CollectStar});
  trackersFactory_[G::CollectStreak] = simple({G::CollectStreak});
  trackersFactory_[G::CollectStreakWithSize] = [this] { return std::make_unique<GameEventTrackerCollectStreakWithSize>(queue_); };
  trackersFactory_[G::WinStreak] = [this] { return std::make_unique<GameEventTrackerWinStreak>(queue_); };
  trackersFactory_[G::CollectGoldFromLevels] = simple({G::CollectGoldFromLevels});
  trackersFactory_[G::CollectEventCurrencyDices] = simple({G::CollectEventCurrencyDices});
  trackersFactory_[G::CollectEventCurrencySlots] = simple({G::CollectEventCurrencySlots});
  trackersFactory_[G::CollectEventCurrencyGemHunt] = simple({G::CollectEventCurrencyGemHunt});
  trackersFactory_[G::CollectEventCurrencyDecor] = simple({G::CollectEventCurrencyDecor});
  trackersFactory_[G::CollectEventCurrencyVegetables] = simple({G::CollectEventCurrencyVegetables});
  trackersFactory_[G::CollectUnusedCards] = simple({G::CollectUnusedCards});
}

GameEventManager::~GameEventManager() {
  // The undo handler goes first, so no undo can post events while the trackers are being
  // destroyed.
  undo_.Reset();
  trackersBySlot_.clear();
}

// Only stores the source, weakly, so the manager doesn't keep a finished round's undo manager
// alive. The handler stays on the former source until Resubscribe.
void GameEventManager::InjectDependencies(const std::shared_ptr<IUndoManager>& undoManager) { undoManager_ = undoManager; }

void GameEventManager::Resubscribe() {
  undo_.Reset();
  if (const auto undo = undoManager_.lock())
    undo_ = undo->OnUndoAction.Subscribe([this](const BaseAction::ActionPtr& action) { OnUndoAction(action); });
  for (auto& [slot, tracker] : trackersBySlot_) {
    // StartTracking returns early without a queue, so the explicit stop is what clears an old
    // registration in that case. A tracker that had stopped at its goal is started again too.
    tracker->StopTracking();
    tracker->StartTracking();
  }
}

GameEventTrackerBase* GameEventManager::CreateTracker(GameEventType eventType, int32_t slot) {
  // Checked before the slot's tracker goes: a goal of a type nothing counts leaves the slot as it was.
  const auto maker = trackersFactory_.find(eventType);
  if (maker == trackersFactory_.end()) {
    Platform::Log::Error(kGameEventTrackersArea, "no tracker counts the game event " + std::string(GameEventTypeName(eventType)) +
                                                     "; slot " + std::to_string(slot) + " keeps its tracker");
    return nullptr;
  }
  TryDestroyTracker(slot);
  auto tracker = maker->second();
  // The slot's map owns the tracker; the returned pointer is valid until the slot is replaced or
  // destroyed.
  GameEventTrackerBase* made = tracker.get();
  trackersBySlot_[slot] = std::move(tracker);
  return made;
}

bool GameEventManager::TryDestroyTracker(int32_t slot) {
  const auto it = trackersBySlot_.find(slot);
  if (it == trackersBySlot_.end()) return false;
  it->second->StopTracking();
  trackersBySlot_.erase(it);
  return true;
}

GameEventTrackerBase* GameEventManager::Tracker(int32_t slot) const {
  const auto it = trackersBySlot_.find(slot);
  return it == trackersBySlot_.end() ? nullptr : it->second.get();
}

void GameEventManager::OnUndoAction(const BaseAction::ActionPtr& action) {
  // Undone actions of other kinds post nothing here.
  if (!action || action->type != kGameEventTrackersDropCardFromField) return;
  const auto* drop = dynamic_cast<const CardAction*>(action.get());
  const CardPtr card = drop ? drop->GetFirstCard() : nullptr;
  const auto model = card ? card->Model() : nullptr;
  if (!model || !HasSuitAndRank(model->cardType)) return;
  ActionManager* queue = queue_ ? queue_() : nullptr;
  if (!queue) return;
  // Stands in for a card without a value, so the names below are those of a default
  // CardValueModel.
  const CardValueModel none;
  const CardValueModel& value = model->cardValue ? *model->cardValue : none;
  // One undone drop posts four events because each kind of goal listens to its own type. A colour
  // tracker at 7 whose filter equals this name goes to 6, and a plain card goal loses one as well.
  queue->AddAction(std::make_shared<GameEventAction>(GameEventType::CollectCardOfColor,
                                                     GameEventActionPayload{std::string(ColorName(value.color)), -1}));
  queue->AddAction(std::make_shared<GameEventAction>(GameEventType::CollectCardOfRank,
                                                     GameEventActionPayload{std::string(RankName(value.rank)), -1}));
  queue->AddAction(std::make_shared<GameEventAction>(GameEventType::CollectCardOfSuit,
                                                     GameEventActionPayload{std::string(SuitName(value.suit)), -1}));
  queue->AddAction(std::make_shared<GameEventAction>(GameEventType::CollectCard, GameEventActionPayload{"", -1}));
}

}  // namespace Tillbrook::Game
