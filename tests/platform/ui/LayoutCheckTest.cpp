/*
 * Builds small screens of labels, pictures and buttons, runs a frame and checks which layout
 * problems CheckLayout reports for them. The helpers place elements and return the component a
 * test goes on to adjust; Check then steps the fixture and hands back the findings, which Has
 * searches by kind and by the end of an element's path. Most of the tests pair a fault that must
 * be reported with a near miss that must not, so a checker that is too eager fails as surely as a
 * blind one. Tests that measure text are skipped where no font is available.
 */
#include "platform/ui/LayoutCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TextLayout.h"

namespace Platform {
namespace {

struct LayoutCheckTest : ::testing::Test, TestUi::UiFixture {
  // x and y give the centre of the rectangle: from the window's lower-left corner without a
  // parent, from the parent's centre with one. The tests work in a window of 400 x 800.
  TextLabel* Label(const std::string& name, const std::string& text, float x, float y, float w, float h,
                   SceneObject* parent = nullptr, float fontSize = 24) {
    SceneObject* o = Rect(name, x, y, w, h, parent);
    auto* label = o->AddComponent<TextLabel>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(kBlack);
    return label;
  }
  Image* Picture(const std::string& name, float x, float y, float w, float h, Color color, SceneObject* parent = nullptr) {
    auto* image = Rect(name, x, y, w, h, parent)->AddComponent<Image>();
    image->SetColor(color);
    return image;
  }
  // A root canvas of its own, drawn after the fixture's canvas by its order.
  SceneObject* CanvasOver(const std::string& name, int order) {
    auto o = SceneObject::Create(name);
    auto* c = o->AddComponent<Canvas>();
    c->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    c->SetSortingOrder(order);
    // The list shares ownership, which keeps the returned raw pointer valid until the test ends.
    extra.push_back(o);
    return o.get();
  }
  // The frame has to come first: it lays the elements out, and the check reads the places they
  // ended up in.
  std::vector<LayoutFinding> Check() {
    Frame();
    return CheckLayout(engine);
  }
  static std::vector<std::string> Lines(const std::vector<LayoutFinding>& findings) {
    std::vector<std::string> out;
    for (const auto& f : findings) out.push_back(f.ToString());
    return out;
  }
  std::vector<std::shared_ptr<SceneObject>> extra;
};

// Names are compared by their ending, since findings carry a path such as "hud/plus". "under"
// therefore does not match "underToo", but an element whose name merely ends in the same letters
// would match. An empty other accepts a finding against anything.
bool Has(const std::vector<LayoutFinding>& findings, LayoutFinding::Kind kind, const std::string& element,
         const std::string& other = {}) {
  return std::any_of(findings.begin(), findings.end(), [&](const LayoutFinding& f) {
    return f.kind == kind && f.element.ends_with(element) && (other.empty() || f.other.ends_with(other));
  });
}

TEST_F(LayoutCheckTest, TextsThatFitTheirBoxAndTheWindowAreNotFound) {
  if (!FontAvailable()) GTEST_SKIP() << "no font";
  Label("title", "Keep playing", 200, 700, 300, 60);
  Label("lines", "Two short lines that wrap inside their box", 200, 500, 220, 120);
  const auto findings = Check();
  EXPECT_TRUE(findings.empty()) << testing::PrintToString(Lines(findings));
}

TEST_F(LayoutCheckTest, EachWayATextRunsOutIsFoundWithItsRectangle) {
  if (!FontAvailable()) GTEST_SKIP() << "no font";
  struct Case {
    const char* name;
    const char* text;
    float x, y, w, h;
    bool wrap;
    LayoutFinding::Kind kind;
  } cases[] = {
      {"oneLineTooLong", "Keep playing", 200, 700, 80, 40, false, LayoutFinding::Kind::TextClipped},
      {"wordLongerThanTheBox", "Unbreakable", 200, 600, 60, 40, true, LayoutFinding::Kind::TextClipped},
      {"tooManyLines", "one two three four five six seven eight nine ten", 200, 450, 100, 40, true,
       LayoutFinding::Kind::TextClipped},
      {"pastTheRightEdge", "Tap the deck", 380, 300, 200, 40, false, LayoutFinding::Kind::TextOffWindow},
      {"pastTheTop", "Tap the deck", 200, 790, 200, 40, false, LayoutFinding::Kind::TextOffWindow},
  };
  // The labels keep the default font size of 24, for which the boxes above were chosen. Wrapping
  // decides how a text runs out: without it a line leaves at the side, with it a single long word
  // still cannot break and many words need more lines than 40 pixels hold.
  for (const auto& c : cases) Label(c.name, c.text, c.x, c.y, c.w, c.h)->SetWrap(c.wrap);
  const auto findings = Check();
  for (const auto& c : cases) EXPECT_TRUE(Has(findings, c.kind, c.name)) << c.name << testing::PrintToString(Lines(findings));
  // Exactly one finding per label: a clipped text must not be reported as off the window too, nor
  // the other way round.
  EXPECT_EQ(findings.size(), std::size(cases)) << testing::PrintToString(Lines(findings));
  // The rectangle is where the text draws, from the window's upper-left corner.
  const auto top =
      std::find_if(findings.begin(), findings.end(), [](const auto& f) { return f.element.ends_with("pastTheTop"); });
  ASSERT_NE(top, findings.end());
  // Finding rectangles count y downwards from the top, the opposite of the y given to Label, so a
  // text above the window has a negative y.
  EXPECT_LT(top->rect.y, 0);
  EXPECT_NE(top->ToString().find("\"Tap the deck\""), std::string::npos) << top->ToString();
}

TEST_F(LayoutCheckTest, ACaptionThatShrinksToFitIsDrawnInsideItsBox) {
  if (!FontAvailable()) GTEST_SKIP() << "no font";
  struct Case {
    const char* name;
    const char* text;
    float w, h;
    bool wrap;
  } cases[] = {
      {"oneLine", "Keep playing", 120, 40, false},
      {"wrapped", "Keep playing until the stars run out", 120, 40, true},
      {"fits", "Play", 300, 60, false},
      {"shortWrapping", "Keep playing", 120, 40, true},
  };
  float y = 700;
  std::vector<TextLabel*> labels;
  for (const auto& c : cases) {
    TextLabel* l = Label(c.name, c.text, 200, y, c.w, c.h, nullptr, 30);
    l->SetWrap(c.wrap);
    labels.push_back(l);
    // Steps of 150 with boxes at most 60 high keep the captions apart, so none is reported as
    // hidden by the next.
    y -= 150;
  }
  // Checked first at the full size of 30, to prove that the texts really overflow before shrinking
  // is switched on. Without this the empty result further down could come from boxes that were
  // large enough anyway.
  const auto unfitted = Check();
  EXPECT_TRUE(Has(unfitted, LayoutFinding::Kind::TextClipped, "oneLine")) << testing::PrintToString(Lines(unfitted));
  EXPECT_TRUE(Has(unfitted, LayoutFinding::Kind::TextClipped, "wrapped")) << testing::PrintToString(Lines(unfitted));
  for (TextLabel* l : labels) l->SetShrinkToFit(true);
  const auto fitted = Check();
  EXPECT_TRUE(fitted.empty()) << testing::PrintToString(Lines(fitted));
  EXPECT_LT(labels[0]->FittedFontSize(labels[0]->Box()), 30);
  EXPECT_EQ(labels[2]->FittedFontSize(labels[2]->Box()), 30) << "a text that fits keeps its size";
  // Both labels have the same text and the same 120 x 40 box and differ only in wrapping, so their
  // fitted sizes can be compared directly.
  EXPECT_EQ(labels[3]->FittedFontSize(labels[3]->Box()), labels[0]->FittedFontSize(labels[0]->Box()))
      << "a short text that may wrap is drawn as large as on one line, not shrunk to its wrapped lines' height";
}

TEST_F(LayoutCheckTest, ATappableElementCoveredByOneDrawnLaterIsFoundButNotByItsOwnParts) {
  Button* play = MakeButton("play", 200, 100, 160, 80);
  // Being children of the button, the caption and the icon are placed from its centre and are
  // drawn after it. They lie on top of it just as a foreign element would, and only the parentage
  // tells the two apart.
  Label("caption", "Play", 0, 0, 140, 60, &play->gameObject());  // its own label
  Picture("icon", 60, 0, 30, 30, kWhite, &play->gameObject());   // its own icon
  // The button spans 260 to 340 in height and the card 300 to 360, so 40 of its 80 pixels are
  // covered across its whole width.
  Button* harvest = MakeButton("harvest", 200, 300, 160, 80);
  Picture("card", 200, 330, 300, 60, kWhite);  // drawn later, over its upper half
  Button* left = MakeButton("left", 100, 500, 100, 60);
  MakeButton("right", 155, 500, 100, 60);  // 45 pixels over "left"
  MakeButton("near", 300, 500, 100, 60);   // beside "right", one pixel over
  (void)harvest;
  (void)left;
  const auto findings = Check();
  EXPECT_TRUE(Has(findings, LayoutFinding::Kind::Covered, "harvest", "card")) << testing::PrintToString(Lines(findings));
  EXPECT_TRUE(Has(findings, LayoutFinding::Kind::Covered, "left", "right")) << testing::PrintToString(Lines(findings));
  EXPECT_FALSE(Has(findings, LayoutFinding::Kind::Covered, "play")) << testing::PrintToString(Lines(findings));
  EXPECT_FALSE(Has(findings, LayoutFinding::Kind::Covered, "right", "near")) << testing::PrintToString(Lines(findings));
}

TEST_F(LayoutCheckTest, ATextCutInsideALettersBytesIsFound) {
  if (!FontAvailable()) GTEST_SKIP() << "no font";
  const std::string wood = "\xD0\x94\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB2\xD0\xBE";  // "Дерево"
  // Each of these letters takes two bytes in UTF-8. Two bytes make one whole letter, while the
  // single byte below is a lead byte without the one that must follow it.
  Label("whole", wood.substr(0, 2), 200, 600, 100, 60);
  Label("cut", wood.substr(0, 1), 200, 400, 100, 60);
  const auto findings = Check();
  EXPECT_TRUE(Has(findings, LayoutFinding::Kind::TextBroken, "cut")) << testing::PrintToString(Lines(findings));
  EXPECT_FALSE(Has(findings, LayoutFinding::Kind::TextBroken, "whole")) << testing::PrintToString(Lines(findings));
}

TEST_F(LayoutCheckTest, ATextHiddenByAnElementDrawnLaterIsFound) {
  if (!FontAvailable()) GTEST_SKIP() << "no font";
  // The text box spans 100 to 300 across and the badge 160 to 240, so the badge lies over its
  // middle and not just over empty margin.
  Label("stars", "Stars", 200, 600, 200, 50);
  Picture("badge", 200, 610, 80, 80, kWhite);
  // The second tip is only 10 pixels to the right and 5 higher, so the two texts run through each
  // other. The finding names the earlier one as hidden, because the later one is drawn over it.
  Label("tipA", "Tap a card", 200, 400, 300, 50);
  Label("tipB", "Tap a card", 210, 405, 300, 50);
  // The glow has the same rectangle as this label, so only its low alpha of 0.2 keeps the text
  // from counting as hidden.
  Label("free", "Alone", 200, 200, 200, 50);
  Picture("glow", 200, 200, 200, 50, Color{1, 1, 1, 0.2f});  // too faint to hide it
  const auto findings = Check();
  EXPECT_TRUE(Has(findings, LayoutFinding::Kind::TextHidden, "stars", "badge")) << testing::PrintToString(Lines(findings));
  EXPECT_TRUE(Has(findings, LayoutFinding::Kind::TextHidden, "tipA", "tipB")) << testing::PrintToString(Lines(findings));
  EXPECT_FALSE(Has(findings, LayoutFinding::Kind::TextHidden, "free")) << testing::PrintToString(Lines(findings));
}

TEST_F(LayoutCheckTest, ElementsOfOtherCanvasesOverAVeilAreFoundAndWhatItDimsIsLeftOut) {
  // Behind the veil: a covered button, which the veil's screen is not about.
  MakeButton("under", 100, 100, 100, 60);
  MakeButton("underToo", 150, 100, 100, 60);
  // Order 10 puts this canvas over the fixture's own one, which holds the two overlapping buttons.
  SceneObject* lesson = CanvasOver("lesson", 10);
  // Children of a canvas are placed from its centre.
  Picture("veil", 0, 0, 400, 800, Color{0, 0, 0, 0.6f}, lesson);
  Label("tip", "Tap the deck", 0, 0, 300, 60, lesson)->SetColor(kWhite);
  // Order 20 is above the veil's 10, so the button on this canvas stays bright while the screen
  // below is dimmed.
  SceneObject* hud = CanvasOver("hud", 20);
  Picture("plus", 100, 300, 60, 60, kWhite, hud);
  const auto findings = Check();
  EXPECT_TRUE(Has(findings, LayoutFinding::Kind::AboveVeil, "hud/plus", "lesson/veil"))
      << testing::PrintToString(Lines(findings));
  // The tip is drawn over the veil as well, but it belongs to the same canvas, which by default
  // counts as the veil's own.
  EXPECT_FALSE(Has(findings, LayoutFinding::Kind::AboveVeil, "tip")) << testing::PrintToString(Lines(findings));
  EXPECT_FALSE(Has(findings, LayoutFinding::Kind::Covered, "under")) << testing::PrintToString(Lines(findings));
  // Dark panels spread over the window are no veil.
  SceneObject* panels = CanvasOver("panels", 30);
  // At alpha 0.8 these panels are more opaque than the veil at 0.6, but each covers only a strip
  // along one edge. They also lie above the hud, at order 30, and the hud's button must still be
  // reported against the veil at order 10.
  Picture("top", 0, 380, 400, 40, Color{0.3f, 0.2f, 0.1f, 0.8f}, panels);
  Picture("bottom", 0, -380, 400, 40, Color{0.3f, 0.2f, 0.1f, 0.8f}, panels);
  Picture("side", -180, 0, 40, 800, Color{0.3f, 0.2f, 0.1f, 0.8f}, panels);
  EXPECT_TRUE(Has(Check(), LayoutFinding::Kind::AboveVeil, "hud/plus", "lesson/veil"));
  panels->SetActive(false);
  // Told what put the veil up (a tip of its own on that canvas), an element of the same canvas drawn
  // after the tip is found too.
  SceneObject* tipRoot = Rect("tipRoot", 0, 0, 400, 800, lesson);
  Picture("shade", 0, 0, 400, 800, Color{0, 0, 0, 0.6f}, tipRoot);
  Picture("harvest", -100, -300, 120, 60, kWhite, lesson);
  LayoutCheckOptions byTip;
  // The returned object is the one whose children belong to the veil. For "shade" that is tipRoot,
  // so "harvest", a child of the canvas added after tipRoot, counts as foreign although it shares
  // the canvas.
  byTip.veilOwner = [](const SceneObject& veil) { return veil.parent(); };
  // Stepped by hand, because Check would run the layout check with the default options.
  Frame();
  const auto ownTip = CheckLayout(engine, byTip);
  EXPECT_TRUE(Has(ownTip, LayoutFinding::Kind::AboveVeil, "lesson/harvest", "tipRoot/shade"))
      << testing::PrintToString(Lines(ownTip));
  EXPECT_FALSE(Has(Check(), LayoutFinding::Kind::AboveVeil, "lesson/harvest")) << "the canvas's own by default";
  // Without the veil the screen behind is checked again.
  lesson->SetActive(false);
  const auto bare = Check();
  // The buttons span 50 to 150 and 100 to 200, so half of the first is covered. The same overlap
  // went unreported while the veil was up.
  EXPECT_TRUE(Has(bare, LayoutFinding::Kind::Covered, "under", "underToo")) << testing::PrintToString(Lines(bare));
  EXPECT_FALSE(Has(bare, LayoutFinding::Kind::AboveVeil, "plus")) << testing::PrintToString(Lines(bare));
}

}  // namespace
}  // namespace Platform
