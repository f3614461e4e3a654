#include "map/status/PlayerStatusMapFeature.h"

#include "core/ActionManager.h"
#include "game/status/PlayerStatusManager.h"
#include "map/MapHUD.h"
#include "map/status/PlayerStatusBadge.h"
#include "map/status/PlayerStatusDialog.h"
#include "platform/engine/Log.h"
#include "platform/ui/RectTransform.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/StartViewManager.h"
#include "ui/framework/UiServices.h"
#include "ui/views/PoolableAnimations.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kPlayerStatusMapFeatureArea = "PlayerStatus:";

void SetBadgeData(PlayerStatusBadge& badge, const PlayerStatusManager& status) {
  const int32_t level = status.CurrentLevel();
  badge.SetData(level, status.CurrentLevelProgressXp(), status.NextLevelProgressXp(level), level == status.MaxLevel(),
                status.GetRankName(status.CurrentRank()));
}
}  // namespace

bool QueueBadgeSpotlight(PlayerStatusManager& status, PlayerStatusBadge& badge,
                         const std::shared_ptr<PlayerStatusFtueState>& state, std::function<void()> then) {
  ActionManager* queue = status.ActionQueue();
  if (!queue || !badge.gameObject().activeInHierarchy()) return false;
  // The spotlight points at the badge on the map at rest. Queued while the start of screen shows its
  // presenters it would wait behind them, holding its own presenter; over a dialog the status dialog
  // would come in between that flow's dialogs (a gift and its reward). Then the dialog comes without
  // it, and the spotlight waits for a visit at rest or a tap.
  if (StartViewManager* chain = UiServices::mainStartViewManager.get(); chain && chain->IsShowing()) return false;
  if (DialogsManager* dialogs = DialogFramework::Dialogs(); dialogs && dialogs->IsAnyDialogUpOrWaiting()) return false;
  state->wasFtueShown = true;
  state->isFtueQueued = true;
  ShowTipToTargetData tip;
  tip.tipByKnowledge = Knowledge::PLAYER_STATUS_BADGE;
  // The spot is the badge's middle: its frame stands evenly round the badge.
  tip.GetHintData = [anchor = badge.gameObject().handle()](const std::string&) {
    return HintData{TipTemplates::kPlayerStatusBadgeHint, anchor, {}};
  };
  tip.callback = [h = Platform::SceneObject::HandleOf(&status)](Knowledge k) {
    if (PlayerStatusManager* m = h.get()) m->KnowledgeWasGot(k);
  };
  tip.EndedCallback = [state, then = std::move(then)] {
    state->isFtueQueued = false;
    if (then) then();
  };
  queue->AddAction(std::make_shared<LearningActions>(std::move(tip), Knowledge::PLAYER_STATUS_BADGE,
                                                     LearningActionTypes::SHOW_TOURNAMENT_BADGE_HINT, Priority::MAJOR));
  return true;
}

// ---- the presenter ----

PlayerStatusPresenter::PlayerStatusPresenter(PlayerStatusManager& status, Platform::Handle<PlayerStatusBadge> badge,
                                             RewardServices rewards, PlayerStatusProfileCard card,
                                             std::shared_ptr<PlayerStatusFtueState> ftue)
    : status_(Platform::SceneObject::HandleOf(&status)),
      badge_(std::move(badge)),
      rewards_(std::move(rewards)),
      card_(std::move(card)),
      ftue_(ftue ? std::move(ftue) : std::make_shared<PlayerStatusFtueState>()) {
  SetCanAutoshow(true);
  xpGain_ = status.OnXpGain.Subscribe([this] { OnXpGain(); });
}

void PlayerStatusPresenter::OnXpGain() {
  const PlayerStatusManager* s = status_.get();
  if (!s || s->CurrentLevel() == s->MaxLevel() || isShowing_ || !NeedsToShowView()) return;
  Show();
}

void PlayerStatusPresenter::Complete() {
  isShowing_ = false;
  BasePresenterWithAutoshow::Complete();
}

bool PlayerStatusPresenter::NeedToAutoshow() {
  const PlayerStatusManager* s = status_.get();
  return s && (s->NeedToShowDialog() || s->NeedToShowBadgeProgress());
}

void PlayerStatusPresenter::Show() {
  PlayerStatusManager* s = status_.get();
  if (!s) {
    Complete();
    return;
  }
  if (isShowing_) return;
  isShowing_ = true;
  if (s->NeedToShowDialog()) {
    auto mediator = std::make_shared<PlayerStatusDialogMediator>(*s, rewards_, card_);
    // The badge's spotlight first, once per visit, while the badge is not learned.
    if (PlayerStatusBadge* badge = badge_.get(); badge && s->NeedToShowBadgeFtue() && !ftue_->wasFtueShown) {
      std::weak_ptr<bool> alive = alive_;
      const bool queued = QueueBadgeSpotlight(*s, *badge, ftue_, [this, alive, mediator, badgeHandle = badge_] {
        auto a = alive.lock();
        if (!a || !*a) return;
        // A map that went away with its badge leaves the dialog for the next visit.
        if (!badgeHandle.get()) {
          Complete();
          return;
        }
        ShowDialogAndCompleteOnClose(mediator);
      });
      if (queued) return;
    }
    ShowDialogAndCompleteOnClose(mediator);
    return;
  }
  PlayerStatusBadge* badge = badge_.get();
  if (!badge || !badge->gameObject().activeInHierarchy()) {
    // Without a badge on screen the XP stays pending for the next visit or the dialog.
    Complete();
    return;
  }
  const int32_t level = s->CurrentLevel();
  std::weak_ptr<bool> alive = alive_;
  badge->StartRoutine(badge->ShowProgressAnimation(s->CurrentLevelProgressXp(), s->NextLevelProgressXp(level),
                                                   s->PendingBadgeXp(), kBadgeProgressSeconds,
                                                   [this, alive, status = status_](int32_t shown) {
                                                     // What the badge showed becomes XP, exactly that amount.
                                                     if (PlayerStatusManager* m = status.get()) m->GotPendingXp(shown);
                                                     if (auto a = alive.lock(); a && *a) Complete();
                                                   }));
}

// ---- the feature ----

PlayerStatusMapFeature::PlayerStatusMapFeature(RadevoLevelMapHUD& hud, PlayerStatusManager* status, RewardServices rewards,
                                               RankIconSource rankIcon, PlayerStatusProfileCard card)
    : status_(Platform::SceneObject::HandleOf(status)),
      rewards_(std::move(rewards)),
      rankIcon_(std::move(rankIcon)),
      card_(std::move(card)) {
  if (!status) {
    Platform::Log::Warning(kPlayerStatusMapFeatureArea, "no player status module; the map shows no status badge");
    return;
  }
  PlayerStatusBadge* badge = PlayerStatusBadge::Build(hud.gameObject());
  badge_ = Platform::SceneObject::HandleOf(badge);
  tapped_ = badge->OnClick.Subscribe([this] { OpenDialog(); });
  // The XP pop-ups of the visit, pooled on a layer of the HUD's overlay that goes with the visit.
  if (Platform::SceneObject* overlay = hud.Overlay.get()) {
    layer_ = Platform::SceneObject::Create("XpGainLayer", overlay);
    layer_->AddComponent<Platform::RectTransform>()->StretchToParent();
    overlay_ = layer_->handle();
    xpGainPool_ = std::make_shared<PoolableAnimationsFactory>(
        "MainHUDPoolableObjects", kMainHudAssetType, []() -> std::shared_ptr<PoolableObjectsConfig> {
          auto config = std::make_shared<PoolableObjectsConfig>();
          config->PoolRange.Add(PoolableAnimationsFactory::MainXpGain, kXpGainPoolSize);
          return config;
        });
    poolContainer_ = Platform::SceneObject::Create("XpGainPool", layer_.get());
    poolContainer_->AddComponent<Platform::RectTransform>();
    poolContainer_->SetActive(false);
    xpGainPool_->SetPoolContainer(poolContainer_.get());
    xpGainPool_->AddBuiltTemplate(PoolableAnimationsFactory::MainXpGain);
  }
  if (const auto record = status->Record()) recordChanged_ = record->OnUpdated.Subscribe([this](DataItem&) { UpdateBadge(); });
  UpdateBadge();
}

PlayerStatusMapFeature::~PlayerStatusMapFeature() { PlayerStatusMapFeature::Destroy(); }

std::vector<std::shared_ptr<IStartViewPresenter>> PlayerStatusMapFeature::Presenters() {
  PlayerStatusManager* status = status_.get();
  if (!status) return {};
  return {std::make_shared<PlayerStatusPresenter>(*status, badge_, rewards_, card_, ftue_)};
}

PlayerStatusBadge* PlayerStatusMapFeature::badge() const { return badge_.get(); }

void PlayerStatusMapFeature::UpdateBadge() {
  PlayerStatusBadge* badge = badge_.get();
  const PlayerStatusManager* status = status_.get();
  if (!badge || !status) return;
  SetBadgeData(*badge, *status);
  badge->SetRankIcon(rankIcon_ ? rankIcon_(status->CurrentRank()) : std::nullopt);
  if (card_.badgeAvatar) badge->SetAvatar(card_.badgeAvatar());
}

void PlayerStatusMapFeature::OpenDialog() {
  PlayerStatusManager* status = status_.get();
  if (!status) return;
  // Decided before the tap counts: a tap is no reason to point at what was just tapped.
  const bool spotlight = status->NeedToShowBadgeFtue() && !ftue_->wasFtueShown;
  status->TappedOnBadge = true;
  if (ftue_->isFtueQueued) return;
  if (tapMediator_ && tapMediator_->GetDialog() && !tapMediator_->GetDialog()->IsClosed()) return;
  if (tapMediator_) tapMediator_->Destroy();
  tapMediator_ = std::make_shared<PlayerStatusDialogMediator>(*status, rewards_, card_);
  PlayerStatusBadge* badge = badge_.get();
  if (spotlight && badge &&
      QueueBadgeSpotlight(*status, *badge, ftue_, [mediator = std::weak_ptr<PlayerStatusDialogMediator>(tapMediator_)] {
        if (auto m = mediator.lock(); m && !m->Destroyed()) m->ShowDialog();
      }))
    return;
  tapMediator_->ShowDialog();
}

void PlayerStatusMapFeature::Destroy() {
  recordChanged_.Reset();
  tapped_.Reset();
  if (tapMediator_) tapMediator_->Destroy();
  tapMediator_.reset();
  if (xpGainPool_) xpGainPool_->ClearPool();
  xpGainPool_.reset();
  poolContainer_.reset();
  if (layer_) Platform::SceneObject::Destroy(layer_.get());
  layer_.reset();
  overlay_ = {};
  // The HUD outlives the visit: the next visit's feature builds its own badge.
  if (PlayerStatusBadge* badge = badge_.get()) Platform::SceneObject::Destroy(&badge->gameObject());
  badge_ = {};
}

}  // namespace Tillbrook::Game
