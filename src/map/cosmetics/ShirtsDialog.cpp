/*
 * Builds and runs the dialog in which the player picks a card back. The mediator copies the
 * catalogue, the owned ids and the current id from the manager into the dialog's data, and
 * OnSetData turns them into grid elements made by the template's makeElement. A select button
 * carries its back's id as its action. ActionHandler hands that id to the manager, then repaints
 * the existing elements from what the manager reports. A tap on a locked element travels through
 * OnShowTooltip to the tooltip bubble the elements share. Parts are held by handles and checked
 * before use, so a part that is gone is passed over.
 */
#include "map/cosmetics/ShirtsDialog.h"

#include <algorithm>

#include "core/LocalizedText.h"
#include "economy/rewards/views/RewardDialog.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "game/cosmetics/CardShirtsManager.h"
#include "map/cosmetics/CosmeticPictureView.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"

namespace Tillbrook::Game {

namespace {
using Corvanta::Core::Utils::LocalizeFormat;
using RewardViewLooks::Label;
using RewardViewLooks::Place;
using RewardViewLooks::Ui;
constexpr Platform::Color kShirtsDialogInk{0.35f, 0.22f, 0.1f, 1};
// Used both to draw the picture and to lay out its holder, and the name's place is worked out from
// its height, so a change here moves all three.
constexpr Platform::Vector2 kPictureSize{120, 160};

// The key doubles as the second argument, where the other calls pass their English text. An empty
// key gives an empty text without a lookup, which suits a back with no explanation.
std::string Localized(const std::string& key) {
  if (key.empty()) return {};
  return LocalizeFormat(key, key);
}
}  // namespace

// ---- the element ----

void ShirtGridElement::Init(const std::string& shirtId, const std::optional<CosmeticPicture>& shirtSprite,
                            const std::string& shirtName, const std::string& shirtExplainText, ShirtState state) {
  id_ = shirtId;
  explain_ = shirtExplainText;
  if (Platform::TextLabel* name = ShirtNameText.get()) name->SetText(shirtName);
  // Must be set before the UpdateView call below, which reads it to decide whether the select
  // button may show.
  hasPicture_ = shirtSprite.has_value();
  if (Platform::SceneObject* holder = ShirtImage.get())
    if (shirtSprite) CosmeticPictureView::Draw(*holder, *shirtSprite, kPictureSize);
  // The template makes this button with an empty action. The id written here is what later reaches
  // the mediator's ActionHandler.
  if (Platform::SceneObject* select = SelectButton.get())
    if (auto* action = select->GetComponent<DialogButtonAction>()) action->action.field = shirtId;
  UpdateView(state);
}

// The three states exclude one another, so at most one of padlock, checkmark and select button
// shows. The checkmark and the button share the same spot at the foot of the cell and rely on
// this. An unlocked back without a picture shows none of them.
void ShirtGridElement::UpdateView(ShirtState state) {
  state_ = state;
  auto show = [](Platform::Handle<Platform::SceneObject>& h, bool on) {
    if (Platform::SceneObject* o = h.get()) o->SetActive(on);
  };
  show(Lock, state == ShirtState::Locked);
  show(Checkmark, state == ShirtState::Selected);
  // "Coming soon" has no back to select.
  show(SelectButton, state == ShirtState::Unlocked && hasPicture_);
  if (Platform::CanvasGroup* group = ImageGroup.get())
    group->SetAlpha(state == ShirtState::Locked ? ShirtsDialog::kLockedAlpha : 1.0f);
}

// An owned or selected back raises nothing. The text may be empty, as it is for the "coming soon"
// element: the tap then hides whatever explanation was showing.
void ShirtGridElement::OnClick() {
  if (state_ == ShirtState::Locked || id_ == ShirtsDialog::COMING_SOON) OnShowTooltip.Invoke(explain_);
}

// ---- the dialog ----

void ShirtsDialog::OnSetData() {
  for (auto& [id, element] : gridElements_)
    if (ShirtGridElement* e = element.get()) {
      // OrderedElements skips this name, so an element given up here is not counted even if it is
      // still among the grid's children.
      e->gameObject().SetName("ShirtGone");
      Platform::SceneObject::Destroy(&e->gameObject());
    }
  gridElements_.clear();
  tooltips_.clear();
  // Hides the bubble before the early return below, so an explanation from the previous data does
  // not stay up even when no grid can be filled.
  ShowTooltip({});
  Platform::SceneObject* grid = GridLayout.get();
  if (!grid || !makeElement) return;
  auto owned = [this](const std::string& id) {
    return std::find(data_.AvailableShirts.begin(), data_.AvailableShirts.end(), id) != data_.AvailableShirts.end();
  };
  // The subscription is kept in tooltips_, which is cleared together with gridElements_ on the
  // next set of data. The null return lets the callers skip an element that could not be made.
  auto add = [this, grid](const std::string& id) -> ShirtGridElement* {
    ShirtGridElement* e = makeElement(*grid);
    if (!e) return nullptr;
    e->gameObject().SetName("Shirt_" + id);
    gridElements_[id] = Platform::SceneObject::HandleOf(e);
    tooltips_.push_back(e->OnShowTooltip.Subscribe([this](const std::string& text) { ShowTooltip(text); }));
    return e;
  };
  // Example: with A, B, C, D in the catalogue and A and C owned, A goes first, B is appended, C
  // moves ahead of A, and D is appended, giving C, A, B, D. "Coming soon" is added after the loop
  // and so stays last.
  for (const std::string& id : data_.AllShirts) {
    ShirtGridElement* e = add(id);
    if (!e) continue;
    // Owned backs come first: the last owned one of the catalogue's order on top.
    if (owned(id)) e->gameObject().SetAsFirstSibling();
    // A back without data is still listed: its id stands in for the name and it gets no picture,
    // hence no select button.
    const auto shirt = data_.shirtData ? data_.shirtData(id) : std::nullopt;
    std::string explain = shirt ? Localized(shirt->HowToGet) : std::string();
    if (!data_.CurrentPurchaseAvailableShirt.empty() && id == data_.CurrentPurchaseAvailableShirt)
      explain = LocalizeFormat("shirt_name_how_to_get_current_event", "Earn it in the current event");
    // Selection is tested before ownership, so the current back shows as selected even if its id
    // is missing from the owned list.
    const ShirtState state = id == data_.SelectedShirt ? ShirtState::Selected
                             : owned(id)               ? ShirtState::Unlocked
                                                       : ShirtState::Locked;
    e->Init(id, shirt ? std::optional<CosmeticPicture>(shirt->SettingsIcon) : std::nullopt,
            shirt ? Localized(shirt->ShirtName) : id, explain, state);
  }
  if (ShirtGridElement* soon = add(COMING_SOON))
    soon->Init(COMING_SOON, std::nullopt, LocalizeFormat("shirt_coming_soon", "Coming soon"), std::string(), ShirtState::Locked);
  // Comes last because the fit depends on the final number of elements, "coming soon" included.
  FitGrid();
}

// The catalogue grows with the seasons while the panel keeps its size: a grid taller or wider than
// its place is drawn smaller, whole, from the place's top, never out of the panel.
void ShirtsDialog::FitGrid() {
  Platform::SceneObject* grid = GridLayout.get();
  if (!grid) return;
  auto* layout = grid->GetComponent<Platform::GridLayoutGroup>();
  auto* rect = grid->GetComponent<Platform::RectTransform>();
  if (!layout || !rect) return;
  const int count = static_cast<int>(gridElements_.size());
  // Fewer elements than columns count as a narrower grid: two elements under a limit of three make
  // two columns. The result is at least 1, which keeps the row division below valid.
  const int columns = std::max(1, std::min(layout->constraintCount(), std::max(count, 1)));
  // Division rounded up: 10 elements in 3 columns give (10 + 2) / 3 = 4 rows.
  const int rows = std::max(1, (count + columns - 1) / columns);
  const float contentW = layout->cellSize.x * float(columns) + layout->cellSpacing.x * float(columns - 1);
  const float contentH = layout->cellSize.y * float(rows) + layout->cellSpacing.y * float(rows - 1);
  // The grid's own size is taken as the place once and then remembered. This method overwrites
  // that size below, so reading it again on the next call would measure the enlarged grid instead
  // of the panel's room.
  const Platform::Vector2 place = placeSize_.x > 0 ? placeSize_ : rect->sizeDelta();
  placeSize_ = place;
  // With cells of 270 by 370, gaps of 24 and 4 rows of 3, the content is 858 by 1552. In a place
  // of 858 by 1170 the scale is 1170 / 1552, about 0.754. The size then becomes about 1138 by
  // 1552, which drawn at that scale fills the place exactly. The leading 1 keeps a small grid from
  // being enlarged.
  const float scale = std::min({1.0f, place.x / std::max(contentW, 1.0f), place.y / std::max(contentH, 1.0f)});
  // The grid keeps the width it lays out in; drawn smaller, its top stays at the place's top.
  rect->SetSizeDelta({place.x / scale, place.y / scale});
  grid->transform().SetLocalScale({scale, scale, 1});
}

// Changes states in place and rebuilds nothing: order, pictures and explanations stay as OnSetData
// left them, so a newly owned back moves to the front only with the next set of data. "Coming
// soon" is passed over and remains locked.
void ShirtsDialog::UpdateView(const std::string& selected, const std::vector<std::string>& owned) {
  data_.SelectedShirt = selected;
  data_.AvailableShirts = owned;
  for (auto& [id, handle] : gridElements_) {
    ShirtGridElement* e = handle.get();
    if (!e || id == COMING_SOON) continue;
    const bool isOwned = std::find(owned.begin(), owned.end(), id) != owned.end();
    e->UpdateView(id == selected ? ShirtState::Selected : isOwned ? ShirtState::Unlocked : ShirtState::Locked);
  }
}

// Takes the order from the grid's children, since that is where moving owned backs to the front
// takes effect; gridElements_ is for lookup by id.
std::vector<ShirtGridElement*> ShirtsDialog::OrderedElements() const {
  std::vector<ShirtGridElement*> out;
  if (Platform::SceneObject* grid = GridLayout.get())
    for (const auto& child : grid->children())
      if (auto* e = child->GetComponent<ShirtGridElement>(); e && child->name() != "ShirtGone") out.push_back(e);
  return out;
}

// Switches the label's parent, not the label, so the bubble's background goes with the text. The
// label must therefore remain a direct child of the bubble.
void ShirtsDialog::ShowTooltip(const std::string& text) {
  if (Platform::TextLabel* t = Tooltip.get()) {
    t->SetText(text);
    if (Platform::SceneObject* holder = t->gameObject().parent()) holder->SetActive(!text.empty());
  }
}

// Gives an empty text while the bubble, or anything above it, is inactive, even if the label still
// holds words.
std::string ShirtsDialog::TooltipText() const {
  const Platform::TextLabel* t = Tooltip.get();
  return t && t->gameObject().activeInHierarchy() ? t->text() : std::string();
}

// ---- the mediator ----

ShirtsDialogMediator::ShirtsDialogMediator(CardShirtsManager& shirts) : shirts_(Platform::SceneObject::HandleOf(&shirts)) {}

// Without a manager the lists stay empty and the dialog offers just "coming soon". The lookup
// captures the handle rather than the pointer, because the dialog calls it later and the manager
// may be gone by then.
ShirtsDialogData ShirtsDialogMediator::GetData() {
  ShirtsDialogData d;
  d.IsFirstShow = true;
  const CardShirtsManager* shirts = shirts_.get();
  if (!shirts) return d;
  d.AllShirts = shirts->AllShirts();
  d.AvailableShirts = shirts->UnlockedShirts();
  d.SelectedShirt = shirts->GetCurrentShirtId();
  // This build has no battle pass: no back is on offer in an event.
  d.shirtData = [h = shirts_](const std::string& id) -> std::optional<CardShirtData> {
    const CardShirtsManager* m = h.get();
    return m ? m->GetShirtData(id) : std::nullopt;
  };
  return d;
}

// The action is taken as a back's id. The dialog is repainted from the manager's current id rather
// than from the action, so a choice the manager did not take is not shown as selected.
void ShirtsDialogMediator::ActionHandler(const std::string& action) {
  CardShirtsManager* shirts = shirts_.get();
  if (!shirts) return;
  shirts->TrySetCurrentShirt(action);
  if (ShirtsDialog* dialog = Dialog()) dialog->UpdateView(shirts->GetCurrentShirtId(), shirts->UnlockedShirts());
}

// ---- the template ----

namespace ShirtsDialogTemplates {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;

// Corner radius and caption follow the height: the 64 high select button gets about 19 and 27, the
// 90 high close button 27 and about 38. The returned raw pointer relies on the parent keeping the
// object.
Platform::SceneObject* ShirtsDialogMakeButton(Platform::SceneObject& parent, const std::string& name, const std::string& action,
                                              const std::string& caption, float x, float y, float w, float h,
                                              Platform::Color color) {
  auto b = Ui(&parent, name);
  Place(*b, x, y, w, h);
  auto* image = b->AddComponent<Platform::Image>();
  image->SetShape(Platform::SpriteShape::RoundedRectangle);
  image->SetCornerRadius(h * 0.3f);
  image->SetColor(color);
  auto* button = b->AddComponent<Platform::Button>();
  button->SetTargetGraphic(image);
  button->SetAction(action);
  b->AddComponent<DialogButtonAction>(action);
  auto label = Ui(b.get(), "Label");
  label->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  Label(*label, caption, h * 0.42f, {1, 1, 1, 1});
  b->AddComponent<DialogButton>();
  return b.get();
}

// Places are measured from the cell's centre, upwards positive. In a cell 370 high the top is 185,
// the picture spans 165 down to 5 and the name starts at -3.
ShirtGridElement* BuildElement(Platform::SceneObject& grid, Platform::Vector2 cell) {
  auto root = Ui(&grid, "Shirt");
  root->GetComponent<Platform::RectTransform>()->SetSizeDelta(cell);
  auto* plate = root->AddComponent<Platform::Image>();
  plate->SetShape(Platform::SpriteShape::RoundedRectangle);
  plate->SetCornerRadius(24);
  plate->SetColor({0.98f, 0.92f, 0.78f, 1});
  auto* button = root->AddComponent<Platform::Button>();
  button->SetTargetGraphic(plate);
  auto* e = root->AddComponent<ShirtGridElement>();
  e->ElementButton = Platform::SceneObject::HandleOf(button);
  // The click holds a handle, so a tap that arrives after the element is gone does nothing.
  button->onClick.Add([h = Platform::SceneObject::HandleOf(e)] {
    if (ShirtGridElement* el = h.get()) el->OnClick();
  });
  const float top = cell.y * 0.5f;
  auto picture = Ui(root.get(), "ShirtImage");
  Place(*picture, 0, top - 20 - kPictureSize.y * 0.5f, kPictureSize.x, kPictureSize.y);
  e->ImageGroup = Platform::SceneObject::HandleOf(picture->AddComponent<Platform::CanvasGroup>());
  e->ShirtImage = picture->handle();
  auto name = Ui(root.get(), "ShirtNameText");
  // Read at a glance, about the size of the select button's caption: a long name takes two lines
  // between the picture and the button rather than shrinking.
  Place(*name, 0, top - 28 - kPictureSize.y - 55, cell.x - 16, 110);
  auto* nameLabel = Label(*name, "", 36, kShirtsDialogInk);
  nameLabel->SetWrap(true);
  nameLabel->SetShrinkToFit(true);
  e->ShirtNameText = Platform::SceneObject::HandleOf(nameLabel);
  // The lock: a padlock over the faded picture.
  auto lock = Ui(root.get(), "Lock");
  Place(*lock, 0, top - 20 - kPictureSize.y * 0.5f, 80, 90);
  {
    auto shackle = Ui(lock.get(), "Shackle");
    Place(*shackle, 0, 18, 50, 56);
    auto* ring = shackle->AddComponent<Platform::Image>();
    ring->SetShape(Platform::SpriteShape::Ellipse);
    ring->SetFilled(false);
    ring->SetOutline(9, {0.3f, 0.3f, 0.34f, 1});
    // The padlock's parts and the checkmark's disc take no taps, leaving them to the plate, whose
    // button opens the explanation.
    ring->SetRaycastTarget(false);
    // Spans -42 to 10 while the ring spans -10 to 46, so the body overlaps the ring's lowest 20
    // units and the rest reads as the shackle.
    auto body = Ui(lock.get(), "Body");
    Place(*body, 0, -16, 74, 52);
    auto* bodyImage = body->AddComponent<Platform::Image>();
    bodyImage->SetShape(Platform::SpriteShape::RoundedRectangle);
    bodyImage->SetCornerRadius(10);
    bodyImage->SetColor({0.45f, 0.45f, 0.5f, 1});
    bodyImage->SetRaycastTarget(false);
  }
  e->Lock = lock->handle();
  auto check = Ui(root.get(), "Checkmark");
  Place(*check, 0, -cell.y * 0.5f + 44, 70, 70);
  auto* checkImage = check->AddComponent<Platform::Image>();
  checkImage->SetShape(Platform::SpriteShape::Ellipse);
  checkImage->SetColor({0.3f, 0.68f, 0.25f, 1});
  checkImage->SetRaycastTarget(false);
  Label(*check, "\u2713", 48, {1, 1, 1, 1});
  e->Checkmark = check->handle();
  e->SelectButton = ShirtsDialogMakeButton(*root, "SelectButton", "", LocalizeFormat("shirt_select", "Select"), 0,
                                           -cell.y * 0.5f + 44, cell.x - 40, 64, {0.36f, 0.69f, 0.26f, 1})
                        ->handle();
  return e;
}

std::shared_ptr<Platform::SceneObject> BuildDialog(const RM::ObjectTemplate& t, Platform::SceneObject* parent) {
  const float w = t.Float("width", 960, 600, 1080), h = t.Float("height", 1500, 800, 1900);
  const int columns = t.Int("columns", 3, 1, 6);
  const Platform::Vector2 cell{t.Float("cellWidth", 270, 150, 400), t.Float("cellHeight", 370, 250, 500)};
  auto root = Ui(parent, t.name);
  Place(*root, 0, 0, w, h);
  auto panel = RewardDialogTemplates::Panel(t, *root);
  auto* view = root->AddComponent<ShirtsDialog>();
  auto title = Ui(panel.get(), "Title");
  Place(*title, 0, h * 0.5f - 80, w - 220, 80);
  Label(*title, LocalizeFormat("settings_card_backs", "Card backs"), 56, kShirtsDialogInk);
  ShirtsDialogMakeButton(*panel, "Button_CLOSE", "CLOSE", "X", w * 0.5f - 70, h * 0.5f - 70, 90, 90, {0.8f, 0.3f, 0.25f, 1});
  auto grid = Ui(panel.get(), "GridLayout");
  // As wide as a full row: three cells of 270 and two gaps of 24 make 858. The 24 must match
  // cellSpacing below, and this size is what FitGrid later takes as the grid's place.
  Place(*grid, 0, -30, cell.x * static_cast<float>(columns) + 24.0f * static_cast<float>(columns - 1), h - 330);
  auto* layout = grid->AddComponent<Platform::GridLayoutGroup>();
  layout->cellSize = cell;
  layout->cellSpacing = {24, 24};
  layout->constraint = Platform::GridConstraint::FixedColumnCount;
  layout->SetConstraintCount(columns);
  view->GridLayout = grid->handle();
  // Copies the cell size, since elements are made after this function has returned; they get the
  // same size the layout uses.
  view->makeElement = [cell](Platform::SceneObject& g) { return BuildElement(g, cell); };
  auto tooltip = Ui(panel.get(), "Tooltip");
  Place(*tooltip, 0, -h * 0.5f + 90, w - 120, 110);
  auto* tooltipBack = tooltip->AddComponent<Platform::Image>();
  tooltipBack->SetShape(Platform::SpriteShape::RoundedRectangle);
  tooltipBack->SetCornerRadius(24);
  tooltipBack->SetColor({0.25f, 0.2f, 0.15f, 0.9f});
  tooltipBack->SetRaycastTarget(false);
  auto tooltipText = Ui(tooltip.get(), "Text");
  tooltipText->GetComponent<Platform::RectTransform>()->StretchToParent(16, 8, 16, 8);
  auto* tipLabel = Label(*tooltipText, "", 32, {1, 1, 1, 1});
  tipLabel->SetWrap(true);
  view->Tooltip = Platform::SceneObject::HandleOf(tipLabel);
  // Starts hidden; ShowTooltip brings it up with the first text that is not empty.
  tooltip->SetActive(false);
  return root;
}

}  // namespace

// Makes BuildDialog reachable under the dialog's class name; nothing here calls the builder
// directly.
void Register() { RM::ObjectTemplates::Register("Dialog", ShirtsDialog::kClassName, BuildDialog); }

}  // namespace ShirtsDialogTemplates

}  // namespace Tillbrook::Game
