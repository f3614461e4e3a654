// The offscreen renderer: a small scene drawn into memory and written as a PNG, checked at a few
// pixels; missing pictures and fonts draw placeholders and are reported once.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

// Fully opaque colours, chosen so that a wrong layer shows up as a difference of 1 in at least one
// channel.
constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kWhite{1, 1, 1, 1};

// Compares red, green and blue but not alpha. The tolerance of 0.02 is about five steps of a 0 to
// 255 channel, so a half stored as 127 (0.498) still counts as 0.5. `where` names the point in the
// failure message, since one test checks many pixels.
void ExpectColor(Color got, Color want, const char* where) {
  EXPECT_NEAR(got.r, want.r, 0.02f) << where;
  EXPECT_NEAR(got.g, want.g, 0.02f) << where;
  EXPECT_NEAR(got.b, want.b, 0.02f) << where;
}

// 100 x 160 pixels, 10 pixels per world unit, world origin at pixel (50, 80).
struct SmallScene {
  // Declared before the objects, so it is constructed before them and destroyed after them.
  Engine engine;
  std::shared_ptr<SceneObject> camera = SceneObject::Create("camera");
  std::shared_ptr<SceneObject> red = SceneObject::Create("red");
  std::shared_ptr<SceneObject> blue = SceneObject::Create("blue");
  std::shared_ptr<SceneObject> canvas = SceneObject::Create("canvas");
  SmallScene() {
    engine.SetScreenSize(100, 160);
    auto* cam = camera->AddComponent<Camera>();
    // The size is half the height of the view: 16 world units over 160 pixels give the 10 pixels a
    // unit, and 100 pixels of width show 10 units.
    cam->SetOrthographicSize(8);
    cam->SetBackgroundColor(kGreen);
    camera->transform().SetLocalPosition({0, 0, -10});
    auto* r = red->AddComponent<SpriteRenderer>();
    r->SetColor(kRed);
    // Two units are 20 pixels, so red covers x 40 to 60 and y 70 to 90 around the origin.
    r->SetSize({2, 2});
    r->SetSortingOrder(1);
    auto* b = blue->AddComponent<SpriteRenderer>();
    b->SetColor(kBlue);
    b->SetSize({2, 2});
    b->SetSortingOrder(2);
    // World y points up while pixel y points down, so one unit right and up moves the centre to
    // pixel (60, 70). Blue covers x 50 to 70 and y 60 to 80 and overlaps red in x 50 to 60, y 70
    // to 80.
    blue->transform().SetLocalPosition({1, 1, 0});
    // A white 20 x 20 image in the lower-right corner of the screen.
    canvas->AddComponent<Canvas>()->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    // This local pointer ends with the constructor; from then on the parent canvas keeps the image
    // alive.
    auto corner = SceneObject::Create("corner", canvas.get());
    auto* rt = corner->AddComponent<RectTransform>();
    // Anchors and pivot both at (1, 0) pin the image's own lower-right corner to the screen's, so
    // its 20 x 20 pixels cover x 80 to 100 and y 140 to 160.
    rt->SetAnchors({1, 0}, {1, 0});
    rt->SetPivot({1, 0});
    rt->SetSizeDelta({20, 20});
    corner->AddComponent<Image>()->SetColor(kWhite);
  }
};

TEST(Offscreen, SmallSceneHasTheExpectedColoursAtPoints) {
  SmallScene s;
  auto r = OffscreenRenderer::Create(100, 160);
  ASSERT_TRUE(r);
  r->RenderFrame(s.engine);
  ExpectColor(r->PixelAt(5, 5), kGreen, "background");
  ExpectColor(r->PixelAt(45, 85), kRed, "red alone, lower left of the origin");
  ExpectColor(r->PixelAt(55, 75), kBlue, "the overlap: blue has the higher order");
  ExpectColor(r->PixelAt(65, 65), kBlue, "blue alone");
  ExpectColor(r->PixelAt(90, 150), kWhite, "the overlay image");
  ExpectColor(r->PixelAt(70, 150), kGreen, "left of the image");

  // Blue has order 2, so 3 lifts red above it. The same renderer draws again, which shows that
  // sorting is worked out anew for the second frame.
  s.red->GetComponent<SpriteRenderer>()->SetSortingOrder(3);
  r->RenderFrame(s.engine);
  ExpectColor(r->PixelAt(55, 75), kRed, "order changed: red on top");
}

TEST(Offscreen, RotatedRoundedShapesWithOutlinesFillWhereExpected) {
  Engine engine;
  engine.SetScreenSize(200, 200);
  auto cam = SceneObject::Create("camera");
  auto* c = cam->AddComponent<Camera>();
  c->SetOrthographicSize(10);  // 10 pixels per unit, origin at (100, 100)
  c->SetBackgroundColor(kGreen);
  cam->transform().SetLocalPosition({0, 0, -10});
  auto card = SceneObject::Create("card");
  // The turn by 45 degrees makes the square a diamond on screen, so the checks along the axes meet
  // its corners and the checks along the diagonals meet its faces.
  card->transform().SetLocalEulerAngles({0, 0, 45});
  auto* s = card->AddComponent<SpriteRenderer>();
  s->SetShape(SpriteShape::RoundedRectangle);
  s->SetSize({10, 10});
  s->SetCornerRadius(3);
  s->SetColor(kWhite);
  // The outline runs inward from the edge: the card keeps its half size of 5 units and the blue
  // band takes the outer unit of it.
  s->SetOutline(1, kBlue);
  auto disc = SceneObject::Create("disc");
  disc->transform().SetLocalPosition({0, 0, 0});
  auto* d = disc->AddComponent<SpriteRenderer>();
  d->SetShape(SpriteShape::Ellipse);
  d->SetSize({4, 4});
  // Half alpha over white gives 0.5 * (1, 0, 0) + 0.5 * (1, 1, 1) = (1, 0.5, 0.5), the colour
  // expected at the centre.
  d->SetColor({1, 0, 0, 0.5f});
  d->SetSortingOrder(1);
  auto r = OffscreenRenderer::Create(200, 200);
  r->RenderFrame(engine);
  ExpectColor(r->PixelAt(100, 100), {1, 0.5f, 0.5f, 1}, "half-red disc over white");
  // 25 pixels up is 2.5 units, past the disc's radius of 2 but well within the card.
  ExpectColor(r->PixelAt(100, 75), kWhite, "inside the card, off the disc");
  // Turned 45 degrees, the corners point up and sideways; rounded by 3, a corner reaches
  // (5 - 3) * sqrt(2) + 3 = 5.83 units out, its outline from 4.83.
  ExpectColor(r->PixelAt(100, 100 - 70), kGreen, "beyond the rounded top corner");
  ExpectColor(r->PixelAt(100 + 53, 100), kBlue, "on the outline of the right corner");
  ExpectColor(r->PixelAt(100 + 40, 100), kWhite, "inside the outline");
  // 6.3 units out is past the rounded corner yet within the 5 * sqrt(2) = 7.07 a sharp corner
  // would reach, so green here proves the rounding.
  ExpectColor(r->PixelAt(100 + 63, 100), kGreen, "outside the card");
  // A face lies 5 units out along the diagonal; its outline from 4 to 5.
  ExpectColor(r->PixelAt(100 + 32, 100 - 32), kBlue, "on the outline of a face");
  // 39 pixels each way are 3.9 * sqrt(2) = 5.5 units along the diagonal, half a unit past the
  // face.
  ExpectColor(r->PixelAt(100 + 39, 100 - 39), kGreen, "beyond a face");
}

TEST(Offscreen, ScreenshotWritesAPngWithThePixels) {
  SmallScene s;
  const std::string path = (std::filesystem::temp_directory_path() / "tb_present_shot.png").string();
  std::string error;
  // The call takes no image size; the 100 x 160 checked below is the screen size set on the
  // engine.
  ASSERT_TRUE(WriteScreenshot(s.engine, path, &error)) << error;
  SDL_Surface* img = IMG_Load(path.c_str());
  ASSERT_NE(img, nullptr) << IMG_GetError();
  // A loaded PNG may have another pixel layout, so it is converted to 32 bits a pixel before the
  // lambda below reads it as an array of Uint32.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_NE(argb, nullptr);
  EXPECT_EQ(argb->w, 100);
  EXPECT_EQ(argb->h, 160);
  auto at = [&](int x, int y) {
    Uint8 cr, cg, cb, ca;
    // The pitch is the length of a row in bytes and may include padding, so a row is stepped by
    // pitch / 4 pixels and not by the width.
    SDL_GetRGBA(static_cast<Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x], argb->format, &cr, &cg, &cb, &ca);
    return Color{cr / 255.0f, cg / 255.0f, cb / 255.0f, ca / 255.0f};
  };
  ExpectColor(at(45, 85), kRed, "png red");
  ExpectColor(at(65, 65), kBlue, "png blue");
  SDL_FreeSurface(argb);
  SDL_FreeSurface(img);
  std::filesystem::remove(path);
  // The folder does not exist, so the file cannot be created; the call must return false and give
  // a reason.
  EXPECT_FALSE(WriteScreenshot(s.engine, "/nonexistent-dir/x.png", &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

TEST(Offscreen, TextDrawsInItsColour) {
  Engine engine;
  engine.SetScreenSize(200, 100);
  auto cam = SceneObject::Create("camera");
  cam->AddComponent<Camera>()->SetBackgroundColor(kWhite);
  cam->transform().SetLocalPosition({0, 0, -10});
  auto o = SceneObject::Create("label");
  auto* l = o->AddComponent<TextLabel>();
  // The label's own colour is not set here, so red letters can come only from the tag.
  l->SetText("<color=#ff0000>HHHH</color>");
  l->SetFontSize(3);
  l->SetSize({18, 8});
  auto r = OffscreenRenderer::Create(200, 100);
  r->RenderFrame(engine);
  // Counts pixels instead of checking points, because where the strokes fall depends on the font.
  // The white background fails the green and blue limits, and so do pale pixels at the edges of
  // the letters.
  int reddish = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      const Color c = r->PixelAt(x, y);
      if (c.r > 0.8f && c.g < 0.3f && c.b < 0.3f) ++reddish;
    }
  EXPECT_GT(reddish, 100) << "the letters are drawn in the tag's colour";
}

TEST(Offscreen, MissingPictureIsReportedOnceAndDrawnAsItsTint) {
  SmallScene s;
  s.blue->GetComponent<SpriteRenderer>()->SetTexture("no/such/picture.png");
  // Capturing starts after the texture name is set and before the first frame, so the report
  // counted below comes from drawing and not from SetTexture.
  LogCapture log;
  auto r = OffscreenRenderer::Create(100, 160);
  r->RenderFrame(s.engine);
  // The second frame meets the same missing picture again and must add no second report.
  r->RenderFrame(s.engine);
  ExpectColor(r->PixelAt(65, 65), kBlue, "placeholder in the tint");
  size_t reports = 0;
  for (const auto& line : log.Lines())
    if (line.message.find("no/such/picture.png") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1u);
}

TEST(Offscreen, TexturesAreDrawnFromFiles) {
  SmallScene s;
  const auto dir = std::filesystem::temp_directory_path();
  const std::string file = (dir / "tb_present_tex.png").string();
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(surf, nullptr, SDL_MapRGBA(surf->format, 255, 255, 0, 255));
  ASSERT_EQ(IMG_SavePNG(surf, file.c_str()), 0);
  SDL_FreeSurface(surf);
  // The texture name below is relative, so the asset root has to point at the folder of the file
  // just written.
  RenderAssets::SetRoot(dir.string());
  s.blue->GetComponent<SpriteRenderer>()->SetTexture("tb_present_tex.png");
  // The scene made this sprite blue; a white tint lets the picture's own yellow through.
  s.blue->GetComponent<SpriteRenderer>()->SetColor(kWhite);
  auto r = OffscreenRenderer::Create(100, 160);
  r->RenderFrame(s.engine);
  ExpectColor(r->PixelAt(65, 65), {1, 1, 0, 1}, "the yellow picture");
  // The root is set through a static call and outlasts this test, so it is put back for the tests
  // that run after it.
  RenderAssets::SetRoot(".");
  std::filesystem::remove(file);
}

TEST(Offscreen, MissingFontDrawsPlaceholdersWithoutFailing) {
  Engine engine;
  engine.SetScreenSize(100, 100);
  auto cam = SceneObject::Create("camera");
  cam->AddComponent<Camera>()->SetBackgroundColor(kWhite);
  cam->transform().SetLocalPosition({0, 0, -10});
  auto o = SceneObject::Create("label");
  auto* l = o->AddComponent<TextLabel>();
  l->SetText("Missing font");
  l->SetFontSize(1.5f);
  l->SetSize({9, 3});
  // The font files are set for the whole process, so the current regular one is remembered before
  // it is replaced.
  const std::string regular = RegularFontFile();
  SetFontFiles("/nonexistent/font.ttf", "");
  LogCapture log;
  auto r = OffscreenRenderer::Create(100, 100);
  r->RenderFrame(engine);
  r->RenderFrame(engine);
  size_t reports = 0;
  for (const auto& line : log.Lines())
    if (line.message.find("/nonexistent/font.ttf") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1u);
  // The background is white, so a pixel with red below 0.9 must have been drawn by the label.
  int marked = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (r->PixelAt(x, y).r < 0.9f) ++marked;
  EXPECT_GT(marked, 0) << "placeholder bars stand in for the text";
  SetFontFiles(regular, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  // Shows that the failed load is not remembered once the files are set again.
  EXPECT_TRUE(FontAvailable());
}

TEST(Offscreen, RefusesABadSize) {
  std::string error;
  // A width of zero gives a null renderer and fills in the error text. The error pointer may be
  // left out, as the other tests do.
  EXPECT_EQ(OffscreenRenderer::Create(0, 10, &error), nullptr);
  EXPECT_NE(error.find("bad image size"), std::string::npos);
}

}  // namespace
}  // namespace Platform
