#pragma once
// The device's native alert dialog: a title, a message and two buttons; it reports its outcome
// once, to the listener given with it. Two forms: one drawn in the game's window over everything
// (a tap on a button answers), and one for runs without a window that answers as it is told.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace Platform::Services {

enum class AlertOutcome { Positive, Negative, Dismissed };

struct AlertRequest {
  std::string title;
  std::string message;
  std::string positive;
  std::string negative;
};

class INativeAlert {
 public:
  virtual ~INativeAlert() = default;
  // A second alert while one is open replaces it (the first never reports).
  virtual void Show(const AlertRequest& request, std::function<void(AlertOutcome)> listener) = 0;
  virtual bool IsShowing() const = 0;
};

// Drawn in the window, on a canvas of its own above every other layer.
class WindowAlert final : public INativeAlert {
 public:
  // The alert's objects go under `parent` (the application's object).
  explicit WindowAlert(SceneObject* parent) : parent_(parent) {}
  ~WindowAlert() override;
  void Show(const AlertRequest& request, std::function<void(AlertOutcome)> listener) override;
  bool IsShowing() const override { return static_cast<bool>(root_); }
  // The alert's top object while it shows (for tests and screenshots); none otherwise.
  SceneObject* root() const { return root_.get(); }
  // The two buttons' objects while the alert shows.
  SceneObject* positiveButton() const { return positive_; }
  SceneObject* negativeButton() const { return negative_; }

 private:
  void Answer(AlertOutcome outcome);

  SceneObject* parent_;
  std::shared_ptr<SceneObject> root_;
  SceneObject* positive_ = nullptr;
  SceneObject* negative_ = nullptr;
  std::function<void(AlertOutcome)> listener_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Without a window: answers each alert with the next outcome of its script, or leaves it open when
// the script has run out and `holdWhenEmpty` is set (otherwise the last outcome repeats).
class ScriptedAlert final : public INativeAlert {
 public:
  explicit ScriptedAlert(std::deque<AlertOutcome> script = {}, bool holdWhenEmpty = false)
      : script_(std::move(script)), hold_(holdWhenEmpty) {}
  void Show(const AlertRequest& request, std::function<void(AlertOutcome)> listener) override;
  bool IsShowing() const override { return static_cast<bool>(listener_); }
  // Answers the alert that is open (false when none is).
  bool Answer(AlertOutcome outcome);
  const std::vector<AlertRequest>& shown() const { return shown_; }

 private:
  std::deque<AlertOutcome> script_;
  bool hold_;
  std::optional<AlertOutcome> last_;
  std::function<void(AlertOutcome)> listener_;
  std::vector<AlertRequest> shown_;
};

}  // namespace Platform::Services
