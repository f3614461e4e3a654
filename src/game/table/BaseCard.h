#pragma once
// The card object of the table: it holds the card's record, knows whether it lies face up,
// whether it takes taps, its drawing order, its place in its container and its local position,
// and it loses locks. Round logic edits the record and calls these operations; the view layer
// overrides the hooks to draw (they do nothing here, so a card works headless).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "game/mechanics/Mechanics.h"
#include "game/table/CardModel.h"
#include "game/table/ExtraFeature.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace Tillbrook::Game {

class BaseCard;
class CardContainer;

// Told by a card when its own setters change what decides whether it can be played: its value or
// its locks. The card registry watches the cards it holds so that the field's questions need not
// walk the whole field again after each change.
class ICardStateWatcher {
 public:
  virtual ~ICardStateWatcher() = default;
  virtual void OnCardStateChanged(const BaseCard& card) = 0;
};

class BaseCard : public std::enable_shared_from_this<BaseCard> {
 public:
  static constexpr const char* DEFAULT_STATE = "DefaultState";
  static constexpr float ROTATION_OF_CLOSED_STATE = 180.0f;
  static constexpr float ROTATION_OF_OPENED_STATE = 0.0f;
  static constexpr float HEIGHT_OF_CARD = 2.2f;
  static constexpr const char* kAssetType = "Cards";

  // Written out, as every card class's is: a make_shared of a class whose constructor is only
  // defaulted clears the whole object before the constructor runs, in one block fill that cost a
  // third of making a card. Every member carries its own initialiser below, so none is left unset;
  // a member added here must have one too.
  BaseCard() {}
  virtual ~BaseCard() = default;
  BaseCard(const BaseCard&) = delete;
  BaseCard& operator=(const BaseCard&) = delete;

  Platform::Event<> Destroyed;     // raised at the start of Destroy
  Platform::Event<> OnTouchEvent;  // raised by OnTouch

  // The class name as analytics and templates use it ("RegularCard").
  virtual std::string_view ClassName() const { return "BaseCard"; }
  std::string_view assetType() const { return kAssetType; }
  // False only for the placeholder answered for a card that does not exist. Read from the card
  // rather than asked of its class: every move and every new card's registration asks it, where
  // a virtual call cost more than the registry's own test of the card.
  bool IsPresent() const { return present_; }
  static bool IsPresent(const std::shared_ptr<BaseCard>& card) { return card && card->IsPresent(); }

  const CardModelPtr& Model() const { return model_; }
  // Stores the record, then DefineComponents, then UpdateView.
  void SetModel(CardModelPtr model);

  // Runs when the card object is made and again when it gets a record.
  virtual void DefineComponents() {}
  virtual void UpdateView() {}
  // Gives the record this very value object, then UpdateView.
  virtual void SetCardValue(CardValuePtr cardValue);
  virtual void PrepareToOpen() {}
  virtual void Open() { isOpen_ = true; }
  virtual void PrepareToClone() {}
  virtual void Close() { isOpen_ = false; }
  // Written here: a drop asks it of every card it uncovers, where the card's class is then told
  // from the placeholder's by its table and the answer read in line.
  virtual bool Unlocked() const { return model_ && model_->Unlocked(); }
  virtual void EnableCard() {}
  virtual void DisableCard() {}
  // Raises Destroyed, drops every listener, marks the card dead and forgets the record. The
  // owner takes the card out of its container afterwards.
  virtual void Destroy();

  bool LockedByItself() const;
  // A covering card (id >= 0) or a mechanic (kind) lets go of this card.
  void RemoveLock(int32_t cardID, Mechanics mechanicsType);
  void RemoveExtraLock(int32_t cardID);
  // Forgets that `cardId` was removed, in both the lock and the extra-lock lists.
  void UndoRemoveLock(int32_t cardId);
  // For code that edits the record's value, locks or mechanic flags directly: tells the watcher,
  // as the setters above do.
  void StateChanged();
  void SetStateWatcher(ICardStateWatcher* watcher) { watcher_ = watcher; }
  ICardStateWatcher* StateWatcher() const { return watcher_; }

  bool IsOpen() const { return isOpen_; }
  void SetIsOpen(bool open) { isOpen_ = open; }
  bool IsAlive() const { return alive_; }

  // Touch: a card whose collider is off cannot be hit.
  void TouchEnable();
  void TouchDisable();
  bool IsTouchEnabled() const { return hasTouchCollider_ && touchEnabled_; }
  bool HasTouchCollider() const { return hasTouchCollider_; }
  void SetHasTouchCollider(bool has) { hasTouchCollider_ = has; }
  void OnTouch();

  void SetOrderIndex(int32_t orderIndex);
  int32_t GetOrderIndex() const { return orderIndex_; }

  // Local position (record x, y, 0) or the given one, then the default rotation.
  void PutInPlace();
  void PutInPlace(Platform::Vector3 position);
  // In-plane tilt from the record's rotation.
  void SetDefaultRotation();
  Platform::Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Platform::Vector3 p) { localPosition_ = p; }
  float RotationZ() const { return rotationZ_; }
  // Turn of the flip part: 0 face up, 180 face down.
  float FlipRotationY() const { return flipRotationY_; }
  // What card animations set while a card moves: the in-plane angle, the turn of the flip part, the
  // tilt about x and the uniform scale (1 at rest).
  void SetRotationZ(float angle);
  void SetFlipRotation(float angle) { SetFlipRotationY(angle); }
  float RotationX() const { return rotationX_; }
  void SetRotationX(float angle);
  float Scale() const { return scale_; }
  void SetScale(float scale);
  // The position on the table through the container, or the local position without one.
  Platform::Vector3 WorldPosition() const;

  void Show();
  void Hide();
  bool IsActive() const { return active_; }

  // Shadows: a resting card casts its still shadow, an animated card its moving one, which moves
  // off, grows and fades with the card's height. Showing all parts (a card flying over the table
  // outside its layer) hides both until the card is animated or comes to rest again. The moving
  // shadow is switched only while the card is active.
  virtual void ShowAllParts() { shadowsHidden_ = true; }
  virtual void ShowAnimatedShadow();
  virtual void HideAnimatedShadow();
  bool AnimatedShadowShown() const { return animatedShadow_; }
  bool ShadowsHidden() const { return shadowsHidden_; }

  // The icon on the card (coins, a basket's apple).
  ExtraFeature& extraFeature() { return extraFeature_; }
  const ExtraFeature& extraFeature() const { return extraFeature_; }
  // Chooses the icon again from the record, for code that changed the record's coins or mechanic
  // flags directly (SetModel and SetCardValue do it themselves).
  void RefreshFeature();

  std::shared_ptr<CardContainer> Parent() const { return parent_.lock(); }
  int32_t GetSiblingIndex() const;

  // The net drawn over the card: a net card's, or the extra lock's of a card its own id holds.
  // The lock lives in the record; the net follows its own steps.
  void ShowNet(bool shown) { netShown_ = shown; }

  // Takes the card state of the same card on another table of the level: face, touch, order,
  // place on screen and container (through `map`); the record stays this card's own.
  void CopyStateFrom(const BaseCard& source, class TableCopyMap& map);
  bool NetShown() const { return netShown_; }

 protected:
  virtual void OnOrderIndexChanged() {}
  virtual void OnActiveChanged() {}
  virtual void OnTransformChanged() {}
  virtual void OnTouchChanged() {}
  void SetFlipRotationY(float angle);
  // For the placeholder's constructor alone.
  void MarkAbsent() { present_ = false; }

 private:
  friend class CardContainer;

  bool alive_ = true;
  bool present_ = true;  // a card's, whatever its state; the placeholder's is false
  CardModelPtr model_;
  bool isOpen_ = false;
  bool touchEnabled_ = true;
  bool hasTouchCollider_ = true;
  bool active_ = true;
  int32_t orderIndex_ = 0;
  Platform::Vector3 localPosition_;
  float rotationZ_ = 0;
  float rotationX_ = 0;
  float scale_ = 1;
  float flipRotationY_ = ROTATION_OF_OPENED_STATE;
  bool animatedShadow_ = false;
  bool shadowsHidden_ = false;
  bool netShown_ = false;
  ExtraFeature extraFeature_;
  std::weak_ptr<CardContainer> parent_;
  ICardStateWatcher* watcher_ = nullptr;
};

inline void BaseCard::SetModel(CardModelPtr model) {
  model_ = std::move(model);
  DefineComponents();
  UpdateView();
  RefreshFeature();
}

inline void BaseCard::RefreshFeature() {
  if (model_) extraFeature_.SetCardModel(*model_);
}

// The setters a table's build calls for every card it lays out (and a move for the card it moves),
// inline so that each costs its hook's call alone.
inline void BaseCard::TouchEnable() {
  if (!hasTouchCollider_) return;
  touchEnabled_ = true;
  OnTouchChanged();
}

inline void BaseCard::TouchDisable() {
  if (!hasTouchCollider_) return;
  touchEnabled_ = false;
  OnTouchChanged();
}

inline void BaseCard::SetOrderIndex(int32_t orderIndex) {
  orderIndex_ = orderIndex;
  OnOrderIndexChanged();
}

inline void BaseCard::SetDefaultRotation() {
  rotationZ_ = model_ ? model_->rotation : 0.0f;
  rotationX_ = 0;
  OnTransformChanged();
}

inline void BaseCard::PutInPlace() {
  if (!model_) return;
  localPosition_ = Platform::Vector3(model_->x, model_->y, 0);
  SetDefaultRotation();
}

inline void BaseCard::PutInPlace(Platform::Vector3 position) {
  localPosition_ = position;
  SetDefaultRotation();
}

inline void BaseCard::Show() {
  active_ = true;
  OnActiveChanged();
}

inline void BaseCard::Hide() {
  active_ = false;
  OnActiveChanged();
}

inline void BaseCard::SetFlipRotationY(float angle) {
  flipRotationY_ = angle;
  OnTransformChanged();
}

using CardPtr = std::shared_ptr<BaseCard>;
using CardList = std::vector<CardPtr>;

}  // namespace Tillbrook::Game
