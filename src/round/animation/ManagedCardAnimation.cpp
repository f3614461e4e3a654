/*
 * Supplies the shared machinery for cards moving between piles. The CardMoves helpers convert
 * between table and container coordinates and skip cards that are no longer in play.
 * ManagedCardAnimation fetches a card's path animator, fills its channels and turns its events
 * into text labels that end the animation. A subclass calls TakeAuxiliary before it sets
 * parameters, since without an animator those calls do nothing.
 */
#include "round/animation/ManagedCardAnimation.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "game/table/CardContainer.h"

namespace Tillbrook::Game {

namespace CardMoves {

bool Alive(const CardPtr& card) { return card && card->IsAlive() && card->IsPresent(); }

// Inverts the parent's origin and scale: for world x 14 under a parent at x 10 with scale 2, the
// local x is (14 - 10) / 2 = 2. A parent scale of 0 counts as 1 to avoid dividing by zero.
void SetWorldPosition(const CardPtr& card, Platform::Vector3 world) {
  if (!Alive(card)) return;
  Platform::Vector3 local = world;
  if (auto parent = card->Parent()) {
    const float scale = parent->scale != 0.0f ? parent->scale : 1.0f;
    local = (world - parent->origin) * (1.0f / scale);
  }
  card->SetLocalPosition(local);
}

void Reparent(const CardPtr& card, const std::shared_ptr<CardContainer>& container) {
  if (!Alive(card) || !container || card->Parent() == container) return;
  // Read before Attach, because the same local position means another place under the new parent.
  const Platform::Vector3 world = card->WorldPosition();
  container->Attach(card);
  SetWorldPosition(card, world);
}

// 270 becomes -90 and -270 becomes 90. Both 180 and -180 stay as they are, so a half turn keeps
// its sign.
float Between180(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r > 180) r -= 360;
  if (r < -180) r += 360;
  return r;
}

void PutInPlace(const CardPtr& card) {
  if (!Alive(card)) return;
  card->PutInPlace();
  card->SetScale(card->Model() ? card->Model()->scale : 1.0f);
}

void TouchByLock(const CardPtr& card) {
  if (!Alive(card)) return;
  if (card->Unlocked())
    card->TouchEnable();
  else
    card->TouchDisable();
}

bool IsLabel(const std::string& label, LabelsOfAnimation wanted) {
  const char* name = wanted == LabelsOfAnimation::ANIMATION_COMPLETED ? "ANIMATION_COMPLETED" : "PREPARING_COMPLETED";
  const std::string_view n(name);
  if (label.size() != n.size()) return false;
  // Only the incoming label is raised to upper case, as both names already are. The cast matters
  // because toupper is undefined for negative char values.
  for (size_t i = 0; i < n.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(label[i])) != n[i]) return false;
  return true;
}

void HideIconOnDrop(const CardPtr& card) {
  if (!Alive(card)) return;
  ExtraFeature& feature = card->extraFeature();
  if (feature.HasIcon() && feature.HideWhenCardWasDropped()) feature.Hide();
}

void ShowIconOnUndo(const CardPtr& card) {
  if (!Alive(card)) return;
  ExtraFeature& feature = card->extraFeature();
  if (feature.HasIcon() && feature.ShowUndo()) feature.Show();
}

}  // namespace CardMoves

ManagedCardAnimation::ManagedCardAnimation()
    : deckKeeper_(CardsInDeckAnimationManager::Instance()),
      openDeckKeeper_(CardsInOpenDeckAnimationManager::Instance()),
      orderKeeper_(CardsOrderInLayerManager::Instance()) {}

void ManagedCardAnimation::OnGotSubscriptionEvent(const std::string& label) {
  if (CardMoves::IsLabel(label, LabelsOfAnimation::ANIMATION_COMPLETED)) OnCompleted();
}

void ManagedCardAnimation::TakeAuxiliary(const CardPtr& card) {
  // The old handle goes first, so a null card or one without an animator leaves none behind.
  auxiliaryAnimation_.reset();
  if (!card) return;
  if (auto* a = AuxiliaryCardAnimation::Of(*card)) auxiliaryAnimation_ = Platform::SceneObject::HandleOf(a);
}

void ManagedCardAnimation::Clear() { subscription_.Reset(); }

void ManagedCardAnimation::Listen(AuxiliaryCardAnimation* auxiliary) {
  subscription_.Reset();
  if (!auxiliary) return;
  // The callback captures this, so the subscription must not outlive the object; being a member,
  // it is dropped along with it. The label is turned back into text to reach the one virtual
  // handler that subclasses override.
  subscription_ = auxiliary->onEvent.Subscribe([this](LabelsOfAnimation label) {
    OnGotSubscriptionEvent(label == LabelsOfAnimation::ANIMATION_COMPLETED ? "ANIMATION_COMPLETED" : "PREPARING_COMPLETED");
  });
}

void ManagedCardAnimation::SetAuxiliaryAnimationParameters(Platform::Vector3 start, Platform::Vector3 end) {
  auto* a = Aux();
  if (!a) return;
  a->SetChannel(AuxiliaryCardAnimation::positionX, start.x, end.x);
  a->SetChannel(AuxiliaryCardAnimation::positionY, start.y, end.y);
  a->SetChannel(AuxiliaryCardAnimation::positionZ, start.z, end.z);
}

// Each middle value ends one channel and begins its extra one: x from 0 through 5 to 8 gives 0 to
// 5 and then 5 to 8.
void ManagedCardAnimation::SetAuxiliaryAnimationParameters(Platform::Vector3 start, Platform::Vector3 end,
                                                           Platform::Vector3 middle) {
  auto* a = Aux();
  if (!a) return;
  a->SetChannel(AuxiliaryCardAnimation::positionX, start.x, middle.x);
  a->SetChannel(AuxiliaryCardAnimation::positionY, start.y, middle.y);
  a->SetChannel(AuxiliaryCardAnimation::positionZ, start.z, middle.z);
  a->SetChannel(AuxiliaryCardAnimation::extraPositionX, middle.x, end.x);
  a->SetChannel(AuxiliaryCardAnimation::extraPositionY, middle.y, end.y);
  a->SetChannel(AuxiliaryCardAnimation::extraPositionZ, middle.z, end.z);
}

}  // namespace Tillbrook::Game
