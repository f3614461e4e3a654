#pragma once
// "SHOW_REWARD_CARD_OPENING": the reward card rises where its card lay and turns upright on its clip
// "Open". Then the prize icon leaves the card for the HUD's coin counter: it moves onto the HUD over
// the dialogs, where it was on the screen, and shrinks to 0.3 of its size on its way to the counter's
// coin in 0.7 s, while the card plays "Hide". When the icon lands the counter plays its count, the
// card goes back to the cloud, hidden, and the step completes.
//
// Without an icon (the prize has no picture) or without a counter nothing flies: the card plays
// "Hide" and the step completes when that ends. Without the card's clips it completes at once. It
// has no backward play: the prize, once found, stays found.
#include <functional>
#include <memory>

#include "economy/views/CoinCounters.h"
#include "game/table/BaseCard.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/views/BaseAnimation.h"

namespace Platform {
class Camera;
}

namespace Tillbrook::Game {

class Layers;

class OpenRewardCardOnFieldAnimation : public BaseAnimation {
 public:
  static constexpr const char* kOpenClip = "Open";
  static constexpr const char* kHideClip = "Hide";
  static constexpr float kFlightSeconds = 0.7f;
  static constexpr float kScaleAtTheCounter = 0.3f;
  static constexpr const char* kFlightSortingLayer = "UIOverDialogs";
  static constexpr int kFlightSortingOrder = 10;

  // `camera` shows the table (the main camera when none): the icon keeps its place on the screen
  // as it moves from the table onto the HUD.
  // The counter is asked for when the icon leaves and again when it lands (the HUD may be gone).
  using CounterSource = std::function<IRewardFlightCounter*()>;

  OpenRewardCardOnFieldAnimation(CardPtr card, Platform::Handle<Platform::SceneObject> rewardViewItem,
                                 std::shared_ptr<Layers> layers, CounterSource coinsCounter,
                                 const Platform::Camera* camera = nullptr);
  std::string_view ClassName() const override { return "OpenRewardCardOnFieldAnimation"; }
  void OnInitialStart() override;
  void Stop() override;

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Run();
  // Moves the icon onto the counter's parent, where it is seen now, and starts its flight; false
  // when there is nothing to fly or nowhere to fly to.
  bool StartFlight();
  void Land();
  void Finish();

  CardPtr card_;
  Platform::Handle<Platform::SceneObject> rewardViewItem_;
  std::shared_ptr<Layers> layers_;
  CounterSource coinsCounter_;
  const Platform::Camera* camera_ = nullptr;
  Platform::RoutineHandle routine_;
  Platform::Tween move_, scale_;
};

}  // namespace Tillbrook::Game
