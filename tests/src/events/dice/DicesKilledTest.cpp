// A throw killed at every write of the profile: a child process makes the throw over a real
// preferences file and dies (SIGKILL) right after its k-th write. Started again over that file, the
// tickets were paid as often as the record counts throws, the move is whole, and the cell's reward
// is either still pending or granted with its mark cleared; opening the board again pays it once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "DicesBoardTestSupport.h"
#include "data/DataStorage.h"
#include "data/PreferencesDataProxy.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/TempDir.h"
#include "src/ChildRuns.h"
#include "src/StoredProfile.h"

namespace Tillbrook::Game {
namespace {

using namespace DicesTesting;

using Stored = ChildRuns::StoredProfile;

constexpr int32_t kCoins = 1000;
constexpr int32_t kTickets = 100;
constexpr int32_t kPrize = 25;

std::shared_ptr<DicesConfig> KilledRules() {
  auto c = Fixed(3);
  c->_cellRewards = {Cell(4, DiceCellRewardType::Coins, {RewardData{RewardTypes::coins, kPrize, ""}})};
  return c;
}

void Prepare(const std::filesystem::path& file) {
  auto profile = std::make_shared<UserProfileData>();
  profile->installTime = 1;
  profile->InjectChildData();
  profile->coins = kCoins;
  profile->DicesUserData->currentCollectedCurrency = kTickets;
  profile->DicesUserData->currentCellIndex = 1;
  Stored stored(file);
  stored.Keep(profile);
}

TEST(DicesKilled, AThrowIsPaidOnceAndItsCellRewardGrantedOnceWhereverTheProcessDies) {
  int killed = 0;
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE("killed after write " + std::to_string(k));
    Platform::Testing::TempDir dir;
    const auto file = dir / "prefs.db";
    Prepare(file);
    std::vector<int> states;
    int status = 0;
    const bool ran = ChildRuns::RunChild<int>(
        [&](int) {
          Stored stored(file);
          if (!stored.profile) _exit(3);
          Board b(stored.profile);
          b.config = KilledRules();
          int writes = 0;
          stored.profile->OnUpdated.Add([&](DataItem&) {
            if (++writes == k) ChildRuns::Die();
          });
          if (!b.Open().DiceThrow()) _exit(4);
          b.Play();
          _exit(0);
        },
        states, status);
    ASSERT_TRUE(ran);
    const bool died = ChildRuns::KilledBySigkill(status);

    Stored stored(file);
    ASSERT_TRUE(stored.profile);
    DicesUserData& record = *stored.profile->DicesUserData;
    const bool thrown = record.throwAmount == 1;
    EXPECT_EQ(record.currentCollectedCurrency, kTickets - (thrown ? 20 : 0)) << "the payment and the throw are one write";
    EXPECT_EQ(record.currentCellIndex, thrown ? 4 : 1);
    EXPECT_EQ(record.currentCollectedPoints, thrown ? 30 : 0);
    const bool pending = !record.pendingCellReward.rewards.empty();
    EXPECT_EQ(stored.profile->coins, kCoins + (thrown && !pending ? kPrize : 0)) << "the grant and its mark are one write";
    EXPECT_FALSE(!thrown && pending);

    // The game again: the board opens and pays what is still pending.
    Board b(stored.profile);
    b.config = KilledRules();
    b.Open();
    b.Play();
    EXPECT_EQ(stored.profile->coins, kCoins + (thrown ? kPrize : 0)) << "granted once";
    EXPECT_TRUE(record.pendingCellReward.rewards.empty());
    if (!died) break;
    ++killed;
  }
  EXPECT_GE(killed, 2) << "the throw writes, then its reward";
}

}  // namespace
}  // namespace Tillbrook::Game
