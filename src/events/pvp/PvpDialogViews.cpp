/*
 * Builds and drives the parts of the duel dialogs: the search's start cover, the lost-connection
 * pop-up, the growing chest, the board's row and the shared shapes, clips and cards. The cover
 * works in two steps: SetPlayersBlock moves the portraits into its own container, and Hide later
 * flies them to the HUD's plates and clears them away. The chest's public calls all end in Pose,
 * which sets the whole look from a level and an open flag. The functions in PvpLooks keep no
 * state.
 */
#include "events/pvp/PvpDialogViews.h"

#include <algorithm>
#include <optional>
#include <type_traits>

#include "core/StringUtils.h"
#include "events/pvp/PvpCoolDownWidgets.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/Tweens.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/EventableAnimation.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

void PvpDialogViewsSetText(const Platform::Handle<Platform::TextLabel>& label, const std::string& text) {
  if (Platform::TextLabel* l = label.get(); l && l->text() != text) l->SetText(text);
}

void PvpDialogViewsSetActive(const Platform::Handle<SceneObject>& o, bool active) {
  if (SceneObject* s = o.get()) s->SetActive(active);
}

template <class T>
void PvpDialogViewsSetActive(const Platform::Handle<T>& c, bool active) {
  if (T* t = c.get()) t->gameObject().SetActive(active);
}

// The plate colours of the duel board's top places and of the other rows.
constexpr Platform::Color kPlaceColors[] = {{0.98f, 0.8f, 0.25f, 1}, {0.78f, 0.8f, 0.85f, 1}, {0.85f, 0.56f, 0.3f, 1}};
constexpr Platform::Color kPlayerBand{0.45f, 0.78f, 0.36f, 1};
constexpr Platform::Color kOpponentBand{0.55f, 0.66f, 0.9f, 1};
}  // namespace

// --- the start cover ---

void LoadingScreenPvpStartCoverComponent::ShowAnimation(const std::string& clip) {
  gameObject().SetActive(true);
  lastClip_ = clip;
  if (Platform::ClipPlayer* p = _animation.get(); p && p->HasClip(clip)) {
    p->Stop();
    p->Play(clip);
  }
}

// The name is taken by value because a coroutine may run on after the caller's string is gone.
Platform::Routine LoadingScreenPvpStartCoverComponent::ShowRoutineAnimation(std::string clip) {
  ShowAnimation(clip);
  co_await PlayClip(_animation, clip);
}

namespace {
// Where a UI object is on the screen, in the local space of `space`.
std::optional<Platform::Vector3> LocalPointOf(SceneObject& o, const Platform::RectTransform& space) {
  auto* rect = o.GetComponent<Platform::RectTransform>();
  if (!rect) return std::nullopt;
  Platform::Vector2 local;
  if (!Platform::RectTransformUtility::ScreenPointToLocalPoint(space, Platform::RectTransformUtility::CentreOnScreen(*rect),
                                                               local))
    return std::nullopt;
  return Platform::Vector3{local.x, local.y, 0};
}
float HeightOf(SceneObject& o) {
  auto* rect = o.GetComponent<Platform::RectTransform>();
  return rect ? rect->size().y : 0;
}
}  // namespace

void LoadingScreenPvpStartCoverComponent::SetPlayersBlock(PvpPlayersBlock* block) {
  _playersBlock = Platform::SceneObject::HandleOf(block);
  SceneObject* container = _playerBlockContainer.get();
  auto* space = container ? container->GetComponent<Platform::RectTransform>() : nullptr;
  // Without a block or a container nothing is moved, and parts taken over earlier stay as they
  // were.
  if (!block || !space) return;
  // Each part keeps its place on the screen as it changes canvas.
  player_ = block->Player;
  opponent_ = block->Opponent;
  sign_ = block->PvpIcon;
  for (const auto& part : {player_, opponent_, sign_}) {
    SceneObject* o = part.get();
    if (!o) continue;
    // The place has to be measured before SetParent: with false the part keeps its local numbers,
    // so under the new parent it would appear somewhere else. The measured point puts it back;
    // without one it keeps those local numbers.
    const auto at = LocalPointOf(*o, *space);
    o->SetParent(container, false);
    if (at) o->transform().SetLocalPosition(*at);
  }
  if (Platform::TextLabel* from = block->HeaderTextField.get()) PvpDialogViewsSetText(_header, from->text());
}

Platform::Routine LoadingScreenPvpStartCoverComponent::Hide(std::function<void()> callback) {
  // 1.-4. The portraits fly to the HUD's plates, which show again once they are there.
  const auto targets = hudAvatars ? hudAvatars() : std::pair<SceneObject*, SceneObject*>{nullptr, nullptr};
  SceneObject* container = _playerBlockContainer.get();
  auto* space = container ? container->GetComponent<Platform::RectTransform>() : nullptr;
  SceneObject* player = player_.get();
  SceneObject* opponent = opponent_.get();
  Platform::Handle<SceneObject> playerTarget, opponentTarget;
  std::optional<Platform::Tween> flight;
  // The flight needs both portraits, both plates and a player portrait that still hangs under this
  // container; otherwise only the cover's own hiding runs and the cleanup below follows.
  if (space && player && opponent && player->parent() == container && targets.first && targets.second) {
    // Handles, not raw pointers, because the plates may be destroyed during the waits below.
    playerTarget = targets.first->handle();
    opponentTarget = targets.second->handle();
    const auto playerAt = LocalPointOf(*targets.first, *space);
    const auto opponentAt = LocalPointOf(*targets.second, *space);
    const float from = HeightOf(*player);
    // Both portraits are scaled by the player's ratio: a plate 90 high and a portrait 180 high
    // give 0.5. A portrait of height 0 keeps the factor 1, which avoids a division by zero.
    const float k = from > 0 ? HeightOf(*targets.first) / from : 1.0f;
    if (playerAt && opponentAt) {
      targets.first->SetActive(false);
      targets.second->SetActive(false);
      if (SceneObject* sign = sign_.get()) sign->SetActive(false);
      const PvpAvatarAnimationConfig& c = _animationConfig;
      // Only the player's move is kept for the wait: the other tweens share its delay and
      // duration, so they end with it, after 0.1 + 0.45 = 0.55 seconds by default.
      flight = Platform::Tweens::LocalMove(*player, *playerAt, c.Duration).SetDelay(c.DelayStart).SetEase(c.Ease);
      flight->Play();
      Platform::Tweens::LocalMove(*opponent, *opponentAt, c.Duration).SetDelay(c.DelayStart).SetEase(c.Ease).Play();
      for (SceneObject* o : {player, opponent})
        Platform::Tweens::Scale(*o, k, c.Duration).SetDelay(c.DelayStart).SetEase(c.Ease).Play();
    }
  }
  // 5.
  {
    // The base hiding starts while the tweens are already under way. The callback goes to it, so
    // nothing here ties the callback to the landing.
    auto hide = LoadingScreenCoverComponent::Hide(std::move(callback));
    co_await hide;
  }
  // 6.-7.
  if (flight)
    while (flight->IsActive() && !flight->IsComplete()) co_await Platform::NextFrame{};
  // The plates come back before the portraits are destroyed, with no wait between, so no frame
  // shows neither.
  if (SceneObject* t = playerTarget.get()) t->SetActive(true);
  if (SceneObject* t = opponentTarget.get()) t->SetActive(true);
  if (container) container->DestroyChildren();
  _playersBlock.reset();
  player_.reset();
  opponent_.reset();
  sign_.reset();
}

// --- the lost-connection pop-up ---

Platform::Routine PvpConnectionPopup::ShowLostConnectionPopup() {
  // The dialog's parts must finish their clip before they are deactivated, or they would vanish at
  // once instead of fading; the pop-up is activated only after that, before its own clip plays.
  co_await PlayPartsClip(_mainParts, "Disappear");
  for (const auto& part : _mainParts) PvpDialogViewsSetActive(part, false);
  gameObject().SetActive(true);
  co_await PlayClip(_animation, "Appear");
}

// Runs the opening backwards: the pop-up goes first, and the parts are active again before their
// "Appear" clip starts.
Platform::Routine PvpConnectionPopup::CloseLosConnectionPopup() {
  co_await PlayClip(_animation, "Disappear");
  gameObject().SetActive(false);
  for (const auto& part : _mainParts) PvpDialogViewsSetActive(part, true);
  co_await PlayPartsClip(_mainParts, "Appear");
}

// --- the chest ---

void PvpChest::Pose(int32_t level, bool open) {
  // Levels outside 0 to 5 are clamped, so the scale runs from 0.7 to 1.3; level 3 gives 0.7 + 0.36
  // = 1.06.
  level_ = std::clamp(level, 0, kLevels);
  open_ = open;
  // The chest grows with each level; its lid lifts and tilts once it opens.
  const float scale = 0.7f + 0.12f * static_cast<float>(level_);
  if (SceneObject* box = _box.get()) box->transform().SetLocalScale({scale, scale, 1});
  if (SceneObject* lid = _lid.get()) {
    // The lid's home is recorded once, before the lid is first moved. Reading it on every pose
    // would take the raised place for home, and each opening would lift the lid another 24 units.
    if (!lidHomeSet_) {
      lidHome_ = lid->transform().localPosition();
      lidHomeSet_ = true;
    }
    lid->transform().SetLocalPosition({lidHome_.x, lidHome_.y + (open ? 24.0f : 0.0f), lidHome_.z});
    lid->transform().SetLocalEulerAngles({0, 0, open ? 18.0f : 0.0f});
  }
  PvpDialogViewsSetActive(_glow, open);
  PvpDialogViewsSetText(_levelText, level_ > 0 ? std::to_string(level_) : std::string());
}

// Starts closed whatever the clip's name; of the chest's three public calls that pose it, only
// this one activates it.
void PvpChest::ShowAnimation(const std::string& clip, int32_t level) {
  lastTrigger_ = clip;
  gameObject().SetActive(true);
  Pose(level, false);
}

void PvpChest::SetTrigger(const std::string& trigger, int32_t level) {
  lastTrigger_ = trigger;
  // rfind with position 0 tests the prefix: "OpenLevel3" opens the chest, while "ToNextLevel3"
  // poses it closed.
  Pose(level, trigger.rfind("OpenLevel", 0) == 0);
}

void PvpChest::SkipAnimationTo(const std::string& trigger, int32_t level) {
  lastTrigger_ = trigger;
  Pose(level, true);
}

// --- the board's row ---

std::shared_ptr<SceneObject> PvPLeaderboardScrollItemView::Build(SceneObject& content, float width, float height) {
  PvPLeaderboardScrollItemView* view = nullptr;
  // The base builder asks this callback for the row's component, and the callback notes it in
  // view. It captures a local by reference, so it must run before Build returns.
  auto root = LeaderboardScrollItemView::Build(content, width, height, [&view](SceneObject& o) -> LeaderboardScrollItemView* {
    view = o.AddComponent<PvPLeaderboardScrollItemView>();
    return view;
  });
  if (!view) return root;
  // The place plates: a band along the row's left edge, under the place disc.
  SceneObject* plate = view->_plateBackImage.get() ? &view->_plateBackImage->gameObject() : root.get();
  auto band = [&](const std::string& name, Platform::Color color) {
    auto o = FT::Ui(plate, name);
    // x counts from the middle, so a row 900 wide puts the band's centre at -400 and its edges at
    // -446 and -354, 4 units inside the left edge.
    FT::Place(*o, -width * 0.5f + 50, 0, 92, height - 16);
    auto* image = FT::Shape(*o, color, 16, false);
    o->SetActive(false);
    // Behind the place disc and its number.
    o->SetAsFirstSibling();
    return Platform::SceneObject::HandleOf(image);
  };
  for (size_t i = 0; i < std::size(kPlaceColors); ++i)
    view->_placeBackgrounds.push_back(band("Place" + std::to_string(i + 1), kPlaceColors[i]));
  view->_defaultPlaceBackgroundPlayer = band("PlayerPlate", kPlayerBand);
  view->_defaultPlaceBackgroundOpponent = band("OpponentPlate", kOpponentBand);
  return root;
}

void PvPLeaderboardScrollItemView::SetData(const LeaderboardItemData& data, const AvatarContextSource& avatars) {
  LeaderboardScrollItemView::SetData(data, avatars);
  PvpDialogViewsSetActive(_lastActivePlaceBackground, false);
  _lastActivePlaceBackground = {};
  // Place is 1-based and the vector 0-based: place 3 takes index 2, while with three plates place
  // 4, or a place of 0, goes on to the default plates.
  if (data.Place >= 1 && data.Place <= static_cast<int32_t>(_placeBackgrounds.size())) {
    const auto& background = _placeBackgrounds[static_cast<size_t>(data.Place - 1)];
    PvpDialogViewsSetActive(background, true);
    _lastActivePlaceBackground = background;
    return;
  }
  PvpDialogViewsSetActive(_defaultPlaceBackgroundPlayer, data.IsPlayer);
  PvpDialogViewsSetActive(_defaultPlaceBackgroundOpponent, !data.IsPlayer);
}

int32_t PvPLeaderboardScrollItemView::ShownPlaceBackground() const {
  for (size_t i = 0; i < _placeBackgrounds.size(); ++i)
    if (const Platform::Image* image = _placeBackgrounds[i].get(); image && image->gameObject().activeSelf())
      return static_cast<int32_t>(i) + 1;
  return 0;
}

SceneObject* PvPLeaderboardScrollItemView::GetSpawnPointByChestNumber(int32_t) const {
  return _rewardBoxImage.get() ? &_rewardBoxImage->gameObject() : nullptr;
}

// --- the looks ---

namespace PvpLooks {

// Builds a clip for the object itself (the empty path), which needs a CanvasGroup for the alpha to
// act on. A negative duration becomes 0.
std::shared_ptr<Platform::ClipAsset> Clip(const std::string& name, float seconds, float from, float to, float scaleFrom,
                                          float scaleTo, bool loop) {
  auto clip =
      Platform::ClipAsset::Create(name, std::max(seconds, 0.0f), loop ? Platform::ClipWrap::Loop : Platform::ClipWrap::Once);
  if (!clip) return nullptr;
  const float len = clip->length();
  // A loop goes there and back so that its end meets its start: over 2 seconds the alpha reaches
  // `to` at 1 second and is back at `from` at 2.
  if (loop) {
    clip->AddCurve("", "CanvasGroup", "alpha", Platform::AnimationCurve::Linear({{0, from}, {len * 0.5f, to}, {len, from}}));
  } else {
    clip->AddCurve("", "CanvasGroup", "alpha", Platform::AnimationCurve::Linear(0, from, len, to));
  }
  if (scaleFrom != scaleTo) {
    clip->AddCurve("", "Transform", "localScale.x", Platform::AnimationCurve::Linear(0, scaleFrom, len, scaleTo));
    clip->AddCurve("", "Transform", "localScale.y", Platform::AnimationCurve::Linear(0, scaleFrom, len, scaleTo));
  }
  // The completion label sits at the clip's end; a loop has no end to report and gets none.
  if (!loop) {
    Platform::ClipEvent done;
    done.time = len;
    done.functionName = "OnEvent";
    done.intParameter = static_cast<int>(LabelsOfAnimation::ANIMATION_COMPLETED);
    clip->AddEvent(done);
  }
  return clip;
}

// Works on an object that already has a group or a clip player: both are reused, and the three
// clips are added. "Hide" only fades, without scaling.
Platform::ClipPlayer* MainPart(SceneObject& o) {
  if (!o.GetComponent<Platform::CanvasGroup>()) o.AddComponent<Platform::CanvasGroup>();
  auto* clips = o.GetComponent<Platform::ClipPlayer>();
  if (!clips) clips = o.AddComponent<Platform::ClipPlayer>();
  if (auto c = Clip("Appear", 0.25f, 0, 1, 0.92f, 1)) clips->AddClip(c);
  if (auto c = Clip("Disappear", 0.2f, 1, 0, 1, 0.95f)) clips->AddClip(c);
  if (auto c = Clip("Hide", 0.2f, 1, 0)) clips->AddClip(c);
  return clips;
}

Platform::TextLabel* Text(SceneObject& parent, const std::string& name, float x, float y, float w, float h, float size, bool bold,
                          Platform::Color ink) {
  auto o = FT::Ui(&parent, name);
  FT::Place(*o, x, y, w, h);
  auto* label = FT::Label(*o, "", size, ink, bold);
  label->SetRaycastTarget(false);
  label->SetShrinkToFit(true);
  return label;
}

DialogButton* Button(SceneObject& parent, const std::string& action, const std::string& captionKey, float x, float y, float w,
                     float h, Platform::Color color, float fontSize) {
  Platform::TextLabel* label = nullptr;
  DialogButton* button = FT::MakeButton(parent, action, x, y, w, h, color, fontSize, &label);
  if (label) label->SetText(captionKey.empty() ? std::string() : StringUtils::Localize(captionKey));
  return button;
}

DialogButton* CloseButton(SceneObject& parent, const std::string& action, float x, float y, float side) {
  Platform::TextLabel* label = nullptr;
  DialogButton* button = FT::MakeButton(parent, action, x, y, side, side, kRed, side * 0.5f, &label);
  if (label) label->SetText("X");
  return button;
}

// The panel is new here, so its components are added without looking for existing ones. `clips`
// may be null when the caller does not need the player, and the caller has to activate the panel
// to show it.
std::shared_ptr<SceneObject> Popup(SceneObject& parent, const std::string& name, float w, float h, Platform::ClipPlayer** clips) {
  auto o = FT::Ui(&parent, name);
  FT::Place(*o, 0, 0, w, h);
  FT::Shape(*o, kPanel, 36)->SetOutline(6, kFrame);
  o->AddComponent<Platform::CanvasGroup>();
  auto* player = o->AddComponent<Platform::ClipPlayer>();
  if (auto c = Clip("Appear", 0.25f, 0, 1, 0.85f, 1)) player->AddClip(c);
  if (auto c = Clip("Disappear", 0.2f, 1, 0, 1, 0.9f)) player->AddClip(c);
  if (clips) *clips = player;
  o->SetActive(false);
  return o;
}

// A duel card's name: the player's whole name, as the duel board's rows show it.
constexpr int32_t kCardNameSymbols = 16;

namespace {
template <class View>
View* MakeCard(SceneObject& parent, const std::string& name, float x, float y, float w, float h, bool player) {
  auto o = FT::Ui(&parent, name);
  FT::Place(*o, x, y, w, h);
  FT::Shape(*o, player ? Platform::Color{0.85f, 0.95f, 0.8f, 1} : Platform::Color{0.86f, 0.9f, 1.0f, 1}, 24, false)
      ->SetOutline(4, player ? Platform::Color{0.3f, 0.6f, 0.25f, 1} : kFrame);
  auto* card = o->AddComponent<View>();
  // The whole name fits the card's width.
  card->trimNameSymbols = kCardNameSymbols;
  // The picture is a square that leaves room for the name: a 260 x 340 card gives min(220, 260) =
  // 220, centred at 170 - 14 - 110 = 46. A card must be wider than 40 and higher than 80 for a
  // positive side.
  const float side = std::min(w - 40, h - 80);
  auto picture = FT::Ui(o.get(), "Avatar");
  FT::Place(*picture, 0, h * 0.5f - 14 - side * 0.5f, side, side);
  PlayerAvatar::BuildParts(*card, *picture, side);
  auto nameLabel = SceneObject::HandleOf(Text(*o, "Name", 0, -h * 0.5f + 36, w - 20, 44, 34, true));
  // The two views keep the name differently, as one handle or as a list, so the branch is chosen
  // at compile time; an ordinary if would need both members in each type.
  if constexpr (std::is_same_v<View, PlayerAvatarWithName>)
    card->_userName = nameLabel;
  else
    card->_userNames.push_back(nameLabel);
  return card;
}
}  // namespace

PlayerAvatarWithMultipleNames* Card(SceneObject& parent, const std::string& name, float x, float y, float w, float h,
                                    bool player) {
  return MakeCard<PlayerAvatarWithMultipleNames>(parent, name, x, y, w, h, player);
}

PlayerAvatarWithName* NamedCard(SceneObject& parent, const std::string& name, float x, float y, float w, float h, bool player) {
  return MakeCard<PlayerAvatarWithName>(parent, name, x, y, w, h, player);
}

void ShowPlayer(PlayerAvatar* card, const PlayerAvatarData& data) {
  // The run's pictures and rank marks; a player without a picture address keeps our own portrait.
  if (card) card->SetData(data, [] { return PlayerAvatar::DefaultContext(); });
}

std::string ShownName(const PlayerAvatarWithMultipleNames* card) {
  if (card)
    for (const auto& n : card->_userNames)
      if (const Platform::TextLabel* l = n.get()) return l->text();
  return {};
}

std::string ShownName(const PlayerAvatarWithName* card) {
  const Platform::TextLabel* l = card ? card->_userName.get() : nullptr;
  return l ? l->text() : std::string();
}

std::shared_ptr<SceneObject> Coin(SceneObject& parent, float x, float y, float side) {
  auto o = FT::Ui(&parent, "Coin");
  FT::Place(*o, x, y, side, side);
  auto* disc = FT::Shape(*o, kGold, 0, false);
  disc->SetShape(Platform::SpriteShape::Ellipse);
  // The rim is a tenth of the side but at least 2: a side of 40 gives 4, a side of 10 gives 2.
  disc->SetOutline(std::max(2.0f, side * 0.1f), {0.75f, 0.5f, 0.1f, 1});
  return o;
}

Platform::Image* Star(SceneObject& parent, const std::string& name, float x, float y, float side, bool lit) {
  auto o = FT::Ui(&parent, name);
  FT::Place(*o, x, y, side, side);
  // `lit` only picks the fill at build time; a later change has to go through the returned image.
  auto* star = FT::Shape(*o, lit ? kGold : Platform::Color{0.75f, 0.77f, 0.82f, 1}, 0, false);
  star->SetShape(Platform::SpriteShape::Diamond);
  star->SetOutline(3, {0.55f, 0.42f, 0.12f, 1});
  return star;
}

}  // namespace PvpLooks

}  // namespace Tillbrook::Game
