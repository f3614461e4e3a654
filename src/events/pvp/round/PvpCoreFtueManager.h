#pragma once
// The first duel a player plays teaches the duel. The opponent stays hidden and still (a picture
// stands in for its table) while the player learns the score; when the player's score reaches the
// configured free-play score the opponent's table slides in, the screen stays locked on it, and the
// opponent plays fast until it has caught up with the player; then the countdown plays and the
// opponent plays on as a regular one. The tips are the round's tutorial tips, queued as learning
// actions on the round's one action queue, so that they play one after another on the learning
// queue; while the lesson runs the round's own tips wait (its learning manager is paused).
//
// The lesson runs while the duel event's tutorial flag is set (the player has not started the
// tutorial duel before the map last opened); outside it the duel opens as every duel does.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "data/Knowledge.h"
#include "events/pvp/PvpCompetitionConfig.h"
#include "events/pvp/round/OpponentAnimations.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/views/AnimationHost.h"

namespace Tillbrook::Game {

class ActionManager;
class CardStorage;
class FakeOpponentManager;
class GameSessionModel;
class OpponentFieldManager;
class PvpScoreManager;
class UnlockedCardManager;

namespace PvpLearningActionTypes {
// The opponent's table comes into view and its cards fly into place and open (PvpOpponentScreenData).
inline constexpr const char* SHOW_PVP_OPPONENT_SCREEN = "SHOW_PVP_OPPONENT_SCREEN";
// A tip that keeps the screen locked until its owner releases it (ScreenLockingTip).
inline constexpr const char* SHOW_AMD_LOCK_SCREEN_UNTIL_CALLBACK_HINT = "SHOW_AMD_LOCK_SCREEN_UNTIL_CALLBACK_HINT";
// A pause of game time with a callback at its end, on the learning queue (TimeIntervalCallbackAnimation::Data).
inline constexpr const char* TIME_INTERVAL_CALLBACK = "TIME_INTERVAL_CALLBACK";
}  // namespace PvpLearningActionTypes

// What the opponent's table needs to come into view: its field and open cards, and the objects that
// swap (the table shows, the tutorial's stand-in picture goes).
struct PvpOpponentScreenData {
  ShowOpponentField::Data field;
  Platform::Handle<Platform::SceneObject> table;
  Platform::Handle<Platform::SceneObject> tutorialAvatar;
  RoutineHostHandle routines;
};

// Put on a screen-locking tip by its step: the tip's owner finds it under the tips' overlay by the
// template's name and releases it.
class ScreenLockingTip : public Platform::Component {
 public:
  std::string ClassName() const override { return "ScreenLockingTip"; }
  std::string templateName;
  std::function<void()> release;
  void Release() {
    if (auto call = std::exchange(release, nullptr)) call();
  }
};

// The screen-locking tip under the overlay whose object's or template's name contains `name`; none.
ScreenLockingTip* FindScreenLockingTip(Platform::SceneObject* overlay, const std::string& name);

class PvpCoreFtueManager {
 public:
  static constexpr float kStepSeconds = 0.5f;
  static constexpr float kFastOpponentStartSeconds = 1.5f;

  // Waiting for the opening -> waiting for the player's score -> opponent introduced and racing ->
  // opponent caught up -> normal play. Off: not the tutorial duel.
  enum class Stage { Off, WaitingForOpening, WaitingForPlayerScore, OpponentRacing, OpponentCaughtUp, NormalPlay };

  // The duel's parts the lesson drives.
  struct Parts {
    std::shared_ptr<PvpScoreManager> scoreManager;
    std::shared_ptr<GameSessionModel> opponentGameSessionModel;
    std::shared_ptr<CardStorage> opponentCardStorage;
    std::shared_ptr<UnlockedCardManager> unlockedCardManager;
    std::shared_ptr<FakeOpponentManager> opponentManager;
    // The layer that holds the tips (the HUD's overlay).
    Platform::Handle<Platform::SceneObject> overlay;
    std::shared_ptr<OpponentFieldManager> opponentFieldManager;
    // The opponent's table on screen, and the picture that stands in for it during the lesson.
    Platform::Handle<Platform::SceneObject> opponentTable;
    Platform::Handle<Platform::SceneObject> ftueOpponentAvatar;
    // Where the tips point: the player's score, both scores and the opponent's table (its panel;
    // none: the table's object).
    Platform::Handle<Platform::SceneObject> playerScore;
    Platform::Handle<Platform::SceneObject> bothScores;
    Platform::Handle<Platform::SceneObject> opponentPanel;
    // The round's learning manager: true pauses its own tips, false lets them go on.
    std::function<void(bool paused)> pauseLearning;
    // Starts the opponent on its table (the mode manager's ActivateBot).
    std::function<void()> activateBotCallback;
  };
  struct Services {
    ActionManager* actions = nullptr;
    // The round's routines (the delayed start of the fast opponent waits on them).
    RoutineHostHandle routines;
    std::shared_ptr<const PvpCompetitionConfig> config;
    // Whether this is the tutorial duel (the duel event's tutorial flag); none: it is not.
    std::function<bool()> isTutorial;
    // The regular tutorial opponent's record (the duel event's LastActiveOpponentData).
    std::function<std::optional<FakeOpponentData>()> regularOpponent;
    // Records a taught knowledge and reports it.
    std::function<void(Knowledge)> learn;
  };

  PvpCoreFtueManager(Parts parts, Services services);
  ~PvpCoreFtueManager();
  PvpCoreFtueManager(const PvpCoreFtueManager&) = delete;
  PvpCoreFtueManager& operator=(const PvpCoreFtueManager&) = delete;

  // A completed card animation of the player's round: false outside the lesson (the duel opens as
  // every duel does); during it true for every type, and "PREPARING_IS_COMPLETED" starts it.
  bool TryShowTutorial(const std::string& actionType);
  // The completion of every tip: records and reports the knowledge (NONE: nothing).
  void TrackTutorialProgress(Knowledge knowledge);
  void Destroy();

  bool IsTutorial() const { return tutorial_; }
  Stage stage() const { return stage_; }

 private:
  void OnPlayerScoreChanged();
  void OnOpponentScoreChanged();
  void StartFastOpponent();
  void AfterCatchUp();
  void StartRegularOpponent();
  void QueueTip(const char* type, Knowledge knowledge, const std::string& templ, Platform::Handle<Platform::SceneObject> target);
  void QueueWait(float seconds, std::function<void()> then);
  std::function<void()> Later(void (PvpCoreFtueManager::*step)());
  const PvpCompetitionConfig& Config() const;

  Parts parts_;
  Services services_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Platform::RoutineHandle _ftueBotActivationRoutine;
  Platform::HandlerId playerScoreHandler_ = 0, opponentScoreHandler_ = 0;
  Stage stage_ = Stage::Off;
  bool tutorial_ = false;
  bool destroyed_ = false;
};

}  // namespace Tillbrook::Game
