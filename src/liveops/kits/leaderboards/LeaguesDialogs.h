#pragma once
// The leagues on screen:
//  - the change dialog: the league before the last change and the current one, with an arrow up or
//    down and the title and text of the move; the map's start of screen shows it once after a
//    change (LeaguesPresenter), and the change counts as shown as soon as the dialog has appeared;
//  - the info dialog: every league from Wood to Diamond, the player's own highlighted, opened from
//    a tournament's league emblem.
// A league is drawn as an emblem of its own colour with its name; the highlighted one has a shine
// around it and says that it is the player's.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "data/DataTypes.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/BasePresenterWithAutoshow.h"

namespace Platform {
class Image;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class ActionManager;
class LeaguesManager;
class UserLeagueData;

struct LeaguesChangeDialogData {
  bool IsFirstShow = false;
  LeagueType currentLeague = LeagueType::Wood;
  LeagueType previousLeague = LeagueType::Wood;
};

struct LeaguesInfoDialogData {
  bool IsFirstShow = false;
  LeagueType currentLeague = LeagueType::Wood;
};

// The leagues in their order, Wood to Diamond; the text key of a league's name ("league_wood" ...).
inline constexpr LeagueType kLeagues[] = {LeagueType::Wood, LeagueType::Bronze, LeagueType::Silver, LeagueType::Gold,
                                          LeagueType::Diamond};
std::string LeagueNameKey(LeagueType league);
// The emblem's colour of a league.
Platform::Color LeagueColor(LeagueType league);
// The emblem's letter: the first of the league's name in the language shown, whole (a Cyrillic
// letter is two bytes).
std::string LeagueInitial(LeagueType league);

// One league's emblem: the icon, the shine and the "your league" text of the selected one, the name
// of an unselected one.
class LeagueIcon : public Platform::Component {
 public:
  std::string ClassName() const override { return "LeagueIcon"; }
  Platform::Handle<Platform::Image> icon;
  Platform::Handle<Platform::Image> shine;
  Platform::Handle<Platform::TextLabel> selectedText;
  Platform::Handle<Platform::TextLabel> text;
  void Select(bool on);
  bool IsSelected() const;
};

// A league's emblem for each league of a dialog.
class LeagueIconItemMap {
 public:
  std::map<LeagueType, Platform::Handle<LeagueIcon>> icons;
  // Every emblem unselected, then the league's selected when the map has it (None selects none).
  void Select(LeagueType league);
  // Every emblem hidden, then the league's shown when the map has it.
  void SetVisible(LeagueType league);
  LeagueIcon* Get(LeagueType league) const;
};

class LeaguesChangeDialog : public TypedBaseDialog<LeaguesChangeDialogData> {
 public:
  static constexpr const char* kClassName = "LeaguesChangeDialog";
  std::string ClassName() const override { return kClassName; }
  Platform::Handle<Platform::TextLabel> _upgradeDescription, _downgradeDescription, _upgradeTitle, _downgradeTitle;
  Platform::Handle<Platform::SceneObject> _arrowUp, _arrowDown;
  // The league before the change and the current one.
  LeagueIconItemMap _league1IconMap, _league2IconMap;
  bool IsUpgrade() const { return data_.previousLeague < data_.currentLeague; }

 protected:
  void OnSetData() override;
};

class LeaguesInfoDialog : public TypedBaseDialog<LeaguesInfoDialogData> {
 public:
  static constexpr const char* kClassName = "LeaguesInfoDialog";
  std::string ClassName() const override { return kClassName; }
  LeagueIconItemMap leaguesIcons;

 protected:
  void OnSetData() override;
};

// Both read the profile's league record and close on any button.
class LeaguesChangeDialogMediator : public BaseDialogMediator<LeaguesChangeDialog, LeaguesChangeDialogData> {
 public:
  explicit LeaguesChangeDialogMediator(std::function<std::shared_ptr<UserLeagueData>()> record) : record_(std::move(record)) {}
  void ActionHandler(const std::string&) override { CloseDialog(); }

 protected:
  std::string GetName() const override { return LeaguesChangeDialog::kClassName; }
  LeaguesChangeDialogData GetData() override;

 private:
  std::function<std::shared_ptr<UserLeagueData>()> record_;
};

class LeaguesInfoDialogMediator : public BaseDialogMediator<LeaguesInfoDialog, LeaguesInfoDialogData> {
 public:
  explicit LeaguesInfoDialogMediator(std::function<std::shared_ptr<UserLeagueData>()> record) : record_(std::move(record)) {}
  void ActionHandler(const std::string&) override { CloseDialog(); }

 protected:
  std::string GetName() const override { return LeaguesInfoDialog::kClassName; }
  LeaguesInfoDialogData GetData() override;

 private:
  std::function<std::shared_ptr<UserLeagueData>()> record_;
};

// Queues the change dialog on the queue ("SHOW_DIALOG", MAJOR): the change counts as shown once the
// dialog has appeared (OnChangeLeagueShown); `onGone` runs once it has gone. Answers the mediator.
std::shared_ptr<LeaguesChangeDialogMediator> ShowChangeLeaguesAnimation(const std::shared_ptr<LeaguesManager>& leagues,
                                                                        ActionManager& queue, std::function<void()> onGone);

// The map's start-of-screen presenter of a league change that waits to be shown.
class LeaguesPresenter : public BasePresenterWithAutoshow {
 public:
  LeaguesPresenter(std::shared_ptr<LeaguesManager> leagues, std::function<ActionManager*()> queue);
  ~LeaguesPresenter() override;
  bool NeedToAutoshow() override;
  void RequestToShow(std::function<void()>) override {}
  void Show() override;
  void Destroy() override {}
  std::string ClassName() const override { return "Tillbrook.Game.LeaguesPresenter"; }
  LeaguesChangeDialogMediator* mediator() const { return mediator_.get(); }

 private:
  std::shared_ptr<LeaguesManager> leagues_;
  std::function<ActionManager*()> queue_;
  std::shared_ptr<LeaguesChangeDialogMediator> mediator_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

namespace LeaguesDialogTemplates {
// The "Dialog" templates of both dialogs (again is harmless).
void Register();
}  // namespace LeaguesDialogTemplates

}  // namespace Tillbrook::Game
