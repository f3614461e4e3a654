/*
 * Builds the level map's HUD in code and keeps its counter, badge slots, locks and labels working
 * across visits. Create makes the object tree and records handles to its parts; InjectInto then
 * binds the coins counter and gathers the badge containers for locking, and Destroy undoes that
 * binding. Badge slots live in badgeContainers_, whose order decides their place in the column,
 * while widgets_ lists the containers that are locked together. LayOutBadgeColumn is meant to run
 * every frame and moves slots only when the shown set differs from laidOut_. Badge makers must be
 * registered before Create, which reads them once per slot.
 */
#include "map/MapHUD.h"

#include "map/BoosterBadge.h"

#include <map>

#include "map/LevelStartManager.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "data/UserProfileData.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"
#include "ui/components/AnimatedCounter.h"
#include "ui/components/Badges.h"
#include "ui/framework/UIHideManager.h"
#include "ui/looks/WidgetLooks.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {
namespace {

using Platform::SceneObject;
using Platform::Vector2;

using Platform::UiBuild::Ui;

}  // namespace

// ---- base ----

UIHideManager* BaseMapHUD::GetUIHideManager() const { return uiHideManager_.get(); }

// The HUD itself stores only the queue pointer, which it does not own; the profile and the ledger
// go straight to the counter, and without a counter they are not kept.
void BaseMapHUD::InjectInto(std::shared_ptr<UserProfileData> profile, ActionManager* actionManager, AccountantManager* ledger) {
  actionManager_ = actionManager;
  if (auto* counter = coinsCounter.get()) {
    counter->Destroy();  // a second visit binds it anew
    counter->InjectInto(ledger, std::move(profile), actionManager);
  }
}

void BaseMapHUD::Hide() { gameObject().SetActive(false); }
void BaseMapHUD::Show() { gameObject().SetActive(true); }

void BaseMapHUD::ForceHideUI(const std::string& dialogName) {
  if (auto* hide = uiHideManager_.get()) hide->ForceHideUI(dialogName);
}

// Without a hide manager the request is dropped, and nothing remembers it for later.
void BaseMapHUD::ShowUI(const std::string& dialogName, bool show) {
  UIHideManager* hide = uiHideManager_.get();
  if (!hide) return;
  if (show)
    hide->Show(dialogName);
  else
    hide->Hide(dialogName);
}

void BaseMapHUD::AddComponentsToHide(const std::vector<UIHideComponent*>& components) {
  if (auto* hide = uiHideManager_.get()) hide->AddComponentsToHide(components);
}

void BaseMapHUD::RemoveComponentsToHide(const std::vector<UIHideComponent*>& components) {
  if (auto* hide = uiHideManager_.get()) hide->RemoveComponentsToHide(components);
}

void BaseMapHUD::HideUIByDefault() {
  if (auto* hide = uiHideManager_.get()) hide->HideByDefault();
}

// Leaves the object in the scene but inactive. InjectInto can bind the counter and the queue
// again, yet it does not call Show, so a returning visit has to do that itself.
void BaseMapHUD::Destroy() {
  Hide();
  if (auto* counter = coinsCounter.get()) counter->Destroy();
  actionManager_ = nullptr;
}

// ---- the level map's HUD ----

namespace {
// The table is created on first use, so a maker can be registered even while other files' static
// objects are still being initialised.
std::map<std::string, GUILevelMapHUD::BadgeContainerMaker>& BadgeContainerMakers() {
  static std::map<std::string, GUILevelMapHUD::BadgeContainerMaker> makers;
  return makers;
}
}  // namespace

// An empty maker removes the entry, and the slot then gets a plain BaseBadgeContainer. The name
// must match one from BadgeContainerNames exactly, otherwise Create never looks it up. HUDs
// already built are not affected.
void GUILevelMapHUD::SetBadgeContainerMaker(const std::string& fieldName, BadgeContainerMaker maker) {
  if (maker)
    BadgeContainerMakers()[fieldName] = std::move(maker);
  else
    BadgeContainerMakers().erase(fieldName);
}

// Each string is at once the slot object's name, the key for its maker and the key for
// GetBadgeContainer and RebindBadgeContainer, so a renamed entry must be renamed at its callers
// too. Create walks the list in this order and badgeContainers_ keeps it.
const std::vector<std::string>& GUILevelMapHUD::BadgeContainerNames() {
  // Top first: the column's order.
  static const std::vector<std::string> names{
      "masterLeagueBadgeContainer",  "endlessLevelsBadgeContainer",  "missionBadgeContainer",
      "personalOfferBadgeContainer", "slotsForGoldBadgeContainer",   "viralBadgeContainer",
      "decorBadgeContainer",         "piggyBadgeContainer",          "gemHuntBadgeContainer",
      "saleBadgeContainer",          "slotsBadgeContainer",          "dicesBadgeContainer",
      "miniOfferBadgeContainer",     "vegetablesBadgeContainer",     "progressiveDailyPuzzleContainer",
      "packOfferBadgeContainer",     "adventureBoxBadgeContainer",   "fireworksEventBadgeContainer",
      "dynamicOfferBadgeContainer",  "offerWallBadgeContainer",      "cascadeOfferBadgeContainer",
      "bigSaleBadgeContainer",       "pvpCompetitionBadgeContainer", "racingEventBadgeContainer",
      "collectionBadgeContainer",    "squirrelMarketBadgeContainer"};
  return names;
}

void GUILevelMapHUD::InjectInto(std::shared_ptr<UserProfileData> profile, ActionManager* actionManager,
                                AccountantManager* ledger) {
  BaseMapHUD::InjectInto(std::move(profile), actionManager, ledger);
  // No sale or live-ops feature runs in this build: its slot stays empty (and hidden) until one
  // binds it; every slot still takes part in the HUD's lock.
  widgets_.clear();
  // The list has just been cleared, so the first container found keeps its own lock state and each
  // later one copies it from the first.
  for (auto* container : gameObject().GetComponentsInChildren<BaseBadgeContainer>(true)) AddWidget(container);
}

// Null can mean an unknown name or a known slot whose container is gone.
BaseBadgeContainer* GUILevelMapHUD::GetBadgeContainer(const std::string& fieldName) const {
  for (const auto& [name, handle] : badgeContainers_)
    if (name == fieldName) return handle.get();
  return nullptr;
}

// Points the name at another container and returns the former one, which is neither destroyed nor
// taken out of widgets_. The new container is not added to widgets_ here either: it joins the
// common lock through AddWidget or when the next InjectInto finds it under the HUD. An unknown
// name changes nothing and returns null.
BaseBadgeContainer* GUILevelMapHUD::RebindBadgeContainer(const std::string& fieldName, BaseBadgeContainer* container) {
  for (auto& [name, handle] : badgeContainers_)
    if (name == fieldName) {
      BaseBadgeContainer* previous = handle.get();
      handle = SceneObject::HandleOf(container);
      // An empty list cannot match a column that has badges, so the next LayOutBadgeColumn places
      // and scales them all again.
      laidOut_.clear();
      return previous;
    }
  return nullptr;
}

// Only a direct child of the column counts. A container under another parent can still be found by
// name, but the layout neither moves it nor leaves a gap for it.
bool GUILevelMapHUD::InColumn(const BaseBadgeContainer* slot) const {
  return slot && badgeColumn_.get() && slot->gameObject().parent() == badgeColumn_.get();
}

namespace {
// An active slot is not enough: it also needs an active direct child, so that an empty slot takes
// no room in the column.
bool Shown(const BaseBadgeContainer* slot) {
  if (!slot || !slot->gameObject().activeSelf()) return false;
  const auto& children = slot->gameObject().children();
  return std::any_of(children.begin(), children.end(), [](const auto& child) { return child && child->activeSelf(); });
}
}  // namespace

std::vector<BaseBadgeContainer*> GUILevelMapHUD::ShownBadgeSlots() const {
  std::vector<BaseBadgeContainer*> shown;
  for (const auto& [name, handle] : badgeContainers_)
    if (InColumn(handle.get()) && Shown(handle.get())) shown.push_back(handle.get());
  return shown;
}

void GUILevelMapHUD::LayOutBadgeColumn() {
  // Asked every frame: the set is compared in place, without a list of its own.
  size_t n = 0;
  bool same = true;
  // Walks the shown slots in step with laidOut_, and n advances only while they agree. With
  // laidOut_ holding A, B, C: if C is hidden, n stops at 2 and the size check below sees the
  // difference; if D appears after C, n is already 3 and the bounds check turns same false.
  for (const auto& [name, handle] : badgeContainers_)
    if (InColumn(handle.get()) && Shown(handle.get())) same = same && n < laidOut_.size() && laidOut_[n++] == handle.get();
  if (same && n == laidOut_.size()) return;
  const std::vector<BaseBadgeContainer*> shown = ShownBadgeSlots();
  laidOut_.assign(shown.begin(), shown.end());
  // The fullest column sets the step, so a second, shorter column gets the same spacing and badge
  // size as the first.
  const float step = ColumnStep(std::min(shown.size(), static_cast<size_t>(kBadgesPerColumn)));
  const float scale = step / kBadgeStep;
  for (size_t i = 0; i < shown.size(); ++i) {
    auto* rect = shown[i]->gameObject().GetComponent<Platform::RectTransform>();
    // A slot without a rect is skipped but still uses up its index, so its cell stays empty.
    if (!rect) continue;
    // Columns fill downwards and then continue to the left: index kBadgesPerColumn is row 0 of
    // column 1, at x = -kBadgeStep. Only the vertical step shrinks; the distance between columns
    // stays at the full kBadgeStep.
    const auto column = static_cast<float>(i / kBadgesPerColumn);
    const auto row = static_cast<float>(i % kBadgesPerColumn);
    rect->SetAnchoredPosition({-kBadgeStep * column, kColumnTop - step * row});
    // Set on each new layout, also when nothing is squeezed, so that badges grow back to full size
    // once others leave.
    shown[i]->gameObject().transform().SetLocalScale({scale, scale, 1});
  }
}

float GUILevelMapHUD::ColumnStep(size_t rows) {
  // One badge needs no squeezing, and the early return also keeps rows - 1 from wrapping round
  // when rows is 0, as size_t is unsigned.
  if (rows < 2) return kBadgeStep;
  // (rows - 1) steps down to the last badge's middle, then half the last badge at the same scale.
  const float fitting = kColumnRoom / (static_cast<float>(rows - 1) + kBadgeSide * 0.5f / kBadgeStep);
  // The cap means a short column keeps its normal spacing and badges are never enlarged. For three
  // rows the room is divided by 2 plus half a badge measured in steps.
  return std::min(kBadgeStep, fitting);
}

// Null and already listed containers are ignored, so a feature may add its container more than
// once.
void GUILevelMapHUD::AddWidget(BaseBadgeContainer* badgeContainer) {
  if (!badgeContainer) return;
  for (const auto& w : widgets_)
    if (w.get() == badgeContainer) return;
  // A late container takes the lock state of those already listed.
  const BaseBadgeContainer* first = nullptr;
  // Skips handles whose container is gone. The first live one can speak for the rest because
  // LockWidgets and UnlockWidgets set them all alike; if none is left, the newcomer keeps its own
  // state.
  for (const auto& w : widgets_)
    if ((first = w.get())) break;
  if (first) badgeContainer->SetLocked(first->Locked());
  widgets_.push_back(SceneObject::HandleOf(badgeContainer));
}

void GUILevelMapHUD::LockWidgets() {
  for (const auto& w : widgets_)
    if (auto* c = w.get()) c->SetLocked(true);
}

void GUILevelMapHUD::UnlockWidgets() {
  for (const auto& w : widgets_)
    if (auto* c = w.get()) c->SetLocked(false);
}

// Unlike LockWidgets, this also records the state in buttonsLocked_. Pair it with UnlockButtons:
// UnlockWidgets alone would free the badges and leave the flag set.
void GUILevelMapHUD::LockButtons() {
  LockWidgets();
  buttonsLocked_ = true;
}

void GUILevelMapHUD::UnlockButtons() {
  UnlockWidgets();
  buttonsLocked_ = false;
}

// The callback may run before this method returns (no queue) or later, when the MAJOR action gets
// its turn, so callers must not count on either order.
void GUILevelMapHUD::ShowLockUnlockAnimation(std::function<void()> callback) {
  if (!actionManager_) {
    // Without a queue there is nothing to wait behind.
    if (callback) callback();
    return;
  }
  TimeIntervalCallbackAnimation::Data data;
  data.delay = 0.01f;
  data.callback = std::move(callback);
  actionManager_->AddAction(std::make_shared<FXAction>(data, FXAction::TIME_INTERVAL_CALLBACK, Priority::MAJOR));
}

// Destroys the containers named in badgeContainers_; one that was only added through AddWidget is
// just dropped from the list. badgeContainers_ itself is kept, so lookups by name still work on a
// later visit.
void GUILevelMapHUD::Destroy() {
  BaseMapHUD::Destroy();
  for (const auto& [name, handle] : badgeContainers_)
    if (auto* c = handle.get()) c->Destroy();
  widgets_.clear();
}

// ---- the map screen's HUD ----

RadevoLevelMapHUD* RadevoLevelMapHUD::Create(Platform::Canvas& uiRoot) {
  auto root = SceneObject::Create(kTemplateName, &uiRoot.gameObject());
  root->AddComponent<Platform::RectTransform>()->StretchToParent();
  auto* hud = root->AddComponent<RadevoLevelMapHUD>();
  hud->uiHideManager_ = SceneObject::HandleOf(root->AddComponent<UIHideManager>());
  hud->Overlay = SceneObject::Create("Overlay", root.get())->handle();
  hud->Overlay.get()->AddComponent<Platform::RectTransform>()->StretchToParent();
  // The lessons' shade dims the whole map, its HUD and the level start's dialog alike, all but the
  // lit hole: the overlay sorts on its own, over the dialogs (under the coin flights).
  auto* overlayCanvas = hud->Overlay.get()->AddComponent<Platform::Canvas>();
  overlayCanvas->SetOverrideSorting(true);
  overlayCanvas->SetSortingLayerName("Dialogs");
  overlayCanvas->SetSortingOrder(40);

  // The coins counter, top left: the coin and the balance.
  auto coins = WidgetLooks::Panel(root.get(), {360, 120});
  auto* coinsRect = coins->GetComponent<Platform::RectTransform>();
  coinsRect->SetAnchors({0, 1}, {0, 1});
  // Measured from the top left corner because of the anchors: 220 to the right and, y being
  // negative, 110 down, whatever the screen's size.
  coinsRect->SetAnchoredPosition({220, -110});
  coins->SetName("CoinsCounter");
  auto icon = Ui(coins.get(), "CoinIcon", {0, 0.5f}, {70, 0}, {84, 84});
  auto* iconImage = icon->AddComponent<Platform::Image>();
  iconImage->SetShape(Platform::SpriteShape::Ellipse);
  iconImage->SetColor({0.98f, 0.78f, 0.18f, 1});
  iconImage->SetOutline(5, {0.7f, 0.48f, 0.08f, 1});
  icon->AddComponent<CoinIcon>();
  auto value = Ui(coins.get(), "Value", {0.5f, 0.5f}, {40, 0}, {240, 90});
  auto* valueLabel = value->AddComponent<Platform::TextLabel>();
  valueLabel->SetFontSize(56);
  valueLabel->SetBold(true);
  valueLabel->SetColor({0.35f, 0.22f, 0.1f, 1});
  // The number must not catch taps, as they are meant for the button on the plate behind it.
  valueLabel->SetRaycastTarget(false);
  auto* counter = coins->AddComponent<GUICoinsCounterManager>();
  counter->value_ = SceneObject::HandleOf(valueLabel);
  counter->icon_ = icon->handle();
  // A tap on the counter opens the market.
  counter->button = SceneObject::HandleOf(coins->AddComponent<Platform::Button>());
  // A video's reward waits in the market: the mark on the counter's corner says so.
  counter->BuildAdMark({-30, -6}, 44);
  hud->coinsCounter = SceneObject::HandleOf(counter);

  // The current glade's progress line, top right.
  auto line = WidgetLooks::Panel(root.get(), {600, 120}, " ");
  auto* lineRect = line->GetComponent<Platform::RectTransform>();
  lineRect->SetAnchors({1, 1}, {1, 1});
  lineRect->SetAnchoredPosition({-340, -110});
  line->SetName("GladeProgress");
  // One line across the plate, in its middle; a language's longer line draws smaller.
  if (auto* lineLabel = line->GetComponentInChildren<Platform::TextLabel>()) {
    if (auto* labelRect = lineLabel->gameObject().GetComponent<Platform::RectTransform>()) {
      labelRect->SetAnchors({0, 0}, {1, 1});
      labelRect->SetPivot({0.5f, 0.5f});
      // With the anchors stretched over the plate, the size is a difference from it: 600 by 120
      // less 40 and 16 leaves 560 by 104 for the text, 20 free at each side and 8 above and below.
      labelRect->SetSizeDelta({-40, -16});
      labelRect->SetAnchoredPosition({0, 0});
    }
    lineLabel->SetWrap(false);
    lineLabel->SetShrinkToFit(true);
    // If the panel has no label this handle stays empty; SetProgressLine then does nothing and
    // ProgressLine returns an empty string.
    hud->progressLine_ = SceneObject::HandleOf(lineLabel);
  }

  // The badge slots, a column on the right below the star wheel's button; empty until a feature
  // fills one, and placed in the column once shown (LayOutBadgeColumn).
  auto badges = Ui(root.get(), "Badges", {1, 0.5f}, {-90, 200}, {140, 1200});
  hud->badgeColumn_ = badges->handle();
  for (const auto& name : BadgeContainerNames()) {
    auto slot = Ui(badges.get(), name, {0.5f, 0.5f}, {0, kColumnTop}, {120, 120});
    const auto maker = BadgeContainerMakers().find(name);
    BaseBadgeContainer* container = maker != BadgeContainerMakers().end() ? maker->second(*slot) : nullptr;
    // A maker may also return null. After this line the container is set in either case, so each
    // name gets an entry in badgeContainers_.
    if (!container) container = slot->AddComponent<BaseBadgeContainer>();
    auto content = SceneObject::Create("Content", slot.get());
    content->AddComponent<Platform::RectTransform>()->StretchToParent();
    // Keeps a new slot out of the column, since Shown looks for an active child. Whoever fills the
    // slot has to activate something in it.
    content->SetActive(false);
    container->content_ = content->handle();
    hud->badgeContainers_.emplace_back(name, SceneObject::HandleOf(container));
  }

  // The play button, bottom middle, and the point the round's stars fly from.
  auto play = WidgetLooks::Button(root.get(), "Play", kPlayAction, {560, 150});
  auto* playRect = play->GetComponent<Platform::RectTransform>();
  playRect->SetAnchors({0.5f, 0}, {0.5f, 0});
  playRect->SetAnchoredPosition({0, 180});
  hud->playButtons.push_back(SceneObject::HandleOf(play->GetComponent<Platform::Button>()));
  // The play button's looks: a red "HARD" mark when the next level is a hard one.
  auto* looks = play->AddComponent<PlayButtonViewController>();
  // Short while an event's badge stands beside it (the duels').
  looks->rect_ = SceneObject::HandleOf(playRect);
  // Must equal the width the play button was built with above, 560; change both together.
  looks->fullWidth_ = 560;
  looks->shortWidth_ = 440;
  auto hardMark = Ui(play.get(), "HardLevel", {1, 1}, {-40, -10}, {150, 56});
  hardMark->AddComponent<Platform::Image>()->SetColor({0.85f, 0.33f, 0.31f, 1});
  auto hardText = Ui(hardMark.get(), "Label", {0.5f, 0.5f}, {0, 0}, {150, 56});
  auto* hardLabel = hardText->AddComponent<Platform::TextLabel>();
  hardLabel->SetText("HARD");
  hardMark->SetActive(false);
  looks->hardLevelAssets_.push_back(hardMark->handle());
  // The running booster's badge, left of the play button.
  auto booster = Ui(root.get(), "ActiveBoosterContainer", {0, 0}, {130, 180}, {200, 130});
  hud->activeBoosterContainer = SceneObject::HandleOf(booster->AddComponent<ActiveBoosterContainer>());

  // Carries no image and only marks a place. It shares the play button's bottom middle anchor, so
  // 320 against 180 puts it 140 above the button's position.
  auto drop = Ui(root.get(), "StarsDropOrigin", {0.5f, 0}, {0, 320}, {10, 10});
  hud->startDropPositionOrigin_ = drop->handle();
  return hud;
}

// Does nothing when there is no play button or the button has no label.
void RadevoLevelMapHUD::SetPlayLabel(const std::string& text) {
  if (Platform::Button* button = playButton())
    if (auto* label = WidgetLooks::LabelOf(button->gameObject())) label->SetText(text);
}

void RadevoLevelMapHUD::SetProgressLine(const std::string& text) {
  if (auto* l = progressLine_.get()) l->SetText(text);
}

std::string RadevoLevelMapHUD::ProgressLine() const {
  const auto* l = progressLine_.get();
  return l ? l->text() : std::string();
}

// Makes a plate with a background and a button but no content, which the caller adds under
// plate.root. The position counts from the top left corner of hudRoot, so a plate inside the
// screen needs a negative y.
HudPlate BuildHudPlate(Platform::SceneObject& hudRoot, const std::string& name, Platform::Vector2 size,
                       Platform::Vector2 position) {
  HudPlate plate;
  plate.root = Platform::SceneObject::Create(name, &hudRoot);
  auto* rect = plate.root->AddComponent<Platform::RectTransform>();
  rect->SetAnchors({0, 1}, {0, 1});
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  auto* back = plate.root->AddComponent<Platform::Image>();
  back->SetShape(Platform::SpriteShape::RoundedRectangle);
  back->SetCornerRadius(30);
  back->SetColor({0.97f, 0.93f, 0.82f, 1});
  back->SetOutline(4, {0.55f, 0.38f, 0.2f, 1});
  plate.button = plate.root->AddComponent<Platform::Button>();
  plate.button->SetTargetGraphic(back);
  // Siblings are drawn in order, so going first puts the plate beneath everything already under
  // hudRoot, and a plate built later goes beneath this one.
  plate.root->SetAsFirstSibling();
  return plate;
}

}  // namespace Tillbrook::Game
