#pragma once
// The standard action strings of dialog buttons. Only "CLOSE" means something to the framework (the
// base mediator closes the dialog); the others are the handlers' to interpret. Compared as exact text.
#include <array>
#include <string_view>

namespace Tillbrook::Game {

struct DialogButtonActionTypes {
  static constexpr const char* NONE = "NONE";
  static constexpr const char* YES = "YES";
  static constexpr const char* NO = "NO";
  static constexpr const char* OK = "OK";
  static constexpr const char* CANCEL = "CANCEL";
  static constexpr const char* APPLY = "APPLY";
  static constexpr const char* CLOSE = "CLOSE";
  static constexpr const char* COLLECT = "COLLECT";
  static constexpr const char* CONTINUE = "CONTINUE";
  static constexpr const char* COLLECT_2 = "COLLECT_2";

  static constexpr std::array<std::string_view, 10> list = {NONE,  YES,   NO,      OK,       CANCEL,
                                                            APPLY, CLOSE, COLLECT, CONTINUE, COLLECT_2};
};

}  // namespace Tillbrook::Game
