#include "map/RadevoLevelMapScreen.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/RectTransform.h"
#include "ui/looks/WidgetLooks.h"

namespace Tillbrook::Game {

void RadevoLevelMapScreen::RegisterScene(Services services) {
  auto& scenes = Platform::Engine::Current().Scenes();
  if (scenes.IsRegistered(kSceneName)) return;
  scenes.Register(kSceneName, [services](Platform::Scene&) { EmptyScreen::BuildScene<RadevoLevelMapScreen>(kSceneName, services); });
}

void RadevoLevelMapScreen::BuildContent() {
  EmptyScreen::BuildContent();
  Platform::Canvas* canvas = _uiRoot.get();
  if (_playButton) {
    // The scene stays loaded between visits: the button comes back for the next level.
    _playButton->SetInteractable(true);
    if (_services.nextLevelNumber)
      if (auto* label = WidgetLooks::LabelOf(_playButton->gameObject()))
        label->SetText("Play level " + std::to_string(_services.nextLevelNumber()));
    return;
  }
  if (!canvas || !_services.playNextLevel) return;
  std::string label = "Play";
  if (_services.nextLevelNumber) label += " level " + std::to_string(_services.nextLevelNumber());
  auto button = WidgetLooks::Button(&canvas->gameObject(), label, kPlayAction, {520, 140});
  button->GetComponent<Platform::RectTransform>()->SetAnchoredPosition({0, -300});
  _playButton = button->GetComponent<Platform::Button>();
  _playButton->onClick.Add([this] { PlayNextLevel(); });
}

bool RadevoLevelMapScreen::PlayNextLevel() {
  if (!_services.playNextLevel) return false;
  // One start per visit: a second press while the round's scene comes up is not a second round.
  if (_playButton && !_playButton->interactable()) return false;
  if (_services.playNextLevel()) {
    if (_playButton) _playButton->SetInteractable(false);
    return true;
  }
  Platform::Log::Warning("RadevoLevelMapScreen:", "the next level did not start");
  return false;
}

}  // namespace Tillbrook::Game
