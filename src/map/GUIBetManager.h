#pragma once
// The bet's widgets: the level-start dialog's (lower and raise buttons, a row of dots lit up to the
// bet, the price at that bet) and the map's variant (one looping bet button, "X2"); the look of a
// dialog by bet (BetReskinner plays "STATE_2", "CHANGE_1_2"); and the bet button that explains why
// it is locked before the player may change the bet.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/BaseComponent.h"
#include "data/DataTypes.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/DialogButton.h"
#include "ui/views/BaseAnimation.h"
#include "ui/views/EventableAnimation.h"
#include "ui/views/IAnimationFactory.h"

namespace Platform {
class ClipPlayer;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class AccountantManager;
class BetManager;
class GladesBalanceConfig;
class LevelStartConfig;
class RadevoLevelProgressManager;
class SwitchableUiElementsControllerProgress;

// The price of a level at a bet, with the free rounds that cover part or all of it.
std::string LevelPriceText(int32_t price, int32_t bet, int32_t freeLevels);

// A raise or lower button of the bet: locked before the bet may change, it shows why when tapped.
class BetDialogButton : public DisableableDialogButton {
 public:
  Platform::Handle<Platform::SceneObject> infoPopup_;
  Platform::Handle<Platform::TextLabel> infoPopupText_;
  void ShowLockedByLevelPopup(int32_t level);
  bool InfoPopupShown() const;
  void Destroy();
  std::string ClassName() const override { return "BetDialogButton"; }
};

class GUIBetManager : public Corvanta::Core::Structure::BaseComponent {
 public:
  // What the widget asks of the game: the level's price, the free rounds held and the ledger whose
  // free-helper changes it follows.
  struct Sources {
    std::function<int32_t()> levelPrice;
    std::function<int32_t()> freeLevels;
    std::function<int32_t()> completeLevels;
    Platform::Handle<AccountantManager> ledger;
  };

  Platform::Handle<DialogButton> playButton;
  Platform::Handle<Platform::TextLabel> price;

  virtual void Destroy();
  virtual void InjectInto(BetManager* betManager, std::shared_ptr<const GladesBalanceConfig> config,
                          std::shared_ptr<RadevoLevelProgressManager> levelProgressManager);
  void SetSources(Sources sources) { sources_ = std::move(sources); }
  virtual void InitBetButtons() = 0;
  virtual void UpdatePrice();
  virtual void LockButtons() = 0;
  virtual void UnlockButtons() = 0;
  void OnFreeHelpersWereChanged(RewardTypes type, int32_t value, const std::string& from);
  std::string PriceText() const;
  std::string ClassName() const override { return "GUIBetManager"; }

 protected:
  BetManager* bet() const { return betManager_.get(); }
  Platform::Handle<BetManager> betManager_;
  std::shared_ptr<const GladesBalanceConfig> gladesBalanceConfig_;
  std::shared_ptr<RadevoLevelProgressManager> levelProgressManager_;
  Sources sources_;
  Platform::HandlerId freeHelpersHandler_ = 0;
};

class GUIBetManagerLevelStart : public GUIBetManager {
 public:
  Platform::Handle<BetDialogButton> increaseBet_;
  Platform::Handle<BetDialogButton> decreaseBet_;
  Platform::Handle<SwitchableUiElementsControllerProgress> betProgress_;

  void InjectConfig(std::shared_ptr<const LevelStartConfig> config) { config_ = std::move(config); }
  void InitBetButtons() override;
  void IncreaseBet();
  void DecreaseBet();
  void UpdateBetButtons();
  void UpdatePrice() override;
  void LockButtons() override;
  void UnlockButtons() override;
  void Destroy() override;
  bool IsBetChangeLockedByStage() const;
  int32_t availableFromLevel() const;
  Platform::SceneObject* IncreaseBetButtonTransform() const;
  std::string ClassName() const override { return "GUIBetManagerLevelStart"; }

 private:
  void Change(int32_t delta, BetDialogButton* tapped);
  std::shared_ptr<const LevelStartConfig> config_;
};

// The map's bet button: one tap raises the bet, 3 goes back to 1. Shown from the second glade on.
class GUIBetManagerMap : public GUIBetManager {
 public:
  static constexpr int32_t AVAILABLE_FROM_GLADE = 2;
  Platform::Handle<DialogButton> betButton;
  Platform::Handle<Platform::TextLabel> betButtonMultiplier_;
  std::function<int32_t()> currentGladeId;

  void InitBetButtons() override;
  void OnBetClicked();
  void UpdatePrice() override;
  void LockButtons() override;
  void UnlockButtons() override;
  std::string ClassName() const override { return "GUIBetManagerMap"; }
};

// Plays the dialog's look for the bet: "STATE_<bet>" when shown, "CHANGE_<old>_<new>" on a change.
class BetReskinner : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr const char* STATE_PREFIX = "STATE_";
  static constexpr const char* STATE_CHANGE_PREFIX = "CHANGE_";
  std::vector<Platform::Handle<Platform::ClipPlayer>> animations_;

  void Init(BetManager* betManager);
  void OnHide() {}
  void Destroy();
  int32_t lastState() const { return lastState_; }
  const std::string& lastClip() const { return lastClip_; }
  std::string ClassName() const override { return "BetReskinner"; }

 private:
  void OnBetChanged();
  void Play(const std::string& clip);
  int32_t lastState_ = 0;
  std::string lastClip_;
  Platform::Handle<BetManager> betManager_;
  Platform::HandlerId handler_ = 0;
};

// The pop-up that names the bet the map's bet button has just set: it fades in, stays a moment
// and fades out ("bet_popup" with the bet above 1, else the standard reward's text).
class BetHint : public EventableAnimation {
 public:
  static constexpr const char* kTemplate = "BetHint";
  static constexpr float kSeconds = 1.4f;
  Platform::Handle<Platform::TextLabel> text_;
  void Init(int32_t bet);
  // Plays "Appear"; the callback once its end is reached.
  void Play(std::function<void()> onCompleted);
  std::string ClassName() const override { return "BetHint"; }
  // A hint with placeholder looks under the parent.
  static BetHint* Create(Platform::SceneObject* parent);

 private:
  std::function<void()> onCompleted_;
  Platform::HandlerId label_ = 0;
};

class BetHintAnimation : public BaseAnimation {
 public:
  BetHintAnimation(int32_t bet, Platform::Handle<BetHint> hint);
  std::string_view ClassName() const override { return "BetHintAnimation"; }
  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  int32_t bet_;
  Platform::Handle<BetHint> hint_;
};

// The map's overlay steps: the bet's hint pop-ups ("BETS_HINT_POPUP", the boxed bet), over the
// given overlay, and the overlay effects registered by the features above the map (the XP gain's
// pop-up). Anything else plays as an empty animation.
class MapOverlayAnimationFactory : public IAnimationFactory {
 public:
  explicit MapOverlayAnimationFactory(Platform::Handle<Platform::SceneObject> overlay) : overlay_(std::move(overlay)) {}
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override {}

 private:
  Platform::Handle<Platform::SceneObject> overlay_;
};

}  // namespace Tillbrook::Game
