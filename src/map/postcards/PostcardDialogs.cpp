/*
 * Builds the two postcard dialogs from their templates and fills them with an item's texts,
 * buttons and rewards. The builders create the buttons and reward rows up front and hide those
 * that depend on the item; OnSetData then shows what the item needs, so a new kind of button or
 * reward has to be added in both places. The mediators answer a press by closing the postcard, and
 * on the way open a link or send the coins flying. Neither of them books or accepts anything: that
 * follows in the manager once the dialog has gone.
 */
#include "map/postcards/PostcardDialogs.h"

#include "core/StringUtils.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "services/summary/LMSummary.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
using Tillbrook::Utils::StringUtils;

using FrameworkTemplates::SetText;

// An empty handle is ignored, so a view that lacks the part is left as it is.
template <class T>
void SetShown(const Platform::Handle<T>& h, bool shown) {
  if (T* c = h.get()) c->gameObject().SetActive(shown);
}

// What a helper's row says beside its count.
std::string HelperName(const std::string& type) {
  if (type == "freeLevels") return StringUtils::Localize("postcard_reward_free_levels");
  if (type == "freeExtraCards") return StringUtils::Localize("postcard_reward_extra_cards");
  if (type == "freeWildCard") return StringUtils::Localize("postcard_reward_wild_card");
  if (type == "freeUndo") return StringUtils::Localize("postcard_reward_undo");
  // A name without a text of its own is shown as it stands.
  return type;
}

// The template's own title and text, shown for an item without an English entry.
void TemplateTexts(FrameworkTemplates::DialogFrame& f, const RM::ObjectTemplate& t) {
  if (f.title) f.title->SetText(StringUtils::Localize(t.String("titleKey", "postcard_title")));
  if (f.text) f.text->SetText(StringUtils::Localize(t.String("textKey", "postcard_text")));
}

// The English entry, whatever the game's language: the server writes its word in English first.
template <class TMessage>
const TMessage* English(const std::map<std::string, TMessage>& message) {
  // The pointer leads into the map passed in, so it is valid only while that map lives unchanged.
  // Null means there is no "en" entry, even if other languages are present.
  auto it = message.find("en");
  return it == message.end() ? nullptr : &it->second;
}

// The texts of the frame's title and text plus a signature line under the text.
Platform::TextLabel* Regards(FrameworkTemplates::DialogFrame& f, const RM::ObjectTemplate& t, float y) {
  using namespace FrameworkTemplates;
  // `y` is measured from the panel's centre, as are the button places below, so positions near the
  // lower edge are negative.
  const float w = t.Float("width", 860, 200, 2000);
  auto o = Ui(f.panel.get(), "Regards");
  Place(*o, 0, y, w - 120, 60);
  auto* label = Label(*o, "", t.Float("regardsFontSize", 34, 8, 120), t.ColorValue("textColor", {0.29f, 0.18f, 0.07f, 1}));
  return label;
}

// Makes one button in the bottom row, centred at `x`, and hands its caption back through `label`
// so that OnSetData can set the text later. `action` is what the button reports when pressed.
Platform::Handle<DialogButton> Button(Platform::SceneObject& panel, const RM::ObjectTemplate& t, const std::string& action,
                                      float x, Platform::Handle<Platform::TextLabel>& label) {
  const float h = t.Float("height", 760, 200, 2000);
  const float bh = t.Float("buttonHeight", 110, 20, 400);
  const float bw = t.Float("buttonWidth", 320, 40, 1000);
  Platform::TextLabel* caption = nullptr;
  const Platform::Color color = action == "FEEDBACK" || action == "GOTO" ? t.ColorValue("secondColor", {0.25f, 0.55f, 0.85f, 1})
                                                                         : t.ColorValue("buttonColor", {0.36f, 0.69f, 0.26f, 1});
  // The button's lower edge sits 40 above the panel's. With a height of 760 and a button height of
  // 110 the centre is at -380 + 55 + 40 = -285.
  DialogButton* b =
      FrameworkTemplates::MakeButton(panel, action, x, -h * 0.5f + bh * 0.5f + 40, bw, bh, color, bh * 0.4f, &caption);
  label = Platform::SceneObject::HandleOf(caption);
  return Platform::SceneObject::HandleOf(b);
}

std::shared_ptr<Platform::SceneObject> BuildMessage(const RM::ObjectTemplate& t, Platform::SceneObject* parent) {
  auto f = FrameworkTemplates::BuildFrame(t, parent);
  TemplateTexts(f, t);
  auto* view = f.root->AddComponent<PostcardMessageDialog>();
  view->_title = Platform::SceneObject::HandleOf(f.title);
  view->_text = Platform::SceneObject::HandleOf(f.text);
  const float h = t.Float("height", 760, 200, 2000);
  // With the same sizes the signature is centred at -380 + 110 + 110 = -160. It is 60 high and so
  // ends at -190, which is 40 above the button's top at -230.
  view->_regards = Platform::SceneObject::HandleOf(Regards(f, t, -h * 0.5f + t.Float("buttonHeight", 110, 20, 400) + 110));
  // Half the distance between the centres of a pair. A width of 320 and a spacing of 40 give 160 +
  // 20 = 180, so the buttons cover -340 to -20 and 20 to 340.
  const float half = t.Float("buttonWidth", 320, 40, 1000) * 0.5f + t.Float("buttonSpacing", 40, 0, 400) * 0.5f;
  view->_singleButtonOk = Button(*f.panel, t, "OK", 0, view->_singleButtonLabel);
  view->_buttonOk = Button(*f.panel, t, "OK", -half, view->_buttonOkLabel);
  // This button and the go-to button below share one place; OnSetData shows at most one of them.
  view->_buttonFeedback = Button(*f.panel, t, "FEEDBACK", half, view->_buttonFeedbackLabel);
  view->_buttonGoTo = Button(*f.panel, t, "GOTO", half, view->_buttonGoToLabel);
  // The pairs share the places of the single button: until a message picks its case, the
  // template shows the single OK (an item without an English entry is still accepted with it).
  for (auto* b : {&view->_buttonOk, &view->_buttonFeedback, &view->_buttonGoTo})
    if (DialogButton* button = b->get()) button->gameObject().SetActive(false);
  view->ignoreCloseByShadowTimeGap_ = t.Float("closeGapSeconds", BaseDialog::kDefaultIgnoreCloseByShadowTimeGap, 0, 60);
  return f.root;
}

std::shared_ptr<Platform::SceneObject> BuildPresent(const RM::ObjectTemplate& t, Platform::SceneObject* parent) {
  using namespace FrameworkTemplates;
  auto f = BuildFrame(t, parent);
  TemplateTexts(f, t);
  auto* view = f.root->AddComponent<PostcardWithRewardDialog>();
  view->_title = Platform::SceneObject::HandleOf(f.title);
  view->_text = Platform::SceneObject::HandleOf(f.text);
  // The present uses the frame's own button instead of making one. The check comes first because
  // front() on an empty list is undefined.
  if (!f.buttonLabels.empty()) view->_buttonLabel = Platform::SceneObject::HandleOf(f.buttonLabels.front());
  const float w = t.Float("width", 860, 200, 2000);
  const float h = t.Float("height", 900, 200, 2000);
  const float bh = t.Float("buttonHeight", 110, 20, 400);
  const Platform::Color textColor = t.ColorValue("textColor", {0.29f, 0.18f, 0.07f, 1});
  const float rowSize = t.Float("rowFontSize", 40, 8, 120);
  // From the bottom up: the button, the signature, the rows of the present, their title.
  const float regardsY = -h * 0.5f + bh + 90;
  view->_regards = Platform::SceneObject::HandleOf(Regards(f, t, regardsY));
  // A group is an empty strip across the panel, one row high; the rows or the title are placed
  // inside it and are shown or hidden with it.
  auto group = [&](const char* name, float y) {
    auto g = Ui(f.panel.get(), name);
    Place(*g, 0, y, w - 120, rowSize * 1.4f);
    return g;
  };
  // With a height of 900, a button height of 110 and a font size of 40, the signature is at -250,
  // the helpers at -160, the coins at -96 and the title at -32. Rows are 56 high, which leaves 8
  // between them.
  const float rowsY = regardsY + 90;
  auto currency = group("Currency", rowsY + rowSize * 1.6f);
  auto boosters = group("Boosters", rowsY);
  auto row = [&](Platform::SceneObject& g, const std::string& type, float x, float width) {
    auto o = Ui(&g, "Reward_" + type);
    Place(*o, x, 0, width, rowSize * 1.4f);
    Shape(*o, t.ColorValue("rowColor", {1, 1, 1, 0.6f}), rowSize * 0.4f, false);
    auto* item = o->AddComponent<AdminRewardItem>();
    item->textUI_ = Platform::SceneObject::HandleOf(Label(*o, "", rowSize, textColor, true));
    o->SetActive(false);
    // The key has to equal the name the server uses in the present's content, since OnSetData
    // finds the row by it. The row itself stays hidden until then.
    view->_rewards[type] = Platform::SceneObject::HandleOf(item);
  };
  row(*currency, "coins", 0, w * 0.5f);
  // A width of 860 gives cells of 180, so the four helpers are centred at -270, -90, 90 and 270.
  // Each is 170 wide, with a gap of 10.
  const float cell = (w - 140) / 4;
  const char* helpers[] = {"freeLevels", "freeExtraCards", "freeWildCard", "freeUndo"};
  for (int i = 0; i < 4; ++i) row(*boosters, helpers[i], -1.5f * cell + i * cell, cell - 10);
  auto title = group("TitleOfRewards", rowsY + rowSize * 3.2f);
  view->_titleOfRewards = Platform::SceneObject::HandleOf(Label(*title, "", rowSize, textColor, true));
  title->SetActive(false);
  view->_currency = Platform::SceneObject::HandleOf(currency->GetComponent<Platform::RectTransform>());
  view->_boosters = Platform::SceneObject::HandleOf(boosters->GetComponent<Platform::RectTransform>());
  currency->SetActive(false);
  boosters->SetActive(false);
  view->ignoreCloseByShadowTimeGap_ = t.Float("closeGapSeconds", BaseDialog::kDefaultIgnoreCloseByShadowTimeGap, 0, 60);
  return f.root;
}

}  // namespace

void PostcardMessageDialog::OnSetData() {
  const AdminMessageDataMessage* m = English(data_.message.data.message);
  if (!m) return;  // the template's own texts
  SetText(_title, m->title);
  SetText(_text, m->text);
  SetText(_regards, m->regards);
  // Everything is hidden first, so that exactly one of the cases below decides what is visible,
  // also when data is set again.
  for (auto* b : {&_singleButtonOk, &_buttonOk, &_buttonFeedback, &_buttonGoTo}) SetShown(*b, false);
  // A link takes precedence over the feedback flag: an entry with both shows OK and the go-to
  // button, not the feedback one.
  if (!m->url.empty()) {
    if (!_buttonOk || !_buttonGoTo) return;
    SetShown(_buttonOk, true);
    SetShown(_buttonGoTo, true);
    // The go-to button reports the link itself, which the mediator checks before opening it.
    if (DialogButton* b = _buttonGoTo.get()) {
      // The link replaces "GOTO" in both places that hold the button's action: the dialog action
      // and the button component.
      if (auto* action = dynamic_cast<DialogButtonAction*>(b->buttonAction())) action->action.field = m->url;
      if (auto* button = b->GetComponent<Platform::Button>()) button->SetAction(m->url);
    }
    SetText(_buttonOkLabel, m->okButtonLabel);
    // The go-to button has no label field of its own and takes the feedback label.
    SetText(_buttonGoToLabel, m->feedbackButtonLabel);
  } else if (m->showFeedbackButton) {
    if (!_buttonOk || !_buttonFeedback) return;
    SetShown(_buttonOk, true);
    SetShown(_buttonFeedback, true);
    SetText(_buttonOkLabel, m->okButtonLabel);
    SetText(_buttonFeedbackLabel, m->feedbackButtonLabel);
  } else {
    if (!_singleButtonOk) return;
    SetShown(_singleButtonOk, true);
    SetText(_singleButtonLabel, m->okButtonLabel);
  }
}

void PostcardMessageDialogMediator::ActionHandler(const std::string& action) {
  // Actions arrive here as plain strings, either a button's name or the link itself. One that
  // fails the address check opens nothing, and the postcard closes in either case.
  if (Corvanta::Core::Summary::IsOpenableAddress(action)) {
    if (openUrl_) openUrl_(action);
  }
  CloseDialog();
}

Platform::Vector3 PostcardWithRewardDialog::CoinsPosition() const {
  // Start of the coins' flight: the coin row if there is one, otherwise the dialog's own position.
  auto it = _rewards.find("coins");
  if (it != _rewards.end())
    if (const AdminRewardItem* item = it->second.get()) return item->gameObject().transform().position();
  return gameObject().transform().position();
}

void PostcardWithRewardDialog::OnSetData() {
  const auto& content = data_.reward.data.content;
  if (const AdminRewardDataMessage* m = English(data_.reward.data.message)) {
    SetText(_title, m->title);
    SetText(_text, m->text);
    SetText(_regards, m->regards);
    SetText(_buttonLabel, m->okButtonLabel);
  }
  // The rewards are filled in even without an English entry, so the player still sees what the
  // present holds beside the template's texts.
  SetShown(_currency, !content.currencies.empty());
  SetShown(_boosters, !content.entities.empty());
  // The gift title is for presents of currencies alone: {coins: 500} shows it, and adding freeUndo
  // hides it.
  const bool giftTitle = !content.currencies.empty() && content.entities.empty();
  if (Platform::TextLabel* l = _titleOfRewards.get()) {
    l->gameObject().SetActive(giftTitle);
    if (giftTitle) l->SetText(StringUtils::Localize("postcard_gift"));
  }
  for (const auto& [name, count] : content.currencies)
    if (auto it = _rewards.find(name); it != _rewards.end())
      if (AdminRewardItem* item = it->second.get()) {
        item->gameObject().SetActive(true);
        item->SetValue(StringUtils::ConvertToMoneyFormat(count));
      }
  for (const auto& [name, count] : content.entities)
    if (auto it = _rewards.find(name); it != _rewards.end())
      if (AdminRewardItem* item = it->second.get()) {
        item->gameObject().SetActive(true);
        // A helper's row carries its name as well as the count, such as the text for freeUndo
        // followed by " x2"; a currency row carries just the amount.
        item->SetValue(HelperName(name) + " x" + StringUtils::ConvertToMoneyFormat(count));
      }
}

void PostcardWithRewardDialogMediator::ActionHandler(const std::string&) {
  // Without this guard a second press while the postcard is closing would send the coins flying
  // twice.
  if (closed_) return;
  closed_ = true;
  // Read before CloseDialog, while the view can still be asked for its position. Without a view
  // the flight starts from the zero vector.
  const Platform::Vector3 from = Dialog() ? Dialog()->CoinsPosition() : Platform::Vector3{};
  CloseDialog();
  // This is just the flight. The coins are credited by AdminRewardManager::Accept, so a missing
  // flyCoins_ costs the player nothing.
  const int32_t coins = AdminRewardDataContent::Count(reward_.data.content.currencies, "coins");
  if (coins > 0 && flyCoins_) flyCoins_(coins, from);
}

namespace PostcardDialogs {
// Ties each builder to its view's class name, the key under which the template is registered; the
// two builders are not reachable by any other route, being local to this source file.
void RegisterTemplates() {
  RM::ObjectTemplates::Register("Dialog", PostcardMessageDialog::kClassName, BuildMessage);
  RM::ObjectTemplates::Register("Dialog", PostcardWithRewardDialog::kClassName, BuildPresent);
}
}  // namespace PostcardDialogs

}  // namespace Tillbrook::Game
