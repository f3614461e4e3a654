#pragma once
// The intro cutscene: at the very first start of an installation the narrative loading cover's story
// panel plays a short picture story with subtitles while the game goes from the first round to the
// map. It plays "Appear", then "Loading" (the story itself, whose timed events show and hide the
// subtitles), and then keeps the plain loading cover for every later start ("IsIntroShown"). A tap
// anywhere skips it.
#include <functional>
#include <string>

#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/LoadingScreenCover.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

// The cover's settings of the intro.
struct IntroSettings {
  float AnimationSpeed = 1;
};

class LoadingScreenNarrativeCoverComponent : public LoadingScreenCoverComponent, public Platform::ClipEventReceiver {
 public:
  static constexpr const char* LOADING = "Loading";
  static constexpr const char* CutsceneType = "intro";
  static constexpr const char* SubtitlesAppear = "SubtitlesAppear";
  static constexpr const char* SubtitlesDisappear = "SubtitlesDisappear";
  static constexpr const char* kIsIntroShown = "IsIntroShown";
  // The clip events of "Loading": "SetText" with the text key as its string, and "HideText".
  static constexpr const char* kSetTextEvent = "SetText";
  static constexpr const char* kHideTextEvent = "HideText";

  IntroSettings introSettings_;
  Platform::Handle<Platform::TextLabel> subtitles_;
  Platform::Handle<Platform::ClipPlayer> subtitlesAnimation_;

  // Plays the intro to its end (or to a skip), stores that it has been shown and calls back.
  Platform::Routine Show(std::function<void()> callback) override;
  void SetText(const std::string& key);
  void HideText();
  // Once only: the subtitles go, every clip of the panel stops.
  void OnSkip();

  bool OnClipEvent(const Platform::ClipEvent& e) override;
  bool isSkipped() const { return isSkipped_; }
  std::string subtitles() const;
  std::string ClassName() const override { return "LoadingScreenNarrativeCoverComponent"; }

 private:
  bool isSkipped_ = false;
};

namespace NarrativeIntroTemplates {
// The narrative loading cover: the common cover whose story panel is the intro.
void Register();
}  // namespace NarrativeIntroTemplates

}  // namespace Tillbrook::Game
