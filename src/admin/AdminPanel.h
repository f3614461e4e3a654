#pragma once
// The developer panel's frame: one overlay of pages over every screen, in developer builds only.
// The hour shift that the clock reads is kept by the clock's own ClockShift; in a build without the
// developer tools it is always 0 and cannot be changed, and nothing else of this file exists.
#include <cstdint>

#include "core/ClockShift.h"

#ifdef TILLBROOK_DEV_TOOLS
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Input.h"
#endif

namespace Tillbrook::Game {

class AdminPanel
#ifdef TILLBROOK_DEV_TOOLS
    : public Platform::Component
#endif
{
 public:
  // Whole hours added to every clock reading.
  static int32_t HoursShift() { return ClockShift::Hours(); }

#ifdef TILLBROOK_DEV_TOOLS
  // The preference under which the panel keeps the shift.
  static constexpr const char* kHoursShiftKey = "HoursShift";
  // Only the clock-shift row (and tests) change it; the row stores the shift before it raises
  // TimeManager::OnHoursShiftChanged(), so that the listeners see the new clock.
  static void SetHoursShift(int32_t hours) { ClockShift::SetHours(hours); }

  // The key that opens and closes the panel.
  static constexpr Platform::KeyCode kToggleKey = Platform::KeyCode::F1;

  // One page (tab) of the panel. A page that is not built yet, or cannot work in this run, stays
  // in the tab row disabled, with its reason.
  struct Page {
    std::string name;
    bool enabled = true;
    std::string disabledReason;
    std::function<void()> onEnable;   // the page became the shown one: its values are read again
    std::function<void()> onDisable;  // it stopped being shown
    std::function<void()> draw;       // its widgets, drawn inside the panel's frame
  };

  // A console of the log's lines, bounded: the oldest lines go first.
  class Console {
   public:
    static constexpr size_t kMaxLines = 400;
    static constexpr size_t kMaxLineChars = 300;
    void Log(std::string_view text);
    const std::deque<std::string>& lines() const { return lines_; }
    size_t dropped() const { return dropped_; }
    void Clear();

   private:
    std::deque<std::string> lines_;
    size_t dropped_ = 0;
  };

  std::string ClassName() const override { return "AdminPanel"; }

  // Whether the build record switches the panel on (`adminPanel`); off, the panel never shows,
  // takes no input and applies no saved value, for the whole run.
  void SetLive(bool live) { live_ = live; }
  bool live() const { return live_ && !closed_; }

  bool IsShown() const { return shown_; }
  void ShowHideAdminPanel();
  void HideAdminPanel();
  // The panel goes away for the rest of the run.
  void Close();
  bool closed() const { return closed_; }
  // The input gate: while the panel is shown, the game behind it gets no touches, keys or text.
  bool CapturesInput() const { return live() && shown_; }
  // What the gate took this frame (the view turns it into the panel's own input).
  void OnGatedInput(const Platform::GatedInput& input);
  const Platform::GatedInput& takenInput() const { return taken_; }

  // Pages, in tab order. Selecting a page disables the one shown before and enables the new one;
  // a disabled page cannot be selected.
  size_t AddPage(Page page);
  bool SelectPage(size_t index);
  size_t selectedPage() const { return selected_; }
  const std::vector<Page>& pages() const { return pages_; }
  Page* PageNamed(std::string_view name);

  Console& console() { return console_; }

  // Runs once on the panel's first frame (live panels only): the modules' saved values.
  void AddLoadingValues(std::function<void()> load) { loadingValues_.push_back(std::move(load)); }
  // Called every frame of a live panel, shown or not, inside the frame's error edge (the view draws
  // here).
  void SetFrameDrawer(std::function<void()> draw) { drawer_ = std::move(draw); }
  // Raised when the panel is shown or hidden.
  std::function<void(bool shown)> onShownChanged;

  // Runs an action at the frame's edge: an error it throws is caught and logged, and the game goes
  // on. The panel's buttons and shortcuts act through it.
  static bool RunGuarded(const std::function<void()>& action, const char* what);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetShown(bool shown);

  bool live_ = false;
  bool shown_ = false;
  bool closed_ = false;
  bool valuesLoaded_ = false;
  size_t selected_ = 0;
  bool pageActive_ = false;
  std::vector<Page> pages_;
  std::vector<std::function<void()>> loadingValues_;
  std::function<void()> drawer_;
  Platform::GatedInput taken_;
  Console console_;
  uint64_t logListener_ = 0;
#endif
};

}  // namespace Tillbrook::Game
