// A child process changes the profile in a loop and is killed with SIGKILL at random moments: every
// reopen must load, and the last change the child saw committed must be there.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "DataTestSupport.h"
#include "data/DataStorage.h"
#include "data/PreferencesDataProxy.h"
#include "data/UserProfileData.h"

namespace Tillbrook::Game {
namespace {

std::shared_ptr<UserProfileData> LoadProfile(const std::shared_ptr<Platform::Prefs>& prefs,
                                             DataStorage<UserProfileData>& storage,
                                             const std::shared_ptr<PreferencesDataProxy>& proxy, bool& loaded) {
  loaded = false;
  proxy->Load<UserProfileData>("UserProfile", [&](ItemMap<UserProfileData> items) {
    loaded = true;
    storage.SetItems(std::move(items));
  }, true);
  return storage.Get(1, false);
}

// The child: changes the profile for ever, reporting each value once the change has returned.
[[noreturn]] void ChildLoop(const std::filesystem::path& file, int reportFd) {
  auto opened = Platform::Prefs::Open(file);
  if (!opened) _exit(3);
  std::shared_ptr<Platform::Prefs> prefs(std::move(*opened));
  auto proxy = std::make_shared<PreferencesDataProxy>(prefs, true);
  DataStorage<UserProfileData> storage("UserProfile", proxy, false);
  bool loaded = false;
  auto profile = LoadProfile(prefs, storage, proxy, loaded);
  if (!loaded) _exit(4);
  if (!profile) {
    profile = storage.Get(1, true);
    profile->InjectData(std::make_shared<ProfileData>());
  }
  for (std::int32_t coins = profile->coins + 1;; ++coins) {
    profile->SetCoins(coins);
    if (write(reportFd, &coins, sizeof coins) != sizeof coins) _exit(5);
  }
}

TEST(CrashTest, KilledWhileSavingTheProfileNeverLosesACommittedChange) {
  Platform::Testing::TempDir dir;
  const auto file = dir / "crash.db";
  std::mt19937 rng(20240305);
  std::uniform_int_distribution<int> delayUs(0, 3000);
  std::int32_t lastCommitted = 0;
  int killedWhileChanging = 0;

  for (int round = 0; round < 200; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    auto t0 = std::chrono::steady_clock::now();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      ChildLoop(file, fds[1]);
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
    auto t1 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status) << " in round " << round;

    while (read(fds[0], &value, sizeof value) == sizeof value) {
      reported = value;
      any = true;
    }
    close(fds[0]);
    if (any) {
      lastCommitted = reported;
      ++killedWhileChanging;
    }

    auto t2 = std::chrono::steady_clock::now();
    auto opened = Platform::Prefs::Open(file);
    ASSERT_TRUE(opened.ok()) << opened.error << " in round " << round;
    std::shared_ptr<Platform::Prefs> prefs(std::move(*opened));
    auto proxy = std::make_shared<PreferencesDataProxy>(prefs, true);
    DataStorage<UserProfileData> storage("UserProfile", proxy, false);
    bool loaded = false;
    auto profile = LoadProfile(prefs, storage, proxy, loaded);
    ASSERT_TRUE(loaded) << "round " << round;
    auto t3 = std::chrono::steady_clock::now();
    if (round % 20 == 1) printf("start %ld kill %ld reopen %ld us\n", (long)std::chrono::duration_cast<std::chrono::microseconds>(t1-t0).count(), (long)std::chrono::duration_cast<std::chrono::microseconds>(t2-t1).count(), (long)std::chrono::duration_cast<std::chrono::microseconds>(t3-t2).count());
    if (lastCommitted == 0) continue;
    ASSERT_TRUE(profile) << "round " << round;
    // The child may have committed one more change than it could report before it died.
    ASSERT_GE(profile->coins, lastCommitted) << "round " << round;
    ASSERT_LE(profile->coins, lastCommitted + 1) << "round " << round;
    ASSERT_FALSE(prefs->HasKey("UserProfile1.corrupt")) << "a killed write never leaves a damaged record";
    lastCommitted = profile->coins;
  }
  EXPECT_GT(killedWhileChanging, 100) << "most kills should land while the child is changing the profile";
}

}  // namespace
}  // namespace Tillbrook::Game
