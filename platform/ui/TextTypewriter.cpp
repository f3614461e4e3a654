/*
 * Drives a label's glyph alphas from one clock and a phase. ShowText and StartDisappearingText
 * restart the clock, Update advances it, and Apply turns it into one placement per glyph. When the
 * last character has finished fading, Update moves to the resting phase and raises the matching
 * event.
 */
#include "platform/ui/TextTypewriter.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"

namespace Platform {

TextLabel* TextTypewriter::Label() const { return gameObject().GetComponent<TextLabel>(); }

size_t TextTypewriter::VisibleCount() const {
  const TextLabel* label = Label();
  if (!label) return 0;
  size_t n = 0;
  for (const LabelGlyph& g : label->Glyphs())
    if (g.visible) ++n;
  return n;
}

float TextTypewriter::VisibleCharacterAlpha(size_t i) const {
  switch (phase_) {
    case Phase::Idle:
    case Phase::Shown: return 1;
    case Phase::Gone: return 0;
    case Phase::Appearing:
    case Phase::Disappearing: break;
  }
  // At 30 characters a second and a 0.12 s fade, character 3 starts at 0.1 s and is at half alpha
  // at 0.16 s. Disappearing uses the same timing, inverted.
  const double start = charactersPerSecond > 0 ? static_cast<double>(i) / charactersPerSecond : 0;
  const double k = fadeSeconds > 0 ? (clock_ - start) / fadeSeconds : (clock_ >= start ? 1 : 0);
  const float shown = static_cast<float>(std::clamp(k, 0.0, 1.0));
  return phase_ == Phase::Appearing ? shown : 1 - shown;
}

void TextTypewriter::ShowText() {
  phase_ = Phase::Appearing;
  clock_ = 0;
  Apply();
}

void TextTypewriter::StartDisappearingText() {
  phase_ = Phase::Disappearing;
  clock_ = 0;
  Apply();
}

void TextTypewriter::SkipTypewriter() {
  phase_ = Phase::Shown;
  Apply();
}

void TextTypewriter::OnEnable() {
  if (showOnEnable) ShowText();
}

void TextTypewriter::Update() {
  if (phase_ != Phase::Appearing && phase_ != Phase::Disappearing) return;
  clock_ += Engine::HasCurrent() ? Engine::Current().time().deltaTime : 0;
  const size_t n = VisibleCount();
  // The last character's start plus its fade: 10 visible characters at the defaults end at 0.42 s.
  // With none, the phase ends on the first update.
  const double last = n == 0 ? 0 : static_cast<double>(n - 1) / std::max(charactersPerSecond, 1e-6f) + fadeSeconds;
  if (clock_ < last) {
    Apply();
    return;
  }
  const bool appearing = phase_ == Phase::Appearing;
  // Settled before the event is raised, so a handler that starts the next phase does not have it
  // overwritten.
  phase_ = appearing ? Phase::Shown : Phase::Gone;
  Apply();
  if (appearing)
    onTextShowed.Invoke();
  else
    onTextDisappeared.Invoke();
}

void TextTypewriter::Apply() {
  TextLabel* label = Label();
  if (!label) return;
  // At rest the label draws its own glyphs again; Gone keeps placements, since its text must stay
  // at alpha 0.
  if (phase_ == Phase::Idle || phase_ == Phase::Shown) {
    label->ClearGlyphPlacements();
    return;
  }
  const std::vector<LabelGlyph>& glyphs = label->Glyphs();
  std::vector<GlyphPlacement> placements;
  placements.reserve(glyphs.size());
  size_t visible = 0;
  for (const LabelGlyph& g : glyphs) {
    GlyphPlacement p = GlyphPlacement::Of(g);
    // The index advances on visible glyphs only, which is why spaces take no time, yet they still
    // get a placement.
    p.alpha = g.visible ? VisibleCharacterAlpha(visible++) : 0;
    placements.push_back(p);
  }
  label->SetGlyphPlacements(std::move(placements));
}

}  // namespace Platform
