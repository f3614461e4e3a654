#pragma once
// A rewarded-ad placement: available only while an ad player is attached (this build ships no ad
// network, so the game attaches none and every offer of an ad stays hidden) and no ad of it is
// playing; a watched ad calls the success step once, an ad broken off or failed calls nothing.
#include <functional>
#include <utility>

#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class RewardedAdPlacement {
 public:
  // Plays one ad; `done(true)` when it was watched to its end.
  using AdPlayer = std::function<void(std::function<void(bool watched)> done)>;

  virtual ~RewardedAdPlacement() = default;

  void SetAdPlayer(AdPlayer player) {
    player_ = std::move(player);
    StateChanged.Invoke();
  }
  bool IsAvailable() const { return static_cast<bool>(player_) && !playing_; }
  // Plays an ad when one is available; onSuccess when it was watched.
  void TryWatch(std::function<void()> onSuccess) {
    if (!IsAvailable()) return;
    playing_ = true;
    StateChanged.Invoke();
    player_([this, onSuccess = std::move(onSuccess)](bool watched) {
      playing_ = false;
      StateChanged.Invoke();
      if (watched && onSuccess) onSuccess();
    });
  }

  Platform::Event<> StateChanged;

 private:
  AdPlayer player_;
  bool playing_ = false;
};

// The star wheel's placement: a watched ad doubles the prize of a free spin.
class WheelOfFortuneForAdMediator : public RewardedAdPlacement {};

// The won round's placement: a watched ad adds this share of the round's coins on top of them.
class AdditionalRewardForAdMediator : public RewardedAdPlacement {
 public:
  static constexpr const char* kPlacementId = "BonusReward";
  // The share the ad settings give when they say nothing else.
  static constexpr float kDefaultMultiplier = 0.2f;

  float Multiplier() const { return multiplier_; }
  void SetMultiplier(float multiplier) { multiplier_ = multiplier; }

 private:
  float multiplier_ = kDefaultMultiplier;
};

}  // namespace Tillbrook::Game
