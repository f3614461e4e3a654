/*
 * Fills, starts and copies the record of one round, and reaches the clock, the profile's stars and
 * the experience booking through one shared set of callbacks. Construction stamps the start time,
 * and Start gives the record its Id. The storage then reports the record as active until the Id is
 * emptied again. A helper use is counted on the record first and may then be turned into
 * experience through a source name.
 */
#include "game/table/GameSessionModel.h"

#include <atomic>
#include <chrono>
#include <cstdio>

#include "game/cards/CardActionTypes.h"
#include "game/table/CardStorage.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

// One object for the whole process, made on the first call and handed out by mutable reference so
// the callbacks can be set. Set the clock before records are made: their start time is taken at
// construction, and TimeFromStart subtracts it from whatever clock is set later.
GameSessionServices& GameSessionModel::Services() {
  static GameSessionServices services;
  return services;
}

int64_t GameSessionModel::Now() {
  const auto& s = Services();
  if (s.now) return s.now();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string GameSessionModel::NewGuid() {
  // Round ids must differ between runs even when the game's generator is seeded for a replay,
  // so they come from a generator of their own, seeded from the clock once.
  static Platform::RandomGenerator generator([] {
    const auto t = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Folds the high half of the tick count into the low half, so both shape the 32-bit seed:
    // 0x0000000500000003 gives 5 ^ 3 = 6.
    return static_cast<uint32_t>(t ^ (t >> 32));
  }());
  static std::atomic<uint32_t> counter{0};
  uint32_t words[4];
  for (auto& w : words) w = generator.NextUInt();
  // Even if the generator repeated all four words, the running count would make the ids differ.
  words[0] ^= counter.fetch_add(1);
  words[1] = (words[1] & 0xffff0fffu) | 0x00004000u;  // version 4
  words[2] = (words[2] & 0x3fffffffu) | 0x80000000u;  // variant 1
  char text[37];
  // Words 1 and 2 are cut into 16-bit halves for the middle groups: 0x12344abc prints as
  // "1234-4abc".
  std::snprintf(text, sizeof(text), "%08x-%04x-%04x-%04x-%04x%08x", words[0], words[1] >> 16, words[1] & 0xffffu, words[2] >> 16,
                words[2] & 0xffffu, words[3]);
  return std::string(text);
}

GameSessionModel::GameSessionModel(::Tillbrook::Game::GameType gameType, LevelModelPtr levelModel,
                                   std::shared_ptr<ILevelProgressStep> levelProgress)
    : GameType(gameType), LevelModel(std::move(levelModel)), LevelProgress(std::move(levelProgress)), timeStart_(Now()) {
  // Reads the member, because the parameter of the same meaning has already been moved from.
  // Without a progress step the number is 0.
  globalLevelId = LevelProgress ? LevelProgress->GlobalLevelId() : 0;
}

GameSessionModel::GameSessionModel(::Tillbrook::Game::GameType gameType, LevelModelPtr levelModel,
                                   std::shared_ptr<ILevelProgressStep> levelProgress, int32_t globalLevelId_,
                                   int32_t localLevelId_, std::string levelFileName)
    : globalLevelId(globalLevelId_),
      localLevelId(localLevelId_),
      GameType(gameType),
      LevelModel(std::move(levelModel)),
      LevelProgress(std::move(levelProgress)),
      LevelFileName(std::move(levelFileName)),
      timeStart_(Now()) {}

// A second call gives another Id, but the start time stays that of construction and the result
// fields are not touched.
void GameSessionModel::Start(bool doesReplay_, bool isNewLevelForUser_) {
  doesReplay = doesReplay_;
  isNewLevelForUser = isNewLevelForUser_;
  started = true;
  usedHelpers.clear();
  usedBoosters.clear();
  Id = NewGuid();
}

int64_t GameSessionModel::TimeFromStart() const { return Now() - timeStart_; }

std::shared_ptr<GameSessionModel> GameSessionModel::Clone() const {
  // The layout is cloned while the progress step is shared. The copy gets its own start time and
  // no Id, so it is not active until Start.
  auto copy = std::make_shared<GameSessionModel>(GameType, LevelModel ? LevelModel->Clone() : nullptr, LevelProgress);
  copy->baseLuckyIndex = baseLuckyIndex;
  copy->targetGoldIndex = targetGoldIndex;
  copy->totalLuckyIndex = totalLuckyIndex;
  copy->prestigeLevelType = prestigeLevelType;
  copy->doesReplay = doesReplay;
  copy->TypeOfBalancer = TypeOfBalancer;
  copy->loseLimited = loseLimited;
  copy->isForcesBalancer = isForcesBalancer;
  return copy;
}

void GameSessionModel::UpdateCardsAmount(const CardStorage& cardStorage) {
  CardRemainsOnField = cardStorage.CountCards(TypesOfCardPlaces::FIELD);
  CardRemainsOnHands = cardStorage.CountCards(TypesOfCardPlaces::DECK);
}

void GameSessionModel::OnUseHelper(const std::string& boosterActionName) {
  // A name not yet in the map starts at 0, so its first use gives 1. The count is kept whether or
  // not experience follows.
  usedHelpers[boosterActionName] += 1;
  const auto& s = Services();
  if (s.profileStars && s.profileStars() > 0) AddXpForBooster(boosterActionName);
}

std::string_view GameSessionModel::ExperienceSourceOf(std::string_view name) {
  if (name == "UNDO") return "useUndo";
  if (name == CardActionTypes::ADD_CARDS_TO_DECK) return "useExtraCards";
  if (name == CardActionTypes::GET_WILD_CARD) return "useWildCard";
  return {};
}

void GameSessionModel::AddXpForBooster(std::string_view boosterActionName) {
  const auto source = ExperienceSourceOf(boosterActionName);
  if (source.empty()) return;
  const auto& s = Services();
  if (s.addPendingExperience) s.addPendingExperience(source, 1.0f);
}

std::shared_ptr<GameSessionModel> GameSessionStorage::GetActiveGameSessionModel() const {
  // The Id has no value before Start and is an empty string after End, so both cases are tested.
  if (gameSessionModel_ && gameSessionModel_->Id && !gameSessionModel_->Id->empty()) return gameSessionModel_;
  return nullptr;
}

}  // namespace Tillbrook::Game
