#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderTextures.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/SoftwarePainter.h"

namespace Platform {

std::string Renderer::CaptureScreen(Engine& engine, int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return {};
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return {};
  {
    DrawList list;
    SceneCollector::Collect(engine, width, height, list);
    SoftwarePainter painter(surface);
    painter.Paint(list);
  }
  return RenderTextures::Add(surface);
}

void Renderer::ReleaseCapture(const std::string& key) { RenderTextures::Release(key); }

Color Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const uint32_t px = argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  return {static_cast<float>((px >> 16) & 0xff) / 255.0f, static_cast<float>((px >> 8) & 0xff) / 255.0f,
          static_cast<float>(px & 0xff) / 255.0f, static_cast<float>(px >> 24) / 255.0f};
}

bool Picture::SavePng(const std::string& path, std::string* error) const {
  if (empty()) {
    if (error) *error = "no pixels to write to " + path;
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb.data()), width, height, 32, width * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    if (error) *error = std::string("picture surface: ") + SDL_GetError();
    return false;
  }
  const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!saved && error) *error = "cannot write " + path + ": " + IMG_GetError();
  SDL_FreeSurface(surface);
  return saved;
}

void Renderer::Count() {
  ++stats_.frames;
  stats_.graphics = list_.GraphicCount();
  stats_.texts = list_.TextCount();
  stats_.commands = list_.commands.size();
}

// ---- NullRenderer ----

std::string NullRenderer::CaptureScreen(Engine& engine, int width, int height) {
  return collect_ ? Renderer::CaptureScreen(engine, width, height) : std::string();
}

void NullRenderer::RenderFrame(Engine& engine) {
  width_ = engine.screenWidth();
  height_ = engine.screenHeight();
  if (!collect_) {
    ++stats_.frames;
    return;
  }
  SceneCollector::Collect(engine, width_, height_, list_);
  // Report missing pictures headless too, as a window would.
  for (const auto& key : list_.textures) RenderAssets::CheckTexture(key);
  Count();
}

// ---- OffscreenRenderer ----

struct OffscreenTarget {
  SDL_Surface* surface = nullptr;
  std::unique_ptr<SoftwarePainter> painter;
  ~OffscreenTarget() {
    painter.reset();
    if (surface) SDL_FreeSurface(surface);
  }
};

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height, std::string* error) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    if (error) *error = "bad image size " + std::to_string(width) + "x" + std::to_string(height);
    return nullptr;
  }
  auto target = std::make_unique<OffscreenTarget>();
  target->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target->surface) {
    if (error) *error = std::string("offscreen surface: ") + SDL_GetError();
    return nullptr;
  }
  target->painter = std::make_unique<SoftwarePainter>(target->surface);
  std::unique_ptr<OffscreenRenderer> r(new OffscreenRenderer());
  r->width_ = width;
  r->height_ = height;
  r->target_ = std::move(target);
  return r;
}

OffscreenRenderer::~OffscreenRenderer() = default;

void OffscreenRenderer::RenderFrame(Engine& engine) {
  SceneCollector::Collect(engine, width_, height_, list_);
  if (target_->painter->Paint(list_)) ++stats_.painted;
  Count();
}

int64_t OffscreenRenderer::lastPaintedPixels() const { return target_->painter->lastPaintedPixels(); }
size_t OffscreenRenderer::lastHiddenItems() const { return target_->painter->lastHiddenItems(); }

bool OffscreenRenderer::SavePng(const std::string& path, std::string* error) const {
  if (IMG_SavePNG(target_->surface, path.c_str()) != 0) {
    if (error) *error = "cannot write " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

Color OffscreenRenderer::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  SDL_Surface* s = target_->surface;
  const Uint32 px = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
  Uint8 r, g, b, a;
  SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool WriteScreenshot(Engine& engine, const std::string& path, std::string* error, int width, int height) {
  if (width <= 0) width = engine.screenWidth();
  if (height <= 0) height = engine.screenHeight();
  auto r = OffscreenRenderer::Create(width, height, error);
  if (!r) return false;
  r->RenderFrame(engine);
  return r->SavePng(path, error);
}

// ---- SdlRenderer ----

// The window's picture is painted in memory by the same painter as screenshots, over what it
// showed before (only the area that changed), and that area alone is copied to the window's
// surface and sent to the screen: a frame costs what changed, not the whole screen drawn again.
struct SdlWindowState {
  SDL_Window* window = nullptr;
  SDL_Surface* frame = nullptr;
  std::unique_ptr<SoftwarePainter> painter;
  int width = 0, height = 0;
  bool presented = false;
  // The overlay's copy of the picture and the SDL renderer that draws on it.
  SdlRenderer::Overlay overlay;
  SDL_Surface* composed = nullptr;
  SDL_Renderer* overlayRenderer = nullptr;

  // The picture with the overlay drawn over it, shown whole; false when it cannot be.
  bool PresentWithOverlay() {
    bool fresh = false;
    if (!composed || composed->w != frame->w || composed->h != frame->h) {
      DropOverlaySurface();
      composed = SDL_CreateRGBSurfaceWithFormat(0, frame->w, frame->h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (!composed) return false;
      overlayRenderer = SDL_CreateSoftwareRenderer(composed);
      if (!overlayRenderer) return false;
      fresh = true;
    }
    // The SDL renderer leaves its last clip on the surface: the copy of the scenes covers it whole.
    SDL_SetClipRect(composed, nullptr);
    if (SDL_BlitSurface(frame, nullptr, composed, nullptr) != 0) return false;
    overlay(overlayRenderer, fresh);
    SDL_RenderFlush(overlayRenderer);
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen || SDL_BlitSurface(composed, nullptr, screen, nullptr) != 0) return false;
    return SDL_UpdateWindowSurface(window) == 0;
  }

  void DropOverlaySurface() {
    if (overlayRenderer) SDL_DestroyRenderer(overlayRenderer);
    overlayRenderer = nullptr;
    if (composed) SDL_FreeSurface(composed);
    composed = nullptr;
  }

  // The picture at the window surface's size; false when it cannot be made.
  bool Resize(std::string* error) {
    // The picture is ready in memory: the display's own framebuffer (shared memory on X11) takes it
    // as it is, where a GL texture in between would cost a draw of the whole window per frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen) {
      // A video driver without a framebuffer of its own goes through a texture after all.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
      screen = SDL_GetWindowSurface(window);
    }
    if (!screen) {
      if (error) *error = std::string("no window surface: ") + SDL_GetError();
      return false;
    }
    width = screen->w;
    height = screen->h;
    if (frame && frame->w == width && frame->h == height) return true;
    painter.reset();
    if (frame) SDL_FreeSurface(frame);
    frame = nullptr;
    presented = false;
    if (width <= 0 || height <= 0) {
      if (error) *error = "the window has no area";
      return false;
    }
    frame = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!frame) {
      if (error) *error = std::string("no window picture: ") + SDL_GetError();
      return false;
    }
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    painter = std::make_unique<SoftwarePainter>(frame);
    return true;
  }

  // Copies the area of the picture to the window and shows it.
  bool Present(SDL_Rect area) {
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen) return false;
    SDL_Rect to = area;
    if (SDL_BlitSurface(frame, &area, screen, &to) != 0) return false;
    return SDL_UpdateWindowSurfaceRects(window, &area, 1) == 0;
  }

  ~SdlWindowState() {
    DropOverlaySurface();
    painter.reset();
    if (frame) SDL_FreeSurface(frame);
    if (window) SDL_DestroyWindow(window);
    // Video stays up until the process ends: quitting it unloads the GL drivers, whose
    // process-long allocations then can no longer be told apart from our own in leak reports.
  }
};

std::unique_ptr<SdlRenderer> SdlRenderer::Create(const WindowOptions& options, std::string* error) {
  auto state = std::make_unique<SdlWindowState>();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("no video: ") + SDL_GetError();
    return nullptr;
  }
  // Drivers without a screen (offscreen, dummy) draw in memory. SDL falls back to them when there
  // is no display; that is no window, unless they were asked for by name (tests do).
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool screenless = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
  if (screenless) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!asked || std::string(asked) != driver) {
      if (error) *error = "no display";
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return nullptr;
    }
  }
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
  if (!state->window) {
    if (error) *error = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  if (!state->Resize(error)) return nullptr;
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  r->state_ = std::move(state);
  return r;
}

SdlRenderer::~SdlRenderer() = default;

int SdlRenderer::width() const { return state_->width; }
int SdlRenderer::height() const { return state_->height; }
uint32_t SdlRenderer::windowId() const { return SDL_GetWindowID(state_->window); }

void SdlRenderer::UpdateSize(Engine& engine) {
  std::string error;
  if (!state_->Resize(&error)) Log::Error("Renderer:", "the window's picture cannot follow its size: " + error);
  engine.SetScreenSize(state_->width, state_->height);
  if (state_->painter) state_->painter->Invalidate();
}

void SdlRenderer::WindowToScreen(float wx, float wy, float& sx, float& sy) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(state_->window, &ww, &wh);
  const float kx = static_cast<float>(state_->width) / static_cast<float>(ww > 0 ? ww : 1);
  const float ky = static_cast<float>(state_->height) / static_cast<float>(wh > 0 ? wh : 1);
  sx = wx * kx;
  sy = static_cast<float>(state_->height) - wy * ky;
}

void SdlRenderer::ScreenToWindow(float sx, float sy, float& wx, float& wy) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(state_->window, &ww, &wh);
  const float kx = static_cast<float>(ww > 0 ? ww : 1) / static_cast<float>(state_->width > 0 ? state_->width : 1);
  const float ky = static_cast<float>(wh > 0 ? wh : 1) / static_cast<float>(state_->height > 0 ? state_->height : 1);
  wx = sx * kx;
  wy = (static_cast<float>(state_->height) - sy) * ky;
}

Picture SdlRenderer::ReadPixels() {
  Picture picture;
  // What the window shows: with an overlay on, the picture with the overlay drawn over it.
  SDL_Surface* f = state_->overlay && state_->composed ? state_->composed : state_->frame;
  if (!f || !state_->presented) return picture;
  picture.width = f->w;
  picture.height = f->h;
  picture.argb.resize(static_cast<size_t>(f->w) * static_cast<size_t>(f->h));
  for (int y = 0; y < f->h; ++y)
    std::memcpy(picture.argb.data() + static_cast<size_t>(y) * static_cast<size_t>(f->w),
                static_cast<const uint8_t*>(f->pixels) + static_cast<size_t>(y) * static_cast<size_t>(f->pitch),
                static_cast<size_t>(f->w) * 4);
  return picture;
}

void SdlRenderer::RenderFrame(Engine& engine) {
  if (!state_->painter) {
    Count();
    return;
  }
  SceneCollector::Collect(engine, state_->width, state_->height, list_);
  if (state_->overlay) {
    state_->painter->Paint(list_);
    if (state_->PresentWithOverlay())
      state_->presented = true;
    else
      Log::Warning("Renderer:", std::string("the overlay's picture cannot be shown: ") + SDL_GetError());
    ++stats_.painted;
    Count();
    return;
  }
  // The window keeps showing the last frame presented while nothing changed.
  if (state_->painter->Paint(list_)) {
    const SoftwarePainter::Clip area = state_->painter->lastPaintedArea();
    if (area.x1 > area.x0 && area.y1 > area.y0) {
      if (state_->Present({area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0})) {
        state_->presented = true;
      } else {
        // The window's surface went away (a resize under way): the next frame draws it all again.
        state_->painter->Invalidate();
      }
    }
    ++stats_.painted;
  }
  Count();
}

void SdlRenderer::SetOverlay(Overlay overlay) {
  const bool had = static_cast<bool>(state_->overlay);
  state_->overlay = std::move(overlay);
  // The overlay's copy and its SDL renderer stay for the next overlay (a resize makes them anew).
  if (!state_->overlay && had && state_->painter) state_->painter->Invalidate();
}

void SdlRenderer::Invalidate() {
  if (state_->painter) state_->painter->Invalidate();
}

int64_t SdlRenderer::lastPaintedPixels() const { return state_->painter ? state_->painter->lastPaintedPixels() : 0; }

}  // namespace Platform
