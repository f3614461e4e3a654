#pragma once
// What the buttons of an in-screen menu do: each screen has its own manager (the round's leaves
// through the end of the round, the map's asks before quitting the game). The sound switch and the
// support desk are the same for every menu, and so is the app rater's entry; the composition root
// fills them once.
#include <functional>
#include <string>

namespace Tillbrook::Game {

class BaseMenuManager {
 public:
  struct SharedEntries {
    std::function<bool()> isSoundOn;
    std::function<void(bool)> setSoundOn;
    std::function<void()> openSupport;
    // Why the support desk cannot be opened now (empty: it can); the entry then shows disabled.
    std::function<std::string()> supportUnavailableReason;
    // Whether the app rater offers its entry now, and the entry's tap (the rater asks by its rules).
    std::function<bool()> rateAvailable;
    std::function<void()> rateGame;
    // The consent's policy notice, from which the player opens the privacy page.
    std::function<void()> showPolicy;
  };

  virtual ~BaseMenuManager() = default;
  virtual void Exit() = 0;
  virtual void FB() = 0;
  virtual void GDPR() = 0;
  // False until the social login is connected; the menu then offers the login, else the logout.
  virtual bool IsLoggedIn() const { return false; }
  // Why the consent entry cannot be used now (empty: it can); the menu then shows it disabled.
  virtual std::string GDPRUnavailableReason() const { return {}; }
  // Why the login entry cannot be used now (no connection); empty: it can.
  virtual std::string LoginUnavailableReason() const { return {}; }

  static SharedEntries& Settings() {
    static SharedEntries entries;
    return entries;
  }
  static bool IsSoundOn() { return Settings().isSoundOn ? Settings().isSoundOn() : true; }
  static void SetSoundOn(bool on) {
    if (Settings().setSoundOn) Settings().setSoundOn(on);
  }
  static void Support() {
    if (Settings().openSupport) Settings().openSupport();
  }
  static bool RateAvailable() { return Settings().rateAvailable && Settings().rateAvailable(); }
  static void RateGame() {
    if (Settings().rateGame) Settings().rateGame();
  }
  static std::string SupportUnavailableReason() {
    return Settings().supportUnavailableReason ? Settings().supportUnavailableReason() : std::string();
  }
};

}  // namespace Tillbrook::Game
