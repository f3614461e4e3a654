// One signed request: building it (JSON, gzip, HMAC-SHA256) against its whole round trip to the
// stand-in game server on loopback (the server unpacks, checks the signature and answers). And what
// a large reply costs the frames: the longest frame while a summary with a cloud copy arrives and
// is read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/Preferences.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/net/HttpClient.h"
#include "server/BackendConnection.h"
#include "server/standin/GameServerStandIn.h"
#include "services/summary/BundlesSummaryManager.h"

namespace {
using Tillbrook::Game::GameServerStandIn;

// A body of about `bytes` bytes, shaped like a request with a list of records.
nlohmann::json Body(size_t bytes) {
  nlohmann::json body{{"clientTime", int64_t{1700000000000}}, {"socialId", "player-1"}, {"records", nlohmann::json::array()}};
  while (body.dump().size() < bytes)
    body["records"].push_back({{"name", "levelEnd"}, {"level", body["records"].size()}, {"coins", 250}, {"win", true}});
  return body;
}

void BM_BuildSignedRequest(benchmark::State& state) {
  const auto body = Body(static_cast<size_t>(state.range(0)));
  const std::string key = GameServerStandIn::NewTestKey();
  for (auto _ : state) {
    auto prepared = Tillbrook::Game::PrepareBody(key, body.dump());
    benchmark::DoNotOptimize(prepared.sign.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_BuildSignedRequest)->Arg(64)->Arg(4 << 10)->Arg(64 << 10);

void BM_SignedRoundTripOnLoopback(benchmark::State& state) {
  const std::string key = GameServerStandIn::NewTestKey();
  GameServerStandIn server({key, "", "", false});
  if (server.Start() == 0) {
    state.SkipWithError("the stand-in could not listen");
    return;
  }
  const auto body = Body(static_cast<size_t>(state.range(0)));
  Platform::HttpClient http;
  for (auto _ : state) {
    auto prepared = Tillbrook::Game::PrepareBody(key, body.dump());
    Platform::HttpRequest request;
    request.method = Platform::HttpMethod::Post;
    request.url = server.BaseUrl() + "takePresent";
    request.body = std::move(prepared.packed);
    request.headers = {
        {"Content-Encoding", "gzip"}, {"Sign", prepared.sign}, {"ClientVersion", "bench"}, {"Content-Type", "application/json"}};
    long status = 0;
    auto handle = http.Send(std::move(request), [&](const Platform::HttpResponse& r) { status = r.status; });
    while (!handle.IsDone()) {
      http.Wait(std::chrono::milliseconds(5));
      http.Poll();
    }
    if (status != 200) {
      state.SkipWithError("the stand-in refused the request");
      break;
    }
  }
  server.Stop();
}
BENCHMARK(BM_SignedRoundTripOnLoopback)->Arg(64)->Arg(4 << 10)->Arg(64 << 10)->UseRealTime();

// A summary of about `bytes` whose cloud copy holds a long player's level records.
nlohmann::json Summary(size_t bytes) {
  nlohmann::json levels = nlohmann::json::array();
  nlohmann::json summary{{"countryCode", "DE"}, {"abTests", {{"deficit", 2}}}};
  const size_t record = nlohmann::json{{"Id", 10000}, {"stars", 3}, {"score", 123456}, {"completed", true}}.dump().size() + 1;
  for (size_t i = 0; i < bytes / record; ++i) levels.push_back({{"Id", i}, {"stars", 3}, {"score", 123456}, {"completed", true}});
  const nlohmann::json saveData{{"Profile", {{"Id", 1}}}, {"RegularLevels", levels}};
  const nlohmann::json data{{"userId", "u-1"}, {"serverTimestamp", 1}, {"saveData", saveData}};
  summary["actions"] = nlohmann::json::array({nlohmann::json{{"action", "CloudSave"}, {"data", data}}});
  return summary;
}

// The frames while a summary of that size is asked for, comes and is read: the longest frame's
// time is the counter to watch (the reading is the worker's, so it stays a frame's ordinary cost).
void BM_LongestFrameWhileALargeSummaryArrives(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Platform::Engine engine;
  auto prefs = std::make_shared<Tillbrook::Game::MemoryPreferencesStore>();
  Tillbrook::Game::Preferences::Use(prefs);
  const std::string key = GameServerStandIn::NewTestKey();
  GameServerStandIn server({key, "", "", true});
  if (server.Start() == 0) {
    state.SkipWithError("the stand-in could not listen");
    return;
  }
  server.SetSummary(Summary(static_cast<size_t>(state.range(0))));
  Tillbrook::Game::HttpBackendServer facade;
  Tillbrook::Game::ServerSettings settings;
  settings.serverUrl = server.BaseUrl();
  settings.backendSecretKey = key;
  facade.Configure(settings);
  Platform::RoutineHost host;
  double longest = 0;
  const auto frame = [&] {
    const auto start = Clock::now();
    facade.Poll();
    engine.Step(1.0f / 60.0f);
    longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  };
  auto init = host.Start(facade.Init());
  while (init.IsRunning() || !(facade.IsRegistered() || facade.IsRegisteredFailed())) frame();
  longest = 0;
  double worst = 0;
  for (auto _ : state) {
    auto request = std::make_shared<Corvanta::Core::Summary::SummaryRequest>(Corvanta::Core::Summary::SummaryRequestData{});
    auto sending = host.Start(facade.SendRoutine(request));
    longest = 0;
    while (sending.IsRunning()) frame();
    if (!request->Success()) {
      state.SkipWithError("the summary was not read");
      break;
    }
    worst = std::max(worst, longest);
  }
  state.counters["longest_frame_ms"] = worst;
  server.Stop();
  Tillbrook::Game::Preferences::Use(nullptr);
}
BENCHMARK(BM_LongestFrameWhileALargeSummaryArrives)->Arg(1 << 20)->Arg(3 << 20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
