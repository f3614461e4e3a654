#pragma once
// The duels on the map: a badge in the HUD's column (the player's place on the run's board and the
// run's time left; a tap opens the duel dialog) and two of the event's flows in the map's order of
// popups: the progress flow opens the duel dialog when something waits in it (a streak chest, a
// streak to keep or let go, the first real duel after the practice one), the streak saver first
// when a streak waits for its decision; the ending flow opens the dialog with the run's end when
// its place rewards wait.
#include <memory>
#include <string>

#include "data/Knowledge.h"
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

// Once per run: a tip at the duel badge. The flow ends when the tip goes untouched, or, when the
// badge was tapped under it, when the duel dialog that tap opened has gone.
class PvpCompetitionStartingPresenter : public BaseEventStartingPresenter {
 public:
  PvpCompetitionStartingPresenter(const std::shared_ptr<PvpCompetitionManager>& manager, BaseBadgeContainer* badgeContainer,
                                  std::shared_ptr<BaseEventProgressPresenter> progress);
  ~PvpCompetitionStartingPresenter() override;
  void Show() override;
  void Complete() override;
  // The tip was seen: the run's start is not shown again.
  void TrackLearningProgress(Knowledge knowledge);
  std::string ClassName() const override { return "Tillbrook.Game.PvpCompetitionStartingPresenter"; }

 private:
  std::weak_ptr<PvpCompetitionManager> duels_;
  Platform::Subscription badgeClick_;
  bool tipShowing_ = false, badgeTapped_ = false, completed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game
