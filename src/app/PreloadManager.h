#pragma once
// The loading screen's module: it picks one of two loading views (the regular one, or the one for new
// players), counts the launches of the game, binds the chosen view to the loading tracker and, at the
// end of the start chain, removes both views and itself.
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

namespace Corvanta::Core::Trackers {
class LoadingTracker;
}

namespace Tillbrook::Game {

class Preloader;

class PreloadManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  static constexpr const char* LAUNCH_NUMBER_KEY = "launch_number";
  static constexpr const char* kPrivacyPolicyKey = "PrivacyPolicy";
  static constexpr int TUTOR_AVAILABLE_FOR_NUMBER_SESSIONS1 = 5;

  // Scene wiring.
  void SetViews(Preloader* preloader, Preloader* tutorPreloader);
  void SetLoadingTracker(Corvanta::Core::Trackers::LoadingTracker* tracker);
  // Whether start-up asks for the player's consent (whose dialog stores "PrivacyPolicy"). Without
  // it the flag is never stored; a player then counts as agreed from his second launch on, as one
  // who answered the dialog on his first does. Set before the views are wired.
  void SetConsentAsked(bool asked) { consentAsked_ = asked; }

  Preloader* CurrentPreloader() const;
  bool IsNewPlayerView() const { return newPlayerView_; }

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  Platform::Routine Init() override;
  // Removes the loading screen (both views) and the module's own object.
  void Hide();
  bool IsHidden() const { return hidden_; }
  // Raised by Hide, before the views and the module go.
  Platform::Event<> OnHidden;

  // The view a launch gets: the new-player view without consent or for launches 1 to 4.
  static bool ChoosesNewPlayerView(int32_t launches, int32_t consent);
  // The launch count stored by Init.
  static int32_t NextLaunchNumber(int32_t launches, int32_t consent);

  std::string ClassName() const override { return "PreloadManager"; }

 protected:
  void Awake() override;

 private:
  void ChooseView();

  Platform::Handle<Preloader> currentPreloader_;
  Platform::Handle<Preloader> preloader_;
  Platform::Handle<Preloader> tutorPreloader_;
  bool isPreloaderInited_ = false;
  bool newPlayerView_ = false;
  bool hidden_ = false;
  bool awake_ = false;
  bool consentAsked_ = true;
  int32_t Consent(int32_t launches) const;
  Corvanta::Core::Trackers::LoadingTracker* loadingTracker_ = nullptr;
  Platform::Handle<Platform::Component> trackerHandle_;
};

}  // namespace Tillbrook::Game
