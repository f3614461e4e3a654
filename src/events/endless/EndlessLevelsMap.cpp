/*
 * Shows the endless contest on the map: a badge built in code, a queued step that unlocks it, and
 * the choice at map entry whether to open the dialog. A visit starts in EndlessLevelsMapFeature,
 * which builds the badge and, on one entry pass, fills its bar and hands over to the presenter.
 * The presenter puts steps and dialogs on the action queue, and their callbacks reach the badge
 * through handles because it may be gone by then. The contest's state stays in the manager's
 * record, which the badge rereads when it refreshes. The manager keeps a raw pointer to the badge,
 * so SetBadge has to be matched by ClearBadge.
 */
#include "events/endless/EndlessLevelsMap.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "data/ProfileSubRecords.h"
#include "liveops/kits/leaderboards/StarContestDialog.h"
#include "map/GladeViews.h"
#include "map/MapHUD.h"
#include "map/MapSteps.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

constexpr const char* kEndlessLevelsMapArea = "EndlessLevels";
constexpr Platform::Color kEndlessLevelsMapInk{0.18f, 0.2f, 0.36f, 1};
constexpr Platform::Color kEndlessLevelsMapFrame{0.18f, 0.23f, 0.42f, 1};
// Both durations are counted in steps of 1/60 per frame, not in measured time: 0.6 is about 36
// frames, so at 30 frames a second the unlock takes about 1.2 seconds.
constexpr float kUnlockSeconds = 0.6f;
constexpr float kFillSeconds = 0.5f;

using FrameworkTemplates::SetText;

Platform::TextLabel* EndlessLevelsMapText(SceneObject& parent, const char* name, float x, float y, float w, float h, float size,
                                          bool bold) {
  return StarContestText(parent, name, x, y, w, h, size, bold, kEndlessLevelsMapInk);
}

// The unlock step's data: the badge to unlock.
struct UnlockData {
  // A handle, since the step may wait in the queue longer than the badge lives. The struct has to
  // stay copyable because it travels in a std::any.
  Platform::Handle<EndlessLevelsBadge> badge;
  std::function<void()> unlocked;
};

// An action without this payload gives a step with an empty handle, which completes at once
// instead of blocking the queue.
std::shared_ptr<BaseAnimation> UnlockStep(MapAnimationFactory&, const BaseAction::ActionPtr& action) {
  const auto* data = action ? action->DataAs<UnlockData>() : nullptr;
  return std::make_shared<EndlessLevelsIUnlockAnimation>(data ? data->badge : Platform::Handle<EndlessLevelsBadge>{},
                                                         data ? data->unlocked : std::function<void()>{});
}
const MapSteps::Registration kUnlockStep(EndlessLevelsActionTypes::SHOW_ENDLESS_LEVELS_UNLOCK, UnlockStep);

// The lambda runs during static initialisation, so the slot is declared before any map visit asks
// the HUD for it. The bool exists just to trigger the call.
[[maybe_unused]] const bool kEndlessLevelsMapSlot = [] {
  GUILevelMapHUD::DeclareBadgeSlot<EndlessLevelsBadgeContainer>(EndlessLevelsBadgeContainer::kSlotName);
  return true;
}();
}  // namespace

// --- the badge ---

EndlessLevelsBadge* EndlessLevelsBadge::Build(SceneObject& parent, std::shared_ptr<EndlessLevelsManager> manager) {
  // The children are made first and the manager is attached last, because the timer, bar and state
  // updates at the end write through the handles stored on the way.
  auto root = FT::Ui(&parent, "EndlessLevelsBadge");
  FT::Place(*root, 0, 0, 120, 120);
  auto* button = root->AddComponent<Platform::Button>();
  auto* badge = root->AddComponent<EndlessLevelsBadge>();
  // The click looks the badge up through a handle, so it does nothing once the badge is gone.
  button->onClick.Add([h = SceneObject::HandleOf(badge)] {
    if (EndlessLevelsBadge* b = h.get()) b->OnClick();
  });
  auto* plate = FT::Shape(*root, {0.86f, 0.9f, 1.0f, 1}, 24);
  plate->SetOutline(4, kEndlessLevelsMapFrame);
  // Locked: a padlock drawn as a shackle over a body.
  auto locked = FT::Ui(root.get(), "Locked");
  FT::Stretch(*locked);
  auto shackle = FT::Ui(locked.get(), "Shackle");
  FT::Place(*shackle, 0, 22, 40, 40);
  FT::Shape(*shackle, {0.55f, 0.57f, 0.62f, 1}, 20, false);
  auto body = FT::Ui(locked.get(), "Body");
  FT::Place(*body, 0, -8, 60, 44);
  FT::Shape(*body, {0.4f, 0.42f, 0.48f, 1}, 8, false);
  badge->_lockedObjects = locked->handle();
  // Unlocked: an infinity sign of two rings, the place plate, the time left and the chest's bar.
  auto unlocked = FT::Ui(root.get(), "Unlocked");
  FT::Stretch(*unlocked);
  // The sides -1 and 1 put the ring centres at x -17 and 17. At 36 wide they overlap by 2 in the
  // middle, and the clear fill leaves just the outlines to form the sign.
  for (int side = -1; side <= 1; side += 2) {
    auto ring = FT::Ui(unlocked.get(), side < 0 ? "RingLeft" : "RingRight");
    FT::Place(*ring, side * 17.0f, 30, 36, 36);
    auto* r = FT::Shape(*ring, {0, 0, 0, 0}, 18, false);
    r->SetOutline(7, {0.36f, 0.45f, 0.85f, 1});
  }
  auto placePlate = FT::Ui(unlocked.get(), "PlacePlate");
  FT::Place(*placePlate, 40, 44, 46, 34);
  FT::Shape(*placePlate, {0.98f, 0.78f, 0.18f, 1}, 12, false);
  badge->_placeText = SceneObject::HandleOf(EndlessLevelsMapText(*placePlate, "Place", 0, 0, 46, 34, 22, true));
  badge->_placePlate = placePlate->handle();
  badge->_timerText = SceneObject::HandleOf(EndlessLevelsMapText(*unlocked, "Time", 0, -14, 104, 26, 20, false));
  auto bar = FT::Ui(unlocked.get(), "Bar");
  FT::Place(*bar, 0, -42, kBarWidth, 16);
  FT::Shape(*bar, {0.8f, 0.82f, 0.88f, 1}, 8, false);
  auto fill = FT::Ui(bar.get(), "Fill");
  // Starts with no width; SetBar later sets it between 0 and kBarWidth.
  FT::Place(*fill, {0, 0.5f}, 0, 0, 0, 16);
  badge->_progressFill = SceneObject::HandleOf(FT::Shape(*fill, {0.36f, 0.69f, 0.26f, 1}, 8, false));
  badge->_unlockedObjects = unlocked->handle();
  // The tooltip of the locked badge: where the contest opens.
  auto tip = FT::Ui(root.get(), "LockedTooltip");
  FT::Place(*tip, -230, 0, 320, 90);
  FT::Shape(*tip, {1, 1, 0.94f, 1}, 16, false)->SetOutline(3, kEndlessLevelsMapFrame);
  auto* tipText = EndlessLevelsMapText(*tip, "Text", 0, 0, 300, 80, 24, false);
  tipText->SetText(StringUtils::Localize("endless_levels_locked"));
  tip->SetActive(false);
  badge->_lockedTooltip = tip->handle();

  badge->manager_ = std::move(manager);
  // From here the manager can call Lock and UpdateProgressBar on this badge, until ClearBadge.
  if (badge->manager_) badge->manager_->SetBadge(badge);
  badge->UpdateTimer();
  badge->UpdateProgressBar();
  badge->SetState(badge->manager_ && badge->manager_->IsCurrentMetaGameEventActive() && badge->manager_->IsPlayerInPostgame());
  return badge;
}

// Swaps the two looks. The place is asked for only while active, and a place of 0 hides its plate,
// so the "0" written to the text is not seen.
void EndlessLevelsBadge::SetState(bool active) {
  isActive_ = active;
  if (SceneObject* o = _lockedObjects.get()) o->SetActive(!active);
  if (SceneObject* o = _unlockedObjects.get()) o->SetActive(active);
  const int32_t place = manager_ && active ? manager_->CurrentPlayerPlace() : 0;
  if (SceneObject* o = _placePlate.get()) o->SetActive(active && place > 0);
  SetText(_placeText, std::to_string(place));
}

// Changes the look and the tap, not the record: a later ForceUpdateBadge shows the badge unlocked
// again if the contest is still active and the player is in the post-game.
void EndlessLevelsBadge::Lock() { SetState(false); }

void EndlessLevelsBadge::SetBar(float fraction) {
  // The clamped value is kept because PlayGetStarsAnimation starts from it. A fraction of 0.4
  // makes the fill 40 wide.
  shownProgress_ = std::clamp(fraction, 0.0f, 1.0f);
  if (Platform::Image* fill = _progressFill.get())
    if (auto* rect = fill->gameObject().GetComponent<Platform::RectTransform>())
      rect->SetSizeDelta({kBarWidth * shownProgress_, 16});
}

void EndlessLevelsBadge::UpdateProgressBar() {
  const EndlessLevelsUserData* record = manager_ ? manager_->Record() : nullptr;
  if (!record) return SetBar(0);
  const int32_t target = manager_->ProgressMax();
  // A chain paid to its end shows full. The test for a target below 1 also keeps the remainder
  // below from dividing by zero.
  if (manager_->IsAllRewardsGot() || target < 1) return SetBar(1);
  // The stars run on across chests, so the remainder is the part in the current one: 25 stars with
  // a target of 10 give 5/10, and exactly 20 give an empty bar.
  SetBar(static_cast<float>(record->badgeStars % target) / static_cast<float>(target));
}

void EndlessLevelsBadge::UpdateTimer() {
  if (!manager_) return;
  // SecondsLeft goes negative after the round's end; the clamp keeps the label at zero.
  SetText(_timerText,
          Utils::StringUtils::TitleTimeFormat(Utils::TimeSpan::FromSeconds(std::max<int64_t>(manager_->SecondsLeft(), 0))));
}

void EndlessLevelsBadge::OnClick() {
  if (!isActive_ || disabledClick_) {
    // A tap that cannot open the dialog toggles the tooltip, so a second tap hides it.
    if (SceneObject* tip = _lockedTooltip.get()) tip->SetActive(!tip->activeSelf());
    return;
  }
  // Set before queueing, so that CheckTime does not ask for the end-of-round dialog while this one
  // is waiting or open.
  isDialogOpen = true;
  ShowDialog();
}

void EndlessLevelsBadge::ShowDialog() {
  if (!manager_) return;
  if (auto* tick = manager_->TournamentLeaderboardManager_()) tick->Recalculate();
  QueueEndlessDialog(manager_->Actions(), manager_->GetMediator(), "EndlessLevelsBadge", [h = SceneObject::HandleOf(this)] {
    if (EndlessLevelsBadge* b = h.get()) b->ForceUpdateBadge();
  });
}

void EndlessLevelsBadge::ForceUpdateBadge() {
  isDialogOpen = false;
  // The dialog may have ended the round or closed the contest, so the state is worked out afresh
  // before the timer and the bar.
  SetState(manager_ && manager_->IsCurrentMetaGameEventActive() && manager_->IsPlayerInPostgame());
  UpdateTimer();
  UpdateProgressBar();
}

void EndlessLevelsBadge::PlayGetStarsAnimation() {
  if (filled_ || !manager_) return;
  // Set before the checks below, so a call that finds no record or target also uses up the badge's
  // one run.
  filled_ = true;
  const EndlessLevelsUserData* record = manager_->Record();
  const int32_t target = manager_->ProgressMax();
  if (!record || target < 1) return;
  // A chain paid to its end keeps its bar full.
  const float to =
      manager_->IsAllRewardsGot()
          ? 1.0f
          : std::min(static_cast<float>(record->pendingBadgeStars + record->badgeStars % target) / static_cast<float>(target),
                     1.0f);
  // The lambda captures nothing and takes its values as parameters: those are copied into the
  // coroutine, while captures would die with the temporary lambda at the first wait.
  StartRoutine(
      [](EndlessLevelsBadge* self, float from, float to) -> Platform::Routine {
        for (float t = 0; t < kFillSeconds; t += 1.0f / 60) {
          self->SetBar(from + (to - from) * (t / kFillSeconds));
          co_await Platform::NextFrame{};
        }
        // The loop ends before the fraction reaches 1, so the exact end value is set here.
        self->SetBar(to);
      }(this, shownProgress_, to),
      "EndlessLevelsBadge.Fill");
}

void EndlessLevelsBadge::PlayUnlock(std::function<void()> done) {
  // Holds off CheckTime until the routine has finished.
  unlocking_ = true;
  StartRoutine(
      [](EndlessLevelsBadge* self, std::function<void()> done) -> Platform::Routine {
        // The padlock swells and gives way to the contest's look.
        for (float t = 0; t < kUnlockSeconds; t += 1.0f / 60) {
          if (SceneObject* o = self->_lockedObjects.get()) {
            // The scale grows from 1 towards 1.4; halfway through, it is 1.2.
            const float s = 1.0f + 0.4f * (t / kUnlockSeconds);
            o->transform().SetLocalScale({s, s, 1});
          }
          co_await Platform::NextFrame{};
        }
        self->unlocking_ = false;
        // Runs before the refresh because the unlock step marks the record as unlocked in it, and
        // the refresh should see that.
        if (done) done();
        self->ForceUpdateBadge();
      }(this, std::move(done)),
      "EndlessLevelsBadge.Unlock");
}

void EndlessLevelsBadge::Update() {
  if (!unlocking_) CheckTime();
}

void EndlessLevelsBadge::CheckTime() {
  const EndlessLevelsUserData* record = manager_ ? manager_->Record() : nullptr;
  if (!record) return;
  // While the contest is locked or time is left, only the label moves. Past this point the round
  // is over.
  if (!record->unlocked || manager_->SecondsLeft() > 0) {
    UpdateTimer();
    return;
  }
  // Reached on every frame after the round's end; the manager lets one dialog through until it has
  // gone.
  if (!isDialogOpen && manager_->IsCurrentMetaGameEventActive()) manager_->ShowDialogOnTimeEnds();
}

void EndlessLevelsBadge::OnDestroy() {
  // Removes the manager's raw pointer, which would otherwise dangle.
  if (manager_) manager_->ClearBadge(this);
}

// --- the unlock step ---

void EndlessLevelsIUnlockAnimation::OnInitialStart() {
  EndlessLevelsBadge* badge = badge_.get();
  if (!badge || !badge->gameObject().activeInHierarchy()) {
    OnCompleted();
    return;
  }
  // The routine belongs to the badge and may outlast this step, so the weak pointer is checked
  // before `this` is used.
  badge->PlayUnlock([this, alive = std::weak_ptr<BaseAnimation>(weak_from_this()), h = badge_] {
    if (alive.expired()) return;
    if (EndlessLevelsBadge* b = h.get())
      if (EndlessLevelsUserData* record = b->manager() ? b->manager()->Record() : nullptr) {
        record->unlocked = true;
        record->Notify();
        Platform::Log::Info(kEndlessLevelsMapArea, "the endless levels are unlocked");
      }
    // Copied out first, because completing may release this step and its member with it. The
    // callback runs after completion, so what it queues follows a finished step.
    auto unlocked = unlocked_;
    OnCompleted();
    if (unlocked) unlocked();
  });
}

// --- the presenter ---

void EndlessLevelsPresenter::ShowUnlockAnimation() {
  if (!actions_) return;
  actions_->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
  UnlockData data;
  // The manager knows the badge only by its interface. With no badge, or one of another type, the
  // handle stays empty and the step ends without unlocking.
  if (auto* badge = dynamic_cast<EndlessLevelsBadge*>(manager_->Badge())) data.badge = Platform::SceneObject::HandleOf(badge);
  // The introduction comes once the badge is unlocked, after every dialog before it on the map (the
  // master league's end on the same visit).
  data.unlocked = [presenter = *this]() mutable { presenter.TryShowFtueHint(); };
  // The callback holds a copy of the presenter, so it outlives the visit's own; the copy shares
  // the manager, but the queue is a plain pointer that must still exist.
  actions_->AddAction(std::make_shared<FXAction>(std::any(std::move(data)), EndlessLevelsActionTypes::SHOW_ENDLESS_LEVELS_UNLOCK,
                                                 Priority::MAJOR));
}

void EndlessLevelsPresenter::ShowDialog() {
  auto* badge = dynamic_cast<EndlessLevelsBadge*>(manager_->Badge());
  if (badge) badge->isDialogOpen = true;
  // Works without a badge too: the empty handle makes the closing callback do nothing.
  QueueEndlessDialog(actions_, manager_->GetMediator(), "EndlessLevelsPresenter",
                     [h = badge ? Platform::SceneObject::HandleOf(badge) : Platform::Handle<EndlessLevelsBadge>{}] {
                       if (EndlessLevelsBadge* b = h.get()) {
                         b->ForceUpdateBadge();
                         // Undoes the block that TryShowFtueHint puts on taps.
                         b->SetBadgeClickEnabled(true);
                       }
                     });
}

void EndlessLevelsPresenter::TryToShowProgress() {
  // Comes first because it may change the event's state, which all the checks below read.
  manager_->CheckEvent();
  if (!manager_->IsCurrentMetaGameEventActive()) return;
  const EndlessLevelsUserData* record = manager_->Record();
  if (!record) return;
  if (!record->unlocked) {
    // The unlock takes the place of the dialog checks on this pass; its callback leads on to the
    // introduction and the dialog.
    ShowUnlockAnimation();
    return;
  }
  // The competitors are brought up to date before the dialog is considered, since a changed place
  // is one reason to open it.
  manager_->RefreshBots();
  if (manager_->NeedToShowDialog()) {
    if (manager_->OpenedByChangePlace()) manager_->SetAlreadyPlaceChangedSignificantly();
    ShowDialog();
  }
}

void EndlessLevelsPresenter::TryShowFtueHint() {
  if (manager_->KnowsBadge()) return;
  auto* badge = dynamic_cast<EndlessLevelsBadge*>(manager_->Badge());
  // Taps stay off through the tip and the dialog after it, and come back when that dialog closes.
  if (badge) badge->SetBadgeClickEnabled(false);
  const auto& hint = manager_->services().hint;
  if (hint) {
    auto target = [h = badge ? SceneObject::HandleOf(badge)
                             : Platform::Handle<EndlessLevelsBadge>{}]() -> Platform::Handle<SceneObject> {
      // Looked up when the tip's turn comes, not now; a badge that is gone or hidden gives an
      // empty handle.
      EndlessLevelsBadge* b = h.get();
      return b && b->gameObject().activeInHierarchy() ? b->gameObject().handle() : Platform::Handle<SceneObject>{};
    };
    // Learned only once seen: a tip that found no badge comes again at the next visit. The dialog
    // follows the tip, over the map the tip pointed at.
    hint(EndlessLevelsHints::Kind::Ftue, std::move(target), [presenter = *this](bool seen) mutable {
      if (seen) presenter.manager_->BadgeIntroduced();
      presenter.ShowDialog();
    });
    return;
  }
  ShowDialog();
}

void EndlessLevelsPresenter::TryShowNewGladesHint(EndlessLevelsHints::Target gladeBar) {
  manager_->CheckEvent();
  if (!manager_->IsCurrentMetaGameEventActive()) return;
  manager_->RefreshBots();
  const EndlessLevelsUserData* record = manager_->Record();
  if (!record || !record->unlocked) return;
  if (actions_) actions_->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
  ShowDialog();
  // The contest closes as the dialog ends its round; when it has not yet, the new glades are
  // pointed at after the dialog.
  record = manager_->Record();
  const auto& hint = manager_->services().hint;
  // The tip needs a target as well: the default empty `gladeBar` skips it.
  if (record && record->unlocked && manager_->NewGladesAvailable() && hint && gladeBar) {
    if (actions_) actions_->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
    hint(EndlessLevelsHints::Kind::NewGlades, std::move(gladeBar), [](bool) {});
  }
}

// --- the visit ---

EndlessLevelsMapFeature::EndlessLevelsMapFeature(RadevoLevelMapScreen& screen, std::shared_ptr<EndlessLevelsManager> manager,
                                                 ActionManager* actions)
    : manager_(std::move(manager)), presenter_(manager_, actions), screen_(SceneObject::HandleOf(&screen)) {
  // Without the slot no badge is built, yet OnEntryPass still runs the presenter's steps.
  auto* slot = GUILevelMapHUD::BadgeSlot<EndlessLevelsBadgeContainer>(screen.hud(), EndlessLevelsBadgeContainer::kSlotName);
  // The slot shows the badge once the contest has reached the player: started, or about to start.
  if (slot && manager_) {
    slot->gameObject().SetActive(true);
    badge_ = SceneObject::HandleOf(EndlessLevelsBadge::Build(slot->gameObject(), manager_));
  }
}

void EndlessLevelsMapFeature::OnEntryPass(MapEntryPoint point, const MapEntryPass& pass) {
  if (!manager_ || done_) return;
  if (point != MapEntryPoint::LiveOpsAfterRound && point != MapEntryPoint::LiveOpsWithoutRound) return;
  // Set after the entry point is checked, so passes at other points do not use up the visit's one
  // run.
  done_ = true;
  EndlessLevelsBadge* badge = badge_.get();
  if (badge && pass.roundFinished && manager_->IsCurrentMetaGameEventActive() && manager_->IsPlayerInPostgame()) {
    badge->PlayGetStarsAnimation();
    // Called only after the animation has read the pending stars. Without a finished round they
    // stay pending for a later visit.
    manager_->GotPendingBadgeStars();
  }
  if (manager_->NewGladesAvailable())
    presenter_.TryShowNewGladesHint([screen = screen_]() -> Platform::Handle<SceneObject> {
      // Resolved when the tip is shown; a missing link anywhere from the screen to the bar ends in
      // an empty handle.
      RadevoLevelMapScreen* map = screen.get();
      Glade* glade = map ? map->GetGladeToFocus() : nullptr;
      GladeStateContainer* state = glade ? glade->StateContainer() : nullptr;
      GladeProgressState* bar = state ? state->progressState.get() : nullptr;
      return bar ? bar->gameObject().handle() : Platform::Handle<SceneObject>{};
    });
  else
    presenter_.TryToShowProgress();
  // A badge of a contest the player has not reached stays out of sight.
  if (badge && !manager_->IsCurrentMetaGameEventActive() && !manager_->Record()->wasStarted) badge->gameObject().SetActive(false);
}

void EndlessLevelsMapFeature::Destroy() {
  // The badge goes with the visit, even where the HUD outlives it.
  if (EndlessLevelsBadge* badge = badge_.get()) {
    // Cleared before the object is destroyed, so the manager lets go at once, whenever OnDestroy
    // runs; that repeats the call with the same pointer.
    manager_->ClearBadge(badge);
    Platform::SceneObject::Destroy(&badge->gameObject());
  }
}

}  // namespace Tillbrook::Game

// The unlock step and the badge slot are registered by static initialisers that no code calls by
// name, so they take effect only if this unit is linked in.
TB_KEEP_UNIT(EndlessLevelsMapSteps)
