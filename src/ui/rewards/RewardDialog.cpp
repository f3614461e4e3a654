/*
 * Writes the reward list into the dialog, times the arrival of granted rewards, and registers the
 * builder that assembles the dialog's objects. The builder fills the view's _items handle, which
 * Show later uses to set the text. The collect button carries the action on which the mediator
 * grants and then closes the dialog. A successful grant calls PlayFlights, whose routine counts
 * arrivals in landed_ and raises OnItemCollision.
 */
#include "ui/rewards/RewardDialog.h"

#include <string>

#include "core/StringUtils.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/PartOfDialog.h"

namespace Tillbrook::Game {

namespace {
// Types other than coins have no name here and print their enum value: a type with value 7 shows
// its count followed by " x 7".
std::string RewardText(const RewardData& r) {
  const std::string count = Utils::StringUtils::ConvertToMoneyFormat(r.Count);
  switch (r.RewardType) {
    case RewardTypes::coins: return count + " coins";
    default: return count + " x " + std::to_string(static_cast<int>(r.RewardType));
  }
}
}  // namespace

void RewardDialog::Show() {
  if (Platform::SceneObject* items = _items.get())
    if (auto* label = items->GetComponent<Platform::TextLabel>()) {
      std::string text;
      // Rewards with a count of 0 or less get no line. The break goes before each line but the
      // first, so two rewards give one break and none trails.
      for (const auto& r : data_.rewards)
        if (r.Count > 0) text += (text.empty() ? "" : "\n") + RewardText(r);
      label->SetText(text);
    }
  // Runs last, so the list is already written when the base class shows the dialog, and it runs
  // even if there is no label to fill.
  TypedBaseDialog::Show();
}

// A new call drops the flights still under way: their remaining rewards raise no event. landed_
// isn't reset and keeps counting over calls.
void RewardDialog::PlayFlights(const std::vector<RewardData>& rewards) {
  flights_.Stop();
  flights_ = StartRoutine(Fly(rewards), "RewardDialog.Flights");
}

// Takes the rewards by value because the routine outlives the call that started it; a reference
// could dangle after the first co_await. Rewards land in turn, so three with positive counts
// arrive about 0.6, 1.2 and 1.8 seconds after the start, and skipped ones cost no time.
Platform::Routine RewardDialog::Fly(std::vector<RewardData> rewards) {
  for (const auto& r : rewards) {
    if (r.Count <= 0) continue;
    co_await Platform::Seconds{kFlightSeconds};
    // Counted before the event, so a listener that reads landed() finds this reward included.
    ++landed_;
    OnItemCollision.Invoke(r);
  }
}

void RewardDialog::Destroy() {
  // Stopped before the listeners are cleared and the base is torn down, so no later arrival is
  // raised on a dialog that is going away.
  flights_.Stop();
  OnItemCollision.Clear();
  TypedBaseDialog::Destroy();
}

namespace RewardDialogTemplates {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;
using Platform::SceneObject;

std::shared_ptr<SceneObject> Ui(SceneObject* parent, const std::string& name) {
  auto o = SceneObject::Create(name, parent);
  o->AddComponent<Platform::RectTransform>();
  return o;
}

// The object needs a RectTransform already, as those from Ui have. Both anchors sit at the
// parent's centre, so w and h are the actual size and x and y are offsets from that centre.
void Place(SceneObject& o, float x, float y, float w, float h) {
  auto* r = o.GetComponent<Platform::RectTransform>();
  r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  r->SetSizeDelta({w, h});
  r->SetAnchoredPosition({x, y});
}

Platform::TextLabel* Label(SceneObject& o, const std::string& text, float size, Platform::Color color) {
  auto* l = o.AddComponent<Platform::TextLabel>();
  l->SetText(text);
  l->SetFontSize(size);
  l->SetColor(color);
  l->SetBold(true);
  l->SetRaycastTarget(false);
  return l;
}
// The localized text of the template's key; the template's own text while nothing localizes.
std::string Text(const RM::ObjectTemplate& t, const char* keyMember, const char* defaultKey, const char* textMember) {
  std::string text = Corvanta::Core::Utils::CStringUtils::Localize(t.String(keyMember, defaultKey));
  return text.empty() ? t.String(textMember, "") : text;
}
}  // namespace

void Register(const std::string& name, std::function<RewardDialog*(Platform::SceneObject&)> addView) {
  // The builder runs later, whenever the template is built, so it holds its own copy of addView.
  RM::ObjectTemplates::Register("Dialog", name, [addView](const RM::ObjectTemplate& t, SceneObject* parent) {
    const float w = t.Float("width", 820, 200, 1080), h = t.Float("height", 640, 200, 1900);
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
    const Platform::Color ink{0.29f, 0.18f, 0.07f, 1};
    auto title = Ui(panel.get(), "Title");
    // At the default 820 x 640 the title spans y 180 to 280, the list -120 to 160 and the button
    // -270 to -150, measured from the centre. Changing one height or offset means checking the
    // other two.
    Place(*title, 0, h * 0.5f - 90, w - 80, 100);
    Label(*title, Text(t, "titleKey", "reward_dialog_title", "title"), 56, ink);
    auto items = Ui(panel.get(), "Items");
    Place(*items, 0, 20, w - 100, h - 360);
    Label(*items, "", 52, ink);
    // The view sits on the root, above the panel. addView must return the view it added, as its
    // handles are filled in below.
    RewardDialog* view = addView ? addView(*root) : root->AddComponent<RewardDialog>();
    view->_items = items->handle();
    // With the button switched off, _collectButton stays an empty handle.
    if (t.Bool("collectButton", true)) {
      auto b = Ui(panel.get(), "Button_APPLY");
      Place(*b, 0, -h * 0.5f + 110, 420, 120);
      auto* image = b->AddComponent<Platform::Image>();
      image->SetShape(Platform::SpriteShape::RoundedRectangle);
      image->SetCornerRadius(36);
      image->SetColor({0.36f, 0.69f, 0.26f, 1});
      auto* button = b->AddComponent<Platform::Button>();
      button->SetTargetGraphic(image);
      // RewardDialogMediator compares against this exact word and ignores any other action.
      button->SetAction("APPLY");
      b->AddComponent<DialogButtonAction>("APPLY");
      auto caption = Ui(b.get(), "Label");
      caption->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
      Label(*caption, Text(t, "collectKey", "standard_text_collect", "collectText"), 46, {1, 1, 1, 1});
      b->AddComponent<DialogButton>();
      view->_collectButton = b->handle();
    }
    return root;
  });
}

}  // namespace RewardDialogTemplates
}  // namespace Tillbrook::Game
