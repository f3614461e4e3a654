// The slot tournament's reels: a run's timings, the strip it builds and scrolls, the symbol it stops
// on in the window's middle, and the symbols' displays.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "economy/rewards/RewardPack.h"
#include "events/slots/SlotReels.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace Tillbrook::Game {
namespace {

using Slots::SlotLine;
using Slots::SlotReelRun;
using Slots::SlotsSector;

// One step of the engine at 60 frames per second, the unit in which the tests below move time.
constexpr float kFrame = 1.0f / 60;
constexpr float kWindow = 330, kIcon = 200;

// The order matters: coins is the first icon of a sector, where a new reel rests and an unknown
// key falls back, and freeUndo is at index 1, which a test below reads by number.
std::vector<Slots::SlotSymbol> Symbols() {
  std::vector<Slots::SlotSymbol> symbols;
  for (const RewardData& r : std::vector<RewardData>{{RewardTypes::coins, 100, {}},
                                                     {RewardTypes::freeUndo, 1, {}},
                                                     {RewardTypes::freeWildCard, 1, {}},
                                                     {RewardTypes::tournamentPoints, 10, {}}})
    symbols.push_back(Slots::SlotSymbol::Of(r));
  symbols.push_back(Slots::SlotSymbol::Plain("seven"));
  return symbols;
}

// An object without a rect counts as no offset, so it can be left in a sum.
float AnchoredY(const Platform::SceneObject& o) {
  const auto* rect = o.GetComponent<Platform::RectTransform>();
  return rect ? rect->anchoredPosition().y : 0;
}

struct Reel {
  Platform::Engine engine;
  std::shared_ptr<Platform::SceneObject> root = Platform::SceneObject::Create("Reels");
  SlotLine* line = SlotLine::Build(*root, "Reel", 0, 220, kWindow, kIcon, Symbols());
  void Run(float seconds) {
    // The small margin absorbs the rounding error of the added frames, so 0.1 seconds is six steps
    // and not a seventh.
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) engine.Step(kFrame);
  }
  // Where the icon of `key` in the top sector stands from the window's middle (the strip's, the
  // sector's and the icon's own offsets summed).
  float IconFromMiddle(const std::string& key) const {
    SlotsSector* target = line->_targetSector.get();
    SlotItemIcon* icon = line->GetIcon(key);
    // A missing sector or icon gives a distance far outside any tolerance, so the check fails
    // instead of reading through a null pointer.
    if (!target || !icon) return 1e9f;
    return AnchoredY(*line->container.get()) + AnchoredY(target->gameObject()) + AnchoredY(icon->gameObject());
  }
};

TEST(SlotReels, ANewReelTimingStartsAtOnceLastsOneAndAHalfSecondsAndMakesFiveTurns) {
  const SlotLineAnimationConfig config;
  EXPECT_EQ(config.delayStart, 0.0f);
  EXPECT_EQ(config.duration, 1.5f);
  EXPECT_EQ(config.spinsCount, 5);
}

TEST(SlotReels, ARunsStepsComeAtTheirTimes) {
  struct Case {
    float delay, duration, spinShown, spinEnd, stopSound, stop;
  };
  // The spin-end and the stop's click count from the call, the blur and the stop from the delay.
  for (const Case& c : {Case{0.5f, 1.5f, 0.8f, 1.2f, 1.1f, 2.0f}, Case{0, 1.5f, 0.3f, 1.2f, 1.1f, 1.5f},
                        Case{0.2f, 2.5f, 0.5f, 2.0f, 2.1f, 2.7f}}) {
    // The expected times fit simple sums. The blur comes 0.3 after the delay, the spin-end at 0.8
    // of the duration, the click 0.4 before the duration is over, and the stop at delay plus
    // duration. For the last case that is 0.2 + 0.3 = 0.5, 0.8 * 2.5 = 2.0, 2.5 - 0.4 = 2.1 and
    // 0.2 + 2.5 = 2.7.
    const SlotReelRun run{c.delay, c.duration, 0, -1000};
    EXPECT_FLOAT_EQ(run.MoveStartAt(), c.delay);
    EXPECT_FLOAT_EQ(run.SpinShownAt(), c.spinShown);
    EXPECT_FLOAT_EQ(run.SpinEndAt(), c.spinEnd);
    EXPECT_FLOAT_EQ(run.StopSoundAt(), c.stopSound);
    EXPECT_FLOAT_EQ(run.StopAt(), c.stop);
  }
}

TEST(SlotReels, TheStripHoldsStillUntilTheDelayAndRestsOnTheStopHeightFromTheStop) {
  const SlotReelRun run{0.5f, 1.5f, 2000, -100};
  const auto ease = Platform::AnimationCurve::Linear(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(run.StripYAt(0, ease), 2000);
  EXPECT_FLOAT_EQ(run.StripYAt(0.5f, ease), 2000);
  // At 1.25 the strip has moved for 0.75 of its 1.5 seconds, so a linear ease is at one half: 2000
  // + 0.5 * (-100 - 2000) = 950. Before the delay and after the stop the height is held at its
  // ends, not extrapolated.
  EXPECT_FLOAT_EQ(run.StripYAt(1.25f, ease), 950);
  EXPECT_FLOAT_EQ(run.StripYAt(2.0f, ease), -100);
  EXPECT_FLOAT_EQ(run.StripYAt(9.0f, ease), -100);
}

TEST(SlotReels, ARunOfFiveSpinsBuildsSixSectorsAndStopsOnTheSymbolInTheWindowsMiddle) {
  Reel reel;
  EXPECT_NEAR(reel.IconFromMiddle("coins"), 0, 0.01f) << "a new reel shows its first symbol";
  int calls = 0;
  reel.line->ShowSlotAnimation("freeWildCard", 0.5f, 1.5f, 5, false, [&] { ++calls; });
  // Five spins add five copies to the sector that was already there.
  EXPECT_EQ(reel.line->_sectors.size(), 6u);
  EXPECT_EQ(reel.line->_targetSector.get(), reel.line->_sectors.front().get()) << "the last copy, on top, is the target";
  // The copies go on top without a jump: the bottom sector's first symbol still sits in the middle.
  SlotsSector* bottom = reel.line->_sectors.back().get();
  EXPECT_NEAR(
      AnchoredY(*reel.line->container.get()) + AnchoredY(bottom->gameObject()) + AnchoredY(bottom->IconAt(0)->gameObject()), 0,
      0.01f);
  const float start = reel.line->StripY();
  reel.Run(0.45f);
  EXPECT_FLOAT_EQ(reel.line->StripY(), start) << "no move before the delay";
  // The clock is now at 1.95 seconds, just short of the stop at 0.5 + 1.5 = 2.0, so the callback
  // must not have come yet. The next 0.1 seconds crosses it.
  reel.Run(1.5f);
  EXPECT_TRUE(reel.line->Running());
  EXPECT_EQ(calls, 0);
  reel.Run(0.1f);
  EXPECT_FALSE(reel.line->Running());
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(reel.IconFromMiddle("freeWildCard"), 0, 0.01f);
  EXPECT_EQ(reel.line->ShownKey(), "freeWildCard");
  reel.Run(1);
  EXPECT_EQ(calls, 1) << "the callback is called once and dropped";
}

TEST(SlotReels, TheNextRunStartsFromTheShowingSectorAndDestroysTheOthers) {
  Reel reel;
  reel.line->ShowSlotAnimation("freeUndo", 0, 1.5f, 5, false, nullptr);
  reel.Run(1.6f);
  // These are handles, not owners: one whose sector was destroyed reads as null, which is how the
  // test counts the sectors that went.
  std::vector<Platform::Handle<SlotsSector>> before = reel.line->_sectors;
  SlotsSector* showing = reel.line->_targetSector.get();
  const float shownAt = reel.IconFromMiddle("freeUndo");
  reel.line->ShowSlotAnimation("tournamentPoints", 0, 1.5f, 7, true, nullptr);
  // Seven new copies and the one sector kept from the last run.
  EXPECT_EQ(reel.line->_sectors.size(), 8u);
  EXPECT_EQ(reel.line->_sectors.back().get(), showing) << "the sector that showed is the strip's first";
  // No jump: the symbol that showed still shows while the new copies wait above it.
  EXPECT_NEAR(
      AnchoredY(*reel.line->container.get()) + AnchoredY(showing->gameObject()) + AnchoredY(showing->IconAt(1)->gameObject()),
      shownAt, 0.01f);
  // One frame passes before the handles are read. Of the six old sectors only the showing one may
  // be left, hence five gone.
  reel.Run(kFrame);
  int gone = 0;
  for (const auto& s : before)
    if (!s.get()) ++gone;
  EXPECT_EQ(gone, 5);
  reel.Run(1.6f);
  EXPECT_NEAR(reel.IconFromMiddle("tournamentPoints"), 0, 0.01f);
}

TEST(SlotReels, AnUnknownSymbolStopsOnTheSectorsFirstIcon) {
  Reel reel;
  int calls = 0;
  // No symbol has this key. The run must still finish and call back, so that whoever waits for it
  // can go on, and the reel reports the symbol it really shows rather than the one asked for.
  reel.line->ShowSlotAnimation("goldenTicket", 0, 1.0f, 5, false, [&] { ++calls; });
  reel.Run(1.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(reel.line->ShownKey(), "coins");
  EXPECT_NEAR(reel.IconFromMiddle("coins"), 0, 0.01f);
}

TEST(SlotReels, TheSymbolsBlurWhileStreamingAndSharpenAtTheSpinEnd) {
  Reel reel;
  reel.line->ShowSlotAnimation("freeUndo", 0.5f, 1.5f, 5, false, nullptr);
  // Fetched after the run began, because the icon has to be the one in the new target sector and
  // not in the sector that showed before.
  SlotItemIcon* icon = reel.line->GetIcon("freeUndo");
  EXPECT_EQ(icon->Clip(), SlotItemIcon::kReset);
  // The blur is due at 0.5 + 0.3 = 0.8 and the spin-end at 0.8 * 1.5 = 1.2. The two waits end at
  // 0.85 and 1.25, just past each.
  reel.Run(0.85f);
  EXPECT_EQ(icon->Clip(), SlotItemIcon::kSpin);
  reel.Run(0.4f);
  EXPECT_EQ(icon->Clip(), SlotItemIcon::kSpinEnd);
}

TEST(SlotReels, TheWonSymbolLightsAfterItsDelayAndTheOthersShade) {
  Reel reel;
  reel.line->ShowSlotAnimation("freeUndo", 0, 1.0f, 5, false, nullptr);
  reel.Run(1.1f);
  // The delay holds back only the won symbol; the others shade at once. At 0.35 seconds the 0.3
  // delay is over and the won one lights too.
  reel.line->ShowWinAnimation("freeUndo", 0.3f);
  SlotItemIcon* won = reel.line->GetIcon("freeUndo");
  EXPECT_EQ(reel.line->GetIcon("coins")->Clip(), SlotItemIcon::kShade);
  EXPECT_NE(won->Clip(), SlotItemIcon::kShow);
  reel.Run(0.35f);
  EXPECT_EQ(won->Clip(), SlotItemIcon::kShow);
  reel.line->onGotEvent();
  EXPECT_EQ(won->Clip(), SlotItemIcon::kReset);
}

TEST(SlotReels, ASymbolResetWhileItsWinWaitsNeverLights) {
  Reel reel;
  SlotItemIcon* icon = reel.line->GetIcon("coins");
  icon->ShowWinAnimation(0.5f);
  EXPECT_TRUE(icon->WinPending());
  // The reset must cancel the waiting win, not just change the clip. The test then runs twice the
  // win's delay to show that nothing lights late.
  icon->ResetView();
  reel.Run(1.0f);
  EXPECT_FALSE(icon->WinPending());
  EXPECT_EQ(icon->Clip(), SlotItemIcon::kReset);
}

TEST(SlotReels, ARandomSymbolIsNeverAnExcludedOne) {
  Reel reel;
  const std::vector<std::string> exclude = {"coins", "freeUndo", "freeWildCard", "tournamentPoints"};
  // With four of five symbols excluded only one answer is possible, so the result does not depend
  // on the random draws.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(reel.line->GetRandomItem(exclude), "seven");
  // With nothing left to choose, the answer is an empty key, which callers have to expect.
  EXPECT_EQ(reel.line->GetRandomItem({"coins", "freeUndo", "freeWildCard", "tournamentPoints", "seven"}), "");
}

}  // namespace
}  // namespace Tillbrook::Game
