/*
 * Runs the whole game inside a test process, headless or in a real window, and plays it as a
 * player would, by stepping engine frames and tapping the buttons on show. Launch opens the store,
 * then builds the engine, the session and the player on top of one another, and Stop takes them
 * down in reverse. The longer helpers are loops that look at the top dialog or tip, answer it,
 * step some frames and look again until a goal or a limit is reached. Those limits are mostly
 * frames or passes; what depends on outside answers is waited for in real time.
 */
#include "src/app/AssembledGame.h"

#include "src/app/RoundDialogs.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <random>

#include "app/AdminWiring.h"
#include "app/AppManager.h"
#include "app/GameLaunch.h"
#include "core/ActionManager.h"
#include "core/Constants.h"
#include "data/UserProfileData.h"
#include "economy/market/TestStoreSheet.h"
#include "events/slots/SlotsScreen.h"
#include "game/table/CardAction.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "map/LevelStartDialog.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/cosmetics/CosmeticsMapFeature.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/render/Renderer.h"
#include "platform/services/SystemShell.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Display.h"
#include "resources/DataManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/RoundEndDialogs.h"
#include "src/RealTime.h"
#include "tutorial/Tips.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogButtonActionTypes.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/StartViewManager.h"
#include "ui/framework/UiServices.h"

namespace TillbrookTest {

namespace fs = std::filesystem;
using namespace Tillbrook::Game;

// Worked out once, at the first call, and then constant: the test clock starts at the fixed
// calendar moment but goes on at the speed of the real one. Computing it afresh on each call would
// cancel the passing of time. It is negative when the real date is past that moment.
int64_t ShiftedClock::AheadOfWallMs() {
  static const int64_t ahead =
      kCalendarMomentMs -
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return ahead;
}

// The device's time plus two offsets, both turned into ticks: the fixed distance in milliseconds
// and the shift a test asks for in seconds. A shiftSeconds of 60 puts the game one minute further
// on at its next look at the clock.
int64_t ShiftedClock::UtcNowTicks() const {
  using Corvanta::Core::Utils::DateTime;
  return DeviceClock::UtcNowTicks() + AheadOfWallMs() * (DateTime::kTicksPerSecond / 1000) +
         shiftSeconds * DateTime::kTicksPerSecond;
}

// Installs a new clock object each time, so a shift an earlier test made on the old one is left
// behind with it.
void UseTheTestsClock() { TimeManager::SetDeviceClock(std::make_shared<ShiftedClock>()); }

namespace {
// A test that put the real device clock back does not leave it to the next one in the process.
class TestsClockAtEachStart : public ::testing::EmptyTestEventListener {
  // The framework calls this before it constructs the test's fixture, so even a fixture's
  // constructor sees the test clock.
  void OnTestStart(const ::testing::TestInfo&) override { UseTheTestsClock(); }
};
// Initialising this constant registers the listener before main runs, so a test program gets it
// just by linking this code. The framework's listener list takes ownership of the object, hence
// the bare new.
[[maybe_unused]] const bool kTestsClockAtEachStart = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestsClockAtEachStart);
  return true;
}();
}  // namespace

// The random number in the name keeps games of test processes running side by side out of each
// other's stored profiles.
AssembledGame::AssembledGame() {
  dataDir_ = fs::temp_directory_path() / ("tillbrook-assembled-" + std::to_string(std::random_device{}()));
  fs::create_directories(dataDir_);
}

// The caller's directory is left in place at the end, so a later game can be started on what this
// one stored.
AssembledGame::AssembledGame(fs::path dataDir) : dataDir_(std::move(dataDir)), ownsDataDir_(false) {
  fs::create_directories(dataDir_);
}

// The game is stopped first, so nothing still has the store open or writes to it while the
// directory is deleted.
AssembledGame::~AssembledGame() {
  Stop();
  if (!ownsDataDir_) return;
  std::error_code ec;
  // The overload with an error code is used because a failed clean-up must not throw out of a
  // destructor.
  fs::remove_all(dataDir_, ec);
}

fs::path AssembledGame::assetsDir() const { return fs::path(TB_BINARY_DIR) / "src" / "assets"; }

// A running game counts as started: the call returns true and the seed is ignored. To play with
// another seed, stop the game first.
bool AssembledGame::Start(uint32_t seed) {
  if (session_) return true;
  if (!Launch(seed)) return false;
  return CompleteStartUp();
}

// Kept apart from Launch so that a test can step through or look at the start-up's own frames
// before letting it finish.
bool AssembledGame::CompleteStartUp() {
  if (!session_) return false;
  // A start waits on real time too (a silent server's limits, the stand-ins' answers), which a fast
  // build's frames outrun: it is given up only once both a minute of frames and 15 s have passed.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  for (int frame = 0; !session_->IsStartUpComplete(); ++frame) {
    // Both limits have to be passed. A build that does 3600 frames in two seconds still steps on
    // until 15 s are over, and one that needs a minute for them is not cut off at 15 s.
    if (frame >= 60 * 60 && std::chrono::steady_clock::now() > end) return false;
    player_->Step();
  }
  return true;
}

bool AssembledGame::Launch(uint32_t seed) {
  if (session_) return true;
  // Seeded before the engine and the session are made, so that whatever they draw while starting
  // already follows from the seed.
  Platform::Random::InitState(seed);
  // The in-memory store is held by prefs_ and let go in Stop; the file in the data directory
  // stays, which is how a restarted game finds its profile again.
  if (storeInMemory_) {
    prefs_ = Platform::Prefs::OpenInMemory();
  } else {
    auto prefs = Platform::Prefs::Open(dataDir_ / Platform::kPrefsFileName);
    if (!prefs) return false;
    prefs_ = std::move(*prefs);
  }
  engine_ = std::make_unique<Platform::Engine>();
  // As the executable starts headless: no display, start-up printed nowhere. In window mode as it
  // starts where there is a display, the window's frames not waiting for the screen's refresh.
  GameLaunchOptions launch;
  launch.start.headless = !windowed_;
  launch.start.openDisplay = windowed_;
  launch.start.printStartUp = false;
  // A test's own asset folder, such as one built by AssetsWithFirstLevel, takes the place of the
  // built one.
  launch.start.assetsDir = (assetsOverride_.empty() ? assetsDir() : assetsOverride_).string();
  launch.start.dataDir = dataDir_.string();
  // Only a raw pointer is handed over, so prefs_ has to outlive the session.
  launch.start.prefs = prefs_.get();
  launch.start.consentAnswer = consentAnswer_;
  launch.cohorts = cohorts_;
  launch.looksShown = looksShown_ || windowed_;
  windowProblem_.clear();
  session_ = LaunchGame(*engine_, launch);
  // The other methods tell a running game by session_, so a failed launch is seen everywhere as no
  // game.
  if (!session_) return false;
  if (windowed_) {
    Platform::Display* shown = session_->display();
    // The game may have fallen back from the window it was asked for. A window test must not go on
    // then, so this counts as a failed launch. The reason is copied before Stop, because the
    // display it comes from goes with the session.
    if (!shown || !shown->windowed()) {
      windowProblem_ = shown ? shown->fallbackReason() : "no display was opened";
      Stop();
      return false;
    }
    // The window build's shell reaches the desktop (its clipboard, its browser): a test keeps them
    // in memory.
    Platform::SystemShell::Use(std::make_shared<Platform::HeadlessSystemShell>());
  }
  // Made last, since it works on the running engine, and given the display only in window mode.
  player_ = std::make_unique<GamePlayer>(*engine_, windowed_ ? session_->display() : nullptr);
  return true;
}

// The reverse of the order in Launch: the player refers to the engine, and the session was started
// on the engine and the store. Resetting an empty pointer does nothing, so the method may be
// called twice or before any start.
void AssembledGame::Stop() {
  player_.reset();
  session_.reset();
  engine_.reset();
  prefs_.reset();
}

// Tells what is really on the screen, not what SetWindowed asked for; false too when no game is
// running.
bool AssembledGame::windowed() const {
  Platform::Display* shown = display();
  return shown && shown->windowed();
}

Platform::Display* AssembledGame::display() const { return session_ ? session_->display() : nullptr; }

Platform::Picture AssembledGame::WindowPixels() const {
  Platform::Display* shown = display();
  // Pixels can be read back only from the window's own renderer; with any other one, or no window,
  // the result is an empty picture.
  auto* window = shown && shown->windowed() ? dynamic_cast<Platform::SdlRenderer*>(&shown->renderer()) : nullptr;
  return window ? window->ReadPixels() : Platform::Picture();
}

bool AssembledGame::SaveWindow(const std::string& file) const {
  return WindowPixels().SavePng((fs::path(TB_BINARY_DIR) / file).string());
}

// True means the key was queued and one frame has run to deliver it, not that a dialog or screen
// reacted. The tests check the effect themselves.
bool AssembledGame::PressBack() {
  Platform::Display* shown = display();
  if (!shown || !shown->QueueKeyDown(Platform::KeyCode::Escape)) return false;
  player_->Step();
  return true;
}

bool AssembledGame::CloseWindow() {
  if (!windowed()) return false;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // SDL answers 1 only when the event went into the queue; 0 means it was filtered out and a
  // negative number is an error.
  if (SDL_PushEvent(&quit) != 1) return false;
  player_->Step();
  // The engine's own flag is the answer, so true shows that the quit event went all the way
  // through the frame's event handling.
  return engine_->QuitRequested();
}

// Looked up at each call, so after a restart it gives the new session's profile. Null when there
// is no data manager.
std::shared_ptr<UserProfileData> AssembledGame::Profile() const {
  const auto data = AppManager::GetInheritorsOf<DataManager>();
  return data.empty() ? nullptr : data.front()->Profile();
}

// Reads the running game's open store, or the file in the data directory once the game is stopped.
// An absent profile gives a null value and unreadable text a discarded one; neither throws, so a
// test sees both as missing data.
nlohmann::json AssembledGame::StoredProfile() const {
  std::string text;
  if (prefs_) {
    text = prefs_->GetString("UserProfile1");
  } else if (auto prefs = Platform::Prefs::Open(dataDir_ / Platform::kPrefsFileName)) {
    text = (*prefs)->GetString("UserProfile1");
  }
  return text.empty() ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
}

::testing::AssertionResult AssembledGame::StartPastTheFirstRound(uint32_t seed, std::shared_ptr<GameSessionModel>* firstRound) {
  // Each step has its own failure text, so a test's log says how far the start got, with the
  // window's problem if there was one.
  if (!Start(seed)) return ::testing::AssertionFailure() << "the game did not start " << windowProblem_;
  if (!player_->StepUntil([this] { return player_->Round() && player_->RoundWaitsForPlayer(); }, 60 * 60))
    return ::testing::AssertionFailure() << "the first round did not wait for the player";
  RadevoGameScreen* round = player_->Round();
  // Kept as a shared pointer because the victory is asked for only after the map has come up, when
  // the round's screen may be gone.
  const std::shared_ptr<GameSessionModel> session = round->gameSessionModel();
  if (!round->endGameManager() || !session) return ::testing::AssertionFailure() << "the first round cannot be ended";
  // Handed out before the round is ended, so a caller has it even when a later step fails; it is
  // what PlayUntilANewRoundWaits needs to recognise the next round.
  if (firstRound) *firstRound = session;
  round->endGameManager()->TestEndGame(true, false);
  if (!PlayUntilMap()) return ::testing::AssertionFailure() << "no map after the first round";
  if (!session->IsVictory()) return ::testing::AssertionFailure() << "the first round was not won";
  if (!AnswerStartDialogs()) return ::testing::AssertionFailure() << "the map's start dialogs did not end";
  return ::testing::AssertionSuccess();
}

bool AssembledGame::PlayRoundToItsEnd(int maxFrames) {
  RadevoGameScreen* screen = player_->Round();
  if (!screen) return false;
  const std::shared_ptr<GameSessionModel> round = screen->gameSessionModel();
  if (!round) return false;
  // The limit is compared with the engine's own frame count, since one move of the player may take
  // any number of frames.
  const uint64_t until = engine_->time().frameCount + static_cast<uint64_t>(maxFrames);
  while (engine_->time().frameCount < until) {
    RadevoGameScreen* now = player_->Round();
    // A finished round is not enough: its screen must have given way to none or another one, and
    // no dialog may be left open.
    if (round->WasFinished() && (!now || now->gameSessionModel() != round) && !player_->TopDialog()) return true;
    // The map's play button starts the next round: stop before it.
    if (round->WasFinished() && player_->Map()) return true;
    player_->PlayStep();
  }
  return false;
}

bool AssembledGame::PressPlay(int maxFrames) {
  auto playable = [this] { return player_->MapWaitsForPlayer(); };
  // The map's own stories and tips come first, as a player answers them before pressing play. A tap
  // right after a dialog's is dropped by the tap guard, and a popup may come in between: the player
  // taps again, a few times.
  bool opened = false;
  // Going round again is harmless, because the first call answers whatever came in between. The
  // conditions run left to right, so the play button is touched only when the map is ready for it.
  for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
    if (!AnswerStartDialogs() || !player_->StepUntil(playable, 60 * 20) || !player_->TapButton(*player_->Map()->playButton()))
      return false;
    // The level's start dialog is the proof that the tap was taken; two seconds of frames without
    // it mean it was dropped.
    opened = WaitForDialog(*player_, LevelStartDialog::kClassName, 60 * 2) != nullptr;
  }
  if (!opened) return false;
  // Looks every 20 frames and taps the start button again as long as its dialog is on top, so a
  // single dropped tap does not cost the start. With a limit of 600 that makes 30 looks.
  for (int i = 0; i < maxFrames; i += 20) {
    if (player_->Round()) return true;
    if (BaseDialog* top = player_->TopDialog(); top && top->ClassName() == LevelStartDialog::kClassName)
      TapDialogAction(*player_, "StartGame");
    player_->Step(20);
  }
  // One more look, since the round may have come up during the last 20 frames.
  return player_->Round() != nullptr;
}

bool AssembledGame::PlayUntilMap(int maxFrames) {
  // A lost round's consolation prize waits for its Collect, as the player gives it on the way.
  return player_->StepUntil(
      [this] {
        Tillbrook::Game::BaseDialog* top = player_->TopDialog();
        // Taps only a prize dialog that is fully up and not yet closed, because this condition
        // runs on every frame and would otherwise tap into its opening or closing.
        if (top && top->ClassName() == Tillbrook::Game::CompensationRewardDialog::kClassName && top->IsStarted() &&
            !top->IsAppearing() && !top->IsClosed())
          if (Platform::Button* collect = DialogActionButton(*top, Tillbrook::Game::DialogButtonActionTypes::APPLY))
            player_->TapButton(*collect);
        // The screen exists before it is set up, so its being there is not enough.
        return player_->Map() && player_->Map()->Initialized();
      },
      maxFrames);
}

bool AssembledGame::PlayUntilANewRoundWaits(const std::shared_ptr<Tillbrook::Game::GameSessionModel>& before, int maxFrames) {
  // Another session than the one passed in is what makes a round new; a round that waits but still
  // has the old session does not count.
  auto newRoundWaits = [&] {
    Tillbrook::Game::RadevoGameScreen* round = player_->Round();
    return round && round->gameSessionModel() && round->gameSessionModel() != before && player_->RoundWaitsForPlayer();
  };
  // While a round waits for the player no card is played, only a frame stepped. Otherwise the
  // player makes a move, and a frame is stepped by hand only when there was nothing to do. The
  // limit therefore counts turns of the loop, not frames.
  for (int i = 0; i < maxFrames && !newRoundWaits(); ++i)
    if (player_->RoundWaitsForPlayer() || player_->PlayStep() == Tillbrook::Game::GamePlayer::Move::Wait) player_->Step();
  return newRoundWaits();
}

#ifdef TILLBROOK_DEV_TOOLS
// The session goes in as the round to get past and comes out as the one just won, so repeated
// calls with the same variable win one round after another. It is unchanged when no new round
// came.
bool AssembledGame::PlayAndWinTheNextRound(std::shared_ptr<Tillbrook::Game::GameSessionModel>& session) {
  if (!PlayUntilANewRoundWaits(session)) return false;
  Tillbrook::Game::RadevoGameScreen* round = player_->Round();
  if (!round->endGameManager()) return false;
  session = round->gameSessionModel();
  round->endGameManager()->TestEndGame(true, false);
  return PlayUntilMap() && session->IsVictory();
}
#endif

void AssembledGame::AnswerMapDialog(Tillbrook::Game::BaseDialog& dialog) {
  // A dialog's own play button (the staged mission's) opens the level start: answering the map's
  // dialogs, the player closes it again and stays on the map.
  if (dialog.ClassName() == LevelStartDialog::kClassName) {
    TapDialogAction(*player_, Tillbrook::Game::DialogButtonActionTypes::CLOSE);
    return;
  }
  // A dialog without such a button is left alone, and the calling loop looks at it again on its
  // next pass.
  if (Platform::Button* button = Tillbrook::Game::GamePlayer::GoingOnButton(dialog)) player_->TapButton(*button);
}

// Touches away one tip per call and says whether there was one, so a loop can step some frames
// before it looks for the next.
bool AssembledGame::TouchTheShownTip() {
  for (Tillbrook::Game::TipWithHint* tip : MapTips()) {
    Tillbrook::Game::LightPointer* pointer = tip->lightPointer.get();
    if (!pointer || !tip->gameObject().activeInHierarchy()) continue;
    Platform::RectTransform* shade = pointer->LeftTop.get();
    // The shade's own button takes the tap where there is one; otherwise a touch near the corner
    // of the screen does.
    if (auto* button = shade ? shade->gameObject().GetComponent<Platform::Button>() : nullptr)
      player_->TapButton(*button);
    else
      player_->TapAt({10, 10});
    return true;
  }
  return false;
}

bool AssembledGame::AnswerUntil(const std::function<bool()>& done,
                                const std::function<bool(const Tillbrook::Game::BaseDialog&)>& leave, int maxFrames) {
  using Tillbrook::Game::GamePlayer;
  // Each pass does at most one thing and then lets ten frames go by, so the next pass sees what
  // came of it.
  for (int frame = 0; frame < maxFrames; frame += 10) {
    if (done()) return true;
    // The order matters: a purchase sheet and a tip are dealt with before the dialog that may be
    // waiting for them. The tip's branch is empty because the tap has already happened in its
    // condition.
    if (Platform::Button* buy = GamePlayer::ShownTestStoreBuyButton()) {
      player_->TapButton(*buy);
    } else if (TouchTheShownTip()) {
    } else if (Tillbrook::Game::BaseDialog* dialog = player_->TopDialog(); dialog && !(leave && leave(*dialog))) {
      // A dialog still appearing is given time. One that leave picks out never comes to this
      // branch, so a test can have everything answered up to the dialog it wants to look at.
      if (!dialog->IsAppearing())
        if (Platform::Button* button = GamePlayer::GoingOnButton(*dialog)) player_->TapButton(*button);
    } else if (Platform::Button* harvest = player_->HarvestLessonButton()) {
      player_->TapButton(*harvest);
    }
    player_->Step(10);
  }
  return done();
}

// Without a condition to reach, success means the map has come to rest.
bool AssembledGame::AnswerStartDialogs(int maxFrames) { return AnswerStartDialogsUntil(nullptr, maxFrames); }

bool AssembledGame::AnswerStartDialogsUntil(const std::function<bool()>& reached, int maxFrames) {
  if (!PlayUntilMap(maxFrames)) return false;
  // Each pass steps ten frames, so the limit here is a number of passes.
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (reached && reached()) return true;
    auto* dialogs = Tillbrook::Game::AppManager::dialogsManager.get();
    Tillbrook::Game::BaseDialog* dialog = dialogs ? dialogs->GetCurrentDialog() : nullptr;
    auto* presenters = Tillbrook::Game::UiServices::mainStartViewManager.get();
    const bool presenting = presenters && presenters->IsShowing();
    // The map's entry pass is over once its HUD is unlocked: what it queued (the glade's middle
    // reward dialog after a pause) is answered too.
    RadevoLevelMapScreen* map = player_->Map();
    const bool passing = map && map->hud() && map->hud()->ButtonsLocked();
    // The slot run's start brings its machine's screen: a player going on leaves it for the map
    // (the switches there and back are waited for). Only those: a story's own reload of the map
    // (the developer panel's) goes on after this returns, as it always has.
    Tillbrook::Game::ScreenManager* screens = Tillbrook::Game::AppManager::ScreenManager.get();
    const bool switching = screens && screens->SceneSwitchInProcess() &&
                           (screens->NextScene() == Tillbrook::Game::Constants::Scenes::SlotsScene ||
                            screens->ActiveScene() == std::optional<std::string>(Tillbrook::Game::Constants::Scenes::SlotsScene));
    const bool onTheMachine = screens && dynamic_cast<Tillbrook::Game::SlotsScreen*>(screens->ActiveScreen()) != nullptr;
    if (!dialog && onTheMachine) {
      // Waiting would not help here: the machine's screen has no dialog to answer and stays until
      // the player leaves it.
      player_->LeaveTheSlotMachine();
      player_->Step(10);
      continue;
    }
    // Nothing is open, queued or switching any more. With no condition given that is the goal;
    // with one it is a failure, since nothing is left that could still bring it about.
    if (!dialog && !presenting && !passing && !switching) return !reached;
    // A tip shown over a dialog that waits for it (the league's final score): the player touches it
    // away before answering the dialog.
    if (Platform::Button* shade = dialog ? Tillbrook::Game::GamePlayer::ShownTipShade() : nullptr) {
      player_->TapButton(*shade);
      player_->Step(10);
      continue;
    }
    // No jump to the next pass is needed after this: the steps below ask for no dialog, so they
    // are skipped and only the ten frames follow.
    if (dialog && !dialog->IsAppearing()) AnswerMapDialog(*dialog);
    // The harvest's lesson waits for the harvest button: the player gathers the harvest.
    if (Platform::Button* harvest = !dialog ? player_->HarvestLessonButton() : nullptr) {
      player_->TapButton(*harvest);
      player_->Step(10);
      continue;
    }
    // A tip the map's features queued (an event's tip at its badge): a touch closes it.
    if (!dialog && TouchTheShownTip()) {
      player_->Step(10);
      continue;
    }
    // A tip of the map: a touch on its shade closes it.
    Platform::SceneObject* overlay = player_->Map() && player_->Map()->hud() ? player_->Map()->hud()->Overlay.get() : nullptr;
    if (!dialog && overlay)
      for (auto* pointer : overlay->GetComponentsInChildren<Tillbrook::Game::LightPointer>())
        if (auto* shade = pointer->LeftTop.get(); shade && shade->gameObject().activeInHierarchy())
          if (auto* button = shade->gameObject().GetComponent<Platform::Button>()) player_->TapButton(*button);
    player_->Step(10);
  }
  return false;
}

bool AssembledGame::AnswerDialogs(int maxFrames) {
  // Dialogs of the start of screen come one after another: the map is at rest after a second
  // without one.
  constexpr int kQuietFrames = 60;
  int quiet = 0;
  for (int frame = 0; frame < maxFrames; frame += 10) {
    auto* dialogs = Tillbrook::Game::AppManager::dialogsManager.get();
    Tillbrook::Game::BaseDialog* dialog = dialogs ? dialogs->GetCurrentDialog() : nullptr;
    // A purchase a dialog's going-on button started waits on the test store's sheet: confirmed.
    if (Platform::Button* buy = Tillbrook::Game::GamePlayer::ShownTestStoreBuyButton()) {
      player_->TapButton(*buy);
      quiet = 0;
      player_->Step(10);
      continue;
    }
    // Any dialog sets the count back to zero. Without one it grows by ten a pass and reaches 60 on
    // the sixth quiet pass in a row.
    quiet = dialog ? 0 : quiet + 10;
    if (quiet >= kQuietFrames) return true;
    if (dialog && !dialog->IsAppearing()) AnswerMapDialog(*dialog);
    player_->Step(10);
  }
  return false;
}

// Builds an asset folder that differs from the packaged one in the first level and one setting.
// The rest is linked, not copied, so the packaged files must stay where they are while the folder
// is in use.
std::filesystem::path AssetsWithFirstLevel(const std::filesystem::path& packaged, const std::filesystem::path& out,
                                           const std::string& level) {
  namespace fs = std::filesystem;
  // Clears what an earlier run left. Links are removed as links, so the packaged files behind them
  // are untouched.
  fs::remove_all(out);
  fs::create_directories(out / "Resources" / "Temp" / "LevelAsset");
  // A folder in which something is replaced has to be a real one, since writing through a link
  // would change the packaged assets. That is why Resources, Temp and LevelAsset are made above
  // and filled entry by entry.
  for (const auto& entry : fs::directory_iterator(packaged))
    if (entry.path().filename() != "Resources") fs::create_directory_symlink(entry.path(), out / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(packaged / "Resources"))
    if (entry.path().filename() != "Temp")
      fs::create_directory_symlink(entry.path(), out / "Resources" / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(packaged / "Resources" / "Temp")) {
    const fs::path name = entry.path().filename();
    if (name == "GameConfig.json" || name == "LevelAsset") continue;
    // Links to folders and to files are made by different calls because some platforms tell the
    // two apart.
    if (entry.is_directory())
      fs::create_directory_symlink(entry.path(), out / "Resources" / "Temp" / name);
    else
      fs::create_symlink(entry.path(), out / "Resources" / "Temp" / name);
  }
  for (const auto& entry : fs::directory_iterator(packaged / "Resources" / "Temp" / "LevelAsset"))
    if (entry.path().filename() != "level_1.json")
      fs::create_symlink(entry.path(), out / "Resources" / "Temp" / "LevelAsset" / entry.path().filename());
  // The chosen level is stored under the first level's name. The packaged one was left out above,
  // as the copy fails when its target already exists.
  fs::copy_file(fs::path(TB_SOURCE_DIR) / "assets" / "mechaniclevels" / (level + ".json"),
                out / "Resources" / "Temp" / "LevelAsset" / "level_1.json");
  std::ifstream in(packaged / "Resources" / "Temp" / "GameConfig.json");
  // Parsed without exceptions: a missing or broken file gives something that is not an object, and
  // the record then starts out empty.
  nlohmann::json record = nlohmann::json::parse(in, nullptr, false);
  if (!record.is_object()) record = nlohmann::json::object();
  record["resources"] = 0;  // the loose files, not the bundles
  std::ofstream(out / "Resources" / "Temp" / "GameConfig.json") << record.dump();
  return out;
}

// A restart may come up in a round or on the map; a round is played out first, so the caller ends
// on the map either way.
bool AssembledGame::RestartAndComeBackToTheMap() {
  if (!Restart()) return false;
  if (!player().Round() && !player().StepUntil([&] { return player().Round() || player().Map(); }, 60 * 30)) return false;
  return player().Map() || (PlayRoundToItsEnd() && PlayUntilMap());
}

// Finds a button by what it does, not by its label or place, and gives the first match. Null when
// the dialog has none, so callers check before they tap.
Platform::Button* DialogActionButton(BaseDialog& dialog, const std::string& action) {
  for (DialogButton* b : dialog.gameObject().GetComponentsInChildren<DialogButton>(false))
    if (b->buttonAction() && b->buttonAction()->GetAction() == action) return b->gameObject().GetComponent<Platform::Button>();
  return nullptr;
}

bool DialogOnTop(AssembledGame& game, const std::string& name) {
  BaseDialog* top = game.player().TopDialog();
  return top && top->ClassName() == name && !top->IsAppearing();
}

// The sheet may exist while hidden, so only one that is showing counts. Null also when no game is
// running.
Tillbrook::Game::TestStoreSheet* TestStoreSheetShown() {
  AppManager* app = AppManager::Instance();
  if (!app) return nullptr;
  for (Tillbrook::Game::TestStoreSheet* sheet : app->gameObject().GetComponentsInChildren<Tillbrook::Game::TestStoreSheet>())
    if (sheet->IsShown()) return sheet;
  return nullptr;
}

bool AnswerTestStoreSheet(AssembledGame& game, bool buy, int limitMs) {
  if (!StepInRealTimeUntil(
          game, [&] { return TestStoreSheetShown() != nullptr; }, limitMs))
    return false;
  game.player().Step(10);  // the player reads it first (and it is laid out on the screen by then)
  // Looked up again because the sheet could have gone during those ten frames.
  Tillbrook::Game::TestStoreSheet* sheet = TestStoreSheetShown();
  if (!sheet) return false;
  Platform::Button* button = buy ? sheet->buyButton() : sheet->cancelButton();
  if (!button) return false;
  game.player().TapButton(*button);
  return true;
}

// Clears the way to one named dialog, either closing the others or going along with them. Each
// pass steps five frames, and the limit counts passes.
bool AnswerOthersUntilTop(AssembledGame& game, const std::string& name, OthersAre how, int frames) {
  for (int i = 0; i < frames; ++i) {
    if (DialogOnTop(game, name)) return true;
    BaseDialog* top = game.player().TopDialog();
    if (Platform::Button* buy = GamePlayer::ShownTestStoreBuyButton()) {
      // The wanted dialog is never tapped: while it is still appearing the loop just waits for it.
      game.player().TapButton(*buy);
    } else if (top && !top->IsAppearing() && top->ClassName() != name) {
      Platform::Button* close = nullptr;
      // When closing, the close button is preferred, then the cancel button; a dialog with neither
      // is answered with its going-on button, or it would block the way until the limit.
      if (how == OthersAre::Closed) close = DialogActionButton(*top, "CLOSE");
      if (how == OthersAre::Closed && !close) close = DialogActionButton(*top, "CANCEL");
      if (!close) close = GamePlayer::GoingOnButton(*top);
      if (close) game.player().TapButton(*close);
    }
    if (!top && how == OthersAre::Closed)
      if (Platform::Button* harvest = game.player().HarvestLessonButton()) game.player().TapButton(*harvest);
    // A tip an event queued on the map (at its badge) is touched away.
    if (!top) game.TouchTheShownTip();
    game.player().Step(5);
  }
  // A last look, for a dialog that came to rest during the final five frames.
  return DialogOnTop(game, name);
}

// Moves the test clock into a run of the given event type. False, with the clock untouched, when
// there is not exactly one live-ops module or no fitting run in the calendar.
bool ClockIntoARun(ClockGuard& clock, LiveOpsEventType type, int64_t hoursLeft) {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.size() != 1) return false;
  const LiveOpsManager& m = *modules.front();
  const int64_t now = TimeManager::Now();
  const int64_t shift = m.Calendar().Shift();
  std::optional<EventCalendarEntry> run;
  for (const auto& [id, entry] : m.Calendar().Calendar()) {
    // The calendar's times are shifted before they are compared with the game's. Two hours left,
    // for example, asks for an end at least 7,200,000 ms from now, which also drops runs that are
    // over.
    if (entry.Type != type || entry.EndTimestamp + shift - now < hoursLeft * 3'600'000) continue;
    if (!run || entry.StartTimestamp < run->StartTimestamp) run = entry;
  }
  if (!run) return false;
  // One hour into the run, but never back in time. A run starting in two hours moves the clock on
  // by three, 10,800 s; one that began five hours ago leaves it where it is.
  const int64_t target = std::max<int64_t>(now, run->StartTimestamp + shift + 3'600'000LL);
  // Added to the present shift, so calls build on one another. Parts of a second are dropped,
  // which the hour's margin makes harmless.
  clock.clock->shiftSeconds += (target - now) / 1000;
  return true;
}

// For what answers in real time, such as an ad or a store: the game goes on frame by frame while
// the limit runs in milliseconds, so a fast build does not give up early.
bool StepInRealTimeUntil(AssembledGame& game, const std::function<bool()>& done, int limitMs) {
  return RealTime::StepUntil(
      done, [&] { game.player().Step(); }, limitMs);
}

std::vector<TipWithHint*> MapTips() { return GamePlayer::MapTips(); }

// Several buttons may share a name, so hidden and disabled ones are passed over and the first that
// can really be tapped is returned.
Platform::Button* ButtonNamed(Platform::SceneObject& root, const std::string& name) {
  for (auto* b : root.GetComponentsInChildren<Platform::Button>())
    if (b->gameObject().name() == name && b->gameObject().activeInHierarchy() && b->IsInteractable()) return b;
  return nullptr;
}

PlayerPlate* Plate(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  return map ? map->gameObject().GetComponentInChildren<PlayerPlate>() : nullptr;
}

// Counts over the whole action log, so a test of a single move compares the number before it with
// the number after.
int CardActionsOfType(ActionManager& log, const std::string& type) {
  int n = 0;
  for (const auto& a : log.GetAllActions<CardAction>())
    if (a->type == type) ++n;
  return n;
}

// Draws one frame off the screen, so it works without a window. The renderer is returned for a
// test to read its pixels, and is null when it could not be made.
std::unique_ptr<Platform::OffscreenRenderer> SaveFrame(Platform::Engine& engine, const std::string& file) {
  auto r = Platform::OffscreenRenderer::Create(engine.screenWidth(), engine.screenHeight());
  if (!r) return nullptr;
  r->RenderFrame(engine);
  r->SavePng((fs::path(TB_BINARY_DIR) / file).string());
  return r;
}

#ifdef TILLBROOK_DEV_TOOLS
// Null when no game is running, so it may be asked before a start or after a stop.
Tillbrook::Game::AdminTools* DeveloperPanel() {
  Tillbrook::Game::AppManager* app = Tillbrook::Game::AppManager::Instance();
  return app ? Tillbrook::Game::FindDeveloperPanel(app->gameObject()) : nullptr;
}
#endif

}  // namespace TillbrookTest
