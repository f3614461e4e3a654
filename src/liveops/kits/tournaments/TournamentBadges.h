#pragma once
// A board-game tournament's badge in the map HUD (the dice board's, the slot machine's): the
// player's place with the gift of a paying place, the points, the run's time left and the sign that
// the player can play; a tap on it goes through the event's slot to its presenters, which open the
// board's screen. The slot (TournamentBadgeContainer) is bound to the event's manager and builds
// its event's own badge; each event names its slot in the HUD and the price of one play.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "liveops/presenters/EventBadges.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "ui/components/Badges.h"

namespace Platform {
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class TournamentEventManager;

// "#place", the points and the time left.
class TournamentBadge : public BaseEventBadgeWithSign {
 public:
  Platform::Handle<Platform::TextLabel> _placeText, _pointsText;
  std::weak_ptr<TournamentEventManager> manager;
  void Show() override;
  void Hide() override;
  void UpdateTime(int64_t seconds) override;
  void UpdateSign() override {}
  void UpdateView();
  int32_t ShownPlace() const { return shownPlace_; }
  std::string ClassName() const override { return "TournamentBadge"; }

 private:
  int32_t shownPlace_ = 0;
};

// The place (shown once the player has points) with the gift of a paying place, the time left
// (hidden for good once the run's time is out or the badge is shown by force for the run's ending),
// and the sign that the player can play: his event currency pays one play at the board's price, or
// the run's starting flow is still to be seen.
class TournamentBoardBadge : public TournamentBadge {
 public:
  static constexpr const char* CountAnimation = "Count";
  Platform::Handle<Platform::SceneObject> _place, _spinAvailableSign, _timer;
  // A gift picture per paying place.
  std::map<int32_t, Platform::Handle<Platform::SceneObject>> gifts;
  // Builds the badge with its cup, place, points, time, gifts and sign, `Badge` its component.
  template <class Badge>
  static std::shared_ptr<Platform::SceneObject> BuildAs(Platform::SceneObject* parent, const std::string& name,
                                                        const Platform::Color& plate) {
    return BuildParts(parent, name, plate,
                      [](Platform::SceneObject& root) -> TournamentBoardBadge* { return root.AddComponent<Badge>(); });
  }
  void Init();
  void UpdateSign() override { UpdateSpinSign(); }
  void UpdateSpinSign();
  void UpdateTime(int64_t seconds) override;
  void ForceShow() override { UpdateTime(0); }
  bool IsSignActive() const;
  bool SignShown() const;
  bool TimerShown() const;
  // The place whose gift shows (0: none).
  int32_t GiftShown() const { return lastShownGift_; }
  std::string ClassName() const override { return "TournamentBoardBadge"; }

 protected:
  // The event currency one play costs now (0: there is no play to promise).
  virtual int32_t PlayPrice() const { return 0; }

 private:
  static std::shared_ptr<Platform::SceneObject> BuildParts(
      Platform::SceneObject* parent, const std::string& name, const Platform::Color& plate,
      const std::function<TournamentBoardBadge*(Platform::SceneObject&)>& add);
  int32_t lastShownGift_ = 0;
  bool _stopTimeUpdate = false;
};

// The HUD's slot of a board-game tournament, bound to its manager; a tap on its badge reaches the
// event's presenters through the slot's click.
class TournamentBadgeContainer : public BaseCalendarEventBadgeContainer {
 public:
  void Init(const std::shared_ptr<TournamentEventManager>& manager, TimeManager* timeManager);
  using BaseCalendarEventBadgeContainer::Init;
  std::string ClassName() const override { return "TournamentBadgeContainer"; }

 protected:
  // The event's own badge.
  virtual std::shared_ptr<Platform::SceneObject> BuildBadge(Platform::SceneObject* parent) const = 0;
  void InitBadge() override;

 private:
  std::weak_ptr<TournamentEventManager> manager_;
  MetaGameEventBadgeFactory badges_;
};

}  // namespace Tillbrook::Game
