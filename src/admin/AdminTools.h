#pragma once
// The developer panel as the game holds it: the frame, the controller over the game's services, the
// rows and the pages' modules, and their drawing with Dear ImGui. The composition root makes one
// per run with the services and, where there is a window, the window to draw over. Without a window
// the panel and its modules work the same (tests drive them directly); only nothing is drawn.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "admin/AdminEventPage.h"
#include "admin/AdminFeatureModules.h"
#include "admin/AdminModules.h"
#include "admin/AdminPanel.h"
#include "admin/AdminPanelController.h"
#include "admin/AdminProgram.h"
#include "admin/AdminRows.h"
#include "admin/LevelTable.h"
#include "admin/LevelTestScreen.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Input.h"

struct ImGuiContext;

namespace Platform {
class Engine;
class ImGuiOverlay;
class SdlRenderer;
}  // namespace Platform

namespace Tillbrook::Game {

class ActionManager;

// What the feature modules reach of the game.
struct AdminModuleServices {
  AdminLiveopsServices liveOps;
  AdminAdsServices ads;
  AdminBoosterServices boosters;
  AdminPvpServices pvp;
  AdminConfigRegistry configs;
  AdminFeatureServices features;
  // The languages by name, the one in use and a change of it; the class name of the dialog on
  // screen (empty: none).
  std::vector<std::string> languages;
  std::function<size_t()> language;
  std::function<void(size_t index)> setLanguage;
  std::function<std::string()> dialogName;
  // The screenshots go under <dataDir>/Capture/.
  std::string dataDir;
  // The main action queue (the action log's source).
  std::function<ActionManager*()> mainQueue;
  // The name of a deal outcome; the hard levels' configured starts and the gap after them.
  std::function<std::string(int32_t balancer)> balancerName;
  std::function<std::pair<std::vector<int32_t>, std::vector<int32_t>>()> hardLevelsSchedule;
  // The cascade offer's chain length (0: no cascade offer); the sales re-read after the purchase
  // history's wipe.
  std::function<int32_t()> cascadeProducts;
  std::function<void()> refreshSales;
  // The buffs by name (None left out): started for two minutes whatever their configured length,
  // stopped, and their state (allowed, active, ms left).
  struct BuffState {
    bool allowed = false, active = false;
    int64_t leftMs = 0;
  };
  std::vector<std::string> buffs;
  std::function<void(size_t buff)> startBuff;
  std::function<void(size_t buff)> stopBuff;
  std::function<BuffState(size_t buff)> buffState;
};

struct AdminToolsOptions {
  AdminGameServices services;
  LevelLayoutSource layouts;
  LevelStartControls levelStart;
  // The level-testing page's levels and balance (its levels default to the regular layouts).
  LevelTestSources botTest;
  AdminModuleServices modules;
  // The pages over the events the game has, after the panel's own pages.
  std::vector<AdminEventPage> eventPages;
  // The build record's switch: off, the panel stays hidden, takes no input and applies nothing.
  bool live = false;
  // The window to draw over, or none (headless).
  Platform::SdlRenderer* window = nullptr;
  int tableLines = 15;
};

class AdminTools {
 public:
  // Makes the panel's object under `parent` and puts the input gate in front of the game.
  AdminTools(Platform::Engine& engine, Platform::SceneObject& parent, AdminToolsOptions options);
  ~AdminTools();
  AdminTools(const AdminTools&) = delete;
  AdminTools& operator=(const AdminTools&) = delete;

  AdminPanel& panel() { return *panel_; }
  AdminPanelController& controller() { return controller_; }
  CoinValuePanel& coinRow() { return coins_; }
  LevelValuePanel& levelRow() { return level_; }
  TimeValuePanel& timeRow() { return time_; }
  LiveOpsAdminManager& clockShift() { return clockShift_; }
  AdminProgramContainer& program() { return program_; }
  AdminKeyboardController& keyboard() { return keyboard_; }
  LevelTableContainer& levelTable() { return table_; }
  LevelStartTestModule& levelStart() { return levelStart_; }
  AdminInfoContainer& cohorts() { return cohorts_; }
  LevelTestScreen& botTest() { return botTest_; }
  LiveopsEventsAdminTable& liveOpsTable() { return liveOpsTable_; }
  GameBoostersTestModule& boosters() { return boosters_; }
  PvpTestModule& pvp() { return pvp_; }
  AppsflyerTestModule& attribution() { return attribution_; }
  WheelOfFortuneTestModule& wheel() { return wheel_; }
  PricesTestModule& prices() { return prices_; }
  NotificationTestModule& notifications() { return notifications_; }
  NarrativeAdminContainer& story() { return story_; }
  OfferStarterTestModule& offerStarter() { return offerStarter_; }
  OfferWallTestModule& offerWall() { return offerWall_; }
  // The event pages and what the last press on each did ("" before one).
  const std::vector<AdminEventPage>& eventPages() const { return options_.eventPages; }
  const std::string& eventPageMessage(size_t page) const;
  // The round's prediction and the last bag, as the deal page shows them.
  std::string PredictionText() const;
  // The player's records loaded anew behind a scene switch (the panel closes first).
  bool ReloadRecords();
  const std::string& reloadMessage() const { return reloadMessage_; }
  const AdminModuleServices& modules() const { return options_.modules; }
  // A screenshot of the screen now under <data>/Capture/<safe name>.png; the path written, or empty
  // (the reason logged and kept in captureMessage()).
  std::string Capture(const std::string& name);
  // The time, the dialog on screen and the language in the name; the second takes one per language
  // (the language stays on the last). The paths written.
  std::string SingleCapture();
  std::vector<std::string> CaptureAllLocs();
  const std::string& captureMessage() const { return captureMessage_; }
  // The configuration of a registered type logged as JSON; false (nothing logged) for a name
  // outside the registry.
  bool DebugConfigAsJson(const std::string& name);
  // The interstitial's state, and the played count put one level short of the next one.
  std::string InterstitialInfo() const;
  bool MakeInterstitialDue();
  // The main queue's actions as the action log shows them.
  std::string ActionLog(bool collapse, bool withIds) const;
  // The hard levels played becomes the field's whole number (false, unchanged, for any other text).
  bool SetHardLevelsPlayed(const std::string& text);
  // The cascade offer's last claimed step, never past its chain; the step before the last; the
  // purchase history wiped (the sales read again).
  bool ChangeCart(const std::string& text);
  bool SetLastCard();
  bool ClearPaymentHistory();

  // Where a button of the panel was drawn in the last frame (its label as shown), as a screen point
  // with the origin lower-left; none when it was not drawn.
  std::optional<Platform::Vector2> WhereIs(const std::string& label) const;

  // Names of the pages, in tab order.
  static constexpr const char* kProgressPage = "Progress";
  static constexpr const char* kTimePage = "Time";
  static constexpr const char* kLevelsPage = "Levels";
  static constexpr const char* kLevelStartPage = "Start";
  static constexpr const char* kProgramPage = "Tests";
  static constexpr const char* kConsolePage = "Log";
  static constexpr const char* kCohortPage = "Split tests";
  static constexpr const char* kLiveOpsPage = "Live-ops";
  static constexpr const char* kAdsPage = "Ads";
  static constexpr const char* kMissionsPage = "Missions";
  static constexpr const char* kContestsPage = "Contests";
  static constexpr const char* kDailyGiftPage = "Daily gift";
  static constexpr const char* kBotTestPage = "Bot test";
  static constexpr const char* kBoostersPage = "Boosters";
  static constexpr const char* kDuelPage = "Duel";
  static constexpr const char* kCapturePage = "Capture";
  static constexpr const char* kActionsPage = "Actions";
  static constexpr const char* kDealPage = "Deal";
  static constexpr const char* kOffersPage = "Offers";
  static constexpr const char* kAttributionPage = "Attribution";
  static constexpr const char* kWheelPage = "Wheel";
  static constexpr const char* kStorePage = "Store";
  static constexpr const char* kNotificationsPage = "Notify";
  static constexpr const char* kStoryPage = "Story";
  static constexpr const char* kOfferWallPage = "Offer wall";
  static constexpr const char* kDataPage = "Data";
  // The level-testing page's buttons.
  static constexpr const char* kRunBotButton = "Run the bot";
  static constexpr const char* kCopyRowButton = "Copy the row";
  // The level-start page's autopilot button, by what it would do.
  static constexpr const char* kAutopilotThisRound = "Autopilot this round";
  static constexpr const char* kAutopilotNextRound = "Autopilot the next round";
  static constexpr const char* kStopAutopilot = "Stop autopilot";
  static constexpr const char* kCopyTableButton = "Copy the table";
  static constexpr const char* kCloseBotButton = "Close##bot";

 private:
  void AddPages();
  void DrawFrame();
  void FeedInput(float width, float height);
  void DrawPanelWindow(float width, float height);
  void DrawPerformance(float width, float height);
  void DrawProgressPage();
  void DrawTimePage();
  void DrawLevelsPage();
  void DrawLevelStartPage();
  void DrawProgramPage();
  void DrawConsolePage();
  void DrawCohortPage();
  void DrawAdsPage();
  void DrawMissionsPage();
  void DrawContestsPage();
  void DrawDailyGiftPage();
  void DrawBotTestPage();
  void DrawLiveOpsPage();
  void DrawBoostersPage();
  void DrawDuelPage();
  void DrawCapturePage();
  void DrawActionsPage();
  void DrawDealPage();
  void DrawOffersPage();
  void DrawAttributionPage();
  void DrawWheelPage();
  void DrawStorePage();
  void DrawNotificationsPage();
  void DrawStoryPage();
  void DrawOfferWallPage();
  void DrawDataPage();
  void DrawEventPage(size_t page);
  void DrawBotLocker(float width, float height);
  // A button whose place is kept for WhereIs.
  bool PlacedButton(const char* label);
  void DrawConfirmation();
  void SetWindowOverlay(bool on);
  // Buttons act after the frame is drawn, one by one at the panel's edge.
  void Later(std::function<void()> action) { actions_.push_back(std::move(action)); }

  Platform::Engine& engine_;
  AdminToolsOptions options_;
  std::shared_ptr<Platform::SceneObject> object_;
  AdminPanel* panel_ = nullptr;
  Platform::Handle<AdminPanel> panelHandle_;
  AdminPanelController controller_;
  CoinValuePanel coins_;
  LevelValuePanel level_;
  TimeValuePanel time_;
  LiveOpsAdminManager clockShift_;
  AdminProgramContainer program_;
  AdminKeyboardController keyboard_;
  LevelTableContainer table_;
  LevelStartTestModule levelStart_;
  AdminInfoContainer cohorts_;
  LevelTestScreen botTest_;
  LiveopsEventsAdminTable liveOpsTable_;
  GameBoostersTestModule boosters_;
  PvpTestModule pvp_;
  AppsflyerTestModule attribution_;
  WheelOfFortuneTestModule wheel_;
  PricesTestModule prices_;
  NotificationTestModule notifications_;
  NarrativeAdminContainer story_;
  OfferStarterTestModule offerStarter_;
  OfferWallTestModule offerWall_;
  std::string reloadMessage_;
  std::vector<std::string> eventMessages_;
  std::string dailyChainField_, dailyDaysField_;
  std::string captureMessage_;

  ImGuiContext* imgui_ = nullptr;
  std::unique_ptr<Platform::ImGuiOverlay> overlay_;
  bool overlayOn_ = false;
  Platform::HandlerId wake_ = 0;
  bool setWantsText_ = false;
  std::deque<Platform::GatedInput::Pointer> pointers_;
  std::vector<Platform::KeyCode> keysDownLastFrame_;
  std::vector<std::function<void()>> actions_;
  int32_t soughtIndex1_ = 0, soughtIndex2_ = 0, forcedIndex1_ = 0, forcedIndex2_ = 0, styleIndex_ = 0;
  int32_t tableGameType_ = 0, tableExceptions_ = 0, tableMechanic1_ = 0, tableMechanic2_ = 0;
  float timeScaleSlider_ = 1;
  std::string freeRoundsField_ = "1";
  std::string balanceEarningsField_;
  std::string noAdsImpressionsField_;
  std::string leaguePlaceField_ = "1", endlessPlaceField_, starsField_ = "10";
  std::string dailyGiftDayField_ = "0";
  bool collapseLog_ = true, logIds_ = false;
  std::string hardLevelsField_, cartField_;
  int32_t fixedBalancer_ = 0, buff_ = 0;
  std::string gladeField_, starTotalField_, addStarsField_ = "10", piggyField_ = "100", configField_, configDump_;
  std::string botLevelField_, botRoundsField_, botPlayersField_;
  std::map<std::string, std::pair<Platform::Vector2, Platform::Vector2>> placed_;  // top-left and bottom-right
  float frameHeight_ = 960;
  // The tab the bar showed last.
  size_t shownTab_ = 0;
  bool fakeConnection_ = false, fakeOnline_ = false;
};

}  // namespace Tillbrook::Game
