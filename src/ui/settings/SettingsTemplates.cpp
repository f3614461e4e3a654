/*
 * Builds the object trees of the settings dialog, its two choice lists, the rater, the
 * notification ask, the tracking prompt and the policy notice. Register files a builder for each
 * dialog under its class name. A builder calls Panel first, since it then looks up the child named
 * "Panel" to fill, and adds the dialog's component to the root. Label and Button place the
 * contents, and handles to the parts that change are stored in that component. Positions count
 * from the panel's middle, so rows run from h * 0.5 at the top down to -h * 0.5.
 */
#include "ui/settings/SettingsTemplates.h"

#include <algorithm>

#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/PartOfDialog.h"
#include "ui/localization/LocSync.h"
#include "ui/looks/WidgetLooks.h"
#include "ui/settings/AppRaterDialog.h"
#include "ui/settings/AskNotification.h"
#include "ui/settings/ConsentDialogs.h"
#include "ui/settings/SettingsChoices.h"
#include "ui/settings/SettingsDialog.h"
#include "ui/settings/SettingsTexts.h"

namespace Tillbrook::Game::SettingsTemplates {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
using Platform::SceneObject;

constexpr Platform::Color kInk{0.29f, 0.18f, 0.07f, 1};

using Platform::UiBuild::Place;
using Platform::UiBuild::Ui;

// The box is one line high: size 60 gives a height of 90. Callers with longer text turn on
// wrapping and enlarge the box afterwards. The label ignores raycasts, so it does not take a touch
// meant for something under it.
Platform::TextLabel* Label(SceneObject& parent, const std::string& name, const std::string& text, float x, float y, float w,
                           float size) {
  auto o = Ui(&parent, name);
  Place(*o, x, y, w, size * 1.5f);
  auto* l = o->AddComponent<Platform::TextLabel>();
  l->SetText(text);
  l->SetFontSize(size);
  l->SetColor(kInk);
  l->SetRaycastTarget(false);
  return l;
}

// A dialog button reporting `action` (a settings action, a language, a card back or "CLOSE").
SceneObject* Button(SceneObject& parent, const std::string& action, const std::string& text, float x, float y, float w, float h,
                    Platform::Color color = {0.36f, 0.69f, 0.26f, 1}) {
  WidgetStyle style;
  style.button = color;
  // The caption scales with the button: a height of 100 gives size 38.
  style.fontSize = h * 0.38f;
  auto b = WidgetLooks::Button(&parent, text, action, {w, h}, style);
  Place(*b, x, y, w, h);
  // A string that parses to a settings action travels as its typed value; any other one, such as
  // "Option0", travels as the string itself. "CLOSE" is tested first, so it is sent as a string
  // whatever the parser makes of it.
  if (action == "CLOSE" || SettingsActions::None == ParseSettingsAction(action)) {
    b->AddComponent<DialogButtonAction>(action);
  } else {
    auto* a = b->AddComponent<SettingsButtonAction>();
    a->type = ParseSettingsAction(action);
  }
  b->AddComponent<DialogButton>();
  // The caller gets a plain pointer because the tree under `parent` keeps the object alive.
  // Builders that need it later store its handle rather than the pointer.
  return b.get();
}

// A label or button whose text is a key's: it follows every change of the language.
struct Keyed {
  // Being a type of its own, it selects the overloads below. Keyed{"rater_send"} is bound to its
  // key, while a string from Localize is set once and stays as it is.
  const char* key;
};

Platform::TextLabel* Label(SceneObject& parent, const std::string& name, Keyed text, float x, float y, float w, float size) {
  // The text is set at once and bound after, so the label already reads correctly before any
  // change of the language.
  auto* l = Label(parent, name, SettingsTexts::Localize(text.key), x, y, w, size);
  BindText(*l, text.key);
  return l;
}

SceneObject* Button(SceneObject& parent, const std::string& action, Keyed text, float x, float y, float w, float h,
                    Platform::Color color = {0.36f, 0.69f, 0.26f, 1}) {
  SceneObject* b = Button(parent, action, SettingsTexts::Localize(text.key), x, y, w, h, color);
  // LabelOf can give null, and then the button is returned without a binding.
  if (auto* l = WidgetLooks::LabelOf(*b)) BindText(*l, text.key);
  return b;
}

// Makes two levels: a root of the given size, and a "Panel" child stretched over it that carries
// the background, the frame and the fade clips. The root stays free for the dialog's component,
// and the rater's own clips reach the child by the name "Panel", so that name must not change.
std::shared_ptr<SceneObject> Panel(const RM::ObjectTemplate& t, SceneObject* parent, float w, float h) {
  auto root = Ui(parent, t.name);
  Place(*root, 0, 0, w, h);
  auto panel = Ui(root.get(), "Panel");
  panel->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  auto* back = panel->AddComponent<Platform::Image>();
  back->SetShape(Platform::SpriteShape::RoundedRectangle);
  back->SetCornerRadius(36);
  back->SetColor(t.ColorValue("backgroundColor", {1, 0.96f, 0.86f, 1}));
  back->SetOutline(8, t.ColorValue("frameColor", {0.54f, 0.35f, 0.17f, 1}));
  FrameworkTemplates::AddFadeClips(*panel, t.Float("appearSeconds", 0.25f, 0, 5), t.Float("disappearSeconds", 0.2f, 0, 5));
  panel->AddComponent<PartOfDialog>();
  return root;
}

std::shared_ptr<SceneObject> BuildSettings(const RM::ObjectTemplate& t, SceneObject* parent) {
  const float w = t.Float("width", 900, 400, 1080), h = t.Float("height", 1500, 600, 1900);
  auto root = Panel(t, parent, w, h);
  SceneObject& panel = *root->Find("Panel");
  auto* view = root->AddComponent<SettingsDialog>();
  // Two columns with a gap of 40 between them. At the default width of 900, bw is (900 - 120) / 2
  // = 390 and the columns are centred at -215 and 215, so they span -410 to -20 and 20 to 410,
  // which leaves 40 at either edge.
  const float bw = (w - 120) * 0.5f, bh = t.Float("buttonHeight", 100, 40, 200);
  // A cursor that moves down row by row. Each row is placed from the value the one before left, so
  // changing one step shifts everything below it except the close button, which is placed from the
  // bottom edge.
  float y = h * 0.5f - 80;
  Label(panel, "Title", Keyed{"settings_title"}, 0, y, w - 80, 60);
  y -= 120;
  auto* sound = Button(panel, "MuteButton", "", -bw * 0.5f - 20, y, bw, bh);
  // The sound button carries two captions stretched over the same area, one for off and one for
  // on, while its own caption stays empty. Both are left active here; the dialog gets a handle to
  // each object, so it can show one and hide the other.
  auto muted = Ui(sound, "MutedIcon");
  muted->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  if (auto* l = WidgetLooks::LabelOf(*sound)) l->SetText("");
  {
    auto* l = muted->AddComponent<Platform::TextLabel>();
    l->SetText(SettingsTexts::Localize("settings_sound_off"));
    BindText(*l, "settings_sound_off");
    l->SetFontSize(bh * 0.38f);
    l->SetRaycastTarget(false);
  }
  auto music = Ui(sound, "MusicIcon");
  music->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  {
    auto* l = music->AddComponent<Platform::TextLabel>();
    l->SetText(SettingsTexts::Localize("settings_sound_on"));
    BindText(*l, "settings_sound_on");
    l->SetFontSize(bh * 0.38f);
    l->SetRaycastTarget(false);
  }
  view->MutedIcon = muted->handle();
  view->MusicIcon = music->handle();
  Button(panel, "SelectLocale", Keyed{"settings_language"}, bw * 0.5f + 20, y, bw, bh);
  y -= bh + 20;
  // Starts empty; the dialog reaches it through the handle. It sits under the language button, in
  // the right column.
  view->LocaleText = SceneObject::HandleOf(Label(panel, "LocaleText", "", bw * 0.5f + 20, y, bw, 36));
  y -= 70;
  // The card back: its picture and name beside the button that opens the choice.
  auto shirt = Ui(&panel, "CardShirtImage");
  // With bw 390 the picture is centred at -332 and spans -377 to -287. The name beside it is
  // centred at -155 with a width of 234, so it starts at -272 and the two stay 15 apart.
  Place(*shirt, -bw * 0.5f - 20 - bw * 0.3f, y - bh * 0.5f, 90, 130);
  auto* shirtImage = shirt->AddComponent<Platform::Image>();
  shirtImage->SetShape(Platform::SpriteShape::RoundedRectangle);
  shirtImage->SetCornerRadius(12);
  shirtImage->SetOutline(4, {1, 1, 1, 1});
  shirtImage->SetRaycastTarget(false);
  view->CardShirtImage = SceneObject::HandleOf(shirtImage);
  Platform::TextLabel* shirtName = Label(panel, "CardShirtName", "", -bw * 0.5f + 40, y - bh * 0.5f, bw * 0.6f, 36);
  // A back's name is longer in some languages: it takes two lines beside the picture rather than
  // shrinking out of sight.
  shirtName->gameObject().GetComponent<Platform::RectTransform>()->SetSizeDelta({bw * 0.6f, 120});
  shirtName->SetWrap(true);
  shirtName->SetShrinkToFit(true);
  view->CardShirtName = SceneObject::HandleOf(shirtName);
  Button(panel, "ShirtsButton", Keyed{"settings_card_backs"}, bw * 0.5f + 20, y - bh * 0.5f, bw, bh);
  // The card row hangs half a button below the cursor and its picture is 130 high, so this step is
  // larger than the others. By default the cursor goes from 360 to 150: the picture ends at 245
  // and the login button starts at 200.
  y -= bh + 110;
  // The social login: status, its mark, the login or logout button.
  view->FbConnectionStatus = SceneObject::HandleOf(Label(panel, "FbConnectionStatus", "", -bw * 0.5f - 20, y, bw, 36));
  auto mark = Ui(&panel, "FacebookMark");
  Place(*mark, -bw - 10, y, 40, 40);
  auto* markImage = mark->AddComponent<Platform::Image>();
  markImage->SetShape(Platform::SpriteShape::Ellipse);
  markImage->SetColor({0.2f, 0.55f, 0.25f, 1});
  markImage->SetRaycastTarget(false);
  view->FacebookMark = mark->handle();
  view->FacebookLogin =
      // Its caption may carry the reason it cannot be used: the settings write it, in the language shown.
      Button(panel, "FbButton", SettingsTexts::Localize("settings_login"), bw * 0.5f + 20, y, bw, bh, {0.23f, 0.4f, 0.7f, 1})
          ->handle();
  // Takes the same place and reports the same action as the login button, so only one of the two
  // should be visible at a time; the dialog holds a handle to each.
  auto* logout = Button(panel, "FbButton", Keyed{"settings_logout"}, bw * 0.5f + 20, y, bw, bh, {0.45f, 0.45f, 0.5f, 1});
  // The new name keeps the search for "Button_FbButton" further down from also finding this
  // button. Without it, the logout button would be listed among the action buttons too.
  logout->SetName("Button_FbLogout");
  view->FacebookLogout = logout->handle();
  y -= bh + 30;
  // This button and the five after it, down to the copy button, get their captions once and
  // without a binding. Like the login button they are listed in ActionButtons, where a reason may
  // stand in place of the caption, and a binding would write over it when the language changes.
  view->RateGameButton =
      Button(panel, "RateButton", SettingsTexts::Localize("settings_rate"), -bw * 0.5f - 20, y, bw, bh)->handle();
  Button(panel, "SupportButton", SettingsTexts::Localize("settings_support"), bw * 0.5f + 20, y, bw, bh);
  y -= bh + 30;
  Button(panel, "GdprButton", SettingsTexts::Localize("settings_terms"), -bw * 0.5f - 20, y, bw, bh);
  Button(panel, "PrivacyNoticeButton", SettingsTexts::Localize("settings_privacy"), bw * 0.5f + 20, y, bw, bh);
  y -= bh + 30;
  Button(panel, "DeleteAccountButton", SettingsTexts::Localize("settings_delete_account"), -bw * 0.5f - 20, y, bw, bh,
         {0.85f, 0.33f, 0.31f, 1});
  Button(panel, "CopeUserIdButton", SettingsTexts::Localize("settings_copy_id"), bw * 0.5f + 20, y, bw, bh);
  y -= bh + 10;
  view->UserIdText = SceneObject::HandleOf(Label(panel, "UserIdText", "", 0, y, w - 80, 34));
  auto hint = Ui(&panel, "UserIdHint");
  // The cursor is already at the id text here, so adding bh + 10 leads back to the copy button's
  // centre, and the hint lies 30 above that. By default the id text is at -350, the button at -240
  // and the hint at -210, over the button's upper half.
  Place(*hint, bw * 0.5f + 20, y + bh + 40, bw, 60);
  auto* hintBack = hint->AddComponent<Platform::Image>();
  hintBack->SetShape(Platform::SpriteShape::RoundedRectangle);
  hintBack->SetCornerRadius(20);
  hintBack->SetColor({0.2f, 0.2f, 0.2f, 0.85f});
  hintBack->SetRaycastTarget(false);
  {
    auto text = Ui(hint.get(), "Label");
    text->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
    auto* l = text->AddComponent<Platform::TextLabel>();
    l->SetText(SettingsTexts::Localize("settings_user_id_copied"));
    BindText(*l, "settings_user_id_copied");
    l->SetFontSize(32);
    l->SetColor({1, 1, 1, 1});
    l->SetRaycastTarget(false);
  }
  auto* hintClips = hint->AddComponent<Platform::ClipPlayer>();
  // The clip has no curves, so it moves nothing; it only gives the hint a length of time, 1.2
  // seconds by default.
  if (auto clip = Platform::ClipAsset::Create("Appear", t.Float("hintSeconds", 1.2f, 0.1f, 10), Platform::ClipWrap::Once))
    hintClips->AddClip(clip);
  hint->SetActive(false);
  view->userIdHint_ = hint->handle();
  // The buttons whose feature may be missing: shown disabled with their reason while it is.
  for (const char* name : {"Button_FbButton", "Button_RateButton", "Button_SupportButton", "Button_GdprButton",
                           "Button_PrivacyNoticeButton", "Button_DeleteAccountButton", "Button_CopeUserIdButton"})
    for (auto* b : panel.GetComponentsInChildren<Platform::Button>())
      if (b->gameObject().name() == name) {
        // What follows "Button_" is the action's string: "Button_RateButton" gives "RateButton".
        // The names in this list must match the strings passed to Button above letter for letter,
        // "CopeUserIdButton" included, or that button is left out of ActionButtons without any
        // sign.
        const std::string action = std::string(name).substr(std::string("Button_").size());
        view->ActionButtons.emplace_back(ParseSettingsAction(action), Platform::SceneObject::HandleOf(b));
      }
  Button(panel, "CLOSE", Keyed{"standard_text_close"}, 0, -h * 0.5f + 80, 360, bh, {0.55f, 0.38f, 0.2f, 1});
  view->ignoreCloseByShadowTimeGap_ = t.Float("closeGapSeconds", BaseDialog::kDefaultIgnoreCloseByShadowTimeGap, 0, 60);
  return root;
}

// One builder serves both choice dialogs. TView has to be a component with a `title` handle and an
// `optionButtons` list; the title and the captions are left empty for it to fill.
template <class TView>
std::shared_ptr<SceneObject> BuildChoice(const RM::ObjectTemplate& t, SceneObject* parent) {
  const int slots = t.Int("slots", 4, 1, 8);
  const float bh = t.Float("buttonHeight", 100, 40, 200);
  // The height follows from the number of slots and is not read from the template. Four slots with
  // buttons of 100 give 260 + 4 * 124 + 100 = 856. The options are then centred at 238, 114, -10
  // and -134, and the close button at -348, clear of the last one.
  const float w = t.Float("width", 760, 300, 1080), h = 260 + slots * (bh + 24) + bh;
  auto root = Panel(t, parent, w, h);
  SceneObject& panel = *root->Find("Panel");
  auto* view = root->AddComponent<TView>();
  view->title = SceneObject::HandleOf(Label(panel, "Title", "", 0, h * 0.5f - 80, w - 80, 54));
  float y = h * 0.5f - 190;
  for (int i = 0; i < slots; ++i) {
    SceneObject* b = Button(panel, "Option" + std::to_string(i), "", 0, y, w - 200, bh);
    b->SetName("Option" + std::to_string(i));
    // Pushed from top to bottom, so a button's index in the list equals the number in its "Option"
    // action.
    view->optionButtons.push_back(b->handle());
    y -= bh + 24;
  }
  Button(panel, "CLOSE", Keyed{"standard_text_close"}, 0, -h * 0.5f + 80, 300, bh, {0.55f, 0.38f, 0.2f, 1});
  return root;
}

// The rater: the moods page (four moods, the best one last), one feedback page with its text field
// for every mood but the best, and the rate page with the store button.
std::shared_ptr<SceneObject> BuildAppRater(const RM::ObjectTemplate& t, SceneObject* parent) {
  const float w = t.Float("width", 900, 500, 1080), h = t.Float("height", 900, 600, 1600);
  const float bh = t.Float("buttonHeight", 100, 40, 200);
  auto root = Panel(t, parent, w, h);
  SceneObject& panel = *root->Find("Panel");
  auto* view = root->AddComponent<AppRaterDialog>();
  // Each page covers the whole panel, so the pages lie on top of one another. Moods stays active
  // and the other two are switched off once filled, so the dialog opens on the moods.
  auto page = [&](const char* name) {
    auto p = Ui(&panel, name);
    p->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
    return p;
  };
  auto moods = page("Moods");
  Label(*moods, "Title", Keyed{"rater_title"}, 0, h * 0.5f - 110, w - 80, 54);
  float y = h * 0.5f - 250;
  for (const auto& [action, key] : {std::pair{"SAD", "rater_mood_sad"}, std::pair{"UPSET", "rater_mood_upset"},
                                    std::pair{"FINE", "rater_mood_fine"}, std::pair{"GREAT", "rater_mood_great"}}) {
    // The mood's name is also the action string the dialog receives, so renaming one here changes
    // what is reported.
    Button(*moods, action, Keyed{key}, 0, y, w - 300, bh,
           std::string(action) == "GREAT" ? Platform::Color{0.9f, 0.6f, 0.1f, 1} : Platform::Color{0.36f, 0.69f, 0.26f, 1});
    y -= bh + 24;
  }
  // The moods page is the one on show at the start, so it is recorded as the current page.
  view->lastEmotionObject_ = moods->handle();

  auto feedback = page("Feedback");
  Label(*feedback, "Title", Keyed{"rater_feedback_title"}, 0, h * 0.5f - 110, w - 80, 46);
  auto box = Ui(feedback.get(), "FeedbackField");
  Place(*box, 0, 20, w - 140, 300);
  auto* boxBack = box->AddComponent<Platform::Image>();
  boxBack->SetShape(Platform::SpriteShape::RoundedRectangle);
  boxBack->SetCornerRadius(24);
  boxBack->SetColor({1, 1, 1, 1});
  boxBack->SetOutline(4, {0.55f, 0.38f, 0.2f, 1});
  auto* field = box->AddComponent<Platform::InputField>();
  field->SetCharacterLimit(t.Int("feedbackLimit", 500, 20, 2000));
  auto text = Ui(box.get(), "Text");
  text->GetComponent<Platform::RectTransform>()->StretchToParent(20, 10, 20, 10);
  auto* textLabel = text->AddComponent<Platform::TextLabel>();
  textLabel->SetFontSize(36);
  textLabel->SetColor(kInk);
  textLabel->SetWrap(true);
  textLabel->SetRaycastTarget(false);
  // The field shows its text in this label, which is inset within the white box so that typed
  // words keep off the frame.
  field->SetTextComponent(textLabel);
  view->inputField_ = SceneObject::HandleOf(field);
  Button(*feedback, "SEND_FEEDBACK", Keyed{"rater_send"}, 0, -h * 0.5f + 220, 400, bh);
  feedback->SetActive(false);
  // Four keys share the one feedback page. GREAT has no entry, so a lookup must not count on
  // finding a page for it; the rate page has its own handle.
  for (Emotion e : {Emotion::NONE, Emotion::SAD, Emotion::UPSET, Emotion::FINE}) view->emotions_[e] = feedback->handle();

  auto rate = page("RateGame");
  Label(*rate, "Title", Keyed{"rater_rate_title"}, 0, 120, w - 80, 46);
  Button(*rate, "GO_TO_STORE", Keyed{"rater_go_to_store"}, 0, -40, 480, bh, {0.9f, 0.6f, 0.1f, 1});
  rate->SetActive(false);
  view->rateGamePage_ = rate->handle();

  // The player sits on the root because the curves below name "Panel" as a path from it.
  auto* clips = root->AddComponent<Platform::ClipPlayer>();
  for (const char* name : {AppRaterDialog::SHOW_FEEDBACK, AppRaterDialog::SHOW_RATE_GAME})
    if (auto clip = Platform::ClipAsset::Create(name, 0.25f, Platform::ClipWrap::Once)) {
      // A short pop: the panel starts at 0.96 of its size, overshoots to 1.02 at 0.12 seconds and
      // settles at 1 when the clip ends at 0.25. The last key has to stay at 1, or the panel would
      // be left at a wrong size.
      const auto pop = Platform::AnimationCurve::Smooth({{0, 0.96f}, {0.12f, 1.02f}, {0.25f, 1}});
      clip->AddCurve("Panel", "Transform", "localScale.x", pop);
      clip->AddCurve("Panel", "Transform", "localScale.y", pop);
      clips->AddClip(clip);
    }
  view->animations_ = SceneObject::HandleOf(clips);
  // It is a child of the panel and not of a page, so it stays in place whichever page is shown.
  Button(panel, "CLOSE", Keyed{"standard_text_close"}, 0, -h * 0.5f + 80, 300, bh, {0.55f, 0.38f, 0.2f, 1});
  return root;
}

// The notification ask: the header of the occasion, a line of why, and its two answers.
std::shared_ptr<SceneObject> BuildAskNotification(const RM::ObjectTemplate& t, SceneObject* parent) {
  const float w = t.Float("width", 860, 500, 1080), h = t.Float("height", 700, 500, 1400);
  const float bh = t.Float("buttonHeight", 100, 40, 200);
  auto root = Panel(t, parent, w, h);
  SceneObject& panel = *root->Find("Panel");
  auto* view = root->AddComponent<AskNotificationDialog>();
  view->header_ = SceneObject::HandleOf(Label(panel, "Header", "", 0, h * 0.5f - 110, w - 80, 50));
  auto* text = Label(panel, "Text", Keyed{"notification_dialog_text"}, 0, 40, w - 120, 38);
  text->SetWrap(true);
  text->SetShrinkToFit(true);
  // Label made the box for a single line, 38 * 1.5 = 57 high. The wrapped text needs more, and 200
  // lets it span -60 to 140, above the OK button, whose top is at -90 by default.
  text->gameObject().GetComponent<Platform::RectTransform>()->SetSizeDelta({w - 120, 200});
  Button(panel, "OK", Keyed{"notification_dialog_ok"}, 0, -h * 0.5f + 210, 420, bh);
  Button(panel, "NO", Keyed{"notification_dialog_no"}, 0, -h * 0.5f + 90, 420, bh, {0.55f, 0.38f, 0.2f, 1});
  return root;
}

// The tracking prompt: why the game asks, and the one answer that lets the device ask.
std::shared_ptr<SceneObject> BuildIDFARequest(const RM::ObjectTemplate& t, SceneObject* parent) {
  const float w = t.Float("width", 860, 500, 1080), h = t.Float("height", 700, 500, 1400);
  const float bh = t.Float("buttonHeight", 100, 40, 200);
  auto root = Panel(t, parent, w, h);
  SceneObject& panel = *root->Find("Panel");
  // No handles are passed on: both texts are keyed and follow the language by themselves.
  root->AddComponent<IDFARequestDialog>();
  Label(panel, "Title", Keyed{"tracking_dialog_title"}, 0, h * 0.5f - 110, w - 80, 50);
  auto* text = Label(panel, "Text", Keyed{"tracking_dialog_text"}, 0, 30, w - 120, 38);
  text->SetWrap(true);
  // Longer in some languages than the panel holds at its size: drawn smaller.
  text->SetShrinkToFit(true);
  // The text takes what the title and the button leave. At a height of 700 it is 280 high and
  // spans -110 to 170, between the button's top at -200 and the title's lower edge at 202.5.
  text->gameObject().GetComponent<Platform::RectTransform>()->SetSizeDelta({w - 120, h - 420});
  Button(panel, IDFARequestDialogMediator::CONTINUE, Keyed{"tracking_dialog_continue"}, 0, -h * 0.5f + 100, 420, bh);
  return root;
}

// The in-game policy notice: a title, the notice's body, "continue" and the policy page's button.
std::shared_ptr<SceneObject> BuildGDPR(const RM::ObjectTemplate& t, SceneObject* parent) {
  const float w = t.Float("width", 860, 500, 1080), h = t.Float("height", 900, 500, 1600);
  const float bh = t.Float("buttonHeight", 100, 40, 200);
  auto root = Panel(t, parent, w, h);
  SceneObject& panel = *root->Find("Panel");
  auto* view = root->AddComponent<GDPRDialog>();
  // The dialog sizes itself as its title, its body and the space below them: the numbers here add
  // up to the template's height, so the buttons stay inside the panel.
  const float top = 20, titleSize = 50, titleHeight = titleSize * 1.5f;
  // By default bottom is 20 + 200 + 90 = 310 and body is 900 - 75 - 310 = 515, which add up to 900
  // with the title's 75. The top margin is counted within bottom. The body is kept to at least
  // 100.
  const float bottom = top + 2 * bh + 90, body = std::max(100.0f, h - titleHeight - bottom);
  view->title = SceneObject::HandleOf(Label(panel, "Title", "", 0, h * 0.5f - top - titleHeight * 0.5f, w - 80, titleSize));
  auto layout = Ui(&panel, "Layout");
  Place(*layout, 0, h * 0.5f - top - titleHeight - body * 0.5f, w - 100, body);
  auto* text = Label(*layout, "Text", "", 0, 0, w - 100, 36);
  text->SetWrap(true);
  // Stretching replaces the size Label gave, so the text follows the layout object when that is
  // resized.
  text->gameObject().GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  view->text = SceneObject::HandleOf(text);
  view->layout = layout->handle();
  view->bottomSpace = static_cast<int32_t>(bottom);
  // By default this button spans -290 to -190 and the policy button -420 to -320. That leaves 30
  // between them, 30 under the body's end at -160 and 30 to the panel's edge.
  Button(panel, GDPRDialogMediator::APPLY, Keyed{"gdpr_dialog_apply"}, 0, -h * 0.5f + 60 + bh * 1.5f, 420, bh);
  WidgetStyle style;
  style.button = {0.55f, 0.38f, 0.2f, 1};
  style.fontSize = bh * 0.38f;
  const char* policy = GDPRButtonActionString(GDPRDialogButtonActionTypes::POLICY);
  // Built without the Button helper because it carries a GDPRButtonAction with its own type, where
  // the helper would add one of its two action components. The size, style and text binding are
  // therefore repeated by hand.
  auto b = WidgetLooks::Button(&panel, SettingsTexts::Localize("gdpr_dialog_policy"), policy, {420, bh}, style);
  Place(*b, 0, -h * 0.5f + bh * 0.5f + 30, 420, bh);
  if (auto* l = WidgetLooks::LabelOf(*b)) BindText(*l, "gdpr_dialog_policy");
  b->AddComponent<GDPRButtonAction>()->type = GDPRDialogButtonActionTypes::POLICY;
  b->AddComponent<DialogButton>();
  return root;
}

}  // namespace

// Has to run before any of these dialogs is asked of the registry. A class name passed here is the
// key its template is found by.
void Register() {
  RM::ObjectTemplates::Register("Dialog", AppRaterDialog::kClassName, BuildAppRater);
  RM::ObjectTemplates::Register("Dialog", AskNotificationDialog::kClassName, BuildAskNotification);
  RM::ObjectTemplates::Register("Dialog", IDFARequestDialog::kClassName, BuildIDFARequest);
  RM::ObjectTemplates::Register("Dialog", GDPRDialog::kClassName, BuildGDPR);
  RM::ObjectTemplates::Register("Dialog", SettingsDialog::kClassName, BuildSettings);
  RM::ObjectTemplates::Register("Dialog", LocalizationDialog::kClassName, BuildChoice<LocalizationDialog>);
  RM::ObjectTemplates::Register("Dialog", CardBacksDialog::kClassName, BuildChoice<CardBacksDialog>);
}

}  // namespace Tillbrook::Game::SettingsTemplates
