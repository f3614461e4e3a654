#pragma once
// The map's tutorial: it teaches the map's own buttons, one knowledge at a time. A request queues
// the steps that show the tip (a wait for the HUD, then the tip's step) on the main action queue;
// the tip's close records the knowledge and sends "learning". PlayButtonHintPresenter asks for the
// play button's tip when the map comes up after the player's first round.
#include <functional>
#include <memory>
#include <string>

#include "data/Knowledge.h"
#include "platform/engine/Routine.h"
#include "services/AnalyticsEvent.h"
#include "tutorial/Tips.h"
#include "ui/framework/BasePresenterWithAutoshow.h"
#include "ui/views/IAnimationFactory.h"

namespace Tillbrook::Game {

class ActionManager;

class MainLearningManager : public ILearningManager {
 public:
  static constexpr int32_t AVAILABLE_FROM_GLADE = 1;
  static constexpr const char* SHOW_SPOT_LIGHT_TO_PLAY_BUTTON = "SHOW_SPOT_LIGHT_TO_PLAY_BUTTON";
  static constexpr const char* SHOW_SPOT_LIGHT_TO_BET_BUTTON = "SHOW_SPOT_LIGHT_TO_BET_BUTTON";
  static constexpr const char* SHOW_SPOT_LIGHT_TO_HARVEST_BUTTON = "SHOW_SPOT_LIGHT_TO_HARVEST_BUTTON";
  static constexpr const char* SHOW_SPOT_LIGHT_TO_GLADE_PROGRESS = "SHOW_SPOT_LIGHT_TO_GLADE_PROGRESS";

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
  // The queue its lessons are queued on.
  ActionManager* actions() const { return services_.actions; }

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
    // The screen's wait until it is ready for a tip (a learning wait step); none: no wait.
    std::function<AnimationPtr()> waitForUI;
  };
  // `eventScreen`: the event screens' factory, which knows only the level start's and the new
  // booster's tips and the waits.
  explicit LearningMapAnimationFactory(Places places, bool eventScreen = false)
      : places_(std::move(places)), eventScreen_(eventScreen) {}
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override {}

 private:
  Places places_;
  bool eventScreen_;
};

// What a spotlight of the map draws on and holds while it shows.
struct MapSpotlightPlaces {
  std::shared_ptr<TutorialFactory> tips;
  // The HUD's overlay: the tip's container.
  Platform::Handle<Platform::SceneObject> overlay;
  Platform::Event<Platform::SceneObject*, Platform::Vector3>* touches = nullptr;
  RoutineHostHandle host;
  // Frees (true) or freezes (false) the player's drag of the map.
  std::function<void(bool)> mapMoves;
};

// The spotlight on the current glade's progress plate: the map stands still under it; touches are
// taken only from a second after the tip has appeared, and the first one ends the lesson (the
// glade-progress knowledge is recorded) without waiting for the tip's disappear clip.
class ShowSpotLightToGladeProgress : public BaseAnimation {
 public:
  static constexpr float DELAY_BEFORE_TOUCH = 1.0f;
  ShowSpotLightToGladeProgress(Platform::Handle<Platform::SceneObject> target, MapSpotlightPlaces places,
                               std::weak_ptr<MainLearningManager> learningManager);
  ~ShowSpotLightToGladeProgress() override;
  std::string_view ClassName() const override { return "ShowSpotLightToGladeProgress"; }
  void OnInitialStart() override;
  bool TakesTouches() const { return listening_; }

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine WaitThenListen();
  void Touched();
  Platform::Handle<Platform::SceneObject> target_;
  MapSpotlightPlaces places_;
  std::weak_ptr<MainLearningManager> learningManager_;
  Platform::Handle<TipWithHint> tip_;
  Platform::RoutineHandle wait_;
  Platform::Subscription touch_;
  Platform::HandlerId label_ = 0, shade_ = 0;
  bool listening_ = false;
};

// The spotlight on the harvest button: the map stands still, the button shows itself ready for the
// lesson once the spotlight opens, and the player's tap on it (which gathers the harvest) hides the
// tip; the step completes when the tip has gone. It records nothing itself.
class ShowSpotLightToHarvestButtonAnimation : public BaseAnimation {
 public:
  ShowSpotLightToHarvestButtonAnimation(Platform::Handle<Platform::Button> harvestButton, std::function<void()> showOnLearning,
                                        MapSpotlightPlaces places);
  ~ShowSpotLightToHarvestButtonAnimation() override;
  std::string_view ClassName() const override { return "ShowSpotLightToHarvestButtonAnimation"; }
  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  void Clicked();
  Platform::Handle<Platform::Button> button_;
  std::function<void()> showOnLearning_;
  MapSpotlightPlaces places_;
  Platform::Handle<TipWithHint> tip_;
  Platform::HandlerId label_ = 0, click_ = 0;
  bool hiding_ = false;
};

// Asks for the harvest button's lesson on a visit after a later round than the first (the first
// map teaches the play button), once the play button was learned before the visit, while the harvest button is on the HUD and the
// harvest is not learned yet; the lesson is learned when its spotlight has gone, and the presenter completes then.
class HarvestButtonHintPresenter : public BasePresenterWithAutoshow {
 public:
  HarvestButtonHintPresenter(std::shared_ptr<MainLearningManager> learningManager, std::function<int32_t()> playedLevelsAmount,
                             std::function<bool()> harvestButtonShown);
  ~HarvestButtonHintPresenter() override;
  bool NeedToAutoshow() override;
  void RequestToShow(std::function<void()>) override {}
  void Show() override;
  void Destroy() override;
  // The lesson's spotlight waits for the harvest button's tap, however long the player takes.
  bool ShowsBesideDialogs() const override;
  std::string ClassName() const override { return "Tillbrook.Game.HarvestButtonHintPresenter"; }

 private:
  std::shared_ptr<MainLearningManager> learningManager_;
  std::function<int32_t()> playedLevelsAmount_;
  std::function<bool()> harvestButtonShown_;
  // Whether the play button was learned before this visit.
  bool playButtonLearned_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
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
  // The tip waits for its button's tap, however long the player takes.
  bool ShowsBesideDialogs() const override;
  std::string ClassName() const override { return "Tillbrook.Game.PlayButtonHintPresenter"; }

 private:
  std::shared_ptr<MainLearningManager> learningManager_;
  std::function<int32_t()> playedLevelsAmount_;
  std::function<bool()> isBetButtonOnMap_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game
