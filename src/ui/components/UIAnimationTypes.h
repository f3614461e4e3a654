#pragma once
// The clip names that views, tips, buttons and dialogs share.
namespace Tillbrook::Game::UIAnimationTypes {

inline constexpr const char* HIDE = "Hide";
inline constexpr const char* SHOW = "Show";
inline constexpr const char* APPEAR = "Appear";
inline constexpr const char* DISAPPEAR = "Disappear";
inline constexpr const char* DEFAULT_HIDE = "DefaultHide";
inline constexpr const char* IDLE = "Idle";

}  // namespace Tillbrook::Game::UIAnimationTypes
