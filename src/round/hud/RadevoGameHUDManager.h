#pragma once
// The round's HUD: the layer of buttons, meters and counters above the table (the undo button with
// its price, the streak meter and the streak star, the end-round button, the menu, the coin counter,
// the coin safe, the star counter and the card plate under the decks). The HUD manager is a
// component of the HUD template ("RadevoUI"); the round's screen creates it through the maker the
// composition root hands it, binds it once the round's managers exist and destroys it with the
// round. It fronts the HUD's hiding for the dialogs, and it is where the round's dialogs are made.
#include <memory>
#include <string>

#include "core/BaseComponent.h"
#include "platform/engine/SceneObject.h"
#include "round/endround/RoundHudView.h"

namespace Tillbrook::Game {

class GameHudFactory;
class GameScreenTapLocker;
class GUICardsPlateManager;
class GUICoinsCounterManager;
class GUICurrencyStorageManager;
class ExtraCardsForAdMediator;
class GUIAddCardsButton;
class GUIAddCardsForAdButton;
class GUIAddCardsForAdManager;
class GUIEndGameButton;
class GUIWildCardButton;
class GUIStarStorageManager;
class GUIStreakMeterView;
class GUIStreakStarMeterManager;
class GUIHudNotice;
class GUIRoundInfoView;
class FlyingPointsViews;
class GUIUndoButton;
class MenuPanel;
class PoolableAnimationsFactory;
class RoundEndDialogs;

class GameHUDManager : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::SceneObject> menuButton;
  Platform::Handle<MenuPanel> menuPanel;
  Platform::Handle<GUIUndoButton> guiUndoManager;
  Platform::Handle<GUIAddCardsButton> guiAddCardsManager;
  Platform::Handle<GUIAddCardsForAdButton> guiAddCardsForAdManager;
  Platform::Handle<GUIWildCardButton> guiUseWildCardManager;
  Platform::Handle<GUIStreakMeterView> guiStreakMeterManager;
  Platform::Handle<GUICoinsCounterManager> guiCoinsCounterManager;
  Platform::Handle<GUIEndGameButton> guiEndGameManager;
  Platform::Handle<GUIStreakStarMeterManager> guiStreakStarMeterManager;
  Platform::Handle<GUICurrencyStorageManager> guiCurrencyStorageManager;
  Platform::Handle<GUIStarStorageManager> guiStarStorageManager;
  Platform::Handle<GUICardsPlateManager> guiCardsPlateManager;
  Platform::Handle<GameScreenTapLocker> tapLocker;
  Platform::Handle<Platform::SceneObject> Overlay;
  Platform::Handle<GUIRoundInfoView> roundInfo;  // the level and the cards left in the deck
  Platform::Handle<GUIHudNotice> notice;         // why a tap did nothing

  virtual void InjectInto(RadevoGameScreen& screen);
  // The placement of cards for an ad, before InjectInto; none: the round offers no cards for an ad.
  void SetExtraCardsAd(std::shared_ptr<ExtraCardsForAdMediator> placement) { extraCardsAd_ = std::move(placement); }
  const std::shared_ptr<GUIAddCardsForAdManager>& addCardsForAdRules() const { return addCardsForAdRules_; }
  void HideUI(const std::string& dialogName);
  void ForceHideUI(const std::string& dialogName);
  void HideUIByDefault();
  void ShowUI(const std::string& dialogName, bool show);
  void EnableHideUiManager(bool isEnable) { hideEnabled_ = isEnable; }
  // Leaving the round: the add-cards button adds no more cards.
  void DisableAddingCards();
  bool hideEnabled() const { return hideEnabled_; }
  bool uiShown() const { return shown_; }
  virtual void Destroy();
  std::string ClassName() const override { return "GameHUDManager"; }

 private:
  void SetShown(bool shown);
  std::shared_ptr<ExtraCardsForAdMediator> extraCardsAd_;
  std::shared_ptr<GUIAddCardsForAdManager> addCardsForAdRules_;
  bool hideEnabled_ = true;
  bool shown_ = true;
  bool menuButtonClickBound_ = false;
};

class RadevoGameHUDManager : public GameHUDManager {
 public:
  Platform::Handle<Platform::SceneObject> shadow;
  void InjectInto(RadevoGameScreen& screen) override;
  std::string ClassName() const override { return "RadevoGameHUDManager"; }
};

// The HUD as the round's screen holds it: the template's object and the round's dialogs.
class RoundHud : public IRoundHudView {
 public:
  static constexpr const char* kTemplate = "RadevoUI";
  static constexpr const char* kCardHolder = "CardHolder";

  // Creates the HUD's templates under the screen's object; none when the template cannot be made.
  static std::shared_ptr<RoundHud> Create(RadevoGameScreen& screen, GameHudFactory& factory);
  ~RoundHud() override;

  StreakViews Views() override;
  ICurrencySafe* CurrencySafe() override;
  IRoundEndDialogs* Dialogs() override;
  AnimationFactoryPtr StreakAnimationFactory(AnimationFactoryPtr rules) override;
  void InjectInto(RadevoGameScreen& screen) override;
  void ShowUI(const std::string& dialogName, bool show) override;
  void HideUI(const std::string& owner) override;
  void HideCardPlate() override;
  bool IsShown() const override;
  void LockInput(bool isLock) override;
  std::shared_ptr<PoolableAnimationsFactory> PoolableAnimations() override { return poolableAnimations_; }
  Platform::SceneObject* Overlay() override;
  Platform::SceneObject* WildCardButton() override;
  AnimationPtr EffectAnimation(const BaseAction::ActionPtr& action) override;
  void Destroy() override;
  void DisableAddingCards() override;
  void EnableHideUiManager(bool enable) override;
  IHudCoinCounter* CoinCounter() override;

  RadevoGameHUDManager* manager() const { return manager_.get(); }
  RoundEndDialogs* dialogs() const { return dialogs_.get(); }

 private:
  RoundHud() = default;
  Platform::Handle<Platform::SceneObject> root_;
  Platform::Handle<RadevoGameHUDManager> manager_;
  std::unique_ptr<RoundEndDialogs> dialogs_;
  std::shared_ptr<FlyingPointsViews> flyingStars_;  // the won stars' flying views, pooled
  std::shared_ptr<PoolableAnimationsFactory> poolableAnimations_;
  bool destroyed_ = false;
};

}  // namespace Tillbrook::Game
