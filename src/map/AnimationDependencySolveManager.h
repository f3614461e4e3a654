#pragma once
// The map's one pass on entry: decides in what order the map shows what the player earned since the
// last visit (the round's stars flying into the glade, the glade completed with its dialog and the
// next glade unlocked, the glade's stories, the harvest, the wheel, the switch to the next map, the
// piggy bank and the events) and queues it on the main action queue; it plays nothing itself.
// The queue plays effects strictly in order and a MAJOR step holds back every later one until it
// completes, so the order of queuing is the dependency: a step that must wait for another is queued
// after it as MAJOR. Every branch ends with the HUD's unlock step, so the HUD is never left locked.
//
// The pass is run by a start-of-screen presenter that completes as soon as the pass has queued.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/MapScreenFeature.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/IStartViewPresenter.h"

namespace Tillbrook::Game {

class ActionManager;
class GameSessionModel;
class Glade;
class RadevoLevelMap;
class RadevoLevelMapActionManager;
class RadevoLevelMapHUD;
class UserGladeData;
class UserProfileData;

class IAnimationDependencySolver {
 public:
  virtual ~IAnimationDependencySolver() = default;
  virtual void ShowAnimations() = 0;
  virtual void TryToHarvest() = 0;
};

class AnimationDependencySolveManager : public IAnimationDependencySolver {
 public:
  static constexpr const char* kDebugFrom = "AnimationDependencySolveManager";

  struct Services {
    std::function<std::shared_ptr<UserProfileData>()> profile;
    // The last round's record (none before the first round of the run).
    std::function<std::shared_ptr<GameSessionModel>()> session;
    ActionManager* actions = nullptr;
    Platform::Handle<RadevoLevelMap> map;
    Platform::Handle<RadevoLevelMapHUD> hud;
    RadevoLevelMapActionManager* mapActions = nullptr;
    IMapHarvest* harvest = nullptr;
    // Whether this visit's set-up completed a glade (asked when there is no harvest).
    std::function<bool()> gladeCompletedNow;
    // The features of the visit, told the pass's points in order.
    std::function<void(MapEntryPoint, const MapEntryPass&)> notify;
    // A dialog that keeps the screen locked (the HUD then stays hidden until it is dealt with).
    std::function<bool()> screenLocked;
    // The app rater: told a glade was completed, and asked to show itself by the chain of wins.
    std::function<void()> gladeWasCompleted;
    std::function<void(int32_t chain)> showByVictoryChain;
    // The progress saved to the cloud (not on the run's first pass).
    std::function<void()> saveProgressOnCloud;
  };

  explicit AnimationDependencySolveManager(Services services);

  void ShowAnimations() override;
  void TryToHarvest() override;
  void Destroy();

  // Shared by every pass of the application run.
  static bool FirstLaunchInSession() { return firstLaunchInSession_; }
  static int32_t ChainOfVictories() { return chainOfVictories_; }
  static void ResetRunState();

 private:
  void GladeAnimations(const MapEntryPass& pass);
  void ShowGladeComplete(Glade* glade);
  void ShowPreviousGladeCompleted(Glade* previous);
  bool TryShowGladeCompleteDialog(const std::shared_ptr<UserGladeData>& record);
  void Narrative(Glade* glade, bool end, MapEntryPass pass);
  void AppRaterStep(bool victory);
  void LiveOps(bool afterRound, const MapEntryPass& pass);
  void UnlockHud();
  void Queue(const char* type, std::any data, bool major = true);
  void Notify(MapEntryPoint point, const MapEntryPass& pass);

  bool WasGladeCompleted() const;
  bool MapComplete() const;
  Glade* CurrentGlade() const;
  Glade* PreviousGlade() const;
  Glade* GladeWithProgress() const;

  Services services_;
  std::shared_ptr<UserProfileData> profile_;
  std::shared_ptr<GameSessionModel> session_;

  static bool firstLaunchInSession_;
  static int32_t chainOfVictories_;
  // The round whose results a pass has shown: a later visit does not show them again.
  static std::weak_ptr<GameSessionModel> shownSession_;
};

class AnimationSolvePresenter : public IStartViewPresenter {
 public:
  explicit AnimationSolvePresenter(std::shared_ptr<IAnimationDependencySolver> solver) : solver_(std::move(solver)) {}
  void RequestToShow(std::function<void()> callback) override { requestToShow_ = std::move(callback); }
  void WaitComplete(std::function<void(IStartViewPresenter*)> callback) override { complete_ = std::move(callback); }
  void RemoveEventListeners() override;
  void Show() override;
  void Complete() override;
  bool NeedsToShowView() override { return needToShow_; }
  bool WasShown() const override { return wasShown_; }
  void Destroy() override { RemoveEventListeners(); }
  std::string ClassName() const override { return "Tillbrook.Game.AnimationSolvePresenter"; }

 private:
  std::shared_ptr<IAnimationDependencySolver> solver_;
  std::function<void()> requestToShow_;
  std::function<void(IStartViewPresenter*)> complete_;
  bool needToShow_ = true;
  bool wasShown_ = false;
};

}  // namespace Tillbrook::Game
