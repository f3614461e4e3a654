#include "liveops/kits/tournaments/TournamentIntroSplash.h"

#include "core/StringUtils.h"
#include "platform/render/TextLabel.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {

namespace FT = FrameworkTemplates;
using Tillbrook::Utils::StringUtils;

void IntroducingTournamentDialog::Show() {
  TypedBaseDialog<IntroducingTournamentDialogData>::Show();
  DialogSounds::Play(StartSound());
}

std::shared_ptr<Platform::SceneObject> BuildIntroSplashFrame(const Corvanta::Core::ResourceManagement::ObjectTemplate& t,
                                                             Platform::SceneObject* parent, const std::string& titleKey,
                                                             const std::string& textKey,
                                                             const std::function<void(Platform::SceneObject& panel)>& picture,
                                                             const std::function<void(Platform::SceneObject& root)>& addView) {
  auto f = FT::BuildFrame(t, parent);
  if (f.title) f.title->SetText(StringUtils::Localize(t.String("titleKey", titleKey)));
  const float h = t.Float("height", 760, 200, 2000);
  if (f.text) {
    f.text->SetText(StringUtils::Localize(t.String("textKey", textKey)));
    // Under the picture, where the frame's buttons would be.
    FT::Place(f.text->gameObject(), 0, -h * 0.5f + 150, t.Float("width", 820, 200, 2000) - 100, 200);
  }
  if (picture) picture(*f.panel);
  if (addView) addView(*f.root);
  return f.root;
}

}  // namespace Tillbrook::Game
