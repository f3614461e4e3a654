/*
 * Puts the player's plate on the map HUD and ties it to the cosmetics module and the customization
 * dialog. The feature's constructor builds the plate, subscribes to its tap and to cosmetics
 * changes, then fills it once; later changes go through UpdatePlate, which gathers name, picture
 * and social record and hands them to the plate's SetData. The plate holds two overlapping avatar
 * displays, the drawn picture and the social view, and shows one at a time. The feature owns the
 * mediator of the dialog opened by a tap, and Destroy takes down subscriptions, dialog and plate.
 */
#include "map/cosmetics/CosmeticsMapFeature.h"

#include "economy/rewards/views/RewardViewItem.h"
#include "game/cosmetics/CosmeticManager.h"
#include "map/MapHUD.h"
#include "map/cosmetics/CosmeticPictureView.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Tillbrook::Game {

namespace {
using RewardViewLooks::Label;
using RewardViewLooks::Place;
using RewardViewLooks::Ui;
constexpr const char* kCosmeticsMapFeatureArea = "Customization:";
constexpr Platform::Color kCosmeticsMapFeatureInk{0.35f, 0.22f, 0.1f, 1};
constexpr float kAvatarSize = 84;
}  // namespace

PlayerPlate* PlayerPlate::Build(Platform::SceneObject& hudRoot) {
  // Narrower than the status badge above it: the glade's title stands to its right.
  const HudPlate made = BuildHudPlate(hudRoot, kObjectName, {370, 104}, {225, -510});
  const std::shared_ptr<Platform::SceneObject>& root = made.root;
  Platform::Button* button = made.button;
  auto* plate = root->AddComponent<PlayerPlate>();
  // The handler holds a handle rather than the raw pointer, so a click arriving after the plate is
  // gone finds nothing and does nothing.
  plate->click_ = button->onClick.Subscribe([h = Platform::SceneObject::HandleOf(plate)] {
    if (PlayerPlate* p = h.get()) p->OnClick.Invoke();
  });
  auto avatar = Ui(root.get(), "Avatar");
  Place(*avatar, -125, 0, kAvatarSize, kAvatarSize);
  plate->avatar_ = avatar->handle();
  auto name = Ui(root.get(), "Name");
  Place(*name, 45, 0, 250, 60);
  auto* nameLabel = Label(*name, "", 36, kCosmeticsMapFeatureInk);
  nameLabel->SetShrinkToFit(true);
  plate->name_ = Platform::SceneObject::HandleOf(nameLabel);
  return plate;
}

// The name is set first, so it is updated even when the avatar holder is gone and the rest is
// skipped.
void PlayerPlate::SetData(const std::string& name, const std::optional<CosmeticPicture>& avatar,
                          const std::optional<PlayerAvatarData>& social) {
  if (Platform::TextLabel* label = name_.get()) label->SetText(name);
  Platform::SceneObject* holder = avatar_.get();
  if (!holder) return;
  if (social) {
    PlayerAvatar* view = social_.get();
    // The social view is built at its first use, beside the holder and at the same point, then
    // kept and reused.
    if (!view) {
      view = PlayerAvatar::Build(*holder->parent(), "SocialAvatar", kAvatarSize);
      view->gameObject().GetComponent<Platform::RectTransform>()->SetAnchoredPosition(
          holder->GetComponent<Platform::RectTransform>()->anchoredPosition());
      social_ = Platform::SceneObject::HandleOf(view);
    }
    view->gameObject().SetActive(true);
    holder->SetActive(false);
    view->SetData(*social, [] { return PlayerAvatar::DefaultContext(); });
    return;
  }
  // Coming back from the social picture, the view is cleared as well as hidden, so it does not
  // keep the former record.
  if (PlayerAvatar* view = social_.get()) {
    view->Clear();
    view->gameObject().SetActive(false);
  }
  holder->SetActive(true);
  CosmeticPicture shown;
  if (avatar) {
    shown = *avatar;
  } else {
    // An avatar this build does not draw (or the social picture while logged out): a plain disk.
    shown.Shape = "Ellipse";
    shown.Color = "#3B5BA8";
    shown.Glyph = "SN";
  }
  CosmeticPictureView::Draw(*holder, shown, {kAvatarSize, kAvatarSize});
}

// A view that was built but is now hidden counts as none.
PlayerAvatar* PlayerPlate::socialAvatar() const {
  PlayerAvatar* view = social_.get();
  return view && view->gameObject().activeSelf() ? view : nullptr;
}

std::string PlayerPlate::NameText() const {
  const Platform::TextLabel* label = name_.get();
  return label ? label->text() : std::string();
}

CosmeticsMapFeature::CosmeticsMapFeature(RadevoLevelMapHUD& hud, CustomizationServices services)
    : services_(std::move(services)) {
  CosmeticManager* cosmetics = services_.cosmetics.get();
  if (!cosmetics) {
    Platform::Log::Warning(kCosmeticsMapFeatureArea, "no cosmetics module; the map shows no player plate");
    return;
  }
  PlayerPlate* plate = PlayerPlate::Build(hud.gameObject());
  plate_ = Platform::SceneObject::HandleOf(plate);
  tapped_ = plate->OnClick.Subscribe([this] { OpenDialog(); });
  changed_ = cosmetics->OnCosmeticsChanged.Subscribe([this] { UpdatePlate(); });
  UpdatePlate();
}

// The qualified name spells out that this class's own Destroy runs, as virtual dispatch in a
// destructor goes no further down.
CosmeticsMapFeature::~CosmeticsMapFeature() { CosmeticsMapFeature::Destroy(); }

std::vector<std::shared_ptr<IStartViewPresenter>> CosmeticsMapFeature::Presenters() {
  if (!services_.cosmetics) return {};
  return {std::make_shared<CustomizationPresenter>(services_)};
}

// Without a record the avatar id is 0. The social record is filled when the chosen id is
// kSocialAvatarId and the logged-in player has a non-empty social id; otherwise the plate gets the
// catalogue picture, or its fallback disk if there is none.
void CosmeticsMapFeature::UpdatePlate() {
  PlayerPlate* plate = plate_.get();
  const CosmeticManager* cosmetics = services_.cosmetics.get();
  if (!plate || !cosmetics) return;
  const auto record = cosmetics->Data();
  const int32_t avatarId = record ? record->customAvatarId : 0;
  std::optional<PlayerAvatarData> social;
  const std::string socialId = cosmetics->IsLoggedIn() && services_.socialId ? services_.socialId() : std::string();
  if (avatarId == CosmeticManager::kSocialAvatarId && !socialId.empty()) {
    // The player's own picture, as the network gives it for the plate's size.
    social.emplace();
    social->IsUser = true;
    social->SocialId = socialId;
    social->PhotoRectSize = static_cast<int32_t>(kAvatarSize);
    social->UserName = cosmetics->GetUserName();
  }
  plate->SetData(cosmetics->GetUserName(), cosmetics->GetAvatarPicture(avatarId), social);
}

// A dialog still open makes a second tap do nothing. A closed one leaves its mediator behind,
// which is destroyed here before a fresh one takes its place.
void CosmeticsMapFeature::OpenDialog() {
  if (!services_.cosmetics) return;
  if (tapMediator_ && tapMediator_->GetDialog() && !tapMediator_->GetDialog()->IsClosed()) return;
  if (tapMediator_) tapMediator_->Destroy();
  tapMediator_ = std::make_shared<CustomizationDialogMediator>(services_);
  tapMediator_->ShowDialog();
}

// The subscriptions go first because their handlers capture this. A second call, as from the
// destructor after an explicit Destroy, finds everything empty and changes nothing.
void CosmeticsMapFeature::Destroy() {
  changed_.Reset();
  tapped_.Reset();
  if (tapMediator_) tapMediator_->Destroy();
  tapMediator_.reset();
  if (PlayerPlate* plate = plate_.get()) Platform::SceneObject::Destroy(&plate->gameObject());
  plate_ = {};
}

}  // namespace Tillbrook::Game
