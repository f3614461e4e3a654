/*
 * Builds the shared parts of an event's map badge and ties the HUD slot to the event's manager.
 * EventBadgeSource relays the manager's events and answers the slot's questions, and the slot owns
 * that source. Init shows a badge at once for a run already going on. The calendar slot adds two
 * things: it records that the badge has been on the map, and it keeps the badge after the run
 * stops while the ending flow is still due.
 */
#include "liveops/presenters/EventBadges.h"

#include "liveops/BaseCalendarEventManager.h"
#include "liveops/LiveopsEventManager.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {

namespace EventBadgeFace {
namespace FT = FrameworkTemplates;

Platform::Handle<Platform::TextLabel> Count(Platform::SceneObject& content, float y, const std::string& text) {
  auto count = FT::Ui(&content, "Count");
  FT::Place(*count, 0, y, 116, 26);
  Platform::TextLabel* label = FT::Label(*count, text, 22, {1, 1, 1, 1}, true);
  label->SetRaycastTarget(false);
  return Platform::SceneObject::HandleOf(label);
}

Platform::Handle<Platform::TextLabel> Time(Platform::SceneObject& content, float y, float fontSize, Platform::Color color) {
  auto time = FT::Ui(&content, "Time");
  // Inside the badge's frame.
  FT::Place(*time, 0, y, 104, 20);
  Platform::TextLabel* label = FT::Label(*time, "", fontSize, color);
  label->SetRaycastTarget(false);
  // One line at the badge's foot: a longer time ("23 Std. 28 Min.") is drawn smaller rather than
  // breaking onto the count above it and past the badge's edge.
  label->SetWrap(false);
  // Shrinking works together with the wrap turned off above: with wrapping on, a long time could
  // take a second line instead of a smaller size.
  label->SetShrinkToFit(true);
  return Platform::SceneObject::HandleOf(label);
}

Platform::Handle<Platform::SceneObject> Sign(Platform::SceneObject& content) {
  // A red dot ringed in white: the player can do something with the event now.
  auto sign = FT::Ui(&content, "Sign");
  FT::Place(*sign, 48, 48, 26, 26);
  FT::Shape(*sign, {0.9f, 0.2f, 0.2f, 1}, 13, false)->SetOutline(3, {1, 1, 1, 1});
  // Starts hidden, so a new badge shows no sign until its handle is used to activate it.
  sign->SetActive(false);
  return sign->handle();
}
}  // namespace EventBadgeFace

// Holds the manager weakly, so a slot does not keep its event alive. With no manager nothing is
// subscribed, and the getters answer with an empty name, a time of 0 or false; they do the same
// once the manager has gone.
EventBadgeSource::EventBadgeSource(std::shared_ptr<LiveopsEventManager> manager) : manager_(manager) {
  if (!manager) return;
  started_ =
      manager->OnStartedNewMetaGameEvent.Subscribe([this](const std::string& id) { OnStartedNewMetaGameEvent.Invoke(id); });
  refreshed_ =
      manager->OnRefreshedMetaGameEvent.Subscribe([this](const std::string& id) { OnRefreshedMetaGameEvent.Invoke(id); });
  stopped_ = manager->OnEventWasStopped.Subscribe([this](const std::string& id) { OnEventWasStopped.Invoke(id); });
  timeOut_ = manager->OnTimeWasOut.Subscribe([this] { OnTimeWasOut.Invoke(); });
}

std::string EventBadgeSource::GetBadgeName() const {
  const auto m = Manager();
  return m ? m->GetBadgeTemplateName() : std::string();
}

int64_t EventBadgeSource::GetCurrentMetaGameEventTimer() {
  const auto m = Manager();
  return m ? m->GetCurrentMetaGameEventTimer() : 0;
}

bool EventBadgeSource::HasPendingRewards() const {
  const auto m = Manager();
  // The cast gives null both for a missing manager and for one that holds no rewards, so one test
  // covers both.
  const auto* pending = dynamic_cast<const IHasPendingReward*>(m.get());
  return pending && pending->HasPendingRewards();
}

bool EventBadgeSource::IsCurrentMetaGameEventActive() const {
  const auto m = Manager();
  return m && m->IsCurrentMetaGameEventActive();
}

void BaseEventBadgeContainer::Init(std::shared_ptr<LiveopsEventManager> manager, TimeManager* timeManager,
                                   MetaGameEventBadgeFactory* badgeFactory) {
  // The source is made first because the base Init takes it as a raw pointer; ownership stays with
  // this slot.
  source_ = std::make_unique<EventBadgeSource>(std::move(manager));
  BaseBadgeContainer::Init(badgeFactory, timeManager, source_.get());
  // A run going on when the slot is made shows its badge now, not at its next refresh.
  if (source_->IsCurrentMetaGameEventActive()) OnStartedMetaGameEvent(std::string());
}

std::shared_ptr<BaseCalendarEventManager> BaseCalendarEventBadgeContainer::Calendar() const {
  return std::dynamic_pointer_cast<BaseCalendarEventManager>(Manager());
}

void BaseCalendarEventBadgeContainer::Init(std::shared_ptr<LiveopsEventManager> manager, TimeManager* timeManager,
                                           MetaGameEventBadgeFactory* badgeFactory) {
  BaseEventBadgeContainer::Init(std::move(manager), timeManager, badgeFactory);
  // A slot still inactive here was not shown by the base Init. For a finished run the call shows
  // the badge but leaves the record alone, since OnStartedMetaGameEvent returns early when the run
  // is not active.
  if (!gameObject().activeSelf() && IsBadgeShownAndWaitingEnd()) OnStartedMetaGameEvent(std::string());
}

void BaseCalendarEventBadgeContainer::OnStartedMetaGameEvent(const std::string& eventId) {
  BaseEventBadgeContainer::OnStartedMetaGameEvent(eventId);
  const auto m = Manager();
  if (!m || !m->IsCurrentMetaGameEventActive()) return;
  auto* record = dynamic_cast<BaseEventWithGameManagerDataItem*>(m->EventRecord());
  // The record is written and saved only when the flag first turns true; later starts or refreshes
  // of the badge cost no save. A record of another type is skipped.
  if (!record || record->gameManagerAvailable) return;
  record->gameManagerAvailable = true;
  m->SaveRecord();
}

void BaseCalendarEventBadgeContainer::OnMetaGameEventStopped(const std::string& eventId) {
  const auto m = Calendar();
  // The id must match as well: if "run1" stops while the model already holds "run2", the stop goes
  // to the base even if an ending is due.
  if (m && eventId == m->Model().currentEventId && m->NeedToShowEndingFlow()) {
    // Kept for the ending: its sign tells what is left to do now that the run is over.
    TryUpdateSign();
    return;
  }
  BaseEventBadgeContainer::OnMetaGameEventStopped(eventId);
}

bool BaseCalendarEventBadgeContainer::IsWaitingForEndingFlow() const {
  const auto m = Calendar();
  return m && m->NeedToShowEndingFlow();
}

// Stricter than IsWaitingForEndingFlow: the event's resources must be available too, since Init
// uses this to bring up a badge.
bool BaseCalendarEventBadgeContainer::IsBadgeShownAndWaitingEnd() const {
  const auto m = Calendar();
  return m && m->AreResourcesAvailable() && m->NeedToShowEndingFlow();
}

}  // namespace Tillbrook::Game
