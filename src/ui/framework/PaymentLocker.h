#pragma once
// The full-screen locker the scene lock shows over everything while a purchase or another long
// operation runs: a dark veil with a main text and a warning line.
#include <string>

#include "core/SceneLockManager.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class TextLabel;
class ClipPlayer;
}  // namespace Platform

namespace Tillbrook::Game {

class PaymentLocker : public Platform::Component, public ISceneLocker {
 public:
  static constexpr const char* kClassName = "PaymentLocker";
  std::string ClassName() const override { return kClassName; }

  // Activates the view and plays its "Appear" clip.
  void Show() override;
  // Plays "Disappear" and deactivates the view when the clip has ended.
  void Hide() override;
  void SetText(const std::string& message, const std::string& warning) override;

  void SetParts(Platform::TextLabel* text, Platform::TextLabel* warning, Platform::ClipPlayer* clips);
  const std::string& Text() const { return text_; }
  const std::string& Warning() const { return warning_; }

 private:
  Platform::Routine DeactivateAfterDisappear();
  Platform::Handle<Platform::TextLabel> textLabel_, warningLabel_;
  Platform::Handle<Platform::ClipPlayer> clips_;
  Platform::RoutineHandle hiding_;
  std::string text_, warning_;
};

}  // namespace Tillbrook::Game
