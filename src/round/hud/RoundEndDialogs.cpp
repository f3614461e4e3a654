/*
 * Makes the dialogs that end a round, each driven by a mediator that is kept in one list until
 * Destroy. Before a dialog is used, CanShow tells whether its template is available. If it is not,
 * the quit question and the lose dialog let the player leave at once, while the win and
 * consolation makers return null and leave the next step to the caller. The first two are also
 * shown here; the other two are handed back unshown. ServicesFor gathers what the win and lose
 * dialogs need from the request, the HUD's counters and the screen.
 */
#include "round/hud/RoundEndDialogs.h"

#include "core/RoutineManager.h"
#include "core/StringUtils.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Log.h"
#include "round/endround/RadevoGameRewardManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/HudTexts.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/StandardDialogs.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "RoundEndDialogs:";
std::string RoundEndDialogsLocalized(const std::string& key) { return HudTexts::Localize(key); }
}  // namespace

// ---- consolation prize ----

CompensationRewardDialogMediator::CompensationRewardDialogMediator(std::shared_ptr<RadevoGameRewardManager> rewardManager,
                                                                   std::string rewardDialogName, std::string rewardFrom)
    : RewardDialogMediator(rewardManager ? rewardManager->GetRewards() : std::vector<RewardData>{}, std::move(rewardDialogName),
                           std::move(rewardFrom),
                           [rewardManager](CompensationRewardDialog* dialog, const std::optional<std::string>& from) {
                             // The capture keeps the reward manager alive as long as the mediator
                             // may grant. Without a manager the dialog has no rewards and this
                             // does nothing.
                             if (rewardManager) rewardManager->ApplyRewards(from.value_or("ConsolationPrize"), dialog);
                           }) {}

// The listener is added after the base has shown the dialog, when there can be a view to listen
// to. It captures a bare this, so Unlisten has to remove it before the mediator goes.
void CompensationRewardDialogMediator::ShowDialog() {
  RewardDialogMediator::ShowDialog();
  if (CompensationRewardDialog* view = Dialog())
    appeared_ = view->onAppearAnimationCompleted.Add([this](BaseDialog*) { OnAppeared(); });
}

void CompensationRewardDialogMediator::OnAppeared() {
  CompensationRewardDialog* view = Dialog();
  // Listens for one appearance only; the cleared token keeps Unlisten from removing the same
  // listener again.
  if (view && appeared_) view->onAppearAnimationCompleted.Remove(appeared_);
  appeared_ = 0;
  Apply();
}

// Actions other than "APPLY" are ignored. A tap that comes before the appear animation has ended
// reaches Apply here first, so the prize does not depend on that animation.
void CompensationRewardDialogMediator::ActionHandler(const std::string& action) {
  if (action != "APPLY") return;
  // Granted already when the dialog appeared: the collect only closes.
  Apply();
  CloseDialog();
}

void CompensationRewardDialogMediator::Unlisten() {
  if (CompensationRewardDialog* view = Dialog())
    if (appeared_) view->onAppearAnimationCompleted.Remove(appeared_);
  appeared_ = 0;
}

// Unlisten comes first, while the base may still give the view that holds the listener.
void CompensationRewardDialogMediator::Destroy() {
  Unlisten();
  RewardDialogMediator::Destroy();
}

// ---- the round's dialogs ----

RoundEndDialogs::RoundEndDialogs(Platform::Handle<GUICurrencyStorageManager> safe, Platform::Handle<GUIStarStorageManager> stars,
                                 Platform::Handle<RadevoGameScreen> screen)
    : safe_(std::move(safe)), stars_(std::move(stars)), screen_(std::move(screen)) {}

RoundEndDialogs::~RoundEndDialogs() { Destroy(); }

// Mediators are destroyed by call and not just released, because callers may still hold the win or
// consolation one. The list is then empty, so the destructor's call after an earlier Destroy does
// nothing.
void RoundEndDialogs::Destroy() {
  for (const auto& m : mediators_)
    if (m) m->Destroy();
  mediators_.clear();
}

// False as well while the dialog framework has no manager or no factory.
bool RoundEndDialogs::CanShow(const std::string& name) {
  DialogsManager* dialogs = DialogFramework::Dialogs();
  return dialogs && dialogs->factory && dialogs->factory->IsAvailableDialog(name);
}

LevelEndServices RoundEndDialogs::ServicesFor(std::shared_ptr<GameSessionModel> session,
                                              std::shared_ptr<LeaveGameScreenHandler> handler, int32_t coins,
                                              int32_t stars) const {
  // Works on a copy of base_, so one request's session, handler and totals do not carry over to
  // the next.
  LevelEndServices s = base_;
  s.session = std::move(session);
  s.leaveHandler = std::move(handler);
  s.totalCoins = coins;
  s.totalStars = stars;
  s.currencyStorage = safe_;
  s.starStorage = stars_;
  // If the screen is gone, the host, action manager and ledger stay as base_ has them. A ledger
  // set in base_ takes precedence over the screen's.
  if (RadevoGameScreen* screen = screen_.get()) {
    s.routineHost = HostOf(screen->routineManager());
    s.actionManager = screen->actionManager();
    if (!s.ledger) s.ledger = screen->ledger();
  }
  Platform::Handle<RadevoGameScreen> screen = screen_;
  // Holds a handle to the screen, not a pointer, so a dialog that calls this after the screen is
  // gone changes nothing.
  s.enableHideUi = [screen](bool enable) {
    if (RadevoGameScreen* sc = screen.get()) sc->EnableHideUiManager(enable);
  };
  return s;
}

void RoundEndDialogs::ShowQuitQuestion(const std::string& titleKey, const std::string& textKey, const std::string& yesLabel,
                                       const std::string& noLabel, std::function<void()> onYes, std::function<void()> onNo) {
  // The question's own look makes staying in the round the positive (green) choice and leaving the
  // red one, as the lose dialog does; the plain question (yes green) only when that look is missing.
  std::optional<std::string> name;
  // The name stays empty when only the plain question is available. With neither look, the answer
  // counts as yes, so a player who wants to leave is not held in the round.
  if (CanShow(kQuitQuestion))
    name = kQuitQuestion;
  else if (!CanShow(QuestionDialog::kClassName)) {
    Platform::Log::Warning(kArea, "no quit question can be shown; the player leaves");
    if (onYes) onYes();
    return;
  }
  auto mediator = std::make_shared<QuestionDialogMediator>(std::move(name), RoundEndDialogsLocalized(titleKey),
                                                           RoundEndDialogsLocalized(textKey), RoundEndDialogsLocalized(yesLabel),
                                                           RoundEndDialogsLocalized(noLabel), std::move(onYes), std::move(onNo));
  // Kept in the list before it is shown, so the mediator outlives this call and Destroy can reach
  // it.
  mediators_.push_back(mediator);
  mediator->ShowDialog();
}

void RoundEndDialogs::ShowLoseDialog(LoseDialogRequest request) {
  // The leave callback is copied and not moved, since it is needed again below if the dialog
  // cannot be shown; the mediator is then dropped unshown.
  auto mediator = std::make_shared<RadevoGameLoseDialogMediator>(
      ServicesFor(request.session, request.leaveHandler, request.totalCoins, request.totalStars), request.leave, request.cancel);
  const int32_t bet = request.session ? request.session->bet : 1;
  // Each bet has its own template: bet 2 asks for the class name followed by "X2", and a request
  // without a session counts as bet 1.
  if (!CanShow(std::string(RadevoGameLoseDialog::kClassName) + "X" + std::to_string(bet))) {
    Platform::Log::Warning(kArea, "no lose dialog can be shown; the player leaves");
    if (request.leave) request.leave();
    return;
  }
  mediators_.push_back(mediator);
  mediator->ShowDialog();
}

// The caller shows the returned mediator. On null it has to collect the coins and move on itself,
// as neither collect callback is called here.
std::shared_ptr<IBaseDialogMediator> RoundEndDialogs::CreateGameWinDialog(WinDialogRequest request) {
  LevelEndServices s = ServicesFor(request.session, request.leaveHandler, request.totalCoins, request.totalStars);
  s.collectCoins = request.collectCoins;
  s.collectEventCurrency = request.collectEventCurrency;
  const int32_t bet = request.session ? request.session->bet : 1;
  if (!CanShow(std::string(RadevoGameWinDialog::kClassName) + "X" + std::to_string(bet))) {
    Platform::Log::Warning(kArea, "no win dialog can be shown; the coins are collected and the player goes to the map");
    return nullptr;
  }
  auto mediator = std::make_shared<RadevoGameWinDialogMediator<RadevoGameWinDialog>>(std::move(s));
  mediators_.push_back(mediator);
  return mediator;
}

std::shared_ptr<IBaseDialogMediator> RoundEndDialogs::CreateCompensationDialog(
    std::shared_ptr<RadevoGameRewardManager> rewardManager) {
  // Unlike the win dialog, a missing template is not logged; null just means there is no prize
  // dialog to show.
  if (!CanShow(CompensationRewardDialog::kClassName)) return nullptr;
  auto mediator =
      std::make_shared<CompensationRewardDialogMediator>(rewardManager, CompensationRewardDialog::kClassName, "ConsolationPrize");
  mediators_.push_back(mediator);
  return mediator;
}

namespace RoundDialogTemplates {
void Register() {
  LevelEndDialogTemplates::Register();
  // Ties the name that CreateCompensationDialog uses to a maker that puts the dialog's component
  // on the template's root object.
  RewardDialogTemplates::Register(CompensationRewardDialog::kClassName,
                                  [](Platform::SceneObject& root) { return root.AddComponent<CompensationRewardDialog>(); });
}
}  // namespace RoundDialogTemplates

}  // namespace Tillbrook::Game
