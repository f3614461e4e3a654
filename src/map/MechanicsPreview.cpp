/*
 * Builds the two rows of mechanic icons for a level and keeps each one bobbing. Init gathers the
 * level's mechanics and card types, the forced kinds and the kinds that have templates, and leaves
 * the choice, side and phase of each icon to PlanMechanicsPreview. It then makes the planned icons
 * through their templates, hands each its phase and sets it in its row. From then on every icon's
 * MechanicsPreviewItem moves it by itself, frame by frame.
 */
#include "map/MechanicsPreview.h"

#include <algorithm>
#include <cmath>

#include "core/StringUtils.h"
#include "game/mechanics/BaseMechanicsModel.h"
#include "game/table/LevelModel.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/RectTransform.h"
#include "ui/looks/WidgetLooks.h"

namespace Tillbrook::Game {

// The resting height is read at the first update and not when the component is added, because Init
// moves the icon to its place after adding it. Later frames add the lift to that stored height, so
// the bobbing never drifts.
void MechanicsPreviewItem::Update() {
  auto& t = gameObject().transform();
  if (!placed_) {
    baseY_ = t.localPosition().y;
    placed_ = true;
  }
  // Unscaled time keeps the icons moving while the game's time is slowed or stopped.
  time_ += Platform::Engine::Current().time().unscaledDeltaTime;
  // One full wave per kIdleSeconds: from a phase of 0, the lift is 4 units at 0.3 s, back to 0 at
  // 0.6 s and -4 at 0.9 s.
  const float lift = kIdleLift * std::sin(time_ / kIdleSeconds * 6.2831853f);
  const auto p = t.localPosition();
  t.SetLocalPosition({p.x, baseY_ + lift, p.z});
}

void MechanicsPreview::Init(const LevelModel& level) {
  MechanicsPreviewInput in;
  for (const auto& m : level.mechanics)
    if (m) in.listed.push_back(m->MechanicsType());
  in.forced = forcedMechanics;
  for (const auto& c : level.cards) {
    if (!c) continue;
    in.hasWildCard = in.hasWildCard || c->cardType == CARD_TYPE::WILD_CARD;
    in.hasOnlySuitCard = in.hasOnlySuitCard || c->cardType == CARD_TYPE::ONLY_SUIT_CARD;
  }
  // The plan gets only the kinds, not the templates. A kind listed with an empty template still
  // counts here and is passed over when its icon is to be made.
  for (const auto& [kind, make] : icons) in.mainIcons.insert(kind);
  for (const auto& [kind, make] : alternativeIcons) in.alternativeIcons.insert(kind);
  in.delayBetweenMechanics = delayBetweenMechanics;
  in.delayBetweenRightLeft = delayBetweenRightLeft;
  auto find = [](const std::vector<std::pair<Mechanics, IconTemplate>>& list, Mechanics kind) -> const IconTemplate* {
    for (const auto& [k, make] : list)
      if (k == kind) return &make;
    return nullptr;
  };
  shown_.clear();
  int32_t leftCount = 0, rightCount = 0;
  for (const auto& icon : PlanMechanicsPreview(in)) {
    const IconTemplate* make = find(icon.alternative ? alternativeIcons : icons, icon.kind);
    Platform::SceneObject* parent = icon.right ? parentRight : parentLeft;
    // An icon without a template, a parent or a made object is skipped before its row's counter
    // moves, so it leaves no gap in the row and does not appear in Shown().
    if (!make || !*make || !parent) continue;
    auto object = (*make)(parent);
    if (!object) continue;
    auto* item = object->GetComponent<MechanicsPreviewItem>();
    if (!item) item = object->AddComponent<MechanicsPreviewItem>();
    item->PlayIdleAnimation(icon.phase);
    // Side by side, away from the middle of the dialog.
    int32_t& inRow = icon.right ? rightCount : leftCount;
    // The first icon of a row sits at its parent's x of 0. With a spacing of 96 the right row goes
    // on at 96 and 192, the left row at -96 and -192.
    const float x = (icon.right ? 1.0f : -1.0f) * iconSpacing * static_cast<float>(inRow++);
    if (auto* rect = object->GetComponent<Platform::RectTransform>())
      rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
    else
      object->transform().SetLocalPosition({x, object->transform().localPosition().y, 0});
    shown_.push_back(icon);
  }
}

std::vector<std::pair<Mechanics, MechanicsPreview::IconTemplate>> MechanicsPreview::DefaultIcons() {
  static const std::pair<Mechanics, const char*> kNames[] = {{Mechanics::LOCK, "mechanic_icon_lock"},
                                                             {Mechanics::BASKET, "mechanic_icon_basket"},
                                                             {Mechanics::DOOR, "mechanic_icon_door"},
                                                             {Mechanics::MULTIRANK_CARD, "+/-"},
                                                             {Mechanics::MAGNET_CARD, "mechanic_icon_magnet"},
                                                             {Mechanics::BEE, "mechanic_icon_bee"},
                                                             {Mechanics::BOMB_CARD, "mechanic_icon_bomb"},
                                                             {Mechanics::KEYLOCK_CARD, "mechanic_icon_key"},
                                                             {Mechanics::ONLYSUIT_CARD, "mechanic_icon_suit"},
                                                             {Mechanics::NET_CARD, "mechanic_icon_net"},
                                                             {Mechanics::WILD_CARD, "mechanic_icon_wild"},
                                                             {Mechanics::CURTAINS, "mechanic_icon_curtain"},
                                                             {Mechanics::CURTAINS_RANDOM, "mechanic_icon_curtain_random"},
                                                             {Mechanics::MOVING_PATTERN, ">>"},
                                                             {Mechanics::VERTICAL_MOVING_PATTERN, "^^"}};
  std::vector<std::pair<Mechanics, IconTemplate>> out;
  for (const auto& [kind, name] : kNames) {
    const std::string key = name;
    // The template owns a copy of its key, as it is called long after this loop has ended.
    out.emplace_back(kind, [key](Platform::SceneObject* parent) {
      // Words by key, in the language of the moment the icon is made; signs read the same in all.
      const std::string text = key.rfind("mechanic_icon_", 0) == 0 ? Corvanta::Core::Utils::CStringUtils::Localize(key) : key;
      auto badge = WidgetLooks::Badge(parent, text, kIconDiameter);
      // A long name gets a smaller type, so that it stays on its badge.
      if (Platform::TextLabel* label = badge ? WidgetLooks::LabelOf(*badge) : nullptr)
        label->SetFontSize(
            std::min(kIconDiameter * 0.4f, kIconDiameter * 1.4f / static_cast<float>(std::max<size_t>(text.size(), 1))));
      return badge;
    });
  }
  return out;
}

}  // namespace Tillbrook::Game
