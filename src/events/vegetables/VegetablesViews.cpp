/*
 * Shows the garden to the player: the dialog with its plants, tutorial, stage reward and
 * end-of-run panels, the badge on the map and the map's flows. The manager's DialogData goes
 * through the mediator to VegetablesDialog::UpdateView, then Present, then UpdateState of the
 * plants, which compare the new stage with the last one and choose an animation. Taps travel back
 * as action names to the mediator's ActionHandler, or as bed indexes to its OnVegetableClick; the
 * manager changes the record and the dialog is drawn again. Delays in the dialog are countdown
 * fields worked off by Update, where a negative value means idle. The dialog builders are
 * registered when the map's flows are created, before the flows that open the dialogs are
 * returned.
 */
#include "events/vegetables/VegetablesViews.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "data/ProfileSubRecords.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/EventBadgeFlows.h"
#include "map/MapHUD.h"
#include "platform/anim/Ease.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "services/sound/SoundKey.h"
#include "ui/components/ProgressBar.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
namespace FT = FrameworkTemplates;
using Platform::Color;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

constexpr Color kSoil{0.45f, 0.29f, 0.16f, 1};
constexpr Color kPumpkin{0.95f, 0.55f, 0.12f, 1};
constexpr Color kCarrot{0.96f, 0.47f, 0.13f, 1};
constexpr Color kUncommon{0.85f, 0.3f, 0.2f, 1};
constexpr Color kGolden{1.0f, 0.82f, 0.18f, 1};
constexpr Color kLeaf{0.3f, 0.68f, 0.25f, 1};
constexpr Color kVegetablesViewsWater{0.3f, 0.62f, 0.96f, 1};
constexpr Color kSky{0.72f, 0.88f, 0.98f, 1};
constexpr const char* kPourHint = "vegetables_hint_pour";

// Seconds since the last frame. Without a running engine a fixed sixtieth of a second is used, so
// the countdowns still advance.
float VegetablesViewsFrameDelta() {
  return Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : 1.0f / 60.0f;
}

void SetLabel(const Platform::Handle<Platform::TextLabel>& label, const std::string& text) { FT::SetText(label, text); }

std::string RewardsText(const std::vector<RewardData>& rewards) { return RewardsListText(rewards, "  "); }

// A run that is already past its end gives negative seconds, which are shown as zero.
std::string VegetablesViewsTimeText(int64_t seconds) {
  return StringUtils::TitleTimeFormat(Tillbrook::Utils::TimeSpan::FromSeconds(std::max<int64_t>(0, seconds)));
}

// A kind other than Rare or Uncommon falls through to the plain carrot's colour.
Color KindColour(GrowType kind) { return kind == GrowType::Rare ? kGolden : kind == GrowType::Uncommon ? kUncommon : kCarrot; }

// A plant under `parent`: its tap area, its body (sized by its stage) and its leaves.
VegetableView* MakePlant(SceneObject& parent, const std::string& name, float x, float y, float w, float h, bool main) {
  auto root = FT::Ui(&parent, name.c_str());
  FT::Place(*root, x, y, w, h);
  FT::Shape(*root, main ? Color{0.55f, 0.38f, 0.2f, 1} : kSoil, main ? 40 : 22);
  auto* button = root->AddComponent<Platform::Button>();
  auto* view = root->AddComponent<VegetableView>();
  view->isMain = main;
  // The callback holds a handle and not the pointer, so a tap that comes after the view is gone
  // finds null and does nothing.
  button->onClick.Add([h = SceneObject::HandleOf(view)] {
    if (VegetableView* v = h.get()) v->OnVegetableClick();
  });
  // The body takes half the plot's width and height at scale 1, the full-grown size; smaller
  // stages are made by ApplyScale.
  auto body = FT::Ui(root.get(), "Body");
  FT::Place(*body, 0, main ? 10 : 6, w * 0.5f, h * 0.5f);
  FT::Shape(*body, main ? kPumpkin : kCarrot, main ? w * 0.25f : 12, false);
  view->_body = body->handle();
  // The leaves are a child of the body, so they shrink, swell and disappear with it without code
  // of their own.
  auto leaves = FT::Ui(body.get(), "Leaves");
  FT::Place(*leaves, 0, h * 0.25f, w * 0.18f, h * 0.14f);
  FT::Shape(*leaves, kLeaf, 8, false);
  view->_leaves = leaves->handle();
  if (!main) {
    // The harvested carrot that jumps out of the bed: a copy of the ripe body, on its own group so
    // that it fades alone.
    auto harvested = FT::Ui(root.get(), "Harvested");
    FT::Place(*harvested, 0, 6, w * 0.5f, h * 0.5f);
    harvested->AddComponent<Platform::CanvasGroup>();
    FT::Shape(*harvested, kCarrot, 12, false);
    auto top = FT::Ui(harvested.get(), "Leaves");
    FT::Place(*top, 0, h * 0.25f, w * 0.18f, h * 0.14f);
    FT::Shape(*top, kLeaf, 8, false);
    // Hidden until UpdateState sees a harvest; Update lifts it, fades it and hides it again.
    harvested->SetActive(false);
    view->_harvested = harvested->handle();
  }
  auto label = FT::Ui(root.get(), "Label");
  FT::Place(*label, 0, -h * 0.5f + 18, w, 30);
  auto* text = FT::Label(*label, "", main ? 26 : 20, {1, 1, 1, 1}, true);
  // The label lies over the plant's tap area and must let the touch through to the button.
  text->SetRaycastTarget(false);
  view->_label = SceneObject::HandleOf(text);
  return view;
}
}  // namespace

// ---- the plants ----

float VegetableView::ScaleOf(const VegetableState& s) const {
  // At least 1, so a state without stages does not divide by zero. For stage 2 of 4 the share
  // grown is 0.5, which gives 0.35 + 0.325 = 0.675 for the main vegetable and 0.75 for a carrot;
  // stage -1 is clamped to the smallest size.
  const int32_t max = std::max(1, s.maxGrowStage);
  const float grown = std::clamp(static_cast<float>(s.growState) / static_cast<float>(max), 0.0f, 1.0f);
  // The main vegetable swells from a seedling (a third of its size, plainly seen in its bed) to its
  // full size; a carrot from half its size.
  return isMain ? 0.35f + 0.65f * grown : 0.5f + 0.5f * grown;
}

// Remembers the size on screen as well as setting it: the next growth starts from it and the
// harvested copy takes it over.
void VegetableView::ApplyScale(float scale) {
  shownScale_ = scale;
  if (SceneObject* body = _body.get()) body->transform().SetLocalScale(Platform::Vector3(scale, scale, 1));
}

// Finds out what happened by comparing the new stage with _previousGrowState: lower in a bed is a
// harvest, higher is growth, equal is a plain redraw. Sending the same state twice is therefore
// harmless to the harvest, which plays once, but the second call ends a growth that is still
// running.
void VegetableView::UpdateState(const VegetableState& newState, bool animated) {
  // A lower stage than the one shown is a harvest: the empty bed shows the plain kind.
  const bool harvest = !isMain && newState.growState >= 0 && newState.growState < _previousGrowState;
  // This block must run before `state` is replaced below: the sound and the colour belong to the
  // carrot that was just taken, and the new state no longer tells its kind.
  if (harvest) {
    ++harvests_;
    DialogSounds::Play(state.growType == GrowType::Rare ? SoundKey::FarmerContestGoldCarrotCollect
                                                        : SoundKey::FarmerContestCarrotCollect);
    if (SceneObject* jump = _harvested.get()) {
      if (auto* image = jump->GetComponent<Platform::Image>()) image->SetColor(KindColour(state.growType));
      // The copy starts at the size on screen, which may still be in the middle of a growth, so it
      // does not jump in size as it leaves the bed.
      jump->transform().SetLocalScale(Platform::Vector3(shownScale_, shownScale_, 1));
      jump->SetActive(true);
      harvestFor_ = kHarvestSeconds;
    }
  }
  // The main vegetable's sowing (from no plant to its seedling) grows too.
  const bool grew = newState.growState > _previousGrowState && (isMain || _previousGrowState >= 0);
  state = newState;
  _previousGrowState = newState.growState;
  SceneObject* body = _body.get();
  if (!body) return;
  // Stage 0 means different things: the main vegetable is a visible seedling there and is absent
  // only below 0, while a bed at 0 is empty.
  const bool empty = isMain ? state.growState < 0 : state.growState <= 0;
  body->SetActive(!empty);
  targetScale_ = ScaleOf(state);
  // The growth starts at the size on screen if that lies between zero and the target, otherwise at
  // 30 percent of the target. The second case also covers a size at or above the target, which the
  // overshooting ease can leave when a new stage interrupts a growth.
  if (animated && grew && !empty) {
    // From the size shown (a sprouting carrot from nothing) to the stage's size.
    fromScale_ = shownScale_ > 0 && shownScale_ < targetScale_ ? shownScale_ : targetScale_ * 0.3f;
    growFor_ = kGrowSeconds;
    ApplyScale(fromScale_);
  } else {
    // No growth to show: the final size is set at once. An empty bed gets the size of stage 0 too,
    // though its body is hidden, so a carrot going on to stage 1 of 4 grows from 0.5 to 0.625.
    growFor_ = 0;
    ApplyScale(targetScale_);
  }
  if (!isMain)
    if (auto* image = body->GetComponent<Platform::Image>()) image->SetColor(KindColour(state.growType));
  if (isMain)
    SetLabel(_label, state.IsFullyGrown() ? StringUtils::Localize("vegetables_fully_grown") : "");
  else
    SetLabel(_label, state.IsFullyGrown() ? StringUtils::Localize("vegetables_ripe") : "");
}

// The water's squash is dropped while the plant grows, because both write the body's scale and the
// growth is the more important to see; a hidden body has nothing to squash.
void VegetableView::OnWater() {
  if (growFor_ > 0 || !BodyShown()) return;
  waterFor_ = kWaterSeconds;
}

bool VegetableView::BodyShown() const {
  const SceneObject* body = _body.get();
  return body && body->activeSelf();
}

// Growth has precedence over the squash, since both set the body's scale. The harvested copy is a
// separate object, so its jump runs beside either of them.
void VegetableView::Update() {
  const float dt = VegetablesViewsFrameDelta();
  if (growFor_ > 0) {
    growFor_ = std::max(0.0f, growFor_ - dt);
    // Runs from 0 to 1 as the countdown empties. The OutBack ease goes a little past the target
    // before it settles, which gives the plant its bounce.
    const float t = 1.0f - growFor_ / kGrowSeconds;
    ApplyScale(fromScale_ + (targetScale_ - fromScale_) * Platform::EvaluateEase(Platform::Ease::OutBack, t));
  } else if (waterFor_ > 0) {
    waterFor_ = std::max(0.0f, waterFor_ - dt);
    // The sine passes two full waves over the countdown and fades out with 1 - t. At t = 0.125 the
    // wave is at its peak, so squash is 0.06 * 0.875 = 0.0525: the body is about 5 percent wider
    // and 5 percent lower.
    const float t = 1.0f - waterFor_ / kWaterSeconds;
    // Squashed down and back, twice, as the water hits it.
    const float squash = 0.06f * std::sin(t * 6.2831853f * 2.0f) * (1.0f - t);
    // The remembered size stays the undisturbed one, so a stage that arrives during the squash
    // grows from the true size and not from a distorted one.
    shownScale_ = targetScale_;
    if (SceneObject* body = _body.get())
      body->transform().SetLocalScale(Platform::Vector3(targetScale_ * (1 + squash), targetScale_ * (1 - squash), 1));
    // The last step sets width and height equal again, whatever the wave left.
    if (waterFor_ <= 0) ApplyScale(targetScale_);
  }
  if (harvestFor_ > 0) {
    harvestFor_ = std::max(0.0f, harvestFor_ - dt);
    const float t = 1.0f - harvestFor_ / kHarvestSeconds;
    // The copy rises from 6, its place in the bed, to 146. It is opaque for the first half and
    // then fades evenly: at t = 0.75 the alpha is 0.5.
    if (SceneObject* jump = _harvested.get()) {
      if (auto* rect = jump->GetComponent<Platform::RectTransform>())
        rect->SetAnchoredPosition({0, 6 + 140 * Platform::EvaluateEase(Platform::Ease::OutQuad, t)});
      if (auto* group = jump->GetComponent<Platform::CanvasGroup>()) group->SetAlpha(t < 0.5f ? 1 : 2 * (1 - t));
      if (harvestFor_ <= 0) jump->SetActive(false);
    }
  }
}

// A bed asks its lock at the moment of the tap, so locking needs no change to the beds' buttons. A
// plant without the callback, as the main vegetable is built, is not held back here. A bed's tap
// then goes by events from the bed to the field, to the dialog and to the mediator.
void VegetableView::OnVegetableClick() {
  if (carrotsLocked && carrotsLocked()) return;
  ClickEvent.Invoke(state.index);
}

// States are matched to beds by their position in the list, whereas UpdateView below goes by
// state.index; the two must agree. The shorter list sets the count, so surplus states or beds are
// left alone.
void VegetablesFieldView::Init(const std::vector<VegetableState>& states, bool animated) {
  for (size_t i = 0; i < std::min(states.size(), _vegetables.size()); ++i)
    if (VegetableView* v = _vegetables[i].get()) v->UpdateState(states[i], animated);
}

// Redraws a single bed with animation, which is how a harvest is shown; an index outside the field
// is ignored.
void VegetablesFieldView::UpdateView(const VegetableState& state) {
  if (state.index < 0 || state.index >= static_cast<int32_t>(_vegetables.size())) return;
  if (VegetableView* v = _vegetables[static_cast<size_t>(state.index)].get()) v->UpdateState(state, true);
}

const VegetableView* VegetablesFieldView::Bed(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(_vegetables.size())) return nullptr;
  return _vegetables[static_cast<size_t>(index)].get();
}

void VegetablesFieldView::Visibility(bool visible) {
  for (const auto& h : _vegetables)
    if (VegetableView* v = h.get()) v->gameObject().SetActive(visible);
}

// ---- the dialog ----

bool VegetablesDialog::IsNotYetSown(const VegetablesDialogData& d) { return d.isFtue && d.pouredDrops <= 0; }

// Turns the knowledge the player has into the step to play next. The list is walked in teaching
// order and stops at the first gap: with the free drops and the first pour known but not the
// progress hint, the result is 3, even if something later is known. Without a callback, or with
// nothing known, it is 1; with everything known it is 7.
int32_t VegetablesDialog::TutorialStep(const std::function<bool(Knowledge)>& has) {
  if (!has || !has(Knowledge::VEGETABLES_FREE_DROPS_AWARDED)) return 1;
  static const std::pair<Knowledge, int32_t> kMap[] = {
      {Knowledge::VEGETABLES_FREE_DROPS_AWARDED, 2},    {Knowledge::VEGETABLES_SPOTLIGHT_ON_POUR, 3},
      {Knowledge::VEGETABLES_SPOTLIGHT_ON_PROGRESS, 4}, {Knowledge::VEGETABLES_SPOTLIGHT_ON_POUR_2, 5},
      {Knowledge::VEGETABLES_SPOTLIGHT_ON_CARROT, 6},   {Knowledge::VEGETABLES_FINAL_SCORE_INTRODUCING, 7}};
  int32_t step = 1;
  for (const auto& [k, s] : kMap) {
    if (!has(k)) break;
    step = s;
  }
  return step;
}

// The buttons are locked while the first picture is set up and released near the end if the run
// still has time. Three countdowns may be started here: the next tutorial step, the end of the run
// and a waiting reward.
void VegetablesDialog::Show() {
  LockTouchOf(true, LockButtons);
  TypedBaseDialog::Show();
  Present(data_, false);
  // With no weight yet the bar is forced to empty, whatever progress the data carries.
  if (data_.currentWeight <= 0)
    if (ProgressBar* bar = _slider.get()) bar->SetNewValue(0);
  ftueProgress = TutorialStep(hasKnowledge);
  // Below step 2 the tutorial's first step hands out the free drops itself, after a second's
  // pause. From step 2 on, drops that wait are handed out at once and no step is scheduled; with
  // none waiting, the tutorial goes on from where it stopped.
  if (ftueProgress < 2 || data_.freeDropsAward < 1) {
    nextFtueStep_ = ftueProgress;
    nextFtueIn_ = 1.0f;
  } else {
    AwardFreeDrops();
  }
  // From here on Update runs the countdowns, and OnSetData no longer redraws.
  shown_ = true;
  // Without a clock the run counts as still going, so the dialog stays usable.
  const int64_t left = data_.secondsLeft ? data_.secondsLeft() : 1;
  if (left < 1) {
    _isTimeOver = true;
    // The time had run out before the dialog opened; the garden is shown for a moment before the
    // end is told, and the buttons stay locked.
    StartEndOfRun(kEndOfRunDelay);
  } else {
    LockTouchOf(false, LockButtons);
  }
  // A reward left uncollected, for example from an earlier visit, is offered again after the usual
  // pause.
  if (data_.HasPendingReward && data_.HasPendingReward()) presentIn_ = TIME_BEFORE_GROW_ANIMATION;
  DialogUpdateCompleteEvent.Invoke();
}

// Data that comes before the dialog is shown is drawn without animation. Later changes go through
// UpdateView, which also decides on locks and rewards.
void VegetablesDialog::OnSetData() {
  if (shown_) return;
  Present(data_, false);
}

// Draws the whole dialog from `d`. The drops, bar and weights change at once; `animated` matters
// to the plants.
void VegetablesDialog::Present(const VegetablesDialogData& d, bool animated) {
  SetLabel(_currentCurrency, StringUtils::ConvertToMoneyFormat(d.collectedCurrency));
  if (ProgressBar* bar = _slider.get()) bar->SetNewValue(std::clamp(d.progress, 0.0f, 1.0f));
  const std::string unit = StringUtils::Localize(d.isMetric ? "vegetables_kg" : "vegetables_lb");
  // The weight held is rounded down and the target to the nearest whole number, so 9.8 of 10 reads
  // as 9 of 10 and the target is not shown as reached too early.
  SetLabel(_currentWeight, std::to_string(static_cast<int32_t>(std::floor(d.currentWeight))) + " " + unit);
  SetLabel(_targetWeightText, std::to_string(static_cast<int32_t>(std::lround(d.targetWeight))) + " " + unit);
  SetLabel(_nextRewardText, d.nextStageReward.empty()
                                ? std::string()
                                : StringUtils::Localize("vegetables_next_reward") + " " + RewardsText(d.nextStageReward));
  // A copy, because the change to -1 below is for display and must not get into the dialog's data.
  VegetableState main = d.mainVegetableState;
  // Before the garden's first pour the main vegetable is not yet sown. Whether it is sown is the
  // garden's own state (nothing poured yet), not the tutorial's: a pour made before the tutorial's
  // pour hint, which gets no knowledge, must still show the vegetable it grew.
  if (IsNotYetSown(d)) main.growState = -1;
  if (VegetableView* v = _mainVegetableView.get()) {
    // Compared before UpdateState overwrites the plant's state. A pour that brought no new stage
    // gets the water's squash instead of a growth.
    const bool sameStage = v->state.growState == main.growState;
    v->UpdateState(main, animated);
    if (animated && sameStage && d.pouredDrops != shownPoured_) v->OnWater();
  }
  // Stored after the comparison above. A redraw without a new pour finds the same number and does
  // not play the water again.
  shownPoured_ = d.pouredDrops;
  if (VegetablesFieldView* field = _vegetablesFieldView.get()) field->Init(d.secondaryVegetablesState, animated);
  CheckCurrency();
}

// Pour and get-more share one place, so one is shown when the other is hidden. Free drops still to
// be handed out count as enough for a pour. If levels do not start through their dialog, the
// buttons stay as they were built: pour shown, get-more hidden.
void VegetablesDialog::CheckCurrency() {
  if (!levelStartByDialog || !levelStartByDialog()) return;
  const bool pour = (canPour && canPour()) || data_.freeDropsAward > 0;
  if (SceneObject* p = _pourButtonPod.get()) p->SetActive(pour);
  if (SceneObject* g = _getMoreButton.get()) g->SetActive(!pour);
}

// Takes new data after a change in the garden. Old stage and open panel must be read before the
// data is replaced, since they decide whether a reward is presented.
void VegetablesDialog::UpdateView(VegetablesDialogData newData) {
  LockTouchOf(true, LockButtons);
  // Taken from the data and not from the plant, which shows -1 before the first pour. The sowing
  // from -1 to 0 is therefore not mistaken for a stage reached, while a change from 1 to 2 is.
  const int32_t oldStage = data_.mainVegetableState.growState;
  // While the reward panel is open, another refresh must not schedule the presentation a second
  // time.
  const bool pendingBefore = StageRewardShown();
  data_ = std::move(newData);
  Present(data_, true);
  // A stage reached, or a reward that waits, is presented after the growth has shown.
  if (!pendingBefore && !_isTimeOver &&
      ((oldStage >= 0 && oldStage != data_.mainVegetableState.growState) || (data_.HasPendingReward && data_.HasPendingReward())))
    presentIn_ = TIME_BEFORE_GROW_ANIMATION;
  // The buttons stay locked while a tutorial pour is being asked for, after the run's end, and
  // while a presentation is counting down; in the last case HideStageRewardDialog releases them.
  if (!isFtuePour && !_isTimeOver && presentIn_ < 0) LockTouchOf(false, LockButtons);
  DialogUpdateCompleteEvent.Invoke();
}

// Empties the bed in the dialog's own data as well, so it agrees with the garden until the next
// refresh. If a refresh has already drawn the empty bed, the call to the field sees no lower stage
// and the harvest is not played twice.
void VegetablesDialog::CollectCarrot(const VegetableState& state, const std::vector<RewardData>& rewards) {
  if (state.index >= 0 && state.index < static_cast<int32_t>(data_.secondaryVegetablesState.size()))
    data_.secondaryVegetablesState[static_cast<size_t>(state.index)].growState = 0;
  if (VegetablesFieldView* field = _vegetablesFieldView.get()) field->UpdateView(state);
  if (!rewards.empty()) SetLabel(_hintText, RewardsText(rewards));
}

// The panel's visibility is itself the state; there is no separate flag that could disagree with
// it.
bool VegetablesDialog::StageRewardShown() const {
  const SceneObject* o = _stageReward.get();
  return o && o->activeSelf();
}

bool VegetablesDialog::EndOfRunShown() const {
  const SceneObject* o = _endOfRun.get();
  return o && o->activeSelf();
}

// Opens the panel for the reward that waits. Rewards are asked for at this moment and not when the
// countdown started, so the text shows what is pending now.
void VegetablesDialog::ShowStageReward() {
  SceneObject* panel = _stageReward.get();
  if (!panel) return;
  DialogSounds::Play(SoundKey::FarmerContestPumpkin);
  const std::vector<RewardData> rewards = data_.getRewardDelegate ? data_.getRewardDelegate() : std::vector<RewardData>{};
  SetLabel(_stageRewardTitle, StringUtils::Localize("vegetables_stage_reached"));
  SetLabel(_stageRewardText, RewardsText(rewards));
  SetLabel(_stageRewardButtonText, StringUtils::Localize("vegetables_collect"));
  if (SceneObject* b = _stageRewardButton.get())
    if (auto* button = b->GetComponent<DialogButton>()) button->SetButtonAction(nullptr);
  panel->SetActive(true);
  // The beds are hidden under the panel and come back in HideStageRewardDialog.
  if (VegetablesFieldView* field = _vegetablesFieldView.get()) field->Visibility(false);
  // The presentation's own button collects; the rest stays locked meanwhile.
  LockTouchOf(true, LockButtons);
  LockTouchOf(true, LockCarrots);
}

// Works in one or two taps. An ordinary stage closes the panel at once. For a fully grown
// vegetable the first tap, which collects the reward, turns the panel into the header, and the
// second closes it.
void VegetablesDialog::HideStageRewardDialog() {
  // Read first, because the update requested further down replaces the data, and the decision to
  // close must rest on the vegetable just finished.
  const bool fullyGrown = data_.mainVegetableState.IsFullyGrown();
  if (!_lastStageHeaderShown && fullyGrown) {
    // The fully grown vegetable's header: its tap moves to the next vegetable.
    _lastStageHeaderShown = true;
    SetLabel(_stageRewardTitle, StringUtils::Localize("vegetables_fully_grown_title"));
    SetLabel(_stageRewardText, StringUtils::Localize("vegetables_next_vegetable"));
    SetLabel(_stageRewardButtonText, StringUtils::Localize("vegetables_ok"));
    return;
  }
  if (SceneObject* panel = _stageReward.get()) panel->SetActive(false);
  if (VegetablesFieldView* field = _vegetablesFieldView.get()) field->Visibility(true);
  LockTouchOf(false, LockCarrots);
  // After the run's end the beds are released but the buttons stay locked.
  if (!_isTimeOver) LockTouchOf(false, LockButtons);
  DialogUpdateCompleteEvent.Invoke();
  RequestUpdateEvent.Invoke();
  if (fullyGrown) RequestToClose(false);
}

// Locks do not nest: the last call wins, so a single unlock undoes several locks. For the carrots
// it is a flag read at the tap; the buttons are also made non-interactable, and the flag lets the
// mediator refuse a pour that arrives anyway.
void VegetablesDialog::LockTouchOf(bool isLocked, int type) {
  if (type == LockCarrots) {
    _isCarrotsLocked = isLocked;
    return;
  }
  if (type & LockButtons) {
    buttonsLocked_ = isLocked;
    for (const auto& h : _lockableButtons)
      if (Platform::Button* b = h.get()) b->SetInteractable(!isLocked);
  }
}

// The action makes the manager claim the drops; the dialog then adds them to its own copy, so the
// count is right without a full refresh. Holding 3 with 5 free shows 8. The award is set to zero,
// which makes a second call do nothing.
void VegetablesDialog::AwardFreeDrops() {
  if (data_.freeDropsAward < 1) return;
  onDialogAction.Invoke("COLLECT");
  data_.collectedCurrency += data_.freeDropsAward;
  data_.freeDropsAward = 0;
  SetLabel(_currentCurrency, StringUtils::ConvertToMoneyFormat(data_.collectedCurrency));
  CheckCurrency();
}

// A hint already learnt is not shown again. The knowledge is kept so that the tap on the bubble,
// or the pour it asks for, can be credited.
void VegetablesDialog::ShowHint(Knowledge knowledge, const std::string& textKey) {
  if (hasKnowledge && hasKnowledge(knowledge)) return;
  hintKnowledge_ = knowledge;
  SetLabel(_hintText, StringUtils::Localize(textKey));
  if (SceneObject* hint = _hint.get()) hint->SetActive(true);
}

// Plays the step that TutorialStep named. Steps 1 to 5 show a hint; its answer reaches
// OnKnowledgeGot, which schedules the next step. Step 6 has no hint and ends the chain, and step 7
// has nothing to play.
void VegetablesDialog::ShowFtueStep(int32_t step) {
  switch (step) {
    case 1:
      AwardFreeDrops();
      ShowHint(Knowledge::VEGETABLES_FREE_DROPS_AWARDED, "vegetables_hint_free_drops");
      break;
    case 2:
      // Marks the next pour as the tutorial's: ActionHandler passes this on to the garden and
      // credits the hint once the pour succeeds.
      isFtuePour = true;
      ShowHint(Knowledge::VEGETABLES_SPOTLIGHT_ON_POUR, kPourHint);
      break;
    case 3:
      LockTouchOf(false, LockButtons);
      ShowHint(Knowledge::VEGETABLES_SPOTLIGHT_ON_PROGRESS, "vegetables_hint_progress");
      break;
    case 4:
      isFtuePour = true;
      ShowHint(Knowledge::VEGETABLES_SPOTLIGHT_ON_POUR_2, "vegetables_hint_pour_2");
      break;
    case 5:
      LockTouchOf(false, LockButtons);
      ShowHint(Knowledge::VEGETABLES_SPOTLIGHT_ON_CARROT, "vegetables_hint_carrot");
      break;
    case 6:
      isFtuePour = false;
      if (!_isTimeOver) LockTouchOf(false, LockButtons);
      break;
    default: break;
  }
}

// The knowledge must be stored before the step is worked out again, since TutorialStep reads it
// back through hasKnowledge; the other way round the same step would repeat.
void VegetablesDialog::OnKnowledgeGot(Knowledge k) {
  if (SceneObject* hint = _hint.get()) hint->SetActive(false);
  hintKnowledge_ = Knowledge::NONE;
  if (gotKnowledge) gotKnowledge(k);
  ftueProgress = TutorialStep(hasKnowledge);
  if (k == Knowledge::VEGETABLES_FINAL_SCORE_INTRODUCING) return;
  // The pour's hint is answered by the pour itself; the next step follows the growth.
  nextFtueStep_ = ftueProgress;
  // After a pour the next hint waits until the growth has been seen, 2 seconds the first time and
  // 1.5 the second. Zero means the next frame, because the countdown fires when it falls below
  // zero.
  nextFtueIn_ = k == Knowledge::VEGETABLES_SPOTLIGHT_ON_POUR     ? 2.0f
                : k == Knowledge::VEGETABLES_SPOTLIGHT_ON_POUR_2 ? 1.5f
                                                                 : 0.0f;
}

// A delay of zero shows the end at the next frame; the buttons are locked from the call on.
void VegetablesDialog::StartEndOfRun(float delay) {
  LockTouchOf(true, LockButtons);
  endOfRunIn_ = delay;
}

// Runs the countdowns. One at zero or above is active; it loses the frame's time and fires once as
// it passes below zero, where it stays idle until it is set again.
void VegetablesDialog::Update() {
  TypedBaseDialog::Update();
  if (!shown_) return;
  const float dt = VegetablesViewsFrameDelta();
  if (data_.secondsLeft) {
    const int64_t left = data_.secondsLeft();
    SetLabel(_timerText, VegetablesViewsTimeText(left));
    // The flag lets the end start once, although the time left stays below 1 in the frames that
    // follow.
    if (left < 1 && !_isTimeOver) {
      _isTimeOver = true;
      StartEndOfRun(0.0f);
    }
  }
  if (nextFtueIn_ >= 0) {
    nextFtueIn_ -= dt;
    if (nextFtueIn_ < 0) ShowFtueStep(nextFtueStep_);
  }
  if (presentIn_ >= 0) {
    presentIn_ -= dt;
    if (presentIn_ < 0) ShowStageReward();
  }
  if (endOfRunIn_ >= 0) {
    endOfRunIn_ -= dt;
    // The run is over while the dialog is open: after the pause the player is told so, and the
    // answer (or the close button, which stays usable) closes the dialog: the screen never stays
    // without input. A stage reward that waits is still collected by its own button.
    if (endOfRunIn_ < 0)
      if (SceneObject* end = _endOfRun.get(); end && !StageRewardShown()) end->SetActive(true);
  }
}

std::string VegetablesDialog::DropsText() const { return FT::TextOf(_currentCurrency); }
std::string VegetablesDialog::WeightText() const { return FT::TextOf(_currentWeight); }
std::string VegetablesDialog::TimerText() const { return FT::TextOf(_timerText); }
float VegetablesDialog::BarValue() const {
  const ProgressBar* bar = _slider.get();
  return bar ? bar->CurrentValue() : 0;
}

// ---- the mediator ----

VegetablesDialogMediator::VegetablesDialogMediator(std::weak_ptr<VegetablesManager> manager) : _manager(std::move(manager)) {
  // The subscription captures `this`, so it must not outlive the mediator: the destructor and
  // Destroy both drop it.
  if (const auto m = _manager.lock()) updateView_ = m->OnUpdateView.Subscribe([this] { UpdateView(); });
}

VegetablesDialogMediator::~VegetablesDialogMediator() { updateView_.Reset(); }

// Without a manager the dialog gets empty data and not a null.
VegetablesDialogData VegetablesDialogMediator::GetData() {
  const auto m = _manager.lock();
  return m ? m->DialogData() : VegetablesDialogData{};
}

// Connects the open dialog to the manager. The callbacks hold the manager weakly, so an open
// dialog does not keep it alive.
void VegetablesDialogMediator::Hook() {
  VegetablesDialog* d = Dialog();
  if (!d) return;
  // Remembered from the opening: OnClose uses it to show the rules after a first visit.
  _isFtue = d->data().isFtue;
  std::weak_ptr<VegetablesManager> weak = _manager;
  d->hasKnowledge = [weak](Knowledge k) {
    const auto m = weak.lock();
    // With the manager gone everything counts as known, so no tutorial hint is started.
    return !m || m->HasKnowledge(k);
  };
  d->gotKnowledge = [weak](Knowledge k) {
    if (const auto m = weak.lock()) m->GotKnowledge(k);
  };
  d->canPour = [weak] {
    const auto m = weak.lock();
    return m && m->GameplayController().HasDropsForPour();
  };
  if (const auto m = _manager.lock()) d->levelStartByDialog = m->services().levelStartByDialog;
  click_ = d->VegetableClickEvent.Add([this](int32_t index) { OnVegetableClick(index); });
  request_ = d->RequestUpdateEvent.Add([this] { UpdateView(); });
  // A bed's tap reaches the dialog's own event through this link; the handle turns a late tap into
  // nothing.
  if (VegetablesFieldView* field = d->_vegetablesFieldView.get())
    field->ClickEvent.Add([h = Platform::SceneObject::HandleOf(d)](int32_t index) {
      if (VegetablesDialog* view = h.get()) view->VegetableClickEvent.Invoke(index);
    });
}

// The base call comes first because it brings up the dialog that Hook connects; without a dialog
// Hook returns at once.
void VegetablesDialogMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  Hook();
}

void VegetablesDialogMediator::ShowForcedDialog() {
  BaseDialogMediator::ShowForcedDialog();
  Hook();
}

void VegetablesDialogMediator::UpdateView() {
  if (VegetablesDialog* d = Dialog()) d->UpdateView(GetData());
}

// Harvests a ripe bed. An unripe one is left alone, so a tap there has no effect.
void VegetablesDialogMediator::OnVegetableClick(int32_t index) {
  VegetablesDialog* d = Dialog();
  const auto m = _manager.lock();
  if (!d || !m || d->IsCarrotsLocked()) return;
  VegetableState state;
  std::vector<RewardData> rewards;
  if (!m->GameplayController().Box().ReadyToCollect(index)) return;
  m->GameplayController().TryCollectVegetable(index, state, rewards);
  // The bed is read again after the harvest, so the view gets its present state; if the garden has
  // no such bed, the state filled in by the collecting call is used.
  if (const VegetableState* bed = m->GameplayController().Box().GetVegetableState(index)) state = *bed;
  d->CollectCarrot(state, rewards);
}

void VegetablesDialogMediator::ShowInfoDialog(bool autoShow) {
  auto info = std::make_shared<VegetablesInfoDialogMediator>(autoShow, nullptr);
  // The manager keeps the mediator; otherwise the reference held here would end with this function
  // while the rules are still open.
  if (const auto m = _manager.lock()) m->KeepInfoMediator(info);
  info->ShowForcedDialog();
}

// Queues a new dialog with a new mediator for the next vegetable, since the present one closes.
// Without a manager or a queue nothing happens.
void VegetablesDialogMediator::ReshowDialog() {
  const auto m = _manager.lock();
  ActionManager* queue = m ? m->Actions() : nullptr;
  if (!queue) return;
  ShowDialogAnimation::Data show;
  show.mediator = m->GetMediator();
  show.debugFrom = "Vegetables";
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
}

// Carries out the buttons' actions; the names are those given to the buttons when the dialog was
// built. The manager is held by a shared pointer for the whole call, so it stays valid after
// CloseDialog.
void VegetablesDialogMediator::ActionHandler(const std::string& action) {
  VegetablesDialog* d = Dialog();
  const auto m = _manager.lock();
  if (!m) return;
  if (action == "APPLY") {
    if (d && d->ButtonsLocked()) return;
    // Noted before the pour, since the flag is cleared below.
    const bool ftuePour = d && d->isFtuePour;
    if (m->GameplayController().TryPour(ftuePour)) {
      if (m->services().addPendingXp) m->services().addPendingXp("vegetablesPour", 1);
      if (d && ftuePour) {
        // Cleared before the view is updated, because UpdateView leaves the buttons locked while a
        // tutorial pour is expected.
        d->isFtuePour = false;
        // The tutorial asks for a pour at step 2 and at step 4, so a progress of up to 2 credits
        // the first pour's hint and anything later the second's.
        d->OnKnowledgeGot(d->FtueProgress() <= 2 ? Knowledge::VEGETABLES_SPOTLIGHT_ON_POUR
                                                 : Knowledge::VEGETABLES_SPOTLIGHT_ON_POUR_2);
      }
      UpdateView();
    } else {
      // The pour was refused, so the rules are shown instead. As the player has now seen them,
      // closing the garden need not open them once more.
      _isFtue = false;
      ShowInfoDialog(false);
    }
  } else if (action == "COLLECT") {
    m->ClaimFreeDrops();
  } else if (action == "COLLECT_2") {
    if (!d || !d->StageRewardShown()) return;
    // The first tap collects. Once the header is shown the same button means going on to the next
    // vegetable, and nothing is collected again.
    if (!d->StageHeaderShown()) m->CollectPendingRewards(nullptr);
    const bool nextTier = d->StageHeaderShown() && m->GameplayController().IsMainVegetableFullGrown();
    if (nextTier) {
      m->GoToNextTier();
      ReshowDialog();
    }
    // Comes after the collect and the change of tier, so the refresh it requests already reads the
    // new state.
    d->HideStageRewardDialog();
  } else if (action == "HINT") {
    if (d && d->ShownHintKnowledge() != Knowledge::NONE) {
      const Knowledge k = d->ShownHintKnowledge();
      // The pour's hints are answered by the pour.
      if (k == Knowledge::VEGETABLES_SPOTLIGHT_ON_POUR || k == Knowledge::VEGETABLES_SPOTLIGHT_ON_POUR_2) return;
      d->OnKnowledgeGot(k);
    }
  } else if (action == "YES") {
    m->ConfirmRunEnd();
    CloseDialog();
  } else if (action == "NO") {
    // The garden is closed before the level-start dialog is opened in its place.
    CloseDialog();
    if (m->services().openLevelStart) m->services().openLevelStart("Vegetables");
  } else if (action == "CONTINUE") {
    _isFtue = false;
    ShowInfoDialog(false);
  }
}

// Closing counts as having seen the event and its introduction. After a first visit in which the
// rules were not opened from this dialog, they are shown by themselves.
void VegetablesDialogMediator::OnClose() {
  const auto m = _manager.lock();
  if (m) {
    m->SetLastSeenTimestamp();
    m->MarkIntroShown();
  }
  if (_isFtue) ShowInfoDialog(true);
}

// Others may still hold the mediator after this call, so the subscription is dropped here and not
// left to the destructor.
void VegetablesDialogMediator::Destroy() {
  BaseDialogMediator::Destroy();
  updateView_.Reset();
}

// Makes a new mediator at each call. weak_from_this needs the manager to be owned by a shared_ptr;
// otherwise the mediator would start without a manager.
std::shared_ptr<IBaseDialogMediator> VegetablesManager::GetMediator() {
  return std::make_shared<VegetablesDialogMediator>(weak_from_this());
}

std::shared_ptr<IBaseDialogMediator> VegetablesManager::GameLevelEndInfoDialogMediator() {
  // The rules, over the win dialog.
  auto info = std::make_shared<VegetablesInfoDialogMediator>(false, nullptr);
  KeepInfoMediator(info);
  return info;
}

// ---- the templates ----

namespace {
// Builds the garden's dialog and gives the view handles to its parts. Positions are measured from
// the panel's middle with up as positive: at a height of 1500 the title sits at 680 and the pour
// button at -580.
std::shared_ptr<SceneObject> VegetablesViewsBuildDialog(const Corvanta::Core::ResourceManagement::ObjectTemplate& t,
                                                        SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  const float w = t.Float("width", 900, 300, 2000);
  const float h = t.Float("height", 1500, 400, 2400);
  FT::Place(*f.root, 0, 0, w, h);
  if (f.title) {
    FT::Place(f.title->gameObject(), 0, h * 0.5f - 70, w - 80, 80);
    f.title->SetText(StringUtils::Localize("vegetables_title"));
  }
  // The frame's common text is not needed here, since the dialog lays out its own labels.
  if (f.text) f.text->gameObject().SetActive(false);
  auto* view = f.root->AddComponent<VegetablesDialog>();
  SceneObject& panel = *f.panel;
  // Makes a label one and a half times as high as its letters, so size 36 gets 54, and lets
  // touches through to what lies beneath.
  auto label = [&](SceneObject& p, const char* name, float x, float y, float lw, float size, Color colour, bool bold) {
    auto o = FT::Ui(&p, name);
    FT::Place(*o, x, y, lw, size * 1.5f);
    auto* l = FT::Label(*o, "", size, colour, bold);
    l->SetRaycastTarget(false);
    return SceneObject::HandleOf(l);
  };
  const Color ink{0.29f, 0.18f, 0.07f, 1};
  view->_timerText = label(panel, "Timer", 0, h * 0.5f - 140, w - 100, 32, ink, false);
  // The drops held, on a water-blue plate.
  auto drops = FT::Ui(&panel, "Drops");
  FT::Place(*drops, -w * 0.5f + 150, h * 0.5f - 220, 220, 70);
  FT::Shape(*drops, kVegetablesViewsWater, 35, false);
  view->_currentCurrency = label(*drops, "Count", 20, 0, 160, 36, {1, 1, 1, 1}, true);
  auto drop = FT::Ui(drops.get(), "Drop");
  FT::Place(*drop, -80, 0, 36, 44);
  FT::Shape(*drop, {0.85f, 0.95f, 1, 1}, 18, false);
  // The garden: sky over the soil, the main vegetable in the middle, the four beds below.
  auto garden = FT::Ui(&panel, "Garden");
  FT::Place(*garden, 0, 40, w - 80, h * 0.55f);
  FT::Shape(*garden, kSky, 30, false);
  auto* main = MakePlant(*garden, "MainVegetable", 0, h * 0.05f, w * 0.45f, h * 0.26f, true);
  view->_mainVegetableView = SceneObject::HandleOf(main);
  auto fieldObject = FT::Ui(garden.get(), "Field");
  FT::Place(*fieldObject, 0, -h * 0.19f, w - 120, h * 0.12f);
  auto* field = fieldObject->AddComponent<VegetablesFieldView>();
  // At a width of 900 a bed is 180 wide and the beds stand 192 apart, with centres at -288, -96,
  // 96 and 288. The 4 here and the -1.5 below belong to four beds and must change together with
  // kBeds.
  const float bedW = (w - 180) / 4.0f;
  for (int32_t i = 0; i < VegetablesManager::kBeds; ++i) {
    auto* bed = MakePlant(*fieldObject, "Bed" + std::to_string(i), -1.5f * (bedW + 12) + static_cast<float>(i) * (bedW + 12), 0,
                          bedW, h * 0.15f, false);
    bed->state.index = i;
    // If the dialog is gone the beds count as locked.
    bed->carrotsLocked = [hv = SceneObject::HandleOf(view)] {
      VegetablesDialog* d = hv.get();
      return !d || d->IsCarrotsLocked();
    };
    bed->ClickEvent.Add([hf = SceneObject::HandleOf(field)](int32_t index) {
      if (VegetablesFieldView* fv = hf.get()) fv->ClickEvent.Invoke(index);
    });
    // Added in index order, which Init and UpdateView of the field rely on.
    field->_vegetables.push_back(SceneObject::HandleOf(bed));
  }
  view->_vegetablesFieldView = SceneObject::HandleOf(field);
  // The weight bar to the next stage.
  const float barY = -h * 0.5f + 330;
  auto* bar = FT::FillBar(panel, "Progress", 0, barY, w - 260, 44, {0.85f, 0.8f, 0.7f, 1}, kLeaf, 22, false);
  view->_slider = SceneObject::HandleOf(bar);
  view->_currentWeight = label(panel, "Weight", -w * 0.5f + 90, barY, 140, 28, ink, true);
  view->_targetWeightText = label(panel, "Target", w * 0.5f - 90, barY, 140, 28, ink, true);
  view->_nextRewardText = label(panel, "NextReward", 0, barY - 55, w - 100, 26, ink, false);
  // The buttons: pour (or play a level for more drops), the rules, close.
  auto lockable = [&](DialogButton* b) {
    // Buttons in this list are switched off by LockTouchOf. Close, the hint, the reward's button
    // and the end's OK are left out on purpose: they must work while the others are locked.
    if (!b) return;
    if (auto* pb = b->gameObject().GetComponent<Platform::Button>()) view->_lockableButtons.push_back(SceneObject::HandleOf(pb));
  };
  Platform::TextLabel* text = nullptr;
  auto* pour = FT::MakeButton(panel, "APPLY", -120, -h * 0.5f + 170, 320, 110, {0.25f, 0.55f, 0.95f, 1}, 40, &text);
  if (text) text->SetText(StringUtils::Localize("vegetables_pour"));
  lockable(pour);
  if (pour) view->_pourButtonPod = pour->gameObject().handle();
  // Lies exactly on the pour button and starts hidden; CheckCurrency swaps the two.
  auto* more = FT::MakeButton(panel, "NO", -120, -h * 0.5f + 170, 320, 110, {0.36f, 0.69f, 0.26f, 1}, 36, &text);
  if (text) text->SetText(StringUtils::Localize("vegetables_get_more"));
  lockable(more);
  if (more) {
    view->_getMoreButton = more->gameObject().handle();
    more->gameObject().SetActive(false);
  }
  auto* info = FT::MakeButton(panel, "CONTINUE", 200, -h * 0.5f + 170, 140, 110, {0.95f, 0.75f, 0.2f, 1}, 48, &text);
  if (text) text->SetText("?");
  lockable(info);
  auto* close = FT::MakeButton(panel, "CLOSE", w * 0.5f - 60, h * 0.5f - 60, 80, 80, {0.85f, 0.3f, 0.25f, 1}, 40, &text);
  if (text) text->SetText("X");
  (void)close;
  // The tutorial's hint bubble: a tap reads it.
  auto hint = FT::Ui(&panel, "Hint");
  FT::Place(*hint, 0, h * 0.5f - 350, w - 120, 110);
  FT::Shape(*hint, {1, 1, 0.9f, 1}, 20, false)->SetOutline(3, ink);
  // The bubble is itself a button, and its caption serves as the hint's text.
  auto* hintButton = FT::MakeButton(*hint, "HINT", 0, 0, w - 120, 110, {1, 1, 0.9f, 1}, 28, &text);
  if (text) {
    text->SetWrap(true);
    text->SetColor(ink);
    view->_hintText = SceneObject::HandleOf(text);
  }
  (void)hintButton;
  hint->SetActive(false);
  view->_hint = hint->handle();
  // The stage reward's presentation over the garden.
  auto reward = FT::Ui(&panel, "StageReward");
  FT::Place(*reward, 0, 40, w - 120, h * 0.4f);
  FT::Shape(*reward, {0.16f, 0.4f, 0.18f, 0.95f}, 30)->SetOutline(5, kGolden);
  view->_stageRewardTitle = label(*reward, "Title", 0, h * 0.13f, w - 160, 44, {1, 1, 1, 1}, true);
  view->_stageRewardText = label(*reward, "Rewards", 0, 0, w - 160, 34, kGolden, true);
  // One button serves both phases of the presentation, which is why its caption is kept in the
  // view and set anew for each.
  auto* collect = FT::MakeButton(*reward, "COLLECT_2", 0, -h * 0.12f, 360, 110, {0.36f, 0.69f, 0.26f, 1}, 40, &text);
  if (text) view->_stageRewardButtonText = SceneObject::HandleOf(text);
  if (collect) view->_stageRewardButton = collect->gameObject().handle();
  reward->SetActive(false);
  view->_stageReward = reward->handle();
  // The run's end: told, and the answer closes the dialog.
  auto end = FT::Ui(&panel, "EndOfRun");
  FT::Place(*end, 0, 40, w - 120, h * 0.3f);
  FT::Shape(*end, {0.2f, 0.2f, 0.28f, 0.95f}, 30)->SetOutline(5, {1, 1, 1, 1});
  auto endText = label(*end, "Text", 0, h * 0.06f, w - 160, 36, {1, 1, 1, 1}, true);
  if (Platform::TextLabel* l = endText.get()) l->SetText(StringUtils::Localize("vegetables_run_over"));
  auto* yes = FT::MakeButton(*end, "YES", 0, -h * 0.07f, 320, 100, {0.36f, 0.69f, 0.26f, 1}, 40, &text);
  if (text) text->SetText(StringUtils::Localize("vegetables_ok"));
  (void)yes;
  // Opened by Update when the end's countdown fires.
  end->SetActive(false);
  view->_endOfRun = end->handle();
  return f.root;
}

std::shared_ptr<SceneObject> VegetablesViewsBuildInfoDialog(const Corvanta::Core::ResourceManagement::ObjectTemplate& t,
                                                            SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  const float w = t.Float("width", 860, 200, 2000);
  const float h = t.Float("height", 900, 200, 2400);
  FT::Place(*f.root, 0, 0, w, h);
  if (f.title) {
    FT::Place(f.title->gameObject(), 0, h * 0.5f - 80, w - 80, 86);
    f.title->SetText(StringUtils::Localize("vegetables_title"));
  }
  if (f.text) {
    // The text leaves room for title and button: at a height of 900 it is 540 high and reaches
    // from -230 to 310, between the title at 370 and the button at -360.
    FT::Place(f.text->gameObject(), 0, 40, w - 100, h - 360);
    f.text->SetWrap(true);
    f.text->SetText(StringUtils::Localize("vegetables_rules"));
  }
  f.root->AddComponent<VegetablesInfoDialog>();
  Platform::TextLabel* ok = nullptr;
  FT::MakeButton(*f.panel, "CLOSE", 0, -h * 0.5f + 90, 320, 100, {0.36f, 0.69f, 0.26f, 1}, 42, &ok);
  if (ok) ok->SetText(StringUtils::Localize("vegetables_ok"));
  return f.root;
}

// Ties both dialogs' class names to the functions that build them; without this an attempt to open
// one would find no builder under its name.
void VegetablesViewsRegisterTemplates() {
  Corvanta::Core::ResourceManagement::ObjectTemplates::Register("Dialog", VegetablesDialog::kClassName,
                                                                VegetablesViewsBuildDialog);
  Corvanta::Core::ResourceManagement::ObjectTemplates::Register("Dialog", VegetablesInfoDialog::kClassName,
                                                                VegetablesViewsBuildInfoDialog);
}
}  // namespace

// ---- the map's badge ----

std::shared_ptr<SceneObject> VegetablesTournamentBadge::Build(SceneObject* parent) {
  auto root = FT::Ui(parent, kTemplate);
  FT::Place(*root, 0, 0, 120, 120);
  auto* button = root->AddComponent<Platform::Button>();
  auto* badge = root->AddComponent<VegetablesTournamentBadge>();
  // The container is looked up among the parents at the time of the tap, so the badge need not
  // know it when it is built.
  button->onClick.Add([h = SceneObject::HandleOf(badge)] {
    VegetablesTournamentBadge* b = h.get();
    if (!b) return;
    if (auto* slot = b->gameObject().GetComponentInParent<VegetablesBadgeContainer>()) slot->OnClick();
  });
  auto content = FT::Ui(root.get(), "Content");
  FT::Stretch(*content);
  FT::Shape(*content, {0.42f, 0.7f, 0.32f, 1}, 24)->SetOutline(4, kSoil);
  auto pumpkin = FT::Ui(content.get(), "Pumpkin");
  FT::Place(*pumpkin, 0, 14, 62, 52);
  FT::Shape(*pumpkin, kPumpkin, 26, false);
  auto stem = FT::Ui(pumpkin.get(), "Stem");
  FT::Place(*stem, 0, 30, 12, 14);
  FT::Shape(*stem, kLeaf, 4, false);
  badge->_countText = EventBadgeFace::Count(*content, -26, "0");
  badge->timeLabel = EventBadgeFace::Time(*content, -48, 17, {1, 1, 1, 1});
  badge->_notification = EventBadgeFace::Sign(*content);
  return root;
}

void VegetablesTournamentBadge::Init(const std::shared_ptr<VegetablesManager>& manager) {
  _manager = manager;
  UpdateValuesView();
}

// The sign is hidden when there is no manager or no record. If a pour costs 10 drops, 10 held do
// not light it but 11 do, unless a ripe carrot or the welcome does.
void VegetablesTournamentBadge::UpdateSign() {
  const auto m = _manager.lock();
  const VegetablesUserData* record = m ? m->Record() : nullptr;
  bool sign = false;
  if (m && record) {
    // Strictly more than a pour's drops, as the badge has always read; a ripe carrot; the welcome.
    sign = record->currentCollectedCurrency > m->Config()->dropsPerPour || m->GameplayController().HasHarvestableVegetable() ||
           m->NeedToShowStartingFlow();
  }
  if (SceneObject* s = _notification.get()) s->SetActive(sign);
}

bool VegetablesTournamentBadge::SignShown() const {
  const SceneObject* s = _notification.get();
  return s && s->activeSelf();
}

// Without a record the count reads zero.
void VegetablesTournamentBadge::UpdateValuesView() {
  const auto m = _manager.lock();
  const VegetablesUserData* record = m ? m->Record() : nullptr;
  SetLabel(_countText, StringUtils::ConvertToMoneyFormat(record ? record->currentCollectedCurrency : 0));
  UpdateSign();
}

// Count and sign are read anew in each update, so they follow the record without a subscription.
void VegetablesTournamentBadge::Update() {
  BaseEventBadgeWithSign::Update();
  UpdateValuesView();
}

// The badge's builder must be registered before the base Init, which is handed the list of
// builders. The check keeps a repeated Init from registering the same name twice.
void VegetablesBadgeContainer::Init(const std::shared_ptr<VegetablesManager>& manager, TimeManager* timeManager) {
  manager_ = manager;
  const std::string name = manager ? manager->GetBadgeTemplateName() : std::string();
  if (!name.empty() && !badges_.Has(name))
    badges_.Register(name, [](SceneObject* parent) { return VegetablesTournamentBadge::Build(parent); });
  BaseCalendarEventBadgeContainer::Init(manager, timeManager, &badges_);
}

void VegetablesBadgeContainer::OnStartedMetaGameEvent(const std::string& name) {
  const auto m = manager_.lock();
  const VegetablesUserData* record = m ? m->Record() : nullptr;
  // A completed run hides the whole slot, and the base class is not told of the event, so it
  // cannot start the badge again from here.
  if (record && record->isCompleted) {
    gameObject().SetActive(false);
    return;
  }
  BaseCalendarEventBadgeContainer::OnStartedMetaGameEvent(name);
}

// The content is switched on before the base sets up the badge, and the badge gets its manager
// afterwards, since only then can it be found.
void VegetablesBadgeContainer::InitBadge() {
  if (SceneObject* content = content_.get()) content->SetActive(true);
  BaseCalendarEventBadgeContainer::InitBadge();
  if (VegetablesTournamentBadge* badge = VegetablesBadge()) badge->Init(manager_.lock());
}

// ---- the map's flows ----

namespace {
// The maker holds the manager weakly, so flows waiting on the map do not keep it alive; once it is
// gone they get null.
EventMediatorMaker MediatorOf(const std::shared_ptr<VegetablesManager>& manager) {
  return [weak = std::weak_ptr<VegetablesManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
    const auto m = weak.lock();
    return m ? m->GetMediator() : nullptr;
  };
}
}  // namespace

VegetablesStartingPresenter::VegetablesStartingPresenter(const std::shared_ptr<VegetablesManager>& manager,
                                                         VegetablesBadgeContainer* badge,
                                                         std::shared_ptr<BaseEventProgressPresenter> progress)
    : BadgeTipStartingPresenter(manager, badge, std::move(progress)),
      vegetables_(manager),
      badge_(SceneObject::HandleOf(badge)) {}

// Stores the introduction and the knowledge before the sign is updated, because the sign also
// depends on whether the starting flow is still due.
void VegetablesStartingPresenter::TrackLearningProgress(Knowledge knowledge) {
  const auto m = vegetables_.lock();
  if (!m) return;
  m->MarkIntroShown();
  m->GotKnowledge(knowledge);
  if (VegetablesBadgeContainer* badge = badge_.get()) badge->TryUpdateSign();
}

// Marks the introduction here too, so that the flow's end counts as shown even if no knowledge was
// reported on the way.
void VegetablesStartingPresenter::Complete() {
  if (const auto m = vegetables_.lock()) m->MarkIntroShown();
  BadgeTipStartingPresenter::Complete();
  if (VegetablesBadgeContainer* badge = badge_.get()) badge->TryUpdateSign();
}

ActionManager* VegetablesStartingPresenter::TipQueue() const {
  const auto m = vegetables_.lock();
  return m ? m->Actions() : nullptr;
}

// Without a manager the link is empty, while the knowledge and the text key stay the same.
BadgeTip VegetablesStartingPresenter::Tip() const {
  const auto m = vegetables_.lock();
  return {Knowledge::VEGETABLES_SPOTLIGHT_ON_WIDGET, m ? m->GetLinkToMainBadgeTip() : std::string(), "vegetables_badge_hint"};
}

VegetablesProgressPresenter::VegetablesProgressPresenter(const std::shared_ptr<VegetablesManager>& manager,
                                                         VegetablesBadgeContainer* badge)
    : BaseEventProgressPresenter(manager, badge, MediatorOf(manager)),
      vegetables_(manager),
      badge_(SceneObject::HandleOf(badge)) {}

// Opening the garden through the progress flow counts as the introduction as well.
void VegetablesProgressPresenter::Complete() {
  if (const auto m = vegetables_.lock()) m->MarkIntroShown();
  BaseEventProgressPresenter::Complete();
}

VegetablesEndingPresenter::VegetablesEndingPresenter(const std::shared_ptr<VegetablesManager>& manager,
                                                     VegetablesBadgeContainer* badge)
    : BaseEventEndingPresenter(manager, badge, MediatorOf(manager)) {}

namespace {
// Runs during static initialisation, so the slot is declared without a call from elsewhere; the
// constant exists for this effect and its value is not read.
[[maybe_unused]] const bool kVegetablesViewsSlot = [] {
  GUILevelMapHUD::DeclareBadgeSlot<VegetablesBadgeContainer>(VegetablesBadgeContainer::kSlotName);
  return true;
}();

// Makes the flows for a manager registered as "Vegetables". A manager of another type gives an
// empty set. The templates are registered first, because the flows may open the dialogs.
const EventPresenterTypes::Registration kFlows("Vegetables", [](const std::shared_ptr<BaseCalendarEventManager>& manager,
                                                                const EventPresentersContext& context) {
  EventPresenterSet set;
  auto vegetables = std::dynamic_pointer_cast<VegetablesManager>(manager);
  if (!vegetables) return set;
  VegetablesViewsRegisterTemplates();
  return BadgeFlows<VegetablesBadgeContainer, VegetablesStartingPresenter, VegetablesProgressPresenter,
                    VegetablesEndingPresenter>(vegetables, context);
});
}  // namespace

}  // namespace Tillbrook::Game

// The badge slot and the flows register themselves through static objects, which take effect only
// if this unit is linked into the program.
TB_KEEP_UNIT(VegetablesViews)
