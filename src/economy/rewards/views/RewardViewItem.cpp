/*
 * Turns a reward into what the player sees: its amount text, name and picture, and the item that
 * carries them. Texts come from the string table first and from a small built-in English list
 * second. Pictures are looked up from the most specific map to the most general, with one
 * placeholder configuration shared by everyone who asks for it. An item takes its type and amount
 * through SetData, while its picture is set separately, by a subclass or by ApplyOwnedRewardLook.
 * The item's stored reward type is also what RewardSlotPosition later matches to find where a
 * reward sits. BuildItem wires the handles that the item methods use, and most of those methods
 * simply skip a handle that is empty.
 */
#include "economy/rewards/views/RewardViewItem.h"

#include <algorithm>
#include <charconv>

#include "core/StringUtils.h"
#include "economy/rewards/RewardPack.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/SkeletonPlayer.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "RewardViews:";

// The one mutable instance behind Default and SetDefault, built on first use. Default hands out a
// reference to it, so a reference kept by a caller sees a later SetDefault.
RewardViewServices& ViewServices() {
  static RewardViewServices s;
  return s;
}

// Accepts only text that is a number from its first character to its last: "12" gives 12, while
// "", "12a", " 12", "+12" and values outside int32_t give nullopt. A leading minus is allowed.
std::optional<int32_t> ParseInt(const std::string& text) {
  int32_t v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
  return v;
}

// English texts of the keys the reward views show, while the game has no localizer.
std::string EnglishOf(const std::string& key) {
  static const std::map<std::string, std::string> kTexts = {
      {"standard_text_new", "New!"},        {"standard_text_collect", "Collect"},        {"reward_dialog_title", "Your reward"},
      {"chest_tap_to_open", "Tap to open"}, {"standard_text_standard_reward", "Reward"},
  };
  const auto it = kTexts.find(key);
  // An unknown key comes back unchanged, so a label shows the key instead of going blank.
  return it == kTexts.end() ? key : it->second;
}
}  // namespace

const RewardViewServices& RewardViewServices::Default() { return ViewServices(); }
// Replaces the whole set of callbacks; one left empty in the argument is empty afterwards, not
// kept from before.
void RewardViewServices::SetDefault(RewardViewServices services) { ViewServices() = std::move(services); }

// An empty result from the table counts as a missing entry, so a string deliberately left empty
// there still falls through to the English list.
std::string RewardViewText(const std::string& key) {
  std::string text = Corvanta::Core::Utils::CStringUtils::Find(key);
  return text.empty() ? EnglishOf(key) : text;
}

// The table is probed first because the counted form is only asked for when the key has an entry.
// Without one the key itself is returned, since the English list holds no reward names.
std::string RewardNameText(const RewardData& reward) {
  const std::string key = "reward_name_" + std::string(RewardTypeName(reward.RewardType));
  if (Corvanta::Core::Utils::CStringUtils::Find(key).empty()) return EnglishOf(key);
  return Corvanta::Core::Utils::CStringUtils::LocalizeCount(key, reward.Count);
}

// Rewards with a count of zero or less are left out, and the separator is added only once
// something has been written. Counts of 500, 0 and 2 therefore give two parts with one separator,
// and a list with nothing to show gives an empty string.
std::string RewardsListText(const std::vector<RewardData>& rewards, const std::string& separator) {
  std::string text;
  for (const RewardData& r : rewards) {
    if (r.Count <= 0) continue;
    if (!text.empty()) text += separator;
    text += Tillbrook::Utils::StringUtils::GetRewardText(r, false) + " " + RewardNameText(r);
  }
  return text;
}

// ---- pictures ----

std::optional<RewardSprite> RewardImageMapConfig::TryGetSprite(RewardTypes type) const {
  const auto it = map.find(type);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

// Works on a copy because an album pack may be swapped for coins before the lookup.
std::optional<RewardSprite> RewardImageMapConfig::TryGetSprite(const RewardData& rewardData) const {
  RewardData reward = rewardData;
  if (reward.RewardType == RewardTypes::AlbumPack) {
    const Utils::RewardTextServices& albums = Utils::StringUtils::GetRewardTextServices();
    // An unset callback counts as no event running, so packs then show as coins.
    const bool running = albums.isAlbumEventActive && albums.isAlbumEventActive();
    if (!running) {
      // Outside its event a pack is paid as coins, so it is shown as them.
      std::optional<int32_t> gold;
      // Only a key that parses as a whole number can be priced; otherwise the pack's own count is
      // carried over to the coins.
      if (auto id = ParseInt(reward.Key); id && albums.packGoldEquivalent) gold = albums.packGoldEquivalent(*id);
      reward = RewardData{RewardTypes::coins, gold.value_or(reward.Count), ""};
    }
  }
  // A picture for the exact type and key wins over the one for the type in general, so the order
  // of these two lookups matters.
  const auto it = stringSpriteMap_.find(GetTypeKeyString(reward));
  if (it != stringSpriteMap_.end()) return it->second;
  return TryGetSprite(reward.RewardType);
}

// Built once and then shared, which is why callers get it as const.
std::shared_ptr<const RewardImageMapConfig> RewardImageMapConfig::Placeholder() {
  static const std::shared_ptr<const RewardImageMapConfig> kConfig = [] {
    using S = Platform::SpriteShape;
    auto c = std::make_shared<RewardImageMapConfig>();
    const Platform::Color gold{0.99f, 0.8f, 0.2f, 1}, blue{0.25f, 0.55f, 0.9f, 1}, green{0.36f, 0.69f, 0.26f, 1},
        purple{0.6f, 0.35f, 0.8f, 1}, red{0.85f, 0.33f, 0.31f, 1}, teal{0.2f, 0.7f, 0.7f, 1}, orange{0.95f, 0.55f, 0.2f, 1};
    c->map = {
        {RewardTypes::coins, {S::Ellipse, gold, "$"}},
        // A free round is a round played: the play sign (a lone "F" said nothing to a player).
        {RewardTypes::freeLevels, {S::RoundedRectangle, green, "\u25B6"}},
        {RewardTypes::freeUndo, {S::RoundedRectangle, blue, "U"}},
        {RewardTypes::freeWildCard, {S::RoundedRectangle, purple, "W"}},
        {RewardTypes::freeExtraCards, {S::RoundedRectangle, orange, "+"}},
        {RewardTypes::VIPPoints, {S::Diamond, purple, "V"}},
        {RewardTypes::tournamentCurrency, {S::Diamond, teal, "T"}},
        {RewardTypes::tournamentPoints, {S::Diamond, teal, "P"}},
        {RewardTypes::cardShirt, {S::RoundedRectangle, red, "C"}},
        {RewardTypes::goldenTicket, {S::RoundedRectangle, gold, "G"}},
        {RewardTypes::freeSpin, {S::Ellipse, orange, "S"}},
        {RewardTypes::eventPoints, {S::Diamond, green, "E"}},
        {RewardTypes::boosterTornadoTime, {S::TriangleUp, blue, "T"}},
        {RewardTypes::boosterTornadoAmount, {S::TriangleUp, blue, "T"}},
        {RewardTypes::boosterWildCardsTime, {S::TriangleUp, purple, "W"}},
        {RewardTypes::boosterWildCardsAmount, {S::TriangleUp, purple, "W"}},
        {RewardTypes::boosterExtraCardsTime, {S::TriangleUp, orange, "+"}},
        {RewardTypes::boosterExtraCardsAmount, {S::TriangleUp, orange, "+"}},
        {RewardTypes::Cosmetic, {S::Ellipse, red, "*"}},
        {RewardTypes::DicesTickets, {S::RoundedRectangle, teal, "D"}},
        {RewardTypes::SlotsBucks, {S::Ellipse, green, "B"}},
        {RewardTypes::NoAds, {S::RoundedRectangle, red, "A"}},
        {RewardTypes::AlbumPack, {S::RoundedRectangle, purple, "P"}},
        {RewardTypes::AlbumCard, {S::RoundedRectangle, purple, "K"}},
    };
    return c;
  }();
  return kConfig;
}

// The chest's own map goes by type alone and is asked first. An entry there hides the shared
// configuration's pictures for single keys, and for album packs its swap to coins as well.
std::optional<RewardSprite> ChestConfig::GetRewardSprite(const RewardData& rewardData) const {
  if (const auto it = rewardImageMap_.find(rewardData.RewardType); it != rewardImageMap_.end()) return it->second;
  if (rewardImageMapConfig_) return rewardImageMapConfig_->TryGetSprite(rewardData);
  return std::nullopt;
}

// With no key to go by, this form finds only the picture of the type, and an album pack is never
// turned into coins here.
std::optional<RewardSprite> ChestConfig::GetRewardSprite(RewardTypes rewardType) const {
  if (const auto it = rewardImageMap_.find(rewardType); it != rewardImageMap_.end()) return it->second;
  if (rewardImageMapConfig_) return rewardImageMapConfig_->TryGetSprite(rewardType);
  return std::nullopt;
}

// A type without an entry and an entry holding an empty function are treated alike: an error is
// logged and null is returned, so callers must check the result.
RewardViewItem* ChestConfig::GetRewardObject(RewardTypes rewardType, Platform::SceneObject& parent) const {
  const auto it = rewardObjectMap_.find(rewardType);
  if (it == rewardObjectMap_.end() || !it->second) {
    Platform::Log::Error(kArea, "no view template for reward type " + std::string(RewardTypeName(rewardType)));
    return nullptr;
  }
  return it->second(parent);
}

std::shared_ptr<const ChestConfig> ChestConfig::Placeholder() {
  static const std::shared_ptr<const ChestConfig> kConfig = [] {
    auto c = std::make_shared<ChestConfig>();
    c->rewardImageMapConfig_ = RewardImageMapConfig::Placeholder();
    c->testRewards_ = {{RewardTypes::coins, 500, ""}, {RewardTypes::freeUndo, 2, ""}, {RewardTypes::freeWildCard, 1, ""}};
    for (int32_t type = 1; type <= 3; ++type) {
      // "Finish" grows with the type: 0.6 s for chest 1, 0.7 s for chest 2 and 0.8 s for chest 3.
      std::vector<Platform::SkeletonAnimation> tracks = {
          {"Appear", 0.6f, {}}, {"Idle", 1.2f, {}}, {"Finish", 0.5f + 0.1f * float(type), {}}};
      c->chestSkeletonMap_[type] = Platform::SkeletonData::Create("Chest" + std::to_string(type), std::move(tracks));
    }
    return c;
  }();
  return kConfig;
}

// ---- items ----

std::string UniversalTextItem::text() const {
  // The first label present decides, even when its text is empty.
  if (Platform::TextLabel* l = valueTextMesh.get()) return l->text();
  if (Platform::TextLabel* l = valueText.get()) return l->text();
  return {};
}

// Writes to both labels where both exist, so text() gives the same answer whichever it reads.
void UniversalTextItem::SetText(const std::string& text) {
  if (Platform::TextLabel* l = valueTextMesh.get()) l->SetText(text);
  if (Platform::TextLabel* l = valueText.get()) l->SetText(text);
}

void UniversalTextItem::SetFontSize(int size) {
  if (Platform::TextLabel* l = valueTextMesh.get()) l->SetFontSize(float(size));
  if (Platform::TextLabel* l = valueText.get()) l->SetFontSize(float(size));
}

Platform::ClipPlayer* RewardViewItem::Animation() const { return animation_.get(); }

// The sprite and aspect flag are remembered even when the item has no image to draw them on.
void RewardViewItem::SetSprite(const RewardSprite& sprite, bool preserveAspect) {
  sprite_ = sprite;
  preserveAspect_ = preserveAspect;
  if (Platform::Image* i = image.get()) {
    i->SetShape(sprite.shape);
    i->SetColor(sprite.color);
    i->SetCornerRadius(18);
  }
  if (Platform::TextLabel* g = imageGlyph.get()) g->SetText(sprite.glyph);
}

// Hides the picture through a transparent colour and leaves its object active.
void RewardViewItem::ClearSprite() {
  sprite_.reset();
  if (Platform::Image* i = image.get()) i->SetColor({1, 1, 1, 0});
  if (Platform::TextLabel* g = imageGlyph.get()) g->SetText("");
}

// Sets type and amount but leaves the picture alone; a subclass or the caller supplies that.
void RewardViewItem::SetData(const RewardData& data) {
  rewardType = data.RewardType;
  SetText(Utils::StringUtils::GetRewardText(data, true));
}

// Call it after SetData, which would otherwise overwrite the "New!" text of a card shirt. When a
// service is unset or has no sprite for the key, the picture already on the item stays. Other
// reward types pass through untouched.
void ApplyOwnedRewardLook(RewardViewItem& item, const RewardData& reward) {
  const RewardViewServices& services = RewardViewServices::Default();
  if (reward.RewardType == RewardTypes::cardShirt) {
    if (services.cardShirtSprite)
      if (auto s = services.cardShirtSprite(reward.Key)) item.SetSprite(*s, true);
    item.SetText(RewardViewText("standard_text_new"));
  } else if (reward.RewardType == RewardTypes::Cosmetic) {
    if (services.cosmeticIcon)
      if (auto s = services.cosmeticIcon(reward.Key)) item.SetSprite(*s, true);
  }
}

// Works one way only: false returns at once and does not take down a mark already shown.
void RewardViewItem::SetClaimed(bool value) {
  if (!value) return;
  if (Platform::SceneObject* mark = claimedIcon_.get()) mark->SetActive(true);
  // The group's alpha applies to the whole item, so a faded slot must be made opaque for the mark
  // to be seen.
  if (Platform::CanvasGroup* g = canvasGroup_.get()) g->SetAlpha(1);
}

void RewardViewItem::Appear(int /*i*/) {
  // The game has no sound module yet: only the clip plays.
  ClipOps::Play(animation_.get(), "Appear");
}

void RewardViewItem::SetAlpha(float alpha) {
  if (Platform::CanvasGroup* g = canvasGroup_.get()) g->SetAlpha(alpha);
}

Platform::Vector3 RewardViewItem::ImagePosition() const {
  if (Platform::Image* i = image.get()) return i->gameObject().transform().position();
  return gameObject().transform().position();
}

// The type and amount are set before the lookup, so a type without a sprite still shows its amount
// and keeps its earlier picture; the error goes to the log.
void RewardViewItemWithSprites::SetData(const RewardData& data) {
  RewardViewItem::SetData(data);
  if (const auto it = typeSpriteMap_.find(data.RewardType); it != typeSpriteMap_.end()) {
    SetSprite(it->second, true);
    return;
  }
  Platform::Log::Error(kArea, "No sprite for rewardType: " + std::string(RewardTypeName(data.RewardType)));
}

// Does not call the base version: the amount is the bare count with a plus, so 5 reads "+5".
void RewardTooltipViewItem::SetData(const RewardData& data) {
  rewardType = data.RewardType;
  SetText("+" + std::to_string(data.Count));
}

// The first slot of that type in list order wins, whether or not it is active, and empty handles
// are skipped. With no match the owner's own position is used, so callers always get a point.
Platform::Vector3 RewardSlotPosition(const std::vector<Platform::Handle<RewardViewItem>>& slots, RewardTypes rewardType,
                                     const Platform::SceneObject& owner) {
  for (const auto& h : slots)
    if (RewardViewItem* item = h.get(); item && item->rewardType == rewardType) return item->gameObject().transform().position();
  return owner.transform().position();
}

// ---- looks ----

namespace RewardViewLooks {

Platform::TextLabel* Label(Platform::SceneObject& o, const std::string& text, float size, Platform::Color color) {
  auto* l = o.AddComponent<Platform::TextLabel>();
  l->SetText(text);
  l->SetFontSize(size);
  l->SetColor(color);
  l->SetBold(true);
  // Labels take no pointer hits, so a tap on the text is not caught by it.
  l->SetRaycastTarget(false);
  return l;
}

// Lays the picture at the top and the amount at the bottom. For a size of 100 by 150 the picture
// is min(100, 93) = 93 square, centred at y 28.5 and ending at -18; the amount is 51 high, centred
// at -48 and starting at -22.5, so they do not overlap.
RewardViewItem* BuildItem(Platform::SceneObject& parent, Platform::Vector2 size, const std::string& name,
                          const std::function<RewardViewItem*(Platform::SceneObject&)>& addView) {
  auto root = Ui(&parent, name);
  Place(*root, 0, 0, size.x, size.y);
  auto* group = root->AddComponent<Platform::CanvasGroup>();
  const float picture = std::min(size.x, size.y * 0.62f);
  auto pic = Ui(root.get(), "Image");
  Place(*pic, 0, size.y * 0.5f - picture * 0.5f, picture, picture);
  auto* image = pic->AddComponent<Platform::Image>();
  image->SetShape(Platform::SpriteShape::Ellipse);
  image->SetRaycastTarget(false);
  auto glyphObject = Ui(pic.get(), "Glyph");
  glyphObject->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  auto* glyph = Label(*glyphObject, "", picture * 0.5f, {1, 1, 1, 1});
  auto amount = Ui(root.get(), "Amount");
  // The amount is 40 wider than the item, giving long texts room beyond its edges.
  Place(*amount, 0, -size.y * 0.5f + size.y * 0.18f, size.x + 40, size.y * 0.34f);
  auto* text = Label(*amount, "", std::max(20.0f, size.y * 0.2f), kInk);
  auto claimed = Ui(pic.get(), "Claimed");
  Place(*claimed, picture * 0.35f, -picture * 0.35f, picture * 0.4f, picture * 0.4f);
  auto* tick = claimed->AddComponent<Platform::Image>();
  tick->SetShape(Platform::SpriteShape::Ellipse);
  tick->SetColor({0.36f, 0.69f, 0.26f, 1});
  tick->SetRaycastTarget(false);
  claimed->SetActive(false);
  // The view is added once its children exist, but its handles are filled only afterwards, so code
  // run inside addView cannot use them yet. It must return an item, as the result is used
  // directly.
  RewardViewItem* item = addView(*root);
  item->image = Platform::SceneObject::HandleOf(image);
  item->imageGlyph = Platform::SceneObject::HandleOf(glyph);
  item->valueTextMesh = Platform::SceneObject::HandleOf(text);
  item->claimedIcon_ = claimed->handle();
  item->canvasGroup_ = Platform::SceneObject::HandleOf(group);
  return item;
}

}  // namespace RewardViewLooks

}  // namespace Tillbrook::Game
