#pragma once
// The two sides' standing in a duel. A side's score is the number of the level's cards less the
// cards still on its field; the score manager follows both tables through the round's one action
// queue (the player's drops and their undo, the opponent's drops), tells the HUD who leads and
// switches the end timer's text with the lead, and posts the duel's status pop-ups: when a side's
// lead becomes exactly two cards, and every 15 seconds who leads by how many.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "ui/views/AnimationHost.h"

namespace Tillbrook::Game {

class ActionManager;
class BaseAction;
class CardStorage;
class GameSessionModel;
class IUndoManager;
class PvPScoreAnimator;
class PvpTimer;

// A status pop-up over the field ("PVP_POP_UP", an effect action): its text (localized), whether it
// is in the player's colours, which message it is, and where it shows.
struct PvpPopUpData {
  bool Ahead = false;
  Platform::Vector3 Position;
  std::string Text;
  int32_t CaseId = -1;
  // The layer it is drawn on; none: it is not drawn.
  Platform::Handle<Platform::SceneObject> Layer;
};

namespace PvpPopUpTypes {
inline constexpr const char* PVP_POP_UP = "PVP_POP_UP";
}

// Queues the pop-up on the round's queue (MINOR: it holds nothing back).
void QueuePvpPopUp(ActionManager* actionManager, PvpPopUpData data);

// The HUD's part of the scores: the two numbers, counted up, and the leader's glow.
class IPvpScoreViews {
 public:
  virtual ~IPvpScoreViews() = default;
  virtual void ShowScore(bool player, int32_t score) = 0;
  virtual void ShowLeader(bool playerAhead) = 0;
};

class PvpScoreManager {
 public:
  static constexpr float kStatusPopupSeconds = 15.0f;

  PvpScoreManager();
  ~PvpScoreManager();
  PvpScoreManager(const PvpScoreManager&) = delete;
  PvpScoreManager& operator=(const PvpScoreManager&) = delete;

  Platform::Event<> OnPlayerScoreChanged;
  Platform::Event<> OnOpponentScoreChanged;

  // The scene's parts: the views, the score animator, the end timer, where pop-ups show (and on which layer), and the
  // host of the status routine.
  IPvpScoreViews* views = nullptr;
  PvPScoreAnimator* _scoreAnimator = nullptr;
  std::shared_ptr<PvpTimer> _pvpTimer;
  Platform::Vector3 _popupAnchor;
  Platform::Handle<Platform::SceneObject> _popupLayer;
  RoutineHostHandle routines;

  // `gameSessionModel`: the opponent's copy (the same cards as the player's level).
  void Prepare(std::shared_ptr<CardStorage> playerCardStorage, std::shared_ptr<CardStorage> opponentCardStorage,
               std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<IUndoManager> undoManager,
               ActionManager* actionManager);
  // Starts the status pop-ups' routine (one every 15 s until stopped).
  void ShowStatusPopup();
  void StopStatusPopup();
  void Destroy();

  int32_t PlayerCurrentScore() const { return _playerLastScore; }
  int32_t OpponentCurrentScore() const { return _opponentLastScore; }
  int32_t TotalTargetScore() const;
  // The status pop-up now: d = player's score less the opponent's.
  static PvpPopUpData StatusPopup(int32_t d);

 private:
  void OnPlayerAction(const std::shared_ptr<BaseAction>& action);
  void OnOpponentAction(const std::shared_ptr<BaseAction>& action);
  void UpdatePlayerScore();
  void UpdateOpponentScore();
  void PopUp(PvpPopUpData data);
  Platform::Routine StatusRoutine();

  std::shared_ptr<CardStorage> _playerCardStorage;
  std::shared_ptr<CardStorage> _opponentCardStorage;
  std::shared_ptr<GameSessionModel> _gameSessionModel;
  std::shared_ptr<IUndoManager> _undoManager;
  ActionManager* actionManager_ = nullptr;
  int32_t _playerLastScore = 0;
  int32_t _opponentLastScore = 0;
  Platform::RoutineHandle _statusRoutine;
  Platform::HandlerId undoHandler_ = 0;
  bool listening_ = false;
};

}  // namespace Tillbrook::Game
