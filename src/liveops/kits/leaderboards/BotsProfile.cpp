/*
 * Picks identities and ranks for simulated competitors and filters the picture addresses of the
 * catalogue they come from. When the catalogue is checked, each bot's address goes through
 * SafePictureAddress and is emptied if refused. BotsProfileManager walks the lists in rotation: it
 * reads its position from the saved record, writes the new one back and calls Notify on the
 * record. BotsRankGenerator works apart from that, turning the share of each rank shift into a
 * list of ranks and dealing them to rows at random.
 */
#include "liveops/kits/leaderboards/BotsProfile.h"

#include <algorithm>
#include <cmath>

#include "accounts/PlayerAvatar.h"
#include "data/ProfileSubRecords.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kArea = "Tournament";
constexpr const char* kHttps = "https://";

bool IsHostChar(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '.';
}

// The lower-case host of an https address, or empty when the address is not one we accept.
std::string HostOf(const std::string& address) {
  // rfind at position 0 can match only at the start, so this is a prefix test; the scheme has to
  // be in lower case.
  if (address.size() > kMaxPictureAddress || address.rfind(kHttps, 0) != 0) return {};
  // Read as unsigned char, bytes from 0x80 up compare as large values and are refused along with
  // spaces, control characters and backslashes.
  for (unsigned char ch : address)
    if (ch <= 0x20 || ch >= 0x7f || ch == '\\') return {};
  if (address.find("..") != std::string::npos) return {};
  const size_t start = std::char_traits<char>::length(kHttps);
  const size_t end = address.find_first_of("/?#", start);
  const std::string host = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostChar)) return {};  // no user part, no port
  std::string lower = host;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return lower;
}

void CleanPictures(std::vector<BotData>& list, const std::vector<std::string>& hosts, const char* listName, int& emptied) {
  for (auto& bot : list) {
    // A bot that names no picture is valid and does not count as emptied.
    if (bot.imageUrl.empty()) continue;
    std::string safe = SafePictureAddress(bot.imageUrl, hosts);
    if (safe.empty()) {
      ++emptied;
      Platform::Log::Warning(kArea, std::string("BotsConfig.") + listName + ": the picture of \"" + bot.name +
                                        "\" is not an https address on a picture host; shown without one");
    }
    bot.imageUrl = std::move(safe);
  }
}
}  // namespace

TB_CONFIG_ASSET_JSON(BotsConfig)
TB_CONFIG_ASSET_JSON(BotsRankConfig)

std::string SafePictureAddress(const std::string& address, const std::vector<std::string>& hosts) {
  const std::string host = HostOf(address);
  if (host.empty()) return {};
  for (std::string allowed : hosts) {
    std::transform(allowed.begin(), allowed.end(), allowed.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    // The whole host has to match, so a subdomain of a listed host is refused. Letter case is
    // ignored for the host only; the address goes back as it was written.
    if (host == allowed) return address;
  }
  return {};
}

PlayerAvatarData BotAvatarData(const TournamentPlayerData& row, int32_t size) {
  PlayerAvatarData d;
  d.IsUser = false;
  d.AvatarLink = row.avatar;
  d.PhotoRectSize = size;
  d.UserName = row.name;
  d.Rank = row.Rank;
  d.Score = row.points;
  return d;
}

void BotsConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<BotsConfig>& c) {
  int emptied = 0;
  CleanPictures(botsRegistered, pictureHosts, "botsRegistered", emptied);
  CleanPictures(botsUnknown, pictureHosts, "botsUnknown", emptied);
  CleanPictures(pvpBots, pictureHosts, "pvpBots", emptied);
  // The three lists share one report; the log lines written before it name the single bots.
  if (emptied > 0) c.Report("imageUrl", "must be an https address on one of pictureHosts");
}

BotsRankConfig::BotsRankConfig() {
  PercentRankShiftMap.Set(-1, 0.16666667f);
  PercentRankShiftMap.Set(0, 0.6666667f);
  PercentRankShiftMap.Set(1, 0.16666667f);
}

BotsProfileManager::BotsProfileManager(std::shared_ptr<const BotsConfig> config,
                                       std::function<std::shared_ptr<BotsProfileManagerDataItem>()> record)
    : config_(std::move(config)), record_(std::move(record)) {}

std::vector<int32_t> BotsProfileManager::GetBotsFromList(int32_t listLength, int32_t fromIndex, int32_t amount, int32_t& last) {
  std::vector<int32_t> out;
  if (listLength <= 0 || amount <= 0) {
    last = fromIndex - 1;
    return out;
  }
  amount = std::min(amount, listLength);  // each identity at most once per contest
  // A start equal to the length is the usual case after the last entry was taken, and wraps to 0.
  // Adding listLength before the second modulo keeps a negative start in range: -1 in a list of 5
  // gives 4.
  if (fromIndex < 0 || fromIndex >= listLength) fromIndex = ((fromIndex % listLength) + listLength) % listLength;
  const int32_t end = fromIndex + amount;
  // With 5 entries, a start of 4 and an amount of 3, end is 7: the result is 4, 0, 1 and last
  // becomes 7 - 5 - 1 = 1, so the next request begins at 2.
  if (end > listLength) {
    for (int32_t i = fromIndex; i < listLength; ++i) out.push_back(i);
    for (int32_t i = 0; i < end - listLength; ++i) out.push_back(i);
    last = end - listLength - 1;
  } else {
    for (int32_t i = fromIndex; i < end; ++i) out.push_back(i);
    last = end - 1;
  }
  return out;
}

std::vector<BotsProfileManager::Pair> BotsProfileManager::GetBots(int32_t amount, float registeredPercent) {
  std::vector<Pair> out;
  const auto record = record_ ? record_() : nullptr;
  if (!config_ || !record || amount <= 0) return out;
  const auto registeredLength = static_cast<int32_t>(config_->botsRegistered.size());
  const auto unknownLength = static_cast<int32_t>(config_->botsUnknown.size());
  const float product = static_cast<float>(amount) * registeredPercent;
  // Rounds up in favour of registered identities: 5 bots at 0.5 give 2.5, so 3 registered and 2
  // unknown. The clamp keeps a share below 0 or above 1 from asking for a negative number from
  // either list.
  const int32_t registered = std::clamp(static_cast<int32_t>(std::ceil(product)), 0, amount);
  int32_t last = 0;
  // The position is written only inside the loop, so a list that yields nothing leaves its saved
  // position as it was.
  for (int32_t i : GetBotsFromList(registeredLength, record->lastUsedBotRegistered + 1, registered, last)) {
    out.emplace_back(i, config_->botsRegistered[static_cast<size_t>(i)]);
    record->lastUsedBotRegistered = last;
  }
  for (int32_t i : GetBotsFromList(unknownLength, record->lastUsedBotUnknown + 1, amount - registered, last)) {
    // Unknown identities are numbered after the registered ones, the numbering GetBotDataById
    // reverses. With 10 registered, unknown entry 2 has id 12.
    out.emplace_back(registeredLength + i, config_->botsUnknown[static_cast<size_t>(i)]);
    record->lastUsedBotUnknown = last;
  }
  // A shortage in one list is not made up from the other, so the result can be shorter than asked
  // for.
  if (static_cast<int32_t>(out.size()) < amount)
    Platform::Log::Warning(kArea, "the identity catalogue holds fewer identities than asked for: " + std::to_string(out.size()) +
                                      " of " + std::to_string(amount));
  record->Notify();
  return out;
}

const BotData* BotsProfileManager::GetBotDataById(int32_t id) const {
  if (!config_ || id < 0) return nullptr;
  const auto r = static_cast<int32_t>(config_->botsRegistered.size());
  // The pointer leads into the shared catalogue and is valid only while that lives. Ids depend on
  // the length of the registered list, so an id kept from another catalogue can name a different
  // identity.
  if (id < r) return &config_->botsRegistered[static_cast<size_t>(id)];
  if (id - r < static_cast<int32_t>(config_->botsUnknown.size())) return &config_->botsUnknown[static_cast<size_t>(id - r)];
  return nullptr;
}

BotData BotsProfileManager::PopPvpBot() {
  const auto record = record_ ? record_() : nullptr;
  if (!config_ || !record || config_->pvpBots.empty()) return {};
  const auto n = static_cast<int32_t>(config_->pvpBots.size());
  const int32_t i = ((record->lastUsedPvpBot % n) + n) % n;
  BotData bot = config_->pvpBots[static_cast<size_t>(i)].Clone();
  // Unlike the two other positions, this one holds the next entry to hand out, not the last one
  // taken. It may equal n; the modulo above wraps it on the next call.
  record->lastUsedPvpBot = i + 1;
  record->Notify();
  return bot;
}

std::vector<int32_t> BotsRankGenerator::GetRanksToSpread(int32_t withBadgeAmount) const {
  std::vector<int32_t> ranks;
  if (!config_) return ranks;
  // Keeps the upper limit at 1 or more, since std::clamp needs its lower limit not to exceed the
  // upper one.
  const int32_t top = std::max(MIN_BOT_RANK, lastRank_);
  for (const auto& [shift, share] : config_->PercentRankShiftMap) {
    // Halves go to the even neighbour (the default rounding mode).
    const auto count = static_cast<int32_t>(std::nearbyint(static_cast<float>(withBadgeAmount) * share));
    // A shift past either end is pulled back: for a player at rank 1 the shift -1 gives 0, which
    // becomes 1.
    const int32_t rank = std::clamp(playerRank_ + shift, MIN_BOT_RANK, top);
    for (int32_t k = 0; k < count; ++k) ranks.push_back(rank);
  }
  return ranks;
}

void BotsRankGenerator::GenerateRanksForBots(std::vector<TournamentPlayerData*> rows) const {
  std::vector<TournamentPlayerData*> pool = std::move(rows);
  // Rounding can make the two counts differ. With the default shares, 10 rows get 2 + 7 + 2 = 11
  // ranks, so the last is dropped, while 8 rows get 1 + 5 + 1 = 7 and one row keeps its rank.
  for (int32_t rank : GetRanksToSpread(static_cast<int32_t>(pool.size()))) {
    if (pool.empty()) break;
    const int32_t i = random_.Range(0, static_cast<int32_t>(pool.size()));
    pool[static_cast<size_t>(i)]->Rank = rank;
    // Removing the drawn row keeps it from getting a second rank. Only the local list shrinks; the
    // ranks are written through the pointers, which must not be null.
    pool.erase(pool.begin() + i);
  }
}

}  // namespace Tillbrook::Game
