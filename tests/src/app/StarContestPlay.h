#pragma once
// The star contests' dialog (the endless levels' and the master league's) played as a player does:
// its going-on button tapped whenever one can be (the dialog locks them while it plays its steps),
// each chest opened and taken, the final-score tip touched away; what it showed on the way is kept.
#include <string>
#include <vector>

#include "liveops/kits/leaderboards/LeaderboardListView.h"
#include "liveops/kits/leaderboards/StarContestDialog.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "src/app/AssembledGame.h"
#include "tutorial/Tips.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"

namespace TillbrookTest {

struct ContestDialogRun {
  // The labels as the dialog opened, and as they were when the player went on.
  std::string opened, last;
  // The actions tapped, in order ("YES", "COLLECT", "APPLY", "COLLECT_2", "CONTINUE").
  std::vector<std::string> actions;
  // The words on the going-on button when it was tapped.
  std::string goingOnLabel;
  bool progressChest = false, placeChest = false, finalScoreHint = false, closed = false;
  // The player's list row as the dialog opened it and as it ended (the place move in between).
  int32_t firstRow = -1, lastRow = -1;
  int32_t topPlace = 0;
  // The list's rows and the top three's text as the player went on.
  std::vector<Tillbrook::Game::LeaderboardItemData> rows;
  std::string top;
};

inline std::string ActionOf(Platform::Button& button) {
  auto* dialogButton = button.gameObject().GetComponent<Tillbrook::Game::DialogButton>();
  auto* action = dialogButton ? dialogButton->buttonAction() : nullptr;
  return action ? action->GetAction() : std::string();
}

inline void TouchTip(AssembledGame& game, Tillbrook::Game::TipWithHint& tip) {
  Tillbrook::Game::LightPointer* pointer = tip.lightPointer.get();
  Platform::RectTransform* shade = pointer ? pointer->LeftTop.get() : nullptr;
  if (Platform::Button* button = shade ? shade->gameObject().GetComponent<Platform::Button>() : nullptr)
    game.player().TapButton(*button);
  else
    game.player().TapAt({10, 10});
}

// Plays the open dialog to its close; `picture` names the window pictures of its steps.
inline ContestDialogRun PlayContestDialog(AssembledGame& game, Tillbrook::Game::EndlessLevelsDialog& open,
                                          const std::string& picture, int maxFrames = 60 * 90) {
  using Tillbrook::Game::EndlessLevelsDialog;
  ContestDialogRun run;
  auto handle = Platform::SceneObject::HandleOf(&open);
  Tillbrook::Game::GamePlayer& player = game.player();
  bool pictured[3] = {false, false, false};
  for (int frames = 0; frames < maxFrames; frames += 10) {
    EndlessLevelsDialog* d = handle.get();
    if (!d || d->IsClosed()) {
      run.closed = true;
      break;
    }
    if (d->IsAppearing()) {
      player.Step(10);
      continue;
    }
    if (run.opened.empty()) {
      run.opened = d->Shown();
      run.firstRow = d->ShownPlayerRow();
    }
    run.last = d->Shown();
    bool touched = false;
    for (Tillbrook::Game::TipWithHint* tip : MapTips())
      if (tip->gameObject().activeInHierarchy() && !tip->IsPlaying()) {
        if (tip->gameObject().name() == Tillbrook::Game::TipTemplates::kMasterLeagueFinalScoreHint ||
            tip->gameObject().name() == Tillbrook::Game::TipTemplates::kMasterLeagueFinalScoreTopHint)
          run.finalScoreHint = true;
        player.Step(20);
        if (!picture.empty()) game.SaveWindow(picture + "_final_hint.png");
        TouchTip(game, *tip);
        touched = true;
        break;
      }
    if (touched) {
      player.Step(30);
      continue;
    }
    const auto step = d->step();
    if (step == EndlessLevelsDialog::Step::ProgressChest) run.progressChest = true;
    if (step == EndlessLevelsDialog::Step::PlaceChest) {
      run.placeChest = true;
      run.topPlace = d->data().CurrentPlace;
    }
    const int shot = step == EndlessLevelsDialog::Step::ProgressChest ? 0 : step == EndlessLevelsDialog::Step::PlaceChest ? 1 : 2;
    if (!picture.empty() && !pictured[shot] && (shot < 2 || step == EndlessLevelsDialog::Step::Ended)) {
      player.Step(20);
      game.SaveWindow(picture + (shot == 0 ? "_chest.png" : shot == 1 ? "_place_chest.png" : "_shown.png"));
      pictured[shot] = true;
    }
    if (Platform::Button* button = Tillbrook::Game::GamePlayer::GoingOnButton(*d)) {
      const std::string action = ActionOf(*button);
      if (action == "CONTINUE") {
        run.lastRow = d->ShownPlayerRow();
        if (Tillbrook::Game::LeaderboardScrollView* list = d->_scrollView.get()) run.rows = list->Rows();
        if (Platform::TextLabel* top = d->_topText.get()) run.top = top->text();
        if (auto* label = button->gameObject().GetComponentInChildren<Platform::TextLabel>()) run.goingOnLabel = label->text();
      }
      if (player.TapButton(*button)) run.actions.push_back(action);
      player.Step(30);
      continue;
    }
    player.Step(10);
  }
  return run;
}

}  // namespace TillbrookTest
