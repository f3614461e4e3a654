#pragma once
// Small widgets of the duel's HUD. The card meter shows, for the player and for the opponent, how
// much of the field each has cleared. The leader's glow marks who leads: the first change of leader
// plays a "become leader" clip, every later one an "ahead" clip (the duel's HUD draws the clips as a
// pulse of the leader's plate).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class Image;
}

namespace Tillbrook::Game {

class CardStorage;
class PvpScoreManager;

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
