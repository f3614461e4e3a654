#pragma once
// The star contests' dialog (the endless levels' and the master league's): the stars of the round
// or the run and the player's place, the progress chest's bar, the time left and the top rows. Each
// contest fills its data and plays out what changed when the player goes on; the chest part of that
// is the one rule below.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

struct EndlessLevelsDialogData {
  bool IsFirstShow = false;
  int32_t AllStars = 0;
  int32_t CurProgress = 0;
  int32_t PendingProgress = 0;
  int32_t MAXProgress = 0;
  int32_t MinStarsToEnter = 0;
  int32_t PreviousLbPlace = 0;
  int32_t CurrentPlace = 0;
  bool IsGotFirstStars = false;
  bool IsScrollViewActive = false;
  bool NeedToEndTournament = false;
  bool NewGladesAvailable = false;
  bool IsAllRewardsGot = false;
  int64_t CurTimer = 0;
  std::vector<TournamentPlayerData> PlayerDatas;
  // The contest's own words: the endless levels' unless another contest (the master league) shows
  // its data in this dialog.
  std::string TitleKey = "endless_levels_title";
  std::string StarsKey = "endless_levels_stars";
  std::string TimeLeftKey = "endless_levels_time_left";
  std::string OverKey = "endless_levels_round_over";
};

// The bar fills from the confirmed stars inside the current chest with the new (pending) ones; each
// chest it fills is paid (the chain moves on) and what is left over goes on into the next; then the
// pending stars are confirmed. For every contest whose stars fill a chain of chests (the endless
// levels, the master league): CurrentStarsAmount, CurrentPendingStarsAmount, ProgressMax,
// IsAllRewardsGot, ApplyProgressReward and GotPendingStars.
template <class Contest>
void PlayOutStarChests(Contest& m) {
  const int32_t stars = m.CurrentStarsAmount();
  int32_t pending = m.CurrentPendingStarsAmount();
  int32_t target = m.ProgressMax();
  int32_t current = target == 0 ? stars - pending : (stars - pending) % target;
  while (!m.IsAllRewardsGot() && pending >= 1 && target >= 1 && current + pending >= target) {
    pending += current - target;
    current = 0;
    m.ApplyProgressReward(nullptr);
    target = m.ProgressMax();
  }
  m.GotPendingStars();
}

class EndlessLevelsDialog : public TypedBaseDialog<EndlessLevelsDialogData> {
 public:
  static constexpr const char* kClassName = "EndlessLevelsDialog";
  static constexpr int32_t kTopRows = 3;
  Platform::Handle<Platform::TextLabel> _titleText, _starsText, _progressText, _placeText, _timerText, _topText;
  std::string ClassName() const override { return kClassName; }
  // What the labels show, for the player's eyes and the tests.
  std::string Shown() const;

 protected:
  void OnSetData() override;
};

namespace EndlessLevelsViewTemplates {
void Register();
}  // namespace EndlessLevelsViewTemplates

}  // namespace Tillbrook::Game
