/*
 * Builds and drives the views of the chest event: a key counter in the round with a key that flies
 * to it, a chest with a countdown on the map, and a dialog of face-down cards. On the map a
 * feature object subscribes to the manager's signals and to harvest actions entering the action
 * queue, and it answers by updating the chest or queueing the dialog. The dialog's mediator turns
 * the manager's model and configuration into dialog data, and sends the pick and the collecting
 * back to the manager. Views are reached through handles, because scene objects can go away before
 * the code that refers to them.
 */
#include "events/chest/ChestEventViews.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "events/chest/ChestEventManager.h"
#include "map/MapHUD.h"
#include "map/harvest/HarvestAction.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "resources/ObjectTemplate.h"
#include "round/mechanics/MechanicShapes.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/DummyAnimation.h"
#include "ui/views/FXAction.h"
#include "ui/views/FXAnimationCreators.h"

namespace Tillbrook::Game {

namespace {
namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Platform::SceneObject;

constexpr Platform::Color kChestEventViewsInk{0.25f, 0.15f, 0.05f, 1};
constexpr Platform::Color kCardBack{0.20f, 0.42f, 0.72f, 1};
constexpr Platform::Color kCardFace{0.99f, 0.96f, 0.86f, 1};
constexpr Platform::Color kWood{0.66f, 0.42f, 0.18f, 1};

using FrameworkTemplates::SetText;

std::shared_ptr<SceneObject> BuildRewardDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  const float w = t.Float("width", 900, 200, 2000);
  const float h = t.Float("height", 1100, 200, 2400);
  if (f.title) f.title->SetText(Tillbrook::Utils::StringUtils::Localize("chest_event_title"));
  if (f.text) FT::Place(f.text->gameObject(), 0, h * 0.5f - 200, w - 100, 80);
  // The chest the cards come from.
  auto chest = FT::Ui(f.panel.get(), "Chest");
  FT::Place(*chest, 0, h * 0.5f - 300, 220, 140);
  FT::Shape(*chest, kWood, 18, false)->SetOutline(6, {0.40f, 0.24f, 0.10f, 1});
  auto lid = FT::Ui(chest.get(), "Lid");
  FT::Place(*lid, 0, 50, 230, 60);
  FT::Shape(*lid, {0.80f, 0.52f, 0.22f, 1}, 18, false);
  // Two rows of three face-down cards, each a button reporting its place.
  Platform::Handle<SceneObject> cards[ChestEventRewardDialog::kMaxCards];
  // Handles are gathered in local arrays first, because the dialog component that keeps them is
  // only added after the buttons exist.
  Platform::Handle<Platform::TextLabel> texts[ChestEventRewardDialog::kMaxCards];
  for (int i = 0; i < ChestEventRewardDialog::kMaxCards; ++i) {
    // Column is i % 3 and row is i / 3: card 4 lands at x = -250 + 250 * 1 = 0 and y = -20 - 260 *
    // 1 = -280.
    const float x = -250.0f + 250.0f * static_cast<float>(i % 3);
    const float y = -20.0f - 260.0f * static_cast<float>(i / 3);
    Platform::TextLabel* label = nullptr;
    // The action name has to keep the "CARD_" prefix followed by the index, since the mediator's
    // ActionHandler reads the card number from the sixth character on.
    DialogButton* card = FT::MakeButton(*f.panel, "CARD_" + std::to_string(i), x, y, 200, 240, kCardBack, 40, &label);
    if (card) cards[i] = card->gameObject().handle();
    if (label) {
      label->SetText("?");
      label->SetWrap(true);
      texts[i] = SceneObject::HandleOf(label);
    }
  }
  Platform::TextLabel* collectLabel = nullptr;
  DialogButton* collect =
      FT::MakeButton(*f.panel, "COLLECT", 0, -h * 0.5f + 90, 340, 110, {0.36f, 0.69f, 0.26f, 1}, 44, &collectLabel);
  if (collectLabel) collectLabel->SetText(Tillbrook::Utils::StringUtils::Localize("chest_event_collect"));
  auto* view = f.root->AddComponent<ChestEventRewardDialog>();
  for (int i = 0; i < ChestEventRewardDialog::kMaxCards; ++i) {
    view->_cards[i] = cards[i];
    view->_cardTexts[i] = texts[i];
  }
  // Collect starts hidden and ChooseCard reveals it, so it cannot be pressed before a card is
  // picked.
  if (collect) {
    view->_buttonCollect = collect->gameObject().handle();
    collect->gameObject().SetActive(false);
  }
  return f.root;
}

void RegisterTemplates() { RM::ObjectTemplates::Register("Dialog", ChestEventRewardDialog::kClassName, BuildRewardDialog); }

// Also each time the map is built: a registry cleared since the start (a tool, a test) gets the
// reward dialog back before the map can open it.
[[maybe_unused]] const bool kTemplates = [] {
  RegisterTemplates();
  return true;
}();

}  // namespace

// ---- the round's key counter and the flying key ----

namespace {
constexpr Platform::Color kKeyGold{0.98f, 0.78f, 0.22f, 1};
constexpr Platform::Color kKeyRim{0.55f, 0.36f, 0.08f, 1};
constexpr float kKeyFlySeconds = 0.55f;
// Above the cards and their marks.
constexpr int kKeyOrder = 900;

// A key drawn under `parent`: a ring, a shaft and two teeth, `scale` times a card's width.
void DrawKey(SceneObject& parent, float scale, int order) {
  using Platform::SpriteShape;
  using Platform::Vector2;
  using Platform::Vector3;
  // The key takes up three sorting orders, from order to order + 2. The counter relies on this:
  // its plate is at kKeyOrder, its icon fills +1 to +3 and its number sits at +4, while the flying
  // key starts at +10 and so passes over all of them.
  MechanicShapes::AddShape(parent, "Bow", SpriteShape::Ellipse, Vector2(0.42f, 0.42f) * scale, kKeyRim, order);
  MechanicShapes::AddShape(parent, "BowInner", SpriteShape::Ellipse, Vector2(0.32f, 0.32f) * scale, kKeyGold, order + 1);
  MechanicShapes::AddShape(parent, "Hole", SpriteShape::Ellipse, Vector2(0.12f, 0.12f) * scale, kKeyRim, order + 2);
  MechanicShapes::AddShape(parent, "Shaft", SpriteShape::Rectangle, Vector2(0.5f, 0.1f) * scale, kKeyGold, order + 1,
                           Vector3(0.4f * scale, 0, 0));
  MechanicShapes::AddShape(parent, "Tooth1", SpriteShape::Rectangle, Vector2(0.07f, 0.14f) * scale, kKeyGold, order + 1,
                           Vector3(0.56f * scale, -0.1f * scale, 0));
  MechanicShapes::AddShape(parent, "Tooth2", SpriteShape::Rectangle, Vector2(0.07f, 0.1f) * scale, kKeyGold, order + 1,
                           Vector3(0.44f * scale, -0.08f * scale, 0));
}

// Falls back to a sixtieth of a second when no engine is current, so a flight still advances and
// lands there.
float KeyFrameDelta() { return Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : 1.0f / 60.0f; }

// The flying key moves itself a frame at a time and tells its animation when it has landed.
class ChestFlyingKey : public Corvanta::Core::Structure::BaseComponent {
 public:
  std::string ClassName() const override { return "ChestFlyingKey"; }
  // World positions, filled in by the flight animation right after the component is added. Only x
  // and y are interpolated; z stays that of the start.
  Platform::Vector3 from, to;
  std::function<void()> landed;

 protected:
  void Update() override {
    t_ += KeyFrameDelta();
    // Clamped to 1 so that a long frame cannot overshoot the counter. Half-way, at 0.275 s, k is
    // 0.5, the lift is 0.9 and the scale 1.35; at k = 1 the sine is practically zero, so the key
    // ends on its target at normal size.
    const float k = std::min(1.0f, t_ / kKeyFlySeconds);
    // Up out of the card first, then on to the counter: a rising arc, growing a little mid-way.
    const float lift = 0.9f * std::sin(k * 3.14159265f);
    gameObject().transform().SetPosition(
        Platform::Vector3(from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k + lift, from.z));
    const float s = 1.0f + 0.35f * std::sin(k * 3.14159265f);
    gameObject().transform().SetLocalScale(Platform::Vector3(s, s, 1));
    if (k < 1.0f || !landed) return;
    // The callback is moved to a local and the member cleared before the call, because landing
    // destroys this key's object. The callable therefore outlives its member while it runs, and a
    // later Update cannot report the landing twice.
    auto done = std::move(landed);
    landed = nullptr;
    done();
  }

 private:
  float t_ = 0;
};

// Spans one flight from card to counter. It completes at once if there is no counter or parent to
// fly under, and otherwise when the key component reports its landing.
class ChestKeyFlightAnimation : public BaseAnimation {
 public:
  explicit ChestKeyFlightAnimation(ChestKeyFlightData data) : data_(std::move(data)) {}
  // Removes a key still in the air when the animation is dropped early; after a normal landing the
  // handle is already empty.
  ~ChestKeyFlightAnimation() override {
    if (SceneObject* key = key_.get()) SceneObject::Destroy(key);
  }
  std::string_view ClassName() const override { return "ChestKeyFlightAnimation"; }
  void OnInitialStart() override {
    ChestKeyCounter* counter = data_.counter.get();
    // The key becomes a sibling of the counter rather than its child, so the counter's own
    // transform does not affect the flight.
    SceneObject* parent = counter ? counter->gameObject().parent() : nullptr;
    if (!counter || !parent) {
      // A round without views: the counter has nothing to show.
      OnCompleted();
      return;
    }
    auto key = SceneObject::Create("FlyingChestsKey", parent);
    key->transform().SetPosition(data_.worldDropPosition);
    DrawKey(*key, 1.7f, kKeyOrder + 10);
    auto* fly = key->AddComponent<ChestFlyingKey>();
    fly->from = data_.worldDropPosition;
    // The target is read once at the start; a counter that moves during the flight is not
    // followed.
    fly->to = counter->Anchor();
    // The weak pointer guards the captured this: if the animation is gone when the key lands,
    // nothing is touched. It also means the animation must be owned by a shared_ptr, as the
    // creator below does, or the landing would be ignored.
    fly->landed = [weak = weak_from_this(), this] {
      if (weak.expired()) return;
      Land();
    };
    key_ = key->handle();
  }

 private:
  // The number changes exactly when the key arrives, and a counter that has vanished meanwhile
  // does not stop the animation from completing. OnCompleted comes last, so no member is used
  // after the animation has reported its end.
  void Land() {
    // The data carries the total to show, not an increment, so the counter is overwritten rather
    // than added to.
    if (ChestKeyCounter* counter = data_.counter.get()) counter->SetKeys(data_.keys);
    if (SceneObject* key = key_.get()) SceneObject::Destroy(key);
    key_ = {};
    OnCompleted();
  }
  ChestKeyFlightData data_;
  Platform::Handle<SceneObject> key_;
};

// The door's key flies as a card step; only the chest's flight carries this data.
const FXAnimationCreatorRegistrar kKeyFlight(ChestEventTypes::FLYING_KEY,
                                             [](const BaseAction::ActionPtr& action) -> std::shared_ptr<BaseAnimation> {
                                               const auto* data = action ? action->DataAs<ChestKeyFlightData>() : nullptr;
                                               if (!data) return nullptr;
                                               return std::make_shared<ChestKeyFlightAnimation>(*data);
                                             });
}  // namespace

ChestKeyCounter* ChestKeyCounter::Create(SceneObject* viewsParent) {
  if (!viewsParent) return nullptr;
  // A counter left under the same parent is removed first, so repeated calls do not stack
  // counters.
  if (SceneObject* old = viewsParent->Find(kName)) SceneObject::Destroy(old);
  auto root = SceneObject::Create(kName, viewsParent);
  // At the table's top left, under the round's HUD.
  Platform::Camera* camera = Platform::Camera::main();
  Platform::Vector3 at =
      camera ? camera->ViewportToWorldPoint(Platform::Vector3(0.17f, 0.74f, 0)) : Platform::Vector3(-2.3f, 3.6f, 0);
  // Whatever depth the camera conversion gives, the counter is put on the z = 0 plane.
  at.z = 0;
  root->transform().SetPosition(at);
  MechanicShapes::AddShape(*root, "Plate", Platform::SpriteShape::RoundedRectangle, Platform::Vector2(3.2f, 1.4f),
                           {0.16f, 0.18f, 0.36f, 0.85f}, kKeyOrder);
  auto icon = SceneObject::Create("KeyIcon", root.get());
  icon->transform().SetLocalPosition(Platform::Vector3(-1.05f, 0, 0));
  DrawKey(*icon, 1.7f, kKeyOrder + 1);
  auto* counter = root->AddComponent<ChestKeyCounter>();
  auto value = SceneObject::Create("Value", root.get());
  value->transform().SetLocalPosition(Platform::Vector3(0.75f, 0, 0));
  auto* label = MechanicShapes::AddLabel(*value, "0", 0.9f, Platform::Vector2(1.4f, 1.1f), {1, 1, 1, 1}, kKeyOrder + 4);
  counter->_value = SceneObject::HandleOf(label);
  return counter;
}

void ChestKeyCounter::SetKeys(int32_t keys) {
  // Negative counts show as 0. The value is stored even when the label is gone, so ShownKeys still
  // answers with the last count set.
  shown_ = std::max(0, keys);
  if (Platform::TextLabel* l = _value.get()) l->SetText(std::to_string(shown_));
}

// This is the middle of the whole plate, not of the key icon, which sits 1.05 to the left of it.
Platform::Vector3 ChestKeyCounter::Anchor() const { return gameObject().transform().position(); }

// ---- the reward dialog ----

std::string ChestEventRewardDialog::RewardText(const ChestRewardData& reward) {
  const std::string count = std::to_string(reward.Count);
  // The name in the form the count takes, as the game's reward lists name it.
  return (reward.RewardType == RewardTypes::coins ? count : "x" + count) + "\n" + RewardNameText(reward);
}

void ChestEventRewardDialog::OnSetData() {
  selected_ = -1;
  _shuffledRewards = data_.Rewards;
  if (data_.IsCardAlreadySelected) {
    // A pick made before a restart: the same cards in the same order.
    _shuffledRewards.push_back(data_.CurrentReward);
  } else {
    // Takes out a single entry equal to the fixed reward, leaving only what the other cards will
    // reveal. If the same reward is configured twice, the second one stays and can appear on
    // another card.
    const auto it = std::find(_shuffledRewards.begin(), _shuffledRewards.end(), data_.CurrentReward);
    if (it != _shuffledRewards.end()) _shuffledRewards.erase(it);
    // Fisher-Yates shuffle from the back: i is the number of entries not yet placed, and the last
    // of them is swapped with a drawn one. Five entries take four swaps, for i = 5, 4, 3 and 2; an
    // empty list or a single entry takes none.
    for (size_t i = _shuffledRewards.size(); i > 1; --i)
      std::swap(_shuffledRewards[i - 1],
                _shuffledRewards[static_cast<size_t>(Platform::Random::Range(0, static_cast<int32_t>(i)))]);
  }
  // Counted from the full reward list, because the shuffled one lacks the fixed reward in a new
  // pick. Four configured rewards show four cards and hide two; beyond six, the surplus gets no
  // card.
  const int32_t cards = std::min<int32_t>(kMaxCards, static_cast<int32_t>(data_.Rewards.size()));
  for (int32_t i = 0; i < kMaxCards; ++i) {
    if (SceneObject* card = _cards[i].get()) card->SetActive(i < cards);
    SetText(_cardTexts[i], "?");
  }
  if (SceneObject* collect = _buttonCollect.get()) collect->SetActive(false);
  // Must be set before the remembered pick is replayed, since that goes through OnCardClick, which
  // ignores calls while this is false.
  interactive_ = true;
  if (data_.IsCardAlreadySelected && data_.LastSelectedCardId >= 0 && data_.LastSelectedCardId < cards)
    OnCardClick(data_.LastSelectedCardId);
}

// The single entry for taps and for replayed picks. The flag is cleared before the choice is made,
// so a second tap does nothing until OnSetData deals again; with four cards, index 4 is rejected
// as well.
void ChestEventRewardDialog::OnCardClick(int32_t index) {
  const int32_t cards = std::min<int32_t>(kMaxCards, static_cast<int32_t>(data_.Rewards.size()));
  if (!interactive_ || index < 0 || index >= cards) return;
  interactive_ = false;
  ChooseCard(index);
}

// Expects an index already checked by OnCardClick, as it is used on the arrays without another
// test.
void ChestEventRewardDialog::ChooseCard(int32_t index) {
  selected_ = index;
  SetText(_cardTexts[index], RewardText(data_.CurrentReward));
  if (SceneObject* card = _cards[index].get())
    if (auto* image = card->GetComponent<Platform::Image>()) image->SetColor(kCardFace);
  // A replayed pick is not reported, so the manager hears of one choice once. The list handed over
  // holds the other cards' rewards, in the order in which the loop below lays them out.
  if (data_.SelectionCallback && !data_.IsCardAlreadySelected) data_.SelectionCallback(_shuffledRewards, index);
  // Advances only for cards that were not picked: with four cards and card 1 picked, cards 0, 2
  // and 3 take entries 0, 1 and 2.
  size_t next = 0;
  const int32_t cards = std::min<int32_t>(kMaxCards, static_cast<int32_t>(data_.Rewards.size()));
  for (int32_t i = 0; i < cards; ++i) {
    if (i == index) continue;
    if (next < _shuffledRewards.size()) SetText(_cardTexts[i], RewardText(_shuffledRewards[next++]));
    if (SceneObject* card = _cards[i].get())
      if (auto* image = card->GetComponent<Platform::Image>()) image->SetColor({0.7f, 0.7f, 0.72f, 1});
  }
  if (SceneObject* collect = _buttonCollect.get()) collect->SetActive(true);
}

// Gives kMaxCards entries, hidden cards included. A card that has not been turned reads "?", as
// OnSetData wrote it; an empty string stands for a label that no longer exists.
std::vector<std::string> ChestEventRewardDialog::CardTexts() const {
  std::vector<std::string> out;
  for (const auto& t : _cardTexts) out.push_back(t.get() ? t->text() : std::string());
  return out;
}

bool ChestEventRewardDialog::IsCollectShown() const {
  const SceneObject* collect = _buttonCollect.get();
  return collect && collect->activeSelf();
}

// Gives a default vector before a pick or when the card is gone. The mediator passes the dialog to
// ApplyRewards before closing it, while the card's position can still be read.
Platform::Vector3 ChestEventRewardDialog::CoinsRewardPosition() const {
  const SceneObject* card = selected_ >= 0 ? _cards[selected_].get() : nullptr;
  return card ? card->transform().position() : Platform::Vector3();
}

ChestEventRewardDialogMediator::ChestEventRewardDialogMediator(std::weak_ptr<ChestEventManager> manager)
    : manager_(std::move(manager)) {}

ChestEventRewardDialogData ChestEventRewardDialogMediator::GetData() {
  ChestEventRewardDialogData d;
  const auto m = manager_.lock();
  // With the manager gone the dialog gets default data: no rewards, and therefore no cards to tap.
  if (!m) return d;
  const ChestEventModel& model = m->Model();
  d.CurrentReward = model.PendingReward.value_or(ChestRewardData{});
  if (model.LastSelectedCardIndex >= 0 && !model.LaseShownRewards.empty()) {
    d.Rewards = model.LaseShownRewards;
    d.IsCardAlreadySelected = true;
    d.LastSelectedCardId = model.LastSelectedCardIndex;
    return d;
  }
  // This is a copy, so the exchange below leaves the configuration untouched.
  d.Rewards = m->Config().Rewards;
  // The fixed reward is among the cards: one configured reward like it makes way for it.
  if (std::find(d.Rewards.begin(), d.Rewards.end(), d.CurrentReward) == d.Rewards.end()) {
    // Looser than the equality above: only type, size and count are compared. Swapping a like
    // entry keeps the number of cards the same, for example six stay six; if none is alike, the
    // list grows by one.
    const auto like = std::find_if(d.Rewards.begin(), d.Rewards.end(), [&](const ChestRewardData& r) {
      return r.RewardType == d.CurrentReward.RewardType && r.Size == d.CurrentReward.Size && r.Count == d.CurrentReward.Count;
    });
    if (like != d.Rewards.end()) d.Rewards.erase(like);
    d.Rewards.push_back(d.CurrentReward);
  }
  // The callback is stored in the dialog's data, so it holds the manager weakly and does nothing
  // once the manager is gone.
  std::weak_ptr<ChestEventManager> weak = manager_;
  d.SelectionCallback = [weak](const std::vector<ChestRewardData>& shuffled, int32_t index) {
    if (const auto mm = weak.lock()) mm->OnSelectedCardsCallback(shuffled, index);
  };
  return d;
}

// Card taps leave the dialog open. Any other action ends in CloseDialog, except a COLLECT that
// comes before a card is picked, which is ignored.
void ChestEventRewardDialogMediator::ActionHandler(const std::string& action) {
  if (action.rfind("CARD_", 0) == 0) {
    if (ChestEventRewardDialog* d = Dialog()) d->OnCardClick(std::atoi(action.c_str() + 5));
    return;
  }
  if (action == "COLLECT" && !collected_) {
    ChestEventRewardDialog* d = Dialog();
    if (!d || d->SelectedCard() < 0) return;
    // Set before the rewards are applied, so that another COLLECT arriving while the dialog is
    // still closing skips them and merely closes.
    collected_ = true;
    if (const auto m = manager_.lock())
      if (ChestEventRewardManager* rewards = m->RewardManager()) rewards->ApplyRewards(d);
  }
  CloseDialog();
}

// ---- the chest on the map ----

ChestEventView* ChestEventView::Build(SceneObject& parent) {
  auto root = FT::Ui(&parent, "HarvestChest");
  FT::Place(*root, 0, 0, 150, 150);
  auto body = FT::Ui(root.get(), "Body");
  FT::Place(*body, 0, 8, 120, 78);
  FT::Shape(*body, kWood, 14, false)->SetOutline(5, {0.40f, 0.24f, 0.10f, 1});
  auto lid = FT::Ui(root.get(), "Lid");
  FT::Place(*lid, 0, 50, 126, 34);
  FT::Shape(*lid, {0.80f, 0.52f, 0.22f, 1}, 14, false);
  auto lock = FT::Ui(root.get(), "Lock");
  FT::Place(*lock, 0, 22, 26, 30);
  FT::Shape(*lock, {0.98f, 0.80f, 0.20f, 1}, 6, false);
  auto* view = root->AddComponent<ChestEventView>();
  auto timer = FT::Ui(root.get(), "Timer");
  FT::Place(*timer, 0, -48, 150, 30);
  auto* timerLabel = FT::Label(*timer, "", 24, {1, 1, 1, 1}, true);
  // Keeps the label out of pointer hits, so it does not intercept taps meant for what lies beneath
  // it.
  timerLabel->SetRaycastTarget(false);
  view->_timer = SceneObject::HandleOf(timerLabel);
  auto keys = FT::Ui(root.get(), "Keys");
  FT::Place(*keys, 0, -72, 150, 24);
  auto* keysLabel = FT::Label(*keys, "", 20, {1, 0.9f, 0.4f, 1}, true);
  keysLabel->SetRaycastTarget(false);
  view->_keys = SceneObject::HandleOf(keysLabel);
  root->SetActive(true);
  // The parent keeps the object.
  return view;
}

void ChestEventView::UpdateTimer(int64_t seconds) {
  // The map calls this every frame with whole seconds, so formatting and the label are only
  // touched when the second changes. The stored value starts at -1 and the map passes 0 or more,
  // which makes its first call draw.
  if (seconds == _lastValue) return;
  _lastValue = seconds;
  timerText_ = Tillbrook::Utils::StringUtils::TitleTimeFormat(Tillbrook::Utils::TimeSpan::FromSeconds(seconds));
  SetText(_timer, timerText_);
}

void ChestEventView::SetKeys(int32_t keys, int32_t needed) {
  // Three keys out of five read "3/5". Only the needed number is kept from going below zero.
  SetText(_keys, std::to_string(keys) + "/" + std::to_string(std::max(needed, 0)));
}

namespace {

// Lives for one visit to the map. Its constructor registers callbacks that capture this with the
// queue, the manager and the view, and Destroy has to withdraw them before the object goes. The
// manager must not be null, which the factory at the end ensures.
class ChestEventMapFeature : public MapScreenFeature {
 public:
  ChestEventMapFeature(std::shared_ptr<ChestEventManager> manager, RadevoLevelMapHUD* hud,
                       std::function<ActionManager*()> actions)
      : manager_(std::move(manager)), actions_(std::move(actions)) {
    if (hud) hud_ = hud->gameObject().handle();
    if (ActionManager* queue = actions_ ? actions_() : nullptr) {
      // Fires when the harvest action is added to the queue, not when it is played, so the manager
      // learns of the harvest before its animation runs.
      harvestListener_ = queue->AddListenerOfAdding<HarvestAction>([this](const BaseAction::ActionPtr& a) {
        if (a && a->type == HarvestAction::SHOW_COLLECT_HARVEST && manager_) manager_->OnHarvestCollected();
      });
      // Remembered so that Destroy unregisters from this very queue, whatever actions_ would
      // return by then. The queue has to be alive until Destroy has run.
      queue_ = queue;
    }
    showReward_ = manager_->onShowReward.Add([this] { QueueDialog(); });
    // Expiry only raises a flag here; the next OnTimeUpdate lowers it and removes the chest.
    expired_ = manager_->onExpired.Add([this] { dropChest_ = true; });
    if (manager_->IsStarted()) ShowChest();
  }
  ~ChestEventMapFeature() override { Destroy(); }

  void OnEntryPass(MapEntryPoint point, const MapEntryPass& pass) override {
    if (point != MapEntryPoint::LiveOpsWithoutRound || pass.roundFinished || counted_) return;
    // The entry pass acts once per visit, and the flag is raised before the manager is called, so
    // a nested pass would not count again.
    counted_ = true;
    manager_->TryShowPendingReward();
    UpdateKeys();
  }

  // The handled actions do their work right here, while the animation is being created; the
  // DummyAnimation merely gives the queue something to play.
  AnimationPtr CreateAnimation(const BaseAction::ActionPtr& action) override {
    if (!action) return nullptr;
    if (action->type == ChestEventTypes::SHOW_CHEST_APPEAR_ANIMATION) {
      ShowChest();
      return std::make_shared<DummyAnimation>();
    }
    if (action->type == ChestEventTypes::SHOW_EXPIRED_CHEST_ANIMATION) {
      DestroyChest();
      return std::make_shared<DummyAnimation>();
    }
    if (action->type == ChestEventTypes::SHOW_COUNTING_KEYS) {
      UpdateKeys();
      return std::make_shared<DummyAnimation>();
    }
    return nullptr;
  }

  void Destroy() override {
    if (queue_ && harvestListener_) queue_->RemoveListenerOfAdding(typeid(HarvestAction), harvestListener_);
    harvestListener_ = 0;
    queue_ = nullptr;
    // The view hangs under the HUD and may outlive this feature. Its frame callback captures this,
    // so it has to be cut here.
    if (ChestEventView* view = chest_.get()) view->onFrame = nullptr;
    if (manager_) {
      manager_->onShowReward.Remove(showReward_);
      manager_->onExpired.Remove(expired_);
    }
  }

  ChestEventView* Chest() const { return chest_.get(); }

 private:
  void ShowChest() {
    // Both the constructor and the appear action can ask for the chest, so a call while one stands
    // changes nothing.
    if (chest_.get()) return;
    SceneObject* hud = hud_.get();
    if (!hud) return;
    // Beside the play button, on its right.
    auto* map = hud->GetComponent<RadevoLevelMapHUD>();
    Platform::Button* play = map ? map->playButton() : nullptr;
    // The play button's own parent is used so that its local position, read below, is valid for
    // the chest too. Without a play button the chest stays at the HUD's origin, where Build placed
    // it.
    SceneObject* anchor = play ? play->gameObject().parent() : hud;
    ChestEventView* view = ChestEventView::Build(anchor ? *anchor : *hud);
    if (play) {
      const Platform::Vector3 p = play->gameObject().transform().localPosition();
      view->gameObject().transform().SetLocalPosition(Platform::Vector3(p.x + 220, p.y + 10, p.z));
    }
    // Has to precede the two calls below, which find the view through this handle. They fill both
    // labels at once instead of leaving them blank until the next frame.
    chest_ = SceneObject::HandleOf(view);
    view->onFrame = [this] { OnTimeUpdate(); };
    UpdateKeys();
    OnTimeUpdate();
  }

  void DestroyChest() {
    if (ChestEventView* view = chest_.get()) SceneObject::Destroy(&view->gameObject());
    // An empty handle lets a later ShowChest build a new chest.
    chest_ = {};
  }

  void UpdateKeys() {
    if (ChestEventView* view = chest_.get())
      view->SetKeys(manager_->Model().CollectedKeys + manager_->Model().PendingCollectedKeys, manager_->Config().NumberKeys);
  }

  // Each frame on the map: the countdown shows the whole seconds left; at 0 the chest ends, unless
  // its reward is already fixed.
  void OnTimeUpdate() {
    if (dropChest_) {
      dropChest_ = false;
      DestroyChest();
      return;
    }
    ChestEventView* view = chest_.get();
    if (!view || !manager_->IsStarted()) return;
    const ChestEventModel& m = manager_->Model();
    if (m.StartTime <= 0) return;
    // EndTime is in milliseconds and the division drops the fraction: an end at 1,000,500 with the
    // clock at 990 s leaves 1000 - 990 = 10 s.
    const int64_t s = m.EndTime / 1000 - TimeManager::NowInSeconds();
    view->UpdateTimer(std::max<int64_t>(s, 0));
    // A chest whose reward is already fixed stays at zero instead of ending, so the player can
    // still receive it.
    if (s <= 0 && !m.PendingReward) manager_->TimeIsOver();
  }

  void QueueDialog() {
    ActionManager* queue = actions_ ? actions_() : nullptr;
    if (!queue) return;
    // Queued ahead of the dialog with the same priority, so that the dialog's turn comes after the
    // wait for the UI.
    queue->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
    ShowDialogAnimation::Data show;
    show.mediator = std::make_shared<ChestEventRewardDialogMediator>(manager_);
    // The handle is copied into the callback instead of capturing this, because the dialog may
    // close after the feature is gone.
    Platform::Handle<ChestEventView> chest = chest_;
    show.onDisappearCallback = [chest] {
      // The chest is spent once its dialog has closed.
      if (ChestEventView* view = chest.get()) SceneObject::Destroy(&view->gameObject());
    };
    show.debugFrom = "ChestEventManager";
    queue->AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
  }

  std::shared_ptr<ChestEventManager> manager_;
  std::function<ActionManager*()> actions_;
  Platform::Handle<SceneObject> hud_;
  Platform::Handle<ChestEventView> chest_;
  ActionManager* queue_ = nullptr;
  ListenerId harvestListener_ = 0;
  Platform::HandlerId showReward_ = 0, expired_ = 0;
  bool counted_ = false;
  bool dropChest_ = false;
};

}  // namespace

std::shared_ptr<MapScreenFeature> MakeChestEventMapFeature(std::shared_ptr<ChestEventManager> manager, RadevoLevelMapHUD* hud,
                                                           std::function<ActionManager*()> actions) {
  // The feature uses its manager without checking, so a missing one has to be turned away here.
  if (!manager) return nullptr;
  RegisterTemplates();
  return std::make_shared<ChestEventMapFeature>(std::move(manager), hud, std::move(actions));
}

}  // namespace Tillbrook::Game

// The reward dialog's template and the key flight's creator are registered by static objects in
// this unit, so those start-up registrations happen only if it is linked into the program.
TB_KEEP_UNIT(ChestEventViews)
