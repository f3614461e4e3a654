#pragma once
// What comes after a round: play the level again, go straight on to the next level, or go back to
// the map. The handler books the round's progress, hands the stars won on to the map and to the
// star-collecting features, sends the progress analytics, and then switches to the map scene or
// starts the next level from the round's screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Tillbrook::Game {

class ActionManager;
class GameSessionModel;
class UserProfileData;

// The map-side services the handler hands the round on to. The application wires them; one that
// is not wired is skipped with a warning in the log.
struct LeaveGameServices {
  // Adds the round to the map's level progress.
  std::function<void(const GameSessionModel&)> addProgress;
  // The star wheel, the endless-levels and master-league events (each when active).
  std::function<void(int32_t stars)> addStarsToRoulette;
  std::function<void(int32_t stars)> addEndlessPendingStars;
  std::function<void(int32_t stars)> addMasterLeaguePendingStars;
  // The regular level start of the next level (from "GameScreen"); false when it was refused.
  std::function<bool()> startNextLevel;
  // Whether the last round's level price is covered by the player's coins.
  std::function<bool(const GameSessionModel&)> isStartAffordable;
  // Switches the active scene (loading additively behind the loading cover).
  std::function<void(const std::string& sceneName)> switchScene;
  // The text stored under the preference key "UserId".
  std::function<std::string()> userId;
};

class LeaveGameScreenHandler {
 public:
  static constexpr const char* kMainScene = "RadevoLevelMap";

  LeaveGameScreenHandler(std::shared_ptr<GameSessionModel> lastGameSessionModel, ActionManager* actionManager,
                         std::shared_ptr<UserProfileData> profile, LeaveGameServices services);
  virtual ~LeaveGameScreenHandler() = default;

  bool IsStartAffordable() const;
  bool NeedShowBank() const { return !IsStartAffordable(); }

  virtual void PlayAgain();
  virtual void PlayNext();
  virtual void GoToMap();
  void GoToMapScene();
  virtual std::string GetMainScene() const { return kMainScene; }
  virtual void SaveCommonData();

  // The decision taken, once; a second decision on the same round is ignored (logged).
  bool HasLeft() const { return _left; }

 private:
  bool TakeDecision(const char* what);
  void HandStarsOn(int32_t stars);

  std::shared_ptr<GameSessionModel> _lastGameSessionModel;
  ActionManager* _actionManager;
  std::shared_ptr<UserProfileData> _profile;
  LeaveGameServices _services;
  bool _left = false;
};

class RadevoEndGameManager;

// The in-round menu's entries.
class GameScreenMenuManager {
 public:
  explicit GameScreenMenuManager(std::weak_ptr<RadevoEndGameManager> endGameManager,
                                 std::function<void()> showPolicyDialog = nullptr)
      : _endGameManager(std::move(endGameManager)), _showPolicyDialog(std::move(showPolicyDialog)) {}

  // Leaves through the end of the round, never directly through the leave handler.
  void Exit();
  void FB() {}
  void GDPR();

 private:
  std::weak_ptr<RadevoEndGameManager> _endGameManager;
  std::function<void()> _showPolicyDialog;
};

}  // namespace Tillbrook::Game
