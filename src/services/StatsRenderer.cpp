/*
 * Turns the figures in StatsData into lines of text for the overlay and keeps the player's choice
 * of sections. StatsRenderer lays out the visible sections from the top down and hands each line
 * to the caller's draw function. StatsRenderingPrefs loads the stored switches into a renderer in
 * Bind, and its setters change both the renderer and the stored preference.
 */
#include "services/StatsRenderer.h"

#include <cmath>
#include <cstdio>

#include "core/GameConfig.h"
#include "core/Preferences.h"

namespace Corvanta::Core::Stats {
namespace {

using Tillbrook::Game::Preferences;
// Not owned: set by Bind and cleared when the bound object is destroyed.
StatsRenderingPrefs* gInstance = nullptr;

std::string Format(const char* format, auto... values) {
  char buffer[160];
  const int n = std::snprintf(buffer, sizeof buffer, format, values...);
  // snprintf returns the length the whole text would need, even when it was cut. A text of 200
  // characters therefore yields the 159 that fit beside the terminating zero.
  return n < 0 ? std::string() : std::string(buffer, static_cast<size_t>(std::min<int>(n, sizeof buffer - 1)));
}

// Two decimals with the thousands grouped by commas (1,234.50).
std::string Grouped(float value) {
  std::string digits = Format("%.2f", static_cast<double>(std::fabs(value)));
  const size_t dot = digits.find('.');
  std::string out;
  for (size_t i = 0; i < dot; ++i) {
    // A comma goes in wherever a multiple of three digits remains before the point: in 1234.50 the
    // point is at 4, so one is set at i = 1, giving 1,234.50.
    if (i > 0 && (dot - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  out += digits.substr(dot);
  // The sign is added last so that it does not disturb the grouping, and is left out when the
  // value rounds to zero: -0.001 gives 0.00.
  return (value < 0 && out != "0.00" ? "-" : "") + out;
}

// A switch that was never stored counts as on.
bool StoredOn(const char* key) { return !Preferences::HasKey(key) || Preferences::GetInt(key, 1) == 1; }

void Store(const char* key, bool on) {
  Preferences::SetInt(key, on ? 1 : 0);
  Preferences::Save();
}

}  // namespace

void StatsRenderer::Awake() { SetEnabled(Corvanta::Core::Build::GameConfig::buildConfig().console); }

bool StatsRenderer::Visible() const {
  return enabled() && globalVisible && (showFPS || showMemoryInfo || showMemoryUsage || showCameraInfo);
}

std::string StatsRenderer::FpsText(const StatsDataFPS& f) {
  return Format("Time: %.1f, FPS: %.1f, FPS Avg: %.1f", static_cast<double>(f.time), static_cast<double>(f.currentFPS),
                static_cast<double>(f.avgFPS));
}

std::string StatsRenderer::MemoryInfoText(const StatsDataMemoryInfo& m) {
  return Format("Memory: GPU - %d MB, RAM - %d MB", m.gpuMemory, m.sysMemory);
}

std::string StatsRenderer::MemoryUsageText(const StatsDataMemoryUsage& u) {
  return Format("Allocated: %lld MB, reserved: %lld MB, unused reserved: %lld MB", static_cast<long long>(u.allocatedMemory),
                static_cast<long long>(u.reservedMemory), static_cast<long long>(u.unusedReservedMemory));
}

std::string StatsRenderer::CameraText(const StatsDataCameraInfo& c) {
  return "Camera Position: " + Grouped(c.position[0]) + ", " + Grouped(c.position[1]) + ", Zoom: " + Grouped(c.zoom);
}

std::vector<StatsRenderer::Line> StatsRenderer::Layout(float screenWidth, float screenHeight) const {
  std::vector<Line> lines;
  if (!Visible()) return lines;
  const int32_t fontSize = static_cast<int32_t>(screenHeight * 4 / 100);
  const float lineHeight = screenHeight * 0.05f;
  Line rect{0, 0, screenWidth, lineHeight, fontSize, {}};
  // Texts are made only for the sections shown.
  auto add = [&](std::string text) {
    rect.text = std::move(text);
    lines.push_back(rect);
    // Moves down only after a line was added, so a hidden section leaves no empty row.
    rect.y += lineHeight;
  };
  if (showFPS) add(FpsText(StatsData::fps));
  if (showMemoryInfo) add(MemoryInfoText(StatsData::memoryInfo));
  if (showMemoryUsage) add(MemoryUsageText(StatsData::memoryUsage));
  if (showCameraInfo) add(CameraText(StatsData::cameraInfo));
  return lines;
}

void StatsRenderer::OnGUI(float screenWidth, float screenHeight, const DrawText& draw) const {
  if (!draw) return;
  for (const Line& line : Layout(screenWidth, screenHeight)) draw(line, style);
}

StatsRenderingPrefs* StatsRenderingPrefs::instance() { return gInstance; }

// The latest caller becomes the instance, even with no renderer. Only three switches are loaded;
// showCameraInfo and globalVisible stay as the renderer has them.
void StatsRenderingPrefs::Bind(StatsRenderer* renderer) {
  gInstance = this;
  statsRenderer_ = Platform::SceneObject::HandleOf(renderer);
  if (!renderer) return;
  renderer->showFPS = StoredOn(FPS_KEY);
  renderer->showMemoryInfo = StoredOn(MEMORY_INFO_KEY);
  renderer->showMemoryUsage = StoredOn(MEMORY_USAGE_KEY);
}

void StatsRenderingPrefs::OnDestroy() {
  // Another object may have bound itself since, and its registration must survive this one's end.
  if (gInstance == this) gInstance = nullptr;
}

bool StatsRenderingPrefs::ShowFPS() const { return statsRenderer() && statsRenderer()->showFPS; }
bool StatsRenderingPrefs::ShowMemoryInfo() const { return statsRenderer() && statsRenderer()->showMemoryInfo; }
bool StatsRenderingPrefs::ShowMemoryUsage() const { return statsRenderer() && statsRenderer()->showMemoryUsage; }

// Stored even when no renderer is there, so the choice takes effect at the next Bind.
void StatsRenderingPrefs::SetShowFPS(bool on) {
  if (auto* r = statsRenderer()) r->showFPS = on;
  Store(FPS_KEY, on);
}

void StatsRenderingPrefs::SetShowMemoryInfo(bool on) {
  if (auto* r = statsRenderer()) r->showMemoryInfo = on;
  Store(MEMORY_INFO_KEY, on);
}

void StatsRenderingPrefs::SetShowMemoryUsage(bool on) {
  if (auto* r = statsRenderer()) r->showMemoryUsage = on;
  Store(MEMORY_USAGE_KEY, on);
}

// Unlike the section switches this is not stored, so it lasts only as long as the renderer.
void StatsRenderingPrefs::SetGlobalVisible(bool visible) {
  if (auto* r = statsRenderer()) r->globalVisible = visible;
}

}  // namespace Corvanta::Core::Stats
