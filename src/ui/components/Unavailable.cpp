#include "ui/components/Unavailable.h"

#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"

namespace Tillbrook::Game::Unavailable {

std::string CaptionWithReason(const std::string& caption, const std::string& reason) {
  if (reason.empty()) return caption;
  return caption + "<br><size=60%>" + reason + "</size>";
}

void Show(Platform::Button& button, const std::string& caption, const std::string& reason) {
  button.SetInteractable(reason.empty());
  // The dialog may still be inactive while its record is set: its caption is found all the same.
  if (auto* label = button.gameObject().GetComponentInChildren<Platform::TextLabel>(true))
    label->SetText(CaptionWithReason(caption, reason));
}

}  // namespace Tillbrook::Game::Unavailable
