#pragma once
// The map HUD's slot of a live-ops event: the HUD slot of the UI kit (ui/components/Badges.h) bound
// to the event's manager. The calendar events' slot keeps its badge after the run's time is up until
// the player has seen the ending. A slot made for an event kind looks up its badge template by the
// manager's name for it ("<Kind>Badge" unless the event says otherwise).
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "ui/components/Badges.h"
#include "ui/components/MetaGameEventManager.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

// The face an event's map badge shares with every other event's: its count under the picture, its
// time left at the bottom and the attention sign in the top right corner, each made in its place on
// the badge's content (120 by 120) and taking no touch (the badge's button does).
namespace EventBadgeFace {
Platform::Handle<Platform::TextLabel> Count(Platform::SceneObject& content, float y, const std::string& text);
Platform::Handle<Platform::TextLabel> Time(Platform::SceneObject& content, float y, float fontSize, Platform::Color color);
Platform::Handle<Platform::SceneObject> Sign(Platform::SceneObject& content);
}  // namespace EventBadgeFace

class BaseCalendarEventManager;
class LiveopsEventManager;
class TimeManager;

// The event's manager as a HUD slot sees a feature: its runs' start, refresh and stop, its badge
// template and its time left.
class EventBadgeSource : public IMetaGameEventManager, public IHasPendingReward {
 public:
  explicit EventBadgeSource(std::shared_ptr<LiveopsEventManager> manager);
  std::string GetBadgeName() const override;
  int64_t GetCurrentMetaGameEventTimer() override;
  bool IsCurrentMetaGameEventActive() const override;
  // The event's own answer when it holds rewards (IHasPendingReward), else none: a run that ended
  // with rewards still to collect keeps its badge.
  bool HasPendingRewards() const override;
  std::shared_ptr<LiveopsEventManager> Manager() const { return manager_.lock(); }

 private:
  std::weak_ptr<LiveopsEventManager> manager_;
  Platform::Subscription started_, refreshed_, stopped_, timeOut_;
};

class BaseEventBadgeContainer : public BaseBadgeContainer {
 public:
  virtual void Init(std::shared_ptr<LiveopsEventManager> manager, TimeManager* timeManager,
                    MetaGameEventBadgeFactory* badgeFactory);
  using BaseBadgeContainer::Init;
  std::shared_ptr<LiveopsEventManager> Manager() const { return source_ ? source_->Manager() : nullptr; }
  std::string ClassName() const override { return "BaseEventBadgeContainer"; }

 protected:
  std::unique_ptr<EventBadgeSource> source_;
};

class BaseCalendarEventBadgeContainer : public BaseEventBadgeContainer {
 public:
  // As the base; then a run whose ending the player has not seen shows its badge at once.
  void Init(std::shared_ptr<LiveopsEventManager> manager, TimeManager* timeManager,
            MetaGameEventBadgeFactory* badgeFactory) override;
  using BaseBadgeContainer::Init;
  // A running run's badge on the map lets the event's in-level part take part in rounds (the
  // record's gameManagerAvailable, saved): a player meets the event on the map before its items.
  void OnStartedMetaGameEvent(const std::string& eventId) override;
  // The badge stays while the stopped run (the current one) waits for its ending.
  void OnMetaGameEventStopped(const std::string& eventId) override;
  bool IsWaitingForEndingFlow() const;
  bool IsBadgeShownAndWaitingEnd() const;
  std::string ClassName() const override { return "BaseCalendarEventBadgeContainer"; }

 private:
  std::shared_ptr<BaseCalendarEventManager> Calendar() const;
};

}  // namespace Tillbrook::Game
