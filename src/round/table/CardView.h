#pragma once
// Card views as scene objects: one object per card of the round, carrying the card, its touch
// collider and its drawing-order group on the same object (what a touch picks). They draw
// nothing of their own; the looks of later work attach renderers to these objects. The view layer
// on the table's root object follows every card once a frame (position, shown or hidden, drawing
// order, touch, and the container it is in), and a card's object goes when the card is destroyed.
//
// Each card container of the table (a field layer, the decks, the cloud, the overlays) has a scene
// object of its own under the table's root, and a card's object sits under the object of the
// container its card is in. A card layer's still shadows lie in the layer's shadow group, whose
// drawing order is the layer's shadow order; a card in a container without one (an overlay) has its
// shadow beside it, just under its own order.
#include <memory>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "game/table/BaseCard.h"
#include "game/table/CardsFactory.h"
#include "platform/engine/SceneObject.h"
#include "resources/BaseAssetComponent.h"
#include "ui/looks/CardLooks.h"

namespace Platform {
class BoxCollider2D;
class SortingGroup;
class SpriteRenderer;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

// The card a scene object stands for; card objects are listed under the cards' asset type.
class CardObject : public Corvanta::Core::ResourceManagement::BaseAssetComponent {
 public:
  std::string assetType() const override { return BaseCard::kAssetType; }
  std::string ClassName() const override { return "CardObject"; }
  CardPtr card() const { return card_.lock(); }
  void SetCard(const CardPtr& card) { card_ = card; }

 private:
  std::weak_ptr<BaseCard> card_;
};

class CardViewLayer : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr float kCardWidth = 1.6f;
  static constexpr float kCardHeight = BaseCard::HEIGHT_OF_CARD;

  std::string ClassName() const override { return "CardViewLayer"; }

  // Placeholder looks (a face with rank and suit, a back) on every card's object. Off by default:
  // rules, bots, tests and benchmarks need no drawing; the game turns them on where a frame is seen.
  static void SetLooksShown(bool shown);
  static bool LooksShown();
  // The looks the cards are drawn with (the player's card back); the size is the layer's own.
  void SetLookStyle(const CardLookStyle& style) { lookStyle_ = style; }
  const CardLookStyle& lookStyle() const { return lookStyle_; }

  // Makes the card's object under the scene object of the card's container.
  void AddCard(const CardPtr& card);
  // The container's scene object, made under the object of `parent` (this layer's object when none)
  // the first time it is asked for; a card layer gets its shadow group with it.
  Platform::SceneObject* ContainerObject(CardContainer& container, CardContainer* parent = nullptr);
  // Brings every object in line with its card now (the layer does it once a frame as well).
  void Sync();
  Platform::SceneObject* ObjectOf(const BaseCard& card) const;
  // The card's icon object ("CardCoins", "CardApple") and its shadow object; none when not drawn.
  Platform::SceneObject* IconOf(const BaseCard& card) const;
  Platform::SceneObject* ShadowOf(const BaseCard& card) const;
  // The size of a resting card's shadow.
  static constexpr float kShadowWidth = kCardWidth + 0.14f;
  static constexpr float kShadowHeight = kCardHeight + 0.14f;
  // Views made for the screen (reward view items, sized in the HUD's pixels) ride on a card at this
  // scale: a view 120 wide covers about half the card.
  static constexpr float kExtraViewScale = 0.0075f;
  size_t Count() const { return views_.size(); }

 protected:
  void LateUpdate() override { Sync(); }

 private:
  struct View {
    std::weak_ptr<BaseCard> card;
    Platform::Handle<Platform::SceneObject> object;
    Platform::BoxCollider2D* collider = nullptr;  // owned by the object
    Platform::SortingGroup* group = nullptr;
    // What the object shows now; it is touched only when the card differs.
    bool synced = false;
    bool active = true;
    bool touch = true;
    int32_t order = 0;
    Platform::Vector3 position;
    float rotationX = 0, rotationY = 0, rotationZ = 0;
    float scale = 1;
    Platform::Handle<Platform::SceneObject> face, back;
    int faceKey = -1;                               // the value the face shows (rank * 8 + suit), -1: none
    Platform::Handle<Platform::SceneObject> badge;  // a mechanic card's mark (counter, count, arrow)
    std::string badgeKey;
    // The icon on the card and the version of the card's icon state it shows.
    Platform::Handle<Platform::SceneObject> icon;
    uint32_t iconVersion = 0;
    bool iconShown = false;
    // The card's shadow: a sibling of the card's object, drawn just under the card's layer.
    Platform::Handle<Platform::SceneObject> shadow;
    // The container of views that ride on the card (a reward card's prize icon) and the view it
    // took in last: a view taken in and later moved elsewhere is not taken back.
    Platform::Handle<Platform::SceneObject> extraViews, extraView;
    // A reward card's text, as shown.
    std::string extraText;
    Platform::Handle<Platform::TextLabel> extraTextLabel;
    Platform::SpriteRenderer* shadowRenderer = nullptr;  // owned by the shadow's object
    Platform::SortingGroup* shadowGroup = nullptr;
    // The container the objects sit under now.
    std::weak_ptr<CardContainer> container;
    bool shadowShown = false;
    Platform::Vector3 shadowFrom{1e9f, 1e9f, 1e9f};
    float shadowAlpha = -1;
    // The mechanic classes the card is of, worked out at its first sync: a card keeps its class
    // for life, so that a frame's sync casts nothing.
    uint16_t kinds = 0;
    // The container the shadow was placed for, and that container as a card layer (or none).
    std::weak_ptr<CardContainer> shadowContainer;
    BaseCardLayer* shadowCardLayer = nullptr;
  };
  static uint16_t KindsOf(View& view, BaseCard& card);
  void SyncView(View& view, BaseCard& card);
  void SyncContainer(View& view, BaseCard& card);
  void SyncLooks(View& view, BaseCard& card);
  static void SyncBadge(View& view, BaseCard& card);
  static void SyncIcon(View& view, BaseCard& card);
  static void SyncExtraView(View& view, BaseCard& card);
  void SyncShadow(View& view, BaseCard& card);
  std::vector<View> views_;
  CardLookStyle lookStyle_;
  // Where the layer was, and its scale, when its objects were last placed.
  Platform::Vector3 placedAt_, placedScale_{1, 1, 1};
};

// Makes the cards with another factory and gives each one its scene object.
class SceneCardsFactory : public ICardsFactory {
 public:
  SceneCardsFactory(std::shared_ptr<ICardsFactory> inner, Platform::Handle<CardViewLayer> viewLayer);
  CardPtr CreateCard(CardModelPtr model, const std::shared_ptr<CardContainer>& parent) override;
  std::shared_ptr<CardsLayer> CreateCardsLayer(const std::shared_ptr<CardContainer>& parent) override;

 private:
  std::shared_ptr<ICardsFactory> inner_;
  Platform::Handle<CardViewLayer> viewLayer_;
};

}  // namespace Tillbrook::Game
