// Tooltips close at the next touch anywhere; the touch that closed one cannot reopen it within
// 240 ms, and the panel tooltip does not reopen within 300 ms of its last opening.
#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "src/ui/components/ComponentsFixture.h"
#include "ui/components/Tooltips.h"

namespace Tillbrook::Game {
namespace {

struct Touches : TestUi::ComponentsFixture {
  TouchEvents::Touch onTouch, onOrtho;
  TouchEvents events{&onTouch, &onOrtho};
  void Touch() { onTouch(nullptr, {}); }
};

TEST(Tooltip, TheClosingTouchCannotReopenItWithin240Ms) {
  Touches t;
  auto o = t.Object("tip");
  auto* tip = o->AddComponent<Tooltip>();
  tip->canvasGroup_ = Platform::SceneObject::HandleOf(o->AddComponent<Platform::CanvasGroup>());
  tip->touches = t.events;
  tip->Init();
  tip->ShowTooltip("Hello");
  t.Frame(2);
  ASSERT_TRUE(tip->IsShowing());
  // The element's own tap: the touch closes the tooltip, then its handler asks to show it again.
  t.Touch();
  t.Frame(2);
  EXPECT_FALSE(o->activeSelf());
  t.AdvanceClockMs(239);
  tip->ShowTooltip("Hello");
  EXPECT_FALSE(o->activeSelf()) << "within 240 ms of the closing touch";
  t.AdvanceClockMs(1);
  tip->ShowTooltip("Hello");
  t.Frame(2);
  EXPECT_TRUE(tip->IsShowing());
  EXPECT_EQ(t.onTouch.Count(), 1u) << "one subscription, not one per show";
}

TEST(Tooltip, GameTooltipClosesAtATouchAndRefusesToReopenWithinTheGuard) {
  Touches t;
  auto o = t.Object("tip");
  auto* tip = o->AddComponent<GameTooltip>();
  tip->Init(t.events);
  o->SetActive(false);
  o->SetActive(true);
  t.Touch();
  EXPECT_FALSE(o->activeSelf());
  t.AdvanceClockMs(100);
  o->SetActive(true);
  EXPECT_FALSE(o->activeSelf());
  t.AdvanceClockMs(140);
  o->SetActive(true);
  EXPECT_TRUE(o->activeSelf());
}

TEST(TooltipDialog, RefusesToReopenWithin300MsAndIgnoresEveryShowWhileLocked) {
  Touches t;
  auto o = t.Object("dialog");
  auto panel = t.Object("panel", o.get());
  auto* d = o->AddComponent<TooltipDialog>();
  d->container_ = panel->handle();
  d->touches = t.events;
  d->Show();
  ASSERT_TRUE(d->isShown());
  t.Touch();
  EXPECT_FALSE(d->isShown());
  EXPECT_FALSE(panel->activeSelf());
  t.AdvanceClockMs(200);
  d->Show();
  EXPECT_FALSE(d->isShown()) << "200 ms after the last opening";
  t.AdvanceClockMs(100);
  d->Show();
  EXPECT_TRUE(d->isShown()) << "300 ms after the last opening";
  d->Hide();
  t.AdvanceClockMs(1000);
  d->SetLockState(true);
  d->Show();
  d->ShowForSeconds(3, 0);
  EXPECT_FALSE(d->isShown());
}

TEST(TooltipDialog, ShowForSecondsHidesAfterItsTimeAndACallAgainRestartsTheWait) {
  Touches t;
  auto o = t.Object("dialog");
  auto* d = o->AddComponent<TooltipDialog>();
  d->touches = t.events;
  d->ShowForSeconds(3, 0);
  EXPECT_TRUE(d->isShown());
  t.Frame(120, 1.0f / 60);  // 2 s
  t.AdvanceClockMs(2000);
  d->ShowForSeconds(3, 0);
  EXPECT_TRUE(d->isShown());
  t.Frame(150, 1.0f / 60);  // 2.5 s after the second call
  EXPECT_TRUE(d->isShown());
  t.Frame(40, 1.0f / 60);
  EXPECT_FALSE(d->isShown());
}

}  // namespace
}  // namespace Tillbrook::Game
