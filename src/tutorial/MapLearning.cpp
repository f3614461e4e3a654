/*
 * Runs the map's tutorial lessons, from the decision to teach one to the tip on the screen. A
 * presenter decides whether its lesson is due and asks MainLearningManager, which queues actions
 * and remembers the one lesson in process. The spotlight animations show the tip, wait for the
 * touch or click and finish, after which the manager records the knowledge and is free for the
 * next lesson. Lessons end either through a callback carried in the action's data or through
 * Complete() without an argument. The factory at the end serves LearningActions, turning each into
 * a tip at a target, a wait or an empty step.
 */
#include "tutorial/MapLearning.h"

#include <algorithm>

#include "core/StringUtils.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "tutorial/LearningActions.h"
#include "ui/views/DummyAnimation.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

#include "core/ActionManager.h"
#include "tutorial/TutorialEvents.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

MainLearningManager::MainLearningManager(Services services) : services_(std::move(services)) {}

// There is one slot for the callback: a later call replaces the earlier one, and the slot is
// filled before the other overload decides whether to queue anything. The next Complete(Knowledge)
// empties it.
void MainLearningManager::Show(Knowledge knowledge, std::function<void()> callback) {
  completeCallback_ = std::move(callback);
  Show(knowledge);
}

void MainLearningManager::Show(Knowledge knowledge) {
  // One lesson at a time: while another is in process the request is dropped, not put off.
  if (knowledgeInProcess_ != Knowledge::NONE) return;
  ActionManager* actions = services_.actions;
  // The queued action can outlive this manager. The weak pointer fails to lock once the manager is
  // gone, and the flag reads false after Destroy, so in both cases the late callback does nothing.
  std::weak_ptr<bool> alive = alive_;
  ShowRadevoLearningTipWithTargetAnimation::Data data;
  data.tipByKnowledge = knowledge;
  data.callback = [this, alive](Knowledge k) {
    if (auto a = alive.lock(); a && *a) Complete(k);
  };
  switch (knowledge) {
    case Knowledge::RADEVO_PLAY_BUTTON:
      if (Has(Knowledge::RADEVO_PLAY_BUTTON)) return;
      if (actions) {
        // The wait goes in ahead of the spotlight, so that the spotlight's turn comes after the
        // interface is ready.
        actions->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
        actions->AddAction(
            std::make_shared<FXAction>(std::any(std::move(data)), SHOW_SPOT_LIGHT_TO_PLAY_BUTTON, Priority::MAJOR));
      }
      break;
    case Knowledge::RADEVO_BET:
      if (actions) {
        actions->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
        actions->AddAction(std::make_shared<FXAction>(std::any(std::move(data)), SHOW_SPOT_LIGHT_TO_BET_BUTTON, Priority::MINOR));
      }
      break;
    case Knowledge::HARVEST:
      // This action and the glade progress one carry no data, so the callback above is not used
      // for them. Their lessons are closed by Complete() without an argument.
      if (actions) actions->AddAction(std::make_shared<FXAction>(std::any(), SHOW_SPOT_LIGHT_TO_HARVEST_BUTTON, Priority::MAJOR));
      break;
    case Knowledge::GLADE_PROGRESS:
      if (actions) actions->AddAction(std::make_shared<FXAction>(std::any(), SHOW_SPOT_LIGHT_TO_GLADE_PROGRESS, Priority::MAJOR));
      break;
    default:
      // The map's other tutorials (missions, the event games) belong to features this build lacks.
      return;
  }
  // The early returns above leave this at NONE. PlayButtonHintPresenter and
  // HarvestButtonHintPresenter read it after Show to learn whether their lesson was taken up.
  knowledgeInProcess_ = knowledge;
}

// Both receivers are optional and independent: the event is sent even when nothing stores the
// knowledge. Without a source for the level count the event carries 0.
void MainLearningManager::Record(Knowledge k) {
  if (services_.recordKnowledge) services_.recordKnowledge(k);
  if (services_.send) services_.send(LearningEvent(k, services_.completeLevelsAmount ? services_.completeLevelsAmount() : 0));
}

void MainLearningManager::Complete(Knowledge knowledge) {
  if (completeCallback_) {
    // The slot is emptied before the call, so the callback cannot run twice even if it leads back
    // into this method. It runs before the knowledge is recorded and while the lesson still counts
    // as in process.
    auto callback = std::move(completeCallback_);
    completeCallback_ = nullptr;
    callback();
  }
  Record(knowledge);
  // Completing a lesson other than the current one records it but leaves the current one running:
  // Complete(RADEVO_BET) during HARVEST keeps HARVEST in process.
  if (knowledgeInProcess_ == knowledge) knowledgeInProcess_ = Knowledge::NONE;
}

// Ends whichever lesson is in process. A second call finds NONE and returns, so a lesson is not
// recorded twice this way. The stored callback is neither run nor cleared here.
void MainLearningManager::Complete() {
  if (knowledgeInProcess_ == Knowledge::NONE) return;
  Record(knowledgeInProcess_);
  knowledgeInProcess_ = Knowledge::NONE;
}

// After this a spotlight callback still waiting on the queue finds the flag false and records
// nothing.
void MainLearningManager::Destroy() {
  *alive_ = false;
  completeCallback_ = nullptr;
}

// Knowing the bet button is enough to skip this lesson, even when the play button itself was never
// recorded.
bool MainLearningManager::NeedToShowLearningOfPlayButton() const {
  return !Has(Knowledge::RADEVO_BET) && !Has(Knowledge::RADEVO_PLAY_BUTTON);
}

bool MainLearningManager::NeedToShowLearningOfBetButton() const {
  if (Has(Knowledge::RADEVO_BET)) return false;
  // The comparison is strict: on the glade AVAILABLE_FROM_GLADE itself the lesson is not yet due,
  // only on a later one.
  if (!services_.currentGladeId || services_.currentGladeId() <= AVAILABLE_FROM_GLADE) return false;
  // For a moved player the level count decides: 2 is too few and 3 is enough, and with no source
  // for the count the answer is no. The glade progress lesson below wants a count of 0 or 1, so
  // the two are never due together for such a player.
  if (services_.movedToRadevo && services_.movedToRadevo())
    return services_.movedToRadevoCompleteLevelsAmount && services_.movedToRadevoCompleteLevelsAmount() > 2;
  return true;
}

bool MainLearningManager::NeedToShowLearningOfGladeProgress() const {
  return !Has(Knowledge::GLADE_PROGRESS) && services_.movedToRadevo && services_.movedToRadevo() &&
         services_.movedToRadevoCompleteLevelsAmount && services_.movedToRadevoCompleteLevelsAmount() < 2;
}

PlayButtonHintPresenter::PlayButtonHintPresenter(std::shared_ptr<MainLearningManager> learningManager,
                                                 std::function<int32_t()> playedLevelsAmount,
                                                 std::function<bool()> isBetButtonOnMap)
    : learningManager_(std::move(learningManager)),
      playedLevelsAmount_(std::move(playedLevelsAmount)),
      isBetButtonOnMap_(std::move(isBetButtonOnMap)) {}

PlayButtonHintPresenter::~PlayButtonHintPresenter() { *alive_ = false; }

bool PlayButtonHintPresenter::NeedToAutoshow() {
  if (!learningManager_ || WasShown()) return false;
  // Due at exactly one played level; 0 and 2 both give false. If the bet is already known, this
  // can still be true, but Show then finds no lesson to give and completes at once.
  return playedLevelsAmount_ && playedLevelsAmount_() == 1 && !learningManager_->HasKnowledge(Knowledge::RADEVO_PLAY_BUTTON);
}

void PlayButtonHintPresenter::Show() {
  std::weak_ptr<bool> alive = alive_;
  // The manager may call this after the presenter has gone, so the flag is checked before any
  // member is touched.
  auto callback = [this, alive] {
    if (auto a = alive.lock(); a && *a) Complete();
  };
  if (learningManager_ && learningManager_->NeedToShowLearningOfPlayButton()) {
    learningManager_->Show(Knowledge::RADEVO_PLAY_BUTTON, callback);
  } else if (learningManager_ && learningManager_->NeedToShowLearningOfBetButton() && isBetButtonOnMap_ && isBetButtonOnMap_()) {
    // The bet lesson gets its turn only when the play lesson is not needed, and it also needs its
    // button to be on the map, as the spotlight points at it.
    learningManager_->Show(Knowledge::RADEVO_BET, callback);
  } else {
    Complete();
    return;
  }
  // A request the busy manager ignored queues nothing that could complete the presenter.
  if (learningManager_->GetKnowledgeInProcess() == Knowledge::NONE) Complete();
}

// Asks the manager and not this presenter, so the answer is also true when one of these two
// lessons was started by someone else.
bool PlayButtonHintPresenter::ShowsBesideDialogs() const {
  if (!learningManager_) return false;
  const Knowledge k = learningManager_->GetKnowledgeInProcess();
  return k == Knowledge::RADEVO_PLAY_BUTTON || k == Knowledge::RADEVO_BET;
}

void PlayButtonHintPresenter::Destroy() {
  RemoveEventListeners();
  *alive_ = false;
}

// ---- the map's spotlights ----

ShowSpotLightToGladeProgress::ShowSpotLightToGladeProgress(Platform::Handle<Platform::SceneObject> target,
                                                           MapSpotlightPlaces places,
                                                           std::weak_ptr<MainLearningManager> learningManager)
    : target_(std::move(target)), places_(std::move(places)), learningManager_(std::move(learningManager)) {}

// The running wait and the touch subscription both use this object, so they are ended here too, in
// case it is freed without DoDestroy.
ShowSpotLightToGladeProgress::~ShowSpotLightToGladeProgress() {
  wait_.Stop();
  touch_.Reset();
}

void ShowSpotLightToGladeProgress::OnInitialStart() {
  Platform::SceneObject* target = target_.get();
  TipWithHint* tip =
      target && places_.tips ? places_.tips->CreateTip(TutorialFactory::TipOfGladeProgressBar, places_.overlay.get()) : nullptr;
  if (!tip) {
    // Nothing to show: the lesson stays in process, unrecorded.
    OnCompleted();
    return;
  }
  tip_ = Platform::SceneObject::HandleOf(tip);
  // The lit area is the target's size plus 40 in each direction: a 200 by 60 bar gets 240 by 100.
  // Without a rectangle or a spot on the overlay the tip stays where it was created.
  if (auto* rect = target->GetComponent<Platform::RectTransform>()) {
    Platform::Vector2 size;
    if (const auto at = OverlaySpotOf(*rect, places_.overlay.get(), &size))
      PlaceTipAt(*tip, *at, Platform::Vector2{size.x + 40, size.y + 40});
  }
  if (places_.mapMoves) places_.mapMoves(false);
  label_ = tip->onGotEvent().Add([this](IEventable*, LabelsOfAnimation label) {
    // Starts the wait at the first completed animation. Later ones are ignored while the wait runs
    // or once touches are listened for, so the wait is not started twice.
    if (label != LabelsOfAnimation::ANIMATION_COMPLETED || wait_.IsRunning() || listening_) return;
    if (TipWithHint* t = tip_.get(); t && label_) t->onGotEvent().Remove(label_);
    label_ = 0;
    wait_ = StartOnHost(places_.host, WaitThenListen());
  });
  tip->Show();
}

// Touches count only after the delay, so a tap made while the tip is still appearing does not
// close it unread.
Platform::Routine ShowSpotLightToGladeProgress::WaitThenListen() {
  co_await Platform::Seconds{DELAY_BEFORE_TOUCH};
  // The step may have been ended during the delay; subscribing then would leave a handler on a
  // finished animation.
  if (IsDestroyed() || Completed()) co_return;
  listening_ = true;
  // Two sources lead to Touched: the general touch events and the shade around the tip's light.
  // Either may be absent.
  if (places_.touches) touch_ = places_.touches->Subscribe([this](Platform::SceneObject*, Platform::Vector3) { Touched(); });
  if (TipWithHint* tip = tip_.get())
    if (LightPointer* p = tip->lightPointer.get()) shade_ = p->onShadeTouched.Add([this] { Touched(); });
}

void ShowSpotLightToGladeProgress::Touched() {
  // One tap can arrive through both sources. The first clears listening_, so the second returns
  // here and the lesson is completed once.
  if (!listening_ || Completed()) return;
  listening_ = false;
  touch_.Reset();
  if (TipWithHint* tip = tip_.get(); tip && shade_)
    if (LightPointer* p = tip->lightPointer.get()) p->onShadeTouched.Remove(shade_);
  shade_ = 0;
  if (places_.mapMoves) places_.mapMoves(true);
  if (TipWithHint* tip = tip_.get()) tip->Hide();
  // The manager is held weakly and may be gone. The check of the lesson keeps this touch from
  // completing a different one that has taken its place.
  if (auto learning = learningManager_.lock(); learning && learning->GetKnowledgeInProcess() == Knowledge::GLADE_PROGRESS)
    learning->Complete();
  // The queue takes the tip away with the step, cutting its clip short.
  OnCompleted();
}

// The wait is stopped first, so the routine cannot resume and subscribe again after the
// subscription is dropped. The base class's part comes last.
void ShowSpotLightToGladeProgress::DoDestroy() {
  wait_.Stop();
  touch_.Reset();
  RemoveTipAndItsListeners(tip_, label_, &shade_);
  target_ = {};
  BaseAnimation::DoDestroy();
}

ShowSpotLightToHarvestButtonAnimation::ShowSpotLightToHarvestButtonAnimation(Platform::Handle<Platform::Button> harvestButton,
                                                                             std::function<void()> showOnLearning,
                                                                             MapSpotlightPlaces places)
    : button_(std::move(harvestButton)), showOnLearning_(std::move(showOnLearning)), places_(std::move(places)) {}

ShowSpotLightToHarvestButtonAnimation::~ShowSpotLightToHarvestButtonAnimation() {
  // The button belongs to the map and can outlive this animation, and its click handler uses this
  // object, so the handler must be gone before the object is.
  if (Platform::Button* b = button_.get(); b && click_) b->onClick.Remove(click_);
}

void ShowSpotLightToHarvestButtonAnimation::OnInitialStart() {
  Platform::Button* button = button_.get();
  TipWithHint* tip =
      button && places_.tips ? places_.tips->CreateTip(TutorialFactory::TipOfButtonHarvest, places_.overlay.get()) : nullptr;
  // Without a button or a tip the step ends before map movement is switched off, so there is
  // nothing to switch back.
  if (!tip) {
    OnCompleted();
    return;
  }
  tip_ = Platform::SceneObject::HandleOf(tip);
  if (auto* rect = button->gameObject().GetComponent<Platform::RectTransform>()) {
    Platform::Vector2 size;
    if (const auto at = OverlaySpotOf(*rect, places_.overlay.get(), &size))
      PlaceTipAt(*tip, *at, Platform::Vector2{size.x + 40, size.y + 40});
  }
  if (places_.mapMoves) places_.mapMoves(false);
  label_ = tip->onGotEvent().Add([this](IEventable*, LabelsOfAnimation label) {
    if (hiding_) {
      if (label == LabelsOfAnimation::ANIMATION_COMPLETED) OnCompleted();
      return;
    }
    if (label != LabelsOfAnimation::PREPARING_COMPLETED) return;
    // The listener serves once: after the tip is prepared it is removed and label_ is zeroed, so
    // showOnLearning_ is not called again. If the click comes before that, Clicked removes it
    // instead.
    if (TipWithHint* t = tip_.get(); t && label_) t->onGotEvent().Remove(label_);
    label_ = 0;
    // The button shows itself ready: the lesson's harvest can be gathered at once.
    if (showOnLearning_) showOnLearning_();
  });
  // The button does its own work (the harvest) as well.
  click_ = button->onClick.Add([this] { Clicked(); });
  tip->Show();
}

void ShowSpotLightToHarvestButtonAnimation::Clicked() {
  // From the first click on, hiding_ blocks any further one, and the handler is taken off the
  // button as well.
  if (hiding_ || Completed()) return;
  hiding_ = true;
  if (Platform::Button* b = button_.get(); b && click_) b->onClick.Remove(click_);
  click_ = 0;
  if (places_.mapMoves) places_.mapMoves(true);
  TipWithHint* tip = tip_.get();
  // With the tip gone no hiding animation will report its end, so the step completes now;
  // otherwise the queue would wait for an event that never comes.
  if (!tip) {
    OnCompleted();
    return;
  }
  if (label_) tip->onGotEvent().Remove(label_);
  // The new listener is added before Hide, so the end of hiding is caught even if it is reported
  // during that call. The step lasts until then, which keeps the actions behind it waiting.
  label_ = tip->onGotEvent().Add([this](IEventable*, LabelsOfAnimation label) {
    if (label == LabelsOfAnimation::ANIMATION_COMPLETED) OnCompleted();
  });
  tip->Hide();
}

void ShowSpotLightToHarvestButtonAnimation::DoDestroy() {
  if (Platform::Button* b = button_.get(); b && click_) b->onClick.Remove(click_);
  // Zeroed so that the destructor, which runs later, does not remove the handler a second time.
  click_ = 0;
  RemoveTipAndItsListeners(tip_, label_);
  BaseAnimation::DoDestroy();
}

// playButtonLearned_ is a snapshot taken when the presenter is made and does not follow later
// learning. It is read through the member because the parameter has already been moved from.
HarvestButtonHintPresenter::HarvestButtonHintPresenter(std::shared_ptr<MainLearningManager> learningManager,
                                                       std::function<int32_t()> playedLevelsAmount,
                                                       std::function<bool()> harvestButtonShown)
    : learningManager_(std::move(learningManager)),
      playedLevelsAmount_(std::move(playedLevelsAmount)),
      harvestButtonShown_(std::move(harvestButtonShown)),
      playButtonLearned_(learningManager_ && learningManager_->HasKnowledge(Knowledge::RADEVO_PLAY_BUTTON)) {}

HarvestButtonHintPresenter::~HarvestButtonHintPresenter() { *alive_ = false; }

bool HarvestButtonHintPresenter::NeedToAutoshow() {
  if (!learningManager_ || WasShown()) return false;
  // Not on the visit that has just taught the play button: its tap leads into a round.
  return playButtonLearned_ && playedLevelsAmount_ && playedLevelsAmount_() >= 2 &&
         !learningManager_->HasKnowledge(Knowledge::HARVEST) && harvestButtonShown_ && harvestButtonShown_();
}

void HarvestButtonHintPresenter::Show() {
  if (!learningManager_) {
    Complete();
    return;
  }
  // This lesson has no callback of its own, so its end is noticed by a second action queued below,
  // right after the spotlight.
  learningManager_->Show(Knowledge::HARVEST);
  ActionManager* actions = learningManager_->actions();
  // The manager was busy with another lesson, or there is no queue to put the closing action on;
  // the presenter then completes at once instead of waiting for an end that would not come.
  if (learningManager_->GetKnowledgeInProcess() != Knowledge::HARVEST || !actions) {
    Complete();
    return;
  }
  // Behind the spotlight on the same queue: the lesson is learned once the spotlight has gone.
  std::weak_ptr<bool> alive = alive_;
  std::weak_ptr<MainLearningManager> learning = learningManager_;
  TimeIntervalCallbackAnimation::Data done;
  // The two guards are separate: the lesson is recorded even when the presenter has gone, as long
  // as the manager exists and HARVEST is still in process.
  done.callback = [this, alive, learning] {
    if (auto l = learning.lock(); l && l->GetKnowledgeInProcess() == Knowledge::HARVEST) l->Complete();
    if (auto a = alive.lock(); a && *a) Complete();
  };
  actions->AddAction(std::make_shared<FXAction>(std::any(done), FXAction::TIME_INTERVAL_CALLBACK, Priority::MAJOR));
}

bool HarvestButtonHintPresenter::ShowsBesideDialogs() const {
  return learningManager_ && learningManager_->GetKnowledgeInProcess() == Knowledge::HARVEST;
}

void HarvestButtonHintPresenter::Destroy() {
  RemoveEventListeners();
  *alive_ = false;
}

// ---- the map's and the event screens' tips ----

AnimationPtr LearningMapAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& base) {
  // Every path returns an animation, never null. An action that is of another class, has no type
  // or cannot be shown becomes a DummyAnimation.
  auto action = std::dynamic_pointer_cast<LearningActions>(base);
  if (!action || action->type.empty()) return std::make_shared<DummyAnimation>();
  const std::string& type = action->type;
  if (type == FXAction::TIME_INTERVAL) {
    // An interval action without a float in its data waits 0 seconds.
    const float* seconds = action->DataAs<float>();
    return std::make_shared<TimeIntervalAnimation>(seconds ? *seconds : 0.0f, places_.host);
  }
  if (type == FXAction::WAIT_FOR_UI) {
    AnimationPtr wait = places_.waitForUI ? places_.waitForUI() : nullptr;
    return wait ? wait : std::make_shared<DummyAnimation>();
  }
  const ShowTipToTargetData* data = action->DataAs<ShowTipToTargetData>();
  if (!data || !data->GetHintData) return std::make_shared<DummyAnimation>();
  using Ending = ShowTipToTarget::Ending;
  // The level start's tips, on the map and on the event screens alike.
  static const std::vector<std::pair<std::string, Ending>> kByType{
      {LearningActionTypes::LEVEL_START_BET_FTUE, Ending::Touch},
      {LearningActionTypes::NEW_BOOSTER_AVAILABLE_SOFT, Ending::Touch},
      {LearningActionTypes::NEW_BOOSTER_AVAILABLE, Ending::Button},
      {LearningActionTypes::SHOW_TOURNAMENT_BADGE_HINT, Ending::Touch},
      {LearningActionTypes::PLAYER_STATUS_RANK_PROGRESS, Ending::Touch},
      {LearningActionTypes::SHOW_EDIT_PROFILE, Ending::Touch},
      {LearningActionTypes::OFFERWALL_INTRODUCE_BADGE, Ending::Touch},
      {LearningActionTypes::OFFERWALL_INTRODUCE_MARKET, Ending::Touch},
      {LearningActionTypes::SHOW_MASTER_LEAGUE_BADGE_HINT, Ending::Touch},
      {LearningActionTypes::SHOW_ADVENTURE_BOX_BADGE_HINT, Ending::Touch},
      {LearningActionTypes::MASTER_LEAGUE_FINAL_SCORE_INTRODUCING, Ending::Touch},
      {LearningActionTypes::SHOW_ENDLESS_LEVELS_FTUE, Ending::Touch},
      {LearningActionTypes::SHOW_ENDLESS_LEVELS_NEW_GLADES_HINT, Ending::Touch},
      {LearningActionTypes::VIRAL_REWARD_INTRODUCING, Ending::Touch},
      {LearningActionTypes::VIRAL_INVITE_BUTTON_INTRODUCING, Ending::Touch},
      {LearningActionTypes::SQUIRREL_MARKET_FEATURE_INTRODUCING, Ending::Touch},
      {LearningActionTypes::SQUIRREL_MARKET_ENDLESS_BOX_INTRODUCING, Ending::Touch},
      {LearningActionTypes::SQUIRREL_MARKET_FINAL_SCORE_INTRODUCING, Ending::Touch},
      {LearningActionTypes::SHOW_RACING_BADGE_HIDE_HINT, Ending::Touch},
      {LearningActionTypes::RACE_LOSE_SPOTLIGHT, Ending::Touch},
      {LearningActionTypes::RACING_RACER, Ending::Touch},
      {LearningActionTypes::RACING_REWARDS, Ending::Touch},
      {LearningActionTypes::RACING_GUARANTEE_REWARDS, Ending::Touch},
      {LearningActionTypes::COLLECTION_ALBUM, Ending::Touch},
      {LearningActionTypes::COLLECTION_ALBUM_REWARD, Ending::Touch},
      {LearningActionTypes::COLLECTION_COLLECTION, Ending::Touch},
      {LearningActionTypes::SHOW_SPOT_LIGHT_TO_SPIN, Ending::Touch},
      {LearningActionTypes::SHOW_SPOT_LIGHT_TO_BET, Ending::Touch},
      {LearningActionTypes::SHOW_SPOT_LIGHT_TO_GEM, Ending::Touch},
      {LearningActionTypes::SHOW_THROW_HINT, Ending::Button},
      {LearningActionTypes::SHOW_BET_HINT, Ending::Button},
      {LearningActionTypes::SHOW_POINTS_COUNTER_HINT, Ending::Touch},
      {LearningActionTypes::SHOW_LEADERBOARD_HINT, Ending::Touch},
      {LearningActionTypes::SHOW_SPIN_HINT, Ending::Button},
      {LearningActionTypes::SHOW_SLOT_BET_HINT, Ending::Button},
      {LearningActionTypes::SHOW_SLOT_POINTS_COUNTER_HINT, Ending::Touch},
      {LearningActionTypes::SHOW_SLOT_LEADERBOARD_HINT, Ending::Touch},
  };
  const auto it = std::find_if(kByType.begin(), kByType.end(), [&](const auto& row) { return row.first == type; });
  // Types outside the table are not played by this factory: SHOW_HINT, for example, gets a
  // DummyAnimation even when its data is complete.
  if (it == kByType.end()) return std::make_shared<DummyAnimation>();
  // The hint is asked for when the step is created, not when the action was queued, so it
  // describes the target as it is now.
  const HintData hint = data->GetHintData(type);
  // Over every dialog shown before it.
  if (Platform::SceneObject* overlay = places_.overlay.get()) overlay->SetAsLastSibling();
  // A tip whose target is not on screen now (a badge hidden) names no template: nothing to show.
  TipWithHint* tip = places_.tips && !hint.hintTemplateName.empty()
                         ? places_.tips->CreateTip(hint.hintTemplateName, places_.overlay.get())
                         : nullptr;
  // The template's own text is replaced only when the key leads to a text that is not empty;
  // otherwise it stays.
  if (tip && !hint.locKey.empty())
    if (auto* label = tip->hint.get() ? tip->hint.get()->GetComponentInChildren<Platform::TextLabel>() : nullptr)
      if (const std::string text = Corvanta::Core::Utils::CStringUtils::Find(hint.locKey); !text.empty()) label->SetText(text);
  // A copy takes the anchor as its target, so the settings held by the action stay as they were
  // queued.
  ShowTipToTargetData settings = *data;
  settings.target = hint.anchor;
  Platform::Handle<Platform::SceneObject> anchor = hint.anchor;
  // The position is looked up at each call through the handle, so a target that moves is followed
  // and one that has been destroyed gives no spot.
  auto spot = [anchor]() -> std::optional<Platform::Vector3> {
    Platform::SceneObject* o = anchor.get();
    if (!o) return std::nullopt;
    return o->transform().position();
  };
  return std::make_shared<ShowTipToTarget>(Platform::SceneObject::HandleOf(tip), spot, std::move(settings), places_.touches,
                                           places_.host, it->second);
}

}  // namespace Tillbrook::Game
