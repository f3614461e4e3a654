#pragma once
// Components that keep a label in step with the current language: each holds a text key, fills its
// label when it starts and again at every language change, and stops listening when destroyed.
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "services/localization/LocalizationManager.h"

namespace Tillbrook::Game {

class BaseLocSync : public Platform::Component {
 public:
  std::string ClassName() const override { return "BaseLocSync"; }
  void Start() override;
  void OnDestroy() override;
  // Refreshes the target now.
  virtual void UpdateValue() { ValueUpdatedEvent.Invoke(); }

  Platform::Event<> ValueUpdatedEvent;

 private:
  Platform::HandlerId subscription_ = 0;
};

template <class T>
class BaseLocSyncOf : public BaseLocSync {
 public:
  LocalizationKey key;
  Platform::Handle<T> target;

  void UpdateValue() override {
    if (!target.get()) target = Platform::SceneObject::HandleOf(gameObject().template GetComponent<T>());
    T* t = target.get();
    if (!t) return;
    ApplyValue(*t);
    ValueUpdatedEvent.Invoke();
  }

 protected:
  virtual void ApplyValue(T& target) = 0;
};

struct StyleOption {
  std::string style;
  std::string variant;
};

// A rich-text label: the key's text with the style options' variants; `fallback` when there is none.
class RichTextLocSync : public BaseLocSyncOf<Platform::TextLabel> {
 public:
  std::string ClassName() const override { return "RichTextLocSync"; }
  std::string fallback;
  std::vector<StyleOption> styleOptions;

 protected:
  void ApplyValue(Platform::TextLabel& label) override;
};

// A rich-text label whose key's "{0}" is filled with a text of the feature's (a number, a name).
class CombinedRichTextLocSync : public RichTextLocSync {
 public:
  std::string ClassName() const override { return "CombinedRichTextLocSync"; }
  // Stores the text and refreshes at once.
  void SetExternalText(std::string text);

 protected:
  void ApplyValue(Platform::TextLabel& label) override;

 private:
  std::string externalString_;
};

// A plain label: the key's text; `fallback` only while there is no localization at all.
class TextUILocSync : public BaseLocSyncOf<Platform::TextLabel> {
 public:
  std::string ClassName() const override { return "TextUILocSync"; }
  std::string fallback;

 protected:
  void ApplyValue(Platform::TextLabel& label) override;
};

// A sprite or a UI image whose picture is the key's sprite (one per key, in every language); a key
// without one clears the picture.
class SpriteLocSync : public BaseLocSyncOf<Platform::SpriteRenderer> {
 public:
  std::string ClassName() const override { return "SpriteLocSync"; }

 protected:
  void ApplyValue(Platform::SpriteRenderer& target) override;
};

class ImageLocSync : public BaseLocSyncOf<Platform::Image> {
 public:
  std::string ClassName() const override { return "ImageLocSync"; }

 protected:
  void ApplyValue(Platform::Image& target) override;
};

// Puts a plain-label sync with `key` on the label's object (or gives it the key when it has one)
// and fills the label now; the label then follows every language change.
TextUILocSync* BindText(Platform::TextLabel& label, const std::string& key);
// The same with the key's "{0}" filled with `value`.
CombinedRichTextLocSync* BindText(Platform::TextLabel& label, const std::string& key, const std::string& value);

}  // namespace Tillbrook::Game
