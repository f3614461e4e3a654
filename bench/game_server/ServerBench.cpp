// One signed request: building it (JSON, gzip, HMAC-SHA256) against its whole round trip to the
// stand-in game server on loopback (the server unpacks, checks the signature and answers).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/net/HttpClient.h"
#include "server/BackendConnection.h"
#include "server/standin/GameServerStandIn.h"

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

}  // namespace

BENCHMARK_MAIN();
