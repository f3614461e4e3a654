#pragma once
// The duels on the map: a badge in the HUD's column (the player's place on the run's board and the
// run's time left; a tap opens the duel dialog) and two of the event's flows in the map's order of
// popups: the progress flow opens the duel dialog when something waits in it (a streak chest, a
// streak to keep or let go, the first real duel after the practice one), the streak saver first
// when a streak waits for its decision; the ending flow opens the dialog with the run's end when
// its place rewards wait.
#include <memory>
#include <string>

#include "liveops/presenters/EventBadges.h"
#include "liveops/presenters/EventPresenters.h"
#include "ui/components/Badges.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class PvpCompetitionManager;

class PvpCompetitionBadge : public BaseEventBadgeWithSign {
 public:
  Platform::Handle<Platform::TextLabel> _placeTextField;
  std::weak_ptr<PvpCompetitionManager> manager;
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  void Show() override;
  void Hide() override;
  void UpdateTime(int64_t seconds) override;
  void UpdateSign() override {}
  // "#" and the place.
  void SetPlace(int32_t place);
  std::string PlaceText() const;
  std::string ClassName() const override { return "PvpCompetitionBadge"; }
};

class PvpCompetitionBadgeContainer : public BaseCalendarEventBadgeContainer {
 public:
  static constexpr const char* kSlotName = "pvpCompetitionBadgeContainer";
  void Init(const std::shared_ptr<PvpCompetitionManager>& manager, TimeManager* timeManager);
  using BaseCalendarEventBadgeContainer::Init;
  PvpCompetitionBadge* Badge() const;
  std::string ClassName() const override { return "PvpCompetitionBadgeContainer"; }

 protected:
  void InitBadge() override;

 private:
  std::weak_ptr<PvpCompetitionManager> manager_;
  MetaGameEventBadgeFactory badges_;
};

class PvpCompetitionProgressPresenter : public BaseEventProgressPresenter {
 public:
  PvpCompetitionProgressPresenter(const std::shared_ptr<PvpCompetitionManager>& manager, BaseBadgeContainer* badgeContainer);
  // The streak saver first (queued) when a decision waits, then the duel dialog; completes when the
  // duel dialog has gone.
  void Show() override;
  // Nothing while the run's ending is due: the ending flow owns the dialog then.
  void OnBadgeClick(const std::string& eventName) override;
  std::string ClassName() const override { return "PvpCompetitionProgressPresenter"; }

 private:
  std::weak_ptr<PvpCompetitionManager> duels_;
  std::shared_ptr<IBaseDialogMediator> saver_;
};

}  // namespace Tillbrook::Game
