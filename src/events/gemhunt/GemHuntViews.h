#pragma once
// The gem hunt on the map: its slot on the HUD with the badge that tells the player's gems, place
// and the time left of the run. The slot's start lets the event's gems onto the cards of rounds.
#include <cstdint>
#include <memory>
#include <string>

#include "liveops/presenters/EventBadges.h"
#include "ui/components/Badges.h"

namespace Tillbrook::Game {

class GemHuntManager;

// "gems" is what the player gathered in the run (on the board and still pending), "#place" the
// place on the board ("-" before one).
class GemHuntTournamentBadge : public BaseEventBadgeWithSign {
 public:
  static constexpr const char* kTemplate = "GemHuntBadge";
  Platform::Handle<Platform::TextLabel> _placeText, _gemsText;
  std::weak_ptr<GemHuntManager> manager;
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  void Show() override;
  void Hide() override;
  void UpdateTime(int64_t seconds) override;
  void UpdateSign() override {}
  void UpdateValuesView();
  std::string ClassName() const override { return "GemHuntTournamentBadge"; }
};

class GemHuntBadgeContainer : public BaseCalendarEventBadgeContainer {
 public:
  static constexpr const char* kSlotName = "gemHuntBadgeContainer";
  void Init(const std::shared_ptr<GemHuntManager>& manager, TimeManager* timeManager);
  using BaseCalendarEventBadgeContainer::Init;
  std::string ClassName() const override { return "GemHuntBadgeContainer"; }

 protected:
  void InitBadge() override;

 private:
  std::weak_ptr<GemHuntManager> manager_;
  MetaGameEventBadgeFactory badges_;
};

}  // namespace Tillbrook::Game
