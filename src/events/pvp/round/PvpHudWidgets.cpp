/*
 * Drives the duel HUD's progress bars, leader glow, score clips and end-time alert. Score events
 * make the card meter recount both fields and tween its bars, while the timer's seconds bring up
 * the alert. The glow and score animators only pick clip names and pass them to a `play` callback,
 * so without one their state still changes but nothing shows.
 */
#include "events/pvp/round/PvpHudWidgets.h"

#include "events/pvp/round/PvpScoreManager.h"
#include "events/pvp/round/PvpTimer.h"
#include "game/table/CardStorage.h"
#include "platform/anim/Tweens.h"
#include "platform/ui/Image.h"

namespace Tillbrook::Game {

namespace {
constexpr float kBarSeconds = 0.3f;

void Animate(const Platform::Handle<Platform::Image>& bar, float to) {
  Platform::Image* image = bar.get();
  if (!image) return;
  Platform::Tweens::FillAmount(*image, to, kBarSeconds).SetTarget(image->gameObject().handle()).Play();
}
}  // namespace

// Gives the cleared share, held between 0 and 1: 20 cards with 5 left give 15 / 20 = 0.75. More
// cards left than the total gives 0, as does an empty field.
float CardsmeterManager::Progress(int32_t total, int32_t left) {
  if (total <= 0) return 0;
  const int32_t cleared = total - left;
  return cleared <= 0 ? 0.0f : cleared >= total ? 1.0f : static_cast<float>(cleared) / static_cast<float>(total);
}

void CardsmeterManager::Prepare(std::shared_ptr<CardStorage> playerCardStorage, std::shared_ptr<CardStorage> opponentCardStorage,
                                PvpScoreManager* scores, int32_t totalFieldCards) {
  // Must run before `scores_` is replaced, since the old handlers can only be removed from the
  // manager that issued their ids.
  Destroy();
  _playerCardStorage = std::move(playerCardStorage);
  _opponentCardStorage = std::move(opponentCardStorage);
  _totalFieldCards = totalFieldCards;
  scores_ = scores;
  if (scores_) {
    player_ = scores_->OnPlayerScoreChanged.Add([this] { SetProgress(); });
    opponent_ = scores_->OnOpponentScoreChanged.Add([this] { SetProgress(); });
  }
  SetProgress();
}

// A side with no storage counts as untouched and shows 0, whereas a destroyed storage counts as
// having no cards left and shows a full bar.
void CardsmeterManager::SetProgress() {
  const auto left = [](const std::shared_ptr<CardStorage>& cards) {
    return cards && !cards->IsDestroyed() ? cards->CountCards(TypesOfCardPlaces::FIELD) : 0;
  };
  playerProgress_ = Progress(_totalFieldCards, _playerCardStorage ? left(_playerCardStorage) : _totalFieldCards);
  opponentProgress_ = Progress(_totalFieldCards, _opponentCardStorage ? left(_opponentCardStorage) : _totalFieldCards);
  Animate(_player, playerProgress_);
  Animate(_opponent, opponentProgress_);
}

void CardsmeterManager::Destroy() {
  if (scores_) {
    if (player_) scores_->OnPlayerScoreChanged.Remove(player_);
    if (opponent_) scores_->OnOpponentScoreChanged.Remove(opponent_);
  }
  scores_ = nullptr;
  player_ = opponent_ = 0;
}

// The first call plays the "become leader" clip unless it is already current, in which case the
// result is empty. Once `IsAppeared` is set, each call plays the side's "ahead" clip.
std::string LeaderGlowManager::Ahead(bool isPlayer) {
  if (IsAppeared) {
    _currentAnimation = isPlayer ? PlayerAhead : OpponentAhead;
    if (play) play(_currentAnimation);
    return _currentAnimation;
  }
  const std::string clip = isPlayer ? PlayerBecomeLeader : OpponentBecomeLeader;
  std::string played;
  if (clip != _currentAnimation) {
    if (play) play(clip);
    played = clip;
  }
  _currentAnimation = clip;
  IsAppeared = true;
  return played;
}

void PvPScoreAnimator::CountScore(bool isPlayer) {
  (isPlayer ? player_ : opponent_) = COUNT;
  if (play) play(isPlayer, {COUNT}, COUNT);
}

void PvPScoreAnimator::Ahead(bool isPlayer) {
  (isPlayer ? player_ : opponent_) = AHEAD_COUNT;
  if (play) play(isPlayer, {COUNT, AHEAD_COUNT}, AHEAD_COUNT);
}

void PvpEndGameAlertAnimator::Prepare() {
  Unsubscribe();
  if (_timer) tick_ = _timer->OnSecond.Add([this](int32_t left) { OnSecondLeft(left); });
}

// The limit is inclusive: with `alertSeconds` at 10, 11 is ignored and 10 raises the alert.
void PvpEndGameAlertAnimator::OnSecondLeft(int32_t secondsLeft) {
  if (static_cast<float>(secondsLeft) > alertSeconds) return;
  // Once a round: the alert stays until the duel's end takes it away.
  Unsubscribe();
  if (play) play(kAppear);
  _isAppeared = true;
}

void PvpEndGameAlertAnimator::Hide() {
  if (!_isAppeared) return;
  _isAppeared = false;
  if (play) play(kDisappear);
}

void PvpEndGameAlertAnimator::Unsubscribe() {
  if (_timer && tick_) _timer->OnSecond.Remove(tick_);
  tick_ = 0;
}

}  // namespace Tillbrook::Game
