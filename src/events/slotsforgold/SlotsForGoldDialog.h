#pragma once
// The coin slots' dialog over the map: the jackpot plate with the live amount and the smallest bet
// that can win it, the last winners, three reels, the collection's cards, the pay table at the
// current bet, the free spins held, and the bet, spin and close buttons; a won reward waits in the
// reward shadow for "COLLECT".
//
// Its mediator runs a spin: the manager pays and decides it at once (SlotsForGoldManager::Spin), the
// reels roll to the symbols that show it, the pay table lights its line, and the reward is granted
// (at once for a card or a loss, through the shadow otherwise). A jackpot closes the dialog for the
// jackpot's own dialog, after which the slots open again with the new winner shown. Touches are
// ignored while the reels roll.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Knowledge.h"
#include "data/ProfileSubRecords.h"
#include "economy/rewards/IRewardDropContainer.h"
#include "events/slotsforgold/SlotsForGoldConfig.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class Image;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class SlotsForGoldManager;

// The timing of one reel: when it starts, how long it rolls, how many whole turns of the strip.
struct SlotLineSettings {
  float delayStart = 0;
  float duration = 1;
  int32_t spinsCount = 2;
};
struct SlotSettings {
  SlotLineSettings line1, line2, line3;
  float slotRewardItemsDelay = 0.3f;
};

// One reel: a strip of the nine symbols, repeated, under a window that shows one of them.
class SlotLine : public Platform::Component {
 public:
  static constexpr int32_t kBlocks = 8;
  float cellHeight = 160;
  Platform::Handle<Platform::SceneObject> container;
  std::vector<Platform::Handle<Platform::Image>> cells;
  int32_t index = 0;

  void ShowSlotSilent(SlotRewardType rewardType);
  void ShowSlotAnimation(SlotRewardType rewardType, float delay, float duration, int32_t spins, bool isSevenSound,
                         bool isThirdLine, std::function<void()> callback);
  void ShowWinAnimation(SlotRewardType rewardType, float delay);
  void Update() override;
  SlotRewardType Shown() const { return _curReward; }
  bool Rolling() const { return rolling_; }
  std::string ClassName() const override { return "SlotLine"; }

 private:
  void PlaceAt(float cell);
  void ShowCells(bool all);
  SlotRewardType _curReward = SlotRewardType::Seven;
  std::function<void()> _callback;
  bool _isSevenSound = false, _isThirdLine = false, rolling_ = false, stopSoundPlayed_ = false, highlightPending_ = false;
  float from_ = 0, to_ = 0, elapsed_ = 0, delay_ = 0, duration_ = 1;
  float highlight_ = 0;
};

// The three reels: the timing set of a spin, the roll and the win highlight.
class SlotWheelsManager : public Platform::Component {
 public:
  static constexpr float DELAY_BETWEEN_SYMBOLS = 0.1f;
  std::array<Platform::Handle<SlotLine>, 3> _slotLines;
  SlotSettings _slotAnimationSettings, _noWinSettings, _noHeartSecondDelayedSettings, _twoSameThirdDelaySettings,
      _twoSameSecondThirdDelaySettings;
  SlotSettings curSettings;
  std::array<bool, 3> importantSymbols{};

  static SlotWheelsManager* Build(Platform::SceneObject& parent, float y);
  void SetRewardsMap(std::vector<SlotsWeightedRewardConfigMap> rewardsMap) { _rewardsMap = std::move(rewardsMap); }
  Combination GetCombinationForReward(const RewardData& reward);
  void SetCombination(const Combination& combination, bool isRandomNoReward);
  void Spin(const RewardData& desiredReward, std::function<void()> callback);
  void ShowWinAnimation();
  const std::array<SlotRewardType, 3>& Symbols() const { return _curSymbolsList; }
  bool Rolling() const;
  std::string ClassName() const override { return "SlotWheelsManager"; }

 private:
  void ShowSlotsAnimations(const Combination& combination, std::function<void()> callback);
  std::vector<SlotsWeightedRewardConfigMap> _rewardsMap;
  std::array<SlotRewardType, 3> _curSymbolsList{};
};

struct SlotsForGoldDialogData {
  bool IsFirstShow = false;
  bool TouchDisabled = false;
  bool IsJackPotActive = false;
  int32_t CurrentBet = 1;
  int32_t BetPrice = 0;
  int32_t FreeSpins = 0;
  int32_t MinBetForJackpot = 0;
  int32_t CollectionCardsAmount = 0;
  int32_t CollectionCardsTotal = 5;
  int32_t CollectionReward = 0;
  int32_t JackpotAmount = 0;
  std::vector<JackPotWinner> JackPotWinners;
  std::vector<SlotsWeightedRewardConfigMap> RewardMap;
  bool IsBetAvailable = false;
};

class SlotsForGoldDialog : public TypedBaseDialog<SlotsForGoldDialogData>, public IRewardDropContainer {
 public:
  static constexpr const char* kClassName = "SlotsForGoldDialog";
  std::string ClassName() const override { return kClassName; }
  bool canBeClosedByShadowTap() const override { return false; }

  Platform::Handle<SlotWheelsManager> reels;
  Platform::Handle<Platform::TextLabel> _jackpotText, _minBetText, _lastWinnerText, _winnersListText, _betText, _priceText,
      _freeSpinsText, _rewardText, _collectionText;
  Platform::Handle<Platform::Image> _jackpotPlate;
  std::vector<Platform::Handle<Platform::Image>> _collectionCards;
  std::vector<Platform::Handle<Platform::TextLabel>> _ruleAmounts, _rulePatterns;
  std::vector<Platform::Handle<Platform::Image>> _ruleLines;
  Platform::Handle<Platform::SceneObject> _betButton, _spinButton, _rewardShadow, _winnersList, _collectionPlate;
  static constexpr const char* NEW_WINNER = "NewWinner";
  static constexpr float kNewWinnerSeconds = 1.6f;
  // The music's volume while the dialog (or the jackpot's) is open.
  static constexpr float kMusicVolume = 0.3f;

  void Show() override;
  void Hide() override;
  void Update() override;
  // The whole dialog from its data.
  void Refresh();
  void ChangeBet();
  void UpdateFreeSpins();
  // Lights the pay table's line of the reward; `callback` once its glow is over.
  void ShowGetRewardAnimation(const RewardData& reward, std::function<void()> callback);
  void ShowRewardShadow(const RewardData& reward);
  void CloseRewardShadowAnimation();
  // The spin button pressed (dimmed, while the reels roll) or normal.
  void ChangeSpinButton(bool isPressed);
  void ToggleWinners();
  void ForceCloseDropdown();
  // The bet button comes in (bets open).
  void VisibilityBetButton(bool value);
  // The last winner's line flashes ("NewWinner").
  void ShowNewWinnerAnimation();
  bool NewWinnerPlaying() const { return newWinnerLeft_ > 0; }
  bool RewardShadowShown() const;
  std::string ShownJackpot() const;
  Platform::Vector3 CoinsRewardPosition() const override;
  // The amount a won jackpot shows instead of the live one (0: the live amount).
  int32_t fixedAmount = 0;

 protected:
  void OnDestroy() override;

 private:
  int32_t shownAmount_ = 0;
  float newWinnerLeft_ = 0;
  bool musicDimmed_ = false;
  int32_t glowLine_ = -1;
  float glowLeft_ = 0;
  std::function<void()> glowDone_;
};

class SlotsForGoldDialogMediator : public BaseDialogMediator<SlotsForGoldDialog, SlotsForGoldDialogData> {
 public:
  static constexpr const char* kSpin = "YES";
  static constexpr const char* kBet = "APPLY";
  static constexpr const char* kCollect = "COLLECT";
  static constexpr const char* kWinners = "WINNERS";
  static constexpr float kRulesGlowSeconds = 0.9f;

  SlotsForGoldDialogMediator(std::weak_ptr<SlotsForGoldManager> manager, bool isShowNewWinner);
  ~SlotsForGoldDialogMediator() override;
  void ShowDialog() override;
  void ShowForcedDialog() override;
  void ActionHandler(const std::string& action) override;
  void Destroy() override;
  const SlotsForGoldDialogData& Data() const { return _data; }
  // A spin's state: the reels roll or a reward waits.
  bool Busy() const { return _data.TouchDisabled || _rewardToGive.has_value(); }

 protected:
  SlotsForGoldDialogData GetData() override;
  void OnClose() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void FillData();
  void TrySpin();
  void TryChangeBet();
  void OnSpinEnd();
  void OnRulesAnimationEnd();
  void CheckFlashRoyal();
  void GiveRewardThroughShadow(const RewardData& shown);
  void GiveReward();
  void AutoChangeBetAfterSpin();
  void ShowBankWindow();
  void UpdateJackpotWinners();
  void ShowNewWinner();
  void ShowJackpotDialog();
  void OnAppeared();
  // The first-use step of `knowledge` as a spotlight on its part of the dialog, unless learned;
  // learned (and reported) when it closes. False when nothing shows.
  bool TryShowTutorialStep(Knowledge knowledge);
  // Bets open once enough spins are made: the bet button comes in with its spotlight.
  bool TryOpenBets();

  std::weak_ptr<SlotsForGoldManager> manager_;
  SlotsForGoldDialogData _data;
  int32_t _winnedJackpot = 0;
  bool _isShowNewWinner = false;
  std::optional<RewardData> _rewardToGive;  // the spin's reward as drawn
  std::function<void()> _giveRewardCallback;
  Platform::HandlerId changed_ = 0, won_ = 0, wonLive_ = 0, stopped_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The jackpot's own dialog: the coins won, collected with "COLLECT" (they fly from its text).
struct SlotsForGoldRewardDialogData {
  bool IsFirstShow = false;
  int32_t coinsReward = 0;
};

class SlotsForGoldRewardDialog : public TypedBaseDialog<SlotsForGoldRewardDialogData>, public IRewardDropContainer {
 public:
  static constexpr const char* kClassName = "SlotsForGoldRewardDialog";
  std::string ClassName() const override { return kClassName; }
  Platform::Handle<Platform::TextLabel> _coinsText;
  void Show() override;
  void Hide() override;
  Platform::Vector3 CoinsRewardPosition() const override;

 protected:
  void OnDestroy() override;

 private:
  bool musicDimmed_ = false;
};

class SlotsForGoldRewardMediator : public BaseDialogMediator<SlotsForGoldRewardDialog, SlotsForGoldRewardDialogData> {
 public:
  SlotsForGoldRewardMediator(int32_t coinsReward, std::weak_ptr<SlotsForGoldManager> manager, std::function<void()> onDisappear);
  ~SlotsForGoldRewardMediator() override;
  void ShowDialog() override;
  void ActionHandler(const std::string& action) override;

 protected:
  SlotsForGoldRewardDialogData GetData() override { return {true, _coinsReward}; }

 private:
  int32_t _coinsReward = 0;
  std::weak_ptr<SlotsForGoldManager> manager_;
  std::function<void()> onDisappear_;
  Platform::HandlerId gone_ = 0;
  bool collected_ = false;
};

namespace SlotsForGoldTemplates {
// Registers the dialogs' template builders (again is harmless).
void Register();
}  // namespace SlotsForGoldTemplates

}  // namespace Tillbrook::Game
