#pragma once
// Renderers draw the engine's scenes once a frame (subscribe RenderFrame to the engine's render
// phase, or let Display do it). NullRenderer draws nothing (headless: every screen and animation runs
// the same), OffscreenRenderer draws into memory and writes PNGs, SdlRenderer draws in a window.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"

struct SDL_Renderer;

namespace Platform {

class Engine;

// Pixels read back from a renderer: rows from the top, each pixel 0xAARRGGBB.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
  bool empty() const { return argb.empty(); }
  // The pixel at (x, y), origin at the upper-left corner; transparent outside the picture.
  Color At(int x, int y) const;
  bool SavePng(const std::string& path, std::string* error = nullptr) const;
};

struct RenderStats {
  uint64_t frames = 0;
  uint64_t painted = 0;  // frames that drew pixels (a frame showing what the last one showed draws none)
  size_t graphics = 0;   // items that drew something
  size_t texts = 0;
  size_t commands = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual const char* name() const = 0;
  virtual bool headless() const = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Collects what the engine's scenes show now and draws it.
  virtual void RenderFrame(Engine& engine) = 0;

  // Draws what the scenes show now into a texture of width x height, once, and answers the
  // texture's key for images to show (empty when it cannot). Headless it is drawn offscreen. The
  // texture lives until ReleaseCapture.
  virtual std::string CaptureScreen(Engine& engine, int width, int height);
  virtual void ReleaseCapture(const std::string& key);

  // What the last frame held, in drawing order (for tests and for words in headless runs).
  const DrawList& lastFrame() const { return list_; }
  const RenderStats& stats() const { return stats_; }

 protected:
  void Count();
  DrawList list_;
  RenderStats stats_;
};

class NullRenderer : public Renderer {
 public:
  // collect: still resolve the frame (layout, sorting, missing-asset reports) without drawing.
  explicit NullRenderer(bool collect = true) : collect_(collect) {}
  const char* name() const override { return "null"; }
  bool headless() const override { return true; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  void RenderFrame(Engine& engine) override;
  // Without collecting (the fastest runs) there is no picture to take.
  std::string CaptureScreen(Engine& engine, int width, int height) override;

 private:
  bool collect_;
  int width_ = 0, height_ = 0;
};

struct OffscreenTarget;

// Draws into a software surface of a fixed size.
class OffscreenRenderer : public Renderer {
 public:
  // nullptr and the reason in error when the surface cannot be made.
  static std::unique_ptr<OffscreenRenderer> Create(int width, int height, std::string* error = nullptr);
  ~OffscreenRenderer() override;
  const char* name() const override { return "offscreen"; }
  bool headless() const override { return true; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  void RenderFrame(Engine& engine) override;
  // Pixels the last frame drew again (only the area around what changed is drawn).
  int64_t lastPaintedPixels() const;
  // Items the last frame left undrawn under opaque shapes drawn after them.
  size_t lastHiddenItems() const;

  bool SavePng(const std::string& path, std::string* error = nullptr) const;
  // The pixel at (x, y) of the image, origin at the upper-left corner as in the PNG.
  Color PixelAt(int x, int y) const;

 private:
  OffscreenRenderer() = default;
  int width_ = 0, height_ = 0;
  std::unique_ptr<OffscreenTarget> target_;
};

struct WindowOptions {
  int width = 540;
  int height = 960;
  std::string title = "Tillbrook";
  bool resizable = true;
};

struct SdlWindowState;

// A window with an SDL renderer (accelerated where possible, else software).
class SdlRenderer : public Renderer {
 public:
  // nullptr and the reason in error when no window can be opened (no display).
  static std::unique_ptr<SdlRenderer> Create(const WindowOptions& options, std::string* error = nullptr);
  ~SdlRenderer() override;
  const char* name() const override { return "window"; }
  bool headless() const override { return false; }
  int width() const override;
  int height() const override;
  void RenderFrame(Engine& engine) override;
  // Pixels the last frame drew again: only the area around what changed is drawn and sent up.
  int64_t lastPaintedPixels() const;
  // The next frame draws everything again (the window was uncovered or its pixels were lost).
  void Invalidate();

  uint32_t windowId() const;
  // Window coordinates of a pointer (points, origin upper-left) to screen pixels (origin lower-left),
  // and back.
  void WindowToScreen(float wx, float wy, float& sx, float& sy) const;
  void ScreenToWindow(float sx, float sy, float& wx, float& wy) const;
  // What the window shows: the last frame presented (empty before the first).
  Picture ReadPixels();
  // Reads the drawable size again (after a resize) and gives it to the engine.
  void UpdateSize(Engine& engine);

  // Something drawn over every frame, outside the scenes (the developer panel): after the scenes
  // are painted, a copy of the picture gets the overlay through an SDL renderer over it, and that
  // copy is shown whole; the scenes' own picture stays as painted. `fresh` is true when the SDL
  // renderer is new (first use, or after a resize), so that textures made on an older one are made
  // again. An empty overlay removes it, and the next frame shows the scenes alone.
  using Overlay = std::function<void(SDL_Renderer* renderer, bool fresh)>;
  void SetOverlay(Overlay overlay);

 private:
  SdlRenderer() = default;
  std::unique_ptr<SdlWindowState> state_;
};

// Draws what the engine's scenes show now into a PNG (the offscreen renderer at the engine's screen
// size, or at width x height when given). False and the reason in error when it cannot.
bool WriteScreenshot(Engine& engine, const std::string& path, std::string* error = nullptr, int width = 0, int height = 0);

}  // namespace Platform
