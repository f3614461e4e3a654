#pragma once
// A text field: selected by a click (the event system then hands it typed text and editing keys),
// edited at its caret; every typed character passes the validator, which answers the character to
// insert or 0 to refuse it. Shows its text (with a caret while selected) in its text label, or the
// placeholder label while empty.
#include <functional>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/PointerHandler.h"

namespace Platform {

class TextLabel;

enum class InputContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name };

class InputField : public Component, public PointerHandler, public KeyboardHandler {
 public:
  // (text so far, caret index in characters, the typed character) -> the character to insert, or 0.
  using Validator = std::function<char32_t(const std::string& text, int caret, char32_t ch)>;

  std::string ClassName() const override { return "InputField"; }
  uint32_t pointerEvents() const override { return kClick; }
  void OnPointerClick(PointerEventData&) override {}
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(const std::string& utf8) override;
  void OnKey(KeyCode key) override;

  const std::string& text() const { return text_; }
  // Sets the text as it is (no validation), caret at the end; raises onValueChanged when it changed.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int caret);
  int characterLimit() const { return limit_; }
  void SetCharacterLimit(int limit) { limit_ = limit < 0 ? 0 : limit; }
  void SetValidator(Validator v) { validator_ = std::move(v); }
  void SetContentType(InputContentType t);
  bool isFocused() const { return focused_; }
  bool interactable = true;

  void SetTextComponent(TextLabel* label);
  void SetPlaceholder(TextLabel* label);

  // Types text as if from the keyboard (each character through the validator).
  void Type(const std::string& utf8);
  void ActivateInputField();
  void DeactivateInputField();

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  Event<const std::string&> onSubmit;
  Event<> onSelect;
  Event<> onDeselect;

 protected:
  void Update() override;

 private:
  void Show();
  void Changed();
  std::string text_;
  int caret_ = 0;
  int limit_ = 0;
  Validator validator_;
  InputContentType contentType_ = InputContentType::Standard;
  bool focused_ = false;
  Handle<TextLabel> label_;
  Handle<TextLabel> placeholder_;
  double blinkStart_ = 0;
  bool caretShown_ = false;
};

}  // namespace Platform
