#pragma once
// The streak queue's factory of the regular round with a HUD: each streak action shows on the meter
// (a point filling, the meter wiping after a draw, the congratulation and completion pop-ups, the
// purpose change with the stars counted into the star counter and the next purpose set up), and
// its undo shows the step taken back. What the step leaves on the table (reward-card and coin
// flights) is the rules' own animation, which this one runs inside itself, so a round with a HUD
// and one without play the same log.
#include <memory>

#include "platform/engine/SceneObject.h"
#include "round/endround/StreakAction.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/BaseAnimation.h"
#include "ui/views/IAnimationFactory.h"

namespace Tillbrook::Game {

class FlyingPointsViews;
class GUIStarStorageManager;
class GUIStreakMeterView;
class GUIStreakStarMeterManager;

// The stars a completed purpose wins fly from the meter's star to the star counter, which counts
// when they land. One flight at a time: a new purpose change or its undo ends the earlier one.
struct StreakStarFlight {
  Platform::Handle<Platform::SceneObject> overlay;  // parent of the flying stars
  std::shared_ptr<FlyingPointsViews> views;
  RoutineHostHandle host;
  AnimationPtr running;
  void End();
};

class RadevoStreakAnimationFactory : public IAnimationFactory {
 public:
  RadevoStreakAnimationFactory(AnimationFactoryPtr rules, Platform::Handle<GUIStreakMeterView> meter,
                               Platform::Handle<GUIStreakStarMeterManager> star, Platform::Handle<GUIStarStorageManager> stars);
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override;
  // Without it the counter shows the won stars as soon as the purpose changes.
  void SetStarFlight(Platform::Handle<Platform::SceneObject> overlay, std::shared_ptr<FlyingPointsViews> views,
                     RoutineHostHandle host);
  const std::shared_ptr<StreakStarFlight>& starFlight() const { return flight_; }

 private:
  AnimationFactoryPtr rules_;
  Platform::Handle<GUIStreakMeterView> meter_;
  Platform::Handle<GUIStreakStarMeterManager> star_;
  Platform::Handle<GUIStarStorageManager> stars_;
  std::shared_ptr<StreakStarFlight> flight_ = std::make_shared<StreakStarFlight>();
};

class StreakPopUp;

// The run-length pop-up over the card that made a run of five or more: "StreakLengthPopUp" from the
// HUD's views, over the meter's overlay, with the run's text; a run of a multiple of five shows
// larger with its own words. It completes when the pop-up has played (at once without the view).
class ShowStreakLengthPopUp : public BaseAnimation {
 public:
  static constexpr const char* kTemplate = "StreakLengthPopUp";
  static constexpr float POPUP_SCALE = 1.2f;

  ShowStreakLengthPopUp(ShowStreakLengthPopUpData data, Platform::Handle<GUIStreakMeterView> meter);
  std::string_view ClassName() const override { return "ShowStreakLengthPopUp"; }
  void OnInitialStart() override;

  // The pop-up's text for a run of `length` cards.
  static std::string Text(int32_t length);
  StreakPopUp* popUp() const;

 protected:
  void DoDestroy() override;

 private:
  ShowStreakLengthPopUpData data_;
  Platform::Handle<GUIStreakMeterView> meter_;
  Platform::Handle<Platform::SceneObject> view_;
};

}  // namespace Tillbrook::Game
