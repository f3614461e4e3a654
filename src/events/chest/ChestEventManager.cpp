/*
 * Carries a chest from the harvest that brings it to the reward that ends it, with nearly all
 * state in the profile's ChestEventData. ChestEventManager owns that record's transitions: a
 * harvest may start the countdown, a won level books pending keys, and the map's count turns those
 * into collected keys and then into a fixed reward or an expiry. ChestEventGameItemsManager lives
 * for one round and reports its key through a weak pointer to the manager. ChestEventRewardManager
 * chooses the reward and calls back into ApplyRewards once it is granted. InitParts must run
 * before a reward can be drawn, since it builds the reward manager.
 */
#include "events/chest/ChestEventManager.h"

#include <algorithm>

#include "core/ActionKind.h"
#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "events/chest/ChestEventViews.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/KeylockCardMechanic.h"
#include "game/mechanics/MagnetCardMechanic.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "liveops/LiveOpsEvent.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Log.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kChestEventManagerArea = "ChestEvent";
const ActionKind kChestKinds[] = {
    {.type = ChestEventTypes::SHOW_CHEST_APPEAR_ANIMATION, .neverUndone = true},
    {.type = ChestEventTypes::SHOW_EXPIRED_CHEST_ANIMATION, .neverUndone = true},
    {.type = ChestEventTypes::SHOW_COUNTING_KEYS, .neverUndone = true},
};
// "FLYING_KEY" is the door's key flight too; its kind is declared once, with the door.
const ActionKindRegistrar kRegisterChestKinds(kChestKinds);

// Log text only: type, count and size as plain numbers, so type 4, count 10, size 1 reads "4 10
// 1".
std::string ChestEventManagerDescribe(const ChestRewardData& r) {
  return std::to_string(static_cast<int32_t>(r.RewardType)) + " " + std::to_string(r.Count) + " " +
         std::to_string(static_cast<int32_t>(r.Size));
}
}  // namespace

// ---- the reward ----

ChestEventRewardManager::ChestEventRewardManager(RewardServices services, Source source,
                                                 std::function<void(const std::vector<RewardData>&)> applied)
    : BaseRewardManager(std::move(services)), source_(std::move(source)), applied_(std::move(applied)) {}

Platform::RandomGenerator& ChestEventRewardManager::Random() const {
  return source_.random ? *source_.random : Platform::Random::Global();
}

// With weights 5, 0 and 3 the draw is 1 to 8: 1 to 5 takes the first reward, 6 to 8 the third. A
// zero weight adds nothing to the running sum, so that reward can't be the first to reach the
// drawn number; negative weights count as zero.
std::optional<ChestRewardData> ChestEventRewardManager::PickByWeight(const std::vector<ChestRewardData>& rewards,
                                                                     Platform::RandomGenerator& random) {
  int64_t total = 0;
  for (const auto& r : rewards) total += std::max(0, r.RewardWeight);
  // The sum is kept in 64 bits, and this bound leaves room for the exclusive upper limit total + 1
  // in 32 bits. DrawReward falls back to an even draw when it gets nothing here.
  if (total <= 0 || total > INT32_MAX - 1) return std::nullopt;
  const int64_t drawn = random.Range(1, static_cast<int32_t>(total) + 1);
  int64_t running = 0;
  for (const auto& r : rewards) {
    running += std::max(0, r.RewardWeight);
    if (running >= drawn) return r;
  }
  return std::nullopt;
}

// DrawReward passes the configured N minus one as threshold. With eachNRewardIsMedium at 3 the
// threshold is 2: at counter 2, if neither of the last two claims was Medium, the third is forced
// to be. With N at 1 the threshold is 0, the span checked is empty, and counter 0 forces the size
// at once.
std::optional<ChestRewardData> ChestEventRewardManager::GetRarelyReward(int32_t counter, int32_t threshold, ChestRewardSize size,
                                                                        const std::vector<ChestRewardData>& claimedRewards) {
  // The size check also keeps end() - counter inside the history. The counter must equal the
  // threshold exactly; a counter past it forces nothing.
  if (counter != threshold || counter < 0 || static_cast<int32_t>(claimedRewards.size()) < counter) return std::nullopt;
  const auto last = claimedRewards.end() - counter;
  if (std::any_of(last, claimedRewards.end(), [size](const ChestRewardData& r) { return r.Size == size; })) return std::nullopt;
  const ChestEventConfig* config = source_.config ? source_.config() : nullptr;
  if (!config) return std::nullopt;
  std::vector<ChestRewardData> ofSize;
  for (const auto& r : config->Rewards)
    if (r.Size == size) ofSize.push_back(r);
  // A size that no configured reward has can't be guaranteed; the caller goes on to its next rule.
  if (ofSize.empty()) return std::nullopt;
  return ofSize[static_cast<size_t>(Random().Range(0, static_cast<int32_t>(ofSize.size())))];
}

// Works down a fixed order: the cached reward, the one saved in the model, the tutorial list, the
// Medium guarantee, the Large guarantee, the weights, then an even draw. It does not write the
// model; TryShowPendingReward stores the result there.
std::optional<ChestRewardData> ChestEventRewardManager::DrawReward() {
  if (_rewards) return _rewards;
  ChestEventData* record = source_.record ? source_.record() : nullptr;
  const ChestEventConfig* config = source_.config ? source_.config() : nullptr;
  if (!record || !config) return std::nullopt;
  // A reward saved before a restart wins over any new draw, so reopening the game can't change
  // what the chest holds.
  if (record->_model && record->_model->PendingReward) return _rewards = record->_model->PendingReward;
  // The count of chests already granted is the index: with two tutorial rewards, counts 0 and 1
  // take them in order and count 2 moves on to the rules below.
  if (record->_collectedChests < static_cast<int32_t>(config->TutorialRewards.size()))
    return _rewards = config->TutorialRewards[static_cast<size_t>(record->_collectedChests)];
  const int32_t c = record->_rewardCounter;
  const auto& h = record->_claimedRewards;
  std::optional<ChestRewardData> result = GetRarelyReward(c, config->eachNRewardIsMedium - 1, ChestRewardSize::Medium, h);
  if (result) {
    Platform::Log::Info(kChestEventManagerArea,
                        "CFH give reward " + ChestEventManagerDescribe(*result) + " case last 2 rewards were not Medium");
  } else if ((result = GetRarelyReward(c, config->eachNRewardIsLarge - 1, ChestRewardSize::Large, h))) {
    Platform::Log::Info(kChestEventManagerArea,
                        "CFH give reward " + ChestEventManagerDescribe(*result) + " case last 2 rewards were not Large");
  } else if (!config->Rewards.empty() && (result = PickByWeight(config->Rewards, Random()))) {
    Platform::Log::Info(kChestEventManagerArea, "CFH give reward " + ChestEventManagerDescribe(*result) + " by weight");
  }
  // Reached without a result when the weights sum to nothing or too much. Only an empty Rewards
  // list leaves the chest with no reward.
  if (!result && !config->Rewards.empty())
    result = config->Rewards[static_cast<size_t>(Random().Range(0, static_cast<int32_t>(config->Rewards.size())))];
  return _rewards = result;
}

std::vector<RewardData> ChestEventRewardManager::GetRewards() {
  const auto reward = DrawReward();
  if (!reward) return {};
  return {static_cast<const RewardData&>(*reward)};
}

// The cache must be dropped here, or the next chest would be given this same reward. The callback
// then clears the saved copy in the model.
void ChestEventRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer*) {
  _rewards.reset();
  if (applied_) applied_(rewards);
}

// ---- the part in a level ----

void ChestEventGameItemsManager::Init(const LiveOpsRoundContext& context) {
  context_ = context;
  collected_ = 0;
  _targetCard.reset();
  // The round's key counter, beside the table while the chest is out.
  if (ChestKeyCounter* counter = ChestKeyCounter::Create(context_.viewsParent)) {
    counter->SetKeys(0);
    keyCounter_ = Platform::SceneObject::HandleOf(counter);
  }
  if (context_.actionManager)
    listener_ =
        context_.actionManager->AddListenerOfAdding<CardAction>([this](const BaseAction::ActionPtr& a) { OnAddedAction(a); });
}

ChestKeyCounter* ChestEventGameItemsManager::KeyCounter() const { return keyCounter_.get(); }

// False as well when the manager is gone or was never found, because the weak pointer then locks
// to null.
bool ChestEventGameItemsManager::IsAvailable() const {
  const auto m = manager_.lock();
  return m && m->IsStarted();
}

// Run from OnLevelStart, after the other events have placed their items, since the tournament
// check below relies on those marks. With no suitable card the level simply has no key.
void ChestEventGameItemsManager::PrepareCards() {
  _targetCard.reset();
  if (!context_.cardStorage) return;
  CardList suitable;
  for (const auto& card : context_.cardStorage->GetCards(TypesOfCardPlaces::FIELD)) {
    const CardModel* model = card ? card->Model().get() : nullptr;
    if (!model || model->cardType != CARD_TYPE::REGULAR_CARD || model->coins > 0) continue;
    if (model->features.tournamentType) continue;  // another event's item lies on it
    suitable.push_back(card);
  }
  if (suitable.empty()) return;
  _targetCard = suitable[static_cast<size_t>(Platform::Random::Range(0, static_cast<int32_t>(suitable.size())))];
}

// Sees each CardAction as it is queued, so the key is won when the card's removal is queued, not
// when its animation ends.
void ChestEventGameItemsManager::OnAddedAction(const std::shared_ptr<BaseAction>& action) {
  if (!_targetCard || !action) return;
  const std::string& t = action->type;
  if (t != CardActionTypes::DROP_CARD_FROM_FIELD && t != MechanicActionTypes::DROP_SECOND_MAGNET_CARD &&
      t != MechanicActionTypes::OPEN_KEYLOCK)
    return;
  const auto* card = dynamic_cast<const CardAction*>(action.get());
  // Only the action's first card is compared; the types let through above are the ones that count
  // as taking the card.
  if (!card || card->GetFirstCard() != _targetCard) return;
  const Platform::Vector3 from = _targetCard->WorldPosition();
  // Cleared before anything is queued or raised, so a second action on the same card can't win the
  // key twice. The position was read above because the card is let go here.
  _targetCard.reset();
  ++collected_;
  if (context_.actionManager) {
    // Carries the count after this key, so the flight knows the number to show on arrival.
    ChestKeyFlightData flight{from, keyCounter_, collected_};
    context_.actionManager->AddAction(std::make_shared<FXAction>(std::any(flight), ChestEventTypes::FLYING_KEY, Priority::MINOR));
  }
  onKeyCollected.Invoke(from);
}

// Books this object's own count and ignores the number passed in.
void ChestEventGameItemsManager::OnGameWin(int32_t) {
  if (const auto m = manager_.lock()) m->BookWonKeys(collected_);
}

void ChestEventGameItemsManager::OnGameLose() {
  // A lost or left level loses its key; nothing was booked for it.
  collected_ = 0;
}

// The listener captures this object, so it has to be removed while context_ still holds the action
// manager; resetting the context comes last.
void ChestEventGameItemsManager::Destroy() {
  if (context_.actionManager && listener_) context_.actionManager->RemoveListenerOfAdding(typeid(CardAction), listener_);
  listener_ = 0;
  onKeyCollected.Clear();
  _targetCard.reset();
  if (ChestKeyCounter* counter = keyCounter_.get()) Platform::SceneObject::Destroy(&counter->gameObject());
  keyCounter_ = {};
  context_ = LiveOpsRoundContext{};
}

// ---- the module ----

ChestEventManager::ChestEventManager(ChestEventServices services, std::function<std::shared_ptr<UserProfileData>()> profile,
                                     std::function<ActionManager*()> actions,
                                     std::function<void(const Corvanta::Analytics::HACustomEvent&)> send)
    : services_(std::move(services)), profile_(std::move(profile)), actions_(std::move(actions)), send_(std::move(send)) {}

// Creates the chest record and its model if the profile lacks them, so later calls can count on
// both whenever a profile exists. The config is fetched once here and kept.
void ChestEventManager::InitParts() {
  _config = services_.config ? services_.config() : nullptr;
  if (!_config) _config = std::make_shared<ChestEventConfig>();
  const auto profile = profile_ ? profile_() : nullptr;
  if (profile && !profile->ChestEvent) profile->ChestEvent = std::make_shared<ChestEventData>();
  if (ChestEventData* record = Record()) {
    if (!record->_model) record->_model = ChestEventModel{};
    record->_model->Validate();
    record->Notify();
  }
  rewardManager_ = std::make_unique<ChestEventRewardManager>(
      RewardServices::Default(),
      ChestEventRewardManager::Source{[this] { return &Config(); }, [this] { return Record(); }, nullptr},
      [this](const std::vector<RewardData>& rewards) { ApplyRewards(rewards); });
  // New chests stay switched off: only a chest already under way runs to its end.
  _isAvailable = false;
}

bool ChestEventManager::CheckSuitableEvent(std::string& eventId) const {
  eventId.clear();
  return false;
}

const ChestEventConfig& ChestEventManager::Config() const { return _config ? *_config : defaults_; }

// Looked up afresh on each call rather than cached. The raw pointer is owned by the profile, so
// use it at once and don't store it.
ChestEventData* ChestEventManager::Record() const {
  const auto profile = profile_ ? profile_() : nullptr;
  return profile ? profile->ChestEvent.get() : nullptr;
}

// Returns a reference into the profile's record, so edits change the stored model directly, but
// they need SaveModel to notify the record.
ChestEventModel& ChestEventManager::Model() {
  ChestEventData* record = Record();
  if (!record) return unsavedModel_;
  if (!record->_model) record->_model = ChestEventModel{};
  return *record->_model;
}

void ChestEventManager::SaveModel() {
  if (ChestEventData* record = Record()) record->Notify();
}

void ChestEventManager::Refresh() {
  if (ChestEventData* record = Record()) record->SaveModel(ChestEventModel{});
}

// Reads the record directly instead of through Model(), so asking never creates a model; with no
// profile the answer is false.
bool ChestEventManager::IsStarted() const {
  const ChestEventData* record = Record();
  return record && record->_model && record->_model->WasShown;
}

// Goes negative once the end time has passed.
double ChestEventManager::GetRemainTime() { return static_cast<double>(Model().EndTime - TimeManager::Now()); }

// A fixed reward or an uncounted key outlives the countdown, so a key won just before time ran out
// still gets its count on the map. Keys already counted don't hold the chest open.
bool ChestEventManager::IsActive() {
  const ChestEventModel& m = Model();
  return (GetRemainTime() > 0 && m.StartTime > 0) || m.PendingReward.has_value() || m.PendingCollectedKeys > 0;
}

// With RepeatIn at 3 the harvest counter allows a chest at 3, 6, 9 and so on. A missing
// dailyPuzzleDue counts as not due, while a missing sessionIndex blocks the chest.
bool ChestEventManager::NeedToShowNew() {
  ChestEventData* record = Record();
  const auto profile = profile_ ? profile_() : nullptr;
  // Keeps the remainder below from dividing by zero.
  const int32_t repeat = std::max(1, Config().RepeatIn);
  return _isAvailable && record && !IsActive() && record->_triggerCounter % repeat == 0 && !Model().WasShown &&
         !(services_.dailyPuzzleDue && services_.dailyPuzzleDue()) && profile && profile->CurrentGladeId() >= 2 &&
         services_.sessionIndex && services_.sessionIndex() > 1;
}

void ChestEventManager::OnHarvestCollected() {
  ChestEventData* record = Record();
  if (!record) return;
  ++record->_triggerCounter;
  record->Notify();
  // Clears a finished chest first, because NeedToShowNew refuses while WasShown is set. This way
  // the same harvest can end one chest and bring the next.
  if (Model().WasShown && !IsActive()) Refresh();
  if (NeedToShowNew()) {
    Model().WasShown = true;
    if (ActionManager* queue = Actions()) {
      queue->AddAction(std::make_shared<FXAction>(std::any(3.0f), FXAction::TIME_INTERVAL, Priority::MAJOR));
      queue->AddAction(std::make_shared<FXAction>(std::any(), ChestEventTypes::SHOW_CHEST_APPEAR_ANIMATION, Priority::MAJOR));
    }
    // The countdown starts with the chest's appearance.
    StartTimer();
  }
  SaveModel();
}

void ChestEventManager::StartTimer() {
  ChestEventModel& m = Model();
  m.StartTime = TimeManager::Now();
  // Times are in milliseconds: the default 300 seconds adds 300000.
  m.EndTime = m.StartTime + int64_t{Config().DurationSeconds} * 1000;
  SaveModel();
  Corvanta::Analytics::HACustomEvent e("chestActivated");
  e.AddParams("timeLeft", Config().DurationSeconds);
  Send(e);
}

// The model is emptied before onExpired is raised, so listeners already see no chest.
void ChestEventManager::TimeIsOver() {
  if (ActionManager* queue = Actions()) {
    queue->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
    queue->AddAction(std::make_shared<FXAction>(std::any(), ChestEventTypes::SHOW_EXPIRED_CHEST_ANIMATION, Priority::MAJOR));
  }
  Corvanta::Analytics::HACustomEvent e("chestSuccess");
  e.AddParams("success", Corvanta::Analytics::AnalyticsValue(false));
  Send(e);
  Refresh();
  onExpired.Invoke();
}

// Safe to repeat while a reward waits: the stored reward is kept and onShowReward is raised again.
bool ChestEventManager::TryShowPendingReward() {
  if (!IsStarted()) return false;
  ChestEventModel& m = Model();
  m.CollectedKeys += m.PendingCollectedKeys;
  // Noted before the pending count is zeroed, so the counting animation is queued only when new
  // keys came in.
  const bool counted = m.PendingCollectedKeys > 0;
  m.PendingCollectedKeys = 0;
  SaveModel();
  if (counted)
    if (ActionManager* queue = Actions())
      queue->AddAction(std::make_shared<FXAction>(std::any(), ChestEventTypes::SHOW_COUNTING_KEYS, Priority::MINOR));
  const int32_t needed = Config().NumberKeys;
  // With NumberKeys at 0 this branch is never taken and the chest only runs out its time.
  if (needed > 0 && m.CollectedKeys >= needed) {
    if (!m.PendingReward && rewardManager_) m.PendingReward = rewardManager_->DrawReward();
    // Saved before the dialog is announced, so a game closed in between comes back to the same
    // reward.
    SaveModel();
    if (m.PendingReward) {
      onShowReward.Invoke();
      return true;
    }
    Platform::Log::Error(kChestEventManagerArea, "the chest has no reward to give; it ends");
    Refresh();
    return false;
  }
  // Pending keys are zero by now, so a late key that wasn't enough no longer holds the chest. With
  // 3 needed, 1 collected, 1 pending and the time up, the total of 2 falls short and the chest
  // expires in this same call.
  if (!IsActive()) TimeIsOver();
  return false;
}

void ChestEventManager::OnSelectedCardsCallback(const std::vector<ChestRewardData>& shuffledRewards, int32_t selectedCardIndex) {
  ChestEventModel& m = Model();
  m.LaseShownRewards = shuffledRewards;
  m.LastSelectedCardIndex = selectedCardIndex;
  SaveModel();
}

// The claim must come before the model is replaced, since the model holds the reward being
// claimed. Raising _collectedChests moves the tutorial list on by one.
void ChestEventManager::ApplyRewards(const std::vector<RewardData>&) {
  ChestEventData* record = Record();
  if (!record) return;
  if (record->_model && record->_model->PendingReward) record->ClaimReward(*record->_model->PendingReward);
  ++record->_collectedChests;
  record->_model = ChestEventModel{};
  record->Notify();
  Corvanta::Analytics::HACustomEvent e("chestSuccess");
  e.AddParams("success", Corvanta::Analytics::AnalyticsValue(true));
  Send(e);
}

// Adds to the pending keys, not the collected ones; the map's next count moves them over.
void ChestEventManager::BookWonKeys(int32_t keys) {
  if (keys <= 0 || !IsStarted()) return;
  // A won key is kept with the win itself: a game closed on the win dialog still has it.
  Model().PendingCollectedKeys += keys;
  SaveModel();
}

std::vector<Mechanics> ChestEventManager::GetMechanicExceptions() const {
  if (IsStarted()) return {Mechanics::DOOR};
  return {};
}

// The round part needs a weak pointer to this manager, so the shared one is fetched from the
// live-ops module under the name used in the registration below; the two names must match. Without
// a module the part stays unavailable and books nothing.
std::shared_ptr<LiveOpsGameManager> ChestEventManager::CreateGameManager() {
  std::shared_ptr<ChestEventManager> self;
  if (LiveOpsManager* module = liveOps())
    self = std::dynamic_pointer_cast<ChestEventManager>(module->ManagerOfType("ChestEvent"));
  gameItemsManager_ = std::make_shared<ChestEventGameItemsManager>(self);
  return gameItemsManager_;
}

void ChestEventManager::OnLevelStart() {
  // After the events' items are on the cards, so the key takes a card none of them holds.
  if (gameItemsManager_ && IsStarted()) gameItemsManager_->PrepareCards();
}

namespace {
// Runs during static initialisation; the module builds the manager later through this factory.
const LiveOpsEventRegistration kChest("ChestEvent",
                                      [](const LiveOpsEventContext& context) -> std::shared_ptr<LiveopsEventManager> {
                                        ChestEventServices s = context.Services<ChestEventServices>();
                                        // A session index given with the chest's own services
                                        // takes precedence over the module's.
                                        if (!s.sessionIndex) s.sessionIndex = context.sessionIndex;
                                        return std::make_shared<ChestEventManager>(std::move(s), context.profile, context.actions,
                                                                                   context.send);
                                      });
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(ChestEventManager)
