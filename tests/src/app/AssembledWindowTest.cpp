// The game in its window, as a new player meets it: the window's renderer draws every frame, the
// screen goes on living under the dialogs' veil, and every tap and the back key reach the game as
// the window's own events through its event pump. The window is SDL's
// offscreen one (the tests' launcher names that video driver): no display is needed.
#include <gtest/gtest.h>

#include <tuple>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "ads/PlayForAdMediator.h"
#include "app/AppManager.h"
#include "app/AutoPlay.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/market/MarketDialog.h"
#include "economy/market/MarketProductViews.h"
#include "economy/market/PiggyBadge.h"
#include "economy/market/PiggyBankDialogs.h"
#include "economy/piggybank/PiggyBankManager.h"
#include "economy/purchases/MarketManager.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "economy/rewards/views/RewardDialog.h"
#include "game/table/GameSessionModel.h"
#include "map/ExchangeDialogs.h"
#include "map/LevelStartDialog.h"
#include "map/LevelStartManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/WheelDialogs.h"
#include "map/WheelLevelEndBadge.h"
#include "map/harvest/HarvestMapFeature.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Display.h"
#include "platform/ui/LayoutCheck.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "resources/DataManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/GUIHudViews.h"
#include "round/hud/LevelEndDialogs.h"
#include "services/localization/LMLocalizationManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/DeviceLanguage.h"
#include "src/app/DialogLayout.h"
#include "src/app/OldMapSave.h"
#include "src/app/RoundDialogs.h"
#include "tutorial/NarrativeIntro.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/StandardDialogs.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

// The seed under which the bot clears the first level of a new player.
constexpr uint32_t kWindowWinningSeed = 1;

// ---- what the window shows ----

// A rectangle of window pixels, origin at the upper-left corner, half-open.
struct Area {
  int x0, y0, x1, y1;
  int64_t pixels() const { return x1 > x0 && y1 > y0 ? int64_t(x1 - x0) * (y1 - y0) : 0; }
};

Area AreaOf(const Platform::RectTransform& rect, const Platform::Picture& picture) {
  Platform::Vector3 corners[4];
  rect.GetWorldCorners(corners);
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const auto& c : corners) {
    const Platform::Vector2 s = Platform::RectTransformUtility::WorldToScreenPoint(rect, c);
    x0 = std::min(x0, s.x);
    x1 = std::max(x1, s.x);
    y0 = std::min(y0, s.y);
    y1 = std::max(y1, s.y);
  }
  // Screen points have their origin at the lower left.
  Area a{int(std::ceil(x0)), picture.height - int(std::floor(y1)), int(std::floor(x1)), picture.height - int(std::ceil(y0))};
  a.x0 = std::max(a.x0, 0);
  a.y0 = std::max(a.y0, 0);
  a.x1 = std::min(a.x1, picture.width);
  a.y1 = std::min(a.y1, picture.height);
  return a;
}

float Difference(const Platform::Color& a, const Platform::Color& b) {
  return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

// The share of the area taken by its most common colour.
double FlatShare(const Platform::Picture& picture, const Area& area) {
  std::unordered_map<uint32_t, int64_t> counts;
  int64_t best = 0;
  for (int y = area.y0; y < area.y1; ++y)
    for (int x = area.x0; x < area.x1; ++x)
      best = std::max(best, ++counts[picture.argb[size_t(y) * size_t(picture.width) + size_t(x)] | 0xff000000u]);
  return area.pixels() ? double(best) / double(area.pixels()) : 1.0;
}

// The share of the area's pixels that differ between the two pictures.
double ChangedShare(const Platform::Picture& a, const Platform::Picture& b, const Area& area) {
  if (a.width != b.width || a.height != b.height || !area.pixels()) return 0;
  int64_t changed = 0;
  for (int y = area.y0; y < area.y1; ++y)
    for (int x = area.x0; x < area.x1; ++x)
      if (Difference(a.At(x, y), b.At(x, y)) > 0.12f) ++changed;
  return double(changed) / double(area.pixels());
}

// The dialog with its button is drawn in the window: the window is not one colour (black, or the
// clear colour), and where the button is, the window shows the dialog's own pixels: with the dialog
// made see-through for a frame, the window shows there what lies under it (the screen, under the
// veil when the dialog has one). The window's picture is saved as `shot` to be looked at.
::testing::AssertionResult DrawnInTheWindow(AssembledGame& game, BaseDialog& dialog, Platform::Button& button,
                                            const std::string& shot) {
  const Platform::Picture picture = game.WindowPixels();
  if (picture.empty()) return ::testing::AssertionFailure() << "the window's pixels cannot be read";
  picture.SavePng(std::string(TB_BINARY_DIR) + "/" + shot);
  const Area all{0, 0, picture.width, picture.height};
  if (const double flat = FlatShare(picture, all); flat > 0.85)
    return ::testing::AssertionFailure() << "the window is nearly one colour (" << flat * 100 << "% of it), see " << shot;
  auto* rect = button.gameObject().GetComponent<Platform::RectTransform>();
  if (!rect) return ::testing::AssertionFailure() << "the button has no rectangle";
  const Area area = AreaOf(*rect, picture);
  if (area.pixels() < 16) return ::testing::AssertionFailure() << "the button lies outside the window";
  auto* group = dialog.gameObject().GetComponent<Platform::CanvasGroup>();
  if (!group) group = dialog.gameObject().AddComponent<Platform::CanvasGroup>();
  const float alpha = group->alpha();
  group->SetAlpha(0);
  game.player().Step();
  const Platform::Picture without = game.WindowPixels();
  group->SetAlpha(alpha);
  game.player().Step();
  if (const double own = ChangedShare(picture, without, area); own < 0.3)
    return ::testing::AssertionFailure() << "where the button is, the window shows what lies under the dialog (only " << own * 100
                                         << "% of its pixels are the dialog's own), see " << shot;
  return ::testing::AssertionSuccess();
}

// ---- reaching the dialogs ----

BaseDialog* WindowTop(AssembledGame& game) { return game.player().TopDialog(); }

// The dialog of that class on top once it has appeared (frames run until then), else none.
BaseDialog* Shown(AssembledGame& game, const std::string& className, int frames = 60 * 20) {
  return TillbrookTest::WaitForDialog(game.player(), className, frames);
}

// The active button of that object name under `root`.
Platform::Button* WindowButtonNamed(Platform::SceneObject& root, const std::string& name) {
  for (auto* b : root.GetComponentsInChildren<Platform::Button>())
    if (b->gameObject().name() == name && b->gameObject().activeInHierarchy() && b->IsInteractable()) return b;
  return nullptr;
}

// The dialog's button that reports the action.
Platform::Button* WindowActionButton(BaseDialog& dialog, const std::string& action) {
  for (DialogButton* b : dialog.gameObject().GetComponentsInChildren<DialogButton>(false))
    if (b->buttonAction() && b->buttonAction()->GetAction() == action && b->button() && b->button()->IsInteractable())
      return b->button();
  return nullptr;
}

bool TapNamed(AssembledGame& game, Platform::SceneObject& root, const std::string& name) {
  Platform::Button* b = WindowButtonNamed(root, name);
  if (!b) return false;
  game.player().TapButton(*b);
  game.player().Step(3);
  return true;
}

bool MapAtRest(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  return map && map->Initialized() && map->hud() && !map->hud()->ButtonsLocked() && game.player().MapWaitsForPlayer() &&
         !WindowTop(game);
}

// A new player's first round is won (through the developer panel) and the map comes to rest, its
// welcome story answered.
bool OnTheMapAfterTheFirstRound(AssembledGame& game) {
  if (!game.player().StepUntil([&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); }, 60 * 60))
    return false;
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  if (!game.PlayUntilMap() || !game.AnswerStartDialogs()) return false;
  if (!game.player().StepUntil([&] { return MapAtRest(game); }, 60 * 20)) return false;
  // A returning player is pointed at the play button first, under a veil that takes every other
  // tap; a tap on the veil puts the lesson away, as a player would.
  game.player().Step(60);
  if (Platform::Button* veil = WindowButtonNamed(game.player().Map()->hud()->gameObject(), "LeftTop")) {
    game.player().TapButton(*veil);
    game.player().Step(60);
  }
  return true;
}

bool RoundWaits(AssembledGame& game) {
  return game.player().StepUntil([&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); }, 60 * 60);
}

Platform::SceneObject& Hud(AssembledGame& game) { return game.player().Map()->hud()->gameObject(); }

BaseDialog* OpenSettings(AssembledGame& game) {
  if (!OnTheMapAfterTheFirstRound(game) || !TapNamed(game, Hud(game), "SettingsButton")) return nullptr;
  return Shown(game, "SettingsDialog");
}

template <class T>
T* WindowModule() {
  const auto modules = AppManager::GetInheritorsOf<T>();
  return modules.size() == 1 ? modules[0] : nullptr;
}

std::shared_ptr<UserGladeData> WindowGladeRecord(int32_t id) {
  DataManager* data = WindowModule<DataManager>();
  if (!data) return nullptr;
  for (const auto& map : data->GetAllMapData())
    if (const auto glade = map ? map->GetGladeById(id) : nullptr) return glade;
  return nullptr;
}

// The bot wins the first round by taps (under this seed) and its win dialog comes to rest, its
// badges counted.
RadevoGameWinDialog* WinDialogOfTheFirstRound(AssembledGame& game) {
  for (int i = 0; i < 60 * 600; ++i) {
    BaseDialog* top = WindowTop(game);
    if (top && top->ClassName() == "RadevoGameWinDialog") {
      auto* win = dynamic_cast<RadevoGameWinDialog*>(Shown(game, "RadevoGameWinDialog"));
      if (win) game.player().Step(240);
      return win;
    }
    game.player().PlayStep();
  }
  return nullptr;
}

// ---- every kind of dialog, in the window ----

struct DialogCase {
  std::string name;
  std::string className;
  // From a new install: reaches the dialog as a player does and answers it once it has appeared.
  std::function<BaseDialog*(AssembledGame&)> open;
  // The button the player taps.
  std::function<Platform::Button*(BaseDialog&)> button;
  // What the tap did; the dialog is still alive only for cases that keep it.
  std::function<bool(AssembledGame&, BaseDialog&)> answered;
};

bool Closed(AssembledGame& game) { return WindowTop(game) == nullptr; }

bool OnTop(AssembledGame& game, const std::string& className) {
  BaseDialog* top = WindowTop(game);
  return top && top->ClassName() == className && !top->IsAppearing();
}

std::vector<DialogCase> Cases() {
  auto action = [](std::string a) { return [a](BaseDialog& d) { return WindowActionButton(d, a); }; };
  auto named = [](std::string n) { return [n](BaseDialog& d) { return WindowButtonNamed(d.gameObject(), n); }; };
  return {
      {"LevelStart", "LevelStartDialog",
       [](AssembledGame& game) -> BaseDialog* {
         if (!OnTheMapAfterTheFirstRound(game)) return nullptr;
         game.player().TapButton(*game.player().Map()->playButton());
         return Shown(game, "LevelStartDialog");
       },
       action("StartGame"),
       [](AssembledGame& game, BaseDialog&) {
         return game.player().Round() && game.player().Round()->gameSessionModel()->globalLevelId == 2;
       }},
      {"Settings", "SettingsDialog", OpenSettings, named("Button_CLOSE"),
       [](AssembledGame& game, BaseDialog&) { return Closed(game); }},
      {"CardBacks", "ShirtsDialog",
       [](AssembledGame& game) -> BaseDialog* {
         BaseDialog* settings = OpenSettings(game);
         if (!settings || !TapNamed(game, settings->gameObject(), "Button_ShirtsButton")) return nullptr;
         return Shown(game, "ShirtsDialog");
       },
       named("Button_CLOSE"), [](AssembledGame& game, BaseDialog&) { return OnTop(game, "SettingsDialog"); }},
      {"Languages", "LocalizationDialog",
       [](AssembledGame& game) -> BaseDialog* {
         BaseDialog* settings = OpenSettings(game);
         if (!settings || !TapNamed(game, settings->gameObject(), "Button_SelectLocale")) return nullptr;
         return Shown(game, "LocalizationDialog");
       },
       named("Option1"),
       [](AssembledGame& game, BaseDialog&) { return OnTop(game, "SettingsDialog") && game.Profile() != nullptr; }},
      {"QuitQuestion", "QuestionDialog",
       [](AssembledGame& game) -> BaseDialog* {
         if (!OnTheMapAfterTheFirstRound(game) || !TapNamed(game, Hud(game), "MenuButton")) return nullptr;
         Platform::SceneObject* panel = Hud(game).Find("MenuPanel");
         if (!panel || !TapNamed(game, *panel, "Menu_Exit")) return nullptr;
         return Shown(game, "QuestionDialog");
       },
       action("NO"), [](AssembledGame& game, BaseDialog&) { return Closed(game) && !game.engine().QuitRequested(); }},
      {"Market", "MarketDialog",
       [](AssembledGame& game) -> BaseDialog* {
         if (!OnTheMapAfterTheFirstRound(game)) return nullptr;
         auto* counter = game.player().Map()->hud()->coinsCounter.get();
         Platform::Button* button = counter ? counter->button.get() : nullptr;
         if (!button) return nullptr;
         game.player().TapButton(*button);
         BaseDialog* market = Shown(game, "MarketDialog", 60 * 30);
         game.player().Step(240);  // its cards come in
         return market;
       },
       action("CANCEL"), [](AssembledGame& game, BaseDialog&) { return Closed(game); }},
      {"Wheel", "WheelOfFortuneDialog",
       [](AssembledGame& game) -> BaseDialog* {
         if (!OnTheMapAfterTheFirstRound(game)) return nullptr;
         auto record = game.Profile()->UserRouletteData;
         record->SetStarsProgress(record->StarsToComplete() - 1);
         std::shared_ptr<GameSessionModel> session;
         if (!game.PlayAndWinTheNextRound(session)) return nullptr;
         return Shown(game, "WheelOfFortuneDialog", 60 * 30);
       },
       [](BaseDialog& d) {
         auto* wheel = dynamic_cast<WheelOfFortuneDialog*>(&d);
         return wheel && wheel->spinButton.get() ? wheel->spinButton.get()->button() : nullptr;
       },
       [](AssembledGame&, BaseDialog& d) { return static_cast<WheelOfFortuneDialog&>(d).IsPrizeShown(); }},
      {"LeaveQuestion", "QuestionDialog",
       [](AssembledGame& game) -> BaseDialog* {
         // No coin played yet: leaving the round asks first.
         if (!RoundWaits(game) || !TillbrookTest::GiveUpThroughTheHud(game.player())) return nullptr;
         return Shown(game, "QuestionDialog");
       },
       action("NO"),
       [](AssembledGame& game, BaseDialog&) {
         return Closed(game) && game.player().Round() && !game.player().Round()->gameSessionModel()->WasFinished();
       }},
      {"Lose", "RadevoGameLoseDialog",
       [](AssembledGame& game) -> BaseDialog* {
         if (!RoundWaits(game)) return nullptr;
         // Cards are played until the round holds coins: leaving then shows what is lost.
         AccountantManager& ledger = *AppManager::GetInheritorsOf<AccountantManager>().front();
         for (int i = 0; i < 4000 && ledger.PendingCoins() == 0; ++i) game.player().PlayStep();
         if (!game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 600) ||
             !TillbrookTest::GiveUpThroughTheHud(game.player()))
           return nullptr;
         return Shown(game, "RadevoGameLoseDialog");
       },
       action("OK"), [](AssembledGame& game, BaseDialog&) { return OnTop(game, "CompensationRewardDialog"); }},
      {"PiggyBank", "PiggyBankDialog",
       [](AssembledGame& game) -> BaseDialog* {
         // A player whose jar is open and was introduced: its badge on the map opens it.
         PiggyBankManager* piggy = WindowModule<PiggyBankManager>();
         if (!piggy || !game.player().StepUntil([&] { return piggy->model() != nullptr; }, 60 * 20)) return nullptr;
         piggy->model()->unlocked = true;
         piggy->model()->featureIsIntroduced = true;
         piggy->model()->featureWidgetIsRestarted = false;
         if (!OnTheMapAfterTheFirstRound(game)) return nullptr;
         PiggyBadge* badge = nullptr;
         if (!game.player().StepUntil(
                 [&] {
                   BaseBadgeContainer* cell = game.player().Map()->hud()->GetBadgeContainer("piggyBadgeContainer");
                   auto* slot = cell ? cell->gameObject().GetComponentInChildren<PiggyBadgeContainer>(true) : nullptr;
                   badge = slot ? slot->piggyBadge() : nullptr;
                   return badge && badge->PlayingClip().empty() && MapAtRest(game);
                 },
                 60 * 30))
           return nullptr;
         game.player().TapButton(*badge->gameObject().GetComponent<Platform::Button>());
         return Shown(game, PiggyBankDialog::kClassName);
       },
       action("CloseMainDialog"), [](AssembledGame& game, BaseDialog&) { return Closed(game); }},
      {"GladeComplete", "RadevoGladeCompleteDialog",
       [](AssembledGame& game) -> BaseDialog* {
         if (!OnTheMapAfterTheFirstRound(game)) return nullptr;
         // One star short of the first glade: the next win completes it.
         const auto first = WindowGladeRecord(1);
         if (!first) return nullptr;
         first->SetStarsProgress(first->StarsToComplete() - 1);
         first->SetMiddleProgressRewardsShown(true);
         std::shared_ptr<GameSessionModel> session;
         if (!game.PlayAndWinTheNextRound(session)) return nullptr;
         return Shown(game, "RadevoGladeCompleteDialog", 60 * 30);
       },
       action("APPLY"),
       [](AssembledGame&, BaseDialog&) { return WindowGladeRecord(1) && WindowGladeRecord(1)->IsRewardApplied(); }},
      {"Chest", RadevoRewardsDialog::kClassName,
       [](AssembledGame& game) -> BaseDialog* {
         // A player of the old map: the next start converts the save and shows its chest on the map.
         TillbrookTest::WriteOldMapSave(*game.Profile());
         game.Profile()->SetCoins(100);
         if (!game.CloseWindow() || !game.Restart()) return nullptr;
         auto* chest = dynamic_cast<ChestRewardDialog*>(
             TillbrookTest::GoOnUntilTheDialog(game.player(), "RadevoChestRewardDialog", 60 * 30));
         if (!chest ||
             !game.player().StepUntil([&] { return chest->state() == ChestRewardDialog::State::WaitingForTap; }, 60 * 10))
           return nullptr;
         return chest;
       },
       [](BaseDialog& d) {
         Platform::SceneObject* tap = static_cast<ChestRewardDialog&>(d).TapToOpenButton.get();
         return tap ? tap->GetComponent<Platform::Button>() : nullptr;
       },
       [](AssembledGame&, BaseDialog& d) {
         return static_cast<ChestRewardDialog&>(d).state() == ChestRewardDialog::State::ReadyToCollect;
       }},
      {"Reward", RewardDialog::kClassName,
       [](AssembledGame& game) -> BaseDialog* {
         // A free round for a watched ad, offered in the level start: the reward dialog grants it.
         if (!OnTheMapAfterTheFirstRound(game)) return nullptr;
         LevelStartManager* start = WindowModule<LevelStartManager>();
         PlayForAdMediator* ad = start ? start->GetPlayForAdMediator() : nullptr;
         if (!ad) return nullptr;
         ad->SetAdPlayer([](std::function<void(bool)> done) { done(true); });
         game.player().TapButton(*game.player().Map()->playButton());
         BaseDialog* dialog = Shown(game, LevelStartDialog::kClassName);
         if (!dialog) return nullptr;
         game.player().Step(30);
         if (!TillbrookTest::TapDialogAction(game.player(), "WatchAd")) return nullptr;
         return Shown(game, RewardDialog::kClassName);
       },
       action("APPLY"), [](AssembledGame& game, BaseDialog&) { return OnTop(game, LevelStartDialog::kClassName); }},
      {"Purchase", "PurchaseSuccessfulAnimatableDialog",
       [](AssembledGame& game) -> BaseDialog* {
         // The game as it ships sells through its test handler: a coin pack bought in the market.
         if (!OnTheMapAfterTheFirstRound(game)) return nullptr;
         MarketManager* market = WindowModule<MarketManager>();
         if (!market || !TillbrookTest::StepInRealTimeUntil(game, [&] { return market->CanSell("coin_pack_s"); })) return nullptr;
         game.player().TapButton(*game.player().Map()->hud()->coinsCounter->button.get());
         auto* shop = dynamic_cast<MarketDialog*>(Shown(game, "MarketDialog", 60 * 30));
         if (!shop) return nullptr;
         game.player().Step(240);  // its cards come in
         BaseMarketProductView* card = shop->Card("coin_pack_s");
         DialogButton* buy = card ? card->buyButton.get() : nullptr;
         if (!buy || !buy->button()) return nullptr;
         game.player().TapButton(*buy->button());
         // The test store asks first; its Buy is tapped through the window too.
         if (!TillbrookTest::AnswerTestStoreSheet(game)) return nullptr;
         BaseDialog* bought = nullptr;
         TillbrookTest::StepInRealTimeUntil(game, [&] {
           BaseDialog* top = WindowTop(game);
           bought = top && top->ClassName() == "PurchaseSuccessfulAnimatableDialog" ? top : nullptr;
           return bought != nullptr;
         });
         return bought ? Shown(game, "PurchaseSuccessfulAnimatableDialog") : nullptr;
       },
       action("COLLECT"),
       [](AssembledGame& game, BaseDialog&) {
         BaseDialog* top = WindowTop(game);
         return !top || top->ClassName() != "PurchaseSuccessfulAnimatableDialog";
       }},
      {"Info", InfoDialog::kClassName,
       [](AssembledGame& game) -> BaseDialog* {
         // The win dialog's wheel badge, once counted, explains the wheel.
         RadevoGameWinDialog* win = WinDialogOfTheFirstRound(game);
         if (!win || win->badges().empty()) return nullptr;
         auto* badge = dynamic_cast<WheelOfFortuneLevelEndBadge*>(win->badges().front().get());
         Platform::Button* button = badge ? badge->gameObject().GetComponentInChildren<Platform::Button>() : nullptr;
         if (!button) return nullptr;
         game.player().TapButton(*button);
         return Shown(game, InfoDialog::kClassName);
       },
       [](BaseDialog& d) {
         DialogButton* ok = static_cast<InfoDialog&>(d).buttonOk.get();
         return ok ? ok->button() : nullptr;
       },
       [](AssembledGame& game, BaseDialog&) { return OnTop(game, "RadevoGameWinDialog"); }},
  };
}

void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }

using TillbrookTest::DeviceLanguage;
using TillbrookTest::ShippedLanguages;

class AssembledWindowDialogs : public ::testing::TestWithParam<std::tuple<DialogCase, std::string>> {};

// Each dialog of the table in each language the game ships: drawn, laid out without a text cut or
// covered, and answering its tap.
TEST_P(AssembledWindowDialogs, OpensIsDrawnInTheWindowAndAnswersATapThroughTheWindowsEvents) {
  const DialogCase& c = std::get<0>(GetParam());
  const DeviceLanguage language(std::get<1>(GetParam()));
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start(kWindowWinningSeed)) << "no window: " << game.windowProblem();
  BaseDialog* dialog = c.open(game);
  ASSERT_NE(dialog, nullptr) << "the " << c.name << " dialog did not open; on top: "
                             << (WindowTop(game) ? WindowTop(game)->ClassName() : std::string("nothing")) << ", scene "
                             << game.player().ActiveScene();
  ASSERT_EQ(dialog->ClassName(), c.className);
  game.player().Step(30);  // the backdrop has faded in
  Platform::Button* button = c.button(*dialog);
  ASSERT_NE(button, nullptr) << "the " << c.name << " dialog shows no button to tap";
  EXPECT_TRUE(DrawnInTheWindow(game, *dialog, *button, "window_dialog_" + c.name + "_" + std::get<1>(GetParam()) + ".png"));
  EXPECT_TRUE(TillbrookTest::LaidOutWithoutOverlap(game, *dialog, TillbrookTest::SpokeOverSector));
  game.player().TapButton(*button);
  EXPECT_TRUE(game.player().StepUntil([&] { return c.answered(game, *dialog); }, 60 * 10))
      << "the tap on the " << c.name << " dialog's button was not answered; on top: "
      << (WindowTop(game) ? WindowTop(game)->ClassName() : std::string("nothing"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, AssembledWindowDialogs,
                         ::testing::Combine(::testing::ValuesIn(Cases()), ::testing::ValuesIn(ShippedLanguages())),
                         [](const ::testing::TestParamInfo<std::tuple<DialogCase, std::string>>& info) {
                           return std::get<0>(info.param).name + "_" + std::get<1>(info.param);
                         });

// ---- the screen under a dialog ----

// The texts a button shows, one after another.
std::string TextsOf(const Platform::Button& button) {
  std::string all;
  for (const auto* label : button.gameObject().GetComponentsInChildren<Platform::TextLabel>())
    if (label->gameObject().activeInHierarchy()) all += label->text() + "|";
  return all;
}

// The harvest's countdown on the map goes on ticking under the quit question: the window shows its
// new time where the button is, not a picture of the screen taken when the question opened.
TEST(AssembledWindow, TheHarvestCountdownGoesOnTickingUnderADialog) {
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start(kWindowWinningSeed)) << "no window: " << game.windowProblem();
  ASSERT_TRUE(OnTheMapAfterTheFirstRound(game));
  IMapHarvest* harvest = game.player().Map()->harvest() ? game.player().Map()->harvest()->Harvest() : nullptr;
  Platform::Button* button = harvest ? harvest->HarvestButton() : nullptr;
  ASSERT_NE(button, nullptr);
  // The first harvest is ready: collected, the next one counts down.
  if (harvest->IsHarvestReady()) game.player().TapButton(*button);
  ASSERT_TRUE(game.player().StepUntil([&] { return !harvest->IsHarvestReady() && MapAtRest(game); }, 60 * 20));
  game.player().Step(60);
  ASSERT_TRUE(TapNamed(game, Hud(game), "MenuButton"));
  Platform::SceneObject* panel = Hud(game).Find("MenuPanel");
  ASSERT_TRUE(panel && TapNamed(game, *panel, "Menu_Exit"));
  ASSERT_NE(Shown(game, "QuestionDialog"), nullptr);
  game.player().Step(30);  // the veil has faded in
  const Platform::Picture before = game.WindowPixels();
  ASSERT_FALSE(before.empty());
  const std::string shownBefore = TextsOf(*button);
  const Area area = AreaOf(*button->gameObject().GetComponent<Platform::RectTransform>(), before);
  ASSERT_GT(area.pixels(), 16) << "the harvest button lies in the window";

  // The countdown runs on the real clock: a second or two goes by.
  EXPECT_TRUE(TillbrookTest::StepInRealTimeUntil(
      game, [&] { return TextsOf(*button) != shownBefore; }, 4000))
      << "the countdown moved on";
  game.player().Step();
  const Platform::Picture after = game.WindowPixels();
  after.SavePng(std::string(TB_BINARY_DIR) + "/window_countdown_under_a_dialog.png");
  ASSERT_NE(WindowTop(game), nullptr) << "the question is still open";
  // A second going by may change a single digit of the countdown (a few thousandths of the button).
  EXPECT_GT(ChangedShare(before, after, area), 0.003) << "and the window shows it, see window_countdown_under_a_dialog.png";
}

// The map under the level start dialog, once both have come to rest, asks for no frame right
// away: the window's loop sleeps until its next timed wait (a countdown's second) instead of
// stepping and drawing the same picture again at the frame rate.
TEST(AssembledWindow, TheMapUnderTheLevelStartDialogAtRestAsksForNoFrame) {
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start(kWindowWinningSeed)) << "no window: " << game.windowProblem();
  ASSERT_TRUE(OnTheMapAfterTheFirstRound(game));
  Platform::Button* play = game.player().Map()->playButton();
  ASSERT_NE(play, nullptr);
  game.player().TapButton(*play);
  ASSERT_NE(Shown(game, LevelStartDialog::kClassName), nullptr);
  Platform::Engine& engine = game.engine();
  const auto atRest = [&] { return engine.SecondsUntilNeeded() > 0; };
  // What the dialog plays as it opens comes to its end.
  EXPECT_TRUE(game.player().StepUntil(atRest, 60 * 20)) << "still asks for frames:\n" << engine.WhatNeedsAFrame();
  // And it stays at rest over the frames the loop's idle ticks step. A worker's job still running
  // (a save, a log file's compression, slow on a loaded machine) is polled for, but the map and the
  // dialog asked for nothing.
  int awake = 0;
  std::string asked;
  for (int i = 0; i < 60; ++i) {
    game.player().Step();
    if (atRest()) continue;
    const std::string what = engine.WhatNeedsAFrame();
    if (what == "worker tasks\n") continue;
    ++awake;
    asked += what;
  }
  EXPECT_EQ(awake, 0) << "asked for frames:\n" << asked;
  ASSERT_NE(WindowTop(game), nullptr);
  EXPECT_EQ(WindowTop(game)->ClassName(), LevelStartDialog::kClassName) << "the dialog is still open";
}

// ---- stories in the window ----

int WindowStoredInt(const nlohmann::json& profile, const char* key) {
  return profile.is_object() && profile.contains(key) ? profile[key].get<int>() : -1;
}

// The bot plays the round (its taps through the window) until a dialog of that class shows and has
// appeared, which it leaves for the caller; none when it did not come within the frames.
BaseDialog* PlayUntilDialog(AssembledGame& game, const std::string& className, int frames = 60 * 600) {
  const uint64_t until = game.engine().time().frameCount + static_cast<uint64_t>(frames);
  while (game.engine().time().frameCount < until) {
    BaseDialog* top = WindowTop(game);
    if (top && top->ClassName() == className) return Shown(game, className);
    game.player().PlayStep();
  }
  return nullptr;
}

// Answers every dialog on the way (its going-on button) until one of that class shows and has
// appeared; the class names of those answered are collected.
BaseDialog* GoOnUntilDialog(AssembledGame& game, const std::string& className, std::vector<std::string>& answered,
                            int frames = 60 * 40) {
  for (int i = 0; i < frames; ++i) {
    BaseDialog* top = WindowTop(game);
    if (top && top->ClassName() == className) return Shown(game, className);
    if (top && top->IsStarted() && !top->IsAppearing() && !top->IsClosed())
      if (Platform::Button* b = GamePlayer::GoingOnButton(*top)) {
        answered.push_back(top->ClassName());
        game.player().TapButton(*b);
      }
    game.player().Step();
  }
  return nullptr;
}

TEST(AssembledWindow, ANewPlayerWinsByTapsClaimsTheWinPlaysLevelTwoAndAfterARestartTheWinIsKept) {
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start(kWindowWinningSeed)) << "no window: " << game.windowProblem();
  ASSERT_NE(game.player().Round(), nullptr) << "a new player goes straight into a round";
  const std::shared_ptr<GameSessionModel> first = game.player().Round()->gameSessionModel();
  ASSERT_EQ(first->globalLevelId, 1);

  // The first round, played to the win by taps; the win is claimed in its dialog.
  BaseDialog* win = PlayUntilDialog(game, "RadevoGameWinDialog");
  ASSERT_NE(win, nullptr) << "the bot wins level 1 under this seed";
  game.player().Step(30);
  Platform::Button* claim = GamePlayer::GoingOnButton(*win);
  ASSERT_NE(claim, nullptr);
  EXPECT_TRUE(DrawnInTheWindow(game, *win, *claim, "window_story_win.png"));
  game.player().TapButton(*claim);
  // On the way to the map a new installation is told the intro: drawn, then skipped by a tap.
  LoadingScreenNarrativeCoverComponent* intro = nullptr;
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        LoadingScreenCover* cover = AppManager::ScreenManager->CurrentLoadingCover();
        intro =
            cover && cover->showing() ? dynamic_cast<LoadingScreenNarrativeCoverComponent*>(cover->currentBackstage()) : nullptr;
        return intro && !intro->subtitles().empty();
      },
      60 * 60));
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("window_story_intro.png"));
  Platform::SceneObject* skip = intro->gameObject().Find("Button_Skip");
  ASSERT_NE(skip, nullptr);
  game.player().TapButton(*skip->GetComponent<Platform::Button>());
  ASSERT_TRUE(game.PlayUntilMap()) << "claiming the win leads to the map";
  EXPECT_TRUE(intro->isSkipped()) << "the tap went through the window";
  EXPECT_TRUE(first->IsVictory());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), 1);
  EXPECT_EQ(WindowStoredInt(game.StoredProfile(), "completeLevelsAmount"), 1) << "the win is stored";

  // The map's welcome story: drawn, and told on by taps.
  std::vector<std::string> before;
  BaseDialog* story = GoOnUntilDialog(game, "NarrativeDialog", before);
  ASSERT_NE(story, nullptr) << "the welcome story follows the first round; answered before: " << ::testing::PrintToString(before);
  game.player().Step(30);
  Platform::Button* next = GamePlayer::GoingOnButton(*story);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(DrawnInTheWindow(game, *story, *next, "window_story_narrative.png"));
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapAtRest(game); }, 60 * 20));

  // The level start, drawn; its Play starts level 2, which the bot plays to its end. The play button
  // is tapped a moment after the last dialog's button (a tap too close to the last is dropped).
  game.player().Step(30);
  game.player().TapButton(*game.player().Map()->playButton());
  BaseDialog* start = Shown(game, "LevelStartDialog");
  ASSERT_NE(start, nullptr);
  game.player().Step(30);
  Platform::Button* play = WindowActionButton(*start, "StartGame");
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(DrawnInTheWindow(game, *start, *play, "window_story_level_start.png"));
  game.player().TapButton(*play);
  ASSERT_TRUE(RoundWaits(game));
  const std::shared_ptr<GameSessionModel> second = game.player().Round()->gameSessionModel();
  ASSERT_EQ(second->globalLevelId, 2);
  // A few cards by taps, then the round is won through the developer panel (a whole round played
  // by the bot in the window takes minutes).
  for (int i = 0; i < 6; ++i) game.player().PlayStep();
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 10));
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.PlayUntilMap());
  const int completed = game.Profile()->CompleteLevelsAmount();
  const int coins = game.Profile()->Coins();
  EXPECT_EQ(completed, 2);

  // The player closes the window and starts the game again over the same data.
  ASSERT_TRUE(game.CloseWindow()) << "the window's close button ends the game";
  ASSERT_TRUE(game.Restart(kWindowWinningSeed)) << "no window: " << game.windowProblem();
  EXPECT_EQ(WindowStoredInt(game.StoredProfile(), "completeLevelsAmount"), completed);
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), completed) << "the won levels are kept";
  EXPECT_EQ(game.Profile()->Coins(), coins) << "and the coins";
  // What the map's start shows first (the status dialog of the level the two wins reached).
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapAtRest(game); }, 60 * 20));
  game.player().Step(30);  // past the buttons' double-tap guard after the last answer
  ASSERT_TRUE(game.PressPlay()) << "through the level-start dialog";
  ASSERT_TRUE(RoundWaits(game));
  EXPECT_EQ(game.player().Round()->gameSessionModel()->globalLevelId, completed + 1) << "the map goes on after the won level";
}

// Twenty rounds over one data folder, as the executable's --autoplay 20 plays them in a window: the
// window draws a few frames a second while the bot plays, so they take minutes, not an hour.
TEST(AssembledWindow, AutoplayInTheWindowBooksEveryWin) {
  constexpr int kRounds = 20;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start(kWindowWinningSeed)) << "no window: " << game.windowProblem();
  AutoPlayOptions options;
  options.rounds = kRounds;
  options.window = game.display();
  std::ostringstream out;
  ASSERT_EQ(RunAutoPlay(game.engine(), options, out), 0) << out.str();
  EXPECT_EQ(game.display()->drawInterval(), 0) << "after the rounds the window draws every frame again";
  int wins = 0, rounds = 0;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("round ", 0) != 0) continue;
    ++rounds;
    if (line.find(" won,") != std::string::npos) ++wins;
  }
  ASSERT_EQ(rounds, kRounds) << out.str();
  EXPECT_GT(wins, 0) << out.str();
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), wins) << "each win completes the next level\n" << out.str();
  const int coins = game.Profile()->Coins();

  ASSERT_TRUE(game.CloseWindow());
  ASSERT_TRUE(game.Restart()) << "no window: " << game.windowProblem();
  EXPECT_EQ(WindowStoredInt(game.StoredProfile(), "completeLevelsAmount"), wins) << "every win is stored";
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), wins);
  EXPECT_EQ(game.Profile()->Coins(), coins);
}

#endif  // TILLBROOK_DEV_TOOLS

}  // namespace
