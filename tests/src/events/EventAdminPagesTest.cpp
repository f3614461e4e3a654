// The rules of the developer pages that need no running event: the garden bought up to a stage by
// the configuration's stage thresholds, and every album card set to one status with the albums'
// finish marks that status leaves.
#ifdef TILLBROOK_DEV_TOOLS
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "data/CollectionUserData.h"
#include "events/albums/CollectionAdminModule.h"
#include "events/decor/DecorAdminModule.h"
#include "events/decor/DecorConfig.h"

namespace Tillbrook::Game {
namespace {

// Builds the expected purchase list, 0 to n-1 in ascending order, so 3 gives {0, 1, 2}. A negative
// n would become a huge size in the cast.
std::vector<int32_t> FirstIndexes(int32_t n) {
  std::vector<int32_t> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), 0);
  return v;
}

TEST(DecorAdminManager, TheGardenIsBoughtUpToTheStagesBeforeTheChosenOneOrToJustBeforeItsEnd) {
  DecorConfig config;
  config.UpgradeDatasList.resize(10);
  // The thresholds are running totals, not counts per stage: stage 2 expects seven upgrades,
  // indexes 0 to 6, not 3 + 7.
  config.upgradesCountForStage = {3, 7, 10};
  struct Case {
    int32_t stage;
    std::vector<int32_t> bought;
  };
  // Stage n expects the total at threshold n-1. Stage 3, the number of thresholds, expects 10 - 1
  // = 9, and stages outside 0 to 3 expect nothing.
  for (const Case& c : std::vector<Case>{{0, {}},
                                         {1, FirstIndexes(3)},
                                         {2, FirstIndexes(7)},
                                         {3, FirstIndexes(9)},  // the option before the win: all but the last
                                         {4, {}},
                                         {-1, {}}}) {
    SCOPED_TRACE(c.stage);
    EXPECT_EQ(UpgradesBeforeStage(config, c.stage), c.bought);
  }
  // With no thresholds, stage 0 also equals their number, so taking one off the total must not go
  // below zero.
  DecorConfig empty;
  EXPECT_TRUE(UpgradesBeforeStage(empty, 0).empty()) << "a garden of no upgrades has none to buy";
}

TEST(CollectionAdminContainer, EveryCardTakesTheStatusAndOnlyReadShowsTheLastAlbumFinished) {
  struct Case {
    AlbumCardStatus status;
    bool othersShown, lastShown;
  };
  for (const Case& c : std::vector<Case>{{AlbumCardStatus::None, false, false},
                                         {AlbumCardStatus::Pending, false, false},
                                         {AlbumCardStatus::Applied, true, false},
                                         {AlbumCardStatus::Read, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.status));
    CollectionUserData record;
    record.Albums.resize(3);
    // Sizes of 4, 5 and 6 cards expose a count taken from the wrong album. The Pending case
    // changes no card, yet the call must still return true.
    for (size_t a = 0; a < record.Albums.size(); ++a) record.Albums[a].Cards.assign(4 + a, AlbumCardStatus::Pending);
    ASSERT_TRUE(SetAllCardsStatus(record, c.status));
    for (size_t a = 0; a < record.Albums.size(); ++a) {
      const AlbumData& album = record.Albums[a];
      for (AlbumCardStatus s : album.Cards) EXPECT_EQ(s, c.status);
      const bool last = a + 1 == record.Albums.size();
      EXPECT_EQ(album.IsFinishedShown, last ? c.lastShown : c.othersShown) << a;
      // The last album's count follows othersShown too: under Applied it expects 6 although its
      // finish mark stays false.
      EXPECT_EQ(album.CardShownApplied, c.othersShown ? static_cast<int32_t>(album.Cards.size()) : 0) << a;
    }
  }
  // A record without albums has no card to set, which is reported as false.
  CollectionUserData none;
  EXPECT_FALSE(SetAllCardsStatus(none, AlbumCardStatus::Read));
}

}  // namespace
}  // namespace Tillbrook::Game
#endif
