/*
 * Plays a live round by tapping the screen from one long coroutine. Start resets the counts and
 * launches Run, which loops: wait until the round takes taps, read the table, let AutopilotRules
 * choose, tap, then look at what changed. A stuck table goes to AskForHelp, which reports failure
 * by calling End, and Run notices that through isRunning_. The round is held by a handle and a
 * weak session pointer, so it can vanish during any wait and has to be looked up again afterwards.
 * End records the result and raises OnComplete.
 */
#include "round/autopilot/AutopilotManager.h"

#include <set>

#include "core/RoutineManager.h"
#include "economy/CoinsManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/cards/CardEnums.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "round/endround/RadevoCoinsManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/GUIHelperButtons.h"
#include "round/hud/RadevoGameHUDManager.h"

namespace Tillbrook::Game {

namespace {

constexpr const char* kLogArea = "Autopilot:";

// A helper's button as a finger finds it: shown and taking taps.
Platform::Button* Pressable(GUIButton* view) {
  Platform::Button* button = view ? view->button.get() : nullptr;
  // A non-null button implies a non-null view, so testing the button first makes the view's
  // dereference valid.
  if (!button || !view->gameObject().activeInHierarchy() || !button->gameObject().activeInHierarchy() ||
      !button->IsInteractable())
    return nullptr;
  return button;
}

GameHUDManager* HudOf(const RadevoGameScreen& round) {
  // A round with another kind of HUD gives null, which AskForHelp treats as having no buttons.
  auto hud = std::dynamic_pointer_cast<RoundHud>(round.hud());
  return hud ? hud->manager() : nullptr;
}

bool WildCardOnTop(const CardStorage& storage) {
  CardPtr top;
  return storage.TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, top) && BaseCard::IsPresent(top) && top->Model() &&
         top->Model()->cardType == CARD_TYPE::WILD_CARD;
}

}  // namespace

AutopilotManager::AutopilotManager(AutopilotInput input, uint32_t seed) : input_(std::move(input)), random_(seed) {}

// Run holds this across its waits, so the routine must not outlive the object. OnComplete is not
// raised here.
AutopilotManager::~AutopilotManager() { routine_.Stop(); }

bool AutopilotManager::Start(RadevoGameScreen& round) {
  RoutineManager* host = round.routineManager();
  // The checks come before the old routine is stopped, so a refused start leaves a current run
  // playing.
  if (!host || !round.IsInitialized() || !round.cardStorage()) return false;
  routine_.Stop();
  round_ = Platform::SceneObject::HandleOf(&round);
  // The session identifies the round: the same screen may later show another one, and RoundGone
  // compares the two.
  session_ = round.gameSessionModel();
  rules_.StartRound();
  playingWithWildCard_ = playingWithAdditionalCards_ = false;
  idleTurns_ = 0;
  isRunning_ = false;
  stopReason_.clear();
  // Set before the routine is launched, so that Stop and state() already treat the run as live.
  state_ = State::Waiting;
  Platform::Log::Info(kLogArea, "started; it plays in " + std::to_string(static_cast<int>(kStartWait)) + " seconds");
  routine_ = host->StartRoutineOnHost(Run());
  return true;
}

void AutopilotManager::Stop(const std::string& reason) {
  // A run that has already ended keeps its result and reason, and OnComplete is not raised a
  // second time.
  if (state_ != State::Waiting && state_ != State::Running) return;
  routine_.Stop();
  End(State::Stopped, reason);
}

AutopilotManager::State AutopilotManager::state() const {
  // A round torn down takes the routine with it.
  if ((state_ == State::Waiting || state_ == State::Running) && !routine_.IsRunning()) return State::Stopped;
  // When the host drops the routine, End does not run and state_ keeps its old value; the check
  // above corrects the answer without changing the field.
  return state_;
}

std::string AutopilotManager::Describe() const {
  std::string counts = std::to_string(rules_.countOfTurns()) + " turns, help " + std::to_string(rules_.helpRequests()) + "/" +
                       std::to_string(AutopilotRules::MAX_HELP_REQUESTS);
  switch (state()) {
    case State::Idle: return "off";
    case State::Waiting: return "starting";
    case State::Running: return "playing: " + counts;
    case State::Complete: return "done, the field is cleared: " + counts;
    case State::Stopped:
      // state_ differs from state() just when the routine went away with its round. No reason was
      // stored then, so a fixed one is given.
      return "stopped: " + (state_ == State::Stopped ? stopReason_ : std::string("the round ended")) + " (" + counts + ")";
  }
  return "";
}

void AutopilotManager::End(State state, const std::string& reason) {
  state_ = state;
  isRunning_ = false;
  stopReason_ = reason;
  if (state == State::Complete)
    Platform::Log::Info(kLogArea, "done: the field is cleared after " + std::to_string(rules_.countOfTurns()) + " turns");
  else
    Platform::Log::Warning(kLogArea, "stopped: " + reason);
  // Raised last, so a listener that reads state(), Describe() or stopReason() sees the final
  // values.
  OnComplete.Invoke();
}

bool AutopilotManager::RoundGone() const {
  RadevoGameScreen* round = round_.get();
  const std::shared_ptr<GameSessionModel> session = session_.lock();
  // A won round counts as gone too, because its session is finished. Callers that care about a win
  // ask FieldCleared first.
  return !round || !session || !round->IsInitialized() || round->gameSessionModel() != session || session->WasFinished();
}

bool AutopilotManager::RoundTakesTaps() const {
  if (RoundGone()) return true;  // nothing to wait for: the turn sees that the round is over
  RadevoGameScreen* round = round_.get();
  // RoundGone returned false just above, so the round is not null here.
  if (!round->IsStarted() || !round->Initialized() || round->IsAnimating() || round->TapsHeld()) return false;
  if (input_.touchesHeld && input_.touchesHeld()) return false;
  return true;
}

bool AutopilotManager::FieldCleared() const {
  // A round left is taken off the table too: only its own win counts as a cleared field.
  if (RoundGone()) {
    const std::shared_ptr<GameSessionModel> session = session_.lock();
    if (!session || !session->IsVictory()) return false;
  }
  RadevoGameScreen* round = round_.get();
  const auto& storage = round ? round->cardStorage() : nullptr;
  // An empty field is not enough: cards still held in NEXT_PATTERNS mean the round goes on.
  return storage && !storage->HasAnyCards(TypesOfCardPlaces::FIELD) && !storage->HasAnyCards(TypesOfCardPlaces::NEXT_PATTERNS);
}

bool AutopilotManager::Stuck() const {
  RadevoGameScreen* round = round_.get();
  if (!round || !round->cardStorage() || !round->unlockedCardManager()) return false;
  // Both must hold: with cards in the deck a draw is still possible, and with a fitting card a
  // drop is.
  return !round->cardStorage()->HasAnyCards(TypesOfCardPlaces::DECK) &&
         round->unlockedCardManager()->GetAvailableNeighborCardsForHand().empty();
}

AutopilotTable AutopilotManager::ReadTable() const {
  AutopilotTable table;
  RadevoGameScreen* round = round_.get();
  // Without a round the table stays empty, and the rules then choose to do nothing.
  if (!round || !round->cardStorage()) return table;
  const CardStorage& storage = *round->cardStorage();
  if (round->openDeckManager()) {
    const CardModelPtr top = round->openDeckManager()->GetLastOpenCardModel();
    table.openTop = top.get();  // the registry keeps the record alive while the turn reads it
  }
  // The order matters, since Turn::card is an index into this list.
  if (round->unlockedCardManager())
    for (const CardPtr& card : round->unlockedCardManager()->GetAvailableOpenedCard())
      if (card && card->Model()) table.candidates.push_back(card->Model().get());
  table.fieldCards = storage.CountCards(TypesOfCardPlaces::FIELD);
  table.deckHasCards = storage.HasAnyCards(TypesOfCardPlaces::DECK);
  return table;
}

Platform::Routine AutopilotManager::Tap(Platform::Vector2 screen) {
  if (input_.press) input_.press(true, screen);
  // The press and the lift go out in different frames, and the frame after the lift passes before
  // the caller looks at the result.
  co_await Platform::NextFrame{};
  if (input_.press) input_.press(false, screen);
  co_await Platform::NextFrame{};
}

Platform::Routine AutopilotManager::Run() {
  co_await Platform::Seconds{kStartWait};
  isRunning_ = true;
  state_ = State::Running;
  auto takesTaps = [this] { return RoundTakesTaps(); };
  for (;;) {
    co_await Platform::Until{takesTaps};
    // Looked up again on every turn, as the waits may have outlived the round. RoundGone covers
    // the null case before the pointer is used.
    RadevoGameScreen* round = round_.get();
    if (RoundGone()) {
      End(State::Stopped, "the round ended");
      co_return;
    }
    // This shared copy keeps the storage alive through the turn's waits; tableCount refers to it.
    const std::shared_ptr<CardStorage> storage = round->cardStorage();
    auto tableCount = [&storage] {
      return std::make_tuple(storage->CountCards(TypesOfCardPlaces::FIELD), storage->CountCards(TypesOfCardPlaces::DECK),
                             storage->CountCards(TypesOfCardPlaces::OPEN_DECK));
    };
    // Taken before the tap, for the idle check at the end of the turn.
    const auto before = tableCount();

    const AutopilotTable table = ReadTable();
    const AutopilotRules::Turn turn = rules_.ChooseTurn(table, random_);
    rules_.CountTurn();
    float pause = 0;
    if (turn.move == AutopilotRules::Move::Drop) {
      const CardModel* chosen = table.candidates[static_cast<size_t>(turn.card)];
      CardPtr card = storage->GetCardByCardID(chosen->id);
      // The ids open before the drop, so that the cards it turned over can be told from the rest.
      std::set<int32_t> openBefore;
      for (const CardPtr& c : round->unlockedCardManager()->GetAllOpenedCard())
        if (c && c->Model()) openBefore.insert(c->Model()->id);
      // A card with no point on the screen is not tapped; the turn then changes nothing and can
      // count as idle.
      if (const auto point = round->ScreenPointOf(*card)) co_await Tap(*point);
      co_await Platform::Until{takesTaps};
      round = round_.get();
      // A drop that wins the round also makes it gone, so a cleared field passes here and is
      // reported as complete further down.
      if (!round || !round->unlockedCardManager() || (RoundGone() && !FieldCleared())) {
        End(State::Stopped, "the round ended");
        co_return;
      }
      std::vector<const CardModel*> opened;
      // Owns the models that the raw pointers in opened refer to.
      std::vector<CardModelPtr> keep;
      for (const CardPtr& c : round->unlockedCardManager()->GetAllOpenedCard())
        if (c && c->Model() && !openBefore.count(c->Model()->id)) {
          keep.push_back(c->Model());
          opened.push_back(keep.back().get());
        }
      // If the drop opened a bonus card that adds 3 cards, the pause is 0.8 * 3 = 2.4 seconds.
      pause = AutopilotRules::PauseAfterDrop(opened);
    } else if (turn.draws) {
      // Both a draw and a pass with cards in the deck end up here, as a tap on the deck's top
      // card.
      CardPtr top;
      if (storage->TryGetLastCard(TypesOfCardPlaces::DECK, top))
        if (const auto point = round->ScreenPointOf(*top)) co_await Tap(*point);
    }
    if (pause > 0) co_await Platform::Seconds{pause};
    co_await Platform::Until{takesTaps};
    // Asked before RoundGone, because a won round is gone as well and would be reported as
    // stopped.
    if (FieldCleared()) {
      isRunning_ = false;
      co_await Platform::Seconds{RandomWait(kMaxTurnWait)};
      End(State::Complete, "");
      co_return;
    }
    if (RoundGone()) {
      End(State::Stopped, "the round ended");
      co_return;
    }
    if (Stuck()) {
      co_await Platform::Seconds{RandomWait(kMaxStuckWait)};
      // The round may have ended during the pause, and help must not be bought for it.
      if (RoundGone()) {
        End(State::Stopped, "the round ended");
        co_return;
      }
      Platform::Routine help = AskForHelp(ReadTable());
      co_await help;
      // AskForHelp has called End, so the result is already recorded and raised.
      if (!isRunning_) co_return;
      idleTurns_ = 0;
    } else {
      // A drop that takes the counts from (10, 5, 3) to (9, 5, 4) resets the counter; five turns
      // in a row with equal counts stop the run.
      idleTurns_ = tableCount() == before ? idleTurns_ + 1 : 0;
      if (idleTurns_ >= kMaxIdleTurns) {
        End(State::Stopped, "nothing it plays has moved for " + std::to_string(kMaxIdleTurns) +
                                " turns (only cards the mechanics hold fit): the round is left to you");
        co_return;
      }
    }
    co_await Platform::Seconds{RandomWait(kMaxTurnWait)};
  }
}

Platform::Routine AutopilotManager::AskForHelp(AutopilotTable table) {
  RadevoGameScreen* round = round_.get();
  if (!round) co_return;
  if (!rules_.MayAskForHelp()) {
    End(State::Stopped, "it asked for help " + std::to_string(AutopilotRules::MAX_HELP_REQUESTS) +
                            " times, as often as a round allows: the round is left to you");
    co_return;
  }
  AutopilotRules::Help help = AutopilotRules::ChooseHelp(AutopilotRules::ChainLength(table), table.fieldCards);
  GameHUDManager* hud = HudOf(*round);
  Platform::Button* wild = hud ? Pressable(hud->guiUseWildCardManager.get()) : nullptr;
  Platform::Button* extra = hud ? Pressable(hud->guiAddCardsManager.get()) : nullptr;
  // The helper the rule picks, else the one whose button shows.
  if (help == AutopilotRules::Help::ExtraCards && !extra && wild) help = AutopilotRules::Help::WildCard;
  // The two swaps cannot undo each other: the one above switches to the wild card when its button
  // is there, and this one needs it to be absent.
  if (help == AutopilotRules::Help::WildCard && !wild && extra) help = AutopilotRules::Help::ExtraCards;
  const bool wildCard = help == AutopilotRules::Help::WildCard;
  Platform::Button* button = wildCard ? wild : extra;
  if (!button) {
    End(State::Stopped, "stuck, and neither helper's button shows");
    co_return;
  }
  const std::string name = wildCard ? "a wild card" : "the extra cards";
  // Too few coins: the button would open the coin offer, and the autopilot would ask again after
  // every turn. It leaves the purchase to the player instead.
  const auto& coins = round->coinsManager();
  // Without a coins manager the check is skipped and the button is tapped.
  if (coins && !coins->CheckActionAffordable(wildCard ? CardActionTypes::GET_WILD_CARD : CardActionTypes::ADD_CARDS_TO_DECK)) {
    End(State::Stopped, "too few coins for " + name + ": nothing was bought, the round is left to you");
    co_return;
  }
  // Counted before the tap, so a purchase that never arrives still uses up one of the allowed
  // requests.
  rules_.CountHelpRequest();
  (wildCard ? playingWithWildCard_ : playingWithAdditionalCards_) = true;
  Platform::Log::Info(kLogArea, "stuck: buys " + name + " (help " + std::to_string(rules_.helpRequests()) + "/" +
                                    std::to_string(AutopilotRules::MAX_HELP_REQUESTS) + ")");
  const auto* rect = button->gameObject().GetComponent<Platform::RectTransform>();
  // With no rectangle there is no tap, and the wait below runs out and stops the run.
  if (rect) co_await Tap(Platform::RectTransformUtility::CentreOnScreen(*rect));
  const std::shared_ptr<CardStorage> storage = round->cardStorage();
  auto arrived = [&storage, wildCard] {
    return wildCard ? WildCardOnTop(*storage) : storage->HasAnyCards(TypesOfCardPlaces::DECK);
  };
  constexpr float kPoll = 0.1f;
  // Polls about thirty times over three seconds and leaves as soon as the helper is there.
  for (float waited = 0; waited < kHelpArrivalWait && !arrived(); waited += kPoll) co_await Platform::Seconds{kPoll};
  if (!arrived()) End(State::Stopped, name + " did not come after the tap on its button");
}

}  // namespace Tillbrook::Game
