#pragma once
// The loading cover of scene switches: full-screen backstage panels (bushes, curtains, curtains with
// the level bet, the narrative intro, the duel start and result) and hint panels that explain a rule.
// For every switch it picks one backstage and at most one hint from the scene left and the scene
// entered; the round's hints show in a fixed order the first times and at random afterwards, with
// the position kept in the preferences. Each panel plays its own "Appear" and "Disappear" clips.
//
// A hint panel the cover does not have is left out (with a warning): the cover still comes up and
// the switch goes on.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class Canvas;
class ClipPlayer;
}  // namespace Platform

namespace Tillbrook::Game {

// One panel of a cover.
class LoadingScreenCoverComponent : public Corvanta::Core::Structure::BaseComponent {
 public:
  // The width-or-height match the screen module's canvas takes while this panel is the backstage.
  float CanvasScalerMatch = 0;
  std::function<void()> callback_;  // for derived panels
  // A panel that shows a text (a hint): its key and English text, written into its label each time
  // it shows, in the language chosen then.
  std::string textKey;
  std::string textFallback;

  void SetAnimation(Platform::ClipPlayer* player);
  Platform::ClipPlayer* animation() const;

  // Plays "Appear" (or "Disappear") and calls back once the clip has stopped; at least one frame
  // passes.
  virtual Platform::Routine Show(std::function<void()> callback);
  virtual Platform::Routine Hide(std::function<void()> callback);
  // Activates the clip player's object and plays the clip.
  void Play(const std::string& clipName);

  std::string ClassName() const override { return "LoadingScreenCoverComponent"; }

 private:
  Platform::Routine PlayAndWait(std::string clip, std::function<void()> callback);
  Platform::Handle<Platform::ClipPlayer> animation_;
  bool hasAnimation_ = false;
};

class LoadingScreenCover : public Corvanta::Core::Structure::BaseComponent {
 public:
  enum class HINT_BACKSTAGE_TYPE {
    NONE = 0,
    BUSHES = 1,
    CURTAINS = 2,
    CURTAINS_X1 = 3,
    CURTAINS_X2 = 4,
    CURTAINS_X3 = 5,
    NARRATIVE = 6,
    PVP_RESULT = 7,
    PVP_START = 8
  };
  enum class GAME_HINT { NONE = 0, STARS = 1, STREAK_4 = 2, STREAK_5 = 3, STREAK_6 = 4, BET = 5, WC = 6 };

  static constexpr const char* SCREEN_COVER_GAME_HINT_INDEX = "SCREEN_COVER_GAME_HINT_INDEX";

  // What the cover shows of the player, handed in by whoever makes the cover. Empty: the level bet
  // reads 1 (the starting bet) and the played levels 0.
  struct PlayerFacts {
    std::function<int32_t()> bet;
    std::function<int32_t()> playedLevels;
  };
  void SetPlayerFacts(PlayerFacts facts) { facts_ = std::move(facts); }

  LoadingScreenCover();
  ~LoadingScreenCover() override;

  // The template's panels.
  std::map<HINT_BACKSTAGE_TYPE, Platform::Handle<LoadingScreenCoverComponent>> backs_;
  std::map<GAME_HINT, Platform::Handle<LoadingScreenCoverComponent>> hints_;

  // Brings the chosen panels up, then calls back. sceneFrom is the scene left (none at the first
  // switch: no panel then), sceneTo the target, canvasScaler the screen module's canvas.
  Platform::Routine Show(std::optional<std::string> sceneFrom, std::string sceneTo, Platform::Canvas* canvasScaler,
                         std::function<void()> callback);
  // Takes the panels down, calls back (may be none) and forgets them.
  Platform::Routine Hide(std::function<void()> callback);

  // The minimum showing time, read by the screen module as milliseconds.
  static float GetMinTimeForCover(const std::optional<std::string>& sceneFrom, const std::string& sceneTo);
  static HINT_BACKSTAGE_TYPE GetBackstageByScene(const std::optional<std::string>& sceneFrom, const std::string& sceneTo,
                                                 const PlayerFacts& facts = {});
  static GAME_HINT GetRandomHint(const std::optional<std::string>& sceneFrom, const std::string& sceneTo);
  void DisableCurrentComponents();

  bool showing() const { return showing_; }
  LoadingScreenCoverComponent* currentBackstage() const { return currentBackstage_.get(); }
  LoadingScreenCoverComponent* currentHint() const { return currentHintComponent_.get(); }

  std::string ClassName() const override { return "LoadingScreenCover"; }

 private:
  Platform::Handle<LoadingScreenCoverComponent> currentBackstage_;
  Platform::Handle<LoadingScreenCoverComponent> currentHintComponent_;
  bool showing_ = false;
  PlayerFacts facts_;
  // The panels' routines run on a host of their own, so they go on while the screen module is busy.
  std::unique_ptr<Platform::RoutineHost> panelHost_;
};

const char* HintName(LoadingScreenCover::GAME_HINT hint);
const char* BackstageName(LoadingScreenCover::HINT_BACKSTAGE_TYPE type);

}  // namespace Tillbrook::Game
