/*
 * Wraps the rules' animation of a streak action in one that first changes the HUD and then runs
 * the rules' part, completing when that part does. ShowStep chooses the HUD change from the
 * action's type and from whether it is being played or undone. The factory and the animations it
 * makes share one StreakStarFlight, so a later purpose change can end stars that an earlier one
 * sent off. Views are kept as handles and looked up at each use, and a view that is gone just
 * leaves out its part of the step. The run-length pop-up stands apart: it makes its own view and
 * destroys it.
 */
#include "round/hud/RadevoStreakAnimationFactory.h"

#include <string>

#include "core/StringUtils.h"
#include "platform/render/Camera.h"
#include "round/animation/FlyingPoints.h"
#include "round/endround/RadevoStreakManager.h"
#include "round/endround/StreakAction.h"
#include "round/hud/GUIStarViews.h"
#include "round/hud/GUIStreakMeterView.h"
#include "round/hud/GameHudFactory.h"
#include "round/hud/HudTexts.h"
#include "ui/framework/DialogSounds.h"

namespace Tillbrook::Game {

namespace {

using namespace StreakActionTypes;

// Copied into each animation. The handles do not keep the views alive, while the flight is the
// factory's own object, shared and not copied.
struct Views {
  Platform::Handle<GUIStreakMeterView> meter;
  Platform::Handle<GUIStreakStarMeterManager> star;
  Platform::Handle<GUIStarStorageManager> stars;
  std::shared_ptr<StreakStarFlight> flight;
};

// The won stars' flight of a purpose change; false when none started (no stars won, or no view).
bool FlyStars(const Views& v, const StreakAction& streak) {
  StreakStarFlight* flight = v.flight.get();
  GUIStarStorageManager* counter = v.stars.get();
  const auto* data = streak.DataAs<AnimationOfChangingPurposeData>();
  if (!flight || !counter || !data || !data->stars) return false;
  const int32_t won = data->stars->GetDiff();
  if (won < 1 || !flight->views || !flight->overlay.get()) return false;
  // The earlier flight ends only here, after the checks: a change that won no stars returns above
  // and leaves it running.
  flight->End();
  BaseFlyingPoints* view = flight->views->CreateView("FlyingStars", flight->overlay.get());
  if (!view) return false;
  BaseFlyingPointsAnimation::Data d;
  // Without the meter the stars start from the counter itself, so they still land and make it
  // count.
  Platform::Vector3 from = v.meter.get() ? v.meter.get()->RewardPosition(GameRewardTypes::Star) : counter->GteStarPosition();
  from.z = 0;
  d.worldDropPosition = from;
  Platform::Handle<GUIStarStorageManager> target = v.stars;
  // The target is asked of the counter through its handle when the flight wants it, not fixed now;
  // a counter that is gone gives the zero point.
  d.worldTargetPositionProvider = [target] {
    GUIStarStorageManager* c = target.get();
    return c ? c->GteStarPosition() : Platform::Vector3();
  };
  d.parent = flight->overlay.get();
  // Each star that lands makes the counter count (to the streak's total, as it always does).
  d.collisionCallback = [target] {
    if (GUIStarStorageManager* c = target.get()) c->UpdateValueView(0);
  };
  auto stars =
      std::make_shared<FlyingStarsAnimation>(std::move(d), won, Platform::SceneObject::HandleOf(view), flight->host, true);
  // Stored before Start, so that End can reach the flight from its first moment.
  flight->running = stars;
  stars->Start();
  return true;
}

std::string RadevoStreakAnimationFactoryLocalized(const std::string& key) { return HudTexts::Localize(key); }

// The filled share of a purpose: 2 of 5 steps gives 0.4. A purpose without steps gives 0 and is
// never divided by.
float Fill(const StreakPurposeState& s, int32_t collected) {
  return s.steps > 0 ? static_cast<float>(collected) / static_cast<float>(s.steps) : 0.0f;
}

// The meter's step of one streak action, forwards and backwards.
void ShowStep(const Views& v, const BaseAction& action, bool undo) {
  GUIStreakMeterView* meter = v.meter.get();
  GUIStreakStarMeterManager* star = v.star.get();
  const auto* streak = dynamic_cast<const StreakAction*>(&action);
  const std::string& t = action.type;
  // Only played forwards; the undo of this action matches no branch below and changes nothing on
  // the HUD.
  if (t == PREPARE_STREAK && streak && meter && !undo) {
    meter->SetNewPurpose(streak->currentPurpose);
    meter->PreparePoints(streak->currentPurpose, false);
    meter->HideProgress();
    if (star) star->SetProgress(0);
    return;
  }
  if (t == SHOW_POINT && streak) {
    const StreakPurposeState& s = streak->currentPurpose;
    // The completed list already holds the new card, so with n = 3 the point at index 2 changes;
    // playing shows progress 3 and undo shows 2. An empty list uses index 0, which keeps the index
    // and the undone progress from going negative.
    const int32_t n = static_cast<int32_t>(s.completed.size());
    const int32_t i = n > 0 ? n - 1 : 0;
    if (meter && i < static_cast<int32_t>(meter->points.size()))
      if (PointOfStreak* point = meter->points[static_cast<size_t>(i)].get()) {
        if (undo)
          point->ShowEmpty();
        else
          point->ShowGot(n > 0 ? s.completed[static_cast<size_t>(i)].get() : nullptr);
      }
    if (meter) {
      meter->ShowProgress(undo ? i : n, s.steps);
      meter->TryShowRewardBadge();
    }
    if (star) {
      if (undo)
        star->ShowProgress(Fill(s, i), nullptr);
      else {
        // Set to the earlier share first, so the fill runs from there: for the third of 5 steps,
        // from 0.4 to 0.6.
        star->SetProgress(Fill(s, i));
        star->ShowProgress(Fill(s, n), nullptr);
      }
    }
    return;
  }
  if (t == CLEAN_ALL && streak) {
    // Undo draws the previous purpose with the progress it had before the wipe; playing sets up
    // the current one with its progress hidden.
    if (undo) {
      if (meter) {
        meter->PreparePoints(streak->previousPurpose, true);
        meter->ShowProgress(static_cast<int32_t>(streak->previousPurpose.completed.size()), streak->previousPurpose.steps);
      }
      if (star)
        star->ShowProgress(Fill(streak->previousPurpose, static_cast<int32_t>(streak->previousPurpose.completed.size())),
                           nullptr);
    } else {
      if (meter) {
        meter->PreparePoints(streak->currentPurpose, false);
        if (StreakReward* r = meter->newReward.get()) r->HideBadge();
        meter->HideProgress();
      }
      if (star)
        star->Hide([h = v.star] {
          if (GUIStreakStarMeterManager* s = h.get()) s->SetProgress(0);
        });
    }
    return;
  }
  if (t == SHOW_STREAK_CONGRATS_POPUP && !undo && meter) {
    const auto* data = action.DataAs<ShowStreakCongratsPopUpData>();
    // Cheers start at the third card and leave out the last: with a maximum of 5, progress 3 and 4
    // go on and 5 returns, since completion has a pop-up of its own.
    if (!data || data->CurrentProgress < 3 || data->CurrentProgress == data->MaxProgress) return;
    const std::string level = std::to_string(data->CongratsLevel);
    if (meter->ShowPopUp("StreakCongrats_" + level, RadevoStreakAnimationFactoryLocalized("streak_congrats_" + level))) {
      // The third, fourth and fifth card of a purpose each cheer a little louder.
      static constexpr SoundKey kCheers[] = {SoundKey::Streak_3, SoundKey::Streak_4, SoundKey::Streak_5};
      // Progress 3 maps to index 0 and 5 to index 2. In a longer purpose, progress 6 still shows
      // its pop-up but plays no sound.
      const int32_t cheer = data->CurrentProgress - 3;
      if (cheer >= 0 && cheer < 3) DialogSounds::Play(kCheers[cheer]);
    }
    return;
  }
  if (t == SHOW_STREAK_COMPLETE_POPUP && !undo && meter) {
    const auto* data = action.DataAs<ShowStreakCompletePopUpData>();
    if (!data) return;
    // The view follows the colour only from multiplier 2 up, and the text follows the multiplier:
    // a red purpose with multiplier 2 takes "StreakCompleteRed" and "streak_complete_double".
    const std::string name = data->multiplier < 2             ? "StreakComplete"
                             : data->Color == CARD_COLOR::RED ? "StreakCompleteRed"
                                                              : "StreakCompleteBlack";
    const std::string suffix = data->multiplier >= 3 ? "_triple" : data->multiplier == 2 ? "_double" : "";
    if (meter->ShowPopUp(name, RadevoStreakAnimationFactoryLocalized("streak_complete" + suffix)))
      DialogSounds::Play(SoundKey::StreakComplete);
    return;
  }
  if ((t == TAKE_CARDS_AND_CHANGE_PURPOSE || t == TAKE_COINS_AND_CHANGE_PURPOSE || t == CHANGE_PURPOSE) && streak) {
    if (undo) {
      if (meter) {
        meter->SetPreviousPurpose(streak->previousPurpose);
        meter->PreparePoints(streak->previousPurpose, true);
      }
    } else if (t != CHANGE_PURPOSE) {
      // The event describes the previous purpose, the one just completed. A plain CHANGE_PURPOSE
      // sends none, and neither does an undo.
      SendStreakCompletedEvent(streak->previousPurpose.rewardType, streak->previousPurpose.multiplier);
    }
    if (!undo && meter) {
      meter->SetNewPurpose(streak->currentPurpose);
      meter->PreparePoints(streak->currentPurpose, false);
      meter->HideProgress();
    }
    if (star && !undo)
      star->Hide([h = v.star] {
        if (GUIStreakStarMeterManager* s = h.get()) s->SetProgress(0);
      });
    // The won stars fly into the counter and it counts as they land; an undo ends a flight still
    // going and the counter shows the stars the streak gave back.
    if (undo && v.flight) v.flight->End();
    // FlyStars is not even tried on undo. When no flight starts, the counter is refreshed at once
    // below, as no landing star will do it.
    const bool flying = !undo && FlyStars(v, *streak);
    if (!flying)
      if (GUIStarStorageManager* counter = v.stars.get()) counter->UpdateValueView(0);
  }
}

// Plays one action: the HUD step at once, then the rules' animation, whose end is also the end of
// this one.
class MeterStepAnimation : public BaseAnimation {
 public:
  MeterStepAnimation(Views views, BaseAction::ActionPtr action, AnimationPtr rules)
      : views_(std::move(views)), action_(std::move(action)), rules_(std::move(rules)) {}
  std::string_view ClassName() const override { return "MeterStepAnimation"; }

  void OnInitialStart() override {
    if (action_) ShowStep(views_, *action_, false);
    RunRules(false);
  }
  void Undo() override {
    BaseAnimation::Undo();
    if (action_) ShowStep(views_, *action_, true);
    RunRules(true);
  }
  // Reaches only the rules' animation; pop-ups and flying stars already started go on.
  void Stop() override {
    if (rules_) rules_->Stop();
  }

 protected:
  // The rules' animation belongs to this one and goes with it. A star flight is left alone,
  // because it is shared and may outlast the step that started it.
  void DoDestroy() override {
    if (rules_) rules_->Destroy();
    rules_.reset();
    BaseAnimation::DoDestroy();
  }

 private:
  void RunRules(bool undo) {
    // An action the rules have no animation for completes as soon as its HUD step is shown.
    if (!rules_) {
      OnCompleted();
      return;
    }
    // This object owns rules_, so a strong pointer in the callback would be a cycle that keeps
    // both alive. The callback is added before the start, so an animation that finishes within
    // Start still reports.
    std::weak_ptr<BaseAnimation> weak = weak_from_this();
    rules_->OnCompletedCallback.Add([weak](BaseAnimation*) {
      if (auto self = weak.lock()) self->OnCompleted();
    });
    if (undo)
      rules_->Undo();
    else
      rules_->Start();
  }

  Views views_;
  BaseAction::ActionPtr action_;
  AnimationPtr rules_;
};

}  // namespace

RadevoStreakAnimationFactory::RadevoStreakAnimationFactory(AnimationFactoryPtr rules, Platform::Handle<GUIStreakMeterView> meter,
                                                           Platform::Handle<GUIStreakStarMeterManager> star,
                                                           Platform::Handle<GUIStarStorageManager> stars)
    : rules_(std::move(rules)), meter_(std::move(meter)), star_(std::move(star)), stars_(std::move(stars)) {}

// An animation is returned even when the rules give none, so that actions seen only on the HUD
// still play.
AnimationPtr RadevoStreakAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  AnimationPtr inner = rules_ ? rules_->CreateAnimationByAction(action) : nullptr;
  return std::make_shared<MeterStepAnimation>(Views{meter_, star_, stars_, flight_}, action, std::move(inner));
}

// Ends the flight as well, since its animation is held by the shared object and not by the rules.
void RadevoStreakAnimationFactory::Destroy() {
  if (rules_) rules_->Destroy();
  if (flight_) flight_->End();
}

// Fills the shared object in place instead of replacing it, so animations made before this call
// get the flight too.
void RadevoStreakAnimationFactory::SetStarFlight(Platform::Handle<Platform::SceneObject> overlay,
                                                 std::shared_ptr<FlyingPointsViews> views, RoutineHostHandle host) {
  flight_->overlay = std::move(overlay);
  flight_->views = std::move(views);
  flight_->host = std::move(host);
}

// Can be called with nothing running or after the flight was destroyed; the pointer is dropped in
// each case.
void StreakStarFlight::End() {
  if (running && !running->IsDestroyed()) running->Destroy();
  running.reset();
}

// ---- the run-length pop-up ----

ShowStreakLengthPopUp::ShowStreakLengthPopUp(ShowStreakLengthPopUpData data, Platform::Handle<GUIStreakMeterView> meter)
    : data_(data), meter_(std::move(meter)) {}

// A run of 10 looks up "streak_length_wow_2"; a run of 7 takes the common text with 7 in place of
// its first "{0}". The test for a positive length keeps 0, which also divides by five, out of the
// special words.
std::string ShowStreakLengthPopUp::Text(int32_t length) {
  if (length > 0 && length % 5 == 0) {
    const std::string wow = RadevoStreakAnimationFactoryLocalized("streak_length_wow_" + std::to_string(length / 5));
    // A run past the words the texts have counts as a common one.
    if (!wow.empty()) return wow;
  }
  std::string text = RadevoStreakAnimationFactoryLocalized("streak_length_common");
  if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(length));
  return text;
}

StreakPopUp* ShowStreakLengthPopUp::popUp() const {
  Platform::SceneObject* view = view_.get();
  return view ? view->GetComponent<StreakPopUp>() : nullptr;
}

void ShowStreakLengthPopUp::OnInitialStart() {
  GUIStreakMeterView* meter = meter_.get();
  // The meter's overlay is preferred as parent; without one the pop-up goes under the meter's own
  // object.
  Platform::SceneObject* parent = meter ? (meter->Overlay.get() ? meter->Overlay.get() : &meter->gameObject()) : nullptr;
  Platform::SceneObject* made = parent && meter->factory ? meter->factory->CreateHudElement(kTemplate, parent) : nullptr;
  StreakPopUp* popup = made ? made->GetComponent<StreakPopUp>() : nullptr;
  // A template made without a StreakPopUp is destroyed here, because view_ is not set yet and
  // DoDestroy would not find it.
  if (!popup) {
    if (made) Platform::SceneObject::Destroy(made);
    OnCompleted();
    return;
  }
  view_ = made->handle();
  // Over the card that made the run: its place on the screen, which is where the HUD's canvas draws.
  Platform::Vector3 at = data_.SpawnPosition;
  // With no main camera the world position is used as it is.
  if (const Platform::Camera* camera = Platform::Camera::main()) at = camera->WorldToScreenPoint(data_.SpawnPosition);
  made->transform().SetPosition(Platform::Vector3(at.x, at.y, 0));
  // Size and sound depend on the length alone, so a long multiple of five that falls back to the
  // common text is still shown at 1.2 with the sound.
  const bool wow = data_.StreakLength > 0 && data_.StreakLength % 5 == 0;
  const float scale = wow ? POPUP_SCALE : 1.0f;
  made->transform().SetLocalScale(Platform::Vector3(scale, scale, scale));
  if (wow) DialogSounds::Play(SoundKey::StreakWowLength);
  // Held weakly, so a pop-up that finishes after this animation is gone reports to no one.
  std::weak_ptr<BaseAnimation> self = weak_from_this();
  popup->Show(Text(data_.StreakLength), [self] {
    if (auto me = self.lock()) me->OnCompleted();
  });
}

void ShowStreakLengthPopUp::DoDestroy() {
  if (Platform::SceneObject* view = view_.get()) Platform::SceneObject::Destroy(view);
  view_ = Platform::Handle<Platform::SceneObject>();
  BaseAnimation::DoDestroy();
}

}  // namespace Tillbrook::Game
