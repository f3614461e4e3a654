#pragma once
// The dice tournament on the map: its badge in the HUD's dice slot (the player's place and points,
// the run's time left, the sign that a throw is paid; a tap opens the board's screen), the
// leaderboard dialog (every row of the board
// in a list the player drags, opened with the player's own row in the middle; place discs with
// medals for the top three, the competitors' pictures, the time left, and a button that opens the
// information over it) and, once the run has ended and its place was paid, the result dialog with
// the final place and what it paid. The rows come from the chosen engine's board as it stands when
// the dialog opens. The map's popups of a run: the welcome at its start, the introduction of the
// leaderboard after the first points, the result at its end (TournamentDialogs.h).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/DataTypes.h"
#include "liveops/kits/leaderboards/LeaderboardListView.h"
#include "liveops/kits/tournaments/TournamentBadges.h"
#include "liveops/kits/tournaments/TournamentDialogs.h"
#include "liveops/kits/tournaments/TournamentViewModels.h"
#include "liveops/presenters/EventBadges.h"
#include "liveops/presenters/EventPresenters.h"
#include "platform/engine/SceneObject.h"
#include "ui/components/Badges.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class Image;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class TournamentEventManager;

struct TournamentLeaderboardDialogData {
  bool IsFirstShow = false;
  // The result of an ended run rather than the running board.
  bool result = false;
  std::vector<LeaderboardItemData> rows;  // sorted by place
  int32_t playerIndex = -1;
  int32_t playerPlace = 0;
  int32_t playerPoints = 0;
  int64_t secondsLeft = 0;
  std::string rewardsText;
  AvatarContextSource avatars;
  // The player's league, on the emblem that opens the leagues' dialog.
  LeagueType league = LeagueType::Wood;
};

// The board as the dialog shows it, from the event's chosen engine.
TournamentLeaderboardDialogData MakeLeaderboardDialogData(TournamentEventManager& tournament, bool result);

class TournamentLeaderboardDialog : public TypedBaseDialog<TournamentLeaderboardDialogData> {
 public:
  static constexpr const char* kClassName = "TournamentLeaderboardDialog";
  Platform::Handle<Platform::TextLabel> _titleText, _placeText, _timerText;
  Platform::Handle<LeaderboardScrollView> _list;
  // The player's league in the title's other corner: its colour and initial.
  Platform::Handle<Platform::Image> _leagueEmblem;
  Platform::Handle<Platform::TextLabel> _leagueInitial;
  // Brings the player's row into the middle of the list.
  void ScrollToPlayer(float seconds = 0);
  // The rows in the list's window now (their place labels and names), for the player's eyes and
  // the tests.
  struct ShownRow {
    int32_t place = 0;
    bool isPlayer = false;
    std::string name, points, placeText;
  };
  std::vector<ShownRow> ShownRows() const;
  std::string ClassName() const override { return kClassName; }

 protected:
  void OnSetData() override;
};

class TournamentLeaderboardDialogMediator
    : public BaseDialogMediator<TournamentLeaderboardDialog, TournamentLeaderboardDialogData> {
 public:
  TournamentLeaderboardDialogMediator(std::weak_ptr<TournamentEventManager> tournament, std::string dialogName, bool result)
      : tournament_(std::move(tournament)), name_(std::move(dialogName)), result_(result) {}
  // The player looks at the board: the browse conditions keep what he saw.
  void ShowDialog() override;
  // "INFO" opens the information over the board; any other action closes it.
  void ActionHandler(const std::string& action) override;
  static constexpr const char* kInfoAction = "INFO";
  // The league's emblem opens every league over the board, the player's own highlighted.
  static constexpr const char* kLeagueAction = "LEAGUE";
  // The dice board opens over the leaderboard.
  static constexpr const char* kBoardAction = "DICES_BOARD";

 protected:
  std::string GetName() const override { return name_; }
  TournamentLeaderboardDialogData GetData() override;

 private:
  std::weak_ptr<TournamentEventManager> tournament_;
  std::string name_;
  bool result_;
  std::shared_ptr<TournamentInfoDialogMediator> info_;
  std::shared_ptr<IBaseDialogMediator> leagues_;
};

// The dice board's badge: the board-game badge whose sign promises a throw at the board's price.
class DicesTournamentBadge : public TournamentBoardBadge {
 public:
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  std::string ClassName() const override { return "DicesTournamentBadge"; }

 protected:
  int32_t PlayPrice() const override;
};

// The HUD's dice slot.
class DicesBadgeContainer : public TournamentBadgeContainer {
 public:
  static constexpr const char* kSlotName = "dicesBadgeContainer";
  std::string ClassName() const override { return "DicesBadgeContainer"; }

 protected:
  std::shared_ptr<Platform::SceneObject> BuildBadge(Platform::SceneObject* parent) const override {
    return DicesTournamentBadge::Build(parent);
  }
};

// The dice tournament's progress flow: when the map invites the player back (his tickets pay the
// threshold's throws and his points moved since his last look), and when he taps the badge, it
// brings him the dice board's screen; while the leaderboard's introduction is due, the introduction
// comes first. Without a board the flow brings the leaderboard (from which the board opens too).
class DicesProgressPresenter : public BaseEventProgressPresenter {
 public:
  DicesProgressPresenter(const std::shared_ptr<TournamentEventManager>& tournament, BaseBadgeContainer* badgeContainer,
                         EventMediatorMaker leaderboard);
  void Show() override;
  std::string ClassName() const override { return "Tillbrook.Game.DicesProgressPresenter"; }

 private:
  std::shared_ptr<IBaseDialogMediator> Mediator() const;

  std::weak_ptr<TournamentEventManager> tournament_;
  EventMediatorMaker leaderboard_;
};

class DicesManager;

// The dice tournament's ending flow, once its run has ended: the points and tickets a level left
// pending join the run, the result dialog shows the final place and what it paid (until the player
// has seen it), and then the tickets left on the balance are exchanged for coins.
class DicesEndingPresenter : public BaseEventEndingPresenter {
 public:
  DicesEndingPresenter(const std::shared_ptr<DicesManager>& dices, BaseBadgeContainer* badgeContainer, EventMediatorMaker result);
  void Show() override;
  void Complete() override;
  std::string ClassName() const override { return "Tillbrook.Game.DicesEndingPresenter"; }

 private:
  std::weak_ptr<DicesManager> dices_;
  std::shared_ptr<IBaseDialogMediator> exchange_;
  bool exchangeAsked_ = false;
};

// The ending flow of the dice run with its result dialog: the map's (at its badge) and the board's
// (none: the run ended while the board was open).
std::shared_ptr<DicesEndingPresenter> MakeDicesEndingPresenter(const std::shared_ptr<DicesManager>& dices,
                                                               BaseBadgeContainer* badgeContainer);

namespace TournamentViewTemplates {
void Register();
}  // namespace TournamentViewTemplates

}  // namespace Tillbrook::Game
