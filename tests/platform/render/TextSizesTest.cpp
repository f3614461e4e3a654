// A text keeps every stroke at whatever size it is shown: the painter samples the nearest texel of
// the text's picture, so a picture drawn larger than the text is shown would lose whole columns,
// and with them the one-pixel stems of thin letters.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/SoftwarePainter.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TextLayout.h"

namespace Platform {
namespace {

constexpr int kTextSizesW = 200, kTextSizesH = 240;

// Columns of the surface with a dark pixel in them, counted as runs: one run a stem.
int DarkColumnRuns(const SDL_Surface* s) {
  int runs = 0;
  bool inRun = false;
  for (int x = 0; x < kTextSizesW; ++x) {
    bool dark = false;
    for (int y = 0; y < kTextSizesH && !dark; ++y) {
      const uint32_t p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
      dark = ((p >> 8) & 255) < 160;
    }
    if (dark && !inRun) ++runs;
    inRun = dark;
  }
  return runs;
}

TEST(TextSizes, EveryStemOfAThinLetterIsDrawnAtEverySizeBetweenTheSizeSteps) {
  if (!FontAvailable()) GTEST_SKIP() << "no font on this machine";
  Engine engine;
  engine.SetScreenSize(kTextSizesW, kTextSizesH);
  auto camera = SceneObject::Create("camera");
  auto* cam = camera->AddComponent<Camera>();
  cam->SetOrthographicSize(12);  // 10 pixels a unit
  cam->SetBackgroundColor({1, 1, 1, 1});
  camera->transform().SetLocalPosition({0, 0, -10});
  auto text = SceneObject::Create("text");
  auto* label = text->AddComponent<TextLabel>();
  label->SetText("l l l l l l");
  label->SetWrap(false);
  label->SetColor({0, 0, 0, 1});
  label->SetSize({19, 8});
  SDL_Surface* shown = SDL_CreateRGBSurfaceWithFormat(0, kTextSizesW, kTextSizesH, 32, SDL_PIXELFORMAT_ARGB8888);
  DrawList list;
  // From 10 to 36 pixels by tenths: sizes on, between and just off the steps texts are made at.
  for (int tenths = 100; tenths <= 360; ++tenths) {
    label->SetFontSize(static_cast<float>(tenths) / 100.0f);
    engine.Step(1.0f / 60);
    SceneCollector::Collect(engine, kTextSizesW, kTextSizesH, list);
    SoftwarePainter painter(shown);
    painter.Paint(list);
    ASSERT_EQ(DarkColumnRuns(shown), 6) << "at " << static_cast<float>(tenths) / 10.0f << " px";
  }
  SDL_FreeSurface(shown);
}

}  // namespace
}  // namespace Platform
