#pragma once
// The board-game screens' first-time tips (the dice board's throw, bet, points and leaderboard; the
// slot machine's spin, bet, points and leaderboard): each teaches one thing once, pointing at its
// part of the screen, queued as learning actions that the screen's learning queue plays.
#include <functional>
#include <string>
#include <vector>

#include "data/Knowledge.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class ActionManager;

struct BoardTip {
  // The learning action's type (what the tip points at and how it ends).
  const char* type = "";
  Knowledge knowledge = Knowledge::NONE;
  std::string templateName;
  Platform::Handle<Platform::SceneObject> anchor;
  std::string textKey;
  // The tip waits for the screen first: no dialog over it, nothing on it still moving (the learning
  // queue's wait step, which the screen's learning factory plays).
  bool waitForScreen = false;
};

// Queues the tips of `tips` not learned yet, one after the other, after a pause of `pause` seconds
// before the first (after its wait for the screen, when it waits). Each tip is learned (`learn`) as the player ends it; `shown`
// is called once as the first tip starts (the screen frees the buttons the tip points at); `ended` once after the last one's step
// is over, shown or not (at once when every tip is learned). A tip whose anchor is gone or hidden shows nothing and is not
// learned. Answers whether anything was queued.
bool QueueBoardTips(ActionManager& queue, const std::vector<BoardTip>& tips, const std::function<bool(Knowledge)>& isLearned,
                    std::function<void(Knowledge)> learn, std::function<void()> shown, std::function<void()> ended,
                    float pause = 0);

}  // namespace Tillbrook::Game
