// The album screens in the game as `tillbrook` starts it, in its window: in a run of the packaged
// calendar the player meets the albums on the map (the story, the free pack opened by taps with its
// cards flying to the album badge, the badge's tip, the first album, the collection); packs won
// while a round is played wait for the map, where they open one after another by taps and their
// new cards fly to the badge, whose counter counts them; the collection dialog replays only what
// is new; a card enlarges and counts as read; album 0 fills, its prize layer opens by itself and
// pays once; the pages switch between the started albums; and a restart over the same data folder
// reads every album back as it was, replays nothing and pays nothing again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "data/Knowledge.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/rewards/BaseRewardManager.h"
#include "economy/rewards/SimpleRewardManager.h"
#include "events/albums/AlbumDialog.h"
#include "events/albums/AlbumLooks.h"
#include "events/albums/CollectionConfig.h"
#include "events/albums/CollectionDialog.h"
#include "events/albums/CollectionManager.h"
#include "events/albums/CollectionMap.h"
#include "events/albums/CollectionRewards.h"
#include "events/albums/PackDialogs.h"
#include "liveops/BaseCalendarEventManager.h"
#include "liveops/LiveOpsManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutCheck.h"
#include "platform/ui/RectTransform.h"
#include "src/app/AssembledGame.h"
#include "src/app/DialogLayout.h"
#include "src/app/SentReports.h"
#include "src/app/StarContestPlay.h"
#include "tutorial/Narrative.h"
#include "tutorial/Tips.h"
#include "ui/components/ProgressBar.h"
#include "ui/framework/DialogButtonActionTypes.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/StartViewManager.h"
#include "ui/framework/UiServices.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

constexpr uint32_t kAlbumScreensSeed = 1;

std::shared_ptr<CollectionManager> Albums() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.size() != 1) return nullptr;
  return std::dynamic_pointer_cast<CollectionManager>(modules.front()->ManagerOfType("Collection"));
}

CollectionBadgeContainer* Slot(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  return GUILevelMapHUD::BadgeSlot<CollectionBadgeContainer>(map ? map->hud() : nullptr, CollectionBadgeContainer::kSlotName);
}

CollectionBadge* AlbumScreensBadge(AssembledGame& game) {
  CollectionBadgeContainer* slot = Slot(game);
  return slot ? slot->CollectionBadgeView() : nullptr;
}

std::vector<FlyingAlbumCards*> Flights(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  if (!map || !map->hud()) return {};
  return map->hud()->gameObject().GetComponentsInChildren<FlyingAlbumCards>();
}

bool AlbumScreensTap(AssembledGame& game, BaseDialog& dialog, const std::string& action) {
  Platform::Button* b = TillbrookTest::DialogActionButton(dialog, action);
  if (!b || !b->IsInteractable() || !b->gameObject().activeInHierarchy()) return false;
  game.player().TapButton(*b);
  return true;
}

TipWithHint* AlbumScreensTipOnShow() {
  for (TipWithHint* tip : TillbrookTest::MapTips())
    if (tip->gameObject().activeInHierarchy() && !tip->IsPlaying()) return tip;
  return nullptr;
}

bool Ready(const BaseDialog& d) { return !d.IsAppearing() && !d.IsWaitingAnimation() && !d.IsClosed(); }

// The hole of a tip stands over the object it points at.
::testing::AssertionResult PointsAt(const TipWithHint& tip, const Platform::SceneObject* target) {
  const LightPointer* pointer = tip.lightPointer.get();
  const Platform::RectTransform* hole = pointer ? pointer->Target.get() : nullptr;
  if (!hole || !target) return ::testing::AssertionFailure() << "no hole or no target";
  const Platform::Vector3 at = hole->gameObject().transform().position();
  const Platform::Vector3 want = target->transform().position();
  if (std::abs(at.x - want.x) > 0.5f || std::abs(at.y - want.y) > 0.5f)
    return ::testing::AssertionFailure() << "the hole is at " << at.x << "," << at.y << ", the target at " << want.x << ","
                                         << want.y;
  return ::testing::AssertionSuccess();
}

// The tip is drawn over the dialog: the two hang under the dialogs' layer, and the tip's branch
// comes after the dialog's.
::testing::AssertionResult DrawnOver(const TipWithHint& tip, const BaseDialog& dialog) {
  DialogsManager* dialogs = AppManager::dialogsManager.get();
  if (!dialogs) return ::testing::AssertionFailure() << "no dialogs";
  const Platform::SceneObject* layer = &dialogs->gameObject();
  const auto branch = [layer](const Platform::SceneObject* o) {
    while (o && o->parent() != layer) o = o->parent();
    return o;
  };
  const Platform::SceneObject* t = branch(&tip.gameObject());
  const Platform::SceneObject* d = branch(&dialog.gameObject());
  if (!t || !d) return ::testing::AssertionFailure() << "the tip or the dialog is not on the dialogs' layer";
  const auto& order = layer->children();
  const auto index = [&order](const Platform::SceneObject* o) {
    return std::find_if(order.begin(), order.end(), [o](const auto& c) { return c.get() == o; }) - order.begin();
  };
  if (index(t) <= index(d)) return ::testing::AssertionFailure() << "the tip is drawn under " << dialog.ClassName();
  return ::testing::AssertionSuccess();
}

bool HasFlyingCoin(const AlbumLooks::PrizeLayerLook& layer) {
  const Platform::SceneObject* anchor = layer.coinAnchor.get();
  return anchor && anchor->Find(AlbumLooks::kFlyingRewardCoin) != nullptr;
}

// What the player met on the map while answering it.
struct Seen {
  std::vector<std::string> dialogs;  // class names, in the order they came
  int32_t packsOpened = 0;
  int32_t cardsFlown = 0;  // card backs that flew to the badge
  int32_t badgeCounterAfterFlight = -1;
  std::vector<std::vector<int32_t>> progressReplays, completionReplays;  // per collection dialog
  bool prizeLayer = false, prizeCollected = false;
  int32_t cardEnlarged = -1;
  std::vector<std::string> pages;  // the album pages' "n/m" texts
  bool tip = false;
  std::vector<std::string> tips;  // the tips' names, in the order they came
  bool prizeCoin = false;         // the album prize's coin was on its way into the layer
  CollectionDialog::Layer collectionLayer = CollectionDialog::Layer::None;  // the last one shown
  bool collectionCoin = false;
  std::vector<std::string> endCards;  // the cards the last ending laid out
  std::vector<std::string> endCardNames;
  std::vector<std::string> layerFindings;  // the layout check's findings on the collection's layer
  std::vector<float> collectionBars;       // where the bar over all albums stood after each replay
};

// Answers the map as a player does until nothing more shows: a pack is opened and collected by its
// two taps; an album page closes (after collecting its prize, when `collect`, and after enlarging
// one owned card, when `enlarge`); the collection closes once its replay is over; the rest go on.
// Pictures are saved under `picture` when it is given.
Seen AnswerTheMap(AssembledGame& game, bool collect, bool enlarge, const std::string& picture, int maxFrames = 60 * 240) {
  Seen seen;
  GamePlayer& player = game.player();
  int shots = 0;
  const auto shot = [&](const std::string& what) {
    if (!picture.empty()) game.SaveWindow(picture + "_" + std::to_string(shots++) + "_" + what + ".png");
  };
  BaseDialog* last = nullptr;
  int idle = 0;
  bool flightShot = false;
  // Every replay of every collection screen met, once it has ended (an album's page may open over
  // the screen in the frame its replay ends).
  std::vector<std::pair<Platform::Handle<CollectionDialog>, int32_t>> collections;
  const auto noteReplays = [&] {
    for (auto& [handle, replays] : collections)
      if (CollectionDialog* c = handle.get(); c && c->ReplaysDone() > replays) {
        replays = c->ReplaysDone();
        seen.progressReplays.push_back(c->ProgressPlayed());
        seen.completionReplays.push_back(c->CompletionsPlayed());
        if (ProgressBar* bar = c->_rewardProgressbar.get()) seen.collectionBars.push_back(bar->target());
      }
  };
  for (int frame = 0; frame < maxFrames; frame += 5) {
    player.Step(5);
    if (auto* c = dynamic_cast<CollectionDialog*>(player.TopDialog());
        c && std::none_of(collections.begin(), collections.end(), [c](const auto& t) { return t.first.get() == c; }))
      collections.emplace_back(Platform::SceneObject::HandleOf(c), 0);
    noteReplays();
    const auto flights = Flights(game);
    if (!flights.empty()) {
      for (FlyingAlbumCards* f : flights)
        if (f->Flying() > 0 && !flightShot) {
          shot("cards_fly");
          flightShot = true;
        }
      idle = 0;
      continue;
    }
    if (flightShot) {
      flightShot = false;
      if (CollectionBadge* b = AlbumScreensBadge(game)) seen.badgeCounterAfterFlight = b->ShownCount();
    }
    if (TipWithHint* tip = AlbumScreensTipOnShow()) {
      const std::string name = tip->gameObject().name();
      seen.tip = seen.tip || name == TipTemplates::kCollectionBadgeHint;
      if (seen.tips.empty() || seen.tips.back() != name) {
        seen.tips.push_back(name);
        // The screens' tips stand over the part they teach, drawn over the screen that holds it.
        BaseDialog* top = player.TopDialog();
        if (auto* album = dynamic_cast<AlbumDialog*>(top)) {
          EXPECT_TRUE(DrawnOver(*tip, *album)) << name;
          EXPECT_TRUE(PointsAt(*tip, name == TipTemplates::kCollectionAlbumHint ? album->_cardButtons.front().look.root.get()
                                                                                : album->_rewardHintAnchor.get()))
              << name;
        } else if (auto* collection = dynamic_cast<CollectionDialog*>(top)) {
          EXPECT_TRUE(DrawnOver(*tip, *collection)) << name;
          EXPECT_TRUE(PointsAt(*tip, collection->_rewardHintAnchor.get())) << name;
        }
      }
      shot("tip");
      TillbrookTest::TouchTip(game, *tip);
      idle = 0;
      continue;
    }
    BaseDialog* d = player.TopDialog();
    // The harvest's lesson waits for the harvest button: the player gathers the harvest.
    if (Platform::Button* harvest = d ? nullptr : player.HarvestLessonButton()) {
      player.TapButton(*harvest);
      idle = 0;
      continue;
    }
    if (!d) {
      auto* presenters = UiServices::mainStartViewManager.get();
      if (++idle > 60 && !(presenters && presenters->IsShowing())) return seen;
      continue;
    }
    idle = 0;
    if (d != last) {
      last = d;
      seen.dialogs.push_back(d->ClassName());
    }
    if (d->IsAppearing() || d->IsClosed()) continue;
    if (auto* pack = dynamic_cast<PackDialog*>(d)) {
      if (pack->IsWaitingAnimation() || pack->IsWaitingForDupes()) continue;
      if (!pack->CollectShown()) {
        shot("pack");
        if (AlbumScreensTap(game, *pack, "Open")) {
          ++seen.packsOpened;
          seen.cardsFlown +=
              static_cast<int32_t>(std::count(pack->data().dupesList.begin(), pack->data().dupesList.end(), false));
        }
      } else {
        shot("pack_open");
        AlbumScreensTap(game, *pack, "Claim");
      }
      continue;
    }
    if (auto* album = dynamic_cast<AlbumDialog*>(d)) {
      if (!Ready(*album)) continue;
      if (Platform::TextLabel* page = album->_albumIndexText.get();
          page && (seen.pages.empty() || seen.pages.back() != page->text()))
        seen.pages.push_back(page->text());
      if (album->RewardLayerShown()) {
        seen.prizeLayer = true;
        seen.prizeCoin = seen.prizeCoin || (album->IsCoinFlying() && HasFlyingCoin(album->_albumRewardLayer));
        shot("album_prize");
        if (collect && AlbumScreensTap(game, *album, "CollectReward")) seen.prizeCollected = true;
        // Left for another time: the layer's own close.
        if (!collect)
          if (Platform::SceneObject* close = album->_albumRewardLayer.close.get())
            if (auto* b = close->GetComponent<Platform::Button>()) player.TapButton(*b);
        continue;
      }
      if (album->IsShowingCard()) {
        shot("card_enlarged");
        AlbumScreensTap(game, *album, "CloseCard");
        continue;
      }
      if (enlarge && seen.cardEnlarged < 0) {
        const auto& s = album->CurrentData().CardStatusList;
        for (size_t i = 0; i < s.size(); ++i)
          if (s[i] > AlbumCardStatus::Pending) {
            shot("album");
            if (AlbumScreensTap(game, *album, "OpenCard_" + std::to_string(i))) seen.cardEnlarged = static_cast<int32_t>(i);
            break;
          }
        if (seen.cardEnlarged >= 0) continue;
      }
      shot("album");
      AlbumScreensTap(game, *album, DialogButtonActionTypes::CLOSE);
      continue;
    }
    if (auto* collection = dynamic_cast<CollectionDialog*>(d)) {
      if (collection->ShownLayer() != CollectionDialog::Layer::None) {
        seen.collectionLayer = collection->ShownLayer();
        seen.collectionCoin = seen.collectionCoin || HasFlyingCoin(collection->_rewardLayer);
      }
      if (!Ready(*collection) || !collection->ReplayDone()) {
        if (collection->ShownLayer() != CollectionDialog::Layer::None && Ready(*collection)) {
          seen.endCards = collection->EndCards();
          seen.endCardNames.clear();
          for (const AlbumLooks::CardLook& c : collection->_rewardLayer.cards)
            if (c.root.get() && c.root.get()->activeInHierarchy() && c.name.get())
              seen.endCardNames.push_back(c.name.get()->text());
          shot("collection_prize");
          AlbumScreensTap(game, *collection, "CollectReward");
        }
        continue;
      }
      shot("collection");
      AlbumScreensTap(game, *collection, DialogButtonActionTypes::CLOSE);
      continue;
    }
    if (dynamic_cast<NarrativeDialog*>(d)) shot("story");
    if (dynamic_cast<CollectionInfoDialog*>(d)) shot("info");
    if (Platform::Button* b = GamePlayer::GoingOnButton(*d)) player.TapButton(*b);
  }
  BaseDialog* top = player.TopDialog();
  game.SaveWindow("albums_not_at_rest.png");
  ADD_FAILURE() << "the map did not come to rest: " << (top ? top->ClassName() : std::string("no dialog")) << ", "
                << Flights(game).size() << " flights";
  return seen;
}

// Packs a round brings (a prize of the round's rewards), granted through the game's granters while
// the round is on, so that they wait for the map.
bool WinARoundWithPacks(AssembledGame& game, int32_t pack, int32_t count) {
  GamePlayer& player = game.player();
  if (!game.PressPlay()) return false;
  if (!player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 60)) return false;
  SimpleRewardManager prize(RewardServices::Default(), {RewardData{RewardTypes::AlbumPack, count, std::to_string(pack)}},
                            "Round");
  prize.ApplyRewards(nullptr, std::string("Round"));
  return game.PlayRoundToItsEnd() && game.PlayUntilMap();
}

// The game started in its window as a player past twenty levels (the albums start for them),
// restarted 48 hours before the end of an album run, on the map where the albums introduce
// themselves.
::testing::AssertionResult StartInARun(AssembledGame& game, TillbrookTest::ClockGuard& clock) {
  game.SetWindowed(true);
  if (!game.Start(kAlbumScreensSeed) || !game.PlayRoundToItsEnd() || !game.AnswerStartDialogs() || !Albums())
    return ::testing::AssertionFailure() << "the game did not start";
  game.Profile()->SetPlayedLevelsAmount(20);
  if (!TillbrookTest::ClockIntoARun(clock, LiveOpsEventType::Collection, 48))
    return ::testing::AssertionFailure() << "no album run";
  game.player().Step(5);
  if (!game.Restart(kAlbumScreensSeed) || !game.PlayUntilMap()) return ::testing::AssertionFailure() << "no restart";
  const auto albums = Albums();
  if (!albums || !albums->IsCurrentMetaGameEventActive()) return ::testing::AssertionFailure() << "the albums do not run";
  // When the battle pass runs as well and ends sooner, its hint at its badge is this visit's one new
  // event: the player touches it away, and the albums' introduction waits for the next visit, after
  // a round.
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  const auto box = modules.size() == 1
                       ? std::dynamic_pointer_cast<BaseCalendarEventManager>(modules.front()->ManagerOfType("AdventureBox"))
                       : nullptr;
  if (!box || !box->NeedToShowStartingFlow()) return ::testing::AssertionSuccess();
  if (!game.AnswerStartDialogs()) return ::testing::AssertionFailure() << "the first map did not come to rest";
  if (!game.Profile()->learningProgressData->Has(Knowledge::ADVENTURE_BOX_INTRODUCED))
    return ::testing::AssertionFailure() << "the battle pass's hint did not come";
  if (!albums->NeedToShowStartingFlow()) return ::testing::AssertionFailure() << "the albums introduced themselves as well";
  if (!game.PressPlay() || !game.PlayRoundToItsEnd() || !game.PlayUntilMap())
    return ::testing::AssertionFailure() << "no round before the albums' visit";
  return ::testing::AssertionSuccess();
}

int32_t Owned(const AlbumData& a) {
  return static_cast<int32_t>(
      std::count_if(a.Cards.begin(), a.Cards.end(), [](AlbumCardStatus s) { return s > AlbumCardStatus::None; }));
}

TEST(AssembledAlbumScreens, PacksOpenByTapsCardsFlyToTheBadgeTheCollectionReplaysWhatIsNewAndAnAlbumPaysOnce) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(StartInARun(game, clock));
  auto albums = Albums();
  auto profile = game.Profile();

  // The introduction: the story, the free pack opened by the player's taps, its cards flying to
  // the badge, the badge's tip, album 0's page, the collection, then the info.
  const Seen intro = AnswerTheMap(game, true, false, "albums_intro");
  const CollectionUserData& record = *profile->CollectionUserData;
  EXPECT_EQ(intro.packsOpened, 1) << "the starter pack";
  EXPECT_TRUE(albums->PendingPacks().empty());
  const std::vector<std::string> order{NarrativeDialog::kClassName, PackDialog::kClassName, AlbumDialog::kClassName,
                                       CollectionDialog::kClassName, CollectionInfoDialog::kClassName};
  std::vector<std::string> met;
  for (const auto& d : intro.dialogs)
    if (std::find(order.begin(), order.end(), d) != order.end() && (met.empty() || met.back() != d)) met.push_back(d);
  EXPECT_EQ(met, order);
  EXPECT_TRUE(intro.tip) << "the tip at the badge";
  // The screens' first tips: the album page's first card, then the collection's prize, each over
  // its screen (checked as they came).
  const std::vector<std::string> introTips{TipTemplates::kCollectionBadgeHint, TipTemplates::kCollectionAlbumHint,
                                           TipTemplates::kCollectionCollectionHint};
  EXPECT_EQ(intro.tips, introTips);
  EXPECT_TRUE(profile->learningProgressData->Has(Knowledge::COLLECTION_ALBUM));
  EXPECT_TRUE(profile->learningProgressData->Has(Knowledge::COLLECTION_COLLECTION));
  EXPECT_FALSE(profile->learningProgressData->Has(Knowledge::COLLECTION_ALBUM_REWARD)) << "its own tip comes later";
  std::vector<std::string> laterTips;
  const auto tipsOf = [&laterTips](const Seen& seen) { laterTips.insert(laterTips.end(), seen.tips.begin(), seen.tips.end()); };
  EXPECT_GT(intro.cardsFlown, 0);
  EXPECT_TRUE(profile->learningProgressData->Has(Knowledge::COLLECTION_FTUE_END));
  EXPECT_TRUE(profile->learningProgressData->Has(Knowledge::COLLECTION_INFO_DIALOG));
  ASSERT_NE(AlbumScreensBadge(game), nullptr);
  EXPECT_TRUE(AlbumScreensBadge(game)->gameObject().activeInHierarchy()) << "the badge appeared";
  // Its time keeps inside the badge, at the window's size, in a language whose days and hours are
  // written longer.
  {
    Platform::Engine& engine = game.engine();
    const int width = engine.screenWidth(), height = engine.screenHeight();
    engine.SetScreenSize(540, 960);
    Platform::TextLabel* time = AlbumScreensBadge(game)->timeLabel.get();
    ASSERT_NE(time, nullptr);
    const std::string shown = time->text();
    time->SetText("27 д 8 ч");
    for (const auto& f : Platform::CheckLayout(engine))
      if (f.element.find("CollectionBadge/Time") != std::string::npos) ADD_FAILURE() << "the badge's time: " << f.ToString();
    time->SetText(shown);
    engine.SetScreenSize(width, height);
  }
  // Album 0's page showed its new cards applied; the collection then filled album 0's bar.
  ASSERT_FALSE(intro.progressReplays.empty());
  const int32_t ownedAfterIntro = Owned(record.Albums[0]) + Owned(record.Albums[1]);
  EXPECT_GT(ownedAfterIntro, 0);
  EXPECT_EQ(record.Albums[0].CardShownApplied, Owned(record.Albums[0])) << "the bar shows what the player owns";

  // Packs won in a round wait for the map, where they open one after another by taps.
  ASSERT_TRUE(WinARoundWithPacks(game, 0, 2));
  EXPECT_EQ(albums->PendingPacks().size(), 2u) << "the round's packs wait for the map";
  const Seen round = AnswerTheMap(game, true, false, "albums_round");
  tipsOf(round);
  EXPECT_EQ(round.packsOpened, 2);
  EXPECT_TRUE(albums->PendingPacks().empty());
  EXPECT_EQ(round.badgeCounterAfterFlight, NewCardsCount(*albums)) << "the badge counts the new cards";
  EXPECT_EQ(AlbumScreensBadge(game)->ShownCount(), NewCardsCount(*albums));

  // The badge's tap: the collection replays the new cards once; asked again, nothing.
  auto tapBadge = [&] {
    auto* button = AlbumScreensBadge(game) ? AlbumScreensBadge(game)->gameObject().GetComponent<Platform::Button>() : nullptr;
    if (button) game.player().TapButton(*button);
    return button != nullptr;
  };
  const int32_t newCards = NewCardsCount(*albums);
  ASSERT_TRUE(tapBadge());
  const Seen first = AnswerTheMap(game, true, true, "albums_badge");
  tipsOf(first);
  ASSERT_FALSE(first.progressReplays.empty());
  if (newCards > 0) {
    EXPECT_FALSE(first.progressReplays.front().empty()) << "the new cards fill their albums' bars";
  }
  ASSERT_TRUE(tapBadge());
  const Seen second = AnswerTheMap(game, true, false, "");
  tipsOf(second);
  ASSERT_FALSE(second.progressReplays.empty());
  EXPECT_TRUE(second.progressReplays.front().empty()) << "nothing new: nothing replays";
  EXPECT_TRUE(second.completionReplays.front().empty());

  // Packs until album 0 is complete: its page opens by itself with its prize, which pays once.
  const int32_t albumCoins = albums->Balance()->AlbumBalanceDatas[0].Reward.front().Count;
  int32_t coinsBefore = profile->Coins();
  bool paid = false;
  Seen last;
  for (int i = 0; i < 30 && !paid; ++i) {
    SCOPED_TRACE(i);
    SimpleRewardManager prize(RewardServices::Default(), {RewardData{RewardTypes::AlbumPack, 1, "2"}}, "Round");
    coinsBefore = profile->Coins();
    prize.ApplyRewards(nullptr, std::string("Round"));
    last = AnswerTheMap(game, true, i == 0, i < 2 ? "albums_fill" : "");
    tipsOf(last);
    paid = last.prizeCollected;
  }
  ASSERT_TRUE(paid) << "album 0's prize layer came and was collected";
  EXPECT_TRUE(last.prizeCoin) << "the prize's coin flew into its layer";
  // The album prize's tip came once, at the first page the player met after the introduction.
  EXPECT_EQ(std::count(laterTips.begin(), laterTips.end(), std::string(TipTemplates::kCollectionAlbumRewardHint)), 1);
  EXPECT_EQ(std::count(laterTips.begin(), laterTips.end(), std::string(TipTemplates::kCollectionAlbumHint)), 0) << "seen once";
  EXPECT_TRUE(profile->learningProgressData->Has(Knowledge::COLLECTION_ALBUM_REWARD));
  EXPECT_GE(profile->Coins() - coinsBefore, albumCoins) << "the album's coins (and the last pack's duplicates)";
  EXPECT_TRUE(albums->IsAlbumCollectedOrPendingCollected(0));
  EXPECT_FALSE(albums->IsAlbumPendingCollected(0)) << "its cards are applied with the payment";
  EXPECT_FALSE(albums->CollectAlbumReward(0, nullptr)) << "paid once";

  // The collection plays album 0's completion once.
  ASSERT_TRUE(tapBadge());
  const Seen done = AnswerTheMap(game, true, false, "albums_complete");
  ASSERT_FALSE(done.completionReplays.empty());
  // Album 0's completion, and album 1's when the last packs completed it too (its prize was then
  // collected on the page the first one moved on to).
  ASSERT_FALSE(done.completionReplays.front().empty());
  EXPECT_EQ(done.completionReplays.front().front(), 0);
  for (int32_t a : done.completionReplays.front()) EXPECT_TRUE(albums->IsAlbumCollectedOrPendingCollected(a)) << a;
  EXPECT_TRUE(record.Albums[0].IsFinishedShown);
  // The bar over all albums counts the albums the replay has just shown filled, not only at the
  // next opening.
  ASSERT_FALSE(done.collectionBars.empty());
  const auto filled = std::count_if(record.Albums.begin(), record.Albums.end(), [](const AlbumData& a) {
    return a.CardShownApplied == static_cast<int32_t>(a.Cards.size());
  });
  EXPECT_GE(filled, 1);
  EXPECT_FLOAT_EQ(done.collectionBars.front(), static_cast<float>(filled) / static_cast<float>(record.Albums.size()));

  // The pages switch between the started albums.
  ASSERT_TRUE(tapBadge());
  ASSERT_TRUE(
      game.player().StepUntil([&] { return dynamic_cast<CollectionDialog*>(game.player().TopDialog()) != nullptr; }, 60 * 10));
  auto* collection = dynamic_cast<CollectionDialog*>(game.player().TopDialog());
  ASSERT_NE(collection, nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return collection->ReplayDone() && Ready(*collection); }, 60 * 10));
  ASSERT_TRUE(AlbumScreensTap(game, *collection, "OpenAlbum_0"));
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        auto* a = dynamic_cast<AlbumDialog*>(game.player().TopDialog());
        return a && Ready(*a);
      },
      60 * 10));
  auto* page = dynamic_cast<AlbumDialog*>(game.player().TopDialog());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->_albumIndexText.get()->text(), "1/2");
  // The complete album's page: its plate in the prize's place, the arrows clear of the cards.
  EXPECT_TRUE(page->_finished.get() && page->_finished.get()->activeInHierarchy());
  EXPECT_TRUE(TillbrookTest::LaidOutWithoutOverlap(game, *page));
  game.SaveWindow("albums_page_complete.png");
  if (!albums->GetOpenedAlbums().empty() && albums->GetOpenedAlbums().back() == 1) {
    ASSERT_TRUE(AlbumScreensTap(game, *page, "NextAlbum"));
    ASSERT_TRUE(game.player().StepUntil([&] { return Ready(*page) && page->CurrentData().AlbumIndex == 1; }, 60 * 10));
    EXPECT_EQ(page->_albumIndexText.get()->text(), "2/2");
    game.SaveWindow("albums_page_2.png");
  }
  const Seen closing = AnswerTheMap(game, true, false, "");
  (void)closing;

  // The pack shop from the collection: a pack bought for the coins its label shows opens at once
  // by the player's taps.
  ASSERT_TRUE(tapBadge());
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        auto* c = dynamic_cast<CollectionDialog*>(game.player().TopDialog());
        return c && c->ReplayDone() && Ready(*c);
      },
      60 * 10));
  ASSERT_TRUE(AlbumScreensTap(game, *game.player().TopDialog(), "OpenPackShop"));
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        auto* shop = dynamic_cast<PackShopDialog*>(game.player().TopDialog());
        return shop && Ready(*shop);
      },
      60 * 10));
  auto* shop = dynamic_cast<PackShopDialog*>(game.player().TopDialog());
  const int32_t price = albums->Balance()->PackShopPrices[1];
  ASSERT_GE(shop->_products.size(), 2u);
  EXPECT_NE(shop->_products[1].price.get()->text().find(Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(price)),
            std::string::npos)
      << "the label is the price charged";
  game.SaveWindow("albums_shop.png");
  if (profile->Coins() < price) profile->coins = price + 10;
  const int32_t coinsBeforeBuy = profile->Coins();
  ASSERT_TRUE(AlbumScreensTap(game, *shop, "Buy_1"));
  ASSERT_TRUE(game.player().StepUntil([&] { return dynamic_cast<PackDialog*>(game.player().TopDialog()) != nullptr; }, 60 * 10));
  EXPECT_EQ(profile->Coins(), coinsBeforeBuy - price) << "charged once, the price shown";
  const Seen bought = AnswerTheMap(game, true, false, "albums_bought");
  EXPECT_EQ(bought.packsOpened, 1);
  EXPECT_TRUE(albums->PendingPacks().empty()) << "the bought pack opened itself";

  // Restarted over the same data folder: every album reads back as it was; nothing replays or pays.
  const std::vector<AlbumData> saved = record.Albums;
  const int32_t coins = profile->Coins();
  game.player().Step(5);
  ASSERT_TRUE(game.Restart(kAlbumScreensSeed));
  ASSERT_TRUE(game.PlayUntilMap());
  const Seen back = AnswerTheMap(game, true, false, "albums_restart");
  albums = Albums();
  profile = game.Profile();
  ASSERT_TRUE(albums && profile && profile->CollectionUserData);
  EXPECT_EQ(profile->CollectionUserData->Albums, saved);
  // The coins of this launch come only from a mission's chest that the story's rounds filled (the
  // map of a new launch shows the missions' flow).
  EXPECT_EQ(profile->Coins(), coins + TillbrookTest::Booked("Missions"))
      << "nothing paid again; met " << ::testing::PrintToString(back.dialogs) << ", booked "
      << ::testing::PrintToString(TillbrookTest::CoinBookingsSent());
  EXPECT_EQ(std::count(back.dialogs.begin(), back.dialogs.end(), std::string(AlbumDialog::kClassName)), 0)
      << "no album waits for its prize";
  EXPECT_FALSE(albums->CollectAlbumReward(0, nullptr));
  ASSERT_TRUE(tapBadge());
  const Seen again = AnswerTheMap(game, true, false, "");
  ASSERT_FALSE(again.progressReplays.empty());
  EXPECT_TRUE(again.progressReplays.front().empty());
  EXPECT_TRUE(again.completionReplays.front().empty());
}

}  // namespace

namespace {

int32_t CoinsIn(const std::vector<RewardData>& rewards) {
  int32_t coins = 0;
  for (const RewardData& r : rewards)
    if (r.RewardType == RewardTypes::coins) coins += r.Count;
  return coins;
}

// A run whose albums were all filled and whose prizes were left waiting ends: at the next start
// the collection opens in its ending form, lays out cards of the albums, flies the prize's coin
// into its layer and pays everything owed once; a restart pays nothing again.
TEST(AssembledAlbumScreens, TheRunsEndingLaysOutCardsOfTheAlbumsFliesItsCoinAndPaysWhatIsOwedOnce) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(StartInARun(game, clock));
  auto albums = Albums();
  AnswerTheMap(game, true, false, "");

  // Packs until every card of both albums is owned; the albums' pages are closed with their
  // prizes left waiting.
  for (int i = 0; i < 60 && !albums->IsAllCardsCollected(); ++i) {
    SCOPED_TRACE(i);
    SimpleRewardManager prize(RewardServices::Default(), {RewardData{RewardTypes::AlbumPack, 1, "2"}}, "Round");
    prize.ApplyRewards(nullptr, std::string("Round"));
    AnswerTheMap(game, false, false, "");
  }
  ASSERT_TRUE(albums->IsAllCardsCollected());
  ASSERT_TRUE(albums->HasAnyPendingAlbum()) << "the prizes wait";

  // The run ends; the game comes back after it.
  clock.clock->shiftSeconds += (albums->EndTimestamp() - TimeManager::Now()) / 1000 + 60;
  game.player().Step(5);
  ASSERT_TRUE(game.Restart(kAlbumScreensSeed));
  ASSERT_TRUE(game.PlayUntilMap());
  albums = Albums();
  auto profile = game.Profile();
  ASSERT_TRUE(albums && profile && profile->CollectionUserData);
  ASSERT_TRUE(albums->NeedToShowEndingFlow());
  const auto owed = albums->CollectionRewards().AccumulatedRewards();
  const int32_t owedCoins = CoinsIn(owed);
  ASSERT_GT(owedCoins, 0);
  const int32_t coinsBefore = profile->Coins();
  const Seen ending = AnswerTheMap(game, true, false, "albums_ending");
  EXPECT_EQ(ending.collectionLayer, CollectionDialog::Layer::EndBigReward) << "every card collected, prizes owed";
  EXPECT_TRUE(ending.collectionCoin) << "the prize's coin flew into the layer";
  // Cards of the albums laid out for show: drawn from the albums, each with its name.
  ASSERT_EQ(ending.endCards.size(), 3u);
  for (const std::string& key : ending.endCards) {
    const auto parsed = ParseCardKey(key);
    ASSERT_TRUE(parsed) << key;
    EXPECT_LT(parsed->first, albums->AlbumsCount()) << key;
    EXPECT_LT(parsed->second, albums->CardsInAlbumCount(parsed->first)) << key;
  }
  EXPECT_TRUE(ending.layerFindings.empty()) << ::testing::PrintToString(ending.layerFindings);
  ASSERT_EQ(ending.endCardNames.size(), 3u);
  for (const std::string& name : ending.endCardNames) EXPECT_FALSE(name.empty());
  EXPECT_GE(profile->Coins() - coinsBefore, owedCoins) << "what was owed, paid";
  EXPECT_TRUE(profile->CollectionUserData->EndShown);
  EXPECT_FALSE(albums->HasAnyPendingAlbum());

  // Restarted over the same data folder: the ending does not come again and pays nothing.
  const int32_t coins = profile->Coins();
  game.player().Step(5);
  ASSERT_TRUE(game.Restart(kAlbumScreensSeed));
  ASSERT_TRUE(game.PlayUntilMap());
  const Seen back = AnswerTheMap(game, true, false, "");
  profile = game.Profile();
  EXPECT_EQ(back.collectionLayer, CollectionDialog::Layer::None);
  // The coins of this launch come only from a mission's chest that the story's rounds filled (the
  // map of a new launch shows the missions' flow).
  EXPECT_EQ(profile->Coins(), coins + TillbrookTest::Booked("Missions"))
      << "nothing paid again; met " << ::testing::PrintToString(back.dialogs) << ", booked "
      << ::testing::PrintToString(TillbrookTest::CoinBookingsSent());
}

}  // namespace
