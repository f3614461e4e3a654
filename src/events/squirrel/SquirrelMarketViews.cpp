/*
 * Builds and drives what the player sees of the event: the win dialog's badge, the map's badge,
 * the market dialog with its rules, and the flows that open them. The dialog plays the record's
 * pending points as a chain of routines and sends action names to its mediator, which calls the
 * market manager to apply or collect them. Routines and callbacks outlive single frames, so they
 * hold handles or weak pointers and look the object up again after a wait. On the map, the badge
 * container queues a flight of points, a registered step creates its animation, and the landing
 * refreshes the badge. Static registrations connect the badge slot, the flight and the presenters,
 * and the presenters' registration adds the templates.
 */
#include "events/squirrel/SquirrelMarketViews.h"

#include <algorithm>
#include <cmath>

#include "core/ActionKind.h"
#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "data/ProfileSubRecords.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "economy/rewards/views/RewardsView.h"
#include "events/squirrel/SquirrelInLevelViews.h"
#include "events/squirrel/SquirrelMarketManager.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/EventBadgeFlows.h"
#include "map/MapAnimationFactory.h"
#include "map/MapHUD.h"
#include "map/MapSteps.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "services/sound/SoundKey.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/components/KitLooks.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogButtonActionTypes.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
namespace FT = FrameworkTemplates;
using Platform::Color;
using Platform::SceneObject;

constexpr Color kBark{0.45f, 0.27f, 0.13f, 1};
constexpr Color kCrate{0.80f, 0.56f, 0.30f, 1};
constexpr Color kCrateDark{0.58f, 0.37f, 0.17f, 1};
constexpr Color kAcorn{0.93f, 0.62f, 0.18f, 1};
constexpr Color kSquirrelMarketViewsLeaf{0.36f, 0.62f, 0.25f, 1};
constexpr Color kRibbon{0.86f, 0.20f, 0.24f, 1};
// The rewards' tooltip sits between the boxes' tops and the squirrel's bubble.
constexpr float kTooltipY = 214;

std::string Localize(const char* key) { return Tillbrook::Utils::StringUtils::Localize(key); }
// A negative time is shown as zero, so a run already past its end does not print a negative
// countdown.
std::string SquirrelMarketViewsTimeText(int64_t seconds) {
  return Tillbrook::Utils::StringUtils::TitleTimeFormat(Tillbrook::Utils::TimeSpan::FromSeconds(std::max<int64_t>(0, seconds)));
}
// Replaces the first {0} and the first {1}; a placeholder the translation lacks is skipped. A text
// with only {0}, such as the final score, can therefore be given an empty second value.
std::string Fill(std::string text, const std::string& a, const std::string& b) {
  if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, a);
  if (const auto at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, b);
  return text;
}
Platform::Handle<Platform::TextLabel> LabelAt(SceneObject& parent, const char* name, float x, float y, float w, float size,
                                              Color color, bool bold = false) {
  auto o = FT::Ui(&parent, name);
  FT::Place(*o, x, y, w, size * 1.5f);
  auto* label = FT::Label(*o, "", size, color, bold);
  // The label ignores taps, so a caption lying over a button does not take the tap away from it.
  label->SetRaycastTarget(false);
  return SceneObject::HandleOf(label);
}
// The fill of a bar grows from its left edge: its width and its centre follow the share.
void SetFill(const Platform::Handle<SceneObject>& fill, float share, float fullWidth, float height) {
  SceneObject* f = fill.get();
  if (!f) return;
  // The share is limited to 0 to 1. For a bar 96 wide a share of 0.25 gives width 24 and centre
  // -36, which spans -48 to -24 and so starts at the left edge. A fill of half a unit or less is
  // hidden.
  const float w = std::max(0.0f, std::min(1.0f, share)) * fullWidth;
  FT::Place(*f, (w - fullWidth) * 0.5f, 0, w, height);
  f->SetActive(w > 0.5f);
}
}  // namespace

// ---- the win dialog's badge ----

std::shared_ptr<SceneObject> SquirrelMarketLevelEndBadge::Build(SceneObject* parent) {
  auto root = FT::Ui(parent, "SquirrelMarketLevelEndBadge");
  FT::Place(*root, 0, 0, 190, 130);
  Platform::TextLabel* title = nullptr;
  // A tap reports the provider's name (the market opens nothing from the win dialog).
  FT::MakeButton(*root, "SquirrelMarket", 0, 0, 190, 130, kSquirrelMarketViewsLeaf, 24, &title);
  if (title) title->SetText("");
  FT::AddFadeClips(*root, 0.2f, 0.2f);
  auto* badge = root->AddComponent<SquirrelMarketLevelEndBadge>();
  // The basket: a woven bowl the fruit sits in.
  auto basket = FT::Ui(root.get(), "Basket");
  FT::Place(*basket, -30, -14, 110, 56);
  FT::Shape(*basket, kCrate, 24, false)->SetOutline(4, kCrateDark);
  auto fruit = FT::Ui(basket.get(), "Fruit");
  FT::Place(*fruit, 0, 22, 110, 40);
  badge->_basketContainer = fruit->handle();
  Squirrel::Build(*root, 58, 14, 0.38f);
  badge->_counter = LabelAt(*root, "Counter", -30, 40, 110, 30, {1, 1, 1, 1}, true);
  return root;
}

// The item list arrives in a std::any; if it holds another type the basket stays empty and only
// the counter is shown. The counter prints the full number even when fewer fruit are drawn.
void SquirrelMarketLevelEndBadge::Init(const EventBadgeInDialogData& data, int32_t, bool) {
  _eventBadgeInDialogData = data;
  FT::SetText(_counter, std::to_string(data.newMultiplier));
  basket_.clear();
  if (const auto* items = std::any_cast<std::vector<std::string>>(&data.additionalData)) basket_ = *items;
  SceneObject* container = _basketContainer.get();
  if (!container) return;
  // Fruit number 1, 2, 3 and so on, side by side and a row up once the bowl's width is full.
  constexpr int kPerRow = 6;
  // Two rows of six are the limit, so a level with 20 items still draws 12.
  const int shown = std::min<int>(static_cast<int>(basket_.size()), kPerRow * 2);
  // Each row is centred over the bowl.
  for (int i = 0; i < shown; ++i) {
    // With 8 fruit the first row holds 6, from x -45 to 45, and the second holds 2, at -9 and 9.
    // The second row lies 16 higher.
    const int row = i / kPerRow, inRow = std::min(kPerRow, shown - row * kPerRow);
    const float x = 18.0f * (static_cast<float>(i % kPerRow) - 0.5f * static_cast<float>(inRow - 1));
    auto piece = FT::Ui(container, ("Fruit" + std::to_string(i + 1)).c_str());
    FT::Place(*piece, x, -6.0f + 16.0f * static_cast<float>(row), 22, 22);
    FT::Shape(*piece, SquirrelItemColor(basket_[static_cast<size_t>(i)]), 11, false)->SetOutline(2, kBark);
  }
}

void SquirrelMarketLevelEndBadge::AnimateProgress() {
  if (auto* player = gameObject().GetComponent<Platform::ClipPlayer>()) player->Play("Appear");
}

std::string SquirrelMarketLevelEndBadge::CounterText() const { return FT::TextOf(_counter); }

// ---- the map's badge ----

std::shared_ptr<SceneObject> SquirrelMarketBadge::Build(SceneObject* parent) {
  auto root = FT::Ui(parent, kTemplate);
  FT::Place(*root, 0, 0, 120, 120);
  auto* button = root->AddComponent<Platform::Button>();
  auto* badge = root->AddComponent<SquirrelMarketBadge>();
  // The click goes to the container above the badge, which decides what to open. It is searched
  // for at the time of the click, and the handle covers a badge that has been destroyed by then.
  button->onClick.Add([h = SceneObject::HandleOf(badge)] {
    SquirrelMarketBadge* b = h.get();
    if (!b) return;
    if (auto* slot = b->gameObject().GetComponentInParent<SquirrelMarketBadgeContainer>()) slot->OnClick();
  });
  auto content = FT::Ui(root.get(), "Content");
  FT::Stretch(*content);
  FT::Shape(*content, kSquirrelMarketViewsLeaf, 24)->SetOutline(4, kBark);
  // The box: a crate with a lid line.
  auto crate = FT::Ui(content.get(), "Box");
  FT::Place(*crate, 0, 16, 62, 46);
  FT::Shape(*crate, kCrate, 6, false)->SetOutline(3, kCrateDark);
  auto lid = FT::Ui(crate.get(), "Lid");
  FT::Place(*lid, 0, 14, 66, 8);
  FT::Shape(*lid, kCrateDark, 3, false);
  auto acorn = FT::Ui(crate.get(), "Acorn");
  FT::Place(*acorn, 0, -4, 18, 20);
  FT::Shape(*acorn, kAcorn, 9, false);
  // The box's fill as a bar under it.
  auto track = FT::Ui(content.get(), "Track");
  FT::Place(*track, 0, -22, 96, 14);
  FT::Shape(*track, {0.2f, 0.14f, 0.08f, 1}, 7, false);
  auto fill = FT::Ui(track.get(), "Fill");
  FT::Place(*fill, 0, 0, 0, 14);
  FT::Shape(*fill, kAcorn, 7, false);
  badge->_fill = fill->handle();
  badge->_progressText = LabelAt(*content, "Progress", 0, -22, 116, 14, {1, 1, 1, 1}, true);
  badge->timeLabel = EventBadgeFace::Time(*content, -44, 16, {1, 1, 0.9f, 1});
  // The place plate at the top left, across from the sign.
  auto place = FT::Ui(content.get(), "Place");
  FT::Place(*place, -44, 46, 46, 32);
  FT::Shape(*place, kBark, 16, false)->SetOutline(3, {1, 1, 1, 1});
  badge->_placeContainer = place->handle();
  badge->_placeText = LabelAt(*place, "PlaceText", 0, 0, 42, 18, {1, 1, 1, 1}, true);
  place->SetActive(false);
  badge->_sign = EventBadgeFace::Sign(*content);
  return root;
}

// Places start at one. Zero or less hides the plate and leaves its old text alone, which is how
// the market's badge starts out.
void SquirrelMarketBadge::SetPlace(int32_t place) {
  SceneObject* plate = _placeContainer.get();
  if (!plate) return;
  plate->SetActive(place >= 1);
  if (place >= 1) FT::SetText(_placeText, std::to_string(place));
}

bool SquirrelMarketBadge::PlaceShown() const {
  const SceneObject* plate = _placeContainer.get();
  return plate && plate->activeSelf();
}

std::string SquirrelMarketBadge::PlaceText() const { return FT::TextOf(_placeText); }

// Pending points are included, so the badge already shows a won level before the dialog has
// applied it. The text stops at the cost: 45 points for a box of 40 read 40/40 and the bar is
// full. Without a box the bar is empty and the text is 0/0.
void SquirrelMarketBadge::Refresh() {
  const auto m = manager.lock();
  const SquirrelMarketData* r = m ? m->Record() : nullptr;
  const RewardPack* box = r ? m->Config().GetCurrentBox(r->CurrentBox) : nullptr;
  const int32_t cost = box ? box->Coast : 0;
  const int32_t points = r ? r->CurrentBoxProgress + r->PendingBoxProgress : 0;
  SetFill(_fill, cost > 0 ? static_cast<float>(points) / static_cast<float>(cost) : 0.0f, 96, 14);
  FT::SetText(_progressText, std::to_string(std::min(points, cost)) + "/" + std::to_string(cost));
  UpdateSign();
}

std::string SquirrelMarketBadge::ProgressText() const { return FT::TextOf(_progressText); }

// The sign shows for a run not yet introduced or for a box that can be collected. Both answers
// come from the manager, so this must run again after either changes; Refresh does so.
void SquirrelMarketBadge::UpdateSign() {
  const auto m = manager.lock();
  if (SceneObject* sign = _sign.get()) sign->SetActive(m && (m->NeedToShowStartingFlow() || m->HasPendingRewards()));
}

bool SquirrelMarketBadge::SignShown() const {
  const SceneObject* sign = _sign.get();
  return sign && sign->activeSelf();
}

void SquirrelMarketBadgeContainer::Init(const std::shared_ptr<SquirrelMarketManager>& manager, TimeManager* timeManager) {
  manager_ = manager;
  // Both skins' badges are drawn alike.
  for (const char* name : {"SquirrelMarketBadge", "SquirrelMarketBadgeTurnBased"})
    if (!badges_.Has(name)) badges_.Register(name, [](SceneObject* parent) { return SquirrelMarketBadge::Build(parent); });
  BaseCalendarEventBadgeContainer::Init(manager, timeManager, &badges_);
}

SquirrelMarketBadge* SquirrelMarketBadgeContainer::MarketBadge() const { return dynamic_cast<SquirrelMarketBadge*>(Badge()); }

// The manager has to be set on the badge before Refresh, which reads the record through it. The
// base class creates the badge first, and without one there is nothing to fill and no flight to
// queue.
void SquirrelMarketBadgeContainer::InitBadge() {
  if (SceneObject* content = content_.get()) content->SetActive(true);
  BaseCalendarEventBadgeContainer::InitBadge();
  SquirrelMarketBadge* badge = MarketBadge();
  if (!badge) return;
  badge->manager = manager_;
  // The market keeps no standing among other players: its badge starts without a place.
  badge->SetPlace(0);
  badge->Refresh();
  // Back from a won level: its points fly in once the map's UI is up.
  const auto m = manager_.lock();
  ActionManager* queue = m ? m->Actions() : nullptr;
  const SquirrelMarketData* r = m ? m->Record() : nullptr;
  if (!queue || !r) return;
  // Taking the points clears them, so this comes after the checks for the queue and the record; an
  // earlier take would lose the flight when either is missing. A second call for the same win
  // finds zero and stops.
  const int32_t points = m->TakePointsToFly();
  if (points <= 0) return;
  // The wait is queued ahead of the flight at the same priority, so the flight does not start on a
  // map whose UI is still coming up.
  queue->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
  queue->AddAction(std::make_shared<FXAction>(std::any(SquirrelPointsFlightData{points, m->ViewConfig().GetCurrentItemType(*r)}),
                                              SquirrelMarketActionTypes::FLYING_LEVEL_MAP_SQUIRREL_POINTS, Priority::MAJOR));
}

void SquirrelMarketBadgeContainer::ShowAddPointsAnimation() {
  // The container may exist while its badge is hidden. No swell is started then, and the numbers
  // are not refreshed here either.
  if (SquirrelMarketBadge* badge = MarketBadge(); badge && badge->gameObject().activeInHierarchy())
    badge->ShowAddPointsAnimation();
}

void SquirrelMarketBadge::ShowAddPointsAnimation() {
  ++addPointsShown_;
  Refresh();
  // A swell and back, on the badge's own clock.
  StartRoutine([](Platform::Handle<SceneObject> self) -> Platform::Routine {
    for (int frame = 0; frame <= 16; ++frame) {
      SceneObject* o = self.get();
      if (!o) co_return;
      const float t = static_cast<float>(frame) / 16.0f;
      // The scale rises linearly to 1.25 at frame 8 and is back at 1 at frame 16, so the badge
      // ends at its own size.
      const float k = 1.0f + 0.25f * (t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f);
      o->transform().SetLocalScale({k, k, 1});
      co_await Platform::NextFrame{};
    }
  }(gameObject().handle()));
}

// ---- the market's dialog ----

void SquirrelMarketDialog::Show() {
  TypedBaseDialog::Show();
  const auto m = data_.manager.lock();
  const SquirrelMarketData* r = m ? m->Record() : nullptr;
  _lastGamePints = r ? r->lastGamePoints : 0;
  _istImeOver = false;
  _endShown = false;
  _fakeSeconds = 150;
  RecollectParts();
  InitCurrentState();
  if (Squirrel* s = _squirrel.get()) s->ShowAnimation(Squirrel::GREETING_TRIGGER);
  _localRoutines.push_back(StartRoutine(ShowProgress(), "SquirrelMarketDialog.Progress"));
}

// Routines are stopped before the flying pieces are destroyed, so no routine goes on moving them.
// The base class comes last, while the dialog's own members are still needed above.
void SquirrelMarketDialog::Destroy() {
  bubble_.Stop();
  for (auto& r : _localRoutines) r.Stop();
  _localRoutines.clear();
  for (auto& piece : pieces_)
    if (SceneObject* o = piece.get()) SceneObject::Destroy(o);
  pieces_.clear();
  TypedBaseDialog::Destroy();
}

// The first number is the count of boxes already finished, one less than the current box. On box 3
// of 5 the text is filled with 2 and 5.
std::string SquirrelMarketDialog::GoalText() const {
  const auto m = data_.manager.lock();
  const SquirrelMarketData* r = m ? m->Record() : nullptr;
  if (!r) return {};
  return Fill(Localize("squirrel_main_goal"), std::to_string(std::max(0, r->CurrentBox - 1)),
              std::to_string(m->Config().BoxesCount()));
}

// Sets the picture at rest, without pending points: those are added by the routine that follows,
// and including them here would leave it nothing to animate. Missing parts end the method before
// anything has been changed.
void SquirrelMarketDialog::InitCurrentState() {
  const auto m = data_.manager.lock();
  const SquirrelMarketData* r = m ? m->Record() : nullptr;
  SquirrelConveyor* conveyor = _conveyorAnimation.get();
  SquirrelBox* box = Box(0);
  SquirrelBox* next = Box(1);
  if (!r || !conveyor || !box) return;
  const SquirrelMarketConfig& config = m->Config();
  const int32_t n = config.BoxesCount();
  const RewardPack* b = config.GetCurrentBox(r->CurrentBox);
  if (!b) return;
  // The endless box has no goal to show, so it takes a mixed item and the run's total points in
  // place of a share of a cost. The second box is not set up in this case.
  if (r->CurrentBox > n) {
    conveyor->SetState(SquirrelConveyor::LAST_BOX_DEFAULT_STATE);
    FT::SetText(_bubbleText, Localize("squirrel_secondary_goal"));
    box->Init(SquirrelBox::MIXED, true);
    box->SetProgress(r->currentCollectedPoints);
    box->SetState(SquirrelBox::LAST_BOX_OPENNED);
    return;
  }
  // With 5 boxes and points already collected, boxes 1 to 3 use the default state, and from box 4
  // on the next box is drawn as the secret one. A run with no collected points uses the starting
  // state whatever the box.
  conveyor->SetState(r->currentCollectedPoints == 0 ? SquirrelConveyor::STARTED_STATE
                     : b->Id < n - 1                ? SquirrelConveyor::DEFAULT_STATE
                                                    : SquirrelConveyor::NEXT_SECRET_BOX_DEFAULT_STATE);
  box->Init(m->ViewConfig().GetCurrentItemType(*r), false);
  // A cost of zero would divide by zero, so the share is then 0. Progress is capped at the cost
  // for both the bar and the text.
  box->SetProgress(
      b->Coast > 0 ? static_cast<float>(std::min(r->CurrentBoxProgress, b->Coast)) / static_cast<float>(b->Coast) : 0,
      std::min(r->CurrentBoxProgress, b->Coast), b->Coast);
  FT::SetText(_bubbleText, GoalText());
  box->SetState(r->currentCollectedPoints >= 1 ? (b->Id < n - 1 ? SquirrelBox::OPENNED : SquirrelBox::LAST_BOX_OPENNED)
                                               : SquirrelBox::CLOSED);
  if (next) {
    // Item indexes start at zero and box numbers at one, so the current box's number is the index
    // of the next box's item. On box 2, index 2 is the item of box 3.
    next->Init(m->ViewConfig().GetCurrentItemType(r->CurrentBox), false);
    next->SetState(SquirrelBox::CLOSED);
  }
}

void SquirrelMarketDialog::LockButtons(bool locked) {
  // Covers the buttons registered in the list while the dialog was built. The reward layer's own
  // two buttons are not in it, because they have to work while a progress routine keeps the others
  // locked.
  for (const auto& h : _lockableButtonsList)
    if (Platform::Button* b = h.get()) b->SetInteractable(!locked);
}

// The one routine that runs for the whole showing. Buttons stay locked while progress plays and
// are released for the idle phase, which lasts until Update marks the time as over. The end is
// therefore shown after a running collect and does not cut into it.
Platform::Routine SquirrelMarketDialog::ShowProgress() {
  _isProgressAnimationRunning = true;
  LockButtons(true);
  // The dialog's own appearance first.
  while (IsAppearing()) co_await Platform::NextFrame{};
  const auto m = data_.manager.lock();
  const SquirrelMarketData* r = m ? m->Record() : nullptr;
  if (r && r->CurrentBox > m->Config().BoxesCount())
    co_await ShowSecondaryProgressAnimation(1);
  else
    co_await ShowMainProgressAnimation(1);
  // Nothing more to play: the player may look, tap the boxes for their rewards, or leave.
  _isProgressAnimationRunning = false;
  LockButtons(false);
  while (!_istImeOver) co_await Platform::NextFrame{};
  LockButtons(true);
  co_await ShowEndOfEventAnimation(0.5f);
}

// Waits until no queued tip is left. A closed dialog ends the wait too, since a tip that has not
// reported its end would otherwise hold it.
Platform::Routine SquirrelMarketDialog::WhileTipsShow() {
  while (tipsShowing_ > 0 && !IsClosed()) co_await Platform::NextFrame{};
}

// Plays one box: fills it with the pending points, and if it becomes full hands out its rewards,
// moves the conveyor and starts again for the box that follows. The record is held by reference,
// so after the collect the same names read the new box; values needed from the old one are copied
// beforehand. A delay of 0 marks a repeat, which skips the opening bubble.
Platform::Routine SquirrelMarketDialog::ShowMainProgressAnimation(float delay) {
  if (delay > 0) co_await Platform::Seconds{delay};
  const auto m = data_.manager.lock();
  if (!m || !m->Record()) co_return;
  const SquirrelMarketData& r = *m->Record();
  const SquirrelMarketConfig& config = m->Config();
  const int32_t n = config.BoxesCount();
  // The result is kept because it decides when the bubble comes: at once if there is nothing to
  // introduce, otherwise after the tip has been read and the lock is lifted.
  const bool introduced = TryShowFtueStep(Knowledge::SQUIRREL_MARKET_FEATURE_INTRODUCING);
  if (!introduced && delay > 0 && !data_.AutoOpened) ShowSquirrelTooltip();
  // The market's introduction is read before the box moves; the goal follows it.
  co_await WhileTipsShow();
  if (introduced) {
    bubbleLocked_ = false;
    ShowSquirrelTooltip();
  }
  SquirrelBox* box = Box(0);
  if (!box) co_return;
  auto boxHandle = _boxes[0];
  // The opening plays only if the front box was last set to closed, which InitCurrentState does
  // for a run without collected points. A box already open goes straight to its progress.
  if (r.currentCollectedPoints == 0 && !box->Played().empty() && box->Played().back() == SquirrelBox::CLOSED)
    co_await box->PlayRoutineAnimation(SquirrelBox::OPEN);
  const RewardPack* b = config.GetCurrentBox(r.CurrentBox);
  if (!b) co_return;
  const int32_t coast = b->Coast;
  // The target is limited to the cost. With 30 in the box, 35 pending and a cost of 50, the bar
  // grows to 50 and the flight is given 20 points, the part that still fits.
  const int32_t q = std::min(r.PendingBoxProgress + r.CurrentBoxProgress, coast);
  // Values and handle are captured by copy, because the flight calls this some frames later, when
  // the first point lands.
  const std::function<void()> grow = [boxHandle, q, coast] {
    if (SquirrelBox* x = boxHandle.get()) x->ShowProgressAnimation(coast > 0 ? static_cast<float>(q) / coast : 0, q, coast);
  };
  if (r.PendingBoxProgress > 0) {
    // The level's points fly in; points carried over from the box before just pour in.
    if (_lastGamePints > 0)
      co_await ShowFlyingPointsToBox(
          r.PendingBoxProgress + r.CurrentBoxProgress > coast ? coast - r.CurrentBoxProgress : r.PendingBoxProgress, grow);
    else
      grow();
  }
  while (boxHandle.get() && boxHandle.get()->IsRunning()) co_await Platform::NextFrame{};
  // A box still short of its cost ends here: the mediator's action moves the pending points into
  // it. For a full box that action is not sent, since the collect settles the points itself.
  if (q < coast) {
    ButtonClicked(SquirrelMarketDialogActions::ApplyProgressScore);
    co_return;
  }
  // The box is full: the squirrel cheers, the box opens and its rewards wait in the layer.
  if (Squirrel* s = _squirrel.get()) s->ShowAnimation(Squirrel::JOY_TRIGGER);
  co_await Platform::Seconds{0.5f};
  if (SquirrelBox* x = boxHandle.get()) co_await x->PlayRoutineAnimation(SquirrelBox::COMPLETE);
  // Read before the collect, which advances the record to another box. Asked afterwards, the
  // comparison would be about the wrong one.
  const bool isFinal = r.CurrentBox == n;
  ProgressRewardLayer* layer = _progressRewardLayer.get();
  if (!layer) co_return;
  auto layerHandle = _progressRewardLayer;
  // The path has to match the names given in BuildDialog. The target is a position in world space,
  // as the chest and the marker have different parents.
  if (SceneObject* centre = layer->gameObject().Find("Plate/ChestAt"))
    layer->chestFinalPosition_ = centre->transform().position();
  // The rewards' slots side by side, centred for their number.
  const size_t slots = layer->rewardItems_.size();
  // Only as many slots as there are rewards count for the centring. Two rewards put the first
  // slots at -115 and 115; three put them at -230, 0 and 230.
  const float shown = static_cast<float>(std::min(slots, b->Rewards.size()));
  for (size_t i = 0; i < slots; ++i)
    if (RewardViewItem* item = layer->rewardItems_[i].get())
      if (auto* rect = item->gameObject().GetComponent<Platform::RectTransform>())
        rect->SetAnchoredPosition({(static_cast<float>(i) - 0.5f * (shown - 1)) * 230.0f, 0});
  layer->Show(b->Rewards, _progressRewardSpawnPoint.get(), kRewardChestType, isFinal);
  if (SquirrelBox* x = boxHandle.get()) x->HideRewardBox();
  // The mediator accepts a collect only while this flag is set. It goes up after the layer has
  // been given the rewards and comes down as soon as the layer stops playing, which
  // RewardsCollected brings about once the box is paid.
  waitsForCollect_ = true;
  while (layerHandle.get() && layerHandle.get()->IsPlaying) co_await Platform::NextFrame{};
  waitsForCollect_ = false;
  // Hiding takes its own time, so the conveyor waits until the layer is no longer active.
  if (ProgressRewardLayer* l = layerHandle.get()) l->Hide();
  while (layerHandle.get() && layerHandle.get()->gameObject().activeSelf()) co_await Platform::NextFrame{};
  if (isFinal) {
    // The last box is paid (the collect marked it): the market is done for this run.
    ButtonClicked(DialogButtonActionTypes::CLOSE);
    co_return;
  }
  SquirrelConveyor* conveyor = _conveyorAnimation.get();
  if (!conveyor || !Box(0)) co_return;
  if (r.CurrentBox > n) {
    co_await conveyor->PlayRoutineAnimation(SquirrelConveyor::CHANGE_BOXES_TO_LAST);
    if (SquirrelBox* x = Box(0)) {
      x->Init(SquirrelBox::MIXED, false);
      x->SetProgress(r.PendingBoxProgress + r.currentCollectedPoints);
    }
    if (SquirrelConveyor* c = _conveyorAnimation.get())
      co_await c->PlayRoutineAnimation(SquirrelConveyor::LAST_BOX_DEFAULT_STATE);
    if (SquirrelBox* x = Box(0)) co_await x->PlayRoutineAnimation(SquirrelBox::LAST_BOX_OPEN);
    FT::SetText(_bubbleText, Localize("squirrel_secondary_goal"));
    if (m->HasKnowledge(Knowledge::SQUIRREL_MARKET_ENDLESS_BOX_INTRODUCING)) ShowSquirrelTooltip();
    ButtonClicked(SquirrelMarketDialogActions::ApplyProgressScore);
    TryShowFtueStep(Knowledge::SQUIRREL_MARKET_ENDLESS_BOX_INTRODUCING);
    co_await WhileTipsShow();
    co_return;
  }
  const RewardPack* c = config.GetCurrentBox(r.CurrentBox);
  if (!c) co_return;
  // The incoming box receives its new cost before the conveyor moves, so it does not arrive
  // showing another goal.
  if (SquirrelBox* x = Box(1)) x->SetProgress(0, 0, c->Coast);
  // Uses the same limit as InitCurrentState, so the state after the move matches the one a
  // reopened dialog would show. With 5 boxes, arriving at box 4 brings in the secret box.
  const bool toSecret = c->Id >= n - 1;
  co_await conveyor->PlayRoutineAnimation(toSecret ? SquirrelConveyor::CHANGE_BOXES_TO_SECRET_BOX
                                                   : SquirrelConveyor::CHANGE_BOXES);
  // After the move the front box is set up again as the new current one, closed and empty, and the
  // other box as the one after it. The two objects are reused for the whole run.
  if (SquirrelBox* x = Box(0)) {
    x->Init(m->ViewConfig().GetCurrentItemType(r), false);
    x->SetProgress(0, 0, c->Coast);
    x->SetState(SquirrelBox::CLOSED);
  }
  if (SquirrelBox* x = Box(1)) x->Init(m->ViewConfig().GetCurrentItemType(r.CurrentBox), false);
  if (SquirrelConveyor* cv = _conveyorAnimation.get())
    co_await cv->PlayRoutineAnimation(toSecret ? SquirrelConveyor::NEXT_SECRET_BOX_DEFAULT_STATE
                                               : SquirrelConveyor::DEFAULT_STATE);
  if (SquirrelBox* x = Box(0)) co_await x->PlayRoutineAnimation(SquirrelBox::OPEN);
  FT::SetText(_bubbleText, GoalText());
  ShowSquirrelTooltip();
  // Points beyond the box went into this one: they pour in as well.
  if (r.PendingBoxProgress > 0) co_await ShowMainProgressAnimation(0);
}

// The endless counterpart of the main routine: there is no cost to reach and no reward to wait
// for, so the count runs up and the points are applied. The bubble is skipped for an automatic
// opening or when a tip takes its place.
Platform::Routine SquirrelMarketDialog::ShowSecondaryProgressAnimation(float delay) {
  if (delay > 0) co_await Platform::Seconds{delay};
  const auto m = data_.manager.lock();
  if (!m || !m->Record()) co_return;
  const SquirrelMarketData& r = *m->Record();
  if (!TryShowFtueStep(Knowledge::SQUIRREL_MARKET_ENDLESS_BOX_INTRODUCING) && delay > 0 && !data_.AutoOpened)
    ShowSquirrelTooltip();
  co_await WhileTipsShow();
  if (_boxes.empty()) co_return;
  auto boxHandle = _boxes[0];
  if (r.PendingBoxProgress > 0) {
    // The count starts at the run's total and ends with the pending points added: 120 collected
    // and 15 pending count from 120 to 135. The points are applied after the count, so both ends
    // are taken from the old state.
    const int32_t from = r.currentCollectedPoints, to = r.currentCollectedPoints + r.PendingBoxProgress;
    const std::function<void()> count = [this, boxHandle, from, to] {
      // The count is started, not awaited, so that pieces still in the air go on flying while it
      // runs. Its handle goes into the list, which lets Destroy stop it.
      if (SquirrelBox* x = boxHandle.get()) _localRoutines.push_back(StartRoutine(x->ShowEndlessProgressAnimation(from, to)));
    };
    if (_lastGamePints >= 1)
      co_await ShowFlyingPointsToBox(_lastGamePints, count);
    else
      count();
    _lastGamePints = 0;
    if (Squirrel* s = _squirrel.get()) s->ShowAnimation(Squirrel::JOY_TRIGGER);
  }
  co_await Platform::NextFrame{};
  while (boxHandle.get() && boxHandle.get()->IsRunning()) co_await Platform::NextFrame{};
  // Sent only after the count has come to rest, so the record changes when the display already
  // shows the new total.
  ButtonClicked(SquirrelMarketDialogActions::ApplyProgressScore);
}

// The level's points as the box's items, from the squirrel's paws into the box, a few at a time;
// the first to land bumps the box and starts its count.
Platform::Routine SquirrelMarketDialog::ShowFlyingPointsToBox(int32_t points, std::function<void()> onHit) {
  const auto m = data_.manager.lock();
  SceneObject* from = _flyingPointsSpawnTarget.get();
  SceneObject* to = _flyingPointsTarget.get();
  SceneObject* panel = from ? from->parent() : nullptr;
  if (!m || !m->Record() || !from || !to || !panel || points < 1) co_return;
  // Both ends are fixed before the first frame, so the pieces do not follow a box that moves
  // during the flight.
  const Platform::Vector3 start = from->transform().position(), end = to->transform().position();
  const std::string item = m->ViewConfig().GetCurrentItemType(*m->Record());
  const Platform::Color color = SquirrelItemColor(item);
  // At most six pieces fly, whatever the number of points; the exact number is left to the box's
  // own count.
  const int count = std::clamp(points, 1, 6);
  // An arc up and over into the box, as high as a third of the way (world units follow the canvas).
  const float arc = 0.35f * std::hypot(end.x - start.x, end.y - start.y);
  std::vector<Platform::Handle<SceneObject>> flying;
  for (int i = 0; i < count; ++i) {
    auto piece = FT::Ui(panel, ("FlyingPoint" + std::to_string(i)).c_str());
    FT::Place(*piece, 0, 0, 40, 40);
    FT::Shape(*piece, color, 20, false)->SetOutline(3, kBark);
    piece->transform().SetPosition(start);
    piece->SetActive(false);
    flying.push_back(piece->handle());
    // Also stored in the dialog's list, so Destroy can remove pieces whose flight is cut short.
    pieces_.push_back(piece->handle());
  }
  bool hit = false;
  constexpr int kFrames = 40, kStagger = 6;
  // The pieces start 6 frames apart and each flies for 40. With six of them the last starts at
  // frame 30 and lands at frame 70, which is the loop's last frame.
  for (int frame = 0; frame <= kFrames + kStagger * (count - 1); ++frame) {
    for (int i = 0; i < count; ++i) {
      SceneObject* o = flying[static_cast<size_t>(i)].get();
      if (!o) continue;
      const float t = std::clamp(static_cast<float>(frame - kStagger * i) / kFrames, 0.0f, 1.0f);
      // Eases the piece in and out: a quarter of the time covers about 0.16 of the way and half of
      // the time covers half. The sine adds height that is zero at both ends and greatest in the
      // middle.
      const float e = t * t * (3 - 2 * t);
      o->transform().SetPosition(
          {start.x + (end.x - start.x) * e, start.y + (end.y - start.y) * e + arc * std::sin(e * 3.14159f), start.z});
      // Hidden before its turn and again on landing, so waiting pieces do not pile up at the
      // start.
      o->SetActive(frame >= kStagger * i && t < 1.0f);
      // The first landing alone calls onHit, so the progress starts once. The pieces after it
      // match the frame on which they arrive and just bump the box.
      if (t >= 1.0f && !hit) {
        hit = true;
        ++flightsLanded_;
        if (SquirrelBox* box = Box(0)) box->Play(SquirrelBox::COLLISION);
        if (onHit) onHit();
      } else if (t >= 1.0f && frame - kStagger * i == kFrames) {
        if (SquirrelBox* box = Box(0)) box->Play(SquirrelBox::COLLISION);
      }
    }
    co_await Platform::NextFrame{};
  }
  for (auto& h : flying)
    if (SceneObject* o = h.get()) SceneObject::Destroy(o);
}

// Runs once the time is over and the progress has finished. The flag set here also keeps a timer
// hidden for the coins from coming back.
Platform::Routine SquirrelMarketDialog::ShowEndOfEventAnimation(float delay) {
  if (delay > 0) co_await Platform::Seconds{delay};
  _endShown = true;
  const auto m = data_.manager.lock();
  const SquirrelMarketData* r = m ? m->Record() : nullptr;
  if (!m || !r) co_return;
  FT::SetText(_bubbleText, Fill(Localize("squirrel_final_score"), std::to_string(r->currentCollectedPoints), ""));
  // The final score is introduced again at every run's end.
  m->ForgetKnowledge(Knowledge::SQUIRREL_MARKET_FINAL_SCORE_INTRODUCING);
  if (!TryShowFtueStep(Knowledge::SQUIRREL_MARKET_FINAL_SCORE_INTRODUCING)) ShowSquirrelTooltip();
  co_await WhileTipsShow();
  // The run is over: with nothing left to tap the market closes by itself.
  FinalClose(true);
}

// Buttons are locked for the two seconds before the close. The routine looks the dialog up again
// afterwards and sends nothing if it is gone or already closed.
void SquirrelMarketDialog::FinalClose(bool hideTimer) {
  LockButtons(true);
  if (hideTimer)
    if (SceneObject* timer = _timerAnimation.get()) timer->SetActive(false);
  _localRoutines.push_back(StartRoutine(
      [](Platform::Handle<SquirrelMarketDialog> self) -> Platform::Routine {
        co_await Platform::Seconds{2.0f};
        if (SquirrelMarketDialog* d = self.get(); d && !d->IsClosed()) d->ButtonClicked(DialogButtonActionTypes::CLOSE);
      }(SceneObject::HandleOf(this)),
      "SquirrelMarketDialog.FinalClose"));
}

// Returns true when a tip was queued, and callers then wait for it with WhileTipsShow. A knowledge
// already held unlocks the bubble and returns false. Without a queue it also returns false, before
// the bubble or the tip count is touched.
bool SquirrelMarketDialog::TryShowFtueStep(Knowledge knowledge) {
  const auto m = data_.manager.lock();
  if (!m || m->HasKnowledge(knowledge)) {
    bubbleLocked_ = false;
    return false;
  }
  ActionManager* queue = m->Actions();
  if (!queue) return false;
  if (SceneObject* bubble = _bubble.get()) bubble->SetActive(false);
  bubble_.Stop();
  // Keeps the goal bubble away while the tip is up; ShowSquirrelTooltip does nothing until the
  // lock is lifted.
  bubbleLocked_ = true;
  const SquirrelMarketViewConfig& view = m->ViewConfig();
  HintData hint;
  hint.hintTemplateName = knowledge == Knowledge::SQUIRREL_MARKET_ENDLESS_BOX_INTRODUCING
                              ? view.FtueEndlessBxIntroducingTemplateName
                              : view.FtueFeatureIntroducingTemplateName;
  // The final score points at the squirrel and the other steps at the front box. When the target
  // does not exist the anchor is an empty handle.
  hint.anchor = knowledge == Knowledge::SQUIRREL_MARKET_FINAL_SCORE_INTRODUCING
                    ? _squirrel.get() ? _squirrel.get()->gameObject().handle() : Platform::Handle<SceneObject>{}
                : _boxes.empty() || !_boxes[0].get() ? Platform::Handle<SceneObject>{}
                                                     : _boxes[0].get()->gameObject().handle();
  hint.locKey = knowledge == Knowledge::SQUIRREL_MARKET_ENDLESS_BOX_INTRODUCING   ? "squirrel_endless_box_hint"
                : knowledge == Knowledge::SQUIRREL_MARKET_FINAL_SCORE_INTRODUCING ? "squirrel_final_score_hint"
                                                                                  : "squirrel_feature_hint";
  ShowTipToTargetData tip;
  tip.tipByKnowledge = knowledge;
  tip.offsetZ = -1;
  // The hint is copied into the callback, because the tip asks for it later, after this method has
  // returned.
  tip.GetHintData = [hint](const std::string&) { return hint; };
  const auto self = SceneObject::HandleOf(this);
  // The knowledge is recorded through the market first, so it is learned even if the dialog has
  // closed by the time the tip reports back.
  tip.callback = [self, weak = data_.manager](Knowledge k) {
    if (const auto market = weak.lock()) market->LearnKnowledge(k);
    SquirrelMarketDialog* d = self.get();
    if (!d || k != Knowledge::SQUIRREL_MARKET_ENDLESS_BOX_INTRODUCING) return;
    // The endless box's goal follows its introduction.
    d->bubbleLocked_ = false;
    d->bubble_.Stop();
    d->bubble_ = d->StartRoutine(
        [](Platform::Handle<SquirrelMarketDialog> h) -> Platform::Routine {
          co_await Platform::Seconds{1.0f};
          if (SquirrelMarketDialog* again = h.get()) again->ShowSquirrelTooltip();
        }(self),
        "SquirrelMarketDialog.BubbleAfterTip");
  };
  // Counted when the tip is queued, not when it appears, so a wait that begins right afterwards
  // already sees it. The end callback takes it back and stops at zero.
  ++tipsShowing_;
  tip.EndedCallback = [self] {
    if (SquirrelMarketDialog* d = self.get()) d->tipsShowing_ = std::max(0, d->tipsShowing_ - 1);
  };
  const char* type = knowledge == Knowledge::SQUIRREL_MARKET_ENDLESS_BOX_INTRODUCING
                         ? LearningActionTypes::SQUIRREL_MARKET_ENDLESS_BOX_INTRODUCING
                     : knowledge == Knowledge::SQUIRREL_MARKET_FINAL_SCORE_INTRODUCING
                         ? LearningActionTypes::SQUIRREL_MARKET_FINAL_SCORE_INTRODUCING
                         : LearningActionTypes::SQUIRREL_MARKET_FEATURE_INTRODUCING;
  queue->AddAction(std::make_shared<LearningActions>(std::move(tip), knowledge, type, Priority::MAJOR));
  return true;
}

// An earlier bubble routine is stopped before the new one starts; otherwise its pending hide would
// close the new bubble too soon.
void SquirrelMarketDialog::ShowSquirrelTooltip() {
  if (bubbleLocked_) return;
  const auto m = data_.manager.lock();
  const float seconds = m ? m->Config().SquirrelBubbleVisibilityDuration : 0;
  bubble_.Stop();
  bubble_ = StartRoutine(BubbleFor(seconds), "SquirrelMarketDialog.Bubble");
}

Platform::Routine SquirrelMarketDialog::BubbleFor(float seconds) {
  SceneObject* bubble = _bubble.get();
  // A duration of zero or less means no bubble at all, which is also the case when the market is
  // gone.
  if (!bubble || seconds <= 0) co_return;
  bubble->SetActive(true);
  auto h = bubble->handle();
  for (int f = 1; f <= 12; ++f) {
    const float t = static_cast<float>(f) / 12.0f;
    // Grows from 0.6 to full size in 12 frames; halfway, at frame 6, the scale is 0.8. The handle
    // is resolved on each frame because the bubble may vanish between them.
    if (SceneObject* o = h.get()) o->transform().SetLocalScale({0.6f + 0.4f * t, 0.6f + 0.4f * t, 1});
    co_await Platform::NextFrame{};
  }
  co_await Platform::Seconds{seconds};
  if (SceneObject* o = h.get()) o->SetActive(false);
}

void SquirrelMarketDialog::HideTimerForSeconds(float seconds) {
  _localRoutines.push_back(StartRoutine(TimerHidden(seconds), "SquirrelMarketDialog.TimerHidden"));
}

Platform::Routine SquirrelMarketDialog::TimerHidden(float seconds) {
  if (SceneObject* timer = _timerAnimation.get()) timer->SetActive(false);
  co_await Platform::Seconds{seconds};
  // Checked after the wait: if the final score has been shown meanwhile, the timer stays hidden.
  if (SceneObject* timer = _timerAnimation.get(); timer && !_endShown) timer->SetActive(true);
}

void SquirrelMarketDialog::ShowRewardsTooltip(const std::vector<RewardData>& rewards, bool currentBox) {
  Tooltip* tip = _rewardTooltip.get();
  SceneObject* anchor = (currentBox ? _currentBoxRewardAnchor : _nextBoxRewardAnchor).get();
  if (!tip) return;
  if (auto* at = anchor ? anchor->GetComponent<Platform::RectTransform>() : nullptr) {
    // Between the boxes and the squirrel's bubble, over the tapped box, kept inside the panel.
    tip->SetPosition(std::clamp(at->anchoredPosition().x, -180.0f, 180.0f), kTooltipY);
  }
  tip->gameObject().SetAsLastSibling();
  tip->ShowTooltip(RewardsListText(rewards, "\n"));
}

// Called by the mediator once the box is paid. Clearing IsPlaying releases the progress routine
// that waits on the layer, and the button is switched off so a second tap has no effect.
void SquirrelMarketDialog::RewardsCollected() {
  if (ProgressRewardLayer* layer = _progressRewardLayer.get()) {
    layer->IsPlaying = false;
    layer->IsCollectButtonClickable = false;
  }
}

std::string SquirrelMarketDialog::BoxText() const {
  const SquirrelBox* box = Box(0);
  return box ? box->Text() : std::string();
}
std::string SquirrelMarketDialog::BubbleText() const { return FT::TextOf(_bubbleText); }
bool SquirrelMarketDialog::BubbleShown() const {
  const SceneObject* b = _bubble.get();
  return b && b->activeSelf();
}
std::string SquirrelMarketDialog::TimerText() const { return FT::TextOf(_timerText); }
bool SquirrelMarketDialog::TimerShown() const {
  const SceneObject* t = _timerAnimation.get();
  return t && t->activeSelf();
}
// Text is returned only while the tooltip is visible, so an old text in a hidden one is not
// mistaken for the present state.
std::string SquirrelMarketDialog::TooltipText() const {
  const Tooltip* tip = _rewardTooltip.get();
  return tip && tip->gameObject().activeSelf() && tip->text_.get() ? tip->text_.get()->text() : std::string();
}
// The flag alone does not suffice: the layer first asks for the box to be opened, so the collect
// button must be visible and usable as well.
bool SquirrelMarketDialog::CollectShown() const {
  const ProgressRewardLayer* layer = _progressRewardLayer.get();
  const Platform::Button* b = layer ? layer->collectButton_.get() : nullptr;
  return waitsForCollect_ && b && b->gameObject().activeInHierarchy() && b->IsInteractable();
}
Platform::Button* SquirrelMarketDialog::OpenButton() const {
  const ProgressRewardLayer* layer = _progressRewardLayer.get();
  Platform::Button* b = layer ? layer->tapToOpenButton_.get() : nullptr;
  return b && b->gameObject().activeInHierarchy() ? b : nullptr;
}
int32_t SquirrelMarketDialog::PointsInFlight() const {
  int32_t n = 0;
  // Handles of destroyed pieces resolve to null and are skipped, which lets the list keep old
  // entries until the dialog is destroyed.
  for (const auto& h : pieces_)
    if (const SceneObject* o = h.get(); o && o->activeSelf()) ++n;
  return n;
}
bool SquirrelMarketDialog::OpenShown() const { return waitsForCollect_ && OpenButton(); }

// Stops for good once the time has run out, so a later timer value cannot restart the countdown in
// this showing.
void SquirrelMarketDialog::Update() {
  if (_istImeOver) return;
  const auto m = data_.manager.lock();
  if (!m) return;
  // The emulated time falls by one at each call of Update, not each second. It starts at 150, so
  // it reaches 0 on the 151st call.
  const int64_t s = m->AdminIsEmulateTimeIsOver ? _fakeSeconds-- : m->GetCurrentMetaGameEventTimer();
  const std::string text = SquirrelMarketViewsTimeText(s);
  // The label is written only when the text differs, as most updates fall within the same second.
  if (FT::TextOf(_timerText) != text) FT::SetText(_timerText, text);
  // The run is over with the dialog open: a full box can still be collected, the dialog stays and
  // shows the run's final score once no progress plays any more.
  if (s < 1) _istImeOver = true;
}

SquirrelMarketDialogData SquirrelMarketDialogMediator::GetData() {
  SquirrelMarketDialogData d;
  d.IsFirstShow = AutoShow;
  d.AutoOpened = AutoShow;
  d.manager = manager_;
  return d;
}

// The turn game has its own template name, though both names are built by the same function. A
// market that is gone falls back to the common one.
std::string SquirrelMarketDialogMediator::GetName() const {
  const auto m = manager_.lock();
  return m && m->IsTurnBased() ? SquirrelMarketDialog::kTurnBasedTemplate : SquirrelMarketDialog::kClassName;
}

// Translates the dialog's action names into calls on the market. The market is held for the whole
// call, because some branches close the dialog and still need it afterwards.
void SquirrelMarketDialogMediator::ActionHandler(const std::string& action) {
  const auto m = manager_.lock();
  if (!m) return;
  SquirrelMarketDialog* dialog = Dialog();
  const SquirrelMarketData* r = m->Record();
  if (action == SquirrelMarketDialogActions::CollectProgressReward) {
    // Only the reward layer's collect pays, once per box.
    if (!dialog || !dialog->WaitsForTheCollect() || !r) return;
    const RewardPack* box = m->Config().GetCurrentBox(r->CurrentBox);
    // Asked before the collect, as the record points at another box afterwards. The timer gives
    // way only when the pack contains coins.
    const bool coins = box && std::any_of(box->Rewards.begin(), box->Rewards.end(),
                                          [](const RewardData& d) { return d.RewardType == RewardTypes::coins; });
    if (coins) dialog->HideTimerForSeconds(SquirrelMarketDialog::kCoinsTimerHideSeconds);
    // The dialog is released only if the market really paid. On false the layer stays open and
    // goes on waiting.
    if (m->CollectProgressReward(dialog->RewardLayer())) dialog->RewardsCollected();
  } else if (action == SquirrelMarketDialogActions::ApplyProgressScore) {
    m->ApplyProgressScore();
  } else if (action == SquirrelMarketDialogActions::OpenCurrentBoxRewardTooltip ||
             action == SquirrelMarketDialogActions::OpenNextBoxRewardTooltip) {
    if (!dialog || !r) return;
    const bool current = action == SquirrelMarketDialogActions::OpenCurrentBoxRewardTooltip;
    const int32_t b = r->CurrentBox + (current ? 0 : 1);
    // There is no tooltip past the configured boxes. On box 5 of 5 the current one shows its
    // rewards, while the next, number 6, shows nothing; in the endless box neither does.
    if (b > m->Config().BoxesCount()) return;
    if (const RewardPack* pack = m->Config().GetCurrentBox(b)) dialog->ShowRewardsTooltip(pack->Rewards, current);
  } else if (action == SquirrelMarketDialogActions::OpenInfoDialog) {
    if (!m->HasKnowledge(Knowledge::SQUIRREL_MARKET_INFO_DIALOG_INTRODUCING))
      m->LearnKnowledge(Knowledge::SQUIRREL_MARKET_INFO_DIALOG_INTRODUCING);
    ShowInfoDialog(true);
  } else if (action == SquirrelMarketDialogActions::Quit) {
    // The first close of a player who never read the rules shows them once on the way out.
    if (m->HasKnowledge(Knowledge::SQUIRREL_MARKET_INFO_DIALOG_INTRODUCING)) {
      CloseDialog();
    } else {
      // Learned before the rules are shown, so the next attempt to leave closes the market
      // directly.
      m->LearnKnowledge(Knowledge::SQUIRREL_MARKET_INFO_DIALOG_INTRODUCING);
      ShowInfoDialog(false);
    }
  }
}

// The market closes first and the rules are queued behind it. With reShow the market is queued
// again after the rules, so a player who asked for them returns to it; on the way out it is not.
void SquirrelMarketDialogMediator::ShowInfoDialog(bool reShow) {
  const auto m = manager_.lock();
  CloseDialog();
  ActionManager* queue = m ? m->Actions() : nullptr;
  if (!queue) return;
  ShowDialogAnimation::Data info;
  info.mediator = m->GetInfoDialogMediator();
  info.debugFrom = "SquirrelMarketDialogMediator";
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(info)), FXAction::SHOW_DIALOG, Priority::MAJOR));
  if (!reShow) return;
  ShowDialogAnimation::Data again;
  // This mediator counts as opened by the player, so the squirrel may show its bubble again.
  again.mediator = m->GetMediator();
  again.debugFrom = "SquirrelMarketDialogMediator";
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(again)), FXAction::SHOW_DIALOG, Priority::MAJOR));
}

std::string SquirrelMarketInfoDialog::TextShown() const { return FT::TextOf(text); }

void SquirrelMarketInfoDialogMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  DialogSounds::Play(SoundKey::EventSquirrelShopInfoDialog);
}

// Having seen the market once is enough for its introduction: with this knowledge NeedToShowDialog
// turns false and the starting flow does not open it again in this run.
void SquirrelMarketDialogMediator::OnClose() {
  if (const auto m = manager_.lock()) {
    m->SetLastSeenTimestamp();
    m->LearnKnowledge(Knowledge::SQUIRREL_MARKET_BADGE);
  }
}

namespace {
// Creates the dialog's parts in code and hands their handles to the view, which drives them later.
// Positions are measured from the panel's centre with y upwards, so offsets from half the width or
// height stay near an edge at other sizes. Parts made later lie over earlier ones, which is why
// the reward layer comes last.
std::shared_ptr<SceneObject> BuildDialog(const Corvanta::Core::ResourceManagement::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  const float w = t.Float("width", 900, 200, 2000);
  const float h = t.Float("height", 1200, 200, 2400);
  FT::Place(*f.root, 0, 0, w, h);
  if (f.title) {
    FT::Place(f.title->gameObject(), 0, h * 0.5f - 80, w - 80, 86);
    f.title->SetText(Localize("squirrel_market_title"));
  }
  if (f.text) f.text->gameObject().SetActive(false);
  SceneObject& panel = *f.panel;
  auto* view = f.root->AddComponent<SquirrelMarketDialog>();
  // The close first: of the market's buttons it is the one a player going on looks for.
  Platform::TextLabel* closeLabel = nullptr;
  DialogButton* quit = FT::MakeButton(panel, SquirrelMarketDialogActions::Quit, 0, -h * 0.5f + 100, 320, 100,
                                      {0.36f, 0.5f, 0.75f, 1}, 40, &closeLabel);
  if (closeLabel) closeLabel->SetText(Localize("squirrel_market_close"));
  if (quit && quit->button()) view->_lockableButtonsList.push_back(SceneObject::HandleOf(quit->button()));
  // The squirrel with its goal in a bubble; the level's points fly from its paws.
  Squirrel* squirrel = Squirrel::Build(panel, -w * 0.5f + 150, h * 0.5f - 310, 0.9f);
  view->_squirrel = SceneObject::HandleOf(squirrel);
  auto paws = FT::Ui(&panel, "FlyingPointsSpawn");
  FT::Place(*paws, -w * 0.5f + 180, h * 0.5f - 320, 10, 10);
  view->_flyingPointsSpawnTarget = paws->handle();
  auto bubble = FT::Ui(&panel, "Bubble");
  FT::Place(*bubble, 120, h * 0.5f - 230, w - 340, 150);
  FT::Shape(*bubble, {1, 1, 0.96f, 1}, 30, false)->SetOutline(4, kBark);
  view->_bubbleText = LabelAt(*bubble, "Goal", 0, 0, w - 390, 30, {0.29f, 0.18f, 0.07f, 1});
  if (Platform::TextLabel* l = view->_bubbleText.get()) l->SetWrap(true);
  if (auto* goal = view->_bubbleText.get()) FT::Place(goal->gameObject(), 0, 0, w - 390, 130);
  bubble->SetActive(false);
  view->_bubble = bubble->handle();
  // The conveyor: a belt on rollers under the boxes.
  auto* conveyor = panel.AddComponent<SquirrelConveyor>();
  auto belt = FT::Ui(&panel, "Conveyor");
  FT::Place(*belt, 0, -160, w - 120, 44);
  FT::Shape(*belt, {0.33f, 0.33f, 0.36f, 1}, 22, false)->SetOutline(4, {0.2f, 0.2f, 0.22f, 1});
  for (int i = 0; i < 6; ++i) {
    auto roller = FT::Ui(belt.get(), ("Roller" + std::to_string(i)).c_str());
    // Six rollers have five gaps. At a width of 900 they stand at -340, -204, -68, 68, 204 and
    // 340.
    FT::Place(*roller, -(w - 220) * 0.5f + static_cast<float>(i) * (w - 220) / 5.0f, 0, 30, 30);
    FT::Shape(*roller, {0.6f, 0.6f, 0.64f, 1}, 15, false);
    auto spoke = FT::Ui(roller.get(), "Spoke");
    FT::Place(*spoke, 0, 0, 26, 6);
    FT::Shape(*spoke, {0.3f, 0.3f, 0.33f, 1}, 3, false);
    conveyor->rollers.push_back(roller->handle());
  }
  // The next box waits behind, smaller; the box in front carries the points.
  conveyor->nextAt = {w * 0.5f - 150, -84};
  conveyor->frontAt = {-80, 0};
  // Far enough out for a box to leave the panel: at a width of 900 this is -710, and a box 340
  // wide centred there ends at -540, beyond the edge at -450.
  conveyor->leaveX = -w * 0.5f - 260;
  // Created before the front box, so the front one is drawn over it where they overlap.
  SquirrelBox* next = SquirrelBox::Build(panel, "NextBox", conveyor->nextAt.x, conveyor->nextAt.y, 340);
  SquirrelBox* front = SquirrelBox::Build(panel, "Box", conveyor->frontAt.x, conveyor->frontAt.y, 340);
  // A child of the next box, so the question mark moves and scales with it.
  auto mark = FT::Ui(&next->gameObject(), "Secret");
  FT::Place(*mark, 0, 0, 200, 200);
  FT::SetText(LabelAt(*mark, "Question", 0, 0, 200, 130, {1, 0.9f, 0.6f, 1}, true), "?");
  conveyor->front = SceneObject::HandleOf(front);
  conveyor->next = SceneObject::HandleOf(next);
  conveyor->secretMark = mark->handle();
  conveyor->nextScale = 0.5f;
  view->_conveyorAnimation = SceneObject::HandleOf(conveyor);
  view->_boxes = {SceneObject::HandleOf(front), SceneObject::HandleOf(next)};
  // The flight aims at the frame around the box's fill and not at the fill itself; if there is no
  // such frame, the box serves as the target.
  view->_flyingPointsTarget =
      front->_fill.get() && front->_fill.get()->parent() ? front->_fill.get()->parent()->handle() : front->gameObject().handle();
  view->_progressRewardSpawnPoint = front->_giftBox;
  view->_currentBoxRewardAnchor = front->gameObject().handle();
  view->_nextBoxRewardAnchor = next->gameObject().handle();
  // A tap on a box shows its rewards.
  auto tapArea = [&](SquirrelBox& box, const char* action) {
    Platform::TextLabel* caption = nullptr;
    DialogButton* b = FT::MakeButton(box.gameObject(), action, 0, 0, 340, 260, {1, 1, 1, 0}, 10, &caption);
    if (caption) caption->SetText("");
    if (b && b->button()) view->_lockableButtonsList.push_back(SceneObject::HandleOf(b->button()));
  };
  tapArea(*front, SquirrelMarketDialogActions::OpenCurrentBoxRewardTooltip);
  tapArea(*next, SquirrelMarketDialogActions::OpenNextBoxRewardTooltip);
  auto hint = FT::Ui(&panel, "RewardsHint");
  FT::Place(*hint, 0, -240, w - 100, 44);
  auto* hintLabel = FT::Label(*hint, Localize("squirrel_market_rewards_hint"), 28, {0.29f, 0.18f, 0.07f, 1});
  hintLabel->SetRaycastTarget(false);
  auto timer = FT::Ui(&panel, "TimerPlate");
  FT::Place(*timer, 0, -h * 0.5f + 210, 420, 64);
  FT::Shape(*timer, {0.96f, 0.88f, 0.7f, 1}, 32, false)->SetOutline(3, kCrateDark);
  view->_timerText = LabelAt(*timer, "Timer", 0, 0, 400, 32, {0.29f, 0.18f, 0.07f, 1}, true);
  view->_timerAnimation = timer->handle();
  // The rules, in the corner under the title.
  Platform::TextLabel* infoLabel = nullptr;
  DialogButton* info = FT::MakeButton(panel, SquirrelMarketDialogActions::OpenInfoDialog, w * 0.5f - 110, h * 0.5f - 80, 150, 76,
                                      kCrateDark, 30, &infoLabel);
  if (infoLabel) infoLabel->SetText(Localize("squirrel_market_info"));
  if (info && info->button()) view->_lockableButtonsList.push_back(SceneObject::HandleOf(info->button()));
  // The rewards' tooltip over a tapped box.
  KitStyle tipLook;
  tipLook.bubble = {1, 0.97f, 0.88f, 1};
  tipLook.text = {0.29f, 0.18f, 0.07f, 1};
  // Sized together with ShowRewardsTooltip: a wider tooltip would stick out of the panel at the
  // limits used there.
  Tooltip* tooltip = KitLooks::TextTooltip(&panel, {520, 160}, "", tipLook);
  if (auto* plate = tooltip->gameObject().GetComponent<Platform::Image>()) plate->SetOutline(4, kCrateDark);
  if (Platform::TextLabel* l = tooltip->text_.get()) {
    l->SetWrap(true);
    l->SetFontSize(30);
    FT::Place(l->gameObject(), 0, 0, 490, 140);
  }
  tooltip->gameObject().SetActive(false);
  view->_rewardTooltip = SceneObject::HandleOf(tooltip);
  // The reward layer: the full box's gift comes to the middle, opens at a tap and its rewards wait
  // for the collect.
  auto layerRoot = FT::Ui(&panel, "ProgressRewardLayer");
  FT::Stretch(*layerRoot);
  FT::Shape(*layerRoot, {0.1f, 0.06f, 0.02f, 0.55f}, 0, true);
  auto* layer = layerRoot->AddComponent<ProgressRewardLayer>();
  // This name and ChestAt below are searched for as a path by the progress routine; renaming
  // either leaves the chest without its target.
  auto plate = FT::Ui(layerRoot.get(), "Plate");
  FT::Place(*plate, 0, -20, w - 80, 860);
  FT::Shape(*plate, {1, 0.97f, 0.88f, 1}, 36, true)->SetOutline(6, kCrateDark);
  auto header = FT::Ui(plate.get(), "Header");
  FT::Place(*header, 0, 350, w - 140, 80);
  FT::SetText(LabelAt(*header, "Text", 0, 0, w - 140, 44, {0.29f, 0.18f, 0.07f, 1}, true),
              Localize("squirrel_box_rewards_title"));
  auto finalHeader = FT::Ui(plate.get(), "FinalHeader");
  FT::Place(*finalHeader, 0, 350, w - 140, 80);
  FT::SetText(LabelAt(*finalHeader, "Text", 0, 0, w - 140, 44, {0.29f, 0.18f, 0.07f, 1}, true),
              Localize("squirrel_last_box_rewards_title"));
  layer->header_ = header->handle();
  layer->finalHeader_ = finalHeader->handle();
  auto chestAt = FT::Ui(plate.get(), "ChestAt");
  FT::Place(*chestAt, 0, 170, 10, 10);
  auto chest = FT::Ui(layerRoot.get(), "Chest");
  FT::Place(*chest, 0, 150, 200, 180);
  FT::Shape(*chest, kRibbon, 18, false)->SetOutline(5, {0.55f, 0.08f, 0.1f, 1});
  auto ribbon = FT::Ui(chest.get(), "Ribbon");
  FT::Place(*ribbon, 0, 0, 36, 180);
  FT::Shape(*ribbon, {1, 0.85f, 0.3f, 1}, 0, false);
  auto band = FT::Ui(chest.get(), "Band");
  FT::Place(*band, 0, 20, 200, 30);
  FT::Shape(*band, {1, 0.85f, 0.3f, 1}, 0, false);
  layer->dynamicChest_ = chest->handle();
  auto slots = FT::Ui(plate.get(), "Rewards");
  FT::Place(*slots, 0, -60, w - 140, 240);
  // Three slots are created, and a pack with more rewards shows the first three. They are spaced
  // for a full row here and centred again for the actual number before the layer is shown.
  for (int i = 0; i < 3; ++i) {
    RewardViewItem* item = RewardViewLooks::Item(*slots, {200, 220}, "Slot" + std::to_string(i));
    if (auto* r = item->gameObject().GetComponent<Platform::RectTransform>())
      r->SetAnchoredPosition({(static_cast<float>(i) - 1.0f) * 230.0f, 0});
    item->gameObject().SetActive(false);
    layer->rewardItems_.push_back(SceneObject::HandleOf(item));
  }
  Platform::TextLabel* openLabel = nullptr;
  DialogButton* open = FT::MakeButton(*plate, "OpenBoxRewards", 0, -300, 380, 110, kCrateDark, 40, &openLabel);
  if (openLabel) openLabel->SetText(Localize("squirrel_market_collect"));
  // Opening the chest is a matter of the layer alone: the mediator has no branch for this action,
  // and nothing is paid yet.
  open->OnClicked.Add([h = SceneObject::HandleOf(layer)](const std::string&) {
    if (ProgressRewardLayer* l = h.get()) l->ShowOpenChestAnimation();
  });
  open->gameObject().SetActive(false);
  layer->tapToOpenButton_ = SceneObject::HandleOf(open->button());
  Platform::TextLabel* collectLabel = nullptr;
  // Shares its place with the open button. Both start hidden, and neither joins the lockable list,
  // since they are used while the other buttons are locked.
  DialogButton* collect = FT::MakeButton(*plate, SquirrelMarketDialogActions::CollectProgressReward, 0, -300, 380, 110,
                                         kSquirrelMarketViewsLeaf, 42, &collectLabel);
  if (collectLabel) collectLabel->SetText(Localize("standard_text_collect"));
  collect->gameObject().SetActive(false);
  layer->collectButton_ = SceneObject::HandleOf(collect->button());
  layer->collectButtonContainer_ = collect->gameObject().handle();
  layerRoot->SetActive(false);
  view->_progressRewardLayer = SceneObject::HandleOf(layer);
  // The title keeps clear of the rules' button, in every language.
  FT::KeepTitleClearOfCorner(f, w, 200);
  return f.root;
}

// The rules: a title, a text and one button; the turn game's tell of the caterpillars.
std::shared_ptr<SceneObject> BuildInfoDialog(const Corvanta::Core::ResourceManagement::ObjectTemplate& t, SceneObject* parent) {
  FT::DialogFrame f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<SquirrelMarketInfoDialog>();
  // One builder serves both rules dialogs, and the template's name selects the default text. A
  // textKey in the template takes precedence over it.
  const bool turn = t.name == SquirrelMarketInfoDialog::kTurnClassName;
  if (f.title) f.title->SetText(Localize(t.String("titleKey", "squirrel_info_title").c_str()));
  if (f.text) {
    f.text->SetText(Localize(t.String("textKey", turn ? "squirrel_info_text_turn" : "squirrel_info_text").c_str()));
    f.text->SetWrap(true);
  }
  view->title = SceneObject::HandleOf(f.title);
  view->text = SceneObject::HandleOf(f.text);
  view->bottomSpace = static_cast<int32_t>(f.bottomSpace);
  if (!f.buttons.empty()) view->buttonOk = SceneObject::HandleOf(f.buttons.front().second);
  for (Platform::TextLabel* label : f.buttonLabels)
    if (label) label->SetText(Localize("squirrel_info_ok"));
  return f.root;
}

// The initialiser is called once at static initialisation, which declares the badge's slot before
// a map HUD is built. The value itself carries no meaning.
[[maybe_unused]] const bool kSquirrelMarketViewsSlot = [] {
  GUILevelMapHUD::DeclareBadgeSlot<SquirrelMarketBadgeContainer>(SquirrelMarketBadgeContainer::kSlotName);
  return true;
}();
}  // namespace

// ---- the map's flows ----

SquirrelMarketStartingPresenter::SquirrelMarketStartingPresenter(const std::shared_ptr<SquirrelMarketManager>& manager,
                                                                 SquirrelMarketBadgeContainer* badge,
                                                                 std::shared_ptr<BaseEventProgressPresenter> progress)
    : BaseEventStartingPresenter(
          manager, badge,
          [weak = std::weak_ptr<SquirrelMarketManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
            // The factory is kept by the base class, so it holds the market weakly and returns no
            // dialog once the market is gone. The dialog made here counts as opened automatically.
            const auto m = weak.lock();
            return m ? m->CreateMainDialogMediator(true) : nullptr;
          },
          std::move(progress)),
      market_(manager),
      badge_(SceneObject::HandleOf(badge)) {}

// Marks the run as introduced and then refreshes the badge. In this order the sign is already
// computed without the introduction.
void SquirrelMarketStartingPresenter::Complete() {
  BaseEventStartingPresenter::Complete();
  if (const auto m = market_.lock()) m->LearnKnowledge(Knowledge::SQUIRREL_MARKET_BADGE);
  if (SquirrelMarketBadgeContainer* badge = badge_.get())
    if (SquirrelMarketBadge* b = badge->MarketBadge()) b->Refresh();
}

SquirrelMarketProgressPresenter::SquirrelMarketProgressPresenter(const std::shared_ptr<SquirrelMarketManager>& manager,
                                                                 SquirrelMarketBadgeContainer* badge)
    : BaseEventProgressPresenter(
          manager, badge,
          [weak = std::weak_ptr<SquirrelMarketManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
            const auto m = weak.lock();
            // Passed as not automatic, unlike in the starting and ending flows, so the dialog lets
            // the squirrel's bubble appear at the start.
            return m ? m->CreateMainDialogMediator(false) : nullptr;
          }),
      badge_(SceneObject::HandleOf(badge)) {}

// The dialog may have applied points or moved to another box, so the badge is drawn again from the
// record.
void SquirrelMarketProgressPresenter::Complete() {
  BaseEventProgressPresenter::Complete();
  if (SquirrelMarketBadgeContainer* badge = badge_.get())
    if (SquirrelMarketBadge* b = badge->MarketBadge()) b->Refresh();
}

SquirrelMarketEndingPresenter::SquirrelMarketEndingPresenter(const std::shared_ptr<SquirrelMarketManager>& manager,
                                                             SquirrelMarketBadgeContainer* badge)
    : BaseEventEndingPresenter(manager, badge,
                               [weak = std::weak_ptr<SquirrelMarketManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
                                 const auto m = weak.lock();
                                 return m ? m->CreateMainDialogMediator(true) : nullptr;
                               }),
      market_(manager) {
  // The callback holds a plain pointer to this presenter, so the subscription must not outlive it;
  // Destroy releases it.
  if (manager) lastBox_ = manager->OnLastBoxCollected.Subscribe([this] { HideBadge(); });
}

void SquirrelMarketEndingPresenter::Show() {
  const auto m = market_.lock();
  const SquirrelMarketData* r = m ? m->Record() : nullptr;
  // A run already marked as completed skips the dialog and goes straight to the closing steps.
  if (r && r->IsCompleted) {
    Complete();
    return;
  }
  BaseEventEndingPresenter::Show();
}

void SquirrelMarketEndingPresenter::Complete() {
  // A box still full keeps the badge after the run: its tap opens the market to collect it (the
  // badge goes by itself once nothing is left to pay).
  const auto m = market_.lock();
  if (!m || !m->HasPendingRewards()) HideBadge();
  BaseEventEndingPresenter::Complete();
}

void SquirrelMarketEndingPresenter::Destroy() {
  BaseEventEndingPresenter::Destroy();
  lastBox_.Reset();
}

void SquirrelMarketEndingPresenter::HideBadge() {
  if (BaseBadgeContainer* badge = BadgeContainer()) badge->Hide();
  lastBox_.Reset();
}

// Marks the record as stopped and notifies, then hides the badge. The badge is hidden even when
// the market or its record no longer exists.
void SquirrelMarketEndingPresenter::SaveEventStopped() {
  if (const auto m = market_.lock())
    if (SquirrelMarketData* r = m->Record()) {
      r->wasStopped = true;
      r->Notify();
    }
  if (BaseBadgeContainer* badge = BadgeContainer()) badge->Hide();
}

namespace {
const ActionKind kFlightKind{.type = SquirrelMarketActionTypes::FLYING_LEVEL_MAP_SQUIRREL_POINTS, .neverUndone = true};
const ActionKindRegistrar kRegisterFlight(kFlightKind);

// The won level's points as the market's items, from where the level's stars drop to the badge, a
// few at a time; the badge swells as they land. Without a badge the step ends at once.
class SquirrelPointsFlight : public BaseAnimation {
 public:
  SquirrelPointsFlight(SquirrelPointsFlightData data, Platform::Handle<SceneObject> from,
                       Platform::Handle<SquirrelMarketBadgeContainer> slot, RoutineHostHandle host)
      : data_(std::move(data)), from_(std::move(from)), slot_(std::move(slot)), host_(std::move(host)) {}
  std::string_view ClassName() const override { return "SquirrelPointsFlight"; }
  void OnInitialStart() override {
    routine_ = StartOnHost(host_, Fly());
    // If the routine could not be started, or ended without landing, the step is completed here.
    // Otherwise the map's queue would wait for an animation that does not run.
    if (!routine_.IsRunning() && !landed_) Land();
  }

 protected:
  void DoDestroy() override {
    // The routine is stopped before its pieces go, since it addresses them by index in the list
    // that is cleared below.
    routine_.Stop();
    for (auto& piece : pieces_)
      if (SceneObject* o = piece.get()) SceneObject::Destroy(o);
    pieces_.clear();
    BaseAnimation::DoDestroy();
  }

 private:
  Platform::Routine Fly() {
    SquirrelMarketBadgeContainer* slot = slot_.get();
    SceneObject* from = from_.get();
    SceneObject* badge = slot && slot->MarketBadge() ? &slot->MarketBadge()->gameObject() : nullptr;
    // Without a visible target nothing is drawn. Land still reports the end, so the actions queued
    // behind this one can go on.
    if (!slot || !from || !badge || !badge->activeInHierarchy()) {
      Land();
      co_return;
    }
    const Platform::Vector3 start = from->transform().position(), end = badge->transform().position();
    const float arc = 0.35f * std::hypot(end.x - start.x, end.y - start.y);
    const int count = std::clamp(data_.points, 1, 6);
    // The pieces are placed beside the badge and not inside it, so its swelling does not scale
    // them. A badge without a parent carries them itself.
    SceneObject* parent = badge->parent() ? badge->parent() : badge;
    for (int i = 0; i < count; ++i) {
      auto piece = FT::Ui(parent, ("FlyingPoint" + std::to_string(i)).c_str());
      FT::Place(*piece, 0, 0, 34, 34);
      FT::Shape(*piece, SquirrelItemColor(data_.item), 17, false)->SetOutline(3, kBark);
      piece->transform().SetPosition(start);
      pieces_.push_back(piece->handle());
    }
    constexpr int kFrames = 36, kStagger = 5;
    // The same stagger as in the dialog with shorter times: with six pieces the last starts at
    // frame 25 and lands at frame 61.
    for (int frame = 0; frame <= kFrames + kStagger * (count - 1); ++frame) {
      for (int i = 0; i < count; ++i) {
        SceneObject* o = pieces_[static_cast<size_t>(i)].get();
        if (!o) continue;
        const float t = std::clamp(static_cast<float>(frame - kStagger * i) / kFrames, 0.0f, 1.0f);
        const float e = t * t * (3 - 2 * t);
        // An arc up and over into the badge, as high as a third of the way (world units follow the
        // canvas's scale, not its pixels).
        o->transform().SetPosition(
            {start.x + (end.x - start.x) * e, start.y + (end.y - start.y) * e + arc * std::sin(e * 3.14159f), start.z});
        // Pieces that have not started yet stay visible at the starting point; only those that
        // have landed are hidden. They are destroyed together with the animation.
        o->SetActive(t < 1.0f);
      }
      co_await Platform::NextFrame{};
    }
    Land();
  }
  // May be reached from the routine and from the start, so the flag makes the swell and the
  // completion happen once. The swell starts before the step is reported as done.
  void Land() {
    if (landed_) return;
    landed_ = true;
    if (SquirrelMarketBadgeContainer* slot = slot_.get()) slot->ShowAddPointsAnimation();
    OnCompleted();
  }
  SquirrelPointsFlightData data_;
  Platform::Handle<SceneObject> from_;
  Platform::Handle<SquirrelMarketBadgeContainer> slot_;
  RoutineHostHandle host_;
  Platform::RoutineHandle routine_;
  std::vector<Platform::Handle<SceneObject>> pieces_;
  bool landed_ = false;
};

// Connects the action type with its animation. Missing data becomes an empty flight and a missing
// HUD leaves the handles empty; the animation then ends at once through Land.
const MapSteps::Registration kFlightStep(SquirrelMarketActionTypes::FLYING_LEVEL_MAP_SQUIRREL_POINTS,
                                         [](MapAnimationFactory& f, const BaseAction::ActionPtr& action) -> AnimationPtr {
                                           const auto* data = action ? action->DataAs<SquirrelPointsFlightData>() : nullptr;
                                           RadevoLevelMapHUD* hud = f.context().hud.get();
                                           auto* slot = hud ? GUILevelMapHUD::BadgeSlot<SquirrelMarketBadgeContainer>(
                                                                  hud, SquirrelMarketBadgeContainer::kSlotName)
                                                            : nullptr;
                                           return std::make_shared<SquirrelPointsFlight>(
                                               data ? *data : SquirrelPointsFlightData{},
                                               hud ? hud->startDropPositionOrigin_ : Platform::Handle<SceneObject>{},
                                               SceneObject::HandleOf(slot), f.context().host);
                                         });

const EventPresenterTypes::Registration kSquirrelMarketViewsFlows(
    "SquirrelMarket", [](const std::shared_ptr<BaseCalendarEventManager>& manager, const EventPresentersContext& context) {
      EventPresenterSet set;
      auto market = std::dynamic_pointer_cast<SquirrelMarketManager>(manager);
      // A manager of another type gets an empty set of flows, and no templates are registered for
      // it.
      if (!market) return set;
      // The dialog's template joins the templates the map's dialogs are made from.
      Corvanta::Core::ResourceManagement::ObjectTemplates::Register("Dialog", SquirrelMarketDialog::kClassName, BuildDialog);
      Corvanta::Core::ResourceManagement::ObjectTemplates::Register("Dialog", SquirrelMarketDialog::kTurnBasedTemplate,
                                                                    BuildDialog);
      Corvanta::Core::ResourceManagement::ObjectTemplates::Register("Dialog", SquirrelMarketInfoDialog::kClassName,
                                                                    BuildInfoDialog);
      // The name comes from the same view configuration that AddBadgeToWinDialog reads, so the
      // badge it asks for is found under it.
      LevelEndBadgeTemplates::Register(market->ViewConfig().LevelEndBadgeTemplateName, SquirrelMarketLevelEndBadge::Build);
      Corvanta::Core::ResourceManagement::ObjectTemplates::Register("Dialog", SquirrelMarketInfoDialog::kTurnClassName,
                                                                    BuildInfoDialog);
      return BadgeFlows<SquirrelMarketBadgeContainer, SquirrelMarketStartingPresenter, SquirrelMarketProgressPresenter,
                        SquirrelMarketEndingPresenter>(market, context);
    });
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SquirrelMarketViews)
