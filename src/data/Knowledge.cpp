/*
 * Turns a Knowledge number into its name by indexing an array stringized from the same list that
 * builds the enum.
 */
#include "data/Knowledge.h"

namespace Tillbrook::Game {

std::string_view KnowledgeName(Knowledge knowledge) {
#define TB_KNOWLEDGE_NAME(name) #name,
  static constexpr std::string_view kNames[] = {TB_KNOWLEDGE_VALUES(TB_KNOWLEDGE_NAME)};
#undef TB_KNOWLEDGE_NAME
  const auto i = static_cast<std::int32_t>(knowledge);
  return i >= 0 && i < kKnowledgeCount ? kNames[i] : std::string_view();
}

}  // namespace Tillbrook::Game
