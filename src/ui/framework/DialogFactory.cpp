/*
 * Builds a dialog from a registered template and returns its view, or null at the first step that
 * fails.
 */
#include "ui/framework/DialogFactory.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"

namespace Tillbrook::Game {

BaseDialog* DialogFactory::CreateDialog(const std::string& name, Platform::SceneObject* parent) const {
  if (name.empty()) return nullptr;
  auto templ = Get(name);
  if (!templ) return nullptr;
  auto root = templ->Instantiate(parent);
  if (!root) return nullptr;
  BaseDialog* dialog = root->GetComponent<BaseDialog>();
  if (!dialog) {
    Platform::Log::Error("DialogsManager:", "template " + name + " builds no dialog view");
    // The root was already built under the parent, so returning alone would leave it in the scene.
    Platform::SceneObject::Destroy(root.get());
    return nullptr;
  }
  return dialog;
}

}  // namespace Tillbrook::Game
