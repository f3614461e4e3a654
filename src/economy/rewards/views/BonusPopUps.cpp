/*
 * Writes amounts into small floating labels and plays their clips. Most methods are single steps
 * that do nothing when their label is missing. Two keep state between calls: the multiple pop-up
 * reuses one element per event currency, built on first need, and the point counter runs a routine
 * that a later call stops and replaces.
 */
#include "economy/rewards/views/BonusPopUps.h"

#include "core/StringUtils.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/Ease.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "resources/ObjectTemplate.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {

namespace {
std::string Money(int64_t v) { return Utils::StringUtils::ConvertToMoneyFormat(v); }
}  // namespace

void BonusPopUpBase::Show() {
  Platform::ClipPlayer* clip = animation_.get();
  if (!clip) return;
  ClipOps::Stop(clip);
  clip->Play();
}

Platform::Routine BonusPopUpBase::ShowRoutine() {
  ClipOps::Stop(animation_.get());
  // When Play answers false the routine ends here, so a caller waiting on it is not held up.
  if (!ClipOps::Play(animation_.get(), "Show")) co_return;
  while (animation_ && animation_->IsPlaying("Show")) co_await Platform::NextFrame{};
}

void BonusPopUp::SetCoins(const Currency& currency) {
  if (Platform::TextLabel* l = MeshField.get()) l->SetText(Money(currency.GetDiff()));
}

void BonusPopUp::SetText(const std::string& text) {
  if (Platform::TextLabel* l = MeshField.get()) l->SetText(text);
}

void PopUpElement::SetText(const std::string& value) {
  if (Platform::TextLabel* l = text.get()) l->SetText(value);
}

// The doubling is text only: with the default templates, an amount of 50 and isDoubled set, the
// label reads "50x2" and the amount itself stays 50.
void BonusPopUpMultiple::SetPayload(const PopupPayload& payload) {
  if (Platform::TextLabel* l = goldAmountText.get())
    l->SetText(Corvanta::Core::Utils::CStringUtils::FormatTemplate(payload.isDoubled ? bonusTemplateX2 : bonusTemplate,
                                                                   {Money(payload.goldAmountToShow)}));
  // A pooled pop-up shows only this card's event currencies.
  for (auto& [type, element] : PopUpElementMap)
    if (PopUpElement* e = element.get()) e->SetActive(false);
  // An entry that gets no element is skipped. Two entries of one currency share an element, so the
  // later text stands.
  for (const PopupTournamentPointsPayload& entry : payload.tournamentPoints) {
    PopUpElement* element = ElementOf(entry);
    if (!element) continue;
    element->SetText("+" + Money(entry.currency.GetDiff()));
    element->SetActive(true);
  }
}

PopUpElement* BonusPopUpMultiple::ElementOf(const PopupTournamentPointsPayload& entry) {
  namespace RM = Corvanta::Core::ResourceManagement;
  // An entry whose element has gone counts as missing; a new element is then built and replaces it
  // in the map.
  if (auto it = PopUpElementMap.find(entry.currencyType); it != PopUpElementMap.end() && it->second) return it->second.get();
  // The event's own element, made once from its template (the event registers it).
  Platform::SceneObject* container = elementsContainer_.get();
  if (!container || entry.templateName.empty()) return nullptr;
  const RM::ObjectTemplate::Builder* builder = RM::ObjectTemplates::Find(PopUpElement::kAssetType, entry.templateName);
  if (!builder) return nullptr;
  RM::ObjectTemplate settings;
  settings.name = entry.templateName;
  const auto made = (*builder)(settings, container);
  PopUpElement* element = made ? made->GetComponent<PopUpElement>() : nullptr;
  if (!element) return nullptr;
  // Remembered by currency, so the next payload with this currency reuses the element instead of
  // building another.
  PopUpElementMap[entry.currencyType] = Platform::SceneObject::HandleOf(element);
  return element;
}

void PopUoTextBackground::OnTextShowed() { ClipOps::Play(animation_.get(), "Disappear"); }

void PointsCounterView::ShowValue(int32_t v) {
  if (Platform::TextLabel* l = points_.get()) l->SetText(Money(v));
}

void PointsCounterView::SetPoints(int32_t points) {
  // Stopped before the label is written, or the running count would overwrite the value on its
  // next frame.
  count_.Stop();
  counting_ = false;
  ShowValue(points);
}

void PointsCounterView::UpdatePointsAnimation(int32_t value, int32_t newValue) {
  ClipOps::Play(animation_.get(), "Counter");
  if (counting_) {
    // The running count ends on its own end value before the new one takes over.
    count_.Stop();
    ShowValue(valueTo_);
  }
  valueCounter_ = value;
  // Both fields are set before the routine starts, because Count reads valueTo_ and clears
  // counting_ when it ends.
  valueTo_ = newValue;
  counting_ = true;
  count_ = StartRoutine(Count(value, newValue), "PointsCounterView.Count");
}

Platform::Routine PointsCounterView::Count(int32_t from, int32_t to) {
  float t = 0;
  while (t < kCountSeconds) {
    co_await Platform::NextFrame{};
    // Without a current engine one step covers the whole duration, so the count ends after a
    // single frame.
    t += Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : kCountSeconds;
    const float k = t >= kCountSeconds ? 1.0f : t / kCountSeconds;
    // OutQuad runs fast first: from 100 to 200 at 0.25 s, k is 0.5, the eased share 0.75 and the
    // label shows 175.
    valueCounter_ = int32_t(float(from) + float(to - from) * Platform::EvaluateEase(Platform::Ease::OutQuad, k));
    ShowValue(valueCounter_);
  }
  counting_ = false;
  // Writes the exact integer, as the float sum above can round values beyond 16777216.
  ShowValue(valueTo_);
}

void HeaderWithStars::SetProgress(int32_t stars) {
  if (labels_.empty()) return;
  // A star count outside the list falls back to the first label: with the default four, 3 plays
  // "Progress_3", while 4 and -1 play "Progress_0".
  lastClip_ = stars >= 0 && size_t(stars) < labels_.size() ? labels_[size_t(stars)] : labels_.front();
  ClipOps::Play(animation.get(), lastClip_);
}

void AdminRewardItem::SetValue(const std::string& text) {
  // Only one label is written; textMesh_ is used when there is no textUI_.
  if (Platform::TextLabel* l = textUI_.get())
    l->SetText(text);
  else if (Platform::TextLabel* m = textMesh_.get())
    m->SetText(text);
}

}  // namespace Tillbrook::Game
