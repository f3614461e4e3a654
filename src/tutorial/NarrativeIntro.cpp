/*
 * Plays the picture story on the loading cover and builds the panel it runs on. Register ties the
 * cover's template name to BuildNarrativeCover, which takes the common cover and puts a panel with
 * three pictures, a subtitle plate and a skip button in place of its story panel. StoryClip turns
 * the pictures into one timed clip, whose events come back through OnClipEvent to SetText and
 * HideText. Show drives the panel by waiting for its clips to stop playing, and OnSkip ends a wait
 * by stopping them. The builder and the component meet through shared names: the clip names, the
 * event names and the "Scene_" object names have to agree.
 */
#include "tutorial/NarrativeIntro.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/Preferences.h"
#include "platform/anim/ClipAsset.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "services/AnalyticsEvent.h"
#include "tutorial/Narrative.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/ScreenManager.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {

namespace RM = Corvanta::Core::ResourceManagement;
using Platform::Color;
using Platform::SceneObject;

namespace {

constexpr const char* kNarrativeIntroArea = "NarrativeIntro";

// The flag is a pointer so that the start event can leave the parameter out: null sends no
// "skipped" at all, while the end event sends true or false.
void SendCutsceneEvent(const char* name, const bool* skipped) {
  Corvanta::Analytics::HACustomEvent event(name);
  event.AddParams("message", LoadingScreenNarrativeCoverComponent::CutsceneType);
  if (skipped) event.AddParams("skipped", Corvanta::Analytics::AnalyticsValue(*skipped));
  DialogFramework::SendAnalytics(event);
}

}  // namespace

// A routine that runs over many frames, with the callback kept in a member until the end. The
// panel has to be active before a clip is played on it. The configured speed applies to "Appear"
// alone.
Platform::Routine LoadingScreenNarrativeCoverComponent::Show(std::function<void()> callback) {
  callback_ = std::move(callback);
  SendCutsceneEvent("cutsceneStart", nullptr);
  SetEnabled(true);
  gameObject().SetActive(true);
  Platform::ClipPlayer* player = animation();
  if (player)
    if (Platform::ClipState* appear = player->State("Appear")) appear->SetSpeed(introSettings_.AnimationSpeed);
  Play("Appear");
  // The wait comes before the first check, so at least one frame passes even when the clip is
  // missing. The player is asked for anew after each frame instead of being kept across the wait,
  // and a player that is gone ends the loop.
  do {
    co_await Platform::NextFrame{};
  } while (animation() && animation()->IsPlaying("Appear"));
  // "Loading" runs at speed 1 whatever the configured speed is, so the times StoryClip gives its
  // pictures and subtitles stay real seconds.
  if ((player = animation()) != nullptr)
    if (Platform::ClipState* loading = player->State(LOADING)) loading->SetSpeed(1);
  // A skip during "Appear" ends only "Appear": the story still plays.
  Play(LOADING);
  do {
    co_await Platform::NextFrame{};
  } while (animation() && animation()->IsPlaying(LOADING));
  // Written once the story has ended or been stopped, and saved before the callback hands control
  // on. A game closed in the middle of the story leaves the flag as it was.
  Preferences::SetInt(kIsIntroShown, 1);
  Preferences::Save();
  SendCutsceneEvent("cutsceneEnd", &isSkipped_);
  if (callback_) callback_();
}

// Called by the clip's "SetText" event. The plate is activated before its fade-in is played, and
// the key is turned into words by NarrativeText, so the clip carries "intro_2" and not the
// sentence itself.
void LoadingScreenNarrativeCoverComponent::SetText(const std::string& key) {
  if (Platform::ClipPlayer* clips = subtitlesAnimation_.get()) {
    ClipOps::ActivateObject(clips);
    ClipOps::Play(clips, SubtitlesAppear);
  }
  if (Platform::TextLabel* label = subtitles_.get()) label->SetText(NarrativeText(key));
}

// The words are emptied at once while the plate is still fading, so the fade-out shows the plate
// without text.
void LoadingScreenNarrativeCoverComponent::HideText() {
  if (Platform::ClipPlayer* clips = subtitlesAnimation_.get()) ClipOps::Play(clips, SubtitlesDisappear);
  if (Platform::TextLabel* label = subtitles_.get()) label->SetText("");
}

// Later taps return at the first line, so the work is done once. Stopping the panel's player makes
// IsPlaying false, which ends the loop Show is waiting in at its next frame; Show then goes on by
// itself, and nothing is called back from here.
void LoadingScreenNarrativeCoverComponent::OnSkip() {
  if (isSkipped_) return;
  HideText();
  if (Platform::ClipPlayer* clips = subtitlesAnimation_.get()) clips->Stop();
  if (Platform::ClipPlayer* clips = animation()) clips->Stop();
  isSkipped_ = true;
}

// Returns true for the two events StoryClip puts into the clip and false for other names, which
// are left unhandled.
bool LoadingScreenNarrativeCoverComponent::OnClipEvent(const Platform::ClipEvent& e) {
  if (e.functionName == kSetTextEvent) {
    SetText(e.stringParameter);
    return true;
  }
  if (e.functionName == kHideTextEvent) {
    HideText();
    return true;
  }
  return false;
}

std::string LoadingScreenNarrativeCoverComponent::subtitles() const {
  const Platform::TextLabel* label = subtitles_.get();
  return label ? label->text() : std::string();
}

// ---- the cover's looks: three pictures drawn from shapes ----

namespace NarrativeIntroTemplates {
namespace {

using namespace FrameworkTemplates;

// One key for each picture, in order: the number of keys decides how many scenes are built and how
// long the clip is. Picture draws three different scenes, so a fourth key would show the third
// scene again.
struct Pictures {
  float seconds = 3.2f;  // each picture's time in the story
  std::vector<std::string> keys{"intro_1", "intro_2", "intro_3"};
};

void Box(SceneObject& parent, const std::string& name, float x, float y, float w, float h, Color color, float radius = 0) {
  auto o = Ui(&parent, name);
  Place(*o, x, y, w, h);
  Shape(*o, color, radius, false);
}

// The object's name counts from 1 while the index counts from 0: index 0 becomes "Scene_1".
// StoryClip addresses the pictures by these names, so a change here has to be made there too.
std::shared_ptr<SceneObject> Picture(SceneObject& panel, int index) {
  auto scene = Ui(&panel, "Scene_" + std::to_string(index + 1));
  Stretch(*scene);
  switch (index) {
    case 0:  // the farm in its good days: a sunny morning, the red barn, flowers
      Shape(*scene, {0.55f, 0.78f, 0.95f, 1}, 0, false);
      Box(*scene, "Sun", 300, 620, 260, 260, {1.0f, 0.9f, 0.45f, 1}, 130);
      Box(*scene, "Hill", 0, -560, 1400, 900, {0.42f, 0.70f, 0.32f, 1}, 300);
      Box(*scene, "Roof", -120, 40, 560, 200, {0.38f, 0.22f, 0.18f, 1}, 40);
      Box(*scene, "Barn", -120, -160, 480, 360, {0.72f, 0.20f, 0.16f, 1}, 10);
      Box(*scene, "Door", -120, -230, 160, 220, {0.95f, 0.90f, 0.80f, 1}, 10);
      for (int i = 0; i < 5; ++i)
        Box(*scene, "Flower_" + std::to_string(i), -380.0f + 190.0f * static_cast<float>(i), -480, 60, 60,
            i % 2 ? Color{0.98f, 0.55f, 0.70f, 1} : Color{1.0f, 0.95f, 0.5f, 1}, 30);
      break;
    // The hill, the barn and the door keep the places and sizes of the first picture, which is
    // what makes it read as the same farm. Moving one of them means moving it in both cases.
    case 1:  // the farm left alone: a grey evening, the roof fallen in, weeds up to the door
      Shape(*scene, {0.45f, 0.45f, 0.60f, 1}, 0, false);
      Box(*scene, "Moon", -300, 640, 180, 180, {0.92f, 0.92f, 0.85f, 1}, 90);
      Box(*scene, "Hill", 0, -560, 1400, 900, {0.26f, 0.40f, 0.26f, 1}, 300);
      Box(*scene, "Barn", -120, -160, 480, 360, {0.45f, 0.22f, 0.20f, 1}, 10);
      Box(*scene, "BrokenRoof", -230, 30, 300, 120, {0.30f, 0.22f, 0.20f, 1}, 20);
      Box(*scene, "Door", -120, -230, 160, 220, {0.20f, 0.15f, 0.12f, 1}, 10);
      // The step i % 3 sets place and height together: the weeds are 200, 240 and 280 high at y
      // -330, -350 and -370, and then the pattern repeats.
      for (int i = 0; i < 9; ++i)
        Box(*scene, "Weed_" + std::to_string(i), -460.0f + 115.0f * static_cast<float>(i),
            -330.0f - 20.0f * static_cast<float>(i % 3), 50, 200.0f + 40.0f * static_cast<float>(i % 3), {0.20f, 0.48f, 0.22f, 1},
            25);
      break;
    default:  // the mascot waits with the last seeds for the new neighbour
      Shape(*scene, {0.99f, 0.86f, 0.60f, 1}, 0, false);
      Box(*scene, "Hill", 0, -560, 1400, 900, {0.45f, 0.68f, 0.33f, 1}, 300);
      Box(*scene, "Body", 0, -40, 420, 420, {0.95f, 0.80f, 0.35f, 1}, 210);
      Box(*scene, "EyeLeft", -80, 40, 60, 60, {0.15f, 0.12f, 0.10f, 1}, 30);
      Box(*scene, "EyeRight", 80, 40, 60, 60, {0.15f, 0.12f, 0.10f, 1}, 30);
      Box(*scene, "Beak", 0, -50, 110, 70, {0.93f, 0.50f, 0.20f, 1}, 30);
      Box(*scene, "Seeds", 260, -240, 150, 110, {0.62f, 0.42f, 0.22f, 1}, 30);
      for (int i = 0; i < 3; ++i)
        Box(*scene, "Star_" + std::to_string(i), -330.0f + 330.0f * static_cast<float>(i),
            460.0f + 60.0f * static_cast<float>(i % 2), 90, 90, {1.0f, 0.95f, 0.55f, 1}, 45);
      break;
  }
  return scene;
}

// The empty path addresses the object that holds the clip player, so the fade acts on that
// object's own CanvasGroup. The result may be null, and the callers check it before adding the
// clip.
std::shared_ptr<Platform::ClipAsset> Fade(const std::string& name, float seconds, float from, float to) {
  auto clip = Platform::ClipAsset::Create(name, seconds, Platform::ClipWrap::Once);
  if (clip) clip->AddCurve("", "CanvasGroup", "alpha", Platform::AnimationCurve::Linear(0, from, seconds, to));
  return clip;
}

// "Loading": the pictures one after another, each with its subtitle.
std::shared_ptr<Platform::ClipAsset> StoryClip(const Pictures& p) {
  // With the default 3.2 seconds and three keys the story lasts 9.6 seconds.
  const float length = p.seconds * static_cast<float>(p.keys.size());
  std::string error;
  auto clip =
      Platform::ClipAsset::Create(LoadingScreenNarrativeCoverComponent::LOADING, length, Platform::ClipWrap::Once, &error);
  if (!clip) {
    Platform::Log::Error(kNarrativeIntroArea, "the story clip cannot be made: " + error);
    return clip;
  }
  // Each picture is switched on at its start and off when the next one begins. For i = 1 at 3.2
  // seconds a picture the keys are 0 at time 0, 1 at 3.2 and 0 at 6.4. The first picture has no
  // leading key, since its start is already time 0, and the last has no closing one, so it stays
  // in view when the clip ends.
  for (size_t i = 0; i < p.keys.size(); ++i) {
    const float start = p.seconds * static_cast<float>(i);
    std::vector<std::pair<float, float>> keys;
    if (i > 0) keys.emplace_back(0.0f, 0.0f);
    keys.emplace_back(start, 1.0f);
    if (i + 1 < p.keys.size()) keys.emplace_back(start + p.seconds, 0.0f);
    clip->AddCurve("Scene_" + std::to_string(i + 1), "SceneObject", "active", Platform::AnimationCurve::Step(keys), &error);
    Platform::ClipEvent show;
    // The subtitle comes 0.2 seconds after its picture and goes 0.3 seconds before the next one:
    // for the second picture at the default time, 3.4 and 6.1.
    show.time = start + 0.2f;
    show.functionName = LoadingScreenNarrativeCoverComponent::kSetTextEvent;
    show.stringParameter = p.keys[i];
    clip->AddEvent(show, &error);
    Platform::ClipEvent hide;
    hide.time = start + p.seconds - 0.3f;
    hide.functionName = LoadingScreenNarrativeCoverComponent::kHideTextEvent;
    clip->AddEvent(hide, &error);
  }
  // Trouble with a single curve or event is logged, but the clip is still returned and plays with
  // what it has.
  if (!error.empty()) Platform::Log::Error(kNarrativeIntroArea, "the story clip: " + error);
  return clip;
}

void BuildIntroPanel(const RM::ObjectTemplate& t, LoadingScreenCover& cover) {
  using BT = LoadingScreenCover::HINT_BACKSTAGE_TYPE;
  SceneObject& root = cover.gameObject();
  int index = -1;
  // The plain story panel is removed, and its place among its siblings is remembered so that the
  // new panel can take it. Without an old panel the index stays -1 and the new one remains where
  // it was added.
  if (auto old = cover.backs_.find(BT::NARRATIVE); old != cover.backs_.end()) {
    if (LoadingScreenCoverComponent* plain = old->second.get()) {
      index = plain->gameObject().GetSiblingIndex();
      SceneObject::Destroy(&plain->gameObject());
    }
  }
  Pictures pictures;
  pictures.seconds = t.Float("introPictureSeconds", pictures.seconds, 0.5f, 30);
  auto panel = Ui(&root, "NARRATIVE");
  Stretch(*panel);
  Shape(*panel, t.ColorValue("narrativeColor", {0.95f, 0.84f, 0.64f, 1}), 0, false);
  if (index >= 0) panel->SetSiblingIndex(index);
  // Just the first picture is active, so it is the one seen during "Appear", before the curves of
  // "Loading" take over the switching.
  for (size_t i = 0; i < pictures.keys.size(); ++i) Picture(*panel, static_cast<int>(i))->SetActive(i == 0);

  // The subtitles on a plate at the bottom, fading in and out with each line.
  auto subtitles = Ui(panel.get(), "Subtitles");
  Place(*subtitles, 0, -760, 980, 240);
  Shape(*subtitles, {0, 0, 0, 0.55f}, 40, false);
  // Invisible until the first SetText plays the fade-in; otherwise the empty plate would be seen
  // under the first picture.
  subtitles->AddComponent<Platform::CanvasGroup>()->SetAlpha(0);
  auto text = Ui(subtitles.get(), "Text");
  Stretch(*text, 40, 20, 40, 20);
  auto* label = Label(*text, "", t.Float("subtitlesFontSize", 50, 8, 200), {1, 1, 1, 1});
  auto* subtitleClips = subtitles->AddComponent<Platform::ClipPlayer>();
  const float fade = t.Float("subtitlesFadeSeconds", 0.3f, 0, 5);
  if (auto c = Fade(LoadingScreenNarrativeCoverComponent::SubtitlesAppear, fade, 0, 1)) subtitleClips->AddClip(c);
  if (auto c = Fade(LoadingScreenNarrativeCoverComponent::SubtitlesDisappear, fade, 1, 0)) subtitleClips->AddClip(c);

  auto hint = Ui(panel.get(), "SkipHint");
  Place(*hint, 300, 880, 420, 80);
  Label(*hint, NarrativeText("intro_skip"), 34, {1, 1, 1, 0.85f});

  // This has to come before the story clip is added, because the story goes into the same player,
  // which is read from the panel on the next line.
  AddFadeClips(*panel, t.Float("appearSeconds", 0.35f, 0, 5), t.Float("disappearSeconds", 0.35f, 0, 5));
  auto* clips = panel->GetComponent<Platform::ClipPlayer>();
  if (auto story = StoryClip(pictures)) clips->AddClip(story);

  auto* intro = panel->AddComponent<LoadingScreenNarrativeCoverComponent>();
  intro->CanvasScalerMatch = t.Float("canvasScalerMatch", 0.5f, 0, 1);
  intro->introSettings_.AnimationSpeed = t.Float("introAnimationSpeed", 1, 0.05f, 20);
  intro->subtitles_ = SceneObject::HandleOf(label);
  intro->subtitlesAnimation_ = SceneObject::HandleOf(subtitleClips);

  // A tap anywhere skips.
  auto tap = Ui(panel.get(), "Button_Skip");
  Stretch(*tap);
  auto* tapImage = Shape(*tap, {0, 0, 0, 0}, 0, true);
  auto* button = tap->AddComponent<Platform::Button>();
  button->SetTargetGraphic(tapImage);
  auto handle = SceneObject::HandleOf(intro);
  // The click holds a handle and not the pointer, so a tap that arrives after the component is
  // gone does nothing.
  button->onClick.Add([handle] {
    if (LoadingScreenNarrativeCoverComponent* shown = handle.get()) shown->OnSkip();
  });

  // The cover's table now leads to the intro instead of the removed panel. The panel itself stays
  // inactive until Show turns it on.
  cover.backs_[BT::NARRATIVE] = handle;
  panel->SetActive(false);
}

// If the common cover could not be built or lacks its component, the root goes back as it is,
// without the intro.
std::shared_ptr<SceneObject> BuildNarrativeCover(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto root = BuildLoadingCover(t, parent);
  if (LoadingScreenCover* cover = root ? root->GetComponent<LoadingScreenCover>() : nullptr) BuildIntroPanel(t, *cover);
  return root;
}

}  // namespace

void Register() { RM::ObjectTemplates::Register("PermanentHUD", ScreenManager::kNarrativeLoadingScreen, BuildNarrativeCover); }

}  // namespace NarrativeIntroTemplates
}  // namespace Tillbrook::Game
