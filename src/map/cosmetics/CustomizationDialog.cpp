/*
 * Runs the customization dialog, from its object tree to the saved name and avatar. The template
 * builds the tree and gives each button an action name; the mediator's ActionHandler turns that
 * name into a cosmetics change, a login, a focus or a close. The dialog itself only displays: it
 * gets its data from GetData, rebuilds the avatar row and marks the selected slot. Name edits take
 * another path, from the input field through NameChanger to OnNameEdited, where the swears config
 * decides. The presenter decides when the dialog opens by itself.
 */
#include "map/cosmetics/CustomizationDialog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "core/LocalizedText.h"
#include "data/UserProfileData.h"
#include "economy/rewards/views/RewardDialog.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "game/cosmetics/CosmeticManager.h"
#include "game/cosmetics/SwearsConfig.h"
#include "game/cosmetics/UserNameValidator.h"
#include "map/cosmetics/CosmeticPictureView.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/DialogButton.h"

namespace Tillbrook::Game {

namespace {
using Corvanta::Core::Utils::LocalizeFormat;
using RewardViewLooks::Label;
using RewardViewLooks::Place;
using RewardViewLooks::Ui;
constexpr const char* kArea = "Customization:";
constexpr const char* kChooseAvatarPrefix = "ChooseAvatar_";
constexpr Platform::Color kInk{0.35f, 0.22f, 0.1f, 1};

// One table serves both directions: EnumName writes these names on the buttons and ActionByName
// reads them back, so a spelling cannot differ between the two. A new action needs its row here,
// or its button would report "None".
constexpr std::array<std::pair<CustomizationDialogActions, const char*>, 6> kActionNames{{
    {CustomizationDialogActions::None, "None"},
    {CustomizationDialogActions::Quit, "Quit"},
    {CustomizationDialogActions::Login, "Login"},
    {CustomizationDialogActions::Edit, "Edit"},
    {CustomizationDialogActions::ChooseSocialAvatar, "ChooseSocialAvatar"},
    {CustomizationDialogActions::ChooseAvatar, "ChooseAvatar"},
}};

// The match is exact, so "ChooseAvatar_7" gives no value here and goes on to ParseAvatarAction.
std::optional<CustomizationDialogActions> ActionByName(const std::string& action) {
  for (const auto& [value, name] : kActionNames)
    if (action == name) return value;
  return std::nullopt;
}

// An empty string counts as blank too, since all_of over no characters is true.
bool IsBlank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

class NameChangedEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  explicit NameChangedEvent(const std::string& name) : HACustomEvent("nameChanged") { AddParams("name", name); }
};
class PicChangedEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  explicit PicChangedEvent(int32_t index) : HACustomEvent("picChanged") { AddParams("index", index); }
};
}  // namespace

const char* EnumName(CustomizationDialogActions action) {
  for (const auto& [value, name] : kActionNames)
    if (value == action) return name;
  return "None";
}

// ---- the parts ----

void AvatarSlot::OnSelected(bool isSelected) {
  // The ring's active flag is the slot's whole selection state; IsSelected reads it back, and a
  // slot without a ring reports not selected.
  if (Platform::SceneObject* v = _selectedView.get()) v->SetActive(isSelected);
}

bool AvatarSlot::IsSelected() const {
  const Platform::SceneObject* v = _selectedView.get();
  return v && v->activeSelf();
}

// Needs _nameInputField to be set already, as it returns early without a field. Clearing the list
// first drops the earlier subscriptions, so binding again does not report one edit twice.
void NameChanger::Bind() {
  fieldEvents_.clear();
  Platform::InputField* field = _nameInputField.get();
  if (!field) return;
  field->SetValidator(UserNameValidator::Validate);
  fieldEvents_.push_back(field->onSelect.Subscribe([this] { OnSelect(); }));
  fieldEvents_.push_back(field->onDeselect.Subscribe([this] { OnDeselect(); }));
  fieldEvents_.push_back(field->onEndEdit.Subscribe([this](const std::string& name) { OnNameChanged(name); }));
}

// Set without notify, so filling in the stored name does not pass for an edit by the player.
void NameChanger::SetName(const std::string& name) {
  if (Platform::InputField* field = _nameInputField.get()) field->SetTextWithoutNotify(name);
}

void NameChanger::SetFocus() {
  if (Platform::InputField* field = _nameInputField.get()) field->ActivateInputField();
}

// An empty or blank entry is dropped without the wrong frame: nothing is saved and nobody is told.
void NameChanger::OnNameChanged(const std::string& name) {
  if (name.empty() || IsBlank(name)) return;
  OnNameEdited.Invoke(name);
}

// Starting to type again takes away the mark of the last refusal.
void NameChanger::OnSelect() {
  if (Platform::SceneObject* wrong = _wrongFrame.get()) wrong->SetActive(false);
  if (Platform::SceneObject* edit = _editFrame.get()) edit->SetActive(true);
}

void NameChanger::OnDeselect() {
  if (Platform::SceneObject* edit = _editFrame.get()) edit->SetActive(false);
}

// The refused text is emptied without notify, so the clearing itself does not come back as another
// edit. The wrong frame stays until the field is selected again.
void NameChanger::OnWrongInput() {
  if (Platform::SceneObject* edit = _editFrame.get()) edit->SetActive(false);
  if (Platform::SceneObject* wrong = _wrongFrame.get()) wrong->SetActive(true);
  if (Platform::InputField* field = _nameInputField.get()) field->SetTextWithoutNotify(std::string());
}

bool NameChanger::IsWrongShown() const {
  const Platform::SceneObject* wrong = _wrongFrame.get();
  return wrong && wrong->activeSelf();
}

// ---- the dialog ----

void CustomizationDialog::OnSetData() {
  // The row's slots are replaced at each new data set, while the social slot is part of the
  // template and stays. Slots returns its own list, so destroying objects while going through it
  // does not disturb the loop.
  if (Platform::SceneObject* row = _slotsRow.get()) {
    for (AvatarSlot* slot : Slots())
      if (&slot->gameObject() != _fbAvatar.get()) {
        // The new name makes Slots and SortAvatarSlots pass over the old slot while it still hangs
        // in the row.
        slot->gameObject().SetName("SlotGone");
        Platform::SceneObject::Destroy(&slot->gameObject());
      }
    if (makeSlot)
      for (const auto& [id, picture] : data_.Avatars) makeSlot(*row, id, picture);
  }
  // The steps below need the new slots in place: sorting and selecting both look for the slot
  // whose AvatarId is the current avatar.
  InitSocialNetworkAvatar();
  if (NameChanger* changer = nameChanger.get()) changer->SetName(data_.CurrentName);
  SortAvatarSlots();
  SelectAvatar(data_.CurrentAvatar);
}

// An empty SocialId means logged out: the login button shows and the social slot hides. With an id
// it is the other way round, which matters because the template puts both at the same height.
void CustomizationDialog::InitSocialNetworkAvatar() {
  const bool loggedIn = !data_.SocialId.empty();
  if (Platform::SceneObject* login = _fbLoginButton.get()) login->SetActive(!loggedIn);
  if (Platform::SceneObject* avatar = _fbAvatar.get()) avatar->SetActive(loggedIn);
  PlayerAvatar* picture = _fbPicture.get();
  if (!picture) return;
  if (!loggedIn) return picture->Clear();
  PlayerAvatarData record;
  record.IsUser = true;
  record.SocialId = data_.SocialId;
  record.PhotoRectSize = kSocialPictureSize;
  record.UserName = data_.CurrentName;
  picture->SetData(record, [] { return PlayerAvatar::DefaultContext(); });
}

void CustomizationDialog::SortAvatarSlots() {
  Platform::SceneObject* row = _slotsRow.get();
  if (!row) return;
  int place = 0;
  for (const auto& child : row->children()) {
    if (child->name() == "SlotGone") continue;
    // When the current avatar is the social one, no slot in the row matches and the order stays as
    // the catalogue gave it.
    if (const auto* slot = child->GetComponent<AvatarSlot>(); slot && slot->AvatarId == data_.CurrentAvatar) {
      if (place > kCurrentSlotPlace) child->SetSiblingIndex(kCurrentSlotPlace);
      // Leaving at once also keeps the loop from going on over children that have just been
      // reordered.
      return;
    }
    ++place;
  }
}

// The old ring is switched off before the search, so an id that no slot carries leaves nothing
// selected. The last slot is held by handle because a rebuild of the row may have destroyed it.
void CustomizationDialog::SelectAvatar(int32_t avatarId) {
  if (AvatarSlot* last = _lastSelectedAvatarSlot.get()) last->OnSelected(false);
  _lastSelectedAvatarSlot = {};
  for (AvatarSlot* slot : Slots())
    if (slot->AvatarId == avatarId) {
      slot->OnSelected(true);
      _lastSelectedAvatarSlot = Platform::SceneObject::HandleOf(slot);
      return;
    }
}

// Row slots come first, then the social slot, which is listed even while it is hidden. Callers
// that mean the row alone must leave it out, as OnSetData does.
std::vector<AvatarSlot*> CustomizationDialog::Slots() const {
  std::vector<AvatarSlot*> out;
  if (Platform::SceneObject* row = _slotsRow.get())
    for (const auto& child : row->children())
      if (auto* slot = child->GetComponent<AvatarSlot>(); slot && child->name() != "SlotGone") out.push_back(slot);
  if (Platform::SceneObject* social = _fbAvatar.get())
    if (auto* slot = social->GetComponent<AvatarSlot>()) out.push_back(slot);
  return out;
}

// ---- the mediator ----

CustomizationDialogMediator::CustomizationDialogMediator(CustomizationServices services) : services_(std::move(services)) {
  _swearsConfig = services_.swears ? services_.swears() : nullptr;
  // A missing config is replaced by a default one, so OnNameEdited can use the pointer without a
  // null check.
  if (!_swearsConfig) _swearsConfig = std::make_shared<SwearsConfig>();
  if (const CosmeticManager* cosmetics = services_.cosmetics.get())
    if (const auto record = cosmetics->Data()) {
      // Taken before the dialog opens; OnClose compares against these to see what the whole visit
      // changed.
      _beginningAvatarId = record->customAvatarId;
      _beginningName = record->customUserName;
    }
}

CustomizationDialogMediator::~CustomizationDialogMediator() {
  nameEdited_.Reset();
  cosmeticsChanged_.Reset();
}

// Subscribe comes after the base call because it looks up the shown dialog through Dialog() and
// needs its name changer.
void CustomizationDialogMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  Subscribe();
}

void CustomizationDialogMediator::ShowForcedDialog() {
  BaseDialogMediator::ShowForcedDialog();
  Subscribe();
}

// Both subscriptions are dropped first, so showing again does not stack handlers. The handlers
// capture this, which is why the destructor and Destroy reset them as well.
void CustomizationDialogMediator::Subscribe() {
  nameEdited_.Reset();
  cosmeticsChanged_.Reset();
  if (CustomizationDialog* dialog = Dialog())
    if (NameChanger* changer = dialog->nameChanger.get())
      nameEdited_ = changer->OnNameEdited.Subscribe([this](const std::string& name) { OnNameEdited(name); });
  if (CosmeticManager* cosmetics = services_.cosmetics.get())
    cosmeticsChanged_ = cosmetics->OnCosmeticsChanged.Subscribe([this] {
      const CosmeticManager* c = services_.cosmetics.get();
      const std::string socialId = c && c->IsLoggedIn() && services_.socialId ? services_.socialId() : std::string();
      CustomizationDialog* dialog = Dialog();
      // Only a changed social id, such as after a login or logout, refills the open dialog. Other
      // cosmetics changes are left alone here, so the slots are not rebuilt for them.
      if (dialog && !dialog->IsClosed() && socialId != shownSocialId_) dialog->SetData(GetData());
    });
}

void CustomizationDialogMediator::Destroy() {
  nameEdited_.Reset();
  cosmeticsChanged_.Reset();
  BaseDialogMediator::Destroy();
}

// Not a plain getter: it also stores the social id it hands out in shownSocialId_, and the change
// handler compares with that. Without a cosmetics module the data keeps its defaults apart from
// IsFirstShow.
CustomizationDialogData CustomizationDialogMediator::GetData() {
  CustomizationDialogData d;
  d.IsFirstShow = true;
  const CosmeticManager* cosmetics = services_.cosmetics.get();
  if (!cosmetics) return d;
  d.SocialId = cosmetics->IsLoggedIn() && services_.socialId ? services_.socialId() : std::string();
  shownSocialId_ = d.SocialId;
  if (const auto record = cosmetics->Data()) d.CurrentAvatar = record->customAvatarId;
  d.CurrentName = cosmetics->GetUserName();
  for (const auto& a : cosmetics->Avatars().Avatars) d.Avatars.emplace_back(a.AvatarId, a.Picture);
  return d;
}

// The ids come from the same catalogue list that GetData makes the slots from, so an accepted id
// is one the dialog can show.
std::vector<int32_t> CustomizationDialogMediator::OfferedAvatars() const {
  std::vector<int32_t> ids;
  if (const CosmeticManager* cosmetics = services_.cosmetics.get())
    for (const auto& a : cosmetics->Avatars().Avatars) ids.push_back(a.AvatarId);
  return ids;
}

// With 12 on offer, "ChooseAvatar_12" gives 12, while "ChooseAvatar_12x" fails because parsing
// stops before the end. A number too large for int32_t comes back as an error, and a valid number
// that is not offered is refused last.
std::optional<int32_t> CustomizationDialogMediator::ParseAvatarAction(const std::string& action,
                                                                      const std::vector<int32_t>& offered) {
  const std::string prefix = kChooseAvatarPrefix;
  // The size test turns away the bare prefix, so at least one character follows it and reading
  // *first below stays inside the string.
  if (action.size() <= prefix.size() || action.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const char* first = action.data() + prefix.size();
  const char* last = action.data() + action.size();
  int32_t id = 0;
  // Digits only, to the end: no sign, no space, no second part.
  if (*first < '0' || *first > '9') return std::nullopt;
  const auto [end, error] = std::from_chars(first, last, id);
  if (error != std::errc() || end != last) return std::nullopt;
  if (std::find(offered.begin(), offered.end(), id) == offered.end()) return std::nullopt;
  return id;
}

// Any action, even Quit, first marks the edit-profile lesson as learned if it was not yet; the
// presenter's NeedToAutoshow asks the same flag. Exact names are handled in the switch, and
// numbered avatar actions fall through to the parser.
void CustomizationDialogMediator::ActionHandler(const std::string& action) {
  if (services_.editProfileLearned && services_.learnEditProfile && !services_.editProfileLearned()) services_.learnEditProfile();
  CosmeticManager* cosmetics = services_.cosmetics.get();
  CustomizationDialog* dialog = Dialog();
  if (const auto value = ActionByName(action)) {
    switch (*value) {
      case CustomizationDialogActions::Quit: CloseDialog(); return;
      case CustomizationDialogActions::Login:
        if (services_.login) services_.login();
        // Shows whatever the login has changed by now. One that finishes later reaches the dialog
        // through the handler in Subscribe, if it raises OnCosmeticsChanged with a new social id.
        if (dialog) dialog->SetData(GetData());
        return;
      case CustomizationDialogActions::Edit:
        if (dialog)
          if (NameChanger* changer = dialog->nameChanger.get()) changer->SetFocus();
        return;
      case CustomizationDialogActions::ChooseSocialAvatar:
        // The social picture is number 1, as a social login stores it.
        if (cosmetics && cosmetics->IsLoggedIn() && cosmetics->SetCustomAvatar(CosmeticManager::kSocialAvatarId) && dialog)
          dialog->SelectAvatar(CosmeticManager::kSocialAvatarId);
        return;
      case CustomizationDialogActions::None:
      case CustomizationDialogActions::ChooseAvatar: return;
    }
  }
  // Unrelated unknown actions leave silently; one that mentions ChooseAvatar but does not parse is
  // worth the warning below.
  if (action.find("ChooseAvatar") == std::string::npos) return;
  const auto id = ParseAvatarAction(action, OfferedAvatars());
  if (!id) {
    Platform::Log::Warning(kArea, "refused the avatar action '" + action + "': it names no avatar the dialog offers");
    return;
  }
  // The dialog may be gone while the choice is still saved; the ring needs both the accepted
  // change and a dialog.
  if (cosmetics && cosmetics->SetCustomAvatar(*id) && dialog) dialog->SelectAvatar(*id);
}

// A name the config refuses is not stored and turns on the wrong frame. A valid name equal to the
// present one is not stored again, so ending an edit without changes costs nothing.
void CustomizationDialogMediator::OnNameEdited(const std::string& name) {
  CosmeticManager* cosmetics = services_.cosmetics.get();
  if (!cosmetics) return;
  if (!_swearsConfig->IsValidName(name)) {
    if (CustomizationDialog* dialog = Dialog())
      if (NameChanger* changer = dialog->nameChanger.get()) changer->OnWrongInput();
    return;
  }
  if (name != cosmetics->GetUserName()) cosmetics->SetCustomName(name);
}

void CustomizationDialogMediator::OnClose() {
  const CosmeticManager* cosmetics = services_.cosmetics.get();
  if (!cosmetics || !services_.send) return;
  if (_beginningName != cosmetics->GetUserName()) services_.send(NameChangedEvent(cosmetics->GetUserName()));
  // Start and end are compared, not the steps between: going from avatar 3 to 5 and back to 3
  // sends no picture event.
  if (const auto record = cosmetics->Data(); record && _beginningAvatarId != record->customAvatarId)
    services_.send(PicChangedEvent(record->customAvatarId));
}

// ---- the presenter ----

CustomizationPresenter::CustomizationPresenter(CustomizationServices services) : services_(std::move(services)) {
  SetCanAutoshow(true);
}

// Opens by itself only for a logged-out player who has learned rank progress but not yet profile
// editing. A missing callback for either lesson means no.
bool CustomizationPresenter::NeedToAutoshow() {
  const CosmeticManager* cosmetics = services_.cosmetics.get();
  if (!cosmetics || cosmetics->IsLoggedIn()) return false;
  if (!services_.editProfileLearned || services_.editProfileLearned()) return false;
  return services_.rankProgressLearned && services_.rankProgressLearned();
}

// A new mediator for each showing, so its starting name and avatar are those of this visit.
void CustomizationPresenter::Show() { ShowDialogAndCompleteOnClose(std::make_shared<CustomizationDialogMediator>(services_)); }

// ---- the template ----

namespace CustomizationDialogTemplates {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;

// Corner and caption scale with the height: at h = 100 the radius is 30 and the text size 40. An
// empty caption makes no label. The returned pointer is not owning; the button lives on through
// its parent.
Platform::SceneObject* MakeButton(Platform::SceneObject& parent, const std::string& name, const std::string& caption, float x,
                                  float y, float w, float h, Platform::Color color) {
  auto b = Ui(&parent, name);
  Place(*b, x, y, w, h);
  auto* image = b->AddComponent<Platform::Image>();
  image->SetShape(Platform::SpriteShape::RoundedRectangle);
  image->SetCornerRadius(h * 0.3f);
  image->SetColor(color);
  auto* button = b->AddComponent<Platform::Button>();
  button->SetTargetGraphic(image);
  if (!caption.empty()) {
    auto label = Ui(b.get(), "Label");
    label->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
    Label(*label, caption, h * 0.4f, {1, 1, 1, 1});
  }
  return b.get();
}

// The action is recorded twice, as an enum on the component and as its name on the Button; the
// name is the spelling ActionByName accepts.
void Reports(Platform::SceneObject& button, CustomizationDialogActions action) {
  auto* a = button.AddComponent<CustomizationButtonAction>();
  a->type = action;
  if (auto* b = button.GetComponent<Platform::Button>()) b->SetAction(EnumName(action));
  button.AddComponent<DialogButton>();
}

// The ring is 24 larger than the slot, so for 170 it is 194 across and leaves the picture
// uncovered. It takes no raycasts, so the slot under it can still be tapped, and starts hidden
// until OnSelected.
std::shared_ptr<Platform::SceneObject> SelectionRing(Platform::SceneObject& slot, float size) {
  auto ring = Ui(&slot, "Selected");
  Place(*ring, 0, 0, size + 24, size + 24);
  auto* image = ring->AddComponent<Platform::Image>();
  image->SetShape(Platform::SpriteShape::Ellipse);
  image->SetFilled(false);
  image->SetOutline(10, {0.36f, 0.69f, 0.26f, 1});
  image->SetRaycastTarget(false);
  ring->SetActive(false);
  return ring;
}

// The slot's id travels in its action: avatar 7 reports "ChooseAvatar_7", which ParseAvatarAction
// takes apart again. The transparent ellipse is there to receive the taps, as the drawn picture
// takes none.
AvatarSlot* BuildSlot(Platform::SceneObject& row, int32_t avatarId, const CosmeticPicture& picture, float size) {
  auto root = Ui(&row, "Avatar_" + std::to_string(avatarId));
  root->GetComponent<Platform::RectTransform>()->SetSizeDelta({size, size});
  auto* hit = root->AddComponent<Platform::Image>();
  hit->SetShape(Platform::SpriteShape::Ellipse);
  hit->SetColor({0, 0, 0, 0});
  auto* button = root->AddComponent<Platform::Button>();
  button->SetTargetGraphic(hit);
  const std::string action = std::string(kChooseAvatarPrefix) + std::to_string(avatarId);
  button->SetAction(action);
  root->AddComponent<DialogButtonAction>(action);
  root->AddComponent<DialogButton>();
  auto holder = Ui(root.get(), "Picture");
  holder->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  holder->SetName("PictureHolder");
  CosmeticPictureView::Draw(*holder, picture, {size, size});
  auto* slot = root->AddComponent<AvatarSlot>();
  slot->AvatarId = avatarId;
  slot->_selectedView = SelectionRing(*root, size)->handle();
  return slot;
}

// Lays the dialog out from the top down around the panel's centre. With a height of 1400, y runs
// 490 for the name title, 390 for the field, 220 for the avatar title and 90 for the login button,
// and the slots' row begins at -20.
std::shared_ptr<Platform::SceneObject> CustomizationDialogBuildDialog(const RM::ObjectTemplate& t,
                                                                      Platform::SceneObject* parent) {
  const float w = t.Float("width", 960, 600, 1080), h = t.Float("height", 1400, 800, 1900);
  const float slotSize = t.Float("slotSize", 170, 80, 260);
  const int columns = t.Int("columns", 4, 1, 6);
  auto root = Ui(parent, t.name);
  Place(*root, 0, 0, w, h);
  auto panel = RewardDialogTemplates::Panel(t, *root);
  auto* view = root->AddComponent<CustomizationDialog>();
  auto title = Ui(panel.get(), "Title");
  Place(*title, 0, h * 0.5f - 80, w - 220, 80);
  Label(*title, LocalizeFormat("customization_title", "Your profile"), 56, kInk);
  Reports(*MakeButton(*panel, "Button_Quit", "X", w * 0.5f - 70, h * 0.5f - 70, 90, 90, {0.8f, 0.3f, 0.25f, 1}),
          CustomizationDialogActions::Quit);

  // The name: its field in an edit frame (while typing) or a wrong frame (after a refusal).
  float y = h * 0.5f - 210;
  auto nameTitle = Ui(panel.get(), "NameTitle");
  Place(*nameTitle, 0, y, w - 120, 50);
  Label(*nameTitle, LocalizeFormat("customization_name", "Your name"), 38, kInk);
  y -= 100;
  auto nameBox = Ui(panel.get(), "NameChanger");
  Place(*nameBox, -60, y, w - 300, 110);
  auto* nameBack = nameBox->AddComponent<Platform::Image>();
  nameBack->SetShape(Platform::SpriteShape::RoundedRectangle);
  nameBack->SetCornerRadius(30);
  nameBack->SetColor({1, 1, 1, 1});
  nameBack->SetOutline(4, {0.55f, 0.38f, 0.2f, 1});
  auto* field = nameBox->AddComponent<Platform::InputField>();
  field->SetCharacterLimit(t.Int("nameLimit", 16, 4, 40));
  auto text = Ui(nameBox.get(), "Text");
  text->GetComponent<Platform::RectTransform>()->StretchToParent(24, 8, 24, 8);
  field->SetTextComponent(Label(*text, "", 48, kInk));
  // Builds a hidden outline 8 units outside the name box. It takes no raycasts, so the field
  // beneath still gets the taps.
  auto frame = [&](const char* name, Platform::Color color) {
    auto f = Ui(nameBox.get(), name);
    f->GetComponent<Platform::RectTransform>()->StretchToParent(-8, -8, -8, -8);
    auto* image = f->AddComponent<Platform::Image>();
    image->SetShape(Platform::SpriteShape::RoundedRectangle);
    image->SetCornerRadius(36);
    image->SetFilled(false);
    image->SetOutline(8, color);
    image->SetRaycastTarget(false);
    f->SetActive(false);
    return f;
  };
  auto* changer = nameBox->AddComponent<NameChanger>();
  changer->_editFrame = frame("EditFrame", {0.3f, 0.55f, 0.9f, 1})->handle();
  changer->_wrongFrame = frame("WrongFrame", {0.85f, 0.15f, 0.1f, 1})->handle();
  {
    // As a child of the wrong frame, the hint appears and disappears with it and needs no
    // switching of its own.
    auto hint = Ui(changer->_wrongFrame.get(), "Hint");
    Place(*hint, 0, -86, w - 300, 40);
    Label(*hint, LocalizeFormat("customization_name_refused", "This name cannot be used"), 30, {0.85f, 0.15f, 0.1f, 1});
  }
  changer->_nameInputField = Platform::SceneObject::HandleOf(field);
  // Bind must follow the line above, as it returns without subscribing when the field's handle is
  // empty.
  changer->Bind();
  view->nameChanger = Platform::SceneObject::HandleOf(changer);
  Reports(*MakeButton(*panel, "Button_Edit", "\u270E", w * 0.5f - 130, y, 110, 110, {0.3f, 0.55f, 0.9f, 1}),
          CustomizationDialogActions::Edit);

  // The avatars: the social picture (or the login button) above the default pictures.
  y -= 170;
  auto avatarTitle = Ui(panel.get(), "AvatarTitle");
  Place(*avatarTitle, 0, y, w - 120, 50);
  Label(*avatarTitle, LocalizeFormat("customization_avatar", "Your picture"), 38, kInk);
  y -= 130;
  auto* login = MakeButton(*panel, "Button_Login", LocalizeFormat("customization_login", "Log in for your own picture"), 0, y,
                           w - 200, 100, {0.25f, 0.4f, 0.75f, 1});
  Reports(*login, CustomizationDialogActions::Login);
  view->_fbLoginButton = login->handle();
  {
    auto social = Ui(panel.get(), "SocialAvatar");
    Place(*social, 0, y, 120, 120);
    auto* hit = social->AddComponent<Platform::Image>();
    hit->SetShape(Platform::SpriteShape::Ellipse);
    hit->SetColor({0, 0, 0, 0});
    auto* button = social->AddComponent<Platform::Button>();
    button->SetTargetGraphic(hit);
    Reports(*social, CustomizationDialogActions::ChooseSocialAvatar);
    auto holder = Ui(social.get(), "PictureHolder");
    holder->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
    // A fixed disk drawn under the social view, which is built after it on the same spot.
    CosmeticPicture picture;
    picture.Shape = "Ellipse";
    picture.Color = "#3B5BA8";
    picture.Glyph = "SN";
    CosmeticPictureView::Draw(*holder, picture, {120, 120});
    view->_fbPicture = Platform::SceneObject::HandleOf(PlayerAvatar::Build(*social, "SocialPicture", 120));
    auto* slot = social->AddComponent<AvatarSlot>();
    // Carrying the social id makes this a slot like the others for SelectAvatar, though it stands
    // outside the row.
    slot->AvatarId = CosmeticManager::kSocialAvatarId;
    slot->_selectedView = SelectionRing(*social, 120)->handle();
    social->SetActive(false);
    view->_fbAvatar = social->handle();
  }
  y -= 110;
  auto row = Ui(panel.get(), "AvatarSlots");
  // Room for two rows of slots with one gap: 170 * 2 + 40 = 380. Four columns are 170 * 4 + 40 * 3
  // = 800 wide, with the same 40 as the grid's spacing.
  const float rowHeight = slotSize * 2 + 40;
  Place(*row, 0, y - rowHeight * 0.5f, slotSize * static_cast<float>(columns) + 40.0f * static_cast<float>(columns - 1),
        rowHeight);
  auto* layout = row->AddComponent<Platform::GridLayoutGroup>();
  layout->cellSize = {slotSize, slotSize};
  layout->cellSpacing = {40, 40};
  layout->constraint = Platform::GridConstraint::FixedColumnCount;
  layout->SetConstraintCount(columns);
  view->_slotsRow = row->handle();
  // The slot size is captured by value because the dialog calls this from OnSetData, long after
  // the builder has returned.
  view->makeSlot = [slotSize](Platform::SceneObject& r, int32_t id, const CosmeticPicture& picture) {
    return BuildSlot(r, id, picture, slotSize);
  };
  return root;
}

}  // namespace

// Has to run before a dialog of this class is built from its template, since it is what ties the
// class name to the builder.
void Register() { RM::ObjectTemplates::Register("Dialog", CustomizationDialog::kClassName, CustomizationDialogBuildDialog); }

}  // namespace CustomizationDialogTemplates

}  // namespace Tillbrook::Game
