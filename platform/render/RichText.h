#pragma once
// Rich-text tags of labels: <color=#RRGGBB[AA]> or <color=name> ... </color>, <size=N> (label units),
// <size=N%>, <size=+N>/<size=-N> ... </size>, <b>, <i>, <u> and their closing tags, <br> and
// <sprite=N> (an inline icon, drawn as a placeholder disc). Anything else in angle brackets is text.
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace Platform {

struct TextRun {
  std::string text;
  Color color;
  float sizeScale = 1;  // relative to the label's font size
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int sprite = -1;         // an inline icon instead of text
  bool lineBreak = false;  // a line break instead of text
};

class RichText {
 public:
  // Splits text into runs of one style; line breaks become their own runs.
  static std::vector<TextRun> Parse(const std::string& text, Color baseColor, float baseSize, bool bold, bool rich = true);
  // The text without any tags (what a headless run prints).
  static std::string StripTags(const std::string& text);
};

}  // namespace Platform
