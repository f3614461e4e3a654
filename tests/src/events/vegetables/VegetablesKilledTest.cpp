// A won level killed at every write of the profile: a child process books a won level's drops over
// a real preferences file and dies (SIGKILL) right after its k-th write. Started again over that
// file, the drops are there whole or not at all (the level was then not won), and starting the
// event again never pays them a second time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <vector>

#include "VegetablesTestSupport.h"
#include "events/vegetables/VegetablesGame.h"
#include "platform/storage/TempDir.h"
#include "src/ChildRuns.h"
#include "src/StoredProfile.h"

namespace Tillbrook::Game {
namespace {

using namespace VegetablesTesting;
using Stored = ChildRuns::StoredProfile;

constexpr int32_t kHeld = 7;
constexpr int32_t kHaul = 5 * 20;

void Prepare(const std::filesystem::path& file) {
  auto profile = std::make_shared<UserProfileData>();
  profile->InjectChildData();
  // The run under way, its badge seen.
  World w(profile);
  const auto event = w.Start();
  if (!event) return;
  w.Record().gameManagerAvailable = true;
  w.Record().currentCollectedCurrency = kHeld;
  Stored stored(file);
  stored.Keep(profile);
}

TEST(VegetablesKilled, AWonLevelsDropsArePaidOnceWhereverTheProcessDies) {
  int killed = 0;
  for (int k = 1; k <= 12; ++k) {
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
          World w(stored.profile);
          const auto event = w.Start();
          if (!event) _exit(4);
          Deck deck(5);
          auto part = std::dynamic_pointer_cast<VegetablesGameManager>(event->CreateGameManager());
          if (!part) _exit(5);
          part->Init(deck.Context());
          part->Items()->PrepareCards(0, 0);
          int writes = 0;
          stored.profile->OnUpdated.Add([&](DataItem&) {
            if (++writes == k) ChildRuns::Die();
          });
          // The round's end is one write of the profile, as the round books it.
          stored.profile->HoldNotify();
          w.liveOps->OnRoundEnded(true);
          stored.profile->ReleaseNotify();
          _exit(0);
        },
        states, status);
    ASSERT_TRUE(ran);
    const bool died = ChildRuns::KilledBySigkill(status);

    Stored stored(file);
    ASSERT_TRUE(stored.profile);
    const int32_t held = stored.profile->VegetablesUserData->currentCollectedCurrency;
    EXPECT_TRUE(held == kHeld || held == kHeld + kHaul) << held;
    EXPECT_EQ(stored.profile->VegetablesUserData->pendingCollectedCurrency, 0) << "nothing is left half-booked";

    // The game again: the event starts over the stored record and pays nothing more.
    World again(stored.profile);
    ASSERT_NE(again.Start(), nullptr);
    EXPECT_EQ(stored.profile->VegetablesUserData->currentCollectedCurrency, held);
    if (!died) {
      EXPECT_EQ(held, kHeld + kHaul);
      break;
    }
    ++killed;
  }
  EXPECT_GE(killed, 1) << "the win's booking writes";
}

}  // namespace
}  // namespace Tillbrook::Game
