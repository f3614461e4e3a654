/*
 * Builds a three by three grid of buttons and plays the sound key behind the one tapped. The page
 * number and a button's position together give an index into AllSoundKeys, and both Refresh and
 * Tap compute it the same way, so a label names the key its button plays. Typed characters are
 * read each frame and end in the same Tap and SetPage calls.
 */
#include "ui/framework/Soundpad.h"

#include <algorithm>

#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/UiServices.h"

#ifdef TILLBROOK_DEV_TOOLS
namespace Tillbrook::Game {

SoundpadContainer* SoundpadContainer::Create(Platform::SceneObject& parent) {
  auto root = Platform::SceneObject::Create("Soundpad", &parent);
  root->AddComponent<Platform::RectTransform>()->SetSizeDelta({900, 900});
  // The pad is returned inactive; the caller has to activate it.
  root->SetActive(false);
  auto* pad = root->AddComponent<SoundpadContainer>();
  for (int i = 0; i < kButtons; ++i) {
    auto cell = Platform::SceneObject::Create("Sound" + std::to_string(i + 1), root.get());
    auto* rect = cell->AddComponent<Platform::RectTransform>();
    rect->SetSizeDelta({280, 280});
    // Column and row are centred on the middle button: i = 5 gives x = (2 - 1) * 300 = 300 and y =
    // (1 - 1) * 300 = 0.
    rect->SetAnchoredPosition({static_cast<float>(i % 3 - 1) * 300.0f, static_cast<float>(1 - i / 3) * 300.0f});
    cell->AddComponent<Platform::Image>()->SetColor({0.25f, 0.3f, 0.4f, 1});
    auto* button = cell->AddComponent<Platform::Button>();
    // The click handler holds a handle, not the raw pointer, so a tap after the pad is gone does
    // nothing.
    Platform::Handle<SoundpadContainer> self = Platform::SceneObject::HandleOf(pad);
    button->onClick.Add([self, i] {
      if (SoundpadContainer* p = self.get()) p->Tap(i);
    });
    auto* label = cell->AddComponent<Platform::TextLabel>();
    label->SetFontSize(30);
    label->SetRaycastTarget(false);
    pad->buttons.push_back(Platform::SceneObject::HandleOf(button));
    pad->labels.push_back(Platform::SceneObject::HandleOf(label));
  }
  pad->Refresh();
  return pad;
}

int SoundpadContainer::LastPage() const {
  const int names = static_cast<int>(AllSoundKeys().size());
  // Rounds down from the last index: 18 keys give 17 / 9 = 1, 19 keys give page 2.
  return names > 0 ? (names - 1) / kButtons : 0;
}

void SoundpadContainer::SetPage(int page) {
  page_ = std::clamp(page, 0, LastPage());
  Refresh();
}

void SoundpadContainer::Refresh() {
  const auto& keys = AllSoundKeys();
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    const size_t index = static_cast<size_t>(page_ * kButtons + i);
    Platform::Button* b = buttons[static_cast<size_t>(i)].get();
    if (!b) continue;
    b->gameObject().SetActive(index < keys.size());
    if (Platform::TextLabel* l = i < static_cast<int>(labels.size()) ? labels[static_cast<size_t>(i)].get() : nullptr)
      l->SetText(index < keys.size() ? SoundKeyName(keys[index]) : "");
  }
}

void SoundpadContainer::Tap(int i) {
  const auto& keys = AllSoundKeys();
  const size_t index = static_cast<size_t>(page_ * kButtons + i);
  // The range of i needs its own test: on page 1, i = -1 would give index 8, a valid key of the
  // page before.
  if (i < 0 || i >= kButtons || index >= keys.size()) return;
  DialogSounds::Play(keys[index]);
}

void SoundpadContainer::OnKey(char key) {
  if (key >= '1' && key <= '9') Tap(key - '1');
  if (key == '+') SetPage(page_ - 1);
  if (key == '-') SetPage(page_ + 1);
}

void SoundpadContainer::OnEnable() {
  // OnDisable undoes both settings, so a change here needs its counterpart there.
  if (auto& volume = UiServices::musicVolume) volume(0);
  Platform::Input::Current().SetWantsText(true);
}

void SoundpadContainer::OnDisable() {
  if (auto& volume = UiServices::musicVolume) volume(1);
  Platform::Input::Current().SetWantsText(false);
}

void SoundpadContainer::Update() {
  for (char c : Platform::Input::Current().typedText()) OnKey(c);
}

}  // namespace Tillbrook::Game
#endif
