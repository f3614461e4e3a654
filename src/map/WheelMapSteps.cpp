/*
 * Star wheel events on the map become queued steps, each of which plays a badge clip or shows a
 * wheel dialog and then reports completion. WheelMapPart creates the badge, offers the factory's
 * step creator to its caller and registers the presenters that show progress at start. Badge steps
 * wait on the badge's OnComplete, dialog steps on the dialog's own events. Dialog steps and
 * presenters guard their callbacks with a shared alive flag, because a dialog or queue can call
 * back after its owner has gone. Listener ids of 0 mean that nothing is registered.
 */
#include "map/WheelMapSteps.h"
#include "core/LocalizedText.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/RoutineManager.h"
#include "core/StringUtils.h"
#include "data/RouletteRecords.h"
#include "map/ExchangeDialogs.h"
#include "map/WheelDialogs.h"
#include "map/progress/RouletteManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "round/animation/RoundAnimationFactories.h"
#include "round/animation/RoundAnimationManagers.h"
#include "ui/components/ProgressBar.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/StandardDialogs.h"
#include "ui/framework/StartViewManager.h"
#include "ui/framework/UiServices.h"
#include "ui/looks/WidgetLooks.h"
#include "ui/views/DummyAnimation.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kWheelMapStepsArea = "RouletteSteps:";

// The coroutine owns `keep` by value, so the object lives across the suspension and is let go when
// the routine resumes.
Platform::Routine KeepUntilNextFrame(std::shared_ptr<void> keep) {
  co_await Platform::NextFrame{};
  keep.reset();
}

// A mediator released by its step may still be running the dialog action that ended the step: it
// goes on the next frame.
void ReleaseLater(std::shared_ptr<void> keep) {
  if (!keep) return;
  // Without an active routine manager this reference is dropped at once instead of on the next
  // frame.
  if (RoutineManager* routines = UiServices::routineManager.get())
    if (routines->isActiveAndEnabled()) routines->StartRoutineOnHost(KeepUntilNextFrame(std::move(keep)));
}

std::string LocalizedOr(const std::string& key, const std::string& fallback) {
  const std::string text = Corvanta::Core::Utils::CStringUtils::Localize(key);
  return text.empty() ? fallback : text;
}

}  // namespace

// ---- the badge ----

RouletteBadge* RouletteBadge::Build(Platform::SceneObject& parent, Platform::Vector2 at) {
  WidgetStyle style;
  style.fontSize = 30;
  auto button = WidgetLooks::Button(&parent, Corvanta::Core::Utils::LocalizeFormat("map_star_wheel", "Star wheel"),
                                    "ROULETTE_BADGE", {300, 120}, style);
  button->GetComponent<Platform::RectTransform>()->SetAnchoredPosition(at);
  auto* badge = button->AddComponent<RouletteBadge>();
  badge->title = Platform::SceneObject::HandleOf(WidgetLooks::LabelOf(*button));
  auto bar = Platform::SceneObject::Create("Fill", button.get());
  auto* rect = bar->AddComponent<Platform::RectTransform>();
  // The bar is anchored to both ends of the bottom edge, so its width follows the badge: a badge
  // 300 wide gets a bar of 300 - 40 = 260.
  rect->SetAnchors({0, 0}, {1, 0});
  rect->SetSizeDelta({-40, 16});
  rect->SetAnchoredPosition({0, 18});
  auto* fill = bar->AddComponent<Platform::Image>();
  fill->SetColor({1.0f, 0.82f, 0.2f, 1});
  fill->SetFillMethod(Platform::FillMethod::Horizontal);
  fill->SetFillAmount(0);
  // The bar lies over the button and must not catch the taps meant for it.
  fill->SetRaycastTarget(false);
  badge->fill = Platform::SceneObject::HandleOf(fill);
  // The click handler holds a handle instead of the raw pointer, so a click that comes after the
  // badge has gone does nothing.
  auto handle = Platform::SceneObject::HandleOf(badge);
  button->GetComponent<Platform::Button>()->onClick.Add([handle] {
    if (RouletteBadge* b = handle.get()) b->OnClick();
  });
  return badge;
}

void RouletteBadge::ShowTitle() {
  Platform::TextLabel* t = title.get();
  if (!t) return;
  if (spin_)
    t->SetText(Corvanta::Core::Utils::LocalizeFormat("map_star_wheel_spin", "Star wheel: spin!"));
  else
    t->SetText(Corvanta::Core::Utils::LocalizeFormat("map_star_wheel_progress", "Star wheel {0}",
                                                     {ProgressBar::TitleFor(value_, total_)}));
}

void RouletteBadge::RefreshTexts() { ShowTitle(); }

// Sets the bar at once, without a clip and without raising OnComplete. A total of 0 gives an empty
// bar, and 12 of 10 is clamped to full.
void RouletteBadge::SetProgress(std::int32_t value, std::int32_t total) {
  if (Platform::Image* f = fill.get()) f->SetFillAmount(total > 0 ? std::clamp(float(value) / float(total), 0.0f, 1.0f) : 0.0f);
  value_ = value;
  total_ = total;
  spin_ = false;
  ShowTitle();
}

// The title changes immediately while the bar travels to the new value, so the number can be ahead
// of the bar during the clip.
void RouletteBadge::ShowProgressAnimation(std::int32_t value, std::int32_t total) {
  value_ = value;
  total_ = total;
  spin_ = false;
  ShowTitle();
  Play(PROGRESS, total > 0 ? std::clamp(float(value) / float(total), 0.0f, 1.0f) : 0.0f);
}

void RouletteBadge::ShowCompleteAnimation() {
  // The spin title stays until SetProgress or ShowProgressAnimation clears the flag, even if
  // RefreshTexts redraws the title in between.
  spin_ = true;
  ShowTitle();
  Play(COMPLETE, 1.0f);
}

void RouletteBadge::ShowAppearAnimation(std::int32_t total) {
  // The bar is emptied first, so the clip runs from 0 to 0 and only takes up its time before
  // OnComplete.
  SetProgress(0, total);
  Play(APPEAR, 0.0f);
}

void RouletteBadge::SetDefaultState() {
  routine_.Stop();
  lastClip_ = DEFAULT;
}

std::string RouletteBadge::Title() const {
  const Platform::TextLabel* t = title.get();
  return t ? t->text() : std::string();
}

float RouletteBadge::Fill() const {
  const Platform::Image* f = fill.get();
  return f ? f->fillAmount() : 0.0f;
}

void RouletteBadge::Play(const std::string& clip, float toFill) {
  // A clip that is still running is cut off before it raises its own OnComplete; the new one
  // starts from the fill already reached.
  routine_.Stop();
  lastClip_ = clip;
  routine_ = StartRoutine(Run(Fill(), toFill), "RouletteBadge." + clip);
  // An inactive badge plays nothing: the clip ends at once, so no step waits on it.
  if (!routine_.IsRunning()) {
    // The bar jumps to its end value, leaving the same picture as a clip that was played through.
    if (Platform::Image* f = fill.get()) f->SetFillAmount(toFill);
    OnComplete.Invoke();
  }
}

Platform::Routine RouletteBadge::Run(float from, float to) {
  float t = 0;
  while (t < clipSeconds) {
    co_await Platform::NextFrame{};
    t += Platform::Engine::Current().time().deltaTime;
    // The fraction is capped at 1, so a long last frame cannot overshoot. Going from 0.2 to 0.6,
    // half the clip time gives 0.4.
    if (Platform::Image* f = fill.get()) f->SetFillAmount(from + (to - from) * std::min(t / clipSeconds, 1.0f));
  }
  OnComplete.Invoke();
}

// ---- badge steps ----

void RouletteBadgeStep::AwaitClip(std::function<void()> then) {
  RouletteBadge* badge = badge_.get();
  if (!badge) {
    // With no badge no clip will ever end, so the step goes on at once instead of holding up the
    // queue.
    then();
    return;
  }
  // One step has at most one listener on the badge; a second call replaces the first.
  if (listener_) badge->OnComplete.Remove(listener_);
  listener_ = badge->OnComplete.Add([this, then = std::move(then)] {
    if (RouletteBadge* b = badge_.get(); b && listener_) b->OnComplete.Remove(listener_);
    // Cleared before `then` runs, because `then` may call AwaitClip again and store a new id,
    // which clearing afterwards would lose.
    listener_ = 0;
    then();
  });
}

// The listener captures the step's raw pointer, so it has to leave the badge before the step goes;
// otherwise a later clip would call into a dead step.
void RouletteBadgeStep::DoDestroy() {
  if (RouletteBadge* b = badge_.get(); b && listener_) b->OnComplete.Remove(listener_);
  listener_ = 0;
  BaseAnimation::DoDestroy();
}

void RouletteBadgeProgressAnimation::OnInitialStart() {
  AwaitClip([this] {
    // The caller's callback runs before the step reports its end, so its effects are in place by
    // then.
    if (data_.callback) data_.callback();
    OnCompleted();
  });
  if (RouletteBadge* b = badge_.get()) b->ShowProgressAnimation(data_.starsProgress, data_.starsTotal);
}

void RouletteBadgeCompleteAnimation::OnInitialStart() {
  AwaitClip([this] { OnCompleted(); });
  if (RouletteBadge* b = badge_.get()) b->ShowCompleteAnimation();
}

void RouletteBadgeAppearAnimation::OnInitialStart() {
  const auto record = data_.RouletteData;
  auto finish = [this] {
    if (data_.DisappearCallback) data_.DisappearCallback();
    OnCompleted();
  };
  // Without a record or a badge there is nothing to play, but the callback still runs, so whoever
  // waits on it is not left hanging.
  if (!record || !badge_.get()) {
    finish();
    return;
  }
  // The record is read as each clip starts: the badge appears for the new wheel, then fills to it.
  AwaitClip([this, finish] {
    // The second wait is set up inside the first one's end and before the second clip starts. For
    // a wheel with 5 of 20 stars, the badge appears at 0 of 20, then fills to 0.25, and only then
    // does `finish` run.
    AwaitClip(finish);
    if (RouletteBadge* b = badge_.get())
      b->ShowProgressAnimation(data_.RouletteData->StarsProgress(), data_.RouletteData->StarsToComplete());
  });
  badge_.get()->ShowAppearAnimation(record->StarsToComplete());
}

// ---- dialog steps ----

ShowRadevoRouletteDialogAnimation::ShowRadevoRouletteDialogAnimation(RouletteManager* rouletteManager,
                                                                     std::shared_ptr<RadevoRouletteData> record)
    : rouletteManager_(Platform::SceneObject::HandleOf(rouletteManager)), rouletteData_(std::move(record)) {
  // An obsolete pending reward is cleared here, before CreateMediator reads the pending reward to
  // choose what the dialog shows.
  if (rouletteManager) rouletteManager->TryClearPendingRewardIfObsolete();
}

// Callbacks hold their own copy of this shared flag, so they can still read it after the step is
// gone and then do nothing.
ShowRadevoRouletteDialogAnimation::~ShowRadevoRouletteDialogAnimation() { *alive_ = false; }

// Makes the regular or the paid mediator and keeps it in the matching member. A reward still
// pending from the record wins over the manager's current one, so an unfinished spin shows the
// same reward again. Returns null without a manager or a record. Only the paid mediator gets
// callbacks for cancelling and for a failed transaction.
std::shared_ptr<void> ShowRadevoRouletteDialogAnimation::CreateMediator(bool paid) {
  RouletteManager* m = rouletteManager_.get();
  if (!m || !rouletteData_) return nullptr;
  if (!paid) {
    const bool pending = rouletteData_->PendingReward() != RouletteRewardType::None;
    const RouletteRewardType type = pending ? rouletteData_->PendingReward() : m->GetCurrentRewardType(false);
    regular_ = std::make_shared<WheelOfFortuneDialogMediator>(m, nullptr, type, pending, -1);
    return regular_;
  }
  const bool pending = rouletteData_->PendingPaidReward() != RouletteRewardType::None;
  const RouletteRewardType type = pending ? rouletteData_->PendingPaidReward() : m->GetCurrentRewardType(true);
  auto alive = alive_;
  paid_ = std::make_shared<PaidWheelOfFortuneDialogMediator>(
      m, nullptr, type, pending,
      [this, alive] {
        if (*alive) Cancel();
      },
      [this, alive] {
        if (*alive) TransactionFail();
      },
      -1, std::string());
  return paid_;
}

BaseDialog* ShowRadevoRouletteDialogAnimation::Dialog() const { return dialog_.get(); }

void ShowRadevoRouletteDialogAnimation::OnInitialStart() {
  if (!CreateMediator(RouletteType())) {
    Platform::Log::Error(kWheelMapStepsArea, "no wheel module or record; the wheel's dialog is not shown");
    OnCompleted();
    return;
  }
  // The same RouletteType() chose the mediator above, so the pointer picked here is the one that
  // was just made.
  IBaseDialogMediator* mediator = RouletteType() ? static_cast<IBaseDialogMediator*>(paid_.get()) : regular_.get();
  mediator->ShowDialog();
  // The dialog is read after ShowDialog and kept as a handle, which the listeners' removal can
  // check if the dialog goes first.
  dialog_ = Platform::SceneObject::HandleOf(mediator->GetDialog());
  BaseDialog* dialog = dialog_.get();
  if (!dialog) {
    // No template: nothing to wait for.
    Platform::Log::Error(kWheelMapStepsArea, "the wheel's dialog template is missing; the step ends");
    // Ends the step by the normal path, so the mediator just created is released as well.
    DialogClosed();
    return;
  }
  ListenToDisappear();
  auto alive = alive_;
  // A scene switch clears the dialogs without closing them: the step ends then too.
  destroyed_ = dialog->onDestroyed.Add([this, alive] {
    if (*alive) DialogClosed();
  });
}

void ShowRadevoRouletteDialogAnimation::ListenToDisappear() {
  BaseDialog* dialog = dialog_.get();
  // A non-zero id means the listener is already in place; a second one would end the step twice.
  if (!dialog || disappear_) return;
  auto alive = alive_;
  disappear_ = dialog->onDisappearAnimationCompleted.Add([this, alive](BaseDialog*) {
    if (*alive) DialogClosed();
  });
}

void ShowRadevoRouletteDialogAnimation::StopListening() {
  if (BaseDialog* dialog = dialog_.get()) {
    if (disappear_) dialog->onDisappearAnimationCompleted.Remove(disappear_);
    if (appear_) dialog->onAppearAnimationCompleted.Remove(appear_);
    if (destroyed_) dialog->onDestroyed.Remove(destroyed_);
  }
  // The ids are cleared even when the dialog has gone, so a second call has nothing to remove.
  disappear_ = appear_ = destroyed_ = 0;
}

// Destroy comes first, while the mediators are still owned here; the last references may then
// outlive this call by a frame. Calling it again with both members empty does nothing.
void ShowRadevoRouletteDialogAnimation::ReleaseMediators() {
  if (regular_) regular_->Destroy();
  if (paid_) paid_->Destroy();
  ReleaseLater(std::move(regular_));
  ReleaseLater(std::move(paid_));
  regular_.reset();
  paid_.reset();
}

void ShowRadevoRouletteDialogAnimation::DialogClosed() {
  // Listening stops first, so that a dialog destroyed after it has disappeared does not complete
  // the step a second time.
  StopListening();
  ReleaseMediators();
  OnCompleted();
}

// The same cleanup as DialogClosed but without OnCompleted, for a step that is torn down before
// its dialog closes.
void ShowRadevoRouletteDialogAnimation::DoDestroy() {
  StopListening();
  ReleaseMediators();
  BaseAnimation::DoDestroy();
}

ShowRadevoPaidRouletteDialogAnimation::ShowRadevoPaidRouletteDialogAnimation(RouletteManager* rouletteManager,
                                                                             std::shared_ptr<RadevoRouletteData> record)
    : ShowRadevoRouletteDialogAnimation(rouletteManager, record) {
  if (rouletteData_) callback_ = rouletteData_->CallBack;
}

// This runs before the base destructor clears the alive flag, so the question's listeners are
// removed while the step is still whole.
ShowRadevoPaidRouletteDialogAnimation::~ShowRadevoPaidRouletteDialogAnimation() { DropQuestion(); }

// Asks before the paid wheel is given up. The answer arrives in OnQuestionJobCompleted: keeping
// the wheel resumes the wait on the paid dialog, giving up removes that dialog and ends the step
// once the question has disappeared.
void ShowRadevoPaidRouletteDialogAnimation::Cancel() {
  // One question at a time: repeated cancels are ignored until DropQuestion clears the member.
  if (question_) return;
  // Only the question's callback sets this to true, so a question that ends in another way counts
  // as keeping the wheel.
  givenUp_ = false;
  auto alive = alive_;
  question_ = std::make_shared<QuestionDialogMediator>(
      std::optional<std::string>("WheelOfFortuneQuestionDialog"), std::string(),
      LocalizedOr("alarm_wof_close_dialog", "Give up the extra spin of the wheel?"),
      LocalizedOr("alarm_wof_decline_btn", "Give up"), LocalizedOr("alarm_wof_keep_btn", "Keep it"),
      [this, alive] {
        if (*alive) givenUp_ = true;
      },
      nullptr);
  // The paid dialog goes under the question: its disappearance does not end the step now.
  if (BaseDialog* dialog = dialog_.get(); dialog && disappear_) dialog->onDisappearAnimationCompleted.Remove(disappear_);
  // Zero lets ListenToDisappear register again later. The destroyed listener stays, so a scene
  // switch under the question still ends the step.
  disappear_ = 0;
  question_->ShowForcedDialog();
  questionDialog_ = Platform::SceneObject::HandleOf(question_->GetDialog());
  BaseDialog* q = questionDialog_.get();
  if (!q) {
    // No question to ask: the player leaves the paid wheel as asked.
    givenUp_ = true;
    // Both stages are called by hand in their usual order: the first closes the paid wheel but
    // finds no question to wait for, so the second has to be called here to end the step.
    OnQuestionJobCompleted();
    OnQuestionDisappeared();
    return;
  }
  questionJob_ = q->onJobCompleted.Add([this, alive](BaseDialog*) {
    if (*alive) OnQuestionJobCompleted();
  });
}

void ShowRadevoPaidRouletteDialogAnimation::OnQuestionJobCompleted() {
  if (BaseDialog* q = questionDialog_.get(); q && questionJob_) q->onJobCompleted.Remove(questionJob_);
  // The id is cleared together with the listener, so DropQuestion does not remove it again.
  questionJob_ = 0;
  if (!givenUp_) {
    // The player keeps the paid wheel: it comes back when the question has gone.
    DropQuestion();
    // Cancel took this listener away; without it the paid wheel's later closing would not end the
    // step.
    ListenToDisappear();
    return;
  }
  // The close event is sent while the mediator still exists; DialogClosed releases it later.
  if (paid_) paid_->SendCloseEvent();
  if (BaseDialog* dialog = dialog_.get()) {
    // Listening stops before the dialog is removed, so its disappearance or destruction cannot end
    // the step while the question is still on screen.
    StopListening();
    if (DialogsManager* dialogs = UiServices::dialogsManager.get()) dialogs->RemoveDialog(dialog);
  }
  auto alive = alive_;
  if (BaseDialog* q = questionDialog_.get())
    questionGone_ = q->onDisappearAnimationCompleted.Add([this, alive](BaseDialog*) {
      if (*alive) OnQuestionDisappeared();
    });
}

void ShowRadevoPaidRouletteDialogAnimation::OnQuestionDisappeared() {
  DropQuestion();
  StopListening();
  // Runs only on the path where the paid wheel is given up, and before the step reports
  // completion.
  if (callback_) callback_();
  DialogClosed();
}

// Swaps the wait: the paid wheel's disappearance under the failure dialog is ignored, and its next
// appearance puts the disappear listener back. Without the swap the step would end as soon as the
// paid wheel went under.
void ShowRadevoPaidRouletteDialogAnimation::TransactionFail() {
  BaseDialog* dialog = dialog_.get();
  if (!dialog) return;
  // The failure dialog goes over the paid wheel; the step waits for the paid wheel to come back.
  if (disappear_) dialog->onDisappearAnimationCompleted.Remove(disappear_);
  disappear_ = 0;
  // A second failure replaces the earlier appear listener, so the return of the wheel is handled
  // once.
  if (appear_) dialog->onAppearAnimationCompleted.Remove(appear_);
  auto alive = alive_;
  appear_ = dialog->onAppearAnimationCompleted.Add([this, alive](BaseDialog* d) {
    if (!*alive) return;
    if (appear_) d->onAppearAnimationCompleted.Remove(appear_);
    appear_ = 0;
    ListenToDisappear();
  });
}

// Can be called at any stage and more than once: each listener, the mediator and the handle are
// checked or simply emptied. The mediator is released a frame later because this can run from the
// question's own event.
void ShowRadevoPaidRouletteDialogAnimation::DropQuestion() {
  if (BaseDialog* q = questionDialog_.get()) {
    if (questionJob_) q->onJobCompleted.Remove(questionJob_);
    if (questionGone_) q->onDisappearAnimationCompleted.Remove(questionGone_);
  }
  questionJob_ = questionGone_ = 0;
  if (question_) question_->Destroy();
  ReleaseLater(std::move(question_));
  question_.reset();
  questionDialog_ = {};
}

void ShowRadevoPaidRouletteDialogAnimation::DoDestroy() {
  // The question lies over the paid wheel and belongs to this class, so it goes before the base
  // cleans up the wheel's dialog.
  DropQuestion();
  ShowRadevoRouletteDialogAnimation::DoDestroy();
}

// ---- the factory ----

RouletteAnimationFactory::RouletteAnimationFactory(RouletteManager* rouletteManager, Platform::Handle<RouletteBadge> badge,
                                                   RoutineHostHandle host)
    : rouletteManager_(Platform::SceneObject::HandleOf(rouletteManager)),
      badge_(std::move(badge)),
      effects_(std::make_shared<FXAnimationFactory>(std::move(host))) {}

// Gives null for a missing action or a type that is not the wheel's, which lets the caller try
// another creator. Missing data does not stop a step from being made: badge steps get default
// data, and a dialog step gets a null record, logs an error when started and ends at once.
AnimationPtr RouletteAnimationFactory::CreateWheelStep(const BaseAction::ActionPtr& action) {
  if (!action) return nullptr;
  using A = RouletteActionTypes;
  const std::string& type = action->type;
  if (type == A::SHOW_ROULETTE_BADGE_PROGRESS) {
    const auto* data = action->DataAs<RouletteBadgeProgressData>();
    return std::make_shared<RouletteBadgeProgressAnimation>(data ? *data : RouletteBadgeProgressData{}, badge_);
  }
  if (type == A::SHOW_ROULETTE_BADGE_COMPLETE) return std::make_shared<RouletteBadgeCompleteAnimation>(badge_);
  if (type == A::SHOW_ROULETTE_BADGE_APPEAR) {
    const auto* data = action->DataAs<RouletteBadgeAppearData>();
    return std::make_shared<RouletteBadgeAppearAnimation>(data ? *data : RouletteBadgeAppearData{}, badge_);
  }
  if (type == A::SHOW_RADEVO_ROULETTE_DIALOG || type == A::SHOW_RADEVO_PAID_ROULETTE_DIALOG) {
    const auto* data = action->DataAs<std::shared_ptr<RadevoRouletteData>>();
    const auto record = data ? *data : nullptr;
    if (type == A::SHOW_RADEVO_PAID_ROULETTE_DIALOG)
      return std::make_shared<ShowRadevoPaidRouletteDialogAnimation>(rouletteManager_.get(), record);
    return std::make_shared<ShowRadevoRouletteDialogAnimation>(rouletteManager_.get(), record);
  }
  return nullptr;
}

// Wheel types come first; anything else goes to the general effects factory.
AnimationPtr RouletteAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  if (AnimationPtr step = CreateWheelStep(action)) return step;
  return effects_->CreateAnimationByAction(action);
}

void RouletteAnimationFactory::Destroy() {
  // Steps already handed out are not tracked here; only the effects factory is shut down.
  if (effects_) effects_->Destroy();
}

// ---- the presenter ----

RoulettePresenter::RoulettePresenter(RouletteManager* rouletteManager, Platform::Handle<RouletteBadge> badge,
                                     std::function<ActionManager*()> actionQueue)
    : rouletteManager_(Platform::SceneObject::HandleOf(rouletteManager)),
      badge_(std::move(badge)),
      actionQueue_(std::move(actionQueue)) {
  if (RouletteBadge* b = badge_.get()) {
    auto alive = alive_;
    // The id is kept so that Destroy can take the listener off a badge that outlives the
    // presenter.
    click_ = b->OnBadgeClick.Add([this, alive] {
      if (*alive) OnBadgeClick();
    });
  }
}

RoulettePresenter::~RoulettePresenter() {
  *alive_ = false;
  Destroy();
}

bool RoulettePresenter::NeedToAutoshow() {
  RouletteManager* m = rouletteManager_.get();
  return m && m->NeedToShow();
}

void RoulettePresenter::Show() {
  RouletteManager* m = rouletteManager_.get();
  // Completing at once keeps whoever waits for this presenter from waiting on a manager that is
  // not there.
  if (!m) {
    Complete();
    return;
  }
  auto alive = alive_;
  m->ShowRouletteProgress([this, alive] {
    if (*alive) Complete();
  });
}

void RoulettePresenter::OnBadgeClick() {
  // The queue is looked up on each tap, so a queue that is created or replaced later is still
  // found.
  ActionManager* queue = actionQueue_ ? actionQueue_() : nullptr;
  RouletteManager* m = rouletteManager_.get();
  if (!queue || !m) return;
  ShowDialogAnimation::Data data;
  data.mediator = std::make_shared<WheelOfFortuneInfoDialogMediator>(m, false);
  auto alive = alive_;
  data.onDisappearCallback = [this, alive] {
    if (*alive) Complete();
  };
  // The info dialog goes through the action queue like the other steps instead of opening straight
  // over whatever is playing; the presenter completes when it has disappeared.
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(data)), FXAction::SHOW_DIALOG, Priority::MAJOR));
}

void RoulettePresenter::Destroy() {
  if (RouletteBadge* b = badge_.get(); b && click_) b->OnBadgeClick.Remove(click_);
  click_ = 0;
}

// ---- the map part ----

WheelMapPart::WheelMapPart() = default;
WheelMapPart::~WheelMapPart() { StopPlaying(); }

// Can be called again on the same part: the badge is built once and kept, while the step factory
// and the presenters are replaced. The badge has to come first, since the factory, the exchange
// solver and the presenter all receive its handle.
void WheelMapPart::SetUp(
    RouletteManager* rouletteManager, const std::function<void(StepCreator)>& addSteps,
    std::function<std::shared_ptr<RadevoConvertAnimationsSolveManager>(Platform::Handle<RouletteBadge>)> exchange) {
  if (!badge_) badge_ = Platform::SceneObject::HandleOf(RouletteBadge::Build(gameObject(), {360, 560}));
  RouletteBadge* badge = badge_.get();
  if (rouletteManager && badge) {
    const auto record = rouletteManager->RouletteData();
    // The badge starts from the last shown stars: 6 with a target of 20 fills it to 0.3. Without a
    // record the total is 0 and the bar is empty.
    badge->SetProgress(rouletteManager->LastStars(), record ? record->StarsToComplete() : 0);
    // Stops a clip left over from before, which would otherwise write its own fill over the value
    // just set.
    badge->SetDefaultState();
  }
  StopPlaying();
  if (addSteps) {
    steps_ = std::make_shared<RouletteAnimationFactory>(rouletteManager, badge_, HostOf(this));
    // The creator may be kept by its receiver longer than this part, so it holds the factory
    // weakly; after StopPlaying it gives null and makes no more wheel steps.
    std::weak_ptr<RouletteAnimationFactory> steps = steps_;
    addSteps([steps](const BaseAction::ActionPtr& action) -> AnimationPtr {
      auto factory = steps.lock();
      return factory ? factory->CreateWheelStep(action) : nullptr;
    });
  }
  auto* views = UiServices::mainStartViewManager.get();
  // The old presenter is taken out of the view manager before it is released, as the removal needs
  // its pointer.
  if (exchange_ && views) views->RemoveViewPresenter(exchange_.get());
  exchange_.reset();
  if (exchange)
    if (auto solver = exchange(badge_); solver && solver->NeedToShow()) {
      exchange_ = std::make_shared<RadevoProgressExchangeAnimationSolvePresenter>(solver, true);
      exchange_->SetCanAutoshow(true);
      if (views) views->AddViewPresenter(exchange_);
    }
  if (rouletteManager) {
    if (presenter_) {
      if (auto* views = UiServices::mainStartViewManager.get()) views->RemoveViewPresenter(presenter_.get());
      presenter_.reset();
    }
    // The queue is passed as a lookup, not a pointer, because the action manager may change
    // between this call and a tap.
    presenter_ = std::make_shared<RoulettePresenter>(rouletteManager, badge_, [] { return UiServices::mainActionManager.get(); });
    presenter_->SetCanAutoshow(true);
    if (auto* views = UiServices::mainStartViewManager.get()) views->AddViewPresenter(presenter_);
  }
}

// Resetting the factory also expires the weak pointer held by the step creator from SetUp.
void WheelMapPart::StopPlaying() {
  if (steps_) steps_->Destroy();
  steps_.reset();
}

// Undoes the registrations made by SetUp but keeps the badge. Enabling the part again restores
// nothing by itself; SetUp has to be called again.
void WheelMapPart::OnDisable() {
  StopPlaying();
  if (exchange_) {
    if (auto* views = UiServices::mainStartViewManager.get()) views->RemoveViewPresenter(exchange_.get());
    exchange_.reset();
  }
  if (presenter_) {
    if (auto* views = UiServices::mainStartViewManager.get()) views->RemoveViewPresenter(presenter_.get());
    presenter_.reset();
  }
}

// The members are empty if OnDisable has already run, so repeating it does no further work.
void WheelMapPart::OnDestroy() { OnDisable(); }

}  // namespace Tillbrook::Game
