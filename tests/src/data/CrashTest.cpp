// Child processes change the profile in a loop and are killed with SIGKILL at random moments, 200
// times: every reopen must load, and the last change a child saw committed must be there.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "DataTestSupport.h"
#include "data/DataStorage.h"
#include "data/PreferencesDataProxy.h"
#include "data/UserProfileData.h"

namespace Tillbrook::Game {
namespace {

constexpr int kLanes = 5;
constexpr int kRoundsPerLane = 40;  // 200 kills in all

std::shared_ptr<UserProfileData> LoadProfile(DataStorage<UserProfileData>& storage,
                                             const std::shared_ptr<PreferencesDataProxy>& proxy, bool& loaded) {
  loaded = false;
  proxy->Load<UserProfileData>(
      "UserProfile",
      [&](ItemMap<UserProfileData> items) {
        loaded = true;
        storage.SetItems(std::move(items));
      },
      true);
  return storage.Get(1, false);
}

// The child: changes the profile for ever, reporting each value once the change has returned. It
// starts from the profile its lane loaded last (a copy it got with the fork), on its own connection.
[[noreturn]] void ChildLoop(const std::filesystem::path& file, int reportFd, std::shared_ptr<UserProfileData> profile) {
  auto opened = Platform::Prefs::Open(file);
  if (!opened) _exit(3);
  std::shared_ptr<Platform::Prefs> prefs(std::move(*opened));
  auto proxy = std::make_shared<PreferencesDataProxy>(prefs, true);
  DataStorage<UserProfileData> storage("UserProfile", proxy, false);
  if (!profile) {
    profile = storage.Get(1, true);
    profile->InjectData(std::make_shared<ProfileData>());
  } else {
    profile->Unsubscribe();  // the lane's storage does not exist in this process
    storage.Set(profile, 0, false);
  }
  for (std::int32_t coins = profile->coins + 1;; ++coins) {
    profile->SetCoins(coins);
    if (write(reportFd, &coins, sizeof coins) != sizeof coins) _exit(5);
  }
}

struct LaneResult {
  int killedWhileChanging = 0;
  char error[256] = {};
};

// One lane: its own preferences file, `rounds` children killed one after another.
LaneResult RunLane(const std::filesystem::path& file, unsigned seed, int rounds) {
  LaneResult result;
  auto fail = [&](const std::string& what, int round) {
    std::snprintf(result.error, sizeof result.error, "round %d: %s", round, what.c_str());
    return result;
  };
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayUs(0, 3000);
  std::int32_t lastCommitted = 0;
  std::shared_ptr<UserProfileData> last;
  for (int round = 0; round < rounds; ++round) {
    int fds[2];
    if (pipe(fds) != 0) return fail("pipe", round);
    const pid_t child = fork();
    if (child < 0) return fail("fork", round);
    if (child == 0) {
      close(fds[0]);
      ChildLoop(file, fds[1], last);
    }
    close(fds[1]);
    std::int32_t value = 0, reported = 0;
    bool any = false;
    // Most kills land while the child is changing the profile; one in eight while it starts up.
    if (round % 8 != 0) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 5000) == 1 && read(fds[0], &value, sizeof value) == sizeof value) {
        reported = value;
        any = true;
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFSIGNALED(status)) return fail("the child ended by itself with " + std::to_string(WEXITSTATUS(status)), round);
    while (read(fds[0], &value, sizeof value) == sizeof value) {
      reported = value;
      any = true;
    }
    close(fds[0]);
    if (any) {
      lastCommitted = reported;
      ++result.killedWhileChanging;
    }

    auto opened = Platform::Prefs::Open(file);
    if (!opened) return fail("reopen failed: " + opened.error, round);
    std::shared_ptr<Platform::Prefs> prefs(std::move(*opened));
    auto proxy = std::make_shared<PreferencesDataProxy>(prefs, true);
    DataStorage<UserProfileData> storage("UserProfile", proxy, false);
    bool loaded = false;
    auto profile = LoadProfile(storage, proxy, loaded);
    storage.Destroy();
    if (!loaded) return fail("the load did not answer", round);
    if (prefs->HasKey("UserProfile1.corrupt")) return fail("a killed write left a damaged record", round);
    last = profile;
    if (lastCommitted == 0) continue;
    if (!profile) return fail("the profile is gone", round);
    // The child may have committed one more change than it could report before it died.
    if (profile->coins < lastCommitted || profile->coins > lastCommitted + 1)
      return fail("coins " + std::to_string(profile->coins) + " after committing " + std::to_string(lastCommitted), round);
    lastCommitted = profile->coins;
  }
  return result;
}

TEST(CrashTest, KilledWhileSavingTheProfileNeverLosesACommittedChange) {
  Platform::Testing::TempDir dir;
  // Lanes are processes of their own (forked while this process has a single thread), so that their
  // children are forked from single-threaded processes too; they run side by side.
  pid_t lanes[kLanes];
  int reports[kLanes];
  for (int lane = 0; lane < kLanes; ++lane) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    lanes[lane] = fork();
    ASSERT_GE(lanes[lane], 0);
    if (lanes[lane] == 0) {
      close(fds[0]);
      const LaneResult r = RunLane(dir / ("lane" + std::to_string(lane) + ".db"), 20240305u + lane, kRoundsPerLane);
      const bool written = write(fds[1], &r, sizeof r) == sizeof r;
      _exit(written ? 0 : 1);
    }
    close(fds[1]);
    reports[lane] = fds[0];
  }
  int killedWhileChanging = 0;
  for (int lane = 0; lane < kLanes; ++lane) {
    LaneResult r;
    const bool got = read(reports[lane], &r, sizeof r) == sizeof r;
    close(reports[lane]);
    int status = 0;
    waitpid(lanes[lane], &status, 0);
    ASSERT_TRUE(got) << "lane " << lane << " gave no result";
    EXPECT_STREQ(r.error, "") << "lane " << lane;
    killedWhileChanging += r.killedWhileChanging;
  }
  EXPECT_GT(killedWhileChanging, 100) << "most kills should land while a child is changing the profile";
}

}  // namespace
}  // namespace Tillbrook::Game
