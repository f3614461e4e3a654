#include "map/dailygift/ProgressiveDailyMapFeature.h"

#include <any>
#include <optional>

#include "core/ActionManager.h"
#include "core/LocalizedText.h"
#include "economy/dailygift/ProgressiveDailyManager.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "economy/rewards/views/RewardDialog.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "map/MapHUD.h"
#include "map/dailygift/ProgressiveDailyDialog.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/UiServices.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "ProgressiveDaily:";
using RewardViewLooks::Label;
using RewardViewLooks::Place;
using RewardViewLooks::Ui;
}  // namespace

// ---- the badge ----

ProgressiveDailyBadgeContainer* ProgressiveDailyBadgeContainer::Build(Platform::SceneObject& hudRoot) {
  auto root = Ui(&hudRoot, kObjectName);
  auto* rect = root->GetComponent<Platform::RectTransform>();
  // Bottom right, facing the harvest button: the top right is the star wheel's and the piggy bank's.
  rect->SetAnchors({1, 0}, {1, 0});
  rect->SetSizeDelta({150, 170});
  rect->SetAnchoredPosition({-110, 380});
  root->SetAsFirstSibling();
  auto* badge = root->AddComponent<ProgressiveDailyBadgeContainer>();
  auto content = Ui(root.get(), "Content");
  content->GetComponent<Platform::RectTransform>()->StretchToParent();
  auto* back = content->AddComponent<Platform::Image>();
  back->SetShape(Platform::SpriteShape::RoundedRectangle);
  back->SetCornerRadius(26);
  back->SetColor({0.97f, 0.93f, 0.82f, 1});
  back->SetOutline(4, {0.55f, 0.38f, 0.2f, 1});
  back->SetRaycastTarget(false);
  auto piece = Ui(content.get(), "Piece");
  Place(*piece, 0, 14, 104, 104);
  auto* image = piece->AddComponent<Platform::Image>();
  image->SetOutline(3, {1, 0.85f, 0.2f, 1});
  image->SetRaycastTarget(false);
  badge->front = Platform::SceneObject::HandleOf(image);
  auto title = Ui(content.get(), "Title");
  Place(*title, 0, -62, 140, 40);
  Label(*title, Corvanta::Core::Utils::LocalizeFormat("progressive_daily_badge", "Gift"), 30, RewardViewLooks::kInk);
  badge->content = content->handle();
  content->SetActive(false);
  return badge;
}

void ProgressiveDailyBadgeContainer::Init(const ProgressiveDailyManager& manager, const ProgressiveDailyLooks& looks) {
  if (!manager.NeedToShowPuzzle()) {
    Hide();
    return;
  }
  const int32_t pieceIndex = manager.GetNextPieceIndex(), puzzleIndex = manager.GetPuzzleIndex();
  const PuzzleView view = looks.puzzleView ? looks.puzzleView(puzzleIndex) : PuzzleView{};
  if (pieceIndex < 0 || static_cast<size_t>(pieceIndex) >= view.pieces.size()) {
    Platform::Log::Error(kArea, "Fail to init ProgressiveDailyBadgeContainer. pieceIndex is " + std::to_string(pieceIndex) +
                                    ". puzzleIndex is " + std::to_string(puzzleIndex) + ". no such piece");
    Hide();
    return;
  }
  if (Platform::Image* f = front.get())
    f->SetTexture(view.pieces[static_cast<size_t>(pieceIndex)].texture, view.pieces[static_cast<size_t>(pieceIndex)].uv);
  Show();
}

void ProgressiveDailyBadgeContainer::Show() {
  if (Platform::SceneObject* c = content.get()) c->SetActive(true);
}

void ProgressiveDailyBadgeContainer::Hide() {
  if (Platform::SceneObject* c = content.get()) c->SetActive(false);
}

bool ProgressiveDailyBadgeContainer::IsShown() const {
  const Platform::SceneObject* c = content.get();
  return c && c->activeInHierarchy();
}

// ---- the presenter ----

ProgressiveDailyPresenter::ProgressiveDailyPresenter(ProgressiveDailyManager& manager,
                                                     Platform::Handle<ProgressiveDailyBadgeContainer> badge,
                                                     ProgressiveDailyLooks looks)
    : manager_(Platform::SceneObject::HandleOf(&manager)), badge_(std::move(badge)), looks_(std::move(looks)) {
  SetCanAutoshow(true);
}

ProgressiveDailyPresenter::~ProgressiveDailyPresenter() {
  *alive_ = false;
  if (giftMediator_) giftMediator_->Destroy();
}

bool ProgressiveDailyPresenter::NeedToAutoshow() {
  const ProgressiveDailyManager* m = manager_.get();
  return m && m->NeedToShow() && !waitingAnimation_;
}

std::shared_ptr<IBaseDialogMediator> ProgressiveDailyPresenter::GetProgressiveDailyRewardMediator(
    ProgressiveDailyManager& manager) {
  const auto& granter = manager.rewardManager();
  if (manager.DayOfWeek() == 6)
    return std::make_shared<ChestRewardDialogMediator>(
        granter, std::string(ChestRewardDialog::kClassName), std::string(ProgressiveDailyManager::kRewardSource),
        ProgressiveDailyManager::REWARD_CHEST_TYPE, false, std::nullopt, std::nullopt);
  return std::make_shared<RewardDialogMediator<>>(granter, ProgressiveDailyManager::SIMPLE_REWARD_DIALOG,
                                                  std::string(ProgressiveDailyManager::kRewardSource));
}

void ProgressiveDailyPresenter::Show() {
  waitingAnimation_ = true;
  ProgressiveDailyManager* m = manager_.get();
  const std::optional<ProgressiveDailyGift> gift = m ? m->PrepareGift() : std::nullopt;
  if (!gift) {
    Complete();
    return;
  }
  // Both dialogs are made now: the reward dialog's list is the prepared day's.
  rewardMediator_ = GetProgressiveDailyRewardMediator(*m);
  const PuzzleView view = looks_.puzzleView ? looks_.puzzleView(gift->CurrentWeek) : PuzzleView{};
  giftMediator_ = std::make_shared<ProgressiveDailyMediator>(m->rewardManager(), *gift, view, looks_.shownReward);
  giftMediator_->ShowDialog();
  BaseDialog* dialog = giftMediator_->GetDialog();
  if (ProgressiveDailyBadgeContainer* b = badge_.get()) b->Hide();
  if (!dialog) {
    Platform::Log::Error(kArea, "the gift's dialog cannot be shown; the day is paid through its reward dialog");
    ShowRewardDialog();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  dialog->onDisappearAnimationCompleted.Add([this, alive](BaseDialog* d) {
    if (auto a = alive.lock(); a && *a && d && d->IsClosed()) ShowRewardDialog();
  });
  dialog->onDestroyed.Add([this, alive] {
    if (auto a = alive.lock(); a && *a) ShowRewardDialog();
  });
}

void ProgressiveDailyPresenter::ShowRewardDialog() {
  if (rewardShown_) return;
  rewardShown_ = true;
  ProgressiveDailyManager* m = manager_.get();
  DialogSounds::Play(m && m->DayOfWeek() == 6 ? SoundKey::ProgressiveDailyRewardBig : SoundKey::ProgressiveDailyReward);
  ShowDialogAndCompleteOnClose(rewardMediator_);
}

void ProgressiveDailyPresenter::Complete() {
  // Told before the presenter queue moves on, so that the presenters after it know of the gift.
  if (rewardShown_ && !WasShown())
    if (ActionManager* queue = UiServices::mainActionManager.get())
      queue->AddAction(std::make_shared<FXAction>(std::any(), DAILY_GIFT_PRESENTER_COMPLETED, Priority::MINOR));
  BasePresenterWithAutoshow::Complete();
}

void ProgressiveDailyPresenter::Destroy() {
  if (giftMediator_) giftMediator_->Destroy();
}

// ---- the feature ----

ProgressiveDailyMapFeature::ProgressiveDailyMapFeature(RadevoLevelMapHUD* hud, ProgressiveDailyManager* manager,
                                                       ProgressiveDailyLooks looks,
                                                       std::shared_ptr<IStartViewPresenter> downloadPresenter)
    : manager_(Platform::SceneObject::HandleOf(manager)),
      looks_(std::move(looks)),
      downloadPresenter_(std::move(downloadPresenter)) {
  if (!manager) {
    Platform::Log::Warning(kArea, "no daily gift module; the map shows no gift");
    return;
  }
  if (!hud) return;
  ProgressiveDailyBadgeContainer* badge = ProgressiveDailyBadgeContainer::Build(hud->gameObject());
  badge_ = Platform::SceneObject::HandleOf(badge);
  badge->Init(*manager, looks_);
}

ProgressiveDailyMapFeature::~ProgressiveDailyMapFeature() { ProgressiveDailyMapFeature::Destroy(); }

std::vector<std::shared_ptr<IStartViewPresenter>> ProgressiveDailyMapFeature::Presenters() {
  std::vector<std::shared_ptr<IStartViewPresenter>> out;
  ProgressiveDailyManager* manager = manager_.get();
  if (!manager) return out;
  if (downloadPresenter_) out.push_back(downloadPresenter_);
  out.push_back(std::make_shared<ProgressiveDailyPresenter>(*manager, badge_, looks_));
  return out;
}

void ProgressiveDailyMapFeature::Destroy() {
  if (downloadPresenter_) downloadPresenter_->Destroy();
  downloadPresenter_.reset();
  // The HUD outlives the visit: the next visit's feature builds its own badge.
  if (ProgressiveDailyBadgeContainer* badge = badge_.get()) Platform::SceneObject::Destroy(&badge->gameObject());
  badge_ = {};
}

}  // namespace Tillbrook::Game
