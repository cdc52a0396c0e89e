#pragma once
// A TCP listener on 127.0.0.1 (ephemeral port) that accepts connections and
// never sends a byte: the server that stalls, for time-out tests. Accepted
// connections stay open until the object goes away.
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace velmoran::test {

class SilentServer {
 public:
  SilentServer();  // starts listening at once; throws std::runtime_error on failure
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  int port() const { return port_; }
  int accepted_connections() const { return accepted_.load(); }

 private:
  void accept_loop();

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::mutex mutex_;
  std::vector<int> connections_;
  std::thread thread_;
};

// A loopback port that nothing listens on right now (connections are refused).
int unused_loopback_port();

}  // namespace velmoran::test
