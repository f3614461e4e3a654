#include "map/RadevoLevelMapScreen.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/looks/WidgetLooks.h"

namespace Tillbrook::Game {

void RadevoLevelMapScreen::RegisterScene(Services services) {
  auto& scenes = Platform::Engine::Current().Scenes();
  if (scenes.IsRegistered(kSceneName)) return;
  scenes.Register(kSceneName,
                  [services](Platform::Scene&) { EmptyScreen::BuildScene<RadevoLevelMapScreen>(kSceneName, services); });
}

void RadevoLevelMapScreen::BuildContent() {
  EmptyScreen::BuildContent();
  Platform::Canvas* canvas = uiRoot_.get();
  // Stars won since the last visit go into the glades before anything of the map is shown.
  if (services_.setUpProgress) services_.setUpProgress();
  if (canvas && services_.progressText) {
    if (!progressLabel_) {
      auto panel = WidgetLooks::Panel(&canvas->gameObject(), {760, 110}, " ");
      panel->GetComponent<Platform::RectTransform>()->SetAnchoredPosition({0, -120});
      progressLabel_ = panel->GetComponentInChildren<Platform::TextLabel>();
    }
    if (progressLabel_) progressLabel_->SetText(services_.progressText());
  }
  if (canvas && services_.setUpFeatures) services_.setUpFeatures(canvas->gameObject());
  if (playButton_) {
    // The scene stays loaded between visits: the button comes back for the next level.
    playButton_->SetInteractable(true);
    if (services_.nextLevelNumber)
      if (auto* label = WidgetLooks::LabelOf(playButton_->gameObject()))
        label->SetText("Play level " + std::to_string(services_.nextLevelNumber()));
    return;
  }
  if (!canvas || !services_.playNextLevel) return;
  std::string label = "Play";
  if (services_.nextLevelNumber) label += " level " + std::to_string(services_.nextLevelNumber());
  auto button = WidgetLooks::Button(&canvas->gameObject(), label, kPlayAction, {520, 140});
  button->GetComponent<Platform::RectTransform>()->SetAnchoredPosition({0, -300});
  playButton_ = button->GetComponent<Platform::Button>();
  playButton_->onClick.Add([this] { PlayNextLevel(); });
}

std::string RadevoLevelMapScreen::ProgressText() const { return progressLabel_ ? progressLabel_->text() : std::string(); }

bool RadevoLevelMapScreen::PlayNextLevel() {
  if (!services_.playNextLevel) return false;
  // One start per visit: a second press while the round's scene comes up is not a second round.
  if (playButton_ && !playButton_->interactable()) return false;
  if (services_.playNextLevel()) {
    if (playButton_) playButton_->SetInteractable(false);
    return true;
  }
  Platform::Log::Warning("RadevoLevelMapScreen:", "the next level did not start");
  return false;
}

}  // namespace Tillbrook::Game
