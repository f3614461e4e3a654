#pragma once
// The duels' place on the map while a duel run goes on: the HUD's duel slot with its badge, which
// shows the run's time left (or the cool-down after a lost duel) and whose tap starts a duel: the
// duel event prepares the opponent and starts the duel's round through its round starter.
#include <memory>
#include <string>

#include "liveops/presenters/EventBadges.h"
#include "ui/components/Badges.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class PvpCompetitionManager;

class PvpBadge : public BaseEventBadgeWithSign {
 public:
  static constexpr const char* kStartSource = "PvpBadge";
  Platform::Handle<Platform::TextLabel> _titleText;
  std::weak_ptr<PvpCompetitionManager> manager;
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  void Show() override;
  void Hide() override;
  void UpdateTime(int64_t seconds) override;
  void UpdateSign() override {}
  // Starts a duel when none waits for its cool-down; false when no duel started.
  bool StartDuel();
  std::string ClassName() const override { return "PvpBadge"; }
};

class PvpBadgeContainer : public BaseCalendarEventBadgeContainer {
 public:
  static constexpr const char* kSlotName = "pvpBadgeContainer";
  void Init(const std::shared_ptr<PvpCompetitionManager>& manager, TimeManager* timeManager);
  using BaseCalendarEventBadgeContainer::Init;
  void OnClick() override;
  std::string ClassName() const override { return "PvpBadgeContainer"; }

 protected:
  void InitBadge() override;

 private:
  std::weak_ptr<PvpCompetitionManager> manager_;
  MetaGameEventBadgeFactory badges_;
};

}  // namespace Tillbrook::Game
