#pragma once
// The slot tournament's own scene ("SlotsScene"): a slot machine cabinet with its lights, three
// reels, the points a spin won, the bet and the spin; the tournament's leaderboard strip above it;
// a HUD with back, the slot currency held and the time left.
//
// The spin's rules are the event's (it spends, draws, books the points and keeps a won reward as
// pending); this screen plays what a spin brought: the reels roll and stop on the drawn symbols, the
// lights flash, the points count up under the reels, a won reward lights its symbols, rises from the
// machine and flies to the HUD (granted as it lands), and the points fly to the player's plate on the
// strip, which then moves to the player's new place. Back returns to the map; the run's end while
// the screen is open hands the ending to the event.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "core/Constants.h"
#include "data/Knowledge.h"
#include "events/slots/SlotMachine.h"
#include "events/slots/SlotReels.h"
#include "liveops/kits/leaderboards/LeaderboardRows.h"
#include "liveops/kits/tournaments/TournamentBoardFlights.h"
#include "liveops/kits/tournaments/TournamentBoardScreen.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/DialogButton.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class BaseTournamentDataItem;
class BaseTournamentLeaderboard;
class SlotsManager;

// The reels' timings of a spin (the machine's animation configuration).
struct SlotMachineSettings {
  std::array<SlotLineAnimationConfig, 3> lines{SlotLineAnimationConfig{0, 1.5f, 5}, SlotLineAnimationConfig{0.15f, 1.6f, 5},
                                               SlotLineAnimationConfig{0.3f, 1.7f, 5}};
  // The last reel's suspense when the first two show the same symbol.
  float lastLineExtraTime = 1;
  int32_t lastLineExtraSpin = 2;
  // Between the reels' win displays, left to right.
  float slotRewardItemsDelay = 0.15f;
};

// What the screen reaches of the game (the composition root's).
struct SlotsScreenServices {
  std::function<std::shared_ptr<SlotsManager>()> slots;
  // What the machine's rules reach (the sales, the level price, the player status).
  std::function<SlotMachineServices()> machine;
  // The leaderboard's rows, the rules and the whole leaderboard over the machine.
  std::function<std::vector<LeaderboardItemData>()> rows;
  std::function<void()> showRules, showLeaderboard;
  // The tips and the offers every board screen has.
  TournamentBoardServices common;
};

// The cabinet's lights: a row of bulbs above the reels, idle (a slow chase), spinning (a fast
// chase) or won (all flashing together).
class SlotLightsView : public Platform::Drawable {
 public:
  void Play(const std::string& clip);
  const std::string& Clip() const { return clip_; }
  void Update() override;
  void Draw(Platform::DrawContext& ctx) const override;
  std::string ClassName() const override { return "SlotLightsView"; }

 private:
  std::string clip_;
  float time_ = 0;
};

// The machine's views: the reels, the lights, the points counter and the machine's buttons.
class SlotMachineView : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr const char* LIGHTS_IDLE = "LightsIdle";
  static constexpr const char* LIGHTS_SPIN = "LightsSpin";
  static constexpr const char* LIGHTS_WIN = "LightsWin";
  static constexpr const char* kSpinAction = "SPIN";
  static constexpr const char* kBetAction = "BET";
  static constexpr const char* kInfoAction = "INFO";
  // The points under the reels count up this long.
  static constexpr float kPointsCountTime = 0.7f;

  std::array<Platform::Handle<Slots::SlotLine>, 3> _slotLines;
  Platform::Handle<SlotLightsView> lights;
  Platform::Handle<DialogButton> spin, bet, info;
  Platform::Handle<Platform::SceneObject> getMore, pointCounter;
  Platform::Handle<Platform::TextLabel> _pointsText, _betValueText, _betButtonValueText, _priceText;

  static SlotMachineView* Build(Platform::SceneObject& parent, const std::vector<Slots::SlotSymbol>& symbols);
  // The reels roll to `stops` with `settings`' timings, the last one longer when `lastLonger`;
  // `callback` once the last has stopped.
  void ShowSlotsAnimations(const std::array<std::string, 3>& stops, const SlotMachineSettings& settings, bool lastLonger,
                           std::function<void()> callback);
  // The reels light the won symbol left to right.
  void ShowSlotsRewardItemAnimation(const std::string& key, float step);
  void ResetSlots();
  void ShowStops(const std::array<std::string, 3>& stops);
  void UpdatePointsView(int32_t points);
  void HidePoints();
  void UpdateBetView(int32_t bet, int32_t price);
  void ShowSpin(bool canPay);
  void LockButtons(bool isLock);
  bool Rolling() const;
  bool SpinShown() const;
  int32_t ShownPoints() const { return shownPoints_; }
  std::vector<DialogButton*> Buttons() const;
  Platform::Event<const std::string&> OnButtonAction;
  void OnDestroy() override { subscriptions_.clear(); }
  std::string ClassName() const override { return "SlotMachineView"; }

 protected:
  void Update() override;

 private:
  std::vector<Platform::Subscription> subscriptions_;
  int32_t shownPoints_ = 0, targetPoints_ = 0;
  float countTime_ = -1;
};

class SlotsScreenHUD : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr const char* kBackAction = "CLOSE";
  Platform::Handle<DialogButton> backButton;
  Platform::Handle<Platform::SceneObject> pointCounterContainer, LeaderboardContainer, Overlay;
  Platform::Handle<Platform::TextLabel> _currencyText, _timerText;

  static SlotsScreenHUD* Build(Platform::SceneObject& canvas);
  void ShowCurrency(int32_t currency);
  void UpdateTime(int64_t seconds);
  void LockTouch(bool isLock);
  int32_t ShownCurrency() const { return shownCurrency_; }
  Platform::Event<const std::string&> OnButtonAction;
  void OnDestroy() override { subscriptions_.clear(); }
  std::string ClassName() const override { return "SlotsScreenHUD"; }

 private:
  std::vector<Platform::Subscription> subscriptions_;
  int32_t shownCurrency_ = -1;
};

// The machine and the leaderboard strip, which moves into the HUD's leaderboard container.
class SlotsScreenContent : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr const char* SLOTS_SCREEN_CONTENT = "SlotsContent";
  Platform::Handle<SlotMachineView> slotMachineManager;
  Platform::Handle<BaseTournamentLeaderboard> leaderboard;

  static SlotsScreenContent* Build(Platform::SceneObject& parent, const std::vector<Slots::SlotSymbol>& symbols);
  void SetBottomBlock(Platform::SceneObject& container);
  SlotMachineView* GetSlotMachineManager() const { return slotMachineManager.get(); }
  std::string ClassName() const override { return "SlotsScreenContent"; }
};

class SlotsScreen : public TournamentBoardScreen {
 public:
  static constexpr const char* kSceneName = Constants::Scenes::SlotsScene;
  static constexpr float kFlightTime = 0.7f;
  // A won reward rises over the machine for this long before it flies to the HUD.
  static constexpr float kRewardShowTime = 0.9f;

  static void RegisterScene(SlotsScreenServices services);
  ~SlotsScreen() override;

  Platform::Routine Init() override;
  Platform::Routine DelayStart() override;
  void Show() override;
  void LockUI(bool isLock) override;
  void Destroy() override;
  void Update() override;
  std::string ClassName() const override { return "SlotsScreen"; }

  SlotsScreenHUD* hud() const { return hud_.get(); }
  SlotsScreenContent* content() const { return content_.get(); }
  SlotMachineView* machine() const;
  BaseTournamentLeaderboard* leaderboard() const;
  SlotMachineSettings& settings() { return settings_; }
  int32_t CurrentBet() const { return slotMachine_ ? slotMachine_->CurrentBet() : 1; }
  SlotMachine* slotMachine() const { return slotMachine_.get(); }
  std::shared_ptr<SlotsManager> Event() const;
  // The symbols the reels carry: the machine's, each drawn as its reward.
  std::vector<Slots::SlotSymbol> ReelSymbols() const;
  // A spin plays: the reels roll, its points or reward are on their way.
  bool Busy() const;
  // The spins played on this visit.
  int32_t Spins() const { return spins_; }
  // What the last spin (or the replay of a pending reward) showed.
  const std::optional<SlotSpinOutcome>& LastSpin() const { return lastSpin_; }

  void OnButton(const std::string& action);

 private:
  void Build();
  void ShowStrip();
  void Spin();
  void NextBet();
  void RefreshBet();
  void PlaySpin(const SlotSpinOutcome& shown);
  void AfterReels(const SlotSpinOutcome& shown);
  void NotEnough(SlotNotEnoughReaction reaction);
  void ShowReward(const RewardData& reward, std::function<void()> done);
  void Then(std::function<void(std::function<void()>)> step);
  void RunSteps();
  BaseTournamentDataItem* Record() const;
  Platform::Vector2 CanvasPoint(const Platform::SceneObject& o) const;
  Platform::Vector2 CurrencyPoint() const;
  // The tips of the first visit (the spin) and of the first spin's end (the points, the
  // leaderboard, the bet); `ended` once they are over or none was due.
  void TeachTheSpin();
  void TeachAfterTheSpin(std::function<void()> ended);

  SlotsScreenServices services_;
  bool teaching_ = false;
  SlotMachineSettings settings_;
  Platform::Handle<SlotsScreenHUD> hud_;
  Platform::Handle<SlotsScreenContent> content_;
  Platform::Handle<Platform::SceneObject> background_;
  TournamentBoardFlights flights_;
  std::deque<std::function<void(std::function<void()>)>> steps_;
  bool stepRunning_ = false, rolling_ = false, locked_ = false, ended_ = false;
  std::unique_ptr<SlotMachine> slotMachine_;
  // The currency's changes while the machine shows (a purchase, a reward) refresh the spin.
  std::weak_ptr<SlotsManager> listened_;
  Platform::HandlerId currencyChanged_ = 0;
  std::optional<SlotSpinOutcome> lastSpin_;
  int32_t spins_ = 0;
  int64_t lastSecond_ = -1;
};

}  // namespace Tillbrook::Game
