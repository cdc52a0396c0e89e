#pragma once
// An HTTPS server on 127.0.0.1 (ephemeral port) that answers every request
// with the same raw bytes, status line and headers included, exactly as
// given. For responses a real server library will not produce (a missing
// Content-Type, header bytes outside ASCII, repeated headers...).
//
//   RawHttpsServer raw(pki.issue_server_certificate("raw"),
//                      "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
//
// Connections are served one after the other on the server's own thread.
#include <atomic>
#include <string>
#include <thread>

#include "velmoran/test/test_pki.hpp"

namespace velmoran::test {

class RawHttpsServer {
 public:
  RawHttpsServer(const CertificateFiles& certificate, std::string response);
  ~RawHttpsServer();
  RawHttpsServer(const RawHttpsServer&) = delete;
  RawHttpsServer& operator=(const RawHttpsServer&) = delete;

  int port() const { return port_; }

 private:
  void serve();

  std::string response_;
  void* context_ = nullptr;  // SSL_CTX
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace velmoran::test
