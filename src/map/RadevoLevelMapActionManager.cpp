#include "map/RadevoLevelMapActionManager.h"

#include "core/ActionKind.h"
#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "economy/rewards/SimpleRewardManager.h"
#include "game/animation/DialogAnimations.h"
#include "game/animation/DummyAnimation.h"
#include "map/GladeAnimations.h"
#include "map/LevelStartManager.h"
#include "map/MapHUD.h"
#include "map/MapMoveManager.h"
#include "map/RadevoLevelMap.h"
#include "platform/engine/Routine.h"
#include "ui/rewards/RewardDialog.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

const ActionKind kMapActionKinds[] = {
    {.type = MapActionTypes::FLYING_LEVEL_MAP_STARS, .neverUndone = true},
    {.type = MapActionTypes::SHOW_BUILDING_PROGRESS, .neverUndone = true},
    {.type = MapActionTypes::SHOW_GLADE_MIDDLE_REWARD_ANIMATION, .neverUndone = true},
    {.type = MapActionTypes::FOCUS_ON_GLADE, .neverUndone = true},
    {.type = MapActionTypes::SHOW_GLADE_UNLOCK_ANIMATION, .neverUndone = true},
    {.type = MapActionTypes::SHOW_GLADE_PROGRESS_ANIMATION, .neverUndone = true},
    {.type = MapActionTypes::SHOW_GLADE_COMPLETE_ANIMATION, .neverUndone = true},
    {.type = MapActionTypes::TRY_SWITCH_MAP, .neverUndone = true},
};
const ActionKindRegistrar kRegisterMapActionKinds(kMapActionKinds);

void Queue(ActionManager* queue, std::any data, const char* type) {
  if (queue) queue->AddAction(std::make_shared<FXAction>(std::move(data), type, Priority::MAJOR));
}

// A step that runs its effect at once and completes.
class EffectStep : public BaseAnimation {
 public:
  explicit EffectStep(std::function<void()> effect) : effect_(std::move(effect)) {}
  std::string_view ClassName() const override { return "MapEffectStep"; }
  void OnInitialStart() override {
    if (effect_) effect_();
    OnCompleted();
  }

 private:
  std::function<void()> effect_;
};

// The stars' flight: the stars arrive after a short while (the collision), then the flight ends.
class FlyingStarsStep : public BaseAnimation {
 public:
  FlyingStarsStep(LevelMapFlyingpointsAnimation::Data data, RoutineHostHandle host)
      : data_(std::move(data)), host_(std::move(host)) {}
  std::string_view ClassName() const override { return "FlyingLevelMapStars"; }
  void OnInitialStart() override {
    routine_ = StartOnHost(host_, Fly());
    // Without a host nothing can wait: the flight lands at once, so the queue never stalls.
    if (!routine_.IsRunning() && !landed_) Land();
  }

 protected:
  void DoDestroy() override {
    routine_.Stop();
    BaseAnimation::DoDestroy();
  }

 private:
  Platform::Routine Fly() {
    co_await Platform::Seconds{0.4f};
    Land();
  }
  void Land() {
    if (landed_) return;
    landed_ = true;
    if (data_.points > 0 && data_.target.get() && data_.onCollision) data_.onCollision();
    if (data_.onTimeout) data_.onTimeout();
    OnCompleted();
  }
  LevelMapFlyingpointsAnimation::Data data_;
  RoutineHostHandle host_;
  Platform::RoutineHandle routine_;
  bool landed_ = false;
};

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
    Glade* g = handle.get();
    if (!g) return;
    if (GladeStateContainer* container = g->StateContainer()) container->PlayStarsAnimation();
    // The bar moves once per flight: at the first star that arrives.
    if (!_progressShown) ShowProgress(g);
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
  if (!currentGlade || !currentGlade->record() || !currentGlade->record()->CheckMiddleRewardShow() || _middleRewardDialogMediator)
    return;
  Queue(actionManager_, 1.5f, FXAction::TIME_INTERVAL);
  Platform::Handle<Glade> handle = Platform::SceneObject::HandleOf(currentGlade);
  Queue(actionManager_, handle, MapActionTypes::SHOW_GLADE_MIDDLE_REWARD_ANIMATION);
  // The middle rewards are handed out by the reward dialog; the record keeps that they were given
  // once they are booked (saved), so they come once.
  const auto record = currentGlade->record();
  auto granter = std::make_shared<SimpleRewardManager>(RewardServices::Default(), record->MiddleProgressRewards().rewards,
                                                       "GladeMiddleReward", [record] { record->SetMiddleProgressRewardsShown(true); });
  auto mediator = std::make_shared<RewardDialogMediator<>>(granter, "GladeMiddleRewardDialog", std::nullopt);
  _middleRewardDialogMediator = mediator;
  ShowDialogAnimation::Data dialog;
  dialog.mediator = mediator;
  dialog.debugFrom = "RadevoLevelMapActionManager";
  Queue(actionManager_, dialog, FXAction::SHOW_DIALOG);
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
  if (GladeStateContainer* container = next->StateContainer())
    if (GladeProgressState* plate = container->progressState.get()) plate->ResetState();
  Queue(actionManager_, handle, MapActionTypes::FOCUS_ON_GLADE);
  GladeUnlockAnimation::Data data;
  data.Glade = handle;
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
  _middleRewardDialogMediator.reset();
  actionManager_ = nullptr;
}

// ---- the map's effect factory ----

MapAnimationFactory::MapAnimationFactory(RoutineHostHandle host, Platform::Handle<UIHideManager> uiHideManager,
                                         MapMoveManager* mover, Platform::Handle<RadevoLevelMap> map)
    : FXAnimationFactory(std::move(host), std::move(uiHideManager)), mover_(mover), map_(std::move(map)) {}

void MapAnimationFactory::AddFeatureCreator(FeatureCreator creator) {
  if (creator) features_.push_back(std::move(creator));
}

AnimationPtr MapAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  if (!action) return std::make_shared<DummyAnimation>();
  for (const auto& feature : features_)
    if (AnimationPtr animation = feature(action)) return animation;
  const std::string& type = action->type;
  if (type == MapActionTypes::FLYING_LEVEL_MAP_STARS) {
    const auto* data = action->DataAs<LevelMapFlyingpointsAnimation::Data>();
    return std::make_shared<FlyingStarsStep>(data ? *data : LevelMapFlyingpointsAnimation::Data{}, routineManager_);
  }
  if (type == MapActionTypes::FOCUS_ON_GLADE) {
    const auto* glade = action->DataAs<Platform::Handle<Glade>>();
    return std::make_shared<GladeFocusAnimation>(glade ? *glade : Platform::Handle<Glade>{}, mover_);
  }
  if (type == MapActionTypes::SHOW_BUILDING_PROGRESS) {
    const auto* glade = action->DataAs<Platform::Handle<Glade>>();
    Platform::Handle<Glade> handle = glade ? *glade : Platform::Handle<Glade>{};
    return std::make_shared<EffectStep>([handle] {
      if (Glade* g = handle.get()) g->UpdateGladeView();
    });
  }
  if (type == MapActionTypes::SHOW_GLADE_MIDDLE_REWARD_ANIMATION) {
    const auto* glade = action->DataAs<Platform::Handle<Glade>>();
    return std::make_shared<GladeMiddleRewardAnimation>(glade ? *glade : Platform::Handle<Glade>{});
  }
  if (type == MapActionTypes::SHOW_GLADE_PROGRESS_ANIMATION) {
    const auto* data = action->DataAs<GladeProgressAnimation::Data>();
    return std::make_shared<GladeProgressAnimation>(data ? *data : GladeProgressAnimation::Data{});
  }
  if (type == MapActionTypes::SHOW_GLADE_COMPLETE_ANIMATION) {
    const auto* data = action->DataAs<GladeCompleteAnimation::Data>();
    return std::make_shared<GladeCompleteAnimation>(data ? *data : GladeCompleteAnimation::Data{});
  }
  if (type == MapActionTypes::SHOW_GLADE_UNLOCK_ANIMATION) {
    const auto* data = action->DataAs<GladeUnlockAnimation::Data>();
    return std::make_shared<GladeUnlockAnimation>(data ? *data : GladeUnlockAnimation::Data{});
  }
  if (type == LevelStartManager::SHOW_LEVEL_START) {
    // The level-start dialog: later steps wait until the dialogs have all been dealt with.
    const auto* data = action->DataAs<ShowDialogAnimation::Data>();
    return std::make_shared<ShowQueuedDialogAnimation>(data ? *data : ShowDialogAnimation::Data{}, nullptr);
  }
  return FXAnimationFactory::CreateAnimationByAction(action);
}

void MapAnimationFactory::Destroy() {
  features_.clear();
  mover_ = nullptr;
  map_ = {};
  FXAnimationFactory::Destroy();
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(MapActionKinds)
