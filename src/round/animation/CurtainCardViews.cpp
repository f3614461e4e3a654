/*
 * Hangs two coloured rectangles over a card and draws them by two numbers, cover and alpha. Make
 * builds the object under the card's auxiliary animation object and gives it the curtain's clips.
 * Play then runs a clip, whose curves reach SetCover and SetAlpha through the registered channels,
 * or sets the end values itself when the clip cannot play. Changes of these values, and turns of
 * the card noticed in LateUpdate, end in Apply, which alone writes to the drapes.
 */
#include "round/animation/CurtainCardViews.h"

#include <algorithm>
#include <mutex>

#include "platform/anim/ClipBindings.h"
#include "platform/anim/ClipPlayer.h"
#include "round/animation/AuxiliaryCardAnimation.h"
#include "round/animation/CardClips.h"
#include "round/mechanics/MechanicShapes.h"

namespace Tillbrook::Game {

namespace {

constexpr float kWidth = 1.6f;
constexpr float kHeight = BaseCard::HEIGHT_OF_CARD;
constexpr int kOrder = 6;  // over the card's own parts, in the card's sorting group
// Make takes only clips with these names, so a state played under a name not listed here would
// have no clip and jump to its end values.
const char* const kClips[] = {"Appear", "Disappear", "DisappearClosed", "Active", "Inactive", "Opened", "Closed"};

}  // namespace

void CurtainDrapes::RegisterClipChannels() {
  // The flag lets this be called repeatedly, also from several threads, with the channels
  // registered once.
  static std::once_flag once;
  std::call_once(once, [] {
    Platform::ClipBindings::RegisterFloat<CurtainDrapes>("CurtainDrapes", "cover",
                                                         [](CurtainDrapes& d, float v) { d.SetCover(v); });
    Platform::ClipBindings::RegisterFloat<CurtainDrapes>("CurtainDrapes", "alpha",
                                                         [](CurtainDrapes& d, float v) { d.SetAlpha(v); });
  });
}

void CurtainDrapes::Build(const CardPtr& card, Mechanics kind) {
  card_ = card;
  // The random curtain, which may deal its card anew, in another colour than the simple one.
  const Platform::Color colour =
      kind == Mechanics::CURTAINS_RANDOM ? Platform::Color{0.45f, 0.2f, 0.55f, 1} : Platform::Color{0.6f, 0.15f, 0.12f, 1};
  // Each drape is half the curtain, 0.8 wide, so at full scale the two together span the 1.6.
  const Platform::Vector2 size(kWidth * 0.5f, kHeight);
  MechanicShapes::AddShape(gameObject(), "Left", Platform::SpriteShape::Rectangle, size, colour, kOrder);
  MechanicShapes::AddShape(gameObject(), "Right", Platform::SpriteShape::Rectangle, size, colour, kOrder);
  if (auto* l = gameObject().Find("Left")) left_ = l->handle();
  if (auto* r = gameObject().Find("Right")) right_ = r->handle();
  Apply();
}

void CurtainDrapes::SetCover(float cover) {
  cover_ = std::clamp(cover, 0.0f, 1.0f);
  Apply();
}

void CurtainDrapes::SetAlpha(float alpha) {
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
  Apply();
}

bool CurtainDrapes::DrapesShown() const { return faceUp_ && alpha_ > 0 && cover_ > 0; }

void CurtainDrapes::LateUpdate() {
  auto card = card_.lock();
  // A card that is gone counts as face down, which hides the drapes. As faceUp_ starts true, a
  // curtain built over a face-down card is hidden by the first LateUpdate.
  const bool faceUp = card && card->IsOpen();
  if (faceUp != faceUp_) {
    faceUp_ = faceUp;
    Apply();
  }
}

void CurtainDrapes::Apply() {
  const bool shown = DrapesShown();
  // Each drape hangs from its own edge and reaches the middle when the curtain is closed.
  const float half = kWidth * 0.5f;
  int side = -1;
  for (auto* drape : {left_.get(), right_.get()}) {
    if (drape) {
      drape->SetActive(shown);
      auto& t = drape->transform();
      // The floor keeps the scale from reaching zero, which would flatten the transform; at cover
      // 0 the drapes are hidden anyway.
      t.SetLocalScale({std::max(cover_, 0.001f), 1, 1});
      // The outer edge stays at 0.8 while the width changes: cover 1 puts the centre at 0.4 (from
      // 0 to 0.8), cover 0.5 puts it at 0.6 (from 0.4 to 0.8).
      t.SetLocalPosition({side * (half - half * cover_ * 0.5f), 0, 0});
      if (auto* sprite = drape->GetComponent<Platform::SpriteRenderer>()) {
        Platform::Color c = sprite->color();
        c.a = alpha_;
        sprite->SetColor(c);
      }
    }
    // Outside the check on purpose: a missing left drape must not leave the right one with the
    // left side's sign.
    side = 1;
  }
}

std::shared_ptr<ICurtainCardView> CurtainCardView::Make(const CardPtr& card, Mechanics kind) {
  AuxiliaryCardAnimation* aux = card ? AuxiliaryCardAnimation::Of(*card) : nullptr;
  if (!aux || !aux->HasOwner()) return nullptr;
  auto object = Platform::SceneObject::Create("Curtain", &aux->gameObject());
  auto* clips = object->AddComponent<Platform::ClipPlayer>();
  for (const auto& clip : CardClips::Current())
    if (clip &&
        std::find_if(std::begin(kClips), std::end(kClips), [&](const char* n) { return clip->name() == n; }) != std::end(kClips))
      clips->AddClip(clip);
  object->AddComponent<CurtainDrapes>()->Build(card, kind);
  return std::make_shared<CurtainCardView>(object->handle());
}

CurtainDrapes* CurtainCardView::drapes() const {
  // The handle gives null once the card's object has taken the curtain with it, so callers must
  // check the result.
  auto* o = object_.get();
  return o ? o->GetComponent<CurtainDrapes>() : nullptr;
}

void CurtainCardView::Play(const char* clip, float coverAtEnd, float alphaAtEnd) {
  Platform::SceneObject* o = object_.get();
  if (!o) return;
  auto* player = o->GetComponent<Platform::ClipPlayer>();
  if (player && player->State(clip)) {
    // Stopped and rewound first, so a clip asked for again while it runs starts from its beginning
    // at normal speed.
    player->Stop();
    if (auto* state = player->State(clip)) {
      state->SetSpeed(1);
      state->SetTime(0);
    }
    // Once the clip plays, its curves bring the values to their end; setting them here too would
    // make the curtain jump.
    if (player->Play(clip)) return;
  }
  if (CurtainDrapes* d = drapes()) {
    if (coverAtEnd >= 0) d->SetCover(coverAtEnd);
    if (alphaAtEnd >= 0) d->SetAlpha(alphaAtEnd);
  }
}

}  // namespace Tillbrook::Game
