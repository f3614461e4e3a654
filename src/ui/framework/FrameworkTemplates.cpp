/*
 * Builds the framework's dialogs, loading covers, payment locker, preloader and canvas layers in
 * code, taking sizes, colours and texts of the templated ones from an ObjectTemplate. Register
 * ties builder functions to template names; the info, question, download and loader dialogs all
 * start from BuildFrame, which makes the panel, labels and buttons, and then add their own view
 * component and hand it handles to those parts. The covers, the locker and the dialog shadow share
 * AddFadeClips for their appear and disappear animations. Covers, locker, shadow and preloader are
 * built inactive, so something else has to activate them.
 */
#include "ui/framework/FrameworkTemplates.h"

#include <algorithm>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/StringUtils.h"
#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "ui/components/ProgressBar.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogShadow.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/DownloadDialogs.h"
#include "ui/framework/LevelMapLoaderDialog.h"
#include "ui/framework/LoadingScreenCover.h"
#include "ui/framework/PartOfDialog.h"
#include "ui/framework/PaymentLocker.h"
#include "ui/framework/Preloader.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/StandardDialogs.h"

namespace Tillbrook::Game::FrameworkTemplates {

namespace RM = Corvanta::Core::ResourceManagement;
using Platform::Color;
using Platform::SceneObject;
using Platform::Vector2;

namespace {
constexpr Color kWhite{1, 1, 1, 1};
}  // namespace

// The component is dereferenced unchecked, so the object must already carry a RectTransform;
// Stretch has the same precondition through this call.
Platform::RectTransform& Rect(SceneObject& o) { return *o.GetComponent<Platform::RectTransform>(); }

void Stretch(SceneObject& o, float l, float b, float r, float t) { Rect(o).StretchToParent(l, b, r, t); }

Platform::TextLabel* Label(SceneObject& o, const std::string& text, float size, Color color, bool bold) {
  auto* l = o.AddComponent<Platform::TextLabel>();
  l->SetText(text);
  l->SetFontSize(size);
  l->SetColor(color);
  l->SetBold(bold);
  // Labels take no touches, so a tap on a button's caption reaches the plate behind it.
  l->SetRaycastTarget(false);
  return l;
}

Platform::Image* Shape(SceneObject& o, Color color, float cornerRadius, bool raycast) {
  auto* i = o.AddComponent<Platform::Image>();
  i->SetColor(color);
  // A radius of zero or less leaves the image in its default shape.
  if (cornerRadius > 0) {
    i->SetShape(Platform::SpriteShape::RoundedRectangle);
    i->SetCornerRadius(cornerRadius);
  }
  i->SetRaycastTarget(raycast);
  return i;
}

namespace {
// Makes a one-shot clip that moves the alpha of the object's CanvasGroup from one value to another
// and, if the two scales differ, its x and y scale as well. The empty path in each curve means the
// object that plays the clip, so that object needs the CanvasGroup itself.
std::shared_ptr<Platform::ClipAsset> FadeClip(const std::string& name, float seconds, float from, float to, float scaleFrom,
                                              float scaleTo) {
  auto clip = Platform::ClipAsset::Create(name, seconds < 0 ? 0 : seconds, Platform::ClipWrap::Once);
  if (!clip) return nullptr;
  // The length is read back from the clip, so the curves and the completion event end exactly
  // where the clip does, also when a negative duration was raised to 0.
  const float len = clip->length();
  clip->AddCurve("", "CanvasGroup", "alpha", Platform::AnimationCurve::Linear(0, from, len, to));
  // Equal scales add no scale curves, so a pure fade leaves a scale set by other code untouched.
  if (scaleFrom != scaleTo) {
    clip->AddCurve("", "Transform", "localScale.x", Platform::AnimationCurve::Linear(0, scaleFrom, len, scaleTo));
    clip->AddCurve("", "Transform", "localScale.y", Platform::AnimationCurve::Linear(0, scaleFrom, len, scaleTo));
  }
  // The event at the last moment carries ANIMATION_COMPLETED as its integer, which is how a
  // listener can tell that the fade has run out.
  Platform::ClipEvent done;
  done.time = len;
  done.functionName = "OnEvent";
  done.intParameter = static_cast<int>(LabelsOfAnimation::ANIMATION_COMPLETED);
  clip->AddEvent(done);
  return clip;
}

// What a template dialog's button reads. The action strings are the code's words; the player reads
// an answer: a lone "YES" acknowledges ("OK"), beside a "NO" it answers yes.
std::string Caption(const std::string& action, bool single) {
  // Each action maps to a text key and the English word used when that key finds no text.
  static const std::map<std::string, std::pair<const char*, const char*>> kCaptions{
      {"OK", {"standard_text_ok", "OK"}},
      {"NO", {"standard_text_no", "No"}},
      {"CANCEL", {"standard_text_cancel", "Cancel"}},
      {"COLLECT", {"standard_text_collect", "Collect"}}};
  // The starting value is the answer for a lone "YES", which is why "YES" is handled before the
  // map and has no entry in it. With "NO" beside it, "YES" gives "Yes" instead.
  std::pair<const char*, const char*> caption{"standard_text_ok", "OK"};
  if (action == "YES") {
    if (!single) caption = {"standard_text_yes", "Yes"};
  } else if (auto it = kCaptions.find(action); it != kCaptions.end()) {
    caption = it->second;
  } else {
    // An unknown action is its own caption, so a template can introduce one without a change here,
    // but it is shown untranslated.
    return action;
  }
  const std::string text = Corvanta::Core::Utils::CStringUtils::Find(caption.first);
  return text.empty() ? caption.second : text;
}

}  // namespace

void SetText(const Platform::Handle<Platform::TextLabel>& label, const std::string& text) {
  // A handle whose label is gone or was not set makes this a no-op; TextOf answers such a handle
  // with an empty string.
  if (Platform::TextLabel* l = label.get()) l->SetText(text);
}

std::string TextOf(const Platform::Handle<Platform::TextLabel>& label) { return label.get() ? label->text() : std::string(); }

// Makes a bar of two images: the track, which carries the ProgressBar and takes touches if
// tappable, and a fill stretched over it that starts empty. The ProgressBar reaches the fill
// through a handle, and the returned pointer is not an owning one.
ProgressBar* FillBar(SceneObject& parent, const std::string& name, float x, float y, float w, float h, Color track, Color fill,
                     float cornerRadius, bool tappable) {
  auto bar = Ui(&parent, name);
  Place(*bar, x, y, w, h);
  Shape(*bar, track, cornerRadius, tappable);
  auto inner = Ui(bar.get(), "Fill");
  Stretch(*inner);
  // The fill does not catch touches, so a tappable bar is tapped through it on the track.
  auto* fillImage = Shape(*inner, fill, cornerRadius, false);
  fillImage->SetFilled(true);
  fillImage->SetFillMethod(Platform::FillMethod::Horizontal);
  fillImage->SetFillAmount(0);
  auto* progress = bar->AddComponent<ProgressBar>();
  progress->fill = SceneObject::HandleOf(fillImage);
  return progress;
}

// A dialog button: a coloured plate with its action's text.
DialogButton* MakeButton(SceneObject& parent, const std::string& action, float x, float y, float w, float h, Color color,
                         float fontSize, Platform::TextLabel** labelOut) {
  auto b = Ui(&parent, "Button_" + action);
  Place(*b, x, y, w, h);
  // The rounding and the caption's margin follow the shorter side, so a tall narrow button (an
  // arrow) keeps room for its caption.
  const float side = std::min(w, h);
  // For a 320 by 110 button the side is 110, giving a radius of 33 and caption margins of 22; an
  // 80 by 200 arrow gets 24 and 16.
  auto* image = Shape(*b, color, side * 0.3f);
  auto* button = b->AddComponent<Platform::Button>();
  button->SetTargetGraphic(image);
  // The same action string goes to the Button and to the DialogButtonAction, so both have to
  // change together.
  button->SetAction(action);
  b->AddComponent<DialogButtonAction>(action);
  auto caption = Ui(b.get(), "Label");
  Stretch(*caption);
  // A caption longer than the button is drawn smaller, clear of the rounded ends.
  caption->GetComponent<Platform::RectTransform>()->StretchToParent(side * 0.2f, 0, side * 0.2f, 0);
  // The label starts out showing the raw action. A caller that wants a readable caption asks for
  // the label through labelOut and replaces the text, as BuildFrame does.
  auto* label = Label(*caption, action, fontSize, kWhite, true);
  // Wrapping is off so that a long caption shrinks on one line instead of breaking into two.
  label->SetWrap(false);
  label->SetShrinkToFit(true);
  if (labelOut) *labelOut = label;
  return b->AddComponent<DialogButton>();
}

// The common frame of the framework's dialogs: a rounded panel that fades and grows in as the
// dialog's part, a title, a text and a row of buttons.
void KeepTitleClearOfCorner(DialogFrame& f, float width, float cornerWidth) {
  // A frame without a title is left alone.
  auto* rect = f.title ? f.title->gameObject().GetComponent<Platform::RectTransform>() : nullptr;
  // The corner width is taken off both sides, so the title stays centred. At width 820 a corner of
  // 100 leaves 620; a corner of 300 would leave 220, so the floor of 30 percent applies and gives
  // 246.
  if (rect) rect->SetSizeDelta({std::max(width - 2 * cornerWidth, width * 0.3f), rect->sizeDelta().y});
}

// Builds what the dialogs have in common and returns it with raw pointers to the labels and
// buttons, which stay valid only as long as the root does. No dialog view is added here: the
// caller puts its own on the root.
DialogFrame BuildFrame(const RM::ObjectTemplate& t, SceneObject* parent) {
  DialogFrame f;
  const float w = t.Float("width", 820, 200, 2000);
  const float h = t.Float("height", 560, 200, 2000);
  f.root = Ui(parent, t.name);
  Place(*f.root, 0, 0, w, h);
  // The visible parts hang under a panel of their own, so the appear and disappear clips scale and
  // fade the panel while the root, which carries the view, keeps its scale.
  f.panel = Ui(f.root.get(), "Panel");
  Stretch(*f.panel);
  auto* back = Shape(*f.panel, t.ColorValue("backgroundColor", {1, 0.96f, 0.86f, 1}), t.Float("cornerRadius", 36, 0, 400));
  back->SetOutline(t.Float("frameWidth", 8, 0, 100), t.ColorValue("frameColor", {0.54f, 0.35f, 0.17f, 1}));
  f.panel->AddComponent<Platform::CanvasGroup>();
  auto* clips = f.panel->AddComponent<Platform::ClipPlayer>();
  // Appearing grows from 0.85 to full size and disappearing shrinks to 0.9. A clip that could not
  // be created is left out.
  if (auto c = FadeClip("Appear", t.Float("appearSeconds", 0.25f, 0, 5), 0, 1, 0.85f, 1)) clips->AddClip(c);
  if (auto c = FadeClip("Disappear", t.Float("disappearSeconds", 0.2f, 0, 5), 1, 0, 1, 0.9f)) clips->AddClip(c);
  f.panel->AddComponent<PartOfDialog>();

  const Color textColor = t.ColorValue("textColor", {0.29f, 0.18f, 0.07f, 1});
  const float titleSize = t.Float("titleFontSize", 54, 8, 200);
  auto title = Ui(f.panel.get(), "Title");
  // The title sits one and a half font sizes below the top edge: at height 560 and size 54 that is
  // 280 - 81 = 199 above the centre.
  Place(*title, 0, h * 0.5f - titleSize * 1.5f, w - 80, titleSize * 1.6f);
  f.title = Label(*title, t.String("titleKey", ""), titleSize, textColor, true);
  // A language's longer title or text draws smaller rather than out of its box.
  f.title->SetShrinkToFit(true);

  const float buttonHeight = t.Float("buttonHeight", 110, 20, 400);
  const float buttonWidth = t.Float("buttonWidth", 320, 40, 1000);
  // The space kept for the button row is the button height plus 80, so 190 for a height of 110.
  // The text box below is cut by it, and FinishInfo passes it on to the view.
  f.bottomSpace = buttonHeight + 80;
  auto text = Ui(f.panel.get(), "Text");
  // At height 560 and title size 54 the text gets 560 - 129.6 - 190 = 240.4, what is left between
  // title and buttons.
  Place(*text, 0, 20, w - 100, h - titleSize * 2.4f - f.bottomSpace);
  f.text = Label(*text, t.String("textKey", ""), t.Float("textFontSize", 38, 8, 200), textColor);
  f.text->SetShrinkToFit(true);

  std::vector<std::string> actions;
  // The contains check has to come first, because reading a missing key from a const json object
  // is undefined behaviour. A missing or non-array entry gives a dialog without buttons, and
  // entries that are not strings are skipped.
  if (t.Data().contains("buttons") && t.Data()["buttons"].is_array())
    for (const auto& a : t.Data()["buttons"])
      if (a.is_string()) actions.push_back(a.get<std::string>());
  const float spacing = t.Float("buttonSpacing", 40, 0, 400);
  // The size is unsigned, so the empty list is handled apart before 1 is subtracted from it.
  const float rowWidth =
      static_cast<float>(actions.size()) * buttonWidth + (actions.empty() ? 0 : (actions.size() - 1) * spacing);
  // The row is centred on the panel. Two buttons of 320 with a spacing of 40 make a row of 680, so
  // the first centre is -340 + 160 = -180 and the second is 180.
  float x = -rowWidth * 0.5f + buttonWidth * 0.5f;
  for (const auto& action : actions) {
    Color color = t.ColorValue("buttonColor", {0.36f, 0.69f, 0.26f, 1});
    // "YES" falls back to the common button colour, while "NO" has a red default of its own.
    if (action == "YES") color = t.ColorValue("yesColor", color);
    if (action == "NO") color = t.ColorValue("noColor", {0.85f, 0.33f, 0.31f, 1});
    Platform::TextLabel* label = nullptr;
    DialogButton* b = MakeButton(*f.panel, action, x, -h * 0.5f + buttonHeight * 0.5f + 40, buttonWidth, buttonHeight, color,
                                 buttonHeight * 0.4f, &label);
    // The count of all actions decides the caption of "YES", so it reads "OK" alone and "Yes" next
    // to any other button.
    if (label) label->SetText(Caption(action, actions.size() == 1));
    f.buttons.emplace_back(action, b);
    // Buttons and labels are pushed in step; BuildQuestionDialog relies on the same index meaning
    // the same button in both lists.
    f.buttonLabels.push_back(label);
    x += buttonWidth + spacing;
  }
  return f;
}

namespace {

// Puts the view on the frame's root and connects it to the parts that the info-like dialogs share.
// TView therefore needs these members, as the classes derived from InfoDialog have.
template <class TView>
TView* FinishInfo(DialogFrame& f, const RM::ObjectTemplate& t) {
  auto* view = f.root->AddComponent<TView>();
  view->title = Platform::SceneObject::HandleOf(f.title);
  view->text = Platform::SceneObject::HandleOf(f.text);
  view->bottomSpace = static_cast<int32_t>(f.bottomSpace);
  // The first button in the template's list becomes buttonOk whatever its action is, so the order
  // in the template matters. Without buttons the handle stays unset.
  if (!f.buttons.empty()) view->buttonOk = Platform::SceneObject::HandleOf(f.buttons.front().second);
  view->ignoreCloseByShadowTimeGap_ = t.Float("closeGapSeconds", BaseDialog::kDefaultIgnoreCloseByShadowTimeGap, 0, 60);
  return view;
}

std::shared_ptr<SceneObject> BuildInfoDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  DialogFrame f = BuildFrame(t, parent);
  FinishInfo<InfoDialog>(f, t);
  return f.root;
}

std::shared_ptr<SceneObject> BuildQuestionDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  DialogFrame f = BuildFrame(t, parent);
  auto* view = FinishInfo<QuestionDialog>(f, t);
  // The labels are found by action and not by position, so the template may list "NO" before "YES"
  // or leave one out; the handle of a missing one stays unset.
  for (size_t i = 0; i < f.buttons.size(); ++i) {
    if (f.buttons[i].first == "YES") view->buttonYesLabel = Platform::SceneObject::HandleOf(f.buttonLabels[i]);
    if (f.buttons[i].first == "NO") view->buttonNoLabel = Platform::SceneObject::HandleOf(f.buttonLabels[i]);
  }
  return f.root;
}

// Serves dialogs that differ from InfoDialog in their class but not in their parts.
template <class TView>
std::shared_ptr<SceneObject> BuildInfoKind(const RM::ObjectTemplate& t, SceneObject* parent) {
  DialogFrame f = BuildFrame(t, parent);
  FinishInfo<TView>(f, t);
  return f.root;
}

// Uses the common frame but adds its own view instead of going through FinishInfo, and places a
// progress bar in the panel. Buttons listed in the template are still built, but the view gets no
// handle to them here.
std::shared_ptr<SceneObject> BuildLoaderDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  DialogFrame f = BuildFrame(t, parent);
  const float w = t.Float("progressBarWidth", 640, 40, 2000);
  const float h = t.Float("progressBarHeight", 48, 4, 400);
  auto barBack = Ui(f.panel.get(), "ProgressBar");
  Place(*barBack, 0, -40, w, h);
  // A radius of half the height rounds the ends of the bar fully; the fill uses the same one.
  Shape(*barBack, t.ColorValue("progressBackColor", {0.85f, 0.78f, 0.66f, 1}), h * 0.5f, false);
  auto fill = Ui(barBack.get(), "Fill");
  Stretch(*fill);
  auto* fillImage = Shape(*fill, t.ColorValue("progressColor", {0.36f, 0.69f, 0.26f, 1}), h * 0.5f, false);
  fillImage->SetFillMethod(Platform::FillMethod::Horizontal);
  fillImage->SetFillAmount(0);
  auto* bar = barBack->AddComponent<ProgressBar>();
  bar->fill = Platform::SceneObject::HandleOf(fillImage);
  auto* view = f.root->AddComponent<LevelMapLoaderDialog>();
  // The view's title is connected to the frame's body label, not to its title label.
  view->title = Platform::SceneObject::HandleOf(f.text);
  view->progressBar = Platform::SceneObject::HandleOf(bar);
  view->ignoreCloseByShadowTimeGap_ = t.Float("closeGapSeconds", BaseDialog::kDefaultIgnoreCloseByShadowTimeGap, 0, 60);
  return f.root;
}

// ---- loading covers ----

using BT = LoadingScreenCover::HINT_BACKSTAGE_TYPE;
using GH = LoadingScreenCover::GAME_HINT;

// Translates the words a template may use in "backs" into cover types. The map is built on the
// first call and shared afterwards.
const std::map<std::string, BT>& BackNames() {
  static const std::map<std::string, BT> m{{"BUSHES", BT::BUSHES},           {"CURTAINS", BT::CURTAINS},
                                           {"CURTAINS_X1", BT::CURTAINS_X1}, {"CURTAINS_X2", BT::CURTAINS_X2},
                                           {"CURTAINS_X3", BT::CURTAINS_X3}, {"NARRATIVE", BT::NARRATIVE},
                                           {"PVP_RESULT", BT::PVP_RESULT},   {"PVP_START", BT::PVP_START}};
  return m;
}

// Joins a hint type with its text key and the English sentence that stands in for a missing
// translation.
struct HintText {
  GH hint;
  const char* key;
  const char* english;
};
const std::map<std::string, HintText>& HintNames() {
  static const std::map<std::string, HintText> m{
      {"STARS", {GH::STARS, "loading_hint_stars", "Clear cards that carry stars to fill the star meter of the level."}},
      {"STREAK_4", {GH::STREAK_4, "loading_hint_streak_4", "Four cards in a row make a streak: it pays a bonus."}},
      {"STREAK_5", {GH::STREAK_5, "loading_hint_streak_5", "A streak of five cards brings a bigger bonus."}},
      {"STREAK_6", {GH::STREAK_6, "loading_hint_streak_6", "Six cards in a row: the biggest streak bonus of all."}}};
  return m;
}

// All curtain variants share one colour and both PVP covers another; bushes and any type not named
// here take the bushes colour.
Color BackColor(const RM::ObjectTemplate& t, BT type) {
  switch (type) {
    case BT::CURTAINS:
    case BT::CURTAINS_X1:
    case BT::CURTAINS_X2:
    case BT::CURTAINS_X3: return t.ColorValue("curtainsColor", {0.61f, 0.14f, 0.21f, 1});
    case BT::NARRATIVE: return t.ColorValue("narrativeColor", {0.95f, 0.84f, 0.64f, 1});
    case BT::PVP_RESULT:
    case BT::PVP_START: return t.ColorValue("pvpColor", {0.2f, 0.3f, 0.6f, 1});
    default: return t.ColorValue("bushesColor", {0.24f, 0.56f, 0.23f, 1});
  }
}

// Reads a list of strings from the template. A missing key or a value that is not an array gives
// an empty list, and other kinds of entries are dropped.
std::vector<std::string> Names(const RM::ObjectTemplate& t, const char* key) {
  std::vector<std::string> out;
  if (t.Data().contains(key) && t.Data()[key].is_array())
    for (const auto& v : t.Data()[key])
      if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

// Builds one full-screen panel for each known background and one smaller panel for each known
// hint, and files them in the cover by type. Each panel has its own fade clips and starts
// inactive, so a background and a hint can be shown and faded independently.
std::shared_ptr<SceneObject> BuildCover(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto root = Ui(parent, t.name);
  Stretch(*root);
  const float appear = t.Float("appearSeconds", 0.35f, 0, 5);
  const float disappear = t.Float("disappearSeconds", 0.35f, 0, 5);
  const float match = t.Float("canvasScalerMatch", 0.5f, 0, 1);
  auto* cover = root->AddComponent<LoadingScreenCover>();
  auto backs = Names(t, "backs");
  // The default applies to a missing or empty list; a list holding nothing but unknown names
  // leaves the cover without backgrounds.
  if (backs.empty()) backs = {"BUSHES"};
  for (const auto& name : backs) {
    auto it = BackNames().find(name);
    // Unknown names are skipped, so a template with a new word still builds with the rest.
    if (it == BackNames().end()) continue;
    auto panel = Ui(root.get(), name);
    Stretch(*panel);
    Shape(*panel, BackColor(t, it->second));
    auto caption = Ui(panel.get(), "Caption");
    Place(*caption, 0, 600, 900, 120);
    // Only the three multiplier curtains get a caption; the other backgrounds carry an empty
    // label.
    std::string title = it->second == BT::CURTAINS_X1   ? "x1"
                        : it->second == BT::CURTAINS_X2 ? "x2"
                        : it->second == BT::CURTAINS_X3 ? "x3"
                                                        : "";
    Label(*caption, title, 90, kWhite, true);
    AddFadeClips(*panel, appear, disappear);
    auto* component = panel->AddComponent<LoadingScreenCoverComponent>();
    component->CanvasScalerMatch = match;
    // A type listed twice builds two panels, and the cover keeps the handle of the later one.
    cover->backs_[it->second] = Platform::SceneObject::HandleOf(component);
    panel->SetActive(false);
  }
  const float hw = t.Float("hintPanelWidth", 900, 100, 2000);
  const float hh = t.Float("hintPanelHeight", 320, 50, 2000);
  for (const auto& name : Names(t, "hints")) {
    auto it = HintNames().find(name);
    if (it == HintNames().end()) continue;
    // Hints are added after the backgrounds and therefore come later among the root's children.
    auto panel = Ui(root.get(), "Hint_" + name);
    Place(*panel, 0, -500, hw, hh);
    // Neither the hint plate nor its label catches touches, so they pass on to the background.
    Shape(*panel, {0, 0, 0, 0.45f}, 30, false);
    auto text = Ui(panel.get(), "Text");
    Stretch(*text, 30, 20, 30, 20);
    // The label begins with the English sentence. The key and the same sentence are also stored in
    // the component below, which gives it both a translation to look up and a fallback.
    Label(*text, it->second.english, t.Float("hintFontSize", 40, 8, 200), t.ColorValue("hintColor", kWhite));
    AddFadeClips(*panel, appear, disappear);
    auto* component = panel->AddComponent<LoadingScreenCoverComponent>();
    component->CanvasScalerMatch = match;
    component->textKey = it->second.key;
    component->textFallback = it->second.english;
    cover->hints_[it->second.hint] = Platform::SceneObject::HandleOf(component);
    panel->SetActive(false);
  }
  return root;
}

// Makes a full-screen backdrop with a main text and an empty warning line beneath it, and hands
// both labels and the clip player to the PaymentLocker.
std::shared_ptr<SceneObject> BuildPaymentLocker(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto root = Ui(parent, t.name);
  Stretch(*root);
  Shape(*root, t.ColorValue("backdropColor", {0, 0, 0, 0.6f}));  // catches every touch while shown
  auto text = Ui(root.get(), "Text");
  Place(*text, 0, 60, 900, 120);
  // Unlike the dialog labels, this one localizes its key at build time, so its text is fixed in
  // the language set at that moment.
  auto* textLabel = Label(*text, Corvanta::Core::Utils::CStringUtils::Localize(t.String("textKey", "purchase_processing")),
                          t.Float("textFontSize", 44, 8, 200), t.ColorValue("textColor", kWhite), true);
  auto warning = Ui(root.get(), "Warning");
  Place(*warning, 0, -60, 900, 100);
  auto* warningLabel = Label(*warning, "", t.Float("warningFontSize", 32, 8, 200), t.ColorValue("textColor", kWhite));
  AddFadeClips(*root, t.Float("appearSeconds", 0.2f, 0, 5), t.Float("disappearSeconds", 0.2f, 0, 5));
  auto* locker = root->AddComponent<PaymentLocker>();
  // The player exists only because AddFadeClips ran before, so the two steps must keep their
  // order.
  locker->SetParts(textLabel, warningLabel, root->GetComponent<Platform::ClipPlayer>());
  root->SetActive(false);
  return root;
}

}  // namespace

// Gives an object the "Appear" and "Disappear" clips, reusing a CanvasGroup or ClipPlayer it
// already has. The group is required because the clips animate its alpha. Both scales are 1, so
// these clips fade without resizing.
void AddFadeClips(SceneObject& object, float appearSeconds, float disappearSeconds) {
  if (!object.GetComponent<Platform::CanvasGroup>()) object.AddComponent<Platform::CanvasGroup>();
  auto* clips = object.GetComponent<Platform::ClipPlayer>();
  if (!clips) clips = object.AddComponent<Platform::ClipPlayer>();
  if (auto c = FadeClip("Appear", appearSeconds, 0, 1, 1, 1)) clips->AddClip(c);
  if (auto c = FadeClip("Disappear", disappearSeconds, 1, 0, 1, 1)) clips->AddClip(c);
}

// Makes the builders available by category and class name. The check for the narrative cover sees
// only what is registered at that moment, so the story has to register its own cover before this
// runs.
void Register() {
  RM::ObjectTemplates::Register("Dialog", InfoDialog::kClassName, BuildInfoDialog);
  RM::ObjectTemplates::Register("Dialog", QuestionDialog::kClassName, BuildQuestionDialog);
  RM::ObjectTemplates::Register("Dialog", AlertDownloadDialog::kClassName, BuildInfoKind<AlertDownloadDialog>);
  RM::ObjectTemplates::Register("Dialog", DownloadErrorDialog::kClassName, BuildInfoKind<DownloadErrorDialog>);
  RM::ObjectTemplates::Register("Dialog", LevelMapLoaderDialog::kClassName, BuildLoaderDialog);
  RM::ObjectTemplates::Register("PermanentHUD", ScreenManager::kMainLoadingScreen, BuildCover);
  // The story registers its own narrative cover (the intro plays on it); without the story the
  // narrative cover is the common one.
  if (!RM::ObjectTemplates::Has("PermanentHUD", ScreenManager::kNarrativeLoadingScreen))
    RM::ObjectTemplates::Register("PermanentHUD", ScreenManager::kNarrativeLoadingScreen, BuildCover);
  RM::ObjectTemplates::Register("PermanentHUD", PaymentLocker::kClassName, BuildPaymentLocker);
}

// BuildCover is local to this source file; this wrapper lets other code build the common cover.
std::shared_ptr<SceneObject> BuildLoadingCover(const RM::ObjectTemplate& t, SceneObject* parent) { return BuildCover(t, parent); }

// Turns an object into an overlay canvas. A missing RectTransform is added, but the Canvas is
// added without a check, so call it once for each object.
Platform::Canvas* MakeCanvas(SceneObject& object, const std::string& sortingLayer, int order) {
  if (!object.GetComponent<Platform::RectTransform>()) object.AddComponent<Platform::RectTransform>();
  auto* canvas = object.AddComponent<Platform::Canvas>();
  canvas->SetRenderMode(Platform::CanvasRenderMode::ScreenSpaceOverlay);
  canvas->SetSortingLayerName(sortingLayer);
  canvas->SetSortingOrder(order);
  // The sizes and offsets used by the layouts here are in units of this portrait resolution.
  canvas->SetReferenceResolution({1080, 1920});
  return canvas;
}

// Sets up the canvas, the shadow behind dialogs and a container for inactive ones, then hands them
// to the manager. The canvas comes first because it also gives the root the RectTransform that the
// shadow stretches to.
void BuildDialogsLayer(DialogsManager& dialogs) {
  SceneObject& root = dialogs.gameObject();
  dialogs.SetCanvas(MakeCanvas(root, "Dialogs", 0));
  auto shadowObject = Ui(&root, "DialogShadow");
  Stretch(*shadowObject);
  auto* shadow = shadowObject->AddComponent<DialogShadow>();
  shadow->background_ = Platform::SceneObject::HandleOf(Shape(*shadowObject, {0, 0, 0, 0.6f}));
  auto* button = shadowObject->AddComponent<Platform::Button>();
  // A tap on the darkened area arrives as the action "SHADOW", which keeps it apart from the
  // actions of dialog buttons.
  button->SetAction("SHADOW");
  shadow->button = Platform::SceneObject::HandleOf(shadowObject->AddComponent<InvisibleDialogButton>());
  // The clip player that SetAnimation receives next is created by this call.
  AddFadeClips(*shadowObject, 0.2f, 0.2f);
  shadow->SetAnimation(shadowObject->GetComponent<Platform::ClipPlayer>());
  shadowObject->SetActive(false);
  auto inactive = Ui(&root, "InactiveDialogs");
  // An inactive container keeps whatever is parked under it from being active in the scene.
  inactive->SetActive(false);
  dialogs.SetSnapshot(shadow);
  dialogs.SetInactiveDialogsContainer(inactive.get());
}

// Order 10 keeps this canvas below the preloader, which uses the same sorting layer with order
// 100.
void BuildScreensLayer(ScreenManager& screens) { screens.SetCanvas(MakeCanvas(screens.gameObject(), "UIOverDialogs", 10)); }

// Builds one of two start-up screens: the one for new players has another background colour and a
// welcome line, while bars, percentage and hint are the same. It needs no template, so its sizes
// and texts are set here.
Preloader* BuildPreloader(SceneObject& parent, bool forNewPlayers) {
  auto root = Ui(&parent, forNewPlayers ? "TutorPreloader" : "Preloader");
  auto* canvas = MakeCanvas(*root, "UIOverDialogs", 100);
  auto background = Ui(root.get(), "Background");
  Stretch(*background);
  auto* backImage = Shape(*background, forNewPlayers ? Color{0.96f, 0.78f, 0.38f, 1} : Color{0.17f, 0.37f, 0.18f, 1});
  auto title = Ui(root.get(), "Title");
  Place(*title, 0, 450, 1000, 200);
  Label(*title, "Tillbrook", 130, kWhite, true);
  if (forNewPlayers) {
    auto hello = Ui(root.get(), "Welcome");
    Place(*hello, 0, 280, 1000, 100);
    Label(*hello, "Welcome to the farm!", 60, kWhite);
  }
  // Both bars come from this helper and differ in name, height on the screen and colour.
  auto makeBar = [&](const std::string& name, float y, Color fillColor) {
    auto back = Ui(root.get(), name);
    Place(*back, 0, y, 760, 56);
    Shape(*back, {0, 0, 0, 0.35f}, 28, false);
    auto fill = Ui(back.get(), "Fill");
    // The fill is inset by 4 on each side, so its radius is 28 - 4 = 24 and its rounded ends run
    // parallel to those of the track.
    Stretch(*fill, 4, 4, 4, 4);
    auto* fillImage = Shape(*fill, fillColor, 24, false);
    fillImage->SetFillMethod(Platform::FillMethod::Horizontal);
    fillImage->SetFillAmount(0);
    auto* bar = back->AddComponent<ProgressBar>();
    bar->fill = Platform::SceneObject::HandleOf(fillImage);
    return bar;
  };
  ProgressBar* progress = makeBar("ProgressBar", -520, {0.99f, 0.8f, 0.2f, 1});
  ProgressBar* download = makeBar("DownloadProgressBar", -640, {0.35f, 0.7f, 0.95f, 1});
  // The download bar starts hidden, leaving only the main progress bar visible when the screen is
  // first activated.
  download->gameObject().SetActive(false);
  auto percent = Ui(root.get(), "Percent");
  Place(*percent, 0, -440, 400, 80);
  auto* percentLabel = Label(*percent, "0%", 48, kWhite, true);
  auto hint = Ui(root.get(), "Hint");
  Place(*hint, 0, -760, 960, 160);
  auto* hintLabel = Label(*hint, "", 40, kWhite);

  auto* view = root->AddComponent<Preloader>();
  view->background_ = Platform::SceneObject::HandleOf(backImage);
  view->canvasScaler_ = Platform::SceneObject::HandleOf(canvas);
  view->progressBar = Platform::SceneObject::HandleOf(progress);
  view->downloadProgressBar = Platform::SceneObject::HandleOf(download);
  view->progressText_ = Platform::SceneObject::HandleOf(percentLabel);
  view->hintText_ = Platform::SceneObject::HandleOf(hintLabel);
  // The hints are kept per language in the code itself, so they need no loaded text table. The
  // lists may differ in length: English has four, the others two.
  view->hintsMap_ = {
      {Locale::en,
       {"Harvest your glades every day: the crops ripen on a timer.", "A card one rank up or down goes onto the open card.",
        "Streaks of cards pay bonus coins.", "Stars fill the wheel of fortune."}},
      {Locale::de,
       {"Ernte jeden Tag deine Lichtungen: die Früchte reifen mit der Zeit.",
        "Eine Karte einen Rang höher oder tiefer passt auf die offene Karte."}},
      {Locale::fr,
       {"Récoltez vos clairières chaque jour.", "Une carte d'un rang au-dessus ou en dessous va sur la carte ouverte."}},
      {Locale::ru, {"Собирайте урожай на полянах каждый день.", "Карта на ранг выше или ниже ложится на открытую карту."}}};
  // The screen is deactivated after the view is connected, so it stays hidden until it is
  // activated elsewhere.
  root->SetActive(false);
  // The local shared pointer to the root ends here, so the returned view lives only as long as the
  // parent keeps the root.
  return view;
}

}  // namespace Tillbrook::Game::FrameworkTemplates
