/*
 * Holds the names that code must spell exactly as scenes, stored data and animations do, so that a
 * name is written in one place. The constants are inline, which gives the whole program one copy
 * of each. They are plain character pointers: comparing two of them with == compares addresses, so
 * one side has to be a std::string, as in IsGameScene and IsMapScene. The storage paths are
 * functions because their folder is known only at run time.
 */
#pragma once
// The fixed names of the game: scenes, folders, stored collections, preference keys, platform
// strings, clip and sorting-layer names.
#include <string>

namespace Corvanta::Core::Utils::Constants {

namespace Platform {
inline constexpr const char* NONE = "none";
inline constexpr const char* IOS = "ios";
inline constexpr const char* Android = "android";
// The running platform's string: "android" on Android, "ios" on iPhone, "none" anywhere else.
std::string GetPlatformString();
}  // namespace Platform

namespace PreferenceKeys {
// The text is the key itself: after a change here, a value saved under the former text is no
// longer found.
inline constexpr const char* Token = "Token";
inline constexpr const char* UserId = "UserId";
inline constexpr const char* CountryCode = "CountryCode";
inline constexpr const char* SocialId = "SocialId";
inline constexpr const char* Locale = "Locale";
inline constexpr const char* LocalesAvailable = "LocalesAvailable";
}  // namespace PreferenceKeys

}  // namespace Corvanta::Core::Utils::Constants

namespace Tillbrook::Game::Constants {

inline constexpr int DefaultUserId = 1;

namespace BundleIds {
inline constexpr const char* Advertisements = "advertisements";
inline constexpr const char* OfferWall = "offerwall_map";
}  // namespace BundleIds

namespace Platform {
// Inside Tillbrook::Game::Constants the bare name Platform means this namespace and hides the
// engine's; engine types need ::Platform there.
inline constexpr const char* NONE = "none";
inline constexpr const char* IOS = "ios";
inline constexpr const char* Android = "android";
std::string GetPlatformString();
}  // namespace Platform

namespace Float {
inline constexpr float Half = 0.5f;
inline constexpr float LevelSelectionTime = 1.0f;
}  // namespace Float

namespace Path {
// Ends with a slash, so a name can be appended directly, and has none in front, because
// GameConfig::ReadResourceText refuses paths that begin with one.
inline constexpr const char* ResourcesDataPath = "Config/";
// The persistent data folder (set at start-up from --data-dir) followed by "/Cache/" and
// "/UserDataBackup/".
std::string UserCachePath();
std::string UserRepositoryBackupPath();
// Has to run before the first path is asked for. The two folder functions append to this text on
// each call, so a later change shows in their next result but not in strings already handed out.
// Give the folder without a closing slash, since the suffixes bring their own.
void SetPersistentDataPath(std::string path);
// Refers to the stored text itself, so a later SetPersistentDataPath changes what a kept reference
// reads.
const std::string& PersistentDataPath();
}  // namespace Path

namespace DataTypeCollection {
// Names of stored collections; "LevelMap" and "RadevoLevelMap" are also scene names below, so a
// search for the text finds both uses.
inline constexpr const char* Profile = "Profile";
inline constexpr const char* LevelMap = "LevelMap";
inline constexpr const char* RadevoLevelMap = "RadevoLevelMap";
inline constexpr const char* UserLevels = "UserLevels";
inline constexpr const char* UserRoulettes = "UserRoulettes";
inline constexpr const char* UserGlades = "UserGlades";
inline constexpr const char* UserLevelMap = "UserLevelMap";
inline constexpr const char* UserProfile = "UserProfile";
}  // namespace DataTypeCollection

namespace Scenes {
inline constexpr const char* Start = "Start";
inline constexpr const char* StartRelease = "StartRelease";
// Matched by neither IsGameScene nor IsMapScene; the map in use is the one
// GetActualLevelMapSceneName returns.
inline constexpr const char* LevelMapScene = "LevelMap";
inline constexpr const char* RadevoLevelMapScene = "RadevoLevelMap";
inline constexpr const char* DicesScene = "DicesScene";
inline constexpr const char* SlotsScene = "SlotsScene";
inline constexpr const char* DecorScene = "DecorScene";
inline constexpr const char* GameScene = "GameScene";
inline constexpr const char* RadevoGameScene = "RadevoGameScene";
inline constexpr const char* PvpGameScene = "PvpGameScene";
inline constexpr const char* BackstageScene = "BackstageScene";
inline constexpr const char* GameSceneWithBot = "GameSceneWithBot";
inline constexpr const char* InitializerOfEditorSupportScene = "EditorSupport";
inline constexpr const char* BalanceTester = "BalanceTester";
inline constexpr const char* LockedCardsTester = "LockedCardsTester";
inline constexpr const char* BotWinTester = "BotWinTester";
inline constexpr const char* GladeTester = "GladeTester";

// "GameScene", "RadevoGameScene" and "PvpGameScene".
bool IsGameScene(const std::string& sceneName);
// "RadevoLevelMap" only.
bool IsMapScene(const std::string& sceneName);
// Code that opens the map or the game scene through these two functions follows a switch of scene
// made here; the matching test above has to accept the new name too.
inline std::string GetActualLevelMapSceneName() { return RadevoLevelMapScene; }
inline std::string GetActualGameSceneName() { return RadevoGameScene; }
}  // namespace Scenes

namespace SortingLayers {
inline constexpr const char* UI = "UI";
inline constexpr const char* Dialogs = "Dialogs";
inline constexpr const char* UIOverDialogs = "UIOverDialogs";
}  // namespace SortingLayers

namespace Clips {
inline constexpr const char* TIME_IS_OUT = "TimeIsOut";
inline constexpr const char* ON_TOUCH = "OnTouch";
inline constexpr const char* COMPLETE = "Complete";
inline constexpr const char* DEFAULT = "Default";
inline constexpr const char* IDLE = "Idle";
inline constexpr const char* APPEAR = "Appear";
inline constexpr const char* APPEAR_FORCED = "AppearForced";
inline constexpr const char* DISAPPEAR = "Disappear";
inline constexpr const char* COUNTER = "Counter";
inline constexpr const char* UNLOCK = "Unlock";
// The constant and its text order the words differently: the text is "HideForced", in line with
// "AppearForced".
inline constexpr const char* FORCE_HIDE = "HideForced";
inline constexpr const char* HIDE = "Hide";
inline constexpr const char* SHOW = "Show";
inline constexpr const char* DEFAULT_HIDDEN_STATE = "DefaultHiddenState";
inline constexpr const char* ACTIVE_INSTANT = "ActiveInstant";
inline constexpr const char* ACTIVE = "Active";
inline constexpr const char* INACTIVE_INSTANT = "InactiveInstant";
inline constexpr const char* INACTIVE = "Inactive";
}  // namespace Clips

}  // namespace Tillbrook::Game::Constants
