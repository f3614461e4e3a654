/*
 * Turns the cards a player plays into progress on the streak purposes, and pays a purpose's reward
 * as soon as it is completed. Card actions arrive through the listener set up in Init(). A dropped
 * card is counted and may complete the current purpose, while a card taken from the deck clears
 * that purpose's points. Results go back into the action log as StreakActions carrying states from
 * before and after the change. OnUndoAction() depends on those states to restore the points, stars
 * and coins. Model, deck and ledger therefore change at once, and the animations only show what
 * has already happened.
 */
#include "game/table/endround/RadevoStreakManager.h"

#include <cmath>

#include "core/ActionManager.h"
#include "economy/AccountantManager.h"
#include "economy/CoinsManager.h"
#include "ui/views/FXAction.h"
#include "game/balance/BalanceAnalytics.h"
#include "game/mechanics/MagnetCardMechanic.h"
#include "game/mechanics/MechanicAction.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValues.h"
#include "game/table/GameSessionModel.h"
#include "game/table/endround/RoundHudHooks.h"
#include "game/table/endround/RoundMath.h"
#include "game/table/IUndoManager.h"
#include "game/table/Layers.h"
#include "liveops/GameEventAction.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

namespace {
// Prefix of the log messages written by this manager.
constexpr const char* kArea = "RadevoStreakManager:";

bool IsCardReward(GameRewardTypes type) {
  return type == GameRewardTypes::WildCard || type == GameRewardTypes::AdditionalCard;
}

bool IsPurposeChange(const std::string& type) {
  return type == StreakActionTypes::TAKE_CARDS_AND_CHANGE_PURPOSE ||
         type == StreakActionTypes::TAKE_COINS_AND_CHANGE_PURPOSE || type == StreakActionTypes::CHANGE_PURPOSE;
}
}  // namespace

RadevoStreakManager::RadevoStreakManager(std::shared_ptr<GameSessionModel> gameSession,
                                         std::shared_ptr<IUndoManager> undoManager,
                                         std::shared_ptr<CardStorage> cardStorage,
                                         std::shared_ptr<CoinsManager> coinsManager, std::shared_ptr<Layers> layers,
                                         ActionManager* actionManager, StreakViews views, int32_t starsStep)
    : _cardStorage(std::move(cardStorage)),
      _layers(std::move(layers)),
      _undoManager(std::move(undoManager)),
      _coinsManager(std::move(coinsManager)),
      _gameSession(std::move(gameSession)),
      _actionManager(actionManager),
      _views(views),
      _streakCounter{0},
      _starsStep(starsStep) {
  std::vector<std::shared_ptr<StreakPurpose>> purposes;
  if (_gameSession && _gameSession->LevelModel) purposes = _gameSession->LevelModel->purposes;
  // A purpose that asks for no card could never be completed by a card and would break the
  // meter's points; such entries are left out (and reported).
  std::vector<std::shared_ptr<StreakPurpose>> usable;
  for (const auto& p : purposes) {
    if (p && p->steps >= 1)
      usable.push_back(p);
    else
      Platform::Log::Error(kArea, "a streak purpose without steps is left out of the round");
  }
  // With no usable purpose the round falls back to the default model, so _streakModel is set from
  // here until Destroy().
  _streakModel = usable.empty() ? StreakModel::Default() : std::make_shared<StreakModel>(usable);
  // The subscription comes before the first purpose starts, so a count change raised by that start
  // would already find its handler.
  _completionHandler =
      _streakModel->PurposeCompleteAmountChangedEvent.Add([this](int32_t amount) { OnPurposeCompleteAmountChanged(amount); });
  _streakModel->StartNextPurpose();
}

// The qualified name makes the call non-virtual, and Destroy() does nothing the second time, so an
// earlier explicit call is fine.
RadevoStreakManager::~RadevoStreakManager() { RadevoStreakManager::Destroy(); }

void RadevoStreakManager::Init() {
  // A second Init() would register both listeners twice and count each card double. After
  // Destroy() there is nothing left to listen for.
  if (_initialized || _destroyed) return;
  _initialized = true;
  // A list that is already filled is kept; the live-ops managers are asked only when it is empty.
  if (_streakMeterRewards.empty())
    _streakMeterRewards = LiveOpsManager::Instance().GetGameManagersOfType<IHasStreakMeterReward>(true);
  if (_actionManager)
    _listener = _actionManager->AddListenerOfAdding<CardAction>(
        [this](const BaseAction::ActionPtr& action) { OnAddedAction(action); });
  if (_undoManager) _undoManager->OnUndoAction.Add(this, &RadevoStreakManager::OnUndoAction);
}

void RadevoStreakManager::Destroy() {
  // The flag is set before anything is released, so a card or undo action that arrives during the
  // teardown is ignored.
  if (_destroyed) return;
  _destroyed = true;
  // Both listeners capture this manager, so they are removed while the pointers needed to reach
  // their sources are still set.
  if (_actionManager && _listener) _actionManager->RemoveListenerOfAdding(typeid(CardAction), _listener);
  if (_undoManager) _undoManager->OnUndoAction.Remove(this, &RadevoStreakManager::OnUndoAction);
  if (_streakModel) {
    _streakModel->PurposeCompleteAmountChangedEvent.Remove(_completionHandler);
    _streakModel->Destroy();
  }
  _streakModel.reset();
  _undoManager.reset();
  _coinsManager.reset();
  _cardStorage.reset();
  _layers.reset();
  _streakMeterRewards.clear();
  _actionManager = nullptr;
}

// A null purpose gives an empty state, so callers can pass the current or next purpose without
// checking that one exists.
StreakPurposeState RadevoStreakManager::StateOf(const std::shared_ptr<StreakPurpose>& purpose) const {
  return purpose ? StreakPurposeState::Of(*purpose) : StreakPurposeState{};
}

void RadevoStreakManager::Log(BaseAction::ActionPtr action) {
  if (_actionManager) _actionManager->AddAction(std::move(action));
}

void RadevoStreakManager::PostGameEvent(int32_t eventType, std::string filter, int32_t amount) {
  if (!_actionManager) return;
  _actionManager->AddAction(std::make_shared<GameEventAction>(static_cast<GameEventType>(eventType),
                                                              GameEventActionPayload{std::move(filter), amount}));
}

// Logs the opening state of the meter: the current and next purposes, with an empty state as the
// previous one because nothing has been played yet.
void RadevoStreakManager::PrepareStartAnimation() {
  if (!_streakModel) return;
  Log(std::make_shared<StreakAction>(StateOf(_streakModel->GetCurrentPurpose()), StreakPurposeState{},
                                     StateOf(_streakModel->GetNextPurpose()), StreakActionTypes::PREPARE_STREAK,
                                     Priority::MINOR));
}

StreakStatusInfo RadevoStreakManager::GetStatus() const {
  return _streakModel ? _streakModel->GetStatusInfo() : StreakStatusInfo{};
}

void RadevoStreakManager::OnClick() {
  Corvanta::Analytics::HACustomEvent event("tapStreak");
  event.AddParams("time", Corvanta::Analytics::AnalyticsValue(_gameSession ? _gameSession->TimeFromStart() : int64_t(0)));
  Analytics::SendBalanceEvent(event);
}

// Reacts to two kinds of card action: a drop extends the run, and a card from the deck ends it.
// Other card actions, such as the streak's own STREAK_CARD_REWARD, pass through without effect, so
// reward cards flying into the deck never count as played.
void RadevoStreakManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  if (_destroyed || !_streakModel || !action) return;
  const std::string& type = action->type;
  auto* cardAction = dynamic_cast<CardAction*>(action.get());
  if (!cardAction) return;
  if (type == CardActionTypes::DROP_CARD_FROM_FIELD || type == MechanicActionTypes::DROP_SECOND_MAGNET_CARD) {
    // Pushed before CountCard(), which reads RunLength() for the length popup and has to see this
    // card included.
    _streakCounter.push_back(RunLength() + 1);
    CountCard(cardAction->GetFirstCard());
  } else if (type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK) {
    // The end of a run is pushed as a 0 instead of clearing the list, so undo can bring the old
    // run back. With entries 0, 1, 2, 3 a deck card gives 0, 1, 2, 3, 0, and popping the last
    // entry leaves 3 at the end again.
    _streakCounter.push_back(0);
    // Taken before Drop() empties the purpose. This copy travels in the CLEAN_ALL action, and undo
    // refills the meter from it.
    const StreakPurposeState last = StateOf(_streakModel->GetCurrentPurpose());
    _streakModel->Drop();
    CleanStreak(last);
  }
}

// Adds one card to the current purpose and logs what the meter should show. A card without a suit
// adds no point, although OnAddedAction() has already extended the run for it.
void RadevoStreakManager::CountCard(const CardPtr& card) {
  if (!BaseCard::IsPresent(card) || !card->Model()) return;
  const CardModel& model = *card->Model();
  if (!CardValues::DoCardHaveSuit(model.cardType)) return;
  const auto purpose = _streakModel->GetCurrentPurpose();
  if (!purpose) return;

  // Both states come from the same purpose object, so this one has to be taken before Add()
  // changes it.
  const StreakPurposeState before = StateOf(purpose);
  _streakModel->Add(model.cardValue);
  const StreakPurposeState after = StateOf(purpose);
  // The point that completes the purpose is logged as MAJOR, every earlier one as MINOR.
  const bool complete = after.IsCompleted();
  Log(std::make_shared<StreakAction>(after, before, StreakActionTypes::SHOW_POINT,
                                     complete ? Priority::MAJOR : Priority::MINOR));

  const int32_t run = RunLength();
  // The popup is logged for each card from the fifth on: a run of 4 shows nothing, 5 shows 5, and
  // 6 shows 6.
  if (run >= 5)
    Log(std::make_shared<FXAction>(std::any(ShowStreakLengthPopUpData{run, card->WorldPosition()}),
                                   StreakActionTypes::SHOW_STREAK_LENGTH_POPUP, Priority::MINOR));

  // A star step below 1 switches off both popups, but the purpose can still complete below.
  if (_starsStep >= 1) {
    const Platform::Vector2 position = _views.meter ? _views.meter->PopupAnchor() : Platform::Vector2();
    const int32_t progress = static_cast<int32_t>(after.completed.size());
    Log(std::make_shared<StreakAction>(std::any(ShowStreakCongratsPopUpData{purpose->Progress(), position, progress,
                                                                             after.steps}),
                                       StreakActionTypes::SHOW_STREAK_CONGRATS_POPUP, Priority::MINOR));
    if (complete) {
      // BLACK stands unless the multiplier is 2 or more and there is a completed entry, whose
      // colour is then used.
      CARD_COLOR color = CARD_COLOR::BLACK;
      if (after.multiplier >= 2 && !after.completed.empty() && after.completed.front())
        color = after.completed.front()->color;
      Log(std::make_shared<StreakAction>(
          std::any(ShowStreakCompletePopUpData{after.multiplier, color, position, progress, after.steps}),
          StreakActionTypes::SHOW_STREAK_COMPLETE_POPUP, Priority::MINOR));
    }
  }
  // Comes last because it moves the model on to the next purpose. The point and popups above must
  // be logged first and must describe the purpose that the card was played for.
  TryToCompletePurpose();
}

void RadevoStreakManager::CleanStreak(const StreakPurposeState& lastState) {
  if (!_streakModel) return;
  Log(std::make_shared<StreakAction>(StateOf(_streakModel->GetCurrentPurpose()), lastState,
                                     StreakActionTypes::CLEAN_ALL, Priority::MAJOR));
}

// Makes the reward cards one by one and puts them into the deck straight away, hidden and
// untouchable until they are shown. A card that can't be made is logged and skipped, so the list
// may be shorter than count; a count of 0 or less gives an empty list.
CardList RadevoStreakManager::CreateRewardCards(GameRewardTypes rewardType, int32_t count) {
  CardList result;
  if (!_cardStorage) return result;
  const CARD_TYPE cardType = rewardType == GameRewardTypes::WildCard ? CARD_TYPE::WILD_CARD : CARD_TYPE::REGULAR_CARD;
  const bool steeredToDefeat = _gameSession && GameResult::IsNegativePrediction(_gameSession->TypeOfBalancer);
  int32_t previousIndex = 0;
  for (int32_t i = 0; i < count; ++i) {
    CardList made = _cardStorage->CreateCards(cardType, 1, _layers ? _layers->cloud : nullptr);
    if (made.empty() || !made.front()) {
      Platform::Log::Error(kArea, "no reward card could be made");
      continue;
    }
    const CardPtr card = made.front();
    card->TouchDisable();
    card->Hide();
    // Counted again on each pass, because the previous reward card has joined the deck by then.
    const int32_t n = _cardStorage->CountCards(TypesOfCardPlaces::DECK);
    int32_t index;
    // An empty deck is handled apart, since n - 1 would make the draw start at -1.
    if (n == 0)
      index = 0;
    else if (steeredToDefeat)
      index = Platform::Random::Range(n - 1, n);  // just beneath the top card
    else
      index = Platform::Random::Range(0, n);  // anywhere but on top
    _cardStorage->AddCardTo(card, TypesOfCardPlaces::DECK, index);
    // A card placed higher than the one before it goes to the front of the list, any other to the
    // back. Indexes 4, 7, 2 give the order 7, 4, 2. Only the previous index is compared, so 4, 2,
    // 3 give 3, 4, 2.
    if (previousIndex < index)
      result.insert(result.begin(), card);
    else
      result.push_back(card);
    previousIndex = index;
  }
  return result;
}

// Does nothing until the current purpose is complete. Then it captures the finished purpose,
// advances the model, works out stars, event items and the reward, and logs a single change action
// that holds everything undo needs.
void RadevoStreakManager::TryToCompletePurpose() {
  if (!_streakModel) return;
  const auto current = _streakModel->GetCurrentPurpose();
  if (!current || !current->IsCompleted()) return;

  // Captured before StartNextPurpose(), after which the model's current purpose is another one.
  StreakPurposeState finished = StateOf(current);
  // The multiplier is the number of cards here, so a multiplier of 2 puts two cards into the deck.
  if (IsCardReward(finished.rewardType))
    finished.reward = std::make_shared<CardList>(CreateRewardCards(finished.rewardType, finished.multiplier));

  _streakModel->StartNextPurpose();
  // The filter is the size of the finished purpose. Undo posts the same filter with -1, so the two
  // cancel out.
  PostGameEvent(static_cast<int32_t>(GameEventType::CollectStreakWithSize), std::to_string(finished.steps), 1);

  const float rewardMultiplier = _gameSession ? _gameSession->rewardMultiplier : 1.0f;
  const double f = double(rewardMultiplier) * _starsStep;
  // The first gain of stars is rounded up and later ones down. With a multiplier of 0.5 and a step
  // of 1, the first purpose gives 1 star and the next gives 0; with 1.5 they give 2 and then 1.
  const int32_t g = _stars == 0 ? CeilToInt(f) : FloorToInt(f);
  const Currency starsChange(_stars, _stars + g);

  std::optional<Currency> items;
  LiveOpsEventType eventType{};
  CurrencyTypes currencyType = CurrencyTypes::Ticket;
  const int32_t bet = _gameSession ? _gameSession->bet : 1;
  // The first reward that reports a change ends the search. If none does, items stays empty, and
  // the currency and event type are those of the last reward asked. A bet of 3, a purpose
  // multiplier of 2 and a reward multiplier of 1.5 ask for 9.
  for (const auto& reward : _streakMeterRewards) {
    if (!reward) continue;
    auto change = reward->TryChangeItemsCountOnStreak(float(bet * finished.multiplier) * rewardMultiplier);
    currencyType = reward->GetCurrencyType();
    eventType = reward->GetEventType();
    if (change) {
      items = change;
      if (_views.currencySafe) _views.currencySafe->StartCurrencyAnimation(currencyType);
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
    change = std::make_shared<StreakAction>(std::any(), StreakActionTypes::TAKE_CARDS_AND_CHANGE_PURPOSE,
                                            Priority::MAJOR);
    // The cards travel as a sub-action, so their flight can be started when the streak queue
    // reaches this step, not at the moment it is logged.
    change->AddSubAction(
        std::make_shared<CardAction>(finished.reward, CardActionTypes::STREAK_CARD_REWARD, Priority::MINOR));
  } else if (finished.rewardType == GameRewardTypes::Gold) {
    change = std::make_shared<StreakAction>(std::any(), StreakActionTypes::TAKE_COINS_AND_CHANGE_PURPOSE,
                                            Priority::MAJOR);
    // The coins are the round's as soon as the purpose is complete; the animation only shows the
    // flight, so an interrupted animation loses nothing and undo takes back exactly these.
    const int32_t amountInReward = _coinsManager && _coinsManager->prices() ? _coinsManager->prices()->amountCoinsInReward : 0;
    // The product is taken in 64 bits before it becomes a double, so a large price can't overflow.
    // 100 coins, a purpose multiplier of 2 and a reward multiplier of 1.5 give 300; without a
    // price table the result is 0.
    data.coins = RoundToInt(double(rewardMultiplier) * double(int64_t(amountInReward) * finished.multiplier));
    if (AccountantManager* ledger = _coinsManager ? _coinsManager->accountantManager() : nullptr)
      ledger->KeepCoins(data.coins, "Streak");
  } else {
    // A purpose of any other kind pays no stars; its change is still logged so the meter moves on
    // to the next purpose.
    change = std::make_shared<StreakAction>(std::any(), StreakActionTypes::CHANGE_PURPOSE, Priority::MAJOR);
    paid = 0;
    // Equal old and new values make the undo arithmetic leave the stars as they are.
    data.stars = Currency(_stars, _stars);
  }
  change->data = data;
  // Raised only after the old and new values were stored in the data, since undo works from that
  // pair.
  _stars += paid;
  change->previousPurpose = finished;
  change->currentPurpose = StateOf(_streakModel->GetCurrentPurpose());
  change->nextPurpose = StateOf(_streakModel->GetNextPurpose());
  // Logged last because AddAction() hands the action on, and by then its data and all three states
  // must be filled in.
  Log(change);
}

// Starts the coin flight and books nothing, because TryToCompletePurpose() has already put the
// coins in the ledger.
Currency RadevoStreakManager::TakeCoinsReward(const StreakPurposeState&, const AnimationOfChangingPurposeData& data) {
  const Currency currency(0, data.coins);
  if (_views.currencySafe) _views.currencySafe->StartCurrencyAnimation(CurrencyTypes::Coin);
  CurrencyFlightData flight;
  flight.dropPosition = _views.meter ? _views.meter->RewardPosition(GameRewardTypes::Gold) : Platform::Vector3();
  ICurrencySafe* safe = _views.currencySafe;
  // Captures the view pointer and not this manager, so the callback doesn't need the manager to be
  // alive on arrival. The view itself must outlive the flight.
  if (safe) flight.onArrived = [safe] { safe->UpdateValueView(CurrencyTypes::Coin); };
  Log(std::make_shared<CurrencyAction>(currency, CurrencyAction::ADD_FROM_STREAK_REWARD, std::any(std::move(flight)),
                                       Priority::MINOR));
  return currency;
}

void RadevoStreakManager::OnPurposeCompleteAmountChanged(int32_t amount) {
  PostGameEvent(static_cast<int32_t>(GameEventType::CollectStreak), "", amount);
  PostGameEvent(static_cast<int32_t>(GameEventType::CollectStreakWithSize),
                std::to_string(_streakModel ? _streakModel->PurposeCompleted : 0), amount);
}

// Replaces the current purpose's points with those of a saved state. Drop() comes first so that
// points already there aren't doubled. Adding to the model directly logs no action and completes
// no purpose, as only CountCard() does that. The caller must have checked _streakModel.
void RadevoStreakManager::RefillCurrent(const StreakPurposeState& state) {
  _streakModel->Drop();
  for (const auto& value : state.completed) _streakModel->Add(value);
}

// Reverses one action at a time. A completing card logs its point first and the purpose change
// after it, so undoing newest first refills a 5-step purpose with five points, and undoing the
// point then leaves four.
void RadevoStreakManager::OnUndoAction(const BaseAction::ActionPtr& action) {
  if (_destroyed || !_streakModel || !action) return;
  const std::string& type = action->type;
  if (dynamic_cast<CardAction*>(action.get())) {
    if (type != CardActionTypes::DROP_CARD_FROM_FIELD && type != MechanicActionTypes::DROP_SECOND_MAGNET_CARD &&
        type != CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK)
      return;
    CardPtr open;
    // The run steps back only when the top open card has a suit or is a wild card.
    if (_cardStorage && _cardStorage->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, open) && open && open->Model()) {
      const CARD_TYPE t = open->Model()->cardType;
      // The first entry is the round's start; it stays.
      if ((CardValues::DoCardHaveSuit(t) || t == CARD_TYPE::WILD_CARD) && _streakCounter.size() > 1)
        _streakCounter.pop_back();
    }
    return;
  }
  auto* streak = dynamic_cast<StreakAction*>(action.get());
  if (!streak) return;
  if (type == StreakActionTypes::SHOW_POINT) {
    if (!_streakModel->RemoveLast()) Platform::Log::Warning(kArea, "undo of a point on a purpose that holds none");
  } else if (IsPurposeChange(type)) {
    const StreakPurposeState& finished = streak->previousPurpose;
    PostGameEvent(static_cast<int32_t>(GameEventType::CollectStreakWithSize), std::to_string(finished.steps), -1);
    // The model steps back first, because RefillCurrent() writes into whichever purpose is
    // current.
    _streakModel->BackToPreviewPurpose();
    RefillCurrent(finished);
    if (const auto* data = streak->DataAs<AnimationOfChangingPurposeData>()) {
      if (data->stars) {
        // Takes off only this action's gain. For a change from 4 to 6 stars, a total of 6 becomes
        // 4, and a total of 9 becomes 7.
        _stars = data->stars->LastValue + _stars - data->stars->NewValue;
        if (_views.starCounter) _views.starCounter->ShowStars(_stars);
      }
      if (data->tournamentItems) {
        const int32_t d = data->tournamentItems->GetDiff();
        for (const auto& reward : _streakMeterRewards) {
          if (!reward) continue;
          reward->UndoCountItems(d);
          if (_views.currencySafe) {
            _views.currencySafe->StartCurrencyAnimation(reward->GetCurrencyType());
            _views.currencySafe->UpdateValueView(reward->GetCurrencyType());
          }
        }
      }
      if (data->coins != 0) {
        // The exact amount kept at completion is booked with a minus sign, so prices or
        // multipliers that changed since don't matter.
        if (AccountantManager* ledger = _coinsManager ? _coinsManager->accountantManager() : nullptr)
          ledger->KeepCoins(-data->coins, "Streak");
        if (_views.currencySafe) _views.currencySafe->UpdateValueView(CurrencyTypes::Coin);
      }
    }
  } else if (type == StreakActionTypes::CLEAN_ALL) {
    RefillCurrent(streak->previousPurpose);
  }
}

}  // namespace Tillbrook::Game
