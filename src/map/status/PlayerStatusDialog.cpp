/*
 * Runs the player status dialog, which shows a rank's levels as a strip of cards and replays
 * waiting XP into them, and the pop-up that explains the ranks.
 * PlayerStatusDialogMediator::GetData hands the dialog a copy of the manager's figures plus
 * callbacks; the dialog advances its copy and reports back through gotPendingXp and claimLevel.
 * Show starts a routine that leads to ProgressRoutine, which pauses at each reached level until
 * its rewards are collected. A Collect tap travels through ActionHandler to the dialog and raises
 * chestCollected_, the flag the paused routine polls. Register supplies the functions that build
 * both object trees.
 */
#include "map/status/PlayerStatusDialog.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/ActionManager.h"
#include "core/LocalizedText.h"
#include "core/StringUtils.h"
#include "economy/rewards/SimpleRewardManager.h"
#include "economy/rewards/views/RewardDialog.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "game/status/PlayerStatusManager.h"
#include "map/status/RomeNumbersConverter.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/components/AnimatedList.h"
#include "ui/components/KitLooks.h"
#include "ui/components/Tooltips.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {

namespace {

using Corvanta::Core::Utils::LocalizeFormat;
using RewardViewLooks::Label;
using RewardViewLooks::Place;
using RewardViewLooks::Ui;
constexpr Platform::Color kInk{0.35f, 0.22f, 0.1f, 1};

// The parts of one card view, filled for whichever level it shows.
class PlayerStatusCardView : public Corvanta::Core::Structure::BaseComponent {
 public:
  // The parts are reached through handles because FillCard may meet a view whose parts are gone;
  // it tests each one before writing.
  Platform::Handle<Platform::Image> plate;
  Platform::Handle<Platform::TextLabel> numeral, reward, gauge, mark;
  std::string ClassName() const override { return "PlayerStatusScrollItemView"; }
};

// Makes a card with empty texts; FillCard writes them later. The gauge and the check mark occupy
// the same spot at the card's foot, which works because a card is either in progress or achieved,
// not both.
std::shared_ptr<Platform::SceneObject> BuildCard(Platform::SceneObject& content) {
  auto root = Ui(&content, "RankCard");
  auto* view = root->AddComponent<PlayerStatusCardView>();
  auto plate = Ui(root.get(), "Plate");
  plate->GetComponent<Platform::RectTransform>()->StretchToParent(8, 8, 8, 8);
  auto* image = plate->AddComponent<Platform::Image>();
  image->SetShape(Platform::SpriteShape::RoundedRectangle);
  image->SetCornerRadius(24);
  image->SetRaycastTarget(false);
  view->plate = Platform::SceneObject::HandleOf(image);
  auto numeral = Ui(plate.get(), "LevelText");
  Place(*numeral, 0, 110, 190, 70);
  auto* numeralLabel = Label(*numeral, "", 52, kInk);
  // A rank's name takes the numeral's place on the card that opens the rank.
  numeralLabel->SetShrinkToFit(true);
  view->numeral = Platform::SceneObject::HandleOf(numeralLabel);
  auto reward = Ui(plate.get(), "Reward");
  Place(*reward, 0, 10, 190, 120);
  auto* rewardLabel = Label(*reward, "", 26, kInk);
  rewardLabel->SetWrap(true);
  view->reward = Platform::SceneObject::HandleOf(rewardLabel);
  auto gauge = Ui(plate.get(), "RoundProgress");
  Place(*gauge, 0, -100, 200, 50);
  view->gauge = Platform::SceneObject::HandleOf(Label(*gauge, "", 24, {0.2f, 0.45f, 0.15f, 1}));
  auto mark = Ui(plate.get(), "RankAchievedIcon");
  Place(*mark, 0, -100, 200, 60);
  view->mark = Platform::SceneObject::HandleOf(Label(*mark, "\u2713", 56, {0.2f, 0.55f, 0.2f, 1}));
  return root;
}

std::string GaugeText(int32_t cur, int32_t total) {
  return LocalizeFormat("player_status_xp_gauge", "{0} XP / {1} XP", {std::to_string(cur), std::to_string(total)});
}

// A rank's badge: the icon's shape and colour with its glyph, or the rank's number without an icon.
void ApplyRankIcon(Platform::Image* image, Platform::TextLabel* glyph, const std::optional<RewardSprite>& icon, int32_t rank) {
  // Without an icon the image keeps the shape and colour it already has, and just the glyph
  // changes. An icon with an empty glyph still sets shape and colour, but the rank's number stands
  // in for the sign, so rank 3 reads "3".
  if (image && icon) {
    image->SetShape(icon->shape);
    image->SetColor(icon->color);
  }
  if (glyph) glyph->SetText(icon && !icon->glyph.empty() ? icon->glyph : std::to_string(rank));
}

// A clip on an object that is off never advances: there is nothing to wait for then.
Platform::Routine WhileClipPlays(Platform::Handle<Platform::ClipPlayer> clips) {
  while (ClipOps::IsPlaying(clips.get()) && clips.get()->gameObject().activeInHierarchy()) co_await Platform::NextFrame{};
}

// The clips of the badges and the header, curve by curve: (component, property, from, to).
struct ClipCurve {
  const char* component;
  const char* property;
  // The values at the clip's start and at its end; AddClip eases between them.
  float from, to;
};
// The curves run over the length the clip itself reports, so that they end together with it. When
// no clip can be created the player is left without that name.
void AddClip(Platform::ClipPlayer& player, const std::string& name, float seconds, std::initializer_list<ClipCurve> curves) {
  auto clip = Platform::ClipAsset::Create(name, seconds, Platform::ClipWrap::Once);
  if (!clip) return;
  const float len = clip->length();
  for (const ClipCurve& c : curves)
    clip->AddCurve("", c.component, c.property, Platform::AnimationCurve::EaseInOut(0, c.from, len, c.to));
  player.AddClip(clip);
}
// A pulse of the object's scale from `from` back to 1.
void AddPulse(Platform::ClipPlayer& player, const std::string& name, float seconds, float from) {
  // Both axes get the same start value, so the badge keeps its proportions: with 1.4 it jumps to
  // 1.4 times its size and eases back to 1.
  AddClip(player, name, seconds, {{"Transform", "localScale.x", from, 1}, {"Transform", "localScale.y", from, 1}});
}

// The action's text names the object, is stored on the button and is given to DialogButtonAction,
// so it must match a name in kActionNames for the mediator to act on it. "CLOSE" is not in that
// table and has no case there. The result is not added to dialogButtons_; a caller that wants the
// button locked during the replay has to add it.
Platform::Button* MakeButton(Platform::SceneObject& parent, const std::string& action, const std::string& caption, float x,
                             float y, float w, float h, Platform::Color color) {
  auto b = Ui(&parent, "Button_" + action);
  Place(*b, x, y, w, h);
  auto* image = b->AddComponent<Platform::Image>();
  image->SetShape(Platform::SpriteShape::RoundedRectangle);
  image->SetCornerRadius(30);
  image->SetColor(color);
  auto* button = b->AddComponent<Platform::Button>();
  button->SetTargetGraphic(image);
  button->SetAction(action);
  b->AddComponent<DialogButtonAction>(action);
  auto label = Ui(b.get(), "Label");
  label->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  Label(*label, caption, 44, {1, 1, 1, 1});
  b->AddComponent<DialogButton>();
  return button;
}

// This one table serves both directions, from value to name and from name to value. A new action
// needs a row here and a higher array size; without a row its name is empty and a tap that sends
// it is ignored.
constexpr std::array<std::pair<PlayerStatusDialogActions, const char*>, 7> kActionNames{{
    {PlayerStatusDialogActions::CollectRankReward, "CollectRankReward"},
    {PlayerStatusDialogActions::CollectBoxReward, "CollectBoxReward"},
    {PlayerStatusDialogActions::OpenInfoDialog, "OpenInfoDialog"},
    {PlayerStatusDialogActions::ShowIconTooltip, "ShowIconTooltip"},
    {PlayerStatusDialogActions::ConnectToFacebook, "ConnectToFacebook"},
    {PlayerStatusDialogActions::BigRankClicked, "BigRankClicked"},
    {PlayerStatusDialogActions::EditProfile, "EditProfile"},
}};

}  // namespace

// An unlisted value gives an empty text, not null, because callers turn the result into a
// std::string.
const char* EnumName(PlayerStatusDialogActions action) {
  for (const auto& [value, name] : kActionNames)
    if (value == action) return name;
  return "";
}

// The match is exact, including upper and lower case; any other text, such as "CLOSE", gives no
// value.
std::optional<PlayerStatusDialogActions> PlayerStatusDialogActionByName(const std::string& action) {
  for (const auto& [value, name] : kActionNames)
    if (action == name) return value;
  return std::nullopt;
}

// ---- the rank reward layer ----

void PlayerStatusSimpleRewardLayer::OnSetData(const std::vector<RewardData>& rewards, bool isMaxLevel,
                                              const std::string& rankName) {
  // The collect shows once the rewards are revealed.
  SetCollect(false, false);
  SimpleRewardLayer::OnSetData(rewards);
  // The two lines share one place on the layer, so one is switched on exactly when the other is
  // switched off.
  if (Platform::SceneObject* last = _lastLevelText.get()) last->SetActive(isMaxLevel);
  if (Platform::SceneObject* regular = _regularRewardText.get()) regular->SetActive(!isMaxLevel);
  if (Platform::TextLabel* name = _rankNameText.get()) name->SetText(rankName);
}

std::string PlayerStatusSimpleRewardLayer::RankName() const {
  const Platform::TextLabel* name = _rankNameText.get();
  return name ? name->text() : std::string();
}

// ---- the dialog ----

void PlayerStatusDialog::OnSetData() {
  // Fills the header, badges and player's card from data_. The level cards are not built here but
  // in Show, after the strip has been given its card functions.
  SetLevel();
  SetMiniRank();
  SetBigRank();
  SetUserName(data_.userName);
  // A missing callback counts as not logged in, so the Connect button is then shown.
  SetSocialLoggedIn(data_.socialLoggedIn && data_.socialLoggedIn());
  SetSocialAvatar(data_.socialAvatar ? data_.socialAvatar() : std::nullopt);
}

void PlayerStatusDialog::SetSocialAvatar(const std::optional<PlayerAvatarData>& avatar) {
  PlayerAvatar* view = avatar_.get();
  if (!view) return;
  view->gameObject().SetActive(avatar.has_value());
  // Without a record the view is cleared as well as hidden, and socialAvatar() answers null for as
  // long as it stays hidden.
  if (!avatar) return view->Clear();
  view->SetData(*avatar, [] { return PlayerAvatar::DefaultContext(); });
}

PlayerAvatar* PlayerStatusDialog::socialAvatar() const {
  PlayerAvatar* view = avatar_.get();
  return view && view->gameObject().activeSelf() ? view : nullptr;
}

void PlayerStatusDialog::SetSocialLoggedIn(bool loggedIn) {
  if (Platform::Button* button = connectButton_.get()) button->gameObject().SetActive(!loggedIn);
}

bool PlayerStatusDialog::IsConnectShown() const {
  const Platform::Button* button = connectButton_.get();
  return button && button->gameObject().activeSelf();
}

void PlayerStatusDialog::SetUserName(const std::string& name) {
  if (auto* label = userNameText_.get()) label->SetText(name);
}

std::string PlayerStatusDialog::UserName() const {
  const auto* label = userNameText_.get();
  return label ? label->text() : std::string();
}

// The rank is derived from data_.currentLevel at each call and is not stored, so it changes the
// moment ProgressRoutine raises the level. Code that needs the old rank has to read it before
// that. Without the callback the rank is 0.
int32_t PlayerStatusDialog::RankInData() const { return data_.currentRankIndex ? data_.currentRankIndex(data_.currentLevel) : 0; }

std::string PlayerStatusDialog::HeaderText() const {
  const auto* label = headerText_.get();
  return label ? label->text() : std::string();
}

void PlayerStatusDialog::SetLevel() {
  const int32_t rank = RankInData();
  std::string header = data_.rankName ? data_.rankName(rank) : std::string();
  // The numeral is the level's place within its rank, not the overall level, which goes into
  // levelText_. When the converter returns an empty text, the header is the rank's name alone,
  // without a trailing space.
  const std::string numeral =
      RomeNumbersConverter::GetRomeString(data_.currentRankLevel ? data_.currentRankLevel(data_.currentLevel) : 0);
  if (!numeral.empty()) header += " " + numeral;
  if (auto* label = headerText_.get()) label->SetText(header);
  if (auto* label = levelText_.get())
    label->SetText(LocalizeFormat("player_status_level", "Level {0}", {std::to_string(data_.currentLevel)}));
}

void PlayerStatusDialog::SetMiniRank() {
  // badgeRank_ records the rank the small badge shows. During a rank change it lags behind
  // RankInData until the flying badge has landed.
  badgeRank_ = RankInData();
  ApplyRankIcon(miniRankImage_.get(), miniRankGlyph_.get(), data_.rankIcon ? data_.rankIcon(badgeRank_) : std::nullopt,
                badgeRank_);
}

// Without an icon the big badge names the rank by its number, as the ranks' explanation counts them.
void PlayerStatusDialog::SetBigRank() {
  const int32_t rank = RankInData();
  ApplyRankIcon(bigRankImage_.get(), bigRankText_.get(), data_.rankIcon ? data_.rankIcon(rank) : std::nullopt, rank);
}

void PlayerStatusDialog::SetFlyingRank() {
  // To be called once the level has been raised: the flying badge then carries the new rank while
  // the big and small badges still show the old one.
  const int32_t rank = RankInData();
  ApplyRankIcon(flyingRankImage_.get(), flyingRankGlyph_.get(), data_.rankIcon ? data_.rankIcon(rank) : std::nullopt, rank);
}

// Builds the cards of the current rank plus the one that opens the next rank. If rank 1 starts at
// level 5, rank 2 at level 9 and the player is at level 6, the cards are 5 to 9: 5 and 6 are
// achieved, 7 is in progress and 9 opens the rank. The level must be up to date first, since the
// whole range follows from it.
void PlayerStatusDialog::BuildCards() {
  cards_.clear();
  // Without levels or without the rank table the strip stays empty, so users of cards_ have to
  // expect no cards at all.
  if (data_.maxLevel < 1 || !data_.levelByRank) return;
  const int32_t rank = RankInData();
  const int32_t rankStart = data_.levelByRank(rank);
  const int32_t nextRankStart = data_.levelByRank(rank + 1);
  // A next rank that does not start later than this one means there is no next rank, and the cards
  // then run up to the top level.
  const bool lastRank = nextRankStart <= rankStart;
  // Level 0 is where a player starts and has no card, so the first card is level 1 at the
  // earliest.
  firstShownLevel_ = std::max(1, rankStart);
  const int32_t last = lastRank ? data_.maxLevel : std::min(nextRankStart, data_.maxLevel);
  // The upper bound is never below the first level, so at least one card is made.
  for (int32_t i = firstShownLevel_; i <= std::max(firstShownLevel_, last); ++i) {
    RankCardData card;
    card.Index = i;
    card.Level = data_.currentRankLevel ? data_.currentRankLevel(i) : 0;
    // The card in progress is the level being worked towards, one above the level held. At the top
    // level no card has that index, so none is in progress.
    card.IsProgress = i == data_.currentLevel + 1;
    card.IsAchieved = i <= data_.currentLevel;
    card.Rewards = data_.CurrentReward ? data_.CurrentReward(i) : std::vector<RewardData>{};
    card.CurXp = card.IsProgress ? data_.currentXp : 0;
    // A card's total is the XP needed to get from the level before it to its own: card 7 asks for
    // maxXp(6). ProgressRoutine uses the same figure when it asks maxXp for the current level.
    card.TotalXp = data_.maxXp ? data_.maxXp(i - 1) : 0;
    card.OpensRank = !lastRank && i == nextRankStart;
    cards_.push_back(std::move(card));
  }
}

int PlayerStatusDialog::CurrentScrollTarget() const {
  // Index 0 is returned for an empty strip too, although no card has it then.
  if (cards_.empty()) return 0;
  // Turns the level in progress into a card index: level 6 with a first card of 5 gives 6 + 1 - 5
  // = 2. At the top level the result would lie past the end and is held at the last card.
  return std::clamp(data_.currentLevel + 1 - firstShownLevel_, 0, static_cast<int>(cards_.size()) - 1);
}

void PlayerStatusDialog::UpdateScrollView() {
  AnimatedHorizontalList* strip = strip_.get();
  if (!strip) return;
  // The card in progress is wider than the others; at the top level none is. Both callers scroll
  // the strip right after this.
  std::vector<float> widths(cards_.size(), NORMAL_SIZE);
  if (!cards_.empty() && !IsMaxLevel()) widths[static_cast<size_t>(CurrentScrollTarget())] = INCREASED_SIZE;
  strip->ResetItems(std::move(widths));
}

// Used by the strip for the views it shows and by GaugeRoutine on each frame of a filling gauge. A
// view may have shown another level before, so each part is written or switched on every call; a
// part set in just one branch would keep the earlier card's state.
void PlayerStatusDialog::FillCard(int index, Platform::SceneObject& view) const {
  auto* card = view.GetComponent<PlayerStatusCardView>();
  if (!card || index < 0 || index >= static_cast<int>(cards_.size())) return;
  const RankCardData& data = cards_[static_cast<size_t>(index)];
  // A card shows the rank's name in place of a numeral when it opens the next rank or when its
  // level within the rank is 0.
  const bool badge = data.OpensRank || data.Level == 0;
  if (auto* plate = card->plate.get()) {
    plate->SetColor(data.IsAchieved
                        ? Platform::Color{0.85f, 0.95f, 0.78f, 1}
                        : (data.IsProgress ? Platform::Color{1, 0.93f, 0.7f, 1} : Platform::Color{0.96f, 0.92f, 0.85f, 1}));
    plate->SetOutline(data.IsProgress ? 8 : 4,
                      data.IsProgress ? Platform::Color{0.9f, 0.6f, 0.1f, 1} : Platform::Color{0.55f, 0.38f, 0.2f, 1});
  }
  // The rank is looked up for the card's own level, not the player's, so the card that opens the
  // next rank carries that next rank's name.
  const int32_t rank = data_.currentRankIndex ? data_.currentRankIndex(data.Index) : 0;
  if (auto* label = card->numeral.get())
    label->SetText(badge ? (data_.rankName ? data_.rankName(rank) : std::string())
                         : RomeNumbersConverter::GetRomeString(data.Level));
  // Achieved cards list no rewards, since those have already been paid.
  if (auto* label = card->reward.get()) label->SetText(data.IsAchieved ? std::string() : RewardsListText(data.Rewards));
  if (auto* label = card->gauge.get()) {
    label->gameObject().SetActive(data.IsProgress);
    // The text is written even while the gauge is hidden, so it is right when the gauge is
    // switched on.
    label->SetText(GaugeText(data.CurXp, data.TotalXp));
  }
  if (auto* label = card->mark.get()) label->gameObject().SetActive(data.IsAchieved);
}

bool PlayerStatusDialog::IsChestShown() const {
  const Platform::SceneObject* layer = chestLayer_.get();
  return layer && layer->activeSelf();
}

bool PlayerStatusDialog::IsRankRewardShown() const {
  const PlayerStatusSimpleRewardLayer* layer = rankRewardLayer_.get();
  return layer && layer->gameObject().activeSelf();
}

// Locks or frees the buttons in dialogButtons_ together with dragging the strip. The two Collect
// buttons are not in that list, so they can still be tapped while the replay has everything else
// locked.
void PlayerStatusDialog::SetButtonsInteractable(bool on) {
  isButtonsActive_ = on;
  for (const auto& h : dialogButtons_)
    if (Platform::Button* b = h.get()) b->SetInteractable(on);
  if (AnimatedHorizontalList* strip = strip_.get()) strip->SetDraggable(on);
}

void PlayerStatusDialog::Show() {
  TypedBaseDialog::Show();
  // The strip gets its build and fill functions before it is given any items, because it needs
  // them to make and draw the cards.
  if (AnimatedHorizontalList* strip = strip_.get())
    strip->Init([](Platform::SceneObject& content) { return BuildCard(content); },
                [this](int index, Platform::SceneObject& view) { FillCard(index, view); });
  BuildCards();
  UpdateScrollView();
  // Scrolls to the card before the one in progress, so the last achieved level stays in sight:
  // target 2 scrolls to card 1, and target 0 stays at 0.
  if (AnimatedHorizontalList* strip = strip_.get()) strip->ScrollTo(std::max(0, CurrentScrollTarget() - 1));
  // Stops a routine left from an earlier Show; two replays at once would both spend the same
  // pending XP and share the chest fields.
  routine_.Stop();
  routine_ = data_.isFtue ? StartRoutine(IntroRoutine(), "PlayerStatusDialog.Intro")
                          : StartRoutine(ShowingRoutine(), "PlayerStatusDialog.Showing");
}

void PlayerStatusDialog::Destroy() {
  // The routine works on the dialog's parts, so it is stopped before the base class takes the
  // dialog down.
  routine_.Stop();
  TypedBaseDialog::Destroy();
}

Platform::Routine PlayerStatusDialog::ShowingRoutine() {
  // The close button is among the locked ones, so it does not work until the dialog has appeared
  // and the replay has ended.
  SetButtonsInteractable(false);
  while (IsAppearing()) co_await Platform::NextFrame{};
  // At the top level waiting XP has no card to fill and is not played.
  if (!IsMaxLevel() && data_.pendingXp > 0) co_await ProgressRoutine();
  SetButtonsInteractable(true);
}

// The intro: the level strip's tip first, then the replay, then the player's card's tip, which
// leaves only the card to tap while it shows.
Platform::Routine PlayerStatusDialog::IntroRoutine() {
  // Locks the buttons before the first wait, so no tap gets in while the dialog appears or the
  // first tip is pending.
  SetButtonsInteractable(false);
  while (IsAppearing()) co_await Platform::NextFrame{};
  if (data_.clearTappedOnBadge) data_.clearTappedOnBadge();
  // Without the callback nothing counts as known, so the tips are attempted.
  auto knows = [this](Knowledge k) { return data_.hasKnowledge && data_.hasKnowledge(k); };
  if (!knows(Knowledge::PLAYER_STATUS_RANK_PROGRESS)) {
    AnimatedHorizontalList* strip = strip_.get();
    // A missing strip is passed as null, on which TipRoutine returns at once and the intro goes
    // on.
    co_await TipRoutine(Knowledge::PLAYER_STATUS_RANK_PROGRESS, TipTemplates::kPlayerStatusRankProgressHint,
                        LearningActionTypes::PLAYER_STATUS_RANK_PROGRESS, strip ? &strip->gameObject() : nullptr);
  }
  // Cleared in the dialog's own data, so that showing this data again starts the ordinary routine
  // and not the intro.
  data_.isFtue = false;
  co_await ShowingRoutine();
  // ShowingRoutine has already freed the buttons, so ending here leaves the dialog usable. The
  // second tip is for players without a linked account who have not learned it yet.
  if ((data_.socialLoggedIn && data_.socialLoggedIn()) || knows(Knowledge::CUSTOMIZATION_EDIT_PROFILE)) co_return;
  Platform::SceneObject* card = EditProfileButton();
  if (!card) co_return;
  // Locks everything again and then frees just the card, which must come second because the card
  // is in the locked list too.
  SetButtonsInteractable(false);
  if (auto* button = card->GetComponent<Platform::Button>()) button->SetInteractable(true);
  co_await TipRoutine(Knowledge::CUSTOMIZATION_EDIT_PROFILE, TipTemplates::kEditProfileHint,
                      LearningActionTypes::SHOW_EDIT_PROFILE, card);
  SetButtonsInteractable(true);
}

// Queues one tip and waits until it ends or the dialog is closed. Without a target, without the
// callback, or when the callback refuses the tip, it returns at once, as no end would ever be
// reported.
Platform::Routine PlayerStatusDialog::TipRoutine(Knowledge knowledge, const char* templateName, const char* actionType,
                                                 Platform::SceneObject* target) {
  if (!target || !data_.showTip) co_return;
  // The flag is shared with the end callback, which may run after this routine has been stopped; a
  // plain local variable would be gone by then.
  auto waiting = std::make_shared<bool>(true);
  PlayerStatusTip tip{knowledge, templateName, actionType, target->handle()};
  if (!data_.showTip(tip, [waiting] { *waiting = false; })) co_return;
  while (*waiting && !IsClosed()) co_await Platform::NextFrame{};
}

Platform::SceneObject* PlayerStatusDialog::EditProfileButton() const {
  // The button is found by its action, so the order in which the template adds the buttons does
  // not matter.
  for (const auto& h : dialogButtons_)
    if (Platform::Button* b = h.get(); b && b->action() == EnumName(PlayerStatusDialogActions::EditProfile))
      return &b->gameObject();
  return nullptr;
}

// Plays pending XP level by level. At level 6 with 80 of 100 XP and 150 pending, the span is 20:
// the gauge fills to 100, level 7 is claimed with 20, and 130 stay pending. If level 7 needs 200,
// the gauge then goes from 0 to 130, that amount is reported through gotPendingXp and the loop
// ends. Rewards are paid before the dialog's own figures move on.
Platform::Routine PlayerStatusDialog::ProgressRoutine() {
  AnimatedHorizontalList* strip = strip_.get();
  if (!strip || !data_.maxXp) co_return;
  co_await strip->SmoothScrollTo(std::max(0, CurrentScrollTarget() - 1), SMOOTH_SCROLL_DURATION);
  while (!IsMaxLevel() && data_.pendingXp > 0) {
    const int target = CurrentScrollTarget();
    // The XP still missing for the next level, held at zero so that XP above the level's need does
    // not turn it negative. A span of zero completes the level at once.
    const int32_t span = std::max(0, data_.maxXp(data_.currentLevel) - data_.currentXp);
    co_await GaugeRoutine(target, data_.currentXp, data_.currentXp + std::min(data_.pendingXp, span));
    // Strictly less: XP that fills the level exactly completes it and takes the path through the
    // rewards below.
    if (data_.pendingXp < span) {
      if (data_.gotPendingXp) data_.gotPendingXp(data_.pendingXp);
      data_.currentXp += data_.pendingXp;
      data_.pendingXp = 0;
      break;
    }
    // Read before currentLevel is raised further down, because RankInData follows that field; read
    // later, it would hide the rank change.
    const int32_t rankBefore = RankInData();
    const int32_t reached = data_.currentLevel + 1;
    std::vector<RewardData> rewards = data_.CurrentReward ? data_.CurrentReward(reached) : std::vector<RewardData>{};
    // Both routines return only after the level has been claimed, so the figures below never run
    // ahead of the payment. RankRewardRoutine falls back to the chest by itself.
    if (HoldsCosmeticReward(rewards))
      co_await RankRewardRoutine(reached, span, std::move(rewards));
    else
      co_await ChestRoutine(reached, span);
    data_.currentLevel = reached;
    // The new level starts empty. The span is taken off the pending amount and the rest goes into
    // the next pass.
    data_.currentXp = 0;
    data_.pendingXp -= span;
    const bool rankChanged = RankInData() != rankBefore;
    // The badges follow the rank itself, whichever layer paid the level.
    if (rankChanged) co_await BadgeChangeRoutine();
    // Comes after the level has been raised, since the header's words are read from data_ in the
    // middle of this routine.
    co_await HeaderChangeRoutine();
    if (rankChanged) {
      // The rank is complete: its reached cards fold away one after another from the end, the card
      // of the rank just reached staying; then the strip shows the next rank's levels, growing in.
      for (int i = strip->ItemCount() - 2; i >= 0; --i)
        co_await strip->AnimateItemSize(i, i == target ? INCREASED_SIZE : NORMAL_SIZE, 0, CHAIN_CHANGE_SIZE_DURATION);
      // With the raised level the range now belongs to the next rank: reaching level 9 in the
      // example at BuildCards makes level 9 the first card.
      BuildCards();
      // The new cards start with no width so that AppearRoutine can grow them one by one;
      // UpdateScrollView would show them at full width immediately.
      std::vector<float> zero(cards_.size(), 0.0f);
      strip->ResetItems(std::move(zero));
      strip->ScrollTo(0);
      co_await AppearRoutine();
      co_await Platform::Seconds{PAUSE_AFTER_CARDS_APPEAR};
      // The steps below use the old card index, which no longer fits the rebuilt cards.
      continue;
    }
    if (target < static_cast<int>(cards_.size())) {
      // Within a rank the flags are changed in place and the cards are not rebuilt, so the strip
      // keeps its widths and the two cards can be animated from one size to the other.
      cards_[static_cast<size_t>(target)].IsAchieved = true;
      cards_[static_cast<size_t>(target)].IsProgress = false;
    }
    const int next = target + 1;
    // The last card and the top level have no successor to mark as in progress.
    if (next < static_cast<int>(cards_.size()) && !IsMaxLevel()) {
      cards_[static_cast<size_t>(next)].IsProgress = true;
      cards_[static_cast<size_t>(next)].CurXp = 0;
    }
    // Redraws the cards with their new flags before the sizes start to move.
    strip->RefreshViews();
    // The finished card shrinks first, then the strip scrolls on and the next card grows, which
    // leaves one wide card, as UpdateScrollView would.
    co_await strip->AnimateItemSize(target, INCREASED_SIZE, NORMAL_SIZE, CHANGE_SIZE_DURATION);
    if (next < static_cast<int>(cards_.size()) && !IsMaxLevel()) {
      co_await strip->SmoothScrollTo(std::max(0, next - 1), CHANGE_SIZE_DURATION * 2);
      co_await strip->AnimateItemSize(next, NORMAL_SIZE, INCREASED_SIZE, CHANGE_SIZE_DURATION);
    }
  }
  // Rebuilds from the final figures, so that cards, widths and scroll position agree with data_
  // whichever way the loop ended.
  BuildCards();
  UpdateScrollView();
  strip->ScrollTo(std::max(0, CurrentScrollTarget() - 1));
}

// Moves one card's XP from one value to another: from 80 to 100 it reads 90 halfway. The index is
// checked just once at the start, so cards_ must not be rebuilt with fewer cards while this runs.
Platform::Routine PlayerStatusDialog::GaugeRoutine(int card, int32_t from, int32_t to) {
  if (card < 0 || card >= static_cast<int>(cards_.size())) co_return;
  const int32_t total = cards_[static_cast<size_t>(card)].TotalXp;
  to = std::min(to, total);
  float t = 0;
  while (true) {
    const float k = std::min(1.0f, t / PROGRESS_DURATION);
    // The value is stored in cards_ even when the card is out of sight, so that it is drawn
    // correctly once the strip shows it.
    cards_[static_cast<size_t>(card)].CurXp = from + static_cast<int32_t>(static_cast<float>(to - from) * k);
    if (AnimatedHorizontalList* strip = strip_.get())
      if (Platform::SceneObject* view = strip->GetViewIfVisible(card)) FillCard(card, *view);
    // Tested after drawing, so the end value is on the card before the routine returns.
    if (k >= 1) co_return;
    co_await Platform::NextFrame{};
    // Without a running engine the whole duration is added, and the next pass ends the routine.
    t += Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().unscaledDeltaTime : PROGRESS_DURATION;
  }
}

// Offers a reached level's rewards in the chest and returns once they are collected. The level and
// the XP span are kept in fields because the tap arrives later, through the mediator, with no
// arguments.
Platform::Routine PlayerStatusDialog::ChestRoutine(int32_t level, int32_t span) {
  const std::vector<RewardData> rewards = data_.CurrentReward ? data_.CurrentReward(level) : std::vector<RewardData>{};
  chestLevel_ = level;
  chestSpan_ = span;
  // Reset before the layer is shown, or the wait below would see the previous level's collection
  // and end at once.
  chestCollected_ = false;
  Platform::SceneObject* layer = chestLayer_.get();
  if (rewards.empty() || !layer) {
    // Nothing to collect: the level's XP moves at once.
    CollectBoxReward();
    co_return;
  }
  if (auto* title = chestTitle_.get())
    title->SetText(LocalizeFormat("player_status_chest_title", "Level {0} reached!", {std::to_string(level)}));
  if (auto* text = chestRewards_.get()) text->SetText(RewardsListText(rewards));
  layer->SetActive(true);
  while (!chestCollected_) co_await Platform::NextFrame{};
  // The handle is resolved again, since the layer may have gone while the routine waited.
  if (Platform::SceneObject* l = chestLayer_.get()) l->SetActive(false);
}

void PlayerStatusDialog::CollectBoxReward() {
  // A tap counts only while a chest is waiting: not with no level set, not a second time, and not
  // while the rank layer holds the claim. One level is therefore claimed once, however often the
  // button is tapped.
  if (chestLevel_ < 0 || chestCollected_ || claimOnRankLayer_) return;
  if (data_.claimLevel) data_.claimLevel(chestLevel_, chestSpan_);
  // Ends the wait in ChestRoutine; the level of -1 means that nothing is left to collect.
  chestCollected_ = true;
  chestLevel_ = -1;
}

// The level's rewards stand on the layer with the rank's title; the player's collect grants them with
// the level's XP. Without the layer's parts the level opens a chest instead.
Platform::Routine PlayerStatusDialog::RankRewardRoutine(int32_t level, int32_t span, std::vector<RewardData> rewards) {
  const Platform::Handle<PlayerStatusSimpleRewardLayer> handle = rankRewardLayer_;
  PlayerStatusSimpleRewardLayer* layer = handle.get();
  // The fallback is taken before claimOnRankLayer_ is raised, because CollectBoxReward refuses to
  // act while that flag is set.
  if (!layer || layer->rewardItems_.empty()) {
    co_await ChestRoutine(level, span);
    co_return;
  }
  chestLevel_ = level;
  chestSpan_ = span;
  chestCollected_ = false;
  // Set before the layer appears, so that its Collect is accepted and the chest's is not.
  claimOnRankLayer_ = true;
  // The rank is looked up for the level just reached, because data_.currentLevel still holds the
  // old one here. For rank 2 the key ends in "2", and the fixed English text serves when the key
  // has no translation.
  const std::string rank = std::to_string(data_.currentRankIndex ? data_.currentRankIndex(level) : 0);
  layer->OnSetData(rewards, data_.maxLevel > 0 && level >= data_.maxLevel,
                   LocalizeFormat(std::string(rankRewardLocKey) + rank, "A reward of your rank"));
  co_await layer->ShowRoutine();
  while (!chestCollected_) co_await Platform::NextFrame{};
  // The claim is done but the layer may still be fading out, so the loop below waits until it is
  // off before the badges and header start to move.
  claimOnRankLayer_ = false;
  while (handle.get() && handle.get()->gameObject().activeSelf()) co_await Platform::NextFrame{};
}

void PlayerStatusDialog::CollectRankReward() {
  PlayerStatusSimpleRewardLayer* layer = rankRewardLayer_.get();
  // Accepts a tap just once and only while this layer holds the claim; the layer's own collected
  // state is checked as well.
  if (!layer || !claimOnRankLayer_ || chestLevel_ < 0 || chestCollected_ || layer->isCollected()) return;
  // The level is claimed first and the layer's own collect and hiding follow, with the flag
  // between them that releases RankRewardRoutine.
  if (data_.claimLevel) data_.claimLevel(chestLevel_, chestSpan_);
  chestCollected_ = true;
  chestLevel_ = -1;
  layer->OnCollectReward();
  layer->Hide();
}

// The new rank's badge flies out of the big badge and settles on the small one.
Platform::Routine PlayerStatusDialog::BadgeChangeRoutine() {
  // The flying badge takes the new rank while it is still switched off, so the old one is never
  // seen on it.
  SetFlyingRank();
  // The template leaves this object off, and it must be on before its clip is played, since a clip
  // on an inactive object does not advance.
  ClipOps::ActivateObject(changeRankAnimation_.get());
  ClipOps::Play(changeRankAnimation_.get(), CHANGE_BIG);
  co_await WhileClipPlays(changeRankAnimation_);
  // At this moment the flying badge lies enlarged over the big one and covers the change of its
  // icon.
  SetBigRank();
  ClipOps::Play(bigRankAnimation_.get(), END_CHANGE);
  ClipOps::Play(changeRankAnimation_.get(), CHANGE_SMALL);
  co_await WhileClipPlays(changeRankAnimation_);
  // Changed when the flying badge has arrived on top of the small one; the pulse starts as the
  // flying badge fades.
  SetMiniRank();
  ClipOps::Play(miniRankAnimation_.get(), END_CHANGE);
  ClipOps::Play(changeRankAnimation_.get(), HIDE);
  co_await WhileClipPlays(changeRankAnimation_);
  // Switched off until the next rank change, whose first clip brings the opacity back up from
  // zero.
  if (Platform::ClipPlayer* flying = changeRankAnimation_.get()) flying->gameObject().SetActive(false);
}

// The header's ribbon folds, takes the new level's words and unfolds.
Platform::Routine PlayerStatusDialog::HeaderChangeRoutine() {
  ClipOps::Play(levelLentaAnimation_.get(), START_CHANGE);
  co_await WhileClipPlays(levelLentaAnimation_);
  // The words change while the ribbon is folded to zero height, so the switch itself is not
  // visible.
  SetLevel();
  ClipOps::Play(levelLentaAnimation_.get(), END_CHANGE);
  co_await WhileClipPlays(levelLentaAnimation_);
}

Platform::Routine PlayerStatusDialog::AppearRoutine() {
  AnimatedHorizontalList* strip = strip_.get();
  if (!strip) co_return;
  // The new rank's last card (the rank after it) first, then the rest from the end, the card in
  // progress last and wider.
  const int n = strip->ItemCount() - 1;
  // After a change of rank, card 0 is the level just reached and card 1 the one in progress, so
  // the strip ends up scrolled to 0.
  const int progress = CurrentScrollTarget();
  for (int i = n; i >= 0; --i)
    co_await strip->AnimateItemSize(i, 0, i == progress && !IsMaxLevel() ? INCREASED_SIZE : NORMAL_SIZE,
                                    CHANGE_SIZE_DURATION * 0.5f);
  strip->ScrollTo(std::max(0, progress - 1));
}

// ---- the mediator ----

PlayerStatusDialogMediator::PlayerStatusDialogMediator(PlayerStatusManager& status, RewardServices rewards,
                                                       PlayerStatusProfileCard card)
    : status_(Platform::SceneObject::HandleOf(&status)), rewards_(std::move(rewards)), card_(std::move(card)) {}

// The figures are copied once, while the functions ask the manager each time they are called. If
// the manager is already gone, the record comes back without any functions, which is why the
// dialog tests each one before use.
PlayerStatusDialogData PlayerStatusDialogMediator::GetData() {
  PlayerStatusDialogData data;
  PlayerStatusManager* s = status_.get();
  if (!s) return data;
  data.currentLevel = s->CurrentLevel();
  data.currentXp = s->CurrentLevelProgressXp();
  data.pendingXp = s->PendingXp();
  data.maxLevel = s->MaxLevel();
  if (card_.userName) data.userName = card_.userName();
  // The functions capture this handle and not the mediator, so they can be called after the
  // mediator is gone; without the manager they answer with 0 or an empty result.
  const auto h = status_;
  data.maxXp = [h](int32_t level) { return h.get() ? h.get()->NextLevelProgressXp(level) : 0; };
  data.CurrentReward = [h](int32_t level) { return h.get() ? h.get()->Rewards(level) : std::vector<RewardData>{}; };
  data.currentRankIndex = [h](int32_t level) { return h.get() ? h.get()->RankByLevel(level) : 0; };
  data.currentRankLevel = [h](int32_t level) { return h.get() ? h.get()->CurrentRangLevel(level) : 0; };
  data.levelByRank = [h](int32_t rank) { return h.get() ? h.get()->LevelByRank(rank) : 0; };
  data.rankName = [h](int32_t rank) { return h.get() ? h.get()->GetRankName(rank) : std::string(); };
  data.rankIcon = card_.rankIcon;
  data.gotPendingXp = [h](int32_t amount) {
    if (PlayerStatusManager* m = h.get()) m->GotPendingXp(amount);
  };
  data.isFtue = s->NeedToShowDialogFtue();
  data.hasKnowledge = [h](Knowledge k) { return h.get() && h.get()->HasKnowledge(k); };
  data.clearTappedOnBadge = [h] {
    if (PlayerStatusManager* m = h.get()) m->TappedOnBadge = false;
  };
  data.socialLoggedIn = card_.socialLoggedIn;
  data.socialAvatar = card_.socialAvatar;
  // Every show watches the social link for as long as its dialog may be open.
  StopWatchingSocialLink();
  if (card_.onSocialLinked) {
    // The callback captures this, so it carries a weak link to alive_ as well. It does nothing
    // once the flag is lowered or gone.
    std::weak_ptr<bool> alive = alive_;
    stopSocialLinked_ = card_.onSocialLinked([this, alive] {
      if (auto a = alive.lock(); a && *a) OnAvatarChanged();
    });
  }
  // The result tells TipRoutine whether to wait. False means that nothing was queued and ended
  // will not be called; true means that the tip stands in the queue and reports its end through
  // ended.
  data.showTip = [h](const PlayerStatusTip& tip, std::function<void()> ended) {
    PlayerStatusManager* m = h.get();
    ActionManager* queue = m ? m->ActionQueue() : nullptr;
    if (!queue) return false;
    ShowTipToTargetData settings;
    settings.tipByKnowledge = tip.knowledge;
    settings.offsetZ = -1;
    settings.GetHintData = [templ = tip.templateName, anchor = tip.target](const std::string&) {
      return HintData{templ, anchor, {}};
    };
    // Learning a dialog tip also learns the badge: the dialog was reached.
    settings.callback = [h](Knowledge k) {
      if (PlayerStatusManager* status = h.get()) {
        status->KnowledgeWasGot(Knowledge::PLAYER_STATUS_BADGE);
        status->KnowledgeWasGot(k);
      }
    };
    settings.EndedCallback = std::move(ended);
    queue->AddAction(std::make_shared<LearningActions>(std::move(settings), tip.knowledge, tip.actionType, Priority::MAJOR));
    return true;
  };
  // Looks the level's rewards up in the manager again, so the dialog passes just the level and the
  // span. The services are copied into the function and do not depend on the mediator.
  data.claimLevel = [h, services = rewards_](int32_t level, int32_t span) {
    PlayerStatusManager* m = h.get();
    if (!m) return;
    SimpleRewardManager granter(services, m->Rewards(level), "PlayerStatusDialog");
    // granter lives on this stack frame and is captured by reference, so GotLevelWithRewards has
    // to run the function before it returns and must not keep it for later.
    m->GotLevelWithRewards(span, [&granter] { granter.ApplyRewards(nullptr, std::string("PlayerStatus")); });
  };
  return data;
}

// The flag is lowered first, so a callback set off by the releases below finds it false and leaves
// the mediator alone. Destroy releases the same things; each release checks whether there is
// something to release, so running both does no harm.
PlayerStatusDialogMediator::~PlayerStatusDialogMediator() {
  *alive_ = false;
  StopWatchingSocialLink();
  ReleaseInfoDialog();
  ReleaseEditor();
}

void PlayerStatusDialogMediator::Destroy() {
  StopWatchingSocialLink();
  ReleaseInfoDialog();
  ReleaseEditor();
  BaseDialogMediator::Destroy();
}

void PlayerStatusDialogMediator::StopWatchingSocialLink() {
  // Cleared after the call, so a second call does nothing.
  if (stopSocialLinked_) stopSocialLinked_();
  stopSocialLinked_ = nullptr;
}

// A social account linked while the dialog is open names the player from then on.
void PlayerStatusDialogMediator::OnAvatarChanged() {
  PlayerStatusDialog* dialog = Dialog();
  if (!dialog) return;
  // These values are asked for again and not taken from the dialog's data, whose name was copied
  // before the account was linked.
  if (card_.userName) dialog->SetUserName(card_.userName());
  dialog->SetSocialLoggedIn(card_.socialLoggedIn && card_.socialLoggedIn());
  dialog->SetSocialAvatar(card_.socialAvatar ? card_.socialAvatar() : std::nullopt);
}

// Turns a button's action text into a step. Both Collect actions go back to the dialog, which
// drops them when no claim is waiting, so no check is needed here.
void PlayerStatusDialogMediator::ActionHandler(const std::string& action) {
  const auto type = PlayerStatusDialogActionByName(action);
  if (!type) return;
  switch (*type) {
    case PlayerStatusDialogActions::CollectBoxReward:
      if (PlayerStatusDialog* dialog = Dialog()) dialog->CollectBoxReward();
      return;
    case PlayerStatusDialogActions::OpenInfoDialog: OpenInfoDialog(); return;
    case PlayerStatusDialogActions::BigRankClicked:
      // Rank 0 has nothing to explain yet.
      if (PlayerStatusManager* s = status_.get(); s && s->CurrentRank() >= 1) OpenInfoDialog();
      return;
    case PlayerStatusDialogActions::EditProfile: EditProfile(); return;
    case PlayerStatusDialogActions::CollectRankReward:
      if (PlayerStatusDialog* dialog = Dialog()) dialog->CollectRankReward();
      return;
    case PlayerStatusDialogActions::ConnectToFacebook:
      // The login's own dialogs take the screen.
      CloseDialog();
      if (card_.connectSocial) card_.connectSocial();
      return;
    // The cards' reward texts explain themselves; no icon tooltip sends this.
    case PlayerStatusDialogActions::ShowIconTooltip: return;
  }
}

void PlayerStatusDialogMediator::OpenInfoDialog() {
  PlayerStatusManager* s = status_.get();
  if (!s) return;
  // Takes down an explanation left from an earlier tap, so at most one is held at a time. The new
  // one is created without auto-show because it is shown explicitly below.
  ReleaseInfoDialog();
  info_ = std::make_shared<PlayerStatusInfoDialogMediator>(*s, false);
  info_->ShowForcedDialog();
}

// The editor over the dialog; once the player closes it the card shows the name as it now is.
void PlayerStatusDialogMediator::EditProfile() {
  if (!card_.makeEditor) return;
  ReleaseEditor();
  // The factory may return null, in which case the dialog stays as it is.
  editor_ = card_.makeEditor();
  if (!editor_) return;
  // The editor may report its closing late, so its callback checks the same flag as the social
  // link's before it touches the mediator.
  std::weak_ptr<bool> alive = alive_;
  editor_->ShowForcedDialog([this, alive] {
    if (auto a = alive.lock(); !a || !*a) return;
    if (PlayerStatusDialog* dialog = Dialog(); dialog && card_.userName) dialog->SetUserName(card_.userName());
  });
}

void PlayerStatusDialogMediator::ReleaseEditor() {
  if (!editor_) return;
  // The editor is destroyed explicitly; dropping the pointer alone would just give up this
  // reference.
  editor_->Destroy();
  editor_.reset();
}

void PlayerStatusDialogMediator::ReleaseInfoDialog() {
  if (!info_) return;
  info_->Destroy();
  info_.reset();
}

// ---- the ranks' explanation ----

void PlayerStatusInfoDialog::OnSetData() {
  // With rank 2 and a first rank of 0, arrows 0 and 1 are green and the later ones blue, the check
  // mark stands on row 2 alone, and the rows from 3 on are faded.
  const int32_t p = data_.PlayerRank;
  // Arrow i leads to the rank firstRank_ + i + 1: taken once the player holds that rank.
  for (size_t i = 0; i < greenArrows_.size(); ++i) {
    const bool taken = firstRank_ + static_cast<int32_t>(i) + 1 <= p;
    if (Platform::SceneObject* green = greenArrows_[i].get()) green->SetActive(taken);
    if (i < blueArrows_.size())
      if (Platform::SceneObject* blue = blueArrows_[i].get()) blue->SetActive(!taken);
  }
  for (size_t j = 0; j < achievedIcons_.size(); ++j)
    if (Platform::SceneObject* icon = achievedIcons_[j].get()) icon->SetActive(p == firstRank_ + static_cast<int32_t>(j));
  // At rank 0 no row is faded, so a new player sees the full list clearly.
  for (size_t j = 0; j < ranksCanvasGroups_.size(); ++j)
    if (Platform::CanvasGroup* group = ranksCanvasGroups_[j].get())
      group->SetAlpha(p == 0 || firstRank_ + static_cast<int32_t>(j) <= p ? 1.0f : kNotReachedAlpha);
  for (size_t j = 0; j < _tooltips.size(); ++j)
    if (Tooltip* tip = _tooltips[j].get()) tip->SetText(RankTooltipText(static_cast<int32_t>(j)));
}

// Takes a row's position, not a rank; the first rank is added here. Without the name callback the
// rank's number stands in, and without the level callback the level counts as 0, which gives the
// text for the starting rank.
std::string PlayerStatusInfoDialog::RankTooltipText(int32_t position) const {
  const int32_t rank = firstRank_ + position;
  const std::string name = data_.rankName ? data_.rankName(rank) : std::to_string(rank);
  const int32_t level = data_.levelByRank ? data_.levelByRank(rank) : 0;
  // The starting rank is held from the first level on.
  if (level <= 0) return LocalizeFormat("player_status_rank_tooltip_start", "{0}: from the start", {name});
  return LocalizeFormat("player_status_rank_tooltip", "{0}: from level {1}", {name, std::to_string(level)});
}

// Keeps at most one tooltip open: the others are hidden and the tapped row's is shown. If that one
// is already open or just opening, the tap changes nothing, so its animation does not start over.
void PlayerStatusInfoDialog::ShowRankTooltip(int32_t position) {
  for (size_t j = 0; j < _tooltips.size(); ++j) {
    Tooltip* tip = _tooltips[j].get();
    if (!tip) continue;
    if (static_cast<int32_t>(j) != position) {
      if (tip->gameObject().activeSelf()) tip->Hide();
    } else if (!tip->IsShowing() && !tip->runningShowAnimation()) {
      // Its text was set with the data.
      tip->ShowTooltip("");
    }
  }
}

PlayerStatusInfoDialogMediator::PlayerStatusInfoDialogMediator(PlayerStatusManager& status, bool autoShow)
    : status_(Platform::SceneObject::HandleOf(&status)) {
  SetAutoShow(autoShow);
}

PlayerStatusInfoDialogData PlayerStatusInfoDialogMediator::GetData() {
  PlayerStatusInfoDialogData data;
  if (PlayerStatusManager* s = status_.get()) data.PlayerRank = s->CurrentRank();
  const auto h = status_;
  data.rankName = [h](int32_t rank) { return h.get() ? h.get()->GetRankName(rank) : std::string(); };
  data.levelByRank = [h](int32_t rank) { return h.get() ? h.get()->LevelByRank(rank) : 0; };
  return data;
}

// The pop-up's one dialog button is CLOSE, so any action closes it. Taps on the rows do not come
// through here, because they are wired straight to ShowRankTooltip.
void PlayerStatusInfoDialogMediator::ActionHandler(const std::string&) { CloseDialog(); }

// ---- the template ----

namespace PlayerStatusDialogTemplates {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;

// Positions are measured from the panel's centre, so with a height of 1000 the header at h * 0.5 -
// 90 sits at 410, 90 below the top edge. Objects added later are drawn over earlier ones, which is
// why the flying badge and the two reward layers come after the strip and the buttons.
std::shared_ptr<Platform::SceneObject> BuildDialog(const RM::ObjectTemplate& t, Platform::SceneObject* parent) {
  const float w = t.Float("width", 1000, 600, 1080), h = t.Float("height", 1000, 600, 1900);
  auto root = Ui(parent, t.name);
  Place(*root, 0, 0, w, h);
  auto panel = RewardDialogTemplates::Panel(t, *root);
  auto* view = root->AddComponent<PlayerStatusDialog>();
  auto header = Ui(panel.get(), "Header");
  Place(*header, 0, h * 0.5f - 90, w - 440, 90);
  auto* headerLabel = Label(*header, "", 60, kInk);
  headerLabel->SetShrinkToFit(true);
  view->headerText_ = Platform::SceneObject::HandleOf(headerLabel);
  // The header's ribbon folds away and back when the level changes.
  auto* ribbon = header->AddComponent<Platform::ClipPlayer>();
  // The first clip ends at the height of zero where the second begins; HeaderChangeRoutine changes
  // the words between the two.
  AddClip(*ribbon, PlayerStatusDialog::START_CHANGE, 0.15f, {{"Transform", "localScale.y", 1, 0}});
  AddClip(*ribbon, PlayerStatusDialog::END_CHANGE, 0.15f, {{"Transform", "localScale.y", 0, 1}});
  view->levelLentaAnimation_ = Platform::SceneObject::HandleOf(ribbon);
  // The small rank badge beside the header.
  const Platform::Vector2 miniAt{-w * 0.5f + 175, h * 0.5f - 90};
  // The sizes are shared by the badges and by the flying badge's end scale, so changing one here
  // keeps the flight matched.
  constexpr float kMiniSize = 96, kBigSize = 180;
  {
    auto mini = Ui(panel.get(), "MiniRank");
    Place(*mini, miniAt.x, miniAt.y, kMiniSize, kMiniSize);
    auto* image = mini->AddComponent<Platform::Image>();
    image->SetShape(Platform::SpriteShape::Ellipse);
    image->SetColor({0.86f, 0.66f, 0.2f, 1});
    image->SetOutline(4, {1, 1, 1, 1});
    image->SetRaycastTarget(false);
    view->miniRankImage_ = Platform::SceneObject::HandleOf(image);
    auto glyph = Ui(mini.get(), "Glyph");
    glyph->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
    view->miniRankGlyph_ = Platform::SceneObject::HandleOf(Label(*glyph, "", 44, {1, 1, 1, 1}));
    auto* clips = mini->AddComponent<Platform::ClipPlayer>();
    AddPulse(*clips, PlayerStatusDialog::END_CHANGE, 0.3f, 1.4f);
    view->miniRankAnimation_ = Platform::SceneObject::HandleOf(clips);
  }
  auto level = Ui(panel.get(), "LevelText");
  Place(*level, 0, h * 0.5f - 170, w - 200, 60);
  view->levelText_ = Platform::SceneObject::HandleOf(Label(*level, "", 40, kInk));
  // Buttons put in this list are locked while the dialog appears and replays XP.
  view->dialogButtons_.push_back(Platform::SceneObject::HandleOf(
      MakeButton(*panel, "CLOSE", "X", w * 0.5f - 70, h * 0.5f - 70, 90, 90, {0.8f, 0.3f, 0.25f, 1})));
  AnimatedHorizontalList* strip = AnimatedHorizontalList::Create(panel.get(), {w - 60, 400});
  if (auto* rect = strip->gameObject().GetComponent<Platform::RectTransform>()) rect->SetAnchoredPosition({0, 0});
  view->strip_ = Platform::SceneObject::HandleOf(strip);

  // The player's card over the strip: the name, and a tap edits the profile.
  Platform::Button* card =
      MakeButton(*panel, EnumName(PlayerStatusDialogActions::EditProfile), "", 0, 250, 460, 64, {0.96f, 0.86f, 0.62f, 1});
  // The button is made with an empty caption, and its label then serves as the player's name.
  if (auto* label = card->gameObject().GetComponentInChildren<Platform::TextLabel>()) {
    label->SetFontSize(36);
    label->SetColor(kInk);
    label->SetShrinkToFit(true);
    view->userNameText_ = Platform::SceneObject::HandleOf(label);
  }
  view->dialogButtons_.push_back(Platform::SceneObject::HandleOf(card));
  {
    PlayerAvatar* avatar = PlayerAvatar::Build(*panel, "SocialAvatar", 96);
    if (auto* rect = avatar->gameObject().GetComponent<Platform::RectTransform>()) rect->SetAnchoredPosition({-290, 250});
    // Stays off until SetSocialAvatar gets a record to show.
    avatar->gameObject().SetActive(false);
    view->avatar_ = Platform::SceneObject::HandleOf(avatar);
  }
  Platform::Button* connect =
      MakeButton(*panel, EnumName(PlayerStatusDialogActions::ConnectToFacebook),
                 LocalizeFormat("player_status_connect", "Connect"), w * 0.5f - 150, 250, 200, 64, {0.26f, 0.4f, 0.75f, 1});
  if (auto* label = connect->gameObject().GetComponentInChildren<Platform::TextLabel>()) {
    label->SetFontSize(32);
    label->SetShrinkToFit(true);
  }
  view->connectButton_ = Platform::SceneObject::HandleOf(connect);
  view->dialogButtons_.push_back(view->connectButton_);

  // Under the strip the big rank badge (it explains the ranks once there is a rank to explain),
  // and the information button in the corner; the chest layer covers both.
  view->dialogButtons_.push_back(
      Platform::SceneObject::HandleOf(MakeButton(*panel, EnumName(PlayerStatusDialogActions::OpenInfoDialog), "?", -w * 0.5f + 70,
                                                 h * 0.5f - 70, 90, 90, {0.25f, 0.55f, 0.85f, 1})));
  const Platform::Vector2 bigAt{0, -h * 0.5f + 170};
  Platform::Button* rank = MakeButton(*panel, EnumName(PlayerStatusDialogActions::BigRankClicked), "", bigAt.x, bigAt.y, kBigSize,
                                      kBigSize, {0.86f, 0.66f, 0.2f, 1});
  // The button's own plate doubles as the rank's icon, and its label as the glyph, so SetBigRank
  // restyles the button itself.
  if (auto* image = rank->gameObject().GetComponent<Platform::Image>()) {
    image->SetShape(Platform::SpriteShape::Ellipse);
    image->SetOutline(6, {1, 1, 1, 1});
    view->bigRankImage_ = Platform::SceneObject::HandleOf(image);
  }
  if (auto* label = rank->gameObject().GetComponentInChildren<Platform::TextLabel>()) {
    label->SetFontSize(72);
    view->bigRankText_ = Platform::SceneObject::HandleOf(label);
  }
  {
    auto* clips = rank->gameObject().AddComponent<Platform::ClipPlayer>();
    AddPulse(*clips, PlayerStatusDialog::END_CHANGE, 0.3f, 1.25f);
    view->bigRankAnimation_ = Platform::SceneObject::HandleOf(clips);
  }
  view->dialogButtons_.push_back(Platform::SceneObject::HandleOf(rank));
  // The new rank's badge that rises out of the big badge and flies up to the small one.
  {
    auto flying = Ui(panel.get(), "FlyingRank");
    Place(*flying, bigAt.x, bigAt.y, kBigSize, kBigSize);
    // The badge flies across buttons and must not catch taps meant for them. The group also
    // carries the opacity that the first and last clips animate.
    flying->AddComponent<Platform::CanvasGroup>()->SetBlocksRaycasts(false);
    auto* image = flying->AddComponent<Platform::Image>();
    image->SetShape(Platform::SpriteShape::Ellipse);
    image->SetColor({0.86f, 0.66f, 0.2f, 1});
    image->SetOutline(6, {1, 0.95f, 0.6f, 1});
    image->SetRaycastTarget(false);
    view->flyingRankImage_ = Platform::SceneObject::HandleOf(image);
    auto glyph = Ui(flying.get(), "Glyph");
    glyph->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
    view->flyingRankGlyph_ = Platform::SceneObject::HandleOf(Label(*glyph, "", 72, {1, 1, 1, 1}));
    auto* clips = flying->AddComponent<Platform::ClipPlayer>();
    // The flying badge has the big badge's size, so it must shrink to 96 / 180, about 0.53, to
    // cover the small one exactly.
    const float small = kMiniSize / kBigSize;
    // The position curves hold still on purpose: the previous flight left the badge at the small
    // one's place, and they bring it back to the big one before it rises.
    AddClip(*clips, PlayerStatusDialog::CHANGE_BIG, 0.45f,
            {{"CanvasGroup", "alpha", 0, 1},
             {"Transform", "localScale.x", 0.6f, 1.3f},
             {"Transform", "localScale.y", 0.6f, 1.3f},
             {"RectTransform", "anchoredPosition.x", bigAt.x, bigAt.x},
             {"RectTransform", "anchoredPosition.y", bigAt.y, bigAt.y}});
    // Starts from the scale and place where the first clip ends, so the two join without a jump.
    AddClip(*clips, PlayerStatusDialog::CHANGE_SMALL, 0.55f,
            {{"Transform", "localScale.x", 1.3f, small},
             {"Transform", "localScale.y", 1.3f, small},
             {"RectTransform", "anchoredPosition.x", bigAt.x, miniAt.x},
             {"RectTransform", "anchoredPosition.y", bigAt.y, miniAt.y}});
    // Changes just the opacity, so the badge fades where it has landed.
    AddClip(*clips, PlayerStatusDialog::HIDE, 0.2f, {{"CanvasGroup", "alpha", 1, 0}});
    view->changeRankAnimation_ = Platform::SceneObject::HandleOf(clips);
    flying->SetActive(false);
  }

  // The chest of a reached level, over the strip until it is collected.
  auto chest = Ui(panel.get(), "BoxRewardLayer");
  Place(*chest, 0, -60, w - 160, 560);
  // Unlike the decorative images, this plate is not taken out of the raycasts, so it catches taps
  // that would otherwise fall through to the strip below.
  auto* shade = chest->AddComponent<Platform::Image>();
  shade->SetShape(Platform::SpriteShape::RoundedRectangle);
  shade->SetCornerRadius(36);
  shade->SetColor({1, 0.9f, 0.62f, 1});
  shade->SetOutline(6, {0.75f, 0.5f, 0.12f, 1});
  auto title = Ui(chest.get(), "Title");
  Place(*title, 0, 200, w - 220, 80);
  view->chestTitle_ = Platform::SceneObject::HandleOf(Label(*title, "", 52, kInk));
  auto box = Ui(chest.get(), "Chest");
  Place(*box, 0, 70, 200, 140);
  auto* boxImage = box->AddComponent<Platform::Image>();
  boxImage->SetShape(Platform::SpriteShape::RoundedRectangle);
  boxImage->SetCornerRadius(20);
  boxImage->SetColor({0.7f, 0.42f, 0.18f, 1});
  boxImage->SetOutline(6, {0.45f, 0.25f, 0.08f, 1});
  boxImage->SetRaycastTarget(false);
  // A chest, not a bare box: its lid, the gold band over lid and body, and the lock.
  const auto part = [&box](const char* name, float x, float y, float pw, float ph, Platform::Color c, float radius) {
    auto o = Ui(box.get(), name);
    Place(*o, x, y, pw, ph);
    auto* image = o->AddComponent<Platform::Image>();
    image->SetShape(Platform::SpriteShape::RoundedRectangle);
    image->SetCornerRadius(radius);
    image->SetColor(c);
    image->SetRaycastTarget(false);
    return image;
  };
  // The order matters: the band is drawn over the lid, and the lock over the band.
  part("Lid", 0, 38, 188, 52, {0.56f, 0.32f, 0.12f, 1}, 16)->SetOutline(4, {0.45f, 0.25f, 0.08f, 1});
  part("Band", 0, 0, 28, 128, {0.95f, 0.75f, 0.2f, 1}, 4);
  part("Lock", 0, 8, 44, 44, {0.98f, 0.82f, 0.3f, 1}, 8)->SetOutline(4, {0.6f, 0.42f, 0.08f, 1});
  auto rewards = Ui(chest.get(), "Rewards");
  Place(*rewards, 0, -70, w - 220, 120);
  auto* rewardsLabel = Label(*rewards, "", 40, kInk);
  rewardsLabel->SetWrap(true);
  view->chestRewards_ = Platform::SceneObject::HandleOf(rewardsLabel);
  // Not added to dialogButtons_: the chest opens while those are locked, and with this button
  // locked as well ChestRoutine would wait without end.
  MakeButton(*chest, EnumName(PlayerStatusDialogActions::CollectBoxReward), LocalizeFormat("player_status_collect", "Collect"), 0,
             -210, 380, 110, {0.36f, 0.69f, 0.26f, 1});
  chest->SetActive(false);
  view->chestLayer_ = chest->handle();

  // The layer of a level whose rewards hold a cosmetic: the rank's title, the rewards in slots, and
  // the collect that grants them.
  auto layer = Ui(panel.get(), "RankRewardLayer");
  Place(*layer, 0, -60, w - 160, 620);
  auto* layerShade = layer->AddComponent<Platform::Image>();
  layerShade->SetShape(Platform::SpriteShape::RoundedRectangle);
  layerShade->SetCornerRadius(36);
  layerShade->SetColor({0.98f, 0.93f, 0.8f, 0.98f});
  layerShade->SetOutline(6, {0.86f, 0.66f, 0.2f, 1});
  auto* rankLayer = layer->AddComponent<PlayerStatusSimpleRewardLayer>();
  // Has to run before the next line, which picks up the clip player that holds the fades.
  FrameworkTemplates::AddFadeClips(*layer, 0.25f, 0.2f);
  rankLayer->animation_ = Platform::SceneObject::HandleOf(layer->GetComponent<Platform::ClipPlayer>());
  auto rankTitle = Ui(layer.get(), "RankName");
  Place(*rankTitle, 0, 230, w - 240, 80);
  auto* rankTitleLabel = Label(*rankTitle, "", 52, kInk);
  rankTitleLabel->SetShrinkToFit(true);
  rankLayer->_rankNameText = Platform::SceneObject::HandleOf(rankTitleLabel);
  // Both lines are built in the same place; the layer's OnSetData shows one of them depending on
  // whether the top level was reached.
  for (const bool last : {false, true}) {
    auto words = Ui(layer.get(), last ? "LastLevelText" : "RegularRewardText");
    Place(*words, 0, 160, w - 240, 60);
    Label(*words,
          last ? LocalizeFormat("player_status_reward_last_level", "The top level is yours!")
               : LocalizeFormat("player_status_reward_regular", "Your new status brings:"),
          36, kInk)
        ->SetShrinkToFit(true);
    (last ? rankLayer->_lastLevelText : rankLayer->_regularRewardText) = words->handle();
  }
  auto items = Ui(layer.get(), "Items");
  Place(*items, 0, -20, w - 220, 260);
  const Platform::Vector2 slot{180, 220};
  constexpr int kSlots = 3;
  const auto places = RewardSlotPositions(kSlots, slot);
  for (int i = 0; i < kSlots; ++i) {
    RewardViewItem* item = RewardViewLooks::Item(*items, slot, "Slot" + std::to_string(i));
    if (auto* r = item->gameObject().GetComponent<Platform::RectTransform>()) r->SetAnchoredPosition(places[size_t(i)]);
    item->gameObject().SetActive(false);
    // RankRewardRoutine takes this list as the sign that the layer is usable; with no slots in it
    // the rewards go to the chest.
    rankLayer->rewardItems_.push_back(Platform::SceneObject::HandleOf(item));
  }
  Platform::Button* collectRank =
      MakeButton(*layer, EnumName(PlayerStatusDialogActions::CollectRankReward),
                 LocalizeFormat("player_status_collect", "Collect"), 0, -230, 380, 110, {0.36f, 0.69f, 0.26f, 1});
  // Hidden until the rewards are revealed, as the layer's OnSetData asks again on each use. Like
  // the chest's button, it is kept out of dialogButtons_.
  collectRank->gameObject().SetActive(false);
  rankLayer->collectButton_ = Platform::SceneObject::HandleOf(collectRank);
  layer->SetActive(false);
  view->rankRewardLayer_ = Platform::SceneObject::HandleOf(rankLayer);

  return root;
}

// The ranks' explanation: a row for each rank from the starting one (a new player's, unnumbered) on,
// top to bottom, with an arrow pair between two rows. Numbers from the template: width, height, ranks
// (the packaged table's five above the starting one).
std::shared_ptr<Platform::SceneObject> BuildInfoDialog(const RM::ObjectTemplate& t, Platform::SceneObject* parent) {
  const float w = t.Float("width", 860, 600, 1080), h = t.Float("height", 1300, 800, 1900);
  const int ranks = static_cast<int>(t.Float("ranks", 5, 1, 12));
  auto root = Ui(parent, t.name);
  Place(*root, 0, 0, w, h);
  auto panel = RewardDialogTemplates::Panel(t, *root);
  auto* view = root->AddComponent<PlayerStatusInfoDialog>();
  auto title = Ui(panel.get(), "Title");
  Place(*title, 0, h * 0.5f - 90, w - 220, 90);
  Label(*title, LocalizeFormat("player_status_info_title", "Ranks"), 56, kInk);
  MakeButton(*panel, "CLOSE", "X", w * 0.5f - 70, h * 0.5f - 70, 90, 90, {0.8f, 0.3f, 0.25f, 1});
  const int rows = ranks + 1;
  // With a first rank of 0, a row's index equals its rank; OnSetData and RankTooltipText add this
  // value, so both depend on it.
  view->firstRank_ = 0;
  // The height left by the rows is shared among the gaps. With a height of 1300 and 5 ranks there
  // are 6 rows: (1300 - 300 - 624) / 5 = 75.2 for each arrow, so the rows stand 179.2 apart, from
  // 450 down to -446.
  const float top = h * 0.5f - 200, rowHeight = 104,
              arrowHeight = (h - 300 - rowHeight * static_cast<float>(rows)) / static_cast<float>(std::max(1, rows - 1));
  // An arrow gets at least 40 units, even when the rows leave less than that.
  const float step = rowHeight + std::max(40.0f, arrowHeight);
  for (int r = 0; r <= ranks; ++r) {
    const float y = top - step * static_cast<float>(r);
    auto row = Ui(panel.get(), "Rank" + std::to_string(r));
    Place(*row, 0, y, w - 160, rowHeight);
    auto* plate = row->AddComponent<Platform::Image>();
    plate->SetShape(Platform::SpriteShape::RoundedRectangle);
    plate->SetCornerRadius(30);
    plate->SetColor({1, 0.93f, 0.75f, 1});
    plate->SetRaycastTarget(false);
    // The groups, check marks and tooltips are added in row order, because OnSetData works out the
    // rank from the index in each list.
    view->ranksCanvasGroups_.push_back(Platform::SceneObject::HandleOf(row->AddComponent<Platform::CanvasGroup>()));
    auto name = Ui(row.get(), "Name");
    Place(*name, -40, 0, w - 320, rowHeight - 20);
    const std::string number = std::to_string(r);
    const std::string rankName =
        LocalizeFormat(std::string(PlayerStatusManager::RankLocalizationString) + number, "Rank " + number);
    // The starting rank shows its name alone, the others carry their number in front.
    Label(*name, r == 0 ? rankName : number + ".  " + rankName, 44, kInk)->SetShrinkToFit(true);
    auto achieved = Ui(row.get(), "Achieved");
    Place(*achieved, (w - 160) * 0.5f - 60, 0, 80, 80);
    Label(*achieved, "\u2713", 60, {0.2f, 0.55f, 0.2f, 1});
    view->achievedIcons_.push_back(achieved->handle());
    // A tap on the row tells where the rank starts.
    auto* rowButton = row->AddComponent<Platform::Button>();
    rowButton->SetTargetGraphic(plate);
    // The plate was taken out of the raycasts above; as the row's button it has to receive them,
    // or taps on the row would go unnoticed.
    plate->SetRaycastTarget(true);
    // Holds a handle to the view, so a tap after the pop-up is gone does nothing. The position is
    // the row's index in _tooltips.
    rowButton->onClick.Add([v = Platform::SceneObject::HandleOf(view), position = r] {
      if (PlayerStatusInfoDialog* d = v.get()) d->ShowRankTooltip(position);
    });
    // The last row has no arrow below it, so there is one arrow pair fewer than there are rows.
    if (r == ranks) break;
    const float arrowY = y - step * 0.5f;
    for (const bool green : {true, false}) {
      auto arrow = Ui(panel.get(), std::string(green ? "GreenArrow" : "BlueArrow") + std::to_string(r));
      Place(*arrow, 0, arrowY, 80, std::max(40.0f, arrowHeight));
      Label(*arrow, "\u2193", 56, green ? Platform::Color{0.25f, 0.65f, 0.25f, 1} : Platform::Color{0.25f, 0.5f, 0.85f, 1});
      // As at rank 0 until the data comes: every step ahead.
      arrow->SetActive(!green);
      (green ? view->greenArrows_ : view->blueArrows_).push_back(arrow->handle());
    }
  }
  // The rows' tooltips over the rows, drawn after them, each beside its row.
  for (int r = 0; r <= ranks; ++r) {
    Tooltip* tip = KitLooks::TextTooltip(panel.get(), {w - 260, 90}, "");
    // Centres the tooltip 30 units below its row's lower edge: for the first row at 450 that is
    // 450 - 52 - 30 = 368.
    tip->SetPosition(0, top - step * static_cast<float>(r) - rowHeight * 0.5f - 30);
    tip->Init();
    view->_tooltips.push_back(Platform::SceneObject::HandleOf(tip));
  }
  return root;
}

}  // namespace

// Ties each dialog's class name to the function that builds its object tree; it has to run before
// either dialog is requested by that name.
void Register() {
  RM::ObjectTemplates::Register("Dialog", PlayerStatusDialog::kClassName, BuildDialog);
  RM::ObjectTemplates::Register("Dialog", PlayerStatusInfoDialog::kClassName, BuildInfoDialog);
}

}  // namespace PlayerStatusDialogTemplates

}  // namespace Tillbrook::Game
