/*
 * Shows granted rewards in two kinds of dialog and registers the builders that make them from
 * templates. A builder creates the nodes and stores their handles in the view; the view's Show
 * then fills them from the dialog data, so building has to come first. RewardDialog reuses a fixed
 * set of slots and computes their places, while UniversalRewardDialog makes an item for each
 * reward and leaves the placing to layout groups. Handles are tested before use, so a template may
 * leave parts such as the collect button out.
 */
#include "economy/rewards/views/RewardDialog.h"

#include <algorithm>
#include <string>

#include "core/StringUtils.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/PartOfDialog.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kRewardDialogArea = "RewardDialogs:";
}

// Returns slot centres around (0, 0), top row first. Seven slots of 180x200 with perRow 4 and gap
// 20 make rows of 4 and 3: x is -300, -100, 100, 300 at y = 110, then -200, 0, 200 at y = -110.
std::vector<Platform::Vector2> RewardSlotPositions(int count, Platform::Vector2 slotSize, int perRow, float gap) {
  std::vector<Platform::Vector2> out;
  // Also keeps a perRow of zero out of the division below.
  if (count <= 0 || perRow <= 0) return out;
  const int rows = (count + perRow - 1) / perRow;
  // The rewards spread evenly over the rows, the upper rows taking the extra ones.
  const int base = count / rows, extra = count % rows;
  const float stepX = slotSize.x + gap, stepY = slotSize.y + gap;
  for (int row = 0; row < rows; ++row) {
    const int inRow = base + (row < extra ? 1 : 0);
    const float y = (float(rows - 1) * 0.5f - float(row)) * stepY;
    for (int i = 0; i < inRow; ++i) out.push_back({(float(i) - float(inRow - 1) * 0.5f) * stepX, y});
  }
  return out;
}

// ---- RewardDialog ----

void RewardDialog::Show() {
  TypedBaseDialog::Show();
  if (Platform::SceneObject* collect = collectButton.get()) collect->SetActive(true);
  ShowGiftsAnimation();
  DialogSounds::Play(SoundKey::DailyChestReveal);
  // Either custom text turns off both header pictures, not just its own. An empty string still
  // counts as a custom text; an absent one, or a missing label, changes nothing.
  auto custom = [this](const Platform::Handle<Platform::TextLabel>& label, const std::optional<std::string>& text) {
    Platform::TextLabel* l = label.get();
    if (!l || !text) return;
    l->gameObject().SetActive(true);
    l->SetText(*text);
    if (Platform::SceneObject* img = headerImg_.get()) img->SetActive(false);
    if (Platform::SceneObject* img = headerImgSub_.get()) img->SetActive(false);
  };
  custom(headerPart_, data_.customHeader);
  custom(headerPartSub_, data_.customHeaderSubstring);
}

void RewardDialog::ShowGiftsAnimation() {
  const int n = int(data_.rewards.size());
  const int slots = int(rewardItems_.size());
  // All slots go off first, so showing fewer rewards than before leaves no old slot visible.
  for (const auto& h : rewardItems_)
    if (RewardViewItem* item = h.get()) item->gameObject().SetActive(false);
  const int shown = std::min(n, slots);
  if (n > slots)
    Platform::Log::Warning(kRewardDialogArea, ClassName() + " holds " + std::to_string(slots) + " rewards; " +
                                                  std::to_string(n - slots) + " more are granted without a slot");
  // Places are computed for every slot in use, including one whose reward has a count of 0. Of
  // three rewards with an empty middle one, the outer two keep their places and the gap stays.
  const std::vector<Platform::Vector2> places = RewardSlotPositions(shown, slotSize);
  for (int i = 0; i < shown; ++i) {
    RewardViewItem* item = rewardItems_[size_t(i)].get();
    if (!item) continue;
    const RewardData& reward = data_.rewards[size_t(i)];
    item->gameObject().SetActive(reward.Count > 0);
    if (auto* rect = item->gameObject().GetComponent<Platform::RectTransform>()) rect->SetAnchoredPosition(places[size_t(i)]);
    item->SetData(reward);
    std::optional<RewardSprite> sprite = chestConfig_ ? chestConfig_->GetRewardSprite(reward) : std::nullopt;
    // Slots are reused, so one without a picture is cleared; otherwise it would keep the picture
    // of an earlier reward.
    if (sprite)
      item->SetSprite(*sprite, true);
    else
      item->ClearSprite();
  }
  // A reward of no count keeps its slot hidden but counts in the clip's name.
  revealClip_ = "ShowReward_" + std::to_string(std::min(n, slots));
  // Ten rewards in eight slots play "ShowReward_8"; an empty list asks for "ShowReward_0".
  ClipOps::Play(animation_.get(), revealClip_);
}

Platform::Vector3 RewardDialog::GetRewardPosition(RewardTypes rewardType) const {
  return RewardSlotPosition(rewardItems_, rewardType, gameObject());
}

std::function<void()> RewardDialog::OnFlyingAnimationCompleted() const {
  // The callback holds a handle instead of this, so it does nothing if the dialog is destroyed
  // before the flight ends. The cast is there because the handle is to a non-const dialog.
  Platform::Handle<RewardDialog> self = Platform::SceneObject::HandleOf(const_cast<RewardDialog*>(this));
  return [self] {
    if (RewardDialog* d = self.get()) d->OnFlyingAnimationComplete();
  };
}

int RewardDialog::SlotsShown() const {
  // Counts active slots, not rewards: those with no count and those beyond the last slot are left
  // out.
  int n = 0;
  for (const auto& h : rewardItems_)
    if (RewardViewItem* item = h.get(); item && item->gameObject().activeSelf()) ++n;
  return n;
}

void RewardDialog::Destroy() {
  // Listeners are dropped first, so nothing in the base teardown can reach them.
  OnItemCollision.Clear();
  TypedBaseDialog::Destroy();
}

// ---- UniversalRewardDialog ----

void UniversalRewardDialog::OnSetData() {
  // The builder leaves both labels empty; their text comes from the keys in the data.
  if (Platform::TextLabel* l = headerLocSync.get()) l->SetText(RewardViewText(data_.headerLocalization));
  if (Platform::TextLabel* l = subheaderLocSync.get()) l->SetText(RewardViewText(data_.subheaderLocalization));
}

void UniversalRewardDialog::Show() {
  RewardDialogBase::Show();
  for (const RewardData& reward : data_.rewardData) {
    RewardViewItem* item = GenerateRewardViewItem(reward);
    if (!item) continue;
    rewardEntries_.push_back(Platform::SceneObject::HandleOf(item));
    item->SetData(reward);
    std::optional<RewardSprite> sprite;
    // The tournament currency's picture depends on which tournament is active. One missing from
    // the map does not fall through to the general lookup; the item then gets no sprite here.
    if (reward.RewardType == RewardTypes::tournamentCurrency) {
      if (const auto it = currencyImageMap_.find(data_.activeTournament); it != currencyImageMap_.end()) sprite = it->second;
    } else if (rewardImageMapConfig_) {
      sprite = rewardImageMapConfig_->TryGetSprite(reward);
    }
    if (sprite) item->SetSprite(*sprite, true);
  }
}

// ---- templates ----

namespace RewardDialogTemplates {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;
using Platform::SceneObject;
using RewardViewLooks::Label;
using RewardViewLooks::Place;
using RewardViewLooks::Ui;

// The localized text of the template's key; the template's own text while nothing localizes.
std::string Text(const RM::ObjectTemplate& t, const char* keyMember, const char* defaultKey, const char* textMember) {
  const std::string key = t.String(keyMember, defaultKey);
  std::string text = Corvanta::Core::Utils::CStringUtils::Find(key);
  if (!text.empty()) return text;
  text = t.String(textMember, "");
  // Last resort: with neither a localized text nor one in the template, the key itself goes
  // through RewardViewText.
  return text.empty() ? RewardViewText(key) : text;
}
std::string CollectText(const RM::ObjectTemplate& t) { return Text(t, "collectKey", "standard_text_collect", "collectText"); }

// A header: its picture (a ribbon with the template's title) and the label of a custom text (off).
void Header(const RM::ObjectTemplate& t, SceneObject& panel, float y, float w, float size, const char* name,
            const std::string& title, Platform::Handle<SceneObject>& picture, Platform::Handle<Platform::TextLabel>& custom) {
  auto img = Ui(&panel, std::string(name) + "Img");
  Place(*img, 0, y, w, size * 1.6f);
  Label(*img, title, size, RewardViewLooks::kInk);
  picture = img->handle();
  // The custom label takes the same rectangle as the picture, so it replaces it in place. It is a
  // sibling, not a child, because Show hides the picture while the label stays visible.
  auto part = Ui(&panel, std::string(name) + "Part");
  Place(*part, 0, y, w, size * 1.6f);
  custom = Platform::SceneObject::HandleOf(Label(*part, "", size, RewardViewLooks::kInk));
  part->SetActive(false);
  (void)t;
}
}  // namespace

// The panel of a reward dialog: a rounded plate with its fade clips, which the dialog waits for.
std::shared_ptr<Platform::SceneObject> Panel(const RM::ObjectTemplate& t, Platform::SceneObject& root) {
  auto panel = Ui(&root, "Panel");
  panel->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  auto* back = panel->AddComponent<Platform::Image>();
  back->SetShape(Platform::SpriteShape::RoundedRectangle);
  back->SetCornerRadius(36);
  back->SetColor(t.ColorValue("backgroundColor", {1, 0.96f, 0.86f, 1}));
  back->SetOutline(8, t.ColorValue("frameColor", {0.54f, 0.35f, 0.17f, 1}));
  FrameworkTemplates::AddFadeClips(*panel, t.Float("appearSeconds", 0.25f, 0, 5), t.Float("disappearSeconds", 0.2f, 0, 5));
  panel->AddComponent<PartOfDialog>();
  return panel;
}

Platform::SceneObject* CollectButton(const RM::ObjectTemplate& t, Platform::SceneObject& panel, float h) {
  auto b = Ui(&panel, "Button_APPLY");
  // The button's centre sits 100 above the panel's bottom edge: y = -350 for a height of 900.
  Place(*b, 0, -h * 0.5f + 100, 420, 120);
  auto* image = b->AddComponent<Platform::Image>();
  image->SetShape(Platform::SpriteShape::RoundedRectangle);
  image->SetCornerRadius(36);
  image->SetColor({0.36f, 0.69f, 0.26f, 1});
  auto* button = b->AddComponent<Platform::Button>();
  button->SetTargetGraphic(image);
  // The button and its DialogButtonAction carry the same action name; change them together.
  button->SetAction("APPLY");
  b->AddComponent<DialogButtonAction>("APPLY");
  auto caption = Ui(b.get(), "Label");
  caption->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  Label(*caption, CollectText(t), 46, {1, 1, 1, 1});
  b->AddComponent<DialogButton>();
  // The plain pointer stays valid after b goes because the panel, as parent, keeps the object.
  return b.get();
}

void Register(const std::string& name, std::function<RewardDialog*(Platform::SceneObject&)> addView) {
  // addView is copied into the builder, which runs later, each time a dialog of this name is
  // built.
  RM::ObjectTemplates::Register("Dialog", name, [addView](const RM::ObjectTemplate& t, SceneObject* parent) {
    const float w = t.Float("width", 900, 200, 1080), h = t.Float("height", 900, 200, 1900);
    const int slots = t.Int("slots", RewardDialog::kSlots, 1, 16);
    const Platform::Vector2 slot{t.Float("slotWidth", 180, 40, 400), t.Float("slotHeight", 200, 40, 400)};
    auto root = Ui(parent, t.name);
    Place(*root, 0, 0, w, h);
    auto panel = Panel(t, *root);
    // The view has to exist before the headers are made, since Header writes its handles straight
    // into the view's fields.
    RewardDialog* view = addView ? addView(*root) : root->AddComponent<RewardDialog>();
    Header(t, *panel, h * 0.5f - 90, w - 80, 56, "Header", Text(t, "titleKey", "reward_dialog_title", "title"), view->headerImg_,
           view->headerPart_);
    Header(t, *panel, h * 0.5f - 170, w - 80, 36, "HeaderSub", t.String("subtitle", ""), view->headerImgSub_,
           view->headerPartSub_);
    auto items = Ui(panel.get(), "Items");
    Place(*items, 0, 10, w - 60, h - 380);
    view->slotSize = slot;
    for (int i = 0; i < slots; ++i) {
      // The order of creation is the order of filling: reward 0 goes into Slot0. Slots get their
      // places when the gifts are shown, not here.
      RewardViewItem* item = RewardViewLooks::Item(*items, slot, "Slot" + std::to_string(i));
      item->gameObject().SetActive(false);
      view->rewardItems_.push_back(Platform::SceneObject::HandleOf(item));
    }
    // Without a button the view's handle stays empty, and Show skips it. With one, it is hidden
    // until Show turns it on.
    if (t.Bool("collectButton", true)) {
      SceneObject* collect = CollectButton(t, *panel, h);
      collect->SetActive(false);
      view->collectButton = collect->handle();
    }
    return root;
  });
}

void RegisterUniversal(const std::string& name) {
  RM::ObjectTemplates::Register("Dialog", name, [](const RM::ObjectTemplate& t, SceneObject* parent) {
    const float w = t.Float("width", 900, 200, 1080), h = t.Float("height", 900, 200, 1900);
    auto root = Ui(parent, t.name);
    Place(*root, 0, 0, w, h);
    auto panel = Panel(t, *root);
    auto* view = root->AddComponent<UniversalRewardDialog>();
    auto header = Ui(panel.get(), "Header");
    Place(*header, 0, h * 0.5f - 90, w - 80, 90);
    view->headerLocSync = Platform::SceneObject::HandleOf(Label(*header, "", 56, RewardViewLooks::kInk));
    auto sub = Ui(panel.get(), "SubHeader");
    Place(*sub, 0, h * 0.5f - 170, w - 80, 60);
    view->subheaderLocSync = Platform::SceneObject::HandleOf(Label(*sub, "", 36, RewardViewLooks::kInk));
    auto primary = Ui(panel.get(), "Primary");
    Place(*primary, 0, 90, w - 60, 240);
    // The layout groups arrange the items of each row, so this dialog computes no slot positions.
    auto* row1 = primary->AddComponent<Platform::HorizontalLayoutGroup>();
    row1->spacing = 24;
    row1->childAlignment = Platform::TextAlign::MiddleCenter;
    auto secondary = Ui(panel.get(), "Secondary");
    Place(*secondary, 0, -150, w - 60, 180);
    auto* row2 = secondary->AddComponent<Platform::HorizontalLayoutGroup>();
    row2->spacing = 20;
    row2->childAlignment = Platform::TextAlign::MiddleCenter;
    primary->SetActive(false);
    secondary->SetActive(false);
    view->primaryContainer_ = primary->handle();
    view->secondaryContainer_ = secondary->handle();
    // Both rows are stored as the base LayoutGroup, so one list can hold them.
    view->layoutsToUpdate_ = {Platform::SceneObject::HandleOf<Platform::LayoutGroup>(row1),
                              Platform::SceneObject::HandleOf<Platform::LayoutGroup>(row2)};
    // Factories called with the row as parent; primary items are made larger than secondary ones.
    // They capture nothing, so they can outlive this builder.
    view->primaryItemTemplate_ = [](SceneObject& p) { return RewardViewLooks::Item(p, {220, 240}); };
    view->secondaryItemTemplate_ = [](SceneObject& p) { return RewardViewLooks::Item(p, {150, 170}); };
    // This button is neither hidden nor handed to the view, unlike the one in Register: it is on
    // from the start.
    if (t.Bool("collectButton", true)) CollectButton(t, *panel, h);
    return root;
  });
}

void RegisterAll() {
  Register(RewardDialog::kClassName);
  // A second name for the same builder, so a template of its own can give it another look without
  // a new class.
  Register("SimpleRewardDialog");
  RegisterUniversal();
  ChestRewardDialogTemplates::Register();
}
}  // namespace RewardDialogTemplates

}  // namespace Tillbrook::Game
