// tillbrook: the game. A window where there is a display, headless otherwise.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "app/GameLaunch.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Display.h"
#ifdef TILLBROOK_DEV_TOOLS
#include "app/AutoPlay.h"
#include "app/BattlePassWiring.h"
#include "app/LiveOpsWiring.h"
#include "app/NotificationWiring.h"
#include "app/TableTapLog.h"
#include "round/table/RoundDriver.h"
#endif
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Prefs.h"

#if defined(__SANITIZE_ADDRESS__)
// The desktop's message bus, which the window library opens, keeps one buffer for the life of the
// process: the developer build's leak check would fail every windowed run on it.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

int main(int argc, char** argv) {
  // With TZ unset the C library checks the zone file again at every mktime and strftime, and the
  // bundle reader converts the date of every entry it opens: a thousand file checks at each start.
  // Naming the file it would read anyway keeps the zone and reads it once (localtime_r, which the
  // game's clock uses, never looked again in any case).
  if (!std::getenv("TZ") && std::filesystem::exists("/etc/localtime")) ::setenv("TZ", ":/etc/localtime", 0);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto cl = Tillbrook::CommandLine::Parse(args, error);
  if (!cl) {
    std::fprintf(stderr, "tillbrook: %s\n%s", error.c_str(), Tillbrook::CommandLine::Usage());
    return 2;
  }
  if (cl->help) {
    std::fputs(Tillbrook::CommandLine::Usage(), stdout);
    return 0;
  }
  if (cl->seed) Platform::Random::InitState(*cl->seed);
  // The address given here is the deployment's main address for this run.
  if (!cl->serverUrl.empty()) ::setenv("TILLBROOK_SERVER_URL", cl->serverUrl.c_str(), 1);
#ifdef TILLBROOK_DEV_TOOLS
  if (!cl->playLevel.empty()) {
    std::vector<std::string> taps = cl->taps.empty() ? std::vector<std::string>{"greedy"} : cl->taps;
    return Tillbrook::Game::RunScriptedRound(cl->playLevel, taps, std::cout, cl->seed.value_or(1)) ? 0 : 1;
  }
#endif

  auto folders = Platform::DataFolders::Resolve(cl->dataDir, cl->assetsDir);
  if (!folders) {
    std::fprintf(stderr, "tillbrook: %s\n", folders.error.c_str());
    return 1;
  }
  // Without its packaged data the game cannot get past the loading screen: say which folder and what
  // it lacks, before anything is started.
  if (const std::string problem = Tillbrook::Game::PackagedDataProblem(folders->assets.string()); !problem.empty()) {
    std::fprintf(stderr, "tillbrook: %s\n", problem.c_str());
    return 1;
  }
#ifdef TILLBROOK_DEV_TOOLS
  if (cl->listNotifications) {
    std::fputs(Tillbrook::Game::DescribeScheduledNotifications(folders->data).c_str(), stdout);
    return 0;
  }
#endif
  auto prefs = Platform::Prefs::Open(folders->data / Platform::kPrefsFileName);
  if (!prefs) {
    // The player's data cannot be kept this session; say so instead of silently losing it later.
    std::fprintf(stderr, "tillbrook: preferences unavailable (%s); this session will not be saved\n", prefs.error.c_str());
    prefs = Platform::Prefs::OpenInMemory();
  }
  std::printf("tillbrook: data folder %s, packaged data %s\n", folders->data.c_str(), folders->assets.c_str());

  Platform::Engine engine;
  Tillbrook::Game::GameLaunchOptions launch;
  Tillbrook::Game::GameStartOptions& options = launch.start;
  // A video driver asked for by name (SDL's offscreen one, for a window in memory) is a display too.
  const bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER");
  options.headless = cl->headless || noDisplay;
#ifdef TILLBROOK_DEV_TOOLS
  // The bot's rounds are played in the window where there is one, as a player plays them.
  if (cl->saveBackup) options.headless = true;
#endif
  options.openDisplay = !options.headless;
  options.assetsDir = folders->assets.string();
  options.dataDir = folders->data.string();
  options.prefs = prefs->get();
  options.consentAnswer = cl->consent;
#ifdef TILLBROOK_DEV_TOOLS
  // The bot taps no alert: its runs agree unless told otherwise.
  if (options.consentAnswer.empty() && cl->autoplay) options.consentAnswer = "agree";
#endif
  // Cards get their looks only where someone sees a frame.
  launch.looksShown = !options.headless || !cl->screenshot.empty();
#ifdef TILLBROOK_DEV_TOOLS
  if (cl->battlePass) Tillbrook::Game::SetDeveloperBattlePass(true);
#endif
  auto game = Tillbrook::Game::LaunchGame(engine, launch);
  if (!game) {
    std::fprintf(stderr, "tillbrook: the first scene could not be built\n");
    return 1;
  }
#ifdef TILLBROOK_DEV_TOOLS
  // Once the player's preferences are open, before the first frame: the shift is stored where the
  // developer panel keeps its own, which it applies on its first frame.
  if (cl->clockShiftHours) Tillbrook::Game::SetDeveloperClockShift(*cl->clockShiftHours);
#endif

  auto stopped = [&game] {
    std::fprintf(stderr, "tillbrook: the start-up cannot complete: %s\n", game->startUpFailure().c_str());
    return 1;
  };
  if (game->StartUpFailed()) return stopped();
#ifdef TILLBROOK_DEV_TOOLS
  if (cl->autoplay) {
    Tillbrook::Game::AutoPlayOptions autoplay;
    autoplay.rounds = *cl->autoplay;
    if (game->display() && game->display()->windowed()) autoplay.window = game->display();
    return Tillbrook::Game::RunAutoPlay(engine, autoplay, std::cout);
  }
#endif
#ifdef TILLBROOK_DEV_TOOLS
  const auto tableLog = cl->tableLog ? Tillbrook::Game::TableTapLog::Start(engine, std::cout) : nullptr;
#endif
  const bool windowed = game->display() && game->display()->windowed();
  if (windowed && cl->screenshot.empty()) {
    engine.Run(cl->frames.value_or(0));  // until the window is closed, or the start-up failed and said why
    return game->StartUpFailed() ? stopped() : 0;
  }

  // Headless (and screenshots): until start-up is complete, or for exactly --frames frames. The
  // start-up's limit is real time: headless frames are not paced, so thousands of them pass in the
  // seconds a slow disk or a large level's check takes.
  constexpr double kStartUpLimitSeconds = 120;  // a start-up that takes two minutes is stuck
  uint64_t frame = 0;
  double startUpCpu = 0;
  if (cl->frames) {
    for (; frame < *cl->frames; ++frame) {
      if (game->StartUpFailed()) return stopped();
      engine.Step(1.0f / 60.0f);
    }
    if (game->StartUpFailed()) return stopped();
  } else {
    const auto run = Tillbrook::Game::RunHeadlessStartUp(engine, *game, kStartUpLimitSeconds);
    if (run.held) {
      // What a player would see is the loading screen, and nothing more is to come in this run.
      if (!cl->screenshot.empty()) {
        // A second more, for the loading screen's bar and its animation to be drawn as it stays.
        for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60.0f);
        std::string why;
        if (!Platform::WriteScreenshot(engine, cl->screenshot, &why))
          std::fprintf(stderr, "tillbrook: screenshot failed: %s\n", why.c_str());
        else
          std::printf("tillbrook: screenshot of the loading screen written to %s\n", cl->screenshot.c_str());
      }
      std::printf("tillbrook: %s after %llu frames\n", run.failure.c_str(), static_cast<unsigned long long>(run.frames));
      return 3;
    }
    if (run.timedOut) {
      std::fprintf(stderr, "tillbrook: start-up did not complete: %s\n", run.failure.c_str());
      return 1;
    }
    if (!run.complete) return stopped();
    frame = run.frames;
    startUpCpu = Tillbrook::Game::ProcessCpuSeconds();
  }
  if (!cl->screenshot.empty()) {
    std::string why;
    if (!Platform::WriteScreenshot(engine, cl->screenshot, &why)) {
      std::fprintf(stderr, "tillbrook: screenshot failed: %s\n", why.c_str());
      return 1;
    }
    std::printf("tillbrook: screenshot of %s written to %s\n", game->firstScreenName().c_str(), cl->screenshot.c_str());
  }
#ifdef TILLBROOK_DEV_TOOLS
  if (cl->saveBackup) return Tillbrook::Game::RunSaveBackup(std::cout);
#endif
  std::printf("tillbrook: headless run of %llu frames done", static_cast<unsigned long long>(frame));
  if (game->IsFirstScreenActive())
    std::printf(", first screen %s active after %.1f ms (%.1f ms of CPU)", game->firstScreenName().c_str(),
                game->firstScreenSeconds() * 1000.0, game->firstScreenCpuSeconds() * 1000.0);
  if (startUpCpu > 0) std::printf(", start-up complete after %.1f ms of CPU", startUpCpu * 1000.0);
  std::printf("\n");
  std::fflush(stdout);
  return 0;
}
