#pragma once
// The player's group in each split test. The groups come with the server's start-up summary; until
// that summary is part of the game every player is in the control group of every test.
#include <cstdint>
#include <string_view>

namespace Corvanta::Core::SplitTests {

constexpr int32_t kControlGroup = 0;

inline int32_t GetCohort(std::string_view /*testName*/) { return kControlGroup; }

}  // namespace Corvanta::Core::SplitTests
