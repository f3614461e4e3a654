#pragma once
// The slot tournament's flows on the map, bound to the HUD's slot badge (SlotsBadge.h), whose tap
// brings the progress flow. The start of a run introduces it once with a splash (the lesson kept,
// the run's record marked once it has gone); a player new to the machine is then shown its badge
// with a spotlight (TournamentBadgeSpotlight), and the machine's screen opens as it is touched away
// (a tap on the badge opens it by itself). The progress flow, when the map
// invites the player back (his currency pays the threshold's spins and his points moved since his
// last look), brings the machine's screen; the ending applies what a level left pending (the place
// reward is paid, once, as the run stops) and brings the machine's screen, where the result shows.
// Without a screen to open each flow ends at once.
#include <memory>
#include <string>

#include "liveops/kits/tournaments/TournamentIntroSplash.h"
#include "liveops/presenters/EventPresenters.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class SlotsManager;

class SlotsStartingPresenter : public BaseEventStartingPresenter {
 public:
  SlotsStartingPresenter(const std::shared_ptr<SlotsManager>& slots, BaseBadgeContainer* badgeContainer,
                         std::shared_ptr<BaseEventProgressPresenter> progress);
  // The introduction's splash over the map; once it has gone the run is introduced (saved), the
  // badge's spotlight shows when it is due, and the machine opens.
  void Show() override;
  void Complete() override;
  void Destroy() override;
  // The spotlight waiting for the dialogs or on show is the flow's own show.
  bool ShowsBesideDialogs() const override { return spotlight_.UnderWay(); }
  bool IsSpotlightUnderWay() const { return spotlight_.UnderWay(); }
  std::string ClassName() const override { return "Tillbrook.Game.SlotsStartingPresenter"; }

 private:
  // The machine opens (unless a tap on the badge opened it) and the flow ends.
  void OpenAndFinish();
  std::weak_ptr<SlotsManager> slots_;
  TournamentBadgeSpotlight spotlight_;
  Platform::Subscription badgeClick_;
  bool introducing_ = false, badgeTapped_ = false;
};

class SlotsProgressPresenter : public BaseEventProgressPresenter {
 public:
  SlotsProgressPresenter(const std::shared_ptr<SlotsManager>& slots, BaseBadgeContainer* badgeContainer);
  void Show() override;
  std::string ClassName() const override { return "Tillbrook.Game.SlotsProgressPresenter"; }

 private:
  std::weak_ptr<SlotsManager> slots_;
};

class SlotsEndingPresenter : public BaseEventEndingPresenter {
 public:
  SlotsEndingPresenter(const std::shared_ptr<SlotsManager>& slots, BaseBadgeContainer* badgeContainer);
  void Show() override;
  std::string ClassName() const override { return "Tillbrook.Game.SlotsEndingPresenter"; }

 private:
  std::weak_ptr<SlotsManager> slots_;
};

}  // namespace Tillbrook::Game
