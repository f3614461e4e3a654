/*
 * Books a round's outcome into the profile, with one-way flags so that the end, the handlers and
 * the level progress are each taken once. TakeEnd goes first, because the handlers are told won_
 * and the teardown decides by it; ApplyResult goes before SaveResult, which reads the result type
 * back from the session. Coins take their own path: secured when a win is taken, then booked by
 * the collect or, failing that, at teardown. The profile, the ledger and the balance module may
 * each be absent, and the step that needs one is then skipped.
 */
#include "round/endround/RoundResultBook.h"

#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "game/balance/strategies/EconomicManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Log.h"
#include "round/endround/EndGameHandlers.h"
#include "round/endround/RadevoEndGameManager.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kRoundResultBookArea = "RadevoEndGameManager:";
}

RoundResultBook::RoundResultBook(std::shared_ptr<GameSessionModel> session, std::shared_ptr<UserProfileData> profile,
                                 Platform::Handle<AccountantManager> ledger, Platform::Handle<EconomicManager> economicManager,
                                 std::function<std::vector<IHasInactiveEndGameHandler*>()> inactiveEndGameHandlers,
                                 const LiveOpsManager* liveOps, std::function<void(const GameSessionModel&)> addProgress)
    : session_(std::move(session)),
      profile_(std::move(profile)),
      ledger_(std::move(ledger)),
      economicManager_(std::move(economicManager)),
      inactiveEndGameHandlers_(std::move(inactiveEndGameHandlers)),
      liveOps_(liveOps),
      addProgress_(std::move(addProgress)) {}

RoundResultBook::Booking::Booking(std::shared_ptr<UserProfileData> profile) : profile_(std::move(profile)) {
  if (profile_) profile_->HoldNotify();
}

// The booking shares ownership of the profile, so the release reaches the same profile the
// constructor held, even if the book has gone by then.
RoundResultBook::Booking::~Booking() {
  if (profile_) profile_->ReleaseNotify();
}

bool RoundResultBook::TakeEnd(bool won) {
  // A refused end changes nothing: if leaving comes after a win, won_ stays true and the coins are
  // still owed.
  if (ended_) return false;
  ended_ = true;
  won_ = won;
  // From the win on, the round's coins are owed to the player: the ledger keeps them in the profile
  // until they are booked, so that a game closed before the booking loses none.
  if (won)
    if (auto* ledger = ledger_.get()) ledger->SecurePendingCoins();
  return true;
}

// Without a session no helper counts as used. A win in which GET_WILD_CARD was used gives
// VICTORY_WITH_BOOSTER, and the same round lost gives DEFEAT_WITH_BOOSTER.
GameResultTypes RoundResultBook::ResultType(bool victory) const {
  bool boosted = false;
  if (session_) {
    const auto& used = session_->usedHelpers;
    boosted = used.count(CardActionTypes::ADD_CARDS_TO_DECK) || used.count(CardActionTypes::ADD_CARDS_TO_DECK_FOR_AD) ||
              used.count(CardActionTypes::GET_WILD_CARD);
  }
  if (victory) return boosted ? GameResultTypes::VICTORY_WITH_BOOSTER : GameResultTypes::VICTORY;
  return boosted ? GameResultTypes::DEFEAT_WITH_BOOSTER : GameResultTypes::DEFEAT;
}

void RoundResultBook::RunEndGameHandlers() {
  if (endHandlersCalled_ || !session_) return;
  // Set before the calls, so that a handler that leads back here does not run them all again.
  endHandlersCalled_ = true;
  // The events' in-level parts hear the end now, and a win's hauls go to their events, in this write.
  if (liveOps_) liveOps_->OnRoundEnded(won_);
  if (liveOps_)
    for (const auto& handler : liveOps_->GetManagersOfType<IHasEndGameHandler>(true))
      if (handler) handler->OnEndGame(*session_);
  if (inactiveEndGameHandlers_)
    for (auto* handler : inactiveEndGameHandlers_())
      if (handler) handler->OnEndGame(*session_);
}

// The run of wins has no once-only flag, so call this once per round, after TakeEnd has accepted
// the end. A defeat does not run the handlers from here.
void RoundResultBook::ApplyResult(GameSessionModel& session, GameResultTypes type) {
  session.ResultType = type;
  if (GameResult::IsVictory(type)) {
    if (profile_) profile_->SetWinInRowAmount(profile_->WinInRowAmount() + 1);
    RunEndGameHandlers();
  } else if (profile_) {
    profile_->SetWinInRowAmount(0);
  }
}

void RoundResultBook::SaveResult() {
  if (!session_) return;
  const GameSessionModel& s = *session_;
  // The last argument is the negated flag: a level that is new for the user passes false, a replay
  // passes true.
  const GameResult result(s.ResultType, s.GameType, s.GameResultReasonTypes, s.globalLevelId, !s.isNewLevelForUser);
  if (auto* economic = economicManager_.get())
    economic->SaveGameResult(result);
  else
    Platform::Log::Warning(kRoundResultBookArea, "no balance module; the round's result is not saved for the deal");
}

void RoundResultBook::BookProgress(int32_t stars) {
  if (progressBooked_ || !session_) return;
  progressBooked_ = true;
  // Read before addProgress_ runs, so that a player's first round still reports 0 if the callback
  // raises the count to 1.
  playedLevelsBefore_ = profile_ ? profile_->playedLevelsAmount : 0;
  session_->PendingStars += stars;
  if (addProgress_)
    addProgress_(*session_);
  else
    Platform::Log::Warning(kRoundResultBookArea, "nothing wired to the map's level progress; the round's progress is not booked");
  if (profile_) profile_->SetLastStartedLevel(0);
}

int32_t RoundResultBook::PlayedLevelsBefore() const {
  // 0 is a real count, so -1 marks "not booked yet"; until then the profile's live count is the
  // answer.
  if (playedLevelsBefore_ >= 0) return playedLevelsBefore_;
  return profile_ ? profile_->playedLevelsAmount : 0;
}

void RoundResultBook::BookWinCoins() {
  // Set even without a ledger. It stops only the booking at teardown; a further direct call still
  // reaches the ledger.
  winCoinsBooked_ = true;
  if (auto* ledger = ledger_.get()) ledger->ApplyPendingCoins(EndGameActionTypes::COLLECT_WIN_COINS);
}

void RoundResultBook::DropCoins() {
  if (auto* ledger = ledger_.get()) ledger->DropPendingCoins();
}

void RoundResultBook::OnTeardown() {
  // A lost round, or a win already collected, leaves nothing to do here.
  if (!ended_ || !won_ || winCoinsBooked_) return;
  auto* ledger = ledger_.get();
  if (!ledger || ledger->PendingCoins() <= 0) return;
  Platform::Log::Info(kRoundResultBookArea, "the round closes before its coins were collected; they are booked now");
  BookWinCoins();
}

}  // namespace Tillbrook::Game
