#pragma once
// Servers on 127.0.0.1 for the HTTP client tests, each on an ephemeral port and its own thread.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace Platform::Testing {

// A cpp-httplib server (plain, or TLS with a fresh self-signed certificate for 127.0.0.1).
class LocalServer {
 public:
  explicit LocalServer(const std::function<void(httplib::Server&)>& routes, bool tls = false);
  ~LocalServer();
  std::string Url(const std::string& path) const;

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  bool tls_ = false;
};

// A bare socket: `reply` empty listens and never accepts (a server that never answers); otherwise
// it accepts each connection, reads the request head, writes `reply` verbatim and closes.
class RawServer {
 public:
  explicit RawServer(std::string reply);
  ~RawServer();
  std::string Url(const std::string& path) const;
  int Port() const { return port_; }
  // The head (request line and headers) of the last request read.
  std::string LastRequestHead() const;

 private:
  mutable std::mutex mutex_;
  std::string lastHead_;
  int listener_ = -1;
  int port_ = 0;
  std::string reply_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedPort();

}  // namespace Platform::Testing
