/*
 * Builds the two league dialogs from templates, fills them from the player's league record and
 * queues the change dialog when a move waits to be shown. Register ties the builders to the
 * dialogs' class names; a builder makes every piece once, and OnSetData later only switches pieces
 * on or off and fills in texts. LeaguesPresenter starts the change dialog through
 * ShowChangeLeaguesAnimation, whose callbacks mark the change as shown when the dialog appears and
 * complete the presenter when it goes.
 */
#include "liveops/kits/leaderboards/LeaguesDialogs.h"

#include <any>

#include "core/ActionManager.h"
#include "core/LocalizedText.h"
#include "data/ProfileSubRecords.h"
#include "liveops/kits/leaderboards/Leagues.h"
#include "platform/codec/Utf8.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Corvanta::Core::Utils::LocalizeFormat;
using Platform::SceneObject;

constexpr const char* kLeaguesDialogsArea = "Leagues:";
constexpr Platform::Color kLeaguesDialogsInk{0.29f, 0.18f, 0.07f, 1};
constexpr Platform::Color kShine{1.0f, 0.86f, 0.3f, 0.75f};
constexpr Platform::Color kUp{0.3f, 0.66f, 0.24f, 1};
constexpr Platform::Color kDown{0.82f, 0.32f, 0.27f, 1};

// The English name goes along with each key as the text to fall back on. None has no name and
// gives an empty string, which LeagueInitial has to allow for.
std::string LeagueName(LeagueType league) {
  switch (league) {
    case LeagueType::Wood: return LocalizeFormat(LeagueNameKey(league), "Wood");
    case LeagueType::Bronze: return LocalizeFormat(LeagueNameKey(league), "Bronze");
    case LeagueType::Silver: return LocalizeFormat(LeagueNameKey(league), "Silver");
    case LeagueType::Gold: return LocalizeFormat(LeagueNameKey(league), "Gold");
    case LeagueType::Diamond: return LocalizeFormat(LeagueNameKey(league), "Diamond");
    case LeagueType::None: break;
  }
  return {};
}

// Switches the whole object that carries the component, so its children go with it. A null
// component is passed over, which lets callers hand in handles whose target is gone.
void SetShown(Platform::Component* c, bool on) {
  if (c) c->gameObject().SetActive(on);
}

// One league's emblem under the parent, centred at (x, y): a plate of the league's colour with the
// league's initial, its name under it; the shine behind the plate and the bold name of the selected
// one. Unselected at first.
LeagueIcon* BuildEmblem(SceneObject& parent, LeagueType league, float x, float y, float size) {
  auto root = FT::Ui(&parent, "League" + std::to_string(static_cast<int32_t>(league)));
  FT::Place(*root, x, y, size * 1.4f, size * 1.6f);
  auto* emblem = root->AddComponent<LeagueIcon>();
  auto shine = FT::Ui(root.get(), "Shine");
  // Wider than the plate so that a rim stays visible: at size 200 the shine is 248 wide and
  // reaches 24 beyond each side.
  FT::Place(*shine, 0, size * 0.2f, size * 1.24f, size * 1.24f);
  emblem->shine = SceneObject::HandleOf(FT::Shape(*shine, kShine, size * 0.62f, false));
  auto plate = FT::Ui(root.get(), "Icon");
  FT::Place(*plate, 0, size * 0.2f, size, size);
  Platform::Image* icon = FT::Shape(*plate, LeagueColor(league), size * 0.26f, false);
  icon->SetOutline(size * 0.05f, kLeaguesDialogsInk);
  emblem->icon = SceneObject::HandleOf(icon);
  const std::string name = LeagueName(league);
  auto initial = FT::Ui(plate.get(), "Initial");
  FT::Stretch(*initial);
  FT::Label(*initial, LeagueInitial(league), size * 0.5f, {1, 1, 1, 1}, true)->SetRaycastTarget(false);
  auto caption = FT::Ui(root.get(), "Name");
  FT::Place(*caption, 0, -size * 0.55f, size * 1.4f, size * 0.34f);
  emblem->text = SceneObject::HandleOf(FT::Label(*caption, name, size * 0.22f, kLeaguesDialogsInk));
  // Takes the same spot as the plain caption, so the two must never show together;
  // LeagueIcon::Select keeps them apart.
  auto selected = FT::Ui(root.get(), "Selected");
  FT::Place(*selected, 0, -size * 0.55f, size * 1.4f, size * 0.34f);
  emblem->selectedText = SceneObject::HandleOf(FT::Label(*selected, name, size * 0.25f, {0.62f, 0.38f, 0.02f, 1}, true));
  emblem->Select(false);
  return emblem;
}

// The emblems of every league at one place (a change dialog's map: one shows at a time).
void BuildStack(SceneObject& parent, LeagueIconItemMap& map, float x, float y, float size) {
  // All five emblems lie on top of each other and are all active until SetVisible picks one.
  for (LeagueType league : kLeagues) map.icons[league] = SceneObject::HandleOf(BuildEmblem(parent, league, x, y, size));
}

Platform::Handle<Platform::TextLabel> TextAt(SceneObject& parent, const std::string& name, const std::string& text, float x,
                                             float y, float w, float h, float size, bool bold) {
  auto o = FT::Ui(&parent, name);
  FT::Place(*o, x, y, w, h);
  return SceneObject::HandleOf(FT::Label(*o, text, size, kLeaguesDialogsInk, bold));
}

std::shared_ptr<SceneObject> BuildChange(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<LeaguesChangeDialog>();
  const float w = t.Float("width", 860, 200, 2000);
  const float h = t.Float("height", 900, 200, 2400);
  const float titleSize = t.Float("titleFontSize", 48, 8, 200);
  const float textSize = t.Float("textFontSize", 36, 8, 200);
  const float emblem = t.Float("emblemSize", 200, 60, 500);
  // The frame's own title and text stay empty: each way of the move has its own.
  if (f.title) f.title->SetText("");
  if (f.text) f.text->SetText("");
  // Measured from the panel's centre with y upwards: height 900 and title size 48 put both titles
  // at 450 - 72 = 378.
  const float titleY = h * 0.5f - titleSize * 1.5f;
  view->_upgradeTitle = TextAt(*f.panel, "UpgradeTitle", LocalizeFormat("leagues_change_up_title", "You moved up a league!"), 0,
                               titleY, w - 80, titleSize * 1.6f, titleSize, true);
  view->_downgradeTitle =
      TextAt(*f.panel, "DowngradeTitle", LocalizeFormat("leagues_change_down_title", "Your league has changed"), 0, titleY,
             w - 80, titleSize * 1.6f, titleSize, true);
  const float row = t.Float("emblemsY", 70, -1000, 1000);
  const float side = t.Float("emblemsSpacing", 250, 100, 600);
  // With the default sizes each emblem is 280 wide around -250 or 250, which leaves -110 to 110
  // free for the arrow of 160. A larger emblemSize needs a larger emblemsSpacing.
  BuildStack(*f.panel, view->_league1IconMap, -side, row, emblem);
  BuildStack(*f.panel, view->_league2IconMap, side, row, emblem);
  auto up = FT::Ui(f.panel.get(), "ArrowUp");
  FT::Place(*up, 0, row + emblem * 0.2f, emblem * 0.8f, emblem * 0.8f);
  FT::Label(*up, "\u25B2", emblem * 0.55f, kUp, true);
  view->_arrowUp = up->handle();
  auto down = FT::Ui(f.panel.get(), "ArrowDown");
  FT::Place(*down, 0, row + emblem * 0.2f, emblem * 0.8f, emblem * 0.8f);
  FT::Label(*down, "\u25BC", emblem * 0.55f, kDown, true);
  view->_arrowDown = down->handle();
  // Keeps the text clear of the league names. With the defaults the names end at 70 - 144 = -74,
  // and the text, centred at -137.6 and 115.2 high, begins at -80.
  const float textY = row - emblem * 0.75f - textSize * 1.6f;
  const float textH = textSize * 3.2f;
  view->_upgradeDescription = TextAt(*f.panel, "UpgradeText", "", 0, textY, w - 120, textH, textSize, false);
  view->_downgradeDescription = TextAt(*f.panel, "DowngradeText", "", 0, textY, w - 120, textH, textSize, false);
  for (auto* label : f.buttonLabels)
    if (label) label->SetText(LocalizeFormat("leagues_dialog_ok", "OK"));
  // Of the pieces that share a place, one shows before the dialog's data comes: a first move up.
  view->SetData({.currentLeague = LeagueType::Bronze, .previousLeague = LeagueType::Wood});
  return f.root;
}

std::shared_ptr<SceneObject> BuildInfo(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<LeaguesInfoDialog>();
  const float h = t.Float("height", 860, 200, 2400);
  const float emblem = t.Float("emblemSize", 120, 40, 400);
  const float spacing = t.Float("emblemsSpacing", 170, 40, 600);
  if (f.title) f.title->SetText(LocalizeFormat("leagues_info_title", "Leagues"));
  // The rules under the title, the leagues in a row from Wood to Diamond under them.
  if (f.text) f.text->SetText("");
  const float w = t.Float("width", 940, 200, 2000);
  const float titleSize = t.Float("titleFontSize", 52, 8, 200);
  const float textSize = t.Float("textFontSize", 36, 8, 200);
  // No handle is kept, since the rules do not depend on the player's league.
  TextAt(
      *f.panel, "Rules",
      LocalizeFormat("leagues_info_text", "A high place at a tournament's end moves you up a league, a low one down a league."),
      0, h * 0.5f - titleSize * 2.4f - textSize * 1.6f, w - 120, textSize * 3.2f, textSize, false);
  const float row = t.Float("emblemsY", -90, -1000, 1000);
  // Two spacings to the left centres five emblems: 170 gives -340, -170, 0, 170 and 340. An emblem
  // of 120 takes 168 across, so neighbours just fit. Another entry in kLeagues would need a new
  // start.
  float x = -spacing * 2;
  for (LeagueType league : kLeagues) {
    view->leaguesIcons.icons[league] = SceneObject::HandleOf(BuildEmblem(*f.panel, league, x, row, emblem));
    x += spacing;
  }
  // Gives the dialog a highlighted league before its real data comes.
  view->SetData({.currentLeague = LeagueType::Wood});
  for (auto* label : f.buttonLabels)
    if (label) label->SetText(LocalizeFormat("leagues_dialog_ok", "OK"));
  return f.root;
}

}  // namespace

std::string LeagueInitial(LeagueType league) {
  const std::u32string letters = Platform::DecodeUtf8(LeagueName(league));
  // Cutting after decoding keeps the first character whole; cutting the UTF-8 bytes could split
  // it.
  return letters.empty() ? std::string() : Platform::EncodeUtf8(letters.substr(0, 1));
}

// Shares its cases with LeagueName and LeagueColor: a new league needs an entry in each, or it
// falls through to an empty key, an empty name and a grey plate.
std::string LeagueNameKey(LeagueType league) {
  switch (league) {
    case LeagueType::Wood: return "league_wood";
    case LeagueType::Bronze: return "league_bronze";
    case LeagueType::Silver: return "league_silver";
    case LeagueType::Gold: return "league_gold";
    case LeagueType::Diamond: return "league_diamond";
    case LeagueType::None: break;
  }
  return {};
}

Platform::Color LeagueColor(LeagueType league) {
  switch (league) {
    case LeagueType::Wood: return {0.6f, 0.42f, 0.24f, 1};
    case LeagueType::Bronze: return {0.76f, 0.48f, 0.24f, 1};
    case LeagueType::Silver: return {0.64f, 0.68f, 0.74f, 1};
    case LeagueType::Gold: return {0.93f, 0.72f, 0.15f, 1};
    case LeagueType::Diamond: return {0.36f, 0.74f, 0.9f, 1};
    case LeagueType::None: break;
  }
  // Grey for None and for a value outside the enum.
  return {0.5f, 0.5f, 0.5f, 1};
}

// ---- the emblems ----

void LeagueIcon::Select(bool on) {
  // The shine and the bold name go together and the plain name is their opposite, so one caption
  // shows at a time.
  SetShown(shine.get(), on);
  SetShown(selectedText.get(), on);
  SetShown(text.get(), !on);
}

bool LeagueIcon::IsSelected() const {
  // The shine's own active flag serves as the selection state, so no separate field can drift from
  // it. An emblem hidden by SetVisible can still be selected.
  const Platform::Image* s = shine.get();
  return s && s->gameObject().activeSelf();
}

LeagueIcon* LeagueIconItemMap::Get(LeagueType league) const {
  const auto it = icons.find(league);
  // Null both for a league without an entry and for an emblem that has been destroyed.
  return it == icons.end() ? nullptr : it->second.get();
}

void LeagueIconItemMap::Select(LeagueType league) {
  // Clearing every emblem first means the caller needn't know the previous choice, and at most one
  // stays selected.
  for (const auto& [type, icon] : icons)
    if (LeagueIcon* i = icon.get()) i->Select(false);
  if (LeagueIcon* i = Get(league)) i->Select(true);
}

void LeagueIconItemMap::SetVisible(LeagueType league) {
  // Works on the emblem's root object and leaves its shine and captions alone, so SetVisible and
  // Select can be called in either order.
  for (const auto& [type, icon] : icons)
    if (LeagueIcon* i = icon.get()) i->gameObject().SetActive(false);
  if (LeagueIcon* i = Get(league)) i->gameObject().SetActive(true);
}

// ---- the dialogs ----

void LeaguesChangeDialog::OnSetData() {
  // Equal leagues count as not up and take the down pieces. For a move from Silver to Bronze,
  // Silver stands on the left with the shine, Bronze on the right without it, and the down arrow
  // between them.
  const bool up = IsUpgrade();
  _league1IconMap.SetVisible(data_.previousLeague);
  _league2IconMap.SetVisible(data_.currentLeague);
  SetShown(_upgradeTitle.get(), up);
  SetShown(_upgradeDescription.get(), up);
  if (SceneObject* a = _arrowUp.get()) a->SetActive(up);
  SetShown(_downgradeTitle.get(), !up);
  SetShown(_downgradeDescription.get(), !up);
  if (SceneObject* a = _arrowDown.get()) a->SetActive(!up);
  // The new league shines after a move up; after a move down the league left behind does.
  _league2IconMap.Select(up ? data_.currentLeague : LeagueType::None);
  _league1IconMap.Select(up ? LeagueType::None : data_.previousLeague);
  const std::string name = LeagueName(data_.currentLeague);
  // Both texts are filled whichever one shows, so neither keeps the league name of earlier data.
  if (Platform::TextLabel* l = _upgradeDescription.get())
    l->SetText(LocalizeFormat("leagues_change_up_text", "Your places at the tournaments took you up to the {0} league.", {name}));
  if (Platform::TextLabel* l = _downgradeDescription.get())
    l->SetText(
        LocalizeFormat("leagues_change_down_text", "You are in the {0} league now. Win high places to climb again.", {name}));
}

void LeaguesInfoDialog::OnSetData() { leaguesIcons.Select(data_.currentLeague); }

LeaguesChangeDialogData LeaguesChangeDialogMediator::GetData() {
  LeaguesChangeDialogData d;
  // The record is fetched when the dialog asks for its data, not when the mediator is made.
  // Without one, the struct's defaults stand and both leagues are Wood.
  if (const auto record = record_ ? record_() : nullptr) {
    d.currentLeague = record->currentLeague;
    d.previousLeague = record->previousLeague;
  }
  return d;
}

LeaguesInfoDialogData LeaguesInfoDialogMediator::GetData() {
  LeaguesInfoDialogData d;
  // A missing record leaves Wood highlighted.
  if (const auto record = record_ ? record_() : nullptr) d.currentLeague = record->currentLeague;
  return d;
}

std::shared_ptr<LeaguesChangeDialogMediator> ShowChangeLeaguesAnimation(const std::shared_ptr<LeaguesManager>& leagues,
                                                                        ActionManager& queue, std::function<void()> onGone) {
  // The callbacks hold the manager by shared pointer, so it lives at least as long as the queued
  // dialog may call it.
  auto mediator = std::make_shared<LeaguesChangeDialogMediator>(
      [leagues]() -> std::shared_ptr<UserLeagueData> { return leagues ? leagues->Data() : nullptr; });
  ShowDialogAnimation::Data data;
  data.mediator = mediator;
  // The change is marked on appearing, not on queueing. If the dialog never gets its turn,
  // needShow stays set and the presenter asks for it again.
  data.onAppearCallback = [leagues] {
    if (leagues) leagues->OnChangeLeagueShown();
  };
  data.onDisappearCallback = std::move(onGone);
  data.debugFrom = "LeaguesManager";
  // The data is moved into the action, while the caller gets the same mediator the dialog will
  // use.
  queue.AddAction(std::make_shared<FXAction>(std::any(std::move(data)), FXAction::SHOW_DIALOG, Priority::MAJOR));
  return mediator;
}

// ---- the presenter ----

LeaguesPresenter::LeaguesPresenter(std::shared_ptr<LeaguesManager> leagues, std::function<ActionManager*()> queue)
    : leagues_(std::move(leagues)), queue_(std::move(queue)) {
  SetCanAutoshow(true);
}

LeaguesPresenter::~LeaguesPresenter() { *alive_ = false; }

// Only reads the flag, so asking repeatedly changes nothing; the answer turns false once the
// dialog has appeared.
bool LeaguesPresenter::NeedToAutoshow() { return leagues_ && leagues_->NeedToShow(); }

void LeaguesPresenter::Show() {
  // The queue is looked up at each showing and may be absent then, which the next check handles.
  ActionManager* queue = queue_ ? queue_() : nullptr;
  if (!leagues_ || !queue) {
    Platform::Log::Error(kLeaguesDialogsArea, "no leagues or no main queue: the league's change waits for another visit");
    // Completes even though nothing was shown, so that whoever waits for this presenter can go on.
    // needShow is left set.
    Complete();
    return;
  }
  // The dialog's callback can outlive the presenter. alive_ is the one owner of the flag, so the
  // weak pointer expires with the presenter, and the callback tests it before touching any member.
  // WasShown then keeps a finished presenter from completing twice.
  std::weak_ptr<bool> alive = alive_;
  mediator_ = ShowChangeLeaguesAnimation(leagues_, *queue, [this, alive] {
    if (!alive.expired() && !WasShown()) Complete();
  });
}

namespace LeaguesDialogTemplates {
void Register() {
  // The names must equal what the mediators' GetName returns, hence the shared kClassName.
  RM::ObjectTemplates::Register("Dialog", LeaguesChangeDialog::kClassName, BuildChange);
  RM::ObjectTemplates::Register("Dialog", LeaguesInfoDialog::kClassName, BuildInfo);
}
}  // namespace LeaguesDialogTemplates

}  // namespace Tillbrook::Game
