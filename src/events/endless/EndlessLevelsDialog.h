#pragma once
// The endless levels' dialog: the round's stars and place, the progress chest's bar, the time left
// and the top rows. When the player goes on it plays out what changed since it was last shown, in
// order: each chest the new stars fill is paid (and the chain moves on), the pending stars are
// confirmed, the shown place is kept; at the end of the round the place chest is paid (when the
// round's stars reach the minimum), and then either the contest closes for new glades or the next
// round starts at once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class EndlessLevelsManager;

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
};

// The dialog's data from the event (its leaderboards refreshed first).
EndlessLevelsDialogData MakeEndlessLevelsDialogData(EndlessLevelsManager& manager);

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

class EndlessLevelsDialogMediator : public BaseDialogMediator<EndlessLevelsDialog, EndlessLevelsDialogData> {
 public:
  explicit EndlessLevelsDialogMediator(std::weak_ptr<EndlessLevelsManager> manager) : manager_(std::move(manager)) {}
  void ActionHandler(const std::string& action) override;
  // What the dialog plays out when the player goes on (see the top of this file); also the end of
  // the round when its time is over.
  static void PlayOut(EndlessLevelsManager& manager);

 protected:
  EndlessLevelsDialogData GetData() override;

 private:
  std::weak_ptr<EndlessLevelsManager> manager_;
};

namespace EndlessLevelsViewTemplates {
void Register();
}  // namespace EndlessLevelsViewTemplates

}  // namespace Tillbrook::Game
