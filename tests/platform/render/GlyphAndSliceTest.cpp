// Characters one by one (their layout, and a label drawn by moved characters) and nine-slice
// textures, drawn offscreen and checked at a few pixels.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TextLayout.h"

namespace Platform {
namespace {

constexpr Color kGlyphAndSliceRed{1, 0, 0, 1}, kGlyphAndSliceBlue{0, 0, 1, 1}, kGlyphAndSliceGreen{0, 1, 0, 1},
    kGlyphAndSliceWhite{1, 1, 1, 1};

// Alpha is not compared. A tolerance of 0.03 is about 7 steps of 255: room for rounding, but the
// test colours differ by a whole 1 in some channel and cannot pass for one another.
bool Near(Color a, Color b) { return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f; }

// 200 x 200 pixels, 10 pixels per world unit, world origin at the centre.
struct GlyphAndSliceScene {
  // Declared before the camera, so the engine exists when the camera object is made and is
  // destroyed after it.
  Engine engine;
  std::shared_ptr<SceneObject> camera = SceneObject::Create("camera");
  GlyphAndSliceScene() {
    engine.SetScreenSize(200, 200);
    auto* cam = camera->AddComponent<Camera>();
    // The size is half the view's height: 20 units over 200 pixels give the 10 pixels a unit that
    // Drawn relies on.
    cam->SetOrthographicSize(10);
    cam->SetBackgroundColor(kGlyphAndSliceGreen);
    camera->transform().SetLocalPosition({0, 0, -10});
  }
  // Pixels of a world-space rectangle (x0..x1, y0..y1) that show something other than the background.
  static int Drawn(const OffscreenRenderer& r, float x0, float y0, float x1, float y1) {
    int n = 0;
    // World y grows upward and pixel rows downward, so the upper edge y1 gives the first row. For
    // y 4..6 the rows are 40 to 59, and x -8 is column 20; the far ends are left out.
    for (int py = static_cast<int>(100 - 10 * y1); py < static_cast<int>(100 - 10 * y0); ++py)
      for (int px = static_cast<int>(100 + 10 * x0); px < static_cast<int>(100 + 10 * x1); ++px)
        if (!Near(r.PixelAt(px, py), kGlyphAndSliceGreen)) ++n;
    return n;
  }
};

TEST(Glyphs, ATextSplitsIntoItsCharactersInReadingOrderEachWhereItsPieceDrawsIt) {
  TextStyle style;
  style.align = TextAlign::UpperLeft;
  // The tags must not become characters: A, b, a space, c and é remain. The é takes two bytes in
  // UTF-8 and still has to be one glyph.
  const TextBlock block = LayoutText("Ab <b>c</b>é", style, 32, 0, 0);
  const std::vector<TextGlyph> glyphs = SplitIntoGlyphs(block);
  ASSERT_EQ(glyphs.size(), 5u);
  std::string joined;
  for (const auto& g : glyphs) joined += g.text;
  EXPECT_EQ(joined, "Ab cé");
  EXPECT_FALSE(glyphs[2].visible()) << "a space";
  EXPECT_TRUE(glyphs[3].style & TextPiece::kBold);
  // Starts at 1 because each glyph is held against the one before it. The invisible space takes
  // part too: it must have a width, or the c would not follow it.
  for (size_t i = 1; i < glyphs.size(); ++i) {
    EXPECT_GT(glyphs[i].width, 0) << i;
    EXPECT_NEAR(glyphs[i].x, glyphs[i - 1].x + glyphs[i - 1].width, 1.5f) << "characters follow each other: " << i;
  }
  EXPECT_NEAR(glyphs.back().x + glyphs.back().width, block.maxX, 1.5f) << "the last ends where the text ends";
}

TEST(Glyphs, ALabelsCharactersLieInItsBoxAlignedAsItsText) {
  Engine engine;
  auto o = SceneObject::Create("title");
  auto* label = o->AddComponent<TextLabel>();
  label->SetSize({16, 4});
  label->SetFontSize(2);
  label->SetAlignment(TextAlign::MiddleCenter);
  label->SetText("HHHH");
  const auto& glyphs = label->Glyphs();
  ASSERT_EQ(glyphs.size(), 4u);
  // The box is centred on the object's origin, so a centred text has edges that cancel out: a left
  // of -3 and a right of 3 would sum to 0.
  const float left = glyphs.front().box.xMin(), right = glyphs.back().box.xMax();
  EXPECT_NEAR(left + right, 0, 0.1f) << "centred";
  for (const auto& g : glyphs) {
    // The label is 4 high, so its box reaches from -2 to 2.
    EXPECT_GT(g.box.yMin(), -2);
    EXPECT_LT(g.box.yMax(), 2);
    EXPECT_GT(g.baseline, g.box.yMin());
    EXPECT_LT(g.baseline, g.box.yMax());
    EXPECT_NEAR(g.fontSize, 2, 0.05f);
  }
  // The glyphs have been asked for once already, so this fails if the four of the old text are
  // still handed out.
  label->SetText("HH");
  EXPECT_EQ(label->Glyphs().size(), 2u) << "a new text is laid out again";
}

TEST(Glyphs, ALabelDrawnByMovedCharactersShowsThemWhereTheyWereMoved) {
  GlyphAndSliceScene s;
  auto o = SceneObject::Create("title");
  auto* label = o->AddComponent<TextLabel>();
  label->SetSize({16, 2});
  label->SetFontSize(1.6f);
  label->SetText("HHHH");
  auto r = OffscreenRenderer::Create(200, 200);
  ASSERT_TRUE(r);
  r->RenderFrame(s.engine);
  // The rectangle is the label's own box, 160 by 20 pixels. Requiring more than 20 pixels asks for
  // real letters, not a stray edge.
  EXPECT_GT(GlyphAndSliceScene::Drawn(*r, -8, -1, 8, 1), 20) << "the whole text on its line";

  std::vector<GlyphPlacement> up;
  for (const auto& g : label->Glyphs()) {
    // Of starts from the place the layout gave the glyph, so only the difference is written: each
    // corner goes up 5 units, which is 50 pixels and well clear of the old line.
    GlyphPlacement p = GlyphPlacement::Of(g);
    for (auto& c : p.corners) c.y += 5;
    up.push_back(p);
  }
  up[3].alpha = 0;  // the last one faded out
  // One placement for each glyph, in the order of Glyphs(): index 3 above is the fourth H.
  label->SetGlyphPlacements(up);
  r->RenderFrame(s.engine);
  EXPECT_EQ(GlyphAndSliceScene::Drawn(*r, -8, -1, 8, 1), 0) << "nothing left on the line";
  // Glyphs() still tells the laid-out places, not the moved ones. Only y was shifted, so the
  // fourth character's left edge also divides the raised line into three drawn letters and an
  // empty rest.
  const float lastLeft = label->Glyphs()[3].box.xMin();
  EXPECT_GT(GlyphAndSliceScene::Drawn(*r, -8, 4, lastLeft, 6), 20) << "three characters raised";
  // The 0.2 units skip two pixels, where the soft edge of the third letter may reach.
  EXPECT_EQ(GlyphAndSliceScene::Drawn(*r, lastLeft + 0.2f, 4, 8, 6), 0) << "the faded one is not drawn";

  label->ClearGlyphPlacements();
  r->RenderFrame(s.engine);
  EXPECT_GT(GlyphAndSliceScene::Drawn(*r, -8, -1, 8, 1), 20) << "drawn whole again";
}

TEST(NineSlice, BordersKeepTheirDrawnSizeWhereAStretchedTextureWidensThem) {
  GlyphAndSliceScene s;
  const auto dir = std::filesystem::temp_directory_path();
  const std::string file = (dir / "tb_nine_slice.png").string();
  // 30 x 30: a red frame 10 pixels wide round a blue middle.
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(surf, nullptr, SDL_MapRGBA(surf->format, 255, 0, 0, 255));
  // Pixels 10 to 19 both ways, which leaves 10 on each side for the frame.
  SDL_Rect middle{10, 10, 10, 10};
  SDL_FillRect(surf, &middle, SDL_MapRGBA(surf->format, 0, 0, 255, 255));
  ASSERT_EQ(IMG_SavePNG(surf, file.c_str()), 0);
  SDL_FreeSurface(surf);
  // The sprites name their texture relative to this root. The end of the test sets the root to the
  // working directory, so later tests do not look in the temporary one.
  RenderAssets::SetRoot(dir.string());

  auto make = [&](float y, bool sliced) {
    auto o = SceneObject::Create(sliced ? "sliced" : "stretched");
    o->transform().SetPosition({0, y, 0});
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->SetColor(kGlyphAndSliceWhite);
    sprite->SetSize({10, 4});  // 100 x 40 pixels
    sprite->SetTexture("tb_nine_slice.png");
    const float third = 1.0f / 3;
    // Each border is a third of the texture, 10 of its 30 pixels, and is drawn 1 world unit wide,
    // again 10 pixels. Without slicing the whole texture is stretched, and the side borders grow
    // to 100 / 3, about 33 pixels.
    if (sliced) sprite->SetSliced({third, third, third, third}, {1, 1, 1, 1});
    return o;
  };
  auto sliced = make(4, true);       // pixels x 50..150, y 40..80 from the top
  auto stretched = make(-4, false);  // pixels x 50..150, y 120..160
  auto r = OffscreenRenderer::Create(200, 200);
  ASSERT_TRUE(r);
  r->RenderFrame(s.engine);
  // Row 60 is the middle of the sliced sprite, so only the side borders matter: the left one
  // covers x 50..60, which puts 55 inside it and 65 past it.
  EXPECT_TRUE(Near(r->PixelAt(55, 60), kGlyphAndSliceRed)) << "inside the sliced left border";
  EXPECT_TRUE(Near(r->PixelAt(65, 60), kGlyphAndSliceBlue)) << "past the 10-pixel border";
  EXPECT_TRUE(Near(r->PixelAt(100, 45), kGlyphAndSliceRed)) << "inside the sliced top border";
  EXPECT_TRUE(Near(r->PixelAt(100, 55), kGlyphAndSliceBlue));
  // The corner covers x 140..150 and y 70..80.
  EXPECT_TRUE(Near(r->PixelAt(145, 75), kGlyphAndSliceRed)) << "the lower-right corner";
  // The same x of 65 that is blue in the sliced sprite is red here, as the stretched border runs
  // on to about 83; 90 is past it.
  EXPECT_TRUE(Near(r->PixelAt(65, 140), kGlyphAndSliceRed)) << "the stretched border is a third of the width";
  EXPECT_TRUE(Near(r->PixelAt(90, 140), kGlyphAndSliceBlue));
  RenderAssets::SetRoot(".");
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace Platform
