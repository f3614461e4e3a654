#pragma once
// What the stories of an event's spotlight at its map badge check: the tip of that template on
// show over the map, its hole over the badge, the lesson in the stored profile and its "learning"
// report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <variant>

#include "app/AppManager.h"
#include "data/Knowledge.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "services/BaseAnalyticsManager.h"
#include "src/app/AssembledGame.h"
#include "tutorial/Tips.h"

namespace TillbrookTest {

// The map's tip of that template, appeared and on show; none otherwise.
inline Tillbrook::Game::TipWithHint* ShownMapTip(const std::string& name) {
  for (Tillbrook::Game::TipWithHint* tip : MapTips())
    if (tip->gameObject().name() == name && tip->gameObject().activeInHierarchy() && !tip->IsPlaying()) return tip;
  return nullptr;
}

// The tip's lit hole stands over the object it points at.
inline ::testing::AssertionResult TipPointsAt(const Tillbrook::Game::TipWithHint& tip, const Platform::SceneObject& target) {
  const Tillbrook::Game::LightPointer* pointer = tip.lightPointer.get();
  const Platform::RectTransform* hole = pointer ? pointer->Target.get() : nullptr;
  if (!hole) return ::testing::AssertionFailure() << "the tip has no hole";
  const Platform::Vector3 at = hole->gameObject().transform().position();
  const Platform::Vector3 want = target.transform().position();
  if (std::abs(at.x - want.x) > 0.5f || std::abs(at.y - want.y) > 0.5f)
    return ::testing::AssertionFailure() << "the hole is at " << at.x << "," << at.y << ", the target at " << want.x << ","
                                         << want.y;
  return ::testing::AssertionSuccess();
}

// The lesson as the stored profile holds it.
inline bool StoredLearned(AssembledGame& game, Tillbrook::Game::Knowledge knowledge) {
  const auto stored = game.StoredProfile();
  if (!stored.contains("learningProgressData")) return false;
  for (const auto& k : stored["learningProgressData"]["haveGotKnowledge"])
    if (k.is_number_integer() && k.get<int>() == static_cast<int>(knowledge)) return true;
  return false;
}

// The "learning" reports of that lesson sent in this launch.
inline size_t LearningSent(Tillbrook::Game::Knowledge knowledge) {
  size_t n = 0;
  for (const auto& e : Tillbrook::Game::AppManager::analyticsManager->SentEvents()) {
    if (e.name() != "learning") continue;
    const auto* name = e.Find("name");
    n += name && std::holds_alternative<std::string>(*name) &&
         std::get<std::string>(*name) == Tillbrook::Game::KnowledgeName(knowledge);
  }
  return n;
}

}  // namespace TillbrookTest
