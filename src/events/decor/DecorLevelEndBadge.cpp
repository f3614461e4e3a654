/*
 * Turns a round's change in the win count into a badge of pips with a countdown. A free function
 * maps the multipliers before and after the round to a state, pip counts and animation names; Init
 * keeps that result and lights the earlier count, and AnimateProgress moves on to the later one.
 * Build makes the pips and the timer label the other methods work on, so it comes before them.
 */
#include "events/decor/DecorLevelEndBadge.h"

#include <algorithm>

#include "core/LocalizedText.h"
#include "core/StringUtils.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Platform::SceneObject;

constexpr Platform::Color kPipOff{0.25f, 0.32f, 0.2f, 1};
constexpr Platform::Color kPipOn{0.98f, 0.8f, 0.25f, 1};

// The pips a state lights once its animation has played.
int32_t PipsOf(BadgeStates state, int32_t before) {
  // None, like every state without a case here, keeps the earlier count.
  switch (state) {
    case BadgeStates::One: return 1;
    case BadgeStates::Two: return 2;
    case BadgeStates::Three: return 3;
    case BadgeStates::Lose: return 0;
    default: return before;
  }
}
}  // namespace

// The multipliers are badge states plus one. On a win, 2 to 3 gives state Two with one pip before
// and two after; 3 to 5 gives Three and goes from two pips to three.
DecorLevelEndBadgeLook DecorLevelEndBadgeLookOf(int32_t prevMultiplier, int32_t newMultiplier, bool isWin) {
  DecorLevelEndBadgeLook look;
  if (!isWin) {
    look.state = BadgeStates::Lose;
  } else if (prevMultiplier == 0 && newMultiplier == 0) {
    look.state = BadgeStates::None;
  } else if (newMultiplier > prevMultiplier) {
    // The award (Win, multiplier 5) shows as the third pip.
    look.state = newMultiplier == static_cast<int32_t>(BadgeStates::Win) + 1 ? BadgeStates::Three
                                                                             : static_cast<BadgeStates>(newMultiplier - 1);
  } else {
    look.state = BadgeStates::Lose;
  }
  // The clamp keeps a previous Lose (0) from giving minus one pip and a previous Win (5) from
  // giving four.
  look.pipsBefore = std::clamp(prevMultiplier - 1, 0, DecorLevelEndBadge::kPips);
  look.pipsAfter = PipsOf(look.state, look.pipsBefore);
  look.animations.push_back("Badge" + BadgeStateName(BadgeStates::Appear));
  if (look.state != BadgeStates::None) look.animations.push_back("Badge" + BadgeStateName(look.state));
  return look;
}

void DecorLevelEndBadge::Light(int32_t n) {
  lit_ = std::clamp(n, 0, kPips);
  // Pips fill in the order Build added them, left to right; a handle whose image is gone is
  // skipped.
  for (size_t i = 0; i < pips.size(); ++i)
    if (Platform::Image* pip = pips[i].get()) pip->SetColor(static_cast<int32_t>(i) < lit_ ? kPipOn : kPipOff);
}

void DecorLevelEndBadge::Init(const EventBadgeInDialogData& data, int32_t, bool isWin) {
  look_ = DecorLevelEndBadgeLookOf(data.prevMultiplier, data.newMultiplier, isWin);
  played_.clear();
  Light(look_.pipsBefore);
}

void DecorLevelEndBadge::AnimateProgress() {
  // Going back to the earlier count lets a repeated call start from the same state. The later
  // count is lit within the same call, with no wait between.
  Light(look_.pipsBefore);
  played_ = look_.animations;
  Light(look_.pipsAfter);
}

void DecorLevelEndBadge::Update() {
  Platform::TextLabel* label = timerText.get();
  if (!label || !secondsLeft) return;
  // A run already over can give negative seconds, which show as zero.
  label->SetText(Tillbrook::Utils::StringUtils::TitleTimeFormat(
      Tillbrook::Utils::TimeSpan::FromSeconds(std::max<int64_t>(0, secondsLeft()))));
}

std::shared_ptr<SceneObject> DecorLevelEndBadge::Build(SceneObject* parent, const std::string& action,
                                                       std::function<int64_t()> secondsLeft) {
  auto rootObject = FT::Ui(parent, DecorManager::LEVEL_END_BADGE_NAME);
  FT::Place(*rootObject, 0, 0, 190, 130);
  SceneObject& root = *rootObject;
  Platform::TextLabel* title = nullptr;
  FT::MakeButton(root, action, 0, 0, 190, 130, {0.24f, 0.42f, 0.22f, 1}, 26, &title);
  // The button's own title is blanked because the caption, pips and timer fill its face.
  if (title) title->SetText("");
  auto* badge = root.AddComponent<DecorLevelEndBadge>();
  badge->secondsLeft = std::move(secondsLeft);
  auto caption = FT::Ui(&root, "Caption");
  FT::Place(*caption, 0, 42, 180, 34);
  FT::Label(*caption, Corvanta::Core::Utils::LocalizeFormat("decor_badge_title", "Garden"), 24, {0.95f, 0.95f, 0.85f, 1})
      ->SetRaycastTarget(false);
  for (int32_t i = 0; i < kPips; ++i) {
    auto pip = FT::Ui(&root, "Pip" + std::to_string(i + 1));
    FT::Place(*pip, -50.0f + 50.0f * static_cast<float>(i), 2, 36, 36);
    badge->pips.push_back(SceneObject::HandleOf(FT::Shape(*pip, kPipOff, 18, false)));
  }
  auto timer = FT::Ui(&root, "Timer");
  FT::Place(*timer, 0, -40, 180, 30);
  auto* timerLabel = FT::Label(*timer, "", 22, {1, 1, 1, 1});
  timerLabel->SetRaycastTarget(false);
  badge->timerText = SceneObject::HandleOf(timerLabel);
  return rootObject;
}

}  // namespace Tillbrook::Game
