/*
 * Decides how a duel ends, who wins, how many stars it earns and what it pays. Finishes come in
 * through TryFinishGame: the first may complete the duel or start a countdown, and a second ends
 * it, unless the connection is down and it is kept for OnConnectionChanged. Each ending runs
 * through Complete, which acts once, compares the cards left on both fields, fills the session and
 * calls ApplyRewards before the screen plays the outcome. The timers run on the screen, so their
 * callbacks check a shared alive flag first.
 */
#include "events/pvp/PvpDuelEnding.h"

#include <algorithm>
#include <optional>

#include "data/UserProfileData.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "platform/codec/Rounding.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

GameResultReasonTypes FinishGameTypeToReasonTypes(PvpFinishGameType type) {
  switch (type) {
    case PvpFinishGameType::Disconnected: return GameResultReasonTypes::PLAYER_DISCONNECTED;
    case PvpFinishGameType::PlayerCollectedAllCards: return GameResultReasonTypes::PLAYER_COLLECTED_ALL_CARDS;
    case PvpFinishGameType::OpponentCollectedAllCards: return GameResultReasonTypes::OPPONENT_COLLECTED_ALL_CARDS;
    case PvpFinishGameType::OpponentDecision: return GameResultReasonTypes::OPPONENT_DESCISION;
    case PvpFinishGameType::PlayerDecision: return GameResultReasonTypes::PLAYER_DESCISION;
    case PvpFinishGameType::TimeOut: return GameResultReasonTypes::TIME_OUT;
    default: return GameResultReasonTypes::NONE;
  }
}

PvpDuelEnding::PvpDuelEnding(PvpCompetitionManager& manager, std::shared_ptr<GameSessionModel> gameSessionModel,
                             IPvpDuelScreen& screen, Platform::RandomGenerator* random)
    : manager_(manager), session_(std::move(gameSessionModel)), screen_(screen), random_(random) {}

// The screen may still hold timer callbacks; with the flag false, or already freed, they return
// without touching this object.
PvpDuelEnding::~PvpDuelEnding() {
  *alive_ = false;
  StopAcceptance();
}

Platform::RandomGenerator& PvpDuelEnding::Random() const { return random_ ? *random_ : Platform::Random::Global(); }

void PvpDuelEnding::StopAcceptance() {
  if (auto cancel = std::move(cancelAcceptance_)) cancel();
  cancelAcceptance_ = nullptr;
}

// A tie counts as leading here, while Complete settles a tie by the first finish.
bool PvpDuelEnding::IsPlayerLeader() const { return screen_.PlayerFieldCards() <= screen_.OpponentFieldCards(); }

void PvpDuelEnding::OnLastCardWasDropped(bool cardsStillMoving) {
  screen_.StopDuel();
  if (cardsStillMoving) return;
  TryFinishGame(PvpFinishGameType::PlayerCollectedAllCards);
}

void PvpDuelEnding::TryFinishGame(PvpFinishGameType type) {
  if (isCompleted_) return;
  if (type == PvpFinishGameType::Disconnected) {
    reasonType_ = GameResultReasonTypes::PLAYER_DISCONNECTED;
    screen_.StopDuel();
    Complete();
    return;
  }
  // The first finish is kept for good, as Complete breaks a tie with it.
  if (firstFinishGameType_ == PvpFinishGameType::None) firstFinishGameType_ = type;
  if (lastFinishGameType_ != PvpFinishGameType::None) {
    // The second finish ends the duel, once the connection allows.
    StopAcceptance();
    reasonType_ = FinishGameTypeToReasonTypes(type);
    if (!isOnline_) {
      // Kept until the connection is back; OnConnectionChanged then sends it in again, and since
      // lastFinishGameType_ is already set it reaches this branch once more and completes.
      pendingFinishGameType_ = type;
      return;
    }
    Complete();
    return;
  }
  lastFinishGameType_ = type;
  reasonType_ = FinishGameTypeToReasonTypes(type);
  const std::shared_ptr<const PvpCompetitionConfig> config = manager_.Config();
  const float endTimer = config ? config->EndGameTimer : 0.0f;
  switch (type) {
    case PvpFinishGameType::PlayerCollectedAllCards:
      screen_.StopDuel();
      Complete();
      break;
    case PvpFinishGameType::PlayerDecision: {
      // This timer gets no callback: after the player's decision the duel ends through the delayed
      // call below, which a second finish can cancel.
      screen_.StartEndTimer(endTimer, PvpFinishGameType::PlayerDecision, IsPlayerLeader(), nullptr);
      const FloatPair range = config ? config->EndGameTimerForOpponent : FloatPair{};
      // The wait is in whole seconds: a draw of 2.5 waits 2, one of 3.5 waits 4. Without a config
      // the range is 0 to 0 and so is the wait.
      const auto rounded = Platform::RoundHalfEven(Random().Range(range.x, range.y));
      const auto seconds = static_cast<float>(rounded ? *rounded : 0);
      std::weak_ptr<bool> alive = alive_;
      cancelAcceptance_ = screen_.CallLater(seconds, [this, alive] {
        if (alive.lock() && *alive.lock()) OnTimeIsOver();
      });
      break;
    }
    case PvpFinishGameType::OpponentCollectedAllCards:
      if (isOnline_)
        Complete();
      else
        pendingFinishGameType_ = type;
      break;
    case PvpFinishGameType::OpponentDecision: {
      std::weak_ptr<bool> alive = alive_;
      screen_.StartEndTimer(endTimer, PvpFinishGameType::OpponentDecision, IsPlayerLeader(), [this, alive] {
        if (alive.lock() && *alive.lock()) OnTimeIsOver();
      });
      break;
    }
    default: break;
  }
}

void PvpDuelEnding::OnTimeIsOver() {
  if (isCompleted_) return;
  reasonType_ = GameResultReasonTypes::TIME_OUT;
  Complete();
}

void PvpDuelEnding::OnConnectionChanged(bool isOnline) {
  isOnline_ = isOnline;
  if (!isOnline_ || pendingFinishGameType_ == PvpFinishGameType::None) return;
  const PvpFinishGameType pending = pendingFinishGameType_;
  pendingFinishGameType_ = PvpFinishGameType::None;
  TryFinishGame(pending);
}

void PvpDuelEnding::OnPlayerLeaves() {
  if (session_) session_->GameResultReasonTypes = GameResultReasonTypes::PLAYER_LEFT_GAME;
}

int32_t PvpDuelEnding::StarsFor(int32_t score, int32_t levelCards, const std::vector<int32_t>& grades) {
  // Single precision, as the grades are configured for.
  const float share = levelCards > 0 ? static_cast<float>(score) / static_cast<float>(levelCards) : 0.0f;
  const float percent = share * 100.0f;
  // Grades are expected in ascending order, so the search from the top finds the highest one
  // reached: with 20, 40, 60, 80, 100 and 30 of 40 cards, 75 percent gives 3. Below the first
  // grade, or with no grades, the result is still 1.
  for (auto k = static_cast<int32_t>(grades.size()); k >= 1; --k)
    if (percent >= static_cast<float>(grades[static_cast<size_t>(k - 1)])) return k;
  return 1;
}

int32_t PvpDuelEnding::GetStarAmount(bool victory) const {
  const int32_t cards = screen_.LevelCards();
  // The winner's cleared cards count, so after a defeat the stars are the opponent's. With 40
  // cards and 10 left the score is 30.
  const int32_t score = cards - (victory ? screen_.PlayerFieldCards() : screen_.OpponentFieldCards());
  const std::shared_ptr<const PvpCompetitionConfig> config = manager_.Config();
  return StarsFor(score, cards, config ? config->StarGrades : PvpCompetitionConfig().StarGrades);
}

void PvpDuelEnding::Complete() {
  if (isCompleted_) return;
  screen_.StopRoundAnimations();
  StopAcceptance();
  const int32_t d = screen_.PlayerFieldCards() - screen_.OpponentFieldCards();
  bool victory = false;
  // d is negative when the player has fewer cards left: 3 against 5 gives -2, a victory. An even
  // count is won only if the player's decision came first, and a disconnected player loses
  // whatever the counts.
  if (reasonType_ != GameResultReasonTypes::PLAYER_DISCONNECTED)
    victory = d == 0 ? firstFinishGameType_ == PvpFinishGameType::PlayerDecision : d < 0;
  const int32_t stars = GetStarAmount(victory);
  if (session_) {
    session_->ResultType = screen_.ResultTypeFor(victory);
    session_->GameResultReasonTypes = reasonType_;
    session_->SetStars(stars);
  }
  // Set before the calls below, so a finish they might trigger returns at once.
  isCompleted_ = true;
  victory_ = victory;
  screen_.StopDuel();
  // The duel's rewards, the events' currencies and the round's result land in one write.
  const std::shared_ptr<UserProfileData> profile = manager_.services().profile ? manager_.services().profile() : nullptr;
  std::optional<UserProfileData::NotifyHold> write;
  if (profile) write.emplace(*profile);
  ApplyRewards(victory, stars);
  if (victory)
    screen_.PlayVictory();
  else if (reasonType_ == GameResultReasonTypes::PLAYER_DISCONNECTED)
    screen_.LeaveAfterDisconnection();
  else
    screen_.PlayDefeat();
}

void PvpDuelEnding::ApplyRewards(bool victory, int32_t stars) {
  rewards_ = session_ ? manager_.GetLevelRewards(stars, *session_)
                      : manager_.GetLevelRewards(stars, GameSessionModel(GameType::PvP, nullptr, nullptr));
  const auto profile = manager_.services().profile ? manager_.services().profile() : nullptr;
  rewardList_.clear();
  // The coin and star rows have the event type None, so the removal below keeps them even at 0.
  // The coin row's balance is read before a victory is booked.
  rewardList_.push_back(PvpResultRow{LiveOpsEventType::None, false, rewards_.coins, profile ? profile->Coins() : 0, false});
  rewardList_.push_back(PvpResultRow{LiveOpsEventType::None, true, rewards_.stars, 0, false});
  if (LiveOpsManager* liveOps = manager_.liveOps())
    for (const auto& event : liveOps->GetManagersOfType<IHasPvpSupport>(true)) event->AddPvpMatchResult(rewardList_, stars);
  // An event's row shows what the duel pays it: the amount drawn once for the duel.
  for (PvpResultRow& row : rewardList_)
    if (row.eventType != LiveOpsEventType::None) row.amount = rewards_.EventAmount(row.eventType);
  rewardList_.erase(
      std::remove_if(rewardList_.begin(), rewardList_.end(),
                     [](const PvpResultRow& row) { return row.eventType != LiveOpsEventType::None && row.amount < 1; }),
      rewardList_.end());
  // Only a victory books coins and rewrites the session's stars with the rewards' own; the
  // hand-over to the events runs after a defeat too.
  if (victory && session_) {
    session_->BonusCoins = 0;
    session_->CollectedCoins = rewards_.coins;
    session_->SetStars(rewards_.stars);
    manager_.BookVictoryCoins(rewards_.coins, rewards_.stars);
  }
  screen_.HandOverToEvents(rewards_, victory);
}

}  // namespace Tillbrook::Game
