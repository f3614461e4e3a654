#pragma once
// A typewriter for a text label on the same object: its characters appear one after another, each
// fading in, and on request vanish the same way. Spaces take no time. Runs on game time.
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

namespace Platform {

class TextLabel;

class TextTypewriter : public Component {
 public:
  std::string ClassName() const override { return "TextTypewriter"; }

  float charactersPerSecond = 30;
  float fadeSeconds = 0.12f;  // how long one character takes to fade in or out
  bool showOnEnable = true;

  Event<> onTextShowed;       // every character fully shown
  Event<> onTextDisappeared;  // every character gone

  // Starts showing the label's present text from its first character.
  void ShowText();
  // Starts making the shown text vanish, first character first.
  void StartDisappearingText();
  // Shows the whole text at once (no event).
  void SkipTypewriter();

  enum class Phase { Idle, Appearing, Shown, Disappearing, Gone };
  Phase phase() const { return phase_; }
  // The alpha the i-th visible character has now.
  float VisibleCharacterAlpha(size_t i) const;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Apply();
  size_t VisibleCount() const;
  TextLabel* Label() const;

  Phase phase_ = Phase::Idle;
  double clock_ = 0;
};

}  // namespace Platform
