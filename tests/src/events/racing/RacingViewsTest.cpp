// The race's widgets as the dialog drives them, on a headless engine stepped by hand: a track drawn
// from its racer (the vehicle, its number, the chest of its place or the mark of a paid podium), the
// run of pending wins (one "Run" per win, five at most, sharing the run's time), the league signs
// past the last full league, and the place counters of the badges turning up or down.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/StringUtils.h"
#include "events/racing/RacingMap.h"
#include "events/racing/RacingViews.h"
#include "platform/anim/SkeletonPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "round/hud/LevelEndBadges.h"

namespace Tillbrook::Game {
namespace {

using Tillbrook::Utils::StringUtils;

// Builds the race's widgets under a bare root object, starts their routines and steps the engine
// frame by frame, then reads back what is shown and which clip plays. A track is first given its
// state by Init; a later change is a routine that StartRoutine puts on the widget itself, and the
// tests step frames before they look at its result. Cases that must not influence one another get
// a Views of their own. The small helpers turn a track's chests into a list of places, so that a
// check can name exactly what is on show.
struct Views {
  Platform::Engine engine;
  // Members are destroyed in reverse order, so this hold on the root is released while the engine
  // still exists.
  std::shared_ptr<Platform::SceneObject> root = Platform::SceneObject::Create("Root");
  void Frames(int n) {
    // The step is fixed, so a frame count is a time: 60 frames are one second, 90 one and a half,
    // whatever the speed of the machine running the test.
    for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
  }
  // The track comes back as a raw pointer, to be used only while its Views is in scope.
  RacingTrackView* Track(bool player = false) {
    return RacingTrackView::Build(*root, "Track", 0, RacingLooks::RivalShell(0), player);
  }
};

PlayerAvatarData Rival(const std::string& name) {
  PlayerAvatarData d;
  d.UserName = name;
  d.Rank = 3;
  return d;
}

bool Active(const Platform::SceneObject* o) { return o && o->activeSelf(); }

// Index 0 is place 1, so a chest shown at index 1 is listed as 2. The result is a list and not a
// single place, so two chests on show at once fail a comparison with one. An empty handle is
// skipped.
std::vector<int32_t> ShownChests(const RacingTrackView& track) {
  std::vector<int32_t> places;
  for (size_t i = 0; i < track._rewardsView.size(); ++i)
    if (const RacingRewardView* r = track._rewardsView[i].get(); r && r->gameObject().activeSelf())
      places.push_back(static_cast<int32_t>(i) + 1);
  return places;
}

TEST(RacingViews, ATrackShowsItsRacersVehicleNumberAndTheChestOfItsPlaceOrThePaidMark) {
  struct Case {
    const char* what;
    // The score comes before the target here, while Init takes the target first. A place of 0
    // means that the racer has none yet.
    int32_t score, target, place;
    bool claimed;
    bool vehicle;
    std::string number;
    std::vector<int32_t> chests;
    bool openedMark;
    float progress;
  };
  // Progress is score over target and stops at 1: 4 of 10 gives 0.4, 1500 of 2000 gives 0.75, and
  // 12 of 10 gives 1. The number itself is not capped, so that row still expects "12".
  const Case cases[] = {
      {"racing, no place", 4, 10, 0, false, true, "4", {}, false, 0.4f},
      {"second, its chest waiting", 10, 10, 2, false, true, "10", {2}, false, 1.0f},
      {"at the target with its podium paid: no vehicle, the mark", 12, 10, 1, true, false, "12", {}, true, 1.0f},
      {"fourth: no chest", 10, 10, 4, false, true, "10", {}, false, 1.0f},
      {"fifth: no chest", 10, 10, 5, false, true, "10", {}, false, 1.0f},
      {"no score: no number", 0, 10, 0, false, true, "", {}, false, 0.0f},
      {"a thousand wins, grouped", 1500, 2000, 3, false, true, StringUtils::ConvertToMoneyFormat(1500), {3}, false, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Views v;
    RacingTrackView* track = v.Track();
    // The ASSERT checks leave the test at once, which is needed before the pointer is used below.
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(track->_rewardsView.size(), 3u) << "a chest for each podium place";
    track->Init(c.target, c.score, Rival("Bea"), c.place, true, c.claimed, {});
    v.Frames(1);
    RacingVehicleView* vehicle = track->_racingVehicle.get();
    // The vehicle object is there even in the paid row. It is hidden, not absent, and still holds
    // its score text.
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->IsShown(), c.vehicle);
    EXPECT_EQ(vehicle->shownScore(), c.number);
    // Besides the empty string, the label must be fully transparent. A vehicle without a label
    // passes, since it has nothing to draw.
    if (const Platform::TextLabel* l = vehicle->_scoreText.get(); c.number.empty() && l) {
      EXPECT_EQ(l->color().a, 0.f) << "no number is drawn";
    }
    EXPECT_EQ(ShownChests(*track), c.chests);
    EXPECT_EQ(Active(track->_openedMark.get()), c.openedMark);
    EXPECT_FLOAT_EQ(track->Progress(), c.progress);
    // Only a shown vehicle is asked for its clip here; what a hidden one does with a clip has a
    // test of its own further down.
    if (c.vehicle) {
      EXPECT_EQ(vehicle->CurrentClip(), RacingVehicleView::IDLE) << "a shown vehicle idles";
    }
  }
}

TEST(RacingViews, ARunPlaysOneRunPerPendingWinFiveAtMostSharingItsTime) {
  struct Case {
    int32_t pending;
    int32_t runs;
  };
  // The last row goes past the limit: eight pending wins still give five runs, so the whole run
  // never takes longer than its given time.
  const Case cases[] = {{1, 1}, {3, 3}, {5, 5}, {8, 5}};
  constexpr float kDuration = 1.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pending);
    Views v;
    RacingTrackView* track = v.Track();
    // The track starts at 2 of 10, and the routine below leads it to 2 plus the pending wins.
    track->Init(10, 2, Rival("Bea"), 0, true, false, {});
    v.Frames(1);
    RacingVehicleView* vehicle = track->_racingVehicle.get();
    Platform::SkeletonPlayer* skeleton = vehicle->_animation.get();
    ASSERT_NE(skeleton, nullptr);
    bool done = false;
    track->StartRoutine(track->ShowProgress(2 + c.pending, 10, c.pending, kDuration, [&] { done = true; }), "Test.Run");
    // Each run is a clip of its own; the frames each lasted tell its share of the time.
    std::vector<std::shared_ptr<Platform::TrackEntry>> runs;
    // Kept in step with runs: both grow together, so the last count belongs to the last run.
    std::vector<int> framesOfRun;
    int frames = 0;
    // The limit of 300 frames is five seconds against an expected 1.5, so a routine that never
    // calls back fails the check below and does not hang the test.
    while (!done && frames < 60 * 5) {
      const auto entry = skeleton->GetCurrent(0);
      if (entry && entry->animationName() == RacingVehicleView::RUN) {
        // Runs that follow one another have the same clip name, so only the entry's identity tells
        // them apart. The list holds shared pointers, which keeps old entries alive, so a new one
        // cannot turn up at an old address and be taken for it.
        if (runs.empty() || runs.back() != entry) {
          runs.push_back(entry);
          framesOfRun.push_back(0);
        }
        ++framesOfRun.back();
      }
      v.Frames(1);
      ++frames;
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(static_cast<int32_t>(runs.size()), c.runs);
    // The share in frames: one run gets 90, three get 30 each, and five get 0.3 seconds, which is
    // 18 each. The tolerance below leaves room for runs that do not begin exactly on a frame.
    const float share = kDuration / static_cast<float>(c.runs) * 60;
    for (int n : framesOfRun) EXPECT_NEAR(n, share, 2.0) << "each run lasts the run's time shared";
    EXPECT_NEAR(frames, kDuration * 60, 3);
    // Three wins end at 5 and a progress of 0.5. Eight land exactly on the target, 2 + 8 = 10,
    // with a progress of 1.
    EXPECT_EQ(vehicle->shownScore(), std::to_string(std::min(2 + c.pending, 10)));
    EXPECT_EQ(vehicle->CurrentClip(), RacingVehicleView::IDLE) << "after the run the vehicle idles";
    EXPECT_FLOAT_EQ(track->Progress(), std::min(1.f, static_cast<float>(2 + c.pending) / 10));
  }
}

TEST(RacingViews, AHiddenVehiclePlaysNoClipAndAFinishOutsideThePodiumShowsNoChest) {
  Views v;
  RacingTrackView* track = v.Track();
  // A paid first place at the target hides the vehicle, which is the state the clip request needs;
  // the check after it makes sure of that.
  track->Init(10, 10, Rival("Bea"), 1, true, true, {});
  RacingVehicleView* vehicle = track->_racingVehicle.get();
  ASSERT_FALSE(vehicle->IsShown());
  vehicle->StartRoutine(vehicle->ShowAnimation(RacingVehicleView::HAPPY, true, -1), "Test.Clip");
  v.Frames(2);
  EXPECT_NE(vehicle->CurrentClip(), RacingVehicleView::HAPPY);

  for (int32_t place : {0, 4, 5}) {
    SCOPED_TRACE(place);
    Views w;
    RacingTrackView* t = w.Track();
    // Init gets place 0, so no chest is out beforehand and one seen later can only come from the
    // finish animation.
    t->Init(10, 10, Rival("Bea"), 0, true, false, {});
    t->StartRoutine(t->ShowFinishAnimation(place), "Test.Finish");
    // The same 90 frames are enough below for a podium place to show its chest and happy clip, so
    // finding neither here is no matter of looking too early.
    w.Frames(90);
    EXPECT_TRUE(ShownChests(*t).empty());
    EXPECT_NE(t->_racingVehicle->CurrentClip(), RacingVehicleView::HAPPY);
  }
  // The counterpart with a podium place: the same start and the same wait, but place 2, whose
  // chest sits at index 1.
  Views w;
  RacingTrackView* t = w.Track();
  t->Init(10, 10, Rival("Bea"), 0, true, false, {});
  t->StartRoutine(t->ShowFinishAnimation(2), "Test.Finish");
  w.Frames(90);
  EXPECT_EQ(ShownChests(*t), std::vector<int32_t>{2});
  EXPECT_EQ(t->_racingVehicle->CurrentClip(), RacingVehicleView::HAPPY);
  EXPECT_EQ(t->_rewardsView[1]->lastClip(), RacingRewardView::OPEN) << "the chest prepared, then opened";
}

TEST(RacingViews, TheChestOfAPlaceMovesWithThePlaceAndGoesOffThePodium) {
  Views v;
  RacingTrackView* track = v.Track();
  track->Init(10, 10, Rival("Bea"), 3, true, false, {});
  EXPECT_EQ(ShownChests(*track), std::vector<int32_t>{3});
  track->StartRoutine(track->ShowTrackUpdating(2), "Test.Move");
  v.Frames(60);
  // The list must hold 2 alone, so the chest of place 3 has to be gone as well as the new one
  // shown.
  EXPECT_EQ(ShownChests(*track), std::vector<int32_t>{2});
  EXPECT_EQ(track->_lastActiveRewardView.get(), track->_rewardsView[1].get());
  track->StartRoutine(track->ShowTrackUpdating(2), "Test.Same");
  v.Frames(60);
  EXPECT_EQ(track->_rewardsView[1]->lastClip(), RacingRewardView::APPEAR) << "the same place plays nothing again";
  // Place 4 has no chest to move to, so the one on show is put away and no other takes its place.
  track->StartRoutine(track->ShowTrackUpdating(4), "Test.Off");
  v.Frames(60);
  EXPECT_TRUE(ShownChests(*track).empty());
}

TEST(RacingViews, TheLeagueSignPastTheLastFullLeagueIsThatLeaguesWhileTheChangeNamesBothLeagues) {
  Views v;
  auto layerObject = Platform::SceneObject::Create("Leagues", v.root.get());
  auto* layer = layerObject->AddComponent<RacingLeaguesLayer>();
  auto sign = Platform::SceneObject::Create("Sign", layerObject.get());
  auto* onSign = sign->AddComponent<Platform::TextLabel>();
  auto beforeHolder = Platform::SceneObject::Create("Before", layerObject.get());
  auto afterHolder = Platform::SceneObject::Create("After", layerObject.get());
  // The shared pointer to the new object dies with this statement. The raw label pointer stays
  // usable because the parent object keeps its child.
  auto* before = Platform::SceneObject::Create("BeforeText", layerObject.get())->AddComponent<Platform::TextLabel>();
  auto* after = Platform::SceneObject::Create("AfterText", layerObject.get())->AddComponent<Platform::TextLabel>();
  layer->_textOnSign = Platform::SceneObject::HandleOf(onSign);
  layer->beforeContainer = beforeHolder->handle();
  layer->afterContainer = afterHolder->handle();
  layer->beforeText = Platform::SceneObject::HandleOf(before);
  layer->afterText = Platform::SceneObject::HandleOf(after);
  layer->leaguesAmount = 6;
  // Expected texts go through the same localization as the widget, so the checks do not depend on
  // the wording of a language.
  const auto name = [](int league) { return StringUtils::Localize("racing_league_" + std::to_string(league)); };
  struct Case {
    int32_t stage, shown;
  };
  // With six leagues the sign follows the stage up to 4 and stays there: stages 5 and 7 both show
  // league 4.
  for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{4, 4}, Case{5, 4}, Case{7, 4}}) {
    SCOPED_TRACE(c.stage);
    auto holder = Platform::SceneObject::Create("Holder", v.root.get());
    layer->InitLeagueSign(c.stage, *holder);
    // The second call with the same holder is deliberate: it must replace the first sign and not
    // add another beside it.
    layer->InitLeagueSign(c.stage, *holder);
    v.Frames(1);
    EXPECT_EQ(onSign->text(), name(c.shown));
    ASSERT_EQ(holder->childCount(), 1u) << "one sign, the old one replaced";
    EXPECT_EQ(holder->GetChild(0)->name(), "LeagueSign" + std::to_string(c.shown));
  }
  // The change is not capped as the sign is: leagues 6 and 7 keep their own names, and the text on
  // the sign starts with the old league.
  layer->Init(6, 7);
  EXPECT_EQ(before->text(), name(6));
  EXPECT_EQ(after->text(), name(7));
  EXPECT_EQ(onSign->text(), name(6));
  layer->ShowAnimation();
  EXPECT_TRUE(layer->IsPlaying());
  // Two seconds pass without an end. Only ShowEndAnimation lets the scene finish, so code that
  // waits on IsPlaying depends on that call.
  v.Frames(120);
  EXPECT_TRUE(layer->IsPlaying()) << "the scene waits for the player's tap";
  layer->ShowEndAnimation();
  // A second call, as from a double tap, must do no harm: the sign names the new league and the
  // scene still ends.
  layer->ShowEndAnimation();
  EXPECT_EQ(onSign->text(), name(7));
  v.Frames(120);
  EXPECT_FALSE(layer->IsPlaying());
}

TEST(RacingViews, TheBadgesCounterTurnsUpToABetterPlaceDownToAWorseOneAndStaysForTheSame) {
  struct Case {
    int32_t from, to;
    std::string clip;  // empty: only the appear
  };
  // A smaller number is the better place, so 3 to 2 is an upgrade. A jump over several places, 5
  // to 1, uses the same clip as a single step.
  const Case cases[] = {{3, 2, RacingBadge::COUNTER_UPGRADE},
                        {2, 3, RacingBadge::COUNTER_DOWNGRADE},
                        {2, 2, ""},
                        {5, 1, RacingBadge::COUNTER_UPGRADE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    Views v;
    auto badgeObject = RacingLevelEndBadge::Build(v.root.get(), {});
    auto* badge = badgeObject->GetComponent<RacingLevelEndBadge>();
    ASSERT_NE(badge, nullptr);
    RacingBadge* inner = badge->_racingBadge.get();
    ASSERT_NE(inner, nullptr);
    EventBadgeInDialogData data;
    // The badge data is shared by several kinds of event, and here the multiplier fields carry the
    // places before and after the round.
    data.prevMultiplier = c.from;
    data.newMultiplier = c.to;
    badge->Init(data, 0, true);
    EXPECT_EQ(inner->ShownPlace(), c.from) << "the place before the round first";
    badge->AnimateProgress();
    v.Frames(2);
    // The old place must still stand two frames in: the number changes in the course of the
    // animation, not at its start.
    EXPECT_EQ(inner->ShownPlace(), c.from);
    v.Frames(90);
    EXPECT_EQ(inner->ShownPlace(), c.to);
    EXPECT_EQ(inner->LastCounterClip(), c.clip);
  }
}

TEST(RacingViews, TheRewardSlotsShowAsManyRewardsAsFitEachInItsFrameAndNoneOfNoCount) {
  const auto coins = [](int32_t n) { return RewardData{RewardTypes::coins, n, ""}; };
  struct Case {
    const char* what;
    std::vector<RewardData> rewards;
    int shown;
    std::vector<bool> slots;
  };
  const Case cases[] = {
      {"four rewards in three slots", {coins(1), coins(2), coins(3), coins(4)}, 3, {true, true, true}},
      {"a reward of no count", {coins(1), coins(0), coins(3)}, 3, {true, false, true}},
      {"fewer rewards than slots", {coins(5)}, 1, {true, false, false}},
      {"none", {}, 0, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Views v;
    // As the layers build them: a hidden frame with its text inside.
    std::vector<std::shared_ptr<Platform::SceneObject>> frames;
    std::vector<Platform::Handle<Platform::TextLabel>> slots;
    for (int i = 0; i < 3; ++i) {
      frames.push_back(Platform::SceneObject::Create("Slot" + std::to_string(i), v.root.get()));
      auto text = Platform::SceneObject::Create("Text", frames.back().get());
      slots.push_back(Platform::SceneObject::HandleOf(text->AddComponent<Platform::TextLabel>()));
      // Frames start hidden, so filling a slot has to switch on the label's parent. A label set on
      // its own would stay invisible, which is why the check below asks for activeInHierarchy.
      frames.back()->SetActive(false);
    }
    // The returned number counts the rewards given a slot, not the visible frames. Four rewards in
    // three slots return 3, and {1, 0, 3} also returns 3 although its middle frame stays hidden
    // and the third reward keeps its own slot.
    EXPECT_EQ(RacingLooks::FillRewardSlots(slots, c.rewards), c.shown);
    for (size_t i = 0; i < slots.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(slots[i]->gameObject().activeInHierarchy(), c.slots[i]) << "the frame shows with its reward";
      if (c.slots[i]) {
        EXPECT_FALSE(slots[i]->text().empty());
      }
    }
  }
}

}  // namespace
}  // namespace Tillbrook::Game
