/*
 * Parses label markup in one left-to-right scan. Parse keeps the open styles in a Styler and
 * gathers characters in a current run; a recognised tag closes that run before it changes the
 * style or adds a line break or icon as a run of its own. StripTags goes through the same parser
 * and joins what the runs hold.
 */
#include "platform/render/RichText.h"

#include <charconv>
#include <string_view>

#include "platform/render/RenderTypes.h"

namespace Platform {
namespace {

// Succeeds only if the whole string is a number: "12" passes, "12px" and "" fail. from_chars does
// not accept a leading plus sign, so it is removed first.
bool ParseFloat(std::string_view s, float& out) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\'')) s.remove_suffix(1);
  return s;
}

// The two vectors are stacks whose bottom entry is the label's own style and must stay, as Current
// reads back(). The counters allow nesting: in <b><b>x</b>y the y is still bold. baseBold stands
// apart, so </b> cannot turn it off.
struct Styler {
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0, italic = 0, underline = 0;
  bool baseBold;
  TextRun Current() const {
    TextRun r;
    r.color = colors.back();
    r.sizeScale = sizes.back();
    r.bold = baseBold || bold > 0;
    r.italic = italic > 0;
    r.underline = underline > 0;
    return r;
  }
};

}  // namespace

std::vector<TextRun> RichText::Parse(const std::string& text, Color baseColor, float baseSize, bool bold, bool rich) {
  std::vector<TextRun> runs;
  Styler st;
  st.colors.push_back(baseColor);
  st.sizes.push_back(1.0f);
  st.baseBold = bold;
  TextRun cur = st.Current();
  // The run carries the style it was started with, so this must come before any change to st. An
  // empty run is dropped.
  auto flush = [&] {
    if (!cur.text.empty()) runs.push_back(cur);
    cur = st.Current();
  };
  const float base = baseSize > 0 ? baseSize : 1;
  size_t i = 0;
  while (i < text.size()) {
    const char ch = text[i];
    if (ch == '\n') {
      flush();
      TextRun br = st.Current();
      br.lineBreak = true;
      runs.push_back(br);
      ++i;
      continue;
    }
    if (rich && ch == '<') {
      const size_t close = text.find('>', i + 1);
      if (close != std::string::npos) {
        const std::string_view tag(text.data() + i + 1, close - i - 1);
        bool known = true;
        std::string_view name = tag, value;
        if (const size_t eq = tag.find('='); eq != std::string_view::npos) {
          name = tag.substr(0, eq);
          value = Trim(tag.substr(eq + 1));
        }
        // flush has already restarted cur with the old style, hence the second Current() after the
        // change.
        auto setStyle = [&](auto&& change) {
          flush();
          change();
          cur = st.Current();
        };
        if (name == "color" && !value.empty()) {
          if (auto c = ParseHtmlColor(value))
            setStyle([&] { st.colors.push_back(*c); });
          else
            known = false;
        } else if (name == "/color") {
          setStyle([&] {
            if (st.colors.size() > 1) st.colors.pop_back();
          });
        } else if (name == "size" && !value.empty()) {
          float v = 0;
          float scale = 0;
          if (value.back() == '%') {
            if (ParseFloat(value.substr(0, value.size() - 1), v)) scale = v / 100.0f;
          } else if (value.front() == '+' || value.front() == '-') {
            // A relative size is added to the base: with base 20, "+5" gives 25 / 20 = 1.25 and
            // "-5" gives 0.75.
            if (ParseFloat(value, v)) scale = (base + v) / base;
          } else if (ParseFloat(value, v)) {
            scale = v / base;
          }
          // A number that did not parse leaves scale at 0, so it ends up as plain text together
          // with zero and negative sizes.
          if (scale > 0)
            setStyle([&] { st.sizes.push_back(scale); });
          else
            known = false;
        } else if (name == "/size") {
          setStyle([&] {
            if (st.sizes.size() > 1) st.sizes.pop_back();
          });
        } else if (name == "b") {
          setStyle([&] { ++st.bold; });
        } else if (name == "/b") {
          setStyle([&] {
            if (st.bold > 0) --st.bold;
          });
        } else if (name == "i") {
          setStyle([&] { ++st.italic; });
        } else if (name == "/i") {
          setStyle([&] {
            if (st.italic > 0) --st.italic;
          });
        } else if (name == "u") {
          setStyle([&] { ++st.underline; });
        } else if (name == "/u") {
          setStyle([&] {
            if (st.underline > 0) --st.underline;
          });
        } else if (name == "br" || name == "br/") {
          flush();
          TextRun br = st.Current();
          br.lineBreak = true;
          runs.push_back(br);
        } else if (name == "sprite") {
          float v = 0;
          if (value.empty() || !ParseFloat(value, v)) v = 0;
          flush();
          TextRun icon = st.Current();
          icon.sprite = static_cast<int>(v);
          runs.push_back(icon);
        } else {
          known = false;
        }
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    // A rejected tag adds just its '<' here and the scan goes on right behind it, so in "<x<b>"
    // the <b> still counts.
    cur.text.push_back(ch);
    ++i;
  }
  flush();
  return runs;
}

std::string RichText::StripTags(const std::string& text) {
  std::string out;
  // Icon runs have no text and so leave nothing in the result.
  for (const auto& r : Parse(text, {}, 1, false)) {
    if (r.lineBreak)
      out.push_back('\n');
    else
      out += r.text;
  }
  return out;
}

}  // namespace Platform
