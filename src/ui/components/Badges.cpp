/*
 * Shows event badges and fits them into their layouts. An event manager's signals drive a
 * container, which has a factory build the badge, finds it among its children, and updates it on
 * every time manager tick until the event ends. Hiding runs as a routine that waits for the
 * closing clips before it switches the container off. Containers announce badges that appear or
 * go, and the grid and size managers answer by moving a filler or rescaling. Init comes first in
 * the container and both managers, and a repeated Init replaces the earlier subscriptions.
 */
#include "ui/components/Badges.h"

#include <algorithm>
#include <cmath>

#include "core/RoutineManager.h"
#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/components/TapClock.h"
#include "ui/components/UIAnimationTypes.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {

using Platform::SceneObject;

// ---- badge view ----

Platform::ClipPlayer* BaseEventBadge::clipPlayer() const { return ClipOps::Find(gameObject()); }
bool BaseEventBadge::IsClipPlaying() const { return ClipOps::IsPlaying(clipPlayer()); }

void BaseEventBadge::Show() {
  if (!ClipOps::Play(clipPlayer(), UIAnimationTypes::APPEAR))
    Platform::Log::Error("Badge", "no clip \"Appear\" on " + gameObject().name());
}

void BaseEventBadge::Hide() {
  if (!ClipOps::Play(clipPlayer(), UIAnimationTypes::DISAPPEAR))
    Platform::Log::Error("Badge", "no clip \"Disappear\" on " + gameObject().name());
}

// Negative time is shown as zero. The time-out clip plays once per expiry: 1, 0, -1 plays it at 0
// only, and a later positive time arms it again.
void BaseEventBadge::UpdateTime(int64_t seconds) {
  if (Platform::TextLabel* l = timeLabel.get())
    l->SetText(Utils::StringUtils::TitleTimeFormat(Utils::TimeSpan::FromSeconds(std::max<int64_t>(seconds, 0))));
  if (seconds <= 0 && !timeIsOutPlayed_) {
    timeIsOutPlayed_ = true;
    ClipOps::Play(clipPlayer(), "TimeIsOut");
  } else if (seconds > 0) {
    timeIsOutPlayed_ = false;
  }
}

void BaseEventBadge::OnClick() { SaveDialogHidePosition(); }

void BaseEventBadge::SaveDialogHidePosition() { dialogHidePosition_ = transform().position(); }

void BaseEventBadge::Destroy() { ClipOps::Stop(clipPlayer()); }

// An instant hide still goes through a clip, just a different one, and a missing clip is not
// logged on that path.
void BaseEventBadgeInDialog::Hide(bool instant) {
  if (!instant) {
    BaseEventBadge::Hide();
    return;
  }
  ClipOps::Play(clipPlayer(), "BadgeDisappearSilent");
}

// The name is taken by value and the parent as a handle because the routine outlives the call: the
// parent may be gone after the wait. An unknown name or a lost parent ends without a badge, which
// the caller notices by finding none.
Platform::Routine MetaGameEventBadgeFactory::CreateBadge(std::string name, Platform::Handle<SceneObject> parent) {
  co_await Platform::NextFrame{};
  auto it = builders_.find(name);
  SceneObject* p = parent.get();
  if (it == builders_.end() || !p) co_return;
  it->second(p);
}

// ---- container ----

Platform::RoutineHandle BaseBadgeContainer::StartOnHost(Platform::Routine routine) {
  if (routineHost) return routineHost->StartRoutineOnHost(std::move(routine));
  return StartRoutine(std::move(routine));
}

void BaseBadgeContainer::Init(MetaGameEventBadgeFactory* badgeFactory, TimeManager* timeManager, IMetaGameEventManager* manager) {
  badgeFactory_ = badgeFactory;
  timeManager_ = timeManager;
  started_.Reset();
  refreshed_.Reset();
  stopped_.Reset();
  timeOut_.Reset();
  metaGameEventManager_ = manager;
  // Null when the manager is null or keeps no pending rewards; OnUpdate then skips that check.
  pendingManager_ = dynamic_cast<IHasPendingReward*>(manager);
  // The container stays hidden until an event starts, and for good if there is no manager.
  gameObject().SetActive(false);
  if (!manager) return;
  started_ = manager->OnStartedNewMetaGameEvent.Subscribe([this](const std::string& n) { OnStartedMetaGameEvent(n); });
  refreshed_ = manager->OnRefreshedMetaGameEvent.Subscribe([this](const std::string& n) { OnRefreshedMetaGameEvent(n); });
  stopped_ = manager->OnEventWasStopped.Subscribe([this](const std::string& n) { OnMetaGameEventStopped(n); });
}

// Stops the badge's clip before destroying its object, then clears the handle so that later checks
// see no badge at once.
void BaseBadgeContainer::DropBadge() {
  if (BaseEventBadge* b = badge_.get()) {
    b->Destroy();
    SceneObject::Destroy(&b->gameObject());
  }
  badge_.reset();
}

void BaseBadgeContainer::OnStartedMetaGameEvent(const std::string&) {
  gameObject().SetActive(true);
  DropBadge();
  // A hide still in progress must end here, or it would go on to switch off the container that now
  // belongs to the new event.
  routine_.Stop();
  routine_ = StartOnHost(CreateBadge());
  ClipOps::Play(animation_.get(), UIAnimationTypes::APPEAR);
  if (metaGameEventManager_) timeOut_ = metaGameEventManager_->OnTimeWasOut.Subscribe([this] { Hide(); });
}

// A refresh discards the present badge and builds a new one, just like a start.
void BaseBadgeContainer::OnRefreshedMetaGameEvent(const std::string& name) { OnStartedMetaGameEvent(name); }

void BaseBadgeContainer::OnMetaGameEventStopped(const std::string&) { Hide(); }

Platform::Routine BaseBadgeContainer::CreateBadge() {
  if (!metaGameEventManager_ || !badgeFactory_) co_return;
  // Without a content object the badge goes under the container itself. A handle is used because
  // the parent may be destroyed while the factory waits.
  Platform::Handle<SceneObject> content = content_ ? content_ : gameObject().handle();
  co_await badgeFactory_->CreateBadge(metaGameEventManager_->GetBadgeName(), content);
  SceneObject* parent = content.get();
  BaseEventBadge* badge = parent ? parent->GetComponentInChildren<BaseEventBadge>(true) : nullptr;
  // Without a badge there are no ticks and OnBadgeShown is not raised.
  if (!badge) co_return;
  badge_ = SceneObject::HandleOf(badge);
  SubscribeUpdate();
  InitBadge();
}

void BaseBadgeContainer::SubscribeUpdate() {
  UnsubscribeUpdate();
  if (timeManager_) update_ = timeManager_->OnUpdate.Subscribe([this] { OnUpdate(); });
}

void BaseBadgeContainer::UnsubscribeUpdate() { update_.Reset(); }

void BaseBadgeContainer::InitBadge() {
  TryUpdateSign();
  OnBadgeShown(this);
}

void BaseBadgeContainer::TryUpdateSign() {
  if (auto* signed_ = dynamic_cast<BaseEventBadgeWithSign*>(badge_.get())) signed_->UpdateSign();
}

void BaseBadgeContainer::UpdateTime() {
  if (BaseEventBadge* b = badge_.get(); b && metaGameEventManager_)
    b->UpdateTime(metaGameEventManager_->GetCurrentMetaGameEventTimer());
}

// An ended event keeps its badge as long as rewards are pending, so the player can still reach
// them.
void BaseBadgeContainer::OnUpdate() {
  if (!badge_) return;
  UpdateTime();
  if (!metaGameEventManager_ || metaGameEventManager_->IsCurrentMetaGameEventActive()) return;
  if (pendingManager_ && pendingManager_->HasPendingRewards()) return;
  // Ticks stop before hiding, since each further tick would call Hide again and restart the
  // closing clip and its routine.
  UnsubscribeUpdate();
  Hide();
}

void BaseBadgeContainer::Show() {
  if (BaseEventBadge* b = badge_.get()) b->Show();
}

// With a badge, only the clip starts here and HideHandler does the rest. Without one, the
// container is switched off at once and OnBadgeHidden is not raised.
void BaseBadgeContainer::Hide() {
  if (BaseEventBadge* b = badge_.get()) {
    b->Hide();
    routine_.Stop();
    routine_ = StartOnHost(HideHandler());
    return;
  }
  if (gameObject().activeSelf()) gameObject().SetActive(false);
}

Platform::Routine BaseBadgeContainer::HideHandler() {
  if (!badge_) co_return;
  // The clip is first polled a frame after it was started. The handle is tested on every pass
  // because the badge may disappear while the clip plays.
  co_await Platform::NextFrame{};
  while (badge_ && badge_->IsClipPlaying()) co_await Platform::NextFrame{};
  if (badge_) {
    UnsubscribeUpdate();
    DropBadge();
  }
  if (Platform::ClipPlayer* p = animation_.get()) {
    ClipOps::Play(p, UIAnimationTypes::HIDE);
    while (animation_ && ClipOps::IsPlaying(animation_.get())) co_await Platform::NextFrame{};
  }
  // The object goes inactive before the event is raised, because BadgeGridManager counts active
  // containers in its handler.
  gameObject().SetActive(false);
  OnBadgeHidden(this);
}

// The lock holds back only the click event; the badge itself still gets the tap.
void BaseBadgeContainer::OnClick() {
  if (!locked_) DispatchOnClickEvent("");
  if (BaseEventBadge* b = badge_.get()) b->OnClick();
}

// Drops taps that follow an accepted one too soon. A dropped tap does not extend the guard: if it
// were 500 ms, taps at 0, 300 and 600 ms would raise events at 0 and 600. A negative interval, as
// after the clock was set back, lets the tap through.
void BaseBadgeContainer::DispatchOnClickEvent(const std::string& eventName) {
  const int64_t now = TapClock::NowTicks();
  if (lastButtonPressed_) {
    const int64_t elapsedMs = (now - *lastButtonPressed_) / TapClock::kTicksPerMillisecond;
    if (elapsedMs >= 0 && elapsedMs < kTapGuardMs) return;
  }
  OnBadgeClick(eventName);
  lastButtonPressed_ = now;
}

void BaseBadgeContainer::SetBadgeScale(float scale) {
  if (BaseEventBadge* b = badge_.get()) b->transform().SetLocalScale({scale, scale, 0});
}

// Falls back to the container, so callers get a target even before the badge exists.
SceneObject* BaseBadgeContainer::FlyingPointsTargetTransform() {
  if (BaseEventBadge* b = badge_.get()) return &b->gameObject();
  return &gameObject();
}

void BaseBadgeContainer::Destroy() {
  // The routine is stopped first, so that no waiting step resumes on a container whose manager and
  // events are already cleared.
  routine_.Stop();
  routine_ = {};
  OnBadgeClick.Clear();
  started_.Reset();
  refreshed_.Reset();
  stopped_.Reset();
  timeOut_.Reset();
  metaGameEventManager_ = nullptr;
  UnsubscribeUpdate();
  OnBadgeShown.Clear();
  OnBadgeHidden.Clear();
  ClearBadge();
}

void BaseBadgeContainer::OnDestroy() { UnsubscribeUpdate(); }

// ---- grid ----

int BadgeGridManager::RowsFor(float parentHeight, float gridAnchoredY, float cellHeight) {
  if (!(cellHeight > 0)) return 1;
  const float available = parentHeight - std::fabs(gridAnchoredY);
  // nearbyint rounds halves to the even neighbour under the default rounding mode.
  const int cells = static_cast<int>(std::nearbyint(available / cellHeight));
  return std::max(1, std::min(cells - 1, MAX_BADGE_GRID_ROWS));
}

void BadgeGridManager::Init() {
  Platform::RectTransform* parent = parentTransform_.get();
  Platform::RectTransform* filler = emptyContainer_.get();
  Platform::GridLayoutGroup* grid = layout_.get();
  if (grid && parent && filler) {
    auto* own = GetComponent<Platform::RectTransform>();
    grid->SetConstraintCount(RowsFor(parent->size().y, own ? own->anchoredPosition().y : 0, filler->sizeDelta().y));
  }
  Destroy();
  // Inactive containers are included, since a container switches itself off in its own Init.
  containers_ = gameObject().GetComponentsInChildren<BaseBadgeContainer>(true);
  for (BaseBadgeContainer* c : containers_) {
    subs_.push_back(c->OnBadgeShown.Subscribe([this](BaseBadgeContainer* x) { OnBadgeListUpdated(x); }));
    subs_.push_back(c->OnBadgeHidden.Subscribe([this](BaseBadgeContainer* x) { OnBadgeListUpdated(x); }));
  }
}

// Once more containers are shown than the constraint count and one of them holds missions, the
// filler takes the place right after the first count of them. Otherwise it is switched off and
// takes no cell.
void BadgeGridManager::OnBadgeListUpdated(BaseBadgeContainer*) {
  Platform::RectTransform* filler = emptyContainer_.get();
  Platform::GridLayoutGroup* grid = layout_.get();
  if (!filler || !grid) return;
  std::vector<BaseBadgeContainer*> shown;
  for (BaseBadgeContainer* c : containers_)
    if (c->IsAlive() && c->gameObject().activeSelf()) shown.push_back(c);
  const int count = grid->constraintCount();
  const bool missions = std::any_of(
      shown.begin(), shown.end(), [](BaseBadgeContainer* c) { return dynamic_cast<SimpleMissionBadgeContainer*>(c) != nullptr; });
  SceneObject& f = filler->gameObject();
  if (static_cast<int>(shown.size()) > count && missions) {
    f.SetActive(true);
    SceneObject& after = shown[static_cast<size_t>(count - 1)]->gameObject();
    const int fillerIndex = f.GetSiblingIndex();
    int target = after.GetSiblingIndex() + 1;
    // With the filler at 2 and the container at 5, the target 6 becomes 5, because removing the
    // filler shifts the container to 4. A filler that sits further back needs no correction.
    if (fillerIndex >= 0 && fillerIndex < target) --target;  // the filler leaves its old place first
    f.SetSiblingIndex(target);
  } else {
    f.SetActive(false);
  }
}

void BadgeGridManager::Destroy() {
  subs_.clear();
  containers_.clear();
}

// ---- badge sizes ----

float BadgeSizeManager::ScaleFor(float h, float p, float minScale) {
  if (!(h < p) || !(p > 0)) return 1;
  return std::clamp(h / p, minScale, 1.0f);
}

void BadgeSizeManager::Init() {
  if (!gridLayoutGroup_) return;
  Destroy();
  for (auto& h : badgesContainers_)
    if (BaseBadgeContainer* c = h.get()) {
      subs_.push_back(c->OnBadgeShown.Subscribe([this](BaseBadgeContainer* x) { ChangeBadgeSized(x); }));
      subs_.push_back(c->OnBadgeHidden.Subscribe([this](BaseBadgeContainer* x) { ChangeBadgeSized(x); }));
    }
  // Sizes the badges once at the start, before any container reports a change.
  ChangeBadgeSized(nullptr);
}

void BadgeSizeManager::ChangeBadgeSized(BaseBadgeContainer*) {
  // Replacing the waiting pass merges several changes within one frame into a single resize.
  routine_.Stop();
  routine_ = StartRoutine(Resize());
}

Platform::Routine BadgeSizeManager::Resize() {
  // The wait lets the layout settle, so the heights read below belong to the changed set of
  // badges.
  co_await Platform::NextFrame{};
  if (Platform::GridLayoutGroup* g = gridLayoutGroup_.get()) g->SetEnabled(false);
  for (auto& h : badgesContainers_) {
    BaseBadgeContainer* c = h.get();
    if (!c) continue;
    Platform::RectTransform* rt = c->rectTransform.get();
    Platform::LayoutElement* le = c->layoutElement.get();
    if (!rt || !le) continue;
    const float hgt = rt->sizeDelta().y, p = le->preferredHeight;
    if (hgt < p) {
      const float s = ScaleFor(hgt, p, minScale);
      c->transform().SetLocalScale({s, s, 0});
    } else {
      // Restores a badge that an earlier pass had shrunk.
      c->transform().SetLocalScale({1, 1, 1});
    }
  }
  // The handle is let go before the last wait: a change arriving then cannot stop this pass
  // through it and leave the grid switched off.
  routine_ = {};
  co_await Platform::NextFrame{};
  if (Platform::GridLayoutGroup* g = gridLayoutGroup_.get()) g->SetEnabled(true);
}

void BadgeSizeManager::Destroy() { subs_.clear(); }

// ---- dialogs ----

SceneObject* DialogBadgesContainer::GetContainerForBadge(BadgeContainerType type) const {
  switch (type) {
    case BadgeContainerType::Left: return leftContainer_.get();
    case BadgeContainerType::BottomLeft: return bottomLeftContainer_.get();
    case BadgeContainerType::BottomRight: return bottomRightContainer_.get();
    default: return rightContainer_.get();
  }
}

void BadgeAnimationController::OnHideBadges() {
  for (BaseEventBadgeStartLevel* b : gameObject().GetComponentsInChildren<BaseEventBadgeStartLevel>(true)) b->Hide(false);
}

// Reacts to an event placed in a clip, matched by its function name; false tells the caller that
// the event was not handled here.
bool BadgeAnimationController::OnClipEvent(const Platform::ClipEvent& e) {
  if (e.functionName != "OnHideBadges") return false;
  OnHideBadges();
  return true;
}

}  // namespace Tillbrook::Game
