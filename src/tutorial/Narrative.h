#pragma once
// The game's little story, told by its mascot in story dialogs: a portrait whose expression follows
// the line, the speaker's name, and lines typed letter by letter. A tap completes the typing of a
// line, the next tap shows the next line, and the tap after the last line closes the dialog. Lines
// are text keys from a configuration asset; a line may carry an emotion tag ("~happy", "~sad",
// "~neutral") that picks the portrait and is taken out of the text.
//
// The welcome story is shown once, on the map after the player's first round; the glades tell a
// story at their middle and at their end when the configuration has one for them.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/Knowledge.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "resources/BaseConfigAsset.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/BasePresenterWithAutoshow.h"

namespace Platform {
class Image;
class TextLabel;
class TextTypewriter;
}  // namespace Platform

namespace Tillbrook::Game {

class ActionManager;
class UserProfileData;
class LearningRules;

enum class NarrativeShadowType { None = 0, Shadow = 1, EdgeShadows = 2, BottomEdgeShadow = 3, Spotlight = 4 };
enum class NarrativeEmotion { Neutral = 0, Happy = 1, Sad = 2 };
enum class NarrativeDialogActions { None = 0, Skip = 1 };

class NarrativeTextTools {
 public:
  // The emotion of the first tag of the table found in the text, with every occurrence of that tag
  // removed (and nothing else); a text without a tag comes back as it is, Neutral.
  static NarrativeEmotion GetEmotionFromText(const std::string& text, std::string& cleanedText);
  static const std::vector<std::pair<std::string, NarrativeEmotion>>& emotionTagsTable();
};

class NarrativeDialogConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(NarrativeDialogConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  std::string SpeakerName = "narrative_doderi_name";
  std::vector<std::string> LocalizationKeys;
  template <class V>
  void Fields(V& v) {
    TB_F(SpeakerName);
    TB_F(LocalizationKeys);
  }
};

// The welcome story's lines (the same record under its own type).
class NarrativeWelcomeDialogConfig : public NarrativeDialogConfig {
  TB_CONFIG_ASSET(NarrativeWelcomeDialogConfig)
};

// The glades' stories: entry g - 1 holds the lines of glade g (empty: no story).
class NarrativeGladesConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(NarrativeGladesConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  std::string SpeakerName = "narrative_doderi_name";
  std::vector<std::vector<std::string>> MiddleNarratives;
  std::vector<std::vector<std::string>> EndNarratives;
  template <class V>
  void Fields(V& v) {
    TB_F(SpeakerName);
    TB_F(MiddleNarratives);
    TB_F(EndNarratives);
  }
};

// The lines of one story.
struct NarrativeStory {
  std::string speakerName = "narrative_doderi_name";
  std::vector<std::string> localizationKeys;
};

struct NarrativeDialogData {
  bool IsFirstShow = true;
  std::string SpeakerLocString;
  std::string FirstTextLocString;
  Knowledge OnExitDialogKnowledge = Knowledge::NONE;
  Platform::Vector3 SpotlightTargetPos{};
  NarrativeShadowType ShadowType = NarrativeShadowType::None;
  // Records the exit knowledge (the story has been seen).
  std::function<void(Knowledge)> recordKnowledge;
};

class NarrativeDialog : public TypedBaseDialog<NarrativeDialogData> {
 public:
  using Data = NarrativeDialogData;
  static constexpr const char* kClassName = "NarrativeDialog";
  static constexpr const char* EMOTION_CHANGE_START = "ChangeStart";
  static constexpr const char* EMOTION_CHANGE_END = "ChangeEnd";
  static constexpr const char* TEXT_CHANGE_START = "TextChangeStart";
  static constexpr const char* TEXT_CHANGE_END = "TextChangeEnd";
  static constexpr const char* TEXT_DISAPPEAR = "TextDisappear";

  Platform::Handle<Platform::TextLabel> mainText_, speakerNameText_;
  Platform::Handle<Platform::TextTypewriter> typewriter_;
  Platform::Handle<Platform::Image> speakerImage_;
  Platform::Handle<Platform::SceneObject> spotlight_, spotlightObj_, shadow_, leftShadow_, topShadow_;
  Platform::Color neutralSprite_{0.95f, 0.8f, 0.35f, 1}, happySprite_{0.45f, 0.8f, 0.3f, 1}, sadSprite_{0.45f, 0.55f, 0.85f, 1};

  bool SupportDialogShadow() const override { return false; }
  bool canBeClosedByShadowTap() const override { return false; }
  void ChangeLineInstant(const std::string& lineLoc);
  void ChangeLine(const std::string& lineLoc);
  void ChangeSpeakerSprite(NarrativeEmotion emotion);
  void ChangeMainText(const std::string& text);
  void SetShadowType(NarrativeShadowType type);
  void MoveSpotlightTTarget();
  void SkipTextAnimation();
  bool IsTextAnimationPlaying() const;
  NarrativeEmotion emotion() const { return curEmotion_; }
  std::string MainText() const;
  void OnHide() override;
  std::string ClassName() const override { return kClassName; }

 protected:
  void OnSetData() override;

 private:
  Platform::Routine TextRoutine(std::string text);
  NarrativeEmotion curEmotion_ = NarrativeEmotion::Neutral;
  Platform::RoutineHandle textRoutine_;
};

class NarrativeDialogMediator : public BaseDialogMediator<NarrativeDialog, NarrativeDialogData> {
 public:
  NarrativeDialogMediator(NarrativeStory story, Platform::Vector3 spotlightTarget,
                          std::function<void(Knowledge)> recordKnowledge);

  NarrativeDialogData GetData() override;
  void ActionHandler(const std::string& action) override;
  void TryAddLine();
  int32_t lineCounter() const { return lineCounter_; }

 protected:
  void SendOpenDialogEvent() override;

 private:
  std::vector<std::string> locKeys_;
  std::string speakerName_;
  int32_t lineCounter_ = 0;
  Platform::Vector3 spotlightTarget_{};
  NarrativeShadowType shadowType_ = NarrativeShadowType::EdgeShadows;
  std::function<void(Knowledge)> recordKnowledge_;
};

// Queues a story on the main action queue: its dialog, then (with a spotlight) a wait for the HUD.
void ShowNarrative(ActionManager* actions, NarrativeStory story, Platform::Vector3 spotlightTarget,
                   std::function<void(Knowledge)> recordKnowledge, std::function<void()> onClosed = nullptr);
// The story of glade g at its middle or its end, when the configuration holds one (else nothing).
bool ShowGladeStory(ActionManager* actions, const NarrativeGladesConfig* config, int32_t glade, bool end,
                    Platform::Vector3 spotlightTarget, std::function<void(Knowledge)> recordKnowledge);

class NarrativeWelcomePresenter : public BasePresenterWithAutoshow {
 public:
  struct Context {
    std::function<std::shared_ptr<UserProfileData>()> profile;
    std::function<bool(Knowledge)> hasKnowledge;
    std::function<void(Knowledge)> recordKnowledge;
    ActionManager* actions = nullptr;
    NarrativeStory story;
    // Whether the story dialog's template is there to be shown.
    std::function<bool()> canShow;
  };
  explicit NarrativeWelcomePresenter(Context context);
  ~NarrativeWelcomePresenter() override;

  bool NeedToAutoshow() override;
  void RequestToShow(std::function<void()>) override {}
  void Show() override;
  void Destroy() override;
  std::string ClassName() const override { return "Tillbrook.Game.NarrativeWelcomePresenter"; }

 private:
  Context context_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The story texts by key: the localized text when a localizer answers, else the English one.
std::string NarrativeText(const std::string& key);

namespace NarrativeTemplates {
void Register();
}

}  // namespace Tillbrook::Game
