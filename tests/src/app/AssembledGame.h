#pragma once
// The assembled game in a test: started exactly as the executable starts it (the same launch, start
// chain and modules, the bundles and levels the build packs) over a data folder of the test's own,
// stepped on the manual clock, played through the input by the game player, read back (the table,
// the screens, the dialogs, the stored profile) and started again over the same folder.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GamePlayer.h"
#include "app/ServiceWiring.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "platform/render/Renderer.h"

namespace Platform {
class Button;
class Display;
class Engine;
class OffscreenRenderer;
class Prefs;
class SceneObject;
}  // namespace Platform

namespace Tillbrook::Game {
class AdminTools;
class ActionManager;
class BaseDialog;
enum class LiveOpsEventType : std::int32_t;
class GameSession;
class PlayerPlate;
class TestStoreSheet;
class TipWithHint;
class GameSessionModel;
class UserProfileData;
}  // namespace Tillbrook::Game

namespace TillbrookTest {

// The packaged event calendar's runs have fixed dates. The assembled game meets them from this
// moment on (31 December 2026, 22:00 UTC), whatever day the tests run on, so which runs are live
// beside the one a test looks at, and for how long, is the same on every run.
inline constexpr int64_t kCalendarMomentMs = 1'798'754'400'000;

// The device's clock of the assembled game: the calendar moment, going on in real time from the
// process's first reading, shifted by the test.
class ShiftedClock : public Tillbrook::Game::DeviceClock {
 public:
  int64_t shiftSeconds = 0;
  int64_t UtcNowTicks() const override;
  // How far that clock stands ahead of the wall clock before the test's shift.
  static int64_t AheadOfWallMs();
};

// Puts the unshifted clock of the assembled game in place (every test starts on it).
void UseTheTestsClock();

// A shifted clock for the game's time while the guard lives; the unshifted one again after.
struct ClockGuard {
  std::shared_ptr<ShiftedClock> clock = std::make_shared<ShiftedClock>();
  ClockGuard() { Tillbrook::Game::TimeManager::SetDeviceClock(clock); }
  ~ClockGuard() { UseTheTestsClock(); }
};

class AssembledGame {
 public:
  // A fresh data folder under the temporary folder; removed again with the fixture.
  AssembledGame();
  // Over a data folder the caller owns (kept when the fixture goes): a game in a child process that
  // is killed, then started again over the same folder.
  explicit AssembledGame(std::filesystem::path dataDir);
  ~AssembledGame();
  AssembledGame(const AssembledGame&) = delete;
  AssembledGame& operator=(const AssembledGame&) = delete;

  // Starts the game and runs frames until start-up is complete; false when it did not complete.
  bool Start(uint32_t seed = 7);
  // Starts the game without running a frame (a start-up that waits for the player is then stepped
  // by the test); false when it could not be launched.
  bool Launch(uint32_t seed = 7);
  // After Launch: runs frames until start-up is complete; false when it did not complete.
  bool CompleteStartUp();
  // Tears the game down as quitting does (the preferences are closed).
  void Stop();
  bool Restart(uint32_t seed = 7) {
    Stop();
    return Start(seed);
  }
  bool running() const { return session_ != nullptr; }
  // The running game's session (none when the game is not running).
  const Tillbrook::Game::GameSession* session() const { return session_.get(); }
  // The split-test groups the next starts hand the round's deal, in place of the game's own.
  void SetCohorts(Tillbrook::Game::CohortSource cohorts) { cohorts_ = std::move(cohorts); }
  // The placeholder looks on the cards, as in a window (for frames drawn offscreen).
  void SetLooksShown(bool shown) { looksShown_ = shown; }
  // The next starts get what the executable falls back to when the store cannot be opened: a store
  // in memory, over the same data folder.
  void SetStoreInMemory(bool inMemory) { storeInMemory_ = inMemory; }
  // How the next starts answer the consent prompt (the executable's --consent); "agree" unless set.
  // Empty: as the executable without the flag (in window mode the prompt is drawn and waits for a
  // tap).
  void SetConsentAnswer(std::string answer) { consentAnswer_ = std::move(answer); }

  // Window mode: the next starts open the game's window as the executable does where there is a
  // display (the window's renderer drawing every frame, the screen living on under the dialogs, the
  // cards' looks), on the video driver SDL_VIDEODRIVER names (the tests' launcher names SDL's
  // offscreen one, a window in memory). The player's taps and the back key go through the window's
  // events. A start that cannot open the window fails, with the reason in windowProblem().
  void SetWindowed(bool windowed) { windowed_ = windowed; }
  bool windowed() const;
  const std::string& windowProblem() const { return windowProblem_; }
  // The running game's display (a window in window mode, the null renderer otherwise); none when
  // the game is not running.
  Platform::Display* display() const;
  // What the window shows now, read back from it (empty outside window mode).
  Platform::Picture WindowPixels() const;
  // The window's picture saved as `file` beside the test binaries to be looked at; false when
  // there is no window or it could not be written.
  bool SaveWindow(const std::string& file) const;
  // The back key (Escape) pressed in the window and a frame run; false without a window.
  bool PressBack();
  // The window's close button pressed and a frame run; true when the game then asks to quit (as
  // the executable then ends, Stop or Restart follow).
  bool CloseWindow();

  Tillbrook::Game::GamePlayer& player() { return *player_; }
  Platform::Engine& engine() { return *engine_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  std::filesystem::path assetsDir() const;
  // Starts over other packaged data (a copy with another build record); the build's own otherwise.
  void SetAssetsDir(std::filesystem::path dir) { assetsOverride_ = std::move(dir); }

  // The live profile of the running game, and the profile as the preferences keep it.
  std::shared_ptr<Tillbrook::Game::UserProfileData> Profile() const;
  nlohmann::json StoredProfile() const;

  // A new player past the first round: the game started, the round it opens by itself won through
  // the developer panel, back on the map with its start dialogs answered as a player going on does.
  // The first round's session goes to `firstRound` where given. A failure names the step that did
  // not come.
  ::testing::AssertionResult StartPastTheFirstRound(uint32_t seed = 7,
                                                    std::shared_ptr<Tillbrook::Game::GameSessionModel>* firstRound = nullptr);
  // Plays the round on the screen by the bot until it has ended and its screen is gone; false
  // when that did not happen within the frames.
  bool PlayRoundToItsEnd(int maxFrames = 60 * 600);
  // On the map: taps the play button, waits for the level-start dialog and taps its Play (again
  // while the dialog stays, a tap too close to the last being dropped) until the round shows; false
  // when no dialog or no round came within the frames.
  bool PressPlay(int maxFrames = 60 * 30);
  // Plays until the map shows (after a round) or the frames run out, collecting a lost round's
  // consolation prize on the way.
  bool PlayUntilMap(int maxFrames = 60 * 600);
  // Once the map shows, answers what its start of screen shows before the player may play (the
  // welcome story after the first round, the harvest lesson later) as a player going on does;
  // false when the map does not come to rest within the frames.
  bool AnswerStartDialogs(int maxFrames = 60 * 30);
  // The same until `reached` holds, which is checked before each answer: false when the map came to
  // rest or the frames ran out first.
  bool AnswerStartDialogsUntil(const std::function<bool()>& reached, int maxFrames = 60 * 30);
  // One map dialog answered as a player going on does: its going-on button; a level start that a
  // dialog's play button opened is closed again.
  void AnswerMapDialog(Tillbrook::Game::BaseDialog& dialog);
  // Answers the map's start of screen as a player going on does, until `done` holds (checked
  // before each answer) or the frames run out: a tip on show is touched away, the top dialog is
  // answered by its going-on button unless `leave` keeps it for the story, and the harvest's lesson
  // is gathered. Unlike AnswerStartDialogsUntil it goes on past the map's rest.
  bool AnswerUntil(const std::function<bool()>& done, const std::function<bool(const Tillbrook::Game::BaseDialog&)>& leave = {},
                   int maxFrames = 60 * 40);
  // Touches away the tip on show over the map or its dialogs: on its shade, or, where the shade
  // lets touches through, in the screen's corner clear of every button. False when none shows.
  bool TouchTheShownTip();
  // Answers the dialogs the map shows as a player going on does, until a second passes without
  // one; tips and lessons are left to the caller. False when they do not end within the frames.
  bool AnswerDialogs(int maxFrames = 60 * 30);
  // Starts again over the same data: the game goes on with the round it left, which is played to its
  // end until the map comes back; false when the map did not come.
  bool RestartAndComeBackToTheMap();
  // Goes on from where the game stands as the bot does (dialogs answered, play pressed) until a round
  // other than `before` waits for the player; false when none came within the frames.
  bool PlayUntilANewRoundWaits(const std::shared_ptr<Tillbrook::Game::GameSessionModel>& before, int maxFrames = 60 * 60);
#ifdef TILLBROOK_DEV_TOOLS
  // The next round (after `session`, which becomes the new one) is won through the developer panel
  // and the map comes back; false when no round came, or the map did not, or it was not won.
  bool PlayAndWinTheNextRound(std::shared_ptr<Tillbrook::Game::GameSessionModel>& session);
#endif

 private:
  std::filesystem::path dataDir_;
  std::string consentAnswer_ = "agree";
  bool ownsDataDir_ = true;
  std::filesystem::path assetsOverride_;
  Tillbrook::Game::CohortSource cohorts_;
  bool looksShown_ = false;
  bool storeInMemory_ = false;
  bool windowed_ = false;
  std::string windowProblem_;
  std::unique_ptr<Platform::Engine> engine_;
  std::unique_ptr<Platform::Prefs> prefs_;
  std::unique_ptr<Tillbrook::Game::GameSession> session_;
  std::unique_ptr<Tillbrook::Game::GamePlayer> player_;
};

// The button of a dialog that reports the action; none when the dialog has no such button.
Platform::Button* DialogActionButton(Tillbrook::Game::BaseDialog& dialog, const std::string& action);
// The named dialog is on top and has appeared.
bool DialogOnTop(AssembledGame& game, const std::string& name);
// How the dialogs that come before an awaited one are answered: as a player going on does, or closed
// where they can be (an offer refused by its close button, the market left by its cancel; a dialog
// without either is gone on, and the harvest's lesson is answered by gathering the harvest).
enum class OthersAre { GoneOn, Closed };
// Answers the other dialogs until the named one is on top; false when it did not come within the
// frames.
bool AnswerOthersUntilTop(AssembledGame& game, const std::string& name, OthersAre how, int frames = 60 * 60);
// The test store's purchase sheet (this build's store charges nobody and asks before each purchase)
// while it is shown; none otherwise.
Tillbrook::Game::TestStoreSheet* TestStoreSheetShown();
// Waits, in real time, for the test store's sheet and taps its Buy (or its Cancel); false when no
// sheet came.
bool AnswerTestStoreSheet(AssembledGame& game, bool buy = true, int limitMs = 10000);
// Moves the clock into the earliest run of the event type in the player's calendar that still has
// `hoursLeft` hours, an hour after its start when it starts later; false when there is none.
bool ClockIntoARun(ClockGuard& clock, Tillbrook::Game::LiveOpsEventType type, int64_t hoursLeft);

// Steps the game's frames in real time until `done`, for as long as `limitMs` allows: for the
// stand-in servers that answer on their own threads.
bool StepInRealTimeUntil(AssembledGame& game, const std::function<bool()>& done, int limitMs = 10000);

// The tips the map's features queue, drawn over the map and its dialogs.
std::vector<Tillbrook::Game::TipWithHint*> MapTips();

#ifdef TILLBROOK_DEV_TOOLS
// The developer panel of the running game; none without one.
Tillbrook::Game::AdminTools* DeveloperPanel();
#endif

// The active, interactable button of that object name under `root`; none when there is none.
Platform::Button* ButtonNamed(Platform::SceneObject& root, const std::string& name);
// The player's plate on the map the game shows; none off the map.
Tillbrook::Game::PlayerPlate* Plate(AssembledGame& game);

// How many card actions of `type` the round's queue has taken.
int CardActionsOfType(Tillbrook::Game::ActionManager& log, const std::string& type);

// What the offscreen renderer draws now, saved as `file` beside the test binaries to be looked at;
// none where no renderer can be made. The renderer is handed back for reading the frame's colours.
std::unique_ptr<Platform::OffscreenRenderer> SaveFrame(Platform::Engine& engine, const std::string& file);

// The packaged data read as loose files (the embedded mode), linked into `out`, with the starter
// level `level` of assets/mechaniclevels as the first level.
std::filesystem::path AssetsWithFirstLevel(const std::filesystem::path& packaged, const std::filesystem::path& out,
                                           const std::string& level);

}  // namespace TillbrookTest
