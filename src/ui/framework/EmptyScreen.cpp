/*
 * Runs the base screen's set-up, then fills the UI canvas with a coloured background and a
 * caption, and marks the screen initialized once both are done. Showing, locking and destroying
 * mostly record flags and counts that the accessors report.
 */
#include "ui/framework/EmptyScreen.h"

#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/StartViewManager.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {

Platform::Routine EmptyScreen::Init() {
  ++initCount_;
  SetInitialized(false);
  {
    auto base = BaseScreen::Init();
    co_await base;
  }
  BuildContent();
  SetInitialized(true);
}

void EmptyScreen::BuildContent() {
  Platform::Canvas* canvas = uiRoot_.get();
  // A canvas that already has children is left alone, so a second Init adds no second background
  // or caption.
  if (!canvas || canvas->gameObject().childCount() > 0) return;
  auto back = Platform::SceneObject::Create("Background", &canvas->gameObject());
  back->AddComponent<Platform::RectTransform>()->StretchToParent();
  back->AddComponent<Platform::Image>()->SetColor({0.36f, 0.6f, 0.3f, 1});
  auto title = Platform::SceneObject::Create("Caption", &canvas->gameObject());
  auto* rect = title->AddComponent<Platform::RectTransform>();
  rect->SetSizeDelta({1000, 200});
  auto* label = title->AddComponent<Platform::TextLabel>();
  // Without a caption given, the scene object's own name is shown.
  label->SetText(caption_.empty() ? gameObject().name() : caption_);
  label->SetFontSize(80);
  label->SetColor({1, 1, 1, 1});
}

Platform::Routine EmptyScreen::DelayStart() {
  if (auto* presenters = UiServices::mainStartViewManager.get()) presenters->Show();
  co_return;
}

void EmptyScreen::ShowUI(const std::string&, bool show) {
  uiShown_ = show;
  // Showing unlocks and hiding locks, while ForceHideUI leaves the lock as it was.
  LockUI(!show);
}

void EmptyScreen::ForceHideUI(const std::string&) { uiShown_ = false; }

void EmptyScreen::Destroy() {
  ++destroyCount_;
  BaseScreen::Destroy();
}

}  // namespace Tillbrook::Game
