#pragma once
// The rewarded-ad placement of one free round. It is available only while an ad player is attached
// (this build ships no ad network, so the game attaches none and the offer stays hidden); a watched
// ad calls the success step once, an ad broken off or failed calls nothing.
#include <functional>
#include <utility>
#include <vector>

#include "data/EventRecords.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class PlayForAdMediator {
 public:
  // Plays one ad; `done(true)` when it was watched to its end.
  using AdPlayer = std::function<void(std::function<void(bool watched)> done)>;

  static constexpr const char* kRewardSource = "AdvertisementFreeGame";

  void SetAdPlayer(AdPlayer player) {
    player_ = std::move(player);
    StateChanged.Invoke();
  }
  bool IsAvailable() const { return static_cast<bool>(player_) && !playing_; }
  // The placement's reward: one free round.
  std::vector<RewardData> Rewards() const { return {RewardData{RewardTypes::freeLevels, 1, {}}}; }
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

}  // namespace Tillbrook::Game
