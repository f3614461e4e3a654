// The garden's own scene in the game's window, as `tillbrook` starts it: in a decor run the run's
// welcome leads into the garden and its back button returns to the map; three rounds won in a row
// pay the garden points; a tap on the map's garden badge opens the garden again, where a tap on
// a marker (the guide's first task points at it) opens its tooltip (the camera flies to it) and a tap on its buy button buys the
// upgrade (the lawn grows over the weeds, the points go down, the profile keeps it); a mouse drag pans the garden, the wheel and
// a two-finger pinch zoom it; back on the map, a restart keeps the garden.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AssembledGame.h"
#include "RoundDialogs.h"
#include "app/AppManager.h"
#include "core/LocalizedText.h"
#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "data/Knowledge.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/market/MarketDialog.h"
#include "economy/views/CoinCounters.h"
#include "events/decor/DecorDialogs.h"
#include "events/decor/DecorGarden.h"
#include "events/decor/DecorManager.h"
#include "events/decor/DecorMap.h"
#include "events/decor/DecorScreen.h"
#include "game/status/PlayerStatusManager.h"
#include "liveops/LiveOpsManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Display.h"
#include "platform/ui/LayoutCheck.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/StartViewManager.h"
#include "ui/framework/UiServices.h"

namespace TillbrookTest {
namespace {
using namespace Tillbrook::Game;

constexpr uint32_t kDecorScreensSeed = 3;

// The sounds the game plays while one lives (the dialogs' sound hook, which every view's sounds go
// through).
struct SoundsHeard {
  std::vector<SoundKey> keys;
  SoundsHeard() {
    UiServices::dialogSound = [this](SoundKey key) { keys.push_back(key); };
  }
  ~SoundsHeard() { UiServices::dialogSound = nullptr; }
  int Count(SoundKey key) const { return static_cast<int>(std::count(keys.begin(), keys.end(), key)); }
};

// Moves the clock into the first decor run of the packaged calendar that names the coast's skin,
// with two days of it left.
bool ClockIntoTheCoast(ClockGuard& clock) {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.size() != 1) return false;
  const LiveOpsManager& m = *modules.front();
  const int64_t now = TimeManager::Now();
  const int64_t shift = m.Calendar().Shift();
  std::optional<EventCalendarEntry> run;
  for (const auto& [id, entry] : m.Calendar().Calendar()) {
    if (entry.Type != LiveOpsEventType::Decor || entry.Skin != "coast" || entry.EndTimestamp + shift - now < 48 * 3'600'000LL)
      continue;
    if (!run || entry.StartTimestamp < run->StartTimestamp) run = entry;
  }
  if (!run) return false;
  const int64_t target = std::max<int64_t>(now, run->StartTimestamp + shift + 3'600'000LL);
  clock.clock->shiftSeconds += (target - now) / 1000;
  return true;
}

// The top dialog closed as a player going on closes it.
bool CloseTheTopDialog(GamePlayer& player) {
  if (TapDialogAction(player, "CLOSE") || TapDialogAction(player, "CANCEL")) return true;
  BaseDialog* top = player.TopDialog();
  Platform::Button* away = top && !top->IsAppearing() ? GamePlayer::GoingOnButton(*top) : nullptr;
  return away && player.TapButton(*away);
}

// The garden's scene opened as the map's badge and the run's welcome open it.
::testing::AssertionResult OpenTheGardenScene(AssembledGame& game) {
  if (!game.player().StepUntil([&] { return game.player().MapWaitsForPlayer(); }, 60 * 20))
    return ::testing::AssertionFailure() << "the map does not wait for the player";
  ScreenManager* screens = AppManager::ScreenManager.get();
  if (!screens) return ::testing::AssertionFailure() << "no screen manager";
  screens->SwitchActiveScene(DecorScreen::kSceneName, true, Platform::LoadSceneMode::Additive,
                             ScreenManager::SceneCoverType::TUTOR);
  return ::testing::AssertionSuccess();
}

// What the status table pays for a key of the XP table.
int32_t XpOf(const std::string& key) {
  const auto modules = AppManager::GetInheritorsOf<PlayerStatusManager>();
  int32_t xp = 0;
  if (!modules.empty()) modules.front()->Config().PlayerStatusXpTable.TryGetValue(key, xp);
  return xp;
}

std::shared_ptr<DecorManager> Decor() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.size() != 1) return nullptr;
  return std::dynamic_pointer_cast<DecorManager>(modules.front()->ManagerOfType("Decor"));
}

DecorScreen* DecorScreensGarden() {
  ScreenManager* screens = AppManager::ScreenManager.get();
  return screens ? dynamic_cast<DecorScreen*>(screens->ActiveScreen()) : nullptr;
}

// The garden has set itself up and takes the player's taps.
bool GardenReady() {
  DecorScreen* g = DecorScreensGarden();
  ScreenManager* screens = AppManager::ScreenManager.get();
  return g && g->mediator() && screens && !screens->SceneSwitchInProcess() && !g->mediator()->touchDisabled();
}

Platform::Button* DecorScreensHudButton(DecorScreen& garden, const std::string& action) {
  if (!garden.hud()) return nullptr;
  for (DialogButton* b : garden.hud()->Buttons())
    if (b->buttonAction() && b->buttonAction()->GetAction() == action) return b->button();
  return nullptr;
}

// Back to the map by the garden's back button, which takes taps 1.5 s after the garden starts.
::testing::AssertionResult LeaveTheGarden(AssembledGame& game) {
  GamePlayer& player = game.player();
  if (!player.StepUntil([] { return GardenReady() && DecorScreensGarden()->mediator()->canExit(); }, 60 * 5))
    return ::testing::AssertionFailure() << "the garden does not let the player leave";
  Platform::Button* back = DecorScreensHudButton(*DecorScreensGarden(), "CLOSE");
  if (!back) return ::testing::AssertionFailure() << "no back button";
  player.TapButton(*back);
  if (!player.StepUntil([&] { return player.Map() && !DecorScreensGarden() && player.ActiveScene() == "RadevoLevelMap"; },
                        60 * 20))
    return ::testing::AssertionFailure() << "the map did not come back; on: " << player.ActiveScene();
  return ::testing::AssertionSuccess();
}

// Window events as the platform's window gives them: positions in screen pixels (origin
// lower-left) turned into the window's (origin upper-left).
int WindowHeight(AssembledGame& game) { return game.WindowPixels().height; }

void PushMouseMotion(AssembledGame& game, Platform::Vector2 at, Platform::Vector2 by) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = 0;
  e.motion.state = SDL_BUTTON_LMASK;
  e.motion.x = static_cast<Sint32>(at.x);
  e.motion.y = static_cast<Sint32>(WindowHeight(game) - at.y);
  e.motion.xrel = static_cast<Sint32>(by.x);
  e.motion.yrel = static_cast<Sint32>(-by.y);
  SDL_PushEvent(&e);
}

void PushWheel(float notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = static_cast<Sint32>(notches);
  e.wheel.preciseY = notches;
  SDL_PushEvent(&e);
}

void PushFinger(AssembledGame& game, Uint32 type, SDL_FingerID finger, Platform::Vector2 at) {
  const Platform::Picture frame = game.WindowPixels();
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = at.x / static_cast<float>(frame.width);
  e.tfinger.y = 1.0f - at.y / static_cast<float>(frame.height);
  SDL_PushEvent(&e);
}

// Back on the map after the welcome, the hint on earning garden points shows over the play button,
// once (the map's popups started again behind the welcome): it is recorded, and the popups after it go on while it waits for the
// player (well within the queue's patience for a presenter that shows nothing). A tap on the play
// button takes it away.
void ExpectTheEarnPointsHint(AssembledGame& game) {
  GamePlayer& player = game.player();
  auto* popups = UiServices::mainStartViewManager.get();
  ASSERT_NE(popups, nullptr);
  DecorEarnPointsHint* hint = nullptr;
  ASSERT_TRUE(game.AnswerUntil(
      [&] {
        RadevoLevelMapScreen* map = player.Map();
        Platform::Button* play = map ? map->playButton() : nullptr;
        hint = play ? play->gameObject().GetComponentInChildren<DecorEarnPointsHint>() : nullptr;
        return hint != nullptr;
      },
      nullptr, 60 * 10))
      << "no earn-points hint after the welcome";
  const Platform::Handle<DecorEarnPointsHint> shown = Platform::SceneObject::HandleOf(hint);
  EXPECT_EQ(hint->played(), DecorEarnPointsHint::APPEAR);
  EXPECT_TRUE(game.Profile()->learningProgressData->Has(Knowledge::DECOR_EARN_POINTS));
  EXPECT_FALSE(Decor()->NeedToShowEndOfFtue()) << "it shows once after each welcome";
  auto holdsThePopups = [&] {
    IStartViewPresenter* p = popups->CurrentPresenter();
    return p && p->ClassName() == "Tillbrook.Game.DecorEndOfFtuePresenter";
  };
  EXPECT_FALSE(holdsThePopups()) << "the hint holds the map's popups";
  ASSERT_TRUE(game.AnswerUntil([&] { return player.MapWaitsForPlayer() && !popups->IsShowing(); }, nullptr, 60 * 20))
      << "the map's popups after the hint did not go on";
  ASSERT_NE(shown.get(), nullptr) << "the hint stays until a play button is tapped";
  EXPECT_TRUE(game.SaveWindow("decor_earn_points_hint.png"));
  // The button's own click, as a tap on it gives.
  player.Map()->playButton()->onClick.Invoke();
  EXPECT_TRUE(player.StepUntil([&] { return !shown.get() || shown->played() == DecorEarnPointsHint::DISAPPEAR; }, 60 * 10))
      << "the play button's tap leaves the hint";
  EXPECT_TRUE(player.StepUntil([&] { return !shown.get(); }, 60 * 2)) << "the hint is gone a second after";
}

#ifdef TILLBROOK_DEV_TOOLS
TEST(AssembledDecorScreens, InTheWindowTheGardenOpensFromTheMapAnUpgradeIsBoughtByTapsAndTheCameraPansAndZooms) {
  ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start(kDecorScreensSeed)) << game.windowProblem();
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(ClockIntoARun(clock, LiveOpsEventType::Decor, 48)) << "the packaged calendar has no decor run ahead";
  game.player().Step(5);
  ASSERT_TRUE(game.Restart(kDecorScreensSeed));
  GamePlayer& player = game.player();
  auto decor = Decor();
  ASSERT_TRUE(decor && decor->IsCurrentMetaGameEventActive());
  ASSERT_TRUE(game.PlayUntilMap());
  const auto config = decor->Config();
  ASSERT_NE(config, nullptr);

  // The run's welcome on the map leads into the garden.
  ASSERT_TRUE(AnswerOthersUntilTop(game, "DecorWelcomeDialog", OthersAre::GoneOn));
  EXPECT_TRUE(game.SaveWindow("decor_welcome.png"));
  Platform::Button* toTheGarden = DialogActionButton(*player.TopDialog(), "CONTINUE");
  ASSERT_NE(toTheGarden, nullptr);
  player.TapButton(*toTheGarden);
  ASSERT_TRUE(player.StepUntil(GardenReady, 60 * 20)) << "on: " << player.ActiveScene();
  EXPECT_EQ(player.ActiveScene(), "DecorScene");
  EXPECT_TRUE(game.Profile()->learningProgressData->Has(Knowledge::DECOR_OPEN)) << "the run's welcome is seen";
  ASSERT_TRUE(LeaveTheGarden(game));
  ExpectTheEarnPointsHint(game);
  if (::testing::Test::HasFatalFailure()) return;

  // Three rounds won in a row pay the garden's points.
  std::shared_ptr<GameSessionModel> session;
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  }
  ASSERT_TRUE(game.AnswerStartDialogs());
  const int32_t balance = config->startingEventCurrency + config->currencyForThreeLevels;
  ASSERT_EQ(game.Profile()->DecorUserData->currentCollectedCurrency, balance);

  // The garden's badge on the map, signed while an upgrade is affordable; a tap opens the garden.
  ASSERT_NE(player.Map(), nullptr);
  auto* slot = GUILevelMapHUD::BadgeSlot<DecorBadgeContainer>(player.Map()->hud(), DecorBadgeContainer::kSlotName);
  ASSERT_NE(slot, nullptr);
  DecorBadge* badge = slot->decorBadge();
  ASSERT_NE(badge, nullptr) << "the run's badge is on the map";
  EXPECT_TRUE(badge->signShown()) << "an upgrade is affordable";
  EXPECT_TRUE(game.SaveWindow("decor_map_badge.png"));
  auto* badgeButton = badge->gameObject().GetComponent<Platform::Button>();
  ASSERT_NE(badgeButton, nullptr);
  ASSERT_TRUE(player.StepUntil([&] { return player.MapWaitsForPlayer(); }, 60 * 10));
  player.TapButton(*badgeButton);
  ASSERT_TRUE(player.StepUntil(GardenReady, 60 * 20)) << "on: " << player.ActiveScene();
  DecorScreen* garden = DecorScreensGarden();
  UpgradesView* view = garden->upgradesView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->StandingDecorations(), (std::vector<std::string>{"BrokenFenceD", "MudD", "OldShedD", "StumpD", "WeedsD"}))
      << "the garden before any purchase";
  ASSERT_EQ(view->Upgrades().size(), 4u) << "the first phase's upgrades are on offer";
  EXPECT_TRUE(game.SaveWindow("decor_garden.png"));
  for (const auto& f : Platform::CheckLayout(game.engine()))
    if (f.element.find("DecorUI") != std::string::npos) ADD_FAILURE() << "the garden's HUD: " << f.ToString();

  // The guide's first task points at the first marker; a tap on it opens its tooltip (the task is
  // done) and flies the camera to it; its buy button buys.
  EXPECT_TRUE(garden->hud()->ftueTipShown());
  EXPECT_EQ(garden->learning()->GetKnowledgeInProcess(), Knowledge::DECOR_FIRST_TASK);
  Upgrade* marker = view->UpgradeAt(0);
  ASSERT_NE(marker, nullptr);
  ASSERT_TRUE(player.StepUntil([&] { return !marker->touchDisabled(); }, 60 * 2));
  ASSERT_NE(marker->_showTooltipsButton.get(), nullptr);
  player.TapButton(*marker->_showTooltipsButton->button());
  EXPECT_TRUE(marker->isShown());
  EXPECT_TRUE(game.Profile()->learningProgressData->Has(Knowledge::DECOR_FIRST_TASK));
  EXPECT_FALSE(garden->hud()->ftueTipShown());
  ASSERT_TRUE(player.StepUntil([&] { return !garden->camera().flying(); }, 60 * 3));
  EXPECT_FLOAT_EQ(garden->camera().scale(), garden->camera().maxZoomIn) << "the camera flew in to the tooltip";
  EXPECT_TRUE(game.SaveWindow("decor_tooltip.png"));
  ASSERT_TRUE(marker->_buyButton.get() && marker->_buyButton->activeInHierarchy()) << "the points cover the price";
  auto heard = std::make_unique<SoundsHeard>();
  const int32_t pendingXp = game.Profile()->PlayerStatusUserData->PendingXp;
  ASSERT_GT(XpOf("decor1"), 0);
  player.TapButton(*marker->_upgradeButton->button());
  ASSERT_TRUE(player.StepUntil([&] { return !garden->mediator()->touchDisabled() && !garden->camera().flying(); }, 60 * 5));
  player.Step(60);
  EXPECT_EQ(game.Profile()->DecorUserData->currentCollectedCurrency, balance - config->UpgradeDatasList[0].price);
  EXPECT_EQ(game.StoredProfile().at("DecorUserData").at("stagesBought"), nlohmann::json::array({0}));
  const auto standing = view->StandingDecorations();
  EXPECT_NE(std::find(standing.begin(), standing.end(), "LawnD"), standing.end()) << "the lawn grew";
  EXPECT_EQ(std::find(standing.begin(), standing.end(), "WeedsD"), standing.end()) << "the weeds went";
  EXPECT_TRUE(marker->isRemoved());
  EXPECT_EQ(garden->hud()->_decorPointCountManager->text->text(), std::to_string(balance - config->UpgradeDatasList[0].price));
  EXPECT_TRUE(game.SaveWindow("decor_bought.png"));
  EXPECT_EQ(heard->Count(SoundKey::BuyCards), 1) << "the purchase is heard";
  EXPECT_EQ(heard->Count(SoundKey::WinCardsCount), 0) << "not the finishing upgrade's";
  EXPECT_EQ(game.Profile()->PlayerStatusUserData->PendingXp, pendingXp + XpOf("decor1"))
      << "a purchase of the first stages earns their status experience";
  EXPECT_EQ(game.StoredProfile().at("PlayerStatusUserData").at("PendingXp"), pendingXp + XpOf("decor1"));

  // The HUD's market icon: the cart, or the gift while a video's reward waits in the market, as the
  // coin counter's mark says; a tap opens the market over the garden, whose close comes back to it.
  DecorMarketIcon* marketIcon = garden->hud()->_marketIcon.get();
  GUICoinsCounterManager* coinsCounter = garden->hud()->_coinsCounter.get();
  ASSERT_TRUE(marketIcon && coinsCounter);
  const AdRewardMarkSource& marks = GUICoinsCounterManager::AdRewardMarks();
  ASSERT_TRUE(marks.isAvailable);
  EXPECT_EQ(marketIcon->giftShown(), marks.isAvailable());
  EXPECT_EQ(coinsCounter->AdMarkShown(), marks.isAvailable());
  EXPECT_EQ(marketIcon->_market->activeSelf(), !marks.isAvailable());
  marketIcon->OnMarketAdStateChanged(true);
  EXPECT_TRUE(marketIcon->giftShown()) << "a video's reward comes: the gift";
  marketIcon->OnMarketAdStateChanged(marks.isAvailable());
  EXPECT_EQ(coinsCounter->value_->text(), Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(game.Profile()->Coins()));
  auto* marketButton = marketIcon->gameObject().GetComponent<Platform::Button>();
  ASSERT_NE(marketButton, nullptr);
  ASSERT_TRUE(player.StepUntil(GardenReady, 60 * 5));
  player.TapButton(*marketButton);
  // The market opens as it does from the map: a sale offered on the way is closed.
  MarketDialog* market = nullptr;
  ASSERT_TRUE(player.StepUntil(
      [&] {
        market = dynamic_cast<MarketDialog*>(player.TopDialog());
        if (BaseDialog* top = player.TopDialog(); top && !market && !top->IsAppearing()) CloseTheTopDialog(player);
        return market && !market->IsAppearing();
      },
      60 * 20))
      << "the market icon opens the market; on top: " << (player.TopDialog() ? player.TopDialog()->ClassName() : "nothing");
  EXPECT_EQ(player.ActiveScene(), "DecorScene") << "over the garden";
  EXPECT_TRUE(game.SaveWindow("decor_market.png"));
  // Closed, the market (and what it offers on the way out) leaves the player in the garden.
  ASSERT_TRUE(player.StepUntil(
      [&] {
        CloseTheTopDialog(player);
        return !player.TopDialog() && GardenReady();
      },
      60 * 20))
      << "on top: " << (player.TopDialog() ? player.TopDialog()->ClassName() : "nothing");
  EXPECT_EQ(player.ActiveScene(), "DecorScene");

  // The rest of the first phase completes the first stage: the chest shows what the purchase paid
  // (in its own write), then the next phase's markers come and the slider starts over.
  game.Profile()->DecorUserData->currentCollectedCurrency = 1000;
  game.Profile()->DecorUserData->Notify();
  const int64_t coins = game.Profile()->Coins();
  for (int32_t i : {1, 2, 3}) {
    ASSERT_TRUE(player.StepUntil(GardenReady, 60 * 5)) << "before upgrade " << i;
    garden->hud()->InvokeButtonAction("APPLY" + std::to_string(i));
  }
  ASSERT_TRUE(player.StepUntil([&] { return DialogOnTop(game, "DecorChestRewardDialog"); }, 60 * 10));
  EXPECT_EQ(game.Profile()->Coins(), coins + config->DecorationStagesList[0].RewardDatas[0].Count)
      << "the chest was paid with the purchase";
  EXPECT_EQ(heard->Count(SoundKey::BuyCards), 4);
  EXPECT_EQ(heard->Count(SoundKey::EventGemHuntStart), 1) << "the completed stage's chest is announced";
  EXPECT_TRUE(garden->mediator()->touchDisabled()) << "the garden waits for the chest";
  EXPECT_TRUE(game.SaveWindow("decor_chest.png"));
  Platform::Button* collect = DialogActionButton(*player.TopDialog(), "COLLECT");
  ASSERT_NE(collect, nullptr);
  player.TapButton(*collect);
  ASSERT_TRUE(player.StepUntil(GardenReady, 60 * 10));
  player.Step(30);
  int offered = 0;
  for (Upgrade* u : view->Upgrades()) offered += u->isRemoved() ? 0 : 1;
  EXPECT_EQ(offered, 4) << "the second phase's upgrades";
  EXPECT_EQ(garden->hud()->_progressSlider->text->text(), "0/4");
  EXPECT_EQ(game.Profile()->Coins(), coins + config->DecorationStagesList[0].RewardDatas[0].Count) << "paid once";

  // A mouse drag pans the garden; the wheel and a pinch zoom it.
  DecorScreenCameraController& camera = garden->camera();
  ASSERT_TRUE(player.StepUntil([&] { return !camera.flying(); }, 60 * 3));
  EXPECT_FLOAT_EQ(camera.scale(), 1) << "the purchase flew the camera back";
  const Platform::Vector3 before = camera.position();
  const Platform::Vector2 start{200, 420};
  Platform::PressPointer(game.display(), true, start);
  player.Step();
  for (int i = 1; i <= 10; ++i) {
    PushMouseMotion(game, {start.x + 12.0f * i, start.y + 8.0f * i}, {12, 8});
    player.Step();
  }
  Platform::PressPointer(game.display(), false, {start.x + 120, start.y + 80});
  player.Step(2);
  EXPECT_GT(camera.position().x, before.x) << "dragged right, the garden follows";
  EXPECT_GT(camera.position().y, before.y);
  EXPECT_LE(camera.position().x, camera.HalfRange().x) << "never past its edge";
  PushWheel(3);
  player.Step(2);
  const float wheeled = camera.scale();
  EXPECT_GT(wheeled, 1) << "the wheel zooms in";
  PushFinger(game, SDL_FINGERDOWN, 1, {200, 400});
  player.Step();
  PushFinger(game, SDL_FINGERDOWN, 2, {300, 400});
  player.Step();
  for (int i = 1; i <= 10; ++i) {
    PushFinger(game, SDL_FINGERMOTION, 1, {200.0f - 10 * i, 400});
    PushFinger(game, SDL_FINGERMOTION, 2, {300.0f + 10 * i, 400});
    player.Step();
  }
  PushFinger(game, SDL_FINGERUP, 1, {100, 400});
  PushFinger(game, SDL_FINGERUP, 2, {400, 400});
  player.Step(2);
  EXPECT_GT(camera.scale(), wheeled) << "two fingers apart zoom in";
  EXPECT_LE(camera.scale(), camera.maxZoomIn);
  EXPECT_TRUE(game.SaveWindow("decor_zoomed.png"));

  // The rest of the garden: each stage's chest, then the finished garden's photo and its show-off.
  game.Profile()->DecorUserData->currentCollectedCurrency = 10000;
  game.Profile()->DecorUserData->Notify();
  auto collectChest = [&] {
    if (!DialogOnTop(game, "DecorChestRewardDialog")) return;
    if (Platform::Button* b = DialogActionButton(*player.TopDialog(), "COLLECT")) player.TapButton(*b);
  };
  const auto upgrades = static_cast<int32_t>(config->UpgradeDatasList.size());
  for (int32_t i = 4; i < upgrades; ++i) {
    ASSERT_TRUE(player.StepUntil(
        [&] {
          collectChest();
          return GardenReady() && view->UpgradeAt(i) && !view->UpgradeAt(i)->touchDisabled();
        },
        60 * 20))
        << "upgrade " << i << " is not offered";
    garden->hud()->InvokeButtonAction("APPLY" + std::to_string(i));
  }
  ASSERT_TRUE(player.StepUntil([&] { return DialogOnTop(game, "DecorChestRewardDialog"); }, 60 * 10)) << "the last chest";
  collectChest();
  ASSERT_TRUE(player.StepUntil([&] { return DialogOnTop(game, "DecorPhotoDialog"); }, 60 * 10)) << "the finished garden's photo";
  EXPECT_TRUE(Decor()->Upgrades()->IsEventCompleted());
  EXPECT_EQ(heard->Count(SoundKey::WinCardsCount), 1) << "the finishing upgrade rings on";
  EXPECT_EQ(heard->Count(SoundKey::BuyCards), upgrades - 1);
  EXPECT_EQ(heard->Count(SoundKey::EventGemHuntStart), static_cast<int>(config->upgradesCountForStage.size()))
      << "each stage's chest is announced";
  EXPECT_EQ(heard->Count(SoundKey::StreakStar), 1) << "the finished garden's photo chimes";
  EXPECT_EQ(game.Profile()->PlayerStatusUserData->PendingXp - pendingXp, upgrades * XpOf("decor1"))
      << "every purchase earned its experience";
  EXPECT_TRUE(game.SaveWindow("decor_finished_photo.png"));
  Platform::Button* ok = DialogActionButton(*player.TopDialog(), "OK");
  ASSERT_NE(ok, nullptr);
  player.TapButton(*ok);
  ASSERT_TRUE(player.StepUntil([&] { return view->showingOff(); }, 60 * 5)) << "the show-off starts";
  EXPECT_EQ(heard->Count(SoundKey::GladeUnlock), 1) << "the show-off is heard";
  heard.reset();
  ASSERT_TRUE(player.StepUntil([&] { return !view->showingOff(); }, 60 * 20));
  player.Step(60);
  const auto finished = view->StandingDecorations();
  for (const auto& d : Decor()->Links()->AnimationsQueue)
    EXPECT_NE(std::find(finished.begin(), finished.end(), d.field), finished.end())
        << d.field << " stands in the finished garden";
  EXPECT_FALSE(garden->hud()->_progressSlider->gameObject().activeSelf()) << "no stage is left to fill";
  EXPECT_TRUE(game.SaveWindow("decor_finished.png"));

  // Back to the map; a restart keeps the garden.
  ASSERT_TRUE(LeaveTheGarden(game));
  ASSERT_TRUE(game.Restart(kDecorScreensSeed));
  ASSERT_TRUE(Decor() && Decor()->IsCurrentMetaGameEventActive());
  EXPECT_EQ(game.Profile()->DecorUserData->stagesBought.size(), config->UpgradeDatasList.size());
  EXPECT_TRUE(Decor()->Upgrades()->IsEventCompleted());
}
// A run whose calendar names the coast: the same tasks on a beach by the sea, drawn in code, with
// the coast's texts. A run whose skin the game cannot draw reports it, goes back to the map and goes
// on in the garden's skin, which the next visit shows and a restart keeps.
TEST(AssembledDecorScreens, InTheWindowTheCoastsRunShowsTheBeachAndASkinThatCannotBeDrawnFallsBackToTheGarden) {
  ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start(kDecorScreensSeed)) << game.windowProblem();
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(ClockIntoTheCoast(clock)) << "the packaged calendar has no coast run ahead";
  game.player().Step(5);
  ASSERT_TRUE(game.Restart(kDecorScreensSeed));
  GamePlayer& player = game.player();
  ASSERT_TRUE(Decor() && Decor()->IsCurrentMetaGameEventActive())
      << "requirements " << Decor()->IsRequirementsPassed() << ", bundles " << Decor()->AreResourcesAvailable();
  EXPECT_EQ(game.Profile()->DecorUserData->model.skinId, "coast");
  ASSERT_TRUE(game.PlayUntilMap());

  // Later in the calendar other runs welcome the player first; after a round the beach's welcome
  // comes, and leads onto the beach.
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  ASSERT_TRUE(AnswerOthersUntilTop(game, "DecorWelcomeDialog", OthersAre::Closed))
      << "on top: " << (player.TopDialog() ? player.TopDialog()->ClassName() : "nothing") << ", on " << player.ActiveScene();
  EXPECT_EQ(dynamic_cast<DecorWelcomeDialog*>(player.TopDialog())->_header->text(),
            Corvanta::Core::Utils::CStringUtils::Localize("decor_welcome_header_coast"));
  EXPECT_TRUE(game.SaveWindow("decor_coast_welcome.png"));
  Platform::Button* toTheBeach = DialogActionButton(*player.TopDialog(), "CONTINUE");
  ASSERT_NE(toTheBeach, nullptr);
  player.TapButton(*toTheBeach);
  ASSERT_TRUE(player.StepUntil(GardenReady, 60 * 20)) << "on: " << player.ActiveScene();
  UpgradesView* view = DecorScreensGarden()->upgradesView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->skin(), "coast");
  EXPECT_NE(view->gameObject().Find("Ground/Sea"), nullptr) << "the beach lies by the sea";
  Decoration* seaweed = view->DecorationNamed("WeedsD");
  ASSERT_NE(seaweed, nullptr);
  EXPECT_NE(seaweed->gameObject().Find("Weed"), nullptr) << "the weeds of the coast are seaweed";
  Upgrade* first = view->UpgradeAt(0);
  ASSERT_NE(first, nullptr);
  using Corvanta::Core::Utils::CStringUtils;
  EXPECT_EQ(first->_taskNameText->text(), CStringUtils::Localize("decor_task_1_coast"));
  EXPECT_NE(first->_taskNameText->text(), CStringUtils::Localize("decor_task_1_garden"));
  EXPECT_EQ(DecorScreensGarden()->hud()->_ftueText->text(), CStringUtils::Localize("decor_ftue_hint_coast"));
  EXPECT_TRUE(game.SaveWindow("decor_coast.png"));
  for (const auto& f : Platform::CheckLayout(game.engine()))
    if (f.element.find("DecorUI") != std::string::npos) ADD_FAILURE() << "the coast's HUD: " << f.ToString();
  ASSERT_TRUE(LeaveTheGarden(game));
  // Back on the map, the badge's tap opens the beach again (the map waits for the player once the
  // loading cover has gone).
  ASSERT_TRUE(player.StepUntil([&] { return player.MapWaitsForPlayer(); }, 60 * 10));
  {
    auto* slot = GUILevelMapHUD::BadgeSlot<DecorBadgeContainer>(player.Map()->hud(), DecorBadgeContainer::kSlotName);
    ASSERT_NE(slot, nullptr);
    // The map's badges come back with its first frames.
    player.StepUntil([&] { return slot->decorBadge() != nullptr; }, 60);
    DecorBadge* badge = slot->decorBadge();
    ASSERT_NE(badge, nullptr) << "the badge after the visit";
    auto* tap = badge->gameObject().GetComponent<Platform::Button>();
    ASSERT_NE(tap, nullptr);
    ASSERT_TRUE(player.TapButton(*tap));
    ASSERT_TRUE(player.StepUntil(GardenReady, 60 * 20)) << "on: " << player.ActiveScene();
    EXPECT_EQ(DecorScreensGarden()->upgradesView()->skin(), "coast");
    ASSERT_TRUE(LeaveTheGarden(game));
  }

  // The run's skin becomes one this game has no drawing of (a calendar naming a skin of a later
  // version): the garden cannot open in it.
  {
    Platform::LogCapture log;
    game.Profile()->DecorUserData->model.skinId = "winter";
    game.Profile()->DecorUserData->Notify();
    ASSERT_TRUE(OpenTheGardenScene(game));
    ASSERT_TRUE(player.StepUntil([&] { return DecorScreensGarden() != nullptr; }, 60 * 20)) << "the garden is not even tried";
    ASSERT_TRUE(player.StepUntil(
        [&] { return player.Map() && !DecorScreensGarden() && player.ActiveScene() == "RadevoLevelMap"; }, 60 * 20))
        << "the player is not back on the map; on: " << player.ActiveScene();
    EXPECT_TRUE(log.Contains("Fail to create decor skinId winter, coast. Bundles status ")) << "the failure is reported";
    EXPECT_TRUE(log.Contains("decor_skin_coast is available. ")) << "with the state of each of the event's bundles";
  }
  EXPECT_EQ(game.Profile()->DecorUserData->model.skinId, "garden");
  EXPECT_EQ(game.StoredProfile().at("DecorUserData").at("model").at("skinId"), "garden") << "saved at once";
  EXPECT_TRUE(Decor()->IsCurrentMetaGameEventActive()) << "the run goes on";

  // The next visit shows the garden's skin; a restart keeps it.
  ASSERT_TRUE(OpenTheGardenScene(game));
  ASSERT_TRUE(player.StepUntil(GardenReady, 60 * 20)) << "on: " << player.ActiveScene();
  ASSERT_NE(DecorScreensGarden()->upgradesView(), nullptr);
  EXPECT_EQ(DecorScreensGarden()->upgradesView()->skin(), "garden");
  EXPECT_EQ(DecorScreensGarden()->upgradesView()->gameObject().Find("Ground/Sea"), nullptr);
  ASSERT_TRUE(LeaveTheGarden(game));
  ASSERT_TRUE(game.Restart(kDecorScreensSeed));
  EXPECT_EQ(game.Profile()->DecorUserData->model.skinId, "garden");
}
#endif

}  // namespace
}  // namespace TillbrookTest
