#include "ui/settings/ConsentDialogs.h"

#include <any>
#include <utility>

#include "core/ActionManager.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/settings/SettingsTexts.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

// ---- the tracking prompt ----

void IDFARequestDialogMediator::ActionHandler(const std::string& action) {
  CloseDialog();
  if (action == CONTINUE && initTracking_) initTracking_();
}

void IDFAPresenter::Show() {
  wasShown_ = true;
  ActionManager* queue = queue_ ? queue_() : nullptr;
  std::shared_ptr<IBaseDialogMediator> mediator = makeMediator_ ? makeMediator_() : nullptr;
  // Without a queue or a dialog the presenter is done at once: the screen's queue must go on.
  if (!queue || !mediator) {
    Complete();
    return;
  }
  ShowDialogAnimation::Data show;
  show.mediator = std::move(mediator);
  show.debugFrom = "IDFAPresenter";
  show.onDisappearCallback = [this] { Complete(); };
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
}

void IDFAPresenter::Complete() {
  if (auto done = callToComplete_) done(this);
}

// ---- the in-game policy notice ----

const char* GDPRButtonActionString(GDPRDialogButtonActionTypes type) {
  switch (type) {
    case GDPRDialogButtonActionTypes::POLICY: return "POLICY";
    case GDPRDialogButtonActionTypes::TERMS: return "TERMS";
    case GDPRDialogButtonActionTypes::NONE: break;
  }
  return "NONE";
}

namespace {
float Height(const Platform::SceneObject* o) {
  const auto* rect = o ? o->GetComponent<Platform::RectTransform>() : nullptr;
  return rect ? rect->rect().height : 0;
}
}  // namespace

Platform::Vector2 GDPRDialog::GetSize() const {
  const auto* own = GetComponent<Platform::RectTransform>();
  const Platform::TextLabel* t = title.get();
  return {own ? own->rect().width : 0,
          Height(layout.get()) + Height(t ? &t->gameObject() : nullptr) + static_cast<float>(bottomSpace)};
}

void GDPRDialogMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  GDPRDialog* dialog = Dialog();
  if (!dialog) {
    // No view to wait for: the caller's flow goes on.
    if (auto done = std::move(onClosed_)) done();
    return;
  }
  // The mediator may be gone by the time the view has faded out: the callback travels alone, once.
  auto done = std::make_shared<std::function<void()>>(std::move(onClosed_));
  onClosed_ = nullptr;
  dialog->onDisappearAnimationCompleted.Add([done](BaseDialog*) {
    if (auto callback = std::exchange(*done, nullptr)) callback();
  });
}

InfoDialog::Data GDPRDialogMediator::GetData() {
  InfoDialog::Data data;
  data.title = SettingsTexts::Localize("gdpr_dialog_title");
  data.text = SettingsTexts::Localize("gdpr_dialog_text");
  return data;
}

void GDPRDialogMediator::ActionHandler(const std::string& action) {
  if (action == APPLY) {
    CloseDialog();
  } else if (action == GDPRButtonActionString(GDPRDialogButtonActionTypes::POLICY)) {
    if (openWebsite_) openWebsite_();
  }
}

}  // namespace Tillbrook::Game
