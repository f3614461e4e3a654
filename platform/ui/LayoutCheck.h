#pragma once
// A check of what a frame shows, for tests that walk the screens and dialogs: texts that do not fit
// their box or the window, tappable elements that something drawn later covers, texts that
// something drawn later hides, and elements of other canvases drawn undimmed over a veil.
//
// It reads the frame as the painters draw it (a DrawList in drawing order): a text's extent is laid
// out as the painters lay it out, an element's area is where it takes pointer hits or draws. A veil
// is a dark translucent rectangle (or a dimmed picture of the screen) over nearly the whole window;
// what is drawn before the last veil is the dimmed screen behind it and is left out of the other
// checks, what is drawn after it within the veil's owner (its canvas, unless the caller knows
// better) is what the veil presents.
#include <functional>
#include <string>
#include <vector>

#include "platform/render/RenderTypes.h"

namespace Platform {

class DrawList;
class Engine;
class SceneObject;

struct LayoutFinding {
  enum class Kind {
    TextClipped,    // the text runs out of its label's box
    TextOffWindow,  // the text runs out of the window
    Covered,        // a tappable element that an element drawn later takes the taps of
    TextHidden,     // a text that an element drawn later hides
    AboveVeil,      // an element of another canvas drawn undimmed over a veil
    TextBroken,     // a text that is not whole UTF-8 (a letter cut in its bytes draws as a broken glyph)
  };
  Kind kind = Kind::TextClipped;
  std::string element;  // the element's path of object names
  std::string text;     // the element's text, when it is a text
  Rect rect;            // the element's area (for texts: where the text draws), window pixels
  std::string other;    // the element that covers it, or the veil
  Rect otherRect;
  // One line: kind, element, its rectangle (x, y from the window's upper-left corner, width x
  // height) and what it meets.
  std::string ToString() const;
};

const char* KindName(LayoutFinding::Kind kind);

struct LayoutCheckOptions {
  // How far a text or an area may stand out before it counts, in pixels.
  float tolerancePx = 2;
  // A line's height includes the gap to the next line: a text may stand out of its box above and
  // below by this part of its pixel size before it is clipped.
  float lineGap = 0.25f;
  // Overlaps narrower than this (either way) do not count as covering, in pixels.
  float minOverlapPx = 3;
  // The part of the window a veil covers at least.
  float veilCover = 0.9f;
  // An element that draws less opaque than this hides nothing and is not said to stand above a veil.
  float visibleAlpha = 0.5f;
  // What a veil presents: the subtree of this object (the tip or the dialogs that put the veil up);
  // by default the veil's root canvas.
  std::function<const SceneObject*(const SceneObject& veil)> veilOwner;
};

// The findings of one frame already collected (with geometry).
std::vector<LayoutFinding> CheckLayout(const DrawList& frame, const LayoutCheckOptions& options = {});
// The findings of what the engine's scenes show now (collected afresh at the engine's screen size).
std::vector<LayoutFinding> CheckLayout(Engine& engine, const LayoutCheckOptions& options = {});

}  // namespace Platform
