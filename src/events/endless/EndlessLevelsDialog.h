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

#include "liveops/kits/leaderboards/StarContestDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Tillbrook::Game {

class EndlessLevelsManager;

// The dialog's data from the event (its leaderboards refreshed first).
EndlessLevelsDialogData MakeEndlessLevelsDialogData(EndlessLevelsManager& manager);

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

}  // namespace Tillbrook::Game
