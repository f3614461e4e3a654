/*
 * Builds the harvest for one map visit and takes it down again. The constructor finds or makes the
 * HUD button and containers, puts a growing sector and an animal on the glades that have a record,
 * then creates the animation manager and the harvest manager, and wires the button last. Views are
 * held through handles that are tested on use, so a HUD or glade that has gone is skipped.
 * ShowHarvestProgress refreshes the manager and starts the sectors' growth; Destroy stops and
 * releases it all.
 */
#include "map/harvest/HarvestMapFeature.h"

#include <algorithm>

#include "data/MapRecords.h"
#include "economy/buffs/BuffsManager.h"
#include "economy/views/CoinCounters.h"
#include "map/GladeViews.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMap.h"
#include "map/harvest/GUIHarvestButton.h"
#include "map/harvest/HarvestAnimations.h"
#include "map/harvest/HarvestBuffPresenters.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {
namespace {

using Platform::SceneObject;

// The HUD keeps what it was given across visits: the button and the containers are made once.
template <class T>
T* FindUnder(SceneObject& root) {
  for (T* c : root.GetComponentsInChildren<T>(true))
    if (c) return c;
  return nullptr;
}

// Reuses a child that has both this name and the component, so a second visit adds no duplicate.
// Both anchors are one point, a fraction of the HUD's size: {0.2, 0.3} lies a fifth of the way
// across.
HarvestExtraFlyingRewardsContainer* MakeContainer(SceneObject& hud, const char* name, Platform::Vector2 anchor) {
  for (const auto& child : hud.children())
    if (child && child->name() == name)
      if (auto* c = child->GetComponent<HarvestExtraFlyingRewardsContainer>()) return c;
  auto object = SceneObject::Create(name, &hud);
  auto* rect = object->AddComponent<Platform::RectTransform>();
  rect->SetAnchors(anchor, anchor);
  rect->SetSizeDelta({10, 10});
  return object->AddComponent<HarvestExtraFlyingRewardsContainer>();
}

// A glade with three rows of steps leaves less ground under them: its crops, trees or barn keep to
// the ground between the lowest row and the progress plate, drawn smaller when they need to, never
// over a step's number.
void KeepUnderTheSteps(const Glade& glade, SceneObject& sector) {
  // Two frames meet here: the children are measured from the sector's centre, the ground from the
  // glade's centre. Without both rects nothing can be compared and the sector stays where it was
  // created.
  auto* rect = sector.GetComponent<Platform::RectTransform>();
  const auto* gladeRect = glade.gameObject().GetComponent<Platform::RectTransform>();
  if (!rect || !gladeRect) return;
  float low = 0, high = 0;
  bool any = false;
  for (const auto& child : sector.children())
    if (const auto* r = child ? child->GetComponent<Platform::RectTransform>() : nullptr) {
      // A crop still small now grows to its ripe size in place: it is given that room already.
      constexpr float kRipeHalf = 23;
      // Only direct children count, so blossoms and fruit hanging on a tree are left out. Three
      // crop rows at y 80, 10 and -60 with a half of 23 give high 103 and low -83.
      const float y = r->anchoredPosition().y, half = std::max(r->size().y * 0.5f, kRipeHalf);
      low = any ? std::min(low, y - half) : y - half;
      high = any ? std::max(high, y + half) : y + half;
      any = true;
    }
  if (!any || high <= low) return;
  constexpr float kGap = 12;
  const Platform::Vector2 ground = glade.GroundUnderTheSteps();
  const float floor = ground.x + kGap, ceiling = ground.y - kGap;
  // The sector hangs from the glade's foot: its centre in the glade's units from the glade's centre.
  const float foot = -gladeRect->size().y * 0.5f;
  const float centre = foot + rect->anchoredPosition().y;
  if (centre + high <= ceiling && centre + low >= floor) return;
  // At least 1, so the scale stays above zero even when the two gaps use up the ground.
  const float room = std::max(ceiling - floor, 1.0f);
  // The scale only shrinks. Low -83 and high 103 make a height of 186; a room of 93 gives scale
  // 0.5, and a ceiling of -80 then puts the centre at -80 - 51.5 = -131.5, with the top edge
  // touching the ceiling.
  const float scale = std::min(1.0f, room / (high - low));
  const float placed = ceiling - scale * high;
  rect->SetAnchoredPosition({rect->anchoredPosition().x, placed - foot});
  sector.transform().SetLocalScale({scale, scale, 1});
}

}  // namespace

// crops_ is filled from the member services_, since the parameter has been moved from by then;
// services_ must stay declared ahead of crops_.
HarvestMapFeature::HarvestMapFeature(RadevoLevelMapScreen& screen, Services services)
    : services_(std::move(services)),
      coveredByDialog_(screen.CoveredByDialog()),
      crops_(services_.crops ? services_.crops : std::make_shared<CropsAssetFactory>()) {
  ActionManager* queue = UiServices::mainActionManager.get();
  RadevoLevelMapHUD* hud = screen.hud();
  hud_ = Platform::SceneObject::HandleOf(hud);
  Platform::Handle<RadevoLevelMap> map = Platform::SceneObject::HandleOf(screen.map());
  AccountantManager* ledger = services_.ledger ? services_.ledger() : nullptr;
  if (hud) {
    SceneObject& root = hud->gameObject();
    GUIRadevoHarvestButton* button = FindUnder<GUIRadevoHarvestButton>(root);
    if (!button) button = GUIRadevoHarvestButton::Create(root);
    button_ = SceneObject::HandleOf(button);
    left_ = SceneObject::HandleOf(MakeContainer(root, "LeftHarvestExtraContainer", {0.2f, 0.3f}));
    right_ = SceneObject::HandleOf(MakeContainer(root, "RightHarvestExtraContainer", {0.85f, 0.3f}));
    Platform::Handle<SceneObject> target;
    // The flights aim at the counter's icon, or at the counter itself when it has none.
    if (GUICoinsCounterManager* counter = hud->coinsCounter.get())
      target = counter->icon_.get() ? counter->icon_ : counter->gameObject().handle();
    if (auto* l = left_.get()) l->Inject(target, crops_);
    if (auto* r = right_.get()) r->Inject(target, crops_);
  }
  Platform::Handle<GUICoinsCounterManager> counter = hud ? hud->coinsCounter : Platform::Handle<GUICoinsCounterManager>{};
  // The crops on every glade, grown as far as they were last shown.
  host_ = HostOf(&screen);
  if (RadevoLevelMap* m = map.get())
    for (const auto& handle : m->Glades) {
      Glade* glade = handle.get();
      if (!glade || !glade->record()) continue;
      const auto& record = glade->record();
      // A record without Data uses its own Id as the crop id. When that crop has no look, the
      // colour falls back to red and the shape to an ellipse.
      const int32_t crop = record->Data ? record->Data->HarvestId() : record->Id;
      const auto look = crops_->GetParticle(crop);
      const Platform::Color color = look ? look->color : Platform::Color{0.9f, 0.3f, 0.2f, 1};
      // Crops, fruit trees and a barn take turns from glade to glade; an animal grazes on each.
      BaseHarvestSector* sector = nullptr;
      // The remainder of the Id picks the kind: Id 4 gives plants, 5 gives trees, 6 gives a barn.
      if (record->Id % 3 == 2)
        sector = HarvestTrees::Create(glade->gameObject(), 2, 3, color);
      else if (record->Id % 3 == 0) {
        auto* building =
            HarvestBuilding::Create(glade->gameObject(), "barn", 3, services_.sendAnalytics, services_.lastPlayedLevel);
        // Set ahead of OnStart, which starts the routine that hands the shown part to this
        // overlay.
        if (GladeStateContainer* states = glade->StateContainer()) building->desaturateOverlay_ = states->desaturate_;
        sector = building;
      } else
        sector = HarvestPlants::Create(glade->gameObject(), 3, 5, color, look ? look->shape : Platform::SpriteShape::Ellipse);
      // SetData comes first, because PercentOfDoneOfGlade reads the record and gives 0 without
      // one.
      sector->SetData(record);
      sector->OnStart(sector->PercentOfDoneOfGlade());
      KeepUnderTheSteps(*glade, sector->gameObject());
      sectors_.emplace_back(record->Id, SceneObject::HandleOf(sector));
      IdleToActiveAnim* animal = IdleToActiveAnim::Create(glade->gameObject(), {-220, 110}, services_.sendAnalytics);
      // Captures a handle and a copy of the dialog test instead of this; a glade that has gone
      // counts as out of view.
      animal->inView = [g = SceneObject::HandleOf(glade), covered = coveredByDialog_] {
        const Glade* shown = g.get();
        return shown && shown->IsVisible() && !covered();
      };
      animals_.emplace_back(record->Id, SceneObject::HandleOf(animal));
    }
  HarvestCollectAnimation::Parts parts;
  // The counterpart of beforeBooking below: coins held back from the counter at booking are let go
  // here.
  parts.releaseCoins = [counter] {
    if (GUICoinsCounterManager* c = counter.get()) c->ReleaseHeld();
  };
  parts.map = map;
  parts.left = left_;
  parts.right = right_;
  parts.ledger = ledger;
  auto levelMaps = services_.levelMaps;
  parts.completedGladeIds = [levelMaps] {
    std::vector<int32_t> ids;
    if (!levelMaps) return ids;
    for (const auto& m : levelMaps())
      if (m)
        for (const auto& g : m->Glades)
          if (g && g->IsComplete()) ids.push_back(g->Id);
    return ids;
  };
  animationManager_ = std::make_unique<HarvestAnimationManager>(
      nullptr, std::make_shared<HarvestAnimationFactory>(HostOf(&screen), std::move(parts)));
  if (queue) animationManager_->Init(*queue);
  animationManager_->Start();

  // Copies out of services_ rather than moving, because IsHarvestReady goes on using harvest and
  // now.
  RadevoHarvestManager::Services m;
  m.harvest = services_.harvest ? services_.harvest() : nullptr;
  m.actionManager = queue;
  m.now = services_.now;
  m.baseCoins = services_.baseCoins;
  m.buffMultiplier = services_.buffMultiplier;
  m.ledger = ledger;
  m.sendAnalytics = services_.sendAnalytics;
  m.notifications = services_.notifications ? services_.notifications() : nullptr;
  m.levelMaps = services_.levelMaps;
  m.completedGlade = screen.completedGladeNow();
  m.adMediator = std::make_shared<DoubleHarvestForAdMediator>(services_.adNetwork);
  m.routineHost = HostOf(&screen);
  m.finalRewards = services_.finalRewards;
  m.currentMapId = services_.currentMapId;
  m.saveProgressOnCloud = services_.saveProgressOnCloud;
  m.beforeBooking = [counter](int32_t coins) {
    if (GUICoinsCounterManager* c = counter.get()) c->HoldBack(coins);
  };
  manager_ = std::make_unique<RadevoHarvestManager>(std::move(m));

  // Wired after manager_ exists, since the button takes its raw pointer; Destroy goes the other
  // way round and releases the button before the manager.
  if (GUIRadevoHarvestButton* button = button_.get()) {
    Platform::Handle<RadevoLevelMapHUD> hudHandle = Platform::SceneObject::HandleOf(hud);
    button->Locked = [hudHandle] {
      const RadevoLevelMapHUD* h = hudHandle.get();
      return h && h->ButtonsLocked();
    };
    button->InjectInto(manager_.get(), crops_, services_.now);
    if (BuffsManager* buffs = services_.buffs ? services_.buffs() : nullptr) {
      button->ShowBuff(buffs);
      // The running buff's dialog, then its sticker's appearance.
      buffPresenters_.push_back(std::make_shared<HarvestBuffDialogPresenter>(buffs));
      buffPresenters_.push_back(std::make_shared<HarvestBuffStickerPresenter>(buffs, button->buffSticker));
    }
  }
}

// Hands out shared copies in the order they were added, dialog before sticker; the feature keeps
// its own, so Destroy can still detach them. Empty when the button or the buffs manager was absent
// at construction.
std::vector<std::shared_ptr<IStartViewPresenter>> HarvestMapFeature::Presenters() {
  return {buffPresenters_.begin(), buffPresenters_.end()};
}

HarvestMapFeature::~HarvestMapFeature() { Destroy(); }

// May be called repeatedly: the manager is refreshed each time, but the growth starts only while
// none is running and none has finished on this visit.
void HarvestMapFeature::ShowHarvestProgress(bool idle, const std::string& progressContext) {
  if (destroyed_) return;
  if (manager_) manager_->ShowHarvestProgress(idle, progressContext);
  if (!growth_.IsRunning() && !growthShown_) growth_ = StartOnHost(host_, ShowGrowth());
}

std::shared_ptr<IBaseDialogMediator> HarvestMapFeature::GetGladeCompletedDialogMediator(
    const std::shared_ptr<UserGladeData>& userGladeData) {
  if (destroyed_ || !manager_) return nullptr;
  return manager_->GetGladeCompletedDialogMediator(userGladeData);
}

BaseHarvestSector* HarvestMapFeature::Sector(int32_t gladeId) const {
  for (const auto& [id, handle] : sectors_)
    if (id == gladeId) return handle.get();
  return nullptr;
}

IdleToActiveAnim* HarvestMapFeature::AnimalOf(int32_t gladeId) const {
  for (const auto& [id, handle] : animals_)
    if (id == gladeId) return handle.get();
  return nullptr;
}

Platform::Routine HarvestMapFeature::ShowGrowth() {
  // After the stars have landed: each glade's crops grow up to its stars, one glade after another.
  co_await Platform::Seconds{1.0f};
  // Handles are resolved one turn at a time, since a sector can go while an earlier one is
  // growing. growthShown_ is set after the last, so a growth stopped halfway does not count as
  // shown.
  for (const auto& [id, handle] : sectors_) {
    BaseHarvestSector* sector = handle.get();
    if (!sector) continue;
    auto grow = sector->ShowAppearAnimation(sector->PercentOfDoneOfGlade());
    co_await grow;
  }
  growthShown_ = true;
}

Platform::Button* HarvestMapFeature::HarvestButton() const {
  GUIRadevoHarvestButton* b = button_.get();
  return b && b->gameObject().activeInHierarchy() ? b->button.get() : nullptr;
}

bool HarvestMapFeature::IsHarvestReady() const {
  const auto harvest = services_.harvest ? services_.harvest() : nullptr;
  return harvest && harvest->IsEnabled() &&
         harvest->StateAt(services_.now ? services_.now() : 0) == HARVEST_PROGRESS::GROW_COMPLETE;
}

// Runs from the destructor too, so the flag turns a second call into nothing.
void HarvestMapFeature::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  for (const auto& p : buffPresenters_) p->Destroy();
  // The flights stop with the queue; what a collection booked stays booked.
  growth_.Stop();
  if (animationManager_) animationManager_->Destroy();
  // The flights that would have released the held coins have just been stopped, so the release is
  // made here; the HUD outlives the visit and would otherwise go on holding them.
  if (RadevoLevelMapHUD* hud = hud_.get())
    if (GUICoinsCounterManager* c = hud->coinsCounter.get()) c->ReleaseHeld();
  if (auto* b = button_.get()) b->Destroy();
  if (auto* l = left_.get()) l->Destroy();
  if (auto* r = right_.get()) r->Destroy();
  if (manager_) manager_->Destroy();
}

}  // namespace Tillbrook::Game
