// The daily gift's puzzles fetched as the game fetches a bundle it does not ship: packaged data
// without the puzzles' bundle, a start-up summary (from the stand-in server) that lists it at an
// address on this machine, and the map's download presenter for a player some days into a run. A
// download that arrives brings the week's picture to the gift and stays for later starts; one that
// fails shows its notice, and once that is closed the gift comes with the default picture.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "economy/dailygift/ProgressiveDailyManager.h"
#include "game/table/GameSessionModel.h"
#include "map/dailygift/ProgressiveDailyDialog.h"
#include "map/dailygift/PuzzleArt.h"
#include "platform/render/RenderTextures.h"
#include "platform/ui/Image.h"
#include "resources/ExtensibleResourceManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "server/LoopbackHttpServer.h"
#include "services/summary/BundlesSummaryManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/DailyGiftPlay.h"
#include "src/app/StandInServer.h"
#include "ui/framework/StandardDialogs.h"

#include <SDL2/SDL.h>

namespace {

#ifdef TILLBROOK_DEV_TOOLS

using namespace Tillbrook::Game;
using TillbrookTest::AnswerUntil;
using TillbrookTest::AssembledGame;
using TillbrookTest::WinARound;
namespace fs = std::filesystem;

constexpr const char* kBundle = "progressive_daily_puzzles";

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The build's packaged data linked into `out`, without the puzzles' bundle; its descriptor and
// archive are handed back for the server to offer.
fs::path PackagedWithoutPuzzles(const fs::path& packaged, const fs::path& out, nlohmann::json& descriptor, std::string& archive) {
  fs::remove_all(out);
  fs::create_directories(out / "Bundles");
  fs::create_directory_symlink(packaged / "Resources", out / "Resources");
  for (const auto& entry : fs::directory_iterator(packaged / "Bundles")) {
    const std::string name = entry.path().filename().string();
    if (name != "description.json" && name != kBundle) fs::create_symlink(entry.path(), out / "Bundles" / name);
  }
  nlohmann::json description = nlohmann::json::parse(ReadAll(packaged / "Bundles" / "description.json"));
  nlohmann::json kept = nlohmann::json::array();
  for (const auto& b : description.at("bundles")) (b.at("name") == kBundle ? descriptor : kept.emplace_back()) = b;
  description["bundles"] = kept;
  std::ofstream(out / "Bundles" / "description.json") << description.dump();
  archive = ReadAll(packaged / "Bundles" / kBundle);
  return out;
}

// The puzzles' archive on a loopback port: as built, or refused (404).
struct PuzzlesHost {
  explicit PuzzlesHost(std::string archive, bool refuse) : bytes(std::move(archive)) {
    port = http.Start(0, [this, refuse](httplib::Server& s) {
      s.Get(std::string("/bundles/") + kBundle, [this, refuse](const httplib::Request&, httplib::Response& res) {
        ++requests;
        if (refuse) {
          res.status = 404;
          return;
        }
        res.set_content(bytes, "application/octet-stream");
      });
    });
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/bundles/" + kBundle; }

  std::string bytes;
  std::atomic<int> requests{0};
  LoopbackHttpServer http;
  int port = 0;
};

ProgressiveDailyDialog* PuzzleDownloadGiftDialog(AssembledGame& game) {
  return dynamic_cast<ProgressiveDailyDialog*>(game.player().TopDialog());
}

bool PuzzlesAvailable() {
  auto* resources = AppManager::resourcesManager.get();
  return resources && resources->IsAvailableResourcePack(kBundle);
}

bool SummaryIn() {
  const auto modules = AppManager::GetInheritorsOf<Corvanta::Core::Summary::BundlesSummaryManager>();
  return !modules.empty() && modules.front()->SummaryReceived();
}

// Whether the gift's whole picture is the default one (compared by its top-left pixel: the weeks'
// pictures begin with skies of their own).
bool ShowsTheDefaultPicture(const ProgressiveDailyDialog& dialog) {
  const Platform::Image* whole = dialog.puzzle.get() ? dialog.puzzle.get()->puzzleWhole.get() : nullptr;
  SDL_Surface* surface = whole ? Platform::RenderTextures::Find(whole->texture()) : nullptr;
  if (!surface) return false;
  const uint32_t topLeft = *static_cast<const uint32_t*>(surface->pixels);
  return topLeft == PaintPuzzle(DefaultPuzzlePainting()).front();
}

// A player through a first run, who then has collected eight gifts in a row (the second week's
// puzzle is due) and last collected yesterday; the game stopped.
void EightDaysIntoARun(AssembledGame& game, std::shared_ptr<GameSessionModel>& session) {
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, SummaryIn)) << "the summary (with its bundle list) is cached";
  EXPECT_FALSE(PuzzlesAvailable()) << "not shipped";
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(WinARound(game, session));
    ASSERT_TRUE(AnswerUntil(game, [&] { return game.player().MapWaitsForPlayer() && !game.player().TopDialog(); }));
  }
  const auto record = game.Profile()->ProgressiveDaily;
  record->daysInARow = 8;
  record->lastRewardCollectedDay = record->lastCompletedDay = TimeManager::Now() - 24 * 3600 * 1000LL;
  game.Profile()->NotifyAboutUpdating();
  game.Stop();
}

// Steps in real time until `done`, taking the harvest's lesson as a player does when it comes first
// on the map (it waits for its button however long the player takes).
bool TakingTheHarvestLessonUntil(AssembledGame& game, const std::function<bool()>& done) {
  return TillbrookTest::StepInRealTimeUntil(
      game,
      [&] {
        if (Platform::Button* harvest = game.player().HarvestLessonButton()) game.player().TapButton(*harvest);
        return done();
      },
      20000);
}

struct Served {
  AssembledGame game;
  nlohmann::json descriptor;
  std::unique_ptr<PuzzlesHost> host;
  std::unique_ptr<TillbrookTest::StandInServer> standIn;

  fs::path assets = game.dataDir().parent_path() / (game.dataDir().filename().string() + "_assets");

  explicit Served(bool refuse) {
    std::string archive;
    game.SetAssetsDir(PackagedWithoutPuzzles(game.assetsDir(), assets, descriptor, archive));
    host = std::make_unique<PuzzlesHost>(archive, refuse);
    descriptor["url"] = host->Url();
    descriptor["included"] = false;
    standIn = std::make_unique<TillbrookTest::StandInServer>();
    standIn->server.SetSummary({{"countryCode", ""},
                                {"abTests", nlohmann::json::object()},
                                {"actions", nlohmann::json::array()},
                                {"assetBundles", nlohmann::json::array({descriptor})}});
  }
  ~Served() {
    game.Stop();
    std::error_code ignored;
    fs::remove_all(assets, ignored);
  }
};

TEST(AssembledPuzzleDownload, TheListedPuzzlesAreFetchedOnceAndTheWeeksPictureShowsAcrossRestarts) {
  Served served(false);
  AssembledGame& game = served.game;
  std::shared_ptr<GameSessionModel> session;
  EightDaysIntoARun(game, session);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_EQ(served.host->requests, 0) << "fewer than two days in a row never fetch";

  // The first map of the next run fetches the bundle behind its progress dialog.
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(TakingTheHarvestLessonUntil(game, PuzzlesAvailable)) << "downloaded";
  EXPECT_EQ(served.host->requests, 1);
  ASSERT_TRUE(WinARound(game, session));
  ASSERT_TRUE(
      AnswerUntil(game, [&] { return PuzzleDownloadGiftDialog(game) && !PuzzleDownloadGiftDialog(game)->IsAppearing(); }));
  EXPECT_EQ(PuzzleDownloadGiftDialog(game)->data().CurrentWeek, 1);
  EXPECT_FALSE(ShowsTheDefaultPicture(*PuzzleDownloadGiftDialog(game))) << "the second week's own picture";
  TillbrookTest::SaveFrame(game.engine(), "puzzle_downloaded.png");

  // The next start has it from its cache: no second fetch, and the presenter does not show.
  ASSERT_TRUE(game.Restart());
  EXPECT_TRUE(PuzzlesAvailable());
  game.player().Step(120);
  EXPECT_EQ(served.host->requests, 1);
}

TEST(AssembledPuzzleDownload, AFailedFetchShowsItsNoticeAndTheGiftFollowsWithTheDefaultPicture) {
  Served served(true);
  AssembledGame& game = served.game;
  std::shared_ptr<GameSessionModel> session;
  EightDaysIntoARun(game, session);
  ASSERT_FALSE(testing::Test::HasFatalFailure());

  ASSERT_TRUE(game.Start());
  InfoDialog* notice = nullptr;
  ASSERT_TRUE(TakingTheHarvestLessonUntil(game, [&] {
    notice = dynamic_cast<InfoDialog*>(game.player().TopDialog());
    return notice && !notice->IsAppearing();
  })) << "the download's error notice";
  EXPECT_GE(served.host->requests, 1);
  EXPECT_FALSE(PuzzlesAvailable());
  Platform::Button* ok = GamePlayer::GoingOnButton(*notice);
  ASSERT_NE(ok, nullptr);
  game.player().TapButton(*ok);

  // The map's presenters go on: after a round the gift comes, with the default picture.
  ASSERT_TRUE(WinARound(game, session));
  ASSERT_TRUE(
      AnswerUntil(game, [&] { return PuzzleDownloadGiftDialog(game) && !PuzzleDownloadGiftDialog(game)->IsAppearing(); }));
  EXPECT_EQ(PuzzleDownloadGiftDialog(game)->data().CurrentWeek, 1);
  EXPECT_TRUE(ShowsTheDefaultPicture(*PuzzleDownloadGiftDialog(game)));
}

#endif

}  // namespace
