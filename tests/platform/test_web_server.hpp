#pragma once
#include <string>
#include <thread>

#include <httplib.h>

namespace velmoran::engine_test {

// Plain HTTP on 127.0.0.1 with an ephemeral port, serving a few pages and downloads that the
// callback tests need.
class TestWebServer {
 public:
  TestWebServer();
  ~TestWebServer();

  std::string url(const std::string& path) const;

  static constexpr std::size_t download_size = 64 * 1024;

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace velmoran::engine_test
