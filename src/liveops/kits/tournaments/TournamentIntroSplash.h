#pragma once
// A board-game tournament's introduction: a splash with the event's picture, its name and one line
// on how it is played. It plays the event's opening sound, cannot be closed by the player (no
// button, no backdrop tap) and closes itself as soon as it has appeared. Each event gives its own
// dialog (its sound and its template, which draws its picture on the frame BuildIntroSplashFrame
// makes) and its mediator over IntroducingTournamentDialogMediator.
//
// Once a tournament has introduced itself on the map, a player new to it is shown where it lives:
// a spotlight at its badge (TournamentBadgeSpotlight), the tip its views name.
#include <functional>
#include <memory>
#include <string>

#include "data/Knowledge.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "services/sound/SoundKey.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Corvanta::Core::ResourceManagement {
class ObjectTemplate;
}

namespace Tillbrook::Game {

class BaseBadgeContainer;
class TournamentEventManager;

// The spotlight at a tournament's badge on the map. It waits until no dialog is up (the spotlight
// would cut into one, the introduction's closing included), then queues the tip on the main queue:
// a wait for the HUD, then the tip at the badge, ended by a touch. The lesson is the player's, not
// the run's: once learned no later run shows it.
class TournamentBadgeSpotlight {
 public:
  TournamentBadgeSpotlight() = default;
  TournamentBadgeSpotlight(const TournamentBadgeSpotlight&) = delete;
  TournamentBadgeSpotlight& operator=(const TournamentBadgeSpotlight&) = delete;
  ~TournamentBadgeSpotlight();
  // Due: the tournament's views name a tip, the player has not learned it and the map has a queue.
  static bool IsDue(const TournamentEventManager& tournament, Knowledge knowledge);
  // `learned` runs as the tip is touched away (the lesson is recorded and reported there);
  // `ended` once the tip's step is over, whether it showed or not (no badge on screen).
  void Start(const TournamentEventManager& tournament, Knowledge knowledge, const std::string& textKey,
             Platform::Handle<BaseBadgeContainer> badge, std::function<void(Knowledge)> learned, std::function<void()> ended);
  // A screen going away takes the wait for its dialogs with it; nothing is called back.
  void Cancel();
  // Waiting for the dialogs, queued or on show.
  bool UnderWay() const { return underWay_; }

 private:
  void Queue();
  Knowledge knowledge_ = Knowledge::NONE;
  std::string template_, textKey_;
  Platform::Handle<BaseBadgeContainer> badge_;
  std::function<void(Knowledge)> learned_;
  std::function<void()> ended_;
  Platform::Subscription noDialogs_;
  bool underWay_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

struct IntroducingTournamentDialogData {
  bool IsFirstShow = false;
};

class IntroducingTournamentDialog : public TypedBaseDialog<IntroducingTournamentDialogData> {
 public:
  bool canBeClosedByShadowTap() const override { return false; }
  // Shows, then plays the event's opening sound.
  void Show() override;

 protected:
  virtual SoundKey StartSound() const = 0;
};

// The splash's frame from its template: the title and the line of text (their keys in the
// template, `titleKey` and `textKey`, or the defaults given), the text low on the panel where a
// frame's buttons would stand; `picture` draws the event's picture on the panel, then the view
// `addView` adds to the root becomes the dialog.
std::shared_ptr<Platform::SceneObject> BuildIntroSplashFrame(const Corvanta::Core::ResourceManagement::ObjectTemplate& t,
                                                             Platform::SceneObject* parent, const std::string& titleKey,
                                                             const std::string& textKey,
                                                             const std::function<void(Platform::SceneObject& panel)>& picture,
                                                             const std::function<void(Platform::SceneObject& root)>& addView);

template <class TDialog>
class IntroducingTournamentDialogMediator : public BaseDialogMediator<TDialog, IntroducingTournamentDialogData> {
  using Base = BaseDialogMediator<TDialog, IntroducingTournamentDialogData>;

 public:
  ~IntroducingTournamentDialogMediator() override { StopListening(); }
  void ShowDialog() override {
    Base::ShowDialog();
    CloseWhenAppeared();
  }
  void ShowForcedDialog() override {
    Base::ShowForcedDialog();
    CloseWhenAppeared();
  }
  using Base::ShowForcedDialog;
  void Destroy() override {
    StopListening();
    Base::Destroy();
  }

 protected:
  // The splash has no action of its own: it closes itself.
  void ActionHandler(const std::string&) override {}
  IntroducingTournamentDialogData GetData() override { return {}; }

 private:
  // Closes the dialog once its appear animation has ended.
  void CloseWhenAppeared() {
    TDialog* d = this->Dialog();
    if (!d) return;
    StopListening();
    appeared_ = d->onAppearAnimationCompleted.Add([this](BaseDialog*) {
      StopListening();
      this->CloseDialog();
    });
  }
  void StopListening() {
    if (TDialog* d = this->Dialog(); d && appeared_) d->onAppearAnimationCompleted.Remove(appeared_);
    appeared_ = 0;
  }
  Platform::HandlerId appeared_ = 0;
};

}  // namespace Tillbrook::Game
