/*
 * Drives the loader dialog through its mediator, which reaches the title and bar through the view
 * on each call and does nothing, or answers with a default, while there is no view.
 */
#include "ui/framework/LevelMapLoaderDialog.h"

#include "core/StringUtils.h"
#include "platform/render/TextLabel.h"
#include "ui/components/ProgressBar.h"

namespace Tillbrook::Game {

void LevelMapLoaderDialogMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  LevelMapLoaderDialog* dialog = Dialog();
  if (!dialog) return;
  // The handler takes itself off and zeroes appeared_ before onAppeared_ runs, so a callback that
  // shows the dialog again does not have its new id wiped.
  appeared_ = dialog->onAppearAnimationCompleted.Add([this](BaseDialog* d) {
    d->onAppearAnimationCompleted.Remove(appeared_);
    appeared_ = 0;
    if (onAppeared_) onAppeared_();
  });
}

void LevelMapLoaderDialogMediator::SetLoadTitle(int current, int total) {
  LevelMapLoaderDialog* dialog = Dialog();
  if (!dialog) return;
  if (ProgressBar* bar = dialog->progressBar.get()) bar->SetNewValue(0);
  if (Platform::TextLabel* label = dialog->title.get()) {
    std::string text = Corvanta::Core::Utils::CStringUtils::Find(kTitleKey);
    // With no text found for the key, 2 of 5 reads "2/5".
    if (text.empty()) text = "{0}/{1}";
    label->SetText(Corvanta::Core::Utils::CStringUtils::FormatTemplate(text, {std::to_string(current), std::to_string(total)}));
  }
}

void LevelMapLoaderDialogMediator::OnProgress(float progress) {
  LevelMapLoaderDialog* dialog = Dialog();
  if (!dialog) return;
  if (ProgressBar* bar = dialog->progressBar.get()) bar->SetAnimatedProgress(progress);
}

float LevelMapLoaderDialogMediator::progress() const {
  LevelMapLoaderDialog* dialog = Dialog();
  ProgressBar* bar = dialog ? dialog->progressBar.get() : nullptr;
  // This is the value the bar is heading for, so it can run ahead of what is drawn.
  return bar ? bar->target() : 0;
}

std::string LevelMapLoaderDialogMediator::titleText() const {
  LevelMapLoaderDialog* dialog = Dialog();
  Platform::TextLabel* label = dialog ? dialog->title.get() : nullptr;
  return label ? label->text() : std::string();
}

}  // namespace Tillbrook::Game
