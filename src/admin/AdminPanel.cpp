/*
 * Runs a panel of switchable pages with a log console. Gated input is held in taken_ until Update,
 * which restores saved values once, opens or closes the panel by key, runs the drawer and then
 * discards the input. SetShown and SelectPage share pageActive_, which pairs a page's onEnable
 * with a later onDisable. Page opening, value loading and drawing go through RunGuarded, so an
 * exception there is logged and the frame goes on.
 */
#include "admin/AdminPanel.h"

#include <exception>

#include "platform/engine/Log.h"
#include "platform/engine/LogListeners.h"
#include "platform/engine/SceneChanges.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kAdminPanelArea = "AdminPanel:";
}

void AdminPanel::Console::Log(std::string_view text) {
  std::string line(text.substr(0, kMaxLineChars));
  if (text.size() > kMaxLineChars) line += "...";
  lines_.push_back(std::move(line));
  // Every line removed here or in Clear is counted, so dropped_ plus lines_.size() stays the
  // number of lines ever logged.
  while (lines_.size() > kMaxLines) {
    lines_.pop_front();
    ++dropped_;
  }
}

void AdminPanel::Console::Clear() {
  dropped_ += lines_.size();
  lines_.clear();
}

void AdminPanel::Awake() {
  // The console hears the log from the panel's creation on; nothing is kept for a panel that is
  // not there.
  logListener_ = Platform::AddLogListener([this](Platform::LogLevel, std::string_view area, std::string_view message) {
    if (!live()) return;
    std::string line(area);
    if (!line.empty()) line += ' ';
    line.append(message);
    console_.Log(line);
  });
}

void AdminPanel::OnDestroy() {
  if (logListener_) Platform::RemoveLogListener(logListener_);
  logListener_ = 0;
}

void AdminPanel::SetShown(bool shown) {
  if (shown_ == shown) return;
  shown_ = shown;
  // The old page is disabled only if it had been activated, so hiding a panel whose selected page
  // was not enabled calls nothing.
  if (pageActive_ && !shown && selected_ < pages_.size() && pages_[selected_].onDisable) pages_[selected_].onDisable();
  pageActive_ = false;
  if (shown && selected_ < pages_.size() && pages_[selected_].enabled) {
    pageActive_ = true;
    if (pages_[selected_].onEnable) RunGuarded(pages_[selected_].onEnable, "opening the page");
  }
  Platform::SceneChanges::Mark();
  if (onShownChanged) onShownChanged(shown);
}

void AdminPanel::ShowHideAdminPanel() {
  if (!live()) return;
  SetShown(!shown_);
}

void AdminPanel::HideAdminPanel() { SetShown(false); }

void AdminPanel::Close() {
  SetShown(false);
  closed_ = true;
}

void AdminPanel::OnGatedInput(const Platform::GatedInput& input) { taken_ = input; }

size_t AdminPanel::AddPage(Page page) {
  // The page goes in first, so pages_[selected_] below has an element to read even for the first
  // page.
  pages_.push_back(std::move(page));
  // The first page that can be shown is the one the panel opens on.
  if (!pages_[selected_].enabled) {
    for (size_t i = 0; i < pages_.size(); ++i)
      if (pages_[i].enabled) {
        selected_ = i;
        break;
      }
  }
  return pages_.size() - 1;
}

bool AdminPanel::SelectPage(size_t index) {
  if (index >= pages_.size() || !pages_[index].enabled) return false;
  // While hidden, reselecting changes nothing; while shown, a selected page that is not yet active
  // falls through and is activated.
  if (index == selected_ && (pageActive_ || !shown_)) return true;
  if (pageActive_ && pages_[selected_].onDisable) pages_[selected_].onDisable();
  pageActive_ = false;
  selected_ = index;
  if (shown_) {
    pageActive_ = true;
    if (pages_[selected_].onEnable) RunGuarded(pages_[selected_].onEnable, "opening the page");
  }
  return true;
}

AdminPanel::Page* AdminPanel::PageNamed(std::string_view name) {
  for (auto& p : pages_)
    if (p.name == name) return &p;
  return nullptr;
}

bool AdminPanel::RunGuarded(const std::function<void()>& action, const char* what) {
  try {
    action();
    return true;
  } catch (const std::exception& e) {
    Platform::Log::Error(kAdminPanelArea, std::string("an error while ") + what + " was caught at the panel's edge: " + e.what());
  } catch (...) {
    Platform::Log::Error(kAdminPanelArea, std::string("an error while ") + what + " was caught at the panel's edge");
  }
  return false;
}

void AdminPanel::Update() {
  if (!live()) {
    taken_ = {};
    return;
  }
  if (!valuesLoaded_) {
    // Set before the loop, so a loader that throws is logged and not retried on the next frame.
    valuesLoaded_ = true;
    for (const auto& load : loadingValues_) RunGuarded(load, "restoring the saved panel values");
  }
  if (!shown_) {
    taken_ = {};
    if (Platform::Input::Current().GetKeyDown(kToggleKey)) SetShown(true);
  } else {
    for (Platform::KeyCode k : taken_.keys)
      if (k == kToggleKey || k == Platform::KeyCode::Escape) {
        taken_ = {};
        SetShown(false);
        // Needed after the reset above: taken_.keys has been replaced, so the loop must not
        // advance over it.
        break;
      }
  }
  // The drawer runs hidden too: the frame-rate overlay outlives the panel's content.
  if (drawer_) RunGuarded(drawer_, "drawing the panel");
  taken_ = {};
}

}  // namespace Tillbrook::Game
