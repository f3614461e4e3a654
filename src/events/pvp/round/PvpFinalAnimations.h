#pragma once
// The duel's end on screen. A won duel does not pay out its unused cards (they carry no coins in a
// duel): the HUD goes, the cards left in the deck are blown off the screen and the victory pop-up
// shows; a lost duel shows the defeat pop-up and then plays the round's lose finale (the mechanics'
// lose clips, the cards thrown away, the result dialog asked for).
//
// A finale whose pop-up cannot be made does not wait for it: the win completes and the lose goes on
// with the round's finale, so the duel always reaches its result and the touch lock it took is let
// go by the result's dialog.
#include <functional>
#include <memory>
#include <string>

#include "game/table/BaseCard.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/BaseAnimation.h"
#include "ui/views/IAnimationFactory.h"

namespace Tillbrook::Game {

// What the duel's finales do to the screen; each part may be missing.
struct PvpFinaleParts {
  std::function<void()> lockTouch;
  // Hides the round's HUD for the named owner, and the duel's own widgets (the end timer's alert).
  std::function<void(const std::string&)> hideUi;
  std::function<void()> hideDuelHud;
  std::function<void()> hideCardPlate;
  std::function<void()> blurBackground;
  // The layer the final pop-ups show on (world space, over the table); none: no pop-up.
  std::function<Platform::SceneObject*()> popUpLayer;
  // The cards still in the player's deck (blown away on a win).
  std::function<CardList()> deckCards;
  RoutineHostHandle routines;
  Platform::RandomGenerator* random = nullptr;  // the game's global one when none
};

// The big pop-up of a duel's end: a plate in the winner's colour with its header, grown in ("Show")
// and held; its routine ends when the show has played.
class PvpFinishGamePopup {
 public:
  static constexpr const char* kWin = "PvPFinishGamePopupWin";
  static constexpr const char* kLose = "PvPFinishGamePopupLoose";
  static constexpr float kShowSeconds = 0.35f;
  static constexpr float kHoldSeconds = 1.1f;
  // The pop-up under the layer, or none without a layer.
  static std::shared_ptr<Platform::SceneObject> Make(Platform::SceneObject* layer, bool victory, const std::string& text);
};

class PvpFinalWinAnimation : public BaseAnimation {
 public:
  static constexpr float kBlowSeconds = 1.5f;
  static constexpr float kBlowDistance = 15.0f;
  explicit PvpFinalWinAnimation(PvpFinaleParts parts) : parts_(std::move(parts)) {}
  ~PvpFinalWinAnimation() override;
  std::string_view ClassName() const override { return "PvpFinalWinAnimation"; }
  void OnInitialStart() override;
  Platform::SceneObject* popUp() const { return popUp_.get(); }

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Run();
  PvpFinaleParts parts_;
  std::shared_ptr<Platform::SceneObject> popUp_;
  Platform::RoutineHandle routine_;
  Platform::Tween show_;
};

// The defeat pop-up first; when it has shown, the round's lose finale (made by `makeBase`) plays and
// this finale completes with it.
class PvpFinalLoseAnimation : public BaseAnimation {
 public:
  PvpFinalLoseAnimation(PvpFinaleParts parts, std::function<AnimationPtr()> makeBase)
      : parts_(std::move(parts)), makeBase_(std::move(makeBase)) {}
  ~PvpFinalLoseAnimation() override;
  std::string_view ClassName() const override { return "PvpFinalLoseAnimation"; }
  void OnInitialStart() override;
  Platform::SceneObject* popUp() const { return popUp_.get(); }
  const AnimationPtr& base() const { return base_; }

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Run();
  void StartBase();
  PvpFinaleParts parts_;
  std::function<AnimationPtr()> makeBase_;
  AnimationPtr base_;
  std::shared_ptr<Platform::SceneObject> popUp_;
  Platform::RoutineHandle routine_;
  Platform::Tween show_;
};

// The duel's effects: its two finales and its market (the duel screen's own step); every other
// effect is the round's.
class PvpFXAnimationFactory : public IAnimationFactory {
 public:
  PvpFXAnimationFactory(std::shared_ptr<IAnimationFactory> base, PvpFinaleParts parts)
      : base_(std::move(base)), parts_(std::move(parts)) {}
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override;

 private:
  std::shared_ptr<IAnimationFactory> base_;
  PvpFinaleParts parts_;
};

}  // namespace Tillbrook::Game
