/*
 * Picks the platform string at compile time and builds the storage paths from one shared folder
 * text. That text is empty until SetPersistentDataPath runs, so a cache path asked for earlier is
 * just "/Cache/".
 */
#include "core/Constants.h"

namespace {
std::string RunningPlatform() {
#if defined(__ANDROID__)
  return "android";
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
  return "ios";
#else
  return "none";
#endif
}
// A function-local static is built on first use, so initializers in other source files can call
// this in any order.
std::string& PersistentPath() {
  static std::string path;
  return path;
}
}  // namespace

namespace Corvanta::Core::Utils::Constants::Platform {
std::string GetPlatformString() { return RunningPlatform(); }
}  // namespace Corvanta::Core::Utils::Constants::Platform

namespace Tillbrook::Game::Constants {

namespace Platform {
std::string GetPlatformString() { return RunningPlatform(); }
}  // namespace Platform

namespace Path {
std::string UserCachePath() { return PersistentPath() + "/Cache/"; }
std::string UserRepositoryBackupPath() { return PersistentPath() + "/UserDataBackup/"; }
void SetPersistentDataPath(std::string path) { PersistentPath() = std::move(path); }
const std::string& PersistentDataPath() { return PersistentPath(); }
}  // namespace Path

namespace Scenes {
// Whole names are compared, so "GameSceneWithBot" does not count.
bool IsGameScene(const std::string& s) { return s == GameScene || s == RadevoGameScene || s == PvpGameScene; }
bool IsMapScene(const std::string& s) { return s == RadevoLevelMapScene; }
}  // namespace Scenes

}  // namespace Tillbrook::Game::Constants
