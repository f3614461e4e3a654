#pragma once
// The slot tournament's flows on the map, bound to the HUD's slot badge (SlotsBadge.h), whose tap
// brings the progress flow. The start of a run introduces it once with a splash (the lesson kept,
// the run's record marked once it has gone) and brings the machine's screen; the progress flow, when the map
// invites the player back (his currency pays the threshold's spins and his points moved since his
// last look), brings the machine's screen; the ending applies what a level left pending (the place
// reward is paid, once, as the run stops) and brings the machine's screen, where the result shows.
// Without a screen to open each flow ends at once.
#include <memory>
#include <string>

#include "liveops/presenters/EventPresenters.h"

namespace Tillbrook::Game {

class SlotsManager;

class SlotsStartingPresenter : public BaseEventStartingPresenter {
 public:
  SlotsStartingPresenter(const std::shared_ptr<SlotsManager>& slots, BaseBadgeContainer* badgeContainer,
                         std::shared_ptr<BaseEventProgressPresenter> progress);
  // The introduction's splash over the map; once it has gone the run is introduced (saved) and the
  // machine opens.
  void Show() override;
  void Complete() override;
  std::string ClassName() const override { return "Tillbrook.Game.SlotsStartingPresenter"; }

 private:
  std::weak_ptr<SlotsManager> slots_;
  bool introducing_ = false;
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
