/*
 * Assembles the HUD badge in code and afterwards refreshes it through handles to its parts, so an
 * update aimed at a part that is gone does nothing. Build creates the parts and passes taps on to
 * OnClick; SetData then writes the level, the rank's name and the bar. SetData and
 * ShowProgressAnimation both draw the bar through SetBar, which also stores the share that
 * BarShare returns. The animation draws just the bar, so the level number stays as it was until
 * SetData is called again.
 */
#include "map/status/PlayerStatusBadge.h"

#include <algorithm>
#include <tuple>

#include "core/LocalizedText.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "map/MapHUD.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {

namespace {
using RewardViewLooks::Label;
using RewardViewLooks::Place;
using RewardViewLooks::Ui;
constexpr Platform::Color kPlayerStatusBadgeInk{0.35f, 0.22f, 0.1f, 1};
}  // namespace

PlayerStatusBadge* PlayerStatusBadge::Build(Platform::SceneObject& hudRoot) {
  const HudPlate made = BuildHudPlate(hudRoot, kObjectName, {400, 124}, {240, -382});
  const std::shared_ptr<Platform::SceneObject>& root = made.root;
  Platform::Button* button = made.button;
  auto* badge = root->AddComponent<PlayerStatusBadge>();
  // The handler holds a handle, not the pointer, so a tap that comes after the badge is gone finds
  // null and is dropped.
  badge->click_ = button->onClick.Subscribe([h = Platform::SceneObject::HandleOf(badge)] {
    if (PlayerStatusBadge* b = h.get()) b->OnClick.Invoke();
  });

  // The player's picture on the left, the level in a round mark over its lower right corner.
  PlayerAvatar* avatar = PlayerAvatar::Build(*root, "Avatar", kAvatarSide);
  Place(avatar->gameObject(), -140, 4, kAvatarSide, kAvatarSide);
  // The picture lies over the plate, so its images give up raycasts; otherwise they would take the
  // taps meant for the plate's button.
  for (auto* image : avatar->gameObject().GetComponentsInChildren<Platform::Image>(true)) image->SetRaycastTarget(false);
  badge->avatar_ = Platform::SceneObject::HandleOf(avatar);
  auto mark = Ui(root.get(), "Level");
  Place(*mark, -104, -42, 44, 44);
  auto* markImage = mark->AddComponent<Platform::Image>();
  markImage->SetShape(Platform::SpriteShape::Ellipse);
  markImage->SetColor({0.3f, 0.5f, 0.85f, 1});
  markImage->SetOutline(4, {0.15f, 0.28f, 0.55f, 1});
  markImage->SetRaycastTarget(false);
  badge->level_ = Platform::SceneObject::HandleOf(Label(*mark, "0", 28, {1, 1, 1, 1}));

  // The rank's name between the picture and the rank's sign, drawn smaller when a language's name
  // is longer than that room (it ran under the sign).
  auto rank = Ui(root.get(), "Rank");
  Place(*rank, 31, 32, 222, 50);
  Platform::TextLabel* rankLabel = Label(*rank, "", 34, kPlayerStatusBadgeInk);
  rankLabel->SetShrinkToFit(true);
  badge->rank_ = Platform::SceneObject::HandleOf(rankLabel);
  auto rankIcon = Ui(root.get(), "RankIcon");
  Place(*rankIcon, 168, 32, 44, 44);
  auto* rankIconImage = rankIcon->AddComponent<Platform::Image>();
  rankIconImage->SetRaycastTarget(false);
  badge->rankIcon_ = Platform::SceneObject::HandleOf(rankIconImage);
  badge->rankGlyph_ = Platform::SceneObject::HandleOf(Label(*rankIcon, "", 28, {1, 1, 1, 1}));
  rankIcon->SetActive(false);

  auto bar = Ui(root.get(), "Bar");
  Place(*bar, 60, -28, kBarWidth, 40);
  auto* barImage = bar->AddComponent<Platform::Image>();
  barImage->SetShape(Platform::SpriteShape::RoundedRectangle);
  barImage->SetCornerRadius(18);
  barImage->SetColor({0.45f, 0.33f, 0.22f, 1});
  barImage->SetRaycastTarget(false);
  auto fill = Ui(bar.get(), "Fill");
  auto* fillRect = fill->GetComponent<Platform::RectTransform>();
  // Anchors and pivot sit on the bar's left edge at full height. The size delta's x is therefore
  // the fill's width and its y of 0 keeps the full height, which SetBar relies on: a share of 0.5
  // gives 140 of the 280 units, growing to the right.
  fillRect->SetAnchors({0, 0}, {0, 1});
  fillRect->SetPivot({0, 0.5f});
  fillRect->SetAnchoredPosition({0, 0});
  fillRect->SetSizeDelta({0, 0});
  auto* fillImage = fill->AddComponent<Platform::Image>();
  fillImage->SetShape(Platform::SpriteShape::RoundedRectangle);
  fillImage->SetCornerRadius(18);
  fillImage->SetColor({0.4f, 0.78f, 0.3f, 1});
  fillImage->SetRaycastTarget(false);
  badge->fill_ = Platform::SceneObject::HandleOf(fillRect);
  auto text = Ui(bar.get(), "Text");
  text->GetComponent<Platform::RectTransform>()->StretchToParent();
  badge->progress_ = Platform::SceneObject::HandleOf(Label(*text, "", 28, {1, 1, 1, 1}));

  // The badge swells while XP plays into it.
  auto* clips = root->AddComponent<Platform::ClipPlayer>();
  // The two clips mirror each other, 1 to 1.12 and back, so the second starts at the scale the
  // first one ends on. They play once, which lets ShowProgressAnimation wait for their end.
  for (const auto& [name, from, to] : {std::tuple{ENLARGE, 1.0f, kEnlargedScale}, std::tuple{SHRINK, kEnlargedScale, 1.0f}}) {
    auto clip = Platform::ClipAsset::Create(name, 0.15f, Platform::ClipWrap::Once);
    if (!clip) continue;
    for (const char* axis : {"localScale.x", "localScale.y"})
      clip->AddCurve("", "Transform", axis, Platform::AnimationCurve::EaseInOut(0, from, clip->length(), to));
    clips->AddClip(clip);
  }
  badge->additionalAnimation_ = Platform::SceneObject::HandleOf(clips);
  return badge;
}

void PlayerStatusBadge::SetAvatar(const PlayerAvatarData& data) {
  PlayerAvatar* view = avatar_.get();
  if (!view) return;
  // A field that changes how the picture looks has to be part of this comparison, or a record that
  // differs just in that field would be ignored.
  const PlayerAvatarData& shown = view->data();
  if (shown.UserName == data.UserName && shown.AvatarLink == data.AvatarLink && shown.SocialId == data.SocialId &&
      shown.PhotoRectSize == data.PhotoRectSize && shown.Rank == data.Rank && shown.IsUser == data.IsUser)
    return;
  view->SetData(data, [] { return PlayerAvatar::DefaultContext(); });
}

void PlayerStatusBadge::SetBar(float share, const std::string& text) {
  // Just the share is clamped, not the text: 120 of 100 XP draws a full bar under the words "120 /
  // 100".
  share_ = std::clamp(share, 0.0f, 1.0f);
  if (auto* fill = fill_.get()) fill->SetSizeDelta({kBarWidth * share_, 0});
  if (auto* label = progress_.get()) label->SetText(text);
}

void PlayerStatusBadge::SetData(int32_t level, int32_t curXp, int32_t maxXp, bool isMaxLevel, const std::string& rankName) {
  if (auto* label = level_.get()) label->SetText(std::to_string(level));
  if (auto* label = rank_.get()) label->SetText(rankName);
  // A span of zero or less is shown like the top level, which also keeps the division below from
  // dividing by zero.
  if (isMaxLevel || maxXp <= 0) {
    SetBar(1, Corvanta::Core::Utils::LocalizeFormat("player_status_max_level", "Top level"));
    return;
  }
  SetBar(static_cast<float>(curXp) / static_cast<float>(maxXp), std::to_string(curXp) + " / " + std::to_string(maxXp));
}

// With curXp 30, maxXp 100, pending 50 and one second, the target is 80 and halfway through the
// bar reads 55. Pending XP beyond the level is cut at maxXp on the bar, yet onComplete still
// receives the full pending amount. With nothing to play, onComplete runs at once.
Platform::Routine PlayerStatusBadge::ShowProgressAnimation(int32_t curXp, int32_t maxXp, int32_t pending, float seconds,
                                                           std::function<void(int32_t)> onComplete) {
  if (maxXp > 0 && pending > 0) {
    const Platform::Handle<Platform::ClipPlayer> clips = additionalAnimation_;
    if (ClipOps::Play(clips.get(), ENLARGE))
      while (ClipOps::IsPlaying(clips.get())) co_await Platform::NextFrame{};
    const int32_t target = std::min(maxXp, curXp + pending);
    float t = 0;
    while (true) {
      // A duration of zero or less jumps straight to the target. The end test follows the drawing,
      // so the exact target is shown before the loop stops.
      const float k = seconds > 0 ? std::min(1.0f, t / seconds) : 1.0f;
      const int32_t shown = curXp + static_cast<int32_t>(static_cast<float>(target - curXp) * k);
      SetBar(static_cast<float>(shown) / static_cast<float>(maxXp), std::to_string(shown) + " / " + std::to_string(maxXp));
      if (k >= 1) break;
      co_await Platform::NextFrame{};
      // Without a running engine there is no frame time, so the whole duration is added and the
      // next pass finishes.
      t += Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().unscaledDeltaTime : seconds;
    }
    if (ClipOps::Play(clips.get(), SHRINK))
      while (ClipOps::IsPlaying(clips.get())) co_await Platform::NextFrame{};
  }
  if (onComplete) onComplete(pending);
}

std::string PlayerStatusBadge::LevelText() const {
  const auto* label = level_.get();
  return label ? label->text() : std::string();
}

std::string PlayerStatusBadge::ProgressText() const {
  const auto* label = progress_.get();
  return label ? label->text() : std::string();
}

void PlayerStatusBadge::SetRankIcon(const std::optional<RewardSprite>& icon) {
  Platform::Image* image = rankIcon_.get();
  if (!image) return;
  // The glyph is a child of the icon's object and is hidden along with it, so its old text may
  // stay.
  image->gameObject().SetActive(icon.has_value());
  if (!icon) return;
  image->SetShape(icon->shape);
  image->SetColor(icon->color);
  if (Platform::TextLabel* glyph = rankGlyph_.get()) glyph->SetText(icon->glyph);
}

bool PlayerStatusBadge::RankIconShown() const {
  const Platform::Image* image = rankIcon_.get();
  return image && image->gameObject().activeSelf();
}

}  // namespace Tillbrook::Game
