#include "app/AutoPlay.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "app/AdsWiring.h"
#include "app/AppManager.h"
#include "app/GamePlayer.h"
#include "core/ActionManager.h"
#include "core/Constants.h"
#include "data/JsonRestoreDataProxy.h"
#include "data/UserProfileData.h"
#include "game/table/GameResult.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/AdScreen.h"
#include "platform/ui/Display.h"
#include "resources/DataManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "ui/framework/BaseDialog.h"

namespace Tillbrook::Game {
namespace {

std::shared_ptr<UserProfileData> AutoPlayProfile() {
  const auto data = AppManager::GetInheritorsOf<DataManager>();
  return data.empty() ? nullptr : data.front()->Profile();
}

// What changes only when the game moves on: the round and, while no dialog covers it, its logged
// actions; the scene; the profile's coins and completed levels. Dialogs that come and go move
// nothing on by themselves.
std::string ProgressOf(const GamePlayer& player) {
  std::string p = player.ActiveScene();
  RadevoGameScreen* round = player.Round();
  if (round) {
    char id[32];
    std::snprintf(id, sizeof id, "|%p", static_cast<const void*>(round->gameSessionModel().get()));
    p += id;
    if (!player.TopDialog())
      if (ActionManager* queue = AppManager::mainActionManager.get()) p += "|" + std::to_string(queue->GetActionsCount());
  }
  if (const auto profile = AutoPlayProfile())
    p += "|" + std::to_string(profile->Coins()) + "|" + std::to_string(profile->CompleteLevelsAmount());
  return p;
}

// An ad on show: the window's placeholder, or a show the ads module waits for.
bool AdOnShow() {
  if (const Platform::Ads::WindowAdScreen* screen = CurrentAdScreen(); screen && screen->IsShowing()) return true;
  const auto ads = AppManager::GetInheritorsOf<Corvanta::Ads::AdsManager>();
  return !ads.empty() && ads.front()->AdOnShow();
}

double RealSeconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The dialog on top, by its class (empty when none).
std::string DialogOf(const GamePlayer& player) {
  const BaseDialog* dialog = player.TopDialog();
  return dialog ? dialog->ClassName() : std::string();
}

}  // namespace

AutoPlayWatch::Verdict AutoPlayWatch::Observe(const std::string& progress, const std::string& dialog, Clock now, bool adOnShow) {
  stalledOnAd_ = false;
  if (!started_ || progress != progress_) {
    started_ = true;
    progress_ = progress;
    dialog_ = dialog;
    changedAt_ = now.game;
    shown_.clear();
    adOnShow_ = adOnShow;
    adSince_ = now.real;
    return Verdict::Going;
  }
  if (adOnShow) {
    if (!adOnShow_) adSince_ = now.real;
    adOnShow_ = true;
    stalledOnAd_ = now.real - adSince_ > adStallSeconds_;
    return stalledOnAd_ ? Verdict::Stalled : Verdict::Going;
  }
  if (adOnShow_) {
    // The ad's end: the game's clock starts counting again from here.
    adOnShow_ = false;
    changedAt_ = now.game;
  }
  if (dialog != dialog_) {
    dialog_ = dialog;
    changedAt_ = now.game;
    if (!dialog.empty() && ++shown_[dialog] >= cycleRepeats_) return Verdict::Cycling;
  }
  return now.game - changedAt_ > stallSeconds_ ? Verdict::Stalled : Verdict::Going;
}

int RunAutoPlay(Platform::Engine& engine, const AutoPlayOptions& options, std::ostream& out) {
  int errors = 0;
  Platform::Log::SetSink([&errors](Platform::LogLevel level, std::string_view area, std::string_view message) {
    if (level >= Platform::LogLevel::Error) ++errors;
    std::fprintf(stderr, "[%s] %.*s %.*s\n", Platform::Log::LevelName(level), static_cast<int>(area.size()), area.data(),
                 static_cast<int>(message.size()), message.data());
  });
  struct RestoreSink {
    ~RestoreSink() { Platform::Log::SetSink({}); }
  } restore;

  // The bot does not wait for the screen: the window shows how the game goes a few times a second
  // while the rounds are played as fast as headless.
  struct Pacing {
    Platform::Display* window;
    double before;
    ~Pacing() {
      if (window) window->SetDrawInterval(before);
    }
  } pacing{options.window, options.window ? options.window->drawInterval() : 0.0};
  if (options.window) options.window->SetDrawInterval(options.drawInterval);

  GamePlayer player(engine, options.window);
  std::shared_ptr<GameSessionModel> round;     // the round being played
  std::shared_ptr<GameSessionModel> reported;  // the last round given its line
  uint32_t played = 0;
  AutoPlayWatch watch(options.stallSeconds, options.cycleRepeats, options.adStallSeconds);
  while (played < options.rounds) {
    player.PlayStep();
    // The player closed the window: the rounds asked for were not all played.
    if (engine.QuitRequested()) {
      out << "autoplay: the game was closed after " << played << " rounds\n";
      return 6;
    }
    if (errors > 0) {
      out << "autoplay: an error was logged; stopped after " << played << " rounds\n";
      return 4;
    }
    const std::string dialog = DialogOf(player);
    switch (watch.Observe(ProgressOf(player), dialog, {engine.time().time, RealSeconds()}, AdOnShow())) {
      case AutoPlayWatch::Verdict::Going: break;
      case AutoPlayWatch::Verdict::Stalled:
        if (watch.stalledOnAd())
          out << "autoplay: round " << played + 1 << " stalled in " << player.ActiveScene() << ": an ad was on show for "
              << options.adStallSeconds << " s of real time\n";
        else
          out << "autoplay: round " << played + 1 << " stalled in " << player.ActiveScene() << " (no progress for "
              << options.stallSeconds << " s)\n";
        return 3;
      case AutoPlayWatch::Verdict::Cycling:
        out << "autoplay: round " << played + 1 << " stalled in a cycle of dialogs in " << player.ActiveScene() << ": " << dialog
            << " came up " << options.cycleRepeats << " times with no progress\n";
        return 3;
    }
    RadevoGameScreen* screen = player.Round();
    const std::shared_ptr<GameSessionModel> shown = screen ? screen->gameSessionModel() : nullptr;
    if (round && round->WasFinished() && shown != round && !player.TopDialog()) {
      const auto profile = AutoPlayProfile();
      out << "round " << played + 1 << ": level " << round->globalLevelId << " " << (round->IsVictory() ? "won" : "lost")
          << ", coins " << (profile ? profile->Coins() : 0) << ", stars " << round->Stars() << "\n";
      out.flush();
      ++played;
      reported = round;
      round.reset();
    }
    if (round && !round->WasFinished() && shown && shown != round) {
      out << "autoplay: round " << played + 1 << " (level " << round->globalLevelId
          << ") was replaced by another before it ended\n";
      return 3;
    }
    // A round counts from the moment it is shown, even one that ended before the bot saw it.
    if (!round && shown && shown != reported) round = shown;
  }
  const auto profile = AutoPlayProfile();
  out << "autoplay: " << played << " rounds; the profile's level is " << (profile ? profile->CompleteLevelsAmount() + 1 : 0)
      << " (" << (profile ? profile->CompleteLevelsAmount() : 0) << " completed)\n";
  return 0;
}

int RunSaveBackup(std::ostream& out) {
  const auto modules = AppManager::GetInheritorsOf<DataManager>();
  DataManager* data = modules.empty() ? nullptr : modules.front();
  if (!data || !data->backupProxy()) {
    out << "save-backup: the data module is not running\n";
    return 5;
  }
  const auto& backups = *data->backupProxy();
  const std::string folder =
      std::filesystem::path(backups.PathOf(Constants::DataTypeCollection::UserProfile)).parent_path().string();
  if (!data->SaveBackup()) {
    out << "save-backup: refused (see the log), nothing written to " << folder << "\n";
    return 1;
  }
  data->backupProxy()->WaitForWrites();
  // The writes report their failures to the log only: what landed is read back.
  namespace Collections = Constants::DataTypeCollection;
  std::string missing;
  for (const std::string& name :
       {std::string(Collections::UserRoulettes), std::string(Collections::UserLevels), std::string(Collections::UserGlades),
        std::string(Collections::UserProfile), std::string(Collections::UserLevelMap)}) {
    std::ifstream in(backups.PathOf(name), std::ios::binary);
    const nlohmann::json text = nlohmann::json::parse(in, nullptr, false);
    if (!text.is_object() || !text.contains("content") || !text["content"].is_array())
      missing += (missing.empty() ? "" : ", ") + name;
  }
  if (!missing.empty()) {
    out << "save-backup: not written whole in " << folder << ": " << missing << "\n";
    return 1;
  }
  out << "save-backup: written to " << folder << "\n";
  return 0;
}

}  // namespace Tillbrook::Game
