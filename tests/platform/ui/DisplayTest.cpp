// The display: a window through SDL's offscreen video driver (as tests run), its events reaching
// the game; headless when asked or when no window opens.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "UiFixture.h"
#include "platform/engine/Log.h"
#include "platform/ui/Display.h"

namespace Platform {
namespace {

using TestUi::UiFixture;

TEST(Display, HeadlessWhenAsked) {
  UiFixture f;
  DisplayOptions o;
  o.headless = true;
  auto d = Display::Open(f.engine, o);
  EXPECT_FALSE(d->windowed());
  EXPECT_TRUE(d->renderer().headless());
  f.Frame();
  // A headless renderer still counts the frame it is handed, so one step gives exactly 1.
  EXPECT_EQ(d->renderer().stats().frames, 1u);
}

TEST(Display, FallsBackToHeadlessWithAMessageWhenNoWindowOpens) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  // The value is copied because the pointer from getenv may no longer be good once setenv changes
  // the variable.
  const std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  {
    // The block ends the display, the log capture and the fixture before the driver variable is
    // put back.
    UiFixture f;
    // The capture starts before Open, since the message is logged while the display is being
    // opened.
    LogCapture log;
    auto d = Display::Open(f.engine);
    EXPECT_FALSE(d->windowed());
    EXPECT_FALSE(d->fallbackReason().empty());
    EXPECT_TRUE(log.Contains("running headless"));
    f.Frame();
  }
  // The old pointer serves here as a mere flag; the text comes from the copy. A variable that was
  // unset is removed again, not left as an empty string. The checks above are EXPECTs, which do
  // not return early, so a failed one still reaches this restore.
  if (old)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
}

TEST(Display, WindowEventsReachTheGame) {
  // The last argument, 0, keeps a driver that the environment already names. If that is another
  // one, the test is skipped.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL's offscreen video driver";
  UiFixture f;
  DisplayOptions o;
  o.window.width = 200;
  o.window.height = 400;
  auto d = Display::Open(f.engine, o);
  ASSERT_TRUE(d->windowed()) << d->fallbackReason();
  EXPECT_EQ(f.engine.screenWidth(), 200);
  EXPECT_EQ(f.engine.screenHeight(), 400);
  Button* b = f.MakeButton("Play", 100, 300, 80, 40);  // screen y 300 is window y 100
  int clicks = 0;
  auto sub = b->onClick.Subscribe([&] { ++clicks; });
  int backs = 0;
  auto back = f.input().backButton.Subscribe([&] { ++backs; });
  f.Frame();

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = 0;
  e.button.x = 100;
  e.button.y = 100;
  SDL_PushEvent(&e);
  // Press and release are read in separate frames, as with a real click.
  f.Frame();
  // SDL_PushEvent copies the event into its queue, so the same struct can be changed and pushed
  // again. The position stays at (100, 100), which makes the release land on the button too.
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  f.Frame();
  EXPECT_EQ(clicks, 1);

  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&k);
  f.Frame();
  EXPECT_EQ(backs, 1);

  std::vector<bool> focus;
  auto fs = f.engine.focusChanged.Subscribe([&](bool v) { focus.push_back(v); });
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.windowID = SDL_GetWindowID(SDL_GetWindowFromID(1)) ? 1 : 0;
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // The window's own id, whatever SDL numbered it.
  for (Uint32 id = 1; id < 16; ++id)
    if (SDL_GetWindowFromID(id)) w.window.windowID = id;
  SDL_PushEvent(&w);
  f.Frame();
  // The second frame shows that the loss of focus is reported once: a repeat would add another
  // false to the list.
  f.Frame();
  EXPECT_EQ(focus, (std::vector<bool>{false}));

  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  f.Frame();
  EXPECT_TRUE(f.engine.QuitRequested());
  EXPECT_GT(d->renderer().stats().graphics, 0u);
}

// A tool playing in the window (the player bot) queues its taps and the back key as the window's
// own events, and reads back what the window shows.
TEST(Display, QueuedTapsAndTheBackKeyReachTheGameAndTheWindowsPixelsAreReadBack) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL's offscreen video driver";
  UiFixture f;
  DisplayOptions o;
  o.window.width = 200;
  o.window.height = 400;
  auto d = Display::Open(f.engine, o);
  ASSERT_TRUE(d->windowed()) << d->fallbackReason();
  Button* b = f.MakeButton("Play", 50, 330, 60, 40);  // screen (20..80, 310..350): window rows 50..90
  b->gameObject().GetComponent<Image>()->SetColor({1, 0, 0, 1});
  int clicks = 0;
  auto sub = b->onClick.Subscribe([&] { ++clicks; });
  int backs = 0;
  auto back = f.input().backButton.Subscribe([&] { ++backs; });
  f.Frame();

  // Off the button: no click; on it: one, the window's coordinates turned back into the screen's.
  ASSERT_TRUE(d->QueuePointer(true, {150, 100}));
  f.Frame();
  ASSERT_TRUE(d->QueuePointer(false, {150, 100}));
  f.Frame();
  EXPECT_EQ(clicks, 0);
  // The point lies inside the button, x 20..80 and y 310..350. Queued as a window event it becomes
  // row 400 - 340 = 60, and must be turned back on reading: taken as screen y 60 it would miss the
  // button and the count would stay 0.
  ASSERT_TRUE(d->QueuePointer(true, {70, 340}));
  f.Frame();
  ASSERT_TRUE(d->QueuePointer(false, {70, 340}));
  f.Frame();
  EXPECT_EQ(clicks, 1);
  ASSERT_TRUE(d->QueueKeyDown(KeyCode::Escape));
  f.Frame();
  EXPECT_EQ(backs, 1);

  // The pixels are read through SdlRenderer. The cast gives null for a renderer of another type,
  // and the ASSERT then ends the test before the pointer is used.
  auto* window = dynamic_cast<SdlRenderer*>(&d->renderer());
  ASSERT_NE(window, nullptr);
  const Picture picture = window->ReadPixels();
  ASSERT_EQ(picture.width, 200);
  ASSERT_EQ(picture.height, 400);
  // Picture rows count down from the top, so row 70 is screen y 330, the button's middle. Row 330
  // further down is screen y 70, far below the button, and would be red if the picture were upside
  // down.
  const Color inside = picture.At(50, 70);
  EXPECT_GT(inside.r, 0.9f);
  EXPECT_LT(inside.g, 0.1f) << "the button's red, upper-left origin";
  EXPECT_LT(picture.At(50, 330).r, 0.5f) << "the same point from the bottom is not the button";
}

// The bot's pace: frames stepped faster than the interval are not drawn, their work done all the
// same; back in step, the next frame shows the scenes as they are then.
TEST(Display, APacedWindowDrawsOneFrameAnIntervalAndBackInStepDrawsTheSceneAsItIs) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL's offscreen video driver";
  UiFixture f;
  DisplayOptions o;
  o.window.width = 200;
  o.window.height = 400;
  auto d = Display::Open(f.engine, o);
  ASSERT_TRUE(d->windowed()) << d->fallbackReason();
  Button* b = f.MakeButton("Play", 50, 330, 60, 40);
  Image* image = b->gameObject().GetComponent<Image>();
  image->SetColor({1, 0, 0, 1});
  int clicks = 0;
  auto sub = b->onClick.Subscribe([&] { ++clicks; });
  f.Frame();
  auto* window = dynamic_cast<SdlRenderer*>(&d->renderer());
  ASSERT_NE(window, nullptr);
  // The count so far is the base for the checks below, so they do not depend on how many frames
  // the setup drew.
  const uint64_t drawn = window->stats().frames;

  d->SetDrawInterval(3600);
  // One frame is still drawn after the interval is set, which moves the count to drawn + 1; the
  // other steps fall inside the interval.
  f.Frame(10);
  EXPECT_EQ(window->stats().frames, drawn + 1) << "one frame in the interval";
  // The colour changes while frames go undrawn. Red in the window below therefore proves that
  // nothing was repainted, and blue after the interval is lifted proves that the change was not
  // lost with the skipped frames.
  image->SetColor({0, 0, 1, 1});
  ASSERT_TRUE(d->QueuePointer(true, {70, 340}));
  f.Frame();
  ASSERT_TRUE(d->QueuePointer(false, {70, 340}));
  f.Frame();
  EXPECT_EQ(clicks, 1) << "the undrawn frames read their input";
  EXPECT_EQ(window->stats().frames, drawn + 1);
  EXPECT_GT(window->ReadPixels().At(50, 70).r, 0.9f) << "the window still shows the frame drawn";

  // An interval of 0 ends the pacing, so the very next step draws.
  d->SetDrawInterval(0);
  f.Frame();
  EXPECT_EQ(window->stats().frames, drawn + 2);
  const Color now = window->ReadPixels().At(50, 70);
  EXPECT_GT(now.b, 0.9f);
  EXPECT_LT(now.r, 0.1f) << "back in step, the frame shows the button as it is now";
}

// With an overlay on (the developer panel's), the window's read-back picture is what it shows: the
// overlay over the scenes; with it off again, the scenes alone.
TEST(Display, TheWindowsPictureHoldsTheOverlayWhileOneIsOn) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL's offscreen video driver";
  UiFixture f;
  DisplayOptions o;
  o.window.width = 200;
  o.window.height = 400;
  auto d = Display::Open(f.engine, o);
  ASSERT_TRUE(d->windowed()) << d->fallbackReason();
  Button* b = f.MakeButton("Play", 50, 330, 60, 40);
  b->gameObject().GetComponent<Image>()->SetColor({1, 0, 0, 1});
  f.Frame();
  auto* window = dynamic_cast<SdlRenderer*>(&d->renderer());
  ASSERT_NE(window, nullptr);
  // Red is confirmed before the overlay goes on, so its absence later can be put down to the
  // overlay.
  ASSERT_GT(window->ReadPixels().At(50, 70).r, 0.9f);

  // The callback draws straight with SDL, whose y runs down from the top. Its 100 rows cover the
  // button's rows 50..90 and leave row 300 to the scenes.
  window->SetOverlay([](SDL_Renderer* renderer, bool) {
    SDL_SetRenderDrawColor(renderer, 0, 255, 0, 255);
    const SDL_Rect top{0, 0, 200, 100};
    SDL_RenderFillRect(renderer, &top);
  });
  f.Frame();
  const Color covered = window->ReadPixels().At(50, 70);
  EXPECT_GT(covered.g, 0.9f);
  EXPECT_LT(covered.r, 0.1f) << "the overlay over the button";
  EXPECT_LT(window->ReadPixels().At(50, 300).g, 0.5f) << "the scenes where the overlay draws nothing";

  window->SetOverlay({});
  // Nothing in the scenes has changed since the last frame, so taking the overlay off must by
  // itself cause a repaint. Otherwise the green would stay in the window.
  f.Frame();
  EXPECT_GT(window->ReadPixels().At(50, 70).r, 0.9f) << "the scenes alone again";
}

// A window frame where one small thing moved draws only around it, and shows it at its new place.
TEST(Display, AMovedButtonRepaintsOnlyAroundItselfInTheWindow) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL's offscreen video driver";
  UiFixture f;
  DisplayOptions o;
  o.window.width = 200;
  o.window.height = 400;
  auto d = Display::Open(f.engine, o);
  ASSERT_TRUE(d->windowed()) << d->fallbackReason();
  auto* window = dynamic_cast<SdlRenderer*>(&d->renderer());
  ASSERT_NE(window, nullptr);
  Button* b = f.MakeButton("Play", 50, 330, 20, 20);
  b->gameObject().GetComponent<Image>()->SetColor({1, 0, 0, 1});
  f.Frame();
  EXPECT_EQ(window->lastPaintedPixels(), 200 * 400) << "the first frame draws everything";
  // The running total is kept because a step that draws nothing must leave it as it was.
  const uint64_t painted = window->stats().painted;
  f.Frame();
  EXPECT_EQ(window->stats().painted, painted) << "nothing changed, nothing is drawn or presented";

  // The button moves from screen y 330 to 130, which is from row 70 to row 270.
  b->gameObject().transform().SetLocalPosition(b->gameObject().transform().localPosition() + Vector3{0, -200, 0});
  f.Frame();
  EXPECT_GT(window->lastPaintedPixels(), 0);
  // Both the old and the new place need painting. Two squares of 20 x 20 are 800 pixels, and even
  // one box around both is about 20 x 220 = 4400, well under the limit of 20000. A full repaint
  // would be 80000.
  EXPECT_LT(window->lastPaintedPixels(), 200 * 400 / 4);
  const Picture picture = window->ReadPixels();
  ASSERT_EQ(picture.width, 200);
  EXPECT_LT(picture.At(50, 70).r, 0.5f) << "the old place is drawn again without the button";
  EXPECT_GT(picture.At(50, 270).r, 0.9f) << "the button shows at its new place";
}

}  // namespace
}  // namespace Platform
