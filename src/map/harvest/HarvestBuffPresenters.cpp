/*
 * Tells the player about a running BattlePassHarvest buff in two steps, a dialog and a sticker
 * animation. Each presenter offers itself through NeedToAutoshow until Show sets its shown_ flag.
 * The buffs manager and the sticker can be missing, so both are tested before use.
 */
#include "map/harvest/HarvestBuffPresenters.h"

#include <cmath>

#include "core/StringUtils.h"
#include "economy/buffs/BuffsManager.h"

namespace Tillbrook::Game {

InfoDialog::Data HarvestBuffDialogMediator::GetData() {
  InfoDialog::Data d;
  using Corvanta::Core::Utils::CStringUtils;
  d.title = CStringUtils::Localize("harvest_buff_title");
  BuffsManager* buffs = buffs_.get();
  float multiplier = 1.0f;
  if (buffs) buffs->TryGetMultiplier(BuffType::BattlePassHarvest, multiplier);
  // Rounds before subtracting, so a float error costs no percent: 1.25 gives 125 - 100 = 25, and
  // without a known multiplier the result is 0.
  const int percent = static_cast<int>(std::lround(multiplier * 100.0f)) - 100;
  d.text = CStringUtils::FormatTemplate(CStringUtils::Localize("harvest_buff_text"), {std::to_string(percent)});
  // Milliseconds are rounded up to whole seconds: 1500 gives 2, and a last 1 still gives 1.
  if (const auto left = buffs ? buffs->TryGetRemainTime(BuffType::BattlePassHarvest) : std::nullopt)
    d.text += "\n" + CStringUtils::FormatTemplate(CStringUtils::Localize("harvest_buff_time_left"),
                                                  {Tillbrook::Utils::StringUtils::HhmmssTimeFormat(
                                                      Tillbrook::Utils::TimeSpan::FromSeconds((*left + 999) / 1000))});
  return d;
}

void HarvestBuffDialogMediator::OnShown() {
  if (BuffsManager* b = buffs_.get()) b->MarkDialogAsShown(type_);
}

bool HarvestBuffDialogPresenter::NeedToAutoshow() {
  BuffsManager* b = buffs();
  return !shown_ && b && b->IsBuffActive(buffType_()) && b->CanShowBuffDialog(buffType_());
}

void HarvestBuffDialogPresenter::Show() {
  shown_ = true;
  ShowDialogAndCompleteOnClose(std::make_shared<HarvestBuffDialogMediator>(buffs(), buffType_()));
}

bool HarvestBuffStickerPresenter::NeedToAutoshow() {
  BuffsManager* b = buffs();
  return !shown_ && sticker_.get() && b && b->IsBuffActive(buffType_());
}

void HarvestBuffStickerPresenter::Show() {
  shown_ = true;
  BuffStickerAnimationView* sticker = sticker_.get();
  if (!sticker) {
    // No animation will report its end, so the presenter completes here.
    Complete();
    return;
  }
  sticker->gameObject().SetActive(true);
  // Subscribed before the animation starts, so even an immediate end is heard.
  listener_ = sticker->AnimationCompleteEvent.Add([this](BuffStickerAnimationView*) {
    if (!WasShown()) Complete();
  });
  sticker->UpdateVisibility(true, true, true);
}

void HarvestBuffStickerPresenter::Destroy() {
  // An id of 0 means nothing is subscribed, so a second Destroy removes nothing.
  if (BuffStickerAnimationView* s = sticker_.get(); s && listener_) s->AnimationCompleteEvent.Remove(listener_);
  listener_ = 0;
}

}  // namespace Tillbrook::Game
