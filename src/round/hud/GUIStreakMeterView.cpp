/*
 * Draws the streak meter and its pieces. The meter builds point objects through the factory, keeps
 * them in `points` and reuses them from one purpose to the next, hiding those it doesn't need.
 * SetNewPurpose or SetPreviousPurpose comes first, since they create the points and choose the
 * reward icon held in `newReward`; PreparePoints and TryShowRewardBadge then work on what they
 * left. Child objects are reached through handles that are tested before use, so a part that is
 * gone is skipped. Pop-ups run on their own timer and are destroyed by the callback the meter
 * hands them.
 */
#include "round/hud/GUIStreakMeterView.h"

#include "ui/components/Tooltips.h"

#include <algorithm>

#include "game/table/CardValueModel.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "round/endround/RadevoStreakManager.h"
#include "round/hud/GameHudFactory.h"

namespace Tillbrook::Game {

namespace {
// Same numbers as the plate colour BuildPoint gives a fresh point, so change both together or new
// points will differ from emptied ones.
constexpr Platform::Color kEmpty{0.45f, 0.4f, 0.35f, 0.85f};
constexpr Platform::Color kGot{0.99f, 0.8f, 0.2f, 1};
constexpr Platform::Color kNext{0.7f, 0.65f, 0.55f, 0.9f};

std::string RankText(CARD_RANK rank) {
  switch (rank) {
    case CARD_RANK::NONE: return "";
    case CARD_RANK::ACE: return "A";
    case CARD_RANK::JACK: return "J";
    case CARD_RANK::QUEEN: return "Q";
    case CARD_RANK::KING: return "K";
    // The other ranks print their enum value, so a rank with value 7 gives "7".
    default: return std::to_string(static_cast<int>(rank));
  }
}

std::string SuitText(CARD_SUIT suit) {
  switch (suit) {
    case CARD_SUIT::SPADES: return "\u2660";
    case CARD_SUIT::HEARTS: return "\u2665";
    case CARD_SUIT::DIAMONDS: return "\u2666";
    case CARD_SUIT::CLUBS: return "\u2663";
    default: return "";
  }
}
}  // namespace

// ---- point ----

void PointOfStreak::SetValue(const CardValueModel* cardValue) {
  Platform::TextLabel* label = value_.get();
  if (!label) return;
  // No card and a card without a rank both blank the label; its colour stays as it was, which
  // doesn't show on empty text.
  if (!cardValue || cardValue->rank == CARD_RANK::NONE) {
    label->SetText("");
    return;
  }
  label->SetText(RankText(cardValue->rank) + SuitText(cardValue->suit));
  label->SetColor(cardValue->color == CARD_COLOR::RED ? Platform::Color{0.8f, 0.1f, 0.1f, 1}
                                                      : Platform::Color{0.1f, 0.1f, 0.1f, 1});
}

std::string PointOfStreak::valueText() const {
  const Platform::TextLabel* label = value_.get();
  return label ? label->text() : std::string();
}

void PointOfStreak::ShowEmpty() {
  state_ = EMPTY;
  SetValue(nullptr);
  if (Platform::Image* plate = plate_.get()) plate->SetColor(kEmpty);
}

// The callback runs before this returns, once the value, state and colour are all set, so it may
// read the point.
void PointOfStreak::ShowGot(const CardValueModel* cardValue, std::function<void()> callback) {
  SetValue(cardValue);
  state_ = GOT;
  if (Platform::Image* plate = plate_.get()) plate->SetColor(kGot);
  if (callback) callback();
}

// Only the plate and the state change here: a value already on the label stays.
void PointOfStreak::ShowNext() {
  state_ = Next;
  if (Platform::Image* plate = plate_.get()) plate->SetColor(kNext);
}

void PointOfStreak::HidePrev() {
  if (gameObject().activeInHierarchy()) gameObject().SetActive(false);
}

void PointOfStreak::ShowSilentGetting(const CardValueModel* cardValue) { ShowGot(cardValue); }

void PointOfStreak::Destroy() { SetValue(nullptr); }

// ---- reward ----

void StreakReward::Show(Triggers type) { gameObject().SetActive(type == Triggers::ShowIcon); }

void StreakReward::ShowBadge(const std::string& text) {
  if (Platform::TextLabel* l = badgeText_.get()) l->SetText(text);
  if (Platform::SceneObject* b = badge_.get()) b->SetActive(true);
}

void StreakReward::HideBadge() {
  if (Platform::SceneObject* b = badge_.get()) b->SetActive(false);
}

bool StreakReward::badgeShown() const {
  const Platform::SceneObject* b = badge_.get();
  return b && b->activeSelf();
}

// ---- border ----

void StreakBorder::ShowProgress(int32_t next, int32_t max, std::function<void()> callback) {
  // The casts come before the division, which would otherwise drop the fraction: 2 of 5 gives 0.4.
  // Going past the goal, as 7 of 5, is held at 1, and a `max` of zero or less gives 0 without
  // dividing.
  progress_ = max > 0 ? std::clamp(static_cast<float>(next) / static_cast<float>(max), 0.0f, 1.0f) : 0.0f;
  if (Platform::Image* image = image_.get()) {
    image->SetFillAmount(progress_);
    // At zero progress the image is made fully transparent as well as unfilled.
    image->SetAlpha(progress_ > 0 ? 1.0f : 0.0f);
  }
  if (callback) callback();
}

void StreakBorder::Hide(std::function<void()> callback) {
  progress_ = 0;
  if (Platform::Image* image = image_.get()) {
    image->SetFillAmount(0);
    image->SetAlpha(0);
  }
  if (callback) callback();
}

// ---- pop-up ----

void StreakPopUp::Show(const std::string& text, std::function<void()> callback) {
  // Stops the timer of an earlier Show, which would otherwise end the new text too soon. The
  // earlier callback is replaced without being called.
  routine_.Stop();
  gameObject().SetActive(true);
  onCompleteCallback_ = std::move(callback);
  text_ = text;
  if (Platform::TextLabel* l = textField_.get()) l->SetText(text);
  routine_ = StartRoutine(ShowRoutine(), "StreakPopUp.Show");
}

Platform::Routine StreakPopUp::ShowRoutine() {
  co_await Platform::Seconds{kShowSeconds};
  Finish();
}

void StreakPopUp::Finish() {
  // The callback is moved to a local because it may destroy this pop-up, as the meter's does, so
  // no member is touched after the call. Clearing the field means a second Finish calls nothing.
  auto callback = std::move(onCompleteCallback_);
  onCompleteCallback_ = nullptr;
  gameObject().SetActive(false);
  if (callback) callback();
}

void StreakPopUp::ForceHide() {
  routine_.Stop();
  Finish();
}

// ---- meter ----

void GUIStreakMeterView::InjectInto(std::shared_ptr<RadevoStreakManager> streakManager) {
  GUIButton::InjectInto();
  // Held weakly: the meter doesn't keep the manager alive, so each use locks it and copes with
  // null.
  streakManager_ = streakManager;
  gameObject().SetActive(true);
}

// Grows the row to at least `steps` points and never shrinks it; PreparePoints hides the surplus.
// Without a container or factory it does nothing.
void GUIStreakMeterView::EnsurePoints(int32_t steps, bool deactivateNew) {
  Platform::SceneObject* container = ContainerOfPoints.get();
  if (!container || !factory) return;
  while (static_cast<int32_t>(points.size()) < steps) {
    Platform::SceneObject* made = factory->CreateHudElement(pointOfStreak, container);
    PointOfStreak* point = made ? made->GetComponent<PointOfStreak>() : nullptr;
    // Leaves the loop when no point could be made, since the list would not grow and the loop
    // would never end.
    if (!point) break;
    points.push_back(Platform::SceneObject::HandleOf(point));
    if (deactivateNew) {
      made->SetName(std::string(pointOfStreak) + std::to_string(points.size()));
      made->SetActive(false);
    }
  }
  // The row is centred: the points sit side by side over the container's width.
  const float spacing = 96;
  // With 5 steps the first point lands at (0 - 2) * 96 = -192 and the fifth at 192. The minimum of
  // 1 keeps the first point at 0 when there are no steps.
  int32_t shown = std::max<int32_t>(steps, 1);
  for (size_t i = 0; i < points.size(); ++i)
    if (PointOfStreak* p = points[i].get())
      if (auto* rect = p->gameObject().GetComponent<Platform::RectTransform>())
        rect->SetAnchoredPosition({(static_cast<float>(i) - (shown - 1) * 0.5f) * spacing, 0});
}

void GUIStreakMeterView::SetNewPurpose(const StreakPurposeState& newPurpose) {
  EnsurePoints(newPurpose.steps, true);
  // The old icon goes off before the lookup, so a reward type with no entry leaves no icon showing
  // and `newReward` empty.
  if (StreakReward* shown = newReward.get()) shown->gameObject().SetActive(false);
  newReward = Platform::Handle<StreakReward>();
  auto it = rewardEntries_.find(newPurpose.rewardType);
  if (it != rewardEntries_.end() && it->second) {
    newReward = it->second;
    it->second->HideBadge();
    it->second->gameObject().SetActive(true);
  }
}

// Unlike SetNewPurpose, this leaves the reward's badge as it was and any newly made points active.
void GUIStreakMeterView::SetPreviousPurpose(const StreakPurposeState& previousPurpose) {
  EnsurePoints(previousPurpose.steps, false);
  if (StreakReward* shown = newReward.get()) shown->gameObject().SetActive(false);
  newReward = Platform::Handle<StreakReward>();
  auto it = rewardEntries_.find(previousPurpose.rewardType);
  if (it != rewardEntries_.end() && it->second) {
    newReward = it->second;
    it->second->gameObject().SetActive(true);
  }
}

// Creates no points, so the row must already be long enough. With 7 points, 5 steps and 2
// completed cards, `withValues` fills points 0 and 1, empties 2 to 4 and hides 5 and 6.
void GUIStreakMeterView::PreparePoints(const StreakPurposeState& state, bool withValues) {
  for (size_t i = 0; i < points.size(); ++i) {
    PointOfStreak* p = points[i].get();
    if (!p) continue;
    if (static_cast<int32_t>(i) >= state.steps) {
      p->gameObject().SetActive(false);
      continue;
    }
    p->gameObject().SetActive(true);
    if (withValues && i < state.completed.size())
      p->ShowSilentGetting(state.completed[i].get());
    else
      p->ShowEmpty();
  }
}

StreakReward* GUIStreakMeterView::GetStreakReward(GameRewardTypes rewardType) const {
  // A find, not operator[], so asking for an unknown type adds no entry to the map.
  auto it = rewardEntries_.find(rewardType);
  return it == rewardEntries_.end() ? nullptr : it->second.get();
}

void GUIStreakMeterView::TryShowRewardBadge() {
  StreakReward* reward = newReward.get();
  auto streak = streakManager_.lock();
  if (!reward) return;
  const auto purpose = streak && streak->streakModel() ? streak->streakModel()->GetCurrentPurpose() : nullptr;
  // No manager, model or purpose counts as a multiplier of 1, which hides the badge; 3 shows "x3".
  const int32_t m = purpose ? purpose->GetMultiplier() : 1;
  if (m <= 1)
    reward->HideBadge();
  else
    reward->ShowBadge("x" + std::to_string(m));
}

void GUIStreakMeterView::OnClick() {
  if (auto streak = streakManager_.lock()) streak->OnClick();
}

void GUIStreakMeterView::ShowProgress(int32_t next, int32_t max) {
  if (StreakBorder* border = streakBorder_.get()) border->ShowProgress(next, max);
}

void GUIStreakMeterView::HideProgress() {
  if (StreakBorder* border = streakBorder_.get()) border->Hide();
}

StreakPopUp* GUIStreakMeterView::ShowPopUp(const std::string& templateName, const std::string& text) {
  // Ends the previous pop-up at once, running its callback, so two from this method never overlap.
  if (StreakPopUp* last = LastActiveStreakPopUp.get()) last->ForceHide();
  LastActiveStreakPopUp = Platform::Handle<StreakPopUp>();
  Platform::SceneObject* parent = Overlay.get() ? Overlay.get() : &gameObject();
  Platform::SceneObject* made = factory ? factory->CreateHudElement(templateName, parent) : nullptr;
  StreakPopUp* popup = made ? made->GetComponent<StreakPopUp>() : nullptr;
  if (!popup) {
    // An object without the pop-up component would never be timed out, so it is removed here.
    if (made) Platform::SceneObject::Destroy(made);
    return nullptr;
  }
  if (Platform::SceneObject* anchor = popupAnchor.get()) made->transform().SetPosition(anchor->transform().position());
  LastActiveStreakPopUp = Platform::SceneObject::HandleOf(popup);
  // A pooled view goes back when it has played: here it is released.
  Platform::Handle<Platform::SceneObject> handle = made->handle();
  // The lambda holds a handle, not a pointer, because the object may be gone by the time the
  // pop-up ends.
  popup->Show(text, [handle] {
    if (Platform::SceneObject* o = handle.get()) Platform::SceneObject::Destroy(o);
  });
  return popup;
}

void GUIStreakMeterView::RemovePoints() {
  for (auto& p : points)
    if (PointOfStreak* point = p.get()) {
      point->Destroy();
      Platform::SceneObject::Destroy(&point->gameObject());
    }
  // Emptying the list makes the next EnsurePoints build the row afresh.
  points.clear();
}

void GUIStreakMeterView::ShowTooltip() {
  if (Platform::SceneObject* t = tooltip_.get()) t->SetActive(true);
}

void GUIStreakMeterView::Destroy() {
  GUIButton::Destroy();
  if (Platform::SceneObject* t = tooltip_.get())
    if (auto* tip = t->GetComponent<GameTooltip>()) tip->Destroy();
  RemovePoints();
  newReward = Platform::Handle<StreakReward>();
  // The pop-up may hang under Overlay, outside the meter, so it is ended here; its callback
  // destroys it.
  if (StreakPopUp* last = LastActiveStreakPopUp.get()) last->ForceHide();
  LastActiveStreakPopUp = Platform::Handle<StreakPopUp>();
}

Platform::Vector2 GUIStreakMeterView::PopupAnchor() const {
  const Platform::SceneObject* a = popupAnchor.get();
  const Platform::Vector3 p = a ? a->transform().position() : transform().position();
  return {p.x, p.y};
}

Platform::Vector3 GUIStreakMeterView::RewardPosition(GameRewardTypes rewardType) const {
  const StreakReward* r = GetStreakReward(rewardType);
  return r ? r->transform().position() : transform().position();
}

// Measures the reward's icon, or the meter itself when that type has none. The result is empty if
// the chosen object has no RectTransform.
std::optional<Platform::Vector2> GUIStreakMeterView::RewardScreenPoint(GameRewardTypes rewardType) const {
  const StreakReward* r = GetStreakReward(rewardType);
  const Platform::SceneObject& object = r ? r->gameObject() : gameObject();
  const auto* rect = object.GetComponent<Platform::RectTransform>();
  if (!rect) return std::nullopt;
  return Platform::RectTransformUtility::WorldToScreenPoint(*rect, object.transform().position());
}

int32_t GUIStreakMeterView::ActivePoints() const {
  int32_t n = 0;
  for (const auto& p : points)
    if (const PointOfStreak* point = p.get(); point && point->gameObject().activeSelf()) ++n;
  return n;
}

}  // namespace Tillbrook::Game
