#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderTextures.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/SdlPainter.h"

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

struct SdlWindowState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlPainter> painter;
  int width = 0, height = 0;
  ~SdlWindowState() {
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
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
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // no GL there, only the software path
  }
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
  if (!state->window) {
    if (error) *error = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (!screenless) state->renderer = SDL_CreateRenderer(state->window, -1, rflags);
  if (!state->renderer) state->renderer = SDL_CreateRenderer(state->window, -1, SDL_RENDERER_SOFTWARE);
  if (!state->renderer) {
    if (error) *error = std::string("no renderer: ") + SDL_GetError();
    return nullptr;
  }
  state->painter = std::make_unique<SdlPainter>(state->renderer);
  SDL_GetRendererOutputSize(state->renderer, &state->width, &state->height);
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  r->state_ = std::move(state);
  return r;
}

SdlRenderer::~SdlRenderer() = default;

int SdlRenderer::width() const { return state_->width; }
int SdlRenderer::height() const { return state_->height; }
uint32_t SdlRenderer::windowId() const { return SDL_GetWindowID(state_->window); }

void SdlRenderer::UpdateSize(Engine& engine) {
  SDL_GetRendererOutputSize(state_->renderer, &state_->width, &state_->height);
  engine.SetScreenSize(state_->width, state_->height);
  state_->painter->Invalidate();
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
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(state_->renderer, &w, &h) != 0 || w <= 0 || h <= 0) return picture;
  SDL_RendererInfo info{};
  const bool software = SDL_GetRendererInfo(state_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (!software) {
    state_->painter->Invalidate();
    state_->painter->Paint(list_);
  }
  picture.width = w;
  picture.height = h;
  picture.argb.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  if (SDL_RenderReadPixels(state_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, picture.argb.data(), w * 4) != 0) picture = {};
  if (!software) SDL_RenderPresent(state_->renderer);
  return picture;
}

void SdlRenderer::RenderFrame(Engine& engine) {
  SceneCollector::Collect(engine, state_->width, state_->height, list_);
  // The window keeps showing the last frame presented while nothing changed.
  if (state_->painter->Paint(list_)) {
    SDL_RenderPresent(state_->renderer);
    ++stats_.painted;
  }
  Count();
}

void SdlRenderer::Invalidate() { state_->painter->Invalidate(); }

// The software renderer never waits for the refresh and refuses the change: nothing to do there.
void SdlRenderer::SetVSync(bool on) { SDL_RenderSetVSync(state_->renderer, on ? 1 : 0); }

std::string SdlRenderer::CaptureScreen(Engine& engine, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  DrawList list;
  SceneCollector::Collect(engine, width, height, list);
  std::string key = state_->painter->PaintToTexture(list);
  // A renderer that cannot draw into textures still gets its picture, drawn in memory.
  return key.empty() ? Renderer::CaptureScreen(engine, width, height) : key;
}

void SdlRenderer::ReleaseCapture(const std::string& key) {
  state_->painter->Release(key);
  RenderTextures::Release(key);
}

}  // namespace Platform
