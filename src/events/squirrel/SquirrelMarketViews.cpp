#include "events/squirrel/SquirrelMarketViews.h"

#include <algorithm>
#include <cmath>

#include "core/ActionKind.h"
#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "data/ProfileSubRecords.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "events/squirrel/SquirrelMarketManager.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/MapAnimationFactory.h"
#include "map/MapHUD.h"
#include "map/MapSteps.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "resources/ObjectTemplate.h"
#include "services/sound/SoundKey.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
namespace FT = FrameworkTemplates;
using Platform::Color;
using Platform::SceneObject;

constexpr Color kBark{0.45f, 0.27f, 0.13f, 1};
constexpr Color kCrate{0.80f, 0.56f, 0.30f, 1};
constexpr Color kCrateDark{0.58f, 0.37f, 0.17f, 1};
constexpr Color kAcorn{0.93f, 0.62f, 0.18f, 1};
constexpr Color kLeaf{0.36f, 0.62f, 0.25f, 1};
constexpr Color kSquirrel{0.78f, 0.40f, 0.16f, 1};

std::string Localize(const char* key) { return Tillbrook::Utils::StringUtils::Localize(key); }
std::string TimeText(int64_t seconds) {
  return Tillbrook::Utils::StringUtils::TitleTimeFormat(Tillbrook::Utils::TimeSpan::FromSeconds(std::max<int64_t>(0, seconds)));
}
std::string Fill(std::string text, const std::string& a, const std::string& b) {
  if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, a);
  if (const auto at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, b);
  return text;
}
Platform::Handle<Platform::TextLabel> LabelAt(SceneObject& parent, const char* name, float x, float y, float w, float size,
                                              Color color, bool bold = false) {
  auto o = FT::Ui(&parent, name);
  FT::Place(*o, x, y, w, size * 1.5f);
  auto* label = FT::Label(*o, "", size, color, bold);
  label->SetRaycastTarget(false);
  return SceneObject::HandleOf(label);
}
// The fill of a bar grows from its left edge: its width and its centre follow the share.
void SetFill(const Platform::Handle<SceneObject>& fill, float share, float fullWidth, float height) {
  SceneObject* f = fill.get();
  if (!f) return;
  const float w = std::max(0.0f, std::min(1.0f, share)) * fullWidth;
  FT::Place(*f, (w - fullWidth) * 0.5f, 0, w, height);
  f->SetActive(w > 0.5f);
}
// A small squirrel drawn from rounded shapes: body, head, ear, tail and an acorn in its paws.
void DrawSquirrel(SceneObject& parent, float x, float y, float s) {
  auto squirrel = FT::Ui(&parent, "Squirrel");
  FT::Place(*squirrel, x, y, 200 * s, 220 * s);
  auto part = [&](const char* name, float px, float py, float w, float h, Color c) {
    auto o = FT::Ui(squirrel.get(), name);
    FT::Place(*o, px * s, py * s, w * s, h * s);
    FT::Shape(*o, c, std::min(w, h) * s * 0.5f, false);
  };
  part("Tail", -60, 30, 80, 160, {0.70f, 0.34f, 0.12f, 1});
  part("Body", 10, -30, 100, 120, kSquirrel);
  part("Belly", 22, -38, 56, 80, {0.96f, 0.84f, 0.64f, 1});
  part("Head", 20, 58, 84, 76, kSquirrel);
  part("Ear", 40, 100, 22, 34, kSquirrel);
  part("Eye", 38, 64, 12, 12, {0.1f, 0.07f, 0.05f, 1});
  part("Acorn", 30, -10, 36, 40, kAcorn);
}
// The colour each item kind of the market is drawn in.
Color ItemColor(const std::string& item) {
  if (item == "hazelnut") return {0.62f, 0.40f, 0.20f, 1};
  if (item == "mushroom") return {0.86f, 0.24f, 0.18f, 1};
  if (item == "apple") return {0.80f, 0.12f, 0.14f, 1};
  if (item == "pear") return {0.72f, 0.80f, 0.25f, 1};
  return kAcorn;
}
}  // namespace

// ---- the win dialog's badge ----

std::shared_ptr<SceneObject> SquirrelMarketLevelEndBadge::Build(SceneObject* parent) {
  auto root = FT::Ui(parent, "SquirrelMarketLevelEndBadge");
  FT::Place(*root, 0, 0, 190, 130);
  Platform::TextLabel* title = nullptr;
  // A tap reports the provider's name (the market opens nothing from the win dialog).
  FT::MakeButton(*root, "SquirrelMarket", 0, 0, 190, 130, kLeaf, 24, &title);
  if (title) title->SetText("");
  FT::AddFadeClips(*root, 0.2f, 0.2f);
  auto* badge = root->AddComponent<SquirrelMarketLevelEndBadge>();
  // The basket: a woven bowl the fruit sits in.
  auto basket = FT::Ui(root.get(), "Basket");
  FT::Place(*basket, -30, -14, 110, 56);
  FT::Shape(*basket, kCrate, 24, false)->SetOutline(4, kCrateDark);
  auto fruit = FT::Ui(basket.get(), "Fruit");
  FT::Place(*fruit, 0, 22, 110, 40);
  badge->_basketContainer = fruit->handle();
  DrawSquirrel(*root, 58, 14, 0.38f);
  badge->_counter = LabelAt(*root, "Counter", -30, 40, 110, 30, {1, 1, 1, 1}, true);
  return root;
}

void SquirrelMarketLevelEndBadge::Init(const EventBadgeInDialogData& data, int32_t, bool) {
  _eventBadgeInDialogData = data;
  FT::SetText(_counter, std::to_string(data.newMultiplier));
  basket_.clear();
  if (const auto* items = std::any_cast<std::vector<std::string>>(&data.additionalData)) basket_ = *items;
  SceneObject* container = _basketContainer.get();
  if (!container) return;
  // Fruit number 1, 2, 3 and so on, side by side and a row up once the bowl's width is full.
  constexpr int kPerRow = 6;
  const int shown = std::min<int>(static_cast<int>(basket_.size()), kPerRow * 2);
  // Each row is centred over the bowl.
  for (int i = 0; i < shown; ++i) {
    const int row = i / kPerRow, inRow = std::min(kPerRow, shown - row * kPerRow);
    const float x = 18.0f * (static_cast<float>(i % kPerRow) - 0.5f * static_cast<float>(inRow - 1));
    auto piece = FT::Ui(container, ("Fruit" + std::to_string(i + 1)).c_str());
    FT::Place(*piece, x, -6.0f + 16.0f * static_cast<float>(row), 22, 22);
    FT::Shape(*piece, ItemColor(basket_[static_cast<size_t>(i)]), 11, false)->SetOutline(2, kBark);
  }
}

void SquirrelMarketLevelEndBadge::AnimateProgress() {
  if (auto* player = gameObject().GetComponent<Platform::ClipPlayer>()) player->Play("Appear");
}

std::string SquirrelMarketLevelEndBadge::CounterText() const { return FT::TextOf(_counter); }

// ---- the map's badge ----

std::shared_ptr<SceneObject> SquirrelMarketBadge::Build(SceneObject* parent) {
  auto root = FT::Ui(parent, kTemplate);
  FT::Place(*root, 0, 0, 120, 120);
  auto* button = root->AddComponent<Platform::Button>();
  auto* badge = root->AddComponent<SquirrelMarketBadge>();
  button->onClick.Add([h = SceneObject::HandleOf(badge)] {
    SquirrelMarketBadge* b = h.get();
    if (!b) return;
    if (auto* slot = b->gameObject().GetComponentInParent<SquirrelMarketBadgeContainer>()) slot->OnClick();
  });
  auto content = FT::Ui(root.get(), "Content");
  FT::Stretch(*content);
  FT::Shape(*content, kLeaf, 24)->SetOutline(4, kBark);
  // The box: a crate with a lid line.
  auto crate = FT::Ui(content.get(), "Box");
  FT::Place(*crate, 0, 16, 62, 46);
  FT::Shape(*crate, kCrate, 6, false)->SetOutline(3, kCrateDark);
  auto lid = FT::Ui(crate.get(), "Lid");
  FT::Place(*lid, 0, 14, 66, 8);
  FT::Shape(*lid, kCrateDark, 3, false);
  auto acorn = FT::Ui(crate.get(), "Acorn");
  FT::Place(*acorn, 0, -4, 18, 20);
  FT::Shape(*acorn, kAcorn, 9, false);
  // The box's fill as a bar under it.
  auto track = FT::Ui(content.get(), "Track");
  FT::Place(*track, 0, -22, 96, 14);
  FT::Shape(*track, {0.2f, 0.14f, 0.08f, 1}, 7, false);
  auto fill = FT::Ui(track.get(), "Fill");
  FT::Place(*fill, 0, 0, 0, 14);
  FT::Shape(*fill, kAcorn, 7, false);
  badge->_fill = fill->handle();
  badge->_progressText = LabelAt(*content, "Progress", 0, -22, 116, 14, {1, 1, 1, 1}, true);
  badge->timeLabel = EventBadgeFace::Time(*content, -44, 16, {1, 1, 0.9f, 1});
  badge->_sign = EventBadgeFace::Sign(*content);
  return root;
}

void SquirrelMarketBadge::Refresh() {
  const auto m = manager.lock();
  const SquirrelMarketData* r = m ? m->Record() : nullptr;
  const RewardPack* box = r ? m->Config().GetCurrentBox(r->CurrentBox) : nullptr;
  const int32_t cost = box ? box->Coast : 0;
  const int32_t points = r ? r->CurrentBoxProgress + r->PendingBoxProgress : 0;
  SetFill(_fill, cost > 0 ? static_cast<float>(points) / static_cast<float>(cost) : 0.0f, 96, 14);
  FT::SetText(_progressText, std::to_string(std::min(points, cost)) + "/" + std::to_string(cost));
  UpdateSign();
}

std::string SquirrelMarketBadge::ProgressText() const { return FT::TextOf(_progressText); }

void SquirrelMarketBadge::UpdateSign() {
  const auto m = manager.lock();
  if (SceneObject* sign = _sign.get()) sign->SetActive(m && (m->NeedToShowStartingFlow() || m->HasPendingRewards()));
}

bool SquirrelMarketBadge::SignShown() const {
  const SceneObject* sign = _sign.get();
  return sign && sign->activeSelf();
}

void SquirrelMarketBadgeContainer::Init(const std::shared_ptr<SquirrelMarketManager>& manager, TimeManager* timeManager) {
  manager_ = manager;
  // Both skins' badges are drawn alike.
  for (const char* name : {"SquirrelMarketBadge", "SquirrelMarketBadgeTurnBased"})
    if (!badges_.Has(name)) badges_.Register(name, [](SceneObject* parent) { return SquirrelMarketBadge::Build(parent); });
  BaseCalendarEventBadgeContainer::Init(manager, timeManager, &badges_);
}

SquirrelMarketBadge* SquirrelMarketBadgeContainer::MarketBadge() const { return dynamic_cast<SquirrelMarketBadge*>(Badge()); }

void SquirrelMarketBadgeContainer::InitBadge() {
  if (SceneObject* content = content_.get()) content->SetActive(true);
  BaseCalendarEventBadgeContainer::InitBadge();
  SquirrelMarketBadge* badge = MarketBadge();
  if (!badge) return;
  badge->manager = manager_;
  badge->Refresh();
  // Back from a won level: its points fly in once the map's UI is up.
  const auto m = manager_.lock();
  ActionManager* queue = m ? m->Actions() : nullptr;
  const SquirrelMarketData* r = m ? m->Record() : nullptr;
  if (!queue || !r) return;
  const int32_t points = m->TakePointsToFly();
  if (points <= 0) return;
  queue->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
  queue->AddAction(std::make_shared<FXAction>(std::any(SquirrelPointsFlightData{points, m->ViewConfig().GetCurrentItemType(*r)}),
                                              SquirrelMarketActionTypes::FLYING_LEVEL_MAP_SQUIRREL_POINTS, Priority::MAJOR));
}

void SquirrelMarketBadgeContainer::ShowAddPointsAnimation() {
  if (SquirrelMarketBadge* badge = MarketBadge(); badge && badge->gameObject().activeInHierarchy())
    badge->ShowAddPointsAnimation();
}

void SquirrelMarketBadge::ShowAddPointsAnimation() {
  ++addPointsShown_;
  Refresh();
  // A swell and back, on the badge's own clock.
  StartRoutine([](Platform::Handle<SceneObject> self) -> Platform::Routine {
    for (int frame = 0; frame <= 16; ++frame) {
      SceneObject* o = self.get();
      if (!o) co_return;
      const float t = static_cast<float>(frame) / 16.0f;
      const float k = 1.0f + 0.25f * (t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f);
      o->transform().SetLocalScale({k, k, 1});
      co_await Platform::NextFrame{};
    }
  }(gameObject().handle()));
}

// ---- the market's dialog ----

void SquirrelMarketDialog::OnSetData() {
  _istImeOver = false;
  _fakeSeconds = 150;
  Refresh();
  // What happened since the last visit is played once the dialog is up (its mediator then hears it).
  _progressToShow = true;
  _isProgressAnimationRunning = true;
  _endShown = false;
}

void SquirrelMarketDialog::ShowProgress() {
  _progressToShow = false;
  // Pending points that do not fill the box go into it; a full box waits for the collect tap.
  const auto m = data_.manager.lock();
  if (m && !m->HasPendingRewards() && m->Record() && m->Record()->PendingBoxProgress > 0)
    ButtonClicked(SquirrelMarketDialogActions::ApplyProgressScore);
  // The progress has played: once the run's time is over the end of the run can show.
  _isProgressAnimationRunning = false;
}

void SquirrelMarketDialog::ShowEndOfEventAnimation() {
  _endShown = true;
  const auto m = data_.manager.lock();
  const SquirrelMarketData* r = m ? m->Record() : nullptr;
  if (!m || !r) return;
  // The final score is introduced again at every run's end.
  m->ForgetKnowledge(Knowledge::SQUIRREL_MARKET_FINAL_SCORE_INTRODUCING);
  FT::SetText(_bubbleText, Fill(Localize("squirrel_final_score"), std::to_string(r->currentCollectedPoints), ""));
}

void SquirrelMarketDialog::Refresh() {
  const auto m = data_.manager.lock();
  const SquirrelMarketData* r = m ? m->Record() : nullptr;
  if (!m || !r) return;
  const SquirrelMarketConfig& config = m->Config();
  const int32_t n = config.BoxesCount();
  const RewardPack* box = config.GetCurrentBox(r->CurrentBox);
  const int32_t cost = box ? box->Coast : 0;
  const bool endless = r->CurrentBox > n;
  const int32_t points = r->CurrentBoxProgress + r->PendingBoxProgress;
  if (endless) {
    FT::SetText(_bubbleText, Localize("squirrel_secondary_goal"));
    FT::SetText(_boxText, std::to_string(r->currentCollectedPoints + r->PendingBoxProgress));
  } else {
    FT::SetText(_bubbleText,
                Fill(Localize("squirrel_main_goal"), std::to_string(std::max(0, r->CurrentBox - 1)), std::to_string(n)));
    FT::SetText(_boxText, std::to_string(std::min(points, cost)) + "/" + std::to_string(cost));
  }
  SetFill(_boxFill, cost > 0 ? static_cast<float>(points) / static_cast<float>(cost) : 0.0f, 300, 30);
  std::string rewards;
  if (box)
    for (const auto& reward : box->Rewards) {
      if (!rewards.empty()) rewards += "   ";
      rewards += (reward.RewardType == RewardTypes::coins ? std::to_string(reward.Count) + " "
                                                          : "x" + std::to_string(reward.Count) + " ") +
                 RewardNameText(reward);
    }
  FT::SetText(_rewardsText, rewards);
  const bool full = m->HasPendingRewards();
  if (SceneObject* collect = _collect.get()) collect->SetActive(full);
  // The lid opens over a full box.
  if (SceneObject* lid = _lid.get()) FT::Place(*lid, full ? -60.0f : 0.0f, full ? 150.0f : 110.0f, 340, 40);
  if (SceneObject* next = _nextBox.get()) next->SetActive(r->CurrentBox < n);
}

std::string SquirrelMarketDialog::BoxText() const { return FT::TextOf(_boxText); }
std::string SquirrelMarketDialog::BubbleText() const { return FT::TextOf(_bubbleText); }
std::string SquirrelMarketDialog::TimerText() const { return FT::TextOf(_timerText); }
bool SquirrelMarketDialog::CollectShown() const {
  const SceneObject* c = _collect.get();
  return c && c->activeSelf();
}

void SquirrelMarketDialog::Update() {
  if (_progressToShow && !IsAppearing()) ShowProgress();
  if (_istImeOver) return;
  const auto m = data_.manager.lock();
  if (!m) return;
  const int64_t s = m->AdminIsEmulateTimeIsOver ? _fakeSeconds-- : m->GetCurrentMetaGameEventTimer();
  const std::string text = TimeText(s);
  if (FT::TextOf(_timerText) != text) FT::SetText(_timerText, text);
  // The run is over with the dialog open: a full box can still be collected, the dialog stays and
  // shows the run's final score once no progress plays any more.
  if (s < 1) _istImeOver = true;
}

void SquirrelMarketDialog::LateUpdate() {
  if (_istImeOver && !_isProgressAnimationRunning && !_endShown) ShowEndOfEventAnimation();
}

SquirrelMarketDialogData SquirrelMarketDialogMediator::GetData() {
  SquirrelMarketDialogData d;
  d.IsFirstShow = AutoShow;
  d.AutoOpened = AutoShow;
  d.manager = manager_;
  return d;
}

std::string SquirrelMarketDialogMediator::GetName() const {
  const auto m = manager_.lock();
  return m && m->IsTurnBased() ? SquirrelMarketDialog::kTurnBasedTemplate : SquirrelMarketDialog::kClassName;
}

void SquirrelMarketDialogMediator::ActionHandler(const std::string& action) {
  const auto m = manager_.lock();
  if (!m) return;
  if (action == SquirrelMarketDialogActions::CollectProgressReward) {
    if (!m->CollectProgressReward(nullptr)) return;
    // The points beyond the box carried over into the next one: in they go when they do not fill it.
    if (!m->HasPendingRewards()) m->ApplyProgressScore();
  } else if (action == SquirrelMarketDialogActions::ApplyProgressScore) {
    m->ApplyProgressScore();
  } else if (action == SquirrelMarketDialogActions::OpenInfoDialog) {
    if (!m->HasKnowledge(Knowledge::SQUIRREL_MARKET_INFO_DIALOG_INTRODUCING))
      m->LearnKnowledge(Knowledge::SQUIRREL_MARKET_INFO_DIALOG_INTRODUCING);
    ShowInfoDialog(true);
    return;
  } else if (action == SquirrelMarketDialogActions::Quit) {
    // The first close of a player who never read the rules shows them once on the way out.
    if (m->HasKnowledge(Knowledge::SQUIRREL_MARKET_INFO_DIALOG_INTRODUCING)) {
      CloseDialog();
    } else {
      m->LearnKnowledge(Knowledge::SQUIRREL_MARKET_INFO_DIALOG_INTRODUCING);
      ShowInfoDialog(false);
    }
    return;
  } else {
    return;
  }
  if (SquirrelMarketDialog* d = Dialog()) d->Refresh();
}

void SquirrelMarketDialogMediator::ShowInfoDialog(bool reShow) {
  const auto m = manager_.lock();
  CloseDialog();
  ActionManager* queue = m ? m->Actions() : nullptr;
  if (!queue) return;
  ShowDialogAnimation::Data info;
  info.mediator = m->GetInfoDialogMediator();
  info.debugFrom = "SquirrelMarketDialogMediator";
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(info)), FXAction::SHOW_DIALOG, Priority::MAJOR));
  if (!reShow) return;
  ShowDialogAnimation::Data again;
  again.mediator = m->GetMediator();
  again.debugFrom = "SquirrelMarketDialogMediator";
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(again)), FXAction::SHOW_DIALOG, Priority::MAJOR));
}

std::string SquirrelMarketInfoDialog::TextShown() const { return FT::TextOf(text); }

void SquirrelMarketInfoDialogMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  DialogSounds::Play(SoundKey::EventSquirrelShopInfoDialog);
}

void SquirrelMarketDialogMediator::OnClose() {
  if (const auto m = manager_.lock()) {
    m->SetLastSeenTimestamp();
    m->LearnKnowledge(Knowledge::SQUIRREL_MARKET_BADGE);
  }
}

namespace {
std::shared_ptr<SceneObject> BuildDialog(const Corvanta::Core::ResourceManagement::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  const float w = t.Float("width", 900, 200, 2000);
  const float h = t.Float("height", 1200, 200, 2400);
  FT::Place(*f.root, 0, 0, w, h);
  if (f.title) {
    FT::Place(f.title->gameObject(), 0, h * 0.5f - 80, w - 80, 86);
    f.title->SetText(Localize("squirrel_market_title"));
  }
  if (f.text) f.text->gameObject().SetActive(false);
  auto* view = f.root->AddComponent<SquirrelMarketDialog>();
  // The squirrel's bubble with the goal.
  auto bubble = FT::Ui(f.panel.get(), "Bubble");
  FT::Place(*bubble, 120, h * 0.5f - 230, w - 340, 130);
  FT::Shape(*bubble, {1, 1, 0.96f, 1}, 30, false)->SetOutline(4, kBark);
  view->_bubbleText = LabelAt(*bubble, "Goal", 0, 0, w - 380, 30, {0.29f, 0.18f, 0.07f, 1});
  if (Platform::TextLabel* l = view->_bubbleText.get()) l->SetWrap(true);
  DrawSquirrel(*f.panel, -w * 0.5f + 150, h * 0.5f - 300, 0.9f);
  // The conveyor: a belt under the boxes.
  auto belt = FT::Ui(f.panel.get(), "Conveyor");
  FT::Place(*belt, 0, -150, w - 120, 40);
  FT::Shape(*belt, {0.33f, 0.33f, 0.36f, 1}, 20, false)->SetOutline(4, {0.2f, 0.2f, 0.22f, 1});
  for (int i = 0; i < 6; ++i) {
    auto roller = FT::Ui(belt.get(), ("Roller" + std::to_string(i)).c_str());
    FT::Place(*roller, -(w - 200) * 0.5f + static_cast<float>(i) * (w - 200) / 5.0f, 0, 26, 26);
    FT::Shape(*roller, {0.6f, 0.6f, 0.64f, 1}, 13, false);
  }
  // The box in front, with its fill and its points.
  auto box = FT::Ui(f.panel.get(), "Box");
  FT::Place(*box, -80, 10, 340, 260);
  FT::Shape(*box, kCrate, 16, false)->SetOutline(6, kCrateDark);
  for (int i = 0; i < 2; ++i) {
    auto plank = FT::Ui(box.get(), ("Plank" + std::to_string(i)).c_str());
    FT::Place(*plank, 0, -50.0f + 100.0f * static_cast<float>(i), 330, 10);
    FT::Shape(*plank, kCrateDark, 4, false);
  }
  auto lid = FT::Ui(box.get(), "Lid");
  FT::Place(*lid, 0, 110, 340, 40);
  FT::Shape(*lid, kCrateDark, 10, false);
  view->_lid = lid->handle();
  auto track = FT::Ui(box.get(), "Track");
  FT::Place(*track, 0, -20, 300, 30);
  FT::Shape(*track, {0.25f, 0.15f, 0.07f, 1}, 15, false);
  auto fill = FT::Ui(track.get(), "Fill");
  FT::Place(*fill, 0, 0, 0, 30);
  FT::Shape(*fill, kAcorn, 15, false);
  view->_boxFill = fill->handle();
  view->_boxText = LabelAt(*box, "Points", 0, 40, 320, 44, {1, 1, 1, 1}, true);
  view->_box = box->handle();
  // The next box waits behind, smaller.
  auto next = FT::Ui(f.panel.get(), "NextBox");
  FT::Place(*next, w * 0.5f - 150, -40, 160, 140);
  FT::Shape(*next, kCrateDark, 12, false)->SetOutline(4, kBark);
  FT::SetText(LabelAt(*next, "Question", 0, 0, 150, 60, {1, 0.9f, 0.7f, 1}, true), "?");
  view->_nextBox = next->handle();
  view->_rewardsText = LabelAt(*f.panel, "Rewards", 0, -230, w - 100, 30, {0.29f, 0.18f, 0.07f, 1});
  view->_timerText = LabelAt(*f.panel, "Timer", 0, -h * 0.5f + 200, w - 100, 34, {0.29f, 0.18f, 0.07f, 1});
  Platform::TextLabel* collectLabel = nullptr;
  auto* collect =
      FT::MakeButton(*f.panel, SquirrelMarketDialogActions::CollectProgressReward, 0, -295, 380, 110, kLeaf, 42, &collectLabel);
  if (collectLabel) collectLabel->SetText(Localize("squirrel_market_collect"));
  if (collect) view->_collect = collect->gameObject().handle();
  Platform::TextLabel* closeLabel = nullptr;
  FT::MakeButton(*f.panel, SquirrelMarketDialogActions::Quit, 0, -h * 0.5f + 100, 320, 100, {0.36f, 0.5f, 0.75f, 1}, 40,
                 &closeLabel);
  if (closeLabel) closeLabel->SetText(Localize("squirrel_market_close"));
  // The rules, in the corner under the title.
  Platform::TextLabel* infoLabel = nullptr;
  FT::MakeButton(*f.panel, SquirrelMarketDialogActions::OpenInfoDialog, w * 0.5f - 110, h * 0.5f - 80, 150, 76, kCrateDark, 30,
                 &infoLabel);
  if (infoLabel) infoLabel->SetText(Localize("squirrel_market_info"));
  // The title keeps clear of the rules' button, in every language.
  FT::KeepTitleClearOfCorner(f, w, 200);
  return f.root;
}

// The rules: a title, a text and one button; the turn game's tell of the caterpillars.
std::shared_ptr<SceneObject> BuildInfoDialog(const Corvanta::Core::ResourceManagement::ObjectTemplate& t, SceneObject* parent) {
  FT::DialogFrame f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<SquirrelMarketInfoDialog>();
  const bool turn = t.name == SquirrelMarketInfoDialog::kTurnClassName;
  if (f.title) f.title->SetText(Localize(t.String("titleKey", "squirrel_info_title").c_str()));
  if (f.text) {
    f.text->SetText(Localize(t.String("textKey", turn ? "squirrel_info_text_turn" : "squirrel_info_text").c_str()));
    f.text->SetWrap(true);
  }
  view->title = SceneObject::HandleOf(f.title);
  view->text = SceneObject::HandleOf(f.text);
  view->bottomSpace = static_cast<int32_t>(f.bottomSpace);
  if (!f.buttons.empty()) view->buttonOk = SceneObject::HandleOf(f.buttons.front().second);
  for (Platform::TextLabel* label : f.buttonLabels)
    if (label) label->SetText(Localize("squirrel_info_ok"));
  return f.root;
}

[[maybe_unused]] const bool kSlot = [] {
  GUILevelMapHUD::DeclareBadgeSlot<SquirrelMarketBadgeContainer>(SquirrelMarketBadgeContainer::kSlotName);
  return true;
}();
}  // namespace

// ---- the map's flows ----

SquirrelMarketStartingPresenter::SquirrelMarketStartingPresenter(const std::shared_ptr<SquirrelMarketManager>& manager,
                                                                 SquirrelMarketBadgeContainer* badge,
                                                                 std::shared_ptr<BaseEventProgressPresenter> progress)
    : BaseEventStartingPresenter(
          manager, badge,
          [weak = std::weak_ptr<SquirrelMarketManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
            const auto m = weak.lock();
            return m ? m->CreateMainDialogMediator(true) : nullptr;
          },
          std::move(progress)),
      market_(manager),
      badge_(SceneObject::HandleOf(badge)) {}

void SquirrelMarketStartingPresenter::Complete() {
  BaseEventStartingPresenter::Complete();
  if (const auto m = market_.lock()) m->LearnKnowledge(Knowledge::SQUIRREL_MARKET_BADGE);
  if (SquirrelMarketBadgeContainer* badge = badge_.get())
    if (SquirrelMarketBadge* b = badge->MarketBadge()) b->Refresh();
}

SquirrelMarketProgressPresenter::SquirrelMarketProgressPresenter(const std::shared_ptr<SquirrelMarketManager>& manager,
                                                                 SquirrelMarketBadgeContainer* badge)
    : BaseEventProgressPresenter(
          manager, badge,
          [weak = std::weak_ptr<SquirrelMarketManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
            const auto m = weak.lock();
            return m ? m->CreateMainDialogMediator(false) : nullptr;
          }),
      badge_(SceneObject::HandleOf(badge)) {}

void SquirrelMarketProgressPresenter::Complete() {
  BaseEventProgressPresenter::Complete();
  if (SquirrelMarketBadgeContainer* badge = badge_.get())
    if (SquirrelMarketBadge* b = badge->MarketBadge()) b->Refresh();
}

SquirrelMarketEndingPresenter::SquirrelMarketEndingPresenter(const std::shared_ptr<SquirrelMarketManager>& manager,
                                                             SquirrelMarketBadgeContainer* badge)
    : BaseEventEndingPresenter(manager, badge,
                               [weak = std::weak_ptr<SquirrelMarketManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
                                 const auto m = weak.lock();
                                 return m ? m->CreateMainDialogMediator(true) : nullptr;
                               }),
      market_(manager) {
  if (manager) lastBox_ = manager->OnLastBoxCollected.Subscribe([this] { HideBadge(); });
}

void SquirrelMarketEndingPresenter::Show() {
  const auto m = market_.lock();
  const SquirrelMarketData* r = m ? m->Record() : nullptr;
  if (r && r->IsCompleted) {
    Complete();
    return;
  }
  BaseEventEndingPresenter::Show();
}

void SquirrelMarketEndingPresenter::Complete() {
  HideBadge();
  BaseEventEndingPresenter::Complete();
}

void SquirrelMarketEndingPresenter::Destroy() {
  BaseEventEndingPresenter::Destroy();
  lastBox_.Reset();
}

void SquirrelMarketEndingPresenter::HideBadge() {
  if (BaseBadgeContainer* badge = BadgeContainer()) badge->Hide();
  lastBox_.Reset();
}

void SquirrelMarketEndingPresenter::SaveEventStopped() {
  if (const auto m = market_.lock())
    if (SquirrelMarketData* r = m->Record()) {
      r->wasStopped = true;
      r->Notify();
    }
  if (BaseBadgeContainer* badge = BadgeContainer()) badge->Hide();
}

namespace {
const ActionKind kFlightKind{.type = SquirrelMarketActionTypes::FLYING_LEVEL_MAP_SQUIRREL_POINTS, .neverUndone = true};
const ActionKindRegistrar kRegisterFlight(kFlightKind);

// The won level's points as the market's items, from where the level's stars drop to the badge, a
// few at a time; the badge swells as they land. Without a badge the step ends at once.
class SquirrelPointsFlight : public BaseAnimation {
 public:
  SquirrelPointsFlight(SquirrelPointsFlightData data, Platform::Handle<SceneObject> from,
                       Platform::Handle<SquirrelMarketBadgeContainer> slot, RoutineHostHandle host)
      : data_(std::move(data)), from_(std::move(from)), slot_(std::move(slot)), host_(std::move(host)) {}
  std::string_view ClassName() const override { return "SquirrelPointsFlight"; }
  void OnInitialStart() override {
    routine_ = StartOnHost(host_, Fly());
    if (!routine_.IsRunning() && !landed_) Land();
  }

 protected:
  void DoDestroy() override {
    routine_.Stop();
    for (auto& piece : pieces_)
      if (SceneObject* o = piece.get()) SceneObject::Destroy(o);
    pieces_.clear();
    BaseAnimation::DoDestroy();
  }

 private:
  Platform::Routine Fly() {
    SquirrelMarketBadgeContainer* slot = slot_.get();
    SceneObject* from = from_.get();
    SceneObject* badge = slot && slot->MarketBadge() ? &slot->MarketBadge()->gameObject() : nullptr;
    if (!slot || !from || !badge || !badge->activeInHierarchy()) {
      Land();
      co_return;
    }
    const Platform::Vector3 start = from->transform().position(), end = badge->transform().position();
    const int count = std::clamp(data_.points, 1, 6);
    SceneObject* parent = badge->parent() ? badge->parent() : badge;
    for (int i = 0; i < count; ++i) {
      auto piece = FT::Ui(parent, ("FlyingPoint" + std::to_string(i)).c_str());
      FT::Place(*piece, 0, 0, 34, 34);
      FT::Shape(*piece, ItemColor(data_.item), 17, false)->SetOutline(3, kBark);
      piece->transform().SetPosition(start);
      pieces_.push_back(piece->handle());
    }
    constexpr int kFrames = 36, kStagger = 5;
    for (int frame = 0; frame <= kFrames + kStagger * (count - 1); ++frame) {
      for (int i = 0; i < count; ++i) {
        SceneObject* o = pieces_[static_cast<size_t>(i)].get();
        if (!o) continue;
        const float t = std::clamp(static_cast<float>(frame - kStagger * i) / kFrames, 0.0f, 1.0f);
        const float e = t * t * (3 - 2 * t);
        // An arc up and over into the badge.
        o->transform().SetPosition(
            {start.x + (end.x - start.x) * e, start.y + (end.y - start.y) * e + 120.0f * std::sin(e * 3.14159f), start.z});
        o->SetActive(t < 1.0f);
      }
      co_await Platform::NextFrame{};
    }
    Land();
  }
  void Land() {
    if (landed_) return;
    landed_ = true;
    if (SquirrelMarketBadgeContainer* slot = slot_.get()) slot->ShowAddPointsAnimation();
    OnCompleted();
  }
  SquirrelPointsFlightData data_;
  Platform::Handle<SceneObject> from_;
  Platform::Handle<SquirrelMarketBadgeContainer> slot_;
  RoutineHostHandle host_;
  Platform::RoutineHandle routine_;
  std::vector<Platform::Handle<SceneObject>> pieces_;
  bool landed_ = false;
};

const MapSteps::Registration kFlightStep(SquirrelMarketActionTypes::FLYING_LEVEL_MAP_SQUIRREL_POINTS,
                                         [](MapAnimationFactory& f, const BaseAction::ActionPtr& action) -> AnimationPtr {
                                           const auto* data = action ? action->DataAs<SquirrelPointsFlightData>() : nullptr;
                                           RadevoLevelMapHUD* hud = f.context().hud.get();
                                           auto* slot = hud ? GUILevelMapHUD::BadgeSlot<SquirrelMarketBadgeContainer>(
                                                                  hud, SquirrelMarketBadgeContainer::kSlotName)
                                                            : nullptr;
                                           return std::make_shared<SquirrelPointsFlight>(
                                               data ? *data : SquirrelPointsFlightData{},
                                               hud ? hud->startDropPositionOrigin_ : Platform::Handle<SceneObject>{},
                                               SceneObject::HandleOf(slot), f.context().host);
                                         });

const EventPresenterTypes::Registration kFlows("SquirrelMarket", [](const std::shared_ptr<BaseCalendarEventManager>& manager,
                                                                    const EventPresentersContext& context) {
  EventPresenterSet set;
  auto market = std::dynamic_pointer_cast<SquirrelMarketManager>(manager);
  if (!market) return set;
  // The dialog's template joins the templates the map's dialogs are made from.
  Corvanta::Core::ResourceManagement::ObjectTemplates::Register("Dialog", SquirrelMarketDialog::kClassName, BuildDialog);
  Corvanta::Core::ResourceManagement::ObjectTemplates::Register("Dialog", SquirrelMarketDialog::kTurnBasedTemplate, BuildDialog);
  Corvanta::Core::ResourceManagement::ObjectTemplates::Register("Dialog", SquirrelMarketInfoDialog::kClassName, BuildInfoDialog);
  LevelEndBadgeTemplates::Register(market->ViewConfig().LevelEndBadgeTemplateName, SquirrelMarketLevelEndBadge::Build);
  Corvanta::Core::ResourceManagement::ObjectTemplates::Register("Dialog", SquirrelMarketInfoDialog::kTurnClassName,
                                                                BuildInfoDialog);
  auto* slot = GUILevelMapHUD::BadgeSlot<SquirrelMarketBadgeContainer>(context.hud, SquirrelMarketBadgeContainer::kSlotName);
  if (slot) slot->Init(market, context.timeManager);
  auto progress = std::make_shared<SquirrelMarketProgressPresenter>(market, slot);
  set.starting = std::make_shared<SquirrelMarketStartingPresenter>(market, slot, progress);
  set.progress = progress;
  set.ending = std::make_shared<SquirrelMarketEndingPresenter>(market, slot);
  return set;
});
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SquirrelMarketViews)
