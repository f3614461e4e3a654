/*
 * Holds the calculations behind the tournament views: prize images by place, counter and flight
 * timing, and the order, highlighting and scrolling of the strip's rows. Most results depend only
 * on the arguments. TournamentStripModel keeps state: Calculate() has to run first, since
 * PlayerIndex() and LitDelays() read the rows and indexes it leaves.
 */
#include "liveops/kits/tournaments/TournamentViewModels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Tillbrook::Game {

std::string FormatTournamentPoints(int64_t points) { return FormatLeaderboardPoints(points); }

TournamentPrizeImage PrizeImageForPlace(int32_t place) {
  if (place == 1) return TournamentPrizeImage::Place1;
  if (place == 2) return TournamentPrizeImage::Place2;
  if (place == 3) return TournamentPrizeImage::Place3;
  if (place >= 4 && place <= 10) return TournamentPrizeImage::Place4_10;
  if (place >= 11 && place <= 25) return TournamentPrizeImage::Place11_25;
  // Place 0, negative places and places from 26 on have no image.
  return TournamentPrizeImage::None;
}

int32_t ScreenPlaceDecorations::SetOf(int32_t place) const {
  const int32_t n = static_cast<int32_t>(shown_.size());
  // Places outside the list share the last set: with four sets, place 7 gives index 3. The list
  // must not be empty, which SetPlace() checks first.
  return place >= 1 && place <= n ? place - 1 : n - 1;
}

void ScreenPlaceDecorations::SetPlace(int32_t place, int32_t lastPlace) {
  if (shown_.empty()) return;
  // A last place of 0, or one equal to the new place, tells nothing about a change, so the
  // remembered place is used instead.
  int32_t previous = (lastPlace == place || lastPlace == 0) ? lastPlace_ : lastPlace;
  if (previous < 1) previous = static_cast<int32_t>(shown_.size()) - 1;
  lastPlace_ = previous;
  if (!(current_ >= 0 && place == previous)) {
    if (current_ >= 0) {
      shown_[static_cast<size_t>(current_)] = false;
      current_ = SetOf(previous);
    }
  }
  const int32_t target = SetOf(place);
  // The target is switched on before the comparison because current_ may have just been pointed at
  // a set that is still off.
  shown_[static_cast<size_t>(target)] = true;
  if (target == current_) return;
  if (current_ >= 0) shown_[static_cast<size_t>(current_)] = false;
  current_ = target;
  if (rememberPlace_) lastPlace_ = place;
}

int32_t PointsCountUp::Advance(float elapsed) {
  if (done_) return Value();
  if (seconds_ <= 0 || elapsed >= seconds_) {
    Stop();
    return to_;
  }
  const float t = std::max(elapsed, 0.0f) / seconds_;
  // `elapsed` is the whole time since the start, not a frame's step. From 10 to 20 over 2 seconds,
  // 0.5 seconds gives 2.5, rounded to 3, so 13.
  value_ = from_ + static_cast<int32_t>(std::lround(static_cast<double>(to_ - from_) * t));
  return *value_;
}

float PointsCounterDuration(int32_t change) {
  // A gain of 50 takes 0.5 seconds and gains from 120 up take 1.2; a loss of 50 is cut to 0.2.
  // Small changes take at least 0.1.
  const float d = 0.1f * std::max(1.0f, std::abs(static_cast<float>(change)) / 10.0f);
  return std::min(d, change > 0 ? 1.2f : 0.2f);
}

float FlightRepeatInterval(float totalDuration, float repeatInterval, int32_t amount) {
  if (amount <= 0) return repeatInterval;
  // Ten flights 0.2 apart would need 2 seconds; with a total of 1 the interval shrinks to 0.1.
  return totalDuration < repeatInterval * static_cast<float>(amount) ? totalDuration / static_cast<float>(amount)
                                                                     : repeatInterval;
}

std::vector<TournamentPlayerData> TournamentStripModel::CompetitorsToShow(const std::vector<TournamentPlayerData>& bots) {
  std::vector<TournamentPlayerData> scoring;
  for (const auto& b : bots)
    if (b.points > 0) scoring.push_back(b);
  // The scoring list goes back in input order; Calculate() sorts it once the player is added.
  if (scoring.size() > static_cast<size_t>(MIN_BOTS_SHOWN - 1) || bots.empty()) return scoring;
  std::vector<TournamentPlayerData> all = bots;
  SortPlayers(all);
  if (all.size() > static_cast<size_t>(MIN_BOTS_SHOWN)) all.resize(MIN_BOTS_SHOWN);
  return all;
}

void TournamentStripModel::SortPlayers(std::vector<TournamentPlayerData>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const TournamentPlayerData& a, const TournamentPlayerData& b) {
    if (a.place != b.place) return a.place < b.place;
    return a.name < b.name;
  });
}

namespace {
int32_t IndexOfUser(const std::vector<TournamentPlayerData>& rows) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].isUser) return static_cast<int32_t>(i);
  return -1;
}
void Number(std::vector<TournamentPlayerData>& rows, const TournamentStripModel::Numbering& numbering) {
  if (!numbering) return;
  // The callback gets pointers to the rows themselves, so its changes land in them. Callers sort
  // afterwards, as places may have changed.
  std::vector<TournamentPlayerData*> ptrs;
  for (auto& r : rows) ptrs.push_back(&r);
  numbering(ptrs);
}
}  // namespace

int32_t TournamentStripModel::PlayerIndex() const { return IndexOfUser(rows_); }

void TournamentStripModel::Calculate(const std::vector<TournamentPlayerData>& bots, const TournamentPlayerData& player,
                                     int32_t lastShownPlace, int32_t lastShownPoints, bool playerChangedPlace, bool isUpdate,
                                     const Numbering& numbering) {
  auto build = [&](const TournamentPlayerData& user) {
    rows_ = CompetitorsToShow(bots);
    rows_.push_back(user);
  };
  build(player);
  SortPlayers(rows_);
  // Without a change of place, oldIndex_ and newIndex_ keep their earlier values.
  if (!playerChangedPlace) return;
  newIndex_ = IndexOfUser(rows_);
  TournamentPlayerData previous = player;
  previous.place = lastShownPlace;
  previous.points = lastShownPoints;
  previous.isUser = true;
  // `player` must have isUser set, since newIndex_ is found by that flag and used as an index
  // here.
  rows_[static_cast<size_t>(newIndex_)] = previous;
  if (isUpdate) Number(rows_, numbering);
  SortPlayers(rows_);
  if (oldIndex_ < 1) oldIndex_ = IndexOfUser(rows_);
  if (isUpdate) {
    build(player);
    Number(rows_, numbering);
    SortPlayers(rows_);
  }
}

std::vector<float> TournamentStripModel::ClickTimes(int32_t newIndex, int32_t oldIndex, float duration) {
  const int32_t passed = std::abs(newIndex - oldIndex);
  std::vector<float> times;
  // Three places in 1.5 seconds click at 0, 0.5 and 1.0. With none passed the loop, and so the
  // division, is skipped.
  for (int32_t m = 0; m < passed; ++m) times.push_back(static_cast<float>(m) * (duration / static_cast<float>(passed)));
  return times;
}

std::pair<int32_t, int32_t> TournamentStripModel::LitPlaces(int32_t oldIndex, int32_t newIndex, int32_t place, int32_t rowCount) {
  // After a drop to place 9, places 3 to 9 are lit; the lower end stops at 0.
  if (oldIndex < newIndex) return {std::max(place - 6, 0), place};
  return {place, std::max(place + 6, rowCount - 1)};
}

std::map<int32_t, float> TournamentStripModel::LitDelays() const {
  std::map<int32_t, float> delays;
  const int32_t user = PlayerIndex();
  if (user < 0) return delays;
  const auto [first, last] =
      LitPlaces(oldIndex_, newIndex_, rows_[static_cast<size_t>(user)].place, static_cast<int32_t>(rows_.size()));
  float delay = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].place < first || rows_[i].place > last) continue;
    // Only lit rows add to the delay, so they follow each other 0.1 apart, starting at 0.1. The
    // map's keys are row indexes, not places.
    delay += 0.1f;
    delays[static_cast<int32_t>(i)] = delay;
  }
  return delays;
}

float TournamentStripModel::FocusX(float viewportWidth, float elementX, float contentWidth) {
  return std::min(viewportWidth / 2 - elementX, contentWidth / 2);
}

TournamentStripModel::Pin TournamentStripModel::PinAt(float contentX, float contentWidth, float plateX, float plateWidth,
                                                      float viewportWidth) {
  // Between these two content positions the plate is wholly in view. With content 2400, plate
  // centre 1500, plate width 240 and viewport 1000, they are -180 and 580.
  const float left = contentWidth / 2 - plateX + plateWidth / 2;
  const float right = contentWidth / 2 - plateX + viewportWidth - plateWidth / 2;
  if (left > contentX) return Pin::Left;
  if (right < contentX) return Pin::Right;
  return Pin::None;
}

std::optional<std::string> TournamentItemsFactory::Link(const std::string& name) const {
  auto it = map_.find(name);
  // An unknown name gives no value, which callers can tell apart from a name mapped to an empty
  // link.
  if (it == map_.end()) return std::nullopt;
  return it->second;
}

}  // namespace Tillbrook::Game
