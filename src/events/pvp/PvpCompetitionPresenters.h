#pragma once
// The duels on the map: a badge in the HUD's column (the player's place on the run's board and the
// run's time left or the cool-down after a lost duel; a tap opens the duel dialog), and the
// run's start, a tip at the badge, and two of the event's flows in the map's order of
// popups: the progress flow opens the duel dialog when something waits in it (a streak chest, a
// streak to keep or let go, the first real duel after the practice one), the streak saver first
// when a streak waits for its decision; the ending flow opens the dialog with the run's end when
// its place rewards wait.
#include <memory>
#include <string>

#include "data/Knowledge.h"
#include "events/pvp/PvpCoolDownWidgets.h"
#include "liveops/presenters/BadgeTipPresenters.h"
#include "liveops/presenters/EventBadges.h"
#include "liveops/presenters/EventPresenters.h"
#include "ui/components/Badges.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class PlayButtonViewController;
class PvpCompetitionManager;

// The badge: the player's place on the run's board (a new place comes in with a bounce of the old
// one), the run's time left, or, while a lost duel's cool-down runs, the cool-down's countdown.
class PvpCompetitionBadge : public BaseEventBadgeWithSign {
 public:
  static constexpr float kPlaceChangeSeconds = 0.2f;
  Platform::Handle<Platform::TextLabel> _placeTextField;
  Platform::Handle<PvpButtonTimerState> TimerState;
  std::weak_ptr<PvpCompetitionManager> manager;
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  void Show() override;
  void Hide() override;
  void UpdateTime(int64_t seconds) override;
  void UpdateSign() override {}
  // The duel badge never shows a sign.
  bool IsSignActive() const { return false; }
  // "#" and the place.
  void SetPlace(int32_t place);
  // Plays the place animation, and 0.2 s later shows the new place.
  void ChangePlace(int32_t newPlace);
  std::string PlaceText() const;
  // The place the badge shows or is about to show (0: none).
  int32_t Place() const { return place_; }
  bool IsChangingPlace() const { return placeRoutine_.IsRunning(); }
  std::string ClassName() const override { return "PvpCompetitionBadge"; }

 private:
  Platform::Routine ChangePlaceRoutine(int32_t newPlace);
  int32_t place_ = 0;
  Platform::RoutineHandle placeRoutine_;
};

// The duel's slot in the map HUD; while it shows its badge the map's play button is short.
class PvpCompetitionBadgeContainer : public BaseCalendarEventBadgeContainer {
 public:
  static constexpr const char* kSlotName = "pvpCompetitionBadgeContainer";
  void Init(const std::shared_ptr<PvpCompetitionManager>& manager, TimeManager* timeManager);
  using BaseCalendarEventBadgeContainer::Init;
  PvpCompetitionBadge* Badge() const;
  void OnMetaGameEventStopped(const std::string& eventName) override;
  void Hide() override;
  // Active: the play button short, else full.
  void OnBadgeStateChanged(bool active);
  std::string ClassName() const override { return "PvpCompetitionBadgeContainer"; }

 protected:
  void InitBadge() override;

 private:
  PlayButtonViewController* PlayButton();
  std::weak_ptr<PvpCompetitionManager> manager_;
  MetaGameEventBadgeFactory badges_;
  Platform::Handle<PlayButtonViewController> _playButtonViewController;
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

// Once per run: a tip at the duel badge, once no dialog is on screen. The flow ends when the tip
// goes untouched, or, when the badge was tapped under it, when the duel dialog that tap opened has
// gone.
class PvpCompetitionStartingPresenter : public BadgeTipStartingPresenter {
 public:
  PvpCompetitionStartingPresenter(const std::shared_ptr<PvpCompetitionManager>& manager, BaseBadgeContainer* badgeContainer,
                                  std::shared_ptr<BaseEventProgressPresenter> progress);
  void TrackLearningProgress(Knowledge knowledge) override;
  std::string ClassName() const override { return "Tillbrook.Game.PvpCompetitionStartingPresenter"; }

 protected:
  ActionManager* TipQueue() const override;
  BadgeTip Tip() const override;

 private:
  std::weak_ptr<PvpCompetitionManager> duels_;
};

}  // namespace Tillbrook::Game
