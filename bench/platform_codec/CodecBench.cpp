// Codec costs on bodies of the sizes the game sends and stores.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "BenchData.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Digest.h"
#include "platform/codec/Gzip.h"
#include "platform/codec/Json.h"

namespace Platform {
namespace {

void SetBytes(benchmark::State& state, std::size_t perIteration) {
  // Called after the timing loop, when the iteration count is final; the library divides the total
  // by the time to show bytes per second.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * perIteration));
}

void BM_GzipCompressJson(benchmark::State& state) {
  const std::string json = Bench::RecordJson(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(GzipCompress(AsBytes(json)));
  SetBytes(state, json.size());
}
BENCHMARK(BM_GzipCompressJson)->Arg(1 << 10)->Arg(100 << 10)->Unit(benchmark::kMicrosecond);

void BM_GzipDecompressJson(benchmark::State& state) {
  const std::string json = Bench::RecordJson(static_cast<std::size_t>(state.range(0)));
  // Packing happens once, outside the timing. The dereference relies on the compression having
  // succeeded.
  const Bytes packed = *GzipCompress(AsBytes(json));
  for (auto _ : state) benchmark::DoNotOptimize(GzipDecompress(packed));
  // The rate counts unpacked bytes, not packed ones, so it can be set directly against the
  // compression rate above.
  SetBytes(state, json.size());
}
BENCHMARK(BM_GzipDecompressJson)->Arg(1 << 10)->Arg(100 << 10)->Unit(benchmark::kMicrosecond);

void BM_Base64Encode(benchmark::State& state) {
  const Bytes data(static_cast<std::size_t>(state.range(0)), 0xA7);
  for (auto _ : state) benchmark::DoNotOptimize(Base64Encode(data));
  SetBytes(state, data.size());
}
BENCHMARK(BM_Base64Encode)->Arg(4 << 10)->Arg(100 << 10)->Unit(benchmark::kMicrosecond);

void BM_Base64Decode(benchmark::State& state) {
  const std::string text = Base64Encode(Bytes(static_cast<std::size_t>(state.range(0)), 0xA7));
  for (auto _ : state) benchmark::DoNotOptimize(Base64Decode(text));
  // Here the rate counts Base64 characters read, about four for every three bytes produced: 4096
  // bytes make a text of some 5460 characters. The encoder counts its raw input instead, so the
  // two rates have different bases.
  SetBytes(state, text.size());
}
BENCHMARK(BM_Base64Decode)->Arg(4 << 10)->Arg(100 << 10)->Unit(benchmark::kMicrosecond);

void BM_Md5(benchmark::State& state) {
  const std::string body = Bench::RecordJson(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Md5(AsBytes(body)));
  SetBytes(state, body.size());
}
BENCHMARK(BM_Md5)->Arg(4 << 10)->Arg(100 << 10)->Unit(benchmark::kMicrosecond);

// The bundle cache key: MD5 of a hash text and a version text.
void BM_Md5HexOfCacheKey(benchmark::State& state) {
  // The key is 32 + 6 = 38 characters, which with MD5's padding still fits one 64-byte block, so
  // this shows the fixed cost of a short digest and its hex text.
  const std::string key = std::string("4f9c2b7d1e8a6f3c5b0d9e2a7c4f1b8e") + "2.41.7";
  for (auto _ : state) benchmark::DoNotOptimize(Md5Hex(key));
}
BENCHMARK(BM_Md5HexOfCacheKey)->Unit(benchmark::kMicrosecond);

void BM_HmacSha256(benchmark::State& state) {
  // A 32-byte key is shorter than SHA-256's 64-byte block, so HMAC pads it and needs no extra hash
  // of the key.
  const std::string key(32, 'k');
  const std::string body = Bench::RecordJson(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(HmacSha256(AsBytes(key), AsBytes(body)));
  SetBytes(state, body.size());
}
BENCHMARK(BM_HmacSha256)->Arg(256)->Arg(4 << 10)->Arg(100 << 10)->Unit(benchmark::kMicrosecond);

void BM_ParseJson(benchmark::State& state) {
  const std::string json = Bench::RecordJson(static_cast<std::size_t>(state.range(0)));
  // The parsed result is a temporary, so freeing it is timed together with building it.
  for (auto _ : state) benchmark::DoNotOptimize(ParseJson(json));
  SetBytes(state, json.size());
}
BENCHMARK(BM_ParseJson)->Arg(4 << 10)->Arg(100 << 10)->Unit(benchmark::kMicrosecond);

// A keyed save of a small record: JSON text -> gzip -> Base64, and back.
void BM_KeyedSaveRoundTrip(benchmark::State& state) {
  // The start time is above 2^53 and is not a multiple of 128, the step between doubles of that
  // size, so it has to stay a 64-bit integer to survive the trip unchanged.
  const Json record = {{"duration", 1234567}, {"activeTime", 765432}, {"index", 41}, {"startTime", 638448068967890000}};
  for (auto _ : state) {
    const std::string stored = Base64Encode(*GzipCompress(AsBytes(*DumpJson(record))));
    // The steps undo the line above in reverse, innermost first: Base64, gzip, text, JSON. Each
    // dereference needs the step before it to have succeeded.
    benchmark::DoNotOptimize(ParseJson(ToString(*GzipDecompress(*Base64Decode(stored)))));
  }
}
BENCHMARK(BM_KeyedSaveRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Platform
BENCHMARK_MAIN();
