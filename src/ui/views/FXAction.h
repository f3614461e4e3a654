#pragma once
// The action class of the effects queue: a type string naming the effect and its data (any
// record; its kind depends on the type). Each effect kind's descriptor is in FXAction.cpp.
#include <any>
#include <string>

#include "core/BaseAction.h"

namespace Tillbrook::Game {

class FXAction : public BaseAction {
 public:
  static constexpr const char* NOTIFY_ABOUT_AVAILABLE_WILD_CARD = "NOTIFY_ABOUT_AVAILABLE_WILD_CARD";
  static constexpr const char* FINAL_WIN_ANIMATION = "FINAL_WIN_ANIMATION";
  static constexpr const char* FINAL_LOSE_ANIMATION = "FINAL_LOSE_ANIMATION";
  static constexpr const char* TIME_INTERVAL = "TIME_INTERVAL";
  static constexpr const char* TIME_INTERVAL_CALLBACK = "TIME_INTERVAL_CALLBACK";
  static constexpr const char* SHOW_DIALOG = "SHOW_DIALOG";
  static constexpr const char* SHOW_UI = "SHOW_UI";
  static constexpr const char* WAIT_FOR_UI = "WAIT_FOR_UI";
  static constexpr const char* LEAVE_GAME = "LEAVE_GAME";
  static constexpr const char* CANCELED_LEAVING_FROM_GAME = "CANCELED_LEAVING_FROM_GAME";
  static constexpr const char* HIDE_COINS_FROM_CARD = "HIDE_COINS_FROM_CARD";
  static constexpr const char* FLYING_COINS = "FLYING_COINS";
  static constexpr const char* CARD_FLYING_COINS = "CARD_FLYING_COINS";
  static constexpr const char* FLYING_STARS = "FLYING_STARS";
  static constexpr const char* XP_GAIN = "XP_GAIN";
  static constexpr const char* SHOW_SAFE = "SHOW_SAFE";
  static constexpr const char* TO_CHANGE_AMOUNT_OF_COINS = "TO_CHANGE_AMOUNT_OF_COINS";
  static constexpr const char* SHOW_CARDS = "SHOW_CARDS";

  FXAction(std::any data, std::string type, Priority priority = Priority::MINOR)
      : BaseAction(std::move(type), priority, std::move(data)) {}
};

// The action class of the overlay queue.
class OverlayAction : public BaseAction {
 public:
  OverlayAction(std::any data, std::string type, Priority priority = Priority::MINOR)
      : BaseAction(std::move(type), priority, std::move(data)) {}
};

}  // namespace Tillbrook::Game
