#pragma once
// An HTTP server on 127.0.0.1 on a thread of its own: what every local stand-in of an outside service
// runs on. Start registers the routes, binds (0 picks a free port) and listens; Stop ends the thread.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace Tillbrook::Game {

class LoopbackHttpServer {
 public:
  LoopbackHttpServer() = default;
  ~LoopbackHttpServer() { Stop(); }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // The port it listens on, or 0 when it could not bind.
  int Start(int port, const std::function<void(httplib::Server&)>& routes) {
    Stop();
    server_ = std::make_unique<httplib::Server>();
    routes(*server_);
    const int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1") : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
      server_.reset();
      return 0;
    }
    thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    // A stop before the loop runs would be lost and leave the thread listening for ever.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
  }

  void Stop() {
    if (!server_) return;
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
};

}  // namespace Tillbrook::Game
