#pragma once
// The map's tutorial: it teaches the map's own buttons, one knowledge at a time. A request queues
// the steps that show the tip (a wait for the HUD, then the tip's step) on the main action queue;
// the tip's close records the knowledge and sends "learning". PlayButtonHintPresenter asks for the
// play button's tip when the map comes up after the player's first round.
#include <functional>
#include <memory>
#include <string>

#include "data/Knowledge.h"
#include "game/animation/IAnimationFactory.h"
#include "services/AnalyticsEvent.h"
#include "tutorial/Tips.h"
#include "ui/framework/BasePresenterWithAutoshow.h"

namespace Tillbrook::Game {

class ActionManager;

class MainLearningManager : public ILearningManager {
 public:
  static constexpr int32_t AVAILABLE_FROM_GLADE = 1;
  static constexpr const char* SHOW_SPOT_LIGHT_TO_PLAY_BUTTON = "SHOW_SPOT_LIGHT_TO_PLAY_BUTTON";
  static constexpr const char* SHOW_SPOT_LIGHT_TO_BET_BUTTON = "SHOW_SPOT_LIGHT_TO_BET_BUTTON";

  struct Services {
    std::function<bool(Knowledge)> hasKnowledge;
    std::function<void(Knowledge)> recordKnowledge;
    std::function<int32_t()> currentGladeId;
    std::function<int32_t()> completeLevelsAmount;
    // The player came over from the old map, and how many levels he has completed since.
    std::function<bool()> movedToRadevo;
    std::function<int32_t()> movedToRadevoCompleteLevelsAmount;
    std::function<void(const Corvanta::Analytics::HACustomEvent&)> send;
    ActionManager* actions = nullptr;
  };
  explicit MainLearningManager(Services services);

  void Show(Knowledge knowledge);
  // The callback replaces any earlier one, even when the request is then ignored (busy).
  void Show(Knowledge knowledge, std::function<void()> callback);
  // The tip's close: the callback once, the knowledge recorded, "learning" sent.
  void Complete(Knowledge knowledge);
  void Complete();
  Knowledge GetKnowledgeInProcess() const { return knowledgeInProcess_; }
  void DetectTouchScreen() override {}
  void Destroy();

  bool HasKnowledge(Knowledge k) const { return Has(k); }
  bool NeedToShowLearningOfPlayButton() const;
  bool NeedToShowLearningOfBetButton() const;
  bool NeedToShowLearningOfGladeProgress() const;

 private:
  bool Has(Knowledge k) const { return services_.hasKnowledge && services_.hasKnowledge(k); }
  void Record(Knowledge k);
  Services services_;
  Knowledge knowledgeInProcess_ = Knowledge::NONE;
  std::function<void()> completeCallback_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Turns the learning actions that features queue on the map (or on an event's screen) into tips:
// each tip is made from the template its hint data names, over the screen's tips container, at
// the hint's anchor. Anything it does not know plays an empty animation, so no queue stalls.
class LearningMapAnimationFactory : public IAnimationFactory {
 public:
  struct Places {
    std::shared_ptr<TutorialFactory> tips;
    Platform::Handle<Platform::SceneObject> overlay;
    Platform::Event<Platform::SceneObject*, Platform::Vector3>* touches = nullptr;
    RoutineHostHandle host;
  };
  // `eventScreen`: the event screens' factory, which knows only the level start's and the new
  // booster's tips and the waits.
  explicit LearningMapAnimationFactory(Places places, bool eventScreen = false) : places_(std::move(places)), eventScreen_(eventScreen) {}
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override {}

 private:
  Places places_;
  bool eventScreen_;
};

class PlayButtonHintPresenter : public BasePresenterWithAutoshow {
 public:
  PlayButtonHintPresenter(std::shared_ptr<MainLearningManager> learningManager, std::function<int32_t()> playedLevelsAmount,
                          std::function<bool()> isBetButtonOnMap);
  ~PlayButtonHintPresenter() override;
  bool NeedToAutoshow() override;
  void RequestToShow(std::function<void()>) override {}
  // Asks for the play button's tip, else the bet button's; when neither is due the presenter
  // completes at once, so the map's later presenters are not held back.
  void Show() override;
  void Destroy() override;
  std::string ClassName() const override { return "Tillbrook.Game.PlayButtonHintPresenter"; }

 private:
  std::shared_ptr<MainLearningManager> learningManager_;
  std::function<int32_t()> playedLevelsAmount_;
  std::function<bool()> isBetButtonOnMap_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game
