#pragma once
// The multirank card mechanic: cards whose rank moves up or down as the round goes on.
// Its model is MultirankCardMechanicModel (MechanicModels.h); this pair holds its action types, their
// descriptors, its level-file members and its registration.
namespace Tillbrook::Game::MechanicActionTypes {

inline constexpr const char* SHOW_MULTIRANK_CARD_RULES = "SHOW_MULTIRANK_CARD_RULES";
inline constexpr const char* HIDE_MULTIRANK_CARD_RULES = "HIDE_MULTIRANK_CARD_RULES";

}  // namespace Tillbrook::Game::MechanicActionTypes
