/*
 * Moves the band image from minus half to plus half of this object's width on a repeating clock,
 * then keeps it transparent for the pause; enabling starts the clock anew.
 */
#include "platform/ui/ShineEffect.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void ShineEffect::OnEnable() {
  t_ = 0;
  if (Image* i = band.get()) i->gameObject().SetActive(true);
}

void ShineEffect::OnDisable() {
  if (Image* i = band.get()) i->gameObject().SetActive(false);
}

void ShineEffect::Update() {
  Image* i = band.get();
  auto* own = GetComponent<RectTransform>();
  if (!i || !own) return;
  t_ += Engine::Current().time().deltaTime;
  const float cycle = sweepSeconds + pauseSeconds;
  if (cycle <= 0) return;
  while (t_ >= cycle) t_ -= cycle;
  auto* rt = i->GetComponent<RectTransform>();
  if (!rt) return;
  const float w = own->size().x;
  // With the default 1.2 s sweep and a width of 200, t_ = 0.3 gives k = 0.25 and x = -50.
  const float k = t_ < sweepSeconds ? t_ / sweepSeconds : 1.0f;
  rt->SetAnchoredPosition({-w * 0.5f + k * w, rt->anchoredPosition().y});
  i->SetAlpha(t_ < sweepSeconds ? 0.45f : 0.0f);
}

}  // namespace Platform
