#pragma once
// What comes after a round: play the level again, go straight on to the next level, or go back to
// the map. The round's progress was booked when its outcome was decided (RoundResultBook); the
// handler hands the stars won on to the star-collecting features, sends the progress analytics,
// and then switches to the map scene or starts the next level from the round's screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "round/start/RadevoStartGameManager.h"
#include "ui/components/MenuManager.h"

namespace Tillbrook::Game {

class ActionManager;
class GameSessionModel;
class GladesBalanceConfig;
class LiveOpsManager;
class RadevoLevelProgressManager;
class UserProfileData;

// The map-side services the handler hands the round on to. The application wires them; one that
// is not wired is skipped with a warning in the log.
struct LeaveGameServices {
  // The star wheel, the endless-levels and master-league events (each when active).
  std::function<void(int32_t stars)> addStarsToRoulette;
  std::function<void(int32_t stars)> addEndlessPendingStars;
  std::function<void(int32_t stars)> addMasterLeaguePendingStars;
  // Switches the active scene (loading additively behind the loading cover); the level start's
  // scene switch when empty.
  std::function<void(const std::string& sceneName)> switchScene;
  // The text stored under the preference key "UserId".
  std::function<std::string()> userId;
};

// A regular level starter, so that the play-next decision starts the next level with the regular
// start sequence.
class LeaveGameScreenHandler : public RadevoStartGameManager {
 public:
  static constexpr const char* kMainScene = "RadevoLevelMap";

  LeaveGameScreenHandler(std::shared_ptr<GameSessionModel> lastGameSessionModel, ActionManager* actionManager,
                         std::shared_ptr<UserProfileData> profile,
                         std::shared_ptr<RadevoLevelProgressManager> levelProgressManager,
                         std::shared_ptr<const GladesBalanceConfig> configs,
                         std::vector<std::shared_ptr<ISkippableLevelMechanics>> exceptions, LiveOpsManager* liveOpsManager,
                         LeaveGameServices services);
  ~LeaveGameScreenHandler() override = default;

  using GameStarter::IsStartAffordable;
  bool IsStartAffordable() const;
  bool NeedShowBank() const { return !IsStartAffordable(); }

  virtual void PlayAgain();
  virtual void PlayNext();
  virtual void GoToMap();
  void GoToMapScene();
  virtual std::string GetMainScene() const { return kMainScene; }
  virtual void SaveCommonData();
  std::string ClassName() const override { return "LeaveGameScreenHandler"; }

  // The decision taken, once; a second decision on the same round is ignored (logged).
  bool HasLeft() const { return left_; }

 private:
  bool TakeDecision(const char* what);
  void HandStarsOn(int32_t stars);

  std::shared_ptr<GameSessionModel> lastGameSessionModel_;
  std::shared_ptr<UserProfileData> profile_;
  LeaveGameServices services_;
  bool left_ = false;
};

class RadevoEndGameManager;

// The in-round menu's entries.
class GameScreenMenuManager : public BaseMenuManager {
 public:
  explicit GameScreenMenuManager(std::weak_ptr<RadevoEndGameManager> endGameManager,
                                 std::function<void()> showPolicyDialog = nullptr)
      : endGameManager_(std::move(endGameManager)), showPolicyDialog_(std::move(showPolicyDialog)) {}

  // Leaves through the end of the round, never directly through the leave handler.
  void Exit() override;
  // A round has no login entry: its menu shows exit, support, sound and the consent page.
  void FB() override {}
  void GDPR() override;

 private:
  std::weak_ptr<RadevoEndGameManager> endGameManager_;
  std::function<void()> showPolicyDialog_;
};

}  // namespace Tillbrook::Game
