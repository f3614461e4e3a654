/*
 * Connects the engine to a window or a null renderer, drawing in the render phase and passing
 * SDL's events to the input. Open registers callbacks that hold a plain pointer to the display,
 * and the destructor takes back the wake source, idle wait and input source unless the engine has
 * already quit. Changes to the scene epoch wake the loop for a new frame. Events queued by the
 * display itself go through SDL's queue and come back through the same pump as a player's.
 */
#include "platform/ui/Display.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

std::unique_ptr<Display> Display::Open(Engine& engine, const DisplayOptions& options) {
  std::unique_ptr<Display> d(new Display(engine));
  if (!options.headless) {
    std::string error;
    if (auto w = SdlRenderer::Create(options.window, &error)) {
      d->window_ = w.get();
      d->renderer_ = std::move(w);
      d->window_->UpdateSize(engine);
      Log::Info("Display:", "window " + std::to_string(d->window_->width()) + "x" + std::to_string(d->window_->height()));
    } else {
      d->reason_ = error;
      Log::Warning("Display:", "no window (" + error + "); running headless");
    }
  } else {
    d->reason_ = "headless by request";
  }
  // From here on there is a renderer in every case, which Draw and the wake source rely on.
  if (!d->renderer_) d->renderer_ = std::make_unique<NullRenderer>(options.collectWhenHeadless);
  Display* self = d.get();
  // Once this flag is set the destructor no longer touches the engine, which may be gone by then.
  d->quitting_ = engine.quitting.Subscribe([self] { self->engineGone_ = true; });
  d->render_ = engine.renderPhase.Subscribe([self] { self->Draw(); });
  // A scene that changed since the last frame was drawn needs a frame.
  d->wake_ = engine.AddWakeSource(
      [self] { return self->renderer_->lastFrame().epoch() != SceneChanges::Epoch() ? 0.0 : Engine::kNever; },
      "a changed scene to draw");
  if (d->window_) {
    Input& input = UiSystem::Get(engine).input();
    d->source_ = input.AddSource([self](Input& in) { self->PumpEvents(in); });
    // At rest the loop sleeps here; any input event ends the wait (it stays queued for the input phase).
    // A quit asked for by a signal (SIGTERM, SIGINT) becomes the library's quit event only when its
    // events are pumped, and the signal does not cut its wait short: the wait goes in short slices,
    // each of which pumps, so that such a quit ends it within a slice rather than at the idle tick.
    engine.SetIdleWait([](double seconds) {
      using Clock = std::chrono::steady_clock;
      constexpr double kSlice = 0.02;
      const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
      for (;;) {
        const double left = std::chrono::duration<double>(end - Clock::now()).count();
        // A wait of 0.05 s runs as slices of about 20, 20 and 10 ms. A rest below one millisecond
        // truncates to 0 and ends the wait.
        const int ms = static_cast<int>(std::min(left, kSlice) * 1000.0);
        if (ms <= 0 || SDL_WaitEventTimeout(nullptr, ms)) return;
      }
    });
  }
  return d;
}

Display::~Display() {
  if (!engineGone_) {
    engine_.RemoveWakeSource(wake_);
    // An empty function takes the SDL wait back out of the engine's loop before the window goes.
    if (window_) engine_.SetIdleWait({});
  }
  if (source_ != 0 && !engineGone_)
    if (auto* ui = UiSystem::Find(engine_)) ui->input().RemoveSource(source_);
  if (textInput_) SDL_StopTextInput();
}

void Display::Draw() {
  if (drawInterval_ <= 0) {
    renderer_->RenderFrame(engine_);
    return;
  }
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  // Too early for the next paced draw: this frame is skipped and the engine goes on stepping.
  if (start < nextDraw_) return;
  renderer_->RenderFrame(engine_);
  // A renderer slow to draw (the software one) draws less often: drawing takes at most a tenth of
  // the time.
  const auto took = Clock::now() - start;
  // Counted from the start of the draw. With an interval of 100 ms, a draw of 5 ms allows the next
  // after 100 ms, while one of 30 ms puts it off to 300 ms.
  nextDraw_ = start + std::max<Clock::duration>(
                          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(drawInterval_)), took * 10);
}

void Display::SetDrawInterval(double seconds) {
  const bool paced = seconds > 0;
  // Going from one interval to another, or from none to none, only stores the value; a draw time
  // already set stands until the next draw.
  if (paced == (drawInterval_ > 0)) {
    drawInterval_ = paced ? seconds : 0;
    return;
  }
  drawInterval_ = paced ? seconds : 0;
  // The clock's zero point lies in the past, so the first paced frame is drawn at once.
  nextDraw_ = {};
  if (!window_) return;
  // Back in step: the frame that follows shows the scenes as they are now, whole.
  if (!paced) {
    window_->Invalidate();
    // Moves the scene epoch on, so the wake source asks for a frame even if nothing in the scenes
    // changed.
    SceneChanges::Mark();
  }
}

namespace {

// The keys the game reads, by SDL's codes (the first code of a key is the one queued for it).
constexpr std::pair<SDL_Keycode, KeyCode> kKeys[] = {
    {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape}, {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_DELETE, KeyCode::Delete}, {SDLK_RETURN, KeyCode::Return},  {SDLK_KP_ENTER, KeyCode::Return},
    {SDLK_TAB, KeyCode::Tab},       {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_UP, KeyCode::UpArrow},    {SDLK_DOWN, KeyCode::DownArrow}, {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},       {SDLK_F1, KeyCode::F1},
};

// Leaves out untouched when the key is not in the table.
bool KeyOf(SDL_Keycode k, KeyCode& out) {
  for (const auto& [code, key] : kKeys)
    if (code == k) {
      out = key;
      return true;
    }
  return false;
}

}  // namespace

void Display::PumpEvents(Input& input) {
  if (!window_) return;
  // SDL is told only when the wish changes. On touch devices starting text input can bring up the
  // on-screen keyboard, so it should not be repeated every frame.
  if (input.wantsText() != textInput_) {
    textInput_ = input.wantsText();
    if (textInput_)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
  auto& fingers = fingers_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: engine_.Quit(); break;
      case SDL_APP_WILLENTERBACKGROUND: engine_.SetFocus(false); break;
      case SDL_APP_DIDENTERFOREGROUND: engine_.SetFocus(true); break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID != window_->windowId()) break;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine_.SetFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          engine_.SetFocus(false);
          // The release of a held pointer may never reach a window without focus, so pointers are
          // dropped here rather than left pressed.
          input.CancelAllPointers();
        }
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) window_->UpdateSize(engine_);
        // Uncovered or restored: its pixels may be gone, the next frame draws all of them.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
            e.window.event == SDL_WINDOWEVENT_SHOWN) {
          window_->Invalidate();
          SceneChanges::Mark();
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // SDL also makes mouse events out of touches. They are skipped because the finger cases
        // below handle the same touch, which would otherwise count twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        float x, y;
        window_->WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
        if (e.type == SDL_MOUSEBUTTONDOWN)
          input.PointerDown(Input::kMousePointer, {x, y});
        else
          input.PointerUp(Input::kMousePointer, {x, y});
        break;
      }
      case SDL_MOUSEMOTION: {
        // Motion counts only while the left button is held; hovering is not passed on.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
        float x, y;
        window_->WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), x, y);
        input.PointerMove(Input::kMousePointer, {x, y});
        break;
      }
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        // The position comes from SDL's current mouse state, so the scroll goes to what lies under
        // the cursor.
        SDL_GetMouseState(&mx, &my);
        float x, y;
        window_->WindowToScreen(static_cast<float>(mx), static_cast<float>(my), x, y);
        input.Scroll({e.wheel.preciseX, e.wheel.preciseY}, {x, y});
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const float x = e.tfinger.x * static_cast<float>(window_->width());
        // SDL gives finger positions as fractions from the top left, while the screen's origin is
        // lower left. In a window 1000 high, a y of 0.25 becomes 750.
        const float y = (1.0f - e.tfinger.y) * static_cast<float>(window_->height());
        int id;
        if (auto it = fingers.find(e.tfinger.fingerId); it != fingers.end()) {
          id = it->second;
        } else {
          id = 0;
          // Looks for the smallest pointer id not in use, repeating the pass until no finger holds
          // it. With 0 and 2 taken it settles on 1.
          for (bool used = true; used;) {
            used = false;
            for (auto& [k, v] : fingers) used = used || v == id;
            if (used) ++id;
          }
          // A move or lift of a finger whose press was not seen is ignored, and no id is stored
          // for it.
          if (e.type != SDL_FINGERDOWN) break;
          fingers[e.tfinger.fingerId] = id;
        }
        if (e.type == SDL_FINGERDOWN)
          input.PointerDown(id, {x, y});
        else if (e.type == SDL_FINGERMOTION)
          input.PointerMove(id, {x, y});
        else {
          input.PointerUp(id, {x, y});
          // Frees the id for the next finger, so ids stay small however many touches there have
          // been.
          fingers.erase(e.tfinger.fingerId);
        }
        break;
      }
      case SDL_KEYDOWN: {
        KeyCode k;
        if (KeyOf(e.key.keysym.sym, k)) input.KeyDown(k);
        break;
      }
      case SDL_TEXTINPUT: input.TextTyped(e.text.text); break;
      default: break;
    }
  }
}

bool Display::QueuePointer(bool down, Vector2 screen) {
  if (!window_) return false;
  float wx = 0, wy = 0;
  // PumpEvents converts the point back to the screen. Because the event holds whole window
  // coordinates, the point may come back slightly moved by the rounding.
  window_->ScreenToWindow(screen.x, screen.y, wx, wy);
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = window_->windowId();
  // Any value but SDL's touch mouse id will do here, as PumpEvents drops events that carry that
  // one.
  e.button.which = 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<Sint32>(std::lround(wx));
  e.button.y = static_cast<Sint32>(std::lround(wy));
  // SDL returns 1 only when the event was queued; a filtered event or an error gives false.
  return SDL_PushEvent(&e) == 1;
}

void PressPointer(Display* display, bool down, Vector2 screen) {
  // Goes straight to the input when there is no display, no window or the event could not be
  // queued. In that case the press acts at once instead of in the next input phase.
  if (display && display->QueuePointer(down, screen)) return;
  Input& input = Input::Current();
  if (down)
    input.PointerDown(Input::kMousePointer, screen);
  else
    input.PointerUp(Input::kMousePointer, screen);
}

bool Display::QueueKeyDown(KeyCode key) {
  if (!window_) return false;
  // A key missing from the table queues nothing and gives false, even with a window.
  for (const auto& [code, k] : kKeys)
    if (k == key) {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.windowID = window_->windowId();
      e.key.state = SDL_PRESSED;
      e.key.keysym.sym = code;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
      return SDL_PushEvent(&e) == 1;
    }
  return false;
}

void Display::ShowError(const std::string& title, const std::string& message) const {
  if (!window_) return;
  SDL_Window* window = SDL_GetWindowFromID(window_->windowId());
  // If the dialog fails, the message goes to the log so that its text is not lost.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), window) != 0)
    Log::Error("Display:", "cannot show the error dialog (" + std::string(SDL_GetError()) + "): " + message);
}

}  // namespace Platform
