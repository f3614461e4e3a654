/*
 * Builds the developer panel's pages for the live events and the player's status, compiled only
 * when TILLBROOK_DEV_TOOLS is defined. One shared set of test modules sits behind all the pages:
 * an input writes straight into a module's member, and a button then calls a method of that
 * module, which finds its manager through a getter when it needs it. The callbacks of each page
 * hold the set by shared pointer, so the modules go away only when the last page or copied
 * callback does. A page does no event work itself; it ties labels to module members and methods.
 */
#include "app/AdminEventPages.h"

#ifdef TILLBROOK_DEV_TOOLS
#include <memory>

#include "app/AppManager.h"
#include "events/albums/CollectionAdminModule.h"
#include "events/albums/CollectionManager.h"
#include "events/battlepass/AdventureBoxAdminModule.h"
#include "events/battlepass/AdventureBoxManager.h"
#include "events/decor/DecorAdminModule.h"
#include "events/decor/DecorManager.h"
#include "events/dice/DicesAdminModule.h"
#include "events/dice/DicesManager.h"
#include "events/fireworks/FireworksAdminModule.h"
#include "events/fireworks/FireworksEvent.h"
#include "events/gemhunt/GemHuntAdminModule.h"
#include "events/gemhunt/GemHuntManager.h"
#include "events/racing/RacingAdminModule.h"
#include "events/racing/RacingManager.h"
#include "events/slots/SlotsAdminModule.h"
#include "events/slots/SlotsManager.h"
#include "events/slotsforgold/SlotsForGoldAdminModule.h"
#include "events/slotsforgold/SlotsForGoldManager.h"
#include "events/squirrel/SquirrelMarketAdminModule.h"
#include "events/squirrel/SquirrelMarketManager.h"
#include "events/vegetables/VegetablesAdminModule.h"
#include "events/vegetables/VegetablesManager.h"
#include "events/viral/ViralAdminModule.h"
#include "events/viral/ViralEvent.h"
#include "game/status/PlayerStatusAdminModule.h"
#include "game/status/PlayerStatusManager.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/kits/tournaments/TournamentAdminModule.h"

namespace Tillbrook::Game {

namespace {

// Takes the first live-ops module the application has, or null when there is none. It is a plain
// function so that it can serve both the event getters below and the tournament module, which
// wants the live-ops manager itself instead of one event.
LiveOpsManager* AdminEventPagesLiveOps() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.empty() ? nullptr : modules.front();
}

// The live-ops module's event of type T (none while it has none).
template <class T>
std::function<T*()> EventOf() {
  // The search is put off until the getter is called and is made anew each time. A module may
  // therefore be built before its event exists, and it keeps no pointer to a manager that has
  // since been replaced.
  return [] {
    LiveOpsManager* liveOps = AdminEventPagesLiveOps();
    // The cast is needed: a lambda without a declared return type must deduce the same type from
    // each return, and a bare nullptr would give nullptr_t here against T* below.
    if (!liveOps) return static_cast<T*>(nullptr);
    const auto managers = liveOps->GetManagersOfType<T>(false);
    // With several managers of the type the first one is used. The raw pointer carries no
    // ownership, so a caller should ask the getter again for each action and not store the result.
    return managers.empty() ? nullptr : managers.front().get();
  };
}

// The modules live as long as the pages that call them.
struct EventModules {
  // The modules get a way to find their manager, not the manager. The getter gives null while the
  // event is absent, so code added to a module has to test the result before using it.
  RacingEventTestModule race{EventOf<RacingManager>()};
  AdventureBoxTestModule battlePass{EventOf<AdventureBoxManager>()};
  GemHuntAdminContainer gemHunt{EventOf<GemHuntManager>()};
  SquirrelMarketEventTestModule squirrel{EventOf<SquirrelMarketManager>()};
  FireworksTestModule fireworks{EventOf<FireworksManager>()};
  VegetablesAdminPanel vegetables{EventOf<VegetablesManager>()};
  AdminPanelDices dice{EventOf<DicesManager>()};
  AdminPanelSlots slots{EventOf<SlotsManager>()};
  // The player's status is a module of the application and not a live-ops event, so EventOf cannot
  // find it; this getter asks the application directly, with the same null result when it is
  // absent.
  PlayerStatusAdminContainer status{[] {
    const auto modules = AppManager::GetInheritorsOf<PlayerStatusManager>();
    return modules.empty() ? nullptr : modules.front();
  }};
  ViralEventTestModule viral{EventOf<ViralManager>()};
  CollectionAdminContainer albums{EventOf<CollectionManager>()};
  // These three have no initializer here because they need the panel's callbacks, which only the
  // constructor receives.
  DecorAdminManager decor;
  AdminPanelTournament tournament;
  SlotsForGoldAdminManager coinSlots;
  // The decor and coin slots modules each take a copy of `showMap`, so it must not be moved into
  // the first of them, or the second would get an emptied function. `closePanel` has a single
  // user, the tournament, and can be moved.
  EventModules(std::function<void()> closePanel, std::function<void()> showMap)
      : decor(EventOf<DecorManager>(), showMap),
        tournament(AdminEventPagesLiveOps, std::move(closePanel)),
        coinSlots(EventOf<SlotsForGoldManager>(), showMap) {}
};

}  // namespace

// Each block below fills its own local page and moves it into the list, so the order of the blocks
// is the order of the returned pages. The result keeps both callbacks alive through the modules; a
// callback that itself owned the pages would form a cycle and nothing in it would be freed.
std::vector<AdminEventPage> MakeEventPages(std::function<void()> closePanel, std::function<void()> showMap) {
  auto m = std::make_shared<EventModules>(std::move(closePanel), std::move(showMap));
  std::vector<AdminEventPage> pages;

  {
    AdminEventPage p;
    p.name = "Race";
    // Callbacks capture `m` by value, which is what keeps the modules alive after this function
    // returns. Capturing by reference would leave them with a dangling local, and capturing `p`
    // would break when the page is moved into the list.
    p.onEnable = [m] { m->race.OnEnable(); };
    p.status = [m] { return m->race.UpdateRacersStatus(); };
    // The input gets the bare address of a module member, which owns nothing: it stays valid
    // because other callbacks of the same page hold `m`. The button's method takes no argument, so
    // the typed value reaches the module through this member and has to be entered before the
    // press.
    p.Field("Stage", &m->race.stage)
        .Button(
            "Apply stage", [m] { return m->race.OnApplyStage(); }, true);
    // The suffix after ## sets this label apart from the score's pending field further down;
    // without it the page would have two inputs with the same label.
    p.Field("Gift", &m->race.currentGiftScore).Field("pending##gift", &m->race.pendingGiftScore, true);
    p.Button("Set gift progress", [m] { return m->race.OnSetCurrentGiftProgress(); });
    // The names come from a callback and not from a list made here, because the racers belong to
    // the running event and may be unknown or different when the pages are built. The pick is
    // stored as `racer` in the module.
    p.Choice(
        "Racer", [m] { return m->race.RacerNames(); }, &m->race.racer);
    p.Field("Score", &m->race.currentScore).Field("pending##score", &m->race.pendingScore, true);
    p.Button("Set racer's score", [m] { return m->race.OnSetCurrentProgress(); });
    p.Button("Random progress", [m] { return m->race.OnGenerateRandomProgress(); });
    p.Button(
        "Reset progress", [m] { return m->race.OnResetProgress(); }, true);
    p.Button("Reset the race's tutorial", [m] { return m->race.OnResetFtue(); });
    pages.push_back(std::move(p));
  }
  {
    AdminEventPage p;
    p.name = "Battle pass";
    p.status = [m] { return m->battlePass.UpdateMissionsStatusText(); };
    // A toggle takes a reader and a writer instead of an address: the state shown is the one the
    // module reports, and a click hands the wanted state to the module.
    p.Toggle(
        "Golden ticket", [m] { return m->battlePass.HasPremium(); }, [m](bool on) { m->battlePass.OnToggleGoldenTicket(on); });
    p.Button("Add points", [m] { return m->battlePass.AddPoints(); });
    // The slot list is static and needs no module, so this lambda captures nothing. The address
    // beside it still does, and relies on the page's other callbacks to hold `m`.
    p.Choice(
        "Slot", [] { return AdventureBoxTestModule::Slots(); }, &m->battlePass.slot);
    p.Button("Add progress", [m] { return m->battlePass.AddProgress(); });
    p.Button(
        "Complete mission", [m] { return m->battlePass.CompleteMission(); }, true);
    p.Button(
        "Next mission", [m] { return m->battlePass.StartNextMission(); }, true);
    p.Button("Almost done", [m] { return m->battlePass.AlmostDone(); });
    p.Button(
        "Complete all", [m] { return m->battlePass.CompleteAll(); }, true);
    p.Button("Reset missions", [m] { return m->battlePass.ResetMissions(); });
    p.Button(
        "Reset the whole pass", [m] { return m->battlePass.ResetMissionsHard(); }, true);
    p.Button("Reset the pass's tutorial", [m] { return m->battlePass.ResetFtue(); });
    p.Button(
        "Ticket offer due", [m] { return m->battlePass.ClearTicketBaitTimeout(); }, true);
    pages.push_back(std::move(p));
  }
  {
    AdminEventPage p;
    p.name = "Invites";
    // Runs the module's refresh through the page's enable hook, apart from `status`, which only
    // supplies text. Refreshing from `status` instead could overwrite a number while it is being
    // typed.
    p.onEnable = [m] { m->viral.Refresh(); };
    p.status = [m] { return m->viral.Status(); };
    p.Field("Friends", &m->viral.currentFriendsAmount).Field("on the server", &m->viral.remoteFriendsAmount, true);
    p.Button("Set friends", [m] { return m->viral.OnSummaryReceived(); });
    p.Field("Invite key", &m->viral.inviteKey)
        .Button(
            "Set invite key", [m] { return m->viral.OnSetInviteKey(); }, true);
    p.Field("Referral key", &m->viral.referralKey)
        .Button(
            "Set referral key", [m] { return m->viral.OnSetReferralId(); }, true);
    p.Button("Installed by invitation", [m] { return m->viral.OnInstalledByInvitation(); });
    p.Button(
        "Drop the invite data", [m] { return m->viral.DropSaves(); }, true);
    pages.push_back(std::move(p));
  }
  {
    AdminEventPage p;
    p.name = "Decor";
    p.onEnable = [m] { m->decor.Refresh(); };
    p.status = [m] { return m->decor.Status(); };
    p.Field("Currency", &m->decor.currencyInput)
        .Button(
            "Set currency", [m] { return m->decor.ChangeCurrency(); }, true);
    p.Choice(
        "Garden at", [m] { return m->decor.StageOptions(); }, &m->decor.stage);
    // The stage is read inside the lambda, at the press. Passing a value captured while the page
    // was built would always buy up to the stage that was selected at that time.
    p.Button(
        "Buy up to there", [m] { return m->decor.ChooseStage(m->decor.stage); }, true);
    p.Button("Count a won level", [m] { return m->decor.CompleteLevel(); });
    p.Button(
        "Restart the run", [m] { return m->decor.ResetEvent(); }, true);
    p.Button(
        "Restart with its tutorial", [m] { return m->decor.ResetFtue(); }, true);
    pages.push_back(std::move(p));
  }
  {
    AdminEventPage p;
    p.name = "Albums";
    // Three texts of the module are joined into one status, each box under its own heading, since
    // a page has a single status callback.
    p.status = [m] {
      return m->albums.Status() + "\nCard box:\n" + m->albums.UpdateCardBoxInfo() + "\nRarity box:\n" +
             m->albums.UpdateRarityBoxInfo();
    };
    // This button and the next three share one method and differ only in the status they pass, so
    // a new card status needs just another button with its own enum value.
    p.Button("All cards read", [m] { return m->albums.SetAllCardsStatus(AlbumCardStatus::Read); });
    p.Button(
        "applied", [m] { return m->albums.SetAllCardsStatus(AlbumCardStatus::Applied); }, true);
    p.Button(
        "pending", [m] { return m->albums.SetAllCardsStatus(AlbumCardStatus::Pending); }, true);
    p.Button(
        "none", [m] { return m->albums.SetAllCardsStatus(AlbumCardStatus::None); }, true);
    p.Choice(
        "Card box of", [] { return CollectionAdminContainer::Rarities(); }, &m->albums.rarity);
    // This pick has two uses: it names the pack of the rarity box and is also the pack that the
    // button below adds. Changing it for one changes it for the other.
    p.Choice(
        "Rarity box of", [] { return CollectionAdminContainer::Packs(); }, &m->albums.pack);
    p.Button("Add this pack", [m] { return m->albums.AddPack(m->albums.pack); });
    p.Button(
        "Add three packs", [m] { return m->albums.AddThreePacks(); }, true);
    // Kept in its own member, apart from `rarity` above, so that looking at another card box does
    // not change which rarity the button below marks as read.
    p.Choice(
        "Read the box of", [] { return CollectionAdminContainer::Rarities(); }, &m->albums.rarityRead);
    p.Button(
        "Read them", [m] { return m->albums.SetRarityRead(); }, true);
    pages.push_back(std::move(p));
  }
  {
    AdminEventPage p;
    p.name = "Gem hunt";
    p.onEnable = [m] { m->gemHunt.Refresh(); };
    p.status = [m] { return m->gemHunt.Status(); };
    p.Choice(
        "Variant", [] { return GemHuntAdminContainer::GameplayTypes(); }, &m->gemHunt.selectedType);
    // The choice counts from 0 while the variant passed on counts from 1: picking the first entry
    // stores 0 and selects variant 1, the third stores 2 and selects variant 3. A new entry in the
    // list must keep this shift of one.
    p.Button(
        "Play this variant", [m] { return m->gemHunt.SelectGameplayType(m->gemHunt.selectedType + 1); }, true);
    p.Field("Gems", &m->gemHunt.currentGemsInput).Field("pending##gems", &m->gemHunt.pendingGemsInput, true);
    p.Button("Apply gems", [m] { return m->gemHunt.ApplyGems(); });
    p.Field("Shown points", &m->gemHunt.lastShownPointsInput).Field("place##shown", &m->gemHunt.lastShownPlaceInput, true);
    p.Button("Apply last shown", [m] { return m->gemHunt.ApplyLastShownValue(); });
    p.Button("Reset stages", [m] { return m->gemHunt.ResetStages(); });
    p.Button(
        "Reset the timer tutorial", [m] { return m->gemHunt.ResetFtue(); }, true);
    pages.push_back(std::move(p));
  }
  {
    AdminEventPage p;
    p.name = "Vegetables";
    p.status = [m] { return m->vegetables.UpdateStatus(); };
    p.Button("Pour to almost the next stage", [m] { return m->vegetables.PourAlmostFull(); });
    // Both inputs of this page are amounts to add and not copies of the event's current values, so
    // the page sets no enable hook to read them first.
    p.Field("Drops", &m->vegetables._drops)
        .Button(
            "Add drops", [m] { return m->vegetables.AddDrops(); }, true);
    p.Field("Contest points", &m->vegetables._carrots)
        .Button(
            "Add points", [m] { return m->vegetables.AddCarrots(); }, true);
    pages.push_back(std::move(p));
  }
  {
    AdminEventPage p;
    p.name = "Squirrel market";
    p.onEnable = [m] { m->squirrel.OnEnable(); };
    p.status = [m] { return m->squirrel.Status(); };
    // The box number, the box points and the score are applied by separate buttons, so changing
    // one input leaves the other two unapplied until their own button is pressed.
    p.Field("Box", &m->squirrel._boxNumber)
        .Button(
            "Apply box", [m] { return m->squirrel.OnApplyBoxNumber(); }, true);
    p.Field("Box points", &m->squirrel._currentProgress).Field("pending##squirrel", &m->squirrel._pendingProgress, true);
    p.Button("Apply box points", [m] { return m->squirrel.OnApplyBoxProgress(); });
    p.Field("Score", &m->squirrel._lbPoints)
        .Button(
            "Apply score", [m] { return m->squirrel.OnApplyLBPoints(); }, true);
    p.Note("The test timer makes the market's time run out in a few seconds.");
    // One method serves both directions; the button passes no wanted state, so pressing it twice
    // is how the test timer is turned on and off again.
    p.Button("Test timer on/off", [m] { return m->squirrel.OnEmulateTimeIsOver(); });
    pages.push_back(std::move(p));
  }
  {
    AdminEventPage p;
    p.name = "Fireworks";
    p.status = [m] { return m->fireworks.UpdateStatus(); };
    p.Note("The wins-in-a-row counter follows the fireworks held.");
    p.Button("Add firework", [m] { return m->fireworks.AddFireworks(); });
    p.Button(
        "No fireworks", [m] { return m->fireworks.ResetFireworks(); }, true);
    p.Button("Stop the fireworks", [m] { return m->fireworks.ForceStopEvent(); });
    p.Button(
        "Show the introduction again", [m] { return m->fireworks.ResetFtue(); }, true);
    pages.push_back(std::move(p));
  }
  {
    AdminEventPage p;
    p.name = "Tournament";
    // The module is told of its target when the page is enabled, so that it has handled the
    // initial selection before a button below is used.
    p.onEnable = [m] { m->tournament.TargetTournamentWasChanged(); };
    p.status = [m] { return m->tournament.Status(); };
    p.Choice(
        "Tournament", [m] { return m->tournament.TournamentTypes(); }, &m->tournament.selected);
    // The choice above only stores the index and has no callback for a change. After picking
    // another tournament this button makes the module take up the new target; otherwise the inputs
    // may still belong to the previous one.
    p.Button(
        "Read its values",
        [m] {
          // The call's own result is not used here; the explicit true gives the button the result
          // that the other buttons get from their module's method.
          m->tournament.TargetTournamentWasChanged();
          return true;
        },
        true);
    p.Field("Points", &m->tournament.playerPointsInput)
        .Button(
            "Set points", [m] { return m->tournament.SetPlayerPoints(); }, true);
    p.Field("Currency", &m->tournament.playerCurrencyInput)
        .Button(
            "Set currency", [m] { return m->tournament.SetPlayerCurrency(); }, true);
    p.Field("Level points", &m->tournament.playerLevelPointsInput)
        .Button(
            "Add a level's points", [m] { return m->tournament.SetPointsOnLevelComplete(); }, true);
    p.Field("Place", &m->tournament.playerPlaceInput)
        .Button(
            "Finish at place", [m] { return m->tournament.ShowTournamentComplete(); }, true);
    pages.push_back(std::move(p));
  }
  {
    AdminEventPage p;
    p.name = "Dice";
    p.onEnable = [m] { m->dice.Refresh(); };
    p.status = [m] { return m->dice.Status(); };
    p.Note("The chosen total takes the next paid throw after the board's first, taught one.");
    // The label's range is that of two six-sided dice, from 1 + 1 = 2 to 6 + 6 = 12. This page
    // hands the number on as typed.
    p.Field("Next throw (2-12)", &m->dice.rollResultValue)
        .Button(
            "Apply throw", [m] { return m->dice.Apply(); }, true);
    p.Field("Tickets", &m->dice.currencyInput)
        .Button(
            "Set tickets", [m] { return m->dice.ApplyCurrency(); }, true);
    p.Field("Points", &m->dice.pointsInput)
        .Button(
            "Add points", [m] { return m->dice.ApplyPoints(); }, true);
    pages.push_back(std::move(p));
  }
  {
    AdminEventPage p;
    p.name = "Slots";
    p.onEnable = [m] { m->slots.Refresh(); };
    p.status = [m] { return m->slots.Status(); };
    p.Note("The chosen outcome takes every paid spin after the machine's first, taught one; 0 draws.");
    // 0 is a value with a meaning of its own here: applying it returns the machine to drawn
    // outcomes, so it cannot be used to number an outcome.
    p.Field("Next outcome (0: drawn)", &m->slots.rewardInput)
        .Button(
            "Apply outcome", [m] { return m->slots.ApplyReward(); }, true);
    p.Field("Slot currency", &m->slots.currencyInput)
        .Button(
            "Set currency", [m] { return m->slots.ApplyCurrency(); }, true);
    p.Field("Points", &m->slots.pointsInput)
        .Button(
            "Add points", [m] { return m->slots.ApplyPoints(); }, true);
    pages.push_back(std::move(p));
  }
  {
    AdminEventPage p;
    p.name = "Coin slots";
    p.onEnable = [m] { m->coinSlots.Refresh(); };
    p.status = [m] { return m->coinSlots.Status(); };
    p.Choice(
        "Reward", [m] { return m->coinSlots.RewardOptions(); }, &m->coinSlots.rewardOption);
    // The selection outlasts a single spin, so it has to be ended with the button below before the
    // outcomes are drawn again.
    p.Button("Every spin pays it", [m] { return m->coinSlots.SelectReward(m->coinSlots.rewardOption); });
    p.Button(
        "Draw again", [m] { return m->coinSlots.ClearSelectedReward(); }, true);
    p.Toggle(
        "Auto-spin", [m] { return m->coinSlots.IsAutoSpin(); }, [m](bool on) { m->coinSlots.OnToggleAutospin(on); });
    p.Field("Free spins", &m->coinSlots.freeSpinsInput)
        .Button(
            "Set free spins", [m] { return m->coinSlots.OnFreeSpinsInput(); }, true);
    p.Button(
        "+1", [m] { return m->coinSlots.OnFreeSpinsPlus(); }, true);
    p.Button(
        "-1", [m] { return m->coinSlots.OnFreeSpinsMinus(); }, true);
    p.Note("The simulation draws on a copy: the player's record is not touched and nothing is granted.");
    p.Field("Spins", &m->coinSlots.spinsAmount).Field("Bet", &m->coinSlots.spinsBet, true);
    // This flag is a plain member of the module, yet it goes through two small lambdas because a
    // toggle takes a reader and a writer. It only sets up the simulation and is separate from the
    // count of free spins above.
    p.Toggle(
        "Simulate free spins", [m] { return m->coinSlots.spinsFreeSpin; }, [m](bool on) { m->coinSlots.spinsFreeSpin = on; });
    p.Button("Simulate spins", [m] { return m->coinSlots.GetNSpinResult(); });
    p.Button("Reset the slots' tutorial", [m] { return m->coinSlots.ResetFtue(); });
    p.Button(
        "Start over with the introduction", [m] { return m->coinSlots.StartTutorialEvent(); }, true);
    p.Button("Reset the slots' record", [m] { return m->coinSlots.ResetAllData(); });
    pages.push_back(std::move(p));
  }
  {
    AdminEventPage p;
    p.name = "XP";
    p.onEnable = [m] { m->status.Refresh(); };
    p.status = [m] { return m->status.Status(); };
    // The current and the pending amount are separate inputs, but one button applies them, so
    // check both before pressing it.
    p.Field("XP", &m->status.PlayerXpInput).Field("Pending XP", &m->status.PendingXpInput, true);
    p.Button("Set XP", [m] { return m->status.SetPlayerXp(); });
    p.Button(
        "Drop all XP", [m] { return m->status.DropAllXp(); }, true);
    p.Button("Ready for the next status", [m] { return m->status.SetLastStageReadyToChange(); });
    pages.push_back(std::move(p));
  }
  // The local `m` ends here, and from now on the callbacks inside the pages are the owners of the
  // modules. A page added without any callback that captures `m` would not help to keep its
  // inputs' addresses valid.
  return pages;
}

}  // namespace Tillbrook::Game
#endif
