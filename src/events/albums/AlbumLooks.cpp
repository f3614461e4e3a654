/*
 * Draws the album screens out of plain shapes and text: cards, buttons, the prize layer and the
 * card backs that fly into a badge. The builders return handles to the parts they made, and the
 * later calls look each handle up again and skip a part that is gone. A card is built first, then
 * filled, then turned to a side; a prize layer is built hidden, then opened, and its coin can be
 * flown into it. The flying view goes through Build, Init and ShowFlyAnimation in that order, and
 * ends by destroying itself.
 */
#include "events/albums/AlbumLooks.h"

#include <algorithm>
#include <charconv>

#include "core/KeepUnit.h"
#include "core/LocalizedText.h"
#include "core/StringUtils.h"
#include "events/albums/CollectionConfig.h"
#include "platform/anim/Tweens.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace FT = FrameworkTemplates;
using Platform::Color;
using Platform::SceneObject;

namespace AlbumLooks {

// Rejects by length and '#' first, so the parse below has six or eight characters to read.
// "#FF8000" gives 0xFF8000, becomes 0xFF8000FF with full alpha, and comes out as about (1, 0.5, 0,
// 1).
Color ParseColor(const std::string& text, Color fallback) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return fallback;
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
  // from_chars stops quietly at the first character that is no hex digit, so the end must be
  // checked too: "#12G456" parses as 0x12 without an error, and only the end pointer shows that
  // the rest was left over.
  if (error != std::errc{} || end != text.data() + text.size()) return fallback;
  // Six digits carry no alpha. Shifting them up and adding FF brings both lengths to the same
  // RRGGBBAA layout, which the unpacking relies on.
  if (text.size() == 7) value = (value << 8) | 0xFF;
  return {static_cast<float>((value >> 24) & 0xFF) / 255.f, static_cast<float>((value >> 16) & 0xFF) / 255.f,
          static_cast<float>((value >> 8) & 0xFF) / 255.f, static_cast<float>(value & 0xFF) / 255.f};
}

namespace {
const Color kNeutral{0.6f, 0.6f, 0.6f, 1};

// A missing list, a rarity outside it and an entry that can't be parsed all end in the same grey,
// so callers need no check of their own.
Color Pick(const std::vector<std::string>* list, int32_t rarity) {
  if (!list || rarity < 0 || rarity >= static_cast<int32_t>(list->size())) return kNeutral;
  return ParseColor((*list)[static_cast<size_t>(rarity)], kNeutral);
}

// A picture of our own for a card's icon name: a round tile in a colour of the name, with the
// name's first letters on it, so that two cards never look alike.
Color NameColor(const std::string& name) {
  // The hash depends on the name alone, so a card keeps its colour from one run to the next. The
  // unsigned arithmetic wraps by definition. An empty name leaves the starting value and so gets
  // one fixed colour.
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  // Each channel takes its own byte of the hash, squeezed into a middle range: red and green lie
  // between 0.35 and 0.9, blue between 0.3 and 0.75. No tile gets near black or white, and the
  // white letters on it keep some contrast.
  const float r = 0.35f + static_cast<float>(h & 0xFF) / 255.f * 0.55f;
  const float g = 0.35f + static_cast<float>((h >> 8) & 0xFF) / 255.f * 0.55f;
  const float b = 0.3f + static_cast<float>((h >> 16) & 0xFF) / 255.f * 0.45f;
  return {r, g, b, 1};
}

std::string Initials(const std::string& icon) {
  // "card_golden_quince" -> "GQ", "card_apple" -> "Ap": the words after the kind's own prefix.
  std::string name = icon.rfind("card_", 0) == 0 ? icon.substr(5) : icon;
  std::vector<std::string> words;
  size_t at = 0;
  // The bound includes the size itself: after a trailing underscore `at` equals the size, substr
  // gives an empty word there, and the loop ends on npos. Empty words, as from a double
  // underscore, are dropped.
  while (at <= name.size()) {
    const size_t next = name.find('_', at);
    const std::string word = name.substr(at, next == std::string::npos ? std::string::npos : next - at);
    if (!word.empty()) words.push_back(word);
    if (next == std::string::npos) break;
    at = next + 1;
  }
  std::string out;
  // One word gives its first two letters, several give the first letter of the first two, and a
  // third word is ignored. With no words at all the second branch adds nothing and the result
  // stays empty.
  if (words.size() == 1) {
    out = words[0].substr(0, 2);
  } else {
    for (size_t i = 0; i < words.size() && out.size() < 2; ++i) out += words[i][0];
  }
  // The cast to unsigned char is needed because toupper is undefined for the negative values a
  // plain char can hold. A single word gets just its first letter raised ("Ap"); the pass below
  // raises both when there are several words.
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  if (words.size() > 1)
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

Color FrameColor(const CollectionViewConfig* view, int32_t rarity) { return Pick(view ? &view->Frames : nullptr, rarity); }
Color GemColor(const CollectionViewConfig* view, int32_t rarity) { return Pick(view ? &view->GemFrames : nullptr, rarity); }

// Tries three ways in order: coins in money format, then the table of album prizes, then the
// general reward text for any type the table lacks.
std::string RewardLine(const RewardData& reward) {
  using Tillbrook::Utils::StringUtils;
  if (reward.RewardType == RewardTypes::coins)
    return StringUtils::ConvertToMoneyFormat(reward.Count) + " " + Text("collection_coins", "coins");
  // The album's prizes in words; any other kind as the reward views write it.
  // Each in the form its count takes ("1 wild card", "2 wild cards"); the English here is the
  // many's form, for a text that no language holds.
  static const std::pair<RewardTypes, const char*> kWords[] = {{RewardTypes::freeLevels, "{0} free levels"},
                                                               {RewardTypes::freeUndo, "{0} free undos"},
                                                               {RewardTypes::freeWildCard, "{0} wild cards"},
                                                               {RewardTypes::freeExtraCards, "{0} extra cards"},
                                                               {RewardTypes::boosterTornadoAmount, "{0} tornadoes"},
                                                               {RewardTypes::boosterWildCardsAmount, "{0} wild card boosters"},
                                                               {RewardTypes::boosterExtraCardsAmount, "{0} extra card boosters"},
                                                               {RewardTypes::AlbumPack, "{0} album packs"},
                                                               {RewardTypes::cardShirt, "{0} card back"}};
  // The localization key is built from the reward type's name, so a new table row also needs a
  // "collection_reward_" text under that name; without it the English pattern is used. The count
  // goes in twice, once to choose the plural form and once as the text for {0}.
  for (const auto& [type, english] : kWords)
    if (reward.RewardType == type)
      return Corvanta::Core::Utils::LocalizeCountFormat("collection_reward_" + std::string(RewardTypeName(type)), english,
                                                        reward.Count, {std::to_string(reward.Count)});
  return StringUtils::GetRewardText(reward, true);
}

// An empty key skips the lookup and gives the English as it is, which may be empty too. With a key
// but no English, the key itself is the default.
std::string Text(const std::string& key, const std::string& english) {
  if (key.empty()) return english;
  return Corvanta::Core::Utils::LocalizeFormat(key, english.empty() ? key : english);
}

Platform::TextLabel* Label(SceneObject& parent, const char* name, float x, float y, float w, float h, float size, Color color,
                           bool bold) {
  auto o = FT::Ui(&parent, name);
  FT::Place(*o, x, y, w, h);
  auto* l = FT::Label(*o, "", size, color, bold);
  l->SetShrinkToFit(true);
  // A label lets taps through, so text lying over a button doesn't take the button's tap.
  l->SetRaycastTarget(false);
  return l;
}

std::shared_ptr<SceneObject> Plate(SceneObject& parent, const char* name, float x, float y, float w, float h, Color color,
                                   float corner, bool raycast) {
  auto o = FT::Ui(&parent, name);
  FT::Place(*o, x, y, w, h);
  FT::Shape(*o, color, corner, raycast);
  return o;
}

DialogButton* Button(SceneObject& parent, const std::string& action, const std::string& caption, float x, float y, float w,
                     float h, Color color, float fontSize) {
  // The label comes back through the out parameter and starts as null, so the caption is written
  // only if a label was set.
  Platform::TextLabel* label = nullptr;
  DialogButton* b = FT::MakeButton(parent, action, x, y, w, h, color, fontSize, &label);
  if (label) {
    label->SetText(caption);
    label->SetShrinkToFit(true);
  }
  return b;
}

// Changes what an existing button reports without rebuilding it. A button whose action is of
// another kind is left as it was.
void SetAction(DialogButton* button, const std::string& action) {
  if (!button) return;
  if (auto* a = dynamic_cast<DialogButtonAction*>(button->buttonAction())) a->action.field = action;
}

void SetText(const Platform::Handle<Platform::TextLabel>& label, const std::string& text) {
  if (Platform::TextLabel* l = label.get(); l && l->text() != text) l->SetText(text);
}

void SetShown(const Platform::Handle<SceneObject>& o, bool shown) {
  if (SceneObject* s = o.get()) s->SetActive(shown);
}

void ShowFinished(const Platform::Handle<SceneObject>& finished, bool shown) {
  SceneObject* plate = finished.get();
  if (!plate) return;
  // Works on the plate's siblings, so the plate must be a direct child of the prize it covers.
  // Hiding the plate turns every sibling back on, including one that was hidden for a reason of
  // its own; set such a part again after this call.
  if (SceneObject* prize = plate->parent())
    for (const auto& child : prize->children())
      if (child.get() != plate) child->SetActive(!shown);
  plate->SetActive(shown);
}

std::string RewardsText(const std::vector<RewardData>& rewards) {
  std::string out;
  for (const RewardData& r : rewards) {
    // A reward that pays nothing gets no line. The break goes in front of each line but the first,
    // so 5000 coins, 0 undos and 2 wild cards give two lines with no blank between them or at the
    // end.
    if (r.Count <= 0) continue;
    if (!out.empty()) out += "\n";
    out += RewardLine(r);
  }
  return out;
}

DialogShell BuildShell(const Corvanta::Core::ResourceManagement::ObjectTemplate& t, SceneObject* parent, float width,
                       float height) {
  FT::DialogFrame f = FT::BuildFrame(t, parent);
  DialogShell shell;
  shell.root = f.root;
  shell.panel = f.panel;
  shell.title = f.title;
  shell.w = t.Float("width", width, 400, 2000);
  shell.h = t.Float("height", height, 400, 3000);
  // The screens write their own texts where they want them.
  if (f.text) f.text->SetText("");
  return shell;
}

SceneObject* FootButtons(const DialogShell& shell) {
  // Positions are measured from the panel's centre, so the foot is half the height down and 100
  // back up: y is -700 for a panel 1600 high. The three buttons together span -450 to 450.
  const float y = -shell.h * 0.5f + 100;
  DialogButton* shop = Button(*shell.panel, "OpenPackShop", Text("collection_pack_shop_button", "Packs"), -300, y, 300, 110,
                              {0.93f, 0.62f, 0.2f, 1}, 40);
  Button(*shell.panel, "OpenInfoDialog", "?", 0, y, 120, 110, {0.4f, 0.6f, 0.85f, 1}, 56);
  Button(*shell.panel, "CLOSE", Text("standard_text_close", "Close"), 300, y, 300, 110, kRed, 40);
  return shop ? &shop->gameObject() : nullptr;
}

namespace {
// A gold coin of our own: a disc with a rim and a smaller disc stamped in it.
std::shared_ptr<SceneObject> Coin(SceneObject& parent, const char* name, float x, float y, float d) {
  // A corner radius of half the side turns a square plate into a disc. Rim and stamp are fractions
  // of d, so the coin keeps its proportions at any size.
  auto coin = Plate(parent, name, x, y, d, d, {0.98f, 0.8f, 0.2f, 1}, d * 0.5f);
  if (auto* image = coin->GetComponent<Platform::Image>()) image->SetOutline(d * 0.07f, {0.72f, 0.47f, 0.05f, 1});
  auto stamp = Plate(*coin, "Stamp", 0, 0, d * 0.56f, d * 0.56f, {1, 0.88f, 0.4f, 1}, d * 0.28f);
  if (auto* image = stamp->GetComponent<Platform::Image>()) image->SetOutline(d * 0.04f, {0.85f, 0.6f, 0.1f, 1});
  return coin;
}
constexpr float kCoinSize = 130;
// The waiting coin is built at full size and only scaled down, to 58.5 across. Growing to scale 1
// in flight then ends at exactly kCoinSize.
constexpr float kCoinStartScale = 0.45f;
}  // namespace

// The coin hangs on the panel and not on the layer, so it can show while the layer is still
// closed. The rest sits under the layer, which is built complete and hidden at the end.
PrizeLayerLook BuildPrizeLayer(const DialogShell& shell, const char* name, int32_t cards, Platform::Vector2 coinFrom) {
  PrizeLayerLook look;
  const float w = shell.w;
  // The coin waits where the screen shows the prize, small, until a prize is won.
  auto coin = Coin(*shell.panel, "RewardCoin", coinFrom.x, coinFrom.y, kCoinSize);
  coin->transform().SetLocalScale({kCoinStartScale, kCoinStartScale, 1});
  coin->SetActive(false);
  look.coinTemplate = coin->handle();
  auto layer = FT::Ui(shell.panel.get(), name);
  FT::Stretch(*layer);
  // The cover takes raycasts, so taps beside the card don't reach the screen's own buttons while
  // the layer is open.
  FT::Shape(*layer, {0, 0, 0, 0.55f}, 36, true);
  const bool row = cards > 0;
  const float ch = row ? 1120 : 760;
  const float top = ch * 0.5f;
  auto card = Plate(*layer, "Card", 0, 0, w - 120, ch, kPaper, 30);
  if (auto* image = card->GetComponent<Platform::Image>()) image->SetOutline(6, kWood);
  look.header = SceneObject::HandleOf(Label(*card, "Header", 0, top - 110, w - 180, 150, 46, kInk));
  if (row) {
    // Cards of the albums laid out for show; which ones is drawn anew each time the layer opens.
    auto r = FT::Ui(card.get(), "EndCards");
    FT::Place(*r, 0, top - 390, w - 160, 320);
    look.cardsRow = r->handle();
    const float cw = 200, cardH = 280, gap = 30;
    for (int32_t i = 0; i < cards; ++i) {
      // Centres the row around 0 for any count, one step being 230: three cards stand at -230, 0
      // and 230, four at -345, -115, 115 and 345.
      const float x = (static_cast<float>(i) - static_cast<float>(cards - 1) * 0.5f) * (cw + gap);
      CardLook c = BuildCard(*r, "EndCard" + std::to_string(i), x, 0, cw, cardH);
      // A new card shows its back, so it is turned here. Its face has no picture or name until
      // FillCard is called on it.
      ShowSide(c, CardSide::Face);
      look.cards.push_back(std::move(c));
    }
  }
  // With a row, top is 560 and the rewards sit at -230, below the cards (10 to 330) and above the
  // collect button (-520 to -400). Without one, top is 380 and they sit near the middle.
  const float rewardsY = row ? -top + 330 : 20;
  look.rewards =
      SceneObject::HandleOf(Label(*card, "Rewards", 0, rewardsY, w - 180, row ? 220 : 300, 42, {0.6f, 0.35f, 0.05f, 1}));
  Button(*card, "CollectReward", Text("collection_collect", "Collect"), 0, -top + 100, 420, 120, kGreen, 46);
  if (DialogButton* close = Button(*card, "CLOSE", "X", (w - 120) * 0.5f - 60, top - 60, 90, 90, kRed, 48))
    look.close = close->gameObject().handle();
  // Where the coin lands: just over what the prize pays, over everything else of the card.
  auto anchor = FT::Ui(card.get(), "FlyingCoinAnchor");
  // Created last, so the coin that goes under it is drawn over its siblings. The size hardly
  // matters: the flight ends at the anchor's own origin.
  FT::Place(*anchor, 0, rewardsY + (row ? 120 : 160), 10, 10);
  look.coinAnchor = anchor->handle();
  look.layer = layer->handle();
  layer->SetActive(false);
  return look;
}

void OpenPrizeLayer(PrizeLayerLook& look, const std::string& header, const std::string& rewards) {
  SetText(look.header, header);
  SetText(look.rewards, rewards);
  SetShown(look.layer, true);
  if (SceneObject* o = look.layer.get()) {
    // The scale is set back before the tween, so a layer opened a second time grows again instead
    // of starting at full size.
    o->transform().SetLocalScale({0.8f, 0.8f, 1});
    Platform::Tweens::Scale(*o, 1.f, kPrizeLayerSeconds).SetEase(Platform::Ease::OutBack);
  }
}

SceneObject* FlyRewardCoin(const PrizeLayerLook& look, float seconds, std::function<void()> landed) {
  SceneObject* from = look.coinTemplate.get();
  SceneObject* anchor = look.coinAnchor.get();
  // With no coin or no anchor nothing flies and `landed` is not called. A caller that continues
  // from `landed` must check for null and go on by itself.
  if (!from || !anchor || !from->parent()) return nullptr;
  // The copy starts where the waiting coin stands, at its size, and keeps that placement as it
  // goes under the anchor.
  const Platform::Vector3 at = from->transform().localPosition();
  // The copy is built new under the same parent, so the waiting coin's local position and scale
  // fit it as they are. The hidden state of the waiting coin is not carried over.
  auto copy = Coin(*from->parent(), kFlyingRewardCoin, at.x, at.y, kCoinSize);
  copy->transform().SetLocalPosition(at);
  copy->transform().SetLocalScale(from->transform().localScale());
  // Keeping the world placement changes the local position to the offset from the anchor, so the
  // move to local zero below runs from the old place to the anchor without a jump.
  copy->SetParent(anchor, true);
  Platform::Tweens::Scale(*copy, 1.f, seconds).SetEase(Platform::Ease::OutQuad);
  // The callback holds a handle, because the copy may go together with its layer before it lands.
  // The returned pointer is good only until the landing destroys the copy.
  Platform::Tweens::LocalMove(*copy, {0, 0, 0}, seconds)
      .SetEase(Platform::Ease::InOutQuad)
      .OnComplete([h = copy->handle(), landed = std::move(landed)] {
        if (SceneObject* c = h.get()) SceneObject::Destroy(c);
        if (landed) landed();
      });
  return copy.get();
}

// The three sides are plates of the same size stacked in one place, with one active at a time. The
// "new" tag and the note hang on the root, so turning the card doesn't hide them.
CardLook BuildCard(SceneObject& parent, const std::string& name, float x, float y, float w, float h) {
  CardLook look;
  auto root = FT::Ui(&parent, name);
  FT::Place(*root, x, y, w, h);
  look.root = root->handle();
  // The face: the frame, the picture, the name and the gems.
  auto face = Plate(*root, "Face", 0, 0, w, h, kPaper, 16);
  look.face = face->handle();
  auto gems = FT::Ui(face.get(), "Gems");
  FT::Place(*gems, 0, h * 0.5f - 22, w, 30);
  look.gems = gems->handle();
  look.name = SceneObject::HandleOf(Label(*face, "Name", 0, -h * 0.5f + 30, w - 12, 44, 30, kInk));
  // The empty slot: a pale card with a question mark.
  auto empty = Plate(*root, "Empty", 0, 0, w, h, {0.82f, 0.78f, 0.7f, 1}, 16);
  if (auto* image = empty->GetComponent<Platform::Image>()) image->SetOutline(3, {0.66f, 0.6f, 0.5f, 1});
  Label(*empty, "Mark", 0, 0, w * 0.8f, h * 0.5f, 90, {0.66f, 0.6f, 0.5f, 1})->SetText("?");
  look.empty = empty->handle();
  // The back: the farm's green with a wheat-coloured ring.
  auto back = Plate(*root, "Back", 0, 0, w, h, {0.3f, 0.55f, 0.25f, 1}, 16);
  if (auto* image = back->GetComponent<Platform::Image>()) image->SetOutline(5, {0.95f, 0.82f, 0.4f, 1});
  // The ring is a full disc with a smaller one in the back's green on top: 110 and 76 across on a
  // card 200 wide. Change the back's colour and the hole's must follow.
  auto ring = Plate(*back, "Ring", 0, 0, w * 0.55f, w * 0.55f, {0.95f, 0.82f, 0.4f, 1}, w * 0.275f);
  Plate(*ring, "Hole", 0, 0, w * 0.38f, w * 0.38f, {0.3f, 0.55f, 0.25f, 1}, w * 0.19f);
  look.back = back->handle();
  // Marks over the card: "new", or the coins a duplicate pays.
  auto tag = Plate(*root, "NewTag", w * 0.3f, h * 0.5f - 6, 96, 40, {0.92f, 0.3f, 0.25f, 1}, 14);
  Label(*tag, "Text", 0, 0, 92, 36, 26, {1, 1, 1, 1})->SetText(Text("collection_card_new", "NEW"));
  tag->SetActive(false);
  look.newTag = tag->handle();
  look.note = SceneObject::HandleOf(Label(*root, "Note", 0, -h * 0.5f - 30, w + 40, 44, 32, kInk));
  ShowSide(look, CardSide::Back);
  return look;
}

// Can be called again on the same card, since the old picture and gems are removed first. It
// doesn't turn the card, so ShowSide must follow for the face to be seen. A null card gives a tile
// without letters and an empty name.
void FillCard(CardLook& look, const CollectionViewConfig* view, const CardView* card, int32_t rarity) {
  SceneObject* face = look.face.get();
  if (!face) return;
  const auto* rect = face->GetComponent<Platform::RectTransform>();
  const Platform::Vector2 size = rect ? rect->sizeDelta() : Platform::Vector2{200, 280};
  if (auto* image = face->GetComponent<Platform::Image>()) image->SetOutline(8, FrameColor(view, rarity));
  if (SceneObject* old = face->Find("Picture")) SceneObject::Destroy(old);
  const std::string icon = card ? card->Icon : std::string();
  // The tile takes the tighter of the two limits so that it stays clear of the name and the gems:
  // on 200 x 280 that is min(144, 140) = 140.
  const float d = std::min(size.x * 0.72f, size.y * 0.5f);
  auto picture = Plate(*face, "Picture", 0, size.y * 0.06f, d, d, NameColor(icon), d * 0.5f);
  if (auto* image = picture->GetComponent<Platform::Image>()) image->SetOutline(4, {1, 1, 1, 0.8f});
  Label(*picture, "Letters", 0, 0, d * 0.9f, d * 0.6f, d * 0.36f, {1, 1, 1, 1})->SetText(Initials(icon));
  if (Platform::TextLabel* n = look.name.get()) n->SetText(card ? Text(card->Name_locKey) : std::string());
  if (SceneObject* gems = look.gems.get()) {
    gems->DestroyChildren();
    // Rarity counts from 0, so 0 shows one gem and 4 shows five. Negative values still show one
    // and higher ones stay at five, which keeps the row within the card.
    const int32_t count = std::clamp(rarity + 1, 1, 5);
    for (int32_t k = 0; k < count; ++k) {
      const float x = (static_cast<float>(k) - static_cast<float>(count - 1) * 0.5f) * 28;
      auto gem = Plate(*gems, "Gem", x, 0, 22, 22, GemColor(view, rarity), 11);
      if (auto* image = gem->GetComponent<Platform::Image>()) image->SetOutline(2, {1, 1, 1, 1});
    }
  }
}

void ShowSide(CardLook& look, CardSide side) {
  if (SceneObject* o = look.face.get()) o->SetActive(side == CardSide::Face);
  if (SceneObject* o = look.empty.get()) o->SetActive(side == CardSide::Empty);
  if (SceneObject* o = look.back.get()) o->SetActive(side == CardSide::Back);
}

}  // namespace AlbumLooks

// ---- the flying card backs ----

FlyingAlbumCards* FlyingAlbumCards::Build(SceneObject& parent, int32_t cards) {
  auto root = FT::Ui(&parent, "FlyingAlbumCards_" + std::to_string(cards));
  FT::Stretch(*root);
  auto* view = root->AddComponent<FlyingAlbumCards>();
  for (int32_t i = 0; i < cards; ++i) {
    // Backs 130 wide at a step of 150 leave gaps of 20; three stand at -150, 0 and 150. Their
    // order matters, as Init matches the duplicates to them by index.
    const float x = (static_cast<float>(i) - static_cast<float>(cards - 1) * 0.5f) * 150;
    auto back = AlbumLooks::Plate(*root, "CardBack", x, 0, 130, 180, {0.3f, 0.55f, 0.25f, 1}, 14);
    if (auto* image = back->GetComponent<Platform::Image>()) image->SetOutline(5, {0.95f, 0.82f, 0.4f, 1});
    AlbumLooks::Plate(*back, "Ring", 0, 0, 70, 70, {0.95f, 0.82f, 0.4f, 1}, 35);
    view->_cardBacks.push_back(back->handle());
  }
  auto fake = AlbumLooks::Plate(*root, "FakeBadge", 380, 760, 140, 140, {0.98f, 0.86f, 0.45f, 1}, 70);
  if (auto* image = fake->GetComponent<Platform::Image>()) image->SetOutline(6, AlbumLooks::kWood);
  AlbumLooks::Label(*fake, "Title", 0, 0, 120, 60, 30, AlbumLooks::kInk)->SetText(AlbumLooks::Text("collection_badge", "Album"));
  fake->SetActive(false);
  view->_fakeBadgeContainer = fake->handle();
  return view;
}

// Must run before ShowFlyAnimation, because the flight reads the duplicate flags and the target
// set here.
void FlyingAlbumCards::Init(SceneObject* target, std::vector<bool> dupesList, bool isFakeBadgeNeeded) {
  dupes_ = std::move(dupesList);
  // Fly indexes the flags by card back, so both lists must have the same length. Backs without a
  // flag count as new: four backs with {true} give one hidden and three flying.
  dupes_.resize(_cardBacks.size(), false);
  for (size_t i = 0; i < _cardBacks.size(); ++i)
    if (SceneObject* back = _cardBacks[i].get()) back->SetActive(!dupes_[i]);
  if (SceneObject* fake = _fakeBadgeContainer.get()) fake->SetActive(isFakeBadgeNeeded);
  // The view's own badge wins over a given target. With neither, the handle is empty and the cards
  // shrink where they stand.
  _target = isFakeBadgeNeeded ? _fakeBadgeContainer : (target ? target->handle() : Platform::Handle<SceneObject>{});
}

int32_t FlyingAlbumCards::CardsToFly() const { return static_cast<int32_t>(std::count(dupes_.begin(), dupes_.end(), false)); }

void FlyingAlbumCards::ShowFlyAnimation(float delay, std::function<void()> callback) {
  // A second call stops the running routine first, so two of them don't send the same backs off
  // side by side.
  routine_.Stop();
  routine_ = StartRoutine(Fly(delay, std::move(callback)), "FlyingAlbumCards.Fly");
}

// The callback is taken by value, as it has to live in the coroutine's own frame until the end; a
// reference could dangle after the first wait.
Platform::Routine FlyingAlbumCards::Fly(float delay, std::function<void()> callback) {
  if (delay > 0) co_await Platform::Seconds{delay};
  // The badge's little show runs beside the flights; its end calls back and removes the view.
  if (SceneObject* fake = _fakeBadgeContainer.get(); fake && fake->activeSelf()) {
    fake->transform().SetLocalScale({0.6f, 0.6f, 1});
    Platform::Tweens::Scale(*fake, 1.f, 0.3f).SetEase(Platform::Ease::OutBack);
  }
  // Adds up the nominal times instead of measuring, and leaves the opening delay out.
  float spent = 0;
  for (size_t i = 0; i < _cardBacks.size(); ++i) {
    SceneObject* back = _cardBacks[i].get();
    // Duplicates are skipped before the pause, so they leave no gap in the rhythm of the flights.
    if (!back || dupes_[i]) continue;
    const SceneObject* target = _target.get();
    // The target is looked up for each card, so a badge that moved or went away meanwhile is taken
    // into account for the cards still to start.
    const Platform::Vector3 to = target ? target->transform().position() : back->transform().position();
    ++isWaitingTween_;
    Platform::Tweens::Scale(*back, _targetScale, kFlightSeconds);
    // The completion uses `this`, so the view has to outlive every flight; the counter is raised
    // before each start and lowered here for that purpose.
    Platform::Tweens::Move(*back, to, kFlightSeconds).SetEase(Platform::Ease::InQuad).OnComplete([this, h = back->handle()] {
      --isWaitingTween_;
      if (SceneObject* b = h.get()) b->SetActive(false);
    });
    co_await Platform::Seconds{_waitBetweenCards};
    spent += _waitBetweenCards;
  }
  // Waits for the last flights to land, since the loop ends while they are still in the air.
  // Destroying the view earlier would leave their completions with a dead `this`.
  co_await Platform::Until{[this] { return isWaitingTween_ <= 0; }};
  spent += kFlightSeconds;
  // Fills up to the badge's time: three cards count as 0.3 of pauses plus 0.3 of flight, so 0.6
  // more is waited. Ten cards come to 1.3 and wait no longer.
  if (spent < kFakeBadgeSeconds) co_await Platform::Seconds{kFakeBadgeSeconds - spent};
  // The callback runs while the view still exists, and the destruction comes last because nothing
  // of the view may be used after it.
  if (callback) callback();
  SceneObject::Destroy(&gameObject());
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(AlbumLooks)
