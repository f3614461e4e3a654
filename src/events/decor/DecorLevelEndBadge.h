#pragma once
// The garden decor's badge in the level-end dialogs: the wins counted towards the next award as
// pips (one per win, three for the award), and the run's time left. It is built from the state before
// and after the round, as the level-end step of the decor manager encodes them (the badge state + 1:
// Lose 0, None 1, One 2, Two 3, Win 5): a win that moved the count on shows the new count, a win
// that did not (and every loss) shows the loss.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/decor/DecorManager.h"
#include "round/hud/LevelEndBadges.h"

namespace Platform {
class Image;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

// What the badge shows for a round: its state, the pips lit before its animations, the pips lit
// after them, and the animations it plays in order ("Badge" and a state's name; None plays none).
struct DecorLevelEndBadgeLook {
  BadgeStates state = BadgeStates::None;
  int32_t pipsBefore = 0;
  int32_t pipsAfter = 0;
  std::vector<std::string> animations;
};
DecorLevelEndBadgeLook DecorLevelEndBadgeLookOf(int32_t prevMultiplier, int32_t newMultiplier, bool isWin);

class DecorLevelEndBadge : public BaseEventBadgeEndLevel {
 public:
  static constexpr int32_t kPips = 3;

  std::vector<Platform::Handle<Platform::Image>> pips;
  Platform::Handle<Platform::TextLabel> timerText;
  // The run's seconds left (none: no time shown).
  std::function<int64_t()> secondsLeft;

  void Init(const EventBadgeInDialogData& data, int32_t bet, bool isWin) override;
  void AnimateProgress() override;
  void Show() override {}
  void Hide() override { gameObject().SetActive(false); }
  const DecorLevelEndBadgeLook& look() const { return look_; }
  int32_t pipsLit() const { return lit_; }
  // The animations played so far.
  const std::vector<std::string>& played() const { return played_; }
  std::string ClassName() const override { return "DecorLevelEndBadge"; }

  // The badge's template (placeholder looks); its button reports `action`.
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent, const std::string& action,
                                                      std::function<int64_t()> secondsLeft);

 protected:
  void Update() override;

 private:
  void Light(int32_t n);
  DecorLevelEndBadgeLook look_;
  std::vector<std::string> played_;
  int32_t lit_ = 0;
};

}  // namespace Tillbrook::Game
