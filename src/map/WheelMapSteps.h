#pragma once
// The star wheel on the map: its badge (a small wheel with its stars of the target), the queue
// steps that animate the badge and open the wheel dialogs, the start-of-screen presenter that asks
// the wheel what to show, and the map part that puts the badge on the map screen and plays the
// map's queue steps while the map is shown.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/BaseComponent.h"
#include "map/progress/RouletteActions.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BasePresenterWithAutoshow.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/BaseAnimation.h"
#include "ui/views/IAnimationFactory.h"

namespace Platform {
class TextLabel;
class Image;
}  // namespace Platform

namespace Tillbrook::Game {

class ActionManager;
class BaseDialog;
class QuestionDialogMediator;
class RadevoConvertAnimationsSolveManager;
class RadevoRouletteData;
class RouletteManager;
class WheelOfFortuneDialogMediator;
class PaidWheelOfFortuneDialogMediator;

// The HUD's wheel badge. Its clips ("Appear", "Progress", "Complete", "Default") are short timed
// moves of the fill; OnComplete is raised when one ends.
class RouletteBadge : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr const char* APPEAR = "Appear";
  static constexpr const char* PROGRESS = "Progress";
  static constexpr const char* COMPLETE = "Complete";
  static constexpr const char* DEFAULT = "Default";

  Platform::Event<> OnComplete;
  Platform::Event<> OnBadgeClick;

  Platform::Handle<Platform::Image> fill;
  Platform::Handle<Platform::TextLabel> title;
  float clipSeconds = 0.5f;

  void SetProgress(std::int32_t value, std::int32_t total);
  void ShowProgressAnimation(std::int32_t value, std::int32_t total);
  void ShowCompleteAnimation();
  void ShowAppearAnimation(std::int32_t total);
  void SetDefaultState();
  void OnClick() { OnBadgeClick.Invoke(); }
  // The title as last set, in the language shown now.
  void RefreshTexts();

  const std::string& LastClip() const { return lastClip_; }
  std::string Title() const;
  float Fill() const;

  std::string ClassName() const override { return "RouletteBadge"; }
  // A badge under the parent (a canvas), placed at the given point.
  static RouletteBadge* Build(Platform::SceneObject& parent, Platform::Vector2 at);

 private:
  void ShowTitle();
  std::int32_t value_ = 0, total_ = 0;
  bool spin_ = false;  // the full wheel's "spin!" title
  void Play(const std::string& clip, float toFill);
  Platform::Routine Run(float from, float to);
  std::string lastClip_;
  Platform::RoutineHandle routine_;
};

// Badge steps: each plays its clip and completes when the badge says the clip ended.
class RouletteBadgeStep : public BaseAnimation {
 protected:
  explicit RouletteBadgeStep(Platform::Handle<RouletteBadge> badge) : badge_(std::move(badge)) {}
  // Listens once to the badge's next OnComplete; without a badge `then` runs at once.
  void AwaitClip(std::function<void()> then);
  void DoDestroy() override;
  Platform::Handle<RouletteBadge> badge_;

 private:
  Platform::HandlerId listener_ = 0;
};

class RouletteBadgeProgressAnimation : public RouletteBadgeStep {
 public:
  using Data = RouletteBadgeProgressData;
  RouletteBadgeProgressAnimation(Data data, Platform::Handle<RouletteBadge> badge)
      : RouletteBadgeStep(std::move(badge)), data_(std::move(data)) {}
  std::string_view ClassName() const override { return "RouletteBadgeProgressAnimation"; }
  void OnInitialStart() override;

 private:
  Data data_;
};

class RouletteBadgeCompleteAnimation : public RouletteBadgeStep {
 public:
  explicit RouletteBadgeCompleteAnimation(Platform::Handle<RouletteBadge> badge) : RouletteBadgeStep(std::move(badge)) {}
  std::string_view ClassName() const override { return "RouletteBadgeCompleteAnimation"; }
  void OnInitialStart() override;
};

class RouletteBadgeAppearAnimation : public RouletteBadgeStep {
 public:
  using Data = RouletteBadgeAppearData;
  RouletteBadgeAppearAnimation(Data data, Platform::Handle<RouletteBadge> badge)
      : RouletteBadgeStep(std::move(badge)), data_(std::move(data)) {}
  std::string_view ClassName() const override { return "RouletteBadgeAppearAnimation"; }
  void OnInitialStart() override;

 private:
  Data data_;
};

// Opens the free wheel's dialog (the prize drawn when the step starts, or the pending one) and
// completes when the dialog has gone.
class ShowRadevoRouletteDialogAnimation : public BaseAnimation {
 public:
  ShowRadevoRouletteDialogAnimation(RouletteManager* rouletteManager, std::shared_ptr<RadevoRouletteData> record);
  ~ShowRadevoRouletteDialogAnimation() override;
  std::string_view ClassName() const override { return "ShowRadevoRouletteDialogAnimation"; }
  void OnInitialStart() override;

  virtual bool RouletteType() const { return false; }
  virtual void Cancel() {}
  virtual void TransactionFail() {}

 protected:
  virtual std::shared_ptr<void> CreateMediator(bool paid);
  BaseDialog* Dialog() const;
  void ListenToDisappear();
  void StopListening();
  void DialogClosed();
  void ReleaseMediators();
  void DoDestroy() override;

  Platform::Handle<RouletteManager> rouletteManager_;
  std::shared_ptr<RadevoRouletteData> rouletteData_;
  std::shared_ptr<WheelOfFortuneDialogMediator> regular_;
  std::shared_ptr<PaidWheelOfFortuneDialogMediator> paid_;
  Platform::Handle<BaseDialog> dialog_;
  Platform::HandlerId disappear_ = 0;
  Platform::HandlerId appear_ = 0;
  Platform::HandlerId destroyed_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The paid wheel's step: its cancel asks whether to give the spin up; a failed purchase's dialog
// over it does not end the step.
class ShowRadevoPaidRouletteDialogAnimation : public ShowRadevoRouletteDialogAnimation {
 public:
  ShowRadevoPaidRouletteDialogAnimation(RouletteManager* rouletteManager, std::shared_ptr<RadevoRouletteData> record);
  ~ShowRadevoPaidRouletteDialogAnimation() override;
  std::string_view ClassName() const override { return "ShowRadevoPaidRouletteDialogAnimation"; }
  bool RouletteType() const override { return true; }
  void Cancel() override;
  void TransactionFail() override;
  QuestionDialogMediator* Question() const { return question_.get(); }

 protected:
  void DoDestroy() override;

 private:
  void OnQuestionJobCompleted();
  void OnQuestionDisappeared();
  void DropQuestion();

  std::function<void()> callback_;
  std::shared_ptr<QuestionDialogMediator> question_;
  bool givenUp_ = false;
  Platform::Handle<BaseDialog> questionDialog_;
  Platform::HandlerId questionJob_ = 0;
  Platform::HandlerId questionGone_ = 0;
};

// The wheel's steps of the map's queue; every other effect goes to the shared effects factory.
class RouletteAnimationFactory : public IAnimationFactory {
 public:
  RouletteAnimationFactory(RouletteManager* rouletteManager, Platform::Handle<RouletteBadge> badge, RoutineHostHandle host);
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  // The wheel's own steps only: none for any other type.
  AnimationPtr CreateWheelStep(const BaseAction::ActionPtr& action);
  void Destroy() override;

 private:
  Platform::Handle<RouletteManager> rouletteManager_;
  Platform::Handle<RouletteBadge> badge_;
  std::shared_ptr<IAnimationFactory> effects_;
};

// The start-of-screen presenter of the wheel: shows what the wheel has to show, and opens the info
// dialog on a tap of the badge.
class RoulettePresenter : public BasePresenterWithAutoshow {
 public:
  RoulettePresenter(RouletteManager* rouletteManager, Platform::Handle<RouletteBadge> badge,
                    std::function<ActionManager*()> actionQueue);
  ~RoulettePresenter() override;
  bool NeedToAutoshow() override;
  void RequestToShow(std::function<void()>) override {}
  void Show() override;
  void Destroy() override;
  void OnBadgeClick();
  std::string ClassName() const override { return "Tillbrook.Game.RoulettePresenter"; }

 private:
  Platform::Handle<RouletteManager> rouletteManager_;
  Platform::Handle<RouletteBadge> badge_;
  std::function<ActionManager*()> actionQueue_;
  Platform::HandlerId click_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The wheel's part of the map screen: the badge on the map's canvas and, while the map is shown,
// the player of the map's queue steps over the main action queue.
class WheelMapPart : public Corvanta::Core::Structure::BaseComponent {
 public:
  WheelMapPart();
  ~WheelMapPart() override;
  // Builds the badge (once), sets it to the wheel's stars, and adds the wheel's presenter to the
  // screen's start-of-screen queue. Called at every set-up of the map.
  // `exchange`: the conversion's results to show first (its badge is set here), when the player was
  // converted and the results wait.
  // `addSteps` hands the wheel's steps to the map's effects queue (which plays them in the main
  // queue's order with the map's own steps).
  using StepCreator = std::function<AnimationPtr(const BaseAction::ActionPtr&)>;
  void SetUp(RouletteManager* rouletteManager, const std::function<void(StepCreator)>& addSteps,
             std::function<std::shared_ptr<RadevoConvertAnimationsSolveManager>(Platform::Handle<RouletteBadge>)> exchange = {});
  RouletteBadge* badge() const { return badge_.get(); }
  // The conversion's results were shown at this set-up (the puzzles' download waits a visit then).
  bool ExchangeShown() const { return exchange_ && exchange_->WasShown(); }
  std::string ClassName() const override { return "WheelMapPart"; }

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void StopPlaying();
  Platform::Handle<RouletteBadge> badge_;
  std::shared_ptr<RouletteAnimationFactory> steps_;
  std::shared_ptr<RoulettePresenter> presenter_;
  std::shared_ptr<BasePresenterWithAutoshow> exchange_;
};

}  // namespace Tillbrook::Game
