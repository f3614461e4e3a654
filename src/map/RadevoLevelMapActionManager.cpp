#include "map/RadevoLevelMapActionManager.h"

#include "core/ActionManager.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMap.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

void Queue(ActionManager* queue, std::any data, const char* type) {
  if (queue) queue->AddAction(std::make_shared<FXAction>(std::move(data), type, Priority::MAJOR));
}

}  // namespace

// ---- the action manager ----

RadevoLevelMapActionManager::RadevoLevelMapActionManager(ActionManager* actionManager, Platform::Handle<RadevoLevelMapHUD> hud,
                                                         Platform::Handle<RadevoLevelMap> map,
                                                         std::shared_ptr<UserProfileData> profile)
    : actionManager_(actionManager), _guiLevelMapHud(std::move(hud)), _map(std::move(map)), _profile(std::move(profile)) {}

void RadevoLevelMapActionManager::ShowProgress(Glade* glade) {
  if (!glade || !glade->record()) return;
  _progressShown = true;
  const auto& record = glade->record();
  glade->SetProgressAnimated(record->StarsProgress(), record->StarsToComplete(), record->CheckMiddleRewardShow());
  record->OnProgressWasShown();
}

LevelMapFlyingpointsAnimation::Data RadevoLevelMapActionManager::GetData(Glade* glade, int32_t stars,
                                                                         Platform::SceneObject* dropTransform,
                                                                         bool showMiddleReward) {
  LevelMapFlyingpointsAnimation::Data data;
  data.points = stars;
  if (dropTransform) {
    data.dropTransform = dropTransform->handle();
    data.dropPosition = dropTransform->transform().position();
  }
  if (Platform::SceneObject* target = glade ? glade->GetStarsTarget() : nullptr) data.target = target->handle();
  Platform::Handle<Glade> handle = Platform::SceneObject::HandleOf(glade);
  data.onCollision = [this, handle] {
    // The bar moves once per flight: at the first star that arrives.
    if (Glade* g = handle.get(); g && !_progressShown) ShowProgress(g);
  };
  data.onTimeout = [this, handle, showMiddleReward] {
    Glade* g = handle.get();
    if (!g || _progressShown) return;
    if (showMiddleReward) TryShowMiddleReward(g);
    ShowProgress(g);
  };
  return data;
}

void RadevoLevelMapActionManager::ShowGladeProgressAnimation(Glade* currentGlade, bool, int32_t starsFromLevel,
                                                             Platform::SceneObject* dropPositionTransform) {
  if (!currentGlade || !currentGlade->record()) return;
  _progressShown = false;
  const bool showMiddleReward = currentGlade->record()->CheckMiddleRewardShow();
  Queue(actionManager_, std::any(), FXAction::WAIT_FOR_UI);
  Queue(actionManager_, GetData(currentGlade, starsFromLevel, dropPositionTransform, showMiddleReward),
        MapActionTypes::FLYING_LEVEL_MAP_STARS);
  Queue(actionManager_, Platform::SceneObject::HandleOf(currentGlade), MapActionTypes::SHOW_BUILDING_PROGRESS);
  TryShowMiddleReward(currentGlade);
}

void RadevoLevelMapActionManager::TryShowMiddleReward(Glade* currentGlade) {
  if (!currentGlade || !currentGlade->record() || !currentGlade->record()->CheckMiddleRewardShow() || middleRewardQueued_)
    return;
  middleRewardQueued_ = true;
  Queue(actionManager_, 1.5f, FXAction::TIME_INTERVAL);
  // The glade's middle reward: its look plays, and the reward is marked given once it is applied.
  Platform::Handle<Glade> handle = Platform::SceneObject::HandleOf(currentGlade);
  Queue(actionManager_, handle, MapActionTypes::SHOW_GLADE_MIDDLE_REWARD_ANIMATION);
}

void RadevoLevelMapActionManager::OnGladeMiddleRewardApplied(Glade* currentGlade) {
  if (currentGlade && currentGlade->record()) currentGlade->record()->SetMiddleProgressRewardsShown(true);
}

Glade* RadevoLevelMapActionManager::NewCurrentGlade() const {
  RadevoLevelMap* map = _map.get();
  if (!map || !_profile) return nullptr;
  return map->GladeById(_profile->CurrentGladeId());
}

void RadevoLevelMapActionManager::ShowGladeUnlockAnimation(const std::shared_ptr<UserGladeData>& currentGladeData) {
  if (!currentGladeData || !currentGladeData->IsComplete() || !_map.get()) return;
  Glade* next = NewCurrentGlade();
  if (!next || !next->record()) return;
  next->record()->OnProgressWasShown();
  Queue(actionManager_, 1.0f, FXAction::TIME_INTERVAL);
  Platform::Handle<Glade> handle = Platform::SceneObject::HandleOf(next);
  Queue(actionManager_, handle, MapActionTypes::FOCUS_ON_GLADE);
  GladeUnlockAnimationData data;
  data.glade = handle;
  Platform::Handle<RadevoLevelMap> map = _map;
  data.onDone = [handle, map] {
    Glade* g = handle.get();
    if (!g || !g->record()) return;
    g->record()->NeedShowUnlock = false;
    if (RadevoLevelMap* m = map.get()) m->UpdateGladeView(g, true);
  };
  Queue(actionManager_, data, MapActionTypes::SHOW_GLADE_UNLOCK_ANIMATION);
}

void RadevoLevelMapActionManager::SetGladeUnlocked(const std::shared_ptr<UserGladeData>& currentGladeData) {
  if (!currentGladeData || !currentGladeData->IsComplete() || !_map.get()) return;
  Glade* next = NewCurrentGlade();
  if (!next || !next->record()) return;
  next->record()->OnProgressWasShown();
  next->record()->NeedShowUnlock = false;
  _map.get()->UpdateGladeView(next, false);
}

void RadevoLevelMapActionManager::Destroy() {
  middleRewardQueued_ = false;
  actionManager_ = nullptr;
}

}  // namespace Tillbrook::Game

