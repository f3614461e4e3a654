/*
 * Builds the duel event's badge on the map HUD and hands the live-ops framework the presenters
 * that open its dialogs. A static registration declares the badge slot, and a second one supplies
 * a factory that ties the slot and the progress, starting and ending flows to one manager. The
 * container fills the badge from the manager's record and keeps the HUD's play button short while
 * the badge stands; the badge then compares its place with the record at each time update. The
 * manager is held weakly here and locked at each use, so code that runs after it is gone falls
 * back to an empty place, no dialog or no action.
 */
#include "events/pvp/PvpCompetitionPresenters.h"

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "data/PvpCompetitionData.h"
#include "data/UserProfileData.h"
#include "events/pvp/PvpCompetitionDialogMediator.h"
#include "events/pvp/PvpCompetitionManager.h"
#include "events/pvp/PvpDialogViews.h"
#include "events/pvp/PvpStreakDialogs.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/LevelStartManager.h"
#include "map/MapHUD.h"
#include "platform/anim/Tweens.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/IBaseDialogMediator.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Platform::SceneObject;

// Writes only a changed text, and does nothing when the label no longer exists.
void PvpCompetitionPresentersSetText(const Platform::Handle<Platform::TextLabel>& label, const std::string& text) {
  if (Platform::TextLabel* l = label.get(); l && l->text() != text) l->SetText(text);
}
}  // namespace

// --- the badge ---

std::shared_ptr<SceneObject> PvpCompetitionBadge::Build(SceneObject* parent) {
  // The badge handles no click itself: it passes it to the container found among its parents at
  // that moment. The tree is complete on return except for the manager and the cool-down source,
  // which InitBadge sets.
  auto root = FT::Ui(parent, "PvpCompetitionBadge");
  FT::Place(*root, 0, 0, 120, 120);
  auto* button = root->AddComponent<Platform::Button>();
  auto* badge = root->AddComponent<PvpCompetitionBadge>();
  // The handler holds a handle, not a pointer, so a click after the badge is destroyed finds null
  // and ends there.
  button->onClick.Add([h = SceneObject::HandleOf(badge)] {
    PvpCompetitionBadge* b = h.get();
    if (!b) return;
    if (auto* slot = b->gameObject().GetComponentInParent<PvpCompetitionBadgeContainer>()) slot->OnClick();
  });
  auto content = FT::Ui(root.get(), "Content");
  FT::Stretch(*content);
  auto* plate = FT::Shape(*content, {0.78f, 0.86f, 1, 1}, 24);
  plate->SetOutline(4, PvpLooks::kFrame);
  button->SetTargetGraphic(plate);
  // Two crossed cards drawn as tilted plates, the place under them and the time left.
  for (const float angle : {-14.0f, 14.0f}) {
    // The angle picks side and colour too: -14 gives the blue card at x -12, 14 the red one at x
    // 12.
    auto card = FT::Ui(content.get(), angle < 0 ? "CardLeft" : "CardRight");
    FT::Place(*card, angle < 0 ? -12.0f : 12.0f, 30, 34, 46);
    FT::Shape(*card, angle < 0 ? PvpLooks::kBlue : PvpLooks::kRed, 6, false)->SetOutline(2, PvpLooks::kWhite);
    card->transform().SetLocalEulerAngles({0, 0, angle});
  }
  auto place = FT::Ui(content.get(), "Place");
  FT::Place(*place, 0, -14, 116, 32);
  auto* placeLabel = FT::Label(*place, "", 28, PvpLooks::kInk, true);
  placeLabel->SetRaycastTarget(false);
  badge->_placeTextField = SceneObject::HandleOf(placeLabel);
  auto time = FT::Ui(content.get(), "Time");
  FT::Place(*time, 0, -42, 104, 22);
  auto* timeLabel = FT::Label(*time, "", 20, {0.3f, 0.32f, 0.45f, 1});
  timeLabel->SetRaycastTarget(false);
  // One line under the place: a longer time is drawn smaller rather than breaking past the badge.
  timeLabel->SetWrap(false);
  timeLabel->SetShrinkToFit(true);
  badge->timeLabel = SceneObject::HandleOf(timeLabel);
  // While a lost duel's cool-down runs its countdown takes the time's place, on a grey strip.
  auto coolDown = FT::Ui(content.get(), "CoolDown");
  FT::Place(*coolDown, 0, -42, 112, 26);
  FT::Shape(*coolDown, {0.45f, 0.47f, 0.55f, 0.92f}, 10, false);
  auto* coolDownLabel = FT::Label(*coolDown, "", 20, PvpLooks::kWhite, true);
  coolDownLabel->SetRaycastTarget(false);
  // The strip stands at the same height as the time, so it starts hidden; the timer state wired
  // below is given both objects to switch between.
  coolDown->SetActive(false);
  auto* timerState = root->AddComponent<PvpButtonTimerState>();
  auto* timer = root->AddComponent<CountdownTimer>();
  // The countdown and the timer state are given the same label. The empty key keeps the key list
  // as long as the text list, one entry for each text.
  timer->texts.push_back(SceneObject::HandleOf(coolDownLabel));
  timerState->_timerTexts.push_back(SceneObject::HandleOf(coolDownLabel));
  timerState->_timerTextKeys.emplace_back();
  timerState->_countdownTimer = SceneObject::HandleOf(timer);
  timerState->_buttonTimerState = coolDown->handle();
  timerState->_buttonRegularState = time->handle();
  badge->TimerState = SceneObject::HandleOf(timerState);
  return root;
}

void PvpCompetitionBadge::Show() { gameObject().SetActive(true); }
void PvpCompetitionBadge::Hide() { gameObject().SetActive(false); }

void PvpCompetitionBadge::UpdateTime(int64_t seconds) {
  BaseEventBadge::UpdateTime(seconds);
  const auto m = manager.lock();
  const PvpCompetitionData* record = m ? m->Record() : nullptr;
  // A place won or lost while the map shows comes in with the place animation.
  if (record && record->leaderboardPlace != place_) {
    // Only a move between two real places is animated: 5 to 3 goes through ChangePlace, while 0 to
    // 3 or 3 to 0 is set at once, as one side has no number to show.
    if (place_ > 0 && record->leaderboardPlace > 0)
      ChangePlace(record->leaderboardPlace);
    else
      SetPlace(record->leaderboardPlace);
  }
}

// Stopping the routine first matters: a place change still waiting would otherwise write its older
// number over this one. A place of 7 shows as "#7", and 0 or less as "-".
void PvpCompetitionBadge::SetPlace(int32_t place) {
  placeRoutine_.Stop();
  place_ = place;
  PvpCompetitionPresentersSetText(_placeTextField, place > 0 ? "#" + std::to_string(place) : "-");
}

void PvpCompetitionBadge::ChangePlace(int32_t newPlace) {
  placeRoutine_.Stop();
  // The new place is stored before the animation ends. UpdateTime compares against it, so a later
  // update during the animation sees no difference and does not start it again.
  place_ = newPlace;
  // A badge that is not visible takes the number directly, without a routine.
  if (!gameObject().activeInHierarchy()) {
    SetPlace(newPlace);
    return;
  }
  placeRoutine_ = StartRoutine(ChangePlaceRoutine(newPlace), "PvpCompetitionBadge.ChangePlace");
}

Platform::Routine PvpCompetitionBadge::ChangePlaceRoutine(int32_t newPlace) {
  // The place animation: the old number jumps up and comes back with the new one.
  Platform::TextLabel* label = _placeTextField.get();
  if (label) {
    SceneObject& o = label->gameObject();
    // An earlier animation may have been cut off while the label was enlarged. Its tween is ended
    // and the scale put back to 1, or this one would start from the wrong size and return to it.
    Platform::TweenSettings::KillTweensOf(o);
    o.transform().SetLocalScale(Platform::Vector3(1, 1, 1));
    Platform::Tweens::Scale(o, 1.35f, kPlaceChangeSeconds).SetLoops(2, Platform::LoopType::Yoyo).SetTarget(o.handle()).Play();
  }
  // The tween runs two legs of this length, 1 to 1.35 and back, so the wait ends at the peak and
  // the number changes there. The label is then reached through its handle again, since it may
  // have been destroyed during the wait.
  co_await Platform::Seconds{kPlaceChangeSeconds};
  place_ = newPlace;
  PvpCompetitionPresentersSetText(_placeTextField, newPlace > 0 ? "#" + std::to_string(newPlace) : "-");
}

std::string PvpCompetitionBadge::PlaceText() const { return _placeTextField.get() ? _placeTextField->text() : std::string(); }

void PvpCompetitionBadgeContainer::Init(const std::shared_ptr<PvpCompetitionManager>& manager, TimeManager* timeManager) {
  manager_ = manager;
  const std::string name = manager ? manager->GetBadgeTemplateName() : std::string();
  // Init can run again on the same container; the template is registered only if its name is not
  // known yet.
  if (!name.empty() && !badges_.Has(name))
    badges_.Register(name, [](SceneObject* parent) { return PvpCompetitionBadge::Build(parent); });
  BaseCalendarEventBadgeContainer::Init(manager, timeManager, &badges_);
}

void PvpCompetitionBadgeContainer::InitBadge() {
  // The HUD builds its slots with their content hidden until a feature's badge comes.
  if (SceneObject* content = content_.get()) content->SetActive(true);
  // The base call comes before Badge() is asked for; with no badge of this type the rest is
  // skipped and the play button keeps its form.
  BaseCalendarEventBadgeContainer::InitBadge();
  auto* badge = Badge();
  if (!badge) return;
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  badge->manager = manager_;
  const auto m = manager_.lock();
  const PvpCompetitionData* record = m ? m->Record() : nullptr;
  // The first place is set without animation, and since it equals the record's, the next time
  // update has nothing to change.
  badge->SetPlace(record ? record->leaderboardPlace : 0);
  OnBadgeStateChanged(true);
  if (PvpButtonTimerState* timer = badge->TimerState.get()) {
    timer->source = CoolDownSourceOf(manager_);
    // A cool-down may already be running when the badge appears, so the right one of the two time
    // displays is chosen at once.
    timer->SetTimerState(m && m->IsPvpOnTimer());
  }
}

// The button is searched for once and kept by handle; if it has been destroyed, the next call
// searches again. Null when the slot is not under a map HUD or the HUD has no such button.
PlayButtonViewController* PvpCompetitionBadgeContainer::PlayButton() {
  if (PlayButtonViewController* known = _playButtonViewController.get()) return known;
  // The map HUD's play button, beside the badge column.
  auto* hud = gameObject().GetComponentInParent<GUILevelMapHUD>();
  if (!hud) return nullptr;
  const auto found = hud->gameObject().GetComponentsInChildren<PlayButtonViewController>(true);
  if (found.empty()) return nullptr;
  _playButtonViewController = SceneObject::HandleOf(found.front());
  return found.front();
}

void PvpCompetitionBadgeContainer::OnBadgeStateChanged(bool active) {
  PlayButtonViewController* play = PlayButton();
  if (!play) return;
  if (active)
    play->SetShort();
  else
    play->SetFull();
}

void PvpCompetitionBadgeContainer::OnMetaGameEventStopped(const std::string& eventName) {
  // The base hides the badge unless the run waits for its ending, which keeps it standing.
  BaseCalendarEventBadgeContainer::OnMetaGameEventStopped(eventName);
  // The play button gets its full form back only when no ending is awaited; while one is, the
  // badge still needs the room beside it.
  if (!IsWaitingForEndingFlow()) OnBadgeStateChanged(false);
}

void PvpCompetitionBadgeContainer::Hide() {
  BaseCalendarEventBadgeContainer::Hide();
  OnBadgeStateChanged(false);
}

// Narrows the base's badge to this type, giving null when there is none or it is of another type,
// so callers must check.
PvpCompetitionBadge* PvpCompetitionBadgeContainer::Badge() const {
  return dynamic_cast<PvpCompetitionBadge*>(BaseCalendarEventBadgeContainer::Badge());
}

// --- the progress flow ---

PvpCompetitionProgressPresenter::PvpCompetitionProgressPresenter(const std::shared_ptr<PvpCompetitionManager>& manager,
                                                                 BaseBadgeContainer* badgeContainer)
    : BaseEventProgressPresenter(
          manager, badgeContainer,
          [weak = std::weak_ptr<PvpCompetitionManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
            // The base keeps this maker, so it captures the manager weakly and yields no dialog
            // once the manager is gone. It passes false for autoShow, unlike the ending flow's
            // maker.
            const auto m = weak.lock();
            return m ? m->CreateMainDialogMediator(false) : nullptr;
          }),
      duels_(manager) {}

void PvpCompetitionProgressPresenter::Show() {
  const auto m = duels_.lock();
  const PvpCompetitionData* record = m ? m->Record() : nullptr;
  // The streak's decision comes before the dialog, queued ahead of it.
  if (record && record->PendingSaveStreakDecision) {
    // Show can come again while the decision is still open, so the previous decision dialog is
    // destroyed before its replacement is made. The member keeps the new one alive after this
    // call.
    if (saver_) saver_->Destroy();
    saver_ = std::make_shared<PointsStreakPvpCompetitionSaverDialogMediator>(duels_, true);
    saver_->ShowDialog();
  }
  BasicEventPresenter::Show();
}

// While the ending flow is due, a click is dropped, so the progress dialog is not opened over a
// finished run.
void PvpCompetitionProgressPresenter::OnBadgeClick(const std::string& eventName) {
  const auto m = duels_.lock();
  if (m && m->NeedToShowEndingFlow()) return;
  BaseEventProgressPresenter::OnBadgeClick(eventName);
}

PvpCompetitionStartingPresenter::PvpCompetitionStartingPresenter(const std::shared_ptr<PvpCompetitionManager>& manager,
                                                                 BaseBadgeContainer* badgeContainer,
                                                                 std::shared_ptr<BaseEventProgressPresenter> progress)
    : BadgeTipStartingPresenter(manager, badgeContainer, std::move(progress)), duels_(manager) {}

void PvpCompetitionStartingPresenter::TrackLearningProgress(Knowledge knowledge) {
  const auto m = duels_.lock();
  const auto profile = m ? m->PlayerProfile() : nullptr;
  // Knowledge already held is not recorded a second time; without a manager, profile or learning
  // data nothing is recorded.
  if (profile && profile->learningProgressData && !profile->learningProgressData->Has(knowledge))
    profile->learningProgressData->KnowledgeWasGot(knowledge);
}

ActionManager* PvpCompetitionStartingPresenter::TipQueue() const {
  // No queue is offered once the manager is gone, so a tip is not queued for an event that no
  // longer exists.
  return duels_.lock() ? UiServices::mainActionManager.get() : nullptr;
}

BadgeTip PvpCompetitionStartingPresenter::Tip() const {
  const auto m = duels_.lock();
  return {Knowledge::PVP_1_COMPETITION_BADGE, m ? m->GetLinkToMainBadgeTip() : std::string(), "pvp_badge_hint"};
}

namespace {
// The constant's value is unused; its initialiser declares the slot during static initialisation,
// ahead of the flows' registration below, as initialisers within a unit run in order.
[[maybe_unused]] const bool kPvpCompetitionPresentersSlot = [] {
  GUILevelMapHUD::DeclareBadgeSlot<PvpCompetitionBadgeContainer>(PvpCompetitionBadgeContainer::kSlotName);
  return true;
}();

const EventPresenterTypes::Registration kPvpCompetitionPresentersFlows(
    "PvpCompetition", [](const std::shared_ptr<BaseCalendarEventManager>& manager, const EventPresentersContext& context) {
      EventPresenterSet set;
      auto duels = std::dynamic_pointer_cast<PvpCompetitionManager>(manager);
      // Without the duel dialog there is nothing for the flows to show.
      if (!duels || !duels->services().mainDialog) return set;
      auto* slot = GUILevelMapHUD::BadgeSlot<PvpCompetitionBadgeContainer>(context.hud, PvpCompetitionBadgeContainer::kSlotName);
      // A HUD without this slot leaves it null; the three presenters are still made and receive
      // the null container.
      if (slot) slot->Init(duels, context.timeManager);
      auto progress = std::make_shared<PvpCompetitionProgressPresenter>(duels, slot);
      set.progress = progress;
      // The starting flow receives the same progress presenter that the set carries, so both work
      // on one object and its state.
      set.starting = std::make_shared<PvpCompetitionStartingPresenter>(duels, slot, progress);
      const std::weak_ptr<PvpCompetitionManager> weak = duels;
      set.ending = std::make_shared<BaseEventEndingPresenter>(manager, slot, [weak]() -> std::shared_ptr<IBaseDialogMediator> {
        const auto m = weak.lock();
        return m ? m->CreateMainDialogMediator(true) : nullptr;
      });
      return set;
    });
}  // namespace

}  // namespace Tillbrook::Game

// Nothing refers to the two constants above by name. They act only through their initialisers, so
// this unit must be linked into the program for the badge slot and the flows to exist.
TB_KEEP_UNIT(PvpCompetitionPresenters)
