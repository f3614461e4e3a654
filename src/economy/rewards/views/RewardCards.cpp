/*
 * Deals a reward card in, puts a reward on it and turns it over, with routines waiting where a
 * clip has to end. BuildCard nests the nodes and fills the handles the other methods read, so it
 * comes before them. The moving node holds the turning node, so each clip player has a transform
 * of its own. Setting the reward is a separate call, and neither the flight nor the opening looks
 * at it.
 */
#include "economy/rewards/views/RewardCards.h"

#include <charconv>

#include "platform/anim/ClipPlayer.h"
#include "platform/anim/Ease.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {

void DialogsRewardCard::SetReward(const RewardData& rewardData) {
  RewardViewItem* item = rewardViewItem_.get();
  if (!item) return;
  item->SetData(rewardData);
  const RewardViewServices& services = RewardViewServices::Default();
  std::optional<RewardSprite> sprite;
  switch (rewardData.RewardType) {
    case RewardTypes::cardShirt:
      item->SetText(RewardViewText("standard_text_new"));
      if (services.cardShirtSprite) sprite = services.cardShirtSprite(rewardData.Key);
      break;
    case RewardTypes::Cosmetic:
      item->SetText(RewardViewText("standard_text_new"));
      if (services.cosmeticIcon) sprite = services.cosmeticIcon(rewardData.Key);
      break;
    case RewardTypes::AlbumPack:
      // An album pack is looked up with the whole reward, while the default case passes the type
      // alone: two coin rewards with different keys get the same picture there.
      if (rewardsImageConfig_) sprite = rewardsImageConfig_->TryGetSprite(rewardData);
      break;
    case RewardTypes::none: break;
    default:
      if (rewardsImageConfig_) sprite = rewardsImageConfig_->TryGetSprite(rewardData.RewardType);
      break;
  }
  // Without a picture the template's stays.
  if (sprite) item->SetSprite(*sprite, true);
}

void DialogsRewardCard::SetPosition(Platform::Vector2 spawnPosition) {
  Platform::SceneObject* node = positionContainer_ ? positionContainer_.get() : &gameObject();
  const Platform::Vector3 at = node->transform().position();
  node->transform().SetPosition({spawnPosition.x, spawnPosition.y, at.z});
}

Platform::RoutineHandle DialogsRewardCard::Appear(Platform::Vector2 spawnPosition, std::function<void()> callback) {
  return StartRoutine(AppearRoutine(spawnPosition, std::move(callback)), "DialogsRewardCard.Appear");
}

// The spawn point is in world space, but the flight runs in local space and ends at (0, 0), the
// parent's origin. From a local (300, -200), 0.2 s gives k = 0.5 and e = 0.75, so the card is at
// (75, -50).
Platform::Routine DialogsRewardCard::AppearRoutine(Platform::Vector2 spawnPosition, std::function<void()> callback) {
  SetPosition(spawnPosition);
  Platform::SceneObject* node = positionContainer_ ? positionContainer_.get() : &gameObject();
  // The node can be destroyed while the routine waits, so each step looks it up again through the
  // handle.
  Platform::Handle<Platform::SceneObject> moving = node->handle();
  const Platform::Vector3 from = node->transform().localPosition();
  moving_ = true;
  ClipOps::Play(positionAnimation_.get(), "Appear");
  float t = 0;
  bool moved = false;
  while (!moved || ClipOps::IsPlaying(positionAnimation_.get())) {
    co_await Platform::NextFrame{};
    if (!moved) {
      // With no engine running, one step is the whole flight, so the card lands in a single pass.
      t += Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : kFlySeconds;
      const float k = t >= kFlySeconds ? 1.0f : t / kFlySeconds;
      const float e = Platform::EvaluateEase(Platform::Ease::OutQuad, k);
      if (Platform::SceneObject* n = moving.get()) n->transform().SetLocalPosition({from.x * (1 - e), from.y * (1 - e), from.z});
      moved = k >= 1.0f;
    }
  }
  // Cleared before the callback, which therefore already finds moving() false.
  moving_ = false;
  ClipOps::Play(positionAnimation_.get(), "Idle");
  if (callback) callback();
}

Platform::RoutineHandle DialogsRewardCard::OpenAsChose(const std::string& clip) {
  return StartRoutine(OpenRoutine(clip), "DialogsRewardCard.Open");
}

// The clip name is taken by value because the routine can outlive the caller's string.
Platform::Routine DialogsRewardCard::OpenRoutine(std::string clip) {
  IsOpen = true;
  Platform::Canvas* canvas = canvas_.get();
  // BuildCard adds no canvas; the first opening creates one and later openings reuse it.
  if (!canvas) {
    canvas = gameObject().AddComponent<Platform::Canvas>();
    canvas_ = Platform::SceneObject::HandleOf(canvas);
  }
  canvas->SetOverrideSorting(true);
  canvas->SetSortingLayerName("Dialogs");
  canvas->SetSortingOrder(1);
  Turn(clip);
  while (ClipOps::IsPlaying(rotationAnimation_.get())) co_await Platform::NextFrame{};
}

// Starts the clip and returns at once; IsOpen and the drawing order stay as they are.
void DialogsRewardCard::OpenAsLost() { Turn("OpenAsLost"); }
void DialogsRewardCard::Disable() { Turn("Disable"); }

void DialogsRewardCard::Turn(const std::string& clip) {
  // Recorded even when there is no clip player, so it tells which turn was asked for last.
  lastTurn_ = clip;
  ClipOps::Play(rotationAnimation_.get(), clip);
}

void VariableCoinsDialogRewardCard::SetReward(const RewardData& rewardData) {
  if (rewardData.RewardType == RewardTypes::coins && !rewardData.Key.empty()) {
    int k = -1;
    const char* end = rewardData.Key.data() + rewardData.Key.size();
    auto [p, ec] = std::from_chars(rewardData.Key.data(), end, k);
    // The whole key has to be a number within the list: with three icons "2" takes the last one,
    // while "3", "-1" and "2x" go to the base lookup.
    if (ec == std::errc() && p == end && k >= 0 && k < int(coinIcons_.size())) {
      if (RewardViewItem* item = rewardViewItem_.get()) {
        item->SetData(rewardData);
        item->SetSprite(coinIcons_[size_t(k)], true);
      }
      return;
    }
  }
  DialogsRewardCard::SetReward(rewardData);
}

namespace RewardCardLooks {
DialogsRewardCard* BuildCard(Platform::SceneObject& parent, Platform::Vector2 size,
                             const std::function<DialogsRewardCard*(Platform::SceneObject&)>& addView) {
  auto root = RewardViewLooks::Ui(&parent, "RewardCard");
  RewardViewLooks::Place(*root, 0, 0, size.x, size.y);
  auto node = RewardViewLooks::Ui(root.get(), "Position");
  RewardViewLooks::Place(*node, 0, 0, size.x, size.y);
  auto* plate = node->AddComponent<Platform::Image>();
  plate->SetShape(Platform::SpriteShape::RoundedRectangle);
  plate->SetCornerRadius(20);
  plate->SetColor({0.97f, 0.93f, 0.82f, 1});
  plate->SetOutline(6, {0.55f, 0.38f, 0.2f, 1});
  auto* position = node->AddComponent<Platform::ClipPlayer>();
  auto turn = RewardViewLooks::Ui(node.get(), "Turn");
  RewardViewLooks::Place(*turn, 0, 0, size.x, size.y);
  auto* rotation = turn->AddComponent<Platform::ClipPlayer>();
  RewardViewItem* item = RewardViewLooks::Item(*turn, {size.x * 0.8f, size.y * 0.7f});
  // addView has to return a component, as its fields are filled without a check.
  DialogsRewardCard* card = addView(*root);
  card->positionContainer_ = node->handle();
  card->positionAnimation_ = Platform::SceneObject::HandleOf(position);
  card->rotationAnimation_ = Platform::SceneObject::HandleOf(rotation);
  card->rewardViewItem_ = Platform::SceneObject::HandleOf(item);
  card->valueText_ = item->valueTextMesh;
  return card;
}
}  // namespace RewardCardLooks

}  // namespace Tillbrook::Game
