/*
 * Builds the duel's badge in code and places it in a slot of the map's HUD. Static initialisers
 * declare the slot and register a presenter callback; when that callback gets a duel event and
 * finds the slot, it calls Init, which registers the badge's builder and hands over to the base
 * container. A tap travels from the badge's button up to the enclosing container, whose OnClick
 * calls StartDuel back on the badge. Both hold the event weakly, so it is locked at each use.
 */
#include "events/pvp/round/PvpMapEntry.h"

#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "events/pvp/PvpCompetitionManager.h"
#include "events/pvp/round/PvpTimer.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/MapHUD.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {

namespace {
namespace FT = FrameworkTemplates;
using Platform::SceneObject;
constexpr Platform::Color kInk{0.22f, 0.14f, 0.06f, 1};
}  // namespace

std::shared_ptr<SceneObject> PvpBadge::Build(SceneObject* parent) {
  auto root = FT::Ui(parent, "PvpCompetitionBadge");
  FT::Place(*root, 0, 0, 120, 120);
  auto* button = root->AddComponent<Platform::Button>();
  auto* badge = root->AddComponent<PvpBadge>();
  // The lambda keeps a handle instead of the raw pointer and gives up when the badge is gone. The
  // container is looked up at the tap, so a badge built outside one ignores it.
  button->onClick.Add([h = SceneObject::HandleOf(badge)] {
    PvpBadge* b = h.get();
    if (!b) return;
    if (auto* slot = b->gameObject().GetComponentInParent<PvpBadgeContainer>()) slot->OnClick();
  });
  auto content = FT::Ui(root.get(), "Content");
  FT::Stretch(*content);
  auto* plate = FT::Shape(*content, {0.62f, 0.82f, 0.98f, 1}, 24);
  plate->SetOutline(4, {0.12f, 0.30f, 0.62f, 1});
  // Two crossed cards over the word, the time under it.
  for (float turn : {-12.0f, 12.0f}) {
    // The -12 degree card sits at x -10 and the +12 degree one at +10: 20 apart and 34 wide, so
    // they overlap.
    auto card = FT::Ui(content.get(), "Card");
    FT::Place(*card, turn > 0 ? 10 : -10, 26, 34, 46);
    card->transform().SetLocalEulerAngles({0, 0, turn});
    auto* face = FT::Shape(*card, {1, 1, 1, 1}, 6, false);
    face->SetOutline(2, {0.12f, 0.30f, 0.62f, 1});
  }
  auto title = FT::Ui(content.get(), "Title");
  FT::Place(*title, 0, -18, 116, 30);
  auto* titleLabel = FT::Label(*title, Corvanta::Core::Utils::CStringUtils::Localize("pvp_badge_title"), 26, kInk, true);
  titleLabel->SetRaycastTarget(false);
  badge->_titleText = SceneObject::HandleOf(titleLabel);
  auto time = FT::Ui(content.get(), "Time");
  FT::Place(*time, 0, -44, 116, 22);
  auto* timeLabel = FT::Label(*time, "", 20, {0.12f, 0.25f, 0.45f, 1});
  timeLabel->SetRaycastTarget(false);
  badge->timeLabel = SceneObject::HandleOf(timeLabel);
  return root;
}

void PvpBadge::Show() { gameObject().SetActive(true); }
void PvpBadge::Hide() { gameObject().SetActive(false); }

void PvpBadge::UpdateTime(int64_t seconds) {
  // After a lost duel the badge counts the cool-down down instead of the run's time.
  const auto m = manager.lock();
  // An expired event counts as no cool-down, so the base class shows the time.
  const int64_t coolDown = m ? m->CoolDownLeftMs() : 0;
  // The label rounds milliseconds up, so a started second still shows: 1 ms gives (1 + 999) / 1000
  // = 1, and 1001 ms gives 2. The clamp to INT32_MAX comes before the narrowing cast.
  if (coolDown > 0) {
    if (auto* label = timeLabel.get())
      label->SetText(CountdownTimer::Format(static_cast<int32_t>(std::min<int64_t>((coolDown + 999) / 1000, INT32_MAX))));
    return;
  }
  BaseEventBadge::UpdateTime(seconds);
}

bool PvpBadge::StartDuel() {
  const auto m = manager.lock();
  if (!m || !m->Model().isActive) return false;
  if (m->IsPvpOnTimer()) {
    Platform::Log::Info("PvpCompetition", "the duels wait for their cool-down");
    return false;
  }
  // The opponent comes before the round, whose mode manager reads the event's last active opponent
  // while preparing.
  m->PrepareOpponentData();
  return m->StartGame(nullptr);
}

void PvpBadgeContainer::Init(const std::shared_ptr<PvpCompetitionManager>& manager, TimeManager* timeManager) {
  manager_ = manager;
  const std::string name = manager ? manager->GetBadgeTemplateName() : std::string();
  // A name is registered once, so a repeated Init keeps the first builder. This precedes the base
  // Init, which is given the factory.
  if (!name.empty() && !badges_.Has(name)) badges_.Register(name, [](SceneObject* parent) { return PvpBadge::Build(parent); });
  BaseCalendarEventBadgeContainer::Init(manager, timeManager, &badges_);
}

void PvpBadgeContainer::InitBadge() {
  if (SceneObject* content = content_.get()) content->SetActive(true);
  BaseCalendarEventBadgeContainer::InitBadge();
  // Build knows only the parent object, so the event is handed to the badge here, once the base
  // class has set it up.
  if (auto* badge = dynamic_cast<PvpBadge*>(Badge())) badge->manager = manager_;
}

void PvpBadgeContainer::OnClick() {
  BaseCalendarEventBadgeContainer::OnClick();
  if (auto* badge = dynamic_cast<PvpBadge*>(Badge())) badge->StartDuel();
}

namespace {
// Only the initialiser's side effect matters; the value is never read.
[[maybe_unused]] const bool kSlot = [] {
  GUILevelMapHUD::DeclareBadgeSlot<PvpBadgeContainer>(PvpBadgeContainer::kSlotName);
  return true;
}();

// The duels' flows on the map: the slot's badge. Their starting, progress and ending popups come
// with the duel's dialogs.
const EventPresenterTypes::Registration kFlows("PvpCompetition", [](const std::shared_ptr<BaseCalendarEventManager>& manager,
                                                                    const EventPresentersContext& context) {
  // An event of another type casts to null and is left alone, as is a HUD without the slot.
  auto duels = std::dynamic_pointer_cast<PvpCompetitionManager>(manager);
  if (duels)
    if (auto* slot = GUILevelMapHUD::BadgeSlot<PvpBadgeContainer>(context.hud, PvpBadgeContainer::kSlotName))
      slot->Init(duels, context.timeManager);
  return EventPresenterSet{};
});
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(PvpMapEntry)
