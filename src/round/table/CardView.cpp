/*
 * Gives each card of the round a scene object and keeps it in step with the card, which holds the
 * real state and knows nothing of how it is drawn. SceneCardsFactory makes a card through its
 * inner factory and hands it to CardViewLayer::AddCard(), which builds the object and an entry in
 * views_. Sync() then goes through the entries, drops those whose card or object is gone, and
 * copies changed state to the rest. Each entry remembers what was last written, so a card at rest
 * costs comparisons rather than scene updates. Faces, badges, icons and shadows are drawn only
 * while the shared looks flag is on.
 */
#include "round/table/CardView.h"

#include "ui/looks/CardLooks.h"

#include "core/StringUtils.h"
#include "data/DataTypes.h"
#include "game/table/Cards.h"
#include "platform/anim/ClipPlayer.h"
#include "round/animation/AuxiliaryCardAnimation.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/CardClips.h"
#include "round/animation/CardFeatures.h"
#include "round/table/MultirankFlipView.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/ClipAsset.h"
#include "platform/render/RenderComponent.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/BoxCollider2D.h"
#include "ui/views/EventableAnimation.h"

namespace Tillbrook::Game {

void CardViewLayer::AddCard(const CardPtr& card) {
  if (!card) return;
  std::string name = "Card";
  if (card->Model()) name += "_" + std::to_string(card->Model()->id);
  // The container is remembered as the one the object was made under, so SyncContainer() acts only
  // when the card later moves to another.
  const auto container = card->Parent();
  auto object = Platform::SceneObject::Create(name, container ? ContainerObject(*container) : &gameObject());
  object->AddComponent<CardObject>()->SetCard(card);
  View view;
  view.card = card;
  view.container = container;
  view.object = object->handle();
  view.collider = object->AddComponent<Platform::BoxCollider2D>();
  view.collider->SetSize(Platform::Vector2(kCardWidth, kCardHeight));
  view.group = object->AddComponent<Platform::SortingGroup>();
  // In a round whose cards move for real, each card plays its own clips through its path animator.
  if (CardAnimationConfigs::IsReal()) {
    auto* clips = object->AddComponent<Platform::ClipPlayer>();
    for (const auto& clip : CardClips::Current()) clips->AddClip(clip);
    object->AddComponent<AuxiliaryCardAnimation>()->SetCard(card);
    if (auto multirank = std::dynamic_pointer_cast<MultirankCard>(card))
      object->AddComponent<MultirankFlipView>()->Bind(multirank);
  }
  // Synced before the entry is stored, so the object has its place, angles and order at once and
  // does not wait for the next Sync().
  SyncView(view, *card);
  SyncShadow(view, *card);
  views_.push_back(view);
  auto handle = object->handle();
  // The handler holds a handle to the object and not the entry, because entries move about inside
  // views_. If the object has already gone, the handle is empty and nothing happens. The entry
  // itself and its shadow are cleared by the next Sync().
  card->Destroyed.Add([handle] {
    if (auto* o = handle.get()) Platform::SceneObject::Destroy(o);
  });
}

// Makes a container's object on first request and returns the same one afterwards, as the
// container keeps the handle. The parent therefore matters only on the first call. A missing
// parent is made first by recursion; a container named as its own parent goes under this layer
// instead, which ends the recursion.
Platform::SceneObject* CardViewLayer::ContainerObject(CardContainer& container, CardContainer* parent) {
  if (Platform::SceneObject* made = container.sceneObject.get()) return made;
  Platform::SceneObject* under = parent && parent != &container ? ContainerObject(*parent) : &gameObject();
  auto object = Platform::SceneObject::Create(container.name, under);
  container.sceneObject = object->handle();
  // A card layer also gets a group of its own for shadows, so that all its still shadows are
  // sorted as one block, apart from the cards.
  if (auto* layer = dynamic_cast<BaseCardLayer*>(&container)) {
    auto shadows = Platform::SceneObject::Create("ShadowLayer", object.get());
    shadows->AddComponent<Platform::SortingGroup>()->SetSortingOrder(layer->shadowSortingOrder);
    layer->shadowLayer = shadows->handle();
  }
  return object.get();
}

void CardViewLayer::SyncContainer(View& v, BaseCard& card) {
  const auto container = card.Parent();
  if (v.container.lock() == container) return;
  v.container = container;
  Platform::SceneObject* under = container ? ContainerObject(*container) : &gameObject();
  if (Platform::SceneObject* object = v.object.get(); object && object->parent() != under) object->SetParent(under, true);
}

namespace {
// One flag for every layer. Turning it off hides the shadows at the next Sync(), while faces,
// badges and icons already made stay and are no longer updated.
bool g_looksShown = false;

// The icon's own view: it grows in when shown ("Appear") and shrinks away when hidden
// ("Disappear"), and switches its object off once it has gone.
class FeatureIconView : public EventableAnimation {
 public:
  std::string ClassName() const override { return "FeatureIconView"; }
  std::string assetType() const override { return BaseCard::kAssetType; }
  void Show() override {
    // Cleared before the clip starts: if the icon is shown again while it is still shrinking, a
    // completion event that arrives late must not switch the object off.
    hiding_ = false;
    gameObject().SetActive(true);
    // Without a clip the icon goes straight to full size, since an earlier "Disappear" may have
    // left it at scale 0.
    if (!PlayClip("Appear")) gameObject().transform().SetLocalScale({1, 1, 1});
  }
  void Hide() override {
    hiding_ = true;
    if (!PlayClip("Disappear")) gameObject().SetActive(false);
  }
  void OnEvent(LabelsOfAnimation label) override {
    EventableAnimation::OnEvent(label);
    // Both clips end with the same label, so hiding_ is what tells the end of "Disappear" from the
    // end of "Appear".
    if (label == LabelsOfAnimation::ANIMATION_COMPLETED && hiding_) gameObject().SetActive(false);
  }

 private:
  bool hiding_ = false;
};

// Builds a clip that scales its own object evenly in x and y and reports its end. The event's
// function name has to match FeatureIconView::OnEvent(), and its integer is the label received
// there; without it a hidden icon would shrink but its object would stay active.
std::shared_ptr<Platform::ClipAsset> ScaleClip(const std::string& name, float seconds, float from, float to) {
  auto clip = Platform::ClipAsset::Create(name, seconds, Platform::ClipWrap::Once);
  if (!clip) return nullptr;
  clip->AddCurve("", "Transform", "localScale.x", Platform::AnimationCurve::Linear(0, from, seconds, to));
  clip->AddCurve("", "Transform", "localScale.y", Platform::AnimationCurve::Linear(0, from, seconds, to));
  Platform::ClipEvent done;
  done.time = seconds;
  done.functionName = "OnEvent";
  done.intParameter = static_cast<int>(LabelsOfAnimation::ANIMATION_COMPLETED);
  clip->AddEvent(done);
  return clip;
}

// Our own timings: the icon pops in quickly and takes a little longer to go, so it is seen leaving
// with the card.
constexpr float kIconAppearSeconds = 0.2f;
constexpr float kIconDisappearSeconds = 0.35f;
}  // namespace

void CardViewLayer::SetLooksShown(bool shown) { g_looksShown = shown; }
bool CardViewLayer::LooksShown() { return g_looksShown; }

namespace {
// Bits, because one card object may answer to several of these types. kKindsKnown is set on every
// result, so a card of none of these kinds is still told apart from one not yet examined.
enum CardKind : uint16_t {
  kBombCard = 1 << 0,
  kBonusCard = 1 << 1,
  kMultirankCard = 1 << 2,
  kMagnetCard = 1 << 3,
  kNetCard = 1 << 4,
  kKeylockCard = 1 << 5,
  kWildCard = 1 << 6,
  kRewardCard = 1 << 7,
  kKindsKnown = 1 << 15,
};
}  // namespace

// The type tests run once per card and are kept in the entry, as an object's class does not change
// during its life. The static casts in SyncLooks() and SyncBadge() rely on these bits: each may be
// used only after its own bit was found set.
uint16_t CardViewLayer::KindsOf(View& v, BaseCard& card) {
  if (v.kinds & kKindsKnown) return v.kinds;
  uint16_t k = kKindsKnown;
  if (dynamic_cast<BombCard*>(&card)) k |= kBombCard;
  if (dynamic_cast<BonusCard*>(&card)) k |= kBonusCard;
  if (dynamic_cast<MultirankCard*>(&card)) k |= kMultirankCard;
  if (dynamic_cast<MagnetCard*>(&card)) k |= kMagnetCard;
  if (dynamic_cast<NetCard*>(&card)) k |= kNetCard;
  if (dynamic_cast<KeylockCard*>(&card)) k |= kKeylockCard;
  if (dynamic_cast<WildCard*>(&card)) k |= kWildCard;
  if (dynamic_cast<RewardCard*>(&card)) k |= kRewardCard;
  v.kinds = k;
  return k;
}

// Sums up the wanted face in one number and rebuilds it only when that number changes. Suit and
// rank give rank * 8 + suit, so rank 12 of suit 3 is 99; a plain face is 1000; a word face is -2
// minus the card type; -1 means that there is nothing to draw. The ranges stay apart, as rank 13
// of suit 4 gives just 108. A new sort of face needs a number outside all of them.
void CardViewLayer::SyncLooks(View& v, BaseCard& card) {
  Platform::SceneObject* object = v.object.get();
  CardLookStyle style = lookStyle_;
  style.size = {kCardWidth, kCardHeight};
  if (!v.back) {
    if (auto back = CardLooks::BuildBack(object, style)) v.back = back->handle();
  }
  const CardModelPtr& model = card.Model();
  int key = -1;
  // A multirank card's face keeps its rank while the rank's flip plays.
  CardValuePtr value = model ? model->cardValue : nullptr;
  if (KindsOf(v, card) & kMultirankCard) value = static_cast<MultirankCard&>(card).FaceValue();
  const int suit = value ? static_cast<int>(value->suit) : 0;
  const int rank = value ? static_cast<int>(value->rank) : 0;
  // A suit outside 1 to 4 leaves the key at -1, so a card without a proper value gets no suit and
  // rank drawn.
  if (suit >= 1 && suit <= 4) key = rank * 8 + suit;
  // Cards without a value of their own carry a word by key (the wild card, the booster cards), or, with
  // nothing to print, a plain face under their badge (keys and locks, reward cards).
  const CARD_TYPE type = model ? model->cardType : CARD_TYPE::REGULAR_CARD;
  const char* word = type == CARD_TYPE::WILD_CARD         ? "card_face_wild"
                     : type == CARD_TYPE::BOOSTER_TORNADO ? "card_face_tornado"
                     : type == CARD_TYPE::BOOSTER_DICE    ? "card_face_dice"
                                                          : nullptr;
  const bool plain = !word && key < 0 && model && (type == CARD_TYPE::KEYLOCK_CARD || type == CARD_TYPE::REWARD_CARD);
  if (plain) key = 1000;
  if (word) key = -2 - static_cast<int>(type);
  if (key == v.faceKey) return;
  // The old face goes before the new one is built, and the handle is cleared so that a card left
  // without a face does not keep a stale one. A badge on that face is renewed by SyncBadge(),
  // which runs next and has the face's key in its own.
  if (auto* old = v.face.get()) Platform::SceneObject::Destroy(old);
  v.face.reset();
  v.faceKey = key;
  if (word) {
    if (auto face =
            CardLooks::BuildWordFace(object, Corvanta::Core::Utils::CStringUtils::Localize(word), {0.45f, 0.15f, 0.6f, 1}, style))
      v.face = face->handle();
    return;
  }
  if (key < 0) return;
  if (plain) {
    if (auto face = CardLooks::BuildPlainFace(object, style)) v.face = face->handle();
    return;
  }
  // Suits count spades 1, hearts 2, diamonds 3, clubs 4; the looks count from 0 in that order.
  if (auto face = CardLooks::BuildFace(object, rank, static_cast<CardLookSuit>(suit - 1), style)) v.face = face->handle();
}

// Chooses a text, a colour and a side for the badge, then rebuilds it only if the outcome differs.
// The first chain settles the special kinds; the wild and reward checks come after it and override
// its choice. Nets and curtains are considered only while the text is still empty, so a bomb that
// shows its counter keeps the number under a net.
void CardViewLayer::SyncBadge(View& v, BaseCard& card) {
  CardLookStyle style;
  style.size = {kCardWidth, kCardHeight};
  std::string text;
  Platform::Color fill{0.75f, 0.1f, 0.1f, 1};
  bool onBack = false;
  const uint16_t kinds = KindsOf(v, card);
  if (kinds & kBombCard) {
    auto* bomb = static_cast<BombCard*>(&card);
    // A negative counter means no number is to be shown; the text stays empty and a net or curtain
    // may still take the badge.
    if (bomb->ShownCounter() >= 0) text = std::to_string(bomb->ShownCounter());
  } else if (kinds & kBonusCard) {
    auto* bonus = static_cast<BonusCard*>(&card);
    // The bonus card's cards show on its back, the side it lies with.
    text = "+" + std::to_string(bonus->ShownCount());
    fill = {0.15f, 0.55f, 0.2f, 1};
    onBack = true;
  } else if (kinds & kMultirankCard) {
    auto* multirank = static_cast<MultirankCard*>(&card);
    const auto& m = card.Model();
    // If both directions are set, the upward arrow wins.
    if (multirank->DecorShown() && m && (m->features.moveUpCardValue || m->features.moveDownCardValue))
      text = m->features.moveUpCardValue ? "\u25B2" : "\u25BC";
    fill = {0.15f, 0.3f, 0.7f, 1};
  } else if (kinds & kMagnetCard) {
    auto* magnet = static_cast<MagnetCard*>(&card);
    if (magnet->DecorShown()) text = "M";
    fill = {0.55f, 0.15f, 0.6f, 1};
  } else if (kinds & kNetCard) {
    auto* net = static_cast<NetCard*>(&card);
    if (net->NetShown()) text = "#";
    fill = {0.35f, 0.35f, 0.35f, 1};
  } else if (kinds & kKeylockCard) {
    // Keys and locks have no value to draw: the badge is their face.
    const auto& m = card.Model();
    text = m && m->features.keyOfKeylock ? "K" : "L";
    fill = m && m->features.keyOfKeylock ? Platform::Color{0.85f, 0.65f, 0.1f, 1} : Platform::Color{0.3f, 0.3f, 0.4f, 1};
  }
  if (kinds & kWildCard) {
    text = "W";
    fill = {0.2f, 0.6f, 0.55f, 1};
  }
  if (kinds & kRewardCard) {
    // The prize's name is too long for the badge: the badge marks the card as the prize.
    text = "$";
    fill = {0.9f, 0.55f, 0.1f, 1};
  }
  // An extra lock's net over a card of another kind.
  if (text.empty() && card.NetShown()) {
    text = "#";
    fill = {0.35f, 0.35f, 0.35f, 1};
    // It holds the card face down: the net lies on the back.
    onBack = !card.IsOpen();
  }
  // A closed curtain over a card: drawn as the card's badge while it holds the card.
  if (text.empty() && card.Model() &&
      (card.Model()->features.IsLockedBy(Mechanics::CURTAINS) || card.Model()->features.IsLockedBy(Mechanics::CURTAINS_RANDOM))) {
    text = "||";
    fill = {0.5f, 0.3f, 0.15f, 1};
  }
  Platform::SceneObject* host = onBack ? v.back.get() : v.face.get();
  // Keys, locks and reward cards need their badge to be told apart, so without a face it hangs on
  // the card's object itself. Other cards without a face get none.
  if (!host && !onBack && (kinds & (kKeylockCard | kRewardCard))) host = v.object.get();
  // A badge on the face hangs from the face's object, so the face's key is part of the badge's: a
  // bomb whose counter stays at 3 still gets a new badge when its face is replaced. On the back
  // the face does not matter.
  const std::string key = text + (onBack ? "|back" : "|" + std::to_string(v.faceKey));
  // An equal key is not enough when a text is wanted: the badge may have gone with its host, or
  // there was no host last time, and then it is tried again.
  if (key == v.badgeKey && (text.empty() || v.badge.get())) return;
  if (auto* old = v.badge.get()) Platform::SceneObject::Destroy(old);
  v.badge.reset();
  v.badgeKey = key;
  if (text.empty() || !host) return;
  if (auto badge = CardLooks::BuildBadge(host, text, fill, style)) v.badge = badge->handle();
}

// Writes to the scene only what differs from the last values written; while synced is false
// everything is written. Position is taken in world space, angles and scale in local space. The
// steps after the flag is set make their own comparisons and do not depend on it.
void CardViewLayer::SyncView(View& v, BaseCard& card) {
  Platform::SceneObject* object = v.object.get();
  if (!object) return;
  SyncContainer(v, card);
  if (!v.synced || v.active != card.IsActive()) {
    v.active = card.IsActive();
    if (object->activeSelf() != v.active) object->SetActive(v.active);
  }
  const Platform::Vector3 position = card.WorldPosition();
  if (!v.synced || position.x != v.position.x || position.y != v.position.y || position.z != v.position.z) {
    v.position = position;
    object->transform().SetPosition(position);
  }
  if (!v.synced || v.rotationY != card.FlipRotationY() || v.rotationZ != card.RotationZ() || v.rotationX != card.RotationX()) {
    v.rotationX = card.RotationX();
    v.rotationY = card.FlipRotationY();
    v.rotationZ = card.RotationZ();
    object->transform().SetLocalEulerAngles(Platform::Vector3(v.rotationX, v.rotationY, v.rotationZ));
  }
  if (!v.synced || v.scale != card.Scale()) {
    v.scale = card.Scale();
    object->transform().SetLocalScale(Platform::Vector3(v.scale, v.scale, v.scale));
  }
  if (!v.synced || v.order != card.GetOrderIndex()) {
    v.order = card.GetOrderIndex();
    v.group->SetSortingOrder(v.order);
  }
  if (!v.synced || v.touch != card.IsTouchEnabled()) {
    v.touch = card.IsTouchEnabled();
    v.collider->SetEnabled(v.touch);
  }
  v.synced = true;
  // Outside the looks check on purpose of order only: a reward card's own view and text are
  // attached whether or not the looks are shown.
  SyncExtraView(v, card);
  if (g_looksShown) {
    SyncLooks(v, card);
    SyncBadge(v, card);
    SyncIcon(v, card);
  }
}

void CardViewLayer::SyncExtraView(View& v, BaseCard& card) {
  if (!card.Model() || card.Model()->cardType != CARD_TYPE::REWARD_CARD) return;
  auto* reward = dynamic_cast<RewardCard*>(&card);
  if (!reward) return;
  // Made on first need, so a reward card with neither a new text nor a view gets no extra object.
  // Both the label and the prize's view hang from it.
  auto extrasOf = [&v]() -> Platform::SceneObject* {
    if (Platform::SceneObject* extras = v.extraViews.get()) return extras;
    auto made = Platform::SceneObject::Create("ExtraViews", v.object.get());
    made->transform().SetLocalScale(Platform::Vector3(kExtraViewScale, kExtraViewScale, kExtraViewScale));
    // Over the card's face, whichever of them was made last.
    made->AddComponent<Platform::SortingGroup>()->SetSortingOrder(10);
    v.extraViews = made->handle();
    return made.get();
  };
  // The prize's name, under the icon.
  if (reward->Text() != v.extraText) {
    v.extraText = reward->Text();
    Platform::TextLabel* label = v.extraTextLabel.get();
    if (!label) {
      auto o = Platform::SceneObject::Create("RewardText", extrasOf());
      // The parent is scaled by kExtraViewScale, so lengths are divided by it to come out in card
      // units: the label ends up 0.3 of the card's height below the middle, 0.9 of its width wide,
      // at a font size of 0.2.
      o->transform().SetLocalPosition(Platform::Vector3(0, -kCardHeight * 0.3f / kExtraViewScale, 0));
      label = o->AddComponent<Platform::TextLabel>();
      label->SetFontSize(0.2f / kExtraViewScale);
      label->SetSize({kCardWidth * 0.9f / kExtraViewScale, kCardHeight * 0.3f / kExtraViewScale});
      label->SetColor({0.29f, 0.18f, 0.07f, 1});
      label->SetAlignment(Platform::TextAlign::MiddleCenter);
      label->SetWrap(true);
      label->SetRichText(true);
      label->SetBold(true);
      label->SetRaycastTarget(false);
      v.extraTextLabel = Platform::SceneObject::HandleOf(label);
    }
    label->SetText(v.extraText);
  }
  Platform::SceneObject* view = reward->ExtraView().get();
  // The view is taken over once; while the reward card returns the same object, its parent, place
  // and scale are left alone.
  if (!view || view == v.extraView.get()) return;
  Platform::SceneObject* extras = extrasOf();
  view->SetParent(extras, false);
  view->transform().SetLocalPosition(Platform::Vector3());
  view->transform().SetLocalScale(Platform::Vector3(1, 1, 1));
  view->SetActive(true);
  v.extraView = view->handle();
}

// Makes the icon when the feature first has one and plays its showing and hiding as the feature
// changes. Once the icon exists, only a new Version() gets past the second check, so a change of
// the feature has to alter its version to be seen here.
void CardViewLayer::SyncIcon(View& v, BaseCard& card) {
  ExtraFeature& feature = card.extraFeature();
  // Reported on every call, before the version check: the icon moves with its card even when the
  // feature itself does not change.
  if (Platform::SceneObject* drawn = v.icon.get()) feature.SetIconWorldPosition(drawn->transform().position());
  if (v.icon.get() && v.iconVersion == feature.Version()) return;
  v.iconVersion = feature.Version();
  if (!feature.HasIcon()) return;
  Platform::SceneObject* icon = v.icon.get();
  if (!icon) {
    CardLookStyle style;
    style.size = {kCardWidth, kCardHeight};
    // The squirrel market's item is its caterpillar; every other event's item is a gem.
    const bool caterpillar = feature.Icon() == FeatureIconKind::EventItem && card.Model() &&
                             card.Model()->features.tournamentType == static_cast<int32_t>(LiveOpsEventType::SquirrelMarket);
    const CardIconLook look = feature.Icon() == FeatureIconKind::Coins       ? CardIconLook::Coins
                              : caterpillar                                  ? CardIconLook::Caterpillar
                              : feature.Icon() == FeatureIconKind::EventItem ? CardIconLook::EventItem
                                                                             : CardIconLook::Apple;
    auto made = CardLooks::BuildIcon(v.object.get(), look, style);
    if (!made) return;
    icon = made.get();
    icon->transform().SetLocalPosition(feature.DefaultPosition());
    auto* clips = icon->AddComponent<Platform::ClipPlayer>();
    clips->AddClip(ScaleClip("Appear", kIconAppearSeconds, 0, 1));
    clips->AddClip(ScaleClip("Disappear", kIconDisappearSeconds, 1, 0));
    icon->AddComponent<FeatureIconView>();
    v.icon = icon->handle();
    // Starting as not shown lets the comparison at the end play "Appear" for a new icon that
    // should be visible.
    v.iconShown = false;
    feature.SetIconWorldPosition(icon->transform().position());
    // A new icon that is to be hidden is switched off at once, with no "Disappear" for something
    // never seen.
    if (!feature.IconShown()) {
      icon->SetActive(false);
      return;
    }
  }
  if (feature.Icon() == FeatureIconKind::EventItem)
    CardLooks::SetEventItemTexts(*icon, feature.ItemAmount(), feature.ItemCounter());
  auto* view = icon->GetComponent<FeatureIconView>();
  // The clips start only on a change between shown and hidden; a new version that alters just the
  // item's numbers does not restart them.
  if (feature.IconShown() && !v.iconShown) {
    v.iconShown = true;
    if (view) view->Show();
  } else if (!feature.IconShown() && v.iconShown) {
    v.iconShown = false;
    if (view) view->Hide();
  }
}

// Keeps the card's shadow, a separate object that is not a child of the card's own. It therefore
// does not follow the card by itself: hiding, parent, order, place, angle and scale are all set
// here.
void CardViewLayer::SyncShadow(View& v, BaseCard& card) {
  const bool shown = g_looksShown && card.IsActive() && !card.ShadowsHidden();
  Platform::SceneObject* shadow = v.shadow.get();
  if (!shown) {
    if (shadow && v.shadowShown) shadow->SetActive(false);
    v.shadowShown = false;
    return;
  }
  // A card layer's still shadows lie in its shadow group; elsewhere the shadow lies beside the card.
  const auto container = card.Parent();
  // The cast to a card layer is done only when the card changes container, and its result is kept
  // in the entry for the calls in between.
  if (v.shadowContainer.lock() != container) {
    v.shadowContainer = container;
    v.shadowCardLayer = dynamic_cast<BaseCardLayer*>(container.get());
  }
  BaseCardLayer* layer = v.shadowCardLayer;
  Platform::SceneObject* shadowParent = container ? ContainerObject(*container) : &gameObject();
  Platform::SortingGroup* layerGroup = nullptr;
  if (Platform::SceneObject* group = layer ? layer->shadowLayer.get() : nullptr) {
    shadowParent = group;
    layerGroup = group->GetComponent<Platform::SortingGroup>();
  }
  if (layerGroup && layerGroup->sortingOrder() != layer->shadowSortingOrder)
    layerGroup->SetSortingOrder(layer->shadowSortingOrder);
  if (!shadow) {
    auto made = CardLooks::BuildShadow(shadowParent, {kShadowWidth, kShadowHeight}, CardLooks::kShadowColor);
    if (!made) return;
    shadow = made.get();
    v.shadow = shadow->handle();
    v.shadowRenderer = shadow->GetComponent<Platform::SpriteRenderer>();
    v.shadowGroup = shadow->AddComponent<Platform::SortingGroup>();
    // A new shadow is visible as made, so the step below has nothing to switch on.
    v.shadowShown = true;
  }
  if (!v.shadowShown) {
    shadow->SetActive(true);
    v.shadowShown = true;
  }
  if (shadow->parent() != shadowParent) shadow->SetParent(shadowParent, true);
  // Just under the card's own drawing order: in a shadow group this orders the group's shadows
  // among themselves; beside the card it puts the shadow above what lies below, under the card.
  v.shadowGroup->SetSortingOrder(card.GetOrderIndex() - 1);
  const Platform::Vector3 p = card.WorldPosition();
  const bool moving = card.AnimatedShadowShown();
  const ShadowsConfig& config = CardAnimationConfigs::Current().ShadowsConfig;
  // The pose in factors of the resting shadow's size, which the shadow's renderer already has.
  const CardShadowPose pose = CardShadows::Compute(p, config.ANGLE * 3.14159265f / 180.0f, 1, 1, config);
  // The still shadow keeps its full strength; the moving one fades with the card's height.
  const float alpha = moving ? pose.alpha : 1.0f;
  if (p.x == v.shadowFrom.x && p.y == v.shadowFrom.y && p.z == v.shadowFrom.z && alpha == v.shadowAlpha) return;
  v.shadowFrom = p;
  v.shadowAlpha = alpha;
  shadow->transform().SetPosition({pose.centre.x, pose.centre.y, 0});
  shadow->transform().SetLocalEulerAngles({0, 0, card.RotationZ()});
  shadow->transform().SetLocalScale({pose.width * card.Scale(), pose.height * card.Scale(), 1});
  Platform::Color c = CardLooks::kShadowColor;
  c.a *= alpha;
  if (v.shadowRenderer) v.shadowRenderer->SetColor(c);
}

void CardViewLayer::Sync() {
  // Removal comes first, so the loop below can use each card without testing for an expired one.
  // The shadow is destroyed here because it does not hang from the card's object and would
  // otherwise stay on the table.
  views_.erase(std::remove_if(views_.begin(), views_.end(),
                              [](const View& v) {
                                const bool gone = v.card.expired() || !v.object.get();
                                if (gone)
                                  if (auto* shadow = v.shadow.get()) Platform::SceneObject::Destroy(shadow);
                                return gone;
                              }),
               views_.end());
  // The objects are placed by their cards' world positions: when the layer itself moved or was
  // scaled since (the round's screen is scaled to the field after the cards are made), every
  // object is placed again, the still ones too.
  const Platform::Vector3 at = gameObject().transform().position(), scale = gameObject().transform().lossyScale();
  if (at.x != placedAt_.x || at.y != placedAt_.y || at.z != placedAt_.z || scale.x != placedScale_.x ||
      scale.y != placedScale_.y || scale.z != placedScale_.z) {
    placedAt_ = at;
    placedScale_ = scale;
    for (View& v : views_) {
      // Clearing synced makes SyncView() write everything again. The shadow has its own test, so
      // its remembered place is set to one no card has, which makes SyncShadow() compute it anew.
      v.synced = false;
      v.shadowFrom = {1e9f, 1e9f, 1e9f};
    }
  }
  for (View& v : views_) {
    auto card = v.card.lock();
    // A card can be dead while someone still holds it, so its weak pointer has not expired. Its
    // objects are destroyed now; the entry goes in a later Sync(), once the object's handle is
    // empty.
    if (!card->IsAlive()) {
      Platform::SceneObject::Destroy(v.object.get());
      if (auto* shadow = v.shadow.get()) Platform::SceneObject::Destroy(shadow);
      continue;
    }
    SyncView(v, *card);
    SyncShadow(v, *card);
  }
}

// Searches all entries, comparing by identity, and gives null for a card this layer does not hold.
// IconOf() and ShadowOf() work alike, and also give null while the card has no icon or shadow.
Platform::SceneObject* CardViewLayer::ObjectOf(const BaseCard& card) const {
  for (const View& v : views_)
    if (v.card.lock().get() == &card) return v.object.get();
  return nullptr;
}

Platform::SceneObject* CardViewLayer::IconOf(const BaseCard& card) const {
  for (const View& v : views_)
    if (v.card.lock().get() == &card) return v.icon.get();
  return nullptr;
}

Platform::SceneObject* CardViewLayer::ShadowOf(const BaseCard& card) const {
  for (const View& v : views_)
    if (v.card.lock().get() == &card) return v.shadow.get();
  return nullptr;
}

// Without an inner factory the headless one makes the cards, so inner_ is never null and is used
// unchecked below.
SceneCardsFactory::SceneCardsFactory(std::shared_ptr<ICardsFactory> inner, Platform::Handle<CardViewLayer> viewLayer)
    : inner_(inner ? std::move(inner) : std::make_shared<HeadlessCardsFactory>()), viewLayer_(std::move(viewLayer)) {}

CardPtr SceneCardsFactory::CreateCard(CardModelPtr model, const std::shared_ptr<CardContainer>& parent) {
  CardPtr card = inner_->CreateCard(std::move(model), parent);
  if (card)
    if (auto* layer = viewLayer_.get()) layer->AddCard(card);
  return card;
}

std::shared_ptr<CardsLayer> SceneCardsFactory::CreateCardsLayer(const std::shared_ptr<CardContainer>& parent) {
  auto layer = inner_->CreateCardsLayer(parent);
  if (!layer) return layer;
  layer->name = "CardsLayer";
  // The object is made now because the parent is known here. The calls for a card's container name
  // no parent, and would put a container not yet made directly under the view layer.
  if (auto* view = viewLayer_.get()) view->ContainerObject(*layer, parent.get());
  return layer;
}

}  // namespace Tillbrook::Game
