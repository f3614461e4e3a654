/*
 * Draws the squirrel's progress bar in a level and the pulsing light on a button.
 * SquirrelGameProgressView::Create builds the plate, the basket and one ProgressPhaseView per
 * phase; after that ShowPoints drives everything by comparing the new points with the steps
 * already lit. A completed phase sends copies of its reward picture flying into the
 * BasketContainer, and steps taken back make those copies shrink away. The basket keeps no list of
 * its items: it recognises them by child names, so the names given to copies are part of the
 * logic. Animations run as routines that hold handles, since their objects may go while they wait.
 */
#include "events/squirrel/SquirrelInLevelViews.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/KeepUnit.h"
#include "platform/codec/Rounding.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "round/mechanics/MechanicShapes.h"

namespace Tillbrook::Game {

namespace {
using Platform::Color;
using Platform::SceneObject;
using Platform::SpriteShape;
using Platform::Vector2;
using Platform::Vector3;

// The bar's parts take their sorting orders from this one: the pro rim lies one below it, the
// plate on it, and the basket and phases one above.
constexpr int kOrder = 880;
constexpr Color kSquirrelInLevelViewsPlate{0.30f, 0.19f, 0.09f, 0.88f};
constexpr Color kStepDark{0.52f, 0.40f, 0.28f, 1};
constexpr Color kStepLit{0.96f, 0.68f, 0.20f, 1};
constexpr Color kRewardDark{0.62f, 0.52f, 0.40f, 1};
constexpr Color kRewardLit{0.40f, 0.74f, 0.28f, 1};
constexpr Color kSquirrel{0.78f, 0.40f, 0.16f, 1};
constexpr Color kIdle{0.96f, 0.84f, 0.64f, 1};
constexpr Color kSad{0.55f, 0.62f, 0.85f, 1};
constexpr Color kJoy{1.0f, 0.9f, 0.35f, 1};
constexpr Color kProGold{0.98f, 0.78f, 0.22f, 1};
// Distance between the centres of neighbouring steps, and from a phase's last step to its reward.
constexpr float kStep = 0.62f;
// Added to kStep between a phase's reward and the next phase's first step.
constexpr float kPhaseGap = 0.4f;
}  // namespace

// ---- the phased bar's parts ----

namespace {
constexpr float kSquirrelInLevelViewsFrame = 1.0f / 60.0f;
// Animations count frames at 60 a second, so 0.25 seconds is 15 frames, and a lower frame rate
// stretches them. At least one frame is returned, which keeps the callers' division by it valid
// and lets the end pose be reached.
int FramesOf(float seconds) { return std::max(1, static_cast<int>(std::lround(seconds / kSquirrelInLevelViewsFrame))); }
}  // namespace

// An item name not listed here gets the last colour.
Color SquirrelItemColor(const std::string& item) {
  if (item == "hazelnut") return {0.62f, 0.40f, 0.20f, 1};
  if (item == "mushroom") return {0.86f, 0.24f, 0.18f, 1};
  if (item == "apple") return {0.80f, 0.12f, 0.14f, 1};
  if (item == "pear") return {0.72f, 0.80f, 0.25f, 1};
  return {0.93f, 0.62f, 0.18f, 1};
}

// An unlisted item type falls back to the first row. The bar fills in a single row, so every item
// type there shares its positions and rotations. The result is null only when there are no rows.
const BasketItemProperties* BasketContainer::PropertiesOf(const std::string& itemType) const {
  for (const auto& p : _itemProperties)
    if (p.ItemName == itemType) return &p;
  return _itemProperties.empty() ? nullptr : &_itemProperties.front();
}

// Items are numbered from 1, and a number outside the list takes the last entry: with six orders,
// item 3 gets the third, while items 9 and 0 both get the sixth.
int32_t BasketContainer::GetItemSortingOrderIndexByNumber(int32_t n) const {
  if (_itemOrders.empty()) return 0;
  return n >= 1 && n <= static_cast<int32_t>(_itemOrders.size()) ? _itemOrders[static_cast<size_t>(n - 1)] : _itemOrders.back();
}

// The result is in hundredths of a local unit, so callers scale it by 0.01 before placing
// anything. Numbers past the list share its last position, which piles further items on top.
Vector2 BasketContainer::GetItemPositionByNumber(const std::string& itemType, int32_t n) const {
  const BasketItemProperties* p = PropertiesOf(itemType);
  if (!p || p->ItemPositions.empty()) return {};
  const auto& list = p->ItemPositions;
  return n >= 1 && n <= static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(n - 1)] : list.back();
}

float BasketContainer::GetItemRotationByNumber(const std::string& itemType, int32_t n) const {
  const BasketItemProperties* p = PropertiesOf(itemType);
  if (!p || p->Rotations.empty()) return 0;
  const auto& list = p->Rotations;
  return n >= 1 && n <= static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(n - 1)] : list.back();
}

// Adds the offset to the basket's world position without applying its rotation or scale, so a bump
// in progress does not move the result. For an offset of (-38, -14) and a basket at (2, 1) it
// gives (1.62, 0.86).
Vector3 BasketContainer::GetItemWorldPositionByNumber(const std::string& itemType, int32_t n) const {
  const Vector2 local = GetItemPositionByNumber(itemType, n);
  const Vector3 at = gameObject().transform().position();
  return {local.x / 100.0f + at.x, local.y / 100.0f + at.y, 0};
}

// Puts an item in place without a flight. The name must start with "Item", because ItemsCount and
// DeleteLastFruit find items by that prefix.
void BasketContainer::AddItemToBasket(const std::string& itemName, int32_t itemIndex) {
  const Vector2 local = GetItemPositionByNumber(itemName, itemIndex);
  auto* item = MechanicShapes::AddShape(gameObject(), ("Item " + std::to_string(itemIndex)).c_str(), SpriteShape::Ellipse,
                                        Vector2(0.34f, 0.34f), SquirrelItemColor(itemName),
                                        _baseOrder + 1 + GetItemSortingOrderIndexByNumber(itemIndex),
                                        Vector3(local.x / 100.0f, local.y / 100.0f, 0));
  item->gameObject().transform().SetLocalEulerAngles({0, 0, GetItemRotationByNumber(itemName, itemIndex)});
  ShowAnimation(PROGRESS);
}

void BasketContainer::ShowAnimation(const char* clip) {
  played_.emplace_back(clip);
  // A bump as an item lands, a shake as one is taken back, on the basket's own clock.
  const bool undo = std::string(clip) == UNDO;
  // One routine at a time: two would write the same transform in turn.
  bump_.Stop();
  // The lambda captures nothing and takes its values as parameters. Parameters are copied into the
  // coroutine, whereas captures would stay in the lambda object, which does not outlive this call.
  bump_ = StartRoutine(
      [](Platform::Handle<SceneObject> self, bool shake) -> Platform::Routine {
        const int frames = FramesOf(0.25f);
        for (int f = 1; f <= frames; ++f) {
          const float t = static_cast<float>(f) / static_cast<float>(frames);
          SceneObject* o = self.get();
          if (!o) co_return;
          // Two full swings of up to 8 degrees, ending back at 0.
          if (shake)
            o->transform().SetLocalEulerAngles({0, 0, 8.0f * std::sin(t * 6.2832f * 2)});
          else
            o->transform().SetLocalScale({1 + 0.12f * std::sin(t * 3.1416f), 1 - 0.08f * std::sin(t * 3.1416f), 1});
          co_await Platform::NextFrame{};
        }
        // Both rotation and scale are reset, whichever was animated: a shake stopped midway by a
        // bump leaves its tilt behind, and the bump itself touches only the scale.
        if (SceneObject* o = self.get()) {
          o->transform().SetLocalEulerAngles({0, 0, 0});
          o->transform().SetLocalScale({1, 1, 1});
        }
      }(gameObject().handle(), undo),
      "BasketContainer.Bump");
}

// Counts children by name. A copy still in flight is called "Copy" and one being taken back
// "Leaving", so neither counts, nor does an item already marked for destruction.
int32_t BasketContainer::ItemsCount() const {
  int32_t n = 0;
  for (size_t i = 0; i < gameObject().childCount(); ++i)
    if (const SceneObject* c = gameObject().GetChild(i); c && c->name().rfind("Item", 0) == 0 && !c->IsDestroyPending()) ++n;
  return n;
}

// Searches from the last child backwards and skips items already marked for destruction, so two
// calls in a row remove two items. An empty basket is left as it is.
void BasketContainer::DeleteLastFruit() {
  for (size_t i = gameObject().childCount(); i-- > 0;)
    if (SceneObject* c = gameObject().GetChild(i); c && c->name().rfind("Item", 0) == 0 && !c->IsDestroyPending()) {
      SceneObject::Destroy(c);
      return;
    }
}

// Scales from 1 to about `to` halfway through and back: 1.35 swells the step, 0.7 shrinks it. The
// handle is looked up again on each frame because the step can be destroyed between them.
Platform::Routine ProgressPhaseCostItemView::Pop(float to) {
  auto self = gameObject().handle();
  const int frames = FramesOf(0.2f);
  for (int f = 1; f <= frames; ++f) {
    const float t = static_cast<float>(f) / static_cast<float>(frames);
    if (SceneObject* o = self.get()) o->transform().SetLocalScale(Vector3(1, 1, 1) * (1 + (to - 1) * std::sin(t * 3.1416f)));
    co_await Platform::NextFrame{};
  }
  if (SceneObject* o = self.get()) o->transform().SetLocalScale({1, 1, 1});
}

void ProgressPhaseCostItemView::ShowProgress() {
  _isVisible = true;
  if (auto* s = gameObject().GetComponent<Platform::SpriteRenderer>()) s->SetColor(kStepLit);
  // Stopped first, so that a quick undo and redo do not leave two pops writing the same scale.
  routine_.Stop();
  routine_ = StartRoutine(Pop(1.35f), HIT_REACTION);
}

void ProgressPhaseCostItemView::UndoProgress() {
  // Only a lit step pops; on a dark one the call just sets the dark colour again.
  if (_isVisible) {
    routine_.Stop();
    routine_ = StartRoutine(Pop(0.7f), UNDO);
  }
  _isVisible = false;
  if (auto* s = gameObject().GetComponent<Platform::SpriteRenderer>()) s->SetColor(kStepDark);
}

// Moves the picture within its parent's space, so the target must be in the parent's units. The
// path and the turn are timed differently: at t = 0.5 the eased value is 0.03125, so the picture
// has covered about 3% of the way but half of its turn. At t = 1 both land exactly on the target.
Platform::Routine PhaseRewardView::ShowAnimation(Vector2 targetPosition, float targetRotation, int32_t targetSortingOrderIndex) {
  auto self = gameObject().handle();
  if (auto* s = gameObject().GetComponent<Platform::SpriteRenderer>())
    s->SetSortingOrder(s->sortingOrder() + targetSortingOrderIndex);
  const Vector3 from = gameObject().transform().localPosition();
  const float fromAngle = gameObject().transform().localEulerAngles().z;
  const int frames = FramesOf(0.85f);
  for (int f = 1; f <= frames; ++f) {
    const float t = static_cast<float>(f) / static_cast<float>(frames);
    const float e = t * t * t * t * t;  // quintic ease-in
    SceneObject* o = self.get();
    if (!o) co_return;
    o->transform().SetLocalPosition({from.x + (targetPosition.x - from.x) * e, from.y + (targetPosition.y - from.y) * e, 0});
    o->transform().SetLocalEulerAngles({0, 0, fromAngle + (targetRotation - fromAngle) * t});
    co_await Platform::NextFrame{};
  }
}

// Shrinks the picture to nothing after the delay. The callback comes last because it may destroy
// this very object; nothing after it touches the view. It also runs when the object has gone in
// the meantime.
Platform::Routine PhaseRewardView::ShowUndo(float delay, std::function<void()> callback) {
  auto self = gameObject().handle();
  if (delay > 0) co_await Platform::Seconds{delay};
  const int frames = FramesOf(0.25f);
  for (int f = 1; f <= frames; ++f) {
    if (SceneObject* o = self.get()) o->transform().SetLocalScale(Vector3(1, 1, 1) * (1 - static_cast<float>(f) / frames));
    co_await Platform::NextFrame{};
  }
  if (callback) callback();
}

void ProgressPhaseRewardItemView::Init(const PhaseData& phaseData, const std::string& itemName, BasketContainer* basketContainer,
                                       float currentMultiplier) {
  _itemName = itemName;
  _basketContainer = SceneObject::HandleOf(basketContainer);
  _currentMultiplier = currentMultiplier;
  // Halves go to the even neighbour: 3 times 1.5 is 4.5 and shows 4, while 5 times 1.5 is 7.5 and
  // shows 8. When the rounding gives no value the label shows 0.
  const auto amount =
      Platform::RoundHalfEvenToInt32(static_cast<double>(phaseData.RewardCount) * static_cast<double>(currentMultiplier));
  if (Platform::TextLabel* l = _amount.get()) l->SetText(std::to_string(amount ? *amount : 0));
}

// Empty while the counter is hidden, so a caller sees what the player sees.
std::string ProgressPhaseRewardItemView::AmountText() const {
  const Platform::TextLabel* l = _amount.get();
  return l && l->gameObject().activeSelf() ? l->text() : std::string();
}

void ProgressPhaseRewardItemView::HideCounter() {
  if (Platform::TextLabel* l = _amount.get()) l->gameObject().SetActive(false);
}

// Flies one copy of the phase's picture into the basket and ends when it has landed. With
// hideOriginal the phase's own picture disappears as this copy sets off. Without a basket or a
// picture it ends at once and the callback does not run.
Platform::Routine ProgressPhaseRewardItemView::ShowAnimation(int32_t, int32_t, std::function<void()> callback,
                                                             bool hideOriginal) {
  BasketContainer* basket = _basketContainer.get();
  SceneObject* picture = _phaseRewardView.get();
  if (!basket || !picture) co_return;
  const int32_t n = basket->ItemsCount() + static_cast<int32_t>(_copies.size()) + 1;
  // The copy starts where the phase's picture is and lands in the basket.
  auto* sprite = picture->GetComponent<Platform::SpriteRenderer>();
  auto* copy = MechanicShapes::AddShape(basket->gameObject(), "Copy", SpriteShape::Diamond, Vector2(0.5f, 0.5f),
                                        SquirrelItemColor(_itemName), (sprite ? sprite->sortingOrder() : kOrder) + 3);
  // The copy is a child of the basket, since its target is in basket units, but it is placed by
  // world position so that it starts over the phase's picture.
  copy->gameObject().transform().SetPosition(picture->transform().position());
  auto* view = copy->gameObject().AddComponent<PhaseRewardView>();
  _copies.push_back(copy->gameObject().handle());
  if (hideOriginal) picture->SetActive(false);
  // After the wait only locals are used, as the copy or this view may have been destroyed during
  // the flight.
  auto copyHandle = copy->gameObject().handle();
  co_await view->ShowAnimation(basket->GetItemPositionByNumber(_itemName, n) * 0.01f,
                               basket->GetItemRotationByNumber(_itemName, n), basket->GetItemSortingOrderIndexByNumber(n));
  // Under this name the landed copy becomes one of the basket's items.
  if (SceneObject* o = copyHandle.get()) o->SetName("Item " + std::to_string(n));
  if (callback) callback();
}

// Brings back the picture and the counter that the payout hid, then sends the copies away one
// after another: three of them start to shrink at 0, 0.15 and 0.3 seconds. Copies already gone are
// skipped and add no delay.
void ProgressPhaseRewardItemView::UndoReward() {
  if (SceneObject* picture = _phaseRewardView.get()) picture->SetActive(true);
  if (Platform::TextLabel* l = _amount.get()) l->gameObject().SetActive(true);
  float delay = 0;
  for (auto& h : _copies) {
    SceneObject* o = h.get();
    auto* view = o ? o->GetComponent<PhaseRewardView>() : nullptr;
    if (!view) continue;
    // Out of the basket's count at once; gone when its shrink ends.
    o->SetName("Leaving");
    // The lambda keeps its own copy of the handle, so clearing _copies below does not affect it.
    routines_.push_back(StartRoutine(view->ShowUndo(delay, [h] {
      if (SceneObject* gone = h.get()) SceneObject::Destroy(gone);
    })));
    delay += 0.15f;
  }
  _copies.clear();
}

void ProgressPhaseRewardItemView::OnDestroy() {
  for (auto& r : routines_) r.Stop();
  routines_.clear();
  // The copies are children of the basket, not of this item, so they would not go with it.
  for (auto& h : _copies)
    if (SceneObject* o = h.get()) SceneObject::Destroy(o);
  _copies.clear();
}

// Lays the phase out from left to right: Coast steps, then the reward one step further. With fromX
// 0.85, step 0.62 and Coast 3, the steps stand at 0.85, 1.47 and 2.09 and the reward at 2.71. The
// counter shows 0 until Init sets the amount.
ProgressPhaseView* ProgressPhaseView::Build(SceneObject& parent, const PhaseData& phaseData, float fromX, float step, int order) {
  auto root = SceneObject::Create("Phase" + std::to_string(phaseData.Number), &parent);
  auto* view = root->AddComponent<ProgressPhaseView>();
  float x = fromX;
  for (int32_t s = 0; s < phaseData.Coast; ++s) {
    auto* cost =
        MechanicShapes::AddShape(*root, "Step", SpriteShape::Ellipse, Vector2(0.46f, 0.46f), kStepDark, order, Vector3(x, 0, 0));
    view->_costItems.push_back(SceneObject::HandleOf(cost->gameObject().AddComponent<ProgressPhaseCostItemView>()));
    x += step;
  }
  auto item = SceneObject::Create("Item", root.get());
  item->transform().SetLocalPosition({x, 0, 0});
  auto* reward = item->AddComponent<ProgressPhaseRewardItemView>();
  auto* picture = MechanicShapes::AddShape(*item, "Reward", SpriteShape::Diamond, Vector2(0.85f, 0.85f), kRewardDark, order);
  reward->_phaseRewardView = picture->gameObject().handle();
  auto label = SceneObject::Create("Amount", item.get());
  reward->_amount =
      SceneObject::HandleOf(MechanicShapes::AddLabel(*label, "0", 0.42f, Vector2(0.8f, 0.5f), {1, 1, 1, 1}, order + 1));
  view->_rewardItem = SceneObject::HandleOf(reward);
  return view;
}

void ProgressPhaseView::Init(const PhaseData& phaseData, BasketContainer* basketContainer, const std::string& itemName,
                             float currentMultiplier) {
  _basketContainer = SceneObject::HandleOf(basketContainer);
  // Shows only the first Coast steps. Data with a smaller Coast than the phase was built with
  // hides the rest; a larger one adds none.
  for (size_t i = 0; i < _costItems.size(); ++i)
    if (ProgressPhaseCostItemView* c = _costItems[i].get()) c->gameObject().SetActive(static_cast<int32_t>(i) < phaseData.Coast);
  if (ProgressPhaseRewardItemView* r = _rewardItem.get()) r->Init(phaseData, itemName, basketContainer, currentMultiplier);
}

// Steps are numbered from 1. A number out of range gives the first step, unlike the basket's
// lookups, which give the last entry; a phase without steps gives null.
ProgressPhaseCostItemView* ProgressPhaseView::GetCostItemByNumber(int32_t n) const {
  if (_costItems.empty()) return nullptr;
  return (n >= 1 && n <= static_cast<int32_t>(_costItems.size()) ? _costItems[static_cast<size_t>(n - 1)] : _costItems.front())
      .get();
}

// Sends rewardAmount copies 0.3 seconds apart. All but the last run as routines of their own,
// while the last is awaited and hides the original, so this ends when the last has landed. For 3
// copies they leave at 0, 0.3 and 0.6 seconds, and the end comes after about 1.45. An amount of 0
// only hides the counter.
Platform::Routine ProgressPhaseView::ShowRewardAnimation(int32_t rewardAmount, int32_t currentPhase, int32_t maxPhases) {
  ProgressPhaseRewardItemView* reward = _rewardItem.get();
  if (!reward) co_return;
  reward->HideCounter();
  auto basket = _basketContainer;
  // Captures the basket's handle rather than this view, so a copy that lands later can still call
  // it.
  const std::function<void()> bump = [basket] {
    if (BasketContainer* b = basket.get()) b->ShowAnimation(BasketContainer::PROGRESS);
  };
  for (int32_t i = 0; i < rewardAmount; ++i) {
    // Looked up again on each turn, since the reward item may have gone during the wait.
    ProgressPhaseRewardItemView* r = _rewardItem.get();
    if (!r) co_return;
    if (i == rewardAmount - 1) {
      co_await r->ShowAnimation(currentPhase, maxPhases, bump, true);
    } else {
      routines_.push_back(StartRoutine(r->ShowAnimation(currentPhase, maxPhases, bump, false)));
      co_await Platform::Seconds{0.3f};
    }
  }
}

void ProgressPhaseView::StartPayout(int32_t rewardAmount, int32_t currentPhase, int32_t maxPhases) {
  // Kept in routines_ so that UndoReward and OnDestroy can stop a payout halfway.
  routines_.push_back(StartRoutine(Payout(rewardAmount, currentPhase, maxPhases), "ProgressPhaseView.Payout"));
}

Platform::Routine ProgressPhaseView::Payout(int32_t rewardAmount, int32_t currentPhase, int32_t maxPhases) {
  // As long as a step's pop, so the copies leave once the step that completed the phase has
  // finished popping.
  co_await Platform::Seconds{0.2f};
  co_await ShowRewardAnimation(rewardAmount, currentPhase, maxPhases);
}

// The payout is stopped before the copies are taken back. Otherwise it could send out more copies,
// and a copy landing later would be renamed from "Leaving" to an item and counted again.
void ProgressPhaseView::UndoReward() {
  for (auto& r : routines_) r.Stop();
  routines_.clear();
  if (ProgressPhaseRewardItemView* r = _rewardItem.get()) r->UndoReward();
  if (BasketContainer* b = _basketContainer.get()) b->ShowAnimation(BasketContainer::UNDO);
}

void ProgressPhaseView::OnDestroy() {
  for (auto& r : routines_) r.Stop();
  routines_.clear();
}

// ---- the bar ----

SquirrelGameProgressView* SquirrelGameProgressView::Create(SceneObject* viewsParent, const std::vector<PhaseData>& phases,
                                                           float multiplier, bool pro, const std::string& itemName) {
  // Gives null without a parent or phases, so the caller must expect no bar. An earlier bar under
  // the same parent is replaced.
  if (!viewsParent || phases.empty()) return nullptr;
  if (SceneObject* old = viewsParent->Find(kName)) SceneObject::Destroy(old);
  auto root = SceneObject::Create(kName, viewsParent);
  auto* view = root->AddComponent<SquirrelGameProgressView>();
  view->pro_ = pro;
  view->_data = phases;
  // Placed once here so that the bar does not wait for the first LateUpdate to reach its place.
  view->KeepAtTheLeftEdge();
  int32_t steps = 0;
  for (const auto& p : phases) steps += std::max(0, p.Coast);
  // Must agree with how y advances in the phase loop below: each phase takes its steps plus kStep
  // and kPhaseGap. For phases of 3 and 5 steps this gives 8 * 0.62 + 2 * 1.02 + 0.3 = 7.3.
  const float length = static_cast<float>(steps) * kStep + static_cast<float>(phases.size()) * (kStep + kPhaseGap) + 0.3f;
  // The pro bar of the top levels: a gold rim round the plate and its mark over the basket.
  if (pro)
    MechanicShapes::AddShape(*root, "ProRim", SpriteShape::RoundedRectangle, Vector2(length + 0.16f, 1.36f), kProGold, kOrder - 1,
                             Vector3(length * 0.5f + 0.2f, 0, 0));
  MechanicShapes::AddShape(*root, "Plate", SpriteShape::RoundedRectangle, Vector2(length, 1.2f), kSquirrelInLevelViewsPlate,
                           kOrder, Vector3(length * 0.5f + 0.2f, 0, 0));
  // The basket with the squirrel's face beside it; the phases' rewards land in it.
  MechanicShapes::AddShape(*root, "BasketBack", SpriteShape::RoundedRectangle, Vector2(1.3f, 0.8f), {0.58f, 0.37f, 0.17f, 1},
                           kOrder + 1, Vector3(0, 0, 0));
  auto basketObject = SceneObject::Create("Basket", root.get());
  auto* basket = basketObject->AddComponent<BasketContainer>();
  basket->_baseOrder = kOrder + 1;
  // Where the rewards land, in hundredths of the bar's units: a bottom row of three, two over them,
  // one on top; more pile on the top one.
  basket->_itemOrders = {0, 1, 2, 3, 4, 5};
  // One row serves all items: six rotations in degrees and six positions, matching the six orders
  // above. Items past the sixth reuse the last of each.
  basket->_itemProperties = {{"", {-12, 8, 15, -6, 10, 0}, {{-38, -14}, {0, -16}, {38, -14}, {-19, 8}, {19, 8}, {0, 26}}}};
  view->_basketContainer = SceneObject::HandleOf(basket);
  // Along the bar from the basket, phase after phase.
  float y = 0.85f;
  for (const auto& phase : phases) {
    ProgressPhaseView* p = ProgressPhaseView::Build(*root, phase, y, kStep, kOrder + 1);
    p->Init(phase, basket, itemName, multiplier);
    // _phases, _rewards and _phaseTotals are filled in step with _data, and ShowPoints relies on
    // one index meaning the same phase in all of them. Build gives every phase a reward item with
    // a picture, so no entry is left out.
    view->_phases.push_back(SceneObject::HandleOf(p));
    for (const auto& c : p->_costItems)
      if (ProgressPhaseCostItemView* cost = c.get())
        view->_steps.push_back(SceneObject::HandleOf(cost->gameObject().GetComponent<Platform::SpriteRenderer>()));
    if (ProgressPhaseRewardItemView* r = p->RewardItem())
      if (SceneObject* picture = r->_phaseRewardView.get())
        view->_rewards.push_back(SceneObject::HandleOf(picture->GetComponent<Platform::SpriteRenderer>()));
    view->_phaseTotals.push_back(phase.TotalCoast);
    // After a phase of 3 steps starting at 0.85, the next one starts at 0.85 + 1.86 + 1.02 = 3.73.
    y += static_cast<float>(std::max(0, phase.Coast)) * kStep + kStep + kPhaseGap;
  }
  // The middle of the whole bar, basket included: where its tip's frame is centred.
  auto middle = SceneObject::Create("Middle", root.get());
  // The basket's back begins at -0.65 and the plate ends at length + 0.2, so the middle is (length
  // - 0.45) / 2: for a length of 7.3 the bar runs from -0.65 to 7.5 and its middle is 3.425.
  middle->transform().SetLocalPosition({(length - 0.45f) * 0.5f, 0, 0});
  auto count = SceneObject::Create("Count", root.get());
  count->transform().SetLocalPosition({0, -0.55f, 0});
  view->_basket =
      SceneObject::HandleOf(MechanicShapes::AddLabel(*count, "0", 0.42f, Vector2(1.2f, 0.5f), {1, 1, 1, 1}, kOrder + 9));
  MechanicShapes::AddShape(*root, "Head", SpriteShape::Ellipse, Vector2(0.5f, 0.46f), kSquirrel, kOrder + 1,
                           Vector3(-0.5f, 0.3f, 0));
  view->_face = SceneObject::HandleOf(MechanicShapes::AddShape(*root, "Face", SpriteShape::Ellipse, Vector2(0.28f, 0.24f), kIdle,
                                                               kOrder + 2, Vector3(-0.5f, 0.26f, 0)));
  if (pro) {
    auto mark = SceneObject::Create("Pro", root.get());
    mark->transform().SetLocalPosition({0, 0.62f, 0});
    MechanicShapes::AddShape(*mark, "Plate", SpriteShape::RoundedRectangle, Vector2(0.8f, 0.34f), kProGold, kOrder + 3);
    MechanicShapes::AddLabel(*mark, "PRO", 0.26f, Vector2(0.8f, 0.34f), {0.3f, 0.18f, 0.05f, 1}, kOrder + 4);
  }
  return view;
}

void SquirrelGameProgressView::KeepAtTheLeftEdge() {
  // Between the streak meter and the table, from the left: the basket, then the steps. The table's
  // camera settles on the level after the round is built, so the bar follows it.
  Platform::Camera* camera = Platform::Camera::main();
  // A viewport point keeps its place on the screen however the camera moves or zooms. Without a
  // main camera a fixed world point is used.
  Vector3 at = camera ? camera->ViewportToWorldPoint(Vector3(0.12f, 0.715f, 0)) : Vector3(-4.5f, 4.5f, 0);
  // The depth that comes with the viewport point is dropped, so the bar stays at z = 0.
  at.z = 0;
  gameObject().transform().SetPosition(at);
}

void SquirrelGameProgressView::LateUpdate() { KeepAtTheLeftEdge(); }

// Animates only the difference from lit_, so a repeated call with the same points replays nothing.
// With phases of 3 and 5 steps, 2 lit and 4 points, step 3 lights and pays the first phase, then
// step 4 lights as the first step of the second. Going back to 2 darkens step 4, then step 3, and
// takes the first phase's reward back.
void SquirrelGameProgressView::ShowPoints(int32_t points, int32_t collected) {
  const int32_t total = static_cast<int32_t>(_steps.size());
  // Points beyond the last step or below 0 light no more than all steps or none.
  const int32_t shown = std::clamp(points, 0, total);
  const auto phaseOfStep = [this](int32_t k) -> std::pair<size_t, int32_t> {
    // The phase holding step k (from 1) and the step's number within it.
    int32_t before = 0;
    // With phases of 3 and 5 steps, k = 4 gives phase index 1 and step 1. A phase without steps is
    // passed over, so it is never the one being completed.
    for (size_t i = 0; i < _data.size(); ++i) {
      if (k <= before + _data[i].Coast) return {i, k - before};
      before += _data[i].Coast;
    }
    return {_data.size(), 0};
  };
  const int32_t n = static_cast<int32_t>(_data.size());
  // New steps light one after another; the one that completes a phase pays it into the basket.
  for (int32_t k = lit_ + 1; k <= shown; ++k) {
    const auto [i, m] = phaseOfStep(k);
    ProgressPhaseView* phase = Phase(i);
    // Checked before _data[i] is read, because phaseOfStep answers with an index past the end when
    // no phase holds the step.
    if (!phase) continue;
    if (ProgressPhaseCostItemView* cost = phase->GetCostItemByNumber(m)) cost->ShowProgress();
    if (m == _data[i].Coast) phase->StartPayout(_data[i].RewardCount, _data[i].Number, n);
  }
  // Steps taken back go dark; a phase they had completed takes its reward back.
  for (int32_t k = lit_; k > shown; --k) {
    const auto [i, m] = phaseOfStep(k);
    ProgressPhaseView* phase = Phase(i);
    if (!phase) continue;
    if (ProgressPhaseCostItemView* cost = phase->GetCostItemByNumber(m)) cost->UndoProgress();
    if (m == _data[i].Coast) phase->UndoReward();
  }
  lit_ = shown;
  // Worked out afresh from the points on every call, unlike the steps, so the colours do not
  // depend on what was shown before.
  for (size_t i = 0; i < _rewards.size(); ++i)
    if (Platform::SpriteRenderer* r = _rewards[i].get()) r->SetColor(points >= _phaseTotals[i] ? kRewardLit : kRewardDark);
  if (Platform::TextLabel* l = _basket.get()) l->SetText(std::to_string(std::max(0, collected)));
}

std::string SquirrelGameProgressView::BasketText() const {
  const Platform::TextLabel* l = _basket.get();
  return l ? l->text() : std::string();
}

// The mood and the face's colour stay until OnVictoryAnimation changes them, so the later of the
// two calls decides what is shown.
void SquirrelGameProgressView::OnInterruptedStreakProgress() {
  mood_ = "Sad";
  if (Platform::SpriteRenderer* f = _face.get()) f->SetColor(kSad);
}

void SquirrelGameProgressView::OnVictoryAnimation() {
  mood_ = "Joy";
  if (Platform::SpriteRenderer* f = _face.get()) f->SetColor(kJoy);
}

// Builds a ring that reaches 16 units past the button on each side, with a transparent fill so
// that only the outline shows. It starts inactive and appears through ChangeState. An earlier
// light on the button is replaced; no button gives null.
SquirrelWcLight* SquirrelWcLight::Create(SceneObject* button) {
  if (!button) return nullptr;
  if (SceneObject* old = button->Find(kName)) SceneObject::Destroy(old);
  auto light = SceneObject::Create(kName, button);
  auto* rect = light->AddComponent<Platform::RectTransform>();
  rect->StretchToParent(-16, -16, -16, -16);
  auto* ring = light->AddComponent<Platform::Image>();
  ring->SetShape(SpriteShape::RoundedRectangle);
  ring->SetCornerRadius(40);
  ring->SetColor({1, 0.85f, 0.3f, 0});
  ring->SetOutline(12, {1, 0.85f, 0.3f, 0.9f});
  // The ring covers the button, so it must let taps through to it.
  ring->SetRaycastTarget(false);
  auto* view = light->AddComponent<SquirrelWcLight>();
  light->SetActive(false);
  return view;
}

void SquirrelWcLight::ChangeState(bool isVisible) {
  // Repeating the current state does nothing, so appearances_ counts real appearances and a
  // running pulse is not restarted.
  if (_isVisible == isVisible) return;
  _isVisible = isVisible;
  if (isVisible) {
    ++appearances_;
    phase_ = 0;
  }
  gameObject().SetActive(isVisible);
}

void SquirrelWcLight::Update() {
  if (!_isVisible) return;
  // Advances per frame, not by elapsed time: a full pulse takes about 79 frames, or 1.3 seconds at
  // 60 frames a second. The outline's alpha swings between 0.15 and 0.95, so it never vanishes
  // completely.
  phase_ += 0.08f;
  if (auto* ring = gameObject().GetComponent<Platform::Image>())
    ring->SetOutline(12, {1, 0.85f, 0.3f, 0.55f + 0.4f * std::sin(phase_)});
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SquirrelInLevelViews)
