// Keyed compressed saves: the stored format, one flush per frame, queued saves in order, and
// damaged values that are kept aside before a default can replace them.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/PersistenceManager.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Gzip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tasks.h"

namespace Tillbrook::Game {
namespace {

using Corvanta::Core::Persistence::PersistenceManager;
using Corvanta::Core::Persistence::SaveFileHandler;
using Platform::LogCapture;

// A small record that goes through the whole save path. The expected JSON in the tests lists the
// keys in the order of the TB_F lines, so reordering those lines changes the compared text.
struct LifeSpanStatus {
  std::int64_t duration = 0;
  std::int64_t activeTime = 0;
  template <class V>
  void Fields(V& v) {
    TB_F(duration);
    TB_F(activeTime);
  }
};

class PersistenceTest : public Testing::DataTest {
 protected:
  // Frames until every worker has finished and its result is stored.
  void Settle() {
    // Saves of one key land one after another, so one pass may not be enough. The cap of 200
    // passes ends the wait if a save gets stuck.
    for (int i = 0; i < 200 && Busy(); ++i) {
      engine.Tasks().WaitIdle();
      engine.Step(1 / 60.f);
    }
    // Runs even when nothing was busy, so what the last pass stored gets a frame to be flushed in.
    engine.Step(1 / 60.f);
  }
  bool Busy() {
    // Only "sessionTracker" is watched; a save under another key does not keep Settle waiting.
    auto& h = static_cast<SaveFileHandler&>(manager->GetHandler("sessionTracker"));
    return h.IsSaving() || h.QueuedCount() > 0;
  }
  // The key must hold a decodable text, because the result is dereferenced unchecked.
  std::string DecodedJson(const std::string& key) { return *SaveFileHandler::Decode(prefs->GetString(key)); }

  void SetUp() override {
    DataTest::SetUp();
    manager = std::make_unique<PersistenceManager>(prefs, &engine);
  }
  void TearDown() override {
    // The manager was given the engine and the preferences, so it goes before the base fixture
    // takes its part down.
    manager.reset();
    DataTest::TearDown();
  }

  // Declared before the manager, so it is destroyed after it.
  Platform::Engine engine;
  std::unique_ptr<PersistenceManager> manager;
};

TEST_F(PersistenceTest, StoredTextIsBase64OfGzipOfTheJson) {
  // With true the text is in the preferences when Save returns, so it can be read without stepping
  // a frame. With false it arrives in a later frame.
  manager->Save(LifeSpanStatus{1234567890123, 42}, "lifspanTracker", true);
  const std::string stored = prefs->GetString("lifspanTracker");
  auto gz = Platform::Base64Decode(stored);
  ASSERT_TRUE(gz.ok());
  EXPECT_EQ((*gz)[0], 0x1f);
  EXPECT_EQ((*gz)[1], 0x8b);
  EXPECT_EQ(Platform::ToString(*Platform::GzipDecompress(*gz)), R"({"duration":1234567890123,"activeTime":42})");
  auto [ok, value] = manager->TryLoad<LifeSpanStatus>("lifspanTracker");
  EXPECT_TRUE(ok);
  EXPECT_EQ(value.duration, 1234567890123);
}

TEST_F(PersistenceTest, MissingAndEmptyKeys) {
  LogCapture log;
  auto [ok, value] = manager->TryLoad<LifeSpanStatus>("lifspanTracker");
  EXPECT_FALSE(ok);
  EXPECT_EQ(value.duration, 0);
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u) << "a missing key is not an error";
  // An empty key stores nothing and leaves nothing to flush.
  manager->Save(LifeSpanStatus{1, 1}, "", true);
  EXPECT_FALSE(manager->TryLoad<LifeSpanStatus>("").first);
  EXPECT_FALSE(manager->IsDirty());
  EXPECT_EQ(manager->Load<LifeSpanStatus>("never").activeTime, 0);
}

TEST_F(PersistenceTest, ADamagedValueIsKeptAsideBeforeTheDefaultIsSaved) {
  // The null entry ends the loop. Both texts go through the same key, so the second pass meets the
  // copy kept aside by the first.
  const char* damaged[] = {"not base64!", "aGVsbG8=", nullptr};
  for (int i = 0; damaged[i]; ++i) {
    SCOPED_TRACE(damaged[i]);
    ASSERT_TRUE(prefs->SetString("sessionTracker", damaged[i]));
    LogCapture log;
    EXPECT_FALSE(manager->TryLoad<LifeSpanStatus>("sessionTracker").first);
    EXPECT_TRUE(log.Contains("Loading [sessionTracker] file error: "));
    EXPECT_EQ(prefs->GetString("sessionTracker"), damaged[i]) << "the stored text stays";
    // This save overwrites the damaged text, so the copy must exist by the time it returns.
    manager->Save(LifeSpanStatus{}, "sessionTracker", true);
    // The first pass takes ".corrupt"; the second holds a different text and finds that name
    // taken, so it gets ".corrupt2".
    const std::string aside = i == 0 ? "sessionTracker.corrupt" : "sessionTracker.corrupt2";
    EXPECT_EQ(prefs->GetString(aside), damaged[i]);
  }
  // A value of another kind (JSON that is not the record) is damaged too.
  manager->SaveJson(Json::array({1, 2}), "lifspanTracker", true);
  EXPECT_FALSE(manager->TryLoad<LifeSpanStatus>("lifspanTracker").first);
  EXPECT_TRUE(prefs->HasKey("lifspanTracker.corrupt"));
}

TEST_F(PersistenceTest, WritesOfAFrameCostOneFlushAfterIt) {
  manager->Save(LifeSpanStatus{1, 1}, "a", true);
  manager->Save(LifeSpanStatus{2, 2}, "b", true);
  EXPECT_TRUE(manager->IsDirty());
  engine.Step(1 / 60.f);
  EXPECT_FALSE(manager->IsDirty());
  EXPECT_TRUE(prefs->HasKey("a") && prefs->HasKey("b"));
  // A removal takes effect at once, and like a write it waits for the next frame's flush.
  manager->Clear("a");
  EXPECT_FALSE(prefs->HasKey("a"));
  EXPECT_TRUE(manager->IsDirty());
  engine.Step(1 / 60.f);
  EXPECT_FALSE(manager->IsDirty());
}

TEST_F(PersistenceTest, QueuedSavesLandInOrderWithTheValueAtTheTimeOfSaving) {
  LifeSpanStatus status;
  std::vector<std::int64_t> stored;
  for (int i = 1; i <= 3; ++i) {
    status.duration = i;
    manager->Save(status, "sessionTracker", false);
  }
  status.duration = 99;  // the caller may change its object at once: the saves hold their own values
  // A finished worker's text is stored only by a frame step, and none has run yet.
  EXPECT_FALSE(prefs->HasKey("sessionTracker"));
  for (int frame = 0; frame < 200 && Busy(); ++frame) {
    engine.Tasks().WaitIdle();
    engine.Step(1 / 60.f);
    if (prefs->HasKey("sessionTracker")) {
      auto v = manager->TryLoad<LifeSpanStatus>("sessionTracker").second.duration;
      // A value seen over several frames is noted once, so a lost save would show as {1, 3} and a
      // swapped pair as {2, 1, 3}.
      if (stored.empty() || stored.back() != v) stored.push_back(v);
    }
  }
  EXPECT_EQ(stored, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(PersistenceTest, AnImmediateSaveWinsOverAWaitingQueuedOne) {
  manager->Save(LifeSpanStatus{1, 0}, "sessionTracker", false);
  manager->Save(LifeSpanStatus{2, 0}, "sessionTracker", false);
  manager->Save(LifeSpanStatus{7, 0}, "sessionTracker", true);
  EXPECT_EQ(DecodedJson("sessionTracker"), R"({"duration":7,"activeTime":0})");
  // Gives the worker's result and the waiting save their chance to land; without it the second
  // check would prove nothing.
  Settle();
  EXPECT_EQ(DecodedJson("sessionTracker"), R"({"duration":7,"activeTime":0})")
      << "the abandoned worker's text is never stored, nor an older queued value";
}

TEST_F(PersistenceTest, KeysSaveIndependently) {
  manager->Save(LifeSpanStatus{1, 0}, "sessionTracker", false);
  manager->Save(LifeSpanStatus{5, 0}, "other", false);
  Settle();
  // Settle may return while "other" is still with a worker, so that save gets a wait and a frame
  // of its own.
  engine.Tasks().WaitIdle();
  engine.Step(1 / 60.f);
  EXPECT_EQ(manager->Load<LifeSpanStatus>("sessionTracker").duration, 1);
  EXPECT_EQ(manager->Load<LifeSpanStatus>("other").duration, 5);
}

}  // namespace
}  // namespace Tillbrook::Game
