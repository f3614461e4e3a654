/*
 * Runs the jackpot dialog in two stages, closed and opened. Show hides what the base dialog has
 * just revealed; the open button's action reaches the mediator, which calls ShowGifts, while other
 * actions go on to the base mediator. Register supplies the template that builds the cover and the
 * open button and fills the handles the view switches on and off.
 */
#include "events/dice/DicesRewardDialogs.h"

#include <utility>

#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

void DicesRewardDialogsSetActive(const Platform::Handle<SceneObject>& o, bool active) {
  if (SceneObject* s = o.get()) s->SetActive(active);
}
}  // namespace

void DicesJackpotRewardDialog::Show() {
  // The base reward dialog reveals at once; the jackpot waits to be opened.
  TypedBaseDialog<RewardDialogData>::Show();
  // Cleared on each show: ShowGifts returns at once while it is set, so a dialog shown a second
  // time would otherwise never open.
  opened_ = false;
  for (const auto& h : rewardItems_)
    if (RewardViewItem* item = h.get()) item->gameObject().SetActive(false);
  DicesRewardDialogsSetActive(collectButton, false);
  DicesRewardDialogsSetActive(jackpotAnimation, true);
  DicesRewardDialogsSetActive(openButton, true);
}

void DicesJackpotRewardDialog::ShowGifts() {
  // A second press must not repeat the reveal and its sound.
  if (opened_) return;
  opened_ = true;
  DicesRewardDialogsSetActive(openButton, false);
  DicesRewardDialogsSetActive(collectButton, true);
  ShowGiftsAnimation();
  DialogSounds::Play(SoundKey::DailyChestOpen);
  // Called directly and not at the end of an animation, so the cover goes in the same call that
  // brings the rewards in.
  OnShowGiftsAnimationComplete();
}

void DicesJackpotRewardDialog::OnShowGiftsAnimationComplete() { DicesRewardDialogsSetActive(jackpotAnimation, false); }

DicesJackpotRewardDialogMediator::DicesJackpotRewardDialogMediator(std::vector<RewardData> rewards, std::string dialogName,
                                                                   std::string rewardFrom, Grant grant)
    : Base(std::move(rewards), std::move(dialogName), std::move(rewardFrom),
           [grant = std::move(grant)](DicesJackpotRewardDialog* dialog, const std::optional<std::string>&) {
             // The base also passes an optional string, which the jackpot leaves unused; without a
             // grant nothing is booked here.
             if (grant) grant(dialog);
           }) {}

void DicesJackpotRewardDialogMediator::ActionHandler(const std::string& action) {
  if (action == DicesJackpotRewardDialog::kOpenAction) {
    // The open action ends here even when there is no dialog, so the base never handles it.
    if (DicesJackpotRewardDialog* d = Dialog()) d->ShowGifts();
    return;
  }
  Base::ActionHandler(action);
}

namespace DicesRewardDialogTemplates {
void Register() {
  RewardDialogTemplates::Register(DicesJackpotRewardDialog::kClassName, [](SceneObject& root) -> RewardDialog* {
    // The view first: the dialog takes its buttons when it shows, the collect button (made after
    // this) with the open button.
    auto* view = root.AddComponent<DicesJackpotRewardDialog>();
    // The closed jackpot over the slots and the button that opens it.
    auto cover = FT::Ui(&root, "Jackpot");
    FT::Place(*cover, 0, 40, 420, 300);
    FT::Shape(*cover, {0.98f, 0.78f, 0.3f, 1}, 40, false);
    auto caption = FT::Ui(cover.get(), "Label");
    FT::Stretch(*caption);
    FT::Label(*caption, StringUtils::Localize("dices_jackpot_title"), 64, {0.45f, 0.24f, 0.05f, 1}, true)
        ->SetRaycastTarget(false);
    Platform::TextLabel* openLabel = nullptr;
    DialogButton* open =
        FT::MakeButton(root, DicesJackpotRewardDialog::kOpenAction, 0, -300, 420, 120, {0.36f, 0.69f, 0.26f, 1}, 46, &openLabel);
    if (openLabel) openLabel->SetText(StringUtils::Localize("dices_jackpot_open"));
    view->jackpotAnimation = cover->handle();
    // Handles, not pointers: switching a part that has gone does nothing.
    if (open) view->openButton = open->gameObject().handle();
    return view;
  });
}
}  // namespace DicesRewardDialogTemplates

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(DicesRewardDialogs)
