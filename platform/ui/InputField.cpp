/*
 * Edits a line of text from typed characters and keys, and shows it in a label. text_ is UTF-8
 * while caret_ counts code points, so each edit decodes the text, changes it and encodes it again;
 * caret_ must stay between 0 and the number of code points. Focus normally runs through the
 * EventSystem, which calls OnSelect and OnDeselect. Show() brings the label, caret and placeholder
 * in line with the state and follows each change to it.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/codec/Utf8.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"

namespace Platform {
namespace {

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
// Beyond a to z, code points from 0xC0 up count as letters apart from the two excluded, so é
// (0xE9) passes.
bool IsLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7); }

}  // namespace

void InputField::SetTextComponent(TextLabel* label) {
  label_ = SceneObject::HandleOf(label);
  if (label) label->SetRichText(false);
  Show();
}

void InputField::SetPlaceholder(TextLabel* label) {
  placeholder_ = SceneObject::HandleOf(label);
  Show();
}

void InputField::SetTextWithoutNotify(std::string text) {
  text_ = std::move(text);
  // The caret moves to the end before Show(), which inserts the caret mark at that index.
  caret_ = static_cast<int>(DecodeUtf8(text_).size());
  Show();
}

void InputField::SetText(std::string text) {
  // Equal text returns early, so a listener that writes the same value back does not set off
  // another notification.
  if (text == text_) return;
  SetTextWithoutNotify(std::move(text));
  onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(int caret) {
  // Counted in code points: "né" is three bytes long, but the caret runs from 0 to 2.
  const int n = static_cast<int>(DecodeUtf8(text_).size());
  caret_ = caret < 0 ? 0 : (caret > n ? n : caret);
  Show();
}

// A validator returns the character to insert, or 0 to refuse it. It is asked only about typed
// characters; text already in the field is not checked again.
void InputField::SetContentType(InputContentType t) {
  contentType_ = t;
  switch (t) {
    case InputContentType::Standard: validator_ = nullptr; break;
    case InputContentType::IntegerNumber:
      validator_ = [](const std::string& s, int caret, char32_t c) -> char32_t {
        if (IsDigit(c)) return c;
        // A minus sign is accepted only at the very start, and only when none stands there yet.
        return (c == '-' && caret == 0 && (s.empty() || s[0] != '-')) ? c : 0;
      };
      break;
    case InputContentType::DecimalNumber:
      validator_ = [](const std::string& s, int caret, char32_t c) -> char32_t {
        if (IsDigit(c)) return c;
        if (c == '.' && s.find('.') == std::string::npos) return c;
        return (c == '-' && caret == 0 && (s.empty() || s[0] != '-')) ? c : 0;
      };
      break;
    case InputContentType::Alphanumeric:
      validator_ = [](const std::string&, int, char32_t c) -> char32_t { return (IsDigit(c) || IsLetter(c)) ? c : 0; };
      break;
    case InputContentType::Name:
      validator_ = [](const std::string& s, int caret, char32_t c) -> char32_t {
        if (IsLetter(c)) return c;
        if (c != ' ' || caret <= 0) return 0;
        const std::u32string chars = DecodeUtf8(s);
        // One space between words, none at the start.
        if (static_cast<size_t>(caret) <= chars.size() && chars[static_cast<size_t>(caret - 1)] != U' ') return c;
        return 0;
      };
      break;
  }
}

void InputField::Type(const std::string& utf8) {
  if (!interactable) return;
  std::u32string chars = DecodeUtf8(text_);
  bool changed = false;
  for (char32_t c : DecodeUtf8(utf8)) {
    if (c < 0x20 && c != '\t') continue;  // control characters are keys, not text
    // Leaves the loop, since nothing more can fit. With a limit of 5, typing "xyz" at the end of
    // "abc" gives "abcxy".
    if (limit_ > 0 && static_cast<int>(chars.size()) >= limit_) break;
    if (validator_) {
      // The validator sees the characters accepted earlier in this same call, so "1.2.3" typed
      // into an empty decimal field becomes "1.23".
      c = validator_(EncodeUtf8(chars), caret_, c);
      if (c == 0) continue;
    }
    // Typed text goes in at the caret, not at the end.
    chars.insert(chars.begin() + caret_, c);
    ++caret_;
    changed = true;
  }
  // However many characters came in, listeners hear of the change once, and not at all if each was
  // refused.
  if (!changed) return;
  text_ = EncodeUtf8(chars);
  Changed();
}

void InputField::Changed() {
  // The label is updated first, so listeners find it showing the new text.
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::OnTextInput(const std::string& utf8) { Type(utf8); }

void InputField::OnKey(KeyCode key) {
  if (!interactable) return;
  std::u32string chars = DecodeUtf8(text_);
  const int n = static_cast<int>(chars.size());
  switch (key) {
    case KeyCode::Backspace:
      if (caret_ > 0) {
        chars.erase(chars.begin() + caret_ - 1);
        --caret_;
        text_ = EncodeUtf8(chars);
        Changed();
      }
      break;
    case KeyCode::Delete:
      if (caret_ < n) {
        chars.erase(chars.begin() + caret_);
        text_ = EncodeUtf8(chars);
        Changed();
      }
      break;
    // Stepping past either end is harmless because SetCaretPosition clamps.
    case KeyCode::LeftArrow: SetCaretPosition(caret_ - 1); break;
    case KeyCode::RightArrow: SetCaretPosition(caret_ + 1); break;
    case KeyCode::Home: SetCaretPosition(0); break;
    case KeyCode::End: SetCaretPosition(n); break;
    case KeyCode::Return:
      // Submitting comes before the focus is given up, so onSubmit is raised ahead of onDeselect
      // and onEndEdit.
      onSubmit.Invoke(text_);
      DeactivateInputField();
      break;
    // Leaves the text as typed; nothing is restored.
    case KeyCode::Escape: DeactivateInputField(); break;
    default: break;
  }
}

void InputField::OnSelect() {
  if (focused_) return;
  focused_ = true;
  // The blink starts with the focus, so the caret is visible at once.
  blinkStart_ = Engine::HasCurrent() ? Engine::Current().time().unscaledTime : 0;
  Show();
  onSelect.Invoke();
}

void InputField::OnDeselect() {
  if (!focused_) return;
  // Cleared before the events are raised, so a listener that calls DeactivateInputField gets an
  // early return.
  focused_ = false;
  Show();
  onDeselect.Invoke();
  onEndEdit.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (Engine::HasCurrent()) UiSystem::Get(Engine::Current()).events().SetSelected(&gameObject());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  if (Engine::HasCurrent()) {
    auto& es = UiSystem::Get(Engine::Current()).events();
    if (es.selected() == &gameObject()) {
      // SetSelected calls back into OnDeselect, so returning here avoids a second call. The direct
      // call below serves a focused field that the event system does not hold as selected.
      es.SetSelected(nullptr);
      return;
    }
  }
  OnDeselect();
}

void InputField::Update() {
  if (!focused_) return;
  const double t = Engine::Current().time().unscaledTime - blinkStart_;
  const bool shown = std::fmod(t, 1.0) < 0.5;
  // Rewrites the label only when the caret flips, not each frame. It is visible in the first half
  // of each second: at 2.3 s shown, at 2.7 s hidden.
  if (shown != caretShown_) Show();
}

void InputField::Show() {
  caretShown_ = false;
  if (TextLabel* l = label_.get()) {
    if (focused_ && Engine::HasCurrent()) {
      const double t = Engine::Current().time().unscaledTime - blinkStart_;
      caretShown_ = std::fmod(t, 1.0) < 0.5;
    }
    if (caretShown_) {
      std::u32string chars = DecodeUtf8(text_);
      // The caret is a character in the label's copy only and never enters text_. "ab" with the
      // caret at 1 shows as "a|b".
      chars.insert(chars.begin() + caret_, U'|');
      l->SetText(EncodeUtf8(chars));
    } else {
      l->SetText(text_);
    }
  }
  // A focused field hides its placeholder even while empty.
  if (TextLabel* p = placeholder_.get()) p->gameObject().SetActive(text_.empty() && !focused_);
}

}  // namespace Platform
