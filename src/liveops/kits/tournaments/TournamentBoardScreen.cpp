/*
 * Carries a board screen from its scene's registration to the way back to the map. MakeQueues
 * stops and empties the shared main action queue, attaches newly made board queues to it and only
 * then restarts it. Offers live both in `offers_` and in the start-of-screen queue, so closing has
 * to settle both. `leaving_` ties the exits together: once it is set, further exits and pending
 * explanations are refused until ResetLeaving.
 */
#include "liveops/kits/tournaments/TournamentBoardScreen.h"

#include <utility>

#include "core/ActionManager.h"
#include "core/Constants.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "round/animation/BaseAnimationManager.h"
#include "round/animation/RoundAnimationManagers.h"
#include "tutorial/LearningActions.h"
#include "tutorial/MapLearning.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/IStartViewPresenter.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/StartViewManager.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {

void TournamentBoardScreen::RegisterScene(const char* sceneName, std::function<BaseScreen*(Platform::SceneObject&)> make) {
  auto& scenes = Platform::Engine::Current().Scenes();
  if (scenes.IsRegistered(sceneName)) return;
  // Copied into a string because the registered factory outlives this call, and with it perhaps
  // the caller's pointer.
  const std::string name = sceneName;
  scenes.Register(name, [name, make = std::move(make)](Platform::Scene&) {
    auto root = Platform::SceneObject::Create(name);
    make(*root)->MakeOwnUi(*root);
  });
}

// Defined here because the header only forward-declares the queue classes, and the unique_ptr
// members need their complete types to delete them.
TournamentBoardScreen::~TournamentBoardScreen() = default;

void TournamentBoardScreen::MakeQueues(const TournamentBoardServices& services, AnimationFactoryPtr fx,
                                       Platform::Handle<Platform::SceneObject> overlay, std::function<AnimationPtr()> waitForUI,
                                       const std::function<void(ActionManager*)>& own) {
  // The board's queues start from nothing, and listen before the main queue starts again.
  ActionManager* queue = TakeOverTheMainQueue();
  DestroyQueues();
  fxAnimationManager_ = std::make_unique<FXAnimationManager>(nullptr, std::move(fx));
  LearningMapAnimationFactory::Places places;
  places.tips = services.tips ? services.tips() : nullptr;
  places.touches = services.touches ? services.touches() : nullptr;
  places.overlay = std::move(overlay);
  places.host = HostOf(this);
  places.waitForUI = std::move(waitForUI);
  learningAnimationManager_ = std::make_unique<BaseAnimationManager<LearningActions>>(
      nullptr, std::make_shared<LearningMapAnimationFactory>(std::move(places), true));
  // Without a main queue the board's queues are still made and started, just not attached to
  // anything; `own` is then called with null and must cope with it.
  if (queue) {
    fxAnimationManager_->Init(*queue);
    learningAnimationManager_->Init(*queue);
  }
  if (own) own(queue);
  if (queue) queue->Start(false);
  fxAnimationManager_->Start();
  learningAnimationManager_->Start();
}

void TournamentBoardScreen::DestroyQueues() {
  // Destroy comes before the pointer is released. The null checks let this run before the first
  // MakeQueues or twice in a row.
  if (fxAnimationManager_) fxAnimationManager_->Destroy();
  fxAnimationManager_.reset();
  if (learningAnimationManager_) learningAnimationManager_->Destroy();
  learningAnimationManager_.reset();
}

ActionManager* TournamentBoardScreen::TakeOverTheMainQueue() {
  ActionManager* queue = UiServices::mainActionManager.get();
  if (queue) {
    queue->Stop();
    queue->Drop();
  }
  return queue;
}

void TournamentBoardScreen::OpenOffers(const OffersMaker& make) {
  // The old offers go before `make` is checked, so opening with an empty maker still clears the
  // previous ones.
  CloseOffers();
  if (!make) return;
  offers_ = make();
  StartViewManager* queue = UiServices::mainStartViewManager.get();
  // The offers stay in `offers_` even without a queue to show them; CloseOffers then destroys them
  // itself.
  if (!queue) return;
  for (const auto& offer : offers_)
    if (offer) queue->AddViewPresenter(offer);
  queue->Show();
}

void TournamentBoardScreen::CloseOffers() {
  StartViewManager* queue = UiServices::mainStartViewManager.get();
  // The list is emptied before the loop starts, so a nested call made while an offer is being
  // destroyed finds nothing to destroy again.
  for (const auto& offer : std::exchange(offers_, {})) {
    if (!offer) continue;
    // Taken out of the queue, the queue destroys it; one never queued is destroyed here.
    if (queue && queue->Contains(offer.get()))
      queue->RemoveViewPresenter(offer.get());
    else
      offer->Destroy();
  }
}

void TournamentBoardScreen::BackToMap() {
  if (leaving_) return;
  // Set before the switch is asked for, so a second call during the change of scene does nothing.
  leaving_ = true;
  if (ScreenManager* screens = UiServices::screenManager.get())
    screens->SwitchActiveScene(Constants::Scenes::RadevoLevelMapScene, false, Platform::LoadSceneMode::Additive,
                               ScreenManager::SceneCoverType::TUTOR);
}

void TournamentBoardScreen::BackToMapSoon() {
  // A countdown already running is left to finish; asking again does not restart its delay.
  if (leaving_ || leaveSoon_.IsRunning()) return;
  leaveSoon_ = StartRoutine(LeaveSoon(), "TournamentBoardScreen.LeaveSoon");
}

Platform::Routine TournamentBoardScreen::LeaveSoon() {
  co_await Platform::Seconds{0.8f};
  // The rules shown over the board wait for the player's tap: the board goes once they are closed.
  co_await Platform::Until{[] {
    DialogsManager* dialogs = DialogFramework::Dialogs();
    // A missing dialogs manager counts as no dialog open, otherwise the wait would never end.
    return !dialogs || !dialogs->IsAnyActiveDialogAvailable();
  }};
  BackToMap();
}

namespace {
// How long, in seconds, an offer may take to appear before the rules are explained instead.
constexpr float kOfferAnswerSeconds = 0.5f;
}  // namespace

void TournamentBoardScreen::ExplainUnlessOffered(std::function<void()> explain) {
  // A call made while a wait is running is dropped along with its `explain`; the first one stands.
  if (leaving_ || explainSoon_.IsRunning() || !explain) return;
  explainSoon_ = StartRoutine(ExplainSoon(std::move(explain)), "TournamentBoardScreen.ExplainSoon");
}

Platform::Routine TournamentBoardScreen::ExplainSoon(std::function<void()> explain) {
  // The sales' presenters answer in the frame they are told or soon after: an offer up or queued at
  // any moment of a short wait (even one already closed again) is the answer.
  for (float waited = 0; waited < kOfferAnswerSeconds; waited += Platform::Engine::Current().time().deltaTime) {
    // Looked up again on each pass, because the manager may change or go while the routine is
    // suspended.
    DialogsManager* dialogs = DialogFramework::Dialogs();
    if (leaving_ || (dialogs && dialogs->IsAnyDialogUpOrWaiting())) co_return;
    co_await Platform::NextFrame{};
  }
  // The loop can end just after a frame has passed, without looking again. If that frame's
  // deltaTime is 0.6, the loop has looked only once, at 0, and this last look catches an offer
  // that came up during the frame.
  DialogsManager* dialogs = DialogFramework::Dialogs();
  if (leaving_ || (dialogs && dialogs->IsAnyDialogUpOrWaiting())) co_return;
  explain();
}

}  // namespace Tillbrook::Game
