#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/render/RenderTypes.h"
#include "platform/render/RichText.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextRaster.h"

namespace Platform {
namespace {

TEST(RichText, TagsSplitRunsAndUnknownTagsStayText) {
  const Color base{0, 0, 0, 1};
  auto runs = RichText::Parse("a<color=#ff0000>b<size=200%>c</size></color><b>d</b><x>e<sprite=2>\nf", base, 10, false);
  ASSERT_EQ(runs.size(), 8u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(runs[2].text, "c");
  EXPECT_FLOAT_EQ(runs[2].sizeScale, 2);
  EXPECT_EQ(runs[3].text, "d");
  EXPECT_TRUE(runs[3].bold);
  EXPECT_EQ(runs[4].text, "<x>e");
  EXPECT_EQ(runs[5].sprite, 2);
  EXPECT_TRUE(runs[6].lineBreak);
  EXPECT_EQ(runs[7].text, "f");
  EXPECT_EQ(RichText::StripTags("<color=red>12</color> <size=5>coins</size>"), "12 coins");
}

TEST(RichText, ColoursAndSizes) {
  EXPECT_EQ(ParseHtmlColor("#00FF0080"), (Color{0, 1, 0, 128 / 255.0f}));
  EXPECT_EQ(ParseHtmlColor("#fff"), (Color{1, 1, 1, 1}));
  EXPECT_EQ(ParseHtmlColor("Red"), (Color{1, 0, 0, 1}));
  EXPECT_FALSE(ParseHtmlColor("#12345"));
  EXPECT_FALSE(ParseHtmlColor("#gg0000"));
  auto runs = RichText::Parse("<size=+5>a</size><size=20>b", {}, 10, false);
  EXPECT_FLOAT_EQ(runs[0].sizeScale, 1.5f);
  EXPECT_FLOAT_EQ(runs[1].sizeScale, 2.0f);
  // Unclosed and bad tags do not break the text.
  EXPECT_EQ(RichText::StripTags("<color=nope>x"), "<color=nope>x");
  EXPECT_EQ(RichText::StripTags("<size=abc>y</b>"), "<size=abc>y");
}

TEST(TextLayout, WrapsAtTheWidthAndAligns) {
  TextStyle st;
  st.align = TextAlign::UpperCenter;
  const TextBlock one = LayoutText("one two three four", st, 20, 0, 1000);
  const TextBlock wrapped = LayoutText("one two three four", st, 20, 80, 80);
  EXPECT_GT(wrapped.height, one.height * 1.5f);
  EXPECT_LE(wrapped.maxX - wrapped.minX, 80.5f + 20);  // a word may stick out, never a line of several
  // Centred in 1000 px.
  EXPECT_NEAR((one.minX + one.maxX) / 2, 500, 1);
}

// A wrapped line ends at its last word: the space before the word that went on keeps no width, so
// a centred line sits in the middle and a left-aligned one is no wider than its words.
TEST(TextLayout, AWrappedLineKeepsNoTrailingSpace) {
  TextStyle st;
  st.align = TextAlign::UpperCenter;
  const TextBlock alone = LayoutText("one two", st, 20, 0, 200);
  const TextBlock wrapped = LayoutText("one two three", st, 20, alone.maxX - alone.minX + 5, 200);
  ASSERT_GE(wrapped.pieces.size(), 2u);
  const TextPiece& first = wrapped.pieces.front();
  EXPECT_EQ(first.text, "one two");
  EXPECT_FLOAT_EQ(first.width, alone.maxX - alone.minX);
  EXPECT_NEAR(first.x + first.width / 2, 100, 0.5f) << "centred by its words";
}

// The text caches know a text by its key: one look (size, style, colour, box width) and one text
// give one key however many other looks were asked for in between; any difference gives another.
TEST(TextCacheKey, OneKeyPerLookAndTextWhateverWasAskedBetween) {
  std::vector<TextDraw> draws;
  for (int i = 0; i < 12; ++i) {
    TextDraw t;
    t.text = i == 11 ? "Sell" : "Buy";
    t.fontPx = 20;
    t.boxWidthPx = 100;
    if (i == 1) t.fontPx = 40;
    if (i == 2) t.boxWidthPx = 160;
    if (i == 3) t.style.align = TextAlign::UpperLeft;
    if (i == 4) t.style.bold = true;
    if (i == 5) t.style.wrap = false;
    if (i == 6) t.style.richText = false;
    if (i == 7) t.style.lineSpacing = 1.5f;
    if (i == 8) t.style.color = {0.5f, 0, 0, 1};
    if (i == 9) t.style.color = {0, 0, 0.25f, 1};
    if (i == 10) t.style.color = {-0.0f, 0, 0, 1};  // prints apart from 0
    draws.push_back(t);
  }
  std::vector<std::string> first;
  for (const TextDraw& t : draws) first.push_back(TextCacheKey(t));
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), draws.size());
  for (size_t round = 0; round < 3; ++round)
    for (size_t k = 0; k < draws.size(); ++k) {
      const size_t i = (k * 5 + round) % draws.size();  // every look again, in another order
      EXPECT_EQ(TextCacheKey(draws[i]), first[i]) << "look " << i;
    }
  EXPECT_EQ(first[0].substr(first[0].size() - 3), "Buy");
  EXPECT_EQ(first[0].substr(0, first[0].size() - 3), first[11].substr(0, first[11].size() - 4));
}

}  // namespace
}  // namespace Platform
