/*
 * Exercises HttpClient against small servers started inside the test, so no outside network is
 * needed. Requests are sent without blocking, Wait and Poll are then called in a loop as a game
 * frame would, and the result is read from the handle or in a callback made by Poll. LocalServer
 * answers through httplib handlers on other threads, while RawServer sends fixed bytes for cases a
 * proper server would not produce. Handlers capture test locals by reference, so those are
 * declared before the server that uses them.
 */
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "TestServers.h"
#include "platform/codec/Gzip.h"

namespace Platform {
namespace {

using namespace std::chrono_literals;
using Testing::LocalServer;
using Testing::RawServer;
using Clock = std::chrono::steady_clock;

// Drives the client as a frame loop would, until the request is done or `limit` passes.
void Drive(HttpClient& client, const HttpRequestHandle& handle, std::chrono::milliseconds limit = 10s) {
  // Missing the deadline is not reported, so IsDone has to be checked before the response is read.
  const auto deadline = Clock::now() + limit;
  while (!handle.IsDone() && Clock::now() < deadline) {
    client.Wait(5ms);
    client.Poll();
  }
}

// Runs for the whole span whatever the requests do. It serves to let a request get under way, or
// to give an unwanted callback the time to show up.
void DriveFor(HttpClient& client, std::chrono::milliseconds span) {
  const auto end = Clock::now() + span;
  while (Clock::now() < end) {
    client.Wait(5ms);
    client.Poll();
  }
}

// Since 7 and 256 share no factor, any 256 bytes in a row hold each value once: index 36 gives 252
// and index 37 gives 259 - 256 = 3. Zero bytes and line breaks are thus part of the body, which
// catches code that treats it as text.
std::string AllByteValues(std::size_t size) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>(i * 7 % 256);
  return s;
}

// A handler that holds its answer until released (or 5 s pass). Declare a Gate::Opener after the
// server, so that the gate opens before the server stops (stopping waits for its handlers).
struct Gate {
  // Atomic because the test thread sets it while a server thread reads it.
  std::atomic<bool> open{false};
  void Hold() const {
    const auto end = Clock::now() + 5s;
    while (!open && Clock::now() < end) std::this_thread::sleep_for(5ms);
  }
  // Being a destructor, this also opens the gate when a failed ASSERT leaves the test early.
  struct Opener {
    Gate& gate;
    ~Opener() { gate.open = true; }
  };
};

TEST(HttpClient, GetDeliversStatusHeadersAndBodyInsidePollOnTheMainThread) {
  const std::string body = AllByteValues(3000);
  LocalServer server([&](httplib::Server& s) {
    s.Get("/hello", [&](const httplib::Request& req, httplib::Response& res) {
      res.status = 200;
      res.set_header("X-Echo", req.get_header_value("X-Request-Id"));
      res.set_header("X-Encoding-Asked", req.has_header("Accept-Encoding") ? "yes" : "no");
      res.set_content(body, "application/octet-stream");
    });
  });
  HttpClient client;
  const auto mainThread = std::this_thread::get_id();
  // True only while Poll runs, so a callback made from Send or Wait would fail the check inside
  // it.
  bool inPoll = false;
  int calls = 0;
  auto handle = client.Get(server.Url("/hello"),
                           [&](const HttpResponse& r) {
                             ++calls;
                             EXPECT_TRUE(inPoll);
                             EXPECT_EQ(std::this_thread::get_id(), mainThread);
                             EXPECT_TRUE(r.IsSuccess()) << r.errorText;
                           },
                           {{"X-Request-Id", "42"}});
  EXPECT_EQ(calls, 0);  // never inside Send
  const auto deadline = Clock::now() + 10s;
  while (!handle.IsDone() && Clock::now() < deadline) {
    client.Wait(5ms);
    inPoll = true;
    client.Poll();
    inPoll = false;
  }
  ASSERT_TRUE(handle.IsDone());
  EXPECT_EQ(calls, 1);
  const HttpResponse& r = *handle.Response();
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.error, HttpError::None);
  EXPECT_TRUE(r.body == body);
  // Header names are looked up without regard to case: the server sent "X-Echo".
  EXPECT_EQ(r.Header("x-echo"), "42");
  // The client does not ask for compression on its own; a caller who wants it sets the header.
  EXPECT_EQ(r.Header("X-ENCODING-ASKED"), "no");
  EXPECT_EQ(r.Header("Content-Type"), "application/octet-stream");
  // An absent header is nullopt, which keeps it apart from one sent with an empty value.
  EXPECT_EQ(r.Header("Missing"), std::nullopt);
  EXPECT_EQ(handle.BytesReceived(), 3000);
  EXPECT_EQ(handle.ContentLength(), 3000);
  EXPECT_EQ(handle.Progress(), 1.0f);
  EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST(HttpClient, PostSendsBodyBytesAndHeadersWithoutWaitingForContinue) {
  LocalServer server([](httplib::Server& s) {
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.status = 201;
      res.set_header("X-Content-Type", req.get_header_value("Content-Type"));
      res.set_header("X-Expect", req.has_header("Expect") ? "sent" : "none");
      res.set_content(req.body, "application/octet-stream");
    });
  });
  HttpClient client;
  // Large enough for the body not to fit into one small write. For larger POST bodies libcurl may
  // add an Expect header and hold the body back until the server agrees.
  const std::string body = AllByteValues(100 * 1024);
  const auto started = Clock::now();
  auto handle = client.Post(server.Url("/echo"), body, {}, {{"Content-Type", "application/json"}});
  Drive(client, handle);
  ASSERT_TRUE(handle.IsDone());
  const HttpResponse& r = *handle.Response();
  ASSERT_EQ(r.error, HttpError::None) << r.errorText;
  EXPECT_EQ(r.status, 201);
  EXPECT_TRUE(r.body == body);
  EXPECT_EQ(r.Header("X-Content-Type"), "application/json");
  EXPECT_EQ(r.Header("X-Expect"), "none");
  // By default libcurl waits up to a second for that agreement, so finishing below 900 ms shows
  // the pause did not happen.
  EXPECT_LT(Clock::now() - started, 900ms);  // no "100 Continue" pause
}

TEST(HttpClient, RequestHeadCarriesExactlyTheGivenHeaders) {
  // A raw server is used here because the test needs the request head as it went over the wire,
  // not as a parser would present it.
  RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  HttpClient client;
  auto handle = client.Post(server.Url("/login?x=1"), "{\"a\":1}", {},
                            {{"Content-Type", "application/json"}, {"X-Empty", ""}, {"X-Sign", "ab=="}});
  Drive(client, handle);
  ASSERT_TRUE(handle.IsDone());
  ASSERT_EQ(handle.Response()->error, HttpError::None) << handle.Response()->errorText;
  const std::string head = server.LastRequestHead();
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix. It also shows that the query string is kept.
  EXPECT_EQ(head.rfind("POST /login?x=1 HTTP/1.1\r\n", 0), 0u) << head;
  // The line breaks on both sides make each entry match a whole header line. An empty value has to
  // be sent as "X-Empty:" and not dropped, and 7 is the length of {"a":1}.
  for (const char* line :
       {"\r\nContent-Type: application/json\r\n", "\r\nX-Empty:\r\n", "\r\nX-Sign: ab==\r\n", "\r\nContent-Length: 7\r\n"})
    EXPECT_NE(head.find(line), std::string::npos) << line << " in " << head;
  // These are headers that libcurl or a wrapper might add by itself; none may appear unasked.
  for (const char* absent : {"Expect:", "Accept-Encoding", "Transfer-Encoding"})
    EXPECT_EQ(head.find(absent), std::string::npos) << absent << " in " << head;
}

TEST(HttpClient, ErrorStatusesAreResponsesForTheCallerToJudge) {
  LocalServer server([](httplib::Server& s) {
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      // HTTP allows no body with 204 and 304, so the handler sets none for them.
      if (res.status != 204 && res.status != 304) res.set_content("status " + std::string(req.matches[1]), "text/plain");
    });
  });
  HttpClient client;
  for (const int status : {200, 204, 304, 400, 404, 500, 503}) {
    SCOPED_TRACE(status);
    auto handle = client.Get(server.Url("/status/" + std::to_string(status)));
    Drive(client, handle);
    ASSERT_TRUE(handle.IsDone());
    const HttpResponse& r = *handle.Response();
    // A status such as 404 or 500 is a complete answer. HttpError is kept for requests that got no
    // usable answer at all.
    EXPECT_EQ(r.error, HttpError::None) << r.errorText;
    EXPECT_EQ(r.status, status);
    // Success needs a status from 200 to 299, so 304 counts as no success although nothing went
    // wrong in transport.
    EXPECT_EQ(r.IsSuccess(), status >= 200 && status < 300);
    if (status == 404) {
      EXPECT_EQ(r.body, "status 404");
    }
  }
}

TEST(HttpClient, RedirectsAreDeliveredNotFollowed) {
  // Counted on a server thread and read by the test, hence atomic.
  std::atomic<int> targetHits{0};
  LocalServer server([&](httplib::Server& s) {
    s.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/target", 302); });
    s.Get("/target", [&](const httplib::Request&, httplib::Response& res) {
      ++targetHits;
      res.set_content("target", "text/plain");
    });
  });
  HttpClient client;
  auto handle = client.Get(server.Url("/moved"));
  Drive(client, handle);
  ASSERT_TRUE(handle.IsDone());
  EXPECT_EQ(handle.Response()->status, 302);
  EXPECT_EQ(handle.Response()->Header("Location"), "/target");
  EXPECT_FALSE(handle.Response()->IsSuccess());
  // Looking at the response alone would not rule out a second request; the target's own counter
  // does.
  EXPECT_EQ(targetHits, 0);
}

TEST(HttpClient, CompressedBodiesArriveAsSent) {
  const std::string text(5000, 'z');
  const Bytes packed = *GzipCompress(AsBytes(text));
  LocalServer server([&](httplib::Server& s) {
    // Compressed by the handler, announced as such.
    s.Get("/packed", [&](const httplib::Request&, httplib::Response& res) {
      res.set_header("Content-Encoding", "gzip");
      res.set_content(reinterpret_cast<const char*>(packed.data()), packed.size(), "application/json");
    });
    // Compressed by the server because the client asked for it.
    s.Get("/text", [&](const httplib::Request&, httplib::Response& res) { res.set_content(text, "text/plain"); });
  });
  HttpClient client;
  auto asSent = client.Get(server.Url("/packed"));
  Drive(client, asSent);
  ASSERT_TRUE(asSent.IsDone());
  ASSERT_EQ(asSent.Response()->error, HttpError::None) << asSent.Response()->errorText;
  // The body equals the packed bytes, not the text: a Content-Encoding of gzip does not make the
  // client unpack anything.
  EXPECT_TRUE(asSent.Response()->body == ToString(packed));

  // Setting the header by hand makes the server compress, and the caller then has to unpack the
  // body, as done below.
  auto asked = client.Get(server.Url("/text"), {}, {{"Accept-Encoding", "gzip"}});
  Drive(client, asked);
  ASSERT_TRUE(asked.IsDone());
  ASSERT_EQ(asked.Response()->error, HttpError::None) << asked.Response()->errorText;
  EXPECT_EQ(asked.Response()->Header("Content-Encoding"), "gzip");
  auto unpacked = GzipDecompress(AsBytes(asked.Response()->body));
  ASSERT_TRUE(unpacked) << unpacked.error;
  EXPECT_TRUE(ToString(*unpacked) == text);
}

TEST(HttpClient, ServersThatNeverAnswerEndInATimeout) {
  Gate gate;
  LocalServer slow([&](httplib::Server& s) {
    s.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
      gate.Hold();
      res.set_content("late", "text/plain");
    });
  });
  Gate::Opener opener{gate};
  RawServer silent("");  // accepts at the kernel level, never reads, never answers
  HttpClient client;
  // The first server reads the request and holds the answer; the second never reads at all. The
  // time-out has to end both.
  for (const std::string& url : {slow.Url("/slow"), silent.Url("/")}) {
    SCOPED_TRACE(url);
    HttpRequest request;
    request.url = url;
    request.timeout = 300ms;
    const auto started = Clock::now();
    auto handle = client.Send(request);
    Drive(client, handle);
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Response()->error, HttpError::Timeout) << handle.Response()->errorText;
    EXPECT_FALSE(handle.Response()->errorText.empty());
    const auto took = Clock::now() - started;
    // The lower bound leaves 50 ms of slack below the 300 ms asked for. The upper bound stays
    // under the 5 s after which the gate opens by itself, so a pass cannot come from the late
    // answer.
    EXPECT_GE(took, 250ms);
    EXPECT_LT(took, 3s);
  }
}

TEST(HttpClient, SlowBodyReportsProgressAgainstTheAnnouncedLength) {
  constexpr std::size_t kChunk = 1000;
  constexpr std::size_t kChunks = 8;
  LocalServer server([](httplib::Server& s) {
    s.Get("/bundle", [](const httplib::Request&, httplib::Response& res) {
      // Each call sends one chunk, and the offset picks its letter: offset 0 gives 'a' and offset
      // 7000 gives 'a' + 7 = 'h', the last byte checked below. The sleep spreads the eight chunks
      // over about 320 ms, so that the polling loop can see the steps in between.
      res.set_content_provider(kChunk * kChunks, "application/zip", [](size_t offset, size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(40ms);
        const std::string chunk(kChunk, static_cast<char>('a' + offset / kChunk));
        sink.write(chunk.data(), chunk.size());
        return true;
      });
    });
  });
  HttpClient client;
  auto handle = client.Get(server.Url("/bundle"));
  std::vector<float> seen;
  const auto deadline = Clock::now() + 10s;
  while (!handle.IsDone() && Clock::now() < deadline) {
    client.Wait(5ms);
    client.Poll();
    // Only changes are recorded, so the strict comparison below fails exactly when progress goes
    // backwards.
    if (seen.empty() || seen.back() != handle.Progress()) seen.push_back(handle.Progress());
  }
  ASSERT_TRUE(handle.IsDone());
  EXPECT_EQ(handle.Response()->error, HttpError::None) << handle.Response()->errorText;
  EXPECT_EQ(handle.ContentLength(), static_cast<std::int64_t>(kChunk * kChunks));
  EXPECT_EQ(handle.Response()->body.size(), kChunk * kChunks);
  EXPECT_EQ(handle.Response()->body[kChunk * kChunks - 1], 'h');
  int partial = 0;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    if (i > 0) {
      EXPECT_GT(seen[i], seen[i - 1]);
    }
    if (seen[i] > 0.0f && seen[i] < 1.0f) ++partial;
  }
  // Eight chunks allow values such as 0.125 and 0.25 on the way. Three are enough, since on a busy
  // machine several chunks may arrive between two polls.
  EXPECT_GE(partial, 3) << "progress should be seen between the chunks";
  EXPECT_EQ(seen.back(), 1.0f);
}

TEST(HttpClient, CancelledRequestsNeverCallBack) {
  Gate gate;
  LocalServer server([&](httplib::Server& s) {
    s.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
      gate.Hold();
      res.set_content("late", "text/plain");
    });
  });
  Gate::Opener opener{gate};
  LocalServer fast([](httplib::Server& s) {
    s.Get("/fast", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  });
  HttpClient client;
  int calls = 0;
  auto handle = client.Get(server.Url("/slow"), [&](const HttpResponse&) { ++calls; });
  // Gives the request time to reach the handler, so that one in flight is cancelled and not one
  // still waiting to start.
  DriveFor(client, 50ms);
  handle.Cancel();
  // Cancelling takes effect at once, with no Poll in between.
  EXPECT_TRUE(handle.IsDone());
  EXPECT_EQ(handle.Response()->error, HttpError::Cancelled);
  EXPECT_EQ(client.ActiveCount(), 0u);
  // Now the server does answer. The polling that follows would deliver this answer if the client
  // still kept the request.
  gate.open = true;
  DriveFor(client, 200ms);
  EXPECT_EQ(calls, 0);
  handle.Cancel();  // again: nothing happens

  // Cancelling one request from the callback of another in the same Poll.
  HttpRequestHandle first;
  HttpRequestHandle second;
  int firstCalls = 0;
  int secondCalls = 0;
  first = client.Get(fast.Url("/fast"), [&](const HttpResponse&) {
    ++firstCalls;
    second.Cancel();
  });
  second = client.Get(fast.Url("/fast"), [&](const HttpResponse&) {
    ++secondCalls;
    first.Cancel();
  });
  DriveFor(client, 300ms);
  // Whichever request finishes first cancels the other, so the sum is 1 in either order. This has
  // to hold even when both are complete in the same Poll and the second callback is already due.
  EXPECT_EQ(firstCalls + secondCalls, 1);
  EXPECT_TRUE(first.IsDone());
  EXPECT_TRUE(second.IsDone());
  // The delivered one keeps its response; the other reads cancelled.
  const HttpRequestHandle& delivered = firstCalls ? first : second;
  const HttpRequestHandle& cancelled = firstCalls ? second : first;
  EXPECT_EQ(delivered.Response()->body, "ok");
  EXPECT_EQ(cancelled.Response()->error, HttpError::Cancelled);
}

TEST(HttpClient, HandlesOutliveTheirClient) {
  Gate gate;
  LocalServer server([&](httplib::Server& s) {
    s.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
      gate.Hold();
      res.set_content("late", "text/plain");
    });
    s.Get("/fast", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  });
  Gate::Opener opener{gate};
  // Declared outside the block so that they remain after the client is destroyed.
  HttpRequestHandle pending;
  HttpRequestHandle refused;
  int calls = 0;
  {
    HttpClient client;
    pending = client.Get(server.Url("/slow"), [&](const HttpResponse&) { ++calls; });
    // This request is refused without touching the network, so its callback is due at the first
    // Poll.
    refused = client.Get("http://example.com/", [&](const HttpResponse&) { ++calls; });
    DriveFor(client, 30ms);
  }
  EXPECT_TRUE(pending.IsDone());
  EXPECT_EQ(pending.Response()->error, HttpError::Cancelled);
  EXPECT_TRUE(refused.IsDone());
  // The client no longer exists, so this call must not reach for it.
  pending.Cancel();
  EXPECT_EQ(calls, 1);  // only the refusal, delivered by the one Poll before the client went

  // A client destroyed by one of its own callbacks cancels the rest, with no further callback.
  auto client = std::make_unique<HttpClient>();
  int slowCalls = 0;
  auto slow = client->Get(server.Url("/slow"), [&](const HttpResponse&) { ++slowCalls; });
  // The callback destroys the client while its Poll is still on the stack, so Poll has to cope
  // with its own object being gone when the callback returns.
  auto fast = client->Get(server.Url("/fast"), [&](const HttpResponse&) { client.reset(); });
  const auto deadline = Clock::now() + 5s;
  while (client && Clock::now() < deadline) {
    client->Wait(5ms);
    if (client) client->Poll();
  }
  EXPECT_FALSE(client);
  EXPECT_TRUE(fast.IsDone());
  // The handle keeps the delivered response although the client that received it is gone.
  EXPECT_EQ(fast.Response()->body, "ok");
  EXPECT_EQ(slow.Response()->error, HttpError::Cancelled);
  EXPECT_EQ(slowCalls, 0);
}

TEST(HttpClient, UnsafeOrMalformedRequestsAreRefusedOnTheNextPoll) {
  HttpRequest zeroTimeout;
  // The address itself would be accepted, so the refusal can come only from the time-out. The GET
  // with a body and the header cases below are set up in the same way.
  zeroTimeout.url = "http://127.0.0.1:1/";
  zeroTimeout.timeout = 0ms;
  HttpRequest getWithBody;
  getWithBody.url = "http://127.0.0.1:1/";
  getWithBody.body = "x";
  auto withHeader = [](std::string name, std::string value) {
    HttpRequest r;
    r.url = "http://127.0.0.1:1/";
    r.headers = {{std::move(name), std::move(value)}};
    return r;
  };
  auto at = [](std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
  };
  // The host has to be compared as a whole: the third entry begins with the loopback address but
  // is an ordinary domain name. A line break in a header value is refused because it would end the
  // line and turn the rest into a header of its own.
  const std::pair<HttpRequest, const char*> cases[] = {
      {at("http://example.com/time"), "plain HTTP is allowed only to the loopback address"},
      {at("http://10.0.0.1/"), "plain HTTP is allowed only to the loopback address"},
      {at("http://127.0.0.1.example.com/"), "plain HTTP is allowed only to the loopback address"},
      {at("ftp://127.0.0.1/file"), "unsupported scheme 'ftp'"},
      {at("file:///etc/passwd"), "unsupported scheme 'file'"},
      {at("not a url"), "invalid URL"},
      {at(""), "invalid URL"},
      {withHeader("X-Token", "a\r\nX-Injected: 1"), "line break"},
      {withHeader("Bad Name", "v"), "invalid header name"},
      {withHeader("", "v"), "invalid header name"},
      {zeroTimeout, "time-outs"},
      {getWithBody, "GET request has no body"},
  };
  HttpClient client;
  for (const auto& [request, why] : cases) {
    SCOPED_TRACE(request.url);
    int calls = 0;
    HttpError error = HttpError::None;
    auto handle = client.Send(request, [&](const HttpResponse& r) {
      ++calls;
      error = r.error;
    });
    // A refusal takes the same path as any other result: Send returns a handle that is not done
    // yet, and the next Poll reports it. Callers thus need no second way of handling errors.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(handle.IsDone());
    client.Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(error, HttpError::InvalidRequest);
    ASSERT_TRUE(handle.IsDone());
    // Only a part of the message is compared, so its wording around that part is free to change.
    EXPECT_NE(handle.Response()->errorText.find(why), std::string::npos) << handle.Response()->errorText;
  }
}

TEST(HttpClient, WithoutAUsableLibcurlEveryRequestFailsNamingWhy) {
  LocalServer server([](httplib::Server& s) {
    s.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  });
  const std::pair<const char*, const char*> cases[] = {
      {"libtillbrook-no-such-library.so.9", "cannot load libtillbrook-no-such-library.so.9"},
      {"libz.so.1", "libz.so.1 lacks curl_global_init"},  // a library, but not libcurl
  };
  for (const auto& [file, why] : cases) {
    SCOPED_TRACE(file);
    // Constructing the client succeeds even when the library cannot be used; the failure shows up
    // on each request instead.
    HttpClient client(file);
    for (int attempt = 0; attempt < 2; ++attempt) {  // the failed load is remembered, not retried
      int calls = 0;
      HttpResponse seen;
      auto handle = client.Get(server.Url("/"), [&](const HttpResponse& r) {
        ++calls;
        seen = r;
      });
      // Wait has to return normally too, although there is no library to wait with.
      client.Wait(5ms);
      client.Poll();
      ASSERT_TRUE(handle.IsDone());
      EXPECT_EQ(calls, 1);
      EXPECT_EQ(seen.error, HttpError::InvalidRequest);
      EXPECT_FALSE(seen.IsSuccess());
      // A status of 0 means that no HTTP answer was received.
      EXPECT_EQ(seen.status, 0);
      EXPECT_NE(seen.errorText.find(why), std::string::npos) << seen.errorText;
      EXPECT_EQ(client.ActiveCount(), 0u);
    }
  }
  // The system's libcurl still serves other clients.
  HttpClient working;
  auto handle = working.Get(server.Url("/"));
  Drive(working, handle);
  ASSERT_TRUE(handle.IsDone());
  EXPECT_TRUE(handle.Response()->IsSuccess()) << handle.Response()->errorText;
  EXPECT_EQ(handle.Response()->body, "ok");
}

TEST(HttpClient, TransportFailuresHaveTheirKinds) {
  // Announces 100 bytes but sends 9 and closes, so the end of the connection has to be recognised
  // as a cut-off body.
  RawServer truncated("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this");
  RawServer garbage("this is not HTTP at all\r\n\r\n");
  LocalServer big([](httplib::Server& s) {
    // Here the length of 5000 is announced, so the limit can be applied as soon as the headers are
    // in.
    s.Get("/sized",
          [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(5000, 'b'), "text/plain"); });
    // No length is announced here, so the limit can only be noticed by counting the bytes as they
    // come. The fifth call has offset 4000, and 4000 + 1000 reaches 5000, which ends the body.
    s.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        const std::string chunk(1000, 'c');
        sink.write(chunk.data(), chunk.size());
        if (offset + chunk.size() >= 5000) sink.done();
        return true;
      });
    });
  });
  // The default limit is 256 * 2^20 = 268435456 bytes, far above what these servers send, so only
  // the entries that pass a limit of their own can run into it.
  auto request = [](std::string url, std::size_t limit = 256u << 20) {
    HttpRequest r;
    r.url = std::move(url);
    r.maxResponseBytes = limit;
    return r;
  };
  const std::pair<HttpRequest, HttpError> cases[] = {
      {request("http://127.0.0.1:" + std::to_string(Testing::ClosedPort()) + "/"), HttpError::Connection},
      {request("https://127.0.0.1:" + std::to_string(Testing::ClosedPort()) + "/"), HttpError::Connection},
      {request(truncated.Url("/")), HttpError::Protocol},
      {request(garbage.Url("/")), HttpError::Protocol},
      {request(big.Url("/sized"), 1000), HttpError::Protocol},
      {request(big.Url("/chunked"), 1000), HttpError::Protocol},
  };
  HttpClient client;
  for (const auto& [r, kind] : cases) {
    SCOPED_TRACE(r.url);
    auto handle = client.Send(r);
    Drive(client, handle);
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Response()->error, kind) << HttpErrorName(handle.Response()->error) << ": " << handle.Response()->errorText;
    EXPECT_FALSE(handle.Response()->errorText.empty());
    // Bytes that arrived before the failure are not handed out: the truncated answer did deliver
    // "only this", yet the body is empty.
    EXPECT_TRUE(handle.Response()->body.empty());
    // Progress must not claim completion for a request that failed.
    EXPECT_LT(handle.Progress(), 1.0f);
  }
  // The limit is inclusive: 5000 bytes pass under a limit of 5000. This also shows that the
  // failures above came from the limit and not from the chunked encoding.
  auto ok = client.Send(request(big.Url("/chunked"), 5000));
  Drive(client, ok);
  EXPECT_EQ(ok.Response()->error, HttpError::None) << ok.Response()->errorText;
  EXPECT_EQ(ok.ContentLength(), -1);  // chunked: no announced length
  EXPECT_EQ(ok.Response()->body.size(), 5000u);
}

TEST(HttpClient, HttpsRefusesACertificateNoOneVouchesFor) {
  LocalServer server(
      [](httplib::Server& s) {
        s.Get("/secret", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
      },
      true);
  HttpClient client;
  int calls = 0;
  auto handle = client.Get(server.Url("/secret"), [&](const HttpResponse& r) {
    ++calls;
    // The callback does run for the failed request, but with nothing from the server in it.
    EXPECT_TRUE(r.body.empty());
  });
  Drive(client, handle);
  ASSERT_TRUE(handle.IsDone());
  EXPECT_EQ(calls, 1);
  // The failure comes while the secure connection is being set up, before any HTTP is exchanged.
  // That is why it counts as a connection error and the status stays 0.
  EXPECT_EQ(handle.Response()->error, HttpError::Connection) << handle.Response()->errorText;
  EXPECT_NE(handle.Response()->errorText.find("certificate"), std::string::npos) << handle.Response()->errorText;
  EXPECT_EQ(handle.Response()->status, 0);
}

TEST(HttpClient, LoopbackNamesAreAllowedForPlainHttp) {
  LocalServer server([](httplib::Server& s) {
    s.Get("/ping", [](const httplib::Request&, httplib::Response& res) { res.set_content("pong", "text/plain"); });
  });
  const std::string url = server.Url("/ping");
  // Cuts out the text between the last colon and the path. With the colon at index 16 and "/ping"
  // at 21, it takes 21 - 16 - 1 = 4 characters from index 17. Searching from the end skips the
  // colon after the scheme.
  const std::string port = url.substr(url.rfind(':') + 1, url.find("/ping") - url.rfind(':') - 1);
  HttpClient client;
  // The last form is in capitals because scheme and host names ignore case, so the loopback check
  // has to ignore it as well.
  for (const std::string& u : {url, "http://localhost:" + port + "/ping", "HTTP://LOCALHOST:" + port + "/ping"}) {
    auto handle = client.Get(u);
    Drive(client, handle);
    ASSERT_TRUE(handle.IsDone());
    EXPECT_TRUE(handle.Response()->IsSuccess()) << u << ": " << handle.Response()->errorText;
    EXPECT_EQ(handle.Response()->body, "pong") << u;
  }
}

}  // namespace
}  // namespace Platform
