/*
 * Scores a streak from the card actions added to the round's log and pays the reward once a streak
 * purpose is full. A card dropped from the field lengthens the run and may add a point to the
 * current purpose, while a card turned over from the deck resets both. A full purpose is swapped
 * for the next one, and the swap is logged as one StreakAction holding the states before and
 * after, the stars and the coins. Undo hands those actions back, and the handler rebuilds the
 * points, stars and coins from what they carry. So a state must be captured before the model
 * changes, and the logged data must match what was really paid.
 */
#include "round/endround/RadevoStreakManager.h"

#include <cmath>

#include "core/ActionManager.h"
#include "economy/AccountantManager.h"
#include "economy/CoinsManager.h"
#include "game/balance/BalanceAnalytics.h"
#include "game/mechanics/MagnetCardMechanic.h"
#include "game/mechanics/MechanicAction.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValues.h"
#include "game/table/GameSessionModel.h"
#include "game/table/IUndoManager.h"
#include "game/table/Layers.h"
#include "liveops/GameEventAction.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "round/endround/RoundHudHooks.h"
#include "round/endround/RoundMath.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kRadevoStreakManagerArea = "RadevoStreakManager:";

// Rewards of these kinds are paid in cards put into the deck, with the purpose's multiplier as
// their number. Gold is paid through the ledger instead.
bool IsCardReward(GameRewardTypes type) { return type == GameRewardTypes::WildCard || type == GameRewardTypes::AdditionalCard; }

// TryToCompletePurpose logs one of these three types for a finished purpose, so undo must treat
// all of them alike. A new type of purpose change has to be added here, or its undo would leave
// the model on the later purpose.
bool RadevoStreakManagerIsPurposeChange(const std::string& type) {
  return type == StreakActionTypes::TAKE_CARDS_AND_CHANGE_PURPOSE || type == StreakActionTypes::TAKE_COINS_AND_CHANGE_PURPOSE ||
         type == StreakActionTypes::CHANGE_PURPOSE;
}
}  // namespace

// Builds the model and makes its first purpose current, but listens to no cards until Init. A null
// session or level is allowed and leads to the default model. The braces around the 0 of
// streakCounter_ give it one entry, the round's start, rather than leaving it empty.
RadevoStreakManager::RadevoStreakManager(std::shared_ptr<GameSessionModel> gameSession, std::shared_ptr<IUndoManager> undoManager,
                                         std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<CoinsManager> coinsManager,
                                         std::shared_ptr<Layers> layers, ActionManager* actionManager, StreakViews views,
                                         int32_t starsStep)
    : cardStorage_(std::move(cardStorage)),
      layers_(std::move(layers)),
      undoManager_(std::move(undoManager)),
      coinsManager_(std::move(coinsManager)),
      gameSession_(std::move(gameSession)),
      actionManager_(actionManager),
      views_(views),
      streakCounter_{0},
      starsStep_(starsStep) {
  std::vector<std::shared_ptr<StreakPurpose>> purposes;
  if (gameSession_ && gameSession_->LevelModel) purposes = gameSession_->LevelModel->purposes;
  // A purpose that asks for no card could never be completed by a card and would break the
  // meter's points; such entries are left out (and reported).
  std::vector<std::shared_ptr<StreakPurpose>> usable;
  for (const auto& p : purposes) {
    if (p && p->steps >= 1)
      usable.push_back(p);
    else
      Platform::Log::Error(kRadevoStreakManagerArea, "a streak purpose without steps is left out of the round");
  }
  streakModel_ = usable.empty() ? StreakModel::Default() : std::make_shared<StreakModel>(usable);
  // The handler captures this, so Destroy has to remove it from the model before the manager goes
  // away.
  completionHandler_ =
      streakModel_->PurposeCompleteAmountChangedEvent.Add([this](int32_t amount) { OnPurposeCompleteAmountChanged(amount); });
  streakModel_->StartNextPurpose();
}

// The qualified call runs this class's own Destroy, which does nothing if the round has already
// called it.
RadevoStreakManager::~RadevoStreakManager() { RadevoStreakManager::Destroy(); }

// Starts listening to the log and to undo. The flag makes a second call harmless: two listeners
// would count each card twice. After Destroy it does nothing, so a destroyed manager can't be
// started again.
void RadevoStreakManager::Init() {
  if (initialized_ || destroyed_) return;
  initialized_ = true;
  // The events' parts exist once the round has attached them, before the streak starts.
  if (streakMeterRewards_.empty() && liveOps_) streakMeterRewards_ = liveOps_->GetGameManagersOfType<IHasStreakMeterReward>(true);
  if (actionManager_)
    listener_ =
        actionManager_->AddListenerOfAdding<CardAction>([this](const BaseAction::ActionPtr& action) { OnAddedAction(action); });
  if (undoManager_) undoManager_->OnUndoAction.Add(this, &RadevoStreakManager::OnUndoAction);
}

// Unhooks the listeners while the managers they hang on are still held, then lets go of the shared
// parts. With actionManager_ null afterwards, Log and PostGameEvent turn into no-ops, and the null
// model makes the other entry points return early.
void RadevoStreakManager::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (actionManager_ && listener_) actionManager_->RemoveListenerOfAdding(typeid(CardAction), listener_);
  if (undoManager_) undoManager_->OnUndoAction.Remove(this, &RadevoStreakManager::OnUndoAction);
  if (streakModel_) {
    streakModel_->PurposeCompleteAmountChangedEvent.Remove(completionHandler_);
    streakModel_->Destroy();
  }
  streakModel_.reset();
  undoManager_.reset();
  coinsManager_.reset();
  cardStorage_.reset();
  layers_.reset();
  streakMeterRewards_.clear();
  actionManager_ = nullptr;
}

// Gives an empty state for a null purpose, so callers can pass on the model's next purpose without
// checking that there is one.
StreakPurposeState RadevoStreakManager::StateOf(const std::shared_ptr<StreakPurpose>& purpose) const {
  return purpose ? StreakPurposeState::Of(*purpose) : StreakPurposeState{};
}

void RadevoStreakManager::Log(BaseAction::ActionPtr action) {
  if (actionManager_) actionManager_->AddAction(std::move(action));
}

// A negative amount takes back an earlier count: undo of a finished purpose posts -1 with the same
// filter that was posted with 1.
void RadevoStreakManager::PostGameEvent(int32_t eventType, std::string filter, int32_t amount) {
  if (!actionManager_) return;
  actionManager_->AddAction(std::make_shared<GameEventAction>(static_cast<GameEventType>(eventType),
                                                              GameEventActionPayload{std::move(filter), amount}));
}

// The previous state is left empty because no purpose comes before the first one.
void RadevoStreakManager::PrepareStartAnimation() {
  if (!streakModel_) return;
  Log(std::make_shared<StreakAction>(StateOf(streakModel_->GetCurrentPurpose()), StreakPurposeState{},
                                     StateOf(streakModel_->GetNextPurpose()), StreakActionTypes::PREPARE_STREAK,
                                     Priority::MINOR));
}

StreakStatusInfo RadevoStreakManager::GetStatus() const {
  return streakModel_ ? streakModel_->GetStatusInfo() : StreakStatusInfo{};
}

void RadevoStreakManager::OnClick() {
  Corvanta::Analytics::HACustomEvent event("tapStreak");
  event.AddParams("time", Corvanta::Analytics::AnalyticsValue(gameSession_ ? gameSession_->TimeFromStart() : int64_t(0)));
  Analytics::SendBalanceEvent(event);
}

// Runs as a card action enters the log. The run's history gets one entry per handled card: two
// drops turn {0} into {0, 1, 2}, and a card from the deck makes it {0, 1, 2, 0}. Keeping the
// history instead of one number lets undo return to the earlier length by removing the last entry.
void RadevoStreakManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  if (destroyed_ || !streakModel_ || !action) return;
  const std::string& type = action->type;
  auto* cardAction = dynamic_cast<CardAction*>(action.get());
  if (!cardAction) return;
  if (type == CardActionTypes::DROP_CARD_FROM_FIELD || type == MechanicActionTypes::DROP_SECOND_MAGNET_CARD) {
    streakCounter_.push_back(RunLength() + 1);
    CountCard(cardAction->GetFirstCard());
  } else if (type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK) {
    streakCounter_.push_back(0);
    if (!logsViewSteps_) {
      streakModel_->Drop();
      return;
    }
    // Read before Drop empties the purpose: this state goes into the CLEAN_ALL action, and undo
    // refills the points from it.
    const StreakPurposeState last = StateOf(streakModel_->GetCurrentPurpose());
    streakModel_->Drop();
    CleanStreak(last);
  }
}

// Adds the card's point to the current purpose and logs what the view has to show. A card without
// a suit gives no point, though the caller has already counted it in the run. With logsViewSteps_
// off, the point goes to the model and no point or pop-up is logged, but a full purpose is still
// completed and paid.
void RadevoStreakManager::CountCard(const CardPtr& card) {
  if (!BaseCard::IsPresent(card) || !card->Model()) return;
  const CardModel& model = *card->Model();
  if (!CardValues::DoCardHaveSuit(model.cardType)) return;
  const auto purpose = streakModel_->GetCurrentPurpose();
  if (!purpose) return;
  if (!logsViewSteps_) {
    streakModel_->Add(model.cardValue);
    TryToCompletePurpose();
    return;
  }

  // Both states are taken from the same purpose, around the Add, so the action shows the meter
  // with and without this card's point.
  const StreakPurposeState before = StateOf(purpose);
  streakModel_->Add(model.cardValue);
  const StreakPurposeState after = StateOf(purpose);
  const bool complete = after.IsCompleted();
  Log(std::make_shared<StreakAction>(after, before, StreakActionTypes::SHOW_POINT, complete ? Priority::MAJOR : Priority::MINOR));

  const int32_t run = RunLength();
  // The caller has already added this card to the run, so the pop-up first appears with the fifth
  // card in a row. Finishing a purpose does not restart the run.
  if (run >= 5)
    Log(std::make_shared<FXAction>(std::any(ShowStreakLengthPopUpData{run, card->WorldPosition()}),
                                   StreakActionTypes::SHOW_STREAK_LENGTH_POPUP, Priority::MINOR));

  if (starsStep_ >= 1) {
    const Platform::Vector2 position = views_.meter ? views_.meter->PopupAnchor() : Platform::Vector2();
    const int32_t progress = static_cast<int32_t>(after.completed.size());
    Log(std::make_shared<StreakAction>(
        std::any(ShowStreakCongratsPopUpData{purpose->Progress(), position, progress, after.steps}),
        StreakActionTypes::SHOW_STREAK_CONGRATS_POPUP, Priority::MINOR));
    if (complete) {
      CARD_COLOR color = CARD_COLOR::BLACK;
      // The pop-up is black unless the purpose's multiplier is at least 2. Then it takes the
      // colour of the first card value collected.
      if (after.multiplier >= 2 && !after.completed.empty() && after.completed.front()) color = after.completed.front()->color;
      Log(std::make_shared<StreakAction>(
          std::any(ShowStreakCompletePopUpData{after.multiplier, color, position, progress, after.steps}),
          StreakActionTypes::SHOW_STREAK_COMPLETE_POPUP, Priority::MINOR));
    }
  }
  // Must come last. It replaces the current purpose, and the point has to stand in the log before
  // the change of purpose, so that undoing the newest first brings the full purpose back and then
  // removes its last point.
  TryToCompletePurpose();
}

void RadevoStreakManager::CleanStreak(const StreakPurposeState& lastState) {
  if (!streakModel_) return;
  Log(std::make_shared<StreakAction>(StateOf(streakModel_->GetCurrentPurpose()), lastState, StreakActionTypes::CLEAN_ALL,
                                     Priority::MAJOR));
}

// Makes the cards and puts them into the deck at once, hidden and untouchable. The result may hold
// fewer than count cards, or none without a card storage.
CardList RadevoStreakManager::CreateRewardCards(GameRewardTypes rewardType, int32_t count) {
  CardList result;
  if (!cardStorage_) return result;
  const CARD_TYPE cardType = rewardType == GameRewardTypes::WildCard ? CARD_TYPE::WILD_CARD : CARD_TYPE::REGULAR_CARD;
  const bool steeredToDefeat = gameSession_ && GameResult::IsNegativePrediction(gameSession_->TypeOfBalancer);
  int32_t previousIndex = 0;
  for (int32_t i = 0; i < count; ++i) {
    CardList made = cardStorage_->CreateCards(cardType, 1, layers_ ? layers_->cloud : nullptr);
    if (made.empty() || !made.front()) {
      Platform::Log::Error(kRadevoStreakManagerArea, "no reward card could be made");
      continue;
    }
    const CardPtr card = made.front();
    card->TouchDisable();
    card->Hide();
    // Counted anew on each pass, since the card made before is now in the deck too. With 10 cards
    // and a negative prediction, the first card goes in at 9 and the second, with 11 cards there,
    // at 10.
    const int32_t n = cardStorage_->CountCards(TypesOfCardPlaces::DECK);
    int32_t index;
    if (n == 0)
      index = 0;
    else if (steeredToDefeat)
      index = Platform::Random::Range(n - 1, n);  // just beneath the top card
    else
      index = Platform::Random::Range(0, n);  // anywhere but on top
    cardStorage_->AddCardTo(card, TypesOfCardPlaces::DECK, index);
    // Each card is compared with the one placed just before it: the higher one goes to the front
    // of the list. For indexes 9 and then 10, the list is the second card followed by the first.
    if (previousIndex < index)
      result.insert(result.begin(), card);
    else
      result.push_back(card);
    previousIndex = index;
  }
  return result;
}

// Pays for the current purpose if it is full and moves on to the next. It is called after each
// counted point and returns at once while steps are still missing.
void RadevoStreakManager::TryToCompletePurpose() {
  if (!streakModel_) return;
  const auto current = streakModel_->GetCurrentPurpose();
  if (!current || !current->IsCompleted()) return;

  // The finished state and its reward cards are settled before StartNextPurpose, after which the
  // model's current purpose is a different one.
  StreakPurposeState finished = StateOf(current);
  if (IsCardReward(finished.rewardType))
    finished.reward = std::make_shared<CardList>(CreateRewardCards(finished.rewardType, finished.multiplier));

  streakModel_->StartNextPurpose();
  PostGameEvent(static_cast<int32_t>(GameEventType::CollectStreakWithSize), std::to_string(finished.steps), 1);

  const float rewardMultiplier = gameSession_ ? gameSession_->rewardMultiplier : 1.0f;
  const double f = double(rewardMultiplier) * starsStep_;
  // The first stars are rounded up and later ones down. With a reward multiplier of 1.5 and a step
  // of 1, the first purpose gives 2 stars and the next gives 1, for a total of 3. With 0.5 the
  // first still gives 1, and later ones give 0.
  const int32_t g = stars_ == 0 ? CeilToInt(f) : FloorToInt(f);
  const Currency starsChange(stars_, stars_ + g);

  std::optional<Currency> items;
  LiveOpsEventType eventType{};
  CurrencyTypes currencyType = CurrencyTypes::Ticket;
  const int32_t bet = gameSession_ ? gameSession_->bet : 1;
  // The first event that reports a change wins, and the rest are not asked. Without a change, the
  // currency and event type are still those of the last event asked, so supportStreakCurrency
  // tells whether they mean anything.
  for (const auto& reward : streakMeterRewards_) {
    if (!reward) continue;
    auto change = reward->TryChangeItemsCountOnStreak(float(bet * finished.multiplier) * rewardMultiplier);
    currencyType = reward->GetCurrencyType();
    eventType = reward->GetEventType();
    if (change) {
      items = change;
      if (views_.currencySafe) views_.currencySafe->StartCurrencyAnimation(currencyType);
      break;
    }
  }

  AnimationOfChangingPurposeData data;
  data.stars = starsChange;
  data.tournamentItems = items;
  data.tournamentType = eventType;
  data.currencyTypes = currencyType;
  data.supportStreakCurrency = items.has_value();
  data.rewardType = finished.rewardType;

  int32_t paid = g;
  std::shared_ptr<StreakAction> change;
  if (IsCardReward(finished.rewardType)) {
    change = std::make_shared<StreakAction>(std::any(), StreakActionTypes::TAKE_CARDS_AND_CHANGE_PURPOSE, Priority::MAJOR);
    // The reward's kind tells the flight which icon of the meter the cards leave from.
    auto cards = std::make_shared<CardAction>(finished.reward, CardActionTypes::STREAK_CARD_REWARD, Priority::MINOR);
    cards->data = finished.rewardType;
    change->AddSubAction(cards);
  } else if (finished.rewardType == GameRewardTypes::Gold) {
    change = std::make_shared<StreakAction>(std::any(), StreakActionTypes::TAKE_COINS_AND_CHANGE_PURPOSE, Priority::MAJOR);
    // The coins are the round's as soon as the purpose is complete; the animation only shows the
    // flight, so an interrupted animation loses nothing and undo takes back exactly these.
    const int32_t amountInReward = coinsManager_ && coinsManager_->prices() ? coinsManager_->prices()->amountCoinsInReward : 0;
    // The product is taken in 64 bits so that it can't overflow before the rounding. An amount of
    // 10, a purpose multiplier of 2 and a reward multiplier of 1.5 give 30 coins. The same number
    // is kept in the data for undo and for the flight.
    data.coins = RoundToInt(double(rewardMultiplier) * double(int64_t(amountInReward) * finished.multiplier));
    if (AccountantManager* ledger = coinsManager_ ? coinsManager_->accountantManager() : nullptr)
      ledger->KeepCoins(data.coins, "Streak");
  } else {
    // A purpose of any other kind pays no stars; its change is still logged so the meter moves on
    // to the next purpose.
    change = std::make_shared<StreakAction>(std::any(), StreakActionTypes::CHANGE_PURPOSE, Priority::MAJOR);
    paid = 0;
    data.stars = Currency(stars_, stars_);
  }
  change->data = data;
  stars_ += paid;
  change->previousPurpose = finished;
  // Read after the model has moved on, so this is the purpose that has just begun. The action is
  // complete before it is logged.
  change->currentPurpose = StateOf(streakModel_->GetCurrentPurpose());
  change->nextPurpose = StateOf(streakModel_->GetNextPurpose());
  Log(change);
}

// Shows the coins of a finished purpose flying to the counter. It books nothing, because
// TryToCompletePurpose has already put them in the ledger.
Currency RadevoStreakManager::TakeCoinsReward(const StreakPurposeState&, const AnimationOfChangingPurposeData& data) {
  const Currency currency(0, data.coins);
  if (views_.currencySafe) views_.currencySafe->StartCurrencyAnimation(CurrencyTypes::Coin);
  CurrencyFlightData flight;
  flight.dropPosition = views_.meter ? views_.meter->RewardPosition(GameRewardTypes::Gold) : Platform::Vector3();
  ICurrencySafe* safe = views_.currencySafe;
  // Captures the safe's pointer and not this, so the arrival does not depend on the streak manager
  // still being alive. The safe itself must outlive the flight.
  if (safe) flight.onArrived = [safe] { safe->UpdateValueView(CurrencyTypes::Coin); };
  Log(std::make_shared<CurrencyAction>(currency, CurrencyAction::ADD_FROM_STREAK_REWARD, std::any(std::move(flight)),
                                       Priority::MINOR));
  return currency;
}

void RadevoStreakManager::OnPurposeCompleteAmountChanged(int32_t amount) {
  PostGameEvent(static_cast<int32_t>(GameEventType::CollectStreak), "", amount);
  PostGameEvent(static_cast<int32_t>(GameEventType::CollectStreakWithSize),
                std::to_string(streakModel_ ? streakModel_->PurposeCompleted : 0), amount);
}

// Empties the current purpose and puts the saved values back in their order. It goes straight to
// the model and never through TryToCompletePurpose, so refilling a full purpose does not pay its
// reward again. The caller must have checked that the model exists.
void RadevoStreakManager::RefillCurrent(const StreakPurposeState& state) {
  streakModel_->Drop();
  for (const auto& value : state.completed) streakModel_->Add(value);
}

// Takes back one logged action. Undoing a card action touches the run's length alone; the points
// come back through the undo of the StreakActions logged for that card.
void RadevoStreakManager::OnUndoAction(const BaseAction::ActionPtr& action) {
  if (destroyed_ || !streakModel_ || !action) return;
  const std::string& type = action->type;
  if (dynamic_cast<CardAction*>(action.get())) {
    if (type != CardActionTypes::DROP_CARD_FROM_FIELD && type != MechanicActionTypes::DROP_SECOND_MAGNET_CARD &&
        type != CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK)
      return;
    CardPtr open;
    if (cardStorage_ && cardStorage_->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, open) && open && open->Model()) {
      const CARD_TYPE t = open->Model()->cardType;
      // The first entry is the round's start; it stays.
      if ((CardValues::DoCardHaveSuit(t) || t == CARD_TYPE::WILD_CARD) && streakCounter_.size() > 1) streakCounter_.pop_back();
    }
    return;
  }
  auto* streak = dynamic_cast<StreakAction*>(action.get());
  if (!streak) return;
  if (type == StreakActionTypes::SHOW_POINT) {
    if (!streakModel_->RemoveLast())
      Platform::Log::Warning(kRadevoStreakManagerArea, "undo of a point on a purpose that holds none");
  } else if (RadevoStreakManagerIsPurposeChange(type)) {
    const StreakPurposeState& finished = streak->previousPurpose;
    PostGameEvent(static_cast<int32_t>(GameEventType::CollectStreakWithSize), std::to_string(finished.steps), -1);
    // The step back must come before the refill, which works on whichever purpose is current. The
    // purpose is then full again, and undoing its last SHOW_POINT removes the point that completed
    // it.
    streakModel_->BackToPreviewPurpose();
    RefillCurrent(finished);
    if (const auto* data = streak->DataAs<AnimationOfChangingPurposeData>()) {
      if (data->stars) {
        // Subtracts what this purpose paid instead of restoring the old total. If it took the
        // stars from 2 to 3 and there are 5 now, 4 remain.
        stars_ = data->stars->LastValue + stars_ - data->stars->NewValue;
        if (views_.starCounter) views_.starCounter->ShowStars(stars_);
      }
      if (data->tournamentItems) {
        const int32_t d = data->tournamentItems->GetDiff();
        for (const auto& reward : streakMeterRewards_) {
          if (!reward) continue;
          reward->UndoCountItems(d);
          if (views_.currencySafe) {
            views_.currencySafe->StartCurrencyAnimation(reward->GetCurrencyType());
            views_.currencySafe->UpdateValueView(reward->GetCurrencyType());
          }
        }
      }
      if (data->coins != 0) {
        if (AccountantManager* ledger = coinsManager_ ? coinsManager_->accountantManager() : nullptr)
          ledger->KeepCoins(-data->coins, "Streak");
        if (views_.currencySafe) views_.currencySafe->UpdateValueView(CurrencyTypes::Coin);
      }
    }
  } else if (type == StreakActionTypes::CLEAN_ALL) {
    // Gives back the points the purpose held before a card from the deck emptied it.
    RefillCurrent(streak->previousPurpose);
  }
}

void SendStarsShownEvent(int32_t amount) {
  Corvanta::Analytics::HACustomEvent event("getStars");
  event.AddParams("amount", amount);
  Analytics::SendBalanceEvent(event);
}

void SendStarsWonEvent(int32_t amount) {
  Corvanta::Analytics::HACustomEvent event("getStarsRadevo");
  event.AddParams("amount", amount);
  Analytics::SendBalanceEvent(event);
}

void SendStreakCompletedEvent(GameRewardTypes rewardType, int32_t multiplier) {
  Corvanta::Analytics::HACustomEvent event("getStreak");
  event.AddParams("streakRewardType", static_cast<int32_t>(rewardType));
  // Sent as true or false, not as the multiplier: 1 gives false, and both 2 and 3 give true.
  event.AddParams("double", Corvanta::Analytics::AnalyticsValue(multiplier >= 2));
  Analytics::SendBalanceEvent(event);
}

}  // namespace Tillbrook::Game
