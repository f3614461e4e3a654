/*
 * Carries out the one decision that ends a finished round: replay, next level or map. Each
 * decision passes TakeDecision first, so a double tap cannot hand out the stars or send the
 * analytics twice. It then marks the round's record, runs SaveCommonData and passes the stars on
 * through HandStarsOn. Replay and map both end in GoToMapScene, while play next starts a level and
 * falls back to the map if the start is refused. The menu class below forwards its exit entry to
 * the end-of-round manager.
 */
#include "round/endround/LeaveGameScreenHandler.h"

#include "data/UserProfileData.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Log.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RoundAnalyticsEvents.h"
#include "round/start/LevelStartAnalytics.h"
#include "tutorial/TutorialEvents.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "LeaveGameScreenHandler:";

// Calling an empty std::function throws, so a missing service is logged and skipped here.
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
      lastGameSessionModel_(std::move(lastGameSessionModel)),
      profile_(std::move(profile)),
      services_(std::move(services)) {}

// A missing record counts as not affordable, which makes NeedShowBank answer true.
bool LeaveGameScreenHandler::IsStartAffordable() const {
  return lastGameSessionModel_ && GameStarter::IsStartAffordable(*lastGameSessionModel_);
}

bool LeaveGameScreenHandler::TakeDecision(const char* what) {
  if (left_) {
    Platform::Log::Warning(kArea, std::string(what) + " after the round was already left; ignored");
    return false;
  }
  if (!lastGameSessionModel_) {
    Platform::Log::Error(kArea, std::string(what) + " without a round record");
    return false;
  }
  // Set only once a record is known to exist, so a call refused for lack of one does not use up
  // the decision.
  left_ = true;
  return true;
}

void LeaveGameScreenHandler::SaveCommonData() {
  if (!lastGameSessionModel_ || !profile_) return;
  const int32_t played = profile_->playedLevelsAmount;
  if (played == kTutorialCompletionPlayedLevels) RoundAnalytics::Send(TutorialCompleteEvent());
  Analytics::SkillFactorEvent::TrySend(*profile_, [](const Corvanta::Analytics::HACustomEvent& e) { RoundAnalytics::Send(e); });
  // Milestones are the multiples of ten from 10 to 100: 30 sends "levelComplete_30", while 0, 35
  // and 110 send nothing.
  if (played % 10 == 0 && played > 0 && played <= 100) {
    Platform::Log::Info("AN::", "log levelComplete_" + std::to_string(played));
    Corvanta::Analytics::HACustomEvent event("levelComplete_" + std::to_string(played));
    // Empty without the player's consent: the event then goes without the id.
    const std::string userId = services_.userId ? services_.userId() : std::string();
    if (!userId.empty()) event.AddParams("userId", userId);
    RoundAnalytics::Send(event);
  }
}

// Only the wheel's absence is logged; the two event services are skipped silently when they are
// not wired.
void LeaveGameScreenHandler::HandStarsOn(int32_t stars) {
  Call(services_.addStarsToRoulette, "the star wheel", stars);
  if (services_.addEndlessPendingStars) services_.addEndlessPendingStars(stars);
  if (services_.addMasterLeaguePendingStars) services_.addMasterLeaguePendingStars(stars);
}

void LeaveGameScreenHandler::PlayAgain() {
  if (!TakeDecision("play again")) return;
  const int32_t s = lastGameSessionModel_->Stars();
  SaveCommonData();
  // The stars go on as with the other two decisions: they are the round's whatever comes next.
  if (s > 0) HandStarsOn(s);
  lastGameSessionModel_->Decision = Decision::PLAY_AGAIN;
  GoToMapScene();
}

void LeaveGameScreenHandler::PlayNext() {
  if (!TakeDecision("play next")) return;
  const int32_t s = lastGameSessionModel_->Stars();
  lastGameSessionModel_->Decision = Decision::PLAY_NEXT;
  // Taken from the finished record before the start, because the next level's own record receives
  // it below.
  const int32_t pending = lastGameSessionModel_->PendingStars;
  SaveCommonData();
  if (s > 0) HandStarsOn(s);
  const StartGameResult result = StartGame("GameScreen", nullptr);
  if (result != StartGameResult::Started) {
    Platform::Log::Warning(kArea,
                           std::string("the next level did not start (") + StartGameResultName(result) + "): " + LastError());
    // A refused start leaves the finished record alone; the player goes back to the map.
    GoToMapScene();
    return;
  }
  // The last game must be a different record by now. Without this check the finished round itself
  // would be counted one step further along the chain.
  if (auto current = Sessions().GetLastGame(); current && current != lastGameSessionModel_) {
    current->PendingStars = pending;
    current->IndexInChain += 1;
  }
}

void LeaveGameScreenHandler::GoToMap() {
  if (!TakeDecision("go to the map")) return;
  const int32_t s = lastGameSessionModel_->Stars();
  lastGameSessionModel_->Decision = Decision::GO_TO_MAP;
  SaveCommonData();
  // Unlike the other two decisions, this one also reports zero stars, so the wheel is called with
  // 0 after a round without any.
  HandStarsOn(s);
  GoToMapScene();
}

void LeaveGameScreenHandler::GoToMapScene() {
  // Moves the player to the map where progress stands before the scene loads: with progress on map
  // 3 and map 2 current, map 3 becomes current. A progress id of 0 or less leaves the current map
  // alone.
  if (profile_ && profile_->currentProgressMapId > 0 && profile_->currentProgressMapId != profile_->currentMapId)
    profile_->SetCurrentMapId(profile_->currentProgressMapId);
  // A switch wired into this handler wins; otherwise the level starter's switch is used, and its
  // failure is only logged. The decision stays taken either way.
  if (services_.switchScene) {
    services_.switchScene(GetMainScene());
    return;
  }
  const GameStartServices services = GameStarter::Services();
  std::string error;
  if (!services.switchScene || !services.switchScene(GetMainScene(), error))
    Platform::Log::Warning(kArea, "cannot switch to " + GetMainScene() + ": " + error);
}

void GameScreenMenuManager::Exit() {
  // The menu does not keep the manager alive; once that is gone, the entry does nothing.
  if (auto manager = endGameManager_.lock()) manager->GoToMap();
}

void GameScreenMenuManager::GDPR() {
  // The dialog given to this menu goes before the one in the shared settings; with neither, the
  // tap has no effect.
  if (showPolicyDialog_)
    showPolicyDialog_();
  else if (Settings().showPolicy)
    Settings().showPolicy();
}

}  // namespace Tillbrook::Game
