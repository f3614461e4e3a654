/*
 * Decides what the map shows on entry and hands it out as queued actions and as notices to the
 * visit's features. ShowAnimations is the way in: it fetches the profile and session afresh, then
 * takes one of two branches, with a finished round or without, and both meet again at the
 * EnterLevelMap notice. The private helpers read that fetched state, so they depend on
 * ShowAnimations having run first. Each service is tested before use, so a pass with some of them
 * unset skips those steps. Static members carry the first-launch flag, the win chain and the last
 * shown round from one pass to the next.
 */
#include "map/AnimationDependencySolveManager.h"

#include <algorithm>
#include <any>

#include "core/ActionManager.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "game/table/GameSessionModel.h"
#include "map/GladeAnimations.h"
#include "map/MapHUD.h"
#include "map/MapViewAnimations.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapActionManager.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

bool AnimationDependencySolveManager::firstLaunchInSession_ = true;
int32_t AnimationDependencySolveManager::chainOfVictories_ = 0;
// Weak, so remembering the shown round does not keep its session alive; an expired pointer matches
// no session.
std::weak_ptr<GameSessionModel> AnimationDependencySolveManager::shownSession_;

// After this the next pass counts as the run's first, and a finished session that was already
// shown would be shown again if the session service still returns it.
void AnimationDependencySolveManager::ResetRunState() {
  firstLaunchInSession_ = true;
  chainOfVictories_ = 0;
  shownSession_.reset();
}

AnimationDependencySolveManager::AnimationDependencySolveManager(Services services) : services_(std::move(services)) {}

// The data travels as std::any, so whoever plays the step must ask for the exact type stored here:
// TIME_INTERVAL, for one, carries a float. With no action queue the step is dropped.
void AnimationDependencySolveManager::Queue(const char* type, std::any data, bool major) {
  if (services_.actions)
    services_.actions->AddAction(std::make_shared<FXAction>(std::move(data), type, major ? Priority::MAJOR : Priority::MINOR));
}

void AnimationDependencySolveManager::Notify(MapEntryPoint point, const MapEntryPass& pass) {
  if (services_.notify) services_.notify(point, pass);
}

void AnimationDependencySolveManager::UnlockHud() {
  RadevoLevelMapHUD* hud = services_.hud.get();
  if (!hud) return;
  Platform::Handle<RadevoLevelMapHUD> handle = services_.hud;
  // The callback captures a handle and resolves it again when it runs, so it needs neither this
  // manager nor a HUD that is still there.
  hud->ShowLockUnlockAnimation([handle] {
    if (RadevoLevelMapHUD* h = handle.get()) h->UnlockButtons();
  });
}

bool AnimationDependencySolveManager::WasGladeCompleted() const {
  if (services_.harvest) return services_.harvest->WasGladeCompleted();
  return services_.gladeCompletedNow && services_.gladeCompletedNow();
}

// Dead handles and glades without a record do not count against completion. A missing map is not
// complete.
bool AnimationDependencySolveManager::MapComplete() const {
  const RadevoLevelMap* map = services_.map.get();
  if (!map) return false;
  for (const auto& h : map->Glades)
    if (const Glade* g = h.get(); g && g->record() && !g->record()->IsComplete()) return false;
  return true;
}

// Reads profile_, which ShowAnimations sets, so it returns null before the first pass.
Glade* AnimationDependencySolveManager::CurrentGlade() const {
  const RadevoLevelMap* map = services_.map.get();
  if (!map || !profile_) return nullptr;
  for (const auto& h : map->Glades)
    if (Glade* g = h.get(); g && g->record() && g->record()->Id == profile_->CurrentGladeId()) return g;
  return nullptr;
}

// Relies on consecutive glade ids: with current glade 5 it looks for id 4, and returns null when
// this map has no such glade.
Glade* AnimationDependencySolveManager::PreviousGlade() const {
  const RadevoLevelMap* map = services_.map.get();
  if (!map || !profile_) return nullptr;
  for (const auto& h : map->Glades)
    if (Glade* g = h.get(); g && g->record() && g->record()->Id + 1 == profile_->CurrentGladeId()) return g;
  return nullptr;
}

Glade* AnimationDependencySolveManager::GladeWithProgress() const {
  const RadevoLevelMap* map = services_.map.get();
  if (!map) return nullptr;
  std::vector<Glade*> glades;
  for (const auto& h : map->Glades)
    if (Glade* g = h.get(); g && g->record()) glades.push_back(g);
  // Sorts a list of pointers, leaving the map's own order alone. The lowest id with progress to
  // show wins: glades listed as 3, 1, 2 with progress on 3 and 2 give glade 2.
  std::stable_sort(glades.begin(), glades.end(),
                   [](const Glade* a, const Glade* b) { return a->record()->Id < b->record()->Id; });
  for (Glade* g : glades)
    if (g->record()->ProgressDiffToShow > 0) return g;
  return nullptr;
}

void AnimationDependencySolveManager::ShowAnimations() {
  RadevoLevelMapHUD* hud = services_.hud.get();
  if (hud) hud->LockButtons();
  profile_ = services_.profile ? services_.profile() : nullptr;
  session_ = services_.session ? services_.session() : nullptr;
  // A round's results are shown once: the next visit (a map switch) is a visit without a round.
  if (session_ && !shownSession_.expired() && shownSession_.lock() == session_) session_.reset();
  if (!services_.screenLocked || !services_.screenLocked()) Queue(FXAction::SHOW_UI, ShowUiAnimationData{0});

  MapEntryPass pass;
  // An unfinished session is treated like no session at all, and so is one dropped above because
  // it was already shown.
  pass.roundFinished = session_ && session_->WasFinished();
  if (pass.roundFinished) {
    pass.victory = session_->IsVictory();
    pass.pendingStars = session_->PendingStars;
    // A win counts even with no pending stars, and so does a loss that still has some. A loss with
    // 0 pending gets neither the pause nor the PiggyDeposit notice.
    const bool pendingStars = pass.victory || pass.pendingStars > 0;
    if (pendingStars) Queue(FXAction::TIME_INTERVAL, 0.3f);
    GladeAnimations(pass);
    // Only completing the map the player's progress stands on moves them forward: current map 2
    // with progress map 2 asks for map 3, while current map 1 with progress map 2 queues nothing.
    if (MapComplete() && profile_ && profile_->CurrentMapId() == profile_->CurrentProgressMapId()) {
      TrySwitchMapAnimation::Data data;
      data.mapId = profile_->CurrentMapId() + 1;
      data.byProgress = true;
      Queue(MapActionTypes::TRY_SWITCH_MAP, data);
    }
    if (pendingStars) Notify(MapEntryPoint::PiggyDeposit, pass);
    LiveOps(true, pass);
    UnlockHud();
    session_->Decision = Decision::NONE;
    // Marked only in this branch, so a session seen unfinished can still be shown on a later
    // visit.
    shownSession_ = session_;
  } else {
    Glade* current = CurrentGlade();
    Glade* handledPrevious = nullptr;
    if (firstLaunchInSession_ && current) {
      Glade* previous = PreviousGlade();
      if (previous && previous->record()->IsComplete() && !previous->record()->IsRewardApplied()) {
        ShowPreviousGladeCompleted(previous);
        if (!MapComplete() && services_.mapActions) services_.mapActions->SetGladeUnlocked(previous->record());
        if (services_.gladeWasCompleted) services_.gladeWasCompleted();
        // Both loops below skip this glade. Its flight and dialog have just been queued; the first
        // loop would mark its progress as shown, and the second could queue the dialog again.
        handledPrevious = previous;
      }
      if (GladeStateContainer* container = current->StateContainer()) container->UpdateView();
    }
    // Stars put in with no round to show them (a run that ended before its map came back): no
    // flight plays for them, so their glade shows them at once rather than its old count.
    if (const RadevoLevelMap* map = services_.map.get())
      for (const auto& h : map->Glades)
        if (Glade* g = h.get(); g && g != handledPrevious && g->record() && g->record()->ProgressDiffToShow > 0) {
          g->record()->OnProgressWasShown();
          g->UpdateGladeView();
        }
    if (services_.harvest) services_.harvest->ShowHarvestProgress(true, "Timer");
    Notify(MapEntryPoint::WheelProgress, pass);
    if (services_.mapActions) services_.mapActions->TryShowMiddleReward(current);
    // Glades without a record may be passed on here, because TryShowGladeCompleteDialog refuses a
    // null record.
    if (const RadevoLevelMap* map = services_.map.get())
      for (const auto& h : map->Glades)
        if (Glade* g = h.get(); g && g != handledPrevious) TryShowGladeCompleteDialog(g->record());
    LiveOps(false, pass);
    UnlockHud();
  }
  Notify(MapEntryPoint::EnterLevelMap, pass);
  if (!firstLaunchInSession_ && services_.saveProgressOnCloud) services_.saveProgressOnCloud();
  UnlockHud();
  // Cleared last, because the previous-glade check and the cloud save above both read it during
  // this pass.
  firstLaunchInSession_ = false;
}

// Queues the star flight first, then either the completed glade's steps or the harvest and app
// rater steps.
void AnimationDependencySolveManager::GladeAnimations(const MapEntryPass& pass) {
  Glade* glade = GladeWithProgress();
  const int32_t pending = session_ ? session_->PendingStars : 0;
  // The glade's id and spotlight go into a copy; the caller's pass stays as it was for the notices
  // it sends afterwards.
  MapEntryPass gladePass = pass;
  if (glade) {
    gladePass.gladeId = glade->record()->Id;
    gladePass.spotlightTarget = glade->SpotlightTarget();
  }
  if (glade && pending > 0) {
    // Decided before anything is queued: the added stars take the glade over its middle.
    const bool reachedMiddle = glade->IsReachMiddleAfterAddedStars(pending);
    if (services_.mapActions) {
      RadevoLevelMapHUD* hud = services_.hud.get();
      services_.mapActions->ShowGladeProgressAnimation(glade, WasGladeCompleted(), pending,
                                                       hud ? hud->StarsDropPositionTransform() : nullptr);
    }
    Notify(MapEntryPoint::GladeProgressQueued, gladePass);
    if (reachedMiddle) Narrative(glade, false, gladePass);
  }
  if (glade && WasGladeCompleted()) {
    // The notice goes out before the completion steps are queued, so anything a feature queues in
    // answer to it plays ahead of the dialog.
    Narrative(glade, true, gladePass);
    ShowGladeComplete(glade);
    // This path leaves the win chain as it stood and relies on ShowAnimations to unlock the HUD.
    return;
  }
  if (services_.harvest) services_.harvest->ShowHarvestProgress(true, "Timer");
  AppRaterStep(pass.victory);
  UnlockHud();
}

void AnimationDependencySolveManager::Narrative(Glade* glade, bool end, MapEntryPass pass) {
  if (!glade || !glade->record()) return;
  pass.gladeId = glade->record()->Id;
  pass.spotlightTarget = glade->SpotlightTarget();
  Notify(end ? MapEntryPoint::EndNarrative : MapEntryPoint::MiddleNarrative, pass);
}

void AnimationDependencySolveManager::ShowGladeComplete(Glade* glade) {
  GladeCompleteAnimation::Data data;
  // A handle, since the step plays later, when the glade may be gone.
  data.CurrentGlade = Platform::SceneObject::HandleOf(glade);
  Queue(MapActionTypes::SHOW_GLADE_COMPLETE_ANIMATION, data);
  TryShowGladeCompleteDialog(glade->record());
  // A complete map has no further glade to unlock, so this step is left out there.
  if (!MapComplete() && services_.mapActions) services_.mapActions->ShowGladeUnlockAnimation(glade->record());
  if (services_.gladeWasCompleted) services_.gladeWasCompleted();
}

// Replays a completion left from before this run. No round supplies a star count here, so the
// flight is given 1 star and told outright that the glade is completed.
void AnimationDependencySolveManager::ShowPreviousGladeCompleted(Glade* previous) {
  Platform::Handle<Glade> handle = Platform::SceneObject::HandleOf(previous);
  Queue(MapActionTypes::FOCUS_ON_GLADE, handle);
  if (services_.mapActions) {
    RadevoLevelMapHUD* hud = services_.hud.get();
    services_.mapActions->ShowGladeProgressAnimation(previous, true, 1, hud ? hud->StarsDropPositionTransform() : nullptr);
  }
  GladeCompleteAnimation::Data data;
  data.CurrentGlade = handle;
  Queue(MapActionTypes::SHOW_GLADE_COMPLETE_ANIMATION, data);
  TryShowGladeCompleteDialog(previous->record());
}

// Returns true only if a dialog was queued. A glade whose reward is already applied is refused,
// which keeps later visits from offering it again.
bool AnimationDependencySolveManager::TryShowGladeCompleteDialog(const std::shared_ptr<UserGladeData>& record) {
  if (!record || !record->IsComplete() || record->IsRewardApplied() || !services_.harvest) return false;
  auto mediator = services_.harvest->GetGladeCompletedDialogMediator(record);
  if (!mediator) return false;
  ShowDialogAnimation::Data data;
  data.mediator = std::move(mediator);
  data.debugFrom = kDebugFrom;
  Queue(FXAction::SHOW_DIALOG, data);
  return true;
}

void AnimationDependencySolveManager::AppRaterStep(bool victory) {
  // Win, win, loss, win gives 1, 2, 0, 1. The rater is told the number after a loss too.
  chainOfVictories_ = victory ? chainOfVictories_ + 1 : 0;
  if (services_.showByVictoryChain) services_.showByVictoryChain(chainOfVictories_);
}

void AnimationDependencySolveManager::LiveOps(bool afterRound, const MapEntryPass& pass) {
  MapEntryPass p = pass;
  // Without a current glade the id stays as the caller's pass had it.
  if (Glade* current = CurrentGlade()) p.gladeId = current->record()->Id;
  Notify(afterRound ? MapEntryPoint::LiveOpsAfterRound : MapEntryPoint::LiveOpsWithoutRound, p);
}

void AnimationDependencySolveManager::TryToHarvest() {
  if (services_.harvest) services_.harvest->TryCollectHarvest();
}

// Lets go of pointers this class does not own. Later calls find them null and skip their steps;
// the map and HUD handles stay.
void AnimationDependencySolveManager::Destroy() {
  services_.actions = nullptr;
  services_.mapActions = nullptr;
  services_.harvest = nullptr;
  services_.notify = nullptr;
}

// ---- presenter ----

void AnimationSolvePresenter::RemoveEventListeners() {
  requestToShow_ = nullptr;
  complete_ = nullptr;
}

// needToShow_ is cleared before the listener is called, so a listener that asks again is told
// there is nothing to show.
void AnimationSolvePresenter::Show() {
  if (solver_) solver_->ShowAnimations();
  needToShow_ = false;
  // The presenter is done once the pass has queued; the queued steps play on after it.
  if (auto complete = complete_) complete(this);
  // Written after the listener returns, so the presenter must still exist then.
  wasShown_ = true;
}

void AnimationSolvePresenter::Complete() {
  needToShow_ = false;
  // Called through a copy, because the listener may call RemoveEventListeners, which would
  // otherwise clear the function while it runs.
  if (auto complete = complete_) complete(this);
}

}  // namespace Tillbrook::Game
