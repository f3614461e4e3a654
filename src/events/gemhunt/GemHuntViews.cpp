/*
 * Builds the gem hunt's map badge, its win-dialog badge and the gem item named in duel results,
 * and ties the event's flows to their dialogs. Static registrations declare the map slot and a
 * factory; the factory initialises the slot with the manager and returns the starting, progress
 * and ending presenters. The slot registers the map badge's template, hands the finished badge its
 * manager and fills it. From then on the badge reads the manager's record again on each time
 * update. The win-dialog badge works from the dialog's data instead: Init shows the old level,
 * AnimateProgress the new one.
 */
#include "events/gemhunt/GemHuntViews.h"
#include "events/gemhunt/GemHuntLevelDialogs.h"

#include <algorithm>
#include <string>

#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "data/ProfileSubRecords.h"
#include "events/gemhunt/GemHuntDialogs.h"
#include "events/gemhunt/GemHuntManager.h"
#include "liveops/kits/tournaments/TournamentDialogs.h"
#include "liveops/presenters/EventPresenters.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/MapHUD.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "resources/GameResourceManager.h"
#include "resources/ObjectTemplate.h"
#include "ui/components/ProgressBar.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Corvanta::Core::Utils::CStringUtils;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;
constexpr Platform::Color kGemHuntViewsInk{0.12f, 0.16f, 0.36f, 1};
// One blue for the gem shapes of both badges and the duel item, and for the fill of the entry bar.
constexpr Platform::Color kGem{0.25f, 0.55f, 0.95f, 1};

using FrameworkTemplates::SetText;
}  // namespace

// Creates the whole object tree in code and keeps handles to the parts that change later. The
// texts start empty; UpdateValuesView fills them once the slot has set the manager.
std::shared_ptr<SceneObject> GemHuntTournamentBadge::Build(SceneObject* parent) {
  auto root = FT::Ui(parent, kTemplate);
  FT::Place(*root, 0, 0, 120, 120);
  auto* button = root->AddComponent<Platform::Button>();
  auto* badge = root->AddComponent<GemHuntTournamentBadge>();
  // The callback holds a handle, not a pointer, so a tap after the badge is gone does nothing. The
  // slot is looked up at the tap, among the parents the badge has by then.
  button->onClick.Add([h = SceneObject::HandleOf(badge)] {
    GemHuntTournamentBadge* b = h.get();
    if (!b) return;
    if (auto* slot = b->gameObject().GetComponentInParent<GemHuntBadgeContainer>()) slot->OnClick();
  });
  auto content = FT::Ui(root.get(), "Content");
  FT::Stretch(*content);
  FT::Shape(*content, {0.86f, 0.93f, 1.0f, 1}, 24)->SetOutline(4, {0.2f, 0.3f, 0.6f, 1});
  // A gem: a turned square with a light facet.
  auto gem = FT::Ui(content.get(), "Gem");
  FT::Place(*gem, 0, 32, 34, 34);
  gem->transform().SetLocalEulerAngles({0, 0, 45});
  FT::Shape(*gem, kGem, 4, false)->SetOutline(3, {0.08f, 0.2f, 0.5f, 1});
  // Before the contest: the gems toward the entry threshold.
  ProgressBar* bar = FT::FillBar(*content, "PreparedState", 0, -4, 100, 24, {0.72f, 0.78f, 0.9f, 1}, kGem, 10, false);
  // The count over the fill, not under it.
  auto count = FT::Ui(&bar->gameObject(), "Count");
  FT::Stretch(*count);
  auto* countLabel = FT::Label(*count, "", 18, kGemHuntViewsInk, true);
  // The labels lie over the button; as they are no raycast targets, they don't take the taps meant
  // for it.
  countLabel->SetRaycastTarget(false);
  bar->text_ = SceneObject::HandleOf(countLabel);
  bar->SetDurationOfProgress(0.3f);
  badge->_preparedBar = SceneObject::HandleOf(bar);
  badge->_preparedState = bar->gameObject().handle();
  // In the contest: the place.
  auto place = FT::Ui(content.get(), "StartedState");
  FT::Place(*place, 0, -4, 116, 30);
  badge->_startedState = place->handle();
  auto* placeLabel = FT::Label(*place, "", 26, kGemHuntViewsInk, true);
  placeLabel->SetRaycastTarget(false);
  badge->_placeText = SceneObject::HandleOf(placeLabel);
  auto gems = FT::Ui(content.get(), "Gems");
  FT::Place(*gems, 0, -30, 116, 22);
  auto* gemsLabel = FT::Label(*gems, "", 20, kGemHuntViewsInk);
  gemsLabel->SetRaycastTarget(false);
  badge->_gemsText = SceneObject::HandleOf(gemsLabel);
  auto time = FT::Ui(content.get(), "Time");
  FT::Place(*time, 0, -50, 116, 22);
  auto* timeLabel = FT::Label(*time, "", 18, {0.3f, 0.3f, 0.45f, 1});
  timeLabel->SetRaycastTarget(false);
  badge->timeLabel = SceneObject::HandleOf(timeLabel);
  return root;
}

void GemHuntTournamentBadge::Show() { gameObject().SetActive(true); }
void GemHuntTournamentBadge::Hide() { gameObject().SetActive(false); }

// The values are read again with the clock, so gems and place follow the record without a
// notification of their own.
void GemHuntTournamentBadge::UpdateTime(int64_t seconds) {
  BaseEventBadge::UpdateTime(seconds);
  UpdateValuesView();
}

// Without a manager or record the badge keeps what it last showed. Otherwise it shows one of two
// states: the bar toward the entry threshold, or the place with the gem count.
void GemHuntTournamentBadge::UpdateValuesView() {
  const auto m = manager.lock();
  const GemHuntUserData* record = m ? m->Record() : nullptr;
  if (!record) return;
  // Pending gems count too, so a won level's haul shows here before it moves onto the leaderboard.
  const int32_t gathered = record->currentCollectedPoints + record->pendingCollectedPoints;
  const auto config = m->GemConfig();
  const int32_t threshold = config ? config->PointsNeedToStart : 0;
  // The bar stays until the participation reward is applied, even when it is already full. A
  // threshold of 0 goes straight to the place view, which also keeps the division below from
  // dividing by zero.
  const bool prepared = !record->participationRewardApplied && threshold > 0;
  if (SceneObject* o = _preparedState.get()) o->SetActive(prepared);
  if (SceneObject* o = _startedState.get()) o->SetActive(!prepared);
  // The bar counts the gems itself before the contest.
  if (Platform::TextLabel* gems = _gemsText.get()) gems->gameObject().SetActive(!prepared);
  if (ProgressBar* bar = _preparedBar.get(); bar && prepared) {
    // Capped at the threshold. With a threshold of 20, 5 counted and 8 pending gems show 13 and a
    // share of 0.65; 26 gems show 20 and a full bar.
    const int32_t shown = std::min(gathered, threshold);
    const float share = static_cast<float>(shown) / static_cast<float>(threshold);
    // Only a change is played: the badge is told every second.
    if (bar->CurrentNumberValue() != shown || bar->target() != share) bar->SetNewValue(share, shown, threshold);
  }
  const int32_t place = record->leaderboardPlace;
  // A place of 0 or less means no standing yet and shows a dash.
  SetText(_placeText, place > 0 ? "#" + std::to_string(place) : std::string("-"));
  SetText(_gemsText, std::to_string(gathered));
}

bool GemHuntTournamentBadge::IsPreparedStateShown() const {
  const SceneObject* o = _preparedState.get();
  return o && o->activeSelf();
}

// Levels below 1 are raised to 1 before they are compared. A win from 2 to 3 is an upgrade: the
// badge first shows bag 2 with a plus, then bag 3 after AnimateProgress.
void GemHuntLevelEndBadge::Init(const EventBadgeInDialogData& data, int32_t, bool isWin) {
  previous_ = std::max(1, data.prevMultiplier);
  current_ = std::max(1, data.newMultiplier);
  // A level that was not won counts as a downgrade whatever the numbers say, so a loss at level 1,
  // which stays at 1, still shows the minus. The state must be set before Write, which reads it.
  state_ = !isWin || current_ < previous_ ? DOWNGRADE : current_ > previous_ ? UPGRADE : STAY_ON;
  Write(previous_);
}

void GemHuntLevelEndBadge::AnimateProgress() { Write(current_); }

// Writes the bag's name, its gems and the state's sign for one level. Without a bagGems function
// the gem count stays blank.
void GemHuntLevelEndBadge::Write(int32_t level) {
  SetText(_bagText, CStringUtils::FormatTemplate(StringUtils::Localize("gem_hunt_bag"), {std::to_string(level)}));
  SetText(_gemsText, bagGems ? std::to_string(bagGems(level)) : std::string());
  SetText(_stateText, state_ == UPGRADE ? "+" : state_ == DOWNGRADE ? "-" : "=");
}

// The three texts joined by spaces; a label that is gone counts as empty, but its space stays.
std::string GemHuntLevelEndBadge::Shown() const {
  auto text = [](const Platform::Handle<Platform::TextLabel>& l) { return l.get() ? l->text() : std::string(); };
  return text(_bagText) + " " + text(_gemsText) + " " + text(_stateText);
}

std::shared_ptr<SceneObject> GemHuntLevelEndBadge::Build(SceneObject* parent, std::function<int32_t(int32_t)> bagGems) {
  auto root = FT::Ui(parent, GemHuntManager::kLevelEndBadgeName);
  FT::Place(*root, 0, 0, 190, 130);
  Platform::TextLabel* title = nullptr;
  // A tap reports the provider's name: the win dialog opens the bags then.
  FT::MakeButton(*root, "GemHunt", 0, 0, 190, 130, {0.2f, 0.32f, 0.66f, 1}, 26, &title);
  // The button's own title is blanked because the badge writes its texts in labels of its own.
  if (title) title->SetText("");
  auto* badge = root->AddComponent<GemHuntLevelEndBadge>();
  badge->bagGems = std::move(bagGems);
  auto gem = FT::Ui(root.get(), "Gem");
  FT::Place(*gem, -58, 18, 34, 34);
  gem->transform().SetLocalEulerAngles({0, 0, 45});
  FT::Shape(*gem, kGem, 4, false)->SetOutline(3, {0.9f, 0.95f, 1, 1});
  // Makes one centred line of text whose box is 1.4 times the font size high, so size 24 gets
  // 33.6, and returns the handle the badge keeps.
  auto make = [&](const char* name, float x, float y, float w, float size, bool bold) {
    auto o = FT::Ui(root.get(), name);
    FT::Place(*o, x, y, w, size * 1.4f);
    auto* l = FT::Label(*o, "", size, {1, 1, 1, 1}, bold);
    l->SetRaycastTarget(false);
    return SceneObject::HandleOf(l);
  };
  badge->_bagText = make("Bag", 18, 36, 140, 24, true);
  badge->_gemsText = make("Gems", 0, -6, 170, 34, true);
  badge->_stateText = make("State", 0, -42, 170, 26, true);
  return root;
}

void RegisterGemHuntLevelEndBadge(std::function<int32_t(int32_t level)> bagGems) {
  // The template keeps bagGems and passes a copy to each badge it builds, so it can be used any
  // number of times.
  LevelEndBadgeTemplates::Register(GemHuntManager::kLevelEndBadgeName, [bagGems = std::move(bagGems)](SceneObject* parent) {
    return GemHuntLevelEndBadge::Build(parent, bagGems);
  });
}

namespace GemHuntTemplates {
void RegisterPvpValueItem(const std::string& name) {
  namespace RM = Corvanta::Core::ResourceManagement;
  RM::ObjectTemplates::Register(Bundles::AssetType::MainHUD, name, [](const RM::ObjectTemplate& t, SceneObject* parent) {
    // A gem turned on its corner, a paler facet over its upper half.
    auto root = FT::Ui(parent, t.name.empty() ? std::string(kPvpValueItem) : t.name);
    FT::Place(*root, 0, 0, 56, 56);
    auto gem = FT::Ui(root.get(), "Gem");
    FT::Place(*gem, 0, 0, 38, 38);
    gem->transform().SetLocalEulerAngles({0, 0, 45});
    FT::Shape(*gem, kGem, 4, false)->SetOutline(3, {0.08f, 0.2f, 0.5f, 1});
    // The facet is a child of the gem, so it turns with it and needs no rotation of its own.
    auto facet = FT::Ui(gem.get(), "Facet");
    FT::Place(*facet, -6, 6, 16, 16);
    FT::Shape(*facet, {0.7f, 0.85f, 1, 1}, 2, false);
    return root;
  });
}
}  // namespace GemHuntTemplates

void GemHuntBadgeContainer::Init(const std::shared_ptr<GemHuntManager>& manager, TimeManager* timeManager) {
  manager_ = manager;
  const std::string name = manager ? manager->GetBadgeTemplateName() : std::string();
  // The template goes into the slot's own set, under the name the manager gives, before the base
  // class receives that set. The Has check keeps a repeated Init from registering it twice.
  if (!name.empty() && !badges_.Has(name))
    badges_.Register(name, [](SceneObject* parent) { return GemHuntTournamentBadge::Build(parent); });
  BaseCalendarEventBadgeContainer::Init(manager, timeManager, &badges_);
}

void GemHuntBadgeContainer::InitBadge() {
  // The HUD builds its slots with their content hidden until a feature's badge comes.
  if (SceneObject* content = content_.get()) content->SetActive(true);
  BaseCalendarEventBadgeContainer::InitBadge();
  if (auto* badge = dynamic_cast<GemHuntTournamentBadge*>(Badge())) {
    // The manager must be set before the update, which returns early without one. Updating here
    // fills the badge at once instead of at the next time update.
    badge->manager = manager_;
    badge->UpdateValuesView();
  }
}

namespace {
[[maybe_unused]] const bool kGemHuntViewsSlot = [] {
  GUILevelMapHUD::DeclareBadgeSlot<GemHuntBadgeContainer>(GemHuntBadgeContainer::kSlotName);
  return true;
}();

// The run's slot on the map and its three flows: the welcome at the start of a run, the
// leaderboard when its gems complete a stage or the badge is tapped, and the leaderboard once the
// run is over and its place's prize waits.
const EventPresenterTypes::Registration kGemHuntViewsFlows("GemHunt", [](const std::shared_ptr<BaseCalendarEventManager>& manager,
                                                                         const EventPresentersContext& context) {
  EventPresenterSet set;
  auto gemHunt = std::dynamic_pointer_cast<GemHuntManager>(manager);
  // A manager of another type gets an empty set, with no flows.
  if (!gemHunt) return set;
  GemHuntDialogTemplates::Register();
  TournamentDialogTemplates::Register();
  GemHuntLevelDialogTemplates::Register();
  auto* slot = GUILevelMapHUD::BadgeSlot<GemHuntBadgeContainer>(context.hud, GemHuntBadgeContainer::kSlotName);
  if (slot) slot->Init(gemHunt, context.timeManager);
  // The dialog makers below hold the manager weakly, so they don't keep it alive; the leaderboard
  // and progress makers return no dialog once it is gone.
  std::weak_ptr<GemHuntManager> weak = gemHunt;
  auto leaderboard = [weak]() -> std::shared_ptr<IBaseDialogMediator> {
    const auto m = weak.lock();
    return m ? std::make_shared<GemHuntDialogMediator>(m, false, false) : nullptr;
  };
  // A player not in the contest yet (the entry threshold not reached) has no place on the board:
  // the badge tells the rules instead, how many gems let them in.
  auto progress = [weak, leaderboard]() -> std::shared_ptr<IBaseDialogMediator> {
    const auto m = weak.lock();
    if (!m) return nullptr;
    const GemHuntUserData* record = m->Record();
    // With a threshold of 20, a player with 12 gems gets the rules. Once the participation reward
    // waits, the leaderboard opens instead, since its chest pays that reward; after it is applied,
    // the leaderboard opens as well.
    if (record && !record->participationRewardApplied && !m->IsPendingParticipationReward()) return GemHuntInfoDialog(m, false);
    return leaderboard();
  };
  set.starting = std::make_shared<BaseEventStartingPresenter>(
      manager, slot, [weak]() -> std::shared_ptr<IBaseDialogMediator> { return GemHuntWelcomeDialog(weak.lock(), true); });
  set.progress = std::make_shared<BaseEventProgressPresenter>(manager, slot, progress);
  // The ending uses the leaderboard directly, without the progress flow's turn to the rules.
  set.ending = std::make_shared<BaseEventEndingPresenter>(manager, slot, leaderboard);
  return set;
});
}  // namespace

}  // namespace Tillbrook::Game

// The registrations above sit in unnamed namespaces, so no other unit can refer to them; they take
// effect only when this unit is linked into the program.
TB_KEEP_UNIT(GemHuntViews)
