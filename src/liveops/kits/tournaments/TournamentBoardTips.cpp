/*
 * Turns the tips still to be learned into a run of learning actions: for each an optional wait for
 * the screen, a pause before the first, then the tip itself. Nothing shows here; the callbacks
 * fire later, as the queue plays the actions.
 */
#include "liveops/kits/tournaments/TournamentBoardTips.h"

#include <memory>
#include <utility>

#include "core/ActionManager.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

bool QueueBoardTips(ActionManager& queue, const std::vector<BoardTip>& tips, const std::function<bool(Knowledge)>& isLearned,
                    std::function<void(Knowledge)> learn, std::function<void()> shown, std::function<void()> ended, float pause) {
  std::vector<BoardTip> due;
  for (const BoardTip& tip : tips)
    if (!isLearned || !isLearned(tip.knowledge)) due.push_back(tip);
  if (due.empty()) {
    if (ended) ended();
    return false;
  }
  // One slot shared by all the tips: whichever starts first empties it, so `shown` runs once even
  // if the first tip never appears.
  auto first = std::make_shared<std::function<void()>>(std::move(shown));
  for (size_t i = 0; i < due.size(); ++i) {
    const BoardTip tip = due[i];
    if (tip.waitForScreen)
      queue.AddAction(std::make_shared<LearningActions>(std::any(), Knowledge::NONE, FXAction::WAIT_FOR_UI, Priority::MAJOR));
    // The index counts the tips still due, not those passed in: if two of four are already
    // learned, the pause goes before the third.
    if (i == 0 && pause > 0)
      queue.AddAction(
          std::make_shared<LearningActions>(std::any(pause), Knowledge::NONE, FXAction::TIME_INTERVAL, Priority::MAJOR));
    ShowTipToTargetData data;
    data.tipByKnowledge = tip.knowledge;
    // The tip is captured by value because `due` is gone by the time this runs. The anchor is
    // checked when the hint is asked for, so one hidden after queueing gives an empty hint.
    data.GetHintData = [tip](const std::string&) {
      const Platform::SceneObject* anchor = tip.anchor.get();
      if (!anchor || !anchor->activeInHierarchy() || tip.templateName.empty()) return HintData{};
      return HintData{tip.templateName, tip.anchor, tip.textKey};
    };
    data.startCallback = [first] {
      if (auto f = std::exchange(*first, nullptr)) f();
    };
    data.callback = learn;
    if (i + 1 == due.size())
      data.EndedCallback = [first, ended = std::move(ended)] {
        // A tip that could not show still frees the screen.
        if (auto f = std::exchange(*first, nullptr)) f();
        if (ended) ended();
      };
    queue.AddAction(std::make_shared<LearningActions>(std::move(data), tip.knowledge, tip.type, Priority::MAJOR));
  }
  return true;
}

}  // namespace Tillbrook::Game
