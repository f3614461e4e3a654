#pragma once
// The developer overlay of the measured figures: a few lines of text in the top-left corner of the
// window, frame rate first, then the device's memory, the memory in use and the camera. Only builds
// with the developer tools have it; it is switched on where the build record asks for the console,
// and from the developer panel. The developer's choice of sections survives restarts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "services/Stats.h"

namespace Corvanta::Core::Stats {

class StatsRenderer : public Platform::Component {
 public:
  struct TextStyle {
    // Dark blue, anchored top-left.
    float red = 0, green = 0, blue = 0.5f, alpha = 1;
    bool anchorTopLeft = true;
  };
  // One line of text and where it goes.
  struct Line {
    float x = 0, y = 0, width = 0, height = 0;
    int32_t fontSize = 0;
    std::string text;
  };
  using DrawText = std::function<void(const Line& line, const TextStyle& style)>;

  bool showFPS = true;
  bool showMemoryInfo = true;
  bool showMemoryUsage = true;
  bool showCameraInfo = false;
  bool globalVisible = true;
  TextStyle style;

  void Awake() override;
  std::string ClassName() const override { return "StatsRenderer"; }

  // Whether a frame would draw anything.
  bool Visible() const;
  // The lines to draw on a screen of that size, in section order (none when hidden).
  std::vector<Line> Layout(float screenWidth, float screenHeight) const;
  // The immediate-mode pass: draws the lines through `draw`.
  void OnGUI(float screenWidth, float screenHeight, const DrawText& draw) const;

  static std::string FpsText(const StatsDataFPS& fps);
  static std::string MemoryInfoText(const StatsDataMemoryInfo& info);
  static std::string MemoryUsageText(const StatsDataMemoryUsage& usage);
  static std::string CameraText(const StatsDataCameraInfo& camera);
};

// The developer's switches of the overlay's sections, kept in the preferences (1 on, 0 off).
class StatsRenderingPrefs : public Platform::Component {
 public:
  static constexpr const char* FPS_KEY = "__Stats_Prefs_FPS";
  static constexpr const char* MEMORY_INFO_KEY = "__Stats_Prefs_Memory_Info";
  static constexpr const char* MEMORY_USAGE_KEY = "__Stats_Prefs_Memory_Usage";

  // The last one made.
  static StatsRenderingPrefs* instance();

  // Becomes the instance and loads the stored sections into the renderer: a section is on when its
  // key is absent or holds 1.
  void Bind(StatsRenderer* renderer);
  StatsRenderer* statsRenderer() const { return statsRenderer_.get(); }

  bool ShowFPS() const;
  void SetShowFPS(bool on);
  bool ShowMemoryInfo() const;
  void SetShowMemoryInfo(bool on);
  bool ShowMemoryUsage() const;
  void SetShowMemoryUsage(bool on);
  // Shows or hides the whole overlay; not stored.
  void SetGlobalVisible(bool visible);

  std::string ClassName() const override { return "StatsRenderingPrefs"; }

 protected:
  void OnDestroy() override;

 private:
  Platform::Handle<StatsRenderer> statsRenderer_;
};

}  // namespace Corvanta::Core::Stats
