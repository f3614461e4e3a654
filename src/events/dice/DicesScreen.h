#pragma once
// The dice board's own scene ("DicesScene"): the isometric board of 24 cells in a ring with its
// pointer, the two dice thrown in the middle, the tournament's leaderboard strip across the top, and
// a HUD with the tickets, the run's points, the bet and its price, the time left and the throw, bet
// and back buttons.
//
// The turn's rules are DicesFieldManager's (DicesBoard.h); this screen plays what the turn logs on
// the main action queue: a tap on the throw button pays and moves in the record at once, then the
// dice tumble through a recorded throw that ends on the faces the turn chose, the pointer hops cell
// by cell with the points of each step popping up over it, and once the walk is done the won points
// fly to the player's plate in the strip, which counts them and moves to the player's new place.
// Back returns to the map; the run's end while the screen is open hands over to the event's ending.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/BaseComponent.h"
#include "core/Constants.h"
#include "data/DataTypes.h"
#include "data/Knowledge.h"
#include "events/dice/DiceThrow.h"
#include "events/dice/DicesBoard.h"
#include "liveops/kits/leaderboards/LeaderboardRows.h"
#include "liveops/kits/tournaments/TournamentBoardFlights.h"
#include "liveops/kits/tournaments/TournamentBoardScreen.h"
#include "liveops/kits/tournaments/TournamentLeaderboardStrip.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "round/animation/BaseAnimationManager.h"
#include "ui/framework/DialogButton.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/IAnimationFactory.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class DicesActionAnimations;
class DicesConfig;
class DicesManager;
class IBaseDialogMediator;
class DicesFieldAction;
class DicesEndingPresenter;

struct DicesScreenServices {
  std::function<std::shared_ptr<DicesManager>()> dices;
  std::function<std::shared_ptr<const DicesConfig>()> config;
  // What the board's turn reaches (the composition root's).
  std::function<DicesBoardServices()> board;
  // "Get more tickets": the level start's dialog, whose play starts a level through the map's game
  // starter; `onDisappear` runs once the dialog has gone. False when it cannot open.
  std::function<bool(std::function<void()> onDisappear)> startALevel;
  // The tips and the offers every board screen has.
  TournamentBoardServices common;
};

// The names of the board's tip templates.
struct DicesHUDResourcesLinks {
  static constexpr const char* DicesThrowHint = "DicesThrowHint";
  static constexpr const char* DicesBetButtonHint = "DicesBetButtonHint";
  static constexpr const char* DicesLeaderboardHint = "DicesLeaderboardHint";
};

// The token that marks the player's cell: it hops to the next cell in an arc.
class DicesCellPointer : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr const char* MOVE_ANIMATION = "Move";
  static constexpr float kJumpTime = 0.3f, kJumpHeight = 0.45f;
  void SetPosition(Platform::Vector3 p);
  void JumpTo(Platform::Vector3 target, std::function<void()> callback);
  Platform::Vector3 position() const { return position_; }
  bool jumping() const { return jumping_; }
  void Destroy() { callback_ = nullptr; }
  std::string ClassName() const override { return "DicesCellPointer"; }

 protected:
  void Update() override;

 private:
  Platform::Vector3 position_, from_, to_;
  float time_ = 0;
  bool jumping_ = false;
  std::function<void()> callback_;
};

// The board's cells: their anchors on the board's plane, cell 1 at the near corner going round.
class Dices3DFieldCellsContainer {
 public:
  static constexpr float kCellSize = 0.44f;
  // The anchor of a cell; an index off the ring gives cell 1's.
  static Platform::Vector3 GetCellTransform(int32_t cellIndex);
  void Init(DicesCellPointer& pointer, int32_t cellIndex) const { pointer.SetPosition(GetCellTransform(cellIndex)); }
};

// Draws the board, the pointer, the dice and their shadows through the isometric camera, over the
// whole screen.
class DicesBoardView : public Platform::Image {
 public:
  DicesIsometricCamera camera;
  // Cells that pay something (drawn with a gift), and the jackpot's.
  std::array<bool, 24> rewardCells{};
  std::array<bool, 24> jackpotCells{};
  Platform::Handle<DicesCellPointer> pointer;
  const DiceThrowPlayer* dice = nullptr;
  // Where a world point shows, in the view's local units (the canvas's, from its centre).
  Platform::Vector2 ToLocal(Platform::Vector3 world) const { return camera.ToScreen(world); }
  // Called once a frame: the view takes the screen's size and redraws what moved.
  void Refresh();
  void Draw(Platform::DrawContext& ctx) const override;
  std::string ClassName() const override { return "DicesBoardView"; }

 private:
  void DrawDie(Platform::DrawContext& ctx, const DiceShown& die) const;
};

// The league trophy on the board: the player's league's cup stands in the meadow; a touch on it
// opens the leagues' dialog (once at a time), unless the board's controls are held.
class TournamentLeagues3DContainer : public Corvanta::Core::Structure::BaseComponent {
 public:
  static TournamentLeagues3DContainer* Build(Platform::SceneObject& parent);
  void Init(std::function<std::shared_ptr<IBaseDialogMediator>()> makeLeaguesDialog);
  // Only the cup of that league shows.
  void Show(LeagueType leagueType);
  void ShowLeaguesDialog();
  void Lock() { locked_ = true; }
  void Unlock() { locked_ = false; }
  bool Locked() const { return locked_; }
  LeagueType ShownLeague() const { return shown_; }
  void Destroy();
  std::string ClassName() const override { return "TournamentLeagues3DContainer"; }

 private:
  std::array<Platform::Handle<Platform::SceneObject>, 5> imageMap_;
  std::function<std::shared_ptr<IBaseDialogMediator>()> make_;
  std::shared_ptr<IBaseDialogMediator> mediator_;
  LeagueType shown_ = LeagueType::None;
  bool locked_ = false, isInited_ = false;
};

class DicesScreenHUD : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr const char* kThrowAction = "THROW";
  static constexpr const char* kBetAction = "BET";
  static constexpr const char* kBackAction = "CLOSE";
  static constexpr const char* kInfoAction = "INFO";
  static constexpr const char* kGetMoreAction = "GET_MORE";

  Platform::Handle<DialogButton> buttonThrow, bet, backButton, infoButton, buttonGetMore;
  Platform::Handle<Platform::SceneObject> betValue, Overlay, pointCounter;
  Platform::Handle<Platform::TextLabel> _timerText, _betValueText, _betButtonValueText, _ticketsText, _pointsText;

  static DicesScreenHUD* Build(Platform::SceneObject& canvas);
  void UpdateBetView(int32_t currentBet, int32_t betCurrencyValue);
  void ShowThrow(bool canThrow);
  void LockButtons(bool isLock);
  void ShowTickets(int32_t tickets);
  void ShowPoints(int32_t points);
  void UpdateTime(int64_t seconds);
  int32_t ShownPoints() const { return shownPoints_; }
  bool Locked() const { return locked_; }
  bool ThrowShown() const;
  std::vector<DialogButton*> Buttons() const;
  Platform::Event<const std::string&> OnButtonAction;
  void OnDestroy() override { subscriptions_.clear(); }
  std::string ClassName() const override { return "DicesScreenHUD"; }

 private:
  void Subscribe();
  std::vector<Platform::Subscription> subscriptions_;
  int32_t shownPoints_ = 0;
  bool locked_ = false;
};

// The board's own animation queue: the pointer's steps, their points and the end of the walk.
class DicesFieldAnimationManager : public BaseAnimationManager<DicesFieldAction> {
 public:
  using BaseAnimationManager::BaseAnimationManager;
};

class DicesScreen;

// The board queue's animations.
class DicesFieldAnimationFactory : public IAnimationFactory {
 public:
  explicit DicesFieldAnimationFactory(DicesScreen& screen) : screen_(&screen) {}
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override { screen_ = nullptr; }

 private:
  DicesScreen* screen_;
};

// The effects queue's animations on the board: the leaderboard's update (the points' flight and the
// strip's move) of its own, the shared waits and dialogs through the round's effects factory.
class FXDicesAnimationFactory : public IAnimationFactory {
 public:
  FXDicesAnimationFactory(DicesScreen& screen, AnimationFactoryPtr shared) : screen_(&screen), shared_(std::move(shared)) {}
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override;

 private:
  DicesScreen* screen_;
  AnimationFactoryPtr shared_;
};

class DicesScreen : public TournamentBoardScreen {
 public:
  static constexpr const char* kSceneName = Constants::Scenes::DicesScene;
  // Points of a step pop up over its cell and rise for this long.
  static constexpr float kPopUpTime = 0.6f;
  static constexpr float kFlightTime = 0.7f;

  static void RegisterScene(DicesScreenServices services);
  ~DicesScreen() override;

  Platform::Routine Init() override;
  Platform::Routine DelayStart() override;
  void Show() override;
  void LockUI(bool isLock) override;
  void Destroy() override;
  void Update() override;
  void LateUpdate() override;
  std::string ClassName() const override { return "DicesScreen"; }

  DicesScreenHUD* hud() const { return hud_.get(); }
  DicesBoardView* board() const { return view_.get(); }
  BaseTournamentLeaderboard* leaderboard() const { return strip_.get(); }
  DicesCellPointer* pointer() const { return pointer_.get(); }
  TournamentLeagues3DContainer* trophy() const { return trophy_.get(); }
  DicesFieldManager* field() const { return field_.get(); }
  const DiceThrowPlayer& dice() const { return player_; }
  DiceThrowAnimationConfig& throws() { return throws_; }
  std::shared_ptr<DicesManager> Dices() const;
  // The cell the pointer stands on (as drawn).
  int32_t ShownCell() const { return shownCell_; }
  // A throw plays, its pointer has steps to go, or its points are on their way to the strip.
  bool Busy() const;

  // The animations' parts.
  Platform::Vector2 CellPoint(int32_t cellIndex) const;
  Platform::Vector2 StripPoint() const;
  // A label that rises over `at` and fades, then goes; `onGone` runs once it has.
  void PopUp(Platform::Vector2 at, const std::string& text, float seconds, Platform::Vector2 to, std::function<void()> onGone);
  void StepTo(int32_t cellIndex, std::function<void()> callback);
  // A reward's view flies from `from` to the HUD; `onArrived` runs once it is there.
  void FlyReward(const RewardData& reward, Platform::Vector2 from, std::function<void()> onArrived);
  Platform::Vector2 BoardCentre() const;
  // The leaderboard strip after a scoring turn: the points fly to it, then it moves.
  void UpdateLeaderboard(std::function<void()> done);
  RoutineHostHandle Host();
  // `done` runs once no dialog covers the board and the strip stands still; `settled`: and nothing
  // of a turn plays any more (a tip waits for that).
  void WhenUncovered(std::function<void()> done, bool settled = false);
  bool Covered() const;
  // The rewards of a place shown under its plate (none: 0).
  int32_t ShownRewardsPlace() const { return shownRewardsPlace_; }
  // Tips on screen waiting for the player (the board is not busy for them).
  int32_t TipsWaiting() const;
  // The level start's dialog asked for by "get more tickets" is on its way or on screen.
  bool WaitsForALevelStart() const { return waitingForLevelStart_; }

 private:
  void BuildBoard();
  void OnButton(const std::string& action);
  void PlayThrow(int32_t first, int32_t second);
  void ShowStrip();
  std::vector<LeaderboardItemData> Rows() const;
  // The rules of the run, and the whole leaderboard (a tap on the strip), over the board. The rules
  // also answer a throw the tickets cannot pay, while the board's buttons are still held.
  void ShowRules(bool overHeldButtons = false);
  // A throw the tickets could not pay, after the first of the session: the rules (how tickets are
  // won), then back to the map to win them.
  void RefuseAThrowWithoutTickets();
  void ShowLeaderboard();
  void GetMoreTickets();
  // The rewards of a place, under its plate in the strip (a new tap replaces them; they go by
  // themselves).
  void ShowPlaceRewards(Platform::Vector2 at, int32_t place);
  // The run's time is over on the board: its place is paid and its ending shows over the board,
  // then the player goes back to the map.
  void EndTheRun();
  // The board's first-time tips of these lessons, at their parts of the board, on the board's
  // learning queue, each once the board has settled.
  void Teach(const std::vector<Knowledge>& lessons, float pause, std::function<bool(Knowledge)> isLearned,
             std::function<void(Knowledge)> learned, std::function<void()> shown, std::function<void()> ended);
  // A throw, its walk, its flights or the effects' steps still play.
  bool Playing() const;

  DicesScreenServices services_;
  std::shared_ptr<const DicesConfig> config_;
  std::unique_ptr<DicesFieldManager> field_;
  std::unique_ptr<DicesFieldAnimationManager> dicesFieldAnimationManager_;
  Platform::Handle<DicesScreenHUD> hud_;
  Platform::Handle<DicesBoardView> view_;
  Platform::Handle<DicesCellPointer> pointer_;
  Platform::Handle<BaseTournamentLeaderboard> strip_;
  Platform::Handle<TournamentLeagues3DContainer> trophy_;
  Platform::Handle<Platform::SceneObject> boardHolder_;
  std::shared_ptr<IBaseDialogMediator> intro_, rules_, leaderboard_;
  std::shared_ptr<DicesEndingPresenter> ending_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<std::pair<std::function<void()>, bool>> uncovered_;
  Platform::Handle<Platform::SceneObject> placeRewards_;
  float placeRewardsLeft_ = 0;
  int32_t shownRewardsPlace_ = 0;
  bool waitingForLevelStart_ = false;
  bool runEnded_ = false;
  DiceThrowAnimationConfig throws_ = DiceThrowAnimationConfig::Recorded();
  DiceThrowPlayer player_;
  Dices3DFieldCellsContainer cells_;
  float throwWait_ = 0, dropSound_ = -1, watcher_ = 1;
  int32_t shownCell_ = 1;
  bool locked_ = false;
  bool updatingStrip_ = false;
  int64_t lastSecond_ = -1;
  TournamentBoardFlights flights_;
};

}  // namespace Tillbrook::Game
