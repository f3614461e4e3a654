#pragma once
// The rules of the star contests (the endless levels and the master league): every star a won
// level brings is a point on the board and fills a chain of progress chests, and the dialog opens by
// itself when the player's place moved far enough. One copy of each rule, for both contests.
#include <cstdint>
#include <vector>

#include "liveops/kits/leaderboards/TournamentConfig.h"

namespace Tillbrook::Game::StarContest {

// A chain of one chest or more, each needing 1 star or more: the only chains a contest can pay
// (a chest of 0 stars would divide by 0, an empty chain has no target at all).
bool ChainIsUsable(const std::vector<RewardPack>& chain);
// The stars the chest at `index` needs; past the chain's end its last chest's; 0 for an empty chain.
int32_t ChestTarget(const std::vector<RewardPack>& chain, int32_t index);
// The stars inside the current chest: the remainder by the target (a target of 0 leaves them whole).
int32_t InsideChest(int32_t stars, int32_t target);
// A chest is due when the new (pending) stars with the confirmed ones inside the current chest
// reach its target: ((runStars - pending) mod target) + pending >= target. Never for a target
// below 1.
bool ChestDue(int32_t runStars, int32_t pending, int32_t target);
// The chest a place wins on the board: 1 (the big one) up to bigBoxLastPlace, 2 up to
// boxLastPlace, else 0 (none).
int32_t BoxByPlace(int32_t place, int32_t bigBoxLastPlace, int32_t boxLastPlace);
// The place moved far enough since the dialog last showed it to open the dialog by itself: into or
// out of the top three, or by more than ten places.
bool PlaceChangedSignificantly(int32_t shown, int32_t now);

}  // namespace Tillbrook::Game::StarContest
