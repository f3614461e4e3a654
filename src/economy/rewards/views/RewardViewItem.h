#pragma once
// The small pieces every reward view is drawn with: a picture of a reward (a placeholder shape with
// a colour and a glyph until real art exists), the lookups that pick the picture of a reward by its
// key or its type, and the reward view item (a picture with its amount text, an optional claimed
// mark and appear clip).
//
//   RewardViewItem* item = RewardViewLooks::Item(*row, {180, 200});
//   item->SetData(reward);                                     // type and amount text
//   if (auto s = RewardImageMapConfig::Placeholder()->TryGetSprite(reward)) item->SetSprite(*s, true);
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataTypes.h"
#include "data/EventRecords.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiBuild.h"

namespace Platform {
class CanvasGroup;
class ClipPlayer;
class Image;
class SkeletonData;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

// The picture of a reward: a shape of a colour with a short glyph on it.
struct RewardSprite {
  Platform::SpriteShape shape = Platform::SpriteShape::Ellipse;
  Platform::Color color{1, 1, 1, 1};
  std::string glyph;
  bool operator==(const RewardSprite&) const = default;
};

// What reward views read of the features that own some rewards (albums, card backs, cosmetics) and
// of the texts. Each may be missing: a view then falls back to the reward's type picture and to the
// text key itself. Set once by the composition root.
struct RewardViewServices {
  std::function<bool()> isAlbumEventActive;
  std::function<std::optional<int32_t>(int32_t packId)> packGoldEquivalent;
  std::function<std::optional<RewardSprite>(const std::string& key)> cardShirtSprite;
  std::function<std::optional<RewardSprite>(const std::string& key)> cosmeticIcon;

  static const RewardViewServices& Default();
  static void SetDefault(RewardViewServices services);
};

// The look of a reward a feature owns: a card back shows its own picture, marked new; a cosmetic
// item its icon. Other rewards are left as they are.
class RewardViewItem;
void ApplyOwnedRewardLook(RewardViewItem& item, const RewardData& reward);

// The localized text of a key; the key's English text where nothing localizes it yet.
std::string RewardViewText(const std::string& key);
// The name of a reward's type in the form its count takes ("1 undo", "2 undos"); the key itself
// while nothing localizes it.
std::string RewardNameText(const RewardData& reward);
// The rewards as a player reads them, one a line ("220 coins", "1 undo"): the amount as the player
// gets it and the reward's name; empty rewards are left out.
std::string RewardsListText(const std::vector<RewardData>& rewards, const std::string& separator = "\n");

// Pictures of rewards by their type-and-key string first, then by type.
class RewardImageMapConfig {
 public:
  std::map<std::string, RewardSprite> stringSpriteMap_;
  std::map<RewardTypes, RewardSprite> map;

  std::optional<RewardSprite> TryGetSprite(RewardTypes type) const;
  // An album pack while its event does not run is shown as the coins it pays; then the picture of
  // the type-and-key string, else the type's.
  std::optional<RewardSprite> TryGetSprite(const RewardData& rewardData) const;

  // The game's placeholder pictures: one per reward type.
  static std::shared_ptr<const RewardImageMapConfig> Placeholder();
};

class RewardViewItem;

// Which picture, view template and chest look each reward and chest type uses; shared by the reward
// dialog, the chest dialog and the reward layers.
class ChestConfig {
 public:
  using ItemMaker = std::function<RewardViewItem*(Platform::SceneObject& parent)>;

  std::vector<RewardData> testRewards_;
  std::map<RewardTypes, RewardSprite> rewardImageMap_;
  std::shared_ptr<const RewardImageMapConfig> rewardImageMapConfig_;
  std::map<RewardTypes, ItemMaker> rewardObjectMap_;
  std::map<int32_t, std::shared_ptr<const Platform::SkeletonData>> chestSkeletonMap_;

  // The own type map first, then the image config (by key, then type).
  std::optional<RewardSprite> GetRewardSprite(const RewardData& rewardData) const;
  std::optional<RewardSprite> GetRewardSprite(RewardTypes rewardType) const;
  // A new view made from the template of the type; nullptr (logged) for a type the map lacks.
  RewardViewItem* GetRewardObject(RewardTypes rewardType, Platform::SceneObject& parent) const;
  const std::map<int32_t, std::shared_ptr<const Platform::SkeletonData>>& ChestSkeletonMap() const { return chestSkeletonMap_; }
  std::vector<RewardData> GetTestRewards() const { return testRewards_; }

  // The game's placeholder configuration: the placeholder pictures and three chest looks, each
  // with the tracks "Appear", "Idle" and "Finish".
  static std::shared_ptr<const ChestConfig> Placeholder();
};

// A text shown by whichever of its two labels exist.
class UniversalTextItem : public Platform::Component {
 public:
  std::string ClassName() const override { return "UniversalTextItem"; }
  Platform::Handle<Platform::TextLabel> valueTextMesh;
  Platform::Handle<Platform::TextLabel> valueText;

  std::string text() const;
  virtual void SetText(const std::string& text);
  virtual void SetFontSize(int size);
};

class RewardViewItem : public UniversalTextItem {
 public:
  std::string ClassName() const override { return "RewardViewItem"; }
  Platform::Handle<Platform::Image> image;
  Platform::Handle<Platform::TextLabel> imageGlyph;  // the placeholder picture's glyph
  Platform::Handle<Platform::ClipPlayer> animation_;
  Platform::Handle<Platform::SceneObject> claimedIcon_;
  Platform::Handle<Platform::CanvasGroup> canvasGroup_;
  RewardTypes rewardType = RewardTypes::none;

  Platform::ClipPlayer* Animation() const;
  virtual void SetSprite(const RewardSprite& sprite, bool preserveAspect);
  // No picture: the image is cleared (drawn empty).
  void ClearSprite();
  const std::optional<RewardSprite>& sprite() const { return sprite_; }
  bool preservesAspect() const { return preserveAspect_; }
  // The type, and the reward's text with its prefix ("x3", "1,500", "30 min").
  virtual void SetData(const RewardData& data);
  // true: the claimed mark on and the item opaque; false changes nothing.
  void SetClaimed(bool value);
  // Plays the item's "Appear" clip when it has one.
  void Appear(int i);
  void SetAlpha(float alpha);
  Platform::Vector3 ImagePosition() const;

 private:
  std::optional<RewardSprite> sprite_;
  bool preserveAspect_ = false;
};

// An item whose picture comes from its own type map.
class RewardViewItemWithSprites : public RewardViewItem {
 public:
  std::string ClassName() const override { return "RewardViewItemWithSprites"; }
  std::map<RewardTypes, RewardSprite> typeSpriteMap_;
  void SetData(const RewardData& data) override;
};

// The item of the rewards tooltip: "+" and the plain count.
class RewardTooltipViewItem : public RewardViewItem {
 public:
  std::string ClassName() const override { return "RewardTooltipViewItem"; }
  void SetData(const RewardData& data) override;
};

// Where a reward of the type flies from among fixed slots: the first slot of that type (a hidden one
// too), else the owner's own position.
Platform::Vector3 RewardSlotPosition(const std::vector<Platform::Handle<RewardViewItem>>& slots, RewardTypes rewardType,
                                     const Platform::SceneObject& owner);

// Placeholder looks of the reward views, drawn from shapes and text.
namespace RewardViewLooks {
using Platform::UiBuild::Place;
using Platform::UiBuild::Ui;
Platform::TextLabel* Label(Platform::SceneObject& o, const std::string& text, float size, Platform::Color color);
// An item of that kind (RewardViewItem by default): the picture above its amount, a claimed mark
// (off), a canvas group; the picture takes the upper part of the size.
template <class TItem = RewardViewItem>
TItem* Item(Platform::SceneObject& parent, Platform::Vector2 size, const std::string& name = "Reward");
RewardViewItem* BuildItem(Platform::SceneObject& parent, Platform::Vector2 size, const std::string& name,
                          const std::function<RewardViewItem*(Platform::SceneObject&)>& addView);
inline constexpr Platform::Color kInk{0.29f, 0.18f, 0.07f, 1};

template <class TItem>
TItem* Item(Platform::SceneObject& parent, Platform::Vector2 size, const std::string& name) {
  return static_cast<TItem*>(BuildItem(parent, size, name, [](Platform::SceneObject& o) { return o.AddComponent<TItem>(); }));
}
}  // namespace RewardViewLooks

}  // namespace Tillbrook::Game
