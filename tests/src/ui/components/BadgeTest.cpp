// Badge slots: the grid's rows and filler, badge sizes, the tap guard and lock, and the badge's life
// from the feature's start to its hide.
#include <gtest/gtest.h>

#include "core/TimeManager.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "src/ui/components/ComponentsFixture.h"
#include "ui/components/Badges.h"

namespace Tillbrook::Game {
namespace {

using TestUi::ComponentsFixture;

// Checks badge slots from their arithmetic up to their life in a running scene. Two tables test
// the row count and the badge scale as plain functions. The container tests then let a fake event
// manager start, stop or end a feature, tick the clock, and count what the slot reports through
// its events. The grid tests build slots under a layout and check the filler's place and the
// scaling of low slots. A badge is made over the ticks after a start, so those tests tick before
// they look for one.
struct RowsCase {
  const char* name;
  float parentCells;  // parent height in cell heights
  float gridY;        // in cell heights
  int rows;
};

class BadgeGridRows : public testing::TestWithParam<RowsCase> {};

TEST_P(BadgeGridRows, FitTheColumnToTheHudHeight) {
  const RowsCase& c = GetParam();
  // Halves times 90 are exact in a float, so the ratio in the rounding rows lands on the half
  // itself: 405 / 90 is 4.5.
  const float cell = 90;
  EXPECT_EQ(BadgeGridManager::RowsFor(c.parentCells * cell, c.gridY * cell, cell), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Table, BadgeGridRows,
                         testing::Values(RowsCase{"HalfRoundsToEvenFour", 4.5f, 0, 3}, RowsCase{"SixCellsCappedAtThree", 6, 0, 3},
                                         RowsCase{"TwoAndAHalfRoundsToTwo", 2.5f, 0, 1},
                                         RowsCase{"ThreeAndAHalfRoundsToFour", 3.5f, 0, 3},
                                         RowsCase{"GridOffsetCountsEitherSign", 5, -2, 2},
                                         RowsCase{"NoRoomStillOneRow", 0.4f, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScaleCase {
  const char* name;
  float slot, preferred, scale;
};

class BadgeScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(BadgeScale, ShrinksBadgesInLowSlotsDownToTheMinimum) {
  const ScaleCase& c = GetParam();
  EXPECT_FLOAT_EQ(BadgeSizeManager::ScaleFor(c.slot, c.preferred, 0.9f), c.scale);
}

INSTANTIATE_TEST_SUITE_P(Table, BadgeScale,
                         testing::Values(ScaleCase{"RaisedToMinimum", 45, 60, 0.9f}, ScaleCase{"Proportional", 57, 60, 0.95f},
                                         ScaleCase{"FitsExactly", 60, 60, 1}, ScaleCase{"Taller", 80, 60, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Plays both roles the slot asks about, the event and its rewards. Tests set the fields directly,
// and the slot sees the new values when it next asks.
class FakeManager : public IMetaGameEventManager, public IHasPendingReward {
 public:
  // Has to equal the name registered with the factory below, or no badge is made for the slot.
  std::string GetBadgeName() const override { return "FeatureBadge"; }
  int64_t GetCurrentMetaGameEventTimer() override { return seconds; }
  bool IsCurrentMetaGameEventActive() const override { return active; }
  bool HasPendingRewards() const override { return pending; }
  int64_t seconds = 100;
  bool active = true, pending = false;
};

struct BadgeHud : ComponentsFixture {
  FakeManager manager;
  MetaGameEventBadgeFactory factory;
  std::shared_ptr<Platform::SceneObject> timeObject = Object("time");
  TimeManager* time = timeObject->AddComponent<TimeManager>();
  std::shared_ptr<Platform::SceneObject> slotObject = Object("slot");
  BaseBadgeContainer* slot = slotObject->AddComponent<BaseBadgeContainer>();
  int shown = 0, hidden = 0, clicks = 0;
  // The slot is bound to factory, clock and manager first, then the counters are attached to its
  // events. They capture this, so the struct must not be moved or copied.
  BadgeHud() {
    factory.Register("FeatureBadge", [](Platform::SceneObject* parent) {
      auto b = Platform::SceneObject::Create("Badge", parent);
      b->AddComponent<BaseEventBadge>();
      return b;
    });
    slot->Init(&factory, time, &manager);
    slot->OnBadgeShown.Add([this](BaseBadgeContainer*) { ++shown; });
    slot->OnBadgeHidden.Add([this](BaseBadgeContainer*) { ++hidden; });
    slot->OnBadgeClick.Add([this](const std::string&) { ++clicks; });
  }
  // Calls the time manager's update by hand ahead of each frame, so n ticks give it at least n
  // updates.
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      time->OnUpdate();
      Frame();
    }
  }
};

// The guard runs from the last reported tap, not from the last tap. The ignored one at 239 ms does
// not restart it, or the tap 1 ms later would be ignored as well.
TEST(BadgeContainer, TapsWithinTheGuardReportOnceAndALockedTapReportsNothing) {
  BadgeHud h;
  h.manager.OnStartedNewMetaGameEvent("Fireworks");
  h.Tick(3);
  h.slot->OnClick();
  h.AdvanceClockMs(239);
  h.slot->OnClick();
  EXPECT_EQ(h.clicks, 1) << "239 ms after the reported tap";
  h.AdvanceClockMs(1);
  h.slot->OnClick();
  EXPECT_EQ(h.clicks, 2) << "240 ms after the reported tap";
  // Waits well past the guard, so that the lock alone can account for the missing report.
  h.AdvanceClockMs(1000);
  h.slot->SetLocked(true);
  h.slot->OnClick();
  EXPECT_EQ(h.clicks, 2);
}

TEST(BadgeContainer, StaysWhileRewardsArePendingAndHidesAfterTheyAreCollected) {
  BadgeHud h;
  EXPECT_FALSE(h.slotObject->activeSelf()) << "off after binding";
  h.manager.OnStartedNewMetaGameEvent("Fireworks");
  h.Tick(3);
  ASSERT_NE(h.slot->Badge(), nullptr);
  EXPECT_EQ(h.shown, 1);
  // The fake's timer stays at 100 throughout, so it is the active flag, not the time left, that
  // ends the feature here.
  h.manager.active = false;
  h.manager.pending = true;
  h.Tick(5);
  EXPECT_NE(h.slot->Badge(), nullptr);
  h.manager.pending = false;
  h.Tick(5);
  EXPECT_EQ(h.slot->Badge(), nullptr);
  EXPECT_FALSE(h.slotObject->activeSelf());
  EXPECT_EQ(h.hidden, 1);
}

TEST(BadgeContainer, AStopHidesAtOnceAndWithoutABadgeRaisesNoHiddenEvent) {
  BadgeHud h;
  h.manager.OnStartedNewMetaGameEvent("Fireworks");
  h.Tick(3);
  h.manager.pending = true;
  // The manager still says active and now has pending rewards as well, so the stop notice alone
  // has to remove the badge.
  h.manager.OnEventWasStopped("Fireworks");
  h.Tick(3);
  EXPECT_EQ(h.slot->Badge(), nullptr) << "pending rewards do not hold a stopped badge";
  EXPECT_EQ(h.hidden, 1);
  h.manager.OnStartedNewMetaGameEvent("Fireworks");
  h.manager.OnEventWasStopped("Fireworks");  // the badge view is not made yet
  EXPECT_FALSE(h.slotObject->activeSelf());
  EXPECT_EQ(h.hidden, 1);
}

TEST(BadgeContainer, AnUnknownTemplateLeavesTheSlotOnAndEmpty) {
  BadgeHud h;
  MetaGameEventBadgeFactory empty;
  // Binds the slot a second time, now to a factory with no templates, so the badge name finds
  // nothing to build.
  h.slot->Init(&empty, h.time, &h.manager);
  h.manager.OnStartedNewMetaGameEvent("Fireworks");
  h.Tick(3);
  EXPECT_TRUE(h.slotObject->activeSelf());
  EXPECT_EQ(h.slot->Badge(), nullptr);
  EXPECT_EQ(h.shown, 0);
}

struct GridHud : ComponentsFixture {
  std::shared_ptr<Platform::SceneObject> hud = Object("hud");
  std::shared_ptr<Platform::SceneObject> grid = Object("grid", hud.get());
  std::shared_ptr<Platform::SceneObject> filler;
  std::vector<BaseBadgeContainer*> slots;
  BadgeGridManager* manager = nullptr;
  // missionsAt is the index of the slot that gets the missions container; -1 matches no index and
  // leaves the grid without one. The HUD is 4.5 * 90 = 405 tall, for which the first test below
  // expects three rows.
  GridHud(int count, int missionsAt) {
    hud->AddComponent<Platform::RectTransform>()->SetSizeDelta({200, 4.5f * 90});
    grid->AddComponent<Platform::RectTransform>();
    auto* layout = grid->AddComponent<Platform::GridLayoutGroup>();
    for (int i = 0; i < count; ++i) {
      auto o = Object("slot" + std::to_string(i), grid.get());
      o->AddComponent<Platform::RectTransform>();
      slots.push_back(i == missionsAt ? static_cast<BaseBadgeContainer*>(o->AddComponent<SimpleMissionBadgeContainer>())
                                      : o->AddComponent<BaseBadgeContainer>());
    }
    // Made after the slots, so it starts as the last child; with four slots it has to move up to
    // stand behind the third.
    filler = Object("filler", grid.get());
    filler->AddComponent<Platform::RectTransform>()->SetSizeDelta({90, 90});
    manager = grid->AddComponent<BadgeGridManager>();
    manager->emptyContainer_ = Platform::SceneObject::HandleOf(filler->GetComponent<Platform::RectTransform>());
    manager->layout_ = Platform::SceneObject::HandleOf(layout);
    manager->parentTransform_ = Platform::SceneObject::HandleOf(hud->GetComponent<Platform::RectTransform>());
    // Comes last because Init collects the slots and works out the rows from the objects linked
    // above.
    manager->Init();
  }
};

TEST(BadgeGrid, FillerFollowsTheThirdShownBadgeOnlyWithMoreBadgesThanRowsAndTheMissionsBadge) {
  GridHud g(4, 2);
  EXPECT_EQ(g.grid->GetComponent<Platform::GridLayoutGroup>()->constraintCount(), 3);
  EXPECT_EQ(g.manager->containers().size(), 4u) << "inactive slots are collected too";
  // Four shown badges exceed three rows, and the missions badge is among them, so the filler comes
  // on right behind slot 2, at index 3.
  g.manager->OnBadgeListUpdated(nullptr);
  EXPECT_TRUE(g.filler->activeSelf());
  EXPECT_EQ(g.filler->GetSiblingIndex(), g.slots[2]->gameObject().GetSiblingIndex() + 1);
  g.slots[3]->gameObject().SetActive(false);
  g.manager->OnBadgeListUpdated(nullptr);
  EXPECT_FALSE(g.filler->activeSelf()) << "three shown badges fit the rows";
  // The same four badges without a missions slot leave the filler off, so the count alone is not
  // enough.
  GridHud noMissions(4, -1);
  noMissions.manager->OnBadgeListUpdated(nullptr);
  EXPECT_FALSE(noMissions.filler->activeSelf());
}

TEST(BadgeGrid, SizeManagerScalesLowSlotsAndRestoresTheGrid) {
  ComponentsFixture f;
  auto grid = f.Object("grid");
  auto* layout = grid->AddComponent<Platform::GridLayoutGroup>();
  auto* size = grid->AddComponent<BadgeSizeManager>();
  size->gridLayoutGroup_ = Platform::SceneObject::HandleOf(layout);
  std::vector<BaseBadgeContainer*> slots;
  // Against a preferred height of 60 these give 0.75, 0.95 and about 1.17, one for each branch of
  // the scale rule. The test sets no minimum, so the 0.9 expected below is the manager's own.
  for (float h : {45.0f, 57.0f, 70.0f}) {
    auto o = f.Object("slot", grid.get());
    auto* c = o->AddComponent<BaseBadgeContainer>();
    auto* rt = o->AddComponent<Platform::RectTransform>();
    rt->SetSizeDelta({60, h});
    auto* le = o->AddComponent<Platform::LayoutElement>();
    le->preferredHeight = 60;
    c->rectTransform = Platform::SceneObject::HandleOf(rt);
    c->layoutElement = Platform::SceneObject::HandleOf(le);
    // The list is filled by hand and must be complete before Init, which starts the scaling.
    size->badgesContainers_.push_back(Platform::SceneObject::HandleOf(c));
    slots.push_back(c);
  }
  size->Init();
  // The scaling is spread over frames: after the first the grid is off, after the second it is on
  // again and the scales can be read.
  f.Frame();
  EXPECT_FALSE(layout->enabled()) << "the grid is off while the badges are scaled";
  f.Frame();
  EXPECT_TRUE(layout->enabled());
  EXPECT_FLOAT_EQ(slots[0]->transform().localScale().x, 0.9f);
  EXPECT_FLOAT_EQ(slots[1]->transform().localScale().x, 0.95f);
  EXPECT_FLOAT_EQ(slots[2]->transform().localScale().x, 1);
}

}  // namespace
}  // namespace Tillbrook::Game
