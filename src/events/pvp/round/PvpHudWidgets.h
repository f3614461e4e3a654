#pragma once
// Small widgets of the duel's HUD. The card meter shows, for the player and for the opponent, how
// much of the field each has cleared. The leader's glow marks who leads: the first change of leader
// plays a "become leader" clip, every later one an "ahead" clip (the duel's HUD draws the clips as a
// pulse of the leader's plate). The score animator marks a side's score changing, and more strongly
// its taking the lead. The end-game alert comes when the end timer gets short and goes with the
// duel's end.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class Image;
}

namespace Tillbrook::Game {

class CardStorage;
class PvpScoreManager;
class RoundCountdown;

class CardsmeterManager {
 public:
  CardsmeterManager() = default;
  ~CardsmeterManager() { Destroy(); }
  CardsmeterManager(const CardsmeterManager&) = delete;
  CardsmeterManager& operator=(const CardsmeterManager&) = delete;

  // The two bars (filled images; either may be missing).
  Platform::Handle<Platform::Image> _player, _opponent;

  // The share of a field of `total` cards cleared with `left` still on it (0 without cards).
  static float Progress(int32_t total, int32_t left);
  // `totalFieldCards`: the player's field at the duel's start (the whole layout). The meters follow
  // both sides' scores, which follow their drops and the player's undo.
  void Prepare(std::shared_ptr<CardStorage> playerCardStorage, std::shared_ptr<CardStorage> opponentCardStorage,
               PvpScoreManager* scores, int32_t totalFieldCards);
  void SetProgress();
  void Destroy();

  float PlayerProgress() const { return playerProgress_; }
  float OpponentProgress() const { return opponentProgress_; }

 private:
  std::shared_ptr<CardStorage> _playerCardStorage, _opponentCardStorage;
  PvpScoreManager* scores_ = nullptr;
  Platform::HandlerId player_ = 0, opponent_ = 0;
  int32_t _totalFieldCards = 0;
  float playerProgress_ = 0, opponentProgress_ = 0;
};

class LeaderGlowManager {
 public:
  static constexpr const char* PlayerAhead = "PlayerAhead";
  static constexpr const char* OpponentAhead = "OpponentAhead";
  static constexpr const char* OpponentBecomeLeader = "OpponentBecomeLeader";
  static constexpr const char* PlayerBecomeLeader = "PlayerBecomeLeader";

  // Plays a clip (after every clip was stopped); none: nothing is drawn.
  std::function<void(const std::string&)> play;
  bool IsAppeared = false;

  // The clip played for the new leader, or empty when none was.
  std::string Ahead(bool isPlayer);
  const std::string& CurrentAnimation() const { return _currentAnimation; }

 private:
  std::string _currentAnimation;
};

}  // namespace Tillbrook::Game

namespace Tillbrook::Game {

class PvPScoreAnimator {
 public:
  static constexpr const char* COUNT = "Count";
  static constexpr const char* AHEAD_COUNT = "AheadCount";

  // Stops the named clips of a side's score, then plays one; none: nothing is drawn.
  std::function<void(bool isPlayer, const std::vector<std::string>& stop, const std::string& clip)> play;

  void CountScore(bool isPlayer);
  void Ahead(bool isPlayer);
  // The last clip played on a side (empty: none yet).
  const std::string& LastClip(bool isPlayer) const { return isPlayer ? player_ : opponent_; }

 private:
  std::string player_, opponent_;
};

class PvpEndGameAlertAnimator {
 public:
  static constexpr const char* kAppear = "Appear";
  static constexpr const char* kDisappear = "Disappear";

  PvpEndGameAlertAnimator() = default;
  ~PvpEndGameAlertAnimator() { Destroy(); }
  PvpEndGameAlertAnimator(const PvpEndGameAlertAnimator&) = delete;
  PvpEndGameAlertAnimator& operator=(const PvpEndGameAlertAnimator&) = delete;

  // The end timer's countdown, the seconds left at which the alert comes, and its clips (none:
  // nothing is drawn).
  std::shared_ptr<RoundCountdown> _timer;
  float alertSeconds = 0;
  std::function<void(const std::string&)> play;

  // Listens to the countdown's seconds, once per round.
  void Prepare();
  void OnSecondLeft(int32_t secondsLeft);
  void Hide();
  void Unsubscribe();
  void Destroy() { Unsubscribe(); }
  bool IsAppeared() const { return _isAppeared; }

 private:
  Platform::HandlerId tick_ = 0;
  bool _isAppeared = false;
};

}  // namespace Tillbrook::Game
