/*
 * Turns the harvest's queued steps into animations and supplies the pictures they fly. The factory
 * picks an animation by the action's type; the growth step refreshes the glades and waits a
 * second, while the collection step splits the completed glades' ids between a left and a right
 * container. Each container flies one picture per id it has a picture for, reporting every landing
 * and then the end of the flight. The first landing releases the coins to the counter, and the
 * last container to finish completes the step. Pictures come from particles_, a list indexed by id
 * that must be rebuilt whenever the id map behind it changes.
 */
#include "map/harvest/HarvestAnimations.h"

#include <algorithm>

#include "economy/AccountantManager.h"
#include "map/RadevoLevelMap.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/views/DummyAnimation.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kHarvestAnimationsArea = "HarvestAnimationFactory:";
// Picture k starts k * 0.12 s after the first and flies for 0.9 s, so a flight of five pictures
// ends after 0.48 + 0.9 = 1.38 s.
constexpr float kFlightSeconds = 0.9f;
constexpr float kFlightInterval = 0.12f;

}  // namespace

// ---- crop pictures ----

namespace {

// Names are matched exactly, case included; an unknown or empty name falls back to the ellipse.
Platform::SpriteShape ShapeOf(const std::string& name) {
  static const std::pair<const char*, Platform::SpriteShape> kShapes[] = {
      {"Rectangle", Platform::SpriteShape::Rectangle},   {"RoundedRectangle", Platform::SpriteShape::RoundedRectangle},
      {"Ellipse", Platform::SpriteShape::Ellipse},       {"Diamond", Platform::SpriteShape::Diamond},
      {"TriangleUp", Platform::SpriteShape::TriangleUp}, {"TriangleDown", Platform::SpriteShape::TriangleDown},
  };
  for (const auto& [n, shape] : kShapes)
    if (name == n) return shape;
  return Platform::SpriteShape::Ellipse;
}

// "#RRGGBB"; anything else is white.
Platform::Color ColorOf(const std::string& text) {
  // The length check keeps the index below in range: the last character read is 1 + 2 * 2 + 1 = 6.
  if (text.size() != 7 || text[0] != '#') return {1, 1, 1, 1};
  float c[3];
  for (int i = 0; i < 3; ++i) {
    unsigned value = 0;
    for (int k = 0; k < 2; ++k) {
      const char ch = text[static_cast<size_t>(1 + 2 * i + k)];
      unsigned digit;
      if (ch >= '0' && ch <= '9')
        digit = static_cast<unsigned>(ch - '0');
      else if (ch >= 'a' && ch <= 'f')
        digit = static_cast<unsigned>(ch - 'a' + 10);
      else if (ch >= 'A' && ch <= 'F')
        digit = static_cast<unsigned>(ch - 'A' + 10);
      else
        return {1, 1, 1, 1};
      // Two hex digits make one channel: "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.5.
      value = value * 16 + digit;
    }
    c[i] = static_cast<float>(value) / 255.0f;
  }
  return {c[0], c[1], c[2], 1};
}

// A size of zero or less in the configuration becomes 54, the same default Particle has.
CropsAssetFactory::Particle ParticleOf(const CropLook& look) {
  return {ColorOf(look.color), look.size > 0 ? look.size : 54, ShapeOf(look.shape)};
}

}  // namespace

// With a count of zero or less every list stays empty, and GetParticle answers none until a
// configuration is added.
CropsAssetFactory::CropsAssetFactory(int32_t crops) {
  if (crops <= 0) return;
  textures_[0] = {{0.98f, 0.78f, 0.18f, 1}, 64};  // the coin
  static const Platform::Color kCrops[] = {
      {0.90f, 0.30f, 0.20f, 1}, {0.95f, 0.60f, 0.15f, 1}, {0.55f, 0.80f, 0.25f, 1}, {0.60f, 0.35f, 0.75f, 1},
      {0.95f, 0.85f, 0.35f, 1}, {0.35f, 0.65f, 0.30f, 1}, {0.85f, 0.45f, 0.55f, 1}, {0.55f, 0.40f, 0.25f, 1},
  };
  static const Platform::SpriteShape kShapes[] = {Platform::SpriteShape::Ellipse, Platform::SpriteShape::TriangleDown,
                                                  Platform::SpriteShape::Diamond, Platform::SpriteShape::RoundedRectangle};
  // Crops take ids from 1, as 0 is the coin. Adding i / 8 shifts the shape on each new round of
  // the eight colours: i = 0 is colour 0 with shape 0, i = 8 is colour 0 again but with shape (1 +
  // 8) % 4 = 1. A pair first repeats at i = 32.
  for (int32_t i = 0; i < crops; ++i)
    textures_[i + 1] = {kCrops[i % std::size(kCrops)], 54, kShapes[(i / std::size(kCrops) + i) % std::size(kShapes)]};
  for (const auto& [id, p] : textures_) particles_.push_back(p);
}

// An id already present is overwritten. Icons can be looked up at once, but textures reach
// GetParticle only when PrepareAtlass rebuilds particles_.
void CropsAssetFactory::AddConfig(const CropsAssetsConfig& config) {
  for (const auto& [id, look] : config.HarvestParticleTextureIdMap) textures_[id] = ParticleOf(look);
  for (const auto& [id, look] : config.ProgressBarSpriteMap) icons_[id] = ParticleOf(look);
}

void CropsAssetFactory::AddAsset(const std::string& key,
                                 const Corvanta::Core::ResourceManagement::AssetLink<CropsAssetsConfig>& link) {
  MapFactory::AddAsset(key, link);
  PrepareAtlass();
}

// textures_ and icons_ are not cleared here, so entries from earlier calls stay unless a
// configuration replaces them. Only particles_ is built anew.
void CropsAssetFactory::PrepareAtlass() {
  for (const std::string& name : Names())
    if (auto config = Get(name)) AddConfig(*config);
  // The list is indexed by id: the configurations list ids 0, 1, 2 and so on; a gap ends it, so
  // that no id is shown with another id's picture.
  particles_.clear();
  // The map runs in ascending id order, so the list's size is the next id expected. Ids 0, 1 and 3
  // leave two entries, and GetParticle(3) then answers none. A negative id would sort first and
  // leave the list empty.
  for (const auto& [id, p] : textures_) {
    if (id != static_cast<int32_t>(particles_.size())) break;
    particles_.push_back(p);
  }
}

std::optional<CropsAssetFactory::Particle> CropsAssetFactory::GetParticle(int32_t id) const {
  if (id < 0 || static_cast<size_t>(id) >= particles_.size()) return std::nullopt;
  return particles_[static_cast<size_t>(id)];
}

// Icons are looked up in the map itself, so gaps between glade ids do no harm here, unlike in
// GetParticle.
std::optional<CropsAssetFactory::Particle> CropsAssetFactory::GetProgressBarSprite(int32_t id) const {
  const auto it = icons_.find(id);
  if (it == icons_.end()) return std::nullopt;
  return it->second;
}

// ---- flying containers ----

void HarvestFlyingRewardsContainer::Inject(Platform::Handle<Platform::SceneObject> target,
                                           std::shared_ptr<const CropsAssetFactory> crops) {
  target_ = std::move(target);
  crops_ = std::move(crops);
}

// Flights started before an earlier one has ended share flying_, so OnAnimationCompleted then
// comes once, after the last picture of them all.
void HarvestFlyingRewardsContainer::Fly(const std::vector<CropsAssetFactory::Particle>& pictures) {
  Platform::SceneObject* target = target_.get();
  const Platform::Vector3 from = gameObject().transform().position();
  // Without a target the pictures stay at the start point, but their tweens still run and the
  // flight still completes.
  const Platform::Vector3 to = target ? target->transform().position() : from;
  int k = 0;
  for (const auto& picture : pictures) {
    auto object = Platform::SceneObject::Create("FlyingHarvest", &gameObject());
    auto* rect = object->AddComponent<Platform::RectTransform>();
    rect->SetSizeDelta({picture.size, picture.size});
    auto* image = object->AddComponent<Platform::Image>();
    image->SetShape(picture.shape);
    image->SetColor(picture.color);
    image->SetOutline(3, {0.3f, 0.2f, 0.1f, 1});
    image->SetRaycastTarget(false);
    object->transform().SetPosition(from);
    pictures_.push_back(object->handle());
    ++flying_;
    // The callback holds handles rather than pointers, because the container or the picture may be
    // gone when the tween ends.
    Platform::Handle<HarvestFlyingRewardsContainer> self = Platform::SceneObject::HandleOf(this);
    Platform::Handle<Platform::SceneObject> handle = object->handle();
    Platform::Tweens::Move(*object, to, kFlightSeconds)
        .SetDelay(kFlightInterval * static_cast<float>(k++))
        .SetEase(Platform::Ease::InOutQuad)
        .SetTarget(handle)
        .OnComplete([self, handle] {
          if (Platform::SceneObject* o = handle.get()) Platform::SceneObject::Destroy(o);
          HarvestFlyingRewardsContainer* c = self.get();
          // Hide sets the count to zero; a landing reported after that must neither raise the
          // events nor push the count below zero.
          if (!c || c->flying_ <= 0) return;
          // Triggers run before the count drops, so a listener hears of the last landing before it
          // hears that the flight is over.
          c->triggers_.Invoke();
          if (--c->flying_ == 0) c->OnAnimationCompleted.Invoke();
        });
  }
}

// Ends a flight early. Hide itself does not raise OnAnimationCompleted, so whoever waits for the
// flight must finish without it.
void HarvestFlyingRewardsContainer::Hide() {
  for (const auto& handle : pictures_)
    if (Platform::SceneObject* o = handle.get()) {
      Platform::TweenSettings::KillTweensOf(*o);
      Platform::SceneObject::Destroy(o);
    }
  pictures_.clear();
  flying_ = 0;
}

// The bound is exclusive. Sprites is cleared first, so a missing asset factory or no matching id
// leaves nothing to fly; ids without a picture are skipped.
void HarvestExtraFlyingRewardsContainer::SetLeftExtraHarvest(const std::vector<int32_t>& gladeIds, int32_t gladeIdLessThan) {
  Sprites.clear();
  if (!crops_) return;
  for (int32_t id : gladeIds)
    if (id < gladeIdLessThan)
      if (auto p = crops_->GetParticle(id)) Sprites.push_back(*p);
}

void HarvestExtraFlyingRewardsContainer::SetRightExtraHarvest(const std::vector<int32_t>& gladeIds, int32_t gladeIdMoreThan) {
  Sprites.clear();
  if (!crops_) return;
  for (int32_t id : gladeIds)
    if (id > gladeIdMoreThan)
      if (auto p = crops_->GetParticle(id)) Sprites.push_back(*p);
}

// False tells the caller not to wait for OnAnimationCompleted, which will not come without a
// flight.
bool HarvestExtraFlyingRewardsContainer::ShowRewards() {
  if (Sprites.empty()) return false;
  Fly(Sprites);
  return true;
}

// ---- the growth step ----

HarvestProgressAnimation::HarvestProgressAnimation(HarvestProgressAnimationData data, Platform::Handle<RadevoLevelMap> map,
                                                   RoutineHostHandle host)
    : data_(std::move(data)), map_(std::move(map)), host_(std::move(host)) {}

void HarvestProgressAnimation::OnInitialStart() {
  // An idle step finishes at once and does not call OnCompleteCallback. Idle is the default, so an
  // action without data takes this path.
  if (data_.Idle) {
    OnCompleted();
    return;
  }
  routine_ = StartOnHost(host_, Run());
  // Without a host nothing can wait: the step passes rather than hold the queue.
  if (!routine_.IsRunning() && !Completed()) {
    if (data_.OnCompleteCallback) data_.OnCompleteCallback();
    OnCompleted();
  }
}

Platform::Routine HarvestProgressAnimation::Run() {
  // Keeps the animation alive while the coroutine is suspended, so its members are still valid
  // after the wait.
  const auto self = weak_from_this().lock();
  if (RadevoLevelMap* map = map_.get()) map->UpdateGladesVisibility();
  co_await Platform::Seconds{1.0f};
  // A step destroyed during the wait calls no callback and does not complete.
  if (IsDestroyed()) co_return;
  if (data_.OnCompleteCallback) data_.OnCompleteCallback();
  OnCompleted();
}

void HarvestProgressAnimation::DoDestroy() {
  routine_.Stop();
  host_.reset();
  BaseAnimation::DoDestroy();
}

// ---- the collection step ----

HarvestCollectAnimation::HarvestCollectAnimation(HarvestCollectAnimationData data, Parts parts)
    : data_(std::move(data)), parts_(std::move(parts)) {}

// Order matters here: glade visibility is refreshed before it is read, and the ids are shared out
// before either container starts.
void HarvestCollectAnimation::OnInitialStart() {
  // The highest glade in view: the crops up to it fly from the left, the later ones from the right.
  int32_t highest = 0;
  if (RadevoLevelMap* map = parts_.map.get()) {
    map->UpdateGladesVisibility();
    for (const auto& h : map->Glades)
      if (const Glade* g = h.get(); g && g->IsVisible()) highest = std::max(highest, g->record() ? g->record()->Id : g->Id());
    if (map->buttonNext.get()) map->buttonNext.get()->SetInteractable(false);
  }
  // With no visible glade the split falls at glade 1.
  if (highest == 0) highest = 1;
  std::vector<int32_t> ids = parts_.completedGladeIds ? parts_.completedGladeIds() : std::vector<int32_t>{};
  // With no completed glade the coin, id 0, flies alone; being below any split, it goes to the
  // left container.
  if (ids.empty()) ids.push_back(0);
  auto* left = parts_.left.get();
  auto* right = parts_.right.get();
  // The two bounds meet without overlap. With highest = 5 and ids 2, 5 and 7, the left takes those
  // below 6 (2 and 5) and the right those above 5 (7).
  if (left) left->SetLeftExtraHarvest(ids, highest + 1);
  if (right) right->SetRightExtraHarvest(ids, highest);
  // The containers' events hold only a weak pointer, so a pending flight does not keep the
  // animation alive.
  std::weak_ptr<BaseAnimation> weak = weak_from_this();
  auto done = [weak] {
    if (auto a = std::static_pointer_cast<HarvestCollectAnimation>(weak.lock())) a->OnContainerDone();
  };
  auto trigger = [weak] {
    if (auto a = std::static_pointer_cast<HarvestCollectAnimation>(weak.lock())) a->AnimateCoinCounter();
  };
  // Only a container that really started is counted and hooked. Subscribing after the start is
  // early enough, since the first picture needs 0.9 s to land.
  if (left && left->ShowRewards()) {
    ++playing_;
    leftDone_ = left->OnAnimationCompleted.Add(done);
    leftTrigger_ = left->AddTriggerCallback(trigger);
  }
  if (right && right->ShowRewards()) {
    ++playing_;
    rightDone_ = right->OnAnimationCompleted.Add(done);
    rightTrigger_ = right->AddTriggerCallback(trigger);
  }
  if (playing_ == 0) {
    // Nothing to fly: the coins arrive at once and the step is over.
    AnimateCoinCounter();
    // With playing_ at zero this call skips the decrement and goes straight on to completion.
    OnContainerDone();
  }
}

void HarvestCollectAnimation::AnimateCoinCounter() {
  // Every landing in both containers calls this, and so does the end of the step; only the first
  // call has an effect.
  if (counterUpdated_) return;
  counterUpdated_ = true;
  // The held coins are released before the view is updated, so that the update can show them.
  if (parts_.releaseCoins) parts_.releaseCoins();
  if (parts_.ledger) parts_.ledger->UpdateCoinsView(nullptr);
}

void HarvestCollectAnimation::OnContainerDone() {
  if (playing_ > 0) --playing_;
  // With two containers the first to finish takes playing_ from 2 to 1 and returns; the second
  // takes it to 0 and completes the step.
  if (playing_ > 0 || Completed()) return;
  AnimateCoinCounter();
  Unhook();
  if (data_.OnCompleteCallback) data_.OnCompleteCallback();
  OnCompleted();
}

// An id of 0 means not subscribed. Clearing the ids lets DoDestroy call this again after a normal
// finish without effect.
void HarvestCollectAnimation::Unhook() {
  if (auto* left = parts_.left.get()) {
    if (leftDone_) left->OnAnimationCompleted.Remove(leftDone_);
    if (leftTrigger_) left->RemoveTriggerCallback(leftTrigger_);
  }
  if (auto* right = parts_.right.get()) {
    if (rightDone_) right->OnAnimationCompleted.Remove(rightDone_);
    if (rightTrigger_) right->RemoveTriggerCallback(rightTrigger_);
  }
  leftDone_ = rightDone_ = leftTrigger_ = rightTrigger_ = 0;
}

void HarvestCollectAnimation::DoDestroy() {
  // Handlers go first, so that clearing the containers below cannot call back into an animation
  // being destroyed.
  Unhook();
  // Cut short: the coins are booked, so the counter shows them now.
  if (!counterUpdated_ && parts_.releaseCoins) parts_.releaseCoins();
  // Destroy on a container only removes its pictures; the container itself stays usable for the
  // next collection.
  if (auto* left = parts_.left.get()) left->Destroy();
  if (auto* right = parts_.right.get()) right->Destroy();
  if (RadevoLevelMap* map = parts_.map.get()) {
    // Lifts the block that OnInitialStart put on the next button.
    if (map->buttonNext.get()) map->buttonNext.get()->SetInteractable(true);
    if (map->buttonPrevious.get()) map->buttonPrevious.get()->SetInteractable(true);
  }
  BaseAnimation::DoDestroy();
}

// ---- the factory ----

HarvestAnimationFactory::HarvestAnimationFactory(RoutineHostHandle host, HarvestCollectAnimation::Parts parts)
    : host_(std::move(host)), parts_(std::move(parts)) {}

// Every path returns an animation, never null. A null action, one of another class or one with an
// empty type gets a DummyAnimation without a warning.
AnimationPtr HarvestAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  if (!action || !dynamic_cast<const HarvestAction*>(action.get()) || action->type.empty())
    return std::make_shared<DummyAnimation>();
  const std::string& type = action->type;
  if (type == HarvestAction::SHOW_HARVEST_PROGRESS) {
    // Data that is absent is replaced by a default value, here an idle step that passes at once.
    const auto* data = action->DataAs<HarvestProgressAnimationData>();
    return std::make_shared<HarvestProgressAnimation>(data ? *data : HarvestProgressAnimationData{}, parts_.map, host_);
  }
  if (type == HarvestAction::SHOW_COLLECT_HARVEST) {
    const auto* data = action->DataAs<HarvestCollectAnimationData>();
    return std::make_shared<HarvestCollectAnimation>(data ? *data : HarvestCollectAnimationData{}, parts_);
  }
  if (type == HarvestAction::TIME_INTERVAL_CALLBACK) {
    const auto* data = action->DataAs<TimeIntervalCallbackAnimation::Data>();
    return std::make_shared<TimeIntervalCallbackAnimation>(data ? *data : TimeIntervalCallbackAnimation::Data{}, host_);
  }
  Platform::Log::Warning(kHarvestAnimationsArea, std::string("HarvestAnimationFactory :: no action found for type : ") + type);
  return std::make_shared<DummyAnimation>();
}

}  // namespace Tillbrook::Game
