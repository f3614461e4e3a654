/*
 * Turns a change in a glade's stars into queued map actions: stars fly to the glade's plate, its
 * bar moves, a middle reward may follow, and a newly opened glade is focused and unlocked. The
 * methods mostly only queue steps; the bar itself moves later, from callbacks handed to the star
 * flight. Those callbacks share one flag, reset for each flight, that lets the bar move once, and
 * the kept reward dialog mediator stops the reward from being queued twice. After Destroy the
 * queue pointer is null and nothing more is queued.
 */
#include "map/RadevoLevelMapActionManager.h"

#include "core/ActionManager.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "economy/rewards/SimpleRewardManager.h"
#include "economy/rewards/views/RewardDialog.h"
#include "map/GladeAnimations.h"
#include "map/GladeViews.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMap.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

// The payload travels as std::any, which keeps the exact type passed in: 1.5f is stored as a float
// and must be read back as one. Steps share one priority, so none is ranked above another.
void Queue(ActionManager* queue, std::any data, const char* type) {
  if (queue) queue->AddAction(std::make_shared<FXAction>(std::move(data), type, Priority::MAJOR));
}

}  // namespace

// ---- the action manager ----

RadevoLevelMapActionManager::RadevoLevelMapActionManager(ActionManager* actionManager, Platform::Handle<RadevoLevelMapHUD> hud,
                                                         Platform::Handle<RadevoLevelMap> map,
                                                         std::shared_ptr<UserProfileData> profile)
    : actionManager_(actionManager), guiLevelMapHud_(std::move(hud)), map_(std::move(map)), profile_(std::move(profile)) {}

void RadevoLevelMapActionManager::ShowProgress(Glade* glade) {
  if (!glade || !glade->record()) return;
  progressShown_ = true;
  const auto& record = glade->record();
  // The record's values are read before OnProgressWasShown is called on it, so the bar gets the
  // state from before that call.
  glade->SetProgressAnimated(record->StarsProgress(), record->StarsToComplete(), record->CheckMiddleRewardShow());
  record->OnProgressWasShown();
}

LevelMapFlyingpointsAnimation::Data RadevoLevelMapActionManager::GetData(Glade* glade, int32_t stars,
                                                                         Platform::SceneObject* dropTransform,
                                                                         bool showMiddleReward) {
  LevelMapFlyingpointsAnimation::Data data;
  data.points = stars;
  if (dropTransform) {
    data.worldDropPositionTransform = dropTransform->handle();
    data.worldDropPosition = dropTransform->transform().position();
  }
  // Without a glade or a target the handle stays at its default, and the data is still returned.
  if (Platform::SceneObject* target = glade ? glade->GetStarsTarget() : nullptr)
    data.worldTargetPositionTransform = target->handle();
  // The callbacks run later, so they hold a handle and resolve it again each time; a glade that is
  // gone by then makes them return.
  Platform::Handle<Glade> handle = Platform::SceneObject::HandleOf(glade);
  data.collisionCallback = [this, handle] {
    Glade* g = handle.get();
    if (!g) return;
    if (GladeStateContainer* container = g->StateContainer()) container->PlayStarsAnimation();
    // The bar moves once per flight: at the first star that arrives.
    if (!progressShown_) ShowProgress(g);
  };
  // Fallback for a flight in which no star moved the bar. With three stars, the first arrival sets
  // progressShown_, the other two only play the star animation, and this returns early.
  data.timeoutCallback = [this, handle, showMiddleReward] {
    Glade* g = handle.get();
    if (!g || progressShown_) return;
    if (showMiddleReward) TryShowMiddleReward(g);
    ShowProgress(g);
  };
  return data;
}

void RadevoLevelMapActionManager::ShowGladeProgressAnimation(Glade* currentGlade, bool, int32_t starsFromLevel,
                                                             Platform::SceneObject* dropPositionTransform) {
  if (!currentGlade || !currentGlade->record()) return;
  // Must be cleared before the flight is queued, or the flag left by an earlier flight would keep
  // the bar still.
  progressShown_ = false;
  const bool showMiddleReward = currentGlade->record()->CheckMiddleRewardShow();
  Queue(actionManager_, std::any(), FXAction::WAIT_FOR_UI);
  Queue(actionManager_, GetData(currentGlade, starsFromLevel, dropPositionTransform, showMiddleReward),
        MapActionTypes::FLYING_LEVEL_MAP_STARS);
  Queue(actionManager_, Platform::SceneObject::HandleOf(currentGlade), MapActionTypes::SHOW_BUILDING_PROGRESS);
  TryShowMiddleReward(currentGlade);
}

void RadevoLevelMapActionManager::TryShowMiddleReward(Glade* currentGlade) {
  // The mediator is set on the first pass and kept until Destroy, so the timeout callback's later
  // call queues nothing more.
  if (!currentGlade || !currentGlade->record() || !currentGlade->record()->CheckMiddleRewardShow() || middleRewardDialogMediator_)
    return;
  Queue(actionManager_, 1.5f, FXAction::TIME_INTERVAL);
  Platform::Handle<Glade> handle = Platform::SceneObject::HandleOf(currentGlade);
  Queue(actionManager_, handle, MapActionTypes::SHOW_GLADE_MIDDLE_REWARD_ANIMATION);
  // The middle rewards are handed out by the reward dialog; the record keeps that they were given
  // once they are booked (saved), so they come once.
  const auto record = currentGlade->record();
  // The callback owns a share of the record, so the flag can be set even if the glade view has
  // been destroyed meanwhile.
  auto granter =
      std::make_shared<SimpleRewardManager>(RewardServices::Default(), record->MiddleProgressRewards().rewards,
                                            "GladeMiddleReward", [record] { record->SetMiddleProgressRewardsShown(true); });
  auto mediator = std::make_shared<RewardDialogMediator<>>(granter, "GladeMiddleRewardDialog", std::nullopt);
  middleRewardDialogMediator_ = mediator;
  ShowDialogAnimation::Data dialog;
  dialog.mediator = mediator;
  dialog.debugFrom = "RadevoLevelMapActionManager";
  Queue(actionManager_, dialog, FXAction::SHOW_DIALOG);
}

void RadevoLevelMapActionManager::OnGladeMiddleRewardApplied(Glade* currentGlade) {
  if (currentGlade && currentGlade->record()) currentGlade->record()->SetMiddleProgressRewardsShown(true);
}

Glade* RadevoLevelMapActionManager::NewCurrentGlade() const {
  RadevoLevelMap* map = map_.get();
  if (!map || !profile_) return nullptr;
  return map->GladeById(profile_->CurrentGladeId());
}

// Expects the profile to have moved on already: the completed glade is only checked, while the
// glade to unlock comes from the profile's current id.
void RadevoLevelMapActionManager::ShowGladeUnlockAnimation(const std::shared_ptr<UserGladeData>& currentGladeData) {
  if (!currentGladeData || !currentGladeData->IsComplete() || !map_.get()) return;
  Glade* next = NewCurrentGlade();
  if (!next || !next->record()) return;
  next->record()->OnProgressWasShown();
  Queue(actionManager_, 1.0f, FXAction::TIME_INTERVAL);
  Platform::Handle<Glade> handle = Platform::SceneObject::HandleOf(next);
  // Done at once rather than queued, so the plate is already reset when the queued focus reaches
  // the glade.
  if (GladeStateContainer* container = next->StateContainer())
    if (GladeProgressState* plate = container->progressState.get()) plate->ResetState();
  Queue(actionManager_, handle, MapActionTypes::FOCUS_ON_GLADE);
  GladeUnlockAnimation::Data data;
  data.Glade = handle;
  Platform::Handle<RadevoLevelMap> map = map_;
  data.onDone = [handle, map] {
    Glade* g = handle.get();
    if (!g || !g->record()) return;
    g->record()->NeedShowUnlock = false;
    if (RadevoLevelMap* m = map.get()) m->UpdateGladeView(g, true);
  };
  Queue(actionManager_, data, MapActionTypes::SHOW_GLADE_UNLOCK_ANIMATION);
  // A glade completed by its stars may still hold the next level: the map comes back to it, where
  // the play button's level waits on its step.
  if (Glade* holder = map_.get()->GladeOfLevel(map_.get()->NextLevel()); holder && holder != next)
    Queue(actionManager_, Platform::SceneObject::HandleOf(holder), MapActionTypes::FOCUS_ON_GLADE);
}

// The unlock without animation: the flag is cleared and the view updated immediately, with no
// forced appearance.
void RadevoLevelMapActionManager::SetGladeUnlocked(const std::shared_ptr<UserGladeData>& currentGladeData) {
  if (!currentGladeData || !currentGladeData->IsComplete() || !map_.get()) return;
  Glade* next = NewCurrentGlade();
  if (!next || !next->record()) return;
  next->record()->OnProgressWasShown();
  next->record()->NeedShowUnlock = false;
  map_.get()->UpdateGladeView(next, false);
}

void RadevoLevelMapActionManager::Destroy() {
  middleRewardDialogMediator_.reset();
  actionManager_ = nullptr;
}

}  // namespace Tillbrook::Game
