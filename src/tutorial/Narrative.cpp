/*
 * Tells short stories line by line in a full-screen dialog with a speaker, a text box and a
 * backdrop. ShowNarrative wraps a story's text keys in a mediator and queues the dialog. The
 * mediator's GetData supplies the first line; after that a "Skip" tap either finishes the typing
 * or moves the mediator's line counter on, until the keys run out and the dialog closes. The
 * welcome presenter and ShowGladeStory both enter through ShowNarrative. Build creates the
 * dialog's objects and fills the view's handles, so Register has to run before a story is opened.
 */
#include "tutorial/Narrative.h"

#include <map>

#include "core/ActionManager.h"
#include "core/LocalizedText.h"
#include "data/UserProfileData.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextTypewriter.h"
#include "platform/ui/UiBuild.h"
#include "resources/ConfigAssetJson.h"
#include "resources/ObjectTemplate.h"
#include "tutorial/NarrativeIntro.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogAnalyticsEvents.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/PartOfDialog.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(NarrativeDialogConfig)
TB_CONFIG_ASSET_JSON(NarrativeWelcomeDialogConfig)
TB_CONFIG_ASSET_JSON(NarrativeGladesConfig)

namespace {
constexpr const char* kArea = "Narrative";

// Texts by key, handed to LocalizeOr by NarrativeText. The map is a function-local static built on
// the first call, so the returned reference stays good afterwards. A story line may carry an
// emotion tag such as ~sad, which the view cuts out before it shows the line.
const std::map<std::string, std::string>& English() {
  static const std::map<std::string, std::string> texts{
      {"narrative_doderi_name", "Doderi"},
      {"narrative_welcome_1", "~happy Hello, neighbour! Welcome to Tillbrook."},
      {"narrative_welcome_2", "The old farm has been quiet for years. The glades are overgrown..."},
      {"narrative_welcome_3", "~sad The barn roof leaks, and the orchard has not seen a picker since spring."},
      {"narrative_welcome_4", "~happy But every card you clear brings the stars that wake the glades. Let's get going!"},
      {"intro_1", "Once, Tillbrook was the merriest farm in the valley."},
      {"intro_2", "Then the farmers went away, and the glades grew wild."},
      {"intro_3", "Doderi kept the last seeds safe, waiting for a new neighbour: you!"},
      {"intro_skip", "Tap to skip"},
      {"narrative_tap_to_continue", "Tap to continue"}};
  return texts;
}
}  // namespace

// The result still holds its emotion tags. Story lines go on through GetEmotionFromText, but the
// speaker's name and the tap hint go straight to their labels, so a tag in those texts would be
// seen on screen.
std::string NarrativeText(const std::string& key) { return Corvanta::Core::Utils::LocalizeOr(key, English()); }

// The order counts: GetEmotionFromText settles on the first entry found anywhere in the text. A
// line with both ~sad and ~happy is happy, and its ~sad stays in the text. A new tag that begins
// with an existing one must stand before it: "~sadder" placed after "~sad" would be read as sad
// and leave "der" behind.
const std::vector<std::pair<std::string, NarrativeEmotion>>& NarrativeTextTools::emotionTagsTable() {
  static const std::vector<std::pair<std::string, NarrativeEmotion>> table{
      {"~neutral", NarrativeEmotion::Neutral}, {"~happy", NarrativeEmotion::Happy}, {"~sad", NarrativeEmotion::Sad}};
  return table;
}

NarrativeEmotion NarrativeTextTools::GetEmotionFromText(const std::string& text, std::string& cleanedText) {
  // Set before the search, so a text without a tag comes out unchanged and neutral.
  cleanedText = text;
  for (const auto& [tag, emotion] : emotionTagsTable()) {
    if (text.find(tag) == std::string::npos) continue;
    std::string out;
    size_t from = 0;
    // Copies the stretches between the tags and steps over each tag. "a~sadb~sadc" finds tags at 1
    // and 6, copies "a", "b" and then the tail "c", giving "abc". Spaces around a tag are kept:
    // "~happy Hello" becomes " Hello".
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, from)) {
      out.append(text, from, at - from);
      from = at + tag.size();
    }
    out.append(text, from, std::string::npos);
    cleanedText = out;
    return emotion;
  }
  return NarrativeEmotion::Neutral;
}

// ---- the view ----

void NarrativeDialog::OnSetData() {
  if (auto* l = speakerNameText_.get()) l->SetText(NarrativeText(data_.SpeakerLocString));
  // The opening line is set directly, with no change clips; those belong to ChangeLine, which
  // replaces a line already on screen.
  ChangeLineInstant(data_.FirstTextLocString);
  SetShadowType(data_.ShadowType);
  MoveSpotlightTTarget();
}

void NarrativeDialog::ChangeLineInstant(const std::string& lineLoc) {
  std::string text;
  ChangeSpeakerSprite(NarrativeTextTools::GetEmotionFromText(NarrativeText(lineLoc), text));
  ChangeMainText(text);
}

void NarrativeDialog::ChangeLine(const std::string& lineLoc) {
  std::string text;
  const NarrativeEmotion emotion = NarrativeTextTools::GetEmotionFromText(NarrativeText(lineLoc), text);
  // The portrait has no change clips in this build: it changes at once.
  if (emotion != curEmotion_) ChangeSpeakerSprite(emotion);
  // A change still waiting for its clip is dropped first; otherwise the older routine could write
  // its text over the newer line.
  textRoutine_.Stop();
  textRoutine_ = StartRoutine(TextRoutine(std::move(text)), "NarrativeDialog.ChangeLine");
}

// Plays the start clip, swaps the text once that clip has ended, then plays the end clip. The text
// is taken by value because the routine outlives ChangeLine's local string. With no clip player,
// or when the start clip does not play, the swap happens without that wait.
Platform::Routine NarrativeDialog::TextRoutine(std::string text) {
  auto* clips = GetComponent<Platform::ClipPlayer>();
  if (clips && clips->Play(TEXT_CHANGE_START)) {
    // The wait holds a handle rather than the pointer: if the clip player goes away meanwhile, the
    // condition turns true and the wait ends.
    auto ended = [h = Platform::SceneObject::HandleOf(clips)] {
      auto* c = h.get();
      return !c || !c->IsPlaying(TEXT_CHANGE_START);
    };
    co_await Platform::Until{ended};
  }
  ChangeMainText(text);
  co_await Platform::Seconds{0.1f};
  if (clips) clips->Play(TEXT_CHANGE_END);
}

void NarrativeDialog::ChangeSpeakerSprite(NarrativeEmotion emotion) {
  // Kept even when there is no portrait image, since ChangeLine compares the next line's emotion
  // with it. The "sprites" here are colours put on the one portrait image, and an emotion that is
  // neither sad nor happy gets the neutral one.
  curEmotion_ = emotion;
  if (auto* img = speakerImage_.get())
    img->SetColor(emotion == NarrativeEmotion::Sad     ? sadSprite_
                  : emotion == NarrativeEmotion::Happy ? happySprite_
                                                       : neutralSprite_);
}

void NarrativeDialog::ChangeMainText(const std::string& text) {
  // The label gets its text before the typewriter starts, so that the new line is the one typed
  // out.
  if (auto* l = mainText_.get()) l->SetText(text);
  if (auto* t = typewriter_.get()) t->ShowText();
}

std::string NarrativeDialog::MainText() const {
  const auto* l = mainText_.get();
  return l ? l->text() : std::string();
}

// Sets all four backdrop objects on each call, so nothing is left over from an earlier type.
// Spotlight shows the ring and both edge shadows, EdgeShadows the edges without the ring, Shadow
// the full shade alone; for another type all four are off.
void NarrativeDialog::SetShadowType(NarrativeShadowType type) {
  auto on = [](Platform::Handle<Platform::SceneObject>& h, bool v) {
    if (auto* o = h.get()) o->SetActive(v);
  };
  on(spotlightObj_, type == NarrativeShadowType::Spotlight);
  on(leftShadow_, type == NarrativeShadowType::Spotlight || type == NarrativeShadowType::EdgeShadows);
  on(topShadow_, type == NarrativeShadowType::Spotlight || type == NarrativeShadowType::EdgeShadows);
  on(shadow_, type == NarrativeShadowType::Shadow);
}

void NarrativeDialog::MoveSpotlightTTarget() {
  const auto& p = data_.SpotlightTargetPos;
  // An all-zero position means "no target", the same convention as in the mediator and
  // ShowNarrative. A target exactly at the origin therefore cannot be expressed.
  if (p.x == 0 && p.y == 0 && p.z == 0) return;
  if (auto* s = spotlight_.get()) s->transform().SetPosition(p);
}

void NarrativeDialog::SkipTextAnimation() {
  if (auto* t = typewriter_.get()) t->SkipTypewriter();
}

bool NarrativeDialog::IsTextAnimationPlaying() const {
  const auto* t = typewriter_.get();
  // Text that is fully shown, or a missing typewriter, counts as not playing, so the mediator's
  // next tap moves on to another line.
  return t && t->phase() == Platform::TextTypewriter::Phase::Appearing;
}

void NarrativeDialog::OnHide() {
  if (auto* clips = GetComponent<Platform::ClipPlayer>()) clips->Play(TEXT_DISAPPEAR);
  SkipTextAnimation();
  if (auto* t = typewriter_.get()) t->SetEnabled(false);
  // Stopped so that a pending line change cannot set new text on a dialog that is on its way out.
  textRoutine_.Stop();
  if (data_.OnExitDialogKnowledge != Knowledge::NONE && data_.recordKnowledge) data_.recordKnowledge(data_.OnExitDialogKnowledge);
}

// ---- the mediator ----

NarrativeDialogMediator::NarrativeDialogMediator(NarrativeStory story, Platform::Vector3 spotlightTarget,
                                                 std::function<void(Knowledge)> recordKnowledge)
    : locKeys_(std::move(story.localizationKeys)),
      speakerName_(std::move(story.speakerName)),
      recordKnowledge_(std::move(recordKnowledge)) {
  if (locKeys_.empty()) Platform::Log::Error(kArea, "Localization keys list is empty!");
  // One non-zero coordinate is enough to make it a target and switch the backdrop to the
  // spotlight; otherwise shadowType_ keeps its initial value.
  if (spotlightTarget.x != 0 || spotlightTarget.y != 0 || spotlightTarget.z != 0) {
    spotlightTarget_ = spotlightTarget;
    shadowType_ = NarrativeShadowType::Spotlight;
  }
}

NarrativeDialogData NarrativeDialogMediator::GetData() {
  NarrativeDialogData d;
  d.IsFirstShow = true;
  d.SpeakerLocString = speakerName_;
  d.FirstTextLocString = locKeys_.empty() ? std::string() : locKeys_.front();
  // The view reports this knowledge through recordKnowledge in OnHide; without a callback nothing
  // is recorded.
  d.OnExitDialogKnowledge = Knowledge::NARRATIVE_WELCOME;
  d.SpotlightTargetPos = spotlightTarget_;
  d.ShadowType = shadowType_;
  d.recordKnowledge = recordKnowledge_;
  return d;
}

void NarrativeDialogMediator::ActionHandler(const std::string& action) {
  NarrativeDialog* view = Dialog();
  // Taps are ignored while the dialog is still appearing, so an early tap cannot skip a line the
  // player has not seen.
  if (!view || view->IsAppearing()) return;
  if (action != "Skip") return;
  // The first tap during typing completes the line and stops there; it takes another tap to go on.
  if (view->IsTextAnimationPlaying()) {
    view->SkipTextAnimation();
    return;
  }
  TryAddLine();
}

void NarrativeDialogMediator::TryAddLine() {
  ++lineCounter_;
  // The counter is an index into the keys. With four keys, 3 is the last line shown, and a tap
  // that brings the counter to 4 closes the dialog.
  if (lineCounter_ >= static_cast<int32_t>(locKeys_.size())) {
    CloseDialog();
    return;
  }
  if (NarrativeDialog* view = Dialog()) view->ChangeLine(locKeys_[lineCounter_]);
}

void NarrativeDialogMediator::SendOpenDialogEvent() {
  // The first text key goes out as the event's tab, which tells one story from another under the
  // same dialog name; a story without keys sends no tab.
  const std::optional<std::string> tab = locKeys_.empty() ? std::nullopt : std::optional<std::string>(locKeys_.front());
  DialogFramework::SendAnalytics(OpenDialogEvent(DialogName(), AutoShow, DialogFramework::ActiveSceneName(), tab));
}

void ShowNarrative(ActionManager* actions, NarrativeStory story, Platform::Vector3 spotlightTarget,
                   std::function<void(Knowledge)> recordKnowledge, std::function<void()> onClosed) {
  const bool spotlight = spotlightTarget.x != 0 || spotlightTarget.y != 0 || spotlightTarget.z != 0;
  auto mediator = std::make_shared<NarrativeDialogMediator>(std::move(story), spotlightTarget, std::move(recordKnowledge));
  ShowDialogAnimation::Data show;
  show.mediator = mediator;
  show.onDisappearCallback = std::move(onClosed);
  show.debugFrom = "Narrative";
  if (!actions) {
    Platform::Log::Error(kArea, "no action queue to show the story on");
    // The callback has already been moved into show, so it is called from there. Running it at
    // once keeps a caller that waits for the story's end from waiting for good.
    if (show.onDisappearCallback) show.onDisappearCallback();
    return;
  }
  actions->AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
  if (spotlight) actions->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
}

// Returns false, with nothing queued, when there is no config, the glade number is below 1, or
// that glade has no lines.
bool ShowGladeStory(ActionManager* actions, const NarrativeGladesConfig* config, int32_t glade, bool end,
                    Platform::Vector3 spotlightTarget, std::function<void(Knowledge)> recordKnowledge) {
  if (!config || glade < 1) return false;
  const auto& list = end ? config->EndNarratives : config->MiddleNarratives;
  // Glades count from 1 and the lists from 0: glade 3 reads entry 2. An empty entry keeps the
  // place of a glade without a story, so later entries keep their numbers.
  const size_t i = static_cast<size_t>(glade - 1);
  if (i >= list.size() || list[i].empty()) return false;
  ShowNarrative(actions, NarrativeStory{config->SpeakerName, list[i]}, spotlightTarget, std::move(recordKnowledge));
  return true;
}

// ---- the welcome story ----

NarrativeWelcomePresenter::NarrativeWelcomePresenter(Context context) : context_(std::move(context)) {}

NarrativeWelcomePresenter::~NarrativeWelcomePresenter() { *alive_ = false; }

bool NarrativeWelcomePresenter::NeedToAutoshow() {
  const auto profile = context_.profile ? context_.profile() : nullptr;
  if (!profile || WasShown()) return false;
  const bool seen = context_.hasKnowledge && context_.hasKnowledge(Knowledge::NARRATIVE_WELCOME);
  // Exactly one played level is required, so a profile with 0 or 2 does not get the story. Without
  // a hasKnowledge callback the story counts as not seen.
  return profile->PlayedLevelsAmount() == 1 && !seen;
}

void NarrativeWelcomePresenter::Show() {
  // Recorded as soon as it is shown: a game closed during the story does not tell it again.
  if (context_.recordKnowledge) context_.recordKnowledge(Knowledge::NARRATIVE_WELCOME);
  if (!context_.actions || (context_.canShow && !context_.canShow())) {
    // Nothing that could show the story: the queue of the map goes on at once.
    Platform::Log::Error(kArea, "the welcome story cannot be shown: no story dialog or no action queue");
    // Completing here matters because the other call to Complete sits in the story's close
    // callback, which is never set up on this path.
    Complete();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  ShowNarrative(context_.actions, context_.story, {}, context_.recordKnowledge, [this, alive] {
    // The dialog may close after the presenter is gone. The lock fails once the presenter is
    // destroyed, and the flag is false after Destroy, so in both cases this is left untouched.
    if (auto a = alive.lock(); a && *a) Complete();
  });
}

void NarrativeWelcomePresenter::Destroy() {
  RemoveEventListeners();
  *alive_ = false;
}

// ---- the template ----

namespace NarrativeTemplates {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;
using Platform::SceneObject;

using Platform::UiBuild::Place;
using Platform::UiBuild::Ui;
Platform::Image* Shape(SceneObject& o, Platform::Color c, Platform::SpriteShape shape, float radius, bool raycast) {
  auto* i = o.AddComponent<Platform::Image>();
  i->SetShape(shape);
  // A radius of 0 leaves the image's own corner setting as it is.
  if (radius > 0) i->SetCornerRadius(radius);
  i->SetColor(c);
  i->SetRaycastTarget(raycast);
  return i;
}
Platform::TextLabel* Text(SceneObject& o, float size, Platform::Color c, bool bold) {
  auto* l = o.AddComponent<Platform::TextLabel>();
  l->SetFontSize(size);
  l->SetColor(c);
  l->SetBold(bold);
  l->SetRaycastTarget(false);
  return l;
}

// The story dialog: the whole screen is its tap button; the backdrop (edge shades or a spotlight),
// the mascot's portrait, the speaker's name and the text box at the bottom.
std::shared_ptr<SceneObject> Build(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto root = Ui(parent, t.name);
  root->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  auto* view = root->AddComponent<NarrativeDialog>();
  const Platform::Color shade = t.ColorValue("shadeColor", {0, 0, 0, 0.45f});
  auto left = Ui(root.get(), "LeftShadow");
  left->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  Shape(*left, shade, Platform::SpriteShape::Rectangle, 0, false);
  view->leftShadow_ = left->handle();
  auto top = Ui(root.get(), "TopShadow");
  Place(*top, 0, 0, 10, 10);
  view->topShadow_ = top->handle();
  auto shadow = Ui(root.get(), "Shadow");
  shadow->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  Shape(*shadow, shade, Platform::SpriteShape::Rectangle, 0, false);
  view->shadow_ = shadow->handle();
  auto spot = Ui(root.get(), "Spotlight");
  Place(*spot, 0, 0, 320, 320);
  view->spotlight_ = spot->handle();
  auto spotObj = Ui(spot.get(), "SpotlightRing");
  spotObj->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  // The fill is fully transparent and the outline alone is visible, so the target shows through
  // the ring. The ring stretches over its parent, so it follows when MoveSpotlightTTarget moves
  // the parent, while SetShadowType switches just the ring.
  auto* ring = Shape(*spotObj, {1, 1, 1, 0}, Platform::SpriteShape::Ellipse, 0, false);
  ring->SetOutline(10, {1, 0.95f, 0.6f, 1});
  view->spotlightObj_ = spotObj->handle();

  // The panel is the dialog's part: it fades in and out.
  auto panel = Ui(root.get(), "Panel");
  panel->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  // The fade clips sit on the panel, which holds the portrait and the text box; the shadows, the
  // ring and the tap button are children of the root, outside it.
  FrameworkTemplates::AddFadeClips(*panel, t.Float("appearSeconds", 0.3f, 0, 5), t.Float("disappearSeconds", 0.25f, 0, 5));
  panel->AddComponent<PartOfDialog>();
  auto portrait = Ui(panel.get(), "Speaker");
  auto* pr = portrait->GetComponent<Platform::RectTransform>();
  pr->SetAnchors({0, 0}, {0, 0});
  pr->SetSizeDelta({300, 300});
  pr->SetAnchoredPosition({220, 720});
  view->speakerImage_ = SceneObject::HandleOf(Shape(*portrait, view->neutralSprite_, Platform::SpriteShape::Ellipse, 0, false));
  view->speakerImage_.get()->SetOutline(8, {0.45f, 0.3f, 0.12f, 1});
  auto box = Ui(panel.get(), "TextBox");
  auto* br = box->GetComponent<Platform::RectTransform>();
  br->SetAnchors({0.5f, 0}, {0.5f, 0});
  br->SetSizeDelta({1000, 460});
  br->SetAnchoredPosition({0, 340});
  // Opaque: the map's labels behind the story must not show through its lines.
  Shape(*box, t.ColorValue("boxColor", {1, 0.96f, 0.86f, 1}), Platform::SpriteShape::RoundedRectangle, 40, false)
      ->SetOutline(8, {0.54f, 0.35f, 0.17f, 1});
  auto name = Ui(box.get(), "SpeakerName");
  Place(*name, -300, 180, 340, 70);
  view->speakerNameText_ = SceneObject::HandleOf(Text(*name, 46, {0.54f, 0.35f, 0.17f, 1}, true));
  auto text = Ui(box.get(), "MainText");
  Place(*text, 0, -20, 920, 300);
  view->mainText_ = SceneObject::HandleOf(Text(*text, 42, {0.29f, 0.18f, 0.07f, 1}, false));
  auto* typewriter = text->AddComponent<Platform::TextTypewriter>();
  typewriter->charactersPerSecond = t.Float("charactersPerSecond", 40, 1, 1000);
  // Typing is started by ChangeMainText once a line is on the label, not by the object being
  // enabled.
  typewriter->showOnEnable = false;
  view->typewriter_ = SceneObject::HandleOf(typewriter);
  auto hint = Ui(box.get(), "TapHint");
  Place(*hint, 330, -190, 300, 50);
  Text(*hint, 30, {0.54f, 0.35f, 0.17f, 1}, false)->SetText(NarrativeText(t.String("tapTextKey", "narrative_tap_to_continue")));

  // The tap button over everything: every tap is "Skip".
  auto tap = Ui(root.get(), "Button_Skip");
  tap->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  // Invisible, yet the one shape in this dialog that takes raycasts: the other shapes and the
  // labels are built with raycasts off, so they do not catch the tap.
  auto* tapImage = Shape(*tap, {0, 0, 0, 0}, Platform::SpriteShape::Rectangle, 0, true);
  auto* button = tap->AddComponent<Platform::Button>();
  button->SetTargetGraphic(tapImage);
  button->SetAction("Skip");
  tap->AddComponent<DialogButtonAction>("Skip");
  tap->AddComponent<DialogButton>();
  return root;
}
}  // namespace

// Ties Build to the dialog's class name and registers the intro's templates as well, so one call
// covers both.
void Register() {
  RM::ObjectTemplates::Register("Dialog", NarrativeDialog::kClassName, Build);
  NarrativeIntroTemplates::Register();
}
}  // namespace NarrativeTemplates

}  // namespace Tillbrook::Game
