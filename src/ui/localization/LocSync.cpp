/*
 * Turns text keys into label texts and pictures. The base class drives it: a start or a language
 * change calls UpdateValue, which finds the target and hands it to the subclass's ApplyValue for
 * the lookup. BindText attaches such a component from code and can fill the label without waiting
 * for Start.
 */
#include "ui/localization/LocSync.h"

namespace Tillbrook::Game {

void BaseLocSync::Start() {
  if (Loc::IsReady()) UpdateValue();
  // The handler captures a raw this, so a subclass that overrides OnDestroy must still call the
  // base one.
  subscription_ = Loc::Subscribe([this] { UpdateValue(); });
}

void BaseLocSync::OnDestroy() {
  Loc::Unsubscribe(subscription_);
  subscription_ = 0;
}

void RichTextLocSync::ApplyValue(Platform::TextLabel& label) {
  LocalizationTagsData data;
  for (const auto& option : styleOptions) data.stylesMap.emplace(option.style, option.variant);
  const auto text = Loc::Str(key, &data);
  label.SetText(text && !text->empty() ? *text : fallback);
}

void CombinedRichTextLocSync::SetExternalText(std::string text) {
  externalString_ = std::move(text);
  UpdateValue();
}

void CombinedRichTextLocSync::ApplyValue(Platform::TextLabel& label) {
  const auto text = Loc::Str(key, std::vector<std::string>{externalString_});
  label.SetText(text && !text->empty() ? *text : fallback);
}

void TextUILocSync::ApplyValue(Platform::TextLabel& label) {
  const auto text = Loc::Str(key);
  label.SetText(text ? *text : fallback);
}

void SpriteLocSync::ApplyValue(Platform::SpriteRenderer& target) { target.SetTexture(Loc::Img(key).value_or(std::string())); }

void ImageLocSync::ApplyValue(Platform::Image& target) { target.SetTexture(Loc::Img(key).value_or(std::string())); }

namespace {
template <class T>
T* SyncOn(Platform::TextLabel& label, const std::string& key) {
  T* sync = label.gameObject().GetComponent<T>();
  if (!sync) sync = label.gameObject().AddComponent<T>();
  sync->key.id = key;
  sync->target = Platform::SceneObject::HandleOf(&label);
  // Whatever the label shows at this moment becomes the fallback, so placeholder text has to be
  // set before binding.
  sync->fallback = label.text();
  return sync;
}
}  // namespace

TextUILocSync* BindText(Platform::TextLabel& label, const std::string& key) {
  auto* sync = SyncOn<TextUILocSync>(label, key);
  if (Loc::IsReady()) sync->UpdateValue();
  return sync;
}

CombinedRichTextLocSync* BindText(Platform::TextLabel& label, const std::string& key, const std::string& value) {
  auto* sync = SyncOn<CombinedRichTextLocSync>(label, key);
  // Refreshes without asking Loc::IsReady, so the fallback taken in SyncOn can appear straight
  // away.
  sync->SetExternalText(value);
  return sync;
}

}  // namespace Tillbrook::Game
