#pragma once
// The endless levels' dialog: the star contests' dialog over the round's data. As it opens it plays
// what changed since it was last shown, in order: each chest the new stars fill is offered (the
// player opens it, "YES", and takes it, "COLLECT", which pays it and moves the chain on), the
// pending stars are confirmed, the player's row moves to its place, the shown place is kept; at the
// end of the round the place chest is offered ("APPLY", then "COLLECT_2" pays it) when the round's
// stars reach the minimum, and then either the contest closes for new glades or the next round
// starts in the open dialog.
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
  // The same order without a view, every chest paid at once: what the dialog leaves behind (also
  // the end of the round when its time is over).
  static void PlayOut(EndlessLevelsManager& manager);

 protected:
  EndlessLevelsDialogData GetData() override;

 private:
  std::weak_ptr<EndlessLevelsManager> manager_;
};

}  // namespace Tillbrook::Game
