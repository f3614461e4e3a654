#pragma once
// The level-start dialog between the map and a round: the level's number and kind, the free rounds
// held, the three pre-level boosters with their states (a tap selects, deselects or offers to buy
// one), the bet with its raise and lower buttons and the price, the free round for an ad when one
// is available, and Play. The purchase popup slides over the main part; a booster the player has
// not yet started a round with is introduced by a hint until they do.
//
// LevelStartDialogMediator is the dialog's one controller for the whole run (made by the level start
// manager); every showing gets a fresh data record. Its actions are the names of LevelStartActionType
// values, of booster types (a booster button) and "CLOSE"; any action within 250 ms of the last
// accepted one is dropped (a double tap on Play starts one round).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "data/BoosterTypes.h"
#include "game/boosters/GameBoostersManager.h"
#include "map/MechanicsPreview.h"
#include "platform/engine/SceneObject.h"
#include "resources/BaseConfigAsset.h"
#include "resources/BaseFactory.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/IBaseDialogData.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class BetManager;
class BetReskinner;
class DialogButton;
class GameSessionModel;
class GladesBalanceConfig;
class GUIBetManagerLevelStart;
class LevelStartManager;
class PlayForAdMediator;
class RadevoLevelProgressManager;

enum class LevelStartActionType : int32_t {
  IncreaseBet = 0,
  DecreaseBet = 1,
  WatchAd = 2,
  ShowMarket = 3,
  ShowBoostersInfo = 4,
  CloseBoostersInfo = 5,
  StartGame = 6,
  BuyBooster = 7,
  ClosePurchasePopup = 8,
};
// The name of the Play action, which scripts that play the game look for.
inline constexpr const char* kStartGameAction = "StartGame";
const char* EnumName(LevelStartActionType type);
std::optional<LevelStartActionType> ParseLevelStartActionType(const std::string& text);
const char* EnumName(BoosterType type);
std::optional<BoosterType> ParseBoosterType(const std::string& text);

// A dialog button reporting the name of its action type.
class LevelStarButtonAction : public EnumableCustomButtonAction<LevelStartActionType> {
 public:
  LevelStarButtonAction() = default;
  explicit LevelStarButtonAction(LevelStartActionType t) { type = t; }
  std::string ClassName() const override { return "LevelStarButtonAction"; }
};

// The dialog's numbers from the configuration bundle (asset type "LevelStartConfig").
class LevelStartConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(LevelStartConfig)
 public:
  std::string AssetType() const override { return "LevelStartConfig"; }
  std::string betHintTemplateName = "DoderiLevelStartBetHint";
  std::string boosterHintTemplateName = "DoderiNewBoosterHint";
  int32_t UnlockBetFromLevel = 0;  // completed levels before the bet may change

  template <class V>
  void Fields(V& v) {
    TB_F(betHintTemplateName);
    TB_F(boosterHintTemplateName);
    TB_F(UnlockBetFromLevel);
  }
};

// What the dialog's preview of mechanics is handed (asset type "LevelStartConfig" too).
class LevelStartViewConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(LevelStartViewConfig)
 public:
  std::string AssetType() const override { return "LevelStartConfig"; }
  bool showMechanicsPreview = true;

  template <class V>
  void Fields(V& v) {
    TB_F(showMechanicsPreview);
  }
};

// Keeps the latest LevelStartConfig and LevelStartViewConfig the bundles deliver.
class LevelStartConfigFactory
    : public Corvanta::Core::ResourceManagement::TypedFactory<Corvanta::Core::ResourceManagement::BaseConfigAsset> {
 public:
  LevelStartConfigFactory();
  std::string AssetType() const override { return "LevelStartConfig"; }
  void AddAsset(
      const std::string& key,
      const Corvanta::Core::ResourceManagement::AssetLink<Corvanta::Core::ResourceManagement::BaseConfigAsset>& link) override;
  // Never nothing: defaults until a bundle brings one.
  std::shared_ptr<const LevelStartConfig> GetLevelStartConfig() const { return levelStartConfig_; }
  std::shared_ptr<const LevelStartViewConfig> GetLevelStartViewConfig() const { return levelStartViewConfig_; }

 private:
  std::shared_ptr<const LevelStartConfig> levelStartConfig_ = std::make_shared<LevelStartConfig>();
  std::shared_ptr<const LevelStartViewConfig> levelStartViewConfig_ = std::make_shared<LevelStartViewConfig>();
};

// A running event's badge in the dialog's row of badges: its name (what a tap on it reports), what
// it counts (shown when above 0), its place in the row (lower first) and the dialog a tap opens.
struct LevelStartEventBadge {
  std::string name;
  int32_t value = 0;
  // Its count is shown at 0 too (a badge that counts from none).
  bool showsZero = false;
  int32_t priority = 0;
  std::function<std::shared_ptr<IBaseDialogMediator>()> infoDialog;
};

// The record of one showing, built anew by the level start manager.
struct LevelStartDialogData {
  bool IsFirstShow = false;
  std::shared_ptr<const GladesBalanceConfig> config;
  std::shared_ptr<RadevoLevelProgressManager> radevoLevelProgressManager;
  Platform::Handle<BetManager> betManager;
  std::shared_ptr<GameSessionModel> gameSessionModel;
  std::shared_ptr<PlayForAdMediator> playForAdMediator;
  std::shared_ptr<const LevelStartConfig> levelStartConfig;
  std::shared_ptr<const ::Tillbrook::Game::LevelStartViewConfig> LevelStartViewConfig;
  std::string dialogOpenedFrom;
  bool autoOpen = false;
  std::vector<GameBoostersManager::GameBoosterViewData> gameBoosterViewDatas;
  BoosterType boosterHint = BoosterType::None;
  // What the bet widget shows: the level's price, the free rounds held, the completed levels.
  std::function<int32_t()> levelPrice;
  std::function<int32_t()> freeLevels;
  int32_t completeLevels = 0;
  std::function<int32_t(BoosterType)> boosterUnlockLevel;
  // The developer panel's forced mechanics for the preview; empty: the level's own.
  std::vector<Mechanics> forcedMechanics;
  // The running events' badges, in the row's order.
  std::vector<LevelStartEventBadge> eventBadges;
};

class ILevelStartDialog {
 public:
  virtual ~ILevelStartDialog() = default;
  virtual void UpdateBoostersView() = 0;
};

// One booster's button in the dialog: its name, its state (locked, to buy, pieces, selected, timed)
// and the hint it can carry.
class LevelStartBoosterView : public Corvanta::Core::Structure::BaseComponent {
 public:
  BoosterType booster = BoosterType::None;
  Platform::Handle<DialogButton> button;
  Platform::Handle<Platform::TextLabel> title;
  Platform::Handle<Platform::TextLabel> state;
  Platform::Handle<Platform::TextLabel> hint;
  Platform::Handle<Platform::SceneObject> selectedLook;
  // The time left of a running period, over the button; hidden otherwise.
  Platform::Handle<Platform::TextLabel> timer;

  void SetData(const GameBoostersManager::GameBoosterViewData& data, int32_t unlockLevel);
  void UpdateView();
  void MarkAsAlreadyBought() { alreadyBought_ = true; }
  bool alreadyBought() const { return alreadyBought_; }
  void ShowHint(const std::string& text);
  void HideHint();
  // The state as shown ("Locked", "Buy", "x3", "Selected x3", "Timed").
  std::string StateText() const;
  std::string ClassName() const override { return "LevelStartBoosterView"; }
  // Follows the one-second tick only while the booster's period runs.
  bool FollowsTheClock() const { return tick_ != 0; }

 protected:
  void OnDestroy() override { StopTimer(); }

 private:
  void UpdateTimer();
  void StopTimer();
  GameBoostersManager::GameBoosterViewData data_;
  Platform::HandlerId tick_ = 0;
  int32_t unlockLevel_ = 0;
  bool alreadyBought_ = false;
};

class LevelStartDialog : public TypedBaseDialog<LevelStartDialogData>, public ILevelStartDialog {
 public:
  static constexpr const char* kClassName = "LevelStartDialog";
  std::string ClassName() const override { return kClassName; }

  bool canBeClosedByShadowTap() const override { return false; }
  void Show() override;
  void OnHide() override;
  void Destroy() override;
  void UpdateBoostersView() override;

  void IncreaseBet();
  void DecreaseBet();
  void ShowBoostersInfoLayer();
  void HideBoostersInfoLayer();
  void ShowPurchasePopup(BoosterType booster, int32_t amount, int32_t bet, int32_t price);
  void HidePurchasePopup(BoosterType purchasedBoosterType);
  void ShowBoosterLockHint(BoosterType booster, int32_t level);
  // The bet lesson and the new booster's introduction, when due.
  void TryShowFtue();
  bool PurchasePopupShown() const;
  void RefreshBoosterViewDatas(std::vector<GameBoostersManager::GameBoosterViewData> datas) {
    data_.gameBoosterViewDatas = std::move(datas);
  }
  LevelStartBoosterView* BoosterView(BoosterType booster) const;
  // The button of the booster being introduced while its introduction shows (the player takes it
  // along before Play goes on), else none.
  DialogButton* IntroducedBoosterButton() const;

  // Set in the template.
  Platform::Handle<GUIBetManagerLevelStart> guiBetManager_;
  Platform::Handle<BetReskinner> betReskinner_;
  Platform::Handle<Platform::TextLabel> headerText_;
  Platform::Handle<Platform::TextLabel> freeHelpersCounter_;
  Platform::Handle<Platform::SceneObject> adFreeRoundContainer_;
  Platform::Handle<Platform::SceneObject> purchaseBoosterLayer_;
  Platform::Handle<Platform::TextLabel> purchaseText_;
  Platform::Handle<Platform::SceneObject> boostersInfoLayer_;
  Platform::Handle<Platform::TextLabel> boostersInfoText_;
  Platform::Handle<MechanicsPreview> mechanicsPreview_;
  std::vector<Platform::Handle<LevelStartBoosterView>> boosterViews_;
  std::vector<Platform::Handle<Platform::SceneObject>> mainParts_;
  std::vector<Platform::Handle<Platform::SceneObject>> hardModeAssets_;
  std::vector<Platform::Handle<Platform::SceneObject>> regularModeAssets_;
  std::vector<Platform::Handle<DialogButton>> ftueLockedButtons_;
  // The row under the dialog's buttons that holds the events' badges.
  Platform::Handle<Platform::SceneObject> eventBadgesRow_;
  // The badges of this showing, in the row's order.
  const std::vector<Platform::Handle<DialogButton>>& eventBadgeButtons() const { return eventBadgeButtons_; }

 protected:
  void OnSetData() override;

 private:
  void OpenLayer(Platform::SceneObject* layer, const std::string& name);
  void CloseLayer(Platform::SceneObject* layer, const std::string& name, const std::function<void()>& then);
  // A layer opens over several frames (the main part fades out, the layer in) and closes the other
  // way round; a new one replaces the handle of the last without stopping it.
  Platform::Routine OpenLayerRoutine(Platform::Handle<Platform::SceneObject> layer, std::string name);
  Platform::Routine CloseLayerRoutine(Platform::Handle<Platform::SceneObject> layer, std::string name,
                                      std::function<void()> then);
  Platform::RoutineHandle layerRoutine_;
  int64_t layerTimeOpened_ = 0;
  // The hinted booster is being introduced (until the player takes it along).
  bool introducing_ = false;
  std::vector<Platform::Handle<DialogButton>> eventBadgeButtons_;
};

class ILevelStartDialogMediator {
 public:
  virtual ~ILevelStartDialogMediator() = default;
  virtual void TryShowFtue() = 0;
  virtual ILevelStartDialog* GetLevelStartDialog() const = 0;
  virtual void CloseDialog() = 0;
  virtual void ClosePurchaseDialog(BoosterType purchasedBoosterType) = 0;
};

class LevelStartDialogMediator : public BaseDialogMediator<LevelStartDialog, LevelStartDialogData>,
                                 public ILevelStartDialogMediator {
 public:
  static constexpr int64_t ACTION_SEPARATOR_MS = 250;

  explicit LevelStartDialogMediator(LevelStartManager* startManager);

  void TryShowFtue() override;
  // The bet's lesson: a tip at the raise-bet button, once the bet may change, until it is learned.
  void TryShowBetLesson(LevelStartDialog& dialog);
  // The new booster's tip at its button, while the dialog introduces it.
  void TryShowBoosterTip(LevelStartDialog& dialog);
  ILevelStartDialog* GetLevelStartDialog() const override { return Dialog(); }
  void CloseDialog() override;
  void ClosePurchaseDialog(BoosterType purchasedBoosterType) override;
  void StartGame();
  void BuyBooster(BoosterType booster);
  // The action the dialog raises (after the throttle); public so that scripts can drive it.
  void HandleAction(const std::string& action) { ActionHandler(action); }
  const LevelStartDialogData& data() const { return payload_; }
  BoosterType purchasePendingBooster() const { return purchasePendingBooster_; }

 protected:
  LevelStartDialogData GetData() override;
  void ActionHandler(const std::string& action) override;
  void SendOpenDialogEvent() override;
  void SendCloseDialogEvent() override;

 private:
  int64_t NowMs() const;
  LevelStartManager* startManager_;
  LevelStartDialogData payload_;
  int64_t lastBuyButtonPressed_ = 0;
  bool closingByManager_ = false;
  // The bet lesson is queued and not yet closed.
  bool betLessonShowing_ = false;
  bool boosterTipShowing_ = false;
  // The dialog a tap on an event's badge opened, kept while it shows.
  std::shared_ptr<IBaseDialogMediator> badgeInfoDialog_;
  static inline BoosterType purchasePendingBooster_ = BoosterType::None;
};

namespace LevelStartDialogTemplates {
// The dialog's builder under its class name (placeholder looks).
void Register();
// One event's badge in the row: a plate with its text, whose tap reports the badge's name.
DialogButton* EventBadge(Platform::SceneObject& row, const LevelStartEventBadge& badge, float x);
}  // namespace LevelStartDialogTemplates

}  // namespace Tillbrook::Game
