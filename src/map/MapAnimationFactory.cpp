/*
 * Turns the actions of the map's queue into the animations that play them. CreateAnimationByAction
 * asks the feature creators first, then the row table, then the steps in MapSteps, and last the
 * shared FXAnimationCreators. The row builders read the typed data an action carries, put a
 * default record in its place when there is none, and take the map's objects from the factory's
 * context. An action that no source can serve gets a DummyAnimation, so the caller has a step to
 * play in either case.
 */
#include "map/MapAnimationFactory.h"

#include <mutex>
#include <set>
#include <unordered_map>

#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "data/MapRecords.h"
#include "economy/ShowMarket.h"
#include "economy/piggybank/PiggyBankFlight.h"
#include "map/GladeAnimations.h"
#include "map/GladeViews.h"
#include "map/LevelStartManager.h"
#include "map/MapHUD.h"
#include "map/MapMoveManager.h"
#include "map/MapSteps.h"
#include "map/MapViewAnimations.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapActionManager.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/progress/RouletteActions.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/backgrounds/GameBackgrounds.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/IBaseDialogMediator.h"
#include "ui/views/DummyAnimation.h"
#include "ui/views/FXAction.h"
#include "ui/views/FXAnimationCreators.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {
namespace {

using T = MapActionTypes;

// The map's own kinds: none is ever undone (the map keeps no undo).
const ActionKind kMapActionKinds[] = {
    {.type = T::FOCUS_ON_GLADE, .neverUndone = true},
    {.type = T::SHOW_GLADE_PROGRESS_ANIMATION, .neverUndone = true},
    {.type = T::SHOW_GLADE_COMPLETE_ANIMATION, .neverUndone = true},
    {.type = T::SHOW_GLADE_UNLOCK_ANIMATION, .neverUndone = true},
    {.type = T::SHOW_GLADE_MIDDLE_REWARD_ANIMATION, .neverUndone = true},
    {.type = T::SHOW_BUILDING_PROGRESS, .neverUndone = true},
    {.type = T::ZOOM_OUT, .neverUndone = true},
    {.type = T::TRY_SWITCH_MAP, .neverUndone = true},
    {.type = T::FLYING_LEVEL_MAP_STARS, .neverUndone = true},
    {.type = T::SHOW_LEADERBOARD_DIALOG, .neverUndone = true},
    {.type = T::SHOW_PURCHASE_SUCCESS, .neverUndone = true},
    {.type = T::SHOW_SPOT_LIGHT_TO_GLADE_PROGRESS, .neverUndone = true},
    {.type = T::SHOW_SPOT_LIGHT_TO_HARVEST_BUTTON, .neverUndone = true},
    {.type = T::SHOW_BONUS_BOOSTER_APPLYING, .neverUndone = true},
};
// The constructor does the work during static initialisation. The object must stand below the
// array, because objects of one unit are initialised in the order of their definition.
const ActionKindRegistrar kRegisterMapActionKinds(kMapActionKinds);

constexpr const char* kClassName = "MapAnimationFactory";

// A step that runs its effect at once and completes.
class EffectStep : public BaseAnimation {
 public:
  explicit EffectStep(std::function<void()> effect) : effect_(std::move(effect)) {}
  std::string_view ClassName() const override { return "MapEffectStep"; }
  // OnCompleted comes after the effect, so whatever the completion sets off finds the effect
  // already done. An empty effect is allowed and the step still completes.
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
    // The handle is kept so that DoDestroy can stop a flight that is still waiting.
    routine_ = StartOnHost(host_, Fly());
    // Without a host nothing can wait: the flight lands at once, so the queue never stalls.
    if (!routine_.IsRunning() && !landed_) Land();
  }

 protected:
  // The routine is stopped before the base is torn down, since Fly resumes on this object. A
  // flight destroyed before its 0.4 seconds are over calls neither of its callbacks.
  void DoDestroy() override {
    routine_.Stop();
    BaseAnimation::DoDestroy();
  }

 private:
  Platform::Routine Fly() {
    co_await Platform::Seconds{0.4f};
    Land();
  }
  // Reached from the routine or straight from OnInitialStart, but lands only once. The flag is set
  // before the callbacks run, so a callback that leads back here returns at once.
  void Land() {
    if (landed_) return;
    landed_ = true;
    // The collision needs both points and a target that still exists; the timeout callback does
    // not. With 0 points only timeoutCallback runs; with 3 points and a living target
    // collisionCallback runs first, then timeoutCallback, and the step completes last.
    if (data_.points > 0 && data_.worldTargetPositionTransform.get() && data_.collisionCallback) data_.collisionCallback();
    if (data_.timeoutCallback) data_.timeoutCallback();
    OnCompleted();
  }
  // A copy of the action's record, so the callbacks are at hand when the stars land, whatever has
  // become of the action.
  LevelMapFlyingpointsAnimation::Data data_;
  RoutineHostHandle host_;
  Platform::RoutineHandle routine_;
  bool landed_ = false;
};

// ---- row builders ----

AnimationPtr Shared(MapAnimationFactory& f, const BaseAction::ActionPtr& action) { return f.SharedEffect(action); }

// A step whose feature is not on this map or not in the game: completes at once, noted once per
// type in the log.
AnimationPtr Missing(MapAnimationFactory&, const BaseAction::ActionPtr& action) {
  // Shared by all factories for the whole run: a type noted on one visit to the map is not logged
  // again on the next.
  static std::set<std::string> noted;
  if (noted.insert(action->type).second)
    Platform::Log::Info(kClassName, action->type + " has no view in this game yet; the step completes at once");
  return std::make_shared<DummyAnimation>();
}

// The effects of features above the map's own steps (the market), registered by those features.
AnimationPtr Registered(MapAnimationFactory& f, const BaseAction::ActionPtr& action) {
  // Without a registered creator the step falls back to Missing, so a SHOW_MARKET action, for
  // example, completes instead of holding up the steps behind it.
  if (AnimationPtr registered = FXAnimationCreators::Create(action)) return registered;
  return Missing(f, action);
}

// A feature of the map plays these steps (the star wheel, the map's tips); without the feature on
// this map the step completes at once.
AnimationPtr FromFeature(MapAnimationFactory& f, const BaseAction::ActionPtr& action) { return Missing(f, action); }

AnimationPtr FlyingStars(MapAnimationFactory& f, const BaseAction::ActionPtr& action) {
  const auto* data = action->DataAs<LevelMapFlyingpointsAnimation::Data>();
  return std::make_shared<FlyingStarsStep>(data ? *data : LevelMapFlyingpointsAnimation::Data{}, f.context().host);
}

// Gives an empty handle when the action carries no glade, so callers need no check of their own
// before passing it on.
Platform::Handle<Glade> GladeOf(const BaseAction::ActionPtr& action) {
  const auto* glade = action->DataAs<Platform::Handle<Glade>>();
  return glade ? *glade : Platform::Handle<Glade>{};
}

AnimationPtr FocusOnGlade(MapAnimationFactory& f, const BaseAction::ActionPtr& action) {
  return std::make_shared<GladeFocusAnimation>(GladeOf(action), f.context().mover);
}

// The conditional makes a copy of the record, so the animation does not point into the action. The
// complete and unlock builders below work the same way.
AnimationPtr GladeProgress(MapAnimationFactory&, const BaseAction::ActionPtr& action) {
  const auto* data = action->DataAs<GladeProgressAnimation::Data>();
  return std::make_shared<GladeProgressAnimation>(data ? *data : GladeProgressAnimation::Data{});
}

AnimationPtr GladeComplete(MapAnimationFactory&, const BaseAction::ActionPtr& action) {
  const auto* data = action->DataAs<GladeCompleteAnimation::Data>();
  return std::make_shared<GladeCompleteAnimation>(data ? *data : GladeCompleteAnimation::Data{});
}

AnimationPtr GladeUnlock(MapAnimationFactory&, const BaseAction::ActionPtr& action) {
  const auto* data = action->DataAs<GladeUnlockAnimation::Data>();
  return std::make_shared<GladeUnlockAnimation>(data ? *data : GladeUnlockAnimation::Data{});
}

// The plate's middle-prize clip; the rewards themselves come through the reward dialog queued after it.
AnimationPtr GladeMiddleReward(MapAnimationFactory&, const BaseAction::ActionPtr& action) {
  return std::make_shared<GladeMiddleRewardAnimation>(GladeOf(action));
}

AnimationPtr BuildingProgress(MapAnimationFactory&, const BaseAction::ActionPtr& action) {
  Platform::Handle<Glade> handle = GladeOf(action);
  // The step holds a handle and looks the glade up when it runs, not when it is built. If the
  // glade has gone in between, the step changes nothing and just completes.
  return std::make_shared<EffectStep>([handle] {
    if (Glade* g = handle.get()) g->UpdateGladeView();
  });
}

AnimationPtr ZoomOut(MapAnimationFactory& f, const BaseAction::ActionPtr&) {
  // The configuration is optional here: without one the zoom gets a default
  // FirstStartAnimationConfig.
  const auto& c = f.context();
  return std::make_shared<ZoomOutMapAnimation>(c.map, c.sceneLock,
                                               c.config ? c.config->FirstStartAnimationConfig() : FirstStartAnimationConfig{});
}

AnimationPtr TrySwitchMap(MapAnimationFactory& f, const BaseAction::ActionPtr& action) {
  const auto* data = action->DataAs<TrySwitchMapAnimation::Data>();
  return std::make_shared<TrySwitchMapAnimation>(f.context().screen, data ? *data : TrySwitchMapAnimation::Data{});
}

// A dialog over the map dims the map's picture from its start until it has closed; every dialog
// holds the dimming with a key of its own, so the picture stays dim while any dialog is open.
ShowDialogAnimation::Data DimmedWhileShown(MapAnimationFactory& f, ShowDialogAnimation::Data data) {
  // Held weakly, because the callbacks below stay with the dialog and must not keep the background
  // alive. With no background the data goes back unchanged and the dialog shows without dimming.
  std::weak_ptr<BackgroundManager> background = f.context().background;
  if (background.expired()) return data;
  // The callback already in the data is kept and runs first, so dimming adds to the caller's own
  // start work and does not replace it.
  auto previous = data.onStartCallback;
  // A weak reference, so that the callback stored in the data does not itself keep the mediator
  // alive.
  std::weak_ptr<IBaseDialogMediator> mediator = data.mediator;
  data.onStartCallback = [previous, background, mediator] {
    if (previous) previous();
    auto shown = background.lock();
    auto m = mediator.lock();
    // The dialog is asked for when the showing starts, not when the step is built. If there is
    // none by then, nothing is dimmed, as no closing would ever lift it.
    BaseDialog* dialog = m ? m->GetDialog() : nullptr;
    if (!shown || !dialog) return;
    // Only the address matters, not the 0. The closing handler shares ownership, so the address
    // cannot be reused for another dialog's key while this one still holds the dimming. With two
    // dialogs open there are two keys, and closing one releases only its own.
    auto key = std::make_shared<int>(0);
    shown->FadeBackground(true, key.get());
    // The handler needs its own id to remove itself, but Add returns the id only after the handler
    // has been made; the shared cell carries it in afterwards.
    auto id = std::make_shared<Platform::HandlerId>(0);
    Platform::Handle<BaseDialog> handle = Platform::SceneObject::HandleOf(dialog);
    *id = dialog->onDisappearAnimationCompleted.Add([background, key, id, handle](BaseDialog* d) {
      // The event alone is not enough: a dialog that has disappeared without being closed keeps
      // its dimming and its handler until it really closes.
      if (!d || !d->IsClosed()) return;
      if (auto b = background.lock()) b->FadeBackground(false, key.get());
      // Each start adds a new handler, so the old one has to go, or it would run again at a later
      // closing. This stays the last statement, because removing the handler may release what the
      // closure holds.
      if (BaseDialog* open = handle.get()) open->onDisappearAnimationCompleted.Remove(*id);
    });
  };
  return data;
}

AnimationPtr Dialog(MapAnimationFactory& f, const BaseAction::ActionPtr& action) {
  const auto* data = action->DataAs<ShowDialogAnimation::Data>();
  return std::make_shared<ShowDialogAnimation>(DimmedWhileShown(f, data ? *data : ShowDialogAnimation::Data{}));
}

// Differs from Dialog only in the animation it makes; the dimming is the same.
AnimationPtr LevelStart(MapAnimationFactory& f, const BaseAction::ActionPtr& action) {
  // The level-start dialog: later steps wait until the dialogs have all been dealt with.
  const auto* data = action->DataAs<ShowDialogAnimation::Data>();
  return std::make_shared<ShowQueuedDialogAnimation>(DimmedWhileShown(f, data ? *data : ShowDialogAnimation::Data{}), nullptr);
}

// The spotlights' places on the map: the HUD's overlay, the map frozen while they show.
MapSpotlightPlaces SpotlightPlaces(MapAnimationFactory& f) {
  const auto& c = f.context();
  MapSpotlightPlaces places;
  places.tips = f.learning().tips;
  // Without a HUD the overlay keeps its default and the other places are still filled.
  if (RadevoLevelMapHUD* hud = c.hud.get()) places.overlay = hud->Overlay;
  places.touches = f.learning().touches;
  places.host = c.host;
  // Copied out of the context so that the callback does not depend on the factory, whose context
  // Destroy clears. The mover itself has to outlive the spotlight.
  MapMoveManager* mover = c.mover;
  // True sets the map moving again and false freezes it; without a mover both do nothing.
  places.mapMoves = [mover](bool moves) {
    if (!mover) return;
    if (moves)
      mover->Start();
    else
      mover->Stop();
  };
  return places;
}

// On the progress plate of the current glade.
AnimationPtr GladeProgressSpotlight(MapAnimationFactory& f, const BaseAction::ActionPtr&) {
  // Stays empty unless the map, the glade, its state container and the container's bounds are all
  // there. The spotlight step is built either way and gets the empty handle.
  Platform::Handle<Platform::SceneObject> target;
  const RadevoLevelMap* map = f.context().map.get();
  // With no currentGladeId callback the lookup uses id 0.
  const int32_t id = f.learning().currentGladeId ? f.learning().currentGladeId() : 0;
  if (const Glade* glade = map ? map->GladeById(id) : nullptr)
    if (const GladeStateContainer* container = glade->StateContainer())
      if (Platform::RectTransform* bounds = container->GetBounds()) target = bounds->gameObject().handle();
  return std::make_shared<ShowSpotLightToGladeProgress>(target, SpotlightPlaces(f), f.learning().manager);
}

// On the HUD's harvest button.
AnimationPtr HarvestButtonSpotlight(MapAnimationFactory& f, const BaseAction::ActionPtr&) {
  // Each link of this chain may be null, and a null passes down to the button, so a map without a
  // harvest feature still gets its step.
  RadevoLevelMapScreen* screen = f.context().screen.get();
  MapScreenFeature* feature = screen ? screen->harvest() : nullptr;
  IMapHarvest* harvest = feature ? feature->Harvest() : nullptr;
  Platform::Button* button = harvest ? harvest->HarvestButton() : nullptr;
  std::function<void()> ready;
  if (harvest) {
    // harvest() gives a plain pointer, so the owning entry is searched for among the screen's
    // features to get a weak reference from it.
    std::weak_ptr<MapScreenFeature> owner;
    for (const auto& candidate : screen->features())
      if (candidate.get() == feature) owner = candidate;
    // Harvest() is asked again at the time of the call, so neither a feature that has gone nor a
    // harvest that is no longer there is touched.
    ready = [owner] {
      if (auto f = owner.lock())
        if (IMapHarvest* h = f->Harvest()) h->ShowOnLearning();
    };
  }
  return std::make_shared<ShowSpotLightToHarvestButtonAnimation>(
      button ? Platform::SceneObject::HandleOf(button) : Platform::Handle<Platform::Button>{}, std::move(ready),
      SpotlightPlaces(f));
}

// The table. Rows are added, never reordered; each type string once.
const std::vector<MapAnimationFactory::Row> kRows = {
    // Map, glades and wheel.
    {T::FOCUS_ON_GLADE, FocusOnGlade},
    {T::SHOW_GLADE_PROGRESS_ANIMATION, GladeProgress},
    {T::SHOW_GLADE_COMPLETE_ANIMATION, GladeComplete},
    {T::SHOW_GLADE_UNLOCK_ANIMATION, GladeUnlock},
    {T::SHOW_GLADE_MIDDLE_REWARD_ANIMATION, GladeMiddleReward},
    {T::SHOW_BUILDING_PROGRESS, BuildingProgress},
    {T::ZOOM_OUT, ZoomOut},
    {T::TRY_SWITCH_MAP, TrySwitchMap},
    {RouletteActionTypes::SHOW_ROULETTE_BADGE_APPEAR, FromFeature},
    {RouletteActionTypes::SHOW_ROULETTE_BADGE_PROGRESS, FromFeature},
    {RouletteActionTypes::SHOW_ROULETTE_BADGE_COMPLETE, FromFeature},
    {RouletteActionTypes::SHOW_RADEVO_ROULETTE_DIALOG, FromFeature},
    {RouletteActionTypes::SHOW_RADEVO_PAID_ROULETTE_DIALOG, FromFeature},
    {T::FLYING_LEVEL_MAP_STARS, FlyingStars},
    // Dialogs, waits and pauses.
    {FXAction::SHOW_DIALOG, Dialog},
    {T::SHOW_LEADERBOARD_DIALOG, Dialog},
    {LevelStartManager::SHOW_LEVEL_START, LevelStart},
    {T::SHOW_PURCHASE_SUCCESS, Dialog},
    {ShowMarket::SHOW_MARKET, Registered},
    {FXAction::WAIT_FOR_UI, Shared},
    {FXAction::SHOW_UI, Shared},
    {WaitForAResult::kTypePrefix, Shared},
    {FXAction::TIME_INTERVAL, Shared},
    {FXAction::TIME_INTERVAL_CALLBACK, Shared},
    // Tips and spotlights (the play and bet button spotlights come with the map's tips feature).
    {T::SHOW_SPOT_LIGHT_TO_GLADE_PROGRESS, GladeProgressSpotlight},
    {T::SHOW_SPOT_LIGHT_TO_HARVEST_BUTTON, HarvestButtonSpotlight},
    // Badge animations of features.
    {T::SHOW_BONUS_BOOSTER_APPLYING, FromFeature},
    // Flying points.
    {PiggyBankFlight::FLYING_PIGGY_BANK_COINS, Registered},
    {PiggyBankFlight::FLYING_REBOUND_PIGGY_BANK_COINS, Registered},
    // Side effects that complete at once.
};

// Built at the first lookup and never refreshed, so that lookup must come after kRows is
// initialised. The keys and pointers refer into kRows, which is constant, so they hold for the
// whole run. Of two rows with one type, emplace keeps the earlier.
const std::unordered_map<std::string_view, const MapAnimationFactory::Row*>& RowIndex() {
  static const auto index = [] {
    std::unordered_map<std::string_view, const MapAnimationFactory::Row*> m;
    for (const auto& row : kRows)
      if (!m.emplace(row.type, &row).second)
        Platform::Log::Error(kClassName, std::string(row.type) + " has two rows; the first is used");
    return m;
  }();
  return index;
}

// Fills only these four fields and leaves the rest of the context at its defaults. A factory made
// this way has no background, so its dialogs are shown without dimming.
MapAnimationFactory::Context MakeContext(RoutineHostHandle host, Platform::Handle<UIHideManager> uiHideManager,
                                         MapMoveManager* mover, Platform::Handle<RadevoLevelMap> map) {
  MapAnimationFactory::Context context;
  context.host = std::move(host);
  context.uiHideManager = std::move(uiHideManager);
  context.mover = mover;
  context.map = std::move(map);
  return context;
}

}  // namespace

const std::vector<MapAnimationFactory::Row>& MapAnimationFactory::Rows() { return kRows; }

// Null means the table has no such type; a row that is found may be kept, as the table never
// changes.
const MapAnimationFactory::Row* MapAnimationFactory::FindRow(std::string_view type) {
  const auto& index = RowIndex();
  const auto it = index.find(type);
  return it == index.end() ? nullptr : it->second;
}

// The base is initialised before the member, so it reads the context while it is still whole; only
// then is the context moved into context_.
MapAnimationFactory::MapAnimationFactory(Context context)
    : FXAnimationFactory(context.host, context.uiHideManager), context_(std::move(context)) {}

MapAnimationFactory::MapAnimationFactory(RoutineHostHandle host, Platform::Handle<UIHideManager> uiHideManager,
                                         MapMoveManager* mover, Platform::Handle<RadevoLevelMap> map)
    : MapAnimationFactory(MakeContext(std::move(host), std::move(uiHideManager), mover, std::move(map))) {}

// Creators are asked in the order they were added. Empty ones are dropped here because calling an
// empty std::function throws.
void MapAnimationFactory::AddFeatureCreator(FeatureCreator creator) {
  if (creator) features_.push_back(std::move(creator));
}

AnimationPtr MapAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  // The cast also turns away actions that exist but are not FXAction; they too get a step that
  // does nothing.
  if (!action || !dynamic_cast<const FXAction*>(action.get())) {
    Platform::Log::Error(kClassName, "Casted action is null!");
    return std::make_shared<DummyAnimation>();
  }
  // Features come before the table, so a feature on this map can take over a type whose row only
  // leads to Missing, such as SHOW_ROULETTE_BADGE_APPEAR. A null answer means the feature does not
  // handle the action, and the next one is asked.
  for (const auto& feature : features_)
    if (AnimationPtr animation = feature(action)) return animation;
  const std::string& type = action->type;
  // A row that is found ends the search, even if its builder returns null. A step put into
  // MapSteps under a type that has a row is therefore not reached.
  if (const Row* row = FindRow(type)) {
    AnimationPtr animation = row->build(*this, action);
    return animation ? animation : std::make_shared<DummyAnimation>();
  }
  // A feature above the map (an event) may have registered its step.
  if (const MapStep* step = MapSteps::Find(type)) {
    // An entry may hold an empty function, so it is tested before the call. As with a row, a null
    // result becomes a dummy and the search goes no further.
    AnimationPtr animation = *step ? (*step)(*this, action) : nullptr;
    return animation ? animation : std::make_shared<DummyAnimation>();
  }
  // Or an effect it shares with the round's effects.
  if (AnimationPtr registered = FXAnimationCreators::Create(action)) return registered;
  // Reached only when all four sources have passed; the warning is logged each time, unlike the
  // note in Missing.
  Platform::Log::Warning(kClassName, std::string(kClassName) + " :: no action found for type : " + type);
  return std::make_shared<DummyAnimation>();
}

// Drops the feature creators, the learning callbacks and the context, together with whatever they
// hold, before the base clears its own part. Steps built after this would find an empty context.
void MapAnimationFactory::Destroy() {
  features_.clear();
  learning_ = Learning{};
  context_ = Context{};
  FXAnimationFactory::Destroy();
}

}  // namespace Tillbrook::Game

// Stands at global scope, outside the namespaces. The registrar above sits in an unnamed
// namespace, so no other unit can refer to it by name.
TB_KEEP_UNIT(MapActionKinds)
