// The level-start preview's icon plan: which pairs, on which row, with which idle phase.
#include <gtest/gtest.h>

#include "game/mechanics/MechanicsPreviewPlan.h"

namespace Tillbrook::Game {
namespace {

using M = Mechanics;

// With these delays and n listed kinds, the left phase at an index is 100 + (2n - 1) - index and
// the right phase is the index itself. The large row delay keeps the two rows' numbers apart. BEE
// is left out of the icons on purpose, for the case of a kind that has none.
MechanicsPreviewInput Input(std::vector<Mechanics> listed) {
  MechanicsPreviewInput in;
  in.listed = std::move(listed);
  in.mainIcons = {M::LOCK, M::BOMB_CARD, M::NET_CARD, M::CURTAINS, M::CURTAINS_RANDOM, M::WILD_CARD, M::ONLYSUIT_CARD};
  in.delayBetweenMechanics = 1.0f;
  in.delayBetweenRightLeft = 100.0f;
  return in;
}

TEST(MechanicsPreview, ThePlanOfTheWorkedCases) {
  struct Case {
    const char* what;
    MechanicsPreviewInput in;
    std::vector<MechanicsPreviewIcon> icons;
  };
  // The helpers take the input by value and return the changed copy, so they can be nested around
  // Input() without touching another case.
  auto withCards = [](MechanicsPreviewInput in, bool wild, bool onlySuit) {
    in.hasWildCard = wild;
    in.hasOnlySuitCard = onlySuit;
    return in;
  };
  // Gives a kind a second icon; only the right row uses it, as the expected flags show.
  auto withAlternative = [](MechanicsPreviewInput in) {
    in.alternativeIcons = {M::BOMB_CARD};
    return in;
  };
  auto forced = [](MechanicsPreviewInput in, std::vector<Mechanics> kinds) {
    in.forced = std::move(kinds);
    return in;
  };
  // Expected icons read kind, right, alternative, phase. Pairs added for wild or only-suit cards
  // continue the index, but n stays the number of listed kinds: with LOCK listed, the only-suit
  // pair has index 2, so left is 100 + 1 - 2 = 99 and right is 2. The curtain pair takes the index
  // after the list: for n = 3 left is 100 + 5 - 3 = 102 and right is 100 + 3 = 103.
  const Case cases[] = {
      {"nothing to show", Input({}), {}},
      // n = 3, maxDelay 5: index 0 left 100 + 5, right 0; index 2 left 100 + 3, right 2.
      {"three kinds",
       Input({M::LOCK, M::BOMB_CARD, M::NET_CARD}),
       {{M::LOCK, false, false, 105},
        {M::LOCK, true, false, 0},
        {M::BOMB_CARD, false, false, 104},
        {M::BOMB_CARD, true, false, 1},
        {M::NET_CARD, false, false, 103},
        {M::NET_CARD, true, false, 2}}},
      {"a kind without an icon leaves its index empty",
       Input({M::BEE, M::LOCK}),
       {{M::LOCK, false, false, 102}, {M::LOCK, true, false, 1}}},
      {"the right row's own icon",
       withAlternative(Input({M::BOMB_CARD})),
       {{M::BOMB_CARD, false, false, 101}, {M::BOMB_CARD, true, true, 0}}},
      // Curtains keep their index but show last, as one pair, the right phase with the row delay.
      {"both curtain kinds as one pair",
       Input({M::CURTAINS, M::LOCK, M::CURTAINS_RANDOM}),
       {{M::LOCK, false, false, 104},
        {M::LOCK, true, false, 1},
        {M::CURTAINS, false, false, 102},
        {M::CURTAINS_RANDOM, true, false, 103}}},
      // n = 0, maxDelay -1.
      {"a wild card of the layout",
       withCards(Input({}), true, false),
       {{M::WILD_CARD, false, false, 99}, {M::WILD_CARD, true, false, 0}}},
      {"wild and only-suit cards",
       withCards(Input({M::LOCK}), true, true),
       {{M::LOCK, false, false, 101},
        {M::LOCK, true, false, 0},
        {M::WILD_CARD, false, false, 100},
        {M::WILD_CARD, true, false, 1},
        {M::ONLYSUIT_CARD, false, false, 99},
        {M::ONLYSUIT_CARD, true, false, 2}}},
      // The list names the only-suit mechanic and the layout has such cards: one pair, not two.
      {"a listed kind is not shown again for its cards",
       withCards(Input({M::ONLYSUIT_CARD}), false, true),
       {{M::ONLYSUIT_CARD, false, false, 101}, {M::ONLYSUIT_CARD, true, false, 0}}},
      {"a forced list replaces the level's own, curtains still from the level's",
       forced(Input({M::CURTAINS}), {M::NET_CARD}),
       {{M::NET_CARD, false, false, 101},
        {M::NET_CARD, true, false, 0},
        {M::CURTAINS, false, false, 100},
        {M::CURTAINS, true, false, 101}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto icons = PlanMechanicsPreview(c.in);
    // A differing count ends the test here, because the loop indexes both lists with the same i.
    ASSERT_EQ(icons.size(), c.icons.size());
    for (size_t i = 0; i < icons.size(); ++i) {
      // Order is part of the plan: icons are compared place by place, left before right within a
      // pair.
      EXPECT_EQ(icons[i].kind, c.icons[i].kind) << i;
      EXPECT_EQ(icons[i].right, c.icons[i].right) << i;
      EXPECT_EQ(icons[i].alternative, c.icons[i].alternative) << i;
      EXPECT_FLOAT_EQ(icons[i].phase, c.icons[i].phase) << i;
    }
  }
}

}  // namespace
}  // namespace Tillbrook::Game
