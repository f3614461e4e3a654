/*
 * Carries out the player's choice once a round is over. PlayAgain, PlayNext and GoToMap each pass
 * TakeDecision first, so a handler acts on one choice only. They then add the round's stars to the
 * session record, book progress through SaveCommonData, hand the stars to the collecting features
 * and change the scene. PlayNext tries to start a level and falls back to the map if that is
 * refused. The outside work is done through callbacks, some of which may be left empty.
 */
#include "game/table/endround/LeaveGameScreenHandler.h"

#include "data/UserProfileData.h"
#include "game/start/LevelStartAnalytics.h"
#include "game/table/GameSessionModel.h"
#include "game/table/endround/RadevoEndGameManager.h"
#include "game/table/endround/RoundAnalyticsEvents.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "LeaveGameScreenHandler:";

// Runs a callback if there is one and otherwise logs what was skipped, so an unwired service does
// not stop the rest of the sequence.
template <class F, class... A>
void Call(const F& f, const char* what, A&&... args) {
  if (f)
    f(std::forward<A>(args)...);
  else
    Platform::Log::Warning(kArea, std::string("nothing wired to ") + what + "; skipped");
}
}  // namespace

LeaveGameScreenHandler::LeaveGameScreenHandler(std::shared_ptr<GameSessionModel> lastGameSessionModel,
                                               ActionManager* actionManager, std::shared_ptr<UserProfileData> profile,
                                               std::shared_ptr<RadevoLevelProgressManager> levelProgressManager,
                                               std::shared_ptr<const GladesBalanceConfig> configs,
                                               std::vector<std::shared_ptr<ISkippableLevelMechanics>> exceptions,
                                               LiveOpsManager* liveOpsManager, LeaveGameServices services)
    : RadevoStartGameManager(actionManager, std::move(levelProgressManager), std::move(configs), std::move(exceptions),
                             liveOpsManager),
      _lastGameSessionModel(std::move(lastGameSessionModel)),
      _profile(std::move(profile)),
      _services(std::move(services)) {}

// Without a round record the answer is no.
bool LeaveGameScreenHandler::IsStartAffordable() const {
  return _lastGameSessionModel && GameStarter::IsStartAffordable(*_lastGameSessionModel);
}

// The first accepted call sets _left, and it is never reset, so a double tap cannot book the same
// stars twice. A missing record is refused without setting it.
bool LeaveGameScreenHandler::TakeDecision(const char* what) {
  if (_left) {
    Platform::Log::Warning(kArea, std::string(what) + " after the round was already left; ignored");
    return false;
  }
  if (!_lastGameSessionModel) {
    Platform::Log::Error(kArea, std::string(what) + " without a round record");
    return false;
  }
  _left = true;
  return true;
}

void LeaveGameScreenHandler::SaveCommonData() {
  if (!_lastGameSessionModel) return;
  Call(_services.addProgress, "the map's level progress", *_lastGameSessionModel);
  // Without a profile only the map's progress is booked; the analytics below depend on the
  // profile's count of played levels.
  if (!_profile) return;
  _profile->SetLastStartedLevel(0);
  // Read after addProgress has run, so any change that service makes to the count is already
  // included.
  const int32_t played = _profile->playedLevelsAmount;
  if (played == 7) RoundAnalytics::Send(Corvanta::Analytics::HACustomEvent("tutorialCompletion"));
  Analytics::SkillFactorEvent::TrySend(*_profile, [](const Corvanta::Analytics::HACustomEvent& e) { RoundAnalytics::Send(e); });
  // Sends an event at 10, 20 and so on up to 100. A count of 30 sends "levelComplete_30"; 35 and
  // 110 send nothing. Zero also divides by ten, so it has to be excluded by itself.
  if (played % 10 == 0 && played > 0 && played <= 100) {
    Platform::Log::Info("AN::", "log levelComplete_" + std::to_string(played));
    Corvanta::Analytics::HACustomEvent event("levelComplete_" + std::to_string(played));
    // Empty without the player's consent: the event then goes without the id.
    const std::string userId = _services.userId ? _services.userId() : std::string();
    if (!userId.empty()) event.AddParams("userId", userId);
    RoundAnalytics::Send(event);
  }
}

// A missing star wheel is logged, while the other two features are passed over silently.
void LeaveGameScreenHandler::HandStarsOn(int32_t stars) {
  Call(_services.addStarsToRoulette, "the star wheel", stars);
  if (_services.addEndlessPendingStars) _services.addEndlessPendingStars(stars);
  if (_services.addMasterLeaguePendingStars) _services.addMasterLeaguePendingStars(stars);
}

void LeaveGameScreenHandler::PlayAgain() {
  if (!TakeDecision("play again")) return;
  const int32_t s = _lastGameSessionModel->Stars();
  // Added before SaveCommonData, because that passes the record on to the progress service.
  _lastGameSessionModel->PendingStars += s;
  SaveCommonData();
  // The stars go on as with the other two decisions: they are the round's whatever comes next.
  if (s > 0) HandStarsOn(s);
  _lastGameSessionModel->Decision = Decision::PLAY_AGAIN;
  // The scene change is the same as for going to the map; the Decision in the record is what tells
  // the two apart.
  GoToMapScene();
}

void LeaveGameScreenHandler::PlayNext() {
  if (!TakeDecision("play next")) return;
  const int32_t s = _lastGameSessionModel->Stars();
  _lastGameSessionModel->Decision = Decision::PLAY_NEXT;
  _lastGameSessionModel->PendingStars += s;
  // The total is copied now so that it can be carried into the next level's record. With 4 stars
  // pending and 3 won, the next record starts with 7.
  const int32_t pending = _lastGameSessionModel->PendingStars;
  SaveCommonData();
  if (s > 0) HandStarsOn(s);
  const StartGameResult result = StartGame("GameScreen", nullptr);
  // Progress and stars are already booked here, so a refused start costs the player nothing but
  // the direct way on.
  if (result != StartGameResult::Started) {
    Platform::Log::Warning(kArea, std::string("the next level did not start (") + StartGameResultName(result) + "): " +
                                      LastError());
    // A refused start leaves the finished record alone; the player goes back to the map.
    GoToMapScene();
    return;
  }
  // Carries the stars over only if a new record has appeared. If the last game is still the
  // finished round, its place in the chain must not be raised.
  if (auto current = GameSessionStorage::Instance().GetLastGame(); current && current != _lastGameSessionModel) {
    current->PendingStars = pending;
    current->IndexInChain += 1;
  }
}

void LeaveGameScreenHandler::GoToMap() {
  if (!TakeDecision("go to the map")) return;
  const int32_t s = _lastGameSessionModel->Stars();
  _lastGameSessionModel->Decision = Decision::GO_TO_MAP;
  _lastGameSessionModel->PendingStars += s;
  SaveCommonData();
  // Runs for a round without stars too; the other two decisions skip this call then.
  HandStarsOn(s);
  GoToMapScene();
}

void LeaveGameScreenHandler::GoToMapScene() {
  // Done before the scene changes, so the map scene finds the map the player has progressed to. An
  // id of zero or below counts as not set.
  if (_profile && _profile->currentProgressMapId > 0 && _profile->currentProgressMapId != _profile->currentMapId)
    _profile->SetCurrentMapId(_profile->currentProgressMapId);
  // The handler's own callback takes precedence over the shared start services. If those fail or
  // are not wired, that is only logged, and the decision stays taken.
  if (_services.switchScene) {
    _services.switchScene(GetMainScene());
    return;
  }
  const GameStartServices services = GameStarter::Services();
  std::string error;
  if (!services.switchScene || !services.switchScene(GetMainScene(), error))
    Platform::Log::Warning(kArea, "cannot switch to " + GetMainScene() + ": " + error);
}

void GameScreenMenuManager::Exit() {
  // The menu does not keep the manager alive. Locking holds it for the length of the call, and
  // once it is gone Exit does nothing.
  if (auto manager = _endGameManager.lock()) manager->GoToMap();
}

void GameScreenMenuManager::GDPR() {
  if (_showPolicyDialog) _showPolicyDialog();
}

}  // namespace Tillbrook::Game
