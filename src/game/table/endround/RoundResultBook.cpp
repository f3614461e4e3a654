/*
 * Keeps the account of how a round ended: the result type, the win row, the end-of-game handlers
 * and the coins won. TakeEnd() admits one end per round. ApplyResult() writes the type into the
 * session it is given, and SaveResult() reads it from the stored session, so it has to come
 * afterwards. OnTeardown() books a won round's coins if nothing has done so by then.
 */
#include "game/table/endround/RoundResultBook.h"

#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "game/balance/strategies/EconomicManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/GameSessionModel.h"
#include "game/table/endround/EndGameHandlers.h"
#include "game/table/endround/RadevoEndGameManager.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "RadevoEndGameManager:";
}

RoundResultBook::RoundResultBook(std::shared_ptr<GameSessionModel> session, std::shared_ptr<UserProfileData> profile,
                                 Platform::Handle<AccountantManager> ledger,
                                 Platform::Handle<EconomicManager> economicManager,
                                 std::function<std::vector<IHasInactiveEndGameHandler*>()> inactiveEndGameHandlers)
    : _session(std::move(session)),
      _profile(std::move(profile)),
      _ledger(std::move(ledger)),
      _economicManager(std::move(economicManager)),
      _inactiveEndGameHandlers(std::move(inactiveEndGameHandlers)) {}

// Only the first call gets true and fixes the outcome; a later one changes nothing, even if it
// reports the opposite result.
bool RoundResultBook::TakeEnd(bool won) {
  if (_ended) return false;
  _ended = true;
  _won = won;
  return true;
}

// Any one of the three helpers marks the result as boosted, for a win or a loss. Without a session
// it counts as not boosted.
GameResultTypes RoundResultBook::ResultType(bool victory) const {
  bool boosted = false;
  if (_session) {
    const auto& used = _session->usedHelpers;
    boosted = used.count(CardActionTypes::ADD_CARDS_TO_DECK) || used.count(CardActionTypes::ADD_CARDS_TO_DECK_FOR_AD) ||
              used.count(CardActionTypes::GET_WILD_CARD);
  }
  if (victory) return boosted ? GameResultTypes::VICTORY_WITH_BOOSTER : GameResultTypes::VICTORY;
  return boosted ? GameResultTypes::DEFEAT_WITH_BOOSTER : GameResultTypes::DEFEAT;
}

void RoundResultBook::RunEndGameHandlers() {
  if (_endHandlersCalled || !_session) return;
  // Set before the handlers run, so one that leads back here can't start a second round of calls.
  // A missing session leaves it unset.
  _endHandlersCalled = true;
  for (const auto& handler : LiveOpsManager::Instance().GetManagersOfType<IHasEndGameHandler>(true))
    if (handler) handler->OnEndGame(*_session);
  if (_inactiveEndGameHandlers)
    for (auto* handler : _inactiveEndGameHandlers())
      if (handler) handler->OnEndGame(*_session);
}

// A victory lengthens the win row by one and runs the handlers; any other result sets the row to 0
// and doesn't run them here.
void RoundResultBook::ApplyResult(GameSessionModel& session, GameResultTypes type) {
  session.ResultType = type;
  if (GameResult::IsVictory(type)) {
    if (_profile) _profile->SetWinInRowAmount(_profile->WinInRowAmount() + 1);
    RunEndGameHandlers();
  } else if (_profile) {
    _profile->SetWinInRowAmount(0);
  }
}

void RoundResultBook::SaveResult() {
  if (!_session) return;
  const GameSessionModel& s = *_session;
  const GameResult result(s.ResultType, s.GameType, s.GameResultReasonTypes, s.globalLevelId, !s.isNewLevelForUser);
  if (auto* economic = _economicManager.get())
    economic->SaveGameResult(result);
  else
    Platform::Log::Warning(kArea, "no balance module; the round's result is not saved for the deal");
}

void RoundResultBook::BookWinCoins() {
  // Marked first, so OnTeardown() won't book the same coins again.
  _winCoinsBooked = true;
  if (auto* ledger = _ledger.get()) ledger->ApplyPendingCoins(EndGameActionTypes::COLLECT_WIN_COINS);
}

void RoundResultBook::DropCoins() {
  if (auto* ledger = _ledger.get()) ledger->DropPendingCoins();
}

void RoundResultBook::OnTeardown() {
  // Lost or unfinished rounds and coins already booked need nothing here.
  if (!_ended || !_won || _winCoinsBooked) return;
  auto* ledger = _ledger.get();
  if (!ledger || ledger->PendingCoins() <= 0) return;
  Platform::Log::Info(kArea, "the round closes before its coins were collected; they are booked now");
  BookWinCoins();
}

}  // namespace Tillbrook::Game
